#pragma once
// A keyboard listening to a stage of its own, fed with the stage's key
// events the way the platform sends them, and aged by hand.

#include <gtest/gtest.h>

#include "../EngineObjectsEnv.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "platform/KeyboardEvent.h"
#include "platform/Stage.h"

namespace keytest {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    stage = make<platform::Stage>(64, 64);
    keys = make<FlxKeyboard>();
    keys->listenTo(stage.get());
  }
  void TearDown() override {
    keys->destroy();
    keys = nullptr;
    stage = nullptr;
    FlxG::shutdown();
  }
  // Dispatches a "keyDown" or "keyUp" on the stage; returns the event.
  Ref<platform::KeyboardEvent> send(const char* type, int keyCode, int charCode = 0) {
    auto e = make<platform::KeyboardEvent>(type, true, false, charCode, keyCode);
    stage->dispatchEvent(*e);
    return e;
  }
  void down(int keyCode, int charCode = 0) { send(platform::KeyboardEvent::KEY_DOWN, keyCode, charCode); }
  void up(int keyCode, int charCode = 0) { send(platform::KeyboardEvent::KEY_UP, keyCode, charCode); }
  // One update step's ageing.
  void step() { keys->update(); }

  Ref<platform::Stage> stage;
  Ref<FlxKeyboard> keys;
};

}  // namespace keytest
