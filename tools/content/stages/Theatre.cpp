// The default stage: a small wooden theatre. The back wall is far and cool
// (thin outlines, hazed colours), the floor boards warm and darker, the
// curtains nearest and darkest with the full outline.

#include <cmath>
#include <vector>

#include "platform/Graphics.h"
#include "platform/geom/Matrix.h"
#include "tools/content/kit/Style.h"
#include "tools/content/stages/Brush.h"
#include "tools/content/stages/Common.h"

namespace stages {

namespace st = kit::style;

namespace {

// World y 600 (the floor's top edge) is y 800 in the back wall, which the
// stage builder places at (-600, -200).
constexpr double kWallW = 2400, kWallH = 1100, kFloorLine = 800;

Ref<platform::BitmapData> backWall() {
  return kit::draw(int(kWallW), int(kWallH), [](Graphics& g) {
    const uint32_t wall = haze(st::kDusk, 0.25), wallShade = haze(st::kNightLight, 0.3);
    gradient(g, 0, 0, kWallW, kFloorLine, wallShade, wall);
    // Vertical boards, their seams a shade darker.
    for (double x = 60; x < kWallW; x += 120) line(g, x, 0, x, kFloorLine - 160, 3, mix(wall, st::kNight, 0.35));
    // The painted backdrop in its arch, behind the singers.
    const double ax = 850, aw = 950, ay = 90, ah = 560;
    poly(g, {{ax, ay + ah}, {ax, ay + 200}, {ax + aw * 0.5, ay - 40}, {ax + aw, ay + 200}, {ax + aw, ay + ah}},
         haze(st::kNight, 0.35), 0, true);
    rect(g, ax, ay + 200, aw, ah - 200, haze(st::kNight, 0.35));
    g.lineStyle();
    // Night sky, moon and hills painted on it.
    gradient(g, ax + 30, ay + 160, aw - 60, ah - 190, haze(st::kNightLight, 0.25), haze(st::kDusk, 0.35));
    ellipse(g, ax + aw * 0.68, ay + 250, 70, 70, haze(st::kPaper, 0.2), 2);
    ellipse(g, ax + aw * 0.68 + 18, ay + 240, 14, 12, haze(st::kPaperShade, 0.2));
    // Rolling hills along the bottom of the backdrop.
    std::vector<kit::Vec> hills{{ax + aw - 30, ay + ah - 30}, {ax + 30, ay + ah - 30}};
    for (int i = 0; i <= 24; ++i) {
      const double t = i / 24.0;
      hills.push_back({ax + 30 + t * (aw - 60), ay + 420 - 50 * std::sin(t * 7.0) - 20 * std::sin(t * 17.0)});
    }
    kit::shape(g, hills, haze(st::kTealShade, 0.45), 2);
    for (int i = 0; i < 14; ++i) {
      const double sx = ax + 80 + i * 61.0, sy = ay + 190 + std::fmod(i * 73.0, 150.0);
      if (std::hypot(sx - (ax + aw * 0.68), sy - (ay + 250)) > 110) ellipse(g, sx, sy, 4, 4, haze(st::kPaper, 0.3));
    }
    // The arch's frame.
    g.lineStyle(22, haze(st::kGoldShade, 0.35));
    g.moveTo(ax + 11, ay + ah);
    g.lineTo(ax + 11, ay + 200);
    g.curveTo(ax + aw * 0.5, ay - 140, ax + aw - 11, ay + 200);
    g.lineTo(ax + aw - 11, ay + ah);
    g.lineStyle();
    // Pilasters either side.
    for (double px : {330.0, 2010.0}) {
      rect(g, px, 40, 90, kFloorLine - 40, haze(st::kStone, 0.35), 2);
      rect(g, px + 60, 40, 30, kFloorLine - 40, haze(st::kStoneShade, 0.35));
      rect(g, px - 15, 30, 120, 40, haze(st::kPaperShade, 0.3), 2);
    }
    // Wainscot with panels.
    const double wy = kFloorLine - 170;
    rect(g, 0, wy, kWallW, 170, haze(st::kEmberShade, 0.45), 2);
    rect(g, 0, wy, kWallW, 18, haze(st::kGoldShade, 0.4), 2);
    for (double x = 40; x + 200 < kWallW; x += 240) roundRect(g, x, wy + 40, 200, 100, 10, haze(st::kEmber, 0.45), 2);
    // String of bulbs sagging across the top.
    for (int span = 0; span < 4; ++span) {
      const double x0 = 40 + span * 590, x1 = x0 + 590;
      g.lineStyle(3, mix(wall, st::kNight, 0.5));
      g.moveTo(x0, 60);
      g.curveTo((x0 + x1) / 2, 200, x1, 60);
      g.lineStyle();
      for (int b = 1; b < 8; ++b) {
        const double t = b / 8.0, bx = x0 + t * (x1 - x0), by = 60 + 140 * 2 * t * (1 - t) + 14;
        glow(g, bx, by, 26, st::kGold, 0.35);
        ellipse(g, bx, by, 8, 11, haze(st::kGold, 0.1), 2);
      }
    }
    // The floor behind the board's edge.
    rect(g, 0, kFloorLine, kWallW, kWallH - kFloorLine, st::kEmberShade);
  }, 2);
}

constexpr double kFrontW = 2200, kFrontH = 400;

Ref<platform::BitmapData> floorBoards() {
  return kit::draw(int(kFrontW), int(kFrontH), [](Graphics& g) {
    const uint32_t wood = mix(st::kEmber, st::kEmberShade, 0.45), seam = st::kEmberShade;
    rect(g, 0, 0, kFrontW, kFrontH, wood);
    // Boards grow deeper towards the front.
    double y = 0, depth = 22;
    int row = 0;
    while (y < kFrontH - 70) {
      rect(g, 0, y, kFrontW, depth, row % 2 ? wood : mix(wood, st::kGold, 0.12));
      line(g, 0, y + depth, kFrontW, y + depth, 3, seam);
      // Staggered board ends.
      for (double x = (row % 3) * 170.0 + 90; x < kFrontW; x += 520) line(g, x, y + 3, x, y + depth - 3, 3, seam);
      y += depth;
      depth *= 1.22;
      ++row;
    }
    // The lip: a dark front board with a gold rail and footlights.
    const double lip = kFrontH - 70;
    rect(g, 0, lip, kFrontW, 70, st::kNight, 4);
    rect(g, 0, lip, kFrontW, 10, st::kGoldShade, 3);
    for (double x = 70; x < kFrontW; x += 150) {
      glow(g, x, lip + 6, 60, st::kGold, 0.45);
      poly(g, {{x - 26, lip + 12}, {x + 26, lip + 12}, {x + 18, lip - 14}, {x - 18, lip - 14}}, st::kStoneShade, 3);
      ellipse(g, x, lip - 16, 16, 7, st::kGold, 3);
    }
    line(g, 0, 1.5, kFrontW, 1.5, 4, st::kInk);
  }, 2);
}

constexpr double kLightW = 420, kLightH = 900;

Ref<platform::BitmapData> spotlight() {
  return kit::draw(int(kLightW), int(kLightH), [](Graphics& g) {
    // The beam: warm light falling from the lamp towards the floor.
    const uint32_t colors[] = {st::kGold, st::kGold};
    const double alphas[] = {0.42, 0.04};
    const double ratios[] = {0, 255};
    platform::Matrix m;
    m.createGradientBox(kLightW, kLightH - 90, std::numbers::pi / 2, 0, 90);
    g.beginGradientFill(platform::GradientType::LINEAR, colors, alphas, ratios, &m);
    g.moveTo(96, 96);
    g.lineTo(160, 84);
    g.lineTo(kLightW - 8, kLightH);
    g.lineTo(120, kLightH);
    g.endFill();
    glow(g, 280, kLightH - 40, 150, st::kGold, 0.25);
    // The yoke and the lamp, tilted towards the stage.
    rect(g, 40, 0, 26, 60, st::kNightLight, 3);
    poly(g, {{60, 40}, {150, 70}, {120, 140}, {30, 110}}, st::kNightLight, 4);
    poly(g, {{118, 62}, {170, 80}, {144, 142}, {96, 126}}, st::kNight, 4);
    ellipse(g, 140, 104, 18, 26, st::kGold, 3);
    ellipse(g, 136, 100, 6, 9, st::kPaper);
    line(g, 62, 68, 44, 104, 6, st::kDusk);
  }, 2);
}

constexpr double kCurtainW = 2450, kCurtainH = 1400;

// One drape: a profile of (y, width) pairs; vertical folds follow it.
void drape(Graphics& g, bool right, const std::vector<kit::Vec>& profile) {
  auto at = [&](double frac, const kit::Vec& p) {
    const double x = frac * p.y;
    return kit::Vec{right ? kCurtainW - x : x, p.x};
  };
  const int folds = 9;
  for (int i = 0; i < folds; ++i) {
    std::vector<kit::Vec> pts;
    const double f0 = double(i) / folds, f1 = double(i + 1) / folds;
    for (const kit::Vec& p : profile) pts.push_back(at(f0, p));
    for (auto it = profile.rbegin(); it != profile.rend(); ++it) pts.push_back(at(f1, *it));
    kit::shape(g, pts, i % 2 ? st::kCompanionRedShade : st::kCompanionRed, 0);
    // A highlight down the middle of every light fold.
    if (i % 2 == 0) {
      g.lineStyle(10, mix(st::kCompanionRed, st::kBlush, 0.35), 0.7);
      const kit::Vec a = at((f0 + f1) / 2, profile.front());
      g.moveTo(a.x, a.y);
      for (const kit::Vec& p : profile) {
        const kit::Vec q = at((f0 + f1) / 2, p);
        g.lineTo(q.x, q.y);
      }
      g.lineStyle();
    }
  }
  // The drape's outline on top.
  g.lineStyle(5, st::kInk);
  const kit::Vec first = at(1, profile.front());
  g.moveTo(first.x, first.y);
  for (const kit::Vec& p : profile) {
    const kit::Vec q = at(1, p);
    g.lineTo(q.x, q.y);
  }
  g.lineStyle();
  // The tie-back.
  const kit::Vec tie = at(0.92, profile[2]);
  ellipse(g, tie.x, tie.y, 46, 22, st::kGold, 4);
  poly(g, {{tie.x - 10, tie.y + 14}, {tie.x + 10, tie.y + 14}, {tie.x + 16, tie.y + 80}, {tie.x - 16, tie.y + 80}},
       st::kGoldShade, 3);
}

Ref<platform::BitmapData> curtains() {
  return kit::draw(int(kCurtainW), int(kCurtainH), [](Graphics& g) {
    // (y, width): wide at the top, gathered at the tie-back, falling out below.
    const std::vector<kit::Vec> profile{{0, 560}, {380, 470}, {760, 300}, {1000, 380}, {kCurtainH, 450}};
    drape(g, false, profile);
    drape(g, true, profile);
    // The pelmet: a band with scallops and a gold trim, tassels between.
    const double band = 300, scallop = 150;
    rect(g, -10, -10, kCurtainW + 20, band + 10, st::kCompanionRedShade, 5);
    for (double x = 0; x < kCurtainW; x += 2 * scallop) {
      poly(g, {{x, band - 20}, {x + 2 * scallop, band - 20}, {x + scallop, band + 130}}, st::kCompanionRed, 5, true);
    }
    rect(g, -10, band - 40, kCurtainW + 20, 34, st::kGold, 4);
    for (double x = 0; x <= kCurtainW; x += 2 * scallop) {
      line(g, x, band - 6, x, band + 60, 5, st::kInk);
      ellipse(g, x, band + 76, 14, 22, st::kGold, 3);
    }
    for (double x = 40; x < kCurtainW; x += 80) line(g, x, 20, x + 20, band - 60, 8, mix(st::kCompanionRedShade, st::kInk, 0.25));
  }, 2);
}

}  // namespace

StageArt theatre() {
  StageArt art;
  art.id = "stage";
  art.pictures = {{"stageback", kit::Library::Default, backWall()},
                  {"stagefront", kit::Library::Default, floorBoards()},
                  {"stage_light", kit::Library::Default, spotlight()},
                  {"stagecurtains", kit::Library::Default, curtains()}};
  Layer flippedLight = placed("stage_light", 1225, -100, 0.9, 0.9, 1.1);
  flippedLight.flipX = true;
  art.scene = {placed("stageback", -600, -200, 0.9, 0.9), placed("stagefront", -650, 600, 0.9, 0.9, 1.1),
               placed("stage_light", -125, -100, 0.9, 0.9, 1.1), flippedLight,
               placed("stagecurtains", -500, -300, 1.3, 1.3, 0.9)};
  return art;
}

}  // namespace stages
