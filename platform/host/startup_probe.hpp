// The start-up probe: with VELTORA_EXIT_AFTER_FIRST_FRAME=1 in its environment a program ends
// with status 0 as soon as its first window or frame is on the screen, so that the time from
// start to first picture can be measured from outside (scripts/bench). With the value "main" a
// Windows edition answers its own start-up notices (OK, or Cancel where it may retry) without
// showing them, and ends once its main window is painted: the time to the window the user works
// in. The programs have no command line, so the switch is an environment variable. Without it
// every call here does nothing and costs one getenv.
//
// Where each program calls it:
// - a presenter of frames (SDL2, headless): frame_presented() right after it has shown its first
//   frame (after SDL_RenderPresent; the headless one where it would show it);
// - a Win32 program: arm_after_first_paint() (startup_probe_win32.hpp) just before the first
//   window or message box is shown; it ends the program once that window has been painted.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velt::startup_probe {

inline constexpr const char* variable = "VELTORA_EXIT_AFTER_FIRST_FRAME";

inline constexpr std::string_view first_window = "1";
inline constexpr std::string_view main_window = "main";

inline std::string_view mode() {
    const char* v = std::getenv(variable);
    return v != nullptr ? std::string_view(v) : std::string_view();
}

inline bool armed() {
    return mode() == first_window || mode() == main_window;
}

// The program answers its notices itself: no box is shown before the main window.
inline bool answers_notices() {
    return mode() == main_window;
}

// The first frame is on the screen: ends the program at once with status 0 when the switch is
// set. Output already written is flushed; nothing else runs (no destructors, no atexit), as the
// time to the first frame is all that is being measured.
inline void frame_presented() {
    if (!armed()) return;
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace velt::startup_probe
