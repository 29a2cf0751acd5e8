// Achievement badges: one medal of 150 × 150 per achievement, in the order
// of the game's list, on a 4 × 4 sheet; and the locked medal.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "tools/content/hud/Hud.h"
#include "tools/content/hud/Lettering.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"

namespace hud {
namespace {

namespace st = kit::style;
// The ring radii and most emblem coordinates below are plain pixels laid out for a cell of 150,
// centre 75. Changing this value moves what is placed from kC but leaves the rest where it is.
constexpr int kCell = 150;
constexpr double kC = kCell / 2.0;
constexpr double kPi = 3.14159265358979323846;

// A medal: ink ring, coloured rim with its shade, a lighter face.
void medal(platform::Graphics& g, uint32_t rim, uint32_t rimShade, uint32_t face) {
  // Painted from the largest disc to the smallest, so each leaves only a band of the one before.
  // The rim is moved 2 left and 3 up, which lets the shade show as a crescent at the lower right.
  // That shift is about 3.6 long, and 62 + 3.6 still fits inside the shade's 66.
  const struct {
    double dx, dy, r;
    uint32_t rgb;
  } rings[] = {{0, 0, 70, st::kInk}, {0, 0, 66, rimShade}, {-2, -3, 62, rim}, {0, 0, 50, st::kInk}, {0, 0, 47, face}};
  g.lineStyle();
  for (const auto& ring : rings) {
    g.beginFill(ring.rgb);
    g.drawCircle(kC + ring.dx, kC + ring.dy, ring.r);
    g.endFill();
  }
}

// The stroke grows with the scale (3.4 gives 5.78) while the outline stays at 3. Emblems drawn
// from raw strokes pass scale 1, which would give a line of 1.7, and so set their own line
// afterwards.
Pen emblemPen(double scale, uint32_t fill, uint32_t shade) {
  Pen p;
  p.scale = scale;
  p.line = scale * 1.7;
  p.outline = 3;
  p.fill = fill;
  p.shade = shade;
  return p;
}

void word(platform::Graphics& g, const char* text, double scale, uint32_t fill, uint32_t shade) {
  // The vertical offset follows the scale: a week number at 3.4 is placed at y 92, the "F" at 6 at
  // y 105.
  inkCentred(g, text, emblemPen(scale, fill, shade), kC, kC + 5 * scale);
}

// Walks 2 × points corners, even ones at r and odd ones at r × inner, starting straight up because
// y grows downwards. With five points the step is 36 degrees, and r 44 gives inner corners at
// 19.8.
std::vector<kit::Vec> star(double cx, double cy, double r, int points = 5, double inner = 0.45) {
  std::vector<kit::Vec> out;
  for (int i = 0; i < points * 2; ++i) {
    const double a = -kPi / 2 + kPi * i / points;
    const double rr = i % 2 == 0 ? r : r * inner;
    out.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  return out;
}

// An arrow of the four directions, pointing `angle` degrees (0 = up).
std::vector<kit::Vec> arrow(double cx, double cy, double size, double angle) {
  // Unit outline with its tip at (0, -1), turned about the origin and then scaled. Positive angles
  // turn clockwise on screen: at 90 the tip becomes (1, 0), pointing right, and at -90 it points
  // left.
  const std::vector<kit::Vec> base = {{0, -1}, {0.9, -0.05}, {0.4, -0.05}, {0.4, 0.85},
                                      {-0.4, 0.85}, {-0.4, -0.05}, {-0.9, -0.05}};
  const double a = angle * kPi / 180, c = std::cos(a), s = std::sin(a);
  std::vector<kit::Vec> out;
  for (const kit::Vec& p : base) out.push_back({cx + (p.x * c - p.y * s) * size, cy + (p.x * s + p.y * c) * size});
  return out;
}

using Emblem = std::function<void(platform::Graphics&)>;

// The medal's colours and the drawing that goes on top of it, in cell pixels.
struct Badge {
  uint32_t rim, rimShade, face;
  Emblem emblem;
};

// The position in this list is the badge's place on the sheet, so inserting or reordering entries
// shifts the pictures of those after them.
std::vector<Badge> badges() {
  auto weekBadge = [](const char* n, uint32_t colour, uint32_t shade) {
    // Captures by value, since the emblem is run long after weekBadge has returned. Only the
    // pointer n is copied, so the text must outlive the badge, as a string literal does.
    return Badge{st::kGold, st::kGoldShade, st::kPaper, [=](platform::Graphics& g) {
                   kit::shape(g, star(kC, kC, 44), shade, 3);
                   kit::shape(g, star(kC - 1.5, kC - 2, 40), colour, 0);
                   word(g, n, 3.4, st::kPaper, st::kPaperShade);
                 }};
  };
  return {
      // Playing on the handheld: a music note.
      {st::kTeal, st::kTealShade, st::kPaper,
       [](platform::Graphics& g) {
         Pen p = emblemPen(1, st::kNight, st::kInk);
         p.line = 9;
         // These strokes are already in cell pixels and do not pass through a glyph's placing. The
         // head is drawn afterwards, over the foot of the stem.
         ink(g, {{{86, 42}, {86, 92}}, {{86, 42}, {104, 52}}}, p);
         g.beginFill(st::kInk);
         g.drawEllipse(56, 82, 36, 26);
         g.endFill();
         g.beginFill(st::kNightLight);
         g.drawEllipse(60, 85, 28, 19);
         g.endFill();
       }},
      // The weeks beaten on hard without a miss.
      weekBadge("1", st::kLeft, st::kLeftShade),
      weekBadge("2", st::kDown, st::kDownShade),
      weekBadge("3", st::kUp, st::kUpShade),
      weekBadge("4", st::kRight, st::kRightShade),
      weekBadge("5", st::kTeal, st::kTealShade),
      weekBadge("6", st::kRivalPurple, st::kRivalPurpleShade),
      weekBadge("7", st::kEmber, st::kEmberShade),
      // A song below 20%: a failing grade.
      {st::kStone, st::kStoneShade, st::kPaperShade,
       [](platform::Graphics& g) { word(g, "F", 6, st::kRight, st::kRightShade); }},
      // A song at 100%.
      {st::kGold, st::kGoldShade, st::kPaper,
       [](platform::Graphics& g) {
         // Eight points and a shallow inner radius, 46 × 0.7 = 32.2, make a broad burst with room
         // for three digits.
         kit::shape(g, star(kC, kC, 46, 8, 0.7), st::kGold, 3);
         word(g, "100", 2.2, st::kPaper, st::kPaperShade);
       }},
      // The henchmen fall a hundred times: a tally.
      {st::kRight, st::kRightShade, st::kPaper,
       [](platform::Graphics& g) {
         Pen p = emblemPen(1, st::kStone, st::kStoneShade);
         p.line = 8;
         // The uprights stand 14 px apart, exactly the line of 8 plus an outline of 3 on both
         // sides, so neighbouring outlines just touch.
         ink(g, {{{50, 50}, {50, 100}}, {{64, 50}, {64, 100}}, {{78, 50}, {78, 100}}, {{92, 50}, {92, 100}},
                 {{40, 90}, {104, 58}}},
             p);
       }},
      // A note held for ten seconds: a long hold trail under its arrow.
      {st::kDown, st::kDownShade, st::kPaper,
       [](platform::Graphics& g) {
         g.beginFill(st::kInk);
         g.drawRoundRect(66, 62, 18, 52, 14);
         g.endFill();
         g.beginFill(st::kDown);
         g.drawRoundRect(69, 64, 12, 47, 10);
         g.endFill();
         // Drawn last to hide the trail's top: the shaft ends at 55 + 0.85 × 26, about y 77, and
         // is wider than the trail.
         kit::shape(g, arrow(kC, 55, 26, 0), st::kDown, 3);
       }},
      // Never idle: a lightning bolt.
      {st::kEmber, st::kEmberShade, st::kPaper,
       [](platform::Graphics& g) {
         // Corners in order round the edge; swapping two would make the outline cross itself.
         const std::vector<kit::Vec> bolt = {{84, 30}, {52, 82}, {72, 82}, {62, 120}, {100, 64}, {79, 64}, {92, 30}};
         kit::shape(g, bolt, st::kGold, 3);
       }},
      // Two keys only: two arrows side by side.
      {st::kRivalPurple, st::kRivalPurpleShade, st::kPaper,
       [](platform::Graphics& g) {
         // The centres lie 21 px either side of 75, which leaves about 4.6 px between the two
         // tails.
         kit::shape(g, arrow(54, 76, 22, -90), st::kLeft, 3);
         kit::shape(g, arrow(96, 76, 22, 90), st::kRight, 3);
       }},
      // Run on a toaster: a toaster with two slices.
      {st::kStone, st::kStoneShade, st::kPaper,
       [](platform::Graphics& g) {
         kit::shape(g, std::vector<kit::Vec>{{52, 46}, {70, 46}, {70, 70}, {52, 70}}, st::kGold, 3, true);
         kit::shape(g, std::vector<kit::Vec>{{80, 42}, {98, 42}, {98, 70}, {80, 70}}, st::kGold, 3, true);
         // The slices come first, so the body, starting at y 62, covers their lower ends at y 70.
         g.lineStyle(3, st::kInk);
         g.beginFill(st::kStone);
         g.drawRoundRect(40, 62, 70, 46, 18);
         g.endFill();
         g.lineStyle();
         g.beginFill(st::kStoneShade);
         g.drawRect(48, 80, 54, 6);
         g.endFill();
       }},
      // Beat the test stage: a bug.
      {st::kUp, st::kUpShade, st::kPaper,
       [](platform::Graphics& g) {
         Pen legs = emblemPen(1, st::kNight, st::kInk);
         legs.line = 5;
         legs.outline = 0;
         // Six legs and two feelers, drawn before the body so that it covers where they join.
         ink(g, {{{58, 64}, {42, 56}}, {{56, 78}, {40, 80}}, {{58, 92}, {44, 104}}, {{92, 64}, {108, 56}},
                 {{94, 78}, {110, 80}}, {{92, 92}, {106, 104}}, {{68, 50}, {62, 38}}, {{82, 50}, {88, 38}}},
             legs);
         g.lineStyle(3, st::kInk);
         g.beginFill(st::kUp);
         g.drawEllipse(56, 52, 38, 56);
         g.endFill();
         // The line down the back follows endFill, so it is a stroke of its own and still uses the
         // 3 px ink style.
         g.moveTo(75, 56);
         g.lineTo(75, 106);
         g.lineStyle();
       }},
  };
}

}  // namespace

void makeAchievements(kit::Content& out) {
  std::vector<Ref<platform::BitmapData>> cells;
  for (const Badge& b : badges())
    cells.push_back(kit::draw(kCell, kCell, [&](platform::Graphics& g) {
      // The medal must come first, as its filled face would cover the emblem.
      medal(g, b.rim, b.rimShade, b.face);
      b.emblem(g);
    }));
  // A wrong count is reported but does not stop the work: the sheet is still built and written.
  // Sixteen cells in fours give a sheet of 600 × 600.
  if (cells.size() != 16) out.fail("achievementgrid: 16 badges expected");
  Ref<platform::BitmapData> sheet = kit::grid(cells, 4);
  out.writePng(kit::imagePath("achievementgrid"), *sheet);

  auto locked = kit::draw(kCell, kCell, [](platform::Graphics& g) {
    medal(g, st::kStone, st::kStoneShade, st::kPaperShade);
    // A padlock.
    g.lineStyle(9, st::kInk);
    // The shackle is traced twice, 9 px of ink and then 4 px of grey on top, leaving an ink edge
    // of 2.5 px along its sides. Both paths end at y 76, below the lock body's top at 70, so the
    // body hides their open ends.
    g.moveTo(60, 76);
    g.lineTo(60, 60);
    g.curveTo(60, 44, 75, 44);
    g.curveTo(90, 44, 90, 60);
    g.lineTo(90, 76);
    g.lineStyle(4, st::kStoneShade);
    g.moveTo(60, 76);
    g.lineTo(60, 60);
    g.curveTo(60, 46, 75, 46);
    g.curveTo(90, 46, 90, 60);
    g.lineTo(90, 76);
    g.lineStyle(3, st::kInk);
    g.beginFill(st::kGold);
    g.drawRoundRect(50, 70, 50, 40, 10);
    g.endFill();
    g.lineStyle();
    g.beginFill(st::kInk);
    g.drawCircle(75, 86, 5);
    g.drawRect(73, 86, 4, 12);
    g.endFill();
  });
  out.writePng(kit::imagePath("lockedachievement"), *locked);
  // Uses the same bitmaps that were written out, so the preview shows what the game gets.
  kit::previewPictures(out, "achievements", {{"achievementgrid", sheet}, {"lockedachievement", locked}});
}

}  // namespace hud
