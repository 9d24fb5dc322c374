// The Win32 backend: each control object becomes a real window. Only in the Windows builds.
#pragma once

#include "backend.hpp"

namespace vcl {

// The one Win32 backend of the process.
backend& win32_backend();

}  // namespace vcl
