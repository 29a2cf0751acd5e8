// Indoor stages: "computer" (a machine room around a giant old computer, the
// player's bedroom behind it in the second phase, the monitor's bezel in
// front and a cracked-glass overlay) and "plazmo" (a bright drawing-game
// room, its time bar and its player name plates).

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

// The machine room; the floor starts at y 760.
Ref<platform::BitmapData> machineRoom() {
  return kit::draw(2000, 1100, [](Graphics& g) {
    const uint32_t wall = haze(st::kTealShade, 0.45), wallShade = haze(st::kNightLight, 0.35);
    gradient(g, 0, 0, 2000, 760, wallShade, wall);
    // Circuit traces on the wall.
    kit::Random rng(5);
    for (int i = 0; i < 26; ++i) {
      double x = rng.range(0, 2000), y = rng.range(40, 600);
      const double len = rng.range(80, 220);
      g.lineStyle(4, haze(st::kTeal, 0.3), 0.8);
      g.moveTo(x, y);
      g.lineTo(x + len, y);
      g.lineTo(x + len + 40, y + 40);
      g.lineStyle();
      ellipse(g, x, y, 7, 7, haze(st::kUp, 0.3), 2);
    }
    // Server racks along the wall.
    for (double x : {80.0, 300.0, 1560.0, 1780.0}) {
      rect(g, x, 250, 170, 510, haze(st::kNight, 0.2), 3);
      for (double y = 280; y < 740; y += 50) {
        rect(g, x + 15, y, 140, 34, haze(st::kNightLight, 0.2), 2);
        ellipse(g, x + 135, y + 17, 5, 5, (int(y) / 50) % 3 ? st::kUp : st::kRight);
      }
    }
    // The big old computer in the middle: a tower of cases, a CRT, a keyboard.
    rect(g, 620, 560, 760, 200, mix(st::kPaperShade, st::kStone, 0.4), 4);
    rect(g, 620, 560, 760, 26, st::kPaperShade, 4);
    roundRect(g, 760, 170, 480, 380, 40, mix(st::kPaperShade, st::kStone, 0.25), 4);
    roundRect(g, 800, 205, 400, 300, 30, st::kNight, 4);
    gradient(g, 815, 220, 370, 270, mix(st::kTeal, st::kNight, 0.5), st::kNight);
    lettering(g, "READY", 840, 250, 9, st::kUp, 0);
    rect(g, 840, 330, 36, 54, st::kUp);
    rect(g, 940, 550, 120, 20, st::kStoneShade, 3);
    for (double x = 660; x < 1340; x += 170) rect(g, x, 610, 130, 30, st::kStone, 3);
    // Cables to the racks.
    for (int i = 0; i < 3; ++i) {
      g.lineStyle(7, st::kInk);
      g.moveTo(640, 620 + i * 30);
      g.curveTo(500, 760, 250 + i * 30, 700);
      g.moveTo(1360, 620 + i * 30);
      g.curveTo(1500, 760, 1750 - i * 30, 700);
      g.lineStyle();
    }
    // Floor tiles.
    rect(g, 0, 760, 2000, 340, mix(st::kStoneShade, st::kNight, 0.3));
    line(g, 0, 761, 2000, 761, 5, st::kInk);
    for (double y = 800; y < 1100; y += 60) line(g, 0, y, 2000, y, 3, st::kNight);
    for (double x = 0; x < 2000; x += 160) line(g, x, 762, x + (x - 1000) * 0.4, 1100, 3, st::kNight);
  }, 2);
}

Ref<platform::BitmapData> bedroom() {
  return kit::draw(1500, 1050, [](Graphics& g) {
    gradient(g, 0, 0, 1500, 800, haze(st::kPlayerBlue, 0.4), haze(st::kDusk, 0.3));
    // Window with the night outside.
    rect(g, 180, 150, 360, 300, st::kNight, 4);
    ellipse(g, 440, 230, 36, 36, st::kPaper, 3);
    line(g, 360, 150, 360, 450, 10, st::kPaperShade);
    line(g, 180, 300, 540, 300, 10, st::kPaperShade);
    rect(g, 150, 440, 420, 24, st::kPaperShade, 3);
    // Posters.
    rect(g, 700, 170, 180, 240, st::kRight, 4);
    ellipse(g, 790, 270, 50, 50, st::kGold, 3);
    rect(g, 940, 210, 150, 200, st::kUp, 4);
    poly(g, {{965, 380}, {1015, 240}, {1065, 380}}, st::kPaper, 3);
    // The bed and a lamp.
    rect(g, 980, 620, 460, 180, st::kPlayerBlueShade, 4);
    rect(g, 980, 580, 460, 60, st::kPaper, 4);
    roundRect(g, 1000, 540, 130, 60, 24, st::kPaper, 3);
    rect(g, 80, 640, 140, 160, st::kEmberShade, 4);
    poly(g, {{110, 560}, {190, 560}, {210, 640}, {90, 640}}, st::kGold, 3);
    glow(g, 150, 590, 160, st::kGold, 0.35);
    // Floor boards.
    rect(g, 0, 800, 1500, 250, st::kEmberShade);
    line(g, 0, 801, 1500, 801, 5, st::kInk);
    for (double y = 840; y < 1050; y += 45) line(g, 0, y, 1500, y, 3, mix(st::kEmberShade, st::kInk, 0.4));
  }, 1);
}

Ref<platform::BitmapData> glassCrack() {
  return kit::draw(854, 480, [](Graphics& g) {
    kit::Random rng(31);
    const double cx = 470, cy = 210;
    // Radial cracks with a few branches, ink under a pale edge.
    for (int i = 0; i < 14; ++i) {
      const double a = i * (2 * std::numbers::pi / 14) + rng.range(-0.15, 0.15);
      double x = cx, y = cy;
      std::vector<kit::Vec> pts{{x, y}};
      for (int k = 0; k < 6; ++k) {
        const double step = rng.range(50, 110), turn = rng.range(-0.3, 0.3);
        x += std::cos(a + turn) * step;
        y += std::sin(a + turn) * step;
        pts.push_back({x, y});
      }
      for (int pass = 0; pass < 2; ++pass) {
        g.lineStyle(pass ? 1.5 : 4, pass ? st::kWhite : st::kInk, pass ? 0.9 : 0.8);
        g.moveTo(pts[0].x, pts[0].y);
        for (const kit::Vec& p : pts) g.lineTo(p.x, p.y);
      }
      g.lineStyle();
    }
    // Rings of the impact.
    for (double r : {34.0, 80.0}) {
      g.lineStyle(3, st::kInk, 0.7);
      std::vector<kit::Vec> ring;
      for (int k = 0; k <= 12; ++k) {
        const double a = k * 2 * std::numbers::pi / 12;
        ring.push_back({cx + std::cos(a) * r * rng.range(0.85, 1.15), cy + std::sin(a) * r * rng.range(0.85, 1.15)});
      }
      g.moveTo(ring[0].x, ring[0].y);
      for (const kit::Vec& p : ring) g.lineTo(p.x, p.y);
      g.lineStyle();
    }
    ellipse(g, cx, cy, 16, 16, st::kWhite, 3, 0.6);
  }, 2);
}

// The monitor's bezel, in front of everything in the second phase: a thick
// frame whose screen is clear, on a stand.
Ref<platform::BitmapData> monitorBezel() {
  return kit::draw(2200, 1450, [](Graphics& g) {
    const uint32_t shell = mix(st::kPaperShade, st::kStone, 0.3), shellShade = mix(st::kStone, st::kStoneShade, 0.5);
    const double hx = 130, hy = 110, hw = 2200 - 260, hh = 1150;
    // The frame as four bands, then its outer and inner edges in ink.
    rect(g, 0, 0, 2200, hy, shell);
    rect(g, 0, hy + hh, 2200, 1340 - hy - hh, shell);
    rect(g, 0, hy, hx, hh, shell);
    rect(g, hx + hw, hy, 2200 - hx - hw, hh, shell);
    g.lineStyle(6, st::kInk);
    g.drawRect(3, 3, 2194, 1334);
    g.drawRect(hx, hy, hw, hh);
    g.lineStyle();
    // Shade along the bottom lip and a power light.
    rect(g, 60, hy + hh + 20, 2080, 60, shellShade);
    ellipse(g, 2050, hy + hh + 60, 14, 14, st::kUp, 3);
    poly(g, {{900, 1340}, {1300, 1340}, {1380, 1450}, {820, 1450}}, shellShade, 5);
  }, 1);
}

Ref<platform::BitmapData> drawingRoom() {
  return kit::draw(1280, 720, [](Graphics& g) {
    rect(g, 0, 0, 1280, 720, 0xDFDFDF);
    gradient(g, 0, 0, 1280, 560, 0xEDEAE4, 0xD6D2CC);
    // Dotted wallpaper.
    for (double y = 30; y < 540; y += 60)
      for (double x = std::fmod(y, 120.0); x < 1280; x += 120) ellipse(g, x, y, 5, 5, 0xC8C3BC);
    // Two easels with their drawing blocks under the captions.
    for (double x : {330.0, 794.0}) {
      line(g, x + 40, 300, x - 10, 620, 12, st::kEmberShade);
      line(g, x + 240, 300, x + 290, 620, 12, st::kEmberShade);
      line(g, x + 140, 300, x + 140, 600, 12, st::kEmberShade);
      rect(g, x, 100, 280, 220, st::kWhite, 4);
      rect(g, x + 10, 110, 260, 200, 0xF7F5F0);
      rect(g, x - 10, 318, 300, 16, st::kEmber, 3);
    }
    // Scribbles on the blocks: a sun on one, a house on the other.
    ellipse(g, 470, 200, 40, 40, st::kGold, 3);
    for (int i = 0; i < 8; ++i) {
      const double a = i * std::numbers::pi / 4;
      line(g, 470 + std::cos(a) * 52, 200 + std::sin(a) * 52, 470 + std::cos(a) * 72, 200 + std::sin(a) * 72, 5,
           st::kGoldShade);
    }
    rect(g, 890, 190, 90, 80, st::kRight, 3);
    poly(g, {{880, 192}, {935, 140}, {990, 192}}, st::kPlayerBlue, 3);
    // Floor.
    rect(g, 0, 560, 1280, 160, 0xBDB6AC);
    line(g, 0, 561, 1280, 561, 4, st::kInk);
    for (double x = 0; x < 1280; x += 128) line(g, x, 562, x + (x - 640) * 0.3, 720, 3, 0xA39B90);
  }, 2);
}

constexpr int kBarW = 600, kBarH = 30;

Ref<platform::BitmapData> barBack() {
  return kit::draw(kBarW, kBarH, [](Graphics& g) { roundRect(g, 2, 2, kBarW - 4, kBarH - 4, 12, st::kNight, 3); });
}
Ref<platform::BitmapData> barFill() {
  return kit::draw(kBarW, kBarH, [](Graphics& g) {
    roundRect(g, 2, 2, kBarW - 4, kBarH - 4, 12, st::kTealShade, 3);
    roundRect(g, 8, 6, kBarW - 16, 7, 4, st::kTeal);
  });
}

Ref<platform::BitmapData> namePlate() {
  return kit::draw(160, 40, [](Graphics& g) {
    roundRect(g, 2, 2, 156, 36, 10, st::kNightLight, 2);
    roundRect(g, 8, 7, 144, 9, 4, mix(st::kNightLight, st::kDusk, 0.6));
  });
}

}  // namespace

StageArt computer() {
  StageArt art;
  art.id = "computer";
  art.pictures = {{"stages/computer/bg", kit::Library::Default, machineRoom()},
                  {"stages/computer/phase2/bfroom", kit::Library::Default, bedroom()},
                  {"stages/computer/glass-crack", kit::Library::Shared, glassCrack()},
                  {"stages/computer/phase2/monitor", kit::Library::Default, monitorBezel()}};
  art.scene = {placed("stages/computer/bg", 0, 0)};
  return art;
}

StageArt plazmo() {
  StageArt art;
  art.id = "plazmo";
  art.pictures = {{"stages/gameplay/bg", kit::Library::Default, drawingRoom()},
                  {"stages/gameplay/hbUnderlay", kit::Library::Shared, barBack()},
                  {"stages/gameplay/hbOverlay", kit::Library::Shared, barFill()},
                  {"stages/gameplay/playerPick", kit::Library::Shared, namePlate()}};
  art.scene = {placed("stages/gameplay/bg", 0, 0)};
  art.backdrop = 0xFFDFDFDF;  // the light grey fill the stage builder generates
  return art;
}

}  // namespace stages
