// The stage's building blocks: the background sprite (still or animated,
// its idle, its parallax and smoothing) and the shaking sprite (how its
// shake eases in, where it may stand, what it refuses to do).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/objects/BGSprite.h"
#include "source/objects/ShakySprite.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

// Writes a small still image and a six-frame atlas into a game folder, then builds background and
// shaking sprites on them and checks their state after hand-fed updates. Each test gets a fresh
// fixture, and so its own folder, filled by SetUp before the test body runs. Time passes only
// through the seconds handed to update, so frame numbers and eased amounts can be worked out
// exactly. Some calls go through Reflect as well, because scripts and tweens reach the same
// methods and fields by name.
class StageSpritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    folder.writePng("assets/images/stageback.png", 30, 20, 0xFF204060);
    // Two prefixes of three frames each, 8 pixels square.
    folder.writePng("assets/images/crowd.png", 48, 8, 0xFF604020);
    std::string xml = "<TextureAtlas imagePath=\"crowd.png\">";
    // x lives outside both loops so that the second prefix continues along the strip: "crowd bop"
    // takes x 0, 8 and 16, "crowd cheer" 24, 32 and 40, which fills the 48 pixels.
    int x = 0;
    for (const char* prefix : {"crowd bop", "crowd cheer"}) {
      for (int i = 0; i < 3; ++i, x += 8)
        xml += std::string("<SubTexture name=\"") + prefix + "000" + std::to_string(i) + "\" x=\"" +
               std::to_string(x) + "\" y=\"0\" width=\"8\" height=\"8\"/>";
    }
    folder.write("assets/images/crowd.xml", xml + "</TextureAtlas>");
    folder.registerLibraries();
  }
  // An absent animation name becomes an empty string, so comparing with "" checks that nothing has
  // been played.
  static std::string playing(const FlxSprite& s) { return s.animation->get_name().value_or(""); }
  GameFolder folder;
};

TEST_F(StageSpritesTest, AStillBackgroundIsDrawnButNeverUpdated) {
  auto bg = make<BGSprite>("stageback", -600, -200, 0.9, 0.8);
  EXPECT_EQ(bg->get_x(), -600);
  EXPECT_EQ(bg->get_y(), -200);
  EXPECT_EQ(bg->frameWidth, 30);
  EXPECT_EQ(bg->frameHeight, 20);
  EXPECT_EQ(bg->scrollFactor->get_x(), 0.9);
  EXPECT_EQ(bg->scrollFactor->get_y(), 0.8);
  EXPECT_FALSE(bg->get_active());
  EXPECT_TRUE(bg->get_visible());
  EXPECT_FALSE(bg->idleAnim.has_value());
  // There is no idle name here, so even a forced dance has to return without touching an
  // animation.
  bg->dance(true);  // nothing to play

  // No image and no names: an empty inactive sprite.
  auto empty = make<BGSprite>();
  EXPECT_FALSE(empty->get_active());
  EXPECT_FALSE(empty->get_graphic());
}

TEST_F(StageSpritesTest, AnimationNamesAreTheirOwnPrefixesAndTheFirstIsTheIdle) {
  for (bool loop : {false, true}) {
    auto crowd = make<BGSprite>("crowd", 5, 6, 1, 1, std::vector<std::string>{"crowd bop", "crowd cheer"}, loop);
    EXPECT_TRUE(crowd->get_active());
    ASSERT_EQ(crowd->idleAnim, std::optional<std::string>("crowd bop"));
    EXPECT_EQ(playing(*crowd), "crowd bop") << "the idle plays at once";
    for (const char* name : {"crowd bop", "crowd cheer"}) {
      Ref<FlxAnimation> a = crowd->animation->getByName(name);
      ASSERT_TRUE(a) << name;
      EXPECT_EQ(a->get_frameRate(), 24);
      EXPECT_EQ(a->looped, loop);
      EXPECT_EQ(a->get_numFrames(), 3);
    }
    // The frame's own atlas name shows that the prefix picked the right rectangles, which the
    // frame count alone would not, as both animations have three.
    crowd->animation->play("crowd cheer");
    EXPECT_EQ(crowd->get_frame()->name.value_or(""), "crowd cheer0000");
  }

  // An empty list loads the atlas but adds nothing; the sprite stays active.
  auto bare = make<BGSprite>("crowd", 0, 0, 1, 1, std::vector<std::string>{});
  EXPECT_TRUE(bare->get_frames());
  EXPECT_TRUE(bare->animation->getNameList().empty());
  EXPECT_FALSE(bare->idleAnim.has_value());
  EXPECT_TRUE(bare->get_active());
  bare->dance(true);
  EXPECT_EQ(playing(*bare), "");
}

TEST_F(StageSpritesTest, DanceRestartsTheIdleOnlyWhenForcedOrFinished) {
  auto crowd = make<BGSprite>("crowd", 0, 0, 1, 1, std::vector<std::string>{"crowd bop"});
  // At 24 frames a second a frame lasts 1/24 s. The extra microsecond carries the time past that
  // boundary, so rounding cannot leave the animation on frame 0.
  crowd->update(1.0 / 24 + 1e-6);
  ASSERT_EQ(crowd->animation->get_curAnim()->get_curFrame(), 1);
  crowd->dance();
  EXPECT_EQ(crowd->animation->get_curAnim()->get_curFrame(), 1) << "still playing: left alone";
  crowd->dance(true);
  EXPECT_EQ(crowd->animation->get_curAnim()->get_curFrame(), 0);
  // Once finished, the idle may be restarted by an unforced dance, which also clears the finished
  // flag.
  crowd->animation->finish();
  crowd->dance();
  EXPECT_EQ(crowd->animation->get_curAnim()->get_curFrame(), 0);
  EXPECT_FALSE(crowd->animation->get_finished());
  // By name, as a stage script calls it.
  crowd->update(1.0 / 24 + 1e-6);
  // The update just before moves the idle off frame 0; without it the check below would hold even
  // if the call did nothing.
  Reflect::callMethod(Dynamic(static_cast<Object*>(crowd.get())), "dance", std::vector<Dynamic>{Dynamic(true)});
  EXPECT_EQ(crowd->animation->get_curAnim()->get_curFrame(), 0);
}

TEST_F(StageSpritesTest, AMissingImageGivesADiagnosticAndAnEmptySprite) {
  // The capture has to exist before the sprites are made, since the diagnostic comes from their
  // construction.
  TraceCapture traces;
  auto still = make<BGSprite>("nowhere");
  auto animated = make<BGSprite>("nowhere", 0, 0, 1, 1, std::vector<std::string>{"idle"});
  EXPECT_TRUE(traces.mentions("nowhere")) << ::testing::PrintToString(traces.lines());
  // The idle's name is kept although no frames were loaded, so the forced dance and the update
  // below run with a name that has no animation behind it.
  EXPECT_EQ(animated->idleAnim, std::optional<std::string>("idle"));
  animated->dance(true);
  animated->update(0.1);
  EXPECT_FALSE(animated->get_frames());
  // A key that may not become a path is refused, not looked up.
  traces.clear();
  auto refused = make<BGSprite>("../../secret");
  EXPECT_TRUE(traces.mentions("../../secret"));
}

TEST_F(StageSpritesTest, SmoothingFollowsTheUserSetting) {
  ClientPrefs::globalAntialiasing = false;
  // A new sprite is made for each value, so what is checked is the setting as it stands at
  // construction.
  EXPECT_FALSE(make<BGSprite>("stageback")->get_antialiasing());
  ClientPrefs::globalAntialiasing = true;
  EXPECT_TRUE(make<BGSprite>("stageback")->get_antialiasing());
}

// ---- shaking sprite

TEST_F(StageSpritesTest, WithoutShakeTheSpriteStaysExactlyAtItsRestPosition) {
  auto eye = make<ShakySprite>(640, 182);
  EXPECT_EQ(eye->targetX, 640);
  EXPECT_EQ(eye->targetY, 182);
  eye->set_x(10);  // something else moved it
  eye->update(1.0 / 60);
  EXPECT_EQ(eye->get_x(), 640);
  EXPECT_EQ(eye->get_y(), 182);

  // setPosition moves only the rest position; the sprite follows at its update.
  eye->setPosition(100, 200);
  EXPECT_EQ(eye->get_x(), 640);
  eye->update(1.0 / 60);
  EXPECT_EQ(eye->get_x(), 100);
  EXPECT_EQ(eye->get_y(), 200);
}

TEST_F(StageSpritesTest, TheShakeEasesInAtTwoAndAHalfPercentPerFrameAndStaysWithinIt) {
  auto eye = make<ShakySprite>(100, 200);
  eye->setShake(10, 0);
  eye->update(1.0 / 60);
  // 1/60 s × 1.5 = 2.5 % of the gap to 10.
  EXPECT_NEAR(eye->lerpedX, 0.25, 1e-12);
  EXPECT_EQ(eye->lerpedY, 0);
  double seenLeft = 0, seenRight = 0;
  // Each update leaves 97.5 % of the gap. After the first update and these 600, about 10 ×
  // 0.975^601, or 0.0000025, is left, so the amount is still below 10 and far past the 9.99 asked
  // for below.
  for (int i = 0; i < 600; ++i) {
    const double before = eye->lerpedX;
    eye->update(1.0 / 60);
    EXPECT_GT(eye->lerpedX, before) << "frame " << i;
    EXPECT_LT(eye->lerpedX, 10);
    // The eased amount, not the set one, bounds the offset on either side: early on, with 0.25
    // eased in, x may stand only between 99.75 and 100.25.
    EXPECT_LE(std::abs(eye->get_x() - 100), eye->lerpedX) << "frame " << i;
    EXPECT_EQ(eye->get_y(), 200) << "no vertical shake";
    seenLeft = std::min(seenLeft, eye->get_x() - 100);
    seenRight = std::max(seenRight, eye->get_x() - 100);
  }
  EXPECT_GT(eye->lerpedX, 9.99) << "10 s in, nearly all of it";
  EXPECT_LT(seenLeft, -5) << "it shakes both ways";
  EXPECT_GT(seenRight, 5);

  // An update of 2/3 s or longer takes the whole set amount at once.
  auto other = make<ShakySprite>();
  other->setXShake(4);
  other->setYShake(6);
  // 2/3 s × 1.5 = 1, the whole gap, so the amounts arrive in a single step.
  other->update(2.0 / 3);
  EXPECT_EQ(other->lerpedX, 4);
  EXPECT_EQ(other->lerpedY, 6);
  other->setShake();  // absent values are 0
  // 5 s × 1.5 = 7.5 has to be capped at 1. Uncapped, easing from 4 to 0 would overshoot to 4 - 4 ×
  // 7.5 = -26.
  other->update(5);
  EXPECT_EQ(other->lerpedX, 0);
  EXPECT_EQ(other->get_x(), 0);
}

TEST_F(StageSpritesTest, AShakingSpriteRunsNoAnimationOrMotionAndIgnoresUnusableAmounts) {
  auto eye = make<ShakySprite>(50, 60);
  eye->makeGraphic(4, 4);
  // Cutting the 4 by 4 graphic into 2 by 2 tiles gives the four frames, 0 to 3, that the animation
  // lists.
  eye->loadGraphic(eye->get_graphic(), true, 2, 2);
  eye->animation->add("blink", std::vector<int32_t>{0, 1, 2, 3}, 24, true);
  eye->animation->play("blink");
  eye->velocity->set(100, 100);
  for (int i = 0; i < 30; ++i) eye->update(1.0 / 60);
  EXPECT_EQ(eye->animation->get_curAnim()->get_curFrame(), 0);
  EXPECT_EQ(eye->get_x(), 50);
  EXPECT_EQ(eye->get_y(), 60);

  // Tweens and scripts write the amounts by name; NaN or infinity shakes nothing.
  const Dynamic o(static_cast<Object*>(eye.get()));
  // Arithmetic on NaN gives NaN again, so one that entered the eased amount would stay there and
  // spoil the position on every later update.
  Reflect::setField(o, "shakeXAmt", Dynamic(std::nan("")));
  Reflect::setField(o, "shakeYAmt", Dynamic(INFINITY));
  for (int i = 0; i < 10; ++i) eye->update(1.0 / 60);
  EXPECT_EQ(eye->get_x(), 50);
  EXPECT_EQ(eye->get_y(), 60);
  // Only the first amount is passed. The absent second one counts as 0 and replaces the infinity
  // written above.
  Reflect::callMethod(o, "setShake", std::vector<Dynamic>{Dynamic(3)});
  EXPECT_EQ(eye->shakeXAmt, 3);
  EXPECT_EQ(eye->shakeYAmt, 0);
  // The targets are checked rather than x and y, because the sprite itself moves there only at its
  // next update.
  Reflect::callMethod(o, "setPosition", std::vector<Dynamic>{Dynamic(7), Dynamic(8)});
  EXPECT_EQ(eye->targetX, 7);
  EXPECT_EQ(eye->targetY, 8);
}

}  // namespace
