// corvel_t: the DOS edition's menu program, shown in an SDL2 window. With VELTORA_HEADLESS_KEYS
// set it runs without a window, taking its keys from that script (key_script.hpp): scripted
// checks of a whole weekend use it. VELTORA_HEADLESS_SHOT names a PNG file that receives the
// last screen of such a run. VELTORA_EXIT_AFTER_FIRST_FRAME=1 ends it at its first frame
// (start-up measurement).
#include <cstdlib>
#include <iostream>

#include "corvel_t.hpp"
#include "graphics.hpp"
#include "headless.hpp"
#include "host.hpp"
#include "key_script.hpp"
#include "png.hpp"
#include "sdl_presenter.hpp"
#include "startup_probe.hpp"

namespace {

// Exit status of a scripted run whose script ran out while the program still waited.
constexpr int exit_script_short = 3;

int run_headless(const char* script) {
    velt::bgi::headless_presenter screen;
    screen.on_frame = velt::startup_probe::frame_presented;
    if (auto bad = velt::dos::load_key_script(screen, script)) {
        std::cerr << "corvel_t: unknown key " << *bad << " in VELTORA_HEADLESS_KEYS\n";
        return exit_script_short;
    }
    velt::bgi::use_presenter(&screen);
    velt::dos::corvel_t_program program(velt::native_host(), std::cout);
    int status = exit_script_short;
    try {
        status = program.run();
    } catch (const velt::bgi::keys_exhausted& e) {
        std::cerr << "corvel_t: " << e.what() << "\n";
    }
    if (const char* shot = std::getenv("VELTORA_HEADLESS_SHOT"))
        velt::bgi::write_png(shot, velt::bgi::framebuffer());
    velt::bgi::use_presenter(nullptr);
    return status;
}

}  // namespace

int main() {
    if (const char* script = std::getenv("VELTORA_HEADLESS_KEYS")) return run_headless(script);
    velt::bgi::sdl_presenter window("Corvel_t");
    window.on_frame = velt::startup_probe::frame_presented;
    velt::bgi::use_presenter(&window);
    velt::dos::corvel_t_program program(velt::native_host(), std::cout);
    int status = program.run();
    velt::bgi::use_presenter(nullptr);
    return status;
}
