// corvel_t: the DOS edition's menu program, shown in an SDL2 window. With VELTORA_HEADLESS_KEYS
// set it runs without a window, taking its keys from that script (key_script.hpp): scripted
// checks of a whole weekend use it. VELTORA_HEADLESS_SHOT names a PNG file that receives the
// last screen of such a run. VELTORA_EXIT_AFTER_FIRST_FRAME=1 ends it at its first frame
// (start-up measurement). VELTORA_HEADLESS_MORE_KEYS=1: once the script's keys are used up, each
// wait for a key says so on standard error ("corvel_t: waiting for keys") and takes one line of
// standard input as more script, so that a test can hold the program at a screen while it starts
// another; at the end of the input the keys have run out as before. Its command line takes only
// --help and --version; started without arguments it is the menu program.
#include <cstdlib>
#include <iostream>
#include <string>

#include "bgi.hpp"
#include "command_line.hpp"
#include "corvel_t.hpp"
#include "headless_presenter.hpp"
#include "host.hpp"
#include "key_script.hpp"
#include "png.hpp"
#include "sdl_presenter.hpp"
#include "startup_probe.hpp"

namespace {

// Exit status of a scripted run whose script ran out while the program still waited.
constexpr int exit_script_short = 3;

constexpr velt::command_usage corvel_t_usage{
    "corvel_t",
    "usage: corvel_t [--help | --version]\n"
    "The season manager for the DOS version of the simulator, in a window of its own. Start it\n"
    "in its util folder (the calendar veltora.cal and the race updates races/NN/); at the first\n"
    "start it asks for the simulator's path (/home/me/nascar/nascar.exe).\n"};

int run_headless(const char* script) {
    velt::bgi::headless_presenter screen;
    screen.on_frame = velt::startup_probe::frame_presented;
    if (auto bad = velt::dos::load_key_script(screen, script)) {
        std::cerr << "corvel_t: unknown key " << *bad << " in VELTORA_HEADLESS_KEYS\n";
        return exit_script_short;
    }
    if (std::getenv("VELTORA_HEADLESS_MORE_KEYS") != nullptr) {
        screen.on_wait = [&screen](const std::uint8_t*) {
            if (screen.keys_left() > 0) return;
            std::cerr << "corvel_t: waiting for keys" << std::endl;
            std::string line;
            if (std::getline(std::cin, line)) velt::dos::load_key_script(screen, line);
        };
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

int main(int argc, char** argv) {
    if (auto answered = velt::answer_help_or_version(argc, argv, corvel_t_usage)) return *answered;
    if (argc > 1)
        return velt::usage_error(corvel_t_usage,
                                 "unexpected argument '" + std::string(argv[1]) + "'");
    if (const char* script = std::getenv("VELTORA_HEADLESS_KEYS")) return run_headless(script);
    velt::bgi::sdl_presenter window("Corvel_t");
    window.on_frame = velt::startup_probe::frame_presented;
    velt::bgi::use_presenter(&window);
    velt::dos::corvel_t_program program(velt::native_host(), std::cout);
    int status = program.run();
    velt::bgi::use_presenter(nullptr);
    return status;
}
