// veltwin.exe and veltdos.exe: the same program, built once with each edition's settings.
#include <windows.h>

#include "engine_season.hpp"
#include "host.hpp"
#include "program.hpp"
#include "startup_probe_win32.hpp"
#include "win32.hpp"

#ifndef VELTORA_EDITION
#error "VELTORA_EDITION names the edition: veltwin or veltdos"
#endif

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Start-up measurement: with VELTORA_EXIT_AFTER_FIRST_FRAME=1 the program ends once its first
    // window (the main window or a start-up notice) has been painted.
    velt::startup_probe::arm_after_first_paint();
    const velt::edition ed = velt::edition::VELTORA_EDITION();
    velt::win::program p(vcl::win32_backend(), ed,
                         velt::win::engine_maker(ed, velt::native_host()));
    if (!p.start()) return p.Application.ExitCode();
    return p.run();
}
