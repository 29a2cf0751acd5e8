// Shakes: offsets stay within intensity × size on the chosen axes only and
// vary, the offset comes back when the shake ends, is cancelled or is
// cleared, a delay already shakes, and matching by sprite.
#include "engine/tweens/misc/ShakeTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "MotionTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

namespace {

// Drives shakes on one sprite through the fixture's manager, advancing time with run() and reading
// the sprite's offset after each step. SetUp gives the sprite unequal sides, so the reach differs
// per axis, and a non-zero offset of (3, -4), so putting the offset back can't be confused with
// zeroing it. The tests end a shake by time, by cancelling, by clearing the manager or by
// destroying the sprite, then check the offset and the manager's list.
class ShakeTweenTest : public MotionTestEnv {
 protected:
  void SetUp() override {
    MotionTestEnv::SetUp();
    sprite = make<FlxSprite>();
    sprite->set_width(200);
    sprite->set_height(100);
    sprite->offset->set(3, -4);
  }
  Ref<FlxSprite> sprite;
};

TEST_F(ShakeTweenTest, OffsetsStayInReachOnTheChosenAxesOnly) {
  struct Case {
    // 0x100 selects neither axis, so both coordinates must hold still.
    int32_t axes;
    bool x, y;
  } cases[] = {{FlxAxes::XY, true, true}, {FlxAxes::X, true, false}, {FlxAxes::Y, false, true}, {0x100, false, false}};
  for (const Case& c : cases) {
    auto shake = manager->shake(sprite.get(), 0.05, 10, c.axes);
    std::set<double> xs, ys;
    for (int i = 0; i < 200; ++i) {
      // 200 steps of 0.01 add up to 2 of the 10 seconds, so no sample is taken after the shake has
      // ended.
      run(0.01);
      const double dx = sprite->offset->get_x() - 3, dy = sprite->offset->get_y() + 4;
      ASSERT_LE(std::abs(dx), 10.0);  // 5% of 200
      ASSERT_LE(std::abs(dy), 5.0);   // 5% of 100
      xs.insert(dx);
      ys.insert(dy);
    }
    // More than 50 distinct values out of 200 counts as moving, which leaves ample room for
    // repeated draws.
    EXPECT_EQ(xs.size() > 50, c.x) << c.axes;  // each update draws anew
    EXPECT_EQ(ys.size() > 50, c.y) << c.axes;
    if (!c.x) {
      EXPECT_EQ(*xs.begin(), 0);
    }
    if (!c.y) {
      EXPECT_EQ(*ys.begin(), 0);
    }
    // Cancelling mid-run must restore the offset, which the next case also relies on as its
    // starting point.
    shake->cancel();
    EXPECT_EQ(sprite->offset->get_x(), 3);
    EXPECT_EQ(sprite->offset->get_y(), -4);
  }
}

TEST_F(ShakeTweenTest, IntensityZeroKeepsTheOffsetExactly) {
  manager->shake(sprite.get(), 0, 1);
  for (int i = 0; i < 5; ++i) {
    run(0.1);
    EXPECT_EQ(sprite->offset->get_x(), 3);
    EXPECT_EQ(sprite->offset->get_y(), -4);
  }
}

TEST_F(ShakeTweenTest, TheOffsetComesBackWhenTheShakeEndsIsCancelledOrCleared) {
  // One-shot end, even when something else moved the offset meanwhile.
  manager->shake(sprite.get(), 0.1, 1);
  run(0.5);
  // The end must write back the saved (3, -4). Merely undoing the last shake step would leave the
  // offset near 50.
  sprite->offset->set(50, 50);
  run(0.5);
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_EQ(sprite->offset->get_x(), 3);
  EXPECT_EQ(sprite->offset->get_y(), -4);
  // Cancelled by sprite.
  manager->shake(sprite.get(), 0.1, 1);
  run(0.5);
  FlxTween::cancelTweensOf(Dynamic(sprite.get()));
  EXPECT_EQ(sprite->offset->get_x(), 3);
  EXPECT_EQ(sprite->offset->get_y(), -4);
  // Cleared with the manager (a state switch), looping or not.
  TweenOptions looping;
  looping.type = FlxTween::LOOPING;
  manager->shake(sprite.get(), 0.1, 1, FlxAxes::X, looping);
  run(0.5);
  manager->clear();
  EXPECT_EQ(sprite->offset->get_x(), 3);
  EXPECT_EQ(sprite->offset->get_y(), -4);
}

TEST_F(ShakeTweenTest, AStartDelayAlreadyShakes) {
  TweenOptions o;
  // The ten steps below cover 1 second, so each sample falls inside this 5 second delay.
  o.startDelay = 5;
  manager->shake(sprite.get(), 0.05, 1, FlxAxes::XY, o);
  std::set<double> xs;
  for (int i = 0; i < 10; ++i) {
    run(0.1);
    xs.insert(sprite->offset->get_x());
  }
  EXPECT_GT(xs.size(), 5u);
}

TEST_F(ShakeTweenTest, MatchesItsSpriteWithNoFieldOrShake) {
  auto shake = FlxTween::shake(sprite.get());
  EXPECT_EQ(shake->intensity, 0.05);
  EXPECT_EQ(shake->duration, 1);
  EXPECT_EQ(static_cast<int32_t>(shake->axes), FlxAxes::XY);
  const std::string shakeField = "shake", xField = "x";
  // A null field asks about the sprite alone. A shake tweens no named property, so the only field
  // name it answers to here is "shake".
  EXPECT_TRUE(shake->isTweenOf(Dynamic(sprite.get()), nullptr));
  EXPECT_TRUE(shake->isTweenOf(Dynamic(sprite.get()), &shakeField));
  EXPECT_FALSE(shake->isTweenOf(Dynamic(sprite.get()), &xField));
  EXPECT_FALSE(shake->isTweenOf(Dynamic(make<FlxSprite>().get()), nullptr));
  const std::vector<std::string> otherField{"x"}, shakePath{"shake"};
  FlxTween::cancelTweensOf(Dynamic(sprite.get()), &otherField);
  EXPECT_EQ(manager->_tweens.size(), 1u);
  FlxTween::cancelTweensOf(Dynamic(sprite.get()), &shakePath);
  EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(ShakeTweenTest, ASpriteDestroyedWhileShakenIsLeftAlone) {
  manager->shake(sprite.get(), 0.1, 1);
  run(0.25);
  sprite->destroy();  // its offset point goes back to the pool
  ASSERT_EQ(sprite->offset, nullptr);
  // Taken straight after the release, this can be the very point the sprite gave up, so a late
  // write by the shake would disturb its (1, 2).
  Ref<FlxPoint> reused = FlxPoint::get(1, 2);
  run(0.25);
  // The shake is only 0.5 seconds into its 1, so clearing ends it while unfinished, the case where
  // an offset would normally be restored.
  manager->clear();
  EXPECT_EQ(reused->get_x(), 1);
  EXPECT_EQ(reused->get_y(), 2);
  reused->put();
}

TEST_F(ShakeTweenTest, ANullSpriteIsRefusedAndByNameTakesTheDefaults) {
  EXPECT_THROW(manager->shake(nullptr), Error);
  EXPECT_TRUE(manager->_tweens.empty());
  // Only sprite and intensity are passed; the reflected call has to fill in duration and axes.
  const std::vector<Dynamic> args{Dynamic(sprite.get()), 0.1};
  Dynamic made = Reflect::callMethod(Dynamic(&FlxTween::staticClass()), "shake", args);
  auto* shake = made.objectAs<ShakeTween>();
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(shake->intensity, 0.1);
  EXPECT_EQ(shake->duration, 1);
  EXPECT_EQ(static_cast<int32_t>(shake->axes), FlxAxes::XY);
  EXPECT_EQ(Reflect::field(made, "initialOffset").objectAs<FlxPoint>()->get_x(), 3);
  EXPECT_EQ(manager->_tweens.size(), 1u);
}

}  // namespace
