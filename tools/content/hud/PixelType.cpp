/*
 * Turns a short text into a small bitmap, one pixel per cell of a built-in glyph table. pixelWord
 * walks the text twice, first to find the width and then to mark the lit cells in a byte mask, so
 * both walks must advance by the same amounts. A last pass picks each pixel's colour from its
 * neighbours in the mask, which is why the glyphs hold neither rim nor shade.
 */
#include "tools/content/hud/PixelType.h"

#include <vector>

#include "tools/content/kit/Style.h"

namespace hud {
namespace {

struct Cell {
  char c;
  const char* rows[7];
};

// '#' is ink of the letter; every glyph is 5 wide unless its rows are
// narrower.
constexpr Cell kCells[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'!', {"#", "#", "#", "#", "#", ".", "#"}},
    {'?', {".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."}},
};

// Null means the table has no such glyph; pixelWord then gives the character no width in either
// walk.
const Cell* cell(char c) {
  for (const Cell& k : kCells)
    if (k.c == c) return &k;
  return nullptr;
}

// Measures the first row, so the seven rows of a glyph must be equally long: pixelWord reads each
// row up to this width.
int widthOf(const Cell& k) { return static_cast<int>(std::string_view(k.rows[0]).size()); }

}  // namespace

Ref<platform::BitmapData> pixelWord(std::string_view text, uint32_t fill, uint32_t shade) {
  // Letter cells on a grid with a one-pixel margin for the rim.
  int w = 1;
  for (char c : text) {
    if (c == ' ') {
      w += 3;
    } else if (const Cell* k = cell(c)) {
      w += widthOf(*k) + 1;
    }
  }
  const int h = 7 + 2;
  // Each glyph's advance includes one gap column. "GO!" comes to 1 + 6 + 6 + 2 + 1 = 16 wide; an
  // empty text gives a transparent 2 x 9 picture.
  w += 1;
  std::vector<uint8_t> on(static_cast<size_t>(w * h), 0);
  int x = 1;
  for (char c : text) {
    if (c == ' ') {
      x += 3;
      continue;
    }
    const Cell* k = cell(c);
    if (!k) continue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < widthOf(*k); ++col)
        if (k->rows[row][col] == '#') on[static_cast<size_t>((row + 1) * w + x + col)] = 1;
    x += widthOf(*k) + 1;
  }
  // Cells outside the grid count as unlit, so the neighbour tests below need no edge checks.
  auto at = [&](int px, int py) { return px >= 0 && py >= 0 && px < w && py < h && on[size_t(py * w + px)]; };
  auto out = platform::BitmapData::create(w, h, true, 0);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      if (at(px, py)) {
        // A lit cell with nothing lit beneath it takes the shade. In the top bar of 'T' the middle
        // cell keeps the fill, as the stem goes on below, and the other four are shaded.
        out->setPixel32(px, py, 0xFF000000u | (at(px, py + 1) ? fill : shade));
        continue;
      }
      bool rim = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) rim = rim || at(px + dx, py + dy);
      if (rim) out->setPixel32(px, py, 0xFF000000u | kit::style::kInk);
    }
  }
  return out;
}

}  // namespace hud
