// The pixel week's school backdrop, drawn at its small native size with no
// smoothing (the editor enlarges it six times): a sky, the school, the
// street in front of it and a row of blossom trees whose 19 frames sway
// and shed petals in a loop. Every layer spans the same 256-pixel width,
// the trees are drawn 1.4 times as wide when shown.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/kit/Atlas.h"
#include "tools/content/menus/Art.h"
#include "tools/content/menus/Menus.h"
#include "tools/content/menus/PixelWeek.h"

namespace menus {

namespace {

using platform::Graphics;

constexpr int kW = 256, kH = 160;
constexpr int kTreeFrames = 19, kTreeH = 150;

// Pixel art: one pixel outlines, whole-pixel boxes.
void block(Graphics& g, int x, int y, int w, int h, uint32_t rgb, bool outlined = true) {
  if (outlined) box(g, x, y, w, h, st::kInk, 0);
  box(g, x + (outlined ? 1 : 0), y + (outlined ? 1 : 0), w - (outlined ? 2 : 0), h - (outlined ? 2 : 0), rgb, 0);
}

Ref<platform::BitmapData> sky() {
  return kit::draw(kW, kH, [](Graphics& g) {
    block(g, 0, 0, kW, kH, st::kDownShade, false);
    block(g, 0, 40, kW, kH - 40, st::kDown, false);
    block(g, 0, 96, kW, kH - 96, 0x7FD3F2, false);
    block(g, 0, 124, kW, kH - 124, st::kPaper, false);
    for (auto [x, y, w] : std::array<std::array<int, 3>, 4>{{{18, 30, 44}, {96, 18, 30}, {170, 44, 52}, {226, 26, 24}}}) {
      block(g, x, y, w, 10, st::kWhite);
      block(g, x + 6, y - 6, w - 14, 8, st::kWhite);
      block(g, x + 1, y + 7, w - 2, 2, st::kPaperShade, false);
    }
  }, 1);
}

Ref<platform::BitmapData> school() {
  return kit::draw(kW, kH, [](Graphics& g) {
    // Wings and the clock tower.
    block(g, 40, 62, 176, 62, st::kPaper);
    block(g, 41, 112, 174, 11, st::kPaperShade, false);
    block(g, 108, 34, 40, 90, st::kPaper);
    const std::array<Vec, 3> roof{Vec{104, 35}, Vec{128, 16}, Vec{152, 35}};
    fill(g, roof, st::kCompanionRed, 1);
    block(g, 36, 56, 184, 8, st::kCompanionRed);
    circle(g, 128, 48, 7, st::kGold, 1);
    block(g, 127, 43, 2, 6, st::kInk, false);
    block(g, 127, 48, 5, 2, st::kInk, false);
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < 5; ++i) {
        block(g, 50 + i * 12, 72 + row * 22, 9, 12, st::kDown);
        block(g, 158 + i * 12, 72 + row * 22, 9, 12, st::kDown);
      }
    block(g, 116, 98, 24, 26, st::kEmberShade);
    block(g, 127, 99, 2, 24, st::kInk, false);
  }, 1);
}

Ref<platform::BitmapData> street() {
  return kit::draw(kW, kH, [](Graphics& g) {
    block(g, 0, 120, kW, 8, st::kMoss, false);
    block(g, 0, 126, kW, 2, st::kMossShade, false);
    block(g, 0, 128, kW, 10, st::kPaperShade, false);
    for (int x = 0; x < kW; x += 16) block(g, x, 128, 1, 10, st::kStone, false);
    block(g, 0, 138, kW, 22, st::kStone, false);
    block(g, 0, 138, kW, 2, st::kStoneShade, false);
    for (int x = 6; x < kW; x += 28) block(g, x, 148, 14, 2, st::kPaper, false);
    // A fence in front of the schoolyard.
    for (int x = 2; x < kW; x += 10) block(g, x, 108, 4, 14, st::kPaper);
    block(g, 0, 112, kW, 3, st::kPaperShade, false);
  }, 1);
}

// Frame k of the tree row: the crowns sway one or two pixels and petals
// drift down and to the left, coming back round after 19 frames.
Ref<platform::BitmapData> trees(int k) {
  return kit::draw(kW, kTreeH, [k](Graphics& g) {
    const double phase = 2 * std::numbers::pi * k / kTreeFrames;
    for (int t = 0; t < 4; ++t) {
      const int x = 20 + t * 64;
      const int sway = int(std::lround(2 * std::sin(phase + t)));
      block(g, x + 10, 52, 10, 98, st::kEmberShade);
      block(g, x + 16, 54, 3, 94, st::kEmber, false);
      // The crown: its circles ringed in ink first, then filled, lower ones in shade.
      constexpr std::array<std::array<int, 3>, 4> kCrown{{{0, 40, 18}, {30, 40, 18}, {15, 26, 20}, {15, 44, 16}}};
      for (auto [dx, dy, r] : kCrown) circle(g, x + dx + sway, dy, r + 1, st::kInk, 0);
      for (auto [dx, dy, r] : kCrown)
        circle(g, x + dx + sway, dy, r, dy > 30 ? st::kCompanionRed : st::kBlush, 0);
      circle(g, x + 15 + sway, 30, 17, st::kBlush, 0);
      circle(g, x + 2 + sway, 36, 11, st::kBlush, 0);
      circle(g, x + 28 + sway, 36, 11, st::kBlush, 0);
      block(g, x + 8 + sway, 16, 6, 4, st::kWhite, false);
    }
    for (int p = 0; p < 14; ++p) {
      const int x = (p * 37 + 11 - k * 3 + kW * 4) % kW;
      const int y = (p * 23 + 7 + k * 6) % (kTreeH - 10) + 4;
      block(g, x, y, 2, 2, p % 2 ? st::kBlush : st::kWhite, false);
    }
  }, 1);
}

// ---- the dialogue set, drawn for a 5.4-times enlargement

constexpr int kBoxW = 232, kBoxH = 126;
constexpr double kBoxCX = 116, kBoxCY = 102, kBoxHalfW = 108, kBoxHalfH = 20;

// A text box at `grow` of its full size (0..1 and a little past), moved
// right by `shake` pixels; `face`, `rim` and `shade` are its colours.
Ref<platform::BitmapData> boxFrame(double grow, int shake, uint32_t face, uint32_t rim, uint32_t shade, bool jagged) {
  return kit::draw(kBoxW, kBoxH, [=](Graphics& g) {
    const double hw = std::max(2.0, kBoxHalfW * grow), hh = std::max(2.0, kBoxHalfH * grow);
    const double cx = kBoxCX + shake;
    if (jagged) {
      // Spikes all round: an outline that steps out and in every 12 pixels.
      std::vector<Vec> edge;
      const int across = std::max(2, int(hw / 6)), down = std::max(2, int(hh / 6));
      for (int i = 0; i <= across; ++i)
        edge.push_back({cx - hw + 2 * hw * i / across, kBoxCY - hh - (i % 2 ? 5 : 0)});
      for (int i = 1; i <= down; ++i) edge.push_back({cx + hw + (i % 2 ? 5 : 0), kBoxCY - hh + 2 * hh * i / down});
      for (int i = 1; i <= across; ++i)
        edge.push_back({cx + hw - 2 * hw * i / across, kBoxCY + hh + (i % 2 ? 5 : 0)});
      for (int i = 1; i < down; ++i) edge.push_back({cx - hw - (i % 2 ? 5 : 0), kBoxCY + hh - 2 * hh * i / down});
      fill(g, edge, rim, 0);
      box(g, cx - hw + 3, kBoxCY - hh + 3, 2 * hw - 6, 2 * hh - 6, face, 0);
    } else {
      box(g, cx - hw - 1, kBoxCY - hh - 1, 2 * hw + 2, 2 * hh + 2, st::kInk, 0);
      box(g, cx - hw, kBoxCY - hh, 2 * hw, 2 * hh, rim, 0);
      box(g, cx - hw + 2, kBoxCY - hh + 2, 2 * hw - 4, 2 * hh - 4, face, 0);
    }
    box(g, cx - hw + 3, kBoxCY + hh - 6, 2 * hw - 6, 2, shade, 0);
    if (grow >= 1 && !jagged) {  // the speech tail, once the box is open
      const std::array<Vec, 3> tail{Vec{cx - 70, kBoxCY - hh - 9}, Vec{cx - 60, kBoxCY - hh + 1},
                                    Vec{cx - 76, kBoxCY - hh + 1}};
      fill(g, tail, rim, 0);
    }
  }, 1);
}

void writeBox(kit::Content& out, const pixelweek::DialogueBox& which, const std::vector<Ref<platform::BitmapData>>& frames) {
  kit::SparrowAtlas atlas;
  atlas.add(std::string(which.prefix) + " instance 1", frames);
  atlas.expect(std::string(which.prefix), int(frames.size()));
  atlas.write(out, std::string(pixelweek::kFolder) + std::string(which.key));
}

void dialogueBoxes(kit::Content& out) {
  std::vector<Ref<platform::BitmapData>> calm, angry, evil;
  for (double grow : {0.2, 0.45, 0.75, 0.95, 1.0, 1.0})
    calm.push_back(boxFrame(grow, 0, st::kWhite, st::kBlush, st::kPaperShade, false));
  constexpr std::array<std::pair<double, int>, 6> kBurst{{{0.5, 0}, {1.12, 3}, {0.94, -3}, {1.03, 2}, {1.0, 0}, {1.0, -1}}};
  for (auto [grow, shake] : kBurst) angry.push_back(boxFrame(grow, shake, st::kWhite, st::kRight, st::kPaperShade, true));
  for (int k = 0; k < 12; ++k) {
    const double grow = std::min(1.0, (k + 1) / 8.0);
    evil.push_back(boxFrame(grow, 0, st::kNight, k % 3 == 1 ? st::kRightShade : st::kRight, st::kNightLight, false));
  }
  writeBox(out, pixelweek::kCalmBox, calm);
  writeBox(out, pixelweek::kAngryBox, angry);
  writeBox(out, pixelweek::kEvilBox, evil);
}

// The pointing hand shown when a line is complete.
Ref<platform::BitmapData> hand() {
  return kit::draw(16, 12, [](Graphics& g) {
    block(g, 0, 3, 11, 6, st::kWhite);
    block(g, 9, 4, 7, 3, st::kWhite);
    block(g, 2, 8, 7, 4, st::kWhite);
    block(g, 1, 4, 9, 4, st::kWhite, false);
    block(g, 3, 8, 5, 3, st::kWhite, false);
    block(g, 2, 6, 6, 1, st::kPaperShade, false);
  }, 1);
}

// A portrait at the side it speaks from, rising into place over its four
// "enter" frames.
// The figures face right as drawn; the player's is mirrored to face the
// box from the right.
// `who` draws the bust with its chin at the height given.
void portrait(kit::Content& out, std::string_view key, std::string_view prefix,
              const std::function<void(Graphics&, double)>& who, bool right) {
  constexpr int w = 236, h = 86;
  std::vector<Ref<platform::BitmapData>> frames;
  for (int rise : {16, 7, 2, 0}) {
    auto frame = kit::draw(w, h, [&](Graphics& g) { who(g, 58.0 + rise); }, 1);
    frames.push_back(right ? kit::mirrored(*frame) : frame);
  }
  kit::SparrowAtlas atlas;
  atlas.add(std::string(prefix), frames);
  atlas.expect(std::string(prefix), 4);
  atlas.write(out, std::string(pixelweek::kFolder) + std::string(key));
}

Ref<platform::BitmapData> shadowFace() {
  return kit::draw(80, 80, [](Graphics& g) {
    circle(g, 40, 42, 34, st::kInk, 0);
    circle(g, 40, 42, 32, st::kNight, 0);
    block(g, 22, 34, 12, 6, st::kRight, false);
    block(g, 46, 34, 12, 6, st::kRight, false);
    block(g, 26, 36, 4, 2, st::kWhite, false);
    block(g, 50, 36, 4, 2, st::kWhite, false);
    block(g, 28, 56, 24, 3, st::kRightShade, false);
  }, 1);
}

// The crazy form: the shadow swells out of the dark, eyes first, then
// shudders; the last frames hold it at full size.
void crazyForm(kit::Content& out) {
  constexpr int w = 160, h = 120;
  std::vector<Ref<platform::BitmapData>> frames;
  for (int k = 0; k < 10; ++k) {
    const double grow = std::min(1.0, 0.3 + k * 0.12);
    const int shake = k >= 6 && k < 9 ? (k % 2 ? 2 : -2) : 0;
    frames.push_back(kit::draw(w, h, [=](Graphics& g) {
      const double cx = w / 2.0 + shake, cy = 70, r = 46 * grow;
      // Ragged spikes around the head, then the head and its glowing eyes.
      std::vector<Vec> spikes;
      for (int i = 0; i < 14; ++i) {
        const double a = std::numbers::pi * 2 * i / 14, reach = i % 2 ? r * 1.35 : r * 0.95;
        spikes.push_back({cx + std::cos(a) * reach, cy + std::sin(a) * reach * 0.8});
      }
      fill(g, spikes, st::kNightLight, 1);
      circle(g, cx, cy, r, st::kInk, 0);
      circle(g, cx, cy, r - 2, st::kNight, 0);
      if (k >= 1) {
        block(g, int(cx - r * 0.5), int(cy - r * 0.2), std::max(2, int(r * 0.3)), std::max(2, int(r * 0.16)), st::kRight, false);
        block(g, int(cx + r * 0.2), int(cy - r * 0.2), std::max(2, int(r * 0.3)), std::max(2, int(r * 0.16)), st::kRight, false);
      }
      if (k >= 4) block(g, int(cx - r * 0.4), int(cy + r * 0.35), std::max(2, int(r * 0.8)), 3, st::kRightShade, false);
    }, 1));
  }
  kit::SparrowAtlas atlas;
  atlas.add(std::string(pixelweek::kCrazyFormPrefix), frames);
  atlas.expect(std::string(pixelweek::kCrazyFormPrefix), int(frames.size()));
  atlas.write(out, std::string(pixelweek::kFolder) + std::string(pixelweek::kCrazyForm));
}

}  // namespace

void makePixelWeek(kit::Content& out) {
  const std::string folder(pixelweek::kFolder);
  Sheet sheet(out, "pixel_week");
  for (auto& [name, picture] : std::vector<std::pair<std::string, Ref<platform::BitmapData>>>{
           {"sky", sky()}, {"school", school()}, {"street", street()}}) {
    out.writePng(kit::imagePath(folder + name), *picture);
    sheet.show(folder + name, kit::enlarged(*picture, 2));
  }
  kit::PackerAtlas row;
  for (int k = 0; k < kTreeFrames; ++k) {
    auto frame = trees(k);
    if (k == 0) sheet.show(folder + "trees", kit::enlarged(*frame, 2));
    row.add("trees_" + std::to_string(k), frame);
  }
  row.write(out, folder + "trees");

  dialogueBoxes(out);
  const auto pointer = hand(), face = shadowFace();
  out.writePng(kit::imagePath(folder + std::string(pixelweek::kHand)), *pointer);
  out.writePng(kit::imagePath(folder + std::string(pixelweek::kFace)), *face);
  sheet.show(folder + std::string(pixelweek::kHand), kit::enlarged(*pointer, 4));
  sheet.show(folder + std::string(pixelweek::kFace), kit::enlarged(*face, 2));
  // The player as the cast draws him; the rival is the pixel week's own.
  const Person rival{st::kRivalPurple, st::kRivalPurpleShade, st::kNightLight, st::kNight,
                     st::kSkin,        st::kSkinShade,        3,               false,
                     false};
  portrait(out, pixelweek::kPlayerPortrait, pixelweek::kPlayerPortraitEnter,
           [](Graphics& g, double chinY) { castBust(g, "bf", 60, chinY, 22, 56); }, true);
  portrait(out, pixelweek::kRivalPortrait, pixelweek::kRivalPortraitEnter,
           [&](Graphics& g, double chinY) { bust(g, rival, 60, chinY, 25); }, false);
  crazyForm(out);
}

}  // namespace menus
