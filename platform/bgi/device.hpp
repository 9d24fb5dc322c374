// The state behind the BGI calls: one graphics device per process, as the library has.
#pragma once

#include <array>
#include <cstdint>

#include "bgi.hpp"
#include "presenter.hpp"

namespace velt::bgi::detail {

struct device {
    std::array<std::uint8_t, screen_width * screen_height> frame{};
    bool graphics = false;
    bool driver_registered = false;
    bool small_font_registered = false;
    int result = grOk;
    int color = WHITE;
    fillsettingstype fill{SOLID_FILL, WHITE};
    textsettingstype text{DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    presenter* shown_by = nullptr;
    key_queue keys;
};

device& dev();

// False (and grNoInitGraph) outside graphics mode.
bool drawing_allowed();

// One pixel, clipped to the screen; the planes keep the colour's low four bits.
inline void plot(device& d, int x, int y, int color) {
    if (x < 0 || y < 0 || x >= screen_width || y >= screen_height) return;
    d.frame[std::size_t(y) * screen_width + std::size_t(x)] = std::uint8_t(color & plane_mask);
}

void draw_line(device& d, int x1, int y1, int x2, int y2, int color);

}  // namespace velt::bgi::detail
