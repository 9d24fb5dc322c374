// SDL2, loaded when a window is first opened (libSDL2-2.0.so.0) rather than linked: the
// headless and key-script runs of the program never load it or the many libraries it brings.
#pragma once

#include <SDL.h>

#include <string>

namespace velt::bgi {

// The SDL functions the presenter calls.
// clang-format off
#define VELTORA_SDL_FUNCTIONS(X) \
    X(SDL_InitSubSystem) \
    X(SDL_QuitSubSystem) \
    X(SDL_WasInit) \
    X(SDL_GetError) \
    X(SDL_GetCurrentVideoDriver) \
    X(SDL_getenv) \
    X(SDL_CreateWindow) \
    X(SDL_DestroyWindow) \
    X(SDL_CreateRenderer) \
    X(SDL_DestroyRenderer) \
    X(SDL_RenderSetLogicalSize) \
    X(SDL_CreateTexture) \
    X(SDL_DestroyTexture) \
    X(SDL_UpdateTexture) \
    X(SDL_RenderClear) \
    X(SDL_RenderCopy) \
    X(SDL_RenderPresent) \
    X(SDL_StartTextInput) \
    X(SDL_WaitEvent) \
    X(SDL_WaitEventTimeout) \
    X(SDL_GetTicks)
// clang-format on

struct sdl_library {
#define VELTORA_SDL_POINTER(name) decltype(&::name) name = nullptr;
    VELTORA_SDL_FUNCTIONS(VELTORA_SDL_POINTER)
#undef VELTORA_SDL_POINTER
};

// The library with every function found, loaded on the first call; nullptr when it cannot be
// loaded, with the reason in `why`.
const sdl_library* sdl(std::string& why);

}  // namespace velt::bgi
