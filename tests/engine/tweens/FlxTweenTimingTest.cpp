// The tween base's timing worked step by step: start and loop delays over
// several runs, ping-pong turning with an ease, types that name no end of
// run, pausing in the middle of a run, and the members scripts reach by name.
// Every expected value is worked by hand from the rules: a run's progress is
// (time − delay) / duration, eased, then mirrored when running backward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestEnv.h"
#include "engine/tweens/FlxEase.h"
#include "runtime/Reflect.h"

namespace {

class FlxTweenTimingTest : public TweenTestEnv {};

TEST_F(FlxTweenTimingTest, LoopingRunsWaitTheStartDelayOnceThenTheLoopDelay) {
  // Duration 2, start delay 1, loop delay 0.5, driven in steps of 0.5 s.
  TweenOptions o = typed(FlxTween::LOOPING);
  o.startDelay = 1;
  o.loopDelay = 0.5;
  int starts = 0, updates = 0, completes = 0;
  o.onStart = [&](FlxTween*) { ++starts; };
  o.onUpdate = [&](FlxTween*) { ++updates; };
  o.onComplete = [&](FlxTween*) { ++completes; };
  auto t = plain(2, o);
  struct Step {
    double scale;
    int starts, updates, executions;
  } steps[] = {
      {0, 0, 0, 0},      // 0.5: inside the start delay, nothing runs
      {0, 0, 1, 0},      // 1.0: at the delay: progress 0, not yet started
      {0.25, 1, 2, 0},   // 1.5
      {0.5, 1, 3, 0},    // 2.0
      {0.75, 1, 4, 0},   // 2.5
      {0, 1, 4, 1},      // 3.0: the end (no onUpdate); the next run begins at time 0
      {0, 1, 5, 1},      // 3.5: 0.5 into run 2 = its loop delay: progress 0
      {0.25, 2, 6, 1},   // 4.0: run 2 starts (onStart once per run)
      {0.5, 2, 7, 1},    // 4.5
      {0.75, 2, 8, 1},   // 5.0
      {0, 2, 8, 2},      // 5.5: 0.5 + 2 = the end of run 2
  };
  double now = 0;
  for (const Step& s : steps) {
    manager->update(0.5);
    now += 0.5;
    EXPECT_DOUBLE_EQ(t->scale, s.scale) << "at " << now;
    EXPECT_EQ(starts, s.starts) << "at " << now;
    EXPECT_EQ(updates, s.updates) << "at " << now;
    EXPECT_EQ(t->executions, s.executions) << "at " << now;
  }
  EXPECT_EQ(completes, 2);
  EXPECT_TRUE(t->get_active());
  EXPECT_EQ(t->_delayToUse, 0.5);
  EXPECT_EQ(t->get_startDelay(), 1);
}

TEST_F(FlxTweenTimingTest, PingPongTurnsAfterEveryRunAndEasesEachWay) {
  TweenOptions o = typed(FlxTween::PINGPONG);
  o.ease = &FlxEase::quadIn;
  auto t = plain(1, o);
  struct Step {
    double elapsed, scale;
    bool backward;
  } steps[] = {
      {0.5, 0.25, false},     // quadIn(0.5)
      {0.5, 1, true},         // the end: turned; the next run starts from 1
      {0.25, 0.9375, true},   // 1 − quadIn(0.25)
      {0.75, 0, false},       // the end of the way back: turned again
      {0.5, 0.25, false},
  };
  for (const Step& s : steps) {
    manager->update(s.elapsed);
    EXPECT_DOUBLE_EQ(t->scale, s.scale);
    EXPECT_EQ(t->backward, s.backward);
  }
  EXPECT_EQ(t->executions, 2);
  EXPECT_EQ(t->get_type(), FlxTween::PINGPONG);  // the direction turns, the type stays
}

TEST_F(FlxTweenTimingTest, PausingHoldsTheRunWhereItIsAndResumingGoesOn) {
  TweenOptions o;
  o.startDelay = 0.5;
  auto t = plain(2, o);
  manager->update(1.5);  // 1 s into the run
  EXPECT_DOUBLE_EQ(t->get_percent(), 0.5);
  t->set_active(false);
  manager->update(10);  // skipped while paused
  EXPECT_DOUBLE_EQ(t->scale, 0.5);
  EXPECT_EQ(t->_secondsSinceStart, 1.5);
  t->set_active(true);
  manager->update(0.5);
  EXPECT_DOUBLE_EQ(t->scale, 0.75);
  // A restart asked for while paused waits for `active`, then begins at 0.
  t->set_active(false);
  t->restart();
  EXPECT_TRUE(t->_waitingForRestart);
  EXPECT_EQ(t->_secondsSinceStart, 2);
  t->set_active(true);
  EXPECT_EQ(t->_secondsSinceStart, 0);
  EXPECT_EQ(t->_delayToUse, 0.5);
  manager->update(1.5);
  EXPECT_DOUBLE_EQ(t->scale, 0.5);
  // Percent reads 0 during the delay and is written as a time.
  t->set_active(true);
  t->start();
  manager->update(0.25);
  EXPECT_EQ(t->get_percent(), 0);
  EXPECT_EQ(t->set_percent(0.25), 1);  // 2 × 0.25 + 0.5
}

TEST_F(FlxTweenTimingTest, ATypeWithNoEndOfItsOwnEndsOnceAsAOneShot) {
  // 32 and PERSIST|LOOPING are stored as given, but name no end of run:
  // each completes once and leaves, instead of completing on every pass.
  for (int32_t type : {32, FlxTween::PERSIST | FlxTween::LOOPING, 64 | FlxTween::BACKWARD}) {
    int completes = 0;
    TweenOptions o = typed(type);
    o.onComplete = [&](FlxTween*) { ++completes; };
    auto t = plain(1, o);
    EXPECT_EQ(t->get_type(), type);
    manager->update(1);
    manager->update(1);
    manager->update(1);
    EXPECT_EQ(completes, 1) << type;
    EXPECT_FALSE(t->get_active()) << type;
    EXPECT_TRUE(manager->_tweens.empty()) << type;
  }
}

TEST_F(FlxTweenTimingTest, CancelWithoutAManagerOnlyEndsAndAZeroLengthTweenHasNoProgress) {
  TweenOptions o;
  int completes = 0;
  o.onComplete = [&](FlxTween*) { ++completes; };
  auto lone = make<FlxTween>(o, manager.get());
  lone->duration = 1;
  lone->start();
  lone->manager = nullptr;
  lone->cancel();
  EXPECT_FALSE(lone->get_active());
  EXPECT_TRUE(lone->finished);
  EXPECT_EQ(completes, 0);

  auto zero = plain(0);
  EXPECT_EQ(zero->get_percent(), 0);  // not 0 / 0
  zero->executions = 1;
  zero->set_loopDelay(2);
  EXPECT_EQ(zero->_secondsSinceStart, 2);  // 0 × percent + (2 − 0)
}

TEST_F(FlxTweenTimingTest, MembersAndTypeRulesAreReachableByName) {
  const Dynamic cls(&FlxTween::staticClass());
  struct Constant {
    const char* name;
    int value;
  } constants[] = {{"PERSIST", 1}, {"LOOPING", 2}, {"PINGPONG", 4}, {"ONESHOT", 8}, {"BACKWARD", 16}};
  for (const Constant& c : constants) EXPECT_EQ(Reflect::field(cls, c.name).asInt(), c.value) << c.name;

  auto a = plain(2);
  auto b = plain(1);
  a->then(b.get());
  const Dynamic t(a.get());
  Reflect::setField(t, "type", Dynamic(FlxTween::BACKWARD));  // through the type rule
  EXPECT_EQ(a->get_type(), FlxTween::BACKWARD | FlxTween::PERSIST);
  EXPECT_TRUE(Reflect::field(t, "backward").asBool());
  Reflect::setField(t, "startDelay", Dynamic(-1.0));
  EXPECT_EQ(a->get_startDelay(), 1);
  Reflect::setField(t, "percent", Dynamic(0.5));
  EXPECT_EQ(a->_secondsSinceStart, 2);  // 2 × 0.5 + 1
  Dynamic chain = Reflect::field(t, "_chainedTweens");
  ASSERT_EQ(Reflect::field(chain, "length").asInt(), 1);
  // The end of a run by name: a persistent tween stays, inactive, and
  // starts its chain.
  Reflect::callMethod(t, "finish");
  EXPECT_EQ(a->executions, 1);
  EXPECT_FALSE(a->get_active());
  EXPECT_TRUE(b->get_active());
  EXPECT_EQ(Reflect::field(Reflect::field(t, "_chainedTweens"), "length").asInt(), 0);
  Reflect::callMethod(Dynamic(b.get()), "onEnd");
  EXPECT_FALSE(b->get_active());
  EXPECT_TRUE(b->finished);
  // A script's options record without a type is given ONESHOT, like the
  // caller's options in C++; a type it has is left alone.
  Dynamic bare = Dynamic::record({{"startDelay", 0.5}});
  Dynamic typedRecord = Dynamic::record({{"type", Dynamic(FlxTween::LOOPING)}});
  Reflect::callMethod(cls, "num", std::vector<Dynamic>{0.0, 1.0, 1.0, bare});
  Reflect::callMethod(cls, "num", std::vector<Dynamic>{0.0, 1.0, 1.0, typedRecord});
  EXPECT_EQ(bare.get("type").asInt(), FlxTween::ONESHOT);
  EXPECT_EQ(typedRecord.get("type").asInt(), FlxTween::LOOPING);
}

}  // namespace
