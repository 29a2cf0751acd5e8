// Colour tweens: each of the four 8-bit channels blends linearly in its
// stored value, truncated and kept within 0..255; a sprite gets the colour,
// then the alpha channel as its alpha.
#include "engine/tweens/misc/ColorTween.h"

#include <gtest/gtest.h>

#include "TweenTestEnv.h"
#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"

namespace {

class ColorTweenTest : public TweenTestEnv {};

TEST_F(ColorTweenTest, ChannelsBlendOnTheirOwnAndReachTheSprite) {
  // Expected colours worked out channel by channel by hand.
  struct Case {
    uint32_t from, to;
    double elapsed;  // of a run of 1 s
    uint32_t expected;
  } cases[] = {
      {0xFFFFFFFF, 0x00000000, 0.5, 0x7F7F7F7F},   // 127.5 truncated in every channel
      {0xFF3366CC, 0x00CC9933, 0.25, 0xBF5972A5},  // a 191.25, r 89.25, g 114.75, b 165.75
      {0x00000000, 0xFF0A1464, 0.1, 0x1901020A},   // a 25.5, r 1, g 2, b 10
      {0x80FF0000, 0x80FF0000, 0.7, 0x80FF0000},
      {0x12345678, 0x87654321, 1.0, 0x87654321},   // the end colour exactly
  };
  for (const Case& c : cases) {
    auto sprite = make<FlxSprite>();
    auto t = FlxTween::color(sprite.get(), 1, c.from, c.to);
    manager->update(c.elapsed);
    EXPECT_EQ(t->color, c.expected) << std::hex << c.from << " to " << c.to;
    EXPECT_EQ(sprite->get_color() & 0xFFFFFF, c.expected & 0xFFFFFF) << std::hex << c.from;
    EXPECT_DOUBLE_EQ(sprite->get_alpha(), double(c.expected >> 24) / 255.0) << std::hex << c.from;
    // What the sprite draws with: each colour channel as a multiplier.
    EXPECT_DOUBLE_EQ(sprite->colorTransform.redMultiplier, double((c.expected >> 16) & 0xFF) / 255.0);
    EXPECT_DOUBLE_EQ(sprite->colorTransform.blueMultiplier, double(c.expected & 0xFF) / 255.0);
    manager->clear();
  }
}

TEST_F(ColorTweenTest, AnOvershootingEaseClampsEveryChannelInsteadOfWrapping) {
  TweenOptions o;
  o.ease = [](double t) { return 2 * t - 0.5; };  // 1.0 at t = 0.75, 1.5 at the end's approach
  auto t = FlxTween::color(nullptr, 1, 0x00FF0080, 0xFF00FF80, o);
  manager->update(0.999);  // scale just under 1.5: a 382, r -127, g 382, b 128
  EXPECT_EQ(t->color, 0xFF00FF80u);
  o.ease = [](double t) { return t - 0.5; };
  auto u = FlxTween::color(nullptr, 1, 0x00FF0080, 0xFF00FF80, o);
  manager->update(0.25);  // scale -0.25: a -63.75, r 318.75, g -63.75, b 128
  EXPECT_EQ(u->color, 0x00FF0080u);
}

TEST_F(ColorTweenTest, TheSpriteIsTouchedOnlyFromTheFirstUpdateThenOnEveryOne) {
  auto sprite = make<FlxSprite>();
  sprite->set_color(0x123456);
  TweenOptions o;
  o.startDelay = 1;
  o.type = FlxTween::BACKWARD;
  auto t = FlxTween::color(sprite.get(), 2, 0xFF000000, 0x00FFFFFF, o);
  EXPECT_EQ(sprite->get_color(), 0x123456u);  // not yet
  EXPECT_EQ(sprite->get_alpha(), 1);
  manager->update(0.5);  // in the delay: the start colour, backward or not
  EXPECT_EQ(t->color, 0xFF000000u);
  EXPECT_EQ(sprite->get_color() & 0xFFFFFF, 0u);
  EXPECT_EQ(sprite->get_alpha(), 1);
  manager->update(0.5);  // the delay has run out: backward begins at the end colour
  EXPECT_EQ(t->color, 0x00FFFFFFu);
  EXPECT_EQ(sprite->get_color() & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(sprite->get_alpha(), 0);
  manager->update(1.0);  // halfway through the 2 s run
  EXPECT_EQ(t->color, 0x7F7F7F7Fu);
  manager->update(1.0);
  EXPECT_EQ(t->color, 0xFF000000u);  // back at the start colour
  EXPECT_EQ(sprite->get_alpha(), 1);
  EXPECT_FALSE(t->get_active());  // BACKWARD alone persists
}

TEST_F(ColorTweenTest, MatchesItsSpriteByNoFieldOrColorAndMadeByName) {
  auto sprite = make<FlxSprite>();
  auto t = FlxTween::color(sprite.get(), 1, 0xFF000000, 0xFFFFFFFF);
  const std::string color = "color", angle = "angle";
  EXPECT_TRUE(t->isTweenOf(Dynamic(sprite.get()), nullptr));
  EXPECT_TRUE(t->isTweenOf(Dynamic(sprite.get()), &color));
  EXPECT_FALSE(t->isTweenOf(Dynamic(sprite.get()), &angle));
  Dynamic byName = Reflect::callMethod(Dynamic(manager.get()), "color",
                                       std::vector<Dynamic>{Dynamic(), Dynamic(), Dynamic(int32_t(0xFF000000)),
                                                            Dynamic(int32_t(0xFF0000FF))});
  manager->update(0.5);  // the null duration counts as 1
  EXPECT_EQ(Reflect::field(byName, "color").asNumber(), double(0xFF00007Fu));
  FlxTween::completeTweensOf(Dynamic(sprite.get()));
  EXPECT_EQ(sprite->get_color() & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
