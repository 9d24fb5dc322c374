#include "screen_kit.hpp"

#include <algorithm>
#include <new>
#include <ostream>
#include <vector>

#include "bgi.hpp"
#include "engine.hpp"
#include "presenter.hpp"

namespace velt::dos {
namespace {

using namespace velt::bgi;

constexpr std::string_view banner_line1 =
    "Corvel_t utility - racing with 'real' Nascar Craftsman Trucks starting grid";
constexpr std::string_view banner_line2 = "1.0 (99-05-02) - Veltora season manager, DOS edition";
constexpr int banner_y1 = 1;
constexpr int banner_y2 = 12;

// The description lines under the options, each in its 80-character field.
constexpr std::size_t description_width = 80;
constexpr std::array<std::array<std::string_view, 6>, menu_options> descriptions = {{
    {"The util will run Nascar 99 and you will qualify at the selected track",
     "Remember: a) use the track as mentioned above",
     "          b) save the qualify results to the NNqual file (NN-race number)",
     "          c) exit the track and save your game",
     "Util will then compare your qualify results to the 'real' drivers times and",
     "new starting grid will be generated"},
    {"The util run the sim and you must restore your game (after qual/during race)",
     "After end of race: a) save your results to the NNrace file (NN-race number)",
     "                   b) if wrecked use 'Accelerate' feature and the save game"},
    {"After each race standings will be generated, basing on the race results",
     "Remember: do not use this option if your race is not over !"},
    {},
}};
constexpr std::array<int, menu_options> description_count = {6, 3, 2, 0};
constexpr int option_text_inset = 2;  // the caption's offset inside its box
constexpr int option_box_margin = 5;  // the box is this much wider and taller than the caption
constexpr int description_top = 17;   // first description line below the box's top
constexpr int description_step = 10;

// The menu screen's race lines and help lines.
constexpr int heading_y = 50;
constexpr int heading_gap1 = 55;  // second heading line at h + 55
constexpr int heading_gap2 = 60;  // third at 2h + 60
constexpr int heading_size = 6;
constexpr int help_y1 = 450;
constexpr int help_y2 = 460;
constexpr std::string_view help_line1 =
    "Select option (by pressing the key or using arrows and pressing ENTER";
constexpr std::string_view help_line2 = "NOTE: some options may not be available yet !!!";

// fill_poly keeps this much of each end of the top edge in the outline colour.
constexpr int title_gap_inset = 15;

// The message window.
constexpr int message_top = 200;
constexpr int message_margin = 5;
constexpr int message_bottom_base = 220;  // bottom = 220 + 5h
constexpr int message_height_lines = 5;
constexpr int message_line_gap = 4;

// The line editor.
constexpr int editor_margin = 20;
constexpr int editor_height_lines = 3;
constexpr int editor_text_inset = 5;
constexpr int editor_text_lift = 3;
constexpr int first_printable = 32;
constexpr int last_printable = 126;

constexpr std::size_t tline_chars = 79;

int th() {
    return textheight("H");
}

void text_at(int x, int y, std::string_view s) {
    outtextxy(x, y, std::string(s).c_str());
}

// The screen rectangle a window covers, saved while it is open. When no memory can be had the
// window is drawn all the same and the screen under it is not restored.
class saved_background {
  public:
    saved_background(int left, int top, int right, int bottom) : left_(left), top_(top) {
        try {
            buffer_.resize(imagesize(left, top, right, bottom));
            getimage(left, top, right, bottom, buffer_.data());
        } catch (const std::bad_alloc&) {
            buffer_.clear();
        }
    }
    void restore() {
        if (!buffer_.empty()) putimage(left_, top_, buffer_.data(), COPY_PUT);
        buffer_.clear();
        buffer_.shrink_to_fit();
    }

  private:
    int left_, top_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace

int tw(std::string_view s) {
    return textwidth(std::string(s).c_str());
}

void screen_kit::initialize_graphic_mode() {
    // The library's text, and on a line of its own what the display layer said, if anything.
    auto fail = [this](int code) {
        out_ << "Graphics error: " << grapherrormsg(code) << "\n";
        if (std::string detail = graphics_failure_detail(); !detail.empty()) out_ << detail << "\n";
        out_ << std::flush;
        throw program_end{1};
    };
    int r = registerbgidriver(egavga_driver);
    if (r < 0) fail(r);
    registerbgifont(small_font);
    int driver = DETECT, mode = 0;
    detectgraph(&driver, &mode);
    initgraph(&driver, &mode, "");
    int e = graphresult();
    if (e != grOk) fail(e);
    maxx = std::int16_t(getmaxx());
}

void screen_kit::write_header() {
    int x1 = maxx / 2 - tw(banner_line1) / 2;
    int x2 = maxx / 2 - tw(banner_line2) / 2;
    cleardevice();
    setcolor(GREEN);
    text_at(x1, banner_y1, banner_line1);
    setcolor(YELLOW);
    text_at(x2, banner_y2, banner_line2);
    setcolor(WHITE);
}

void screen_kit::fill_poly(int x1, int y1, int x2, int y2, int color1, int color2,
                           std::string_view window_title) {
    const int polygon_area[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    fillpoly(4, polygon_area);
    setcolor(color1);
    line(x1 + title_gap_inset, y1, x2 - title_gap_inset, y1);
    setcolor(color2);
    text_at((x1 + x2) / 2 - tw(window_title) / 2, y1, window_title);
    setcolor(WHITE);
}

// One option's box and caption: the box in `outline` with the fill colour `inside`, the caption
// in blue with the selecting first character in black (options 0 to 2).
void screen_kit::draw_option(int option_no, std::string_view caption, int outline, int inside) {
    setcolor(outline);
    setfillstyle(SOLID_FILL, inside);
    int y = y_pos_opt[option_no];
    fill_poly(x_pos_opt, y, x_pos_opt + tw(caption) + option_box_margin,
              y + th() + option_box_margin, outline, outline, "");
    setcolor(BLUE);
    text_at(x_pos_opt + option_text_inset, y + option_text_inset, caption);
    if (option_no < exit_option) {
        setcolor(BLACK);
        text_at(x_pos_opt + option_text_inset, y + option_text_inset, caption.substr(0, 1));
    }
}

void screen_kit::show_option(int option_no, std::string_view string_to_show) {
    int cur_color = getcolor();
    fillsettingstype fillinfo;
    getfillsettings(&fillinfo);
    draw_option(option_no, string_to_show, LIGHTGRAY, LIGHTGRAY);
    setcolor(LIGHTGRAY);
    int y = y_pos_opt[option_no];
    for (int j = 0; j < description_count[option_no]; ++j)
        text_at(x_pos_opt + option_text_inset, y + description_top + description_step * j,
                descriptions[option_no][j].substr(0, description_width - 1));
    setcolor(cur_color);
    setfillstyle(fillinfo.pattern, fillinfo.color);
}

void screen_kit::set_active_option(int option_no, std::string_view string_to_show) {
    int cur_color = getcolor();
    fillsettingstype fillinfo;
    getfillsettings(&fillinfo);
    draw_option(option_no, string_to_show, highlight_outline, LIGHTCYAN);
    setcolor(cur_color);
    setfillstyle(fillinfo.pattern, fillinfo.color);
}

void screen_kit::head_2(std::string_view title) {
    setcolor(YELLOW);
    settextstyle(SMALL_FONT, HORIZ_DIR, heading_size);
    int h = th();
    out_tline(heading_y, title, race_.current.no);
    out_tline(h + heading_gap1, "Event name: ", race_.current.event_name);
    out_tline(2 * h + heading_gap2, "Track name: ", race_.current.track_file);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

void screen_kit::show_menu() {
    write_header();
    head_2("Welcome to Race No ");
    setcolor(WHITE);
    out_tline(help_y1, help_line1);
    out_tline(help_y2, help_line2);
    for (int n = 0; n < menu_options; ++n) show_option(n, option_text[n]);
    set_active_option(current_option, option_text[current_option]);
}

void screen_kit::out_tline(int y, std::string_view l1, std::string_view l2) {
    std::string line_to_print = std::string(l1) + std::string(l2);
    if (line_to_print.size() > tline_chars) line_to_print.resize(tline_chars);
    int x = maxx / 2 - tw(line_to_print) / 2;
    text_at(x, y, l1);
    if (!l2.empty()) {
        setcolor(RED);
        text_at(x + tw(l1), y, l2);
        setcolor(YELLOW);
    }
}

int screen_kit::message(std::string_view title, int color, std::string_view line1,
                        std::string_view line2, std::string_view line3, std::string_view line4) {
    const std::array<std::string_view, 4> lines = {line1, line2, line3, line4};
    int longest = 0;
    for (auto l : lines) longest = std::max(longest, tw(l));
    int h = th();
    int left = maxx / 2 - longest / 2 - message_margin;
    int right = maxx / 2 + longest / 2 + message_margin;
    int top = message_top;
    int bottom = message_bottom_base + message_height_lines * h;

    // A title wider than the window stands out over its sides; what it covers is saved too, so
    // that the screen is whole again when the window closes.
    int title_left = (left + right) / 2 - tw(title) / 2;
    saved_background under(std::min(left, title_left), top,
                           std::max(right, title_left + tw(title) - 1), bottom);
    setcolor(WHITE);
    rectangle(left, top, right, bottom);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    fill_poly(left, top, right, bottom, LIGHTGRAY, BLUE, title);

    int c = (left + right) / 2;
    for (int k = 1; k <= 4; ++k) {
        std::string_view l = lines[k - 1];
        if (k == 4 && l.empty()) continue;
        setcolor(k == 2 && color != 0 ? color : BLACK);
        text_at(c - tw(l) / 2, top + k * h + message_line_gap * k, l);
    }
    int key = getch();
    under.restore();
    return key & 0xff;
}

std::string screen_kit::editor_line(int posy, std::string_view title, std::size_t size) {
    int h = th();
    int left = maxx / 2 - tw(title) / 2 - editor_margin;
    int right = maxx / 2 + tw(title) / 2 + editor_margin;
    int top = posy;
    int bottom = posy + editor_height_lines * h;

    saved_background under(left, top, right, bottom);
    setcolor(WHITE);
    rectangle(left, top, right, bottom);
    setfillstyle(SOLID_FILL, DARKGRAY);
    fill_poly(left, top, right, bottom, DARKGRAY, YELLOW, title);

    // A line wider than the box shows its last characters, so that nothing is drawn outside the
    // saved rectangle (the cursor takes the last place).
    int room = (right - editor_text_inset - (left + editor_text_inset)) / tw("_") - 1;
    std::string out_line;
    auto redraw = [&] {
        fill_poly(left, top, right, bottom, DARKGRAY, YELLOW, title);
        std::string shown = out_line;
        if (room > 0 && shown.size() > std::size_t(room)) shown.erase(0, shown.size() - room);
        setcolor(WHITE);
        int y = bottom - h - editor_text_lift;
        text_at(left + editor_text_inset, y, shown);
        text_at(left + editor_text_inset + tw(shown), y, "_");
    };
    for (;;) {
        int key = getch();
        if (key == bgi::key_enter) break;
        if (key == bgi::key_backspace) {
            if (out_line.empty()) continue;
            out_line.pop_back();
            redraw();
        } else if (key >= first_printable && key <= last_printable) {
            if (size == 0 || out_line.size() >= size - 1) continue;
            out_line += char(key);
            redraw();
        }
    }
    under.restore();
    return out_line;
}

void screen_kit::centred(int y, std::string_view text, int color) {
    setcolor(color);
    text_at(maxx / 2 - tw(text) / 2, y, text);
}

}  // namespace velt::dos
