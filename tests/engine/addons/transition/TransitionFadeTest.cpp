// The fade transition: the covering sprite for each direction, the tweened
// property with its start and end values covering and uncovering, and the
// pictures of plain fades, wipes and diagonal wipes read back as pixels.

#include "engine/addons/transition/TransitionFade.h"

#include <gtest/gtest.h>

#include <string>

#include "TransitionTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/tweens/FlxTween.h"

using namespace transitiontest;

namespace {

constexpr uint32_t kColor = 0xFF3060C0u;

class TransitionFadeTest : public TransitionTestEnv {
 protected:
  void SetUp() override {
    TransitionTestEnv::SetUp();
    startGame();
    background = FlxG::camera->bgColor;
  }
  static Ref<TransitionData> fade(double dx, double dy, Ref<FlxRect> region = nullptr, double duration = 1) {
    return make<TransitionData>(std::string("fade"), kColor, duration, make<FlxPoint>(dx, dy), nullptr,
                                std::move(region));
  }
  // The picture of one effect alone on the default camera.
  static Ref<platform::BitmapData> look(TransitionEffect& effect) {
    bt_test::beginCameraFrame(*FlxG::camera);
    effect.draw();
    return bt_test::captureCamera(*FlxG::camera);
  }
  // Runs the global tweens by `seconds`.
  static void advance(double seconds) { FlxTween::globalManager->update(seconds); }

  uint32_t background = 0;
};

struct Expect {
  double dx, dy;
  double w, h;  // size of `back`
  const char* prop;
  double coverFrom, coverTo;
  const char* prop2;  // "" for none
  double coverFrom2, coverTo2;
  bool flipX, flipY;
};

// 1280 × 720 game, region the whole game area.
const Expect kDirections[] = {
    {0, 0, 1280, 720, "alpha", 0, 1, "", 0, 0, false, false},
    {1, 0, 2560, 720, "x", -2560, 0, "", 0, 0, false, false},
    {-1, 0, 2560, 720, "x", 1280, -1280, "", 0, 0, false, false},
    {0, 1, 1280, 1440, "y", -1440, 0, "", 0, 0, false, false},
    {0, -1, 1280, 1440, "y", 720, -720, "", 0, 0, false, false},
    {1, 1, 3840, 2160, "x", -3840, 0, "y", -2160, 0, false, false},
    {-1, -1, 3840, 2160, "x", 1280, -2560, "y", 720, -1440, true, true},
    {1, -1, 3840, 2160, "x", -3840, 0, "y", 720, -1440, false, true},
};

double valueOf(FlxSprite& s, const std::string& prop) {
  return prop == "alpha" ? s.get_alpha() : prop == "x" ? s.get_x() : s.get_y();
}

}  // namespace

TEST_F(TransitionFadeTest, DirectionsChooseSpriteAndTweenValues) {
  for (const Expect& e : kDirections) {
    for (bool uncover : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "direction " << e.dx << "," << e.dy << (uncover ? " out" : " in"));
      auto data = fade(e.dx, e.dy, nullptr, 0.75);
      auto effect = make<TransitionFade>(data);
      FlxSprite& back = *effect->back;
      EXPECT_EQ(back.get_width(), e.w);
      EXPECT_EQ(back.get_height(), e.h);
      EXPECT_EQ(back.get_flipX(), e.flipX);
      EXPECT_EQ(back.get_flipY(), e.flipY);
      // The status set before the start changes nothing that shows.
      const double alpha = back.get_alpha(), x = back.get_x(), y = back.get_y();
      effect->setStatus(uncover ? TransitionStatus::FULL : TransitionStatus::EMPTY);
      EXPECT_EQ(back.get_alpha(), alpha);
      EXPECT_EQ(back.get_x(), x);
      EXPECT_EQ(back.get_y(), y);

      effect->start(uncover ? TransitionStatus::OUT : TransitionStatus::IN);
      const double from = uncover ? e.coverTo : e.coverFrom, to = uncover ? e.coverFrom : e.coverTo;
      EXPECT_EQ(effect->tweenStr, e.prop);
      EXPECT_EQ(effect->tweenStr2, e.prop2);
      EXPECT_DOUBLE_EQ(valueOf(back, e.prop), from);
      ASSERT_TRUE(effect->_tween);
      EXPECT_EQ(effect->_tween->duration, 0.75);
      ASSERT_TRUE(data->tweenOptions && data->tweenOptions->onComplete);
      const double from2 = uncover ? e.coverTo2 : e.coverFrom2, to2 = uncover ? e.coverFrom2 : e.coverTo2;
      if (*e.prop2) {
        EXPECT_DOUBLE_EQ(valueOf(back, e.prop2), from2);
      }

      int reports = 0;
      effect->finishCallback = [&] { ++reports; };
      advance(0.75);
      EXPECT_NEAR(valueOf(back, e.prop), to, 1e-9);
      if (*e.prop2) {
        EXPECT_NEAR(valueOf(back, e.prop2), to2, 1e-9);
      }
      frames(1);
      EXPECT_EQ(reports, 1);
      effect->destroy();
    }
  }
}

TEST_F(TransitionFadeTest, PlainFadeBlendsTheColourOverTheRegion) {
  auto effect = make<TransitionFade>(fade(0, 0, make<FlxRect>(100, 50, 200, 100)));
  effect->start(TransitionStatus::IN);
  advance(0.5);
  Ref<platform::BitmapData> half = look(*effect);
  ASSERT_TRUE(half);
  // Half-way: half of each channel over the background, inside the region only.
  const uint32_t p = half->getPixel32(150, 80);
  auto channel = [](uint32_t c, int shift) { return double((c >> shift) & 0xFF); };
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(channel(p, shift), (channel(kColor, shift) + channel(background, shift)) / 2, 2.5) << shift;
  EXPECT_EQ(half->getPixel32(99, 80), background);
  EXPECT_EQ(half->getPixel32(300, 80), background);
  EXPECT_EQ(half->getPixel32(150, 150), background);
  advance(0.5);
  EXPECT_EQ(look(*effect)->getPixel32(299, 149), kColor);

  // A region with no area shows nothing (no placeholder) and still ends.
  auto empty = make<TransitionFade>(fade(0, 0, make<FlxRect>(0, 0, 0, 0)));
  int reports = 0;
  empty->finishCallback = [&] { ++reports; };
  empty->start(TransitionStatus::IN);
  EXPECT_EQ(look(*empty)->getPixel32(0, 0), background);
  advance(1);
  frames(1);
  EXPECT_EQ(reports, 1);
}

TEST_F(TransitionFadeTest, WipesLeadWithASoftEdgeAndEndCovering) {
  // Half-way through a covering wipe from the left the solid half is off
  // screen and the ramp spans the screen: opaque at the left, clear at the
  // right.
  auto wipe = make<TransitionFade>(fade(1, 0));
  wipe->start(TransitionStatus::IN);
  advance(0.5);
  Ref<platform::BitmapData> mid = look(*wipe);
  EXPECT_EQ(mid->getPixel32(0, 360), kColor);
  EXPECT_EQ(mid->getPixel32(1279, 360), background);
  const uint32_t centre = mid->getPixel32(640, 360);
  EXPECT_NE(centre, kColor);
  EXPECT_NE(centre, background);
  advance(0.5);
  Ref<platform::BitmapData> end = look(*wipe);
  for (int x : {0, 640, 1279})
    for (int y : {0, 360, 719}) EXPECT_EQ(end->getPixel32(x, y), kColor) << x << "," << y;

  // Uncovering downwards starts fully covered and ends clear. Its band is
  // its own: a plain graphic of the same size and colour keeps its pixels.
  auto plain = make<FlxSprite>();
  plain->makeGraphic(1, 1440, kColor);
  auto down = make<TransitionFade>(fade(0, 1));
  EXPECT_EQ(plain->get_pixels()->getPixel32(0, 1439), kColor);
  EXPECT_NE(down->back->get_graphic(), plain->get_graphic());
  down->start(TransitionStatus::OUT);
  EXPECT_EQ(look(*down)->getPixel32(640, 719), kColor);
  advance(1);
  EXPECT_EQ(look(*down)->getPixel32(640, 0), background);
}

TEST_F(TransitionFadeTest, DiagonalWipesEndWithTheScreenCovered) {
  for (double d : {1.0, -1.0}) {
    SCOPED_TRACE(d);
    auto wipe = make<TransitionFade>(fade(d, d));
    wipe->start(TransitionStatus::IN);
    EXPECT_EQ(look(*wipe)->getPixel32(640, 360), background);
    advance(1);
    Ref<platform::BitmapData> end = look(*wipe);
    for (int x : {0, 640, 1279})
      for (int y : {0, 360, 719}) EXPECT_EQ(end->getPixel32(x, y), kColor) << x << "," << y;
    wipe->destroy();
  }
}
