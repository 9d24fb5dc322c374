/*
 * Ends an armed program from a timer callback that its message loop dispatches.
 */
#include "startup_probe_win32.hpp"

#include <windows.h>

#include "startup_probe.hpp"

namespace velt::startup_probe {
namespace {

void CALLBACK first_paint_done(HWND, UINT, UINT_PTR, DWORD) {
    frame_presented();
}

}  // namespace

void arm_after_first_paint() {
    if (!armed()) return;
    // Needs no KillTimer: the first tick ends the process.
    SetTimer(nullptr, 0, 0, first_paint_done);
}

}  // namespace velt::startup_probe
