/*
 * Plays scripted keys and clicks to the program without a display, counting opens, closes, waits
 * and paused time for a test to check.
 */
#include "headless_presenter.hpp"

namespace velt::bgi {

bool headless_presenter::open() {
    failure_ = open_fails ? open_failure : std::string();
    if (open_fails) return false;
    ++opens;
    is_open = true;
    return true;
}

void headless_presenter::close() {
    ++closes;
    is_open = false;
}

void headless_presenter::wait_for_key(const std::uint8_t* frame, key_queue& keys) {
    frame_shown();
    ++waits;
    if (on_wait) on_wait(frame);
    if (!keys.empty()) return;  // on_wait answered the screen itself
    if (script_.empty()) throw keys_exhausted();
    const std::vector<std::uint8_t>& key = script_.front();
    // A click's point is published just before its key is queued, so whoever reads the key finds
    // the matching last_click. With no point queued, last_click keeps its value.
    if (key.size() == 2 && key[0] == key_extended && key[1] == scan_click && !clicks_.empty()) {
        last_click = clicks_.front();
        clicks_.pop_front();
    }
    for (std::uint8_t b : key) keys.push(b);
    script_.pop_front();
}

void headless_presenter::pause(const std::uint8_t* /*frame*/, int ms, key_queue& /*keys*/) {
    frame_shown();
    paused_ms += ms;
}

}  // namespace velt::bgi
