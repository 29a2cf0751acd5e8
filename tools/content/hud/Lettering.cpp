/*
 * Parses compact stroke strings into polylines on the capital grid and paints them as layered pen
 * lines. The strings are parsed together on the first lookup, and glyph then hands out pointers
 * into that one lasting table. place turns grid points into shaken pixel points, setLine runs it
 * along a text, and ink paints the result. lineWidth repeats setLine's advance without drawing, so
 * the two must change together or centred words drift.
 */
#include "tools/content/hud/Lettering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Graphics.h"
#include "tools/content/kit/Style.h"

namespace hud {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The type, one entry per character: advance width, then strokes separated
// by ';'. In a stroke, "M x,y" starts, "L x,y" draws a line, "A cx,cy,rx,ry,
// from,to" an elliptic arc (degrees, 0 = right, 90 = down; the pen goes
// straight to the arc's start), "D x,y" is a dot.
struct Design {
  // Indexes a table of 128, so it must be plain ASCII; a second entry for the same character would
  // replace the first.
  char c;
  double width;
  const char* strokes;
};

// An arc runs from its first angle to its second, so falling angles go anticlockwise on screen:
// 'C' starts at -40, upper right, passes the top at -90 and the left, and ends at -320, lower
// right.
constexpr Design kDesigns[] = {
    // Capitals.
    {'A', 8, "M0,10 L4,0 L8,10; M1.7,6.5 L6.3,6.5"},
    {'B', 7, "M0,0 L0,10; M0,0 L3.8,0 A3.8,2.5,2.5,2.5,-90,90 L0,5; M0,5 L4.3,5 A4.3,7.5,2.7,2.5,-90,90 L0,10"},
    {'C', 8, "A4.6,5,4.6,5,-40,-320"},
    {'D', 8, "M0,0 L0,10 L3,10 A3,5,5,5,90,-90 L0,0"},
    {'E', 6, "M6,0 L0,0 L0,10 L6,10; M0,5 L5,5"},
    {'F', 6, "M6,0 L0,0 L0,10; M0,5 L5,5"},
    {'G', 9, "A4.6,5,4.6,5,-40,-360 L5.2,5"},
    {'H', 7, "M0,0 L0,10; M7,0 L7,10; M0,5 L7,5"},
    {'I', 4, "M0,0 L4,0; M2,0 L2,10; M0,10 L4,10"},
    {'J', 6, "M6,0 L6,7 A3,7,3,3,0,180"},
    {'K', 7, "M0,0 L0,10; M7,0 L0,6.5; M2.6,4.6 L7,10"},
    {'L', 6, "M0,0 L0,10 L6,10"},
    {'M', 9, "M0,10 L0,0 L4.5,6 L9,0 L9,10"},
    {'N', 7, "M0,10 L0,0 L7,10 L7,0"},
    {'O', 9, "A4.5,5,4.5,5,0,360"},
    {'P', 7, "M0,10 L0,0 L4,0 A4,3,3,3,-90,90 L0,6"},
    {'Q', 9, "A4.5,5,4.5,5,0,360; M5.5,7 L9,10.5"},
    {'R', 7, "M0,10 L0,0 L4,0 A4,3,3,3,-90,90 L0,6; M3.5,6 L7,10"},
    {'S', 7, "A3.5,2.5,3,2.5,-25,-270 A3.5,7.5,3.3,2.5,-90,155"},
    {'T', 8, "M0,0 L8,0; M4,0 L4,10"},
    {'U', 7, "M0,0 L0,6.5 A3.5,6.5,3.5,3.5,180,0 L7,0"},
    {'V', 8, "M0,0 L4,10 L8,0"},
    {'W', 11, "M0,0 L2.5,10 L5.5,3 L8.5,10 L11,0"},
    {'X', 7, "M0,0 L7,10; M7,0 L0,10"},
    {'Y', 8, "M0,0 L4,5 L8,0; M4,5 L4,10"},
    {'Z', 7, "M0,0 L7,0 L0,10 L7,10"},
    // Small letters: x-height from 3.5, ascenders from 0, descenders to 13.
    {'a', 6, "A3,6.75,3,3.25,0,360; M6,3.5 L6,10"},
    {'b', 6, "M0,0 L0,10; A3,6.75,3,3.25,0,360"},
    {'c', 6, "A3.3,6.75,3.3,3.25,-40,-320"},
    {'d', 6, "M6,0 L6,10; A3,6.75,3,3.25,0,360"},
    {'e', 6, "M0.1,6.6 L6.3,6.6 A3.2,6.75,3.1,3.25,0,-320"},
    {'f', 5, "M5,0.6 A3.6,2.4,1.6,1.9,-40,-180 L2,10; M0,4 L4.5,4"},
    {'g', 6, "A3,6.75,3,3.25,0,360; M6,3.5 L6,11 A3,11,3,2,0,160"},
    {'h', 6, "M0,0 L0,10; M0,6.5 A3,6.5,3,3,180,360 L6,10"},
    {'i', 2, "M1,4 L1,10; D1,1.3"},
    {'j', 4, "M3,4 L3,11 A1.2,11,1.8,2,0,160; D3,1.3"},
    {'k', 6, "M0,0 L0,10; M5.5,3.5 L0,7.5; M2,6.2 L6,10"},
    {'l', 2, "M1,0 L1,10"},
    {'m', 9, "M0,3.5 L0,10; M0,6 A2.25,6,2.25,2.5,180,360 L4.5,10; M4.5,6 A6.75,6,2.25,2.5,180,360 L9,10"},
    {'n', 6, "M0,3.5 L0,10; M0,6.5 A3,6.5,3,3,180,360 L6,10"},
    {'o', 6, "A3,6.75,3,3.25,0,360"},
    {'p', 6, "M0,3.5 L0,13; A3,6.75,3,3.25,0,360"},
    {'q', 6, "M6,3.5 L6,13; A3,6.75,3,3.25,0,360"},
    {'r', 5, "M0,3.5 L0,10; M0,7 A3.6,7,3.6,3.4,180,295"},
    {'s', 5, "A2.5,5.2,2.2,1.7,-25,-270 A2.5,8.35,2.4,1.65,-90,155"},
    {'t', 5, "M1.6,0.6 L1.6,8.4 A3.3,8.4,1.7,1.6,180,70; M0,3.6 L4.6,3.6"},
    {'u', 6, "M0,3.5 L0,7 A3,7,3,3,180,0 L6,3.5; M6,3.5 L6,10"},
    {'v', 6, "M0,3.5 L3,10 L6,3.5"},
    {'w', 9, "M0,3.5 L2,10 L4.5,5 L7,10 L9,3.5"},
    {'x', 6, "M0,3.5 L6,10; M6,3.5 L0,10"},
    {'y', 6, "M0,3.5 L3.2,10; M6,3.5 L2.2,13 L0.8,13"},
    {'z', 6, "M0,3.5 L6,3.5 L0,10 L6,10"},
    // Digits.
    {'0', 6, "A3,5,3,5,0,360; M4.4,2.8 L1.6,7.2"},
    {'1', 6, "M0.8,2.2 L3.5,0 L3.5,10; M0.8,10 L6,10"},
    {'2', 6, "A3,3,3,3,-170,25 L0,10 L6.2,10"},
    {'3', 6, "A3,2.6,2.8,2.6,-160,90 A3,7.5,3,2.5,-90,160"},
    {'4', 7, "M5,10 L5,0 L0,7 L7,7"},
    {'5', 6, "M5.6,0 L1,0 L0.5,4.6 A3,6.8,3,3.2,-130,150"},
    {'6', 6, "A3,7,3,3,0,360; M0,7 A6,7,6,7,180,252"},
    {'7', 6, "M0,0 L6,0 L2,10"},
    {'8', 6, "A3,2.6,2.6,2.5,0,360; A3,7.4,3,2.6,0,360"},
    {'9', 6, "A3,3,3,3,0,360; M6,3 A0,3,6,7,0,72"},
    // Symbols.
    {'|', 2, "M1,-0.5 L1,12"},
    {'~', 6, "M0,5.8 A1.5,5.8,1.5,1.2,180,360 A4.5,5.8,1.5,1.2,180,0"},
    {'#', 7, "M2.4,1 L1.4,10; M5.6,1 L4.6,10; M0.5,4 L7,4; M0,7 L6.5,7"},
    {'$', 6, "A3,2.8,2.7,2.2,-25,-270 A3,7.2,2.9,2.2,-90,155; M3,-0.8 L3,10.8"},
    {'%', 7, "M6.5,0 L0.5,10; A1.6,2,1.6,2,0,360; A5.4,8,1.6,2,0,360"},
    {'(', 3, "A5.2,5,5.2,6,-123,-237"},
    {')', 3, "A-2.2,5,5.2,6,-57,57"},
    {'*', 6, "M3,0.5 L3,5.5; M0.8,1.7 L5.2,4.3; M5.2,1.7 L0.8,4.3"},
    {'+', 6, "M3,3 L3,9; M0,6 L6,6"},
    {'-', 5, "M0,6 L5,6"},
    {':', 2, "D1,4.5; D1,9.3"},
    {';', 2, "D1,4.5; M1.4,8.8 L0.4,11.6"},
    {'<', 6, "M6,2.5 L0,6 L6,9.5"},
    {'=', 6, "M0,4.5 L6,4.5; M0,7.5 L6,7.5"},
    {'>', 6, "M0,2.5 L6,6 L0,9.5"},
    {'@', 10, "A4.8,5.6,1.9,2.1,0,360; M6.7,3.5 L6.7,7.5 L8.8,7.5; A5,5.5,4.6,4.8,12,-300"},
    {'[', 3, "M3,0 L0.5,0 L0.5,11 L3,11"},
    {']', 3, "M0,0 L2.5,0 L2.5,11 L0,11"},
    {'^', 6, "M0,4 L3,0.5 L6,4"},
    {'_', 7, "M0,11 L7,11"},
    {'.', 2, "D1,9.3"},
    {',', 2, "D1.1,9.1; M1.4,9.1 L0.4,11.8"},
    {'\'', 2, "M1,0 L1,3.2"},
    {'!', 2, "M1,0 L1,6.8; D1,9.4"},
    {'?', 6, "A3,2.9,3,2.9,-170,90 L3,6.9; D3,9.4"},
};

// Leaves p on the first character after the numbers: called past the M of "M0,10 L4,0", it returns
// 0 and 10 and stops at the blank.
std::vector<double> numbers(const char*& p) {
  std::vector<double> out;
  while (*p == ' ') ++p;
  while (true) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) break;
    out.push_back(v);
    p = end;
    if (*p != ',') break;
    ++p;
  }
  return out;
}

// M, D and ';' close the stroke in hand, while L and A add to it, so an arc after a line is joined
// to it by a straight segment. Too few numbers make at() throw.
Glyph parse(const Design& d) {
  Glyph g;
  g.width = d.width;
  Stroke cur;
  auto flush = [&] {
    // A ';' followed by M flushes twice, and the check keeps the second from storing an empty
    // stroke, whose first point pass would read.
    if (!cur.empty()) g.strokes.push_back(std::move(cur));
    cur.clear();
  };
  for (const char* p = d.strokes; *p;) {
    const char op = *p++;
    if (op == ' ') continue;
    if (op == ';') {
      flush();
      continue;
    }
    const std::vector<double> v = numbers(p);
    switch (op) {
      case 'M':
        flush();
        cur.push_back({v.at(0), v.at(1)});
        break;
      case 'L':
        cur.push_back({v.at(0), v.at(1)});
        break;
      case 'D':
        flush();
        g.strokes.push_back({{v.at(0), v.at(1)}});
        break;
      case 'A': {
        const double cx = v.at(0), cy = v.at(1), rx = v.at(2), ry = v.at(3), a0 = v.at(4), a1 = v.at(5);
        // One step per 8 degrees: a full circle gets 45, the 72 degrees in '9' get 9, and arcs
        // below 48 would still get 6.
        const int steps = std::max(6, static_cast<int>(std::abs(a1 - a0) / 8));
        // Both ends are included, so a full circle's last point falls back on its first and the
        // ring closes.
        for (int i = 0; i <= steps; ++i) {
          const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180;
          cur.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
        break;
      }
      default:
        std::abort();  // a typo in the table above
    }
  }
  flush();
  return g;
}

// Built on the first call and shared from then on. Characters without a design keep an empty
// Glyph, which is how glyph tells that they are lacking.
const std::array<Glyph, 128>& table() {
  static const std::array<Glyph, 128> t = [] {
    std::array<Glyph, 128> out{};
    for (const Design& d : kDesigns) out[static_cast<unsigned char>(d.c)] = parse(d);
    return out;
  }();
  return t;
}

// Segments are line quads with flat ends and every point a disc: round
// caps and joins, and no notch where two segments of a curve meet.
void disc(platform::Graphics& g, kit::Vec c, double r, uint32_t rgb) {
  // Without this the disc would be ringed by the line style still set from the stroke, and grow
  // past r.
  g.lineStyle();
  g.beginFill(rgb);
  g.drawCircle(c.x, c.y, r);
  g.endFill();
}

// One colour over every stroke.
void pass(platform::Graphics& g, const std::vector<Stroke>& strokes, double width, uint32_t rgb, kit::Vec shift) {
  const double r = width / 2;
  for (const Stroke& s : strokes) {
    if (s.size() == 1) {
      // A lone point is a dot, drawn a little fatter than the line: a 10 pixel pen gives a disc
      // 12.4 across.
      disc(g, {s[0].x + shift.x, s[0].y + shift.y}, width * 0.62, rgb);
      continue;
    }
    g.moveTo(s[0].x + shift.x, s[0].y + shift.y);
    g.lineStyle(width, rgb, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::NONE,
                platform::JointStyle::ROUND);
    for (size_t i = 1; i < s.size(); ++i) g.lineTo(s[i].x + shift.x, s[i].y + shift.y);
    // The discs wait until the whole line is drawn, since disc switches the line style off; the
    // next stroke sets it again.
    for (const kit::Vec& p : s) disc(g, {p.x + shift.x, p.y + shift.y}, r, rgb);
  }
  g.lineStyle();
}

}  // namespace

const Glyph* glyph(char c) {
  // As a signed char, bytes from 128 up would be negative indexes; unsigned, they fail the range
  // test and count as lacking.
  const auto u = static_cast<unsigned char>(c);
  if (u >= 128) return nullptr;
  const Glyph& g = table()[u];
  return g.strokes.empty() ? nullptr : &g;
}

std::vector<Stroke> place(const Glyph& g, const Pen& pen, kit::Vec origin) {
  // The shake is smooth along the letter (so lines stay lines that breathe)
  // and different for every take.
  const double t = pen.take * 2.39996;
  std::vector<Stroke> out;
  out.reserve(g.strokes.size());
  for (const Stroke& s : g.strokes) {
    Stroke placed;
    placed.reserve(s.size());
    for (const kit::Vec& p : s) {
      // The shift depends only on the grid point and the pen, so strokes that share a point, like
      // those of 'B' at 0,0, stay joined. It is added before scaling: a wobble of 0.1 at scale 5
      // moves a point at most half a pixel along each axis.
      const double dx = pen.wobble * std::sin(p.y * 1.3 + t * 1.7 + p.x * 0.4);
      const double dy = pen.wobble * std::cos(p.x * 1.1 + t * 2.3 - p.y * 0.3);
      placed.push_back({origin.x + (p.x + dx) * pen.scale, origin.y + (p.y + dy) * pen.scale});
    }
    out.push_back(std::move(placed));
  }
  return out;
}

void ink(platform::Graphics& g, const std::vector<Stroke>& strokes, const Pen& pen) {
  if (pen.outline > 0) pass(g, strokes, pen.line + 2 * pen.outline, kit::style::kInk, {0, 0});
  pass(g, strokes, pen.line, pen.shade, {0, 0});
  // The fill sits up and to the left, so the shade shows as a rim on the
  // lower right of every stroke.
  const double lift = pen.line * 0.12;
  // With the default pen the passes are 18, 10 and 7.2 wide and the lift is 1.2, so a level stroke
  // shows 0.2 pixels of shade above the fill and 2.6 below.
  pass(g, strokes, pen.line * 0.72, pen.fill, {-lift, -lift});
}

std::vector<Stroke> setLine(std::string_view text, const Pen& pen, kit::Vec origin, double gap) {
  std::vector<Stroke> out;
  // Strokes are centred on their points, so the start moves in by half the pen plus the rim, 9
  // pixels by default, to keep steady ink at grid 0 from crossing origin.x.
  double x = origin.x + pen.line / 2 + pen.outline;
  for (char c : text) {
    if (c == ' ') {
      x += 4 * pen.scale;
      continue;
    }
    const Glyph* gl = glyph(c);
    if (!gl) continue;
    for (Stroke& s : place(*gl, pen, {x, origin.y})) out.push_back(std::move(s));
    x += (gl->width + gap) * pen.scale;
  }
  return out;
}

double lineWidth(std::string_view text, const Pen& pen, double gap) {
  double w = 0;
  bool any = false;
  for (char c : text) {
    if (c == ' ') {
      w += 4 * pen.scale;
      continue;
    }
    const Glyph* gl = glyph(c);
    if (!gl) continue;
    w += (gl->width + gap) * pen.scale;
    any = true;
  }
  // Each letter added a gap, so the last is one too many; blanks alone added none. "HI" with the
  // defaults is (7 + 1.2 + 4 + 1.2) * 5 = 67, less 6, plus 18 for pen and rim: 79.
  if (any) w -= gap * pen.scale;
  return w + pen.line + 2 * pen.outline;
}

void inkCentred(platform::Graphics& g, std::string_view text, const Pen& pen, double cx, double baseline,
                double gap) {
  const double w = lineWidth(text, pen, gap);
  // setLine wants the top of the capitals, ten units above the baseline: 50 pixels at scale 5. It
  // needs the gap that lineWidth was given, or the text sits off cx.
  ink(g, setLine(text, pen, {cx - w / 2, baseline - 10 * pen.scale}, gap), pen);
}

}  // namespace hud
