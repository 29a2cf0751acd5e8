// The title screen's pictures and its layout file, and the loading-state
// picture. The logo bumps on every beat ("logo bumpin": a quick swell that
// settles); the companion sits on a speaker and sways her head, left on the
// frames 30, 0..14 and right on 15..29 ("gfDance", 31 frames); the prompt
// breathes while it waits and flashes once pressed. Animated pieces are
// drawn once, supersampled, and placed again for each frame.

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/menus/Art.h"
#include "tools/content/menus/Menus.h"

namespace menus {

namespace {

using platform::Graphics;

constexpr int kLogoW = 680, kLogoH = 430;
constexpr int kDancerW = 400, kDancerH = 460;
constexpr int kPromptW = 900, kPromptH = 96;
constexpr double kNeckX = 200, kNeckY = 196;

Ref<platform::BitmapData> logoPicture() {
  constexpr int w = 620, h = 390;
  Scene s;
  Graphics& g = s.layer();
  const std::array<Vec, 8> banner{Vec{20, 150}, Vec{310, 118}, Vec{600, 150}, Vec{590, 250},
                                  Vec{600, 350}, Vec{310, 318}, Vec{20, 350},  Vec{30, 250}};
  fill(g, banner, st::kRivalPurple, st::kOutlineCharacter, true);
  const std::array<Vec, 6> shade{Vec{40, 300}, Vec{310, 290}, Vec{585, 300},
                                 Vec{598, 345}, Vec{310, 316}, Vec{22, 345}};
  fill(g, shade, st::kRivalPurpleShade, 0, true);
  circle(g, 310, 86, 82, st::kGold, 0, 0.3);
  songEmblem(g, "brass-lantern", 310, 80, 150);
  // Direction arrows flanking the lantern.
  for (int side = 0; side < 2; ++side) {
    const double cx = side ? 470 : 150, dir = side ? 1 : -1;
    const std::array<Vec, 7> arrow{Vec{cx + dir * 40, 84},  Vec{cx, 44},       Vec{cx, 68}, Vec{cx - dir * 34, 68},
                                   Vec{cx - dir * 34, 100}, Vec{cx, 100},       Vec{cx, 124}};
    fill(g, arrow, side ? st::kRight : st::kLeft, st::kOutlineProp);
  }
  s.text("BRINDLECAST", w / 2.0, 158, 62, st::kGold, 5, Align::Center);
  s.text("TAVREL", w / 2.0, 222, 84, st::kWhite, 6, Align::Center);
  return s.render(w, h, kArtSupersample);
}

void logoAtlas(kit::Content& out) {
  const auto logo = logoPicture();
  std::vector<Ref<platform::BitmapData>> frames;
  for (int i = 0; i < 8; ++i) {
    const double settle = 1 - i / 7.0;
    const double scale = 1 + 0.07 * settle * settle;
    frames.push_back(compose(kLogoW, kLogoH, {{logo, kLogoW / 2.0, kLogoH / 2.0, logo->width() / 2.0,
                                                logo->height() / 2.0, 0, scale}}));
  }
  kit::SparrowAtlas atlas;
  atlas.add("logo bumpin", frames);
  atlas.expect("logo bumpin", 8);
  atlas.write(out, "logoBumpin");
}

// A speaker cone of radius r: rim, cone and dust cap.
void cone(Graphics& g, double cx, double cy, double r, double outline) {
  circle(g, cx, cy, r, st::kStone, outline);
  circle(g, cx, cy, r * 0.62, st::kStoneShade, outline * 0.7);
  circle(g, cx, cy, r * 0.22, st::kNight, 0);
}

// The dancer in three pieces, each drawn in the dancer's own coordinates
// into the band of rows it covers (so that little empty canvas is
// supersampled): the speaker she sits on, her body, and her head (turned
// about the neck).
struct Band {
  Ref<platform::BitmapData> picture;
  double top;
};
Band band(double top, int rows, const kit::Paint& paint) {
  auto shape = make<platform::Shape>();
  paint(shape->graphics());
  shape->setY(-top);
  auto holder = make<platform::Sprite>();
  holder->addChild(shape);
  return {kit::draw(kDancerW, rows, *holder, kArtSupersample), top};
}

Band speaker() {
  return band(290, 170, [](Graphics& g) {
    panel(g, 60, 300, 280, 150, st::kNightLight, st::kNight, st::kOutlineCharacter, 12);
    for (double cx : {130.0, 270.0}) cone(g, cx, 375, 48, st::kOutlineProp);
    box(g, 180, 318, 40, 10, st::kGold, st::kOutlineSmall, 4);
  });
}

Band dancerBody() {
  return band(170, 270, [](Graphics& g) {
    // Legs over the speaker's front, shoes on the floor line.
    for (double x : {166.0, 222.0}) {
      box(g, x, 296, 30, 120, st::kSkin, st::kOutlineCharacter, 12);
      box(g, x - 6, 404, 44, 24, st::kNight, st::kOutlineCharacter, 10);
    }
    // The dress.
    const std::array<Vec, 6> dress{Vec{172, 200}, Vec{228, 200}, Vec{250, 260},
                                   Vec{272, 318}, Vec{128, 318}, Vec{150, 260}};
    fill(g, dress, st::kCompanionRed, st::kOutlineCharacter, true);
    const std::array<Vec, 4> fold{Vec{214, 226}, Vec{244, 270}, Vec{262, 312}, Vec{226, 312}};
    fill(g, fold, st::kCompanionRedShade, 0, true);
    // Arms resting on the knees.
    for (int side = 0; side < 2; ++side) {
      const double dir = side ? 1 : -1;
      g.lineStyle(26, st::kInk, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND);
      g.moveTo(kNeckX + dir * 30, 214);
      g.curveTo(kNeckX + dir * 62, 258, kNeckX + dir * 40, 300);
      g.lineStyle(18, st::kSkin, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND);
      g.moveTo(kNeckX + dir * 30, 214);
      g.curveTo(kNeckX + dir * 62, 258, kNeckX + dir * 40, 300);
      g.lineStyle();
    }
    box(g, kNeckX - 12, 180, 24, 26, st::kSkinShade, st::kOutlineProp, 6);
  });
}

Band dancerHead() {
  return band(40, 200, [](Graphics& g) {
    const double cx = kNeckX, cy = 140, r = 56;
    // Hair behind: a long fall to the shoulders.
    const std::array<Vec, 6> back{Vec{cx - r * 1.1, cy - r * 0.3}, Vec{cx - r * 1.35, cy + r * 1.25},
                                  Vec{cx - r * 0.5, cy + r * 1.2},  Vec{cx + r * 0.5, cy + r * 1.2},
                                  Vec{cx + r * 1.35, cy + r * 1.25}, Vec{cx + r * 1.1, cy - r * 0.3}};
    fill(g, back, st::kCompanionRedShade, st::kOutlineCharacter, true);
    ellipse(g, cx - r, cy - r, r * 2, r * 2, st::kSkin, st::kOutlineCharacter);
    for (double side : {-1.0, 1.0}) {
      ellipse(g, cx + side * r * 0.38 - 9, cy - 8, 18, 26, st::kInk, 0);
      circle(g, cx + side * r * 0.38 + 3, cy - 4, 4, st::kWhite, 0);
      circle(g, cx + side * r * 0.6, cy + r * 0.35, 9, st::kBlush, 0, 0.7);
    }
    g.lineStyle(st::kOutlineProp, st::kInk, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND);
    g.moveTo(cx - 14, cy + 24);
    g.curveTo(cx, cy + 38, cx + 14, cy + 24);
    g.lineStyle();
    // Fringe and a gold bow.
    const std::array<Vec, 7> fringe{Vec{cx - r * 1.1, cy + r * 0.2}, Vec{cx - r * 1.05, cy - r * 0.9},
                                    Vec{cx - r * 0.2, cy - r * 1.25}, Vec{cx + r * 0.8, cy - r * 1.0},
                                    Vec{cx + r * 1.12, cy + r * 0.1}, Vec{cx + r * 0.5, cy - r * 0.5},
                                    Vec{cx - r * 0.5, cy - r * 0.35}};
    fill(g, fringe, st::kCompanionRed, st::kOutlineCharacter, true);
    const std::array<Vec, 4> bowLeft{Vec{cx + 30, cy - 62}, Vec{cx + 6, cy - 84}, Vec{cx + 4, cy - 50},
                                     Vec{cx + 30, cy - 60}};
    fill(g, bowLeft, st::kGold, st::kOutlineProp);
    const std::array<Vec, 4> bowRight{Vec{cx + 32, cy - 62}, Vec{cx + 60, cy - 80}, Vec{cx + 62, cy - 46},
                                      Vec{cx + 32, cy - 60}};
    fill(g, bowRight, st::kGold, st::kOutlineProp);
    circle(g, cx + 31, cy - 61, 7, st::kGoldShade, st::kOutlineSmall);
  });
}

void dancerAtlas(kit::Content& out) {
  const auto seat = speaker(), body = dancerBody(), head = dancerHead();
  // Frame k: 0..14 lean left and back, 15..29 lean right and back, 30 at
  // rest; the head dips at the middle of each lean.
  // A lean's frames mirror in time (k and 14 - k show one pose), so each
  // pose is placed once and shared.
  std::vector<Ref<platform::BitmapData>> frames(31);
  for (int k = 0; k <= 30; ++k) {
    const int phase = k % 15, twin = k - phase + (14 - phase);
    if (k < 30 && twin < k) {
      frames[size_t(k)] = frames[size_t(twin)];
      continue;
    }
    double lean = 0, dip = 0;
    if (k < 30) {
      const double t = phase / 14.0;
      lean = (k < 15 ? -1 : 1) * std::sin(std::numbers::pi * t);
      dip = std::sin(std::numbers::pi * t);
    }
    frames[size_t(k)] = compose(kDancerW, kDancerH,
                                {{seat.picture, 0, seat.top, 0, 0},
                                 {body.picture, 0, body.top + dip * 4, 0, 0},
                                 {head.picture, kNeckX + lean * 10, kNeckY + dip * 10, kNeckX, kNeckY - head.top,
                                  lean * 14}});
  }
  kit::SparrowAtlas atlas;
  atlas.add("gfDance", frames);
  atlas.expect("gfDance", 31);
  atlas.write(out, "gfDanceTitle");
}

Ref<platform::BitmapData> prompt(uint32_t fill, uint32_t glow) {
  Scene s;
  Graphics& g = s.layer();
  if (glow) box(g, 40, 14, kPromptW - 80, kPromptH - 28, glow, 0, 34, 0.35);
  s.text("PRESS ENTER TO BEGIN", kPromptW / 2.0, 18, 50, fill, 5, Align::Center);
  return s.render(kPromptW, kPromptH, 2);
}

void promptAtlas(kit::Content& out) {
  kit::SparrowAtlas atlas;
  const auto white = prompt(st::kWhite, 0), paper = prompt(st::kPaper, 0);
  atlas.add("Press Enter to Begin", {white, white, paper, prompt(st::kPaperShade, 0), paper});
  atlas.add("ENTER PRESSED", {prompt(st::kWhite, st::kDown), prompt(st::kDown, st::kWhite)});
  atlas.expect("Press Enter to Begin", 5);
  atlas.expect("ENTER PRESSED", 2);
  atlas.write(out, "titleEnter");
}

// The web portal's logo for the intro: an ink drop with a sprout.
Ref<platform::BitmapData> portalLogo() {
  Scene s;
  Graphics& g = s.layer();
  const std::array<Vec, 6> drop{Vec{80, 20},  Vec{120, 90},  Vec{128, 130},
                                Vec{80, 176}, Vec{32, 130},  Vec{40, 90}};
  fill(g, drop, st::kDown, st::kOutlineCharacter, true);
  circle(g, 66, 110, 10, st::kWhite, 0, 0.7);
  const std::array<Vec, 4> leaf{Vec{82, 120}, Vec{118, 84}, Vec{130, 104}, Vec{90, 132}};
  fill(g, leaf, st::kUp, st::kOutlineProp, true);
  stroke(g, {80, 160}, {86, 124}, 5);
  const double width = s.text("inkgrove", 150, 46, 84, st::kPaper, 5);
  return s.render(int(150 + width + 12), 200);
}

// The loading-state picture: a boombox that grins while the bar fills.
Ref<platform::BitmapData> loadingPicture() {
  constexpr int w = 940, h = 600;
  Scene s;
  Graphics& g = s.layer();
  g.lineStyle(16, st::kInk, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND);
  g.moveTo(330, 170);
  g.curveTo(470, 40, 610, 170);
  g.lineStyle();
  panel(g, 170, 150, 600, 330, st::kRivalPurple, st::kRivalPurpleShade, st::kOutlineCharacter, 40);
  for (double cx : {300.0, 640.0}) cone(g, cx, 320, 100, st::kOutlineCharacter);
  box(g, 400, 200, 140, 100, st::kPaper, st::kOutlineProp, 14);
  for (double cx : {440.0, 500.0}) ellipse(g, cx - 10, 225, 20, 30, st::kInk, 0);
  g.lineStyle(st::kOutlineProp * 1.5, st::kInk, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND);
  g.moveTo(440, 270);
  g.curveTo(470, 292, 500, 270);
  g.lineStyle();
  for (int i = 0; i < 3; ++i) box(g, 412 + i * 42.0, 330, 32, 20, i == 1 ? st::kGold : st::kNightLight, st::kOutlineSmall, 5);
  for (double x : {260.0, 620.0}) box(g, x, 470, 60, 50, st::kNight, st::kOutlineProp, 12);
  s.text("LOADING...", w / 2.0, 524, 56, st::kWhite, 5, Align::Center);
  return s.render(w, h, 2);
}

}  // namespace

void makeTitle(kit::Content& out) {
  logoAtlas(out);
  dancerAtlas(out);
  promptAtlas(out);
  {
    Sheet sheet(out, "title");
    sheet.put("inkgrove_logo", portalLogo());
    sheet.put("brossel", loadingPicture());
  }
  // Where the title places its sprites on the 1280 × 720 screen, and the
  // menu music's tempo, which the logo and the dancer follow.
  out.writeText("assets/images/gfDanceTitle.json",
                "{\n"
                "\t\"titlex\": 20,\n"
                "\t\"titley\": 24,\n"
                "\t\"startx\": 190,\n"
                "\t\"starty\": 596,\n"
                "\t\"gfx\": 820,\n"
                "\t\"gfy\": 116,\n"
                "\t\"backgroundSprite\": \"\",\n"
                "\t\"bpm\": 104\n"
                "}\n");
}

}  // namespace menus
