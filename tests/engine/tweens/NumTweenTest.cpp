// Number tweens: the value from one number to another handed to a callback
// on every update (delays included), and callbacks that stop or replace
// themselves.
#include "engine/tweens/misc/NumTween.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TweenTestEnv.h"
#include "runtime/Reflect.h"

namespace {

class NumTweenTest : public TweenTestEnv {};

TEST_F(NumTweenTest, TheCallbackGetsTheFromValueDuringTheDelayThenTheWayAlong) {
  std::vector<double> seen;
  TweenOptions o;
  o.startDelay = 0.5;
  auto t = FlxTween::num(10, -10, 2, o, [&](double v) { seen.push_back(v); });
  manager->update(0.25);
  manager->update(0.75);  // 0.5 into the run
  manager->update(2);     // past the end
  EXPECT_EQ(seen, (std::vector<double>{10, 5, -10}));
  // Without a callback the value still moves.
  TweenOptions back = typed(FlxTween::BACKWARD);
  auto quiet = FlxTween::num(0, 8, 1, back);
  manager->update(0.25);
  EXPECT_DOUBLE_EQ(quiet->value, 6);
  EXPECT_FALSE(quiet->isTweenOf(Dynamic(quiet.get()), nullptr));
}

TEST_F(NumTweenTest, ACallbackMayCancelOrReplaceItselfWhileItRuns) {
  // The callback owns the only other reference to its state: dropping the
  // tween's callback while it runs must not free what it is using.
  auto state = std::make_shared<int>(0);
  Ref<NumTween> self;
  self = FlxTween::num(0, 1, 1, {}, [state, &self](double) {
    ++*state;
    self->cancel();
    ++*state;  // still valid
  });
  std::weak_ptr<int> watch = state;
  state.reset();
  manager->update(0.5);
  EXPECT_TRUE(watch.expired());  // released once the call was over
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_FALSE(self->_tweenFunction);

  int first = 0, second = 0;
  Ref<NumTween> swaps;
  swaps = FlxTween::num(0, 1, 1, {}, [&](double) {
    ++first;
    swaps->_tweenFunction = [&](double) { ++second; };
  });
  manager->update(0.25);
  manager->update(0.25);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(NumTweenTest, MadeByNameWithAScriptFunction) {
  std::vector<double> seen;
  Dynamic fn = Dynamic::function([&](Args a) -> Dynamic {
    seen.push_back(a[0].asNumber());
    return Dynamic();
  });
  Dynamic t = Reflect::callMethod(Dynamic(&FlxTween::staticClass()), "num",
                                  std::vector<Dynamic>{0.0, 4.0, Dynamic(), Dynamic(), fn});
  ASSERT_TRUE(t.isObject());
  manager->update(0.5);  // the null duration counts as 1
  EXPECT_EQ(seen, (std::vector<double>{2}));
  EXPECT_THROW(Reflect::callMethod(Dynamic(manager.get()), "num",
                                   std::vector<Dynamic>{0.0, 4.0, 1.0, Dynamic(), Dynamic("not a function")}),
               Error);
}

}  // namespace
