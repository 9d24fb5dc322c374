/*
 * Shows the framebuffer in an SDL window and turns SDL events into the console's key bytes. open()
 * loads the library, starts the video subsystem and then makes window, renderer and texture, each
 * from the one before; close() undoes this in reverse and also cleans up after an open() that
 * failed halfway. wait_for_key and pause draw the frame with show() and then pass events to
 * handle(), which fills the key queue and redraws when the window needs it. SDL calls go through
 * lib_, so waiting and pausing need a successful open() first.
 */
#include "sdl_presenter.hpp"

#include <cstring>
#include <vector>

#include "bgi.hpp"
#include "palette.hpp"
#include "sdl_library.hpp"

namespace velt::bgi {
namespace {

// The console's byte for a key that gives no text, or -1; extended keys come as 0 + scan code.
struct key_map_entry {
    SDL_Keycode sym;
    int code;
    bool extended;
};
// Holds only keys for which SDL sends no text. A printable key added here would be queued twice,
// once for SDL_KEYDOWN and once for SDL_TEXTINPUT.
constexpr key_map_entry key_map[] = {
    {SDLK_RETURN, key_enter, false},
    {SDLK_KP_ENTER, key_enter, false},
    {SDLK_ESCAPE, key_escape, false},
    {SDLK_BACKSPACE, key_backspace, false},
    {SDLK_TAB, key_tab, false},
    {SDLK_UP, scan_up, true},
    {SDLK_DOWN, scan_down, true},
    {SDLK_LEFT, scan_left, true},
    {SDLK_RIGHT, scan_right, true},
    {SDLK_HOME, scan_home, true},
    {SDLK_END, scan_end, true},
    {SDLK_PAGEUP, scan_page_up, true},
    {SDLK_PAGEDOWN, scan_page_down, true},
    {SDLK_INSERT, scan_insert, true},
    {SDLK_DELETE, scan_delete, true},
};

constexpr int first_printable = 32;
constexpr int last_printable = 126;

}  // namespace

sdl_presenter::sdl_presenter(std::string title, int scale)
    : title_(std::move(title)), scale_(scale) {}

sdl_presenter::~sdl_presenter() {
    close();
}

bool sdl_presenter::open() {
    // A repeated open() keeps the window and does not start the video subsystem again; SDL counts
    // its starts, and close() stops it once.
    if (window_ != nullptr) return true;
    failure_.clear();
    lib_ = sdl(failure_);
    if (lib_ == nullptr) return false;
    if (lib_->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure_ = std::string("SDL: ") + lib_->SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a window nobody can see is
    // no display, unless one of them was asked for by name (SDL_VIDEODRIVER).
    const char* driver = lib_->SDL_GetCurrentVideoDriver();
    const char* asked = lib_->SDL_getenv("SDL_VIDEODRIVER");
    bool invisible = driver != nullptr &&
                     (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // An SDL_VIDEODRIVER that is set but empty counts as not asked for.
    if (invisible && (asked == nullptr || *asked == '\0')) {
        failure_ = "SDL: no display to show the window on";
        lib_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    window_ =
        lib_->SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               screen_width * scale_, screen_height * scale_, SDL_WINDOW_RESIZABLE);
    // Flags of 0 leave the choice of renderer to SDL; the software renderer is tried only when
    // that fails.
    if (window_ != nullptr) renderer_ = lib_->SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr && window_ != nullptr)
        renderer_ = lib_->SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr) {
        // Drawing and mouse positions stay in frame pixels whatever size the user gives the
        // window; SDL does the scaling both ways.
        lib_->SDL_RenderSetLogicalSize(renderer_, screen_width, screen_height);
        texture_ =
            lib_->SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, screen_width, screen_height);
    }
    // texture_ is still null when the window or the renderer failed too, so this one test covers
    // all three. The error text is read before close(), whose own SDL calls could replace it.
    if (texture_ == nullptr) {
        failure_ = std::string("SDL: ") + lib_->SDL_GetError();
        close();
        return false;
    }
    lib_->SDL_StartTextInput();
    return true;
}

void sdl_presenter::close() {
    if (lib_ == nullptr) return;  // SDL was never loaded: nothing is open
    // The texture belongs to the renderer and the renderer to the window. Destroying the renderer
    // first would free the texture with it and leave texture_ dangling for the next call.
    if (texture_ != nullptr) lib_->SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) lib_->SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) lib_->SDL_DestroyWindow(window_);
    bool was_up = window_ != nullptr || renderer_ != nullptr || texture_ != nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    // When SDL_CreateWindow failed, no pointer was set but the video subsystem is running;
    // SDL_WasInit catches that case.
    if (was_up || lib_->SDL_WasInit(SDL_INIT_VIDEO)) lib_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void sdl_presenter::show(const std::uint8_t* frame) {
    if (texture_ == nullptr) return;
    std::vector<std::uint32_t> pixels(std::size_t(screen_width) * screen_height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgb c = shown_colour(frame[i]);
        // Opaque alpha in the top byte, then red, green and blue, as ARGB8888 packs them: r 0xaa,
        // g 0x55, b 0 gives 0xffaa5500.
        pixels[i] = 0xff000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    }
    lib_->SDL_UpdateTexture(texture_, nullptr, pixels.data(),
                            screen_width * int(sizeof(std::uint32_t)));
    // The copy fills only the logical area, so the clear is what blanks the bars left when the
    // window's shape differs from the frame's.
    lib_->SDL_RenderClear(renderer_);
    lib_->SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    lib_->SDL_RenderPresent(renderer_);
    frame_shown();
}

bool sdl_presenter::handle(const SDL_Event& e, const std::uint8_t* frame, key_queue& keys) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                show(frame);
            break;
        case SDL_KEYDOWN:
            for (const auto& k : key_map) {
                if (k.sym != e.key.keysym.sym) continue;
                if (k.extended)
                    keys.push_extended(std::uint8_t(k.code));
                else
                    keys.push(std::uint8_t(k.code));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The renderer's logical size gives the place in screen pixels.
            if (report_clicks && e.button.button == SDL_BUTTON_LEFT) {
                // One place serves all queued clicks: a second click that arrives before the first
                // is read overwrites it.
                last_click = {e.button.x, e.button.y};
                keys.push_extended(std::uint8_t(scan_click));
            }
            break;
        case SDL_TEXTINPUT:
            // Only plain ASCII text reaches the program, as the console's keys give.
            for (const char* p = e.text.text; *p; ++p) {
                // SDL gives UTF-8. As unsigned values the bytes of a longer character are 128 or
                // more and fail the range test: an e with an acute accent comes as 195 and 169,
                // and nothing is queued.
                int c = static_cast<unsigned char>(*p);
                if (c >= first_printable && c <= last_printable) keys.push(std::uint8_t(c));
            }
            break;
        default:
            break;
    }
    return true;
}

void sdl_presenter::wait_for_key(const std::uint8_t* frame, key_queue& keys) {
    show(frame);
    SDL_Event e;
    // Bytes already queued end the wait at once. Events that give no key, such as a resize or an
    // unmapped key, keep it going.
    while (keys.empty()) {
        // 0 means SDL failed while waiting, so no key can be expected; the reader gets the same
        // exception as for a closed window.
        if (lib_->SDL_WaitEvent(&e) == 0) throw display_closed();
        if (!handle(e, frame, keys)) throw display_closed();
    }
}

void sdl_presenter::pause(const std::uint8_t* frame, int ms, key_queue& keys) {
    show(frame);
    // The deadline is fixed once and each wait takes only what is left of it: with ms 100 and an
    // event after 30, the next wait is at most 70, so events do not stretch the pause.
    Uint32 end = lib_->SDL_GetTicks() + Uint32(ms);
    SDL_Event e;
    // A close asked for now is not acted on: the program is about to hand the screen over.
    for (Uint32 now = lib_->SDL_GetTicks(); now < end; now = lib_->SDL_GetTicks())
        if (lib_->SDL_WaitEventTimeout(&e, int(end - now)) != 0) handle(e, frame, keys);
}

}  // namespace velt::bgi
