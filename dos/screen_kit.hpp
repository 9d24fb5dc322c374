// The screen kit of the DOS edition: graphics mode, the banner, the menu with its four option
// boxes and the highlight, the message window, the one-line editor, centred lines and the
// three-line heading of the result screens. Every other screen of the edition is drawn with it.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace velt {
class engine;
}

namespace velt::dos {

// Ends the program with `status` (thrown where the edition leaves at once, caught by its main).
struct program_end {
    int status;
};

inline constexpr int menu_options = 4;
inline constexpr int x_pos_opt = 20;
inline constexpr std::array<int, menu_options> y_pos_opt = {125, 215, 305, 390};
inline constexpr std::array<std::string_view, menu_options> option_text = {
    "1 - Qualification session", "2 - Race or Continue race session",
    "3 - Scoring and generating standings + statistics", "ESC key - exit Corvel_t"};
inline constexpr int exit_option = 3;  // the option without a selecting first character

// Outline and top line of the highlighted box: outside the sixteen palette colours.
inline constexpr int highlight_outline = 128;

class screen_kit {
  public:
    // The kit reads `no`, `event_name` and `track_file` of `race` whenever it draws; `out` is
    // the text screen (standard output of the program).
    screen_kit(const engine& race, std::ostream& out) : race_(race), out_(out) {}

    std::int16_t maxx = 0;
    std::int16_t current_option = 0;

    // Starts graphics mode; on failure prints "Graphics error: ..." and throws program_end{1}.
    void initialize_graphic_mode();
    void write_header();
    void fill_poly(int x1, int y1, int x2, int y2, int color1, int color2,
                   std::string_view window_title);
    void show_option(int option_no, std::string_view string_to_show);
    void set_active_option(int option_no, std::string_view string_to_show);
    void show_menu();
    // The message window; returns the key that closed it (its 8-bit code).
    int message(std::string_view title, int color, std::string_view line1, std::string_view line2,
                std::string_view line3, std::string_view line4 = {});
    // One typed line of at most size - 1 characters under the prompt `title`.
    std::string editor_line(int posy, std::string_view title, std::size_t size);
    void out_tline(int y, std::string_view l1, std::string_view l2 = {});
    void head_2(std::string_view title);

    // Text centred on the screen at y in the drawing colour `color`.
    void centred(int y, std::string_view text, int color);

  private:
    void draw_option(int option_no, std::string_view caption, int outline, int inside);

    const engine& race_;
    std::ostream& out_;
};

// textwidth of a text of any length.
int tw(std::string_view s);

}  // namespace velt::dos
