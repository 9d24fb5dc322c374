// Functions of system DLLs that the program needs only now and then, loaded at their first use:
// the open dialog (comdlg32, which brings shell32, shlwapi, winspool and more with it) is shown
// only at a first start, msimg32 serves one drawing call, and shell32 opens the season page in
// the user's browser. A start that needs none of them does not load them.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// The function `name` of the system DLL `dll` (looked for in the system directory only, never
// beside the program), or nullptr when either cannot be had. Each DLL is loaded once.
FARPROC late_function(const char* dll, const char* name);

template <class F>
F late(const char* dll, const char* name) {
    // A FARPROC becomes the function's own type through the generic function pointer type.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(late_function(dll, name)));
}

}  // namespace vcl::win32
