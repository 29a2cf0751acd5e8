// The void stage: a puppet theatre glowing in the dark, three marionettes
// dancing on its boards on strings that rise out of sight to the
// puppeteer's hands, and the animated overlay (a failing lamp that
// flickers over the view).

#include <cmath>

#include "tools/content/kit/Atlas.h"
#include "tools/content/stageprops/Figure.h"
#include "tools/content/stageprops/PropKeys.h"
#include "tools/content/stageprops/Scenes.h"
#include "tools/content/stages/StageKeys.h"

namespace props {

namespace {

using kit::Library;
using Bitmap = Ref<platform::BitmapData>;

constexpr int kPuppetW = 720, kPuppetH = 540;

// The theatre around the marionettes: its opening from x 60 to 660 and
// y 70 (under the valance) to its boards at y 470.
constexpr double kBoards = 470;

void theatreBack(Graphics& g) {
  rect(g, 40, 20, 640, kBoards - 20, st::kNight, 0);
  rect(g, 40, 20, 640, 160, st::kInk, 0, 0.5);
  // A spotlight from above onto the boards.
  poly(g, {{300, 20}, {420, 20}, {640, kBoards}, {80, kBoards}}, st::kGold, 0, false, 0.1);
  ellipse(g, 360, kBoards - 6, 250, 26, st::kGold, 0, 0.3);
}

void theatreFront(Graphics& g) {
  // Curtains drawn back to both sides, each with its folds.
  for (int side : {-1, 1}) {
    const double edge = side < 0 ? 40 : 680, inner = side < 0 ? 130 : 590, tie = side < 0 ? 100 : 620;
    poly(g, {{edge, 20}, {inner, 20}, {tie, 250}, {inner - side * 10, kBoards}, {edge, kBoards}}, st::kCompanionRed,
         st::kOutlineProp, true);
    for (int k = 1; k <= 2; ++k) {
      const double x = edge + (inner - edge) * k / 3.0;
      line(g, {{x, 30}, {x + (tie - inner) * 0.4, 250}, {x, kBoards - 10}}, 4, st::kCompanionRedShade);
    }
    circle(g, tie - side * 6, 250, 10, st::kGold, st::kOutlineSmall);
  }
  // The valance: scallops along its lower edge.
  rect(g, 30, 10, 660, 52, st::kCompanionRedShade, st::kOutlineProp);
  for (double x = 55; x < 690; x += 50) circle(g, x, 62, 25, st::kCompanionRed, st::kOutlineProp);
  rect(g, 32, 12, 656, 48, st::kCompanionRedShade, 0);
  rect(g, 30, 44, 660, 8, st::kGold, 0);
  // The proscenium: a dark wooden frame with gold trim.
  rect(g, 0, 0, 720, 14, st::kEmberShade, st::kOutlineProp);
  rect(g, 0, 0, 32, 540, st::kEmberShade, st::kOutlineProp);
  rect(g, 688, 0, 32, 540, st::kEmberShade, st::kOutlineProp);
  line(g, {{16, 20}, {16, 530}}, 4, st::kGold);
  line(g, {{704, 20}, {704, 530}}, 4, st::kGold);
  // The boards, their front face and the footlights.
  rect(g, 20, kBoards, 680, 24, st::kEmber, st::kOutlineProp);
  rect(g, 20, kBoards + 24, 680, 46, st::kEmberShade, st::kOutlineProp);
  for (double x = 110; x < 640; x += 125) {
    circle(g, x, kBoards + 4, 26, st::kGold, 0, 0.3);
    ellipse(g, x, kBoards + 2, 14, 9, st::kGold, st::kOutlineSmall);
  }
}

Bitmap puppetFrame(int frame, int frames) {
  return kit::draw(kPuppetW, kPuppetH, [&](Graphics& g) {
    theatreBack(g);
    const double ph = 2 * kPi * frame / frames;
    const uint32_t clothes[] = {st::kLeft, st::kDown, st::kRight};
    const uint32_t shades[] = {st::kLeftShade, st::kDownShade, st::kRightShade};
    for (int k = 0; k < 3; ++k) {
      // Each puppet is half a beat behind the one before.
      const double q = ph + k * kPi * 2 / 3;
      const double bob = std::abs(std::sin(q)) * 22;
      Look l;
      l.height = 220;
      l.puppet = true;
      l.skin = mix(st::kGold, st::kPaper, 0.55);
      l.skinShade = mix(st::kGoldShade, st::kPaper, 0.3);
      l.hands = l.skin;
      l.top = clothes[k];
      l.topShade = shades[k];
      l.legs = shades[k];
      l.legsShade = mix(shades[k], st::kInk, 0.3);
      l.shoes = st::kNight;
      l.headwear = k == 1 ? Headwear::LongHair : Headwear::ShortHair;
      l.hair = k == 1 ? st::kEmberShade : st::kNight;
      l.hairShade = mix(l.hair, st::kInk, 0.3);
      l.dress = k == 1;
      l.limbWidth = 0.06;
      const double cx = 185 + k * 175;
      const double floor = kBoards - 4 - bob;
      Pose p;
      p.face = 0;
      p.hip = {cx, hipAbove(l, floor)};
      p.lean = 0.12 * std::sin(q);
      p.headTilt = 0.2 * std::sin(q + 0.5);
      p.backArm[0] = -1.9 - 0.7 * std::sin(q);  // arms pulled up by the strings
      p.backArm[1] = 0.6;
      p.frontArm[0] = 1.9 - 0.7 * std::sin(q);
      p.frontArm[1] = -0.6;
      p.backLeg[0] = -0.15 - 0.35 * std::max(0.0, std::sin(q));
      p.backLeg[1] = 0.6 * std::max(0.0, std::sin(q));
      p.frontLeg[0] = 0.15 + 0.35 * std::max(0.0, -std::sin(q));
      p.frontLeg[1] = -0.6 * std::max(0.0, -std::sin(q));
      p.expression = Face::Grin;
      // The control bar over the puppet, tilting with the dance, the strings
      // to the head and both hands, and the bar's own string rising out of
      // sight to the hand that works it.
      const double barY = 110, tilt = 24 * std::sin(q);
      const Vec barL{cx - 75, barY + tilt}, barR{cx + 75, barY - tilt};
      const Vec head = headOf(l, p);
      line(g, {{cx, barY - 22}, {cx + 10 * std::sin(q), 0}}, 2, st::kPaperShade, 0.9);
      for (Vec to : {head, handOf(l, p, false), handOf(l, p, true)}) {
        const Vec from = to.x < cx - 20 ? barL : to.x > cx + 20 ? barR : lerp(barL, barR, 0.5);
        line(g, {from, to}, 2, st::kPaperShade, 0.9);
      }
      drawFigure(g, l, p);
      limb(g, {barL, barR}, 12, st::kGoldShade, st::kOutlineProp);
      limb(g, {lerp(barL, barR, 0.5), {cx, barY - 22}}, 10, st::kGoldShade, st::kOutlineProp);
    }
    theatreFront(g);
  }, 2);
}

// A bare bulb swinging at the top of the view, its light cone flickering,
// the corners sunk in dark.
Bitmap flickerFrame(int frame) {
  static constexpr double kLevels[] = {1.0, 0.85, 0.2, 0.95, 0.0, 0.7, 1.0, 0.4};
  const double level = kLevels[frame % 8];
  return kit::draw(1280, 720, [&](Graphics& g) {
    const double swing = 0.12 * std::sin(2 * kPi * frame / 8);
    const Vec top{640, -10};
    const Vec bulb = reach(top, swing, 130);
    // Dark corners, heavier while the bulb is out: each a wedge from the
    // corner with a rounded inner edge.
    const double dark = 0.55 + 0.35 * (1 - level);
    g.lineStyle();
    for (int sx : {0, 1})
      for (int sy : {0, 1}) {
        const double cx = sx ? 1300 : -20, cy = sy ? 740 : -20;
        const double ex = sx ? 1300 - 520 : 500, ey = sy ? 740 - 380 : 360;
        g.beginFill(st::kInk, dark);
        g.moveTo(cx, cy);
        g.lineTo(ex, cy);
        g.curveTo(sx ? 1300 - 300 : 280, sy ? 740 - 260 : 240, cx, ey);
        g.lineTo(cx, cy);
        g.endFill();
      }
    if (level > 0.1) {
      poly(g, {{bulb.x - 20, bulb.y}, {bulb.x + 20, bulb.y}, {bulb.x + 420, 740}, {bulb.x - 420, 740}}, st::kGold, 0,
           false, 0.16 * level);
      circle(g, bulb.x, bulb.y + 16, 70 * level + 10, st::kGold, 0, 0.25 * level);
    }
    line(g, {top, bulb}, 5, st::kInk);
    roundRect(g, bulb.x - 12, bulb.y - 8, 24, 20, 3, st::kStoneShade, st::kOutlineSmall);
    circle(g, bulb.x, bulb.y + 22, 20, level > 0.1 ? st::kPaper : st::kStone, st::kOutlineSmall);
  }, 1);
}

}  // namespace

void makeVoid(kit::Content& out) {
  {
    std::vector<Bitmap> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(puppetFrame(i, 8));
    writeAnimation(out, keys::kPuppets, Library::Default, keys::kPuppetsPrefix, frames);
  }
  {
    const std::string_view name = stage_keys::kVoidOverlays[stage_keys::kVoidAnimatedOverlay];
    const std::string prefix = std::string(name) + " idle";
    std::vector<Bitmap> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(flickerFrame(i));
    writeAnimation(out, std::string(stage_keys::kVoidFolder) + std::string(name), Library::Shared, prefix, frames);
  }
}

}  // namespace props
