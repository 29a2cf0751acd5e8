// The motion base: the moved object is made immovable and gets its flag
// back when the motion ends, the object stands where the previous update
// computed, matching by object and field, creation by name.
#include "engine/tweens/motion/Motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "MotionTestEnv.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/misc/NumTween.h"
#include "engine/tweens/motion/CircularMotion.h"
#include "engine/tweens/motion/CubicMotion.h"
#include "engine/tweens/motion/LinearMotion.h"
#include "engine/tweens/motion/LinearPath.h"
#include "engine/tweens/motion/QuadMotion.h"
#include "engine/tweens/motion/QuadPath.h"
#include "runtime/Reflect.h"

namespace {

class MotionTest : public MotionTestEnv {};

// Both starting flags are tried because a motion that simply cleared the flag at its end would
// pass with false and fail with true. The two steps of 0.5 add up to exactly the duration of 1, so
// the second one ends the run.
TEST_F(MotionTest, ObjectIsImmovableWhileMovedAndGetsItsFlagBackAtTheEnd) {
  for (bool wasImmovable : {false, true}) {
    auto object = make<FlxObject>();
    object->set_immovable(wasImmovable);
    // The flag is taken when the motion is made, before any update has run.
    auto m = manager->linearMotion(object.get(), 0, 0, 10, 0, 1);
    EXPECT_TRUE(object->get_immovable());
    run(0.5);
    EXPECT_TRUE(object->get_immovable());
    run(0.5);  // the end: one-shot, ended and removed
    EXPECT_EQ(object->get_immovable(), wasImmovable);
    EXPECT_TRUE(manager->_tweens.empty());
  }
}

// However a motion lets go of its object before its end, the object gets
// its own flag back, once: a later end or destroy changes nothing.
TEST_F(MotionTest, EveryWayOfLettingGoBeforeTheEndRestoresTheFlagOnce) {
  // One way of letting go. It gets the test's own reference to the motion as well as the manager
  // and the object, so each entry can go through whichever of them it needs.
  struct Way {
    const char* name;
    std::function<void(FlxTweenManager&, Ref<LinearMotion>&, FlxObject*)> letGo;
  };
  const Way ways[] = {
      {"cancel", [](FlxTweenManager&, Ref<LinearMotion>& m, FlxObject*) { m->cancel(); }},
      {"cancelTweensOf", [](FlxTweenManager&, Ref<LinearMotion>&, FlxObject* o) {
         FlxTween::cancelTweensOf(Dynamic(o));
       }},
      {"the manager cleared (a state switch)", [](FlxTweenManager& env, Ref<LinearMotion>&, FlxObject*) {
         env.clear();
       }},
      {"removed and destroyed", [](FlxTweenManager& env, Ref<LinearMotion>& m, FlxObject*) {
         env.remove(m.get(), true);
       }},
      {"dropped while waiting in a cancelled chain", [](FlxTweenManager& env, Ref<LinearMotion>& m, FlxObject*) {
         // The motion has already run for a quarter of its second when it is put behind a new
         // number tween. Cancelling the chain from its head must then let go of the waiting motion
         // too.
         auto first = env.num(0, 1, 1);
         first->then(m.get());
         first->cancelChain();
       }},
      {"let go unstarted, held by nothing", [](FlxTweenManager& env, Ref<LinearMotion>& m, FlxObject*) {
         // Passing false takes the motion out of the manager without destroying it. The flag is
         // checked only after the test drops its own reference, so giving it back as late as the
         // motion's release is enough.
         env.remove(m.get(), false);
       }},
  };
  for (const Way& way : ways) {
    for (bool wasImmovable : {false, true}) {
      SCOPED_TRACE(std::string(way.name) + (wasImmovable ? ", immovable before" : ", movable before"));
      auto object = make<FlxObject>();
      object->set_immovable(wasImmovable);
      auto m = manager->linearMotion(object.get(), 0, 0, 10, 0, 1);
      // A quarter of the way through a run of 1, so no flag can have been restored by a normal
      // end.
      run(0.25);
      ASSERT_TRUE(object->get_immovable());
      way.letGo(*manager, m, object.get());
      m = nullptr;  // whatever still held it is gone
      EXPECT_EQ(object->get_immovable(), wasImmovable);
      // Empties the manager of whatever this way left in it, so that the next case starts with its
      // own motion alone.
      manager->clear();
    }
  }
  // Given back once: ending or destroying afterwards leaves the flag alone.
  auto object = make<FlxObject>();
  // This reference keeps the motion alive after the manager is cleared, which lets the test call
  // onEnd and destroy on it by hand.
  auto cleared = manager->linearMotion(object.get(), 0, 0, 10, 0, 1);
  manager->clear();
  EXPECT_FALSE(object->get_immovable());
  // The motion found the flag false, so true is the value that exposes a second restore: giving
  // the old flag back again would turn it to false.
  object->set_immovable(true);
  cleared->onEnd();
  cleared->destroy();
  EXPECT_TRUE(object->get_immovable());
  EXPECT_EQ(cleared->_object.get(), nullptr);
}

TEST_F(MotionTest, TheObjectStandsWhereThePreviousUpdateComputed) {
  // The object starts at 7, off the line, so reading 0 after the first step shows that the motion
  // moved it. With 100 pixels in one second, each step of 0.25 adds 25 to m->x, and the object
  // shows that value one step later.
  auto object = make<FlxObject>(7, 7);
  auto m = manager->linearMotion(object.get(), 0, 0, 100, 0, 1);
  run(0.25);
  EXPECT_EQ(object->get_x(), 0);  // at the start point set by setMotion
  EXPECT_DOUBLE_EQ(m->x, 25);
  run(0.25);
  EXPECT_DOUBLE_EQ(object->get_x(), 25);
  EXPECT_DOUBLE_EQ(m->x, 50);
}

TEST_F(MotionTest, MatchesItsObjectWithNoFieldOrXOrY) {
  auto object = make<FlxObject>(), other = make<FlxObject>();
  auto m = manager->linearMotion(object.get(), 0, 0, 10, 0, 1);
  struct Case {
    // A null field asks about the object as a whole. A null object must not match, even with no
    // field given.
    FlxObject* object;
    const char* field;
    bool expected;
  } cases[] = {{object.get(), nullptr, true},  {object.get(), "x", true},   {object.get(), "y", true},
               {object.get(), "angle", false}, {other.get(), nullptr, false}, {nullptr, nullptr, false}};
  for (const Case& c : cases) {
    // isTweenOf takes a pointer to the field name, so the string has to outlive the call; null is
    // passed where the case names no field.
    std::string field = c.field ? c.field : "";
    EXPECT_EQ(m->isTweenOf(Dynamic(c.object), c.field ? &field : nullptr), c.expected) << (c.field ? c.field : "null");
  }
  const std::vector<Dynamic> byName{Dynamic(object.get()), Dynamic("y")};
  EXPECT_TRUE(Reflect::callMethod(Dynamic(m.get()), "isTweenOf", byName).asBool());
  // Once destroyed, the motion no longer matches the object it moved, although the same question
  // was answered with true in the first case.
  m->destroy();
  EXPECT_FALSE(m->isTweenOf(Dynamic(object.get()), nullptr));
}

TEST_F(MotionTest, ANullObjectIsRefusedAndTheMotionNeverAdded) {
  EXPECT_THROW(manager->linearMotion(nullptr, 0, 0, 10, 0, 1), Error);
  EXPECT_THROW(FlxTween::circularMotion(nullptr, 0, 0, 10, 0, true, 1), Error);
  EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(MotionTest, MotionsAreCreatedByNameFromOptionsAndManager) {
  // A second manager, so that a motion which ignored its argument and joined the global one would
  // be noticed.
  auto other = make<FlxTweenManager>();
  const Dynamic options = Dynamic::record({{"type", Dynamic(FlxTween::PERSIST)}});
  for (const char* name : {"engine.tweens.motion.Motion", "engine.tweens.motion.CircularMotion",
                           "engine.tweens.motion.LinearPath", "engine.tweens.motion.QuadPath",
                           "engine.tweens.motion.LinearMotion", "engine.tweens.motion.QuadMotion",
                           "engine.tweens.motion.CubicMotion"}) {
    const std::vector<Dynamic> args{options, Dynamic(other.get())};
    Ref<Object> made = Reflect::createInstance(name, args);
    auto* motion = dynamic_cast<Motion*>(made.get());
    ASSERT_NE(motion, nullptr) << name;
    EXPECT_EQ(motion->get_type(), FlxTween::PERSIST) << name;
    EXPECT_EQ(motion->manager.get(), other.get()) << name;
    // Creating a motion by name only builds it; nothing has started it yet.
    EXPECT_FALSE(motion->get_active()) << name;
  }
  // Without a manager it belongs to the global one.
  Ref<Object> made = Reflect::createInstance("engine.tweens.motion.CircularMotion");
  EXPECT_EQ(dynamic_cast<Motion*>(made.get())->manager.get(), manager.get());
  // A number in the manager's place is refused with an error rather than treated as no manager.
  EXPECT_THROW(Reflect::createInstance("engine.tweens.motion.Motion", std::vector<Dynamic>{Dynamic(), Dynamic(3)}),
               Error);
  other->destroy();
}

TEST_F(MotionTest, FactoriesByNameTakeTheirArgumentsInOrder) {
  auto object = make<FlxObject>();
  const Dynamic obj(object.get());
  const Dynamic points = Dynamic::array({Dynamic(make<FlxPoint>(0, 0)), Dynamic(make<FlxPoint>(30, 40)),
                                         Dynamic(make<FlxPoint>(60, 80))});
  const Dynamic persist = Dynamic::record({{"type", Dynamic(FlxTween::PERSIST)}});
  // The speed cases all cover a length of 100: a straight curve from 0 to 100, a circle of radius
  // 50/π with a circumference of 2π · 50/π, and two 30-40-50 segments. The null arguments stand
  // where a factory has to fall back on its default duration of 1.
  struct Case {
    const char* factory;
    std::vector<Dynamic> args;
    double duration;  // 1 by default; a speed of 10 over a length of 100 gives 10
  } cases[] = {
      {"quadMotion", {obj, 0.0, 0.0, 50.0, 0.0, 100.0, 0.0, 10.0, false, persist}, 10},
      {"cubicMotion", {obj, 0.0, 0.0, 1.0, 1.0, 2.0, 2.0, 3.0, 3.0, Dynamic(), persist}, 1},
      {"circularMotion", {obj, 0.0, 0.0, 50 / std::numbers::pi, 0.0, true, 10.0, false, persist}, 10},
      {"linearPath", {obj, points, 10.0, false, persist}, 10},
      {"quadPath", {obj, points, Dynamic(), Dynamic(), persist}, 1},
  };
  for (const Case& c : cases) {
    Dynamic made = Reflect::callMethod(Dynamic(manager.get()), c.factory, c.args);
    auto* motion = made.objectAs<Motion>();
    ASSERT_NE(motion, nullptr) << c.factory;
    // Compared with a tolerance because the circle's radius is rounded when 50 is divided by π.
    EXPECT_NEAR(motion->duration, c.duration, 1e-12) << c.factory;
    EXPECT_EQ(motion->get_type(), FlxTween::PERSIST) << c.factory;
    EXPECT_EQ(motion->_object.get(), object.get()) << c.factory;
  }
  EXPECT_EQ(manager->_tweens.size(), 5u);
  EXPECT_THROW(Reflect::callMethod(Dynamic(manager.get()), "linearPath", std::vector<Dynamic>{obj, Dynamic(3)}), Error);
  EXPECT_THROW(Reflect::callMethod(Dynamic(manager.get()), "quadMotion", std::vector<Dynamic>{Dynamic(4)}), Error);
  // Still five: the two refused calls left nothing behind in the manager.
  EXPECT_EQ(manager->_tweens.size(), 5u);
}

// Nothing to travel in no time: such a motion starts and ends at its first
// update, at its end point, and leaves the manager and its object.
TEST_F(MotionTest, ASpeedOfZeroOrNaNOrADurationOfZeroOrNaNEndsTheMotionAtItsFirstUpdate) {
  const double nan = std::nan("");
  // The line from (5, 5) to (35, 45) is 50 long, so dividing by a speed of 0 would give an
  // infinite duration, and NaN would spread through the timing. All four cases must come out as a
  // duration of 0 instead.
  struct Case {
    double value;
    bool useDuration;
  } cases[] = {{0, false}, {nan, false}, {0, true}, {nan, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.useDuration ? " seconds" : " pixels a second"));
    auto object = make<FlxObject>();
    std::vector<std::string> calls;
    TweenOptions o;
    o.onStart = [&](FlxTween*) { calls.push_back("start"); };
    o.onComplete = [&](FlxTween*) { calls.push_back("complete"); };
    auto m = manager->linearMotion(object.get(), 5, 5, 35, 45, c.value, c.useDuration, o);
    EXPECT_EQ(m->duration, 0);
    EXPECT_TRUE(object->get_immovable());
    run(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    // The finishing update puts the object on the end point itself, without the usual lag of one
    // update.
    EXPECT_EQ(object->get_x(), 35);
    EXPECT_EQ(object->get_y(), 45);
    EXPECT_FALSE(object->get_immovable());
    EXPECT_TRUE(manager->_tweens.empty());
    // A further update must not call either callback again.
    run(1.0 / 60);
    EXPECT_EQ(calls.size(), 2u);
  }
}

}  // namespace
