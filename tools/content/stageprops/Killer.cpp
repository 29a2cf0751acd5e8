// The killer stage: a back alley at night, the victim walking in, the
// strangler, the pieces that fly off, the shadows in front and the end screen.

#include <cmath>

#include "tools/content/kit/Atlas.h"
#include "tools/content/stageprops/Figure.h"
#include "tools/content/stageprops/PropKeys.h"
#include "tools/content/stageprops/Scenes.h"

namespace props {

namespace {

using kit::Library;
using Bitmap = Ref<platform::BitmapData>;

// Fields left unset here keep the defaults of Look, such as the skin colours and the arm length.
// Limb width is a share of the height, so 0.05 of 470 gives limbs 23.5 px wide, and a change of
// height rescales them too.
Look girlLook() {
  Look l;
  l.height = 470;
  l.top = st::kCompanionRed;
  l.topShade = st::kCompanionRedShade;
  l.hair = st::kEmberShade;
  l.hairShade = mix(st::kEmberShade, st::kInk, 0.35);
  l.headwear = Headwear::LongHair;
  l.dress = true;
  l.bow = true;
  l.shoes = st::kCompanionRedShade;
  l.limbWidth = 0.05;
  return l;
}

// stranglerFrame uses this look to place the hip, aim the arms and find the head, so a new height
// or arm length moves the hands and eyes as well as the drawing. The arms are 1.4 times the
// ordinary length for the reach to the neck.
Look stranglerLook() {
  Look l;
  l.height = 640;
  l.skin = st::kPaperShade;
  l.skinShade = st::kStone;
  l.hair = st::kNight;
  l.hairShade = st::kRivalPurpleShade;
  l.top = st::kNightLight;
  l.topShade = st::kNight;
  l.legs = st::kNight;
  l.legsShade = mix(st::kNight, st::kInk, 0.5);
  l.hands = st::kStoneShade;
  l.shoes = st::kInk;
  l.headwear = Headwear::WideHat;
  l.longCoat = true;
  l.armLength = 1.4;
  l.claws = true;
  l.limbWidth = 0.05;
  return l;
}

// The victim walks towards the viewer: legs lift in turn (foreshortened),
// arms swing, the body bobs.
constexpr int kGirlW = 290, kGirlH = 520, kGirlFloor = 512;
// One full step cycle is spread over `count` frames, which must not be zero. Frame `count` would
// equal frame 0, so a caller that stops at count - 1 gets a loop with no doubled frame.
Bitmap girlWalkFrame(int i, int count) {
  return kit::draw(kGirlW, kGirlH, [&](Graphics& g) {
    const Look l = girlLook();
    const double ph = 2 * kPi * i / count;
    Pose p;
    p.face = 0;
    // The absolute sine lifts the body twice per cycle, once for each leg. With 8 frames the hip
    // is at standing height in frames 0 and 4 and 10 px higher in frames 2 and 6; y grows
    // downwards, hence the minus.
    p.hip = {kGirlW / 2.0, hipAbove(l, kGirlFloor) - std::abs(std::sin(ph)) * 10};
    p.lean = 0.03 * std::sin(ph);
    p.headTilt = -0.04 * std::sin(ph);
    // Clamping at zero lets one leg shorten while the other keeps its full length. In frame 2 of 8
    // the sine is 1, so the back leg is 0.87 long and the front leg 1; in frame 6 they trade
    // places.
    p.backLegLength = 1 - 0.13 * std::max(0.0, std::sin(ph));
    p.frontLegLength = 1 - 0.13 * std::max(0.0, -std::sin(ph));
    p.backLeg[0] = 0.04;
    p.frontLeg[0] = -0.04;
    // Arms hang out from the sides and swing with the steps.
    p.backArm[0] = -0.3 + 0.1 * std::sin(ph);
    p.backArm[1] = 0.12;
    // Both arms add the same swing to opposite resting angles, so one moves away from the body as
    // the other moves in. In frame 2 of 8 the back arm is at -0.2 and the front arm at 0.4.
    p.frontArm[0] = 0.3 + 0.1 * std::sin(ph);
    p.frontArm[1] = -0.12;
    drawFigure(g, l, p);
  }, 2);
}

constexpr int kStranglerW = 620, kStranglerH = 800, kStranglerFloor = 790;
// `reach` 0..1 brings the arms from hanging to straight out at the victim's
// neck; `squeeze` shakes the hands.
Bitmap stranglerFrame(double breath, double reachOut, double squeeze) {
  // The callers pass breath and squeeze from -1 to 1 and reachOut from 0 to 1. Hip, lean and head
  // are set before the arms, because aiming an arm depends on where the body already is.
  return kit::draw(kStranglerW, kStranglerH, [&](Graphics& g) {
    const Look l = stranglerLook();
    Pose p;
    p.face = 1;
    p.hip = {200 + reachOut * 25, hipAbove(l, kStranglerFloor) + breath * 4};
    p.lean = 0.08 + reachOut * 0.22 + breath * 0.02;
    // The head tips back as the torso leans in, so the face stays up: at full reach the lean grows
    // from 0.08 to 0.3 while the tilt goes from 0.1 to -0.15.
    p.headTilt = 0.1 - reachOut * 0.25;
    p.expression = Face::Blank;
    const double hang = 0.12 + breath * 0.05;
    p.backArm[0] = hang;
    p.backArm[1] = -0.35;
    p.frontArm[0] = hang * 0.6;
    p.frontArm[1] = -0.25;
    if (reachOut > 0) {
      // Both hands close on the victim's neck where her walk ends: (900, 565)
      // on the stage, (440, 355) in this frame.
      const Pose rest = p;
      // The hanging arm angles set above still matter here: they give the point each hand starts
      // from. The copy keeps that start fixed while `p` is being changed.
      for (bool front : {false, true}) {
        const Vec hang0 = handOf(l, rest, front);
        // The hands are set apart so they close round the neck instead of meeting in one point.
        // Unsqueezed, the front hand aims at (454, 363) and the back one at (426, 347); a squeeze
        // of 1 shifts both 6 px left and 4 px down, and -1 does the reverse.
        const Vec neck{440 + (front ? 14.0 : -14.0) - squeeze * 6, 355 + (front ? 8.0 : -8.0) + squeeze * 4};
        // The target slides along a straight line from the hanging hand to the neck, so a reach of
        // 0.3 aims 30% of the way there. The arm angles are solved afresh for each frame, not
        // blended.
        aimArm(l, p, front, lerp(hang0, neck, reachOut));
      }
    }
    p.backLeg[0] = -0.18 - reachOut * 0.1;
    p.frontLeg[0] = 0.16 + reachOut * 0.1;
    p.frontLeg[1] = -0.1;
    drawFigure(g, l, p);
    // Two small lamps for eyes under the hat brim.
    const Vec head = headOf(l, p);
    // Placed from the head of the same pose, the eyes follow every lean and tilt. They come after
    // the figure so that the hat and face do not cover them.
    for (int s : {0, 1}) circle(g, head.x + 8 + s * 22, head.y - 6 + s * 2, 6.5, st::kGold, 0);
  }, 2);
}

// The scene is painted from back to front, so the order of the blocks decides what hides what.
// Large shapes scale with the picture, while bricks, door, window and bins have fixed pixel sizes
// and would look larger in a smaller picture.
Bitmap alley(int width, int height) {
  return kit::draw(width, height, [&](Graphics& g) {
    const double w = width, h = height;
    const double horizon = h * 0.6;
    // Sky and a pale moon behind the roofs.
    rect(g, 0, 0, w, horizon, st::kNight, 0);
    circle(g, w * 0.72, h * 0.14, 70, st::kPaperShade, st::kOutlineProp);
    // A disc in the sky's own colour covers part of the moon and leaves a crescent. It has to
    // match the sky fill above, or the cut shows as a spot.
    circle(g, w * 0.72 + 26, h * 0.14 - 14, 58, st::kNight, 0);
    // Back wall with a shuttered door and a lit window.
    rect(g, w * 0.22, h * 0.22, w * 0.56, horizon - h * 0.22, st::kNightLight, st::kOutlineProp);
    for (double y = h * 0.22 + 40; y < horizon; y += 40) {
      line(g, {{w * 0.22, y}, {w * 0.78, y}}, 3, st::kNight, 0.7);
      // Rows are 40 px apart, so y / 40 changes parity on each one and every other course shifts
      // by half a 90 px brick. At a height of 1150 the first row is y = 293, which gives 7, odd,
      // and an offset of 45.
      const double off = (static_cast<int>(y / 40) % 2) * 45;
      for (double x = w * 0.22 + off; x < w * 0.78; x += 90) line(g, {{x, y - 40}, {x, y}}, 3, st::kNight, 0.7);
    }
    rect(g, w * 0.45, horizon - 300, 190, 300, st::kNight, st::kOutlineProp);
    for (int i = 1; i < 10; ++i) line(g, {{w * 0.45, horizon - 300 + i * 30}, {w * 0.45 + 190, horizon - 300 + i * 30}}, 3, st::kNightLight);
    rect(g, w * 0.3, h * 0.3, 120, 90, st::kGoldShade, st::kOutlineProp);
    rect(g, w * 0.3 + 6, h * 0.3 + 6, 50, 78, st::kGold, 0);
    line(g, {{w * 0.3 + 60, h * 0.3}, {w * 0.3 + 60, h * 0.3 + 90}}, 4, st::kInk);
    // Side walls in perspective.
    poly(g, {{0, 0}, {w * 0.22, h * 0.22}, {w * 0.22, horizon}, {0, h * 0.85}}, st::kDusk, st::kOutlineProp);
    poly(g, {{w, 0}, {w * 0.78, h * 0.22}, {w * 0.78, horizon}, {w, h * 0.85}}, mix(st::kDusk, st::kNight, 0.5),
         st::kOutlineProp);
    for (int i = 1; i < 9; ++i) {
      const double t = i / 9.0;
      // Each line joins the same fraction of the wall's near and far edges, which makes the
      // courses converge with the wall's outline. At a height of 1150 and t = 1/9 it runs from
      // about y = 109 at the picture's edge to about 302 at the back wall.
      line(g, {{0, h * 0.85 * t}, {w * 0.22, h * 0.22 + (horizon - h * 0.22) * t}}, 3, st::kNightLight, 0.8);
      line(g, {{w, h * 0.85 * t}, {w * 0.78, h * 0.22 + (horizon - h * 0.22) * t}}, 3, st::kNight, 0.8);
    }
    // A fire escape on the right wall.
    for (int i = 0; i < 3; ++i) {
      const double y = h * 0.12 + i * 150;
      poly(g, {{w * 0.86, y + 20}, {w * 0.96, y}, {w * 0.96, y + 18}, {w * 0.86, y + 36}}, st::kStoneShade, 2);
    }
    // Pavement with puddles.
    poly(g, {{0, h * 0.85}, {w * 0.22, horizon}, {w * 0.78, horizon}, {w, h * 0.85}, {w, h}, {0, h}},
         mix(st::kNightLight, st::kNight, 0.3), st::kOutlineProp);
    for (int i = 0; i < 6; ++i) {
      const double t = i / 6.0;
      // The lines start evenly along the back wall and fan out over 1.4 times the picture's width
      // at the bottom. At t = 0.5 both ends are at half the width, so that line is upright; at t =
      // 0 the lower end falls outside the picture.
      line(g, {{w * 0.22 + w * 0.56 * t, horizon}, {w * (t * 1.4 - 0.2), h}}, 3, st::kNight, 0.6);
    }
    ellipse(g, w * 0.35, h * 0.8, 150, 25, st::kDusk, 0, 0.8);
    ellipse(g, w * 0.68, h * 0.9, 190, 30, st::kDusk, 0, 0.8);
    // Bins and boxes by the left wall.
    roundRect(g, w * 0.12, horizon + 10, 150, 190, 10, st::kStoneShade, st::kOutlineProp);
    rect(g, w * 0.11, horizon, 172, 26, st::kStone, st::kOutlineProp);
    rect(g, w * 0.19, horizon + 80, 130, 110, st::kEmberShade, st::kOutlineProp);
    line(g, {{w * 0.19, horizon + 120}, {w * 0.19 + 130, horizon + 120}}, 3, st::kInk);
    // The street lamp and its pool of light.
    const double lx = w * 0.62;
    // The beam is drawn before the post and lamp so that its tint does not wash over them. Its
    // foot runs from lx - 250 to lx + 210, centred on lx - 20 like the pool below, so the two must
    // move together.
    poly(g, {{lx - 20, h * 0.1}, {lx + 20, h * 0.1}, {lx + 210, h * 0.95}, {lx - 250, h * 0.95}}, st::kGold, 0, false,
         0.12);
    ellipse(g, lx - 20, h * 0.93, 260, 45, st::kGold, 0, 0.18);
    rect(g, w * 0.78 + 10, h * 0.05, 16, h * 0.55, st::kStoneShade, 3);
    line(g, {{w * 0.78 + 18, h * 0.07}, {lx, h * 0.07}}, 10, st::kStoneShade);
    poly(g, {{lx - 36, h * 0.07}, {lx + 36, h * 0.07}, {lx + 22, h * 0.11}, {lx - 22, h * 0.11}}, st::kStone, 3);
    ellipse(g, lx, h * 0.115, 15, 8, st::kPaper, 2);
  }, 1);
}

Bitmap evilShadows(int w, int h) {
  return kit::draw(w, h, [&](Graphics& g) {
    // One generator feeds all eight bands in turn, so an extra draw in an early band changes the
    // ragged edges of the later ones.
    kit::Random rng(77);
    // Shadow closing in from the edges, in two layers: a soft wide one and
    // a dark narrow one, each side a band with a ragged inner edge.
    for (int layer = 0; layer < 2; ++layer) {
      const double depth = layer == 0 ? 0.22 : 0.1;
      // Where both layers overlap their opacities combine: 1 - 0.6 * 0.2 leaves the edge 88% dark,
      // fading to 40% where the wide layer lies alone.
      const double alpha = layer == 0 ? 0.4 : 0.8;
      // The outline goes straight from `a` to `b` and then back from `b` to `a` along the ragged
      // side. Walking the points in that reverse order keeps the polygon from crossing itself.
      auto band = [&](Vec a, Vec b, Vec inward, double reachPx) {
        std::vector<Vec> pts{a, b};
        const int n = 14;
        for (int i = n; i >= 0; --i) {
          const Vec p = lerp(a, b, static_cast<double>(i) / n);
          // The sine makes a band deepest at its middle and about 0.45 of that at its ends, where
          // it meets its neighbours. The random factor then takes off up to 45%, so the depth
          // stays within `reachPx`.
          const double d = reachPx * (0.55 + rng.range(0, 0.45)) * std::sin(kPi * (0.15 + 0.7 * i / n));
          pts.push_back({p.x + inward.x * d, p.y + inward.y * d});
        }
        poly(g, pts, st::kInk, 0, true, alpha);
      };
      // The outer edges lie 20 px outside the picture, so no rounded corner or gap shows at the
      // border. That margin also comes off the visible depth.
      band({-20, -20}, {w + 20.0, -20}, {0, 1}, h * depth * 1.3);
      band({w + 20.0, h + 20.0}, {-20, h + 20.0}, {0, -1}, h * depth * 1.3);
      band({-20, h + 20.0}, {-20, -20}, {1, 0}, w * depth);
      band({w + 20.0, -20}, {w + 20.0, h + 20.0}, {-1, 0}, w * depth);
    }
    // Clawed hands reaching in from the sides.
    auto hand = [&](double x, double y, double dir, double size) {
      poly(g, {{x, y - size * 0.25}, {x + dir * size * 0.7, y - size * 0.18}, {x + dir * size * 0.75, y + size * 0.2},
               {x, y + size * 0.3}},
           st::kInk, 0, true, 0.9);
      for (int f = 0; f < 4; ++f) {
        const double fy = y - size * 0.2 + f * size * 0.14;
        // The two middle fingers reach 1.29 times the size and the outer two 1.17, so a hand of
        // size 240 stretches about 310 px from its wrist. The fingers begin at 0.6, inside the
        // palm, which leaves no gap at the knuckles.
        const double tip = x + dir * size * (1.35 - std::abs(f - 1.5) * 0.12);
        poly(g, {{x + dir * size * 0.6, fy - size * 0.05}, {tip, fy + size * 0.02 - f * 4}, {x + dir * size * 0.6, fy + size * 0.07}},
             st::kInk, 0, false, 0.9);
      }
    };
    hand(0, h * 0.45, 1, 240);
    hand(w, h * 0.62, -1, 260);
    hand(w * 0.08, h * 0.9, 1, 200);
    hand(w * 0.93, h * 0.18, -1, 180);
  }, 1);
}

// A dress-torso and an arm as rag-doll pieces, with stitches at the seam.
Bitmap girlTorso() {
  return kit::draw(150, 170, [](Graphics& g) {
    poly(g, {{35, 20}, {115, 20}, {128, 60}, {112, 150}, {38, 150}, {22, 60}}, st::kCompanionRed, st::kOutlineProp, true);
    poly(g, {{35, 20}, {60, 20}, {55, 150}, {38, 150}, {22, 60}}, st::kCompanionRedShade, 0, true);
    ellipse(g, 75, 20, 23, 9, st::kSkinShade, st::kOutlineProp);
    // The five slanted stitches span y 140 to 156 so that they cross the seam at 148 drawn next;
    // moving the seam means moving them too.
    for (int i = 0; i < 5; ++i) line(g, {{40.0 + i * 18, 140}, {48.0 + i * 18, 156}}, 3, st::kInk);
    line(g, {{38, 148}, {112, 148}}, 3, st::kInk);
  });
}
Bitmap girlLimb() {
  return kit::draw(90, 160, [](Graphics& g) {
    limb(g, {{45, 22}, {40, 80}, {50, 128}}, 26, st::kSkin, st::kOutlineProp);
    // The sleeve is drawn over the top of the arm and hides its cut end, and the stitches then run
    // past it above and below.
    rect(g, 30, 12, 30, 22, st::kCompanionRed, st::kOutlineProp);
    circle(g, 51, 134, 16, st::kSkin, st::kOutlineProp);
    for (int i = 0; i < 3; ++i) line(g, {{32.0 + i * 10, 8}, {36.0 + i * 10, 38}}, 3, st::kInk);
  });
}

Bitmap endScreen(int width, int height) {
  return kit::draw(width, height, [&](Graphics& g) {
    const double w = width, h = height;
    rect(g, 0, 0, w, h, st::kInk, 0);
    const double floor = h * 0.68;
    rect(g, 0, 0, w, floor, st::kNight, 0);
    rect(g, 0, floor, w, h - floor, mix(st::kNight, st::kInk, 0.4), 0);
    // The lamp high up, its light pooling round what was left behind.
    const double lx = w * 0.5;
    poly(g, {{lx - 30, h * 0.12}, {lx + 30, h * 0.12}, {lx + 520, h * 0.9}, {lx - 520, h * 0.9}}, st::kGold, 0, false,
         0.1);
    ellipse(g, lx, h * 0.86, 575, 110, st::kGold, 0, 0.16);
    // This smaller pool lies on top of the wider one, so the centre is lit at 1 - 0.84 * 0.84,
    // about 29%, against 16% at the rim, before the beam adds its share.
    ellipse(g, lx, h * 0.86, 350, 65, st::kGold, 0, 0.16);
    rect(g, lx - 9, 0, 18, h * 0.1, st::kStoneShade, 4);
    poly(g, {{lx - 60, h * 0.1}, {lx + 60, h * 0.1}, {lx + 40, h * 0.135}, {lx - 40, h * 0.135}}, st::kStone, 4);
    ellipse(g, lx, h * 0.14, 25, 12, st::kPaper, 3);
    // Rain.
    kit::Random rng(5);
    for (int i = 0; i < 260; ++i) {
      const double x = rng.range(0, w), y = rng.range(0, h * 0.95), len = rng.range(30, 70);
      // Each streak moves left by a quarter of its length as it falls, which gives the rain one
      // common slant. It is drawn before the bow, phone and walker, so they stand in front of it.
      line(g, {{x, y}, {x - len * 0.25, y + len}}, 3, st::kDusk, 0.55);
    }
    // The red bow on the wet ground, and a dropped phone with a dark screen.
    const double bx = lx - 120, by = h * 0.84;
    poly(g, {{bx, by}, {bx - 95, by - 55}, {bx - 90, by + 50}}, st::kCompanionRed, 6);
    poly(g, {{bx, by}, {bx + 95, by - 60}, {bx + 92, by + 48}}, st::kCompanionRed, 6);
    poly(g, {{bx, by}, {bx - 95, by - 55}, {bx - 92, by - 10}}, st::kCompanionRedShade, 0);
    circle(g, bx, by, 24, st::kCompanionRedShade, 6);
    line(g, {{bx - 10, by + 20}, {bx - 40, by + 110}}, 14, st::kCompanionRed);
    line(g, {{bx + 10, by + 20}, {bx + 35, by + 105}}, 14, st::kCompanionRedShade);
    const double px = lx + 230, py = h * 0.86;
    poly(g, {{px - 70, py - 10}, {px + 60, py - 40}, {px + 80, py + 20}, {px - 50, py + 50}}, st::kStoneShade, 6);
    poly(g, {{px - 52, py - 4}, {px + 52, py - 28}, {px + 66, py + 14}, {px - 38, py + 38}}, st::kNightLight, 0);
    // The long shadow of someone walking out of the light.
    poly(g, {{w * 0.86, h * 0.7}, {w * 0.9, h * 0.7}, {w * 0.98, h}, {w * 0.82, h}}, st::kInk, 0, false, 0.7);
    for (int side = 0; side < 2; ++side) {
      const double x = side ? w * 0.89 : w * 0.855;
      poly(g, {{x - 10, h * 0.35}, {x + 10, h * 0.35}, {x + 14, h * 0.7}, {x - 14, h * 0.7}}, st::kInk, 0);
    }
    // The coat reaches down to 0.4 of the height while the legs begin at 0.35. With everything in
    // the same ink the overlap joins them into one silhouette, and the feet end at 0.7, where the
    // shadow starts.
    poly(g, {{w * 0.84, h * 0.2}, {w * 0.905, h * 0.2}, {w * 0.915, h * 0.4}, {w * 0.83, h * 0.4}}, st::kInk, 0, true);
    ellipse(g, w * 0.872, h * 0.16, 95, 17, st::kInk, 0);
    roundRect(g, w * 0.857, h * 0.09, 64, 60, 8, st::kInk, 0);
    // A darkened frame.
    g.lineStyle(160, st::kInk, 0.6);
    g.drawRect(0, 0, w, h);
    g.lineStyle();
  }, 1);
}

}  // namespace

// Each animation is built as a list whose order is the playing order, and a bitmap may stand in it
// several times. The still pictures are drawn once and used both for the written files and for the
// preview.
void makeKiller(kit::Content& out) {
  {
    std::vector<Bitmap> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(girlWalkFrame(i, 8));
    writeAnimation(out, keys::kGirlKilled, Library::Shared, keys::kGirlKilledWalk, frames);
  }
  {
    kit::SparrowAtlas atlas;
    // Breathing in, out and back: the middle pose serves twice.
    const Bitmap rest = stranglerFrame(0, 0, 0), in = stranglerFrame(1, 0, 0), out_ = stranglerFrame(-1, 0, 0);
    std::vector<Bitmap> idle{rest, in, in, rest, out_, out_};
    std::vector<Bitmap> strangle;
    // The steps get smaller towards the end, 0.35, then 0.25, then 0.1, so the hands slow down as
    // they close.
    const double reachIn[] = {0.3, 0.65, 0.9, 1.0};
    for (double r : reachIn) strangle.push_back(stranglerFrame(0, r, 0));
    // Squeezing: two grips shaken in turn.
    const Bitmap tight = stranglerFrame(0, 1, 1), loose = stranglerFrame(0, 1, -1);
    for (int i = 0; i < 8; ++i) strangle.push_back(i % 2 ? loose : tight);
    atlas.add(std::string(keys::kStranglerIdle), idle);
    atlas.add(std::string(keys::kStranglerStrangle), strangle);
    atlas.expect(std::string(keys::kStranglerIdle), 6);
    // The counts follow from the lists above: four reaching frames and eight squeezing ones make
    // 12. Adding or dropping a frame means changing the number here as well.
    atlas.expect(std::string(keys::kStranglerStrangle), 12);
    atlas.write(out, keys::kStrangler, Library::Shared);
  }
  const Bitmap back = alley(2000, 1150), shadows = evilShadows(2200, 1320), torso = girlTorso(), arm = girlLimb(),
               end = endScreen(2276, 1280);
  out.writePng(kit::imagePath(keys::kKillerBackground), *back);
  out.writePng(kit::imagePath(keys::kEvilShadows), *shadows);
  out.writePng(kit::imagePath(keys::kGirlTorso, Library::Shared), *torso);
  out.writePng(kit::imagePath(keys::kGirlLimb, Library::Shared), *arm);
  out.writePng(kit::imagePath(keys::kEndScreen, Library::Shared), *end);
  kit::previewPictures(out, "killer", {{"alley", back}, {"evilshadows", shadows}, {"girltorso", torso},
                                        {"girllimb", arm}, {"endScreen", end}});
}

}  // namespace props
