// The obby stage's story, nine comic panels shown one by one over black: the
// player plays a block game late at night, is pulled into it, lands on the
// course and meets Tuskel, who challenges him to a sing-off. Both are drawn
// by the cast's rig with the cast's looks, as they sing on the stage.

#include <cmath>
#include <string_view>

#include "platform/geom/Matrix.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/stageprops/CastLooks.h"
#include "tools/content/stageprops/Obby.h"
#include "tools/content/stageprops/PropKeys.h"
#include "tools/content/stageprops/Scenes.h"

namespace props {

namespace {

using kit::Library;
using Bitmap = Ref<platform::BitmapData>;

// Every panel is this size, and the literal positions in paintPanel are laid out for it, so
// changing it moves none of them.
constexpr int kW = 1200, kH = 680;
constexpr double kOl = st::kOutlineCharacter;

// groundY is the top of the grass. Callers hand the same value to castMember as `ground`, so soles
// meet the blocks. The row overruns both sides and the bottom by 10 px, which keeps its outer
// edges out of view.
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

// The box given is the casing alone; the stand adds 70 px below it. In panel 2 that makes 50 + 520
// + 70 = 640, still inside the panel.
void monitor(Graphics& g, double x, double y, double w, double h, bool game) {
  roundRect(g, x, y, w, h, 10, st::kStoneShade, kOl);
  rect(g, x + 18, y + 18, w - 36, h - 36, game ? mix(st::kDown, st::kPaper, 0.35) : st::kDusk, kOl * 0.75);
  if (game) {
    const double sx = x + 18, sy = y + 18, sw = w - 36, sh = h - 36;
    blockRow(g, sx + sw * 0.1, sy + sh * 0.7, sw * 0.35, sh * 0.1, sh * 0.2, st::kUp, st::kUpShade, st::kEmberShade,
             st::kEmberShade, st::kOutlineSmall);
    blockRow(g, sx + sw * 0.6, sy + sh * 0.5, sw * 0.28, sh * 0.1, sh * 0.2, st::kUp, st::kUpShade, st::kEmberShade,
             st::kEmberShade, st::kOutlineSmall);
    // Stacks upwards from the second row: k = 0 spans 0.4 to 0.5 of the screen height, resting on
    // the row's top at 0.5, and k = 3 reaches 0.1.
    for (int k = 0; k < 4; ++k)
      rect(g, sx + sw * 0.68, sy + sh * (0.5 - 0.1 * (k + 1)), sh * 0.1, sh * 0.1, st::kStone, st::kOutlineSmall);
  }
  rect(g, x + w / 2 - 30, y + h, 60, 50, st::kStoneShade, kOl);
  rect(g, x + w / 2 - 90, y + h + 50, 180, 20, st::kStoneShade, kOl);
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
  // A unit arrow pointing up, as y grows downwards. Each point is turned, scaled by `s`, then
  // moved to the centre; at kPi / 2 the tip (0, -1) becomes (1, 0), pointing right.
  const Vec raw[] = {{0, -1}, {0.9, -0.05}, {0.38, -0.05}, {0.38, 0.9}, {-0.38, 0.9}, {-0.38, -0.05}, {-0.9, -0.05}};
  for (Vec v : raw)
    pts.push_back({cx + (v.x * std::cos(angle) - v.y * std::sin(angle)) * s, cy + (v.x * std::sin(angle) + v.y * std::cos(angle)) * s});
  poly(g, pts, rgb, st::kOutlineProp);
}

// The player and Tuskel as the cast draws them: `id` in `pose`, `scale`
// times his stage size, his soles on `ground` at x (his hips over it).
// Facing left, he is drawn on his own canvas and laid in mirrored.
void castMember(Graphics& g, std::string_view id, const characters::Pose& pose, double x, double ground, double scale,
                bool facingLeft = false, bool holdsProp = false) {
  characters::Look look = characters::scaled(castLook(id), scale);
  if (!holdsProp) look.prop = nullptr;
  if (!facingLeft) {
    characters::paintFigure(g, characters::Canvas{kW, kH, ground, x}, look, pose);
    return;
  }
  // The canvas grows with the scaled head, and whatever reaches past its edges is cut off, so a
  // wide pose needs checking against this size.
  const int w = int(std::ceil(look.headRx * 9)), h = int(std::ceil(look.headRy * 11));
  const characters::Canvas own{w, h, h - 6.0, w / 2.0};
  const Ref<platform::BitmapData> picture = characters::drawFigure(own, look, pose, true);
  // Puts the canvas's own centre and ground line on (x, ground). The rectangle below must use the
  // same offset or the picture would shift inside it. With w = 400 and h = 500, x = 760 and ground
  // = 580 give a corner at (560, 86).
  const platform::Matrix at(1, 0, 0, 1, x - own.centreX, ground - own.ground);
  g.beginBitmapFill(picture, &at, false, true);
  g.drawRect(x - own.centreX, ground - own.ground, w, h);
  g.endFill();
}

// Sets only the face and arms; lean, hip and legs keep their defaults until the caller changes
// them. The `characters::` prefix matters, because plain Pose and Look in props are the different
// types Void.cpp uses.
characters::Pose posed(characters::Face face, double armFront0, double armFront1, double armBack0, double armBack1) {
  characters::Pose p;
  p.face = face;
  p.armFront[0] = armFront0, p.armFront[1] = armFront1;
  p.armBack[0] = armBack0, p.armBack[1] = armBack1;
  return p;
}

using characters::Brows;
using characters::Eyes;
using characters::Mouth;
constexpr double kTuskelScale = 1.27;  // he towers over the player on the course

// `n` counts from 1, and a number without its own case gets the face-off. Each case leaves by
// `break`, so the border is drawn last, over scenery that runs to the edges.
void paintPanel(Graphics& g, int n) {
  switch (n) {
    case 1: {  // late at night, playing
      room(g);
      rect(g, 560, 430, 560, 30, st::kEmberShade, kOl);
      rect(g, 600, 460, 24, 120, st::kEmberShade, kOl);
      rect(g, 1060, 460, 24, 120, st::kEmberShade, kOl);
      monitor(g, 760, 190, 300, 210, true);
      poly(g, {{760, 300}, {560, 640}, {1200, 640}, {1060, 300}}, st::kDown, 0, false, 0.12);
      roundRect(g, 380, 300, 60, 200, 10, st::kRightShade, kOl);  // chair back
      {
        // Built here because castMember has no way to seat a figure. The seat's y, 478, is also
        // the top of the cushion drawn after him, so the two must move together.
        characters::Look seated = castLook("bf");
        seated.prop = nullptr;
        seated.seated = true;
        seated.seat = {455, 478};
        characters::Pose p = posed({Mouth::Grin, Eyes::Open, Brows::Up, 1}, 75, 100, 62, 96);
        p.lean = 8;
        characters::paintFigure(g, characters::Canvas{kW, kH, 640, 455}, seated, p);
      }
      rect(g, 390, 478, 160, 26, st::kRightShade, kOl);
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
      // Largest first, from radius 720 down to 60, so each smaller star leaves a ring of the one
      // before; counting upwards would bury them. The extra 0.35 of turn per star makes the rings
      // twist.
      for (int k = 11; k >= 0; --k) poly(g, burst(600, 340, 60 + k * 60, 40 + k * 60, 6, k * 0.35), cols[k % 4], st::kOutlineSmall);
      characters::Pose p = posed({Mouth::Wide, Eyes::Wide, Brows::Worried, 0}, 150, 165, -155, -170);
      p.lean = -24, p.head = -10;
      p.liftFront = 60, p.liftBack = 24, p.stepFront = 30, p.stepBack = -20;
      castMember(g, "bf", p, 600, 560, 1);
      break;
    }
    case 4: {  // landing on the course
      skyAndBlocks(g, 520);
      characters::Pose p = posed({Mouth::Oh, Eyes::Wide, Brows::Worried, 0}, 85, 110, -85, -110);
      p.hip = {0, 18};
      p.stepFront = 16, p.stepBack = -16;
      castMember(g, "bf", p, 600, 520, 1);
      // The `.0` keeps these sums double: an int computed from `k` would not be allowed to narrow
      // inside Vec's braces.
      for (int k = 0; k < 4; ++k) line(g, {{480.0 + k * 80, 530}, {470.0 + k * 80, 560}}, 5, st::kInk);
      break;
    }
    case 5: {  // someone on the far island
      skyAndBlocks(g, 560);
      // The island spans x 780 to 1080, so the figure at 930 stands at its middle, with his soles
      // 2 px below its top edge.
      blockRow(g, 780, 260, 300, 50, 100, st::kUp, st::kUpShade, st::kEmberShade, st::kEmberShade, st::kOutlineSmall);
      // A dark figure watching, only its eyes lit: Tuskel's own shape in
      // shadow.
      characters::Look far = characters::scaled(castLook("tuskel"), 0.55);
      far.prop = nullptr;
      // Goes through pointers so that the paints in `far` itself change, not copies of them.
      for (characters::Paint2* paint : {&far.skin, &far.top, &far.bottom, &far.shoes, &far.arms})
        *paint = {st::kNight, st::kInk};
      far.headBack = nullptr;
      // Replaces the whole face and ignores the look and expression passed in, so the mouth and
      // brows posed below are not drawn by it.
      far.facePainter = [](characters::Pen& pen, Vec c, double rx, double ry, double turn, const characters::Look&,
                           const characters::Face&) {
        for (double u : {0.1, 0.55}) {
          // The offset is turned with the head, so the eyes stay in place on it when it tilts.
          const Vec at = characters::turned({u * rx, -0.15 * ry}, turn);
          pen.fill(characters::ellipse({c.x + at.x, c.y + at.y}, rx * 0.12, ry * 0.08, turn), st::kGold);
        }
      };
      characters::paintFigure(g, characters::Canvas{kW, kH, 262, 930}, far,
                              posed({Mouth::Closed, Eyes::Open, Brows::Angry, 0}, 10, 20, -10, 0));
      const characters::Pose p = posed({Mouth::Oh, Eyes::Wide, Brows::Worried, 1}, 20, 60, -20, 0);
      castMember(g, "bf", p, 300, 560, 1);
      characters::Look bf = castLook("bf");
      // Finds the head without drawing, to hang the exclamation mark over it. Canvas and pose must
      // match the castMember call above (ground 560, x 300, scale 1), or the mark drifts off him.
      const characters::Joints j = characters::solve(characters::Canvas{kW, kH, 560, 300}, bf, p);
      const double top = j.head.y - bf.headRy * 1.2;
      roundRect(g, j.head.x - 12, top - 150, 24, 70, 5, st::kGold, st::kOutlineProp);
      circle(g, j.head.x, top - 60, 13, st::kGold, st::kOutlineProp);
      break;
    }
    case 6: {  // Tuskel, up close
      rect(g, 0, 0, kW, kH, st::kGold, 0);
      poly(g, burst(600, 340, 800, 560, 16, 0), mix(st::kGold, st::kPaper, 0.4), 0);
      characters::Pose p = posed({Mouth::Grin, Eyes::Open, Brows::Angry, 0.3}, 20, 40, -20, -10);
      // The figure grows upwards from soles far below the panel's 680 px, so only his upper part
      // shows. Scale and ground must be tuned together; panel 8 does the same.
      castMember(g, "tuskel", p, 560, 1850, 5.2);
      break;
    }
    case 7: {  // the challenge
      skyAndBlocks(g, 580);
      characters::Pose p = posed({Mouth::Grin, Eyes::Open, Brows::Angry, 1}, 88, 92, -25, -10);
      castMember(g, "tuskel", p, 760, 580, kTuskelScale, true);
      roundRect(g, 170, 70, 420, 200, 30, st::kPaper, kOl);
      poly(g, {{480, 250}, {560, 250}, {640, 330}}, st::kPaper, kOl);
      // Covers the tail's top edge so that bubble and tail read as one shape. It has to follow
      // both, and the notes come after it.
      rect(g, 478, 244, 84, 10, st::kPaper, 0);
      notes(g, 280, 110);
      break;
    }
    case 8: {  // the player takes the microphone
      rect(g, 0, 0, kW, kH, st::kPlayerBlueShade, 0);
      poly(g, burst(600, 300, 760, 520, 14, 0.2), st::kPlayerBlue, 0);
      characters::Pose p = posed({Mouth::Grin, Eyes::Squint, Brows::Up, 0.5}, 60, 150, -30, -10);
      p.propTurn = -80;  // held up in front of him, clear of his face
      castMember(g, "bf", p, 560, 1220, 2.6, false, true);
      break;
    }
    default: {  // face-off across the course, arrows between them
      skyAndBlocks(g, 560);
      castMember(g, "bf", posed({Mouth::Grin, Eyes::Open, Brows::Angry, 1}, 60, 150, -15, 5), 260, 560, 1, false,
                 true);
      castMember(g, "tuskel", posed({Mouth::Grin, Eyes::Open, Brows::Angry, 1}, 80, 95, -20, -5), 930, 560,
                 kTuskelScale, true);
      const uint32_t cols[] = {st::kLeft, st::kDown, st::kUp, st::kRight};
      // Matched by index with `cols`: left, down, up, right.
      const double turns[] = {-kPi / 2, kPi, 0, kPi / 2};
      for (int k = 0; k < 4; ++k) arrow(g, 480 + k * 80, 250 + (k % 2) * 40, 34, turns[k], cols[k]);
    }
  }
  // The panel's border.
  g.lineStyle(16, st::kPaper);
  // A 16 px stroke centred 8 px in fills exactly the outer 16 px; the ink line then runs along its
  // inner edge.
  g.drawRect(8, 8, kW - 16, kH - 16);
  g.lineStyle(kOl, st::kInk);
  g.drawRect(16, 16, kW - 32, kH - 32);
  g.lineStyle();
}

}  // namespace

void makeObbyPanels(kit::Content& out) {
  std::vector<std::pair<std::string, Bitmap>> shown;
  // Raising the count also needs a new case in paintPanel: panel 10 would otherwise repeat the
  // face-off.
  for (int n = 1; n <= keys::kObbyPanels; ++n) {
    const Bitmap panel = kit::draw(kW, kH, [n](Graphics& g) { paintPanel(g, n); }, 1);
    const std::string key = std::string(keys::kObbyPanel) + std::to_string(n);
    out.writePng(kit::imagePath(key, Library::Shared), *panel);
    shown.push_back({"panel" + std::to_string(n), panel});
  }
  kit::previewPictures(out, "obby_panels", shown);
}

}  // namespace props
