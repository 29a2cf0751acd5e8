// The void stage: three marionettes dancing on their strings, and the
// animated overlay (a failing lamp that flickers over the view).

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

Bitmap puppetFrame(int frame, int frames) {
  return kit::draw(kPuppetW, kPuppetH, [&](Graphics& g) {
    const double ph = 2 * kPi * frame / frames;
    const uint32_t clothes[] = {st::kLeft, st::kDown, st::kRight};
    const uint32_t shades[] = {st::kLeftShade, st::kDownShade, st::kRightShade};
    for (int k = 0; k < 3; ++k) {
      // Each puppet is half a beat behind the one before.
      const double q = ph + k * kPi * 2 / 3;
      const double bob = std::abs(std::sin(q)) * 26;
      Look l;
      l.height = 250;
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
      const double cx = 130 + k * 230;
      const double floor = kPuppetH - 20 - bob;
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
      // The control bar over the puppet, tilting with the dance, and the
      // strings to the head and both hands.
      const double barY = 26, tilt = 30 * std::sin(q);
      const Vec barL{cx - 90, barY + tilt}, barR{cx + 90, barY - tilt};
      const Vec head = headOf(l, p);
      for (Vec to : {head, handOf(l, p, false), handOf(l, p, true)}) {
        const Vec from = to.x < cx - 20 ? barL : to.x > cx + 20 ? barR : lerp(barL, barR, 0.5);
        line(g, {from, to}, 2, st::kPaperShade, 0.9);
      }
      drawFigure(g, l, p);
      limb(g, {barL, barR}, 12, st::kGoldShade, st::kOutlineProp);
      limb(g, {lerp(barL, barR, 0.5), {cx, barY - 22}}, 10, st::kGoldShade, st::kOutlineProp);
    }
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
