// The cast: each character's build, colours and silhouette parts, and its
// animations as sequences of poses. Sing poses are made from the rest pose
// and a way of moving (towards the facing side, away, up, down); a note
// direction becomes a way by the side the picture faces.

#include "tools/content/characters/Cast.h"

#include <cmath>

#include "tools/content/kit/Style.h"

namespace characters {

using namespace kit::style;

namespace {

enum class Way { Forward, Back, Up, Down };

// Where the soles stand below a stage's singer slot: the stages put the
// floor 550 px below the player's and the opponent's slots (the spectator's
// slot is 50 px higher, and her speaker stands 40 px further back). The
// note-offset screen and a song without a stage file place the singers at
// y 100 in front of the floor board that starts at y 600, so the soles come
// out on the board.
constexpr double kFloor = 550;

// The poses of the four ways, from the rest pose. `hit` is the first,
// stronger frame; the settle frame eases back part of the way.
Pose singPose(const Pose& rest, Way way, bool hit) {
  Pose p = rest;
  const double k = hit ? 1.0 : 0.75;
  switch (way) {
    case Way::Forward:
      p.lean = rest.lean + 12 * k;
      p.head = 4 * k;
      p.armFront[0] = 78;
      p.armFront[1] = 96 - 6 * (1 - k);
      p.armBack[0] = -35 * k;
      p.armBack[1] = -20 * k;
      p.stepFront = 14 * k;
      p.hip = rest.hip + Vec{8 * k, 4 * k};
      p.face = {hit ? Mouth::Wide : Mouth::Open, Eyes::Open, Brows::Up, 1};
      break;
    case Way::Back:
      p.lean = rest.lean - 14 * k;
      p.head = -6 * k;
      p.armFront[0] = 35;
      p.armFront[1] = 150;
      p.armBack[0] = -95 * k;
      p.armBack[1] = -105 * k;
      p.stepBack = -14 * k;
      p.hip = rest.hip + Vec{-8 * k, 4 * k};
      p.face = {hit ? Mouth::Wide : Mouth::Open, Eyes::Open, Brows::Calm, -1};
      break;
    case Way::Up:
      // Singing up at the sky: the free arm points up, the microphone is
      // held upright out in front of the face, clear of the brow.
      p.lean = rest.lean - 5 * k;
      p.head = -16 * k;
      p.armFront[0] = 45;
      p.armFront[1] = 150;
      p.propTurn = -80;
      p.armBack[0] = -150 * k;
      p.armBack[1] = -172 * k;
      p.hip = rest.hip + Vec{0, -6 * k};
      p.squash = 1.03;
      p.face = {hit ? Mouth::Oh : Mouth::Open, Eyes::Open, Brows::Up, 0.4};
      break;
    case Way::Down:
      p.lean = rest.lean + 18 * k;
      p.head = 12 * k;
      p.armFront[0] = 50;
      p.armFront[1] = 18;
      p.armBack[0] = -25;
      p.armBack[1] = -50;
      p.hip = rest.hip + Vec{4, 30 * k};
      p.stepFront = 10 * k;
      p.stepBack = -10 * k;
      p.squash = 0.96;
      p.face = {hit ? Mouth::Wide : Mouth::Open, Eyes::Squint, Brows::Angry, 0.6};
      break;
  }
  return p;
}

Pose missPose(const Pose& rest, Way way, bool hit) {
  Pose p = singPose(rest, way, false);
  p.lean -= 6;
  p.head -= 8;
  p.face = {hit ? Mouth::Grit : Mouth::Frown, Eyes::Sad, Brows::Worried, -0.5};
  return p;
}

const char* kDirections[] = {"LEFT", "DOWN", "UP", "RIGHT"};

Way wayOf(int direction, bool facingLeft) {
  switch (direction) {
    case 0: return facingLeft ? Way::Forward : Way::Back;
    case 1: return Way::Down;
    case 2: return Way::Up;
    default: return facingLeft ? Way::Back : Way::Forward;
  }
}

// A breathing idle: `frames` frames rising and sinking once.
std::vector<Pose> breathing(const Pose& rest, int frames) {
  std::vector<Pose> out;
  constexpr int kSteps = 4;
  for (int i = 0; i < frames; ++i) {
    double phase = std::sin(3.14159265358979 * i / frames);
    int step = int(std::lround(phase * (kSteps - 1)));
    Pose p = rest;
    p.hip = rest.hip + Vec{0, step * 1.5};
    p.squash = rest.squash * (1 - step * 0.012);
    p.armFront[1] = rest.armFront[1] - step * 2;
    p.armBack[0] = rest.armBack[0] + step * 1.5;
    p.head = rest.head + step * 0.8;
    out.push_back(p);
  }
  return out;
}

// Repeats each pose `times` times (frames held at 24 fps).
std::vector<Pose> held(std::initializer_list<std::pair<Pose, int>> poses) {
  std::vector<Pose> out;
  for (const auto& [pose, times] : poses)
    for (int i = 0; i < times; ++i) out.push_back(pose);
  return out;
}

// idle, the four sing directions, their misses and (when `alt`) the -alt
// variants with another mouth, under prefixes "<tag> ...".
void addStandard(Character& c, const std::string& tag, const Pose& rest, bool misses, bool alt) {
  if (!c.look.seated) c.animations.push_back({"idle", tag + " idle dance", breathing(rest, 14)});
  for (int d = 0; d < 4; ++d) {
    Way way = wayOf(d, c.facingLeft);
    std::string dir = kDirections[d];
    Pose hit = singPose(rest, way, true), settle = singPose(rest, way, false);
    c.animations.push_back({"sing" + dir, tag + " sing " + dir, held({{hit, 2}, {settle, 2}})});
    if (misses) {
      c.animations.push_back({"sing" + dir + "miss", tag + " miss " + dir,
                              held({{missPose(rest, way, true), 2}, {missPose(rest, way, false), 3}}), false, {},
                              0xB8B4E0});
    }
    if (alt) {
      hit.face.mouth = Mouth::Grin;
      settle.face.mouth = Mouth::Smile;
      hit.face.eyes = settle.face.eyes = Eyes::Squint;
      c.animations.push_back({"sing" + dir + "-alt", tag + " alt " + dir, held({{hit, 2}, {settle, 2}})});
    }
  }
}

// --- painters shared by several characters

Paint2 paint(uint32_t main, uint32_t shade) { return {main, shade}; }

// A microphone in the front hand, pointing out of the fist.
void microphone(Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
  Vec base = j.handFront;
  double angle = j.forearmFront + 90 + pose.propTurn;
  Vec d = direction(angle);
  if (pose.propDropped) {
    // Lying on the floor in front of the feet, its head resting on the
    // ground line (where the soles stand).
    angle = 96;
    d = direction(angle);
    const double ground = j.ankleFront.y + look.legWidth * 0.9;
    Vec ball{j.ankleFront.x + look.footLength * 1.7, ground - look.hand * 0.95};
    base = ball - d * (look.hand * 3.55);
  }
  Vec top = base + d * (look.hand * 3.0);
  pen.part(capsule(base - d * (look.hand * 1.2), top, look.hand * 0.42, look.hand * 0.55), paint(kNightLight, kNight));
  pen.part(ellipse(top + d * (look.hand * 0.55), look.hand * 0.95, look.hand * 0.95, 0, 24), paint(kStone, kStoneShade),
           0.2);
  Vec n{-d.y, d.x};
  Vec g = top + d * (look.hand * 0.55);
  pen.stroke({g - n * (look.hand * 0.6), g + n * (look.hand * 0.6)}, 1.5, kStoneShade);
}

std::vector<Vec> local(const Joints& j, double turn, std::initializer_list<Vec> pts, double rx, double ry) {
  std::vector<Vec> out;
  for (Vec p : pts) out.push_back(j.head + turned({p.x * rx, p.y * ry}, turn));
  return out;
}

// Little stars circling a dazed head; `phase` turns them.
void dizzy(Pen& pen, Vec centre, double radius, int phase) {
  for (int i = 0; i < 3; ++i) {
    double a = (i * 120 + phase * 30) * 3.14159265358979 / 180;
    Vec c = centre + Vec{std::cos(a) * radius, std::sin(a) * radius * 0.3};
    std::vector<Vec> star;
    for (int k = 0; k < 10; ++k) {
      double r = (k % 2 ? 0.45 : 1.0) * radius * 0.16;
      double t = k * 3.14159265358979 / 5 - 3.14159265358979 / 2;
      star.push_back(c + Vec{std::cos(t) * r, std::sin(t) * r});
    }
    pen.flat(star, kGold, false, pen.outline() * 0.6);
  }
}

// Rays of light around a point (a triumphant pose).
void sparkle(Pen& pen, Vec centre, double radius) {
  for (int i = 0; i < 8; ++i) {
    Vec d = direction(i * 45 + 22.5);
    pen.stroke({centre + d * radius, centre + d * (radius * 1.35)}, pen.outline() * 1.2, kGold);
  }
}

// --- bf: the player. Small, round-headed, a blue cap worn forward with a
// white front panel, spiky dark hair out the back, a blue shirt.

Character bf() {
  Character c;
  c.id = "bf";
  c.image = "characters/BOYFRIEND";
  c.facingLeft = true;
  c.flipX = true;
  c.canvas = {350, 385, 375, 170};
  Look& l = c.look;
  l.thigh = 60, l.shin = 60, l.legWidth = 15, l.footLength = 44, l.stance = 26;
  l.torso = 96, l.waist = 32, l.chest = 38;
  l.upperArm = 52, l.forearm = 48, l.armWidth = 12, l.hand = 13, l.neck = 8, l.headRx = 58, l.headRy = 54;
  l.skin = paint(kSkin, kSkinShade);
  l.top = l.arms = paint(kPlayerBlue, kPlayerBlueShade);
  l.bottom = paint(kNightLight, kNight);
  l.shoes = paint(kRight, kRightShade);
  l.headBack = [](Pen& pen, const Joints& j, const Look& look, const Pose&) {
    // Spikes of hair sweeping back from under the cap.
    pen.part(local(j, j.headTurn,
                   {{-0.2, -0.9}, {-1.35, -0.75}, {-0.95, -0.45}, {-1.5, -0.2}, {-0.95, 0.02}, {-1.3, 0.35},
                    {-0.7, 0.3}, {-0.2, 0.2}},
                   look.headRx, look.headRy),
             paint(kNightLight, kNight), 0.1);
  };
  l.headFront = [](Pen& pen, const Joints& j, const Look& look, const Pose&) {
    double rx = look.headRx, ry = look.headRy, t = j.headTurn;
    // The crown of the cap over the top of the head, and its bill forward.
    pen.part(local(j, t, {{-0.98, -0.18}, {-0.9, -0.72}, {-0.45, -1.08}, {0.2, -1.12}, {0.75, -0.85}, {1.0, -0.38},
                          {0.3, -0.48}, {-0.4, -0.38}},
                   rx, ry),
             paint(kPlayerBlue, kPlayerBlueShade), 0.12, true);
    pen.part(local(j, t, {{0.15, -0.5}, {0.6, -0.95}, {0.92, -0.5}, {0.55, -0.45}}, rx, ry), paint(kPaper, kPaperShade),
             0, true);
    pen.part(local(j, t, {{0.55, -0.52}, {1.0, -0.45}, {1.45, -0.32}, {1.42, -0.22}, {0.95, -0.27}, {0.5, -0.32}}, rx, ry),
             paint(kPlayerBlueShade, kPlayerBlueShade), 0);
  };
  l.torsoDetail = [](Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
    // A round white collar and a white band across the chest.
    const double t = look.torso * pose.squash;
    pen.part(placed({{-look.chest * 0.45, -t * 1.0}, {look.chest * 0.55, -t * 1.0}, {look.chest * 0.35, -t * 0.86},
                     {-look.chest * 0.25, -t * 0.86}},
                    j.hip, j.torsoTurn),
             paint(kPaper, kPaperShade), 0, true);
    pen.part(placed({{-look.chest * 0.97, -t * 0.6}, {look.chest * 1.0, -t * 0.6}, {look.chest * 0.99, -t * 0.48},
                     {-look.chest * 0.99, -t * 0.48}},
                    j.hip, j.torsoTurn),
             paint(kPaper, kPaperShade), 0);
  };
  l.prop = microphone;
  l.extra = [](Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
    if (pose.mark >= 100) {
      sparkle(pen, j.handFront, look.hand * 3.2);
    } else {
      dizzy(pen, j.head + Vec{0, -look.headRy * 1.25}, look.headRx * 0.9, int(pose.mark));
    }
  };
  c.position[0] = 0, c.position[1] = kFloor - c.canvas.ground;
  c.cameraPosition[0] = 0, c.cameraPosition[1] = 0;
  c.healthColour = kPlayerBlue;

  Pose rest;
  rest.armFront[0] = 25, rest.armFront[1] = 150;
  rest.armBack[0] = -12, rest.armBack[1] = 4;
  rest.face = {Mouth::Smile, Eyes::Open, Brows::Calm, 0.5};
  c.iconPose = rest;
  addStandard(c, "BF", rest, true, false);

  // hey: the microphone thrown up, a big grin.
  Pose hey = rest;
  hey.armFront[0] = 118, hey.armFront[1] = 158;
  hey.armBack[0] = -125, hey.armBack[1] = -150;
  hey.lean = -6, hey.head = -8, hey.hip = {0, -4};
  hey.face = {Mouth::Grin, Eyes::Closed, Brows::Up, 0};
  Pose heySettle = hey;
  heySettle.armFront[0] = 108, heySettle.armBack[0] = -115, heySettle.hip = {0, 0};
  c.animations.push_back({"hey", "BF cheers", held({{hey, 3}, {heySettle, 2}})});

  // hurt: struck, recoiling.
  Pose hurt = rest;
  hurt.lean = -16, hurt.head = -12, hurt.hip = {-10, 8};
  hurt.armFront[0] = 110, hurt.armFront[1] = 150;
  hurt.armBack[0] = -120, hurt.armBack[1] = -150;
  hurt.stepBack = -16;
  hurt.face = {Mouth::Grit, Eyes::Squint, Brows::Worried, 0};
  Pose hurtSettle = hurt;
  hurtSettle.lean = -8, hurtSettle.hip = {-6, 5};
  c.animations.push_back({"hurt", "BF hurt", held({{hurt, 3}, {hurtSettle, 2}})});

  // The game-over animations: shock, a slump to the knees with the
  // microphone dropped; dazed breathing; then springing up for a retry.
  Pose shock = rest;
  shock.lean = -10, shock.head = -10, shock.hip = {-4, -2};
  shock.armFront[0] = 130, shock.armFront[1] = 165;
  shock.armBack[0] = -130, shock.armBack[1] = -160;
  shock.face = {Mouth::Oh, Eyes::Wide, Brows::Up, 0};
  Pose recoil = shock;
  recoil.lean = -18, recoil.hip = {-10, 12}, recoil.stepBack = -10;
  recoil.face.mouth = Mouth::Grit;
  Pose sag = rest;
  sag.hip = {6, 42}, sag.lean = 26, sag.head = 16;
  sag.armFront[0] = 30, sag.armFront[1] = 60;
  sag.armBack[0] = 10, sag.armBack[1] = 50;
  sag.propDropped = true;
  sag.face = {Mouth::Frown, Eyes::Sad, Brows::Worried, 0};
  Pose slump = sag;
  slump.hip = {10, 56}, slump.lean = 34, slump.head = 24, slump.squash = 0.97;
  slump.armFront[0] = 35, slump.armFront[1] = 85;  // resting on the knees
  slump.armBack[0] = 20, slump.armBack[1] = 80;
  slump.face = {Mouth::Open, Eyes::Closed, Brows::Worried, 0};
  c.animations.push_back({"firstDeath", "BF falls", held({{shock, 4}, {recoil, 6}, {sag, 6}, {slump, 12}})});
  std::vector<Pose> loop;
  for (int i = 0; i < 24; ++i) {
    Pose p = slump;
    p.squash = i < 12 ? 0.97 : 0.955;
    p.hip = slump.hip + Vec{0, i < 12 ? 0.0 : 2.0};
    p.mark = uint32_t(1 + i / 6);
    loop.push_back(p);
  }
  c.animations.push_back({"deathLoop", "BF dazed", loop, true});
  Pose rise = sag;
  rise.hip = {0, 24}, rise.lean = 8, rise.head = -4, rise.propDropped = false;
  rise.armFront[0] = 90, rise.armFront[1] = 140;
  rise.face = {Mouth::Smile, Eyes::Open, Brows::Up, 0};
  Pose triumph = hey;
  triumph.mark = 100;
  triumph.face = {Mouth::Wide, Eyes::Squint, Brows::Up, 0};
  c.animations.push_back({"deathConfirm", "BF gets up", held({{rise, 3}, {hey, 3}, {triumph, 18}})});
  return c;
}

// --- gf: the spectator, sitting on a speaker: long dark hair with a red
// bow, a red dress; she dances by halves and sings the spectator's notes.

void speaker(Pen& pen, const Joints&, const Look& look, const Pose& pose, const Canvas& canvas) {
  double w = look.headRx * 2.7, h = look.headRy * 2.9;
  double x0 = canvas.centreX - w, x1 = canvas.centreX + w, y1 = canvas.ground, y0 = y1 - h;
  pen.part({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, paint(kNightLight, kNight), 0.06);
  for (int i = 0; i < 2; ++i) {
    Vec c{canvas.centreX + (i ? 0.5 : -0.5) * w, y0 + h * 0.52};
    double r = h * 0.34 * (1 + pose.pulse * 0.06);
    pen.part(ellipse(c, r, r, 0, 36), paint(kStone, kStoneShade), 0.1);
    pen.part(ellipse(c, r * 0.62, r * 0.62, 0, 32), paint(kStoneShade, kNight), 0.12);
    pen.flat(ellipse(c, r * 0.2, r * 0.2, 0, 20), kNightLight, false, pen.outline() * 0.7);
  }
  pen.flat({{x0 + 10, y0 + 8}, {x1 - 10, y0 + 8}, {x1 - 10, y0 + 16}, {x0 + 10, y0 + 16}}, kGold, false,
           pen.outline() * 0.6);
}

Character gf() {
  Character c;
  c.id = "gf";
  c.image = "characters/GF";
  c.canvas = {325, 410, 399, 172};
  Look& l = c.look;
  l.thigh = 54, l.shin = 56, l.legWidth = 13, l.footLength = 36, l.heavyShoes = false;
  l.torso = 92, l.waist = 28, l.chest = 34;
  l.upperArm = 50, l.forearm = 46, l.armWidth = 10, l.hand = 11, l.neck = 10, l.headRx = 52, l.headRy = 52;
  l.skin = paint(kSkin, kSkinShade);
  l.top = paint(kCompanionRed, kCompanionRedShade);
  l.arms = l.skin;
  l.bottom = l.skin;
  l.shoes = paint(kCompanionRedShade, kNight);
  l.seated = true;
  const Canvas canvas = c.canvas;
  l.seat = {canvas.centreX - 10, canvas.ground - l.headRy * 2.9 - 14};
  l.behind = [canvas](Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
    speaker(pen, j, look, pose, canvas);
  };
  l.torsoPainter = [](Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
    // A sleeveless dress flaring over the lap.
    double t = look.torso * pose.squash;
    std::vector<Vec> dress{{-look.waist * 1.5, 10}, {look.waist * 2.6, 14}, {look.waist * 2.2, -t * 0.2},
                           {look.chest * 0.9, -t * 0.6}, {look.chest * 0.85, -t * 0.95}, {-look.chest * 0.8, -t * 0.95},
                           {-look.chest * 0.95, -t * 0.55}, {-look.waist * 1.3, -t * 0.1}};
    pen.part(placed(dress, j.hip, j.torsoTurn), look.top, 0.12, true);
  };
  l.headBack = [](Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
    // Long hair falling behind the shoulders; it swings with the dance.
    double swing = pose.lean * 0.4;
    pen.part(local(j, j.headTurn - swing,
                   {{-0.2, -1.12}, {0.6, -1.0}, {1.05, -0.55}, {0.9, 0.3}, {0.2, 1.4}, {-0.6, 1.9}, {-1.3, 1.6},
                    {-1.25, 0.2}, {-1.05, -0.7}},
                   look.headRx, look.headRy),
             paint(kNightLight, kNight), 0.1, true);
  };
  l.headFront = [](Pen& pen, const Joints& j, const Look& look, const Pose&) {
    double t = j.headTurn;
    // A fringe over the forehead and a red bow on top.
    pen.part(local(j, t, {{-0.95, -0.3}, {-0.6, -1.0}, {0.3, -1.05}, {0.95, -0.55}, {0.7, -0.4}, {0.35, -0.62},
                          {0.0, -0.38}, {-0.4, -0.6}, {-0.7, -0.2}},
                   look.headRx, look.headRy),
             paint(kNightLight, kNight), 0.1, true);
    for (double side : {-1.0, 1.0}) {
      pen.part(local(j, t, {{-0.25, -1.0}, {-0.25 + side * 0.45, -1.32}, {-0.25 + side * 0.5, -0.9}}, look.headRx,
                     look.headRy),
               paint(kCompanionRed, kCompanionRedShade), 0.1);
    }
    pen.flat(ellipse(j.head + turned({-0.25 * look.headRx, -1.02 * look.headRy}, t), 6, 6, 0, 14), kCompanionRed);
  };
  c.position[0] = 0, c.position[1] = kFloor - 40 - c.canvas.ground;
  c.healthColour = kCompanionRed;

  Pose rest;
  rest.armFront[0] = 35, rest.armFront[1] = 60;
  rest.armBack[0] = -30, rest.armBack[1] = 20;
  rest.face = {Mouth::Smile, Eyes::Open, Brows::Calm, 0.3};
  c.iconPose = rest;

  // The dance: 30 frames, the first half swaying to the left, the second to
  // the right; each half starts on the beat with a nod and a speaker thump.
  std::vector<Pose> dance;
  for (int half = 0; half < 2; ++half) {
    double side = half == 0 ? -1 : 1;
    for (int i = 0; i < 15; ++i) {
      double ease = i < 3 ? 1.0 : std::max(0.35, 1.0 - (i - 3) / 12.0);
      int step = int(std::lround(ease * 4));  // few distinct poses
      double e = step / 4.0;
      Pose p = rest;
      p.lean = side * 7 * e;
      p.head = side * 9 * e + (i < 2 ? 6 : 0);
      p.hip = rest.hip + Vec{side * 3 * e, 0};
      p.armFront[0] = 35 + side * 18 * e, p.armFront[1] = 60 + side * 50 * e;
      p.armBack[0] = -30 + side * 15 * e;
      p.stepFront = side * 12 * e, p.stepBack = -side * 10 * e;
      p.pulse = i < 2 ? 1 : 0;
      p.face.eyes = i < 2 ? Eyes::Closed : Eyes::Open;
      p.face.look = side * 0.6;
      dance.push_back(p);
    }
  }
  c.animations.push_back({"danceLeft", "GF sway", dance, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}});
  c.animations.push_back({"danceRight", "GF sway", {}, false,
                          {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, 0, true});
  addStandard(c, "GF", rest, false, false);

  // Arms flung up and apart, clear of the face.
  Pose cheer = rest;
  cheer.armFront[0] = 125, cheer.armFront[1] = 150;
  cheer.armBack[0] = -135, cheer.armBack[1] = -160;
  cheer.head = -8;
  cheer.face = {Mouth::Wide, Eyes::Closed, Brows::Up, 0};
  Pose cheer2 = cheer;
  cheer2.armFront[0] = 115, cheer2.armBack[0] = -125, cheer2.pulse = 1;
  c.animations.push_back({"cheer", "GF cheers", held({{cheer, 3}, {cheer2, 3}})});
  Pose hey = cheer;
  hey.armBack[0] = -20, hey.armBack[1] = 20;
  hey.face.mouth = Mouth::Grin;
  Pose hey2 = hey;
  hey2.armFront[0] = 112;
  c.animations.push_back({"hey", "GF waves", held({{hey, 3}, {hey2, 2}})});
  Pose sad = rest;
  sad.lean = 10, sad.head = 14;
  sad.armFront[0] = 60, sad.armFront[1] = 150;
  sad.armBack[0] = 30, sad.armBack[1] = 140;
  sad.face = {Mouth::Frown, Eyes::Sad, Brows::Worried, 0};
  Pose sad2 = sad;
  sad2.head = 18, sad2.face.eyes = Eyes::Closed;
  c.animations.push_back({"sad", "GF sulks", held({{sad, 4}, {sad2, 4}})});
  return c;
}

// --- the opponents. dad: tall, a purple suit, slicked dark hair.

// The rest pose of an opponent holding its prop, its icon face and its
// standard animations with the -alt variants.
void finishOpponent(Character& c, const std::string& tag, Vec armFront, Vec armBack, Face face, double lean = 0) {
  Pose rest;
  rest.armFront[0] = armFront.x, rest.armFront[1] = armFront.y;
  rest.armBack[0] = armBack.x, rest.armBack[1] = armBack.y;
  rest.lean = lean;
  rest.face = face;
  c.iconPose = rest;
  addStandard(c, tag, rest, false, true);
}

Character opponentBase(const std::string& id, const std::string& image, Canvas canvas) {
  Character c;
  c.id = id;
  c.image = image;
  c.canvas = canvas;
  c.singDuration = 6;
  c.position[0] = 0, c.position[1] = kFloor - canvas.ground;
  return c;
}

Character dad() {
  Character c = opponentBase("dad", "characters/DAD", {420, 470, 462, 217});
  Look& l = c.look;
  l.thigh = 84, l.shin = 86, l.legWidth = 16, l.footLength = 48, l.stance = 30, l.heavyShoes = false;
  l.torso = 140, l.waist = 36, l.chest = 52;
  l.upperArm = 68, l.forearm = 62, l.armWidth = 14, l.hand = 14, l.neck = 12, l.headRx = 46, l.headRy = 52;
  l.skin = paint(kSkin, kSkinShade);
  l.top = l.arms = l.bottom = paint(kRivalPurple, kRivalPurpleShade);
  l.shoes = paint(kNightLight, kNight);
  l.torsoPainter = [](Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
    double t = look.torso * pose.squash;
    std::vector<Vec> jacket{{-look.waist, 8},          {look.waist * 1.1, 8},         {look.chest * 1.0, -t * 0.5},
                            {look.chest * 1.05, -t * 0.95}, {-look.chest * 1.05, -t * 0.95}, {-look.chest, -t * 0.5}};
    pen.part(placed(jacket, j.hip, j.torsoTurn), look.top, 0.12, true);
    // Shirt front and tie.
    pen.part(placed({{look.chest * 0.05, -t * 0.96}, {look.chest * 0.55, -t * 0.96}, {look.chest * 0.3, -t * 0.45}}, j.hip,
                    j.torsoTurn),
             paint(kPaper, kPaperShade), 0);
    pen.part(placed({{look.chest * 0.26, -t * 0.9}, {look.chest * 0.36, -t * 0.9}, {look.chest * 0.4, -t * 0.55},
                     {look.chest * 0.3, -t * 0.48}, {look.chest * 0.22, -t * 0.55}},
                    j.hip, j.torsoTurn),
             paint(kRight, kRightShade), 0);
  };
  l.headBack = [](Pen& pen, const Joints& j, const Look& look, const Pose&) {
    pen.part(local(j, j.headTurn, {{0.2, -1.08}, {-0.8, -0.95}, {-1.45, -0.4}, {-1.05, -0.1}, {-1.2, 0.3}, {-0.6, 0.5}, {0, 0}},
                   look.headRx, look.headRy),
             paint(kNightLight, kNight), 0.1, true);
  };
  l.headFront = [](Pen& pen, const Joints& j, const Look& look, const Pose&) {
    // Slicked hair with a sharp peak over the brow.
    pen.part(local(j, j.headTurn, {{-1.0, -0.2}, {-0.85, -0.85}, {0.0, -1.15}, {0.85, -0.85}, {1.02, -0.45},
                                   {0.45, -0.6}, {0.3, -0.35}, {0.05, -0.6}, {-0.5, -0.5}},
                   look.headRx, look.headRy),
             paint(kNightLight, kNight), 0.1, true);
  };
  l.prop = microphone;
  c.healthColour = kRivalPurple;
  finishOpponent(c, "Dad", {30, 140}, {-6, 0}, {Mouth::Closed, Eyes::Open, Brows::Angry, 0.6});
  c.iconPose.face.mouth = Mouth::Grin;  // a smug icon
  return c;
}

// mono: a blocky avatar of grey and white, a square head with a teal
// visor band and headphones.

Character mono() {
  Character c = opponentBase("mono", "characters/MONO", {362, 400, 386, 187});
  Look& l = c.look;
  l.thigh = 66, l.shin = 62, l.legWidth = 18, l.footLength = 40, l.stance = 28;
  l.torso = 112, l.waist = 44, l.chest = 50;
  l.upperArm = 56, l.forearm = 52, l.armWidth = 15, l.hand = 13, l.neck = 4, l.headRx = 54, l.headRy = 50;
  l.blocky = true;
  l.skin = paint(kPaperShade, kStone);
  l.top = l.arms = paint(kStone, kStoneShade);
  l.bottom = paint(kNightLight, kNight);
  l.shoes = paint(kTeal, kTealShade);
  l.headShape = [](Vec c, const Look& look, double turn) {
    double rx = look.headRx, ry = look.headRy, r = 0.22;
    std::vector<Vec> pts;
    for (Vec corner : {Vec{1, -1}, Vec{1, 1}, Vec{-1, 1}, Vec{-1, -1}}) {
      // A rounded square: each corner a quarter circle.
      double start = std::atan2(corner.y, corner.x) - 3.14159265358979 / 4;
      for (int i = 0; i <= 4; ++i) {
        double a = start + i * 3.14159265358979 / 8;
        pts.push_back(c + turned({corner.x * rx * (1 - r) + std::cos(a) * rx * r,
                                  corner.y * ry * (1 - r) + std::sin(a) * ry * r},
                                 turn));
      }
    }
    return pts;
  };
  l.torsoPainter = [](Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
    double t = look.torso * pose.squash;
    pen.part(placed({{-look.waist, 8}, {look.waist, 8}, {look.chest, -t}, {-look.chest, -t}}, j.hip, j.torsoTurn), look.top,
             0.12);
    pen.part(placed({{-look.chest * 0.5, -t * 0.7}, {look.chest * 0.7, -t * 0.7}, {look.chest * 0.7, -t * 0.55},
                     {-look.chest * 0.5, -t * 0.55}},
                    j.hip, j.torsoTurn),
             paint(kTeal, kTealShade), 0);
  };
  l.facePainter = [](Pen& pen, Vec c, double rx, double ry, double turn, const Look&, const Face& face) {
    // A visor band with two bright eyes on it, and a simple mouth.
    auto at = [&](double u, double v) { return c + turned({u * rx, v * ry}, turn); };
    pen.part({at(-0.3, -0.45), at(1.0, -0.45), at(1.0, 0.05), at(-0.3, 0.05)}, paint(kTeal, kTealShade), 0);
    for (double u : {0.15, 0.65}) {
      if (face.eyes == Eyes::Closed || face.eyes == Eyes::Squint) {
        pen.stroke({at(u - 0.12, -0.15), at(u + 0.12, -0.15)}, pen.outline() * 1.2, kWhite);
      } else {
        double s = face.eyes == Eyes::Wide ? 1.3 : 1;
        pen.fill(ellipse(at(u + face.look * 0.04, -0.2), rx * 0.09 * s, ry * 0.15 * s, turn, 16), kWhite);
      }
    }
    Vec m = at(0.4, 0.45);
    double s = rx * 0.14;
    switch (face.mouth) {
      case Mouth::Wide:
      case Mouth::Open:
      case Mouth::Oh: {
        double h = face.mouth == Mouth::Wide ? 1.0 : 0.65;
        pen.flat({m + turned({-s, -s * 0.4}, turn), m + turned({s, -s * 0.4}, turn), m + turned({s, s * h}, turn),
                  m + turned({-s, s * h}, turn)},
                 kNight, false, pen.outline() * 0.8);
        break;
      }
      case Mouth::Frown:
      case Mouth::Grit:
        pen.stroke({m + turned({-s, s * 0.3}, turn), m + turned({0, -s * 0.1}, turn), m + turned({s, s * 0.3}, turn)},
                   pen.outline(), kInk);
        break;
      default:
        pen.stroke({m + turned({-s, 0}, turn), m + turned({-s * 0.3, s * 0.35}, turn), m + turned({s * 0.4, s * 0.35}, turn),
                    m + turned({s, 0}, turn)},
                   pen.outline(), kInk);
    }
  };
  l.headFront = [](Pen& pen, const Joints& j, const Look& look, const Pose&) {
    // Headphones: a band arching over the head and a cup over the ear.
    double t = j.headTurn;
    std::vector<Vec> band;
    for (int i = 0; i <= 8; ++i) {
      double a = 3.14159265358979 * (1 + i / 8.0);
      band.push_back({-0.25 + 0.95 * std::cos(a), -0.05 + 1.22 * std::sin(a)});
    }
    for (int i = 8; i >= 0; --i) {
      double a = 3.14159265358979 * (1 + i / 8.0);
      band.push_back({-0.25 + 0.8 * std::cos(a), -0.05 + 1.08 * std::sin(a)});
    }
    std::vector<Vec> scaledBand;
    for (Vec p : band) scaledBand.push_back(j.head + turned({p.x * look.headRx, p.y * look.headRy}, t));
    pen.part(scaledBand, paint(kNightLight, kNight), 0);
    pen.part(local(j, t, {{-0.55, -0.32}, {-0.1, -0.32}, {-0.1, 0.3}, {-0.55, 0.3}}, look.headRx, look.headRy),
             paint(kTeal, kTealShade), 0.1);
  };
  l.prop = microphone;
  c.healthColour = kTeal;
  finishOpponent(c, "Mono", {28, 135}, {-10, -4}, {Mouth::Smile, Eyes::Open, Brows::Calm, 0.6});
  return c;
}

// tuskel: a stocky, tusked brute with moss-green skin, a round belly in
// ember overalls and short thick limbs.

Character tuskel() {
  Character c = opponentBase("tuskel", "characters/TUSKEL", {407, 383, 371, 202});
  Look& l = c.look;
  l.thigh = 46, l.shin = 44, l.legWidth = 24, l.footLength = 54, l.stance = 40;
  l.torso = 130, l.waist = 70, l.chest = 66;
  l.upperArm = 56, l.forearm = 50, l.armWidth = 20, l.hand = 18, l.neck = -6, l.headRx = 64, l.headRy = 52;
  l.skin = paint(kMoss, kMossShade);
  l.top = paint(kEmber, kEmberShade);
  l.arms = l.skin;
  l.bottom = paint(kEmber, kEmberShade);
  l.shoes = paint(kNightLight, kNight);
  l.heavyShoes = false;
  l.eye = kGold;
  l.torsoPainter = [](Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
    double t = look.torso * pose.squash;
    Vec centre = j.hip + turned({look.waist * 0.15, -t * 0.45}, j.torsoTurn);
    pen.part(ellipse(centre, look.waist * 1.15, t * 0.62, j.torsoTurn, 40), look.skin, 0.12);
    // Overalls over the belly with two straps.
    std::vector<Vec> bib{{-look.waist * 1.08, -t * 0.32}, {look.waist * 1.2, -t * 0.32}, {look.waist * 1.05, 6},
                         {look.waist * 0.5, 16}, {-look.waist * 0.6, 16}, {-look.waist * 1.0, 4}};
    pen.part(placed(bib, j.hip, j.torsoTurn), look.top, 0.12, true);
    for (double x : {-0.45, 0.6}) {
      pen.part(placed({{look.waist * (x - 0.12), -t * 0.3}, {look.waist * (x + 0.12), -t * 0.3},
                       {look.waist * (x + 0.1), -t * 0.98}, {look.waist * (x - 0.14), -t * 0.98}},
                      j.hip, j.torsoTurn),
               look.top, 0);
      pen.flat(ellipse(j.hip + turned({look.waist * x, -t * 0.36}, j.torsoTurn), 6, 6, 0, 14), kGold, false,
               pen.outline() * 0.6);
    }
  };
  l.headBack = [](Pen& pen, const Joints& j, const Look& look, const Pose&) {
    // Two short horns and a bristly crest.
    for (double u : {-0.55, 0.3}) {
      pen.part(local(j, j.headTurn, {{u - 0.15, -0.8}, {u + 0.05, -1.35}, {u + 0.2, -0.78}}, look.headRx, look.headRy),
               paint(kPaper, kPaperShade), 0.1);
    }
  };
  l.facePainter = [](Pen& pen, Vec c, double rx, double ry, double turn, const Look& look, const Face& face) {
    paintFace(pen, c + turned({-rx * 0.1, -ry * 0.12}, turn), rx * 0.9, ry * 0.85, turn, look, face);
    auto at = [&](double u, double v) { return c + turned({u * rx, v * ry}, turn); };
    // The snout with its nostrils, and two tusks rising from the jaw.
    pen.part(ellipse(at(0.78, 0.12), rx * 0.3, ry * 0.24, turn, 24), paint(kMoss, kMossShade), 0.1);
    pen.fill(ellipse(at(0.72, 0.12), rx * 0.05, ry * 0.07, turn, 10), kInk);
    pen.fill(ellipse(at(0.92, 0.12), rx * 0.05, ry * 0.07, turn, 10), kInk);
    for (double u : {0.05, 0.65}) {
      pen.part({at(u - 0.08, 0.62), at(u + 0.08, 0.62), at(u + 0.02, 0.22)}, paint(kPaper, kPaperShade), 0);
    }
  };
  l.prop = microphone;
  c.healthColour = kMoss;
  finishOpponent(c, "Tuskel", {35, 130}, {-20, -5}, {Mouth::Grit, Eyes::Open, Brows::Angry, 0.8});
  return c;
}

// puppeteer: tall and thin, a long coat, a top hat with a gold band, pale
// skin, and a control bar with strings in the front hand.

Character puppeteer() {
  Character c = opponentBase("puppeteer", "characters/PUPPETEER", {480, 540, 528, 216});
  Look& l = c.look;
  l.thigh = 92, l.shin = 96, l.legWidth = 11, l.footLength = 40, l.stance = 22, l.heavyShoes = false;
  l.torso = 150, l.waist = 26, l.chest = 40;
  l.upperArm = 76, l.forearm = 72, l.armWidth = 9, l.hand = 12, l.neck = 12, l.headRx = 38, l.headRy = 48;
  l.skin = paint(kPaper, kPaperShade);
  l.top = l.arms = paint(kNightLight, kNight);
  l.bottom = paint(kNightLight, kNight);
  l.shoes = paint(kNight, kNight);
  l.eye = kGold;
  l.torsoPainter = [](Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
    double t = look.torso * pose.squash;
    // A long coat with tails to the knees and a gold-buttoned front.
    std::vector<Vec> coat{{-look.waist * 2.0, look.thigh * 0.75}, {look.waist * 0.2, look.thigh * 0.6},
                          {look.waist * 1.3, 10},                 {look.chest * 1.0, -t * 0.55},
                          {look.chest * 1.05, -t},                 {-look.chest * 1.05, -t},
                          {-look.chest * 0.9, -t * 0.4}};
    pen.part(placed(coat, j.hip, j.torsoTurn), look.top, 0.1);
    for (double v : {0.35, 0.55, 0.75})
      pen.flat(ellipse(j.hip + turned({look.chest * 0.55, -t * v}, j.torsoTurn), 4.5, 4.5, 0, 12), kGold, false,
               pen.outline() * 0.6);
    pen.part(placed({{look.chest * 0.0, -t}, {look.chest * 0.8, -t}, {look.chest * 0.45, -t * 0.8}}, j.hip, j.torsoTurn),
             paint(kTeal, kTealShade), 0);
  };
  l.headFront = [](Pen& pen, const Joints& j, const Look& look, const Pose&) {
    double t = j.headTurn;
    pen.part(local(j, t, {{-1.45, -0.72}, {1.5, -0.72}, {1.5, -0.92}, {-1.45, -0.92}}, look.headRx, look.headRy),
             paint(kNightLight, kNight), 0);
    pen.part(local(j, t, {{-0.95, -0.9}, {0.95, -0.9}, {1.05, -2.2}, {-0.85, -2.2}}, look.headRx, look.headRy),
             paint(kNightLight, kNight), 0.08);
    pen.part(local(j, t, {{-0.93, -0.92}, {0.95, -0.92}, {0.97, -1.2}, {-0.91, -1.2}}, look.headRx, look.headRy),
             paint(kGold, kGoldShade), 0);
  };
  l.prop = [](Pen& pen, const Joints& j, const Look& look, const Pose& pose) {
    // The control bar held level across the hand, strings hanging down.
    double turn = pose.propTurn;
    Vec h = j.handFront;
    Vec a = h + turned({-look.hand * 3.2, 0}, turn), b = h + turned({look.hand * 3.2, 0}, turn);
    Vec c = h + turned({0, -look.hand * 2.4}, turn), d = h + turned({0, look.hand * 2.4}, turn);
    for (Vec end : {a, b, d}) pen.stroke({end, end + Vec{0, look.thigh * 1.1}}, 1.5, kPaperShade);
    pen.part(capsule(a, b, 5, 5), paint(kGold, kGoldShade), 0);
    pen.part(capsule(c, d, 5, 5), paint(kGold, kGoldShade), 0);
  };
  c.healthColour = kGold;
  finishOpponent(c, "Puppeteer", {55, 100}, {-15, -25}, {Mouth::Smile, Eyes::Open, Brows::Angry, 0.8}, 6);
  return c;
}

}  // namespace

std::vector<Character> cast() { return {bf(), gf(), dad(), mono(), tuskel(), puppeteer()}; }

Ref<platform::BitmapData> PoseCache::get(const Pose& pose, uint32_t tint) {
  for (const Entry& e : pictures_)
    if (e.tint == tint && e.pose == pose) return e.picture;
  auto picture = drawFigure(c_.canvas, c_.look, pose, c_.facingLeft);
  if (tint) picture = kit::tinted(*picture, tint);
  pictures_.push_back({pose, tint, picture});
  return picture;
}

}  // namespace characters
