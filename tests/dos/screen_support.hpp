// Helpers for the DOS screen tests: a headless display set up for each test, copies of the
// framebuffer, and questions about the pixels of a rectangle.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bgi.hpp"
#include "device.hpp"
#include "headless_presenter.hpp"

namespace velt::dos::test {

using frame = std::vector<std::uint8_t>;

struct rect {
    int left, top, right, bottom;  // inclusive
    bool operator==(const rect&) const = default;
};

inline frame snapshot(const std::uint8_t* f = bgi::framebuffer()) {
    return frame(f, f + std::size_t(bgi::screen_width) * bgi::screen_height);
}

inline int pixel(const frame& f, int x, int y) {
    return f[std::size_t(y) * bgi::screen_width + std::size_t(x)];
}

// The smallest rectangle holding every pixel that differs between a and b.
std::optional<rect> changed(const frame& a, const frame& b);
// The smallest rectangle holding every pixel of `colour` inside `within`.
std::optional<rect> extent(const frame& f, int colour, rect within = {0, 0, 639, 479});
int count(const frame& f, int colour, rect within = {0, 0, 639, 479});
// Pixels that are not the background inside `within`.
int ink(const frame& f, rect within);

// Each test starts with a fresh graphics device shown by a headless presenter.
class headless_test : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Registers the driver and font and enters graphics mode.
    void enter_graphics();

    bgi::headless_presenter screen;
};

}  // namespace velt::dos::test
