/*
 * Keeps the one graphics device of the process and moves it in and out of graphics mode.
 * use_presenter names the presenter, the program registers the driver, and initgraph opens the
 * display through that presenter and resets frame, colour, fill and text. Drawing changes the
 * frame in memory; getch and delay hand that frame to the presenter, together with the queue in
 * which keys arrive. Failures leave a code in one shared result field, which graphresult reads and
 * clears.
 */
#include "device.hpp"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "fonts.hpp"

namespace velt::bgi {

const display_driver egavga_driver{VGA};
const stroke_font& small_font = small_font_data;

namespace detail {

// Built on the first call, so code that runs during static initialisation can already use it.
device& dev() {
    static device d;
    return d;
}

bool drawing_allowed() {
    if (dev().graphics) return true;
    dev().result = grNoInitGraph;
    return false;
}

}  // namespace detail

using detail::dev;

// The driver is known by its address, so a copy of egavga_driver is refused. The error code is
// both returned and left for graphresult.
int registerbgidriver(const display_driver& driver) {
    if (&driver != &egavga_driver) return dev().result = grInvalidDriver;
    dev().driver_registered = true;
    return driver.number;
}

int registerbgifont(const stroke_font& font) {
    if (&font != &small_font_data) return dev().result = grInvalidFont;
    dev().small_font_registered = true;
    return SMALL_FONT;
}

// On failure the mode is left untouched; the caller tells by the negative driver number.
void detectgraph(int* graphdriver, int* graphmode) {
    if (dev().shown_by == nullptr) {
        *graphdriver = grNotDetected;
        dev().result = grNotDetected;
        return;
    }
    *graphdriver = VGA;
    *graphmode = VGAHI;
}

// The checks run before the display is opened, so a wrong driver or mode never opens it, and a
// failure leaves the drawing settings and frame as they were.
void initgraph(int* graphdriver, int* graphmode, const char* /*pathtodriver*/) {
    auto& d = dev();
    auto fail = [&](int code) {
        d.result = code;
        *graphdriver = code;
    };
    if (*graphdriver == DETECT) {
        detectgraph(graphdriver, graphmode);
        if (*graphdriver < 0) return fail(*graphdriver);
    }
    // The driver is linked into the program; without its registration it would be looked for on
    // disk, where there is none.
    if (*graphdriver != VGA) return fail(grInvalidDriver);
    if (!d.driver_registered) return fail(grFileNotFound);
    if (*graphmode != VGAHI) return fail(grInvalidMode);
    // In graphics mode already, the presenter is not opened a second time; the call then just
    // restores the defaults and clears the frame. This keeps each open matched by one close.
    if (!d.graphics && (d.shown_by == nullptr || !d.shown_by->open())) return fail(grNotDetected);
    d.graphics = true;
    d.result = grOk;
    d.color = getmaxcolor();
    d.fill = {SOLID_FILL, getmaxcolor()};
    d.text = {DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    d.frame.fill(BLACK);
}

// A second call does nothing, so the presenter is closed once per open. Registration and the
// frame's contents stay, and initgraph can start graphics again without registering anew.
void closegraph() {
    auto& d = dev();
    if (!d.graphics) return;
    d.graphics = false;
    if (d.shown_by != nullptr) d.shown_by->close();
}

// Reading clears the code, so a caller that needs it twice must keep it: after a failure the
// second call gives grOk.
int graphresult() {
    int r = dev().result;
    dev().result = grOk;
    return r;
}

// The library's own words for its result codes, so that "Graphics error: %s" reads as programs
// written for it expect.
const char* grapherrormsg(int errorcode) {
    switch (errorcode) {
        case grOk:
            return "No error";
        case grNoInitGraph:
            return "(BGI) graphics not installed (use initgraph)";
        case grNotDetected:
            return "Graphics hardware not detected";
        case grFileNotFound:
            return "Device driver file not found";
        case grInvalidDriver:
            return "Invalid device driver file";
        case grNoLoadMem:
            return "Not enough memory to load driver";
        case grNoScanMem:
            return "Out of memory in scan fill";
        case grNoFloodMem:
            return "Out of memory in flood fill";
        case grFontNotFound:
            return "Font file not found";
        case grNoFontMem:
            return "Not enough memory to load font";
        case grInvalidMode:
            return "Invalid graphics mode for selected driver";
        case grError:
            return "Graphics error";
        case grIOerror:
            return "Graphics I/O error";
        case grInvalidFont:
            return "Invalid font file";
        case grInvalidFontNum:
            return "Invalid font number";
        case grInvalidDeviceNum:
            return "Invalid device number";
        case grInvalidVersion:
            return "Invalid version number";
        default:
            return "Unknown graphics error";
    }
}

std::string graphics_failure_detail() {
    presenter* p = dev().shown_by;
    return p != nullptr ? p->failure() : std::string();
}

bool in_graphics_mode() {
    return dev().graphics;
}

int getmaxx() {
    return screen_width - 1;
}
int getmaxy() {
    return screen_height - 1;
}
int getmaxcolor() {
    return WHITE;
}

void cleardevice() {
    if (!detail::drawing_allowed()) return;
    dev().frame.fill(BLACK);
}

// The colour is stored whole and masked when a pixel is plotted: after setcolor(128) getcolor
// gives 128, while lines land as 0.
void setcolor(int color) {
    dev().color = color;
}
int getcolor() {
    return dev().color;
}

void setfillstyle(int pattern, int color) {
    if (pattern != EMPTY_FILL && pattern != SOLID_FILL) {
        dev().result = grError;
        return;
    }
    dev().fill = {pattern, color};
}

void getfillsettings(fillsettingstype* fillinfo) {
    *fillinfo = dev().fill;
}

const std::uint8_t* framebuffer() {
    return dev().frame.data();
}

// The pointer is kept and not owned, so the presenter must live until it is replaced or no longer
// used here.
void use_presenter(presenter* p) {
    dev().shown_by = p;
}
presenter* current_presenter() {
    return dev().shown_by;
}
key_queue& keyboard() {
    return dev().keys;
}

// Returns one byte. A key of two bytes takes two calls, the second finding its byte queued and not
// waiting. The loop asks again when the presenter comes back without a key.
int getch() {
    auto& d = dev();
    while (d.keys.empty()) {
        if (d.shown_by == nullptr) throw std::logic_error("getch: no presenter delivers keys");
        d.shown_by->wait_for_key(d.frame.data(), d.keys);
    }
    return d.keys.pop();
}

void delay(int ms) {
    auto& d = dev();
    if (d.shown_by != nullptr)
        d.shown_by->pause(d.frame.data(), ms, d.keys);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace velt::bgi
