// Pixels, lines, filled polygons and saved rectangles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "device.hpp"

namespace velt::bgi {

namespace detail {

// Bresenham's line, both end points included.
void draw_line(device& d, int x1, int y1, int x2, int y2, int color) {
    // err weighs the distance from the true line. From (0,0) to (4,2), dx is 4, dy is -2 and err
    // starts at 2; the pixels are (0,0), (1,1), (2,1), (3,2) and (4,2).
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(d, x1, y1, color);
        // Tested after plotting, so a line whose ends coincide still draws its one pixel.
        if (x1 == x2 && y1 == y2) return;
        // Taken once for both tests below: the step in x changes err, and the test for y must not
        // see that change.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

}  // namespace detail

using detail::dev;

namespace {

// A saved rectangle starts with its width and height, 16 bits each, low byte first.
constexpr std::size_t image_header = 4;

// Keeps the low 16 bits and returns the place after them, so that calls can be chained.
std::uint8_t* write_u16(std::uint8_t* p, unsigned v) {
    p[0] = std::uint8_t(v & 0xff);
    p[1] = std::uint8_t(v >> 8 & 0xff);
    return p + 2;
}

unsigned read_u16(const std::uint8_t* p) {
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

}  // namespace

void putpixel(int x, int y, int color) {
    if (!detail::drawing_allowed()) return;
    detail::plot(dev(), x, y, color);
}

// Off the screen it reads as BLACK, which lets getimage cross the screen's edge. It needs no
// graphics mode.
int getpixel(int x, int y) {
    if (x < 0 || y < 0 || x >= screen_width || y >= screen_height) return BLACK;
    return dev().frame[std::size_t(y) * screen_width + std::size_t(x)];
}

void line(int x1, int y1, int x2, int y2) {
    if (!detail::drawing_allowed()) return;
    detail::draw_line(dev(), x1, y1, x2, y2, dev().color);
}

void rectangle(int left, int top, int right, int bottom) {
    if (!detail::drawing_allowed()) return;
    auto& d = dev();
    detail::draw_line(d, left, top, right, top, d.color);
    detail::draw_line(d, right, top, right, bottom, d.color);
    detail::draw_line(d, right, bottom, left, bottom, d.color);
    detail::draw_line(d, left, bottom, left, top, d.color);
}

void fillpoly(int numpoints, const int* polypoints) {
    if (!detail::drawing_allowed() || numpoints < 2) return;
    auto& d = dev();
    // The index wraps, so point numpoints is point 0 again and the last edge closes the polygon.
    auto px = [&](int i) { return polypoints[2 * (i % numpoints)]; };
    auto py = [&](int i) { return polypoints[2 * (i % numpoints) + 1]; };
    // An empty fill still paints the inside, in black, and covers what was there.
    int fill_color = d.fill.pattern == SOLID_FILL ? d.fill.color : BLACK;

    // The inside, scan line by scan line (even-odd rule; each edge counts on [its lower y,
    // its upper y) so that a vertex shared by two edges is crossed once).
    int ymin = py(0), ymax = py(0);
    for (int i = 1; i < numpoints; ++i) {
        ymin = std::min(ymin, py(i));
        ymax = std::max(ymax, py(i));
    }
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, screen_height - 1);
    std::vector<double> xs;
    for (int y = ymin; y <= ymax; ++y) {
        xs.clear();
        for (int i = 0; i < numpoints; ++i) {
            int xa = px(i), ya = py(i), xb = px(i + 1), yb = py(i + 1);
            // A horizontal edge has no single crossing and would divide by zero below; the outline
            // draws it.
            if (ya == yb) continue;
            if ((y >= ya && y < yb) || (y >= yb && y < ya))
                xs.push_back(xa + double(y - ya) * (xb - xa) / double(yb - ya));
        }
        // Crossings come in the order of the edges; the pairing below needs them from left to
        // right.
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Rounding inwards keeps the fill between its edges. For (0,0), (10,0), (0,4) the row
            // y = 1 is crossed at 0 and 7.5 and filled from 0 to 7.
            int from = std::max(int(std::ceil(xs[k])), 0);
            int to = std::min(int(std::floor(xs[k + 1])), screen_width - 1);
            for (int x = from; x <= to; ++x) detail::plot(d, x, y, fill_color);
        }
    }
    // The outline over it, closed.
    for (int i = 0; i < numpoints; ++i)
        detail::draw_line(d, px(i), py(i), px(i + 1), py(i + 1), d.color);
}

// The corners count as inside and may come in either order: (0,0) to (9,9) needs 4 + 10 * 10 = 104
// bytes.
unsigned imagesize(int left, int top, int right, int bottom) {
    unsigned w = unsigned(std::abs(right - left) + 1), h = unsigned(std::abs(bottom - top) + 1);
    return unsigned(image_header) + w * h;
}

// The caller's buffer must hold imagesize bytes for the same corners. Parts off the screen are
// saved as 0, so the size does not depend on clipping.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    auto* p = static_cast<std::uint8_t*>(bitmap);
    p = write_u16(p, unsigned(right - left + 1));
    p = write_u16(p, unsigned(bottom - top + 1));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) *p++ = std::uint8_t(getpixel(x, y));
}

void putimage(int left, int top, const void* bitmap, int op) {
    if (!detail::drawing_allowed()) return;
    auto& d = dev();
    const auto* p = static_cast<const std::uint8_t*>(bitmap);
    int w = int(read_u16(p)), h = int(read_u16(p + 2));
    p += image_header;
    for (int y = 0; y < h; ++y) {
        // p moves on for clipped pixels too; otherwise the rest of an image partly off the screen
        // would shift.
        for (int x = 0; x < w; ++x, ++p) {
            int sx = left + x, sy = top + y;
            int old = getpixel(sx, sy), src = *p, out = src;
            switch (op) {
                case XOR_PUT:
                    out = old ^ src;
                    break;
                case OR_PUT:
                    out = old | src;
                    break;
                case AND_PUT:
                    out = old & src;
                    break;
                case NOT_PUT:
                    // The inversion sets the high bits as well, and plot drops them: 5 becomes 10.
                    out = ~src;
                    break;
                default:
                    out = src;
                    break;
            }
            detail::plot(d, sx, sy, out);
        }
    }
}

}  // namespace velt::bgi
