/*
 * Runs the session dialog and the summary screen as 640x480 BGI graphics on the current presenter.
 * Both entry points call open_window first, give -1 when it fails, and otherwise leave graphics
 * mode before they return. The dialog redraws the whole screen, waits for one key or click and
 * acts on it, until a session is done or the user leaves. A session runs once without saving to
 * show its result, then again with the user's answer. A window closed by the user arrives as a
 * display_closed exception, which the entry points catch.
 */
#include "window_dialog.hpp"

#include <iostream>
#include <string>
#include <vector>

#include "bgi.hpp"
#include "presenter.hpp"
#include "season_view.hpp"
#include "session.hpp"

namespace velt::sim {
namespace {

using namespace velt::bgi;

constexpr int exit_save_failed = 4;
// Negative, to stand apart from the real exit statuses: the native build tests for status >= 0 and
// otherwise turns to the terminal.
constexpr int exit_no_display = -1;

// Layout on the 640x480 screen, in the 8x8 font.
constexpr int margin = 16;
constexpr int char_w = 8;
constexpr int line_h = 12;
constexpr int title_y = 12;
constexpr int conditions_y = 44;
constexpr int list_caption_y = 84;
constexpr int list_y = 100;
constexpr int row_h = 14;
// Eighteen rows of 14 pixels from y 100 end at 352, just above the panel at 360.
constexpr int max_rows = 18;
constexpr int panel_y = 360;
constexpr int button_y = 412;
constexpr int button_h = 24;
constexpr int help_y = 456;
// (640 - 32) / 8 = 76 characters of the unscaled font.
constexpr int text_columns = (screen_width - 2 * margin) / char_w;
constexpr int summary_y = 48;
// (456 - 48) / 12 - 1 = 33 lines; the one taken off keeps a gap above the help line.
constexpr int summary_rows = (help_y - summary_y) / line_h - 1;

// Callers give x and w as 0 and laid_out fills them in. `offered` affects only how the button is
// drawn.
struct button {
    int key;  // lower-case letter, or key_escape
    std::string caption;
    int x, w;
    bool offered;
};

// Leaves the drawing colour changed, and draws in whatever text style was set last.
void text(int x, int y, int colour, const std::string& s) {
    setcolor(colour);
    outtextxy(x, y, s.c_str());
}

void bar(int left, int top, int right, int bottom, int colour) {
    int p[] = {left, top, right, top, right, bottom, left, bottom};
    setfillstyle(SOLID_FILL, colour);
    // fillpoly outlines in the drawing colour, so it is set to the fill colour to get a plain bar.
    setcolor(colour);
    fillpoly(4, p);
}

// Lines of at most `columns` characters, broken at blanks.
std::vector<std::string> wrapped(const std::string& s, std::size_t columns) {
    std::vector<std::string> out;
    std::string rest = s;
    while (rest.size() > columns) {
        // The search starts at index `columns`, so a line may fill the width exactly: "ab cd ef"
        // at 5 columns finds the blank at index 5 and gives "ab cd" and "ef".
        std::size_t cut = rest.rfind(' ', columns);
        // A word longer than the line is cut at the width. A blank at index 0 counts as none, as
        // it would give an empty line.
        if (cut == std::string::npos || cut == 0) cut = columns;
        out.push_back(rest.substr(0, cut));
        rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    // Pushed even when empty, so an empty string gives one blank line; the gap in ask_to_save and
    // blank lines in a summary depend on it.
    out.push_back(rest);
    return out;
}

// Places the buttons from left to right in the order given, with one character of padding at each
// side. "Q  Qualify" has 10 characters, so it is 80 + 16 = 96 wide at x 16, and the next button
// starts at 128.
std::vector<button> laid_out(std::vector<button> buttons) {
    int x = margin;
    for (auto& b : buttons) {
        b.w = int(b.caption.size()) * char_w + 2 * char_w;
        b.x = x;
        x += b.w + margin;
    }
    return buttons;
}

void draw_buttons(const std::vector<button>& buttons) {
    for (const auto& b : buttons) {
        // The bar goes first, since it would cover the frame and the caption.
        if (b.offered) bar(b.x, button_y, b.x + b.w, button_y + button_h, CYAN);
        setcolor(b.offered ? WHITE : LIGHTGRAY);
        rectangle(b.x, button_y, b.x + b.w, button_y + button_h);
        text(b.x + char_w, button_y + 8, b.offered ? WHITE : LIGHTGRAY, b.caption);
    }
}

// The header every screen of the dialog shares.
void draw_frame(const inputs& in, const std::string& help) {
    cleardevice();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    text(margin, title_y, YELLOW, "Simulator stand-in");
    // Back to size 1 for what the callers draw next: the layout and wrapping count on 8 pixels a
    // character.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    // Three lines fit, at y 44, 56 and 68, before the list caption at 84.
    int y = conditions_y;
    for (const auto& l : wrapped(conditions_line(in), std::size_t(text_columns))) {
        text(margin, y, LIGHTGRAY, l);
        y += line_h;
    }
    text(margin, help_y, DARKGRAY, help);
}

// Four lines after wrapping, at y 360 to 396, fit above the buttons at 412.
void draw_panel(const std::vector<std::string>& lines, int colour) {
    int y = panel_y;
    for (const auto& line : lines)
        for (const auto& l : wrapped(line, std::size_t(text_columns))) {
            text(margin, y, colour, l);
            y += line_h;
        }
}

// The next key, lower-cased; an extended key comes as its scan code negated. A click on a
// button gives that button's key; on a race row it gives 0 with the row in `row`; elsewhere
// it is not a key.
int next_key(const std::vector<button>& buttons, std::size_t rows, int& row) {
    row = -1;
    while (true) {
        int k = getch();
        if (k != key_extended) return (k >= 'A' && k <= 'Z') ? k - 'A' + 'a' : k;
        // An extended key takes two reads, the marker and then its scan code. Negating the code
        // keeps it from being taken for a character.
        int scan = getch();
        if (scan != scan_click) return -scan;  // arrows and the like, negated
        click_point at = current_presenter()->last_click;
        for (const auto& b : buttons)
            if (at.x >= b.x && at.x <= b.x + b.w && at.y >= button_y && at.y <= button_y + button_h)
                return b.key;
        // Only the height counts, not x: a click at y 128 gives (128 - 100) / 14 = row 2. With
        // `rows` 0 there is no list, and a click outside the buttons keeps the loop waiting.
        if (at.y >= list_y && at.y < list_y + int(rows) * row_h) {
            row = (at.y - list_y) / row_h;
            return 0;
        }
    }
}

constexpr const char* list_help =
    "Up, Down: race  ENTER: offered session  Q, R: qualify, race  X, ESC: leave";
constexpr const char* question_help = "Y, ENTER: yes   N, ESC: no   (or click)";
constexpr const char* done_help = "Any key or a click: back to the season manager";
constexpr const char* summary_help = "Any key or a click: close";

// Yes or no to `question`, under what the trial session gave.
bool ask_to_save(const inputs& in, const std::string& trial_line, const std::string& question) {
    draw_frame(in, question_help);
    draw_panel({trial_line, "", question}, WHITE);
    std::vector<button> yes_no =
        laid_out({{'y', "Y  Yes", 0, 0, true}, {'n', "N  No", 0, 0, false}});
    draw_buttons(yes_no);
    // Other keys are ignored, so only a clear yes or no gets out of here.
    while (true) {
        int row = -1;
        int k = next_key(yes_no, 0, row);
        if (k == 'y' || k == key_enter) return true;
        if (k == 'n' || k == key_escape) return false;
    }
}

void show_and_wait(const inputs& in, const std::vector<std::string>& lines, int colour) {
    draw_frame(in, done_help);
    draw_panel(lines, colour);
    getch();
    keyboard().clear();  // the scan code of an extended key or a click
}

int dialog(host& h, std::string_view sim_dir, const control& c, const inputs& in) {
    std::vector<race_status> season = season_state(h, sim_dir, c, &in);
    std::size_t chosen = next_race(season);
    std::size_t shown = std::min<std::size_t>(season.size(), max_rows);
    // The next race may lie beyond the rows that fit: with 20 races and index 19 next, row 17 is
    // chosen.
    if (chosen >= shown) chosen = shown - 1;
    std::string notice;
    while (true) {
        // Worked out anew on each pass, because the offered session depends on the chosen race.
        session_kind offer = offered_session(season[chosen]);
        std::vector<button> buttons =
            laid_out({{'q', "Q  Qualify", 0, 0, offer == session_kind::qualify},
                      {'r', "R  Race", 0, 0, offer == session_kind::race},
                      {'x', "X  Leave without saving", 0, 0, false}});
        draw_frame(in, list_help);
        text(margin, list_caption_y, WHITE, "Races of the season:");
        for (std::size_t i = 0; i < shown; ++i) {
            int y = list_y + int(i) * row_h;
            // Covers y - 3 to y + 10, 14 pixels in all, so it meets the neighbouring row's area
            // without overlapping it.
            if (i == chosen) bar(margin, y - 3, screen_width - margin, y + row_h - 4, BLUE);
            text(margin + char_w, y, i == chosen ? WHITE : LIGHTGRAY,
                 (i == chosen ? "> " : "  ") + season_line(season[i]));
        }
        if (!notice.empty()) draw_panel({notice}, LIGHTRED);
        draw_buttons(buttons);

        int row = -1;
        int k = next_key(buttons, shown, row);
        // A notice stays on screen until the next key or click.
        notice.clear();
        // Tested before the keys, because a click on a row comes back as key 0.
        if (row >= 0) {
            chosen = std::size_t(row);
            continue;
        }
        // Up and Down wrap around within the rows shown.
        if (k == -scan_up) {
            chosen = chosen == 0 ? shown - 1 : chosen - 1;
            continue;
        }
        if (k == -scan_down) {
            chosen = chosen + 1 == shown ? 0 : chosen + 1;
            continue;
        }
        if (k == 'x' || k == key_escape) {
            std::cout << "Left without saving.\n";
            return 0;
        }
        session_kind kind;
        if (k == key_enter)
            kind = offer;
        else if (k == 'q')
            kind = session_kind::qualify;
        else if (k == 'r')
            kind = session_kind::race;
        else
            continue;

        const season_race& r = season[chosen].race;
        // The session is drawn from the seed, so the trial run and the saving run agree.
        session_report trial =
            run_session(h, sim_dir, in, interactive_request(c, r, kind, save_choice::none));
        // Nothing was run, so the list comes back with the reason and the user can choose again.
        if (!trial.ran) {
            notice = "Cannot run: " + trial.error + ".";
            continue;
        }
        bool qualify = kind == session_kind::qualify;
        bool yes = ask_to_save(in, trial.lines.front(),
                               qualify ? "Save the qualifying results and the game?"
                                       : "Save the race results? (No leaves the race unfinished.)");
        save_choice save =
            yes ? (qualify ? save_choice::all : save_choice::results) : save_choice::none;
        session_report rep = run_session(h, sim_dir, in, interactive_request(c, r, kind, save));
        // Drops the first line, which the question already showed; the test keeps begin() + 1 from
        // passing the end of an empty vector.
        std::vector<std::string> lines(rep.lines.begin() + (rep.lines.empty() ? 0 : 1),
                                       rep.lines.end());
        // Also goes to standard output, where it outlasts the window.
        for (const auto& l : lines) std::cout << l << "\n";
        if (!rep.ok) {
            std::cout << "Saving failed: " << rep.error << "\n";
            lines.push_back("Saving failed: " + rep.error);
            show_and_wait(in, lines, LIGHTRED);
            return exit_save_failed;
        }
        if (lines.empty()) lines.push_back("Nothing was saved.");
        show_and_wait(in, lines, LIGHTGREEN);
        return 0;
    }
}

// Graphics mode in the stand-in's own window, with clicks reported as keys; false when there
// is no display to open it on.
bool open_window() {
    presenter* p = current_presenter();
    if (p == nullptr) return false;
    // The driver has to be registered before initgraph, which does not load one from disk.
    if (registerbgidriver(egavga_driver) < 0) return false;
    int driver = DETECT, mode = 0;
    detectgraph(&driver, &mode);
    initgraph(&driver, &mode, "");
    if (graphresult() != grOk) return false;
    // next_key depends on this: without it clicks would not come in as keys.
    p->report_clicks = true;
    return true;
}

}  // namespace

int window_dialog(host& h, std::string_view sim_dir, const control& c, const inputs& in) {
    if (!open_window()) return exit_no_display;
    int status = 0;
    try {
        status = dialog(h, sim_dir, c, in);
    } catch (const display_closed&) {
        // Closing the window is leaving.
        std::cout << "Left without saving.\n";
        status = 0;
    }
    // Reached both after a normal end and after a closed window, since the exception is caught
    // above.
    closegraph();
    return status;
}

// A final newline adds no empty line, because the loop stops once `at` reaches the end of the
// text. Wrapping comes before the limit, so a long line counts as several.
std::vector<std::string> summary_lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        // Drops the carriage return of a DOS line end.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (const auto& l : wrapped(line, std::size_t(text_columns))) out.push_back(l);
    }
    if (out.size() > std::size_t(summary_rows)) {
        // Makes room for the dots within the limit: 40 lines become 32 and "...", 33 in all.
        out.resize(std::size_t(summary_rows) - 1);
        out.push_back("...");
    }
    return out;
}

int summary_window(const std::string& title, const std::string& body) {
    if (!open_window()) return exit_no_display;
    try {
        cleardevice();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
        text(margin, title_y, YELLOW, title);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        int y = summary_y;
        for (const auto& l : summary_lines(body)) {
            text(margin, y, WHITE, l);
            y += line_h;
        }
        text(margin, help_y, DARKGRAY, summary_help);
        getch();
        // An extended key or a click leaves its scan code behind; it is dropped here.
        keyboard().clear();
    } catch (const display_closed&) {
        // Closing the window is as good as a key.
    }
    closegraph();
    return 0;
}

}  // namespace velt::sim
