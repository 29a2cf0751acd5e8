// The obby stage: a course of floating blocks under a bright sky, Tuskel
// running across it and spawning in, the player knocked out, Tuskel's angry
// close-up and the moderator's glare.

#include <algorithm>
#include <cmath>

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"

#include "tools/content/kit/Atlas.h"
#include "tools/content/stageprops/CastLooks.h"
#include "tools/content/stageprops/Figure.h"
#include "tools/content/stageprops/Obby.h"
#include "tools/content/stageprops/PropKeys.h"
#include "tools/content/stageprops/Scenes.h"

namespace props {

using kit::Library;
using Bitmap = Ref<platform::BitmapData>;

void blockRow(Graphics& g, double x, double y, double w, double cell, double depth, uint32_t top, uint32_t topShade,
              uint32_t side, uint32_t sideShade, double ol) {
  // Grass-topped blocks: a lip of `top`, then `side` cells in a grid.
  rect(g, x, y, w, depth, side, ol);
  for (double cx = x + cell; cx < x + w - 1; cx += cell) line(g, {{cx, y}, {cx, y + depth}}, ol * 0.8, sideShade);
  for (double cy = y + cell; cy < y + depth - 1; cy += cell) line(g, {{x, cy}, {x + w, cy}}, ol * 0.8, sideShade);
  rect(g, x, y, w, cell * 0.35, top, ol);
  rect(g, x + ol / 2, y + cell * 0.25, w - ol, cell * 0.1, topShade, 0);
}

namespace {

constexpr int kRunW = 2400, kRunH = 520, kRunFrames = 36, kStride = 8, kRunCell = 440;

// Tuskel as the cast draws him, without the microphone he sings into.
characters::Look castTuskel() {
  characters::Look l = characters::scaled(castLook("tuskel"), 1.1);
  l.prop = nullptr;
  return l;
}

// The cast rig's pose at phase q of the stride: the feet swap along the
// ground, each lifted while it swings forward, the arms swinging against
// the legs and the body bobbing twice a stride.
characters::Pose runPose(double q) {
  characters::Pose p;
  const double s = std::sin(q), c = std::cos(q);
  p.lean = 14;
  p.head = -6;
  p.stepFront = 38 * s;
  p.stepBack = -38 * s;
  p.liftFront = 30 * std::max(0.0, c);
  p.liftBack = 30 * std::max(0.0, -c);
  p.hip = {0, 14 - 10 * std::abs(std::cos(2 * q))};
  p.armFront[0] = 15 - 50 * s;
  p.armFront[1] = p.armFront[0] + 85;
  p.armBack[0] = 15 + 50 * s;
  p.armBack[1] = p.armBack[0] + 85;
  p.face = {characters::Mouth::Grin, characters::Eyes::Open, characters::Brows::Angry, 1};
  return p;
}

// One stride of the run, drawn once per phase in a cell around the runner.
Bitmap strideFrame(int phase) {
  return kit::draw(kRunCell, kRunH, [phase](Graphics& g) {
    static const characters::Look tuskel = castTuskel();
    const double x = kRunCell * 0.55;
    const characters::Canvas canvas{kRunCell, kRunH, kRunH - 10.0, x};
    characters::paintFigure(g, canvas, tuskel, runPose(2 * kPi * phase / kStride));
    if (phase % 2 == 0) circle(g, x - 150, kRunH - 30, 18, st::kPaperShade, st::kOutlineProp, 0.9);
  }, 2);
}

// The runner crosses the whole frame: each frame is the stride's phase
// placed further along.
Bitmap runFrame(const std::vector<Bitmap>& stride, int i) {
  Bitmap frame = platform::BitmapData::create(kRunW, kRunH, true, 0);
  const int x = static_cast<int>(std::lround((kRunW - kRunCell) * i / double(kRunFrames - 1)));
  const Bitmap& cell = stride[i % kStride];
  frame->copyPixels(*cell, cell->rect(), platform::Point(x, 0));
  return frame;
}

constexpr int kIntroW = 520, kIntroH = 620, kIntroFloor = 610, kIntroFrames = 20;

// Falls in from above, lands in a crouch with a puff of blocks, stands up
// and grins and waves: the cast's Tuskel, drawn with the cast's rig.
Bitmap introFrame(int i) {
  return kit::draw(kIntroW, kIntroH, [i](Graphics& g) {
    static const characters::Look tuskel = [] {
      characters::Look l = characters::scaled(castLook("tuskel"), 1.25);
      l.prop = nullptr;
      return l;
    }();
    characters::Pose p;
    double lift = 0;
    if (i < 6) {  // falling, arms flung up
      lift = (1 - i / 6.0) * (1 - i / 6.0) * 460;
      p.armFront[0] = 110, p.armFront[1] = 135;
      p.armBack[0] = -165, p.armBack[1] = -175;
      p.face = {characters::Mouth::Oh, characters::Eyes::Wide, characters::Brows::Worried, 0};
    } else if (i < 10) {  // landed in a crouch
      p.hip = {0, i < 8 ? 46.0 : 24.0};
      p.squash = i < 8 ? 0.92 : 0.97;
      p.stepFront = 14, p.stepBack = -14;
      p.armFront[0] = 55, p.armFront[1] = 80;
      p.armBack[0] = -50, p.armBack[1] = -30;
      p.face = {characters::Mouth::Grit, characters::Eyes::Squint, characters::Brows::Angry, 0};
    } else {  // up, grinning, waving the far arm above his head
      const double wave = std::sin((i - 10) * 2 * kPi / 3);
      p.armBack[0] = -150 + 10 * wave, p.armBack[1] = -175 + 25 * wave;
      p.armFront[0] = 25, p.armFront[1] = 60;
      p.face = {characters::Mouth::Grin, characters::Eyes::Open, characters::Brows::Angry, 0.5};
    }
    p.hip.y -= lift;
    p.liftFront = p.liftBack = lift;
    if (i >= 6 && i < 10) {  // blocks bursting out on landing
      const double t = (i - 5) / 4.0;
      for (int k = 0; k < 6; ++k) {
        const double a = kPi * (0.1 + 0.16 * k);
        const double d = 80 + t * 170;
        const double bx = kIntroW / 2.0 + std::cos(a) * d * 1.3, by = kIntroFloor - 30 - std::sin(a) * d * 0.8;
        rect(g, bx - 14, by - 14, 28, 28, k % 2 ? st::kUp : st::kGold, st::kOutlineProp, 1 - t * 0.6);
      }
    }
    if (i < 6) {  // fall streaks above the head
      const double top = kIntroFloor - 470 - lift;
      for (int k = -2; k <= 2; ++k)
        line(g, {{kIntroW / 2.0 + k * 50, top - 20}, {kIntroW / 2.0 + k * 50, top - 140}}, 6, st::kPaper, 0.8);
    }
    const characters::Canvas canvas{kIntroW, kIntroH, double(kIntroFloor), kIntroW / 2.0};
    characters::paintFigure(g, canvas, tuskel, p);
  }, 2);
}

// The player knocked flat on his back, head to the left, one arm flung up
// over his head: the cast's figure drawn standing on its own canvas and laid
// down a quarter turn, with stars circling the head.
Bitmap fallenPlayer() {
  characters::Look bf = castLook("bf");
  bf.prop = nullptr;
  const characters::Canvas own{350, 385, 375, 170};
  characters::Pose p;
  p.face = {characters::Mouth::Open, characters::Eyes::Closed, characters::Brows::Worried, 0};
  p.armBack[0] = -172, p.armBack[1] = -178;
  p.armFront[0] = 8, p.armFront[1] = 4;
  p.stepFront = 14, p.stepBack = -6;
  const Bitmap standing = characters::drawFigure(own, bf, p, false);
  const characters::Joints j = characters::solve(own, bf, p);
  // A quarter turn back: (x, y) on the figure's canvas lands on (y + tx, ty - x).
  constexpr double tx = 175, ty = 350;
  return kit::draw(560, 260, [&](Graphics& g) {
    ellipse(g, 360, 232, 200, 20, st::kInk, 0, 0.25);
    const platform::Matrix laid(0, -1, 1, 0, tx, ty);
    g.beginBitmapFill(standing, &laid, false, true);
    g.drawRect(tx, ty - own.width, own.height, own.width);
    g.endFill();
    const Vec head{j.head.y + tx, ty - j.head.x};
    for (int k = 0; k < 3; ++k) {
      const double a = k * 2 * kPi / 3 + 0.4;
      poly(g, burst(head.x + std::cos(a) * 75, head.y - 80 + std::sin(a) * 22, 18, 8, 5, -kPi / 2), st::kGold,
           st::kOutlineProp);
    }
  }, 2);
}

Bitmap skyBack(int w, int h) {
  return kit::draw(w, h, [=](Graphics& g) {
    const uint32_t sky = mix(st::kDown, st::kPaper, 0.35);
    rect(g, 0, 0, w, h, sky, 0);
    rect(g, 0, h * 0.55, w, h, mix(sky, st::kPaper, 0.3), 0);
    rect(g, 0, h * 0.8, w, h, mix(sky, st::kPaper, 0.55), 0);
    // A square sun and blocky clouds.
    roundRect(g, w * 0.78, h * 0.1, 170, 170, 15, st::kGold, st::kOutlineProp);
    roundRect(g, w * 0.78 + 24, h * 0.1 + 24, 122, 122, 10, mix(st::kGold, st::kPaper, 0.5), 0);
    kit::Random rng(31);
    for (int k = 0; k < 9; ++k) {
      const double cx = rng.range(0, w), cy = rng.range(h * 0.08, h * 0.6), s = rng.range(50, 90);
      for (int b = 0; b < 4; ++b)
        roundRect(g, cx + b * s * 0.8 - s * 1.6, cy - (b == 1 || b == 2 ? s * 0.5 : 0), s * 1.3, s, s * 0.125, st::kPaper,
                 st::kOutlineSmall);
    }
  }, 1);
}

// Far floating islands of blocks, paler than the course.
Bitmap farIslands(int w, int h) {
  return kit::draw(w, h, [=](Graphics& g) {
    const uint32_t haze = mix(st::kDown, st::kPaper, 0.5);
    const double cell = 40;
    struct Island {
      double x, y, w, d;
    };
    const Island islands[] = {{40, 360, 320, 120}, {460, 260, 240, 80}, {820, 420, 400, 160}, {1320, 300, 280, 120}, {1640, 380, 160, 80}};
    for (const Island& is : islands)
      blockRow(g, is.x, is.y, is.w, cell, is.d, mix(st::kUp, haze, 0.45), mix(st::kUpShade, haze, 0.45),
               mix(st::kEmberShade, haze, 0.5), mix(st::kEmberShade, st::kInk, 0.2), st::kOutlineSmall);
    // A block tower with a flag, and stepping blocks between the islands.
    for (int k = 0; k < 6; ++k) rect(g, 1000 + (k % 2) * 8, 420 - (k + 1) * cell, cell * 2, cell, mix(st::kStone, haze, 0.3), st::kOutlineSmall);
    line(g, {{1040, 180}, {1040, 60}}, 5, st::kInk);
    poly(g, {{1042, 60}, {1110, 80}, {1042, 100}}, mix(st::kRight, haze, 0.3), st::kOutlineSmall);
    for (int k = 0; k < 4; ++k) rect(g, 370 + k * 22, 330 - k * 20, cell * 0.7, cell * 0.7, mix(st::kLeft, haze, 0.4), st::kOutlineSmall);
    for (int k = 0; k < 3; ++k) rect(g, 1230 + k * 30, 380 - k * 30, cell * 0.7, cell * 0.7, mix(st::kDown, haze, 0.2), st::kOutlineSmall);
  }, 1);
}

// The course the singers stand on: its grass top 170 px below the picture's
// top edge, with a checkpoint and a red "kill brick".
Bitmap course(int w, int h) {
  return kit::draw(w, h, [=](Graphics& g) {
    const double top = 170, cell = 64;
    blockRow(g, 0, top, w, cell, h - top, st::kUp, st::kUpShade, st::kEmberShade, mix(st::kEmberShade, st::kInk, 0.35),
             st::kOutlineProp);
    // Checkpoint pad and flag.
    rect(g, 240, top - 24, 160, 24, st::kStone, st::kOutlineProp);
    line(g, {{320, top - 24}, {320, 0 + 12}}, 8, st::kInk);
    poly(g, {{324, 14}, {430, 40}, {324, 66}}, st::kGold, st::kOutlineProp);
    // A kill brick, glowing.
    rect(g, w - 460, top - 60, 120, 60, st::kRight, st::kOutlineProp);
    rect(g, w - 452, top - 52, 104, 14, mix(st::kRight, st::kPaper, 0.45), 0);
    // Little stepping blocks.
    rect(g, w - 700, top - 48, 48, 48, st::kLeft, st::kOutlineProp);
    rect(g, 900, top - 48, 48, 48, st::kDown, st::kOutlineProp);
    rect(g, 948, top - 96, 48, 96, st::kDown, st::kOutlineProp);
  }, 1);
}

Bitmap angryTuskel() {
  return kit::draw(1280, 720, [](Graphics& g) {
    rect(g, 0, 0, 1280, 720, st::kRightShade, 0);
    poly(g, burst(640, 380, 900, 700, 18, 0.1), st::kRight, 0);
    for (int k = 0; k < 36; ++k) {
      const double a = k * 2 * kPi / 36;
      line(g, {{640 + std::cos(a) * 420, 380 + std::sin(a) * 300}, {640 + std::cos(a) * 900, 380 + std::sin(a) * 700}}, 10,
           st::kRightShade, 0.7);
    }
    // The cast's Tuskel, close enough that his head and shoulders fill the
    // view, glaring straight out.
    characters::Look tuskel = characters::scaled(castLook("tuskel"), 6.4);
    tuskel.prop = nullptr;
    characters::Pose p;
    p.face = {characters::Mouth::Grit, characters::Eyes::Open, characters::Brows::Angry, 0};
    p.armFront[0] = 20, p.armFront[1] = 30;
    p.armBack[0] = -20, p.armBack[1] = -30;
    characters::paintFigure(g, characters::Canvas{1280, 720, 2760, 560}, tuskel, p);
    // Steam puffs either side of the head.
    for (int s : {-1, 1})
      for (int k = 0; k < 3; ++k) circle(g, 640 + s * (330 + k * 55), 190 - k * 50, 34 - k * 6, st::kPaper, st::kOutlineProp);
  }, 1);
}

// The moderator: a grey block avatar with a shield badge and a raised
// hammer, glaring out of the dark.
Bitmap modFreak() {
  return kit::draw(2560, 1440, [](Graphics& g) {
    rect(g, 0, 0, 2560, 1440, st::kInk, 0);
    poly(g, burst(1280, 760, 1500, 1150, 20, 0), st::kNight, 0);
    poly(g, burst(1280, 760, 1000, 760, 20, 0.16), st::kRightShade, 0);
    Look l;
    l.height = 3200;
    l.squareHead = true;
    l.skin = l.hands = st::kStone;
    l.skinShade = st::kStoneShade;
    l.top = st::kNightLight;
    l.topShade = st::kNight;
    l.legs = st::kEmber;
    l.legsShade = st::kEmberShade;
    l.shoes = st::kNight;
    l.headwear = Headwear::None;
    l.limbWidth = 0.07;
    Pose p;
    p.face = 0;
    p.expression = Face::Blank;
    p.hip = {1280, 2140};
    p.backArm[0] = -0.3;
    p.backArm[1] = 0;
    p.frontArm[0] = 2.6;  // the hammer arm raised
    p.frontArm[1] = 0.5;
    drawFigure(g, l, p);
    // Glowing eyes and a wide grin, drawn big.
    for (int s : {-1, 1}) {
      ellipse(g, 1280 + s * 130, 560, 75, 55, st::kGold, 8);
      circle(g, 1280 + s * 130, 565, 26, st::kInk, 0);
      line(g, {{1280 + s * 40.0, 470}, {1280 + s * 230.0, 430}}, 26, st::kInk);
    }
    poly(g, {{1080, 700}, {1480, 700}, {1420, 800}, {1140, 800}}, st::kPaper, 10);
    for (int k = 1; k < 6; ++k) line(g, {{1080 + k * 67.0, 700}, {1100 + k * 60.0, 800}}, 8, st::kInk);
    // Shield badge on the chest.
    poly(g, {{1180, 1130}, {1380, 1130}, {1370, 1290}, {1280, 1360}, {1190, 1290}}, st::kDown, 10);
    poly(g, {{1220, 1170}, {1340, 1170}, {1334, 1270}, {1280, 1315}, {1226, 1270}}, st::kDownShade, 0);
    // The hammer in the raised hand.
    limb(g, {{1690, 760}, {1890, 300}}, 40, st::kEmberShade, 10);
    roundRect(g, 1760, 170, 300, 170, 15, st::kStoneShade, 10);
    rect(g, 1790, 190, 240, 40, st::kStone, 0);
  }, 1);
}

}  // namespace

void makeObby(kit::Content& out) {
  {
    std::vector<Bitmap> frames;
    std::vector<Bitmap> stride;
    for (int k = 0; k < kStride; ++k) stride.push_back(strideFrame(k));
    for (int i = 0; i < kRunFrames; ++i) frames.push_back(runFrame(stride, i));
    writeAnimation(out, keys::kTuskelRun, Library::Shared, keys::kTuskelRunPrefix, frames);
  }
  {
    std::vector<Bitmap> frames;
    // The fall and landing are drawn frame by frame; standing, the wave
    // swings between three poses.
    // The fall is drawn every other frame and each pose shown twice; the
    // landing frame by frame; standing, the wave swings between three poses.
    for (int i = 0; i < 6; i += 2) {
      const Bitmap fall = introFrame(i);
      frames.push_back(fall);
      frames.push_back(fall);
    }
    for (int i = 6; i < 13; ++i) frames.push_back(introFrame(i));
    for (int i = 13; i < kIntroFrames; ++i) frames.push_back(frames[10 + (i - 10) % 3]);
    writeAnimation(out, keys::kTuskelIntro, Library::Shared, keys::kTuskelIntroPrefix, frames);
  }
  const Bitmap sky = skyBack(2000, 1200), far = farIslands(1800, 700), ground = course(2000, 700), fallen = fallenPlayer(),
               angry = angryTuskel(), freak = modFreak();
  out.writePng(kit::imagePath(keys::kFreakyBG), *sky);
  out.writePng(kit::imagePath(keys::kObbyBG2), *far);
  out.writePng(kit::imagePath(keys::kObbyForeground), *ground);
  out.writePng(kit::imagePath(keys::kFallen), *fallen);
  out.writePng(kit::imagePath(keys::kAngryTuskel, Library::Shared), *angry);
  out.writePng(kit::imagePath(keys::kModFreak, Library::Shared), *freak);
  kit::previewPictures(out, "obby", {{"freakyBG", sky}, {"bg2", far}, {"foreground", ground}, {"fallenPlayer", fallen},
                                      {"angryTuskel", angry}, {"modFreak", freak}});
}

}  // namespace props
