// Colours and fonts of our small VCL layer, in the VCL's terms: a colour is an RGB value (red in
// the lowest byte, as Win32 stores it), a font has a face, a height in pixels, a colour, a weight
// and a character set.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

using TColor = std::uint32_t;

constexpr TColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}
constexpr std::uint8_t red_of(TColor c) {
    return std::uint8_t(c & 0xff);
}
constexpr std::uint8_t green_of(TColor c) {
    return std::uint8_t(c >> 8 & 0xff);
}
constexpr std::uint8_t blue_of(TColor c) {
    return std::uint8_t(c >> 16 & 0xff);
}

// Not a colour: the control takes its parent's (or, for a form, the system's) colour.
inline constexpr TColor clDefault = 0xff000000;
// Not a colour: the system's button face.
inline constexpr TColor clBtnFace = 0xff00000f;

inline constexpr TColor clBlack = rgb(0, 0, 0);
inline constexpr TColor clWhite = rgb(255, 255, 255);
inline constexpr TColor clRed = rgb(255, 0, 0);
inline constexpr TColor clGreen = rgb(0, 128, 0);
inline constexpr TColor clBlue = rgb(0, 0, 255);
inline constexpr TColor clNavy = rgb(0, 0, 128);
inline constexpr TColor clGray = rgb(128, 128, 128);

// Character sets, with the values the Win32 font calls take.
enum class TFontCharset : std::uint8_t { ansi = 0, default_set = 1, east_europe = 238, oem = 255 };

// Font sizes in points are pixels at this many dots per inch, as on the design's screens.
inline constexpr int PixelsPerInch = 96;
inline constexpr int PointsPerInch = 72;

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 14;  // character height in pixels
    TColor Color = clBlack;
    bool Bold = false;
    bool FixedPitch = false;
    TFontCharset Charset = TFontCharset::default_set;

    // The size in points, as the VCL reckons it from the pixel height.
    int Size() const { return (Height * PointsPerInch + PixelsPerInch / 2) / PixelsPerInch; }
    void SetSize(int points) {
        Height = (points * PixelsPerInch + PointsPerInch / 2) / PointsPerInch;
    }

    bool operator==(const TFont&) const = default;
};

}  // namespace vcl
