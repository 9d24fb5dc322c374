#include "sdl_library.hpp"

#include <dlfcn.h>

#include <string>

namespace velt::bgi {
namespace {

// The runtime library's name: the one Debian's libsdl2-2.0-0 package installs.
constexpr const char* library_name = "libSDL2-2.0.so.0";

// Empty when loaded; else why not.
std::string load(sdl_library& lib) {
    void* handle = ::dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        return std::string("SDL: ") + (why ? why : library_name);
    }
    std::string missing;
#define VELTORA_SDL_FIND(name)                                               \
    lib.name = reinterpret_cast<decltype(lib.name)>(::dlsym(handle, #name)); \
    if (lib.name == nullptr && missing.empty())                              \
        missing = std::string("SDL: ") + library_name + " has no " + #name;
    VELTORA_SDL_FUNCTIONS(VELTORA_SDL_FIND)
#undef VELTORA_SDL_FIND
    // The library stays loaded for the rest of the run: SDL keeps threads and handlers of its own.
    return missing;
}

}  // namespace

const sdl_library* sdl(std::string& why) {
    static sdl_library lib;
    static const std::string failure = load(lib);
    why = failure;
    return failure.empty() ? &lib : nullptr;
}

}  // namespace velt::bgi
