// The obby stage's story, nine comic panels shown one by one over black: the
// player plays a block game late at night, is pulled into it, lands on the
// course and meets Tuskel, who challenges him to a sing-off.

#include <cmath>

#include "tools/content/kit/Atlas.h"
#include "tools/content/stageprops/Obby.h"
#include "tools/content/stageprops/PropKeys.h"
#include "tools/content/stageprops/Scenes.h"

namespace props {

namespace {

using kit::Library;
using Bitmap = Ref<platform::BitmapData>;

constexpr int kW = 1200, kH = 680;
constexpr double kOl = st::kOutlineCharacter;

void skyAndBlocks(Graphics& g, double groundY) {
  rect(g, 0, 0, kW, kH, mix(st::kDown, st::kPaper, 0.35), 0);
  for (int k = 0; k < 3; ++k) roundRect(g, 120 + k * 380, 70 + (k % 2) * 60, 190, 70, 9, st::kPaper, st::kOutlineSmall);
  blockRow(g, -10, groundY, kW + 20, 70, kH - groundY + 10, st::kUp, st::kUpShade, st::kEmberShade,
           mix(st::kEmberShade, st::kInk, 0.35), st::kOutlineProp);
}

void room(Graphics& g) {
  rect(g, 0, 0, kW, kH, st::kNight, 0);
  rect(g, 0, 520, kW, 160, st::kNightLight, 0);
  // Window with a moon.
  rect(g, 120, 80, 260, 200, st::kInk, kOl);
  circle(g, 300, 150, 40, st::kPaperShade, 0);
  line(g, {{250, 80}, {250, 280}}, kOl * 1.5, st::kNightLight);
}

void monitor(Graphics& g, double x, double y, double w, double h, bool game) {
  roundRect(g, x, y, w, h, 10, st::kStoneShade, kOl);
  rect(g, x + 18, y + 18, w - 36, h - 36, game ? mix(st::kDown, st::kPaper, 0.35) : st::kDusk, kOl * 0.75);
  if (game) {
    const double sx = x + 18, sy = y + 18, sw = w - 36, sh = h - 36;
    blockRow(g, sx + sw * 0.1, sy + sh * 0.7, sw * 0.35, sh * 0.1, sh * 0.2, st::kUp, st::kUpShade, st::kEmberShade,
             st::kEmberShade, st::kOutlineSmall);
    blockRow(g, sx + sw * 0.6, sy + sh * 0.5, sw * 0.28, sh * 0.1, sh * 0.2, st::kUp, st::kUpShade, st::kEmberShade,
             st::kEmberShade, st::kOutlineSmall);
    for (int k = 0; k < 4; ++k)
      rect(g, sx + sw * 0.68, sy + sh * (0.5 - 0.1 * (k + 1)), sh * 0.1, sh * 0.1, st::kStone, st::kOutlineSmall);
  }
  rect(g, x + w / 2 - 30, y + h, 60, 50, st::kStoneShade, kOl);
  rect(g, x + w / 2 - 90, y + h + 50, 180, 20, st::kStoneShade, kOl);
}

void microphone(Graphics& g, Vec hand, double angle) {
  const Vec top = reach(hand, kPi + angle, 60);
  limb(g, {hand, top}, 14, st::kNight, kOl);
  circle(g, top.x, top.y, 20, st::kStone, kOl);
}

void notes(Graphics& g, double x, double y) {
  for (int k = 0; k < 3; ++k) {
    const double nx = x + k * 60, ny = y + (k % 2) * 30;
    ellipse(g, nx, ny + 40, 17, 12, k % 2 ? st::kLeft : st::kRight, st::kOutlineProp);
    line(g, {{nx + 14, ny + 38}, {nx + 14, ny - 20}}, 6, st::kInk);
  }
}

void arrow(Graphics& g, double cx, double cy, double s, double angle, uint32_t rgb) {
  std::vector<Vec> pts;
  const Vec raw[] = {{0, -1}, {0.9, -0.05}, {0.38, -0.05}, {0.38, 0.9}, {-0.38, 0.9}, {-0.38, -0.05}, {-0.9, -0.05}};
  for (Vec v : raw)
    pts.push_back({cx + (v.x * std::cos(angle) - v.y * std::sin(angle)) * s, cy + (v.x * std::sin(angle) + v.y * std::cos(angle)) * s});
  poly(g, pts, rgb, st::kOutlineProp);
}

Pose standing(Vec hip, double face, Face expression) {
  Pose p;
  p.hip = hip;
  p.face = face;
  p.expression = expression;
  return p;
}

void paintPanel(Graphics& g, int n) {
  const Look bf = playerLook(330), tusk = tuskelLook(420);
  switch (n) {
    case 1: {  // late at night, playing
      room(g);
      rect(g, 560, 430, 560, 30, st::kEmberShade, kOl);
      rect(g, 600, 460, 24, 120, st::kEmberShade, kOl);
      rect(g, 1060, 460, 24, 120, st::kEmberShade, kOl);
      monitor(g, 760, 190, 300, 210, true);
      poly(g, {{760, 300}, {560, 640}, {1200, 640}, {1060, 300}}, st::kDown, 0, false, 0.12);
      Pose p = standing({470, 470}, 1, Face::Grin);
      p.lean = 0.15;
      p.backLeg[0] = 1.4;
      p.backLeg[1] = -1.4;
      p.frontLeg[0] = 1.5;
      p.frontLeg[1] = -1.5;
      p.frontArm[0] = 1.3;
      p.frontArm[1] = 0.2;
      p.backArm[0] = 1.1;
      p.backArm[1] = 0.3;
      roundRect(g, 380, 300, 60, 200, 10, st::kRightShade, kOl);  // chair back
      drawFigure(g, bf, p);
      rect(g, 390, 470, 160, 26, st::kRightShade, kOl);
      break;
    }
    case 2: {  // the game on the screen
      room(g);
      monitor(g, 150, 50, 900, 520, true);
      poly(g, {{560, 240}, {700, 310}, {560, 380}}, st::kUp, kOl);
      break;
    }
    case 3: {  // pulled into the screen
      rect(g, 0, 0, kW, kH, st::kInk, 0);
      const uint32_t cols[] = {st::kLeft, st::kDown, st::kUp, st::kRight};
      for (int k = 11; k >= 0; --k) poly(g, burst(600, 340, 60 + k * 60, 40 + k * 60, 6, k * 0.35), cols[k % 4], st::kOutlineSmall);
      Pose p = standing({600, 380}, 0, Face::Scared);
      p.turn = 0.6;
      p.backArm[0] = -2.6;
      p.frontArm[0] = 2.4;
      drawFigure(g, bf, p);
      break;
    }
    case 4: {  // landing on the course
      skyAndBlocks(g, 520);
      Pose p = standing({600, hipAbove(bf, 520)}, 0, Face::Scared);
      p.backArm[0] = -1.2;
      p.frontArm[0] = 1.2;
      drawFigure(g, bf, p);
      for (int k = 0; k < 4; ++k) line(g, {{480.0 + k * 80, 530}, {470.0 + k * 80, 560}}, 5, st::kInk);
      break;
    }
    case 5: {  // someone on the far island
      skyAndBlocks(g, 560);
      blockRow(g, 780, 260, 300, 50, 100, st::kUp, st::kUpShade, st::kEmberShade, st::kEmberShade, st::kOutlineSmall);
      // A dark figure watching, only its eyes lit.
      Look far = tusk;
      far.height = 200;
      far.tusks = false;
      far.skin = far.hands = far.top = far.legs = far.shoes = st::kNight;
      far.skinShade = far.topShade = far.legsShade = st::kInk;
      const Pose watcher = standing({930, hipAbove(far, 262)}, 0, Face::Blank);
      drawFigure(g, far, watcher);
      const Vec eyes = headOf(far, watcher);
      for (int s : {-1, 1}) ellipse(g, eyes.x + s * 7, eyes.y, 3.5, 2, st::kGold, 0);
      Pose p = standing({300, hipAbove(bf, 560)}, 1, Face::Scared);
      drawFigure(g, bf, p);
      const Vec h = headOf(bf, p);
      roundRect(g, h.x - 12, h.y - 150, 24, 70, 5, st::kGold, st::kOutlineProp);
      circle(g, h.x, h.y - 60, 13, st::kGold, st::kOutlineProp);
      break;
    }
    case 6: {  // Tuskel, up close
      rect(g, 0, 0, kW, kH, st::kGold, 0);
      poly(g, burst(600, 340, 800, 560, 16, 0), mix(st::kGold, st::kPaper, 0.4), 0);
      Look big = tusk;
      big.height = 1900;
      drawFigure(g, big, standing({600, 1150}, 0, Face::Grin));
      break;
    }
    case 7: {  // the challenge
      skyAndBlocks(g, 580);
      Pose p = standing({760, hipAbove(tusk, 580)}, -1, Face::Grin);
      p.frontArm[0] = -1.6;
      p.frontArm[1] = 0;
      drawFigure(g, tusk, p);
      roundRect(g, 170, 70, 420, 200, 30, st::kPaper, kOl);
      poly(g, {{480, 250}, {560, 250}, {640, 330}}, st::kPaper, kOl);
      rect(g, 478, 244, 84, 10, st::kPaper, 0);
      notes(g, 280, 110);
      break;
    }
    case 8: {  // the player takes the microphone
      rect(g, 0, 0, kW, kH, st::kPlayerBlueShade, 0);
      poly(g, burst(600, 300, 760, 520, 14, 0.2), st::kPlayerBlue, 0);
      Look big = bf;
      big.height = 900;
      Pose p = standing({600, 900}, 0, Face::Grin);
      p.frontArm[0] = 2.7;
      p.frontArm[1] = 0.5;
      drawFigure(g, big, p);
      microphone(g, handOf(big, p, true), 0.3);
      break;
    }
    default: {  // face-off across the course, arrows between them
      skyAndBlocks(g, 560);
      Pose a = standing({260, hipAbove(bf, 560)}, 1, Face::Grin);
      a.frontArm[0] = 1.9;
      a.frontArm[1] = 0.4;
      drawFigure(g, bf, a);
      microphone(g, handOf(bf, a, true), -0.5);
      Pose b = standing({930, hipAbove(tusk, 560)}, -1, Face::Grin);
      b.frontArm[0] = -1.5;
      drawFigure(g, tusk, b);
      const uint32_t cols[] = {st::kLeft, st::kDown, st::kUp, st::kRight};
      const double turns[] = {-kPi / 2, kPi, 0, kPi / 2};
      for (int k = 0; k < 4; ++k) arrow(g, 480 + k * 80, 250 + (k % 2) * 40, 34, turns[k], cols[k]);
    }
  }
  // The panel's border.
  g.lineStyle(16, st::kPaper);
  g.drawRect(8, 8, kW - 16, kH - 16);
  g.lineStyle(kOl, st::kInk);
  g.drawRect(16, 16, kW - 32, kH - 32);
  g.lineStyle();
}

}  // namespace

void makeObbyPanels(kit::Content& out) {
  std::vector<std::pair<std::string, Bitmap>> shown;
  for (int n = 1; n <= keys::kObbyPanels; ++n) {
    const Bitmap panel = kit::draw(kW, kH, [n](Graphics& g) { paintPanel(g, n); }, 1);
    const std::string key = std::string(keys::kObbyPanel) + std::to_string(n);
    out.writePng(kit::imagePath(key, Library::Shared), *panel);
    shown.push_back({"panel" + std::to_string(n), panel});
  }
  kit::previewPictures(out, "obby_panels", shown);
}

}  // namespace props
