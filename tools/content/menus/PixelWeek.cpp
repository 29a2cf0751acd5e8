// The pixel week's school backdrop, drawn at its small native size with no
// smoothing (the editor enlarges it six times): a sky, the school, the
// street in front of it and a row of blossom trees whose 19 frames sway
// and shed petals in a loop. Every layer spans the same 256-pixel width,
// the trees are drawn 1.4 times as wide when shown.

#include <array>
#include <cmath>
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
}

}  // namespace menus
