#pragma once
// The game's hand-lettered type: every letter, digit and symbol is a set of
// pen strokes of our own, drawn on a grid where the capital height is 10
// units (top 0, baseline 10, descenders down to 13). A stroke is inked in
// the house style: a dark outline around a fat round-capped pen line, filled
// with one colour and shaded with a second on its lower edge. The same
// strokes serve the letter sprites, the words painted into HUD pictures and
// the pixel-art words.

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/content/kit/Draw.h"

namespace platform {
class Graphics;
}

namespace hud {

// One pen line: two or more points, or a single point for a dot.
using Stroke = std::vector<kit::Vec>;

// A character's drawing: its advance width in grid units and its strokes.
struct Glyph {
  double width = 0;
  std::vector<Stroke> strokes;
};

// The drawing of `c` (upper and lower case differ), or null when the type
// has none.
const Glyph* glyph(char c);

// How strokes are inked.
struct Pen {
  double scale = 5;        // pixels per grid unit
  double line = 10;        // pen width in pixels
  double outline = 4;      // ink rim around the pen line, each side
  uint32_t fill = 0xFFFFFF;
  uint32_t shade = 0xD8D0C2;
  double wobble = 0;       // how far (grid units) the hand shakes; 0 = steady
  int take = 0;            // which shake (a frame of the wobble)
};

// Strokes of `g` placed with their grid origin (top of the capital height)
// at `origin` pixels, shaken by the pen's wobble.
std::vector<Stroke> place(const Glyph& g, const Pen& pen, kit::Vec origin);
// Inks strokes: the outline of all of them first, then the shade, then the
// fill, so crossings merge into one shape.
void ink(platform::Graphics& g, const std::vector<Stroke>& strokes, const Pen& pen);

// Words: the strokes of `text` set in a line from `origin` with `gap` grid
// units between letters and 4 between words; characters the type lacks are
// skipped.
std::vector<Stroke> setLine(std::string_view text, const Pen& pen, kit::Vec origin, double gap = 1.2);
// The width in pixels `setLine` takes for `text`, including the pen's rim.
double lineWidth(std::string_view text, const Pen& pen, double gap = 1.2);
// Inks `text` centred on (cx, baseline y) of its capitals.
void inkCentred(platform::Graphics& g, std::string_view text, const Pen& pen, double cx, double baseline,
                double gap = 1.2);

}  // namespace hud
