// Open-air stages: "clouds" (a platform of cloud above a bright sky) and
// "tower" (the top of a burning tower at dusk, with its story panels).

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/Graphics.h"
#include "tools/content/kit/Style.h"
#include "tools/content/stages/Brush.h"
#include "tools/content/stages/Common.h"

namespace stages {

namespace st = kit::style;

namespace {

Ref<platform::BitmapData> air() {
  return kit::draw(1280, 720, [](Graphics& g) {
    gradient(g, 0, 0, 1280, 720, mix(st::kDown, st::kPlayerBlue, 0.35), haze(st::kDown, 0.55));
    glow(g, 1010, 150, 340, st::kPaper, 0.45);
    ellipse(g, 1010, 150, 70, 70, mix(st::kGold, st::kPaper, 0.55), 2);
  }, 1);
}

Ref<platform::BitmapData> farClouds() {
  return kit::draw(1500, 720, [](Graphics& g) {
    kit::Random rng(7);
    for (int row = 0; row < 3; ++row) {
      const double y = 330 + row * 110, h = 90 + row * 30;
      const uint32_t fill = haze(st::kPaper, 0.5 - row * 0.15), shade = haze(st::kPaperShade, 0.55 - row * 0.15);
      for (double x = -120 + row * 90; x < 1500; x += rng.range(260, 380)) {
        const double w = rng.range(260, 420);
        cloud(g, x, y + rng.range(-20, 20), w, h, fill, shade, 2);
      }
    }
  }, 2);
}

// The near cloud the singers stand on: its top near y 790.
Ref<platform::BitmapData> cloudPlatform() {
  return kit::draw(2000, 1100, [](Graphics& g) {
    kit::Random rng(11);
    // Back puffs a shade darker, then the platform's top row.
    for (double x = -80; x < 2000; x += 230) cloud(g, x, 700 + rng.range(-30, 10), 330, 200, st::kPaperShade,
                                                   mix(st::kPaperShade, st::kDusk, 0.3), 3);
    cloud(g, -60, 760, 2120, 260, st::kPaper, st::kPaperShade, 4);
    rect(g, 0, 990, 2000, 110, st::kPaper);
    for (double x = 40; x < 2000; x += 310) cloud(g, x, 930 + rng.range(-20, 20), 380, 170, st::kPaper, st::kPaperShade, 4);
    // Small drifting puffs high on either side.
    cloud(g, 60, 180, 260, 90, st::kPaper, st::kPaperShade, 3);
    cloud(g, 1650, 240, 300, 100, st::kPaper, st::kPaperShade, 3);
  }, 2);
}

Ref<platform::BitmapData> towerSky() {
  return kit::draw(1800, 1050, [](Graphics& g) {
    gradient(g, 0, 0, 1800, 1050, st::kNight, mix(st::kEmber, st::kDusk, 0.35));
    kit::Random rng(23);
    for (int i = 0; i < 70; ++i) {
      const double x = rng.range(0, 1800), y = rng.range(0, 520);
      ellipse(g, x, y, 2.5, 2.5, haze(st::kPaper, 0.2), 0, rng.range(0.4, 0.9));
    }
    ellipse(g, 1420, 230, 60, 60, haze(st::kPaper, 0.25), 2);
    ellipse(g, 1400, 215, 52, 52, mix(st::kNight, st::kDusk, 0.3));
    // Far ridges in the haze of the fire below.
    for (int layer = 0; layer < 2; ++layer) {
      std::vector<kit::Vec> ridge{{1800, 1050}, {0, 1050}};
      for (int i = 0; i <= 30; ++i) {
        const double t = i / 30.0;
        ridge.push_back({t * 1800, 700 + layer * 120 - 90 * std::sin(t * (5 + layer * 3) + layer) -
                                       40 * std::sin(t * 13)});
      }
      kit::shape(g, ridge, mix(st::kDusk, st::kNight, 0.3 + layer * 0.3), 2);
    }
    glow(g, 900, 1050, 700, st::kEmber, 0.45);
  }, 1);
}

// The tower's top: battlements along a stone floor from y 680, turrets at
// the sides, the sky left clear.
Ref<platform::BitmapData> towerTop() {
  return kit::draw(1800, 1000, [](Graphics& g) {
    const uint32_t stone = mix(st::kStone, st::kDusk, 0.35), stoneShade = mix(st::kStoneShade, st::kNight, 0.3);
    // Turrets.
    for (double tx : {0.0, 1560.0}) {
      rect(g, tx, 260, 240, 740, stoneShade, 4);
      rect(g, tx + 20, 260, 200, 740, stone, 0);
      for (double x = tx; x < tx + 240; x += 60) rect(g, x, 220, 40, 50, stone, 4);
      roundRect(g, tx + 90, 380, 60, 110, 28, st::kGold, 4);
      glow(g, tx + 120, 435, 90, st::kGold, 0.35);
      for (double y = 300; y < 1000; y += 70) line(g, tx + 20, y, tx + 220, y, 3, stoneShade);
    }
    // Parapet with merlons behind the floor.
    rect(g, 240, 560, 1320, 130, stoneShade, 4);
    for (double x = 250; x < 1550; x += 110) rect(g, x, 510, 70, 60, stone, 4);
    for (double y = 585; y < 690; y += 35)
      for (double x = 240 + std::fmod(y, 70.0); x < 1560; x += 140) line(g, x, y, x, y + 30, 3, st::kNight);
    // The floor: flagstones, darker towards the front.
    gradient(g, 0, 680, 1800, 320, stone, stoneShade);
    line(g, 0, 682, 1800, 682, 5, st::kInk);
    double y = 680, depth = 34;
    while (y < 1000) {
      line(g, 0, y + depth, 1800, y + depth, 3, mix(stoneShade, st::kNight, 0.5));
      for (double x = std::fmod(y * 1.7, 180.0); x < 1800; x += 180) line(g, x, y + 3, x, y + depth - 3, 3, mix(stoneShade, st::kNight, 0.5));
      y += depth;
      depth *= 1.25;
    }
  }, 2);
}

// The tower's story, one panel each: the tower at dusk, the fire climbing,
// the stair, the meeting on the roof, the dawn after.
Ref<platform::BitmapData> panel(int n) {
  return kit::draw(960, 540, [n](Graphics& g) {
    const bool dawn = n == 5;
    gradient(g, 0, 0, 960, 540, dawn ? mix(st::kGold, st::kPaper, 0.4) : st::kNight,
             dawn ? mix(st::kBlush, st::kGold, 0.4) : (n >= 2 ? st::kEmberShade : st::kDusk));
    if (n == 1 || n == 2 || n == 5) {
      const double base = 540;
      rect(g, 400, 120, 160, base - 120, st::kStoneShade, 4);
      for (double x = 390; x < 570; x += 45) rect(g, x, 90, 30, 40, st::kStone, 4);
      roundRect(g, 455, 200, 50, 80, 24, n == 5 ? st::kNightLight : st::kGold, 3);
      if (n == 2)
        for (int i = 0; i < 6; ++i) {
          const double fx = 380 + i * 40, fy = 540 - (i % 3) * 90;
          poly(g, {{fx - 40, fy}, {fx, fy - 190}, {fx + 40, fy}}, i % 2 ? st::kEmber : st::kGold, 3, true);
        }
      if (n == 5) ellipse(g, 200, 420, 120, 120, st::kGold, 4);
      std::vector<kit::Vec> hill{{966, 546}, {-6, 546}};
      for (int i = 0; i <= 24; ++i) {
        const double t = i / 24.0;
        hill.push_back({-6 + t * 972, 470 - 24 * std::sin(t * 6.0) - 10 * std::sin(t * 15.0)});
      }
      kit::shape(g, hill, n == 5 ? st::kMoss : st::kNight, 4);
    } else if (n == 3) {
      // A winding stair seen from inside.
      for (int i = 0; i < 9; ++i) {
        const double y = 500 - i * 55, x = 120 + (i % 2) * 80 + i * 70;
        poly(g, {{x, y}, {x + 260, y - 20}, {x + 260, y + 24}, {x, y + 44}}, i % 2 ? st::kStone : st::kStoneShade, 4);
      }
      glow(g, 820, 80, 220, st::kEmber, 0.6);
    } else {
      // Two silhouettes facing each other on the roof, the fire behind.
      glow(g, 480, 540, 520, st::kEmber, 0.7);
      rect(g, 0, 420, 960, 120, st::kNight, 4);
      // Each figure: legs, a body with shoulders, an arm raised to the other,
      // and a head, all in one dark rim-lit mass.
      for (int side = 0; side < 2; ++side) {
        const double cx = side ? 660 : 300, dir = side ? -1 : 1;
        line(g, cx - 22, 330, cx - 30, 424, 34, st::kInk);
        line(g, cx + 22, 330, cx + 30, 424, 34, st::kInk);
        line(g, cx + dir * 40, 280, cx + dir * 120, 240, 30, st::kInk);
        poly(g, {{cx - 58, 350}, {cx - 66, 282}, {cx - 40, 252}, {cx + 40, 252}, {cx + 66, 282}, {cx + 58, 350}},
             st::kNight, 4, true);
        line(g, cx - 22, 330, cx - 30, 420, 24, st::kNight);
        line(g, cx + 22, 330, cx + 30, 420, 24, st::kNight);
        line(g, cx + dir * 40, 280, cx + dir * 120, 240, 20, st::kNight);
        ellipse(g, cx, 214, 40, 44, st::kNight, 4);
        g.lineStyle(4, st::kEmber);
        g.moveTo(cx + dir * 36, 196);
        g.curveTo(cx + dir * 44, 214, cx + dir * 34, 236);
        g.lineStyle();
      }
      // Between their hands, the spark that lit the tower.
      glow(g, 480, 236, 70, st::kGold, 0.8);
      poly(g, {{466, 250}, {494, 250}, {480, 204}}, st::kGold, 3, true);
    }
    // The panel's frame.
    g.lineStyle(12, st::kInk);
    g.drawRect(6, 6, 948, 528);
    g.lineStyle();
  }, 2);
}

}  // namespace

StageArt clouds() {
  StageArt art;
  art.id = "clouds";
  art.pictures = {{"stages/clouds/air", kit::Library::Default, air()},
                  {"stages/clouds/clouds", kit::Library::Default, farClouds()},
                  {"stages/clouds/placeholder", kit::Library::Default, cloudPlatform()}};
  art.scene = {placed("stages/clouds/air", 0, 0, 0, 0), placed("stages/clouds/clouds", 0, 0, 0.05, 0.05),
               placed("stages/clouds/placeholder", 0, 0)};
  return art;
}

StageArt tower() {
  StageArt art;
  art.id = "tower";
  art.pictures = {{"stages/tower/WR-sky", kit::Library::Default, towerSky()},
                  {"stages/tower/WR-bg", kit::Library::Default, towerTop()}};
  for (int n = 1; n <= 5; ++n)
    art.pictures.push_back({"stages/tower/panels/panel" + std::to_string(n), kit::Library::Shared, panel(n)});
  art.scene = {placed("stages/tower/WR-sky", -50, -200, 0.6, 0.6), placed("stages/tower/WR-bg", 0, 0, 0.8, 0.8)};
  return art;
}

}  // namespace stages
