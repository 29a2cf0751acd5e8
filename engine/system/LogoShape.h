#pragma once
// The engine logo as five filled polygons in a 100 × 100 box: a green
// centre diamond and four corner pieces. One table serves everything that
// draws the logo: the vector drawing (`FlxAssets::drawLogo`), the start-up
// splash (which draws the pieces one by one, moved by (−50, −50)) and the
// build's content tool that rasterizes the embedded logo images. Header
// only, so that the tool needs no engine library.

#include <array>
#include <cstddef>
#include <cstdint>

namespace logo_shape {

struct Vertex {
  double x, y;
};

struct Piece {
  uint32_t color;  // RGB
  const Vertex* points;
  size_t count;  // the last point repeats the first
};

inline constexpr Vertex kGreen[] = {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87},
                                    {50, 87}, {13, 51}, {13, 50}, {50, 13}};
inline constexpr Vertex kYellow[] = {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}};
inline constexpr Vertex kRed[] = {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}};
inline constexpr Vertex kBlue[] = {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}};
inline constexpr Vertex kLightBlue[] = {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}};

// In drawing order: green, yellow, red, blue, light blue.
inline constexpr std::array<Piece, 5> kPieces = {{
    {0x00B922, kGreen, std::size(kGreen)},
    {0xFFC132, kYellow, std::size(kYellow)},
    {0xF5274E, kRed, std::size(kRed)},
    {0x3641FF, kBlue, std::size(kBlue)},
    {0x04CDFB, kLightBlue, std::size(kLightBlue)},
}};

inline constexpr double kSize = 100;

}  // namespace logo_shape
