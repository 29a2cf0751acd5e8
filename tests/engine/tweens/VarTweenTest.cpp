// Property tweens by field name: when start values are read, what a delay,
// a direction or a loop writes, and what happens to a tween whose fields
// (named by scripts and mods) are missing or of the wrong type.
#include "engine/tweens/misc/VarTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/misc/NumTween.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

// A field that keeps its numbers to a range, and one that clamps them.
class TweenedDial : public Object {
  BT_CLASS(TweenedDial, Object)
 public:
  double level = 0;   // 0 to 10, refused outside
  double volume = 0;  // 0 to 1, clamped
};
BT_REFLECT(TweenedDial, "engine.test.TweenedDial") {
  c.ctor<>();
  c.field("level", &TweenedDial::level).range(0, 10);
  c.field("volume", &TweenedDial::volume).clamped(0, 1);
}

namespace {

class VarTweenTest : public TweenTestEnv {};

TEST_F(VarTweenTest, AFieldWithARangeKeepsItWhileTweened) {
  auto dial = make<TweenedDial>();
  auto loud = FlxTween::tween(Dynamic(dial), Dynamic::record({{"volume", 4.0}}), 1);
  manager->update(0.125);
  EXPECT_DOUBLE_EQ(dial->volume, 0.5);
  manager->update(0.375);
  EXPECT_DOUBLE_EQ(dial->volume, 1) << "2 is clamped";
  EXPECT_FALSE(loud->faulted());

  TraceCapture traces;
  auto high = FlxTween::tween(Dynamic(dial), Dynamic::record({{"level", 40.0}}), 1);
  manager->update(0.125);
  EXPECT_DOUBLE_EQ(dial->level, 5);
  manager->update(0.25);
  EXPECT_TRUE(high->faulted()) << "15 is refused, and the tween with it";
  EXPECT_DOUBLE_EQ(dial->level, 5);
  EXPECT_TRUE(traces.mentions("Invalid value for TweenedDial.level")) << traces.size();
}

double numberAt(const Dynamic& record, const char* field) { return record.get(field).asNumber(); }

TEST_F(VarTweenTest, ABadFieldIsTracedAndDropsItsTweenWhileTheOthersRunOn) {
  struct Case {
    const char* name;
    Dynamic values;
    bool atCreation;      // dropped by the factory, never added
    const char* message;  // what the trace says
  } cases[] = {
      {"a leading part that is a number", Dynamic::record({{"n.x", 1.0}}), true,
       "The object does not have the property \"n\" in \"n.x\""},
      {"a leading part that is missing", Dynamic::record({{"nothing.x", 1.0}}), true,
       "The object does not have the property \"nothing\" in \"nothing.x\""},
      {"a target that is text", Dynamic::record({{"n", "10"}}), true, "The target value of \"n\" is not numeric."},
      {"a missing field", Dynamic::record({{"missing", 1.0}}), false,
       "The object does not have the property \"missing\""},
      {"a text field", Dynamic::record({{"label", 1.0}}), false, "The property \"label\" is not numeric."},
      {"a field that refuses the write", Dynamic::record({{"label.length", 1.0}}), false, "Invalid field"},
  };
  for (const Case& c : cases) {
    TraceCapture traces;
    Dynamic object = Dynamic::record({{"label", "text"}, {"n", 1.0}});
    Dynamic good = Dynamic::record({{"v", 0.0}, {"w", 0.0}});
    int completes = 0, chained = 0;
    TweenOptions counting;
    counting.onComplete = [&](FlxTween*) { ++completes; };
    auto before = FlxTween::tween(good, Dynamic::record({{"v", 10.0}}), 1);
    auto bad = FlxTween::tween(object, c.values, 1, counting);
    auto next = FlxTween::num(0, 1, 1, {}, [&](double) { ++chained; });
    bad->then(next.get());
    auto after = FlxTween::tween(good, Dynamic::record({{"w", 10.0}}), 1);
    // The chained tween leaves the list for the chain, or stays in it when
    // the tween it follows is already dropped.
    EXPECT_EQ(manager->_tweens.size(), 3u) << c.name;
    EXPECT_NO_THROW(manager->update(0.5)) << c.name;
    EXPECT_TRUE(bad->faulted()) << c.name;
    EXPECT_FALSE(bad->get_active()) << c.name;
    EXPECT_EQ(completes, 0) << c.name;
    EXPECT_TRUE(traces.mentions(c.message)) << c.name;
    EXPECT_EQ(traces.size(), 1u) << c.name;
    EXPECT_EQ(object.get("n").asNumber(), 1) << c.name;  // nothing written
    EXPECT_DOUBLE_EQ(numberAt(good, "v"), 5) << c.name;  // the others ran
    EXPECT_DOUBLE_EQ(numberAt(good, "w"), 5) << c.name;
    // Dropped from the list; what was chained to it runs: at once when it was
    // dropped before it was chained, else from the next pass (started in
    // this one, it was moved into the freed slot, already passed).
    for (const Ref<FlxTween>& t : manager->_tweens) EXPECT_NE(t.get(), bad.get()) << c.name;
    EXPECT_EQ(chained, c.atCreation ? 1 : 0) << c.name;
    manager->update(0.5);
    EXPECT_DOUBLE_EQ(numberAt(good, "w"), 10) << c.name;
    EXPECT_EQ(chained, c.atCreation ? 2 : 1) << c.name;
    manager->clear();
  }
}

TEST_F(VarTweenTest, AValuesArgumentThatIsNoRecordIsAnError) {
  Dynamic object = Dynamic::record({{"n", 1.0}});
  try {
    FlxTween::tween(object, Dynamic(5), 1);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Unsupported properties container - use an object containing key/value pairs.");
  }
  EXPECT_TRUE(manager->_tweens.empty());
  // A null target value counts as 0.
  FlxTween::tween(object, Dynamic::record({{"n", Dynamic()}}), 1);
  manager->update(1);
  EXPECT_EQ(object.get("n").asNumber(), 0);
}

TEST_F(VarTweenTest, StartValuesAreReadAfterTheDelayAndOnlyOnce) {
  Dynamic object = Dynamic::record({{"x", 0.0}});
  TweenOptions o;
  o.startDelay = 1;
  o.type = FlxTween::PINGPONG;
  auto t = FlxTween::tween(object, Dynamic::record({{"x", 100.0}}), 2, o);
  object.set("x", 20.0);  // after creation, before the first pass
  manager->update(0.5);
  EXPECT_TRUE(std::isnan(t->_propertyInfos[0].startValue));
  object.set("x", 40.0);
  manager->update(0.5);  // the delay runs out in this update: nothing read or written
  EXPECT_EQ(numberAt(object, "x"), 40);
  EXPECT_TRUE(std::isnan(t->_propertyInfos[0].startValue));
  object.set("x", 60.0);
  manager->update(0.5);  // read now (60), then a quarter of the way to 100
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 70);
  manager->update(1.5);  // end of the run
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 100);
  object.set("x", -5.0);  // ignored: the start values stay those of the first run
  manager->update(0.5);   // loop delay 0: back a quarter of the way
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 90);
  manager->update(1.5);
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 60);
}

// A persistent tween run again: from what the field holds then, after the
// new delay, with its callbacks, and back on the list after it left it; a
// cancelled one cannot run again.
TEST_F(VarTweenTest, APersistentTweenRunAgainStartsFromTheFieldsValueThenAfterItsNewDelay) {
  Dynamic object = Dynamic::record({{"x", 0.0}});
  int completed = 0;
  TweenOptions o;
  o.type = FlxTween::PERSIST;
  o.onComplete = [&](FlxTween*) { ++completed; };
  auto t = FlxTween::tween(object, Dynamic::record({{"x", 100.0}}), 1, o);
  manager->update(1);
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 100);
  manager->update(0);  // finished in the pass above
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t->get_active());
  ASSERT_EQ(manager->_tweens.size(), 1u) << "a persistent tween stays on the list";

  object.set("x", 60.0);
  ASSERT_TRUE(t->again(0.5));
  EXPECT_TRUE(t->get_active());
  manager->update(0.5);  // the delay
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 60);
  manager->update(0.25);  // a quarter of the way from 60 to 100
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 70);
  manager->update(1);
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 100);
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(manager->_tweens.size(), 1u) << "run again, it is not listed twice";

  // Taken off the list (not destroyed), it is put back.
  manager->remove(t.get(), false);
  object.set("x", 0.0);
  ASSERT_TRUE(t->again(0));
  ASSERT_EQ(manager->_tweens.size(), 1u);
  manager->update(0.5);
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 50);

  t->cancel();
  EXPECT_FALSE(t->again(0));
  EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(VarTweenTest, ARunThatEndsInTheUpdateWhereItsDelayRunsOutWritesNothing) {
  Dynamic object = Dynamic::record({{"x", 3.0}});
  TweenOptions o;
  o.startDelay = 0.5;
  int completes = 0;
  o.onComplete = [&](FlxTween*) { ++completes; };
  FlxTween::tween(object, Dynamic::record({{"x", 100.0}}), 1, o);
  manager->update(5);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_EQ(numberAt(object, "x"), 3);
}

TEST_F(VarTweenTest, BackwardWritesTheTargetFirstAndTheLaterTweenOfAFieldWins) {
  Dynamic object = Dynamic::record({{"x", 0.0}});
  TweenOptions back = typed(FlxTween::BACKWARD);
  FlxTween::tween(object, Dynamic::record({{"x", 8.0}}), 2, back);
  manager->update(0);
  EXPECT_EQ(numberAt(object, "x"), 8);
  manager->update(0.5);
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 6);
  // A second tween of the same field starts from what the first wrote and,
  // updated after it, has the last word.
  FlxTween::tween(object, Dynamic::record({{"x", 16.0}}), 1);
  manager->update(0.5);  // first writes 4; second reads that 4 and writes 4 + (16 − 4) × 0.5
  EXPECT_DOUBLE_EQ(numberAt(object, "x"), 10);
}

TEST_F(VarTweenTest, DottedPathsOnSpritesWriteThroughSettersAndAreFoundFromEitherEnd) {
  auto sprite = make<FlxSprite>();
  const Dynamic target(sprite.get());
  sprite->scale->set(1, 1);
  auto t = FlxTween::tween(target, Dynamic::record({{"scale.x", 3.0}, {"alpha", 0.0}}), 1);
  manager->update(0.5);
  EXPECT_DOUBLE_EQ(sprite->scale->get_x(), 2);
  EXPECT_DOUBLE_EQ(sprite->get_alpha(), 0.5);
  EXPECT_TRUE(sprite->useColorTransform);  // the alpha setter ran
  const Dynamic scale(sprite->scale.get());
  const std::string x = "x", y = "y";
  EXPECT_TRUE(t->isTweenOf(target, nullptr));
  EXPECT_TRUE(t->isTweenOf(scale, nullptr));
  EXPECT_TRUE(t->isTweenOf(scale, &x));
  EXPECT_FALSE(t->isTweenOf(scale, &y));
  std::vector<std::string> paths{"scale.x"};
  FlxTween::cancelTweensOf(target, &paths);
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_TRUE(t->_propertyInfos.empty());  // destroyed: the objects are let go
}

}  // namespace
