/*
 * Draws a jointed figure from a Look, which gives proportions and colours, and a Pose, which gives
 * the hip position and joint angles. Points are worked out with the hip at the origin and y down,
 * then Frame::at turns them and moves them into the picture. The drawing, the hand and head
 * queries and aimArm share joints(), so a prop placed by a query meets the drawn body. aimArm
 * writes into the Pose, so it must run before the drawing or hand query that is to show its
 * result.
 */
#include "tools/content/stageprops/Figure.h"

#include <algorithm>

namespace props {

namespace {

// Fractions of the figure's height; kHead is the head's radius. Upright on straight legs the bare
// head tops out at 0.015 + 0.42 + 0.30 + 0.03 + 0.0855 + 0.09 = 0.94 of the height, and hair or a
// hat goes above that.
constexpr double kTorso = 0.30, kNeck = 0.03, kHead = 0.09, kUpperArm = 0.15, kForearm = 0.14, kThigh = 0.21,
                 kShin = 0.21;

struct Frame {
  Vec hip;
  double turn;
  Vec at(Vec local) const {  // local offsets from the hip, turned with the figure
    const double c = std::cos(turn), s = std::sin(turn);
    return {hip.x + local.x * c - local.y * s, hip.y + local.x * s + local.y * c};
  }
};

Vec add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec rot(Vec v, double a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; }

}  // namespace

// Holds for straight legs at length factor 1: a figure 200 high on a floor at 500 gets its hip at
// 500 - 200 * 0.435 = 413. Bent or shortened legs need soleDrop instead.
double hipAbove(const Look& look, double floorY) { return floorY - look.height * (kThigh + kShin + 0.015); }

// Vertical distance from the hip to the lower of the two soles, so floorY minus this rests that
// foot on the floor. The shin angle is relative to the thigh, hence the sum in the second cosine.
// For height 200, length 1 and angles {0.5, -0.5} a leg drops 200 * (0.21 * 0.878 + 0.21) = 78.9,
// plus 3 for the sole. The pose's turn is not applied.
double soleDrop(const Look& look, const Pose& pose) {
  auto drop = [&](const double a[2], double len) {
    return look.height * len * (kThigh * std::cos(a[0]) + kShin * std::cos(a[0] + a[1]));
  };
  return std::max(drop(pose.backLeg, pose.backLegLength), drop(pose.frontLeg, pose.frontLegLength)) +
         look.height * 0.015;
}

namespace {
// Positions relative to the hip, before the figure's turn. B is the shoulder towards -x and F the
// one towards +x, whatever the sign of P.face; the spreads are half-widths.
struct Joints {
  Vec shB, shF, neckTop, headC, shoulderMid, across;
  double shoulderSpread, hipSpread;
};
Joints joints(const Look& L, const Pose& P) {
  const double u = L.height, side = std::abs(P.face);
  Joints j;
  j.shoulderMid = rot({0, -kTorso * u}, P.lean);
  // Blends from a front view (face 0) to a profile (face 1 or -1), so |P.face| is expected to stay
  // within 1. At height 200 the half-width goes from 19 to 4, and is 11.5 at face 0.5.
  j.shoulderSpread = ((1 - side) * 0.095 + side * 0.02) * u;
  j.hipSpread = ((1 - side) * 0.05 + side * 0.012) * u;
  j.across = rot({1, 0}, P.lean);
  j.shB = add(j.shoulderMid, {-j.across.x * j.shoulderSpread, -j.across.y * j.shoulderSpread});
  j.shF = add(j.shoulderMid, {j.across.x * j.shoulderSpread, j.across.y * j.shoulderSpread});
  j.neckTop = add(j.shoulderMid, rot({0, -kNeck * u}, P.lean));
  // The head's tilt adds to the lean and swings the head about the top of the neck. The factor
  // 0.95 sinks the head slightly over the neck, so no gap opens between them.
  j.headC = add(j.neckTop, rot({0, -kHead * u * 0.95}, P.lean + P.headTilt));
  return j;
}
}  // namespace

// Repeats the chain of drawFigure's arm lambda, shoulder to elbow to hand; change both together or
// held props drift off the hand. The lean moves the shoulder but is not added to the arm angles.
Vec handOf(const Look& L, const Pose& P, bool front) {
  const Joints j = joints(L, P);
  const double* a = front ? P.frontArm : P.backArm;
  const Vec elbow = reach(front ? j.shF : j.shB, a[0], kUpperArm * L.height * L.armLength);
  const Vec hand = reach(elbow, a[0] + a[1], kForearm * L.height * L.armLength);
  return Frame{P.hip, P.turn}.at(hand);
}
// Two-bone solve: finds the upper arm's direction from the triangle shoulder, elbow, target, then
// points the forearm from that elbow at the target. Overwrites both angles of the chosen arm and
// nothing else in the pose.
void aimArm(const Look& L, Pose& P, bool front, Vec target) {
  const Joints j = joints(L, P);
  const Frame F{P.hip, P.turn};
  const Vec s = F.at(front ? j.shF : j.shB);
  const double l1 = kUpperArm * L.height * L.armLength, l2 = kForearm * L.height * L.armLength;
  const double dx = target.x - s.x, dy = target.y - s.y;
  // Keeps the triangle solvable: a target beyond reach gives a nearly straight arm pointing at it,
  // and one on the shoulder cannot cause a division by zero. std::clamp needs its low bound no
  // higher than its high one, so each segment must be at least 0.001 long.
  const double d = std::clamp(std::hypot(dx, dy), std::abs(l1 - l2) + 1e-3, l1 + l2 - 1e-3);
  const double base = std::atan2(dx, dy);  // angle from straight down
  // Law of cosines for the angle at the shoulder. With segments 15 and 14 and a distance of 20 it
  // is acos((225 + 400 - 196) / 600), about 0.77 radians. The inner clamp keeps rounding from
  // pushing acos out of its domain.
  const double inner = std::acos(std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0, 1.0));
  // Of the two possible elbows this takes the one nearer straight down for targets out to either
  // side, so the elbow hangs below the line to the target.
  const double upper = base > 0 ? base - inner : base + inner;
  const Vec elbow = reach(s, upper, l1);
  double* a = front ? P.frontArm : P.backArm;
  a[0] = upper - P.turn;
  a[1] = std::atan2(target.x - elbow.x, target.y - elbow.y) - upper;
}

Vec headOf(const Look& L, const Pose& P) { return Frame{P.hip, P.turn}.at(joints(L, P).headC); }

// Paints from back to front, so the order of the calls is the layering: long hair, back arm, legs,
// torso, neck and head, headwear, bow, front arm.
void drawFigure(Graphics& g, const Look& L, const Pose& P) {
  const double u = L.height;
  const double ol = u >= 250 ? st::kOutlineCharacter : st::kOutlineProp;
  const double lw = L.limbWidth * u;
  const double side = std::abs(P.face);
  const Frame F{P.hip, P.turn};

  // Body points in the figure's own frame (hip at the origin, y down).
  const Joints J = joints(L, P);
  const Vec shoulderMid = J.shoulderMid, across = J.across, shB = J.shB, shF = J.shF, neckTop = J.neckTop,
            headC = J.headC;
  const double shoulderSpread = J.shoulderSpread, hipSpread = J.hipSpread;
  const Vec hipB{-hipSpread, 0}, hipF{hipSpread, 0};
  const double armScale = L.armLength;

  auto arm = [&](Vec sh, const double a[2]) {
    const Vec elbow = reach(sh, a[0], kUpperArm * u * armScale);
    const Vec hand = reach(elbow, a[0] + a[1], kForearm * u * armScale);
    return std::pair{elbow, hand};
  };
  // Uses the same lengths and angle sums as soleDrop; if they differ, feet leave the floor that
  // soleDrop was used to meet.
  auto leg = [&](Vec hp, const double a[2], double len) {
    const Vec knee = reach(hp, a[0], kThigh * u * len);
    const Vec foot = reach(knee, a[0] + a[1], kShin * u * len);
    return std::pair{knee, foot};
  };
  auto drawArm = [&](Vec sh, const double a[2], bool back) {
    auto [elbow, hand] = arm(sh, a);
    const uint32_t sleeve = back ? L.topShade : L.top;
    // A puppet's arm is two separate limbs so that the ball at the elbow reads as a joint; other
    // arms are one bent stroke with no seam.
    if (L.puppet) {
      limb(g, {F.at(sh), F.at(elbow)}, lw, sleeve, ol);
      limb(g, {F.at(elbow), F.at(hand)}, lw * 0.8, back ? L.skinShade : L.skin, ol);
      circle(g, F.at(elbow).x, F.at(elbow).y, lw * 0.45, st::kGoldShade, ol * 0.6);
    } else {
      limb(g, {F.at(sh), F.at(elbow), F.at(hand)}, lw, sleeve, ol);
      // The forearm shows skin below a sleeve cut at the elbow, except on coats.
      if (!L.longCoat) limb(g, {F.at(lerp(elbow, hand, 0.35)), F.at(hand)}, lw * 0.8, L.skin, 0);
    }
    const uint32_t handColour = back ? mix(L.hands, st::kInk, 0.15) : L.hands;
    // Three claws fan out 0.45 radians either side of the forearm's direction. The hand goes on
    // last to cover their roots.
    if (L.claws) {
      for (int k = -1; k <= 1; ++k) {
        const Vec tip = reach(hand, a[0] + a[1] + k * 0.45, lw * 1.5);
        limb(g, {F.at(hand), F.at(tip)}, lw * 0.32, handColour, ol);
      }
      circle(g, F.at(hand).x, F.at(hand).y, lw * 0.8, handColour, ol);
    } else {
      circle(g, F.at(hand).x, F.at(hand).y, lw * 0.62, handColour, ol);
    }
  };
  auto drawLeg = [&](Vec hp, const double a[2], double len, bool back) {
    auto [knee, foot] = leg(hp, a, len);
    const uint32_t c = L.dress ? (back ? L.skinShade : L.skin) : (back ? L.legsShade : L.legs);
    limb(g, {F.at(hp), F.at(knee), F.at(foot)}, lw * (L.dress ? 0.8 : 1.05), c, ol);
    if (L.puppet) circle(g, F.at(knee).x, F.at(knee).y, lw * 0.45, st::kGoldShade, ol * 0.6);
    // Shoe: pointing the way the figure faces, a small oval seen from the front.
    const double dir = P.face >= 0 ? 1 : -1;
    // In profile at height 200 the shoe length is 19, with the toe 13.3 ahead of the ankle and the
    // heel 2.85 behind. At face 0 both offsets vanish and the two ends coincide.
    const double shoeLen = (0.06 + side * 0.035) * u;
    const Vec toe = add(foot, rot({dir * shoeLen * side * 0.7, 0}, -P.turn * 0));
    limb(g, {F.at(add(foot, {-dir * shoeLen * 0.15 * side, 0.012 * u})), F.at(add(toe, {0, 0.012 * u}))}, 0.045 * u,
         back ? mix(L.shoes, st::kInk, 0.3) : L.shoes, ol);
  };

  // Long hair falls behind everything else.
  if (L.headwear == Headwear::LongHair) {
    // Only the centre is transformed; the hair, like the head and face below, is laid out upright
    // in picture coordinates, so lean, tilt and turn move it without rotating it.
    const Vec c = F.at(headC);
    const double r = kHead * u;
    poly(g,
         {{c.x - r * 1.15, c.y - r * 0.2}, {c.x - r * 1.05, c.y + r * 2.1}, {c.x, c.y + r * 2.35},
          {c.x + r * 1.05, c.y + r * 2.1}, {c.x + r * 1.15, c.y - r * 0.2}, {c.x, c.y - r * 1.25}},
         L.hairShade, ol, true);
  }
  drawArm(shB, P.backArm, true);
  drawLeg(hipB, P.backLeg, P.backLegLength, true);
  drawLeg(hipF, P.frontLeg, P.frontLegLength, false);

  // Torso (and skirt or coat tails).
  {
    // The floor of 0.07 keeps the torso from shrinking to a sliver in profile: at height 200 with
    // limbs 10 wide, 2.4 + 6 = 8.4 is raised to 14.
    const double sw = shoulderSpread + lw * 0.75, hw = std::max(hipSpread + lw * 0.6, 0.07 * u);
    const Vec a = add(shoulderMid, {-across.x * sw, -across.y * sw});
    const Vec b = add(shoulderMid, {across.x * sw, across.y * sw});
    // How far the hem hangs below the hip; flare then widens it. A long coat takes precedence over
    // a dress in both values, though the outline below is chosen by the dress flag alone.
    const double tail = L.longCoat ? 0.32 : L.dress ? 0.2 : 0.04;
    const double flare = L.longCoat ? 1.5 : L.dress ? 2.0 : 1.0;
    // The hem turns by half the lean, so it swings out opposite to the shoulders but less far. c
    // is the front corner and d the back one, which keeps a, b, c, d in order around the outline.
    const Vec c = rot({hw * flare, tail * u}, P.lean * 0.5);
    const Vec d = rot({-hw * flare, tail * u}, P.lean * 0.5);
    if (L.dress) {
      // A fitted bodice to a narrow waist, then a flared skirt.
      const Vec wR = rot({hw * 0.8, -0.07 * u}, P.lean * 0.5), wL = rot({-hw * 0.8, -0.07 * u}, P.lean * 0.5);
      poly(g, {F.at(a), F.at(b), F.at(wR), F.at(c), F.at(d), F.at(wL)}, L.top, ol, false);
      poly(g, {F.at(a), F.at(lerp(a, b, 0.3)), F.at(lerp(wL, wR, 0.3)), F.at(lerp(d, c, 0.25)), F.at(d), F.at(wL)},
           L.topShade, 0, false);
      line(g, {F.at(wL), F.at(wR)}, ol, st::kInk);
    } else {
      poly(g, {F.at(a), F.at(b), F.at(c), F.at(d)}, L.top, ol, false);
      // One shade step down the back side.
      const Vec a2 = lerp(a, b, 0.32), d2 = lerp(d, c, 0.25);
      poly(g, {F.at(a), F.at(a2), F.at(d2), F.at(d)}, L.topShade, 0, false);
    }
    if (L.longCoat) {
      // On an upright coat of height 200 the shoulders are at -60 and the hem at 64, so the line
      // falls at -60 + 0.45 * 124 = -4.2, just above the hip.
      const Vec w1 = lerp(a, d, 0.45), w2 = lerp(b, c, 0.45);  // the waist line
      line(g, {F.at(w1), F.at(w2)}, ol, st::kInk);
    }
    if (L.longCoat) {  // buttons down the front
      for (int i = 1; i <= 3; ++i) {
        // Sits 62 percent of the way across towards the front edge, at 22, 44 and 66 percent of
        // the way down, so the buttons follow the coat's slant.
        const Vec p = F.at(lerp(lerp(a, b, 0.62), lerp(d, c, 0.62), i * 0.22));
        circle(g, p.x, p.y, 0.008 * u, st::kStone, 0);
      }
    }
  }

  // Head.
  const Vec hc = F.at(headC);
  const double r = kHead * u;
  // Drawn after the torso and before the head, so it overlaps the collar while the head hides its
  // top end.
  limb(g, {F.at(shoulderMid), F.at(neckTop)}, lw * 0.9, L.skinShade, 0);
  if (L.squareHead) {
    roundRect(g, hc.x - r * 1.05, hc.y - r * 1.05, r * 2.1, r * 2.1, r * 0.25, L.skin, ol);
    // The shaded jaw is inset by half the outline on each side so that it does not paint over the
    // head's border.
    rect(g, hc.x - r * 1.05 + ol / 2, hc.y + r * 0.55, r * 2.1 - ol, r * 0.45, L.skinShade, 0);
  } else {
    circle(g, hc.x, hc.y, r, L.skin, ol);
  }
  // Slides the features towards the side faced, and the eyes close up as the head turns. In
  // profile they sit at 0.08 and 0.68 of the radius from the centre, still on the head.
  const double fx = P.face * r * 0.38;
  // Eyes and mouth.
  const double eyeGap = r * (0.42 - side * 0.12);
  const double ey = hc.y - r * 0.05;
  for (int s : {-1, 1}) {
    const double ex = hc.x + fx + s * eyeGap;
    switch (P.expression) {
      case Face::KnockedOut:
        line(g, {{ex - r * 0.14, ey - r * 0.14}, {ex + r * 0.14, ey + r * 0.14}}, ol * 1.1, st::kInk);
        line(g, {{ex - r * 0.14, ey + r * 0.14}, {ex + r * 0.14, ey - r * 0.14}}, ol * 1.1, st::kInk);
        break;
      case Face::Blank:
        break;
      default:
        // Tested before Scared, so a scared puppet keeps its button eyes and shows the fear only
        // in its mouth.
        if (L.puppet) {
          circle(g, ex, ey, r * 0.15, st::kInk, 0);
          circle(g, ex - r * 0.04, ey - r * 0.05, r * 0.05, st::kPaper, 0);
        } else if (P.expression == Face::Scared) {
          ellipse(g, ex, ey, r * 0.15, r * 0.2, st::kWhite, ol * 0.6);
          circle(g, ex + P.face * r * 0.05, ey, r * 0.07, st::kInk, 0);
        } else {
          ellipse(g, ex, ey, r * 0.08, r * 0.13, st::kInk, 0);
          circle(g, ex - r * 0.03, ey - r * 0.07, r * 0.04, st::kWhite, 0);
        }
        if (P.expression == Face::Angry)
          line(g, {{ex - s * r * 0.2, ey - r * 0.38}, {ex + s * r * 0.16, ey - r * 0.22}}, ol * 1.2, st::kInk);
    }
  }
  if (L.puppet) {
    for (int s : {-1, 1}) circle(g, hc.x + fx + s * r * 0.62, hc.y + r * 0.3, r * 0.16, st::kBlush, 0, 0.8);
  }
  const double mx = hc.x + fx, my = hc.y + r * 0.45;
  switch (P.expression) {
    case Face::Grin:
      poly(g, {{mx - r * 0.38, my - r * 0.08}, {mx + r * 0.38, my - r * 0.08}, {mx, my + r * 0.3}}, st::kInk, 0, true);
      break;
    case Face::Angry:
      poly(g, {{mx - r * 0.3, my + r * 0.12}, {mx, my - r * 0.05}, {mx + r * 0.3, my + r * 0.12}, {mx, my + r * 0.05}},
           st::kInk, 0);
      break;
    case Face::Scared:
      ellipse(g, mx, my + r * 0.05, r * 0.11, r * 0.15, st::kInk, 0);
      break;
    case Face::KnockedOut:
      line(g, {{mx - r * 0.25, my}, {mx - r * 0.08, my + r * 0.08}, {mx + r * 0.08, my}, {mx + r * 0.25, my + r * 0.08}},
           ol * 0.8, st::kInk);
      break;
    case Face::Blank:
      break;
    default:
      // Expressions without a case of their own get a small smile: y grows downwards, so the
      // lowered middle point curves it up at the ends.
      line(g, {{mx - r * 0.18, my}, {mx, my + r * 0.08}, {mx + r * 0.18, my}}, ol * 0.8, st::kInk);
  }
  if (L.tusks) {
    for (int s : {-1, 1}) {
      const double tx = mx + s * r * 0.45;
      // Wide at the bottom, with the tip rising past the mouth and leaning outwards; drawn after
      // the mouth so it overlaps the corners of a grin.
      poly(g, {{tx - r * 0.11, my + r * 0.2}, {tx + r * 0.11, my + r * 0.2}, {tx + s * r * 0.1, my - r * 0.35}},
           st::kPaper, ol * 0.7);
    }
  }

  // Headwear over the head.
  switch (L.headwear) {
    case Headwear::ShortHair:
      // The first five points follow the skull; the last two form the fringe and move with fx, so
      // the parting follows the face.
      poly(g,
           {{hc.x - r * 1.02, hc.y - r * 0.05}, {hc.x - r * 0.9, hc.y - r * 0.85}, {hc.x, hc.y - r * 1.15},
            {hc.x + r * 0.9, hc.y - r * 0.85}, {hc.x + r * 1.02, hc.y - r * 0.05}, {hc.x + fx + r * 0.2, hc.y - r * 0.55},
            {hc.x + fx - r * 0.3, hc.y - r * 0.45}},
           L.hair, ol, true);
      break;
    case Headwear::LongHair:
      poly(g,
           {{hc.x - r * 1.08, hc.y + r * 0.35}, {hc.x - r * 0.95, hc.y - r * 0.85}, {hc.x, hc.y - r * 1.18},
            {hc.x + r * 0.95, hc.y - r * 0.85}, {hc.x + r * 1.08, hc.y + r * 0.35}, {hc.x + r * 0.7, hc.y - r * 0.4},
            {hc.x + fx, hc.y - r * 0.5}, {hc.x - r * 0.7, hc.y - r * 0.4}},
           L.hair, ol, true);
      break;
    case Headwear::Cap: {
      const double dir = P.face >= 0 ? 1 : -1;
      poly(g,
           {{hc.x - r * 1.02, hc.y - r * 0.15}, {hc.x - r * 0.85, hc.y - r * 0.85}, {hc.x, hc.y - r * 1.12},
            {hc.x + r * 0.85, hc.y - r * 0.85}, {hc.x + r * 1.02, hc.y - r * 0.15}},
           L.hair, ol, true);
      // The brim reaches from 0.2 of the radius to 1.0 seen from the front and 1.6 in profile. A
      // face of exactly 0 counts as facing right.
      poly(g,
           {{hc.x + dir * r * 0.2, hc.y - r * 0.28}, {hc.x + dir * r * (1.0 + side * 0.6), hc.y - r * 0.3},
            {hc.x + dir * r * (1.0 + side * 0.6), hc.y - r * 0.12}, {hc.x + dir * r * 0.2, hc.y - r * 0.1}},
           L.hairShade, ol);
      break;
    }
    case Headwear::WideHat:
      ellipse(g, hc.x, hc.y - r * 0.55, r * 1.65, r * 0.375, L.hair, ol);
      roundRect(g, hc.x - r * 0.8, hc.y - r * 1.6, r * 1.6, r * 1.1, r * 0.175, L.hair, ol);
      rect(g, hc.x - r * 0.8 + ol / 2, hc.y - r * 0.9, r * 1.6 - ol, r * 0.22, L.hairShade, 0);
      break;
    case Headwear::None:
      break;
  }
  if (L.bow) {
    const double bx = hc.x - r * 0.65, by = hc.y - r * 0.95;
    poly(g, {{bx, by}, {bx - r * 0.55, by - r * 0.35}, {bx - r * 0.5, by + r * 0.35}}, L.top, ol);
    poly(g, {{bx, by}, {bx + r * 0.55, by - r * 0.35}, {bx + r * 0.5, by + r * 0.35}}, L.top, ol);
    circle(g, bx, by, r * 0.16, L.topShade, ol);
  }

  // Last of all, so a raised front hand passes over the torso, face and hat.
  drawArm(shF, P.frontArm, false);
}

}  // namespace props
