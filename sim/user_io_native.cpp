// The native build: the interactive mode in a window of its own whenever there is a display, on
// the terminal when there is none; with neither there is no one to ask, and the stand-in says so.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "console_dialog.hpp"
#include "presenter.hpp"
#include "sdl_presenter.hpp"
#include "user_io.hpp"
#include "window_dialog.hpp"

namespace velt::sim {
namespace {

constexpr int exit_no_user = 6;

bool display_named() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* d = std::getenv(v);
        if (d != nullptr && *d != '\0') return true;
    }
    return false;
}

}  // namespace

int run_interactive(host& h, std::string_view sim_dir, const control& c, const inputs& in) {
    std::string why;  // why a display that is named could not be used
    if (display_named()) {
        bgi::sdl_presenter window("Simulator stand-in", 1);
        bgi::use_presenter(&window);
        int status = window_dialog(h, sim_dir, c, in);
        bgi::use_presenter(nullptr);
        if (status >= 0) return status;
        why = window.failure();
    }
    if (isatty(STDIN_FILENO) != 0) return console_dialog(h, sim_dir, c, in, std::cin, std::cout);
    std::fprintf(stderr,
                 "velsim: no display to open a window on%s%s%s and no terminal to ask on; start "
                 "it from a desktop or a terminal\n",
                 why.empty() ? "" : " (", why.c_str(), why.empty() ? "" : ")");
    return exit_no_user;
}

int show_summary(const std::string& title, const std::string& text) {
    std::string why;
    if (display_named()) {
        bgi::sdl_presenter window(title, 1);
        bgi::use_presenter(&window);
        int status = summary_window(title, text);
        bgi::use_presenter(nullptr);
        if (status >= 0) return status;
        why = window.failure();
    }
    std::fprintf(stderr, "velsim: no display to show the summary on%s%s%s\n",
                 why.empty() ? "" : " (", why.c_str(), why.empty() ? "" : ")");
    return exit_no_user;
}

void tell_refusal(const std::string& why, bool) {
    std::fprintf(stderr, "velsim: %s\n", why.c_str());
}

}  // namespace velt::sim
