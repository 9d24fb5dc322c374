// The floor of the SDL2 edition's start-up: an SDL2 program that opens a window of the DOS
// screen's size (640x480 scaled by 2, as the DOS edition's window), presents one cleared frame
// and, with the start-up switch set, ends there. Without the switch it stays until the window
// is closed or Escape is pressed.
#include <SDL.h>

#include "startup_probe.hpp"

namespace {
constexpr int screen_width = 640;
constexpr int screen_height = 480;
constexpr int scale = 2;
}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     screen_width * scale, screen_height * scale, 0);
    if (w == nullptr) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    if (r == nullptr) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (r == nullptr) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    velt::startup_probe::frame_presented();

    SDL_Event e;
    while (SDL_WaitEvent(&e) != 0) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) break;
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
