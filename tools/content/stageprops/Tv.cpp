// The TV stage: the rock, paper and scissors hands either side of the screen
// (plain and evil), and the screen's noise, which is added over the picture
// with a screen blend, so black stays clear.

#include <cmath>

#include "tools/content/kit/Atlas.h"
#include "tools/content/stageprops/Paint.h"
#include "tools/content/stageprops/PropKeys.h"
#include "tools/content/stageprops/Scenes.h"

namespace props {

namespace {

using kit::Library;
using Bitmap = Ref<platform::BitmapData>;

enum class Sign { Rock, Paper, Scissors };

// A hand seen from the back, wrist at the bottom, in a 128 × 128 cell. The
// evil hand is dark purple with claws and a glowing eye on its back.
Bitmap hand(Sign sign, bool evil) {
  return kit::draw(128, 128, [=](Graphics& g) {
    const uint32_t skin = evil ? st::kRivalPurple : st::kSkin, shade = evil ? st::kRivalPurpleShade : st::kSkinShade;
    const uint32_t cuff = evil ? st::kNight : st::kPlayerBlue;
    const double ol = st::kOutlineProp;
    auto finger = [&](double x, double y, double len, double angle, bool up) {
      const Vec base{x, y};
      const Vec tip = reach(base, kPi + angle, up ? len : len * 0.35);
      limb(g, {base, tip}, 15, skin, ol);
      if (evil && up) {
        const Vec claw = reach(tip, kPi + angle, 12);
        poly(g, {{tip.x - 6, tip.y}, {tip.x + 6, tip.y}, claw}, st::kPaper, 2);
      } else if (up) {
        const Vec nail = reach(tip, angle, 5);
        ellipse(g, nail.x, nail.y, 4, 4.5, st::kPaper, 0, 0.7);
      }
    };
    if (evil) poly(g, burst(64, 62, 62, 44, 10, 0.2), st::kRightShade, 0, false, 0.55);
    rect(g, 44, 100, 40, 28, cuff, ol);
    const bool up[4] = {sign == Sign::Paper, sign != Sign::Rock, sign != Sign::Rock, sign == Sign::Paper};
    const double lens[4] = {36, 46, 48, 42};
    for (int f = 0; f < 4; ++f) {
      const double spread = sign == Sign::Scissors && up[f] ? (f == 1 ? -0.32 : 0.32) : (f - 1.5) * 0.1;
      finger(42 + f * 14.5, 58, lens[f], spread, up[f]);
    }
    roundRect(g, 32, 50, 64, 56, 10, skin, ol);
    roundRect(g, 36, 88, 56, 14, 3.5, shade, 0);
    // Knuckles of folded fingers.
    for (int f = 0; f < 4; ++f)
      if (!up[f]) roundRect(g, 34 + f * 15, 46, 16, 18, 3.5, skin, ol);
    // Thumb across (folded) or out to the side (paper).
    if (sign == Sign::Paper)
      limb(g, {{34, 84}, {18, 66}, {14, 52}}, 15, skin, ol);
    else
      limb(g, {{36, 86}, {56, 76}}, 14, shade, ol);
    if (evil) {
      ellipse(g, 66, 72, 11, 7, st::kGold, 2);
      circle(g, 66, 72, 4, st::kInk, 0);
    }
  });
}

// Sparse grey and white specks on black with a brighter rolling band.
constexpr int kStaticW = 640, kStaticH = 360;
Bitmap noise(int frame) {
  return kit::draw(kStaticW, kStaticH, [frame](Graphics& g) {
    kit::Random rng(1000 + frame * 7919);
    rect(g, 0, 0, kStaticW, kStaticH, st::kBlack, 0);
    const double bandY = std::fmod(frame * 97.0, kStaticH);
    rect(g, 0, bandY, kStaticW, 26, st::kStoneShade, 0, 0.5);
    const uint32_t greys[] = {st::kStoneShade, st::kStone, st::kPaperShade, st::kWhite};
    for (int i = 0; i < 5200; ++i) {
      const int x = static_cast<int>(rng.range(0, kStaticW / 2)) * 2;
      const int y = static_cast<int>(rng.range(0, kStaticH / 2)) * 2;
      const uint32_t c = greys[rng.next() % 4];
      const double w = (rng.next() % 5 == 0) ? 6 : 2;
      rect(g, x, y, w, 2, c, 0);
    }
  }, 1);
}

}  // namespace

void makeTv(kit::Content& out) {
  {
    kit::SparrowAtlas atlas;
    // One still frame per sign; the game plays each by its full prefix.
    const std::pair<const char*, Sign> signs[] = {{"rock", Sign::Rock}, {"paper", Sign::Paper}, {"scissors", Sign::Scissors}};
    for (const auto& [name, sign] : signs) atlas.addNamed(std::string("rps ") + name + "0", hand(sign, false));
    for (const auto& [name, sign] : signs) atlas.addNamed(std::string("rps ") + name + "-evil0", hand(sign, true));
    for (const char* prefix : {"rps rock0", "rps paper0", "rps scissors0", "rps rock-evil", "rps paper-evil",
                               "rps scissors-evil"})
      atlas.expect(prefix, 1);
    atlas.write(out, keys::kTvRps, Library::Shared);
  }
  {
    std::vector<Bitmap> frames;
    for (int i = 0; i < 6; ++i) frames.push_back(noise(i));
    writeAnimation(out, keys::kTvStatic, Library::Default, keys::kTvStaticPrefix, frames);
  }
}

}  // namespace props
