// The third floor of the Windows editions' main-window start-up: a window that shows what their
// main window must show and nothing more (scripts/bench, docs/benchmarks.md).
#pragma once

#include <windows.h>

namespace velt::bench {

// Makes, shows and paints a window of the main window's size with as many child windows of each
// kind as it has (buttons, labels, multi-line edits, panels, a group box with a list box in it,
// a status bar), each visible or hidden as there at start, with plain fixed texts in the system
// font; the same menu bar and the program icon. No colours, fonts, glyphs or hints of its own.
// `proc` handles the window's messages. Returns the window, or nullptr when it cannot be made.
HWND show_controls_window(HINSTANCE instance, WNDPROC proc, int show);

}  // namespace velt::bench
