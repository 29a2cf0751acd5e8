// The title screen's pictures and its layout file, and the loading-state
// picture. The logo bumps on every beat ("logo bumpin": a quick swell that
// settles); the companion, drawn by the cast, sits on her speaker and
// dances her stage dance, left on the frames 30, 0..14 and right on 15..29
// ("gfDance", 31 frames); the prompt breathes while it waits and flashes
// once pressed. Animated pieces are drawn once, supersampled, and placed
// again for each frame.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/characters/Cast.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/menus/Art.h"
#include "tools/content/menus/Menus.h"

namespace menus {

namespace {

using platform::Graphics;

constexpr int kLogoW = 680, kLogoH = 430;
constexpr int kDancerW = 400, kDancerH = 460;
constexpr int kPromptW = 900, kPromptH = 96;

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

// The companion as the cast draws her, on her speaker: her own dance, the
// left sway on frames 0..14 and the right on 15..29, and her rest pose on
// frame 30; each picture is her stage frame enlarged onto the title's frame,
// her speaker standing on its bottom edge.
void dancerAtlas(kit::Content& out) {
  const std::vector<characters::Character> cast = characters::cast();
  const characters::Character* gf = nullptr;
  for (const characters::Character& c : cast)
    if (c.id == "gf") gf = &c;
  const characters::Animation* dance = nullptr;
  if (gf)
    for (const characters::Animation& a : gf->animations)
      if (a.anim == "danceLeft") dance = &a;
  if (!gf || !dance || dance->frames.size() < 30) {
    out.fail("title: the cast has no companion with a 30-frame dance");
    return;
  }
  characters::PoseCache cache(*gf);
  const double scale = std::min(double(kDancerW) / gf->canvas.width, (kDancerH - 4.0) / gf->canvas.ground);
  const double x = (kDancerW - gf->canvas.width * scale) / 2, y = kDancerH - 2 - gf->canvas.ground * scale;
  std::vector<Ref<platform::BitmapData>> frames;
  for (int k = 0; k <= 30; ++k) {
    const characters::Pose& pose = k < 30 ? dance->frames[size_t(k)] : gf->iconPose;
    frames.push_back(compose(kDancerW, kDancerH, {{cache.get(pose, 0), x, y, 0, 0, 0, scale}}));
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
