// Trails: what the copies show after known updates (positions, angles,
// scales, frames, flips and animations), the recording schedule, the alphas
// of the copies, and what a missing or destroyed target, a length of 0 or
// less and a huge length from a script come to.
#include "engine/addons/effects/FlxTrail.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "EffectsTestEnv.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

namespace {

class FlxTrailTest : public EffectsTestEnv {
 protected:
  // A 16 × 16 target on a strip of four frames with animations "a" (frames
  // 0, 1) and "b" (frames 2, 3).
  Ref<FlxSprite> stripTarget() {
    auto t = make<FlxSprite>(0, 0);
    t->loadGraphic(platform::BitmapData::create(64, 16, true, RED), true, 16, 16);
    t->animation->add("a", std::vector<int32_t>{0, 1}, 0);
    t->animation->add("b", std::vector<int32_t>{2, 3}, 0);
    return t;
  }
  static int existing(FlxTrail& trail) {
    int n = 0;
    for (int i = 0; i < trail.get_length(); ++i) n += trail.member(i)->get_exists() ? 1 : 0;
    return n;
  }
};

TEST_F(FlxTrailTest, CopiesStandWhereTheTargetWasDrawnAtEachRecording) {
  auto target = stripTarget();
  target->offset->set(2, 3);
  target->origin->set(5, 6);
  auto trail = make<FlxTrail>(target, FlxGraphicSource(), 4, 3);
  target->origin->set(1, 1);  // later changes do not move the copies' origin
  // Update k puts the target at (10k, 20k), turned 15k degrees, scaled (k, k/2).
  auto step = [&](int k) {
    target->set_x(10 * k);
    target->set_y(20 * k);
    target->set_angle(15 * k);
    target->scale->set(k, k / 2.0);
    trail->update(1.0 / 60);
  };
  step(1);
  step(2);
  EXPECT_EQ(existing(*trail), 0);  // nothing recorded before the third call
  step(3);
  EXPECT_EQ(existing(*trail), 1);
  for (int k = 4; k <= 9; ++k) step(k);  // recordings at 3, 6 and 9
  ASSERT_EQ(existing(*trail), 3);
  // Copy i stands at the i-th newest recording: updates 9, 6, 3.
  const int recorded[] = {9, 6, 3};
  for (int i = 0; i < 3; ++i) {
    const int k = recorded[i];
    FlxSprite* copy = trail->member(i);
    EXPECT_EQ(copy->get_x(), 10 * k - 2) << i;
    EXPECT_EQ(copy->get_y(), 20 * k - 3) << i;
    EXPECT_EQ(copy->get_angle(), 15 * k) << i;
    EXPECT_EQ(copy->scale->get_x(), k) << i;
    EXPECT_EQ(copy->scale->get_y(), k / 2.0) << i;
    EXPECT_EQ(copy->origin->get_x(), 5) << i;
    EXPECT_EQ(copy->origin->get_y(), 6) << i;
  }
  EXPECT_FALSE(trail->member(3)->get_exists());
  // Once full, every recording moves the copies one place back and reuses
  // the oldest point.
  for (int k = 10; k <= 15; ++k) step(k);
  EXPECT_EQ(trail->_recentPositions.size(), 4u);
  EXPECT_EQ(trail->member(3)->get_x(), 10 * 6 - 2);
  const int poolBefore = FlxPoint::pool->length();
  for (int k = 16; k <= 18; ++k) step(k);
  EXPECT_EQ(FlxPoint::pool->length(), poolBefore);  // no point taken from the pool
}

TEST_F(FlxTrailTest, TheDelayDecidesHowOftenARecordingIsMade) {
  struct Case {
    int delay, updates, recordings;
  } cases[] = {{3, 6, 2}, {3, 5, 1}, {1, 4, 4}, {0, 4, 4}, {-2, 3, 3}, {5, 4, 0}};
  for (const Case& c : cases) {
    auto trail = make<FlxTrail>(stripTarget(), FlxGraphicSource(), 10, c.delay);
    for (int i = 0; i < c.updates; ++i) trail->update(0.1);
    EXPECT_EQ(int(trail->_recentPositions.size()), c.recordings) << "delay " << c.delay;
    EXPECT_EQ(existing(*trail), c.recordings) << "delay " << c.delay;
  }
}

TEST_F(FlxTrailTest, CopiesFadeByTheStepAndOneAtZeroIsKilledYetShownAtItsTurn) {
  auto trail = make<FlxTrail>(stripTarget());  // length 10, alpha 0.4, step 0.05
  ASSERT_EQ(trail->get_length(), 10);
  const double alphas[] = {0.4, 0.35, 0.3, 0.25, 0.2, 0.15, 0.1, 0.05};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(trail->member(i)->get_alpha(), alphas[i], 1e-12) << i;
  // 0.4 − 8 × 0.05 by repeated subtraction stays a hair above 0.
  EXPECT_GT(trail->member(8)->get_alpha(), 0);
  EXPECT_LT(trail->member(8)->get_alpha(), 1e-15);
  EXPECT_TRUE(trail->member(8)->get_alive());
  EXPECT_EQ(trail->member(9)->get_alpha(), 0);
  EXPECT_FALSE(trail->member(9)->get_alive());
  trail->delay = 1;
  for (int i = 0; i < 10; ++i) trail->update(0.1);
  EXPECT_TRUE(trail->member(9)->get_exists());
  EXPECT_EQ(trail->member(9)->get_alpha(), 0);
  EXPECT_FALSE(trail->get_solid());
  EXPECT_FALSE(trail->member(0)->get_solid());
  EXPECT_FALSE(trail->member(0)->get_active());  // the group never advances the copies
}

TEST_F(FlxTrailTest, CopiesShowTheRecordedFrameFlipsAndAnimationWithoutTouchingTheTarget) {
  auto target = stripTarget();
  auto trail = make<FlxTrail>(target, FlxGraphicSource(), 3, 1);
  target->animation->play("b");
  target->animation->set_frameIndex(3);
  target->set_flipX(true);
  trail->update(0.1);
  target->animation->play("a");
  target->animation->set_frameIndex(1);
  target->set_flipX(false);
  target->set_flipY(true);
  trail->update(0.1);
  struct Expect {
    int frame;
    const char* anim;
    bool flipX, flipY;
  } expected[] = {{1, "a", false, true}, {3, "b", true, false}};
  for (int i = 0; i < 2; ++i) {
    FlxSprite* copy = trail->member(i);
    EXPECT_EQ(copy->animation->get_frameIndex(), expected[i].frame) << i;
    ASSERT_NE(copy->animation->get_curAnim(), nullptr) << i;
    EXPECT_EQ(copy->animation->get_curAnim()->name, expected[i].anim) << i;
    EXPECT_EQ(copy->get_flipX(), expected[i].flipX) << i;
    EXPECT_EQ(copy->get_flipY(), expected[i].flipY) << i;
  }
  // The copies play animations of their own: the target's is still "a",
  // unpaused, at its frame.
  EXPECT_NE(trail->member(1)->animation->get_curAnim(), target->animation->getByName("b").get());
  EXPECT_EQ(target->animation->get_curAnim()->name, "a");
  EXPECT_FALSE(target->animation->get_curAnim()->paused);
  EXPECT_EQ(target->animation->get_frameIndex(), 1);
  // Switched on after recording began, a copy without an angle entry is unturned.
  trail->rotationsEnabled = false;
  target->set_angle(30);
  trail->update(0.1);
  trail->rotationsEnabled = true;
  trail->member(0)->set_angle(99);
  trail->member(1)->set_angle(99);
  trail->update(0.1);
  EXPECT_EQ(trail->member(0)->get_angle(), 30);
  EXPECT_EQ(trail->member(1)->get_angle(), 0);
}

TEST_F(FlxTrailTest, WithAnImageTheCopiesShowItAndNoFramesAreRecorded) {
  addAsset("trail", 8, 6, BLUE);
  auto target = stripTarget();
  auto trail = make<FlxTrail>(target, FlxGraphicSource("trail"), 2, 1);
  trail->update(0.1);
  EXPECT_EQ(trail->member(0)->frameWidth, 8);
  EXPECT_EQ(trail->member(0)->frameHeight, 6);
  EXPECT_TRUE(trail->_recentFrames.empty());
  EXPECT_TRUE(trail->_recentAnimations.empty());
  // Changed later: every copy loads the new image.
  auto plain = make<FlxTrail>(target, FlxGraphicSource(), 2, 1);
  EXPECT_EQ(plain->member(1)->frameWidth, 16);
  plain->changeGraphic(FlxGraphicSource("trail"));
  EXPECT_EQ(plain->member(1)->frameWidth, 8);
  plain->update(0.1);
  EXPECT_TRUE(plain->_recentFrames.empty());
}

TEST_F(FlxTrailTest, LengthsOfNothingChangeNothingAndAHugeLengthIsCut) {
  auto none = make<FlxTrail>(stripTarget(), FlxGraphicSource(), 0, 1);
  for (int i = 0; i < 3; ++i) none->update(0.1);
  EXPECT_EQ(none->get_length(), 0);
  EXPECT_TRUE(none->_recentPositions.empty());
  auto negative = make<FlxTrail>(stripTarget(), FlxGraphicSource(), -4, 1);
  EXPECT_EQ(negative->get_length(), 0);
  auto trail = make<FlxTrail>(stripTarget(), FlxGraphicSource(), 2, 1);
  trail->increaseLength(0);
  trail->increaseLength(-3);
  EXPECT_EQ(trail->get_length(), 2);
  // From a script, by name: the trail stops at its most copies.
  Reflect::callMethod(Dynamic(trail.get()), "increaseLength", std::vector<Dynamic>{Dynamic(INT_MAX)});
  EXPECT_EQ(trail->_trailLength, FlxTrail::MAX_LENGTH);
  EXPECT_EQ(trail->get_length(), FlxTrail::MAX_LENGTH);
  trail->increaseLength(5);
  EXPECT_EQ(trail->get_length(), FlxTrail::MAX_LENGTH);
}

TEST_F(FlxTrailTest, ResetShowsOneCopyAfterTheNextRecording) {
  auto trail = make<FlxTrail>(stripTarget(), FlxGraphicSource(), 5, 1);
  for (int i = 0; i < 4; ++i) trail->update(0.1);
  EXPECT_EQ(existing(*trail), 4);
  trail->resetTrail();
  EXPECT_EQ(existing(*trail), 0);
  EXPECT_TRUE(trail->_recentAngles.empty());
  trail->update(0.1);
  EXPECT_EQ(existing(*trail), 1);
}

TEST_F(FlxTrailTest, AMissingOrDestroyedTargetIsNoLongerRecordedAndDestroyGivesThePointsBack) {
  auto orphan = make<FlxTrail>(nullptr, FlxGraphicSource(), 3, 1);
  orphan->update(0.1);
  EXPECT_EQ(orphan->get_length(), 3);
  EXPECT_TRUE(orphan->_recentPositions.empty());

  auto target = stripTarget();
  auto trail = make<FlxTrail>(target, FlxGraphicSource(), 3, 1);
  trail->update(0.1);
  target->destroy();
  trail->update(0.1);
  EXPECT_EQ(trail->_recentPositions.size(), 1u);
  EXPECT_EQ(existing(*trail), 1);

  Ref<FlxPoint> recorded = trail->_recentPositions[0];
  Ref<FlxSprite> copy(trail->member(0));
  Ref<FlxPoint> scaleRecord = trail->_recentScales[0];
  Ref<FlxPoint> origin = trail->_spriteOrigin;
  trail->destroy();
  EXPECT_TRUE(recorded->_inPool);
  EXPECT_TRUE(scaleRecord->_inPool);
  EXPECT_TRUE(origin->_inPool);
  EXPECT_EQ(trail->target, nullptr);
  EXPECT_EQ(copy->scale, nullptr);  // the copies went with the group
}

TEST_F(FlxTrailTest, MadeByNameWithDefaultsForTheMissingArguments) {
  auto target = stripTarget();
  Ref<Object> made = Reflect::createInstance("engine.addons.effects.FlxTrail", std::vector<Dynamic>{Dynamic(target.get())});
  auto* trail = dynamic_cast<FlxTrail*>(made.get());
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->get_length(), 10);
  EXPECT_EQ(trail->delay, 3);
  EXPECT_NEAR(trail->member(1)->get_alpha(), 0.35, 1e-12);
  const Dynamic t(made.get());
  Dynamic list = Dynamic::array({Dynamic(1), Dynamic(2)});
  Reflect::setField(t, "_trailLength", Dynamic(2));
  Reflect::callMethod(t, "cacheValue", std::vector<Dynamic>{list, Dynamic(7)});
  ASSERT_EQ(list.length(), 2);
  EXPECT_EQ(list.at(0).asInt(), 7);
  EXPECT_EQ(list.at(1).asInt(), 1);
  Reflect::callMethod(t, "changeValuesEnabled", std::vector<Dynamic>{Dynamic(false)});
  EXPECT_FALSE(trail->rotationsEnabled);
  EXPECT_TRUE(trail->scalesEnabled);
  EXPECT_THROW(Reflect::createInstance("engine.addons.effects.FlxTrail", std::vector<Dynamic>{Dynamic(3)}), Error);
}

}  // namespace
