#include "sdl_library.hpp"

#include <dlfcn.h>

#include <iostream>

namespace velt::bgi {
namespace {

// The runtime library's name: the one Debian's libsdl2-2.0-0 package installs.
constexpr const char* library_name = "libSDL2-2.0.so.0";

bool load(sdl_library& lib) {
    void* handle = ::dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        std::cerr << "SDL: " << (why ? why : library_name) << "\n";
        return false;
    }
    bool all = true;
#define VELTORA_SDL_FIND(name)                                               \
    lib.name = reinterpret_cast<decltype(lib.name)>(::dlsym(handle, #name)); \
    if (lib.name == nullptr) {                                               \
        std::cerr << "SDL: " << library_name << " has no " << #name << "\n"; \
        all = false;                                                         \
    }
    VELTORA_SDL_FUNCTIONS(VELTORA_SDL_FIND)
#undef VELTORA_SDL_FIND
    // The library stays loaded for the rest of the run: SDL keeps threads and handlers of its own.
    return all;
}

}  // namespace

const sdl_library* sdl() {
    static sdl_library lib;
    static const bool loaded = load(lib);
    return loaded ? &lib : nullptr;
}

}  // namespace velt::bgi
