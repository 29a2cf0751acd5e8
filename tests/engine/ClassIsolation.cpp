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
#include "engine/tweens/misc/VarTween.h"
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

namespace {
// A sprite that keeps its own running fade, as screens' widgets commonly do:
// the fade holds the sprite as its target, the sprite holds the fade.
struct SpriteWithFade : FlxSprite {
  Ref<FlxTween> fade;
};
}  // namespace

TEST(ClassLists, TearDownEndsTheTweensStillRunningSoTheirTargetsAreReleased) {
  initClasses(engineClasses());
  FlxG::signals = make<SignalFrontEnd>();
  FlxG::plugins = make<PluginFrontEnd>();
  ASSERT_TRUE(FlxTween::globalManager);
  Weak<SpriteWithFade> watched;
  Weak<FlxTween> watchedFade;
  {
    Ref<SpriteWithFade> sprite = make<SpriteWithFade>();
    sprite->fade = FlxTween::tween(Dynamic(Ref<Object>(sprite)), Dynamic::record({{"alpha", Dynamic(0.0)}}), 1.0);
    ASSERT_TRUE(sprite->fade);
    watched = sprite;
    watchedFade = sprite->fade;
  }
  FlxG::plugins = nullptr;
  FlxG::signals = nullptr;
  ASSERT_TRUE(watched.get()) << "the running fade holds its sprite";

  shutdownClasses(engineClasses());
  EXPECT_FALSE(watched.get()) << "the sprite is released once the fade has ended";
  EXPECT_FALSE(watchedFade.get());
}
