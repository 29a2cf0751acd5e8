// The figure rig: solves a pose into joint positions and paints the parts
// in back-to-front order (seat, back arm, legs, neck, torso, head, prop, front
// arm, marks).

#include "tools/content/characters/Rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/content/kit/Style.h"

namespace characters {

namespace {

// Turns a build and a pose into a layered drawing of one character. The pose is first solved into
// a set of joints, and the painters then read those same joints, so body, limbs and custom parts
// agree on where things are. Limb shapes are built as closed outlines around the joints and drawn
// through a pen that adds shade, light and ink. Painting order alone decides what hides what,
// since there is no depth. The figure is laid out facing right, and a left-facing one is made by
// mirroring the finished bitmap.
constexpr double kRad = std::numbers::pi / 180;

double length(Vec v) { return std::hypot(v.x, v.y); }
Vec unit(Vec v) {
  double l = length(v);
  // A zero vector has no direction, so straight down stands in for it; capsule() and block() then
  // still get an axis when both ends coincide.
  return l > 0 ? v * (1 / l) : Vec{0, 1};
}

// The knee (or elbow) of a two-part limb from `root` to `end`, bending
// towards +x when `forward`.
Vec bend(Vec root, Vec end, double first, double second, bool forward) {
  Vec d = end - root;
  // Kept just inside the lengths at which the two parts can form a triangle: for 60 and 60,
  // between 0.01 and 119.99. The caller's end point is not moved, so a target out of reach makes
  // the lower part longer than `second`.
  double dist = std::clamp(length(d), std::abs(first - second) + 0.01, first + second - 0.01);
  // Law of cosines for the angle at the root between the first part and the straight line to the
  // end. With both parts 60 and a distance of 60, cosA is 0.5 and the joint lies 60 degrees off
  // that line, on either side.
  double cosA = (first * first + dist * dist - second * second) / (2 * first * dist);
  double a = std::acos(std::clamp(cosA, -1.0, 1.0)) / kRad;
  Vec u = unit(d);
  Vec k1 = root + turned(u, a) * first, k2 = root + turned(u, -a) * first;
  return (k1.x > k2.x) == forward ? k1 : k2;
}

// The centroid of a closed outline.
Vec centreOf(const std::vector<Vec>& points) {
  // This is the mean of the corner points, not weighted by area, so points crowded on one side
  // pull it that way.
  Vec c;
  for (const Vec& p : points) c = c + p;
  return points.empty() ? c : c * (1.0 / points.size());
}

}  // namespace

// Sine goes to x and cosine to y because 0 means down: 0 gives (0, 1), 90 gives (1, 0) and 180
// gives (0, -1).
Vec direction(double degrees) { return {std::sin(degrees * kRad), std::cos(degrees * kRad)}; }

// Runs the opposite way to limb angles: turning (0, 1) by 90 gives (-1, 0), while direction(90) is
// (1, 0). An upward vector turned by a positive angle tips forward, which is why a positive lean
// bends the figure towards +x.
Vec turned(Vec p, double degrees) {
  double c = std::cos(degrees * kRad), s = std::sin(degrees * kRad);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

std::vector<Vec> ellipse(Vec centre, double rx, double ry, double turnDegrees, int points) {
  std::vector<Vec> out;
  out.reserve(points);
  for (int i = 0; i < points; ++i) {
    // Dividing by `points` stops one step short of a full circle, so the first point is not
    // repeated at the end of the closed outline.
    double t = 2 * std::numbers::pi * i / points;
    out.push_back(centre + turned({rx * std::cos(t), ry * std::sin(t)}, turnDegrees));
  }
  return out;
}

std::vector<Vec> capsule(Vec a, Vec b, double ra, double rb) {
  // `n` is `d` turned a quarter, pointing across the limb. The two caps are listed in one
  // continuous direction, so the straight sides appear by joining the end of each cap to the start
  // of the other.
  Vec d = unit(b - a), n{-d.y, d.x};
  std::vector<Vec> out;
  constexpr int kCap = 8;
  for (int i = 0; i <= kCap; ++i) {  // round end at b, from +n to -n through +d
    double t = std::numbers::pi * i / kCap;
    out.push_back(b + n * (rb * std::cos(t)) + d * (rb * std::sin(t)));
  }
  for (int i = 0; i <= kCap; ++i) {  // round end at a, from -n to +n through -d
    double t = std::numbers::pi * i / kCap;
    out.push_back(a - n * (ra * std::cos(t)) - d * (ra * std::sin(t)));
  }
  return out;
}

// A limb as a block with square ends.
static std::vector<Vec> block(Vec a, Vec b, double ra, double rb) {
  Vec d = unit(b - a), n{-d.y, d.x};
  // Each end runs 0.7 of its radius past the joint, so two blocks meeting at an elbow or knee
  // overlap and a bend shows no gap.
  return {a + n * ra - d * (ra * 0.7), b + n * rb + d * (rb * 0.7), b - n * rb + d * (rb * 0.7),
          a - n * ra - d * (ra * 0.7)};
}

std::vector<Vec> placed(const std::vector<Vec>& points, Vec origin, double degrees) {
  std::vector<Vec> out;
  out.reserve(points.size());
  for (const Vec& p : points) out.push_back(origin + turned(p, degrees));
  return out;
}

void Pen::part(const std::vector<Vec>& outline, Paint2 paint, double light, bool smooth) {
  kit::shape(g_, outline, paint.shade, 0, smooth);
  // Three cases: a positive `light` with two different tones adds a lit copy, equal tones leave
  // the plain shade base (how back limbs are drawn), and a `light` of zero or less covers the base
  // entirely with the main colour.
  if (light > 0 && paint.main != paint.shade) {
    // The lit copy: shrunk about the centre and moved up and forward by the
    // same amount, so it stays inside the base and leaves a shade band on
    // the lower back side.
    Vec c = centreOf(outline);
    double reach = 0;
    for (const Vec& p : outline) reach = std::max(reach, length(p - c));
    // The shift grows with the distance to the farthest point. For a circle of radius 50 and light
    // 0.16, the copy has radius 42 and moves about 5, leaving about 3 of shade at the upper front
    // and 13 at the lower back.
    Vec shift = Vec{0.55, -0.85} * (reach * light * 0.62);
    std::vector<Vec> lit;
    lit.reserve(outline.size());
    for (const Vec& p : outline) lit.push_back(c + (p - c) * (1 - light) + shift);
    kit::shape(g_, lit, paint.main, 0, smooth);
  } else if (light <= 0) {
    kit::shape(g_, outline, paint.main, 0, smooth);
  }
  // Inked last, because the fills would otherwise cover the inner half of the line.
  line(outline, smooth);
}

void Pen::line(const std::vector<Vec>& p, bool smooth) {
  g_.lineStyle(outline_, kit::style::kInk, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND,
               platform::JointStyle::ROUND);
  kit::trace(g_, p, smooth);
  g_.lineStyle();
}

void Pen::flat(const std::vector<Vec>& outline, uint32_t rgb, bool smooth, double width) {
  // A negative width selects the pen's own outline; zero is passed on as it is.
  kit::shape(g_, outline, rgb, width < 0 ? outline_ : width, smooth);
}

void Pen::fill(const std::vector<Vec>& outline, uint32_t rgb, double alpha, bool smooth) {
  kit::shape(g_, outline, rgb, 0, smooth, alpha);
}

void Pen::stroke(const std::vector<Vec>& points, double width, uint32_t rgb) {
  // A single point makes no line, and an empty list would make points[0] below invalid.
  if (points.size() < 2) return;
  g_.lineStyle(width, rgb, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND,
               platform::JointStyle::ROUND);
  g_.moveTo(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) g_.lineTo(points[i].x, points[i].y);
  g_.lineStyle();
}

void paintFace(Pen& pen, Vec c, double rx, double ry, double turn, const Look& look, const Face& face) {
  using namespace kit::style;
  // Face positions are fractions of the head's half-width and half-height: u = 1 is the front edge
  // and v = -1 the top. The features therefore follow the head's size and turn together.
  auto at = [&](double u, double v) { return c + turned({u * rx, v * ry}, turn); };
  const double w = pen.outline();
  // Eyes: the near one larger, the far one narrower (a three-quarter view).
  struct EyeSpot {
    double u, width;
  };
  for (EyeSpot e : {EyeSpot{0.12, 0.15}, EyeSpot{0.56, 0.11}}) {
    Vec p = at(e.u, -0.08);
    double ew = e.width * rx, eh = 0.21 * ry;
    switch (face.eyes) {
      case Eyes::Closed:
        pen.stroke({p + Vec{-ew, 0}, p + Vec{0, eh * 0.35}, p + Vec{ew, 0}}, w * 0.9, kInk);
        break;
      case Eyes::Squint:
        pen.stroke({p + Vec{-ew, -eh * 0.3}, p + Vec{ew, 0}, p + Vec{-ew * 0.6, eh * 0.3}}, w * 0.9, kInk);
        break;
      default: {
        double grow = face.eyes == Eyes::Wide ? 1.2 : 1.0;
        pen.flat(ellipse(p, ew * grow, eh * grow, turn, 20), look.eye, false, w * 0.7);
        // A wide eye grows while its pupil shrinks, so more of the eye colour shows around it. At
        // the normal size a full look of 1 moves the pupil 0.35 of the eye's half-width, so its
        // edge reaches 0.85 and stays inside.
        double pr = face.eyes == Eyes::Wide ? 0.32 : 0.5;
        Vec pupil = p + turned({face.look * ew * 0.35, face.eyes == Eyes::Sad ? eh * 0.25 : 0.0}, turn);
        pen.fill(ellipse(pupil, ew * pr, eh * pr * 1.1, turn, 16), kInk);
        pen.fill(ellipse(pupil + Vec{-ew * 0.18, -eh * 0.22}, ew * 0.16, ew * 0.16, 0, 10), kWhite);
        break;
      }
    }
    // Brows: their inner ends (towards the other eye) drop in anger and
    // rise in worry.
    double outer = -0.38, inner = -0.38;
    if (face.brows == Brows::Up) outer = inner = -0.5;
    if (face.brows == Brows::Angry) outer = -0.48, inner = -0.28;
    if (face.brows == Brows::Worried) outer = -0.32, inner = -0.52;
    const bool near = e.u < 0.3;  // the near eye's inner end is its front one
    // `b0` is the back end and `b1` the front one, so the two heights swap between the eyes. In
    // anger the near brow falls from -0.48 to -0.28 and the far one rises from -0.28 to -0.48,
    // forming a V between them.
    Vec b0 = at(e.u - e.width * 0.9, near ? outer : inner), b1 = at(e.u + e.width * 0.9, near ? inner : outer);
    pen.stroke({b0, b1}, w * 1.2, kInk);
  }
  // Mouth, centred under the eyes.
  Vec m = at(0.4, 0.48);
  // Both axes of the mouth use this one unit, so its proportions hold on a tall or flat head. With
  // a half-width of 46 it is 7.36, and the widest mouth spans about 19.
  const double s = rx * 0.16;
  auto local = [&](std::initializer_list<Vec> pts) {
    std::vector<Vec> out;
    for (Vec p : pts) out.push_back(m + turned(p * s, turn));
    return out;
  };
  const uint32_t inside = kCompanionRedShade;
  switch (face.mouth) {
    case Mouth::Closed:
      pen.stroke(local({{-0.8, 0}, {0, 0.15}, {0.8, -0.05}}), w, kInk);
      break;
    case Mouth::Smile:
      pen.stroke(local({{-0.9, -0.2}, {-0.3, 0.35}, {0.4, 0.35}, {0.95, -0.25}}), w, kInk);
      break;
    case Mouth::Frown:
      pen.stroke(local({{-0.9, 0.35}, {-0.3, -0.1}, {0.4, -0.1}, {0.95, 0.35}}), w, kInk);
      break;
    case Mouth::Oh:
      pen.flat(local({{0, -0.7}, {0.5, -0.5}, {0.6, 0.1}, {0.4, 0.6}, {0, 0.75}, {-0.4, 0.6}, {-0.6, 0.1}, {-0.5, -0.5}}),
               inside, true, w * 0.8);
      break;
    case Mouth::Open:
      pen.flat(local({{-1, -0.3}, {1, -0.35}, {0.8, 0.5}, {0, 0.95}, {-0.8, 0.5}}), inside, true, w * 0.8);
      break;
    case Mouth::Wide:
      pen.flat(local({{-1.3, -0.5}, {1.3, -0.55}, {1.1, 0.6}, {0, 1.35}, {-1.1, 0.6}}), inside, true, w * 0.8);
      pen.fill(local({{-0.95, -0.38}, {0.95, -0.42}, {0.8, -0.05}, {-0.8, -0.02}}), kWhite);
      pen.fill(local({{-0.5, 0.75}, {0.5, 0.7}, {0.3, 1.05}, {-0.3, 1.05}}), kBlush, 1, true);
      break;
    case Mouth::Grin:
      pen.flat(local({{-1.2, -0.4}, {1.2, -0.45}, {0.6, 0.6}, {0, 0.75}, {-0.6, 0.6}}), kWhite, false, w * 0.8);
      pen.stroke(local({{-1.0, -0.05}, {1.0, -0.1}}), w * 0.6, kInk);
      break;
    case Mouth::Grit:
      pen.flat(local({{-1.1, -0.35}, {1.1, -0.35}, {1.1, 0.4}, {-1.1, 0.4}}), kWhite, false, w * 0.8);
      pen.stroke(local({{-1.1, 0.02}, {1.1, 0.02}}), w * 0.6, kInk);
      pen.stroke(local({{0, -0.35}, {0, 0.4}}), w * 0.5, kInk);
      break;
  }
}

void paintHead(Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
  // Goes first so that the head covers it; headFront runs after the face for the opposite reason.
  // A custom headShape changes only the outline: the ear and face are still placed by headRx and
  // headRy, so these must suit the shape.
  if (look.headBack) look.headBack(pen, j, look, pose);
  pen.part(look.headShape ? look.headShape(j.head, look, j.headTurn) : ellipse(j.head, look.headRx, look.headRy, j.headTurn, 40),
           look.skin, 0.12);
  // The ear on the back half of the head.
  Vec ear = j.head + turned({-look.headRx * 0.6, look.headRy * 0.18}, j.headTurn);
  pen.fill(ellipse(ear, look.headRx * 0.1, look.headRy * 0.15, j.headTurn, 16), look.skin.shade);
  pen.stroke({ear + turned({look.headRx * 0.03, -look.headRy * 0.07}, j.headTurn),
              ear + turned({-look.headRx * 0.03, 0}, j.headTurn),
              ear + turned({look.headRx * 0.02, look.headRy * 0.06}, j.headTurn)},
             pen.outline() * 0.6, kit::style::kSkinShade);
  if (look.facePainter) {
    look.facePainter(pen, j.head, look.headRx, look.headRy, j.headTurn, look, pose.face);
  } else {
    paintFace(pen, j.head, look.headRx, look.headRy, j.headTurn, look, pose.face);
  }
  if (look.headFront) look.headFront(pen, j, look, pose);
}

void paintHeadAt(Pen& pen, Vec centre, double turn, const Look& look, const Pose& pose) {
  // Only the head, the neck and the two turns are set. Head painters called from here see default
  // values in the hip, shoulder and limb joints, so they must not depend on them. `turn` replaces
  // the pose's own lean and head angles.
  Joints j;
  j.head = centre;
  j.headTurn = turn;
  j.torsoTurn = turn;
  j.neck = centre + turned({0, look.headRy + look.neck}, turn);
  paintHead(pen, j, look, pose);
}

Look scaled(const Look& look, double k) {
  Look out = look;
  // A new length in Look has to be added to this list, or it keeps its old size in portraits and
  // icons. Colours, flags and painters are copied unchanged, so a painter scales only where it
  // measures from the Look or joints it receives.
  for (double* d : {&out.thigh, &out.shin, &out.legWidth, &out.footLength, &out.stance, &out.torso, &out.waist,
                    &out.chest, &out.upperArm, &out.forearm, &out.armWidth, &out.hand, &out.neck, &out.headRx,
                    &out.headRy})
    *d *= k;
  out.seat = out.seat * k;
  return out;
}

Joints solve(const Canvas& canvas, const Look& look, const Pose& pose) {
  Joints j;
  // paintLeg() puts the sole of a hanging foot the same 0.9 leg widths below the ankle, so the two
  // factors must change together for shoes to sit alike on seated and standing figures.
  const double ankleHeight = look.legWidth * 0.9;
  const double legReach = look.thigh + look.shin;
  const double squash = pose.squash;
  if (look.seated) {
    j.hip = look.seat + Vec{pose.hip.x, std::min(pose.hip.y, 0.0)};
  } else {
    // Standing at 96% of the leg length leaves the knees a slight bend. With the default build and
    // canvas the hip rests at 490 - 11.7 - 115.2 = 363.1.
    j.hip = {canvas.centreX + pose.hip.x, canvas.ground - ankleHeight - legReach * 0.96 + pose.hip.y};
  }
  j.torsoTurn = pose.lean;
  Vec up = turned({0, -1}, pose.lean);
  // Squash shortens the torso from the hip upwards: a torso of 90 at 0.9 puts the neck 81 above
  // the hip. The shoulders use the same factor, so arms and head move with it while the feet stay
  // put.
  j.neck = j.hip + up * (look.torso * squash);
  j.headTurn = pose.lean + pose.head;
  Vec headUp = turned({0, -1}, j.headTurn);
  j.head = j.neck + headUp * (look.neck + look.headRy * 0.88);
  j.shoulderFront = j.hip + turned({look.chest * 0.3, -look.torso * squash * 0.86}, pose.lean);
  j.shoulderBack = j.hip + turned({-look.chest * 0.5, -look.torso * squash * 0.86}, pose.lean);
  // Both arm angles are measured from straight down on the canvas, not from the lean or from each
  // other. Leaning moves the shoulder but leaves the arm pointing the same way.
  j.elbowFront = j.shoulderFront + direction(pose.armFront[0]) * look.upperArm;
  j.handFront = j.elbowFront + direction(pose.armFront[1]) * look.forearm;
  j.elbowBack = j.shoulderBack + direction(pose.armBack[0]) * look.upperArm;
  j.handBack = j.elbowBack + direction(pose.armBack[1]) * look.forearm;
  j.forearmFront = pose.armFront[1];
  j.forearmBack = pose.armBack[1];
  // The leg roots follow only 0.3 of the lean, so a lean of 20 tilts them by 6. paintFigure()
  // repeats this formula for the drawn thighs; if the two differ, a thigh no longer starts where
  // its knee was solved from.
  Vec hipFront = j.hip + turned({look.waist * 0.35, 0}, pose.lean * 0.3);
  Vec hipBack = j.hip + turned({-look.waist * 0.35, 0}, pose.lean * 0.3);
  if (look.seated) {
    // Legs hang from the seat: thigh forward, shin down (the step values
    // swing them).
    j.kneeFront = hipFront + direction(80 + pose.stepFront) * look.thigh;
    j.kneeBack = hipBack + direction(72 + pose.stepBack) * look.thigh;
    // For a seated figure the step values are degrees, and the shin takes half: a stepFront of 10
    // gives a thigh at 90 and a shin at 13. The lift values are not used.
    j.ankleFront = j.kneeFront + direction(8 + pose.stepFront * 0.5) * look.shin;
    j.ankleBack = j.kneeBack + direction(2 + pose.stepBack * 0.5) * look.shin;
  } else {
    double groundAnkle = canvas.ground - ankleHeight;
    // The feet are placed from the canvas centre, not from the hip. Moving or lowering the hip
    // therefore bends the knees while the feet stay planted.
    j.ankleFront = {canvas.centreX + look.stance * 0.55 + pose.stepFront, groundAnkle - pose.liftFront};
    j.ankleBack = {canvas.centreX - look.stance + pose.stepBack, groundAnkle - pose.liftBack};
    j.kneeFront = bend(hipFront, j.ankleFront, look.thigh, look.shin, true);
    j.kneeBack = bend(hipBack, j.ankleBack, look.thigh, look.shin, true);
  }
  return j;
}

namespace {

// Making both tones equal causes Pen::part() to skip the lit copy, so the limb stays in shade and
// reads as farther away.
Paint2 behindPaint(Paint2 p) { return {p.shade, p.shade}; }

// A limb of two parts, the lower drawn first so that the upper covers the
// joint: radii at the root and the joint of the upper part, and at the
// joint and the end of the lower part.
struct Radii {
  // Filled by position at the calls, so the order of these fields matters.
  double upperRoot, upperJoint, lowerJoint, lowerEnd;
};
void twoParts(Pen& pen, const Look& look, Vec root, Vec joint, Vec end, Radii r, Paint2 upper, Paint2 lower) {
  auto limb = look.blocky ? block : capsule;
  pen.part(limb(joint, end, r.lowerJoint, r.lowerEnd), lower);
  pen.part(limb(root, joint, r.upperRoot, r.upperJoint), upper);
}

void paintLeg(Pen& pen, const Look& look, Vec hip, Vec knee, Vec ankle, bool back, double ground, bool seated,
              double lift) {
  Paint2 trousers = back ? behindPaint(look.bottom) : look.bottom;
  Paint2 shoes = back ? behindPaint(look.shoes) : look.shoes;
  const double w = look.legWidth;
  twoParts(pen, look, hip, knee, ankle, {w * 1.15, w * 0.98, w * 0.95, w * 0.8}, trousers, trousers);
  // The shoe sits flat: heel behind the ankle, toe ahead, sole on the
  // ground (or under the ankle when the leg hangs), or `lift` above it.
  double sole = seated ? ankle.y + w * 0.9 : ground - lift;
  double fl = look.footLength, h = look.heavyShoes ? w * 1.9 : w * 1.3;
  // The outline reaches farther ahead of the ankle than behind: for a foot length of 34, about 29
  // to the toe and 11 to the heel.
  std::vector<Vec> shoe{{ankle.x - fl * 0.32, sole},        {ankle.x + fl * 0.78, sole},
                        {ankle.x + fl * 0.84, sole - h * 0.45}, {ankle.x + fl * 0.55, sole - h * 0.8},
                        {ankle.x + fl * 0.1, sole - h},     {ankle.x - fl * 0.3, sole - h * 0.85}};
  pen.part(shoe, shoes, 0.18, true);
  if (look.heavyShoes) {
    // The sole strip is painted over the shoe and sticks out slightly beyond it at heel and toe.
    pen.flat({{ankle.x - fl * 0.34, sole - w * 0.45}, {ankle.x + fl * 0.86, sole - w * 0.45},
              {ankle.x + fl * 0.86, sole}, {ankle.x - fl * 0.34, sole}},
             kit::style::kPaper, false, pen.outline() * 0.8);
  }
}

void paintArm(Pen& pen, const Look& look, Vec shoulder, Vec elbow, Vec hand, bool back) {
  Paint2 sleeve = back ? behindPaint(look.arms) : look.arms;
  Paint2 skin = back ? behindPaint(look.skin) : look.skin;
  const double w = look.armWidth;
  twoParts(pen, look, shoulder, elbow, hand, {w * 1.25, w * 1.05, w * 0.85, w * 0.75}, sleeve, skin);
  if (look.blocky) {
    // direction(0) keeps the square hand upright whatever the forearm's angle. For a hand of 11
    // the block reaches 14.3 above and below the wrist point, counting the extra ends block()
    // adds.
    pen.part(block(hand - direction(0) * look.hand * 0.6, hand + direction(0) * look.hand * 0.6, look.hand, look.hand),
             skin, 0.15);
  } else {
    pen.part(ellipse(hand, look.hand, look.hand * 0.92, 0, 20), skin, 0.15);
  }
}

void paintTorso(Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
  const double t = look.torso * pose.squash;
  // Points are relative to the hip, with up negative. The lower edge sits 6 below the hip to
  // overlap the legs, and the top follows the same squash as solve(), so the shoulders at 0.86 of
  // the height stay within the body.
  std::vector<Vec> body{{-look.waist, 6},          {look.waist, 6},           {look.chest * 1.02, -t * 0.55},
                        {look.chest * 0.92, -t * 0.92}, {look.chest * 0.4, -t * 1.02}, {-look.chest * 0.5, -t * 1.02},
                        {-look.chest * 0.95, -t * 0.9}, {-look.chest * 1.0, -t * 0.5}};
  pen.part(placed(body, j.hip, j.torsoTurn), look.top, 0.14, true);
}

// The neck from inside the top of the torso up into the head, drawn before
// both so that only the stretch between them shows: a long-necked figure's
// head never floats over its shoulders.
void paintNeck(Pen& pen, const Joints& j, const Look& look) {
  const Vec down = turned({0, 1}, j.torsoTurn);
  const double r = std::max(look.headRx * 0.2, look.armWidth * 0.9);
  pen.part(capsule(j.neck + down * (look.torso * 0.12), j.head, r, r), look.skin, 0.1);
}

}  // namespace

void paintFigure(platform::Graphics& g, const Canvas& canvas, const Look& look, const Pose& pose) {
  Pen pen(g, kit::style::kOutlineCharacter);
  Joints j = solve(canvas, look, pose);
  if (look.behind) look.behind(pen, j, look, pose);
  // A dropped prop is painted before the body, so the figure stands in front of it. A held one
  // waits until after the head and just before the front arm, so that the hand closes over it.
  if (pose.propDropped && look.prop) look.prop(pen, j, look, pose);
  paintArm(pen, look, j.shoulderBack, j.elbowBack, j.handBack, true);
  paintLeg(pen, look, j.hip + turned({-look.waist * 0.35, 0}, pose.lean * 0.3), j.kneeBack, j.ankleBack, true,
           canvas.ground, look.seated, pose.liftBack);
  paintLeg(pen, look, j.hip + turned({look.waist * 0.35, 0}, pose.lean * 0.3), j.kneeFront, j.ankleFront, false,
           canvas.ground, look.seated, pose.liftFront);
  paintNeck(pen, j, look);
  if (look.torsoPainter) {
    look.torsoPainter(pen, j, look, pose);
  } else {
    paintTorso(pen, j, look, pose);
  }
  // Runs after a custom torsoPainter as well as after the default torso.
  if (look.torsoDetail) look.torsoDetail(pen, j, look, pose);
  paintHead(pen, j, look, pose);
  if (!pose.propDropped && look.prop) look.prop(pen, j, look, pose);
  paintArm(pen, look, j.shoulderFront, j.elbowFront, j.handFront, false);
  if (look.extra && pose.mark) look.extra(pen, j, look, pose);
}

Ref<platform::BitmapData> drawFigure(const Canvas& canvas, const Look& look, const Pose& pose, bool facingLeft) {
  auto picture = kit::draw(canvas.width, canvas.height,
                           [&](platform::Graphics& g) { paintFigure(g, canvas, look, pose); }, 3);
  // Mirroring comes last, so painters need only handle a figure facing right. It flips the whole
  // canvas: hips at x 295 on a width of 520 end up at 225.
  return facingLeft ? kit::mirrored(*picture) : picture;
}

}  // namespace characters
