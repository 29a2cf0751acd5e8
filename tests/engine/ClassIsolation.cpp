// After each engine test the engine's and the add-ons' class lists are torn
// down, so the tests pass in any order in one process.

#include "tests/fixtures/ClassIsolation.h"

#include "engine/EngineClasses.h"
#include "engine/addons/AddonClasses.h"

namespace {
// Registers both class lists with the isolation fixture during static initialisation; the constant
// exists for the sake of that call. The tests then run the lists by hand and check that a
// tear-down undoes what a session did to static members. They share one pattern: initClasses, then
// the signals, then the plug-in list, then changes to shared state, then shutdownClasses and a
// look at the same statics. Where both lists are used, the engine's is set up first and torn down
// last.
const bool kIsolated = installClassIsolation({engineClasses(), addonClasses()});
}  // namespace

#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

#include "engine/FlxBasic.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionFade.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FontDef.h"
#include "engine/addons/ui/FontFixer.h"
#include "engine/effects/FlxFlicker.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/input/touch/FlxTouchManager.h"
#include "engine/math/FlxLinkedList.h"
#include "engine/math/FlxQuadTree.h"
#include "engine/math/FlxRandom.h"
#include "engine/path/FlxDiagonalPathfinder.h"
#include "engine/path/FlxPath.h"
#include "engine/system/FlxAssets.h"
#include "engine/tile/FlxBaseTilemap.h"
#include "engine/system/FlxSplash.h"
#include "engine/system/FlxVersion.h"
#include "engine/system/GraphicLogo.h"
#include "engine/system/GraphicVirtualInput.h"
#include "engine/system/VirtualInputData.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxBitmapDataPool.h"
#include "engine/util/FlxSharedObject.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/FlxTimer.h"
#include "platform/BitmapData.h"
#include "platform/GameInput.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"

// Runs a full cycle twice over: set up, change, tear down, inspect, set up again. Between the two
// set-ups it also makes a plug-in list against the torn-down classes, which shows that the
// tear-down removes what the set-up had prepared and not just the objects made since.
TEST(ClassLists, TearDownPutsBackWhatTheClassesStartWithAndSetUpWorksAgain) {
  initClasses(engineClasses());
  initClasses(addonClasses());
  FlxG::signals = make<SignalFrontEnd>();
  auto plugins = make<PluginFrontEnd>();
  ASSERT_TRUE(FlxTween::globalManager) << "the set-up lets the plug-in list make the tween manager";
  // These values all differ from the starting ones checked below, for example 3 against a time
  // scale of 1.0, so a tear-down that skipped one of them would fail its check.
  FlxG::timeScale = 3;
  FlxCamera::defaultZoom = 2;
  FlxSprite::defaultAntialiasing = true;
  FlxGraphic::defaultPersist = true;
  FlxTransitionableState::skipNextTransIn = true;
  // The local reference is dropped first, so that this test does not keep the plug-in list alive
  // through the tear-down.
  plugins = nullptr;

  // The add-ons go first, the reverse of the set-up order, so the engine's classes are still set
  // up while the add-ons' are being taken down.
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
  // The plug-in list is released before the signals, the reverse of the order in which they were
  // made.
  plugins = nullptr;
  FlxG::signals = nullptr;

  // The tear-down must not be final: the same lists have to run again in the same process and
  // bring back objects such as the cameras, with the time scale still at its starting 1.0.
  initClasses(engineClasses());
  initClasses(addonClasses());
  EXPECT_TRUE(FlxG::cameras);
  EXPECT_EQ(FlxG::timeScale, 1.0);
}

namespace {
// A sprite that keeps its own running fade, as screens' widgets commonly do:
// the fade holds the sprite as its target, the sprite holds the fade.
struct SpriteWithFade : FlxSprite {
  // A strong reference, which closes a cycle while the tween runs: neither object can be released
  // until one of them lets go of the other.
  Ref<FlxTween> fade;
};
}  // namespace

// Builds the sprite and fade cycle, gives up every outside reference to it, and uses weak
// references to see whether the engine's tear-down breaks it.
TEST(ClassLists, TearDownEndsTheTweensStillRunningSoTheirTargetsAreReleased) {
  initClasses(engineClasses());
  FlxG::signals = make<SignalFrontEnd>();
  FlxG::plugins = make<PluginFrontEnd>();
  ASSERT_TRUE(FlxTween::globalManager);
  Weak<SpriteWithFade> watched;
  Weak<FlxTween> watchedFade;
  {
    Ref<SpriteWithFade> sprite = make<SpriteWithFade>();
    // Nothing in this test advances time, so a tween of any length above zero is still unfinished
    // when the tear-down comes.
    sprite->fade = FlxTween::tween(Dynamic(Ref<Object>(sprite)), Dynamic::record({{"alpha", Dynamic(0.0)}}), 1.0);
    ASSERT_TRUE(sprite->fade);
    // Weak references watch the pair without holding it; strong ones here would keep both alive
    // and the checks after the tear-down would fail.
    watched = sprite;
    watchedFade = sprite->fade;
  }
  FlxG::plugins = nullptr;
  FlxG::signals = nullptr;
  ASSERT_TRUE(watched.get()) << "the running fade holds its sprite";

  // Dropping the manager's own hold on the tween would not be enough, since the sprite and the
  // fade would still hold each other. The tween has to give up its target; the sprite then goes,
  // and its reference to the fade goes with it.
  shutdownClasses(engineClasses());
  EXPECT_FALSE(watched.get()) << "the sprite is released once the fade has ended";
  EXPECT_FALSE(watchedFade.get());
}

namespace {
// A class-level value a session may change: how it changes it, and whether
// the value is the one the class starts with.
struct ClassValue {
  const char* name;
  // Must move the value away from its start; the test stops at the first row where that does not
  // show.
  std::function<void()> change;
  // Called once after the change, when it must be false, and again after both tear-downs, when it
  // must be true. The second call may find pointers already null, so a row tests the pointer
  // itself and does not read through it.
  std::function<bool()> atStart;
};

// Held outside the rows so the rows can tell whether the classes let go.
Weak<platform::BitmapData> meshBitmap;
// Strong, unlike the bitmap above, because the flicker is started with a raw pointer: this
// reference keeps the object alive until the tear-down is over.
Ref<FlxObject> flickering;
}  // namespace

// Goes through a table of class-level values. All changes are in force together when the lists are
// torn down, so a new static that a session may alter is covered by adding one row.
TEST(ClassLists, TearDownPutsBackEveryClassLevelValueASessionChanged) {
  initClasses(engineClasses());
  initClasses(addonClasses());
  FlxG::signals = make<SignalFrontEnd>();
  FlxG::plugins = make<PluginFrontEnd>();
  // Read before any row runs, because the row for the saves overwrites it. It is the one starting
  // value taken at run time; the other rows spell theirs out, so a different default in a class
  // also fails here.
  const std::string companyAtStart = FlxSharedObject::company();

  const std::vector<ClassValue> values = {
      {"FlxObject::defaultPixelPerfectPosition", [] { FlxObject::defaultPixelPerfectPosition = true; },
       [] { return !FlxObject::defaultPixelPerfectPosition; }},
      {"FlxObject::SEPARATE_BIAS", [] { FlxObject::SEPARATE_BIAS = 9; }, [] { return FlxObject::SEPARATE_BIAS == 4.0; }},
      {"FlxBasic::idEnumerator", [] { FlxBasic::idEnumerator = 5; }, [] { return FlxBasic::idEnumerator == 0; }},
      {"FlxEase::EL and B1",
       [] {
         // The starting values are 2π / 0.45, about 13.96, and 1 / 2.75, about 0.364. They are
         // compared exactly, so the row's expressions must give the very same doubles as the
         // class.
         FlxEase::EL = 1;
         FlxEase::B1 = 0.9;
       },
       [] { return FlxEase::EL == std::numbers::pi * 2 / 0.45 && FlxEase::B1 == 1 / 2.75; }},
      {"FlxDrawBaseItem::drawCalls", [] { FlxDrawBaseItem::drawCalls = 12; },
       [] { return FlxDrawBaseItem::drawCalls == 0; }},
      {"FlxStringUtil::debugPrecision", [] { FlxStringUtil::debugPrecision = 7; },
       [] { return FlxStringUtil::debugPrecision == 3; }},
      {"FlxTouchManager::maxTouchPoints", [] { FlxTouchManager::maxTouchPoints = 4; },
       [] { return FlxTouchManager::maxTouchPoints == 0; }},
      {"FlxGamepadManager::_gameInput", [] { FlxGamepadManager::_gameInput = make<platform::GameInput>(); },
       [] { return !FlxGamepadManager::_gameInput; }},
      {"FlxSplash::nextState and muted",
       [] {
         // The function returns an empty state, yet it still counts as set: the check asks whether
         // a function is stored, not what it returns.
         FlxSplash::nextState = [] { return Ref<FlxState>(); };
         FlxSplash::muted = true;
       },
       [] { return !FlxSplash::nextState && !FlxSplash::muted; }},
      {"FlxAssets's sound extension and fonts",
       [] {
         FlxAssets::defaultSoundExtension = "wav";
         FlxAssets::FONT_DEFAULT = "Other";
         FlxAssets::FONT_DEBUGGER = "Other";
       },
       [] {
         return FlxAssets::defaultSoundExtension == "ogg" && FlxAssets::FONT_DEFAULT == "Nokia Cellphone FC Small" &&
                FlxAssets::FONT_DEBUGGER == "Monsterrat";
       }},
      {"FlxGraphic::assetLoader", [] { FlxGraphic::assetLoader = [](const std::string&) { return Ref<platform::BitmapData>(); }; },
       [] { return !FlxGraphic::assetLoader; }},
      {"FlxVersion::sha", [] { FlxVersion::sha = "abcdef1234"; }, [] { return FlxVersion::sha.empty(); }},
      {"embedded pictures' resource names",
       [] {
         GraphicCursor::resourceName = "__ASSET__:elsewhere";
         GraphicLogo::resourceName = "__ASSET__:elsewhere";
         GraphicWatch::resourceName = "__ASSET__:elsewhere";
         // This name and the next are reached through a function that returns a reference, so
         // assigning to the call changes the stored name.
         GraphicVirtualInput::resourceName() = "__ASSET__:elsewhere";
         VirtualInputData::resourceName() = "__ASSET__:elsewhere";
         GraphicTransTileSquare::resourceName = "__ASSET__:elsewhere";
         GraphicDiagonalGradient::resourceName = "__ASSET__:elsewhere";
       },
       [] {
         return GraphicCursor::resourceName == "__ASSET__:bitmap_engine_input_mouse__FlxMouse_GraphicCursor" &&
                GraphicLogo::resourceName == "__ASSET__:bitmap_engine_system_GraphicLogo" &&
                GraphicWatch::resourceName == "__ASSET__:bitmap_engine_system_debug_GraphicWatch" &&
                GraphicVirtualInput::resourceName() == "__ASSET__:bitmap_engine_system_GraphicVirtualInput" &&
                VirtualInputData::resourceName() == "__ASSET__:file_engine_system_VirtualInputData" &&
                GraphicTransTileSquare::resourceName ==
                    "__ASSET__:bitmap_engine_addons_transition_GraphicTransTileSquare" &&
                GraphicDiagonalGradient::resourceName ==
                    "__ASSET__:bitmap_engine_addons_transition__TransitionFade_GraphicDiagonalGradient";
       }},
      {"FlxBitmapDataPool's bitmaps and size",
       [] {
         // Lowering the limit from 8 to 3 still leaves room for the one bitmap put in next, so
         // both the limit and the contents need restoring.
         FlxBitmapDataPool::set_maxLength(3);
         FlxBitmapDataPool::put(platform::BitmapData::create(4, 4));
       },
       [] { return FlxBitmapDataPool::get_length() == 0 && FlxBitmapDataPool::get_maxLength() == 8; }},
      {"the bitmap last filled into the cameras' mesh scratch",
       [] {
         // The local reference ends with this function. From then on only the fill in the cameras'
         // scratch graphics can keep the bitmap alive, which is what the weak reference detects.
         Ref<platform::BitmapData> bitmap = platform::BitmapData::create(4, 4);
         meshBitmap = bitmap;
         FlxCamera::trianglesSprite().graphics().beginBitmapFill(bitmap);
       },
       [] { return !meshBitmap.get(); }},
      {"FlxQuadTree's pools and divisions",
       [] {
         FlxQuadTree::divisions = 2;
         // A tree and a list node are taken and destroyed at once to fill the pools, whose heads
         // and counts the check reads.
         FlxQuadTree::recycle(0, 0, 10, 10)->destroy();
         FlxLinkedList::recycle()->destroy();
       },
       [] {
         return FlxQuadTree::divisions == 6 && !FlxQuadTree::_cachedTreesHead &&
                FlxQuadTree::_NUM_CACHED_QUAD_TREES == 0 && !FlxLinkedList::_cachedListsHead &&
                FlxLinkedList::_NUM_CACHED_FLX_LIST == 0;
       }},
      {"FlxPath's scratch point", [] { FlxPath::_point->set(3, 4); }, [] { return !FlxPath::_point; }},
      {"the tile maps' shared pathfinder and its policy",
       [] { FlxBaseTilemap::diagonalPathfinder->diagonalPolicy = FlxDiagonalPolicy::DIAGONAL_DOUBLE_COST; },
       [] { return !FlxBaseTilemap::diagonalPathfinder; }},
      {"FlxSprite::placeholderReported", [] { FlxSprite::placeholderReported = true; },
       [] { return !FlxSprite::placeholderReported; }},
      {"the running flickers",
       [] {
         // The object is stored before the flicker starts, and no update runs here, so the flicker
         // is still bound to it at the tear-down.
         flickering = make<FlxObject>();
         FlxFlicker::flicker(flickering.get(), 10);
       },
       [] { return FlxFlicker::_boundObjects().empty(); }},
      {"the open saves and the application's meta values",
       [] {
         // The names are set first, so the save is opened while the test's own company and file
         // are in force.
         FlxSharedObject::setApplicationInfo("ClassListsCo", "ClassListsFile");
         FlxSharedObject::getLocal("classlists");
       },
       [companyAtStart] { return FlxSharedObject::openCount() == 0 && FlxSharedObject::company() == companyAtStart; }},
      {"FlxRandom::_arrayFloatHelper", [] { FlxRandom::_arrayFloatHelper = {1, 2}; },
       [] { return FlxRandom::_arrayFloatHelper.empty(); }},
      {"FlxUI::pixelBudget", [] { FlxUI::pixelBudget = 10; },
       [] { return FlxUI::pixelBudget == 32.0 * 1024 * 1024; }},
      {"FlxUI9SliceSprite's count and cache counter",
       [] {
         FlxUI9SliceSprite::bitmapsCreated = 3;
         // Puts a default value in place; the check looks at whether a counter is present, not at
         // its count.
         FlxUI9SliceSprite::cacheCounter.emplace();
       },
       [] { return FlxUI9SliceSprite::bitmapsCreated == 0 && !FlxUI9SliceSprite::cacheCounter; }},
      {"FontFixer's registered fonts",
       [] {
         // Must come first, as the next line writes through the name table. With the font
         // registered, fix gives something other than the plain name; after the tear-down the name
         // has to come back unchanged.
         FontFixer::init();
         (*FontFixer::name2File)["Class Lists Sans"] = "assets/fonts/classlists.otf";
       },
       [] { return FontFixer::fix("Class Lists Sans") == "Class Lists Sans"; }},
      {"FontDef::EXTENSIONS", [] { FontDef::EXTENSIONS = {".woff"}; },
       [] { return FontDef::EXTENSIONS == std::vector<std::string>{".ttf", ".otf"}; }},
      {"FlxUIAssets::index_size", [] { FlxUIAssets::index_size = Dynamic(3); },
       [] { return FlxUIAssets::index_size.isNull(); }},
  };

  for (const ClassValue& v : values) {
    // Each change is checked straight away, since a change without effect would let its row pass
    // after the tear-down and prove nothing.
    v.change();
    ASSERT_FALSE(v.atStart()) << v.name << ": the change shows";
  }
  FlxG::plugins = nullptr;
  FlxG::signals = nullptr;

  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
  // Released only now that no flicker should refer to the object; being at namespace scope, it
  // would otherwise last until the process ends.
  flickering = nullptr;
  // Expectations rather than assertions, so one run reports every value that was not put back.
  for (const ClassValue& v : values) EXPECT_TRUE(v.atStart()) << v.name << ": put back by the tear-down";
}
