// The start-up probe for Win32 programs (Windows builds only). A window is on the screen once
// its first WM_PAINT has been handled; the thread timer armed here fires after that, because the
// message loop (the program's own, or the modal loop of a message box) hands out WM_TIMER only
// when no painting is pending. The timer then ends the program (startup_probe.hpp).
#pragma once

namespace velt::startup_probe {

// Call just before the first window is shown or the first message box is opened. Does nothing
// without the switch; arming it twice is harmless.
void arm_after_first_paint();

}  // namespace velt::startup_probe
