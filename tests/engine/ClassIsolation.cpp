// After each engine test the engine's and the add-ons' class lists are torn
// down, so the tests pass in any order in one process.

#include "tests/fixtures/ClassIsolation.h"

#include "engine/EngineClasses.h"
#include "engine/addons/AddonClasses.h"

namespace {
const bool kIsolated = installClassIsolation({engineClasses(), addonClasses()});
}  // namespace

#include <gtest/gtest.h>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxTimer.h"

TEST(ClassLists, TearDownPutsBackWhatTheClassesStartWithAndSetUpWorksAgain) {
  initClasses(engineClasses());
  initClasses(addonClasses());
  FlxG::signals = make<SignalFrontEnd>();
  auto plugins = make<PluginFrontEnd>();
  ASSERT_TRUE(FlxTween::globalManager) << "the set-up lets the plug-in list make the tween manager";
  FlxG::timeScale = 3;
  FlxCamera::defaultZoom = 2;
  FlxSprite::defaultAntialiasing = true;
  FlxGraphic::defaultPersist = true;
  FlxTransitionableState::skipNextTransIn = true;
  plugins = nullptr;

  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
  EXPECT_FALSE(FlxTween::globalManager);
  EXPECT_FALSE(FlxTimer::globalManager);
  EXPECT_FALSE(FlxG::cameras);
  EXPECT_EQ(FlxG::timeScale, 1.0);
  EXPECT_EQ(FlxCamera::defaultZoom, 1.0);
  EXPECT_FALSE(FlxSprite::defaultAntialiasing);
  // Graphics made after the tear-down are released with their last user again.
  EXPECT_FALSE(FlxGraphic::defaultPersist);
  EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
  // A plug-in list made now has the timers only: no tween manager is left
  // behind for it to pick up.
  FlxG::signals = make<SignalFrontEnd>();
  plugins = make<PluginFrontEnd>();
  EXPECT_EQ(plugins->list.size(), 1u);
  EXPECT_FALSE(FlxTween::globalManager);
  plugins = nullptr;
  FlxG::signals = nullptr;

  initClasses(engineClasses());
  initClasses(addonClasses());
  EXPECT_TRUE(FlxG::cameras);
  EXPECT_EQ(FlxG::timeScale, 1.0);
}
