/*
 * Stands in for display and keyboard: each wait queues one entry of a script, and a pause adds its
 * length to a total without sleeping.
 */
#include "headless.hpp"

namespace velt::bgi {

bool headless_presenter::open() {
    failure_ = open_fails ? open_failure : std::string();
    // A failed open leaves opens and is_open unchanged.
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
    // An entry's bytes are queued together, so a longer key stays whole.
    for (std::uint8_t b : script_.front()) keys.push(b);
    script_.pop_front();
}

void headless_presenter::pause(const std::uint8_t* /*frame*/, int ms, key_queue& /*keys*/) {
    frame_shown();
    paused_ms += ms;
}

}  // namespace velt::bgi
