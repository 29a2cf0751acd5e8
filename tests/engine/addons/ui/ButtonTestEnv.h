#pragma once
// A running game for widget-button tests: started and stepped once, with the
// nine-slice caches empty before and after each test.

#include "../../input/PointerTestEnv.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"

class ButtonTestEnv : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame();
    step();
    FlxUI9SliceSprite::resetCaches();
  }
  void TearDown() override {
    FlxUI9SliceSprite::resetCaches();
    PointerTestEnv::TearDown();
  }
};
