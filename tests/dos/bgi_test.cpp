// The graphics layer keeps BGI's meaning for the calls the DOS screens make.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "fonts.hpp"
#include "png.hpp"
#include "presenter.hpp"
#include "screen_support.hpp"

namespace velt::dos::test {
namespace {

using namespace velt::bgi;

// The fixture's `screen` takes the place of a display: tests feed it keys, make its opening fail
// and read its counters.
class bgi_test : public headless_test {};

// Three attempts in turn: no driver registered, a driver but no display, then both present.
TEST_F(bgi_test, InitgraphNeedsTheRegisteredDriverAndADisplay) {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grFileNotFound);  // nothing is loaded from disk
    EXPECT_EQ(graphresult(), grOk);            // reading the result resets it
    EXPECT_FALSE(in_graphics_mode());

    registerbgidriver(egavga_driver);
    screen.open_fails = true;
    driver = DETECT;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(driver, grNotDetected);
    EXPECT_EQ(graphresult(), grNotDetected);
    EXPECT_STREQ(grapherrormsg(grNotDetected), "Graphics hardware not detected");

    screen.open_fails = false;
    // The failed attempt left grNotDetected in `driver`, so detection has to be asked for again.
    driver = DETECT;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    // The attempt that failed does not count as an opening.
    EXPECT_EQ(screen.opens, 1);
    closegraph();
    EXPECT_EQ(screen.closes, 1);
}

// Each result code has the library's own text, so "Graphics error: %s" reads as it should.
TEST_F(bgi_test, EachResultCodeHasTheLibrarysText) {
    struct code_text {
        int code;
        const char* text;
    };
    const code_text cases[] = {
        {grOk, "No error"},
        {grNoInitGraph, "(BGI) graphics not installed (use initgraph)"},
        {grNotDetected, "Graphics hardware not detected"},
        {grFileNotFound, "Device driver file not found"},
        {grInvalidDriver, "Invalid device driver file"},
        {grNoLoadMem, "Not enough memory to load driver"},
        {grNoScanMem, "Out of memory in scan fill"},
        {grNoFloodMem, "Out of memory in flood fill"},
        {grFontNotFound, "Font file not found"},
        {grNoFontMem, "Not enough memory to load font"},
        {grInvalidMode, "Invalid graphics mode for selected driver"},
        {grError, "Graphics error"},
        {grIOerror, "Graphics I/O error"},
        {grInvalidFont, "Invalid font file"},
        {grInvalidFontNum, "Invalid font number"},
        {grInvalidDeviceNum, "Invalid device number"},
        {grInvalidVersion, "Invalid version number"},
    };
    // The code is printed on failure, to tell which row of the table did not match.
    for (const code_text& c : cases) EXPECT_STREQ(grapherrormsg(c.code), c.text) << c.code;
}

TEST_F(bgi_test, DetectgraphWithoutAnyDisplayFindsNothing) {
    // Takes away the fixture's presenter, so there is nothing to detect. The failure must show
    // both in `driver` and in graphresult.
    use_presenter(nullptr);
    int driver = DETECT, mode = 0;
    detectgraph(&driver, &mode);
    EXPECT_EQ(driver, grNotDetected);
    EXPECT_EQ(graphresult(), grNotDetected);
}

// Changes the colour, fill, text style and justification and sets a pixel, then leaves and enters
// graphics mode again. None of it may survive.
TEST_F(bgi_test, InitgraphStartsWithTheDefaultSettingsOnAClearScreen) {
    enter_graphics();
    setcolor(RED);
    setfillstyle(SOLID_FILL, BLUE);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    putpixel(5, 5, YELLOW);
    closegraph();
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(getcolor(), WHITE);
    fillsettingstype fill;
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, SOLID_FILL);
    EXPECT_EQ(fill.color, WHITE);
    textsettingstype text;
    gettextsettings(&text);
    EXPECT_EQ(text.font, DEFAULT_FONT);
    EXPECT_EQ(text.charsize, 1);
    EXPECT_EQ(text.horiz, LEFT_TEXT);
    EXPECT_EQ(text.vert, TOP_TEXT);
    EXPECT_EQ(getpixel(5, 5), BLACK);
}

TEST_F(bgi_test, DrawingOutsideGraphicsModeDoesNothing) {
    putpixel(1, 1, WHITE);
    // Reading the result proves that putpixel was refused, not merely without effect.
    EXPECT_EQ(graphresult(), grNoInitGraph);
    outtextxy(0, 0, "X");
    EXPECT_EQ(ink(snapshot(), {0, 0, 639, 479}), 0);
}

TEST_F(bgi_test, ColoursKeepTheirLowFourBitsOnScreen) {
    enter_graphics();
    // 128 is 0x80, whose low four bits are 0, so it draws in black; 128 + LIGHTCYAN draws in light
    // cyan.
    setcolor(128);
    EXPECT_EQ(getcolor(), 128);  // the program gets back what it set
    line(0, 0, 10, 0);
    setcolor(128 + LIGHTCYAN);
    line(0, 1, 10, 1);
    auto f = snapshot();
    EXPECT_EQ(pixel(f, 5, 0), BLACK);
    EXPECT_EQ(pixel(f, 5, 1), LIGHTCYAN);
}

TEST_F(bgi_test, LinesIncludeBothEndsAndAreClippedToTheScreen) {
    enter_graphics();
    setcolor(YELLOW);
    line(3, 7, 9, 7);
    // Runs off both sides, so 640 pixels must remain; the next line runs off the bottom and must
    // stop at y 479.
    line(-50, 20, 700, 20);
    line(600, 470, 600, 900);
    auto f = snapshot();
    EXPECT_EQ(extent(f, YELLOW, {0, 0, 639, 10}), (rect{3, 7, 9, 7}));
    EXPECT_EQ(count(f, YELLOW, {0, 20, 639, 20}), 640);
    EXPECT_EQ(extent(f, YELLOW, {0, 400, 639, 479}), (rect{600, 470, 600, 479}));
}

TEST_F(bgi_test, FillpolyFillsTheInsideAndOutlinesInTheDrawingColour) {
    struct fill_case {
        int pattern;
        int fill_colour;
        int expected_inside;
    };
    // EMPTY_FILL must paint the background colour and ignore the RED it is given.
    for (auto c :
         {fill_case{SOLID_FILL, LIGHTGRAY, LIGHTGRAY}, fill_case{EMPTY_FILL, RED, BLACK}}) {
        enter_graphics();
        // A green ground under the rectangle, so that an inside left unpainted would show green
        // instead of black.
        setfillstyle(SOLID_FILL, GREEN);
        const int under[] = {0, 0, 100, 0, 100, 100, 0, 100};
        setcolor(GREEN);
        fillpoly(4, under);
        setcolor(WHITE);
        setfillstyle(c.pattern, c.fill_colour);
        const int r[] = {60, 20, 90, 20, 90, 30, 60, 30};
        fillpoly(4, r);
        auto f = snapshot();
        EXPECT_EQ(extent(f, WHITE), (rect{60, 20, 90, 30}));
        // The rectangle is 31 by 11 pixels with both ends counted: two rows of 31 and two columns
        // of 9 without the corners make 80.
        EXPECT_EQ(count(f, WHITE), 2 * 31 + 2 * 9);  // the outline alone
        EXPECT_EQ(count(f, c.expected_inside, {61, 21, 89, 29}), 29 * 9);
        EXPECT_EQ(pixel(f, 59, 25), GREEN);  // outside untouched
        // Each case enters graphics mode afresh, so the first one's drawing cannot reach the
        // second.
        closegraph();
    }
}

TEST_F(bgi_test, FillpolyClosesAnyPolygon) {
    enter_graphics();
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, BLUE);
    // The slanted edge runs where x + y = 240: 110,110 lies inside it, 135,135 beyond it and
    // 120,120 on it.
    const int triangle[] = {100, 100, 140, 100, 100, 140};
    fillpoly(3, triangle);
    auto f = snapshot();
    EXPECT_EQ(pixel(f, 110, 110), BLUE);
    EXPECT_EQ(pixel(f, 135, 135), BLACK);  // beyond the hypotenuse
    EXPECT_EQ(pixel(f, 120, 120), WHITE);  // on the closing edge
    EXPECT_EQ(extent(f, WHITE), (rect{100, 100, 140, 140}));
}

TEST_F(bgi_test, BitmapTextIsEightPixelsACharacterAndScalesBySize) {
    enter_graphics();
    // Eight characters of 8 pixels; the trailing blank counts too.
    EXPECT_EQ(textwidth("Race No "), 64);
    EXPECT_EQ(textheight("Race No "), 8);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    // Two characters of 8 pixels at size 3 make 48.
    EXPECT_EQ(textwidth("ab"), 48);
    EXPECT_EQ(textheight("ab"), 24);
    setcolor(WHITE);
    outtextxy(100, 100, "W");
    auto f = snapshot();
    auto e = extent(f, WHITE);
    ASSERT_TRUE(e);
    EXPECT_GE(e->left, 100);
    // A glyph of size 3 takes 24 pixels, so from 100 it may reach 123.
    EXPECT_LE(e->right, 123);
    EXPECT_GE(e->top, 100);
    EXPECT_LE(e->bottom, 123);
    // An unscaled glyph spans at most 7 from its first to its last column.
    EXPECT_GT(e->right - e->left, 12);  // scaled, not an 8x8 glyph
}

TEST_F(bgi_test, BitmapGlyphsComeFromTheConsoleFont) {
    enter_graphics();
    setcolor(WHITE);
    outtextxy(0, 0, "A");
    auto f = snapshot();
    // Compares pixel by pixel with the font's rows, where the highest bit is the leftmost pixel.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(pixel(f, c, r) == WHITE,
                      bool(default_font_data.rows[int('A')][r] & (0x80 >> c)));
    // Keeps the comparison from passing on an empty glyph.
    EXPECT_GT(count(f, WHITE), 10);
    EXPECT_EQ(count(f, WHITE, {8, 0, 639, 479}), 0);
}

TEST_F(bgi_test, TextDrawsOnlyItsOwnPixels) {
    enter_graphics();
    setfillstyle(SOLID_FILL, BLUE);
    setcolor(BLUE);
    const int r[] = {0, 0, 99, 0, 99, 19, 0, 19};
    fillpoly(4, r);
    setcolor(YELLOW);
    outtextxy(2, 2, "Hello");
    auto f = snapshot();
    // The box has 100 x 20 = 2000 pixels. Each must be either blue or yellow, so the text may not
    // paint a background of its own.
    EXPECT_EQ(count(f, BLUE, {0, 0, 99, 19}) + count(f, YELLOW, {0, 0, 99, 19}), 100 * 20);
    EXPECT_GT(count(f, YELLOW), 0);
}

TEST_F(bgi_test, RightJustifiedTextEndsAtItsPoint) {
    enter_graphics();
    setcolor(WHITE);
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    outtextxy(50, 120, "40");
    auto e = extent(snapshot(), WHITE);
    ASSERT_TRUE(e);
    // The point itself is left out: "40" is 16 pixels wide and takes x 34 to 49.
    EXPECT_LT(e->right, 50);
    EXPECT_GE(e->left, 50 - 16);
    EXPECT_GE(e->top, 120);
    EXPECT_LT(e->bottom, 128);
}

TEST_F(bgi_test, TheSmallFontFitsTheHeadingLines) {
    enter_graphics();
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    int h = textheight("H");
    // Three heading lines from y 50, each h high, end above the results screens' first lines.
    EXPECT_LE(3 * h + 60, 110);
    EXPECT_GE(h, 12);
    EXPECT_LT(textwidth("iiii"), textwidth("WWWW"));  // proportional
    setcolor(YELLOW);
    // The text ends in letters with descenders, so the check of the bottom edge covers them as
    // well.
    outtextxy(20, 50, "Event name: Jgq");
    auto e = extent(snapshot(), YELLOW);
    ASSERT_TRUE(e);
    EXPECT_GE(e->left, 20);
    EXPECT_LE(e->right, 20 + textwidth("Event name: Jgq"));
    EXPECT_GE(e->top, 50 - 3);  // a few accents may stand above the capitals
    EXPECT_LE(e->bottom, 50 + h);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    EXPECT_EQ(textheight("H"), 8);
}

TEST_F(bgi_test, TheSmallFontMustBeRegistered) {
    // Calls initgraph itself instead of enter_graphics, so that only the driver is registered and
    // no font.
    ASSERT_GE(registerbgidriver(egavga_driver), 0);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    EXPECT_EQ(graphresult(), grFontNotFound);
    textsettingstype t;
    gettextsettings(&t);
    // The refused call must leave the font and the size alone: the size is still 1, not the 6
    // asked for.
    EXPECT_EQ(t.font, DEFAULT_FONT);
    EXPECT_EQ(t.charsize, 1);
}

TEST_F(bgi_test, GetimageAndPutimageRestoreARectangleExactly) {
    enter_graphics();
    setcolor(LIGHTRED);
    // Slanted lines make neighbouring rows and columns differ, so a part put back shifted would
    // not match.
    for (int y = 0; y < 480; y += 3) line(0, y, 639, 479 - y);
    auto before = snapshot();
    unsigned size = imagesize(100, 200, 300, 260);
    // One byte more than imagesize asks for, with a known value, shows whether getimage writes
    // past the end.
    std::vector<std::uint8_t> saved(size + 1, 0xa5);
    getimage(100, 200, 300, 260, saved.data());
    EXPECT_EQ(saved[size], 0xa5);  // imagesize is exactly what getimage writes
    setfillstyle(SOLID_FILL, CYAN);
    // Ten pixels larger on each side than the saved part, so putting it back leaves a painted
    // frame.
    const int r[] = {90, 190, 310, 190, 310, 270, 90, 270};
    setcolor(WHITE);
    fillpoly(4, r);
    putimage(100, 200, saved.data(), COPY_PUT);
    auto after = snapshot();
    auto diff = changed(before, after);
    ASSERT_TRUE(diff);  // the frame around the saved part stays painted
    // No trace of the fill may remain inside; the loop below then compares the part pixel by
    // pixel.
    EXPECT_EQ(count(after, CYAN, {100, 200, 300, 260}), 0);
    for (int y = 200; y <= 260; ++y)
        for (int x = 100; x <= 300; ++x) ASSERT_EQ(pixel(after, x, y), pixel(before, x, y));
}

TEST_F(bgi_test, PutimageOperations) {
    enter_graphics();
    // The source is 0101 and the screen 0011, so the four bits cover each pairing of 0 and 1. XOR
    // gives 0110, OR 0111 and AND 0001; NOT_PUT gives the inverted source, 1010, whatever the
    // screen held.
    putpixel(0, 0, 0b0101);
    std::vector<std::uint8_t> img(imagesize(0, 0, 0, 0));
    getimage(0, 0, 0, 0, img.data());
    struct op_case {
        int op;
        int screen_before;
        int expected;
    };
    for (auto c : {op_case{COPY_PUT, 0b0011, 0b0101}, op_case{XOR_PUT, 0b0011, 0b0110},
                   op_case{OR_PUT, 0b0011, 0b0111}, op_case{AND_PUT, 0b0011, 0b0001},
                   op_case{NOT_PUT, 0b0011, 0b1010}}) {
        // Set again for each operation, since the one before has changed the pixel.
        putpixel(5, 5, c.screen_before);
        putimage(5, 5, img.data(), c.op);
        EXPECT_EQ(getpixel(5, 5), c.expected) << "op " << c.op;
    }
}

TEST_F(bgi_test, ClearDeviceClearsEverything) {
    enter_graphics();
    setcolor(WHITE);
    // Paints the full screen first, so a spot that cleardevice missed would still be white.
    for (int y = 0; y < 480; ++y) line(0, y, 639, y);
    cleardevice();
    EXPECT_EQ(ink(snapshot(), {0, 0, 639, 479}), 0);
}

TEST_F(bgi_test, AnExtendedKeyLeavesItsScanCodeForTheNextReader) {
    screen.press_extended(scan_up);
    screen.press('y');
    // The first read gives 0 and the second the scan code, and only the first may wait. next_key
    // in the window dialog reads keys in such pairs.
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(screen.waits, 1);
    EXPECT_EQ(getch(), scan_up);  // already in the buffer: no wait
    EXPECT_EQ(screen.waits, 1);
    EXPECT_EQ(getch(), 'y');
    // With the scripted keys used up, a read throws instead of waiting for ever.
    EXPECT_THROW(getch(), keys_exhausted);
}

TEST_F(bgi_test, DelayPassesThroughThePresenter) {
    // Works without graphics mode, which this test does not enter.
    delay(2000);
    EXPECT_EQ(screen.paused_ms, 2000);
}

// The PNG dump decodes, with an independent inflate and CRC, to the framebuffer's indices.
TEST_F(bgi_test, PngDumpHoldsTheFramebuffer) {
    enter_graphics();
    // Sixteen bands of 40 pixels span the width of 640, with one slanted line in each, so the
    // colour indices 0 to 15 are all drawn.
    for (int c = 0; c < 16; ++c) {
        setcolor(c);
        line(c * 40, 0, c * 40 + 39, 479);
    }
    auto f = snapshot();
    std::string png = encode_png(f.data());
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Deflated: sixteen lines on black take a few kilobytes, not the frame's 300 kB.
    EXPECT_LT(png.size(), 32u * 1024u);
    // PNG stores its numbers with the high byte first. Each char goes through uint8_t, because a
    // signed char above 127 would otherwise spread its sign into the upper bits.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(png[at])) << 24 |
               std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint8_t(png[at + 3]);
    };
    std::string idat;
    std::vector<std::string> types;
    // Starts after the 8 bytes of signature. A chunk is a 4-byte length, a 4-byte type, the data
    // and a 4-byte CRC, so the next one begins 12 + len further on.
    for (std::size_t at = 8; at < png.size();) {
        std::uint32_t len = be32(at);
        std::string type = png.substr(at + 4, 4);
        types.push_back(type);
        // The CRC covers the type and the data but not the length, hence the start at at + 4 and
        // len + 4 bytes.
        auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), len + 4);
        EXPECT_EQ(crc, be32(at + 8 + len)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(be32(at + 8), 640u);
            EXPECT_EQ(be32(at + 12), 480u);
        }
        if (type == "IDAT") idat += png.substr(at + 8, len);
        at += 12 + len;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    // 481 * 640 = 307840 bytes, a little more than the 480 * 641 = 307680 expected, so some
    // surplus output would show up in raw_len.
    std::vector<Bytef> raw(481 * 640);
    uLongf raw_len = raw.size();
    ASSERT_EQ(
        uncompress(raw.data(), &raw_len, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
        Z_OK);
    ASSERT_EQ(raw_len, 480u * 641u);
    for (int y = 0; y < 480; ++y) {
        // Each row is one filter byte and then 640 colour indices, so row y starts at y * 641 here
        // but at y * 640 in the framebuffer.
        ASSERT_EQ(raw[std::size_t(y) * 641], 0);  // no filter
        ASSERT_EQ(std::memcmp(&raw[std::size_t(y) * 641 + 1], &f[std::size_t(y) * 640], 640), 0);
    }
}

}  // namespace
}  // namespace velt::dos::test
