// The services every front-end gives the engine. The engine never draws or waits for a key
// itself; it describes each notice and the front-end shows it in its own way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velt {

enum class notice_icon { error, warning, information };
enum class notice_buttons { ok, retry_cancel, yes_no };

// Answers of a Windows message box (the values of the system's IDOK, IDCANCEL, IDABORT, IDRETRY).
inline constexpr int answer_ok = 1;
inline constexpr int answer_cancel = 2;
inline constexpr int answer_abort = 3;
inline constexpr int answer_retry = 4;
inline constexpr int answer_yes = 6;
inline constexpr int answer_no = 7;
// Keys a message window of the DOS edition returns.
inline constexpr int key_escape = 27;
inline constexpr int key_enter = 13;

// The DOS palette colours the notices use for their second line.
inline constexpr int colour_black = 0;
inline constexpr int colour_red = 4;
inline constexpr int colour_white = 15;

// One notice as the current edition shows it. The engine fills the fields of its edition from
// the notice tables: `title` is that edition's title, `text` the Windows text (with its line
// breaks) and `lines` the DOS edition's lines, `colour` the DOS colour of the second line.
struct notice {
    std::string title;
    std::string text;
    notice_icon icon = notice_icon::information;
    notice_buttons buttons = notice_buttons::ok;
    std::vector<std::string> lines;
    int colour = colour_black;
};

class frontend {
  public:
    virtual ~frontend() = default;

    // Shows the notice and returns the answer: a button (answer_ok, answer_cancel, answer_retry;
    // closing a box counts as answer_cancel) in the Windows editions, the key pressed in the DOS
    // edition.
    virtual int message(const notice& n) = 0;

    // The first-start prompt for the simulator executable. Windows: the open dialog, which
    // leaves `path` as it was when the user makes no choice. DOS: editor_line at y 50 into a
    // buffer of `width` characters.
    virtual void ask_simulator_path(std::string& path, std::size_t width) = 0;

    // One typed line under a prompt (DOS edition): at most `size` - 1 characters.
    virtual std::string editor_line(int posy, const std::string& title, std::size_t size) = 0;

    // The screen hand-over around a simulator run (DOS edition: a 2-second wait and graphics mode
    // left before; graphics mode and the menu again after). Nothing in the Windows editions.
    virtual void simulator_starting() = 0;
    virtual void simulator_ended() = 0;
    // The simulator step of a qualifying or race session is over, whatever its outcome, and the
    // session's next steps or its outcome follow (DOS edition: the menu again, the simulator
    // having used the screen). False when the front-end can show nothing more (graphics mode did
    // not come back): the session ends there.
    virtual bool session_goes_on() { return true; }

    // The results views, called by the front-end's own controls.
    virtual void display_qualify_results() = 0;
    virtual void display_race_results() = 0;
    virtual void display_standings() = 0;
};

// A front-end with nothing to show but notices: no prompt, no screen hand-over, no results views
// (the veltora command, the season check, the benchmarks).
class notices_only_frontend : public frontend {
  public:
    void ask_simulator_path(std::string&, std::size_t) override {}
    std::string editor_line(int, const std::string&, std::size_t) override { return {}; }
    void simulator_starting() override {}
    void simulator_ended() override {}
    void display_qualify_results() override {}
    void display_race_results() override {}
    void display_standings() override {}
};

}  // namespace velt
