// Angle tweens: the tween's own angle runs unwrapped from one angle to the
// other; a sprite gets it modulo 360 with the sign kept, from the moment the
// tween is made.
#include "engine/tweens/misc/AngleTween.h"

#include <gtest/gtest.h>

#include "TweenTestEnv.h"
#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"

namespace {

class AngleTweenTest : public TweenTestEnv {};

TEST_F(AngleTweenTest, SpriteAngleIsTheTweenAngleWrappedWithItsSign) {
  struct Case {
    double from, to, duration, elapsed;
    double tweenAngle, spriteAngle;
  } cases[] = {
      {350, 10, 1, 0.5, 180, 180},    // no shortest way round: down through 340 degrees
      {0, 720, 2, 2, 720, 0},         // the end: 720 is a whole number of turns
      {0, -740, 1, 0.5, -370, -10},   // a negative remainder keeps its sign
      {0, 725, 1, 1, 725, 5},
      {90, 90, 1, 0.25, 90, 90},
  };
  for (const Case& c : cases) {
    auto sprite = make<FlxSprite>();
    auto t = FlxTween::angle(sprite.get(), c.from, c.to, c.duration);
    manager->update(c.elapsed);
    EXPECT_DOUBLE_EQ(t->angle, c.tweenAngle) << c.from << " to " << c.to;
    EXPECT_DOUBLE_EQ(sprite->get_angle(), c.spriteAngle) << c.from << " to " << c.to;
    manager->clear();
  }
}

TEST_F(AngleTweenTest, TheSpriteTakesTheStartAngleAtOnceAndEachUpdateDelaysIncluded) {
  auto sprite = make<FlxSprite>();
  sprite->set_angle(33);
  TweenOptions o;
  o.startDelay = 1;
  auto t = FlxTween::angle(sprite.get(), 405, 495, 1, o);
  EXPECT_DOUBLE_EQ(sprite->get_angle(), 45);  // before any update
  sprite->set_angle(7);
  manager->update(0.5);  // within the delay: the start angle again
  EXPECT_DOUBLE_EQ(sprite->get_angle(), 45);
  manager->update(1.0);
  EXPECT_DOUBLE_EQ(sprite->get_angle(), 90);  // 450 halfway
  EXPECT_TRUE(t->get_active());
}

TEST_F(AngleTweenTest, WithoutASpriteOnlyTheTweenMovesAndMatchesNothing) {
  auto t = FlxTween::angle(nullptr, 10, 20, 1);
  manager->update(0.5);
  EXPECT_DOUBLE_EQ(t->angle, 15);
  EXPECT_FALSE(t->isTweenOf(Dynamic(), nullptr));
}

TEST_F(AngleTweenTest, MatchesItsSpriteByNoFieldOrAngleAndIsCancelledByIt) {
  auto sprite = make<FlxSprite>();
  auto other = make<FlxSprite>();
  auto t = FlxTween::angle(sprite.get(), 0, 90, 1);
  const std::string angle = "angle", color = "color";
  EXPECT_TRUE(t->isTweenOf(Dynamic(sprite.get()), nullptr));
  EXPECT_TRUE(t->isTweenOf(Dynamic(sprite.get()), &angle));
  EXPECT_FALSE(t->isTweenOf(Dynamic(sprite.get()), &color));
  EXPECT_FALSE(t->isTweenOf(Dynamic(other.get()), nullptr));
  std::vector<std::string> paths{"angle"};
  FlxTween::cancelTweensOf(Dynamic(sprite.get()), &paths);
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_EQ(t->sprite, nullptr);  // destroyed: the sprite is let go
}

TEST_F(AngleTweenTest, MadeByNameThroughTheStatics) {
  auto sprite = make<FlxSprite>();
  Dynamic t = Reflect::callMethod(Dynamic(&FlxTween::staticClass()), "angle",
                                  std::vector<Dynamic>{Dynamic(sprite.get()), 0.0, 180.0});
  ASSERT_TRUE(t.isObject());
  manager->update(0.5);  // duration defaults to 1
  EXPECT_DOUBLE_EQ(sprite->get_angle(), 90);
  EXPECT_DOUBLE_EQ(Reflect::field(t, "angle").asNumber(), 90);
  EXPECT_THROW(Reflect::callMethod(Dynamic(&FlxTween::staticClass()), "angle",
                                   std::vector<Dynamic>{Dynamic("sprite"), 0.0, 180.0}),
               Error);
}

}  // namespace
