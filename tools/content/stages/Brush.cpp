/*
 * Draws the shapes that the stage pictures are built from: soft gradients and glows, clouds, and
 * text made of line strokes. Everything goes straight into the Graphics passed in, so later calls
 * paint over earlier ones. The drawing functions clear the line style when they finish or before
 * they fill, so outlines don't leak from one shape to another. Text is looked up letter by letter
 * in a constant table, and measuring and drawing use the same advances, so a picture sized by the
 * measured width fits its text.
 */
#include "tools/content/stages/Brush.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/Graphics.h"
#include "platform/geom/Matrix.h"
#include "tools/content/kit/Style.h"

namespace stages {

namespace st = kit::style;

uint32_t haze(uint32_t rgb, double t) { return mix(rgb, 0xB9C4DD, t); }

void gradient(Graphics& g, double x, double y, double w, double h, uint32_t from, uint32_t to, double alphaFrom,
              double alphaTo, bool vertical) {
  const uint32_t colors[] = {from, to};
  const double alphas[] = {alphaFrom, alphaTo};
  const double ratios[] = {0, 255};
  platform::Matrix m;
  // The gradient box matches the rectangle, so the colours run exactly from edge to edge. A linear
  // gradient runs left to right; the quarter turn makes it run top to bottom.
  m.createGradientBox(w, h, vertical ? std::numbers::pi / 2 : 0, x, y);
  g.lineStyle();
  g.beginGradientFill(platform::GradientType::LINEAR, colors, alphas, ratios, &m);
  g.drawRect(x, y, w, h);
  g.endFill();
}

void glow(Graphics& g, double cx, double cy, double radius, uint32_t rgb, double alpha) {
  const uint32_t colors[] = {rgb, rgb};
  const double alphas[] = {alpha, 0};
  const double ratios[] = {0, 255};
  platform::Matrix m;
  // The box is twice the radius wide and starts one radius up and left of the centre, so the alpha
  // reaches 0 just at the circle's edge and no rim shows.
  m.createGradientBox(radius * 2, radius * 2, 0, cx - radius, cy - radius);
  g.lineStyle();
  g.beginGradientFill(platform::GradientType::RADIAL, colors, alphas, ratios, &m);
  g.drawCircle(cx, cy, radius);
  g.endFill();
}

void cloud(Graphics& g, double x, double y, double w, double h, uint32_t rgb, uint32_t shade, double outline) {
  // Round puffs over a flat base, tallest in the middle. Drawn three times:
  // grown by the outline in ink, in the shade colour, then lifted a little in
  // the light colour, which leaves a shade crescent along the bottom.
  const double base = y + h, baseH = h * 0.42;
  // The height must be above zero, as it divides here. A 120 × 40 cloud gets int(120 / 22) = 5
  // puffs; narrow ones still get three.
  const int puffs = std::max(3, int(w / (h * 0.55)));
  struct Puff {
    double cx, cy, r;
  };
  std::vector<Puff> p;
  for (int i = 0; i < puffs; ++i) {
    const double t = puffs == 1 ? 0.5 : double(i) / (puffs - 1);
    // The sine makes the radius grow from 0.3 h at the ends to 0.52 h in the middle, and every
    // second puff is a tenth smaller. At h 40 with five puffs: 12, 16.4, 20.8, 16.4, 12.
    const double r = h * (0.3 + 0.22 * std::sin(t * std::numbers::pi)) * (i % 2 ? 0.9 : 1.0);
    // The centre allows for the puff's own radius, so the first touches the box's left edge and
    // the last its right.
    p.push_back({x + r + t * (w - 2 * r), base - baseH * 0.5 - r * 0.55, r});
  }
  auto pass = [&](double grow, double lift, double shrink, uint32_t colour) {
    // One fill per shape: shapes inside one fill would cut holes where they
    // overlap (even-odd filling).
    g.lineStyle();
    for (const Puff& q : p) {
      g.beginFill(colour);
      g.drawCircle(q.cx, q.cy - lift, q.r * shrink + grow);
      g.endFill();
    }
    g.beginFill(colour);
    // The bottom edge lands at base + grow - 1.5 * lift. In the light pass at h 40 the lift is
    // 3.6, which leaves 5.4 px of shade below.
    g.drawRoundRect(x - grow, base - baseH - grow - lift, w + 2 * grow, baseH + 2 * grow - lift * 0.5, baseH);
    g.endFill();
  };
  if (outline > 0) pass(outline, 0, 1, st::kInk);
  pass(0, 0, 1, shade);
  pass(0, h * 0.09, 0.93, rgb);
}

// ---------------------------------------------------------------- lettering

namespace {

// One character on a grid 4 wide and 6 high, y pointing down. Each stroke is a line drawn without
// lifting the pen and needs at least one point, because drawing reads the first unchecked.
struct Glyph {
  char c;
  std::vector<std::vector<kit::Vec>> strokes;
};

const std::vector<Glyph>& glyphs() {
  // Built on the first call and then kept, so pointers into it stay valid. The dots of "!" and "."
  // are strokes 0.1 long that the round caps turn into dots.
  static const std::vector<Glyph> all{
      {'A', {{{0, 6}, {0, 2}, {2, 0}, {4, 2}, {4, 6}}, {{0, 3.6}, {4, 3.6}}}},
      {'B', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{3, 3}, {4, 4}, {4, 5}, {3, 6}, {0, 6}}}},
      {'C', {{{4, 0.8}, {3.2, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3.2, 6}, {4, 5.2}}}},
      {'D', {{{0, 0}, {0, 6}, {2.5, 6}, {4, 4.5}, {4, 1.5}, {2.5, 0}, {0, 0}}}},
      {'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
      {'F', {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}}},
      {'G', {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 3.5}, {2.4, 3.5}}}},
      {'H', {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
      {'I', {{{1, 0}, {3, 0}}, {{2, 0}, {2, 6}}, {{1, 6}, {3, 6}}}},
      {'J', {{{4, 0}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}},
      {'K', {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.6}}, {{1.4, 2.6}, {4, 6}}}},
      {'L', {{{0, 0}, {0, 6}, {4, 6}}}},
      {'M', {{{0, 6}, {0, 0}, {2, 3}, {4, 0}, {4, 6}}}},
      {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
      {'O', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
      {'P', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}}},
      {'Q', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}, {{2.5, 4.5}, {4, 6.2}}}},
      {'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}}},
      {'S',
       {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}},
      {'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
      {'U', {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}}},
      {'V', {{{0, 0}, {2, 6}, {4, 0}}}},
      {'W', {{{0, 0}, {1, 6}, {2, 3}, {3, 6}, {4, 0}}}},
      {'X', {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}},
      {'Y', {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
      {'Z', {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}}},
      {'0', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}, {{3.6, 0.6}, {0.4, 5.4}}}},
      {'1', {{{0.8, 1.2}, {2.2, 0}, {2.2, 6}}, {{0.8, 6}, {3.6, 6}}}},
      {'2', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2.4}, {0, 6}, {4, 6}}}},
      {'3', {{{0, 0.6}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {1.4, 3}}, {{3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5.4}}}},
      {'4', {{{3, 6}, {3, 0}, {0, 4}, {4, 4}}}},
      {'5', {{{4, 0}, {0.4, 0}, {0, 2.8}, {3, 2.6}, {4, 3.6}, {4, 5}, {3, 6}, {1, 6}, {0, 5.2}}}},
      {'6', {{{3.6, 0.4}, {2.6, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}}},
      {'7', {{{0, 0}, {4, 0}, {1.6, 6}}}},
      {'8', {{{1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {1, 3}, {0, 4}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}},
             {{1, 3}, {0, 2}, {0, 1}, {1, 0}}}},
      {'9', {{{4, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {0.6, 6}}}},
      {'!', {{{2, 0}, {2, 3.8}}, {{2, 5.7}, {2, 5.8}}}},
      {'\'', {{{2.2, 0}, {1.8, 1.6}}}},
      {'-', {{{0.6, 3.2}, {3.4, 3.2}}}},
      {'.', {{{2, 5.7}, {2, 5.8}}}},
  };
  return all;
}

// Lower case is drawn as capitals. Null means there is no such letter, which callers treat as a
// space.
const Glyph* glyph(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  for (const Glyph& gl : glyphs())
    if (gl.c == c) return &gl;
  return nullptr;
}

// The advance is the 4 unit letter plus a gap of 1.5.
constexpr double kAdvance = 5.5, kSpace = 3.5;

void strokes(Graphics& g, std::string_view text, double x, double y, double unit, double width, uint32_t rgb) {
  double pen = x;
  for (char c : text) {
    if (const Glyph* gl = glyph(c)) {
      g.lineStyle(width, rgb, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND,
                  platform::JointStyle::ROUND);
      for (const auto& s : gl->strokes) {
        g.moveTo(pen + s[0].x * unit, y + s[0].y * unit);
        for (size_t i = 1; i < s.size(); ++i) g.lineTo(pen + s[i].x * unit, y + s[i].y * unit);
      }
      pen += kAdvance * unit;
    } else {
      // Any character without a glyph leaves a gap, not only the space; a multi-byte character
      // leaves one per byte.
      pen += kSpace * unit;
    }
  }
  g.lineStyle();
}

}  // namespace

double letteringWidth(std::string_view text, double unit) {
  double w = 0;
  for (char c : text) w += (glyph(c) ? kAdvance : kSpace) * unit;
  // Takes off the gap after the last letter: "STAY TUNED" is 9 * 5.5 + 3.5 - 1.5 = 51.5 units.
  // Empty text gives 0 instead of a negative width. The half stroke that sticks out at each side
  // is not counted.
  return w > 0 ? w - 1.5 * unit : 0;
}

void lettering(Graphics& g, std::string_view text, double x, double y, double unit, uint32_t rgb, double outline) {
  const double width = unit * 1.1;
  // The whole text is inked before any of it is filled. At unit 5.5 and outline 3 the ink reaches
  // about 6 px from a stroke's middle, with 8.25 px between letters, so inking letter by letter
  // would eat into the one before.
  if (outline > 0) strokes(g, text, x, y, unit, width + outline * 2, st::kInk);
  strokes(g, text, x, y, unit, width, rgb);
}

}  // namespace stages
