// "computer": the punch thrown at the screen. "tower": the wall of fire that
// scrolls sideways behind the singers, drawn so that copies placed side by
// side at the backdrop's spacing join without a seam.

#include <cmath>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/stageprops/CastLooks.h"
#include "tools/content/stageprops/Paint.h"
#include "tools/content/stageprops/PropKeys.h"
#include "tools/content/stageprops/Scenes.h"

namespace props {

namespace {

using kit::Library;
using Bitmap = Ref<platform::BitmapData>;

// A fist seen knuckles-first, centred on (cx, cy), `s` pixels across, in
// the skin colours `skin`.
void fist(Graphics& g, double cx, double cy, double s, double ol, characters::Paint2 skin) {
  const double h = s * 0.82;
  roundRect(g, cx - s / 2, cy - h / 2, s, h, s * 0.175, skin.main, ol);
  // Four fingers folded over, each with a knuckle shade.
  for (int i = 0; i < 4; ++i) {
    const double fx = cx - s * 0.44 + i * s * 0.22;
    roundRect(g, fx, cy - h * 0.45, s * 0.22, h * 0.5, s * 0.05, i % 2 ? skin.main : mix(skin.main, skin.shade, 0.5), ol);
    roundRect(g, fx + s * 0.03, cy - h * 0.42, s * 0.16, h * 0.12, s * 0.025, skin.shade, 0);
  }
  // The thumb across the lower fingers.
  roundRect(g, cx - s * 0.42, cy + h * 0.05, s * 0.6, h * 0.26, s * 0.06, skin.shade, ol);
  line(g, {{cx - s * 0.05, cy + h * 0.2}, {cx + s * 0.12, cy + h * 0.2}}, ol, st::kInk);
}

// Wind-up, rush and impact. `t` runs 0..1 over the throw; Mono's arm, in
// the cast's colours, comes in from the lower right.
constexpr int kPunchW = 1280, kPunchH = 720;
Bitmap punchFrame(int i) {
  return kit::draw(kPunchW, kPunchH, [i](Graphics& g) {
    const characters::Look& mono = castLook("mono");
    const double cx = kPunchW / 2.0, cy = kPunchH / 2.0 - 40;
    double size, fx, fy;
    if (i < 4) {  // pulled back, far away
      size = 150 - i * 12;
      fx = cx + 60 + i * 18;
      fy = cy + 20 + i * 6;
    } else if (i < 8) {  // rushing at the screen
      const double t = (i - 3) / 4.0;
      size = 110 + t * t * 600;
      fx = cx + 110 - t * 110;
      fy = cy + 40 - t * 40;
    } else {  // impact, shaking
      size = 720 - (i - 8) * 10;
      fx = cx + ((i % 2) ? 10 : -10);
      fy = cy + ((i % 3) - 1) * 8;
    }
    if (i >= 7) {
      const double spin = i * 0.17;
      poly(g, burst(fx, fy, size * 0.95, size * 0.62, 12, spin), st::kGold, st::kOutlineCharacter);
      poly(g, burst(fx, fy, size * 0.75, size * 0.55, 12, spin + 0.2), st::kPaper, 0);
    }
    // The sleeve from the corner to behind the fist.
    const double sw = size * 0.55;
    poly(g, {{kPunchW + 60.0, kPunchH + 60.0}, {kPunchW + 60.0 - sw * 1.2, kPunchH + 60.0}, {fx - sw * 0.4, fy + size * 0.1},
             {fx + sw * 0.5, fy - size * 0.1}},
         mono.arms.main, st::kOutlineCharacter);
    poly(g, {{kPunchW + 60.0, kPunchH + 60.0}, {kPunchW + 60.0 - sw * 0.5, kPunchH + 60.0}, {fx + sw * 0.1, fy}, {fx + sw * 0.5, fy - size * 0.1}},
         mono.arms.shade, 0);
    roundRect(g, fx - size * 0.36, fy + size * 0.12, size * 0.72, size * 0.3, size * 0.05, mono.arms.shade,
              st::kOutlineCharacter);
    fist(g, fx, fy, size, size > 300 ? st::kOutlineCharacter * 1.5 : st::kOutlineCharacter, mono.skin);
    if (i >= 4 && i < 8) {  // speed lines
      for (int k = 0; k < 10; ++k) {
        const double a = k * 2 * kPi / 10 + 0.3;
        const double r0 = size * 0.7, r1 = size * 0.7 + 140;
        line(g, {{fx + std::cos(a) * r0, fy + std::sin(a) * r0}, {fx + std::cos(a) * r1, fy + std::sin(a) * r1}}, 8,
             st::kPaper, 0.8);
      }
    }
  }, 1);
}

// The fire wall: period kFireW - 4 so that tiles overlapping by 4 px join.
constexpr int kFireW = 804, kFireH = 1100, kFirePeriod = kFireW + keys::kTowerFireSpacing;
static_assert(kFirePeriod == 800);

Bitmap fireFrame(int frame, int frames) {
  auto picture = kit::draw(kFireW, kFireH, [&](Graphics& g) {
    const double ph = 2 * kPi * frame / frames;
    // Smoke-dark sky warming towards the flames, in flat bands.
    const uint32_t bands[] = {st::kInk, st::kNight, mix(st::kNight, st::kEmberShade, 0.3), mix(st::kNight, st::kEmberShade, 0.6),
                              st::kEmberShade};
    for (int b = 0; b < 5; ++b) rect(g, 0, b * 150.0, kFireW, kFireH, bands[b], 0);
    // Everything that crosses the tile edge is drawn again one period away.
    auto wrap = [&](auto&& paint) {
      for (int copy = -1; copy <= 1; ++copy) paint(copy * double(kFirePeriod));
    };
    // Smoke puffs.
    for (int k = 0; k < 6; ++k) {
      const double x = k * kFirePeriod / 6.0 + 40, y = 120 + (k % 3) * 60 + std::sin(ph + k) * 10;
      wrap([&](double dx) { ellipse(g, x + dx, y, 130, 60, st::kNightLight, 0, 0.6); });
    }
    // Three rows of flame tongues: dark back, bright middle, hot front.
    struct Row {
      int count;
      double base, height, width;
      uint32_t colour, core;
      double seed;
    };
    const Row rows[] = {{8, kFireH + 10.0, 620, 150, st::kEmberShade, st::kEmber, 0.7},
                        {10, kFireH + 10.0, 430, 120, st::kEmber, st::kGold, 1.9},
                        {12, kFireH + 10.0, 250, 90, st::kGold, st::kPaper, 3.1}};
    for (const Row& r : rows) {
      for (int k = 0; k < r.count; ++k) {
        const double x = (k + 0.5) * kFirePeriod / r.count;
        const double flick = std::sin(ph * 1 + k * 2.3 + r.seed);
        const double ht = r.height * (0.8 + 0.2 * std::sin(k * 1.7 + r.seed)) * (1 + 0.12 * flick);
        const double sway = 30 * std::sin(ph + k * 1.3 + r.seed);
        wrap([&](double dx) {
          const double bx = x + dx;
          poly(g,
               {{bx - r.width * 0.6, r.base}, {bx - r.width * 0.55, r.base - ht * 0.4}, {bx - r.width * 0.2 + sway * 0.5, r.base - ht * 0.75},
                {bx + sway, r.base - ht}, {bx + r.width * 0.25 + sway * 0.5, r.base - ht * 0.6}, {bx + r.width * 0.6, r.base - ht * 0.3},
                {bx + r.width * 0.6, r.base}},
               r.colour, st::kOutlineProp, true);
          poly(g,
               {{bx - r.width * 0.25, r.base}, {bx - r.width * 0.2, r.base - ht * 0.35}, {bx + sway * 0.6, r.base - ht * 0.62},
                {bx + r.width * 0.22, r.base - ht * 0.3}, {bx + r.width * 0.25, r.base}},
               r.core, 0, true);
        });
      }
    }
    // Embers drifting up.
    for (int k = 0; k < 14; ++k) {
      const double x = k * kFirePeriod / 14.0 + 17 * std::sin(k * 3.1);
      const double y = std::fmod(900 - k * 53 - frame * 40 + 2000, 900) + 60;
      wrap([&](double dx) { circle(g, x + dx + 12 * std::sin(ph + k), y, 6 + (k % 3) * 2, st::kGold, 2); });
    }
  }, 1);
  // The last columns are the first ones again, exactly, so the overlap of
  // two neighbouring tiles shows the same pixels from both.
  const int overlap = kFireW - kFirePeriod;
  picture->copyPixels(*picture, platform::Rectangle(0, 0, overlap, kFireH), platform::Point(kFirePeriod, 0));
  return picture;
}

}  // namespace

void makeComputerAndTower(kit::Content& out) {
  {
    std::vector<Bitmap> frames;
    // The wind-up holds each pose for two frames; the impact holds, shaking
    // between its two frames.
    const Bitmap back = punchFrame(0), further = punchFrame(2);
    frames = {back, back, further, further};
    for (int i = 4; i < 10; ++i) frames.push_back(punchFrame(i));
    for (int i = 10; i < 14; ++i) frames.push_back(frames[8 + i % 2]);
    writeAnimation(out, keys::kMonoPunch, Library::Shared, keys::kMonoPunchPrefix, frames);
  }
  {
    std::vector<Bitmap> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(fireFrame(i, 4));
    writeAnimation(out, keys::kTowerFire, Library::Shared, keys::kTowerFirePrefix, frames);
  }
}

}  // namespace props
