/*
 * Passes the session's requests to the screen kit and the results screens, and gives up the
 * display around a simulator run: simulator_starting closes graphics mode and simulator_ended
 * opens it again. When reopening fails, graphics_lost_ is set and stays set. From then on message
 * answers key_escape, editor_line gives an empty text and the drawing calls do nothing, so the
 * session can finish without a screen.
 */
#include "dos_frontend.hpp"

#include "bgi.hpp"
#include "host.hpp"
#include "menu_messages.hpp"
#include "presenter.hpp"
#include "results_screens.hpp"
#include "screen_kit.hpp"

namespace velt::dos {
namespace {

constexpr int hand_over_ms = 2000;

}  // namespace

int dos_frontend::message(const notice& n) {
    if (graphics_lost_) return key_escape;
    // A notice with fewer than four lines is filled up with empty ones; lines past the fourth are
    // not shown.
    auto line = [&](std::size_t i) -> std::string_view {
        return i < n.lines.size() ? std::string_view(n.lines[i]) : std::string_view{};
    };
    return kit_.message(n.title, n.colour, line(0), line(1), line(2), line(3));
}

void dos_frontend::ask_simulator_path(std::string& path, std::size_t width) {
    std::string typed = editor_line(simulator_path_y, std::string(simulator_path_prompt), width);
    path = !typed.empty() && typed.front() == '/' ? dos_path_from_native(typed) : typed;
}

std::string dos_frontend::editor_line(int posy, const std::string& title, std::size_t size) {
    if (graphics_lost_) return {};
    return kit_.editor_line(posy, title, size);
}

void dos_frontend::simulator_starting() {
    // The wait comes before closegraph so that the last screen stays readable for two seconds.
    bgi::delay(hand_over_ms);
    bgi::closegraph();
}

void dos_frontend::simulator_ended() {
    try {
        kit_.initialize_graphic_mode();
    } catch (const program_end&) {
        // The simulator's options and car files are still to be put back by the session; the
        // program ends once it has returned.
        graphics_lost_ = true;
        // No menu here: there is no graphics mode to draw it in.
        return;
    }
    kit_.show_menu();
}

bool dos_frontend::session_goes_on() {
    if (graphics_lost_) return false;
    kit_.show_menu();  // the simulator has used the screen
    return true;
}

void dos_frontend::display_qualify_results() {
    if (!graphics_lost_) results_.display_qualify_results();
}
void dos_frontend::display_race_results() {
    if (!graphics_lost_) results_.display_race_results();
}
void dos_frontend::display_standings() {
    if (!graphics_lost_) results_.display_standings();
}

}  // namespace velt::dos
