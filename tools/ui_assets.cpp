// Draws the widget library's default skins, which the engine embeds under
// their asset ids ("engine/ui/img/<name>.png"):
//
//   bt_ui_assets <output folder>
//
// One look for every widget: a cool grey face with a soft top-to-bottom
// shade inside a dark slate outline, a blue accent for marks, highlights
// and the pressed or toggled state, and corners rounded by 2 to 3 pixels.
// Frames of button skins are stacked from the top (up, over, down; then
// the same three toggled), and their corners fit inside the slice grids
// the widgets cut them by ("6,6,11,11" for 18 × 18 frames, "2,2,15,15" for
// the thin button), so they stretch to any size without blurring a curve.
// Every pixel is the mean of 4 × 4 samples, straight alpha. Output is
// deterministic; the build runs it again only when it changes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "platform/PngCodec.h"
#include "tools/ToolOutput.h"

namespace {

struct Rgba {
  double r, g, b, a;
};

constexpr Rgba rgb(uint32_t hex, double alpha = 1) {
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

// The palette.
constexpr Rgba kOutline = rgb(0x2B313C);
constexpr Rgba kFaceTop = rgb(0xF1F3F7), kFaceBottom = rgb(0xCDD3DD);
constexpr Rgba kOverTop = rgb(0xF8FBFF), kOverBottom = rgb(0xD3E1F4);
constexpr Rgba kDownTop = rgb(0xAEB7C5), kDownBottom = rgb(0xC9D0DB);
constexpr Rgba kAccent = rgb(0x3A6BC4), kAccentLight = rgb(0x6E97DF), kAccentDark = rgb(0x2A4F94);
constexpr Rgba kHighlight = rgb(0xFFFFFF, 0.75);
constexpr Rgba kPanel = rgb(0xDCE0E7), kPanelLight = rgb(0xF2F4F7), kPanelBorder = rgb(0x8C95A3);
constexpr Rgba kPage = rgb(0x3B4252), kPageBorder = rgb(0x232833);
constexpr Rgba kField = rgb(0xFFFFFF), kInset = rgb(0xE3E6EB), kInsetShadow = rgb(0x7D8592);
constexpr Rgba kTabBack = rgb(0x4A5261);
constexpr Rgba kInk = rgb(0x262B34);
constexpr Rgba kSkin = rgb(0xFFFFFF);

Rgba mix(const Rgba& a, const Rgba& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A straight-alpha RGBA picture that shapes are painted into with "over".
// A shape is a coverage test at a sample point and a colour at that point;
// every pixel takes 4 × 4 samples.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), px_(size_t(width) * height, Rgba{0, 0, 0, 0}) {}

  using Inside = std::function<bool(double, double)>;
  using Paint = std::function<Rgba(double, double)>;

  void fill(const Inside& inside, const Paint& paint) {
    constexpr int kSub = 4;
    for (int py = 0; py < height_; ++py)
      for (int px = 0; px < width_; ++px) {
        double r = 0, g = 0, b = 0, a = 0;  // premultiplied sums of the covered samples
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx) {
            const double x = px + (sx + 0.5) / kSub, y = py + (sy + 0.5) / kSub;
            if (!inside(x, y)) continue;
            const Rgba c = paint(x, y);
            r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
          }
        if (a <= 0) continue;
        const double n = kSub * kSub;
        over(px, py, {r / a, g / a, b / a, a / n});
      }
  }
  void fill(const Inside& inside, const Rgba& colour) {
    fill(inside, [colour](double, double) { return colour; });
  }

  // Sets pixels exactly (no blending), for the few pixel-precise touches.
  void set(int x, int y, const Rgba& c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) px_[size_t(y) * width_ + x] = c;
  }

  std::vector<uint8_t> png() const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
      const Rgba& c = px_[i];
      const auto byte = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      out[i * 4] = c.a > 0 ? byte(c.r) : 0;
      out[i * 4 + 1] = c.a > 0 ? byte(c.g) : 0;
      out[i * 4 + 2] = c.a > 0 ? byte(c.b) : 0;
      out[i * 4 + 3] = byte(c.a);
    }
    return platform::PngCodec::encodeRGBA(out.data(), width_, height_);
  }

 private:
  void over(int x, int y, const Rgba& src) {
    Rgba& dst = px_[size_t(y) * width_ + x];
    const double a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return;
    const auto ch = [&](double s, double d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    dst = {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), a};
  }

  int width_, height_;
  std::vector<Rgba> px_;
};

// ---- shapes (coordinates in pixels, edges on pixel boundaries) ----

// A rectangle with rounded corners of radius r.
Canvas::Inside roundRect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    if (x < x0 || y < y0 || x > x1 || y > y1) return false;
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

// A rounded rectangle with only its top corners rounded (tabs).
Canvas::Inside topRoundRect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    if (x < x0 || y < y0 || x > x1 || y > y1) return false;
    if (y >= y0 + r) return true;
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = y0 + r;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

Canvas::Inside circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

// A closed polygon, even-odd rule.
Canvas::Inside polygon(std::vector<std::array<double, 2>> points) {
  return [points = std::move(points)](double x, double y) {
    bool in = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto& a = points[i];
      const auto& b = points[j];
      if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    return in;
  };
}

// A thick line through the points, with round joins and ends.
Canvas::Inside stroke(std::vector<std::array<double, 2>> points, double width) {
  return [points = std::move(points), half = width / 2](double x, double y) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const double ax = points[i][0], ay = points[i][1], dx = points[i + 1][0] - ax, dy = points[i + 1][1] - ay;
      const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      if (std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half) return true;
    }
    return false;
  };
}

Canvas::Paint vertical(const Rgba& top, const Rgba& bottom, double y0, double y1) {
  return [=](double, double y) { return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0)); };
}

// ---- widgets ----

enum class State { Up, Over, Down };

// One raised button face in the box (x0, y0)-(x1, y1): outline, shaded
// face and a one-pixel inner highlight along the top; the down face is
// sunken (darker, shade reversed, shadow along the top). `toggled` faces
// carry the accent colour.
void buttonFace(Canvas& c, double x0, double y0, double x1, double y1, double radius, State state,
                bool toggled = false) {
  Rgba top = kFaceTop, bottom = kFaceBottom, rim = kOutline;
  if (state == State::Over) top = kOverTop, bottom = kOverBottom, rim = kAccentDark;
  if (state == State::Down) top = kDownTop, bottom = kDownBottom;
  if (toggled) {
    top = mix(top, kAccentLight, 0.55), bottom = mix(bottom, kAccent, 0.55);
    if (state == State::Down) top = mix(kDownTop, kAccent, 0.7), bottom = mix(kDownBottom, kAccent, 0.45);
    rim = kAccentDark;
  }
  c.fill(roundRect(x0, y0, x1, y1, radius), rim);
  c.fill(roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, std::max(0.0, radius - 1)), vertical(top, bottom, y0, y1));
  const double r = std::max(0.0, radius - 1.5);
  if (state == State::Down)
    c.fill([=](double x, double y) { return y < y0 + 2 && roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r)(x, y); },
           rgb(0x000000, 0.18));
  else
    c.fill([=](double x, double y) { return y < y0 + 2 && roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r)(x, y); },
           kHighlight);
}

constexpr double kSide = 18;  // frame side of the 18-pixel skins

std::vector<uint8_t> buttonStrip(double radius, bool toggle) {
  const int frames = toggle ? 6 : 3;
  Canvas c{int(kSide), int(kSide) * frames};
  for (int f = 0; f < frames; ++f) {
    const double top = f * kSide;
    buttonFace(c, 0, top, kSide, top + kSide, radius, State(f % 3), f >= 3);
  }
  return c.png();
}

// The default button with a triangle pointing `dir` (0 right, 1 down,
// 2 left, 3 up) in ink on every frame; pressed frames move it down a pixel.
std::vector<uint8_t> arrowButton(int dir) {
  Canvas c{int(kSide), int(kSide) * 3};
  for (int f = 0; f < 3; ++f) {
    const double top = f * kSide;
    buttonFace(c, 0, top, kSide, top + kSide, 3, State(f));
    const double cx = 9, cy = top + 9 + (f == 2 ? 1 : 0);
    // A triangle 8 wide and 5 deep pointing right, turned by `dir` quarters.
    const std::array<std::array<double, 2>, 3> base = {{{-2.5, -4}, {-2.5, 4}, {2.5, 0}}};
    std::vector<std::array<double, 2>> pts;
    for (const auto& p : base) {
      double x = p[0], y = p[1];
      for (int q = 0; q < dir; ++q) std::tie(x, y) = std::pair{-y, x};
      pts.push_back({cx + x, cy + y});
    }
    c.fill(polygon(pts), f == 1 ? kAccentDark : kInk);
  }
  return c.png();
}

// The thin button: square-cut corners (radius 1) so that its 2-pixel
// slice holds the whole corner, a lighter face and no inner highlight.
std::vector<uint8_t> thinButton() {
  Canvas c{int(kSide), int(kSide) * 3};
  for (int f = 0; f < 3; ++f) {
    const double top = f * kSide;
    const State s = State(f);
    const Rgba rim = s == State::Over ? kAccentDark : kPanelBorder;
    const Rgba face = s == State::Up ? kPanelLight : s == State::Over ? kOverTop : kDownTop;
    const Rgba shade = s == State::Up ? kFaceBottom : s == State::Over ? kOverBottom : kDownBottom;
    c.fill(roundRect(0, top, kSide, top + kSide, 1), rim);
    c.fill(roundRect(1, top + 1, kSide - 1, top + kSide - 1, 0), vertical(face, shade, top, top + kSide));
  }
  return c.png();
}

std::vector<uint8_t> checkBox() {
  Canvas c(16, 16);
  c.fill(roundRect(1, 1, 15, 15, 2.5), kOutline);
  c.fill(roundRect(2, 2, 14, 14, 1.5), vertical(rgb(0xE9ECF1), kField, 2, 8));
  return c.png();
}

std::vector<uint8_t> checkMark() {
  Canvas c(16, 16);
  c.fill(stroke({{4, 8.5}, {7, 11.5}, {12.5, 4.5}}, 2.4), kAccent);
  return c.png();
}

// Panels: `light` lifts the face; both have a one-pixel border and a
// highlight line inside the top edge.
std::vector<uint8_t> chrome(bool light) {
  Canvas c(18, 18);
  c.fill(roundRect(0, 0, 18, 18, 3), kPanelBorder);
  c.fill(roundRect(1, 1, 17, 17, 2), light ? kPanelLight : kPanel);
  c.fill([](double x, double y) { return y >= 1 && y < 2 && x >= 2 && x <= 16; }, kHighlight);
  return c.png();
}

// The tab menu's page: dark, so the captions and check-box labels on it,
// white by default, read at a glance; its fields and buttons stay light.
std::vector<uint8_t> chromeFlat() {
  Canvas c(12, 12);
  c.fill(roundRect(0, 0, 12, 12, 0), kPageBorder);
  c.fill(roundRect(1, 1, 11, 11, 0), kPage);
  return c.png();
}

// Sunken: a dark top and left edge, a light bottom and right edge.
std::vector<uint8_t> chromeInset() {
  Canvas c(12, 12);
  c.fill(roundRect(0, 0, 12, 12, 0), kPanelLight);
  c.fill(roundRect(0, 0, 11, 11, 0), kInsetShadow);
  c.fill(roundRect(1, 1, 11, 11, 0), kInset);
  return c.png();
}

std::vector<uint8_t> radio(bool dot) {
  Canvas c(11, 11);
  if (dot) {
    c.fill(circle(5.5, 5.5, 2.6), kAccent);
  } else {
    c.fill(circle(5.5, 5.5, 5.5), kOutline);
    c.fill(circle(5.5, 5.5, 4.5), vertical(rgb(0xE9ECF1), kField, 1, 6));
  }
  return c.png();
}

// Tabs: open at the bottom so they join the panel below; the selected tab
// has the accent's face, the others a slate one with a border line along
// the bottom. Both faces are dark enough for the tab menu's white labels.
std::vector<uint8_t> tab(bool selected) {
  Canvas c(18, 18);
  c.fill(topRoundRect(0, 0, 18, 18, 3), selected ? kAccentDark : kOutline);
  c.fill(topRoundRect(1, 1, 17, selected ? 18 : 17, 2), selected ? vertical(kAccent, kAccentDark, 1, 17)
                                                                 : vertical(mix(kTabBack, kPanelBorder, 0.25), kTabBack, 1, 17));
  return c.png();
}

std::vector<uint8_t> box() {
  Canvas c(16, 16);
  c.fill(roundRect(0, 0, 16, 16, 0), kPanelBorder);
  c.fill(roundRect(1, 1, 15, 15, 0), kField);
  return c.png();
}

std::vector<uint8_t> dropdownMark() {
  Canvas c(10, 6);
  c.fill(polygon({{0.5, 0.5}, {9.5, 0.5}, {5, 5.5}}), kInk);
  return c.png();
}

std::vector<uint8_t> plusMinus(bool plus) {
  Canvas c(6, 6);
  c.fill(roundRect(0, 2, 6, 4, 0), kInk);
  if (plus) c.fill(roundRect(2, 0, 4, 6, 0), kInk);
  return c.png();
}

std::vector<uint8_t> solid(int side, const Rgba& colour) {
  Canvas c(side, side);
  if (colour.a > 0) c.fill([](double, double) { return true; }, colour);
  return c.png();
}

// A colour swatch: white square in a border, with a thin inner line.
std::vector<uint8_t> swatch() {
  Canvas c(16, 16);
  c.fill(roundRect(0, 0, 16, 16, 0), kOutline);
  c.fill(roundRect(1, 1, 15, 15, 0), kField);
  c.fill(roundRect(2, 2, 14, 14, 0), rgb(0xEEF0F3));
  c.fill(roundRect(3, 3, 13, 13, 0), kField);
  return c.png();
}

// Four 15 × 15 white triangles side by side, each with its base along one
// whole edge and its tip at the frame's centre: pointing right, down, left,
// up.
std::vector<uint8_t> tooltipArrow() {
  Canvas c(60, 15);
  const double s = 15, m = 7.5;
  c.fill(polygon({{0, 0}, {0, s}, {m, m}}), kSkin);
  c.fill(polygon({{s, 0}, {2 * s, 0}, {s + m, m}}), kSkin);
  c.fill(polygon({{3 * s, 0}, {3 * s, s}, {2 * s + m, m}}), kSkin);
  c.fill(polygon({{3 * s, s}, {4 * s, s}, {3 * s + m, m}}), kSkin);
  return c.png();
}

// A pointing hand, index finger to the right (the cursor sits left of the
// widget it points at), drawn on a 32-pixel grid and scaled to `side`:
// white glove with an ink outline and a soft shadow.
std::vector<uint8_t> finger(int side) {
  const double k = side / 32.0;
  const auto hand = [k](double dx, double dy) {
    const auto p = [=](double x, double y) { return std::array<double, 2>{x * k + dx, y * k + dy}; };
    const auto fingerBar = roundRect(13 * k + dx, 9 * k + dy, 30 * k + dx, 15 * k + dy, 3 * k);
    const auto fist = roundRect(5 * k + dx, 9 * k + dy, 21 * k + dx, 26 * k + dy, 4 * k);
    const auto thumb = polygon({p(9, 9), p(13, 4), p(17, 5), p(15, 11)});
    const auto cuff = roundRect(1 * k + dx, 11 * k + dy, 6 * k + dx, 24 * k + dy, 1 * k);
    return std::array<Canvas::Inside, 4>{fingerBar, fist, thumb, cuff};
  };
  const auto union4 = [](const std::array<Canvas::Inside, 4>& parts) {
    return [parts](double x, double y) {
      for (const auto& part : parts)
        if (part(x, y)) return true;
      return false;
    };
  };
  // The glove inset by the outline's width: the shape tested at four offsets.
  const auto inner = [&](const Canvas::Inside& shape, double w) {
    return [shape, w](double x, double y) {
      return shape(x - w, y) && shape(x + w, y) && shape(x, y - w) && shape(x, y + w);
    };
  };
  const auto outline = union4(hand(0, 0));
  const double w = std::max(1.0, 1.2 * k);
  Canvas c(side, side);
  c.fill(union4(hand(1.5 * k, 1.5 * k)), rgb(0x000000, 0.3));
  c.fill(outline, kInk);
  c.fill(inner(outline, w), vertical(kSkin, rgb(0xDDE3EC), 4 * k, 26 * k));
  // Knuckle creases between the curled fingers.
  for (double y : {14.5, 18.5, 22.5})
    c.fill(stroke({{14 * k, y * k}, {20 * k, y * k}}, std::max(0.8, 0.9 * k)), mix(kInk, kSkin, 0.35));
  return c.png();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = tool_output::folderFromArgs("bt_ui_assets", argc, argv);
  if (out.empty()) return 2;
  struct Item {
    const char* name;
    std::function<std::vector<uint8_t>()> draw;
  };
  const Item items[] = {
      {"button.png", [] { return buttonStrip(3, false); }},
      {"button_arrow_right.png", [] { return arrowButton(0); }},
      {"button_arrow_down.png", [] { return arrowButton(1); }},
      {"button_arrow_left.png", [] { return arrowButton(2); }},
      {"button_arrow_up.png", [] { return arrowButton(3); }},
      {"button_thin.png", thinButton},
      {"button_toggle.png", [] { return buttonStrip(3, true); }},
      {"check_mark.png", checkMark},
      {"check_box.png", checkBox},
      {"chrome.png", [] { return chrome(false); }},
      {"chrome_light.png", [] { return chrome(true); }},
      {"chrome_flat.png", chromeFlat},
      {"chrome_inset.png", chromeInset},
      {"radio.png", [] { return radio(false); }},
      {"radio_dot.png", [] { return radio(true); }},
      {"tab.png", [] { return tab(true); }},
      {"tab_back.png", [] { return tab(false); }},
      {"box.png", box},
      {"dropdown_mark.png", dropdownMark},
      {"plus_mark.png", [] { return plusMinus(true); }},
      {"minus_mark.png", [] { return plusMinus(false); }},
      {"hilight.png", [] { return solid(5, rgb(0x3A6BC4, 0.35)); }},
      {"invis.png", [] { return solid(5, Rgba{0, 0, 0, 0}); }},
      {"swatch.png", swatch},
      {"tooltip_arrow.png", tooltipArrow},
      {"finger_small.png", [] { return finger(16); }},
      {"finger_big.png", [] { return finger(32); }},
  };
  bool ok = true;
  for (const auto& item : items) ok = tool_output::write("bt_ui_assets", out, item.name, item.draw()) && ok;
  return ok ? 0 : 1;
}
