// The SDL2 presenter: a window showing the framebuffer with the EGA palette, scaled up, and the
// keyboard turned into the console's key bytes.
#pragma once

#include <string>

#include "presenter.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace velt::bgi {

struct sdl_library;

class sdl_presenter : public presenter {
  public:
    explicit sdl_presenter(std::string title, int scale = 2);
    ~sdl_presenter() override;
    sdl_presenter(const sdl_presenter&) = delete;
    sdl_presenter& operator=(const sdl_presenter&) = delete;

    bool open() override;
    void close() override;
    void wait_for_key(const std::uint8_t* frame, key_queue& keys) override;
    void pause(const std::uint8_t* frame, int ms, key_queue& keys) override;

  private:
    void show(const std::uint8_t* frame);
    // False when the user asked to close the window.
    bool handle(const SDL_Event& e, const std::uint8_t* frame, key_queue& keys);

    std::string title_;
    int scale_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    const sdl_library* lib_ = nullptr;  // loaded by the first open()
};

}  // namespace velt::bgi
