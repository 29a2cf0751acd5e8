// The story menu's pictures. The week backdrop fills the band the menu
// draws at y 56, 1280 × 386, with the three menu characters standing on its
// floor near x 320, 640 and 960. The difficulty names sit in a 308-pixel
// slot between the arrows (the right arrow 376 pixels right of the left
// one); week titles are centred under the band and flash cyan when chosen,
// so they are drawn light.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/menus/Art.h"
#include "tools/content/menus/Menus.h"

namespace menus {

namespace {

using platform::Graphics;

constexpr int kArrowW = 56, kArrowH = 84;

// A difficulty arrow pointing left; pushed, it is pressed in: smaller and
// in its shade colour.
Ref<platform::BitmapData> arrowFrame(bool pushed) {
  return kit::draw(kArrowW, kArrowH, [&](Graphics& g) {
    const double inset = pushed ? 6 : 2;
    const double w = kArrowW - 2 * inset, h = kArrowH - 2 * inset;
    const std::array<Vec, 3> body{Vec{inset + 2, kArrowH / 2.0}, Vec{inset + w, inset}, Vec{inset + w, inset + h}};
    fill(g, body, pushed ? st::kDownShade : st::kDown, st::kOutlineProp);
    if (!pushed) {
      const std::array<Vec, 3> light{Vec{inset + 10, kArrowH / 2.0 - 2}, Vec{inset + w - 5, inset + 9},
                                     Vec{inset + w - 5, kArrowH / 2.0 - 2}};
      fill(g, light, st::kWhite, 0, false, 0.45);
    }
  });
}

Ref<platform::BitmapData> lockFrame() {
  return kit::draw(52, 64, [](Graphics& g) {
    // The shackle: a wide ink stroke under a narrower steel one.
    for (auto [width, rgb] : {std::pair{st::kOutlineProp * 3, st::kInk}, std::pair{st::kOutlineProp * 1.4, st::kStone}}) {
      g.lineStyle(width, rgb);
      g.moveTo(14, 30);
      g.lineTo(14, 18);
      g.curveTo(14, 5, 26, 5);
      g.curveTo(38, 5, 38, 18);
      g.lineTo(38, 30);
    }
    g.lineStyle();
    panel(g, 4, 26, 44, 34, st::kGold, st::kGoldShade, st::kOutlineProp, 6);
    circle(g, 26, 39, 5, st::kInk, 0);
    box(g, 24, 40, 4, 11, st::kInk, 0, 2);
  });
}

void campaignAtlas(kit::Content& out) {
  kit::SparrowAtlas atlas;
  atlas.add("lock", {lockFrame()});
  const auto idle = arrowFrame(false), pushed = arrowFrame(true);
  atlas.add("arrow left", {idle});
  atlas.add("arrow push left", {pushed});
  atlas.add("arrow right", {kit::mirrored(*idle)});
  atlas.add("arrow push right", {kit::mirrored(*pushed)});
  for (const char* prefix : {"lock", "arrow left", "arrow push left", "arrow right", "arrow push right"})
    atlas.expect(prefix, 1);
  atlas.write(out, "campaign_menu_UI_assets");
}

// A word in big outlined letters on a picture just large enough for it.
Ref<platform::BitmapData> word(std::string_view text, double size, uint32_t fill, double outline) {
  const double pad = outline + 6;
  const double width = textWidth(text, size);
  Scene s;
  s.text(text, pad, pad, size, fill, outline);
  return s.render(int(width + 2 * pad + 0.5), int(size * 1.25 + 2 * pad + 0.5));
}

// A difficulty's name, centred in a picture as wide as the slot.
Ref<platform::BitmapData> difficulty(std::string_view name, uint32_t fill) {
  Scene s;
  s.text(name, 154, 8, 58, fill, 5, Align::Center);
  return s.render(308, 88);
}

// A week's title, at most `kMaxTitleWidth` wide: the menu centres it and
// stands the difficulty arrows after it (10 + 376 + 56 pixels), so a wider
// title pushes the right arrow off the 1280-pixel screen. A long name is
// drawn smaller instead.
constexpr double kMaxTitleWidth = 384;
Ref<platform::BitmapData> weekTitle(std::string_view name, uint32_t fill) {
  constexpr double kSize = 64, kOutline = 5, kPad = kOutline + 6;
  const double room = kMaxTitleWidth - 2 * kPad - 2;
  const double width = textWidth(name, kSize);
  return word(name, width > room ? kSize * room / width : kSize, fill, kOutline);
}

Ref<platform::BitmapData> tracksLabel() {
  Scene s;
  Graphics& g = s.layer();
  circle(g, 24, 40, 11, st::kCompanionRed, st::kOutlineSmall);
  stroke(g, {34, 40}, {34, 10}, 4);
  stroke(g, {34, 10}, {46, 18}, 4);
  s.text("TRACKS", 54, 6, 44, st::kBlush, 4);
  return s.render(260, 70);
}

// The stage behind the week's characters: curtains, a valance, three lit
// spots on a plank floor.
Ref<platform::BitmapData> stageBackdrop() {
  constexpr int w = 1280, h = 386;
  return kit::draw(
      w, h,
      [&](Graphics& g) {
        box(g, 0, 0, w, h, st::kRivalPurpleShade, 0);
        for (int i = 0; i < 16; ++i) box(g, i * 80.0 + 20, 40, 40, 260, st::kRivalPurple, 0);
        // Floor: planks in two tones, its front edge in shade.
        box(g, 0, 290, w, h - 290, st::kEmber, 0);
        for (int i = 0; i < 12; ++i) box(g, i * 116.0 + (i % 2) * 30, 312 + (i % 3) * 22, 70, 4, st::kEmberShade, 0);
        box(g, 0, 286, w, 8, st::kInk, 0);
        box(g, 0, h - 14, w, 14, st::kEmberShade, 0);
        for (double cx : {320.0, 640.0, 960.0}) {
          const std::array<Vec, 4> beam{Vec{cx - 40, 30}, Vec{cx + 40, 30}, Vec{cx + 150, 340}, Vec{cx - 150, 340}};
          fill(g, beam, st::kGold, 0, false, 0.16);
          ellipse(g, cx - 150, 318, 300, 44, st::kGold, 0);
          ellipse(g, cx - 120, 324, 240, 32, 0xF7CC6A, 0);
        }
        // Curtains with folds, pulled to the sides.
        for (int side = 0; side < 2; ++side) {
          const double x0 = side ? w : 0, dir = side ? -1 : 1;
          const std::array<Vec, 5> curtain{Vec{x0, 0}, Vec{x0 + dir * 190, 0}, Vec{x0 + dir * 120, 180},
                                           Vec{x0 + dir * 150, h}, Vec{x0, h}};
          fill(g, curtain, st::kCompanionRed, st::kOutlineProp);
          for (int k = 0; k < 3; ++k) {
            const double fx = x0 + dir * (30 + k * 40);
            const std::array<Vec, 4> fold{Vec{fx, 0}, Vec{fx + dir * 14, 0}, Vec{fx + dir * 10, double(h)},
                                          Vec{fx - dir * 4, double(h)}};
            fill(g, fold, st::kCompanionRedShade, 0);
          }
          circle(g, x0 + dir * 128, 190, 12, st::kGold, st::kOutlineSmall);
        }
        // The valance with its gold trim and scallops.
        box(g, 0, 0, w, 34, st::kCompanionRedShade, 0);
        for (int i = 0; i < 20; ++i) circle(g, i * 68.0 + 34, 34, 34, st::kCompanionRedShade, 0);
        box(g, 0, 0, w, 10, st::kGold, 0);
        box(g, 0, 10, w, 3, st::kGoldShade, 0);
      },
      2);
}

}  // namespace

void makeStoryMenu(kit::Content& out) {
  campaignAtlas(out);
  Sheet sheet(out, "story_menu");
  sheet.put("Menu_Tracks", tracksLabel());
  sheet.put("menubackgrounds/menu_stage", stageBackdrop());
  sheet.put("menudifficulties/easy", difficulty("EASY", st::kUp));
  sheet.put("menudifficulties/normal", difficulty("NORMAL", st::kGold));
  sheet.put("menudifficulties/hard", difficulty("HARD", st::kRight));
  const std::array<uint32_t, 2> titleColours{st::kGold, st::kDown};
  for (size_t i = 0; i < kit::catalogue::kWeeks.size(); ++i) {
    const auto& week = kit::catalogue::kWeeks[i];
    sheet.put("storymenu/" + std::string(week.file), weekTitle(week.storyName, titleColours[i % 2]));
  }
}

}  // namespace menus
