/*
 * Tests how a single animation turns elapsed time into positions, and how a baked-rotation
 * animation turns an angle into a picture. Most tests add an animation named "a", play it through
 * the controller, feed it time and then read its position, its timer and the callback log. The
 * timer collects elapsed time and a step is taken while it exceeds the delay, with the remainder
 * kept for the next update. Position (the place in the animation's list) and index (the place in
 * the sprite's sheet) are different numbers, and several tests choose lists where they differ. The
 * last part covers huge, non-finite and out-of-range input, where an update must still end.
 */
#include "engine/animation/FlxAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AnimationTestEnv.h"
#include "runtime/Error.h"

namespace {

class FlxAnimationTest : public AnimationTestEnv {
 protected:
  void SetUp() override {
    // The base set-up comes first, before sheet() uses FlxG::bitmap to create its graphic.
    AnimationTestEnv::SetUp();
    sprite = spriteWith(sheet(10));
    anim = &*sprite->animation;
  }
  // Adds "a" over the given sprite-frame indices and returns it.
  FlxAnimation& addAnim(std::vector<int32_t> frames, double rate, bool looped = true) {
    // The returned reference does not keep the animation alive, so use it only while this entry
    // "a" is in place.
    anim->add("a", std::move(frames), rate, looped);
    return *anim->getByName("a");
  }
  // Positions visited over `updates` updates of `step` seconds each.
  std::vector<int32_t> positions(FlxAnimation& a, int updates, double step) {
    // Starts with the current position and then notes changes only. The step should be slightly
    // over one delay: with a longer one, several steps fall into one update and the positions
    // between are missed.
    std::vector<int32_t> seen{a.get_curFrame()};
    for (int i = 0; i < updates; ++i) {
      anim->update(step);
      if (a.get_curFrame() != seen.back()) seen.push_back(a.get_curFrame());
    }
    return seen;
  }
  Ref<FlxSprite> sprite;
  // Borrowed from the sprite, so it is valid as long as the sprite keeps its controller.
  FlxAnimationController* anim = nullptr;
};

}  // namespace

TEST_F(FlxAnimationTest, NewAnimationIsFinishedAndPausedAndDoesNotAdvance) {
  FlxAnimation& a = addAnim({0, 1, 2}, 10);
  EXPECT_TRUE(a.finished);
  EXPECT_TRUE(a.paused);
  EXPECT_DOUBLE_EQ(a.delay, 0.1);
  // Time given to an animation that is not playing is not saved up, or the first update after
  // play() would jump ahead.
  a.update(5);
  EXPECT_EQ(a.get_curFrame(), 0);
  EXPECT_EQ(a._frameTimer, 0);
}

TEST_F(FlxAnimationTest, At24FpsWith60HzUpdatesTheFirstStepComesOnTheThirdUpdate) {
  FlxAnimation& a = addAnim({0, 1, 2, 3}, 24);
  anim->play("a");
  anim->update(1.0 / 60);
  anim->update(1.0 / 60);
  EXPECT_EQ(a.get_curFrame(), 0);  // 2/60 s = 0.033 s < 1/24 s
  anim->update(1.0 / 60);
  EXPECT_EQ(a.get_curFrame(), 1);  // 3/60 s = 0.05 s > 0.0417 s
}

TEST_F(FlxAnimationTest, OneLongUpdateStepsEveryWholeDelayAndKeepsTheRest) {
  FlxAnimation& a = addAnim({0, 1, 2, 3, 4, 5, 6, 7}, 10);
  anim->play("a");
  anim->update(0.55);
  // 0.55 s holds five delays of 0.1 s. The position, the controller's index and the sprite's frame
  // must agree after a multi-step update, not just after a single step.
  EXPECT_EQ(a.get_curFrame(), 5);
  EXPECT_NEAR(a._frameTimer, 0.05, 1e-9);
  EXPECT_EQ(sprite->animation->get_frameIndex(), 5);
  EXPECT_EQ(shownIndex(*sprite), 5);
}

TEST_F(FlxAnimationTest, ATimerExactlyOneDelayDoesNotStep) {
  FlxAnimation& a = addAnim({0, 1, 2}, 4);  // delay 0.25, exact in binary
  anim->play("a");
  // The comparison is strict: 0.25 is not more than 0.25. The next 0.125 brings the timer to
  // 0.375, which allows one step and leaves 0.125.
  anim->update(0.25);
  EXPECT_EQ(a.get_curFrame(), 0);
  anim->update(0.125);
  EXPECT_EQ(a.get_curFrame(), 1);
}

TEST_F(FlxAnimationTest, NonLoopingForwardEndsOneDelayAfterItsLastFrameAndReportsOnce) {
  FlxAnimation& a = addAnim({7, 8, 9}, 10, false);
  listen(*anim);
  anim->play("a");
  // Two updates move to positions 1 and 2, and the third finds no further position, so it reports
  // the last frame again and then the finish. The fourth adds nothing to the log.
  for (int i = 0; i < 4; ++i) anim->update(0.11);
  EXPECT_EQ(log, (std::vector<std::string>{"frame a 0 7", "frame a 1 8", "frame a 2 9", "frame a 2 9", "finish a"}));
  EXPECT_TRUE(a.finished);
  EXPECT_FALSE(a.paused);  // ended, not stopped
  EXPECT_EQ(shownIndex(*sprite), 9);
  log.clear();
  anim->update(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(FlxAnimationTest, NonLoopingReversedRunsDownAndEndsOnTheFirstPosition) {
  FlxAnimation& a = addAnim({4, 5, 6}, 10, false);
  // Reversed play starts at the last position without being given one, so the shown indices run 6,
  // 5, 4.
  anim->play("a", false, true);
  EXPECT_EQ(positions(a, 5, 0.11), (std::vector<int32_t>{2, 1, 0}));
  EXPECT_TRUE(a.finished);
  EXPECT_EQ(shownIndex(*sprite), 4);
}

TEST_F(FlxAnimationTest, LoopingWrapsToTheLoopPointInBothDirections) {
  FlxAnimation& a = addAnim({0, 1, 2, 3, 4}, 10);
  // Positions 0 and 1 act as an intro that plays once. Forwards, the step after 4 goes to 2; in
  // reverse, the step below 2 goes back to 4.
  a.loopPoint = 2;
  anim->play("a");
  EXPECT_EQ(positions(a, 8, 0.11), (std::vector<int32_t>{0, 1, 2, 3, 4, 2, 3, 4, 2}));
  anim->play("a", true, true);
  EXPECT_EQ(positions(a, 5, 0.11), (std::vector<int32_t>{4, 3, 2, 4, 3, 2}));
}

TEST_F(FlxAnimationTest, PlayWithoutForceOnlyUnpausesAndForceRestarts) {
  FlxAnimation& a = addAnim({0, 1, 2, 3, 4}, 10);
  anim->play("a");
  // Two steps, with 0.05 s left in the timer. Both values must survive the pause and the unforced
  // play below, and a forced play clears them.
  anim->update(0.25);
  ASSERT_EQ(a.get_curFrame(), 2);
  anim->pause();
  anim->update(1);
  EXPECT_EQ(a.get_curFrame(), 2);  // paused: no advance
  anim->play("a", false, false, 4);
  EXPECT_FALSE(a.paused);
  EXPECT_EQ(a.get_curFrame(), 2);  // the frame argument is ignored
  EXPECT_NEAR(a._frameTimer, 0.05, 1e-9);
  anim->play("a", true);
  EXPECT_EQ(a.get_curFrame(), 0);
  EXPECT_EQ(a._frameTimer, 0);
  anim->play("a", true, true);
  EXPECT_EQ(a.get_curFrame(), 4);
  anim->play("a", true, false, 99);  // capped at the last position
  EXPECT_EQ(a.get_curFrame(), 4);
}

TEST_F(FlxAnimationTest, PauseAndResumeKeepPositionAndTimer) {
  FlxAnimation& a = addAnim({0, 1, 2, 3}, 10);
  anim->play("a");
  anim->update(0.15);
  anim->set_paused(true);
  anim->update(0.3);
  EXPECT_EQ(a.get_curFrame(), 1);
  EXPECT_NEAR(a._frameTimer, 0.05, 1e-9);
  anim->set_paused(false);
  // The kept 0.05 s plus 0.06 s passes the delay of 0.1 s. Had the pause cleared the timer, 0.06 s
  // alone would not step.
  anim->update(0.06);
  EXPECT_EQ(a.get_curFrame(), 2);
}

TEST_F(FlxAnimationTest, ZeroNegativeAndNaNRatesShowTheStartFrameFinishedAndNeverStep) {
  // None of these rates gives a usable delay. It becomes 0, and since subtracting 0 never lowers
  // the timer, such an animation has to count as finished from the start instead of being stepped.
  for (double rate : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(rate);
    log.clear();
    FlxAnimation& a = addAnim({3, 4, 5}, rate);
    listen(*anim);
    anim->play("a");
    EXPECT_EQ(a.delay, 0);
    EXPECT_TRUE(a.finished);
    EXPECT_EQ(log, (std::vector<std::string>{"frame a 0 3", "finish a"}));  // reported once
    anim->update(10);
    EXPECT_EQ(a.get_curFrame(), 0);
    EXPECT_EQ(shownIndex(*sprite), 3);
  }
}

TEST_F(FlxAnimationTest, FinishAndResetStopAtEitherEndAndReportTheFinish) {
  FlxAnimation& a = addAnim({0, 1, 2, 3}, 10);
  listen(*anim);
  anim->play("a");
  log.clear();
  // Both finish() and reset() leave the animation finished and paused. They differ in where it
  // stops: the last position here, the first one below.
  anim->finish();
  EXPECT_EQ(a.get_curFrame(), 3);
  EXPECT_TRUE(a.finished);
  EXPECT_TRUE(a.paused);
  EXPECT_EQ(log, (std::vector<std::string>{"frame a 3 3", "finish a"}));
  log.clear();
  anim->reset();
  EXPECT_EQ(a.get_curFrame(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"frame a 0 0", "finish a"}));
  log.clear();
  a.set_curFrame(2);  // a finished animation reports every move
  EXPECT_EQ(log, (std::vector<std::string>{"frame a 2 2", "finish a"}));
}

TEST_F(FlxAnimationTest, ReverseRestartsAFinishedAnimationAndTurnsAPlayingOne) {
  FlxAnimation& a = addAnim({0, 1, 2, 3, 4}, 10, false);
  anim->play("a");
  anim->update(0.25);
  ASSERT_EQ(a.get_curFrame(), 2);
  // While it plays, a reversal changes the direction alone and keeps position 2, so the next step
  // leads to 1.
  anim->reverse();
  EXPECT_TRUE(a.reversed);
  EXPECT_EQ(a.get_curFrame(), 2);
  anim->update(0.11);
  EXPECT_EQ(a.get_curFrame(), 1);
  // Far more time than the one step left to position 0, so the walk ends there and the animation
  // finishes in reverse.
  anim->update(1);
  ASSERT_TRUE(a.finished);
  ASSERT_EQ(a.get_curFrame(), 0);
  anim->reverse();  // finished: plays forwards from the start again
  EXPECT_FALSE(a.reversed);
  EXPECT_FALSE(a.finished);
  EXPECT_EQ(a.get_curFrame(), 0);
  anim->finish();
  anim->reverse();  // finished forwards: plays backwards from the last position
  EXPECT_TRUE(a.reversed);
  EXPECT_EQ(a.get_curFrame(), 4);
}

TEST_F(FlxAnimationTest, CloneSharesTheFrameListAndStartsNew) {
  FlxAnimation& a = addAnim({1, 2}, 12, false);
  a.flipX = true;
  anim->play("a");
  Ref<FlxBaseAnimation> copy = a.clone(anim);
  // clone() returns the base type, so the cast both checks the real type and gives access to the
  // list.
  auto* c = dynamic_cast<FlxAnimation*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->frames, a.frames);
  EXPECT_EQ(c->get_frameRate(), 12);
  EXPECT_FALSE(c->looped);
  EXPECT_TRUE(c->flipX);
  // The source is playing at this point, but the copy must not take over that state.
  EXPECT_TRUE(c->finished);
  EXPECT_TRUE(c->paused);
}

// ---- bounded work and odd input

TEST_F(FlxAnimationTest, AHugeRateWithALongElapsedTimeEndsInBoundedWorkWhereTheFullWalkWould) {
  // 8 frames per second for 5000.0625 s: 40000 whole steps (the timer ends at
  // 0.0625, exact in binary). A 7-position loop from position 0 ends on
  // 40000 mod 7 = 2.
  FlxAnimation& a = addAnim({0, 1, 2, 3, 4, 5, 6}, 8);
  int calls = 0;
  anim->callback = [&](const std::optional<std::string>&, int32_t, int32_t) { ++calls; };
  anim->play("a");
  // Drops the call made by play(), so the limit below covers the update alone.
  calls = 0;
  anim->update(5000.0625);
  EXPECT_EQ(a.get_curFrame(), 2);
  EXPECT_LT(calls, 100);

  // A rate near the largest float and a day of elapsed time.
  FlxAnimation& b = addAnim({0, 1, 2}, 1e300);
  // The delay is 1e-300 s, so a day holds about 8.64e304 steps. Walking them singly would not end,
  // and no exact final position is expected, just one inside the list.
  anim->play("a");
  calls = 0;
  anim->update(86400);
  EXPECT_LT(calls, 10000);
  EXPECT_GE(b.get_curFrame(), 0);
  EXPECT_LE(b.get_curFrame(), 2);
  EXPECT_FALSE(b.finished);
}

TEST_F(FlxAnimationTest, ACallbackThatKeepsRewindingCannotHoldTheUpdateForEver) {
  FlxAnimation& a = addAnim({0, 1, 2}, 1000, false);
  int calls = 0;
  anim->callback = [&](const std::optional<std::string>&, int32_t number, int32_t) {
    ++calls;
    // Jumping back from the last position keeps this non-looping animation from finishing: 1e9 s
    // at 0.001 s a step would be 1e12 steps. The limit on calls lets the test fail instead of
    // hanging if the update has no bound of its own.
    if (number == 2 && calls < 1000000) a.set_curFrame(0);  // straight store: no recursion
  };
  anim->play("a");
  anim->update(1e9);
  EXPECT_LT(calls, 20000);
  // The time that was not walked is discarded, or the next update would start with the same
  // backlog.
  EXPECT_LT(a._frameTimer, a.delay);
}

TEST_F(FlxAnimationTest, NonFiniteElapsedTimeIsNotCounted) {
  FlxAnimation& a = addAnim({0, 1, 2}, 10);
  anim->play("a");
  // A NaN added to the timer would stay there and make every later comparison false, and an
  // infinite timer would never shrink below the delay.
  anim->update(std::nan(""));
  anim->update(std::numeric_limits<double>::infinity());
  EXPECT_EQ(a._frameTimer, 0);
  anim->update(0.11);
  EXPECT_EQ(a.get_curFrame(), 1);  // still steps afterwards
}

TEST_F(FlxAnimationTest, PositionsOffTheLoopWrapInsteadOfRunningAway) {
  FlxAnimation& a = addAnim({0, 1, 2}, 10);
  a.loopPoint = 7;  // outside the list: loops to the start
  anim->play("a");
  EXPECT_EQ(positions(a, 5, 0.11), (std::vector<int32_t>{0, 1, 2, 0, 1, 2}));
  // Setting a position by hand does not clamp it, so the step itself must cope with a value
  // outside the list.
  a.set_curFrame(9);  // past the end by hand: shows index 0, wraps on the next step
  EXPECT_EQ(shownIndex(*sprite), 0);
  anim->update(0.11);
  EXPECT_EQ(a.get_curFrame(), 0);
  anim->play("a", true, true);
  a.loopPoint = 1;
  a.set_curFrame(0);  // below the loop point while reversed: wraps to the last
  anim->update(0.11);
  EXPECT_EQ(a.get_curFrame(), 2);
}

TEST_F(FlxAnimationTest, AnEmptiedFrameListPlaysWithoutCrashing) {
  FlxAnimation& a = addAnim({0, 1}, 10);
  // The list is emptied behind the animation's back, so there is no last position to start from in
  // reverse and no length to wrap by.
  a.frames->clear();
  anim->play("a", true, false, -1);
  anim->update(1);
  anim->play("a", true, true);
  anim->update(1);
  EXPECT_EQ(a.get_numFrames(), 0);
  EXPECT_EQ(sprite->animation->get_frameIndex(), 0);
}

// ---- prerotated

TEST_F(FlxAnimationTest, PrerotatedAnglePicksTheNearestBakedRotation) {
  // 360 / 10 gives 36 rotations. The angle is brought into one turn and divided by 10, with halves
  // rounding up: 365 becomes 5, then 0.5, then picture 1. 355 gives 35.5, rounds to 36 and wraps
  // to 0. The angle itself is stored as given, not reduced.
  auto pre = make<FlxPrerotatedAnimation>(anim, 10);
  EXPECT_EQ(pre->rotations, 36);
  EXPECT_EQ(*pre->name, FlxPrerotatedAnimation::PREROTATED);
  struct Case {
    double angle;
    int32_t index;
  };
  for (Case c : {Case{365, 1}, Case{14.9, 1}, Case{355, 0}, Case{-5, 0}, Case{90, 9}, Case{-90, 27},
                 Case{15, 2}}) {
    SCOPED_TRACE(c.angle);
    pre->set_angle(c.angle);
    EXPECT_EQ(pre->get_curIndex(), c.index);
    EXPECT_EQ(pre->get_angle(), c.angle);
  }
  pre->set_angle(std::numeric_limits<double>::infinity());  // some rotation, no endless count
  EXPECT_GE(pre->get_curIndex(), 0);
  EXPECT_LT(pre->get_curIndex(), 36);
  EXPECT_EQ(make<FlxPrerotatedAnimation>(anim, 7)->rotations, 51);  // 51.43 rounds down
}

TEST_F(FlxAnimationTest, PrerotatedRefusesNaNAndZeroRotationsKeepingItsState) {
  auto pre = make<FlxPrerotatedAnimation>(anim, 10);
  pre->set_angle(20);
  try {
    pre->set_angle(std::nan(""));
    // Without this a call that raises nothing would pass unnoticed.
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "angle must not be NaN");
  }
  // The check has to come before anything is stored, so the earlier 20 degrees and picture 2
  // remain.
  EXPECT_EQ(pre->get_angle(), 20);
  EXPECT_EQ(pre->get_curIndex(), 2);
  // A baked angle of 0 leaves no rotations to choose from, so setting an angle raises an error and
  // the angle stays at 0.
  auto none = make<FlxPrerotatedAnimation>(anim, 0);
  EXPECT_EQ(none->rotations, 0);
  try {
    none->set_angle(30);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Mod by 0 Error.");
  }
  EXPECT_EQ(none->get_angle(), 0);
}
