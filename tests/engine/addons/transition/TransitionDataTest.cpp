// The transition record and the effect base: defaults, destroy, the end
// status of a start, and the finish report that reaches its callback once.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TransitionTestEnv.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionEffect.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Reflect.h"

using namespace transitiontest;

namespace {
class TransitionDataTest : public TransitionTestEnv {};
}  // namespace

TEST_F(TransitionDataTest, DefaultsAndOwnPointsPerRecord) {
  startGame();
  auto d = make<TransitionData>();
  EXPECT_EQ(d->type, std::optional<std::string>("fade"));
  EXPECT_EQ(d->color, 0xFFFFFFFFu);
  EXPECT_EQ(d->duration, 1.0);
  EXPECT_EQ(d->direction->get_x(), 0);
  EXPECT_EQ(d->direction->get_y(), 0);
  EXPECT_FALSE(d->tileData);
  ASSERT_TRUE(d->tweenOptions);
  EXPECT_FALSE(d->tweenOptions->onComplete);
  EXPECT_FALSE(d->tweenOptions->type);
  EXPECT_FALSE(d->tweenOptions->ease);
  EXPECT_EQ(d->region->x, 0);
  EXPECT_EQ(d->region->width, 1280);
  EXPECT_EQ(d->region->height, 720);

  // The region is the game area at construction, not later.
  FlxG::width = 640;
  auto later = make<TransitionData>(std::nullopt);
  FlxG::width = 1280;
  EXPECT_EQ(later->region->width, 640);
  EXPECT_EQ(d->region->width, 1280);
  // A null type is "fade".
  EXPECT_EQ(later->type, std::optional<std::string>("fade"));

  // Each record has its own direction point, outside the pool.
  later->direction->set(1, 0);
  EXPECT_EQ(d->direction->get_x(), 0);
  EXPECT_NE(d->direction.get(), later->direction.get());

  // By name: the same defaults, and a record's tween options as a record.
  const Dynamic nullType[] = {Dynamic()};
  Dynamic byName(Reflect::createInstance("engine.addons.transition.TransitionData", Args(nullType, 1)));
  EXPECT_EQ(Reflect::field(byName, "type").asString(), "fade");
  EXPECT_EQ(Reflect::field(byName, "duration").asNumber(), 1.0);
  Dynamic options = Reflect::field(byName, "tweenOptions");
  ASSERT_TRUE(options.isRecord());
  EXPECT_TRUE(options.get("onComplete").isNull());
}

TEST_F(TransitionDataTest, DestroyDropsReferencesAndKeepsValues) {
  startGame();
  auto tiles = make<TransitionTileData>(Dynamic(), 16, 16);
  auto d = make<TransitionData>(std::string("tiles"), 0xFF00FF00u, 2.5, make<FlxPoint>(1, 0), tiles);
  d->tweenOptions->onComplete = [](FlxTween*) {};
  d->tweenOptions->ease = [](double t) { return t; };
  d->destroy();
  EXPECT_FALSE(d->tileData);
  EXPECT_FALSE(d->direction);
  EXPECT_FALSE(d->tweenOptions);
  EXPECT_FALSE(d->region);
  EXPECT_EQ(d->type, std::optional<std::string>("tiles"));
  EXPECT_EQ(d->color, 0xFF00FF00u);
  EXPECT_EQ(d->duration, 2.5);
  // The tile record itself is not destroyed.
  EXPECT_EQ(tiles->width, 16);
}

TEST_F(TransitionDataTest, StartChoosesTheEndStatus) {
  startGame();
  const std::pair<int32_t, int32_t> cases[] = {
      {TransitionStatus::IN, TransitionStatus::FULL},
      {TransitionStatus::OUT, TransitionStatus::EMPTY},
      {TransitionStatus::EMPTY, TransitionStatus::EMPTY},
      {TransitionStatus::FULL, TransitionStatus::EMPTY},
  };
  for (auto [status, end] : cases) {
    auto e = make<TransitionEffect>(make<TransitionData>());
    e->setStatus(TransitionStatus::FULL);  // the base does nothing
    EXPECT_FALSE(e->_started);
    e->start(status);
    EXPECT_TRUE(e->_started);
    EXPECT_EQ(e->_endStatus, end) << "status " << status;
  }
}

TEST_F(TransitionDataTest, FinishReportsOnceAtTheTimersNextUpdate) {
  startGame();
  auto e = make<TransitionEffect>(make<TransitionData>());
  int calls = 0;
  e->finishCallback = [&] { ++calls; };
  e->delayThenFinish();
  EXPECT_FALSE(e->finished);
  frames(1);
  EXPECT_TRUE(e->finished);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(e->finishCallback);
  // A second report finds no callback.
  e->onFinish(nullptr);
  EXPECT_EQ(calls, 1);

  // A later run of the same effect reports again, also when a state switch
  // has emptied the timer manager in between.
  e->finishCallback = [&] { ++calls; };
  e->delayThenFinish();
  FlxTimer::globalManager->clear();
  e->delayThenFinish();
  frames(1);
  EXPECT_EQ(calls, 2);

  // An effect let go of while its report waits is never reached.
  {
    auto dropped = make<TransitionEffect>(make<TransitionData>());
    dropped->finishCallback = [&] { ++calls; };
    dropped->delayThenFinish();
  }
  frames(1);
  EXPECT_EQ(calls, 2);

  // An effect destroyed before its report hears nothing; destroying twice
  // is harmless.
  auto gone = make<TransitionEffect>(make<TransitionData>());
  gone->finishCallback = [&] { ++calls; };
  gone->delayThenFinish();
  gone->destroy();
  gone->destroy();
  frames(2);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(gone->finished);
}
