// The tween manager's pass: tweens added or removed while it runs, the
// finish step after it, early completion, clearing, and finding the tweens
// of an object (by field paths too) to cancel or complete them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/misc/AngleTween.h"
#include "engine/tweens/misc/ColorTween.h"
#include "engine/tweens/misc/NumTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "runtime/Reflect.h"

namespace {

class FlxTweenManagerTest : public TweenTestEnv {
 protected:
  // A base tween of `duration` on the manager, its updates logged by name.
  Ref<FlxTween> logged(const char* name, double duration, TweenOptions o = {}) {
    TweenCallback inner = o.onUpdate;
    o.onUpdate = [this, name, inner](FlxTween* t) {
      log.push_back(name);
      if (inner) inner(t);
    };
    auto t = make<FlxTween>(o, manager.get());
    t->duration = duration;
    t->start();
    manager->add(t.get());
    return t;
  }
  std::vector<std::string> log;
};

TEST_F(FlxTweenManagerTest, TweensMadeDuringThePassRunInItOnlyWhenMadeBeforeTheFinishStep) {
  Ref<NumTween> duringUpdate, duringFinish;
  TweenOptions o;
  o.onUpdate = [&](FlxTween*) {
    if (!duringUpdate) duringUpdate = manager->num(0, 10, 1);
  };
  o.onComplete = [&](FlxTween*) { duringFinish = manager->num(0, 10, 1); };
  logged("a", 0.25 + 1e-9, o);
  manager->update(0.25);
  ASSERT_TRUE(duringUpdate);
  EXPECT_DOUBLE_EQ(duringUpdate->value, 2.5);  // its first update, with the pass's whole time
  manager->update(0.25);
  ASSERT_TRUE(duringFinish);
  EXPECT_EQ(duringFinish->_secondsSinceStart, 0);  // waits for the next pass
  manager->update(0.25);
  EXPECT_DOUBLE_EQ(duringFinish->value, 2.5);
}

TEST_F(FlxTweenManagerTest, ACancelBehindThePassMovesTheLastTweenThereAndItWaitsAPass) {
  Ref<FlxTween> a = logged("a", 10);
  TweenOptions cancelsA;
  cancelsA.onUpdate = [&](FlxTween*) {
    if (a->get_active()) a->cancel();
  };
  logged("b", 10, cancelsA);
  logged("c", 10);
  manager->update(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  manager->update(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b"}));
  // Added twice: updated twice a pass.
  Ref<FlxTween> twice = logged("d", 10);
  manager->add(twice.get());
  log.clear();
  manager->update(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "d", "d"}));
  EXPECT_DOUBLE_EQ(twice->_secondsSinceStart, 0.2);
}

TEST_F(FlxTweenManagerTest, CompleteAllEndsOneShotAndPersistentTweensAndFinishesThemInTheNextPass) {
  struct Kind {
    int32_t type;
    bool ends;
    double endScale;
  } kinds[] = {{FlxTween::ONESHOT, true, 1},
               {FlxTween::PERSIST, true, 1},
               {FlxTween::BACKWARD, true, 0},
               {FlxTween::LOOPING, false, 0},
               {FlxTween::PINGPONG, false, 0}};
  int completes[5] = {};
  std::vector<Ref<FlxTween>> tweens;
  for (int i = 0; i < 5; ++i) {
    TweenOptions o = typed(kinds[i].type);
    o.onComplete = [&completes, i](FlxTween*) { ++completes[i]; };
    tweens.push_back(logged("t", 4, o));
  }
  manager->update(1);
  manager->completeAll();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tweens[i]->finished, kinds[i].ends) << i;
    if (kinds[i].ends) {
      EXPECT_EQ(tweens[i]->scale, kinds[i].endScale) << i;
    }
    EXPECT_EQ(completes[i], 0) << i;  // not yet
  }
  EXPECT_DOUBLE_EQ(tweens[3]->scale, 0.25);  // looping: untouched
  manager->update(0.5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(completes[i], kinds[i].ends ? 1 : 0) << i;
  EXPECT_EQ(manager->_tweens.size(), 4u);  // the one-shot one has left
  EXPECT_FALSE(tweens[0]->get_active());
  EXPECT_FALSE(tweens[1]->get_active());
  EXPECT_TRUE(tweens[3]->get_active());
  EXPECT_DOUBLE_EQ(tweens[4]->scale, 0.375);
}

TEST_F(FlxTweenManagerTest, ClearInsideThePassEndsItAndTheTweensAlreadyEndedStillFinish) {
  Ref<FlxTween> ends = logged("ends", 0.5);
  TweenOptions clears;
  clears.onUpdate = [&](FlxTween*) { manager->clear(); };
  Ref<FlxTween> clearing = logged("clearing", 10, clears);
  Ref<FlxTween> after = logged("after", 10);
  manager->update(0.5);
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_EQ(ends->executions, 1);  // its finish step ran, though it was destroyed
  EXPECT_EQ(after->_secondsSinceStart, 0);
  EXPECT_FALSE(clearing->get_active());
  EXPECT_FALSE(after->get_active());
  EXPECT_NO_THROW(manager->update(0.5));
}

TEST_F(FlxTweenManagerTest, NullsAndZeroLengthsAndTweensOutsideTheList) {
  EXPECT_EQ(manager->add(nullptr), nullptr);
  EXPECT_EQ(manager->remove(nullptr), nullptr);
  int completes = 0;
  TweenOptions o;
  o.onComplete = [&](FlxTween*) { ++completes; };
  auto zero = FlxTween::num(0, 1, 0, o);
  EXPECT_TRUE(zero->get_active());
  for (int i = 0; i < 3; ++i) manager->update(1);
  EXPECT_TRUE(manager->_tweens.empty());  // ended at the first update and left
  EXPECT_FALSE(zero->get_active());
  EXPECT_EQ(completes, 1);
  // Removing a tween that is not in the list still stops and destroys it.
  auto outside = make<FlxTween>(o, manager.get());
  outside->duration = 1;
  outside->start();
  manager->remove(outside.get());
  EXPECT_FALSE(outside->get_active());
  EXPECT_FALSE(outside->onComplete);
  EXPECT_TRUE(manager->_tweens.empty());
  // Kept, not destroyed, when asked.
  auto kept = FlxTween::num(0, 1, 1, o);
  manager->remove(kept.get(), false);
  EXPECT_TRUE(kept->onComplete);
  EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(FlxTweenManagerTest, TheTweensOfASpriteAreFoundByItsMembersAndFieldPaths) {
  auto sprite = make<FlxSprite>();
  const Dynamic target(sprite.get());
  const Dynamic scale(sprite->scale.get());
  struct Query {
    const char* name;
    Dynamic object;
    std::vector<std::string> paths;
    // Which of: x, scale.x, angle, color, num are cancelled.
    bool x, scaleX, angle, color;
  } queries[] = {
      {"the sprite", target, {}, true, true, true, true},
      {"the sprite, empty paths", target, {}, true, true, true, true},
      {"the scale point", scale, {}, false, true, false, false},
      {"scale.x", target, {"scale.x"}, false, true, false, false},
      {"scale.y", target, {"scale.y"}, false, false, false, false},
      {"angle and x", target, {"angle", "x"}, true, false, true, false},
      {"color", target, {"color"}, false, false, false, true},
      {"a path through no member", target, {"nothing.x"}, false, false, false, false},
      {"a path through a number", target, {"alpha.x"}, false, false, false, false},
  };
  for (const Query& q : queries) {
    auto x = FlxTween::tween(target, Dynamic::record({{"x", 10.0}}), 1);
    auto sx = FlxTween::tween(target, Dynamic::record({{"scale.x", 2.0}}), 1);
    auto angle = FlxTween::angle(sprite.get(), 0, 90, 1);
    auto color = FlxTween::color(sprite.get(), 1, 0xFF000000, 0xFFFFFFFF);
    auto num = FlxTween::num(0, 1, 1);
    const bool noList = &q == &queries[0];
    EXPECT_NO_THROW(FlxTween::cancelTweensOf(q.object, noList ? nullptr : &q.paths)) << q.name;
    EXPECT_EQ(!x->get_active(), q.x) << q.name;
    EXPECT_EQ(!sx->get_active(), q.scaleX) << q.name;
    EXPECT_EQ(!angle->get_active(), q.angle) << q.name;
    EXPECT_EQ(!color->get_active(), q.color) << q.name;
    EXPECT_TRUE(num->get_active()) << q.name;  // a number tween belongs to no object
    manager->clear();
  }
}

TEST_F(FlxTweenManagerTest, EachTweenOfAnObjectIsHandedOverOnceAndCompleteWaitsForItsDelay) {
  Dynamic object = Dynamic::record({{"a", 0.0}, {"b", 0.0}});
  TweenOptions delayed;
  delayed.startDelay = 5;
  auto both = FlxTween::tween(object, Dynamic::record({{"a", 1.0}, {"b", 1.0}}), 1, delayed);
  int visits = 0;
  Dynamic count = Dynamic::function([&](Args) -> Dynamic {
    ++visits;
    return Dynamic();
  });
  Reflect::callMethod(Dynamic(manager.get()), "forEachTweensOf",
                      std::vector<Dynamic>{object, Dynamic::array({Dynamic("a"), Dynamic("b")}), count});
  EXPECT_EQ(visits, 1);
  // Completing a tween still in its delay writes nothing at once; its next
  // update reads the fields and sets the targets, and the pass finishes it.
  FlxTween::completeTweensOf(object);
  EXPECT_EQ(object.get("a").asNumber(), 0);
  manager->update(0);
  EXPECT_EQ(object.get("a").asNumber(), 1);
  EXPECT_EQ(object.get("b").asNumber(), 1);
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_THROW(Reflect::callMethod(Dynamic(manager.get()), "completeTweensOf", std::vector<Dynamic>{Dynamic()}),
               Error);
}

}  // namespace
