// The headless presenter: keys come from a script, the screen is the framebuffer itself. It
// hands over one scripted key each time the program waits for one, so a test sees (on_wait) the
// screen exactly as the user would when pressing each key, and a pause takes no time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "presenter.hpp"

namespace velt::bgi {

// The program waited for a key after the script's last one.
struct keys_exhausted : std::runtime_error {
    keys_exhausted() : std::runtime_error("the program waits for a key the script does not have") {}
};

class headless_presenter : public presenter {
  public:
    // The script, one key (one or two bytes) per entry.
    void press(int code) { script_.push_back({std::uint8_t(code)}); }
    void press_extended(int scan) { script_.push_back({key_extended, std::uint8_t(scan)}); }
    // A click at (x, y) in screen pixels: scan_click, with last_click set as it is given.
    void click(int x, int y) {
        press_extended(scan_click);
        clicks_.push_back({x, y});
    }
    void type(std::string_view text) {
        for (char c : text) press(static_cast<unsigned char>(c));
    }
    std::size_t keys_left() const { return script_.size(); }

    // When set, open() fails as with no display to open, giving `open_failure` as its reason.
    bool open_fails = false;
    std::string open_failure;
    // Called with the screen each time the program waits for a key, before the key is given. It
    // may answer the screen itself by putting keys into keyboard(); the script is then left as
    // it is.
    std::function<void(const std::uint8_t* frame)> on_wait;

    // What happened.
    int opens = 0;
    int closes = 0;
    int waits = 0;
    long paused_ms = 0;
    bool is_open = false;

    bool open() override;
    void close() override;
    void wait_for_key(const std::uint8_t* frame, key_queue& keys) override;
    void pause(const std::uint8_t* frame, int ms, key_queue& keys) override;

  private:
    std::deque<std::vector<std::uint8_t>> script_;
    std::deque<click_point> clicks_;
};

}  // namespace velt::bgi
