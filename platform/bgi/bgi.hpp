// The BGI calls the DOS screens use, with BGI's meaning, on a 640x480 framebuffer of palette
// indices. The framebuffer holds what the VGA's four planes would: the low four bits of every
// colour drawn (so colour 128 lands as 0). A presenter (presenter.hpp) shows it and delivers keys.
//
// What this layer does and does not offer:
//   - one driver (VGA) with one mode (VGAHI, 640x480, 16 colours); the driver and the small
//     stroked font are part of the program and must be registered; nothing is loaded from disk;
//   - fill patterns EMPTY_FILL and SOLID_FILL; text direction HORIZ_DIR; fonts DEFAULT_FONT
//     (8x8 bitmap, sizes 1..10) and SMALL_FONT (stroked, sizes 1..10). Anything else sets
//     graphresult and leaves the settings as they were;
//   - every drawing is clipped to the screen, pixel by pixel;
//   - drawing calls outside graphics mode do nothing and set grNoInitGraph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velt::bgi {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;

// Drivers and modes.
inline constexpr int DETECT = 0;
inline constexpr int VGA = 9;
inline constexpr int VGAHI = 2;

// Result codes of graphresult.
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;
inline constexpr int grNoScanMem = -6;
inline constexpr int grNoFloodMem = -7;
inline constexpr int grFontNotFound = -8;
inline constexpr int grNoFontMem = -9;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;
inline constexpr int grIOerror = -12;
inline constexpr int grInvalidFont = -13;
inline constexpr int grInvalidFontNum = -14;
inline constexpr int grInvalidDeviceNum = -15;
inline constexpr int grInvalidVersion = -18;

// The sixteen colours of the standard palette.
inline constexpr int BLACK = 0;
inline constexpr int BLUE = 1;
inline constexpr int GREEN = 2;
inline constexpr int CYAN = 3;
inline constexpr int RED = 4;
inline constexpr int MAGENTA = 5;
inline constexpr int BROWN = 6;
inline constexpr int LIGHTGRAY = 7;
inline constexpr int DARKGRAY = 8;
inline constexpr int LIGHTBLUE = 9;
inline constexpr int LIGHTGREEN = 10;
inline constexpr int LIGHTCYAN = 11;
inline constexpr int LIGHTRED = 12;
inline constexpr int LIGHTMAGENTA = 13;
inline constexpr int YELLOW = 14;
inline constexpr int WHITE = 15;
inline constexpr int plane_mask = 0x0f;  // the bits of a colour the four planes keep

inline constexpr int EMPTY_FILL = 0;
inline constexpr int SOLID_FILL = 1;

inline constexpr int DEFAULT_FONT = 0;
inline constexpr int SMALL_FONT = 2;
inline constexpr int HORIZ_DIR = 0;
inline constexpr int VERT_DIR = 1;
inline constexpr int LEFT_TEXT = 0;
inline constexpr int CENTER_TEXT = 1;
inline constexpr int RIGHT_TEXT = 2;
inline constexpr int BOTTOM_TEXT = 0;
inline constexpr int TOP_TEXT = 2;

inline constexpr int COPY_PUT = 0;
inline constexpr int XOR_PUT = 1;
inline constexpr int OR_PUT = 2;
inline constexpr int AND_PUT = 3;
inline constexpr int NOT_PUT = 4;

struct fillsettingstype {
    int pattern;
    int color;
};

struct textsettingstype {
    int font;
    int direction;
    int charsize;
    int horiz;
    int vert;
};

// The display driver and the stroked font linked into the program, for the register calls.
struct display_driver {
    int number;
};
struct stroke_font;
extern const display_driver egavga_driver;
extern const stroke_font& small_font;

// Registration: the driver's number (VGA) or the font's number (SMALL_FONT); negative on error.
int registerbgidriver(const display_driver& driver);
int registerbgifont(const stroke_font& font);

void detectgraph(int* graphdriver, int* graphmode);
// Opens the display through the presenter and starts graphics mode with the default settings
// on a cleared screen. On failure *graphdriver is the error code, as is the next graphresult.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
void closegraph();
int graphresult();  // the last result code, then grOk again
const char* grapherrormsg(int errorcode);
// Not of the BGI: the presenter's own words for why the display could not be opened (SDL's
// reason), or nothing. Printed on a line of its own after the library's text.
std::string graphics_failure_detail();
bool in_graphics_mode();

int getmaxx();
int getmaxy();
int getmaxcolor();

void cleardevice();
void setcolor(int color);
int getcolor();
void setfillstyle(int pattern, int color);
void getfillsettings(fillsettingstype* fillinfo);

void putpixel(int x, int y, int color);
int getpixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
// Fills the polygon of numpoints (x, y) pairs with the fill style, then draws its outline,
// closing it from the last point to the first, in the drawing colour.
void fillpoly(int numpoints, const int* polypoints);

void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void gettextsettings(textsettingstype* texttypeinfo);
int textwidth(const char* textstring);
int textheight(const char* textstring);
// Draws only the text's own pixels, in the drawing colour; the point is placed by the
// justification (LEFT/TOP: top-left corner; RIGHT: the text ends just before x).
void outtextxy(int x, int y, const char* textstring);

// Saved rectangles: a small header (width and height) followed by one byte per pixel.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// The framebuffer, row by row, one palette index per pixel.
const std::uint8_t* framebuffer();

}  // namespace velt::bgi
