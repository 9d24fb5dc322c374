/*
 * Measures differences, colours and ink in captured frames, and gives each test a fresh graphics
 * device without a real display. Rectangles include their right and bottom edges; a search that
 * finds nothing gives an empty optional or 0. SetUp only resets the device and attaches the
 * presenter, so a test that draws must also get into graphics mode, for which enter_graphics() is
 * there.
 */
#include "screen_support.hpp"

#include <algorithm>
#include <memory>

namespace velt::dos::test {

std::optional<rect> changed(const frame& a, const frame& b) {
    std::optional<rect> r;
    for (int y = 0; y < bgi::screen_height; ++y)
        for (int x = 0; x < bgi::screen_width; ++x) {
            if (pixel(a, x, y) == pixel(b, x, y)) continue;
            // The first hit seeds all four edges. Hits at (14, 3) and then (10, 5) give left 10,
            // top 3, right 14, bottom 5.
            if (!r) r = rect{x, y, x, y};
            r->left = std::min(r->left, x);
            r->right = std::max(r->right, x);
            r->top = std::min(r->top, y);
            r->bottom = std::max(r->bottom, y);
        }
    return r;
}

std::optional<rect> extent(const frame& f, int colour, rect within) {
    std::optional<rect> r;
    for (int y = within.top; y <= within.bottom; ++y)
        for (int x = within.left; x <= within.right; ++x) {
            if (pixel(f, x, y) != colour) continue;
            if (!r) r = rect{x, y, x, y};
            r->left = std::min(r->left, x);
            r->right = std::max(r->right, x);
            r->top = std::min(r->top, y);
            r->bottom = std::max(r->bottom, y);
        }
    return r;
}

int count(const frame& f, int colour, rect within) {
    int n = 0;
    for (int y = within.top; y <= within.bottom; ++y)
        for (int x = within.left; x <= within.right; ++x) n += pixel(f, x, y) == colour;
    return n;
}

int ink(const frame& f, rect within) {
    int n = 0;
    for (int y = within.top; y <= within.bottom; ++y)
        for (int x = within.left; x <= within.right; ++x) n += pixel(f, x, y) != bgi::BLACK;
    return n;
}

void headless_test::SetUp() {
    auto fresh = std::make_unique<bgi::detail::device>();
    bgi::detail::dev() = *fresh;
    bgi::use_presenter(&screen);
}

void headless_test::TearDown() {
    bgi::closegraph();
    bgi::use_presenter(nullptr);
    // The key queue is shared, so a key left unread here would answer a wait in the next test.
    bgi::keyboard().clear();
}

void headless_test::enter_graphics() {
    // Driver and font are registered before initgraph, which then needs no driver file from the
    // empty path. A failed ASSERT leaves only this function, not the calling test.
    ASSERT_GE(bgi::registerbgidriver(bgi::egavga_driver), 0);
    ASSERT_EQ(bgi::registerbgifont(bgi::small_font), bgi::SMALL_FONT);
    int driver = bgi::DETECT, mode = 0;
    bgi::initgraph(&driver, &mode, "");
    ASSERT_EQ(bgi::graphresult(), bgi::grOk);
}

}  // namespace velt::dos::test
