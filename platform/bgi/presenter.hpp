// A presenter shows the framebuffer and delivers keys. The layer owns one key queue of bytes, as
// the console's keyboard buffer: an ordinary key is its character code (ENTER 13, ESC 27,
// BACKSPACE 8), an extended key is 0 followed by its scan code (72 up, 80 down), and every reader
// takes one byte, so a reader that takes only the 0 leaves the scan code for the next one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

namespace velt::bgi {

inline constexpr int key_backspace = 8;
inline constexpr int key_tab = 9;
inline constexpr int key_enter = 13;
inline constexpr int key_escape = 27;
inline constexpr int key_extended = 0;
inline constexpr int scan_up = 72;
inline constexpr int scan_down = 80;
inline constexpr int scan_left = 75;
inline constexpr int scan_right = 77;
inline constexpr int scan_home = 71;
inline constexpr int scan_end = 79;
inline constexpr int scan_page_up = 73;
inline constexpr int scan_page_down = 81;
inline constexpr int scan_insert = 82;
inline constexpr int scan_delete = 83;
// A click of the pointer's main button, as an extended key of its own; where it was is the
// presenter's last_click. Only for programs that ask for clicks (report_clicks): the DOS
// screens take keys alone.
inline constexpr int scan_click = 0xf0;

struct click_point {
    int x = -1;
    int y = -1;
};

class key_queue {
  public:
    void push(std::uint8_t code) { bytes_.push_back(code); }
    void push_extended(std::uint8_t scan) {
        bytes_.push_back(key_extended);
        bytes_.push_back(scan);
    }
    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    std::uint8_t pop() {
        std::uint8_t b = bytes_.front();
        bytes_.pop_front();
        return b;
    }
    void clear() { bytes_.clear(); }

  private:
    std::deque<std::uint8_t> bytes_;
};

// The user closed the display while the program waited for a key.
struct display_closed : std::runtime_error {
    display_closed() : std::runtime_error("the display was closed") {}
};

class presenter {
  public:
    virtual ~presenter() = default;
    // initgraph: make a display ready; false when none can be opened.
    virtual bool open() = 0;
    // closegraph: the display goes away (the text screen is back).
    virtual void close() = 0;
    // The program waits for a key and the queue is empty: show `frame` (screen_width x
    // screen_height palette indices) and put at least one key into `keys`. Returning without a
    // key lets the reader ask again.
    virtual void wait_for_key(const std::uint8_t* frame, key_queue& keys) = 0;
    // A pause of `ms` milliseconds with `frame` on show; keys that arrive go into `keys`.
    virtual void pause(const std::uint8_t* frame, int ms, key_queue& keys) = 0;

    // Told each time a frame is on show (the start-up measurement ends the program at the first).
    std::function<void()> on_frame;

    // Why the last open() failed, in the words of what lies beneath (empty when it has none).
    const std::string& failure() const { return failure_; }

    // Clicks come as scan_click keys when set; last_click is where, in screen pixels.
    bool report_clicks = false;
    click_point last_click;

  protected:
    void frame_shown() const {
        if (on_frame) on_frame();
    }
    std::string failure_;
};

// The presenter initgraph opens and the console reads from; the caller keeps it alive.
void use_presenter(presenter* p);
presenter* current_presenter();

// The console part: one byte from the key queue, waiting for a key when it is empty (a key read
// without echo); a pause with the screen on show.
int getch();
void delay(int ms);
key_queue& keyboard();

}  // namespace velt::bgi
