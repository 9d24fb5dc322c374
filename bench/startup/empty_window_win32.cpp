// The floor of the Windows editions' start-up: a Win32 program that only opens a window (or,
// with "box" on its command line, a message box, as the Windows editions open when the start
// fails) and, with the start-up switch set, ends once it is painted. Without the switch it stays
// until the window is closed. Built twice: empty_window.exe imports what any window needs, and
// empty_window_imports.exe (VELTORA_SAME_IMPORTS) also the DLLs the Windows editions import at
// start (comctl32 and gdi32), so that a start-up row can tell the DLLs' share from the rest.
// empty_window_imports.exe also has the mode "controls": instead of the empty window, one that
// shows what the editions' main window must show (controls_window_win32.hpp), the informative
// third floor of their main-window rows.
#include <windows.h>
#ifdef VELTORA_SAME_IMPORTS
#include <commctrl.h>

#include "controls_window_win32.hpp"
#endif

#include <cstring>

#include "startup_probe_win32.hpp"

namespace {

constexpr int window_width = 640;
constexpr int window_height = 480;
constexpr const char* class_name = "VeltoraEmptyWindow";

LRESULT CALLBACK window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

int message_loop() {
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return int(m.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
    // Armed first thing, as the Windows editions arm it: the timer waits for the first window
    // (this one or the message box) to be painted.
    velt::startup_probe::arm_after_first_paint();
#ifdef VELTORA_SAME_IMPORTS
    // One call into each, as the editions' start makes: the DLLs are loaded and initialised.
    InitCommonControls();
    GetStockObject(DEFAULT_GUI_FONT);
#endif
    if (command_line != nullptr && std::strstr(command_line, "box") != nullptr) {
        MessageBoxA(nullptr, "An empty message box.", "Empty", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
#ifdef VELTORA_SAME_IMPORTS
    if (command_line != nullptr && std::strstr(command_line, "controls") != nullptr) {
        if (velt::bench::show_controls_window(instance, window_proc, show) == nullptr) return 1;
        return message_loop();
    }
#endif
    WNDCLASSA wc{};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = class_name;
    if (RegisterClassA(&wc) == 0) return 1;
    HWND w = CreateWindowA(class_name, "Empty", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           window_width, window_height, nullptr, nullptr, instance, nullptr);
    if (w == nullptr) return 1;
    ShowWindow(w, show);
    UpdateWindow(w);
    return message_loop();
}
