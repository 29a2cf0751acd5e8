// The void stage's overlays (strings, eyes, hands and a frame, shown over the
// HUD by the song's events) and the TV stage: a little pixel-art world on a
// television screen, its set around it, and the screen's overlays.

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/Graphics.h"
#include "platform/geom/Matrix.h"
#include "tools/content/kit/Style.h"
#include "tools/content/stages/Brush.h"
#include "tools/content/stages/Common.h"
#include "tools/content/stages/StageKeys.h"

namespace stages {

namespace st = kit::style;

namespace {

// ------------------------------------------------------------------ void

Ref<platform::BitmapData> voidOverlay(std::string_view name) {
  // The captured name picks the picture by exact match with "strings", "eyes" or "hands"; any
  // other name falls through to the frame, so a new overlay needs its own branch here.
  return kit::draw(1280, 720, [name](Graphics& g) {
    // The seed comes from the name's length and first letter, so each run draws the same picture:
    // "strings" gives 7 * 977 + 115 = 6954. Two names alike in both would share a sequence. The
    // name must not be empty, because front() reads its first character.
    kit::Random rng(uint32_t(name.size() * 977 + name.front()));
    if (name == "strings") {
      // Puppet strings falling from the dark above, each with a cross-bar.
      gradient(g, 0, 0, 1280, 260, st::kBlack, st::kBlack, 0.85, 0);
      // The strings hang 137 px apart, from x 90 to 1186, each moved by up to 30 px. With a length
      // below 700 their ends stay inside the 720 px picture.
      for (int i = 0; i < 9; ++i) {
        const double x = 90 + i * 137 + rng.range(-30, 30), len = rng.range(380, 700);
        const double end = x + rng.range(-20, 20);
        line(g, x, -10, end, len, 5, st::kInk, 0.8);
        line(g, x, -10, end, len, 2.5, st::kPaperShade, 0.95);
        ellipse(g, end, len, 6, 6, st::kPaperShade, 2);
        // Only strings 1, 4 and 7 get a bar, and only they take the extra random number. Changing
        // the condition therefore moves every string drawn after the first one affected.
        if (i % 3 == 1) rect(g, x - 60, 120 + rng.range(0, 80), 120, 14, st::kEmberShade, 3);
      }
    } else if (name == "eyes") {
      // Pairs of eyes opening in the dark at the edges.
      gradient(g, 0, 0, 640, 720, st::kBlack, st::kBlack, 0.8, 0, false);
      // The two halves meet at x 640, both with alpha 0, so the darkening has no seam in the
      // middle.
      gradient(g, 640, 0, 640, 720, st::kBlack, st::kBlack, 0, 0.8, false);
      const kit::Vec spots[] = {{150, 140}, {260, 420}, {110, 610}, {1120, 110}, {1010, 360}, {1170, 560}};
      // Matched by index with the spots above; both lists need six entries for the loop.
      const double sizes[] = {1.1, 0.8, 0.6, 0.9, 1.2, 0.7};
      for (int i = 0; i < 6; ++i) {
        const double x = spots[i].x, y = spots[i].y, s = sizes[i];
        // One pass per eye of the pair. The centres lie 34 * s either side of the spot and each
        // lid reaches 26 * s, which leaves 16 * s between the eyes.
        for (double dx : {-34.0, 34.0}) {
          glow(g, x + dx * s, y, 40 * s, st::kGold, 0.3);
          poly(g, {{x + dx * s - 26 * s, y}, {x + dx * s, y - 14 * s}, {x + dx * s + 26 * s, y}, {x + dx * s, y + 14 * s}},
               st::kGold, 3, true);
          ellipse(g, x + dx * s, y, 5 * s, 10 * s, st::kInk);
        }
      }
    } else if (name == "hands") {
      // Long shadow hands reaching in from both sides: an arm, a palm, four
      // fingers and a thumb, each stroke drawn wide in ink and then filled.
      auto hand = [&](double x0, double y, double dir, double s) {
        // The palm starts 300 * s in from the screen edge x0; dir is 1 for a hand from the left
        // and -1 from the right. The first hand has its palm at 0 + 300 * 1.1 = 330, the third at
        // 1280 - 300 * 0.9 = 1010.
        const double px = x0 + dir * 300 * s;
        struct Stroke {
          double x1, y1, x2, y2, w;
        };
        // The order counts: the fingertip loop below finds the fingers at indices 2 to 5. The arm
        // starts 20 px off the picture so that its end is not seen.
        const Stroke strokes[] = {
            {x0 - dir * 20, y + 10 * s, px, y, 70 * s},                            // arm
            {px, y, px + dir * 40 * s, y, 96 * s},                                  // palm
            {px + dir * 60 * s, y - 34 * s, px + dir * 150 * s, y - 60 * s, 24 * s},  // fingers
            {px + dir * 70 * s, y - 10 * s, px + dir * 175 * s, y - 16 * s, 24 * s},
            {px + dir * 70 * s, y + 14 * s, px + dir * 170 * s, y + 28 * s, 24 * s},
            {px + dir * 60 * s, y + 36 * s, px + dir * 140 * s, y + 66 * s, 22 * s},
            {px + dir * 10 * s, y - 44 * s, px + dir * 60 * s, y - 100 * s, 26 * s},  // thumb
        };
        // All the ink goes down before any fill. The fills then cover the ink where strokes join,
        // leaving a 4 px rim around the hand as a whole; a single loop would leave ink lines
        // across the palm.
        for (const Stroke& k : strokes) line(g, k.x1, k.y1, k.x2, k.y2, k.w + 8, st::kInk);
        for (const Stroke& k : strokes) line(g, k.x1, k.y1, k.x2, k.y2, k.w, st::kNight);
        // Only the four fingers get a light tip; arm, palm and thumb are passed over.
        for (int i = 2; i < 6; ++i) {
          const Stroke& k = strokes[i];
          ellipse(g, k.x2 - dir * 4 * s, k.y2, 7 * s, 5 * s, st::kNightLight);
        }
      };
      hand(0, 220, 1, 1.1);
      hand(0, 560, 1, 0.85);
      hand(1280, 160, -1, 0.9);
      hand(1280, 480, -1, 1.15);
    } else {
      // A dark frame with a carved inner edge.
      gradient(g, 0, 0, 1280, 120, st::kBlack, st::kBlack, 0.95, 0);
      gradient(g, 0, 600, 1280, 120, st::kBlack, st::kBlack, 0, 0.95);
      gradient(g, 0, 0, 160, 720, st::kBlack, st::kBlack, 0.95, 0, false);
      gradient(g, 1120, 0, 160, 720, st::kBlack, st::kBlack, 0, 0.95, false);
      g.lineStyle(6, st::kRivalPurpleShade, 0.9);
      g.drawRoundRect(40, 40, 1200, 640, 120);
      g.lineStyle(2, st::kRivalPurple, 0.9);
      // Inset 16 px from the outer line on every side: 40 + 16 = 56, and 1200 - 2 * 16 = 1168.
      g.drawRoundRect(56, 56, 1168, 608, 100);
      g.lineStyle();
      for (auto [cx, cy] : {std::pair{40.0, 40.0}, {1240.0, 40.0}, {40.0, 680.0}, {1240.0, 680.0}})
        ellipse(g, cx, cy, 26, 26, st::kRivalPurple, 4);
    }
  }, 1);
}

// ------------------------------------------------------------------ tv

// The screen's pictures are drawn at half size with hard edges; the stage
// shows them at twice their size without smoothing, as pixel art.
constexpr int kScreenW = 640, kScreenH = 360;

Ref<platform::BitmapData> screenWorld() {
  return kit::draw(kScreenW, kScreenH, [](Graphics& g) {
    gradient(g, 0, 0, kScreenW, kScreenH, mix(st::kDown, st::kPlayerBlue, 0.3), haze(st::kDown, 0.4));
    cloud(g, 40, 60, 120, 40, st::kPaper, st::kPaperShade, 2);
    cloud(g, 420, 40, 140, 44, st::kPaper, st::kPaperShade, 2);
    // Painted back to front, so the near hill covers the foot of the far one. Both shapes run down
    // to y 360, the bottom edge, to leave no sky below them.
    poly(g, {{0, 360}, {0, 250}, {160, 210}, {330, 250}, {480, 220}, {640, 240}, {640, 360}}, st::kMoss, 2);
    poly(g, {{0, 360}, {0, 300}, {220, 280}, {440, 300}, {640, 290}, {640, 360}}, st::kUp, 2);
    for (double x : {80.0, 520.0}) {
      // The trunk is 10 px wide from x + 12, which puts its middle at x + 17, where the crown is
      // centred.
      rect(g, x + 12, 250, 10, 40, st::kEmberShade, 2);
      ellipse(g, x + 17, 240, 30, 28, st::kMossShade, 2);
    }
  }, 1);
}

Ref<platform::BitmapData> sky(bool sun) {
  return kit::draw(64, 64, [sun](Graphics& g) {
    if (sun) {
      for (int i = 0; i < 8; ++i) {
        // Eight rays, 45 degrees apart. They run from 22 to 30 px from the centre, clear of the
        // disc's 18 and within the 32 px to the picture's edge.
        const double a = i * std::numbers::pi / 4;
        line(g, 32 + std::cos(a) * 22, 32 + std::sin(a) * 22, 32 + std::cos(a) * 30, 32 + std::sin(a) * 30, 4,
             st::kGoldShade);
      }
      ellipse(g, 32, 32, 18, 18, st::kGold, 2);
    } else {
      ellipse(g, 32, 32, 20, 20, st::kPaper, 2);
      // The crescent is made by painting over the disc, not by cutting it, so this darker part is
      // opaque too.
      ellipse(g, 40, 26, 16, 16, st::kNightLight);
    }
  }, 1);
}

Ref<platform::BitmapData> scrollingText() {
  const double unit = 4;
  const std::string_view words = "STAY TUNED";
  // The picture is sized from the text, with 20 px left and right and 8 px above and below. Here
  // nine letters and a space make 51.5 units, so w = 206 + 40 = 246 and h = 24 + 16 = 40.
  const int w = int(letteringWidth(words, unit) + 40), h = int(kLetterHeight * unit + 16);
  return kit::draw(w, h, [&](Graphics& g) { lettering(g, words, 20, 8, unit, st::kWhite, 0); }, 1);
}

Ref<platform::BitmapData> eye(bool right) {
  return kit::draw(72, 44, [right](Graphics& g) {
    poly(g, {{4, 22}, {36, 4}, {68, 22}, {36, 40}}, st::kPaper, 3, true);
    // The two eyes differ only here: the iris sits 4 px left or right of the lid's middle at x 36.
    // The pupil below must use the same x.
    ellipse(g, right ? 32 : 40, 22, 11, 14, st::kRightShade, 2);
    ellipse(g, right ? 32 : 40, 22, 5, 7, st::kInk);
  }, 1);
}

Ref<platform::BitmapData> caption(std::string_view words, uint32_t rgb) {
  const double unit = 5.5;
  // The 20 px margin on each side has to hold half the stroke and the outline, about 3 + 3 px at
  // this unit, or the ink would be cut off at the edge.
  const int w = int(letteringWidth(words, unit) + 40), h = int(kLetterHeight * unit + 40);
  return kit::draw(w, h, [&](Graphics& g) { lettering(g, words, 20, 20, unit, rgb, 3); }, 1);
}

// The joke card: "we'll be right back" over colour bars.
Ref<platform::BitmapData> rerunCard() {
  return kit::draw(360, 200, [](Graphics& g) {
    const uint32_t bars[] = {st::kPaper, st::kGold, st::kDown, st::kUp, st::kLeft, st::kRight, st::kPlayerBlue};
    // Each bar is 1 px wider than its seventh of the card, so neighbours overlap and no gap shows
    // at the fractional edges, such as 51.43. The last one runs past the card and is clipped.
    for (int i = 0; i < 7; ++i) rect(g, i * 360.0 / 7, 0, 360.0 / 7 + 1, 130, bars[i]);
    rect(g, 0, 130, 360, 70, st::kNight);
    // The x values are centred by hand: this line is 40.5 units or 137.7 px wide, and (360 -
    // 137.7) / 2 is about 111. New words or another unit need new positions.
    lettering(g, "WE'LL BE", 112, 138, 3.4, st::kWhite, 0);
    lettering(g, "RIGHT BACK", 92, 166, 3.4, st::kWhite, 0);
    g.lineStyle(3, st::kInk);
    // Half the line width in from the edge, so the whole 3 px stroke stays on the card.
    g.drawRect(1.5, 1.5, 357, 197);
    g.lineStyle();
  }, 1);
}

// Hard black corners and edges of a tube screen, clear in the middle.
Ref<platform::BitmapData> screenBars() {
  return kit::draw(kScreenW, kScreenH, [](Graphics& g) {
    g.lineStyle(28, st::kBlack);
    // The 28 px line is centred 10 px outside the picture, so only its inner 4 px show along the
    // straight edges, or 8 px once doubled on the stage. The rounding brings more black into the
    // corners.
    g.drawRoundRect(-10, -10, kScreenW + 20, kScreenH + 20, 110);
    g.lineStyle();
  }, 1);
}

Ref<platform::BitmapData> scanLines() {
  return kit::draw(kScreenW, kScreenH, [](Graphics& g) {
    g.beginFill(st::kNight);
    // The 120 lines share one fill, which works because they never overlap: each is 1 px high in a
    // step of 3.
    for (int y = 0; y < kScreenH; y += 3) g.drawRect(0, y, kScreenW, 1);
    g.endFill();
  }, 1);
}

Ref<platform::BitmapData> gloss() {
  return kit::draw(kScreenW, kScreenH, [](Graphics& g) {
    const uint32_t colors[] = {st::kWhite, st::kWhite};
    const double alphas[] = {0.45, 0};
    const double ratios[] = {0, 255};
    platform::Matrix m;
    m.createGradientBox(kScreenW, kScreenH, std::numbers::pi / 3, 0, 0);
    g.beginGradientFill(platform::GradientType::LINEAR, colors, alphas, ratios, &m);
    g.moveTo(0, 0);
    g.lineTo(kScreenW * 0.7, 0);
    // The highlight covers the top left corner, from x 448 on the top edge along a curve to y 198
    // on the left edge; ending the fill closes it back to the corner.
    g.curveTo(kScreenW * 0.35, kScreenH * 0.3, 0, kScreenH * 0.55);
    g.endFill();
  }, 2);
}

// The television around the screen: 1800 × 1020, with a clear 1280 × 720
// opening in its middle where the screen shows through.
constexpr double kSetW = 1800, kSetH = 1020, kHoleX = (kSetW - 1280) / 2, kHoleY = (kSetH - 720) / 2;

Ref<platform::BitmapData> tvSet(bool broken) {
  return kit::draw(int(kSetW), int(kSetH), [broken](Graphics& g) {
    const uint32_t wood = broken ? st::kNightLight : st::kEmberShade, trim = broken ? st::kNight : st::kEmber;
    // Four bands are drawn instead of one board, so the opening stays transparent: 150 px high
    // above and below, 260 px wide at the sides.
    rect(g, 0, 0, kSetW, kHoleY, wood);
    rect(g, 0, kHoleY + 720, kSetW, kSetH - kHoleY - 720, wood);
    rect(g, 0, kHoleY, kHoleX, 720, wood);
    rect(g, kHoleX + 1280, kHoleY, kSetW - kHoleX - 1280, 720, wood);
    // Wood grain or cracks, then the bezel around the opening.
    kit::Random rng(broken ? 3 : 2);
    // Wood grain (or cracks) on the bands around the opening only.
    for (int i = 0; i < 40; ++i) {
      const bool top = i % 2 == 0;
      // The start stops 280 px short of the right edge, so the longest grain line, 260 px, still
      // ends on the set.
      const double x = rng.range(20, kSetW - 280);
      const double y = top ? rng.range(20, kHoleY - 60) : rng.range(kHoleY + 780, kSetH - 20);
      if (broken)
        line(g, x, y, x + rng.range(-60, 60), y + rng.range(20, 40), 4, st::kInk);
      else
        line(g, x, y, x + rng.range(120, 260), y, 4, mix(wood, st::kInk, 0.3));
    }
    // The 36 px line is centred 18 px outside the opening, so its inner edge meets the opening
    // exactly. It comes after the cracks, which can reach y 130, and covers their ends.
    g.lineStyle(36, trim);
    g.drawRoundRect(kHoleX - 18, kHoleY - 18, 1280 + 36, 720 + 36, 60);
    g.lineStyle(6, st::kInk);
    g.drawRoundRect(kHoleX - 36, kHoleY - 36, 1280 + 72, 720 + 72, 80);
    g.drawRect(kHoleX, kHoleY, 1280, 720);
    g.drawRect(3, 3, kSetW - 6, kSetH - 6);
    g.lineStyle();
    // Knobs at the right of the opening.
    for (double y : {kHoleY + 120, kHoleY + 300})
      ellipse(g, kHoleX + 1280 + 130, y, 44, 44, broken ? st::kStoneShade : st::kPaperShade, 5);
  }, 1);
}

// Light spilling from the screen onto the set (drawn with a screen blend).
Ref<platform::BitmapData> screenGlow(uint32_t rgb) {
  return kit::draw(int(kSetW), int(kSetH), [rgb](Graphics& g) {
    for (int i = 0; i < 6; ++i) {
      // Each ring is 30 px wide and 30 px further out, so the rings touch without overlapping
      // while the alpha falls from 0.22 to 0.07. The first begins 15 px outside the opening; the
      // outermost shows only at the sides, since just 150 px remain above and below.
      const double grow = 30 + i * 30;
      g.lineStyle(30, rgb, 0.22 - i * 0.03);
      g.drawRoundRect(kHoleX - grow, kHoleY - grow, 1280 + grow * 2, 720 + grow * 2, 80 + grow);
    }
    g.lineStyle();
  }, 1);
}

}  // namespace

StageArt voidStage() {
  StageArt art;
  art.id = "void";
  for (size_t i = 0; i < stage_keys::kVoidOverlays.size(); ++i) {
    if (i == stage_keys::kVoidAnimatedOverlay) continue;  // an atlas, made with the stage props
    const std::string key = std::string(stage_keys::kVoidFolder) + std::string(stage_keys::kVoidOverlays[i]);
    // The overlay's name is both the end of the key and the choice of picture, so renaming one in
    // the key list also changes what is drawn here.
    art.pictures.push_back({key, kit::Library::Shared, voidOverlay(stage_keys::kVoidOverlays[i])});
  }
  return art;
}

StageArt tv() {
  StageArt art;
  art.id = "tv";
  const std::string f(stage_keys::kTvFolder);
  // The scene and front layers below refer to these pictures by key, so the spellings must agree.
  // The moon, eyes, captions, second set and glows are only stored here, not placed.
  art.pictures = {{f + "bg1", kit::Library::Default, screenWorld()},
                  {f + "sun", kit::Library::Default, sky(true)},
                  {f + "moon", kit::Library::Default, sky(false)},
                  {f + "bgText", kit::Library::Shared, scrollingText()},
                  {f + "righteye", kit::Library::Default, eye(true)},
                  {f + "lefteye", kit::Library::Default, eye(false)},
                  {f + "thanksforplaying", kit::Library::Default, caption("THANKS FOR PLAYING!", st::kGold)},
                  {f + std::string(stage_keys::kTvJoke), kit::Library::Default, rerunCard()},
                  {f + "bars", kit::Library::Default, screenBars()},
                  {f + "scanlines", kit::Library::Shared, scanLines()},
                  {f + "glossyScreen", kit::Library::Default, gloss()},
                  {f + "tvLayer1", kit::Library::Default, tvSet(false)},
                  {f + "tvLayer2", kit::Library::Default, tvSet(true)},
                  {f + "tvLayer_Glow", kit::Library::Default, screenGlow(st::kDown)},
                  {f + "tvLayer_Glow_2", kit::Library::Default, screenGlow(st::kRight)}};
  // Factor 2 brings the 640 × 360 picture to 1280 × 720, the size of the set's opening.
  art.scene = {placed(f + "bg1", 0, 0, 1, 1, 2), placed(f + "sun", 650, 95, 1, 1, 2)};
  Layer scan = placed(f + "scanlines", 0, 0, 1, 1, 2);
  scan.alpha = 0.3;
  // Centring gives (-260, -150), which puts the set's opening with its corner at (0, 0), right
  // over the screen picture.
  Layer set = placed(f + "tvLayer1", (1280 - kSetW) / 2, (720 - kSetH) / 2);
  art.front = {placed(f + "bars", 0, 0, 1, 1, 2), scan, set};
  return art;
}

}  // namespace stages
