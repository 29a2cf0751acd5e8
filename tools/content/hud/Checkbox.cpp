// The option check box. The game draws each of its four animations moved
// by its own offset ((0,2) unchecked, (25,28) unchecking, (34,25) checking,
// (3,12) checked): every frame puts the box that much further into the
// frame, so the box stays still on screen while the tick comes and goes.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Graphics.h"
#include "tools/content/hud/Hud.h"
#include "tools/content/hud/Lettering.h"
#include "tools/content/hud/Paint.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"

namespace hud {
namespace {

namespace st = kit::style;

constexpr double kBox = 120;
constexpr kit::Vec kBase{6, 4};
// The tick, relative to the box's top-left corner: it overshoots the box's
// top-right corner like a quick pen mark.
const std::vector<kit::Vec> kTick = {{22, 60}, {50, 90}, {126, 6}};

// Drawing: the box at `at`, the tick drawn to `amount` (0..1) of its length
// and scaled by `pop` about its knee.
Ref<platform::BitmapData> frame(int w, int h, kit::Vec at, double amount, double pop) {
  return kit::draw(w, h, [&](platform::Graphics& g) {
    panel(g, at.x, at.y, kBox, kBox, 22, st::kPaper, st::kPaperShade, 5, 14);
    if (amount <= 0) return;
    // The part of the tick's path up to `amount` of its length.
    double total = 0;
    for (size_t i = 1; i < kTick.size(); ++i) total += std::hypot(kTick[i].x - kTick[i - 1].x, kTick[i].y - kTick[i - 1].y);
    double left = total * std::min(1.0, amount);
    const kit::Vec knee = kTick[1];
    auto put = [&](kit::Vec p) {
      return kit::Vec{at.x + knee.x + (p.x - knee.x) * pop, at.y + knee.y + (p.y - knee.y) * pop};
    };
    Stroke s{put(kTick[0])};
    for (size_t i = 1; i < kTick.size() && left > 0; ++i) {
      const double len = std::hypot(kTick[i].x - kTick[i - 1].x, kTick[i].y - kTick[i - 1].y);
      const double f = std::min(1.0, left / len);
      s.push_back(put({kTick[i - 1].x + (kTick[i].x - kTick[i - 1].x) * f,
                       kTick[i - 1].y + (kTick[i].y - kTick[i - 1].y) * f}));
      left -= len;
    }
    Pen pen;
    pen.line = 17;
    pen.outline = 4.5;
    pen.fill = st::kUp;
    pen.shade = st::kUpShade;
    ink(g, {s}, pen);
  });
}

// The game shows the box at 0.9 of the first frame's width (whole pixels),
// scaled about that frame's centre, and moves it by the draw offset after
// scaling: the box sits offset / scale further in so it stays still on
// screen.
constexpr int kFirst = 134;
const double kShown = std::floor(kFirst * 0.9) / kFirst;

kit::Vec boxAt(kit::Vec offset) { return {kBase.x + offset.x / kShown, kBase.y + offset.y / kShown}; }

}  // namespace

void makeCheckbox(kit::Content& out) {
  kit::SparrowAtlas atlas;
  // Settled, unchecked: the first frame of the atlas (its width sizes the
  // sprite).
  atlas.add("checkbox", {frame(kFirst, kFirst, boxAt({0, 2}), 0, 1)});
  // Unchecking: the tick shrinks away.
  {
    std::vector<Ref<platform::BitmapData>> f;
    const double amounts[] = {1, 0.8, 0.55, 0.3, 0.1, 0};
    for (double a : amounts) f.push_back(frame(176, 164, boxAt({25, 28}), a, 0.9 + 0.1 * a));
    atlas.add("checkbox anim reverse", f);
  }
  // Checking: the tick is drawn in one stroke and pops past its size; the
  // frame leaves room for the popped tip.
  {
    std::vector<Ref<platform::BitmapData>> f;
    const double amounts[] = {0.15, 0.4, 0.7, 1, 1, 1, 1};
    const double pops[] = {1, 1, 1, 1.08, 1.12, 1.05, 1};
    for (int i = 0; i < 7; ++i) f.push_back(frame(198, 164, boxAt({34, 25}), amounts[i], pops[i]));
    atlas.add("checkbox anim", f);
  }
  // Settled, checked.
  atlas.add("checkbox finish", {frame(154, 154, boxAt({3, 12}), 1, 1)});

  atlas.expect("checkbox0", 1);
  atlas.expect("checkbox anim reverse", 6);
  atlas.expect("checkbox anim0", 7);
  atlas.expect("checkbox finish", 1);
  atlas.write(out, "checkboxanim");
}

}  // namespace hud
