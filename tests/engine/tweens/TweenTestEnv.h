#pragma once
// A fixture for tween tests: engine objects ready for sprites, the engine's
// signals, and a fresh tween manager that is also the global one. Time is
// driven by calling the manager's update with elapsed seconds.

#include <gtest/gtest.h>

#include <utility>

#include "engine/FlxG.h"
#include "engine/tweens/FlxTween.h"
#include "../EngineObjectsEnv.h"

// A base tween of the manager, configured as the concrete kinds do: its
// duration set, started and added.
inline Ref<FlxTween> plainTween(FlxTweenManager& manager, double duration, TweenOptions options = {}) {
  auto t = make<FlxTween>(options, &manager);
  t->duration = duration;
  t->start();
  manager.add(t.get());
  return t;
}

class TweenTestEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    savedGlobal = FlxTween::globalManager;
    manager = make<FlxTweenManager>();
    FlxTween::globalManager = manager;
  }
  void TearDown() override {
    manager->clear();
    manager->destroy();
    FlxTween::globalManager = savedGlobal;
    FlxG::shutdown();
  }
  // Options with only a type.
  static TweenOptions typed(int32_t type) {
    TweenOptions o;
    o.type = type;
    return o;
  }

  Ref<FlxTween> plain(double duration, TweenOptions options = {}) {
    return plainTween(*manager, duration, std::move(options));
  }

  Ref<FlxTweenManager> savedGlobal;
  Ref<FlxTweenManager> manager;
};
