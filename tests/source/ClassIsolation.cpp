// After each game test the engine's, the add-ons' and the game's class lists
// are torn down, so the tests pass in any order in one process.

#include "tests/fixtures/ClassIsolation.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/FPS.h"
#include "source/boot/GameClasses.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/GameVersion.h"
#include "source/data/Achievements.h"
#include "source/menus/MainMenuState.h"
#include "source/play/notes/NoteTypes.h"

namespace {
const bool kIsolated = installClassIsolation({engineClasses(), addonClasses(), gameClasses()});
}  // namespace

// The two tests run in this order unless shuffled: the first leaves class
// state of every layer changed, the second finds the starting values.
TEST(GameClassIsolation, ATestChangesClassStateOfEveryLayer) {
  initClasses(engineClasses());
  initClasses(gameClasses());
  FlxG::timeScale = 3;
  Achievements::henchmenDeath = 7;
  EXPECT_FALSE(Achievements::achievementsStuff.isNull());
}

TEST(GameClassIsolation, TheNextTestFindsTheStartingValues) {
  EXPECT_EQ(FlxG::timeScale, 1.0);
  EXPECT_EQ(Achievements::henchmenDeath, 0);
  EXPECT_TRUE(Achievements::achievementsStuff.isNull());
  EXPECT_TRUE(Achievements::achievementsMap.isNull());
}

namespace {
// The values the program finds before anything runs (numbers and flags are
// set before any code of the program runs, so reading them here is safe).
const bool kShowFPSAtStart = ClientPrefs::showFPS;
const bool kFlashingAtStart = ClientPrefs::flashing;
const int32_t kFramerateAtStart = ClientPrefs::framerate;
const double kSafeFramesAtStart = ClientPrefs::safeFrames;
const int32_t kSickWindowAtStart = ClientPrefs::sickWindow;
const double kSafeZoneOffsetAtStart = Conductor::safeZoneOffset;

// A game class value a session may change: how it changes it, and whether
// the value is the one the program starts with.
struct GameClassValue {
  const char* name;
  std::function<void()> change;
  std::function<bool()> atStart;
};
}  // namespace

TEST(GameClassIsolation, TearDownPutsBackTheValuesTheProgramStartsWith) {
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
  const std::vector<GameClassValue> values = {
      {"ClientPrefs's preferences",
       [] {
         ClientPrefs::showFPS = !kShowFPSAtStart;
         ClientPrefs::flashing = !kFlashingAtStart;
         ClientPrefs::framerate = kFramerateAtStart + 60;
         ClientPrefs::sickWindow = kSickWindowAtStart + 5;
       },
       [] {
         return ClientPrefs::showFPS == kShowFPSAtStart && ClientPrefs::flashing == kFlashingAtStart &&
                ClientPrefs::framerate == kFramerateAtStart && ClientPrefs::sickWindow == kSickWindowAtStart;
       }},
      {"Conductor::safeZoneOffset after a change of the safe frames",
       [] {
         ClientPrefs::safeFrames = kSafeFramesAtStart / 2;
         Conductor::safeZoneOffset = ClientPrefs::safeFrames / 60 * 1000;
       },
       [] { return Conductor::safeZoneOffset == kSafeZoneOffsetAtStart && ClientPrefs::safeFrames == kSafeFramesAtStart; }},
      {"NoteTypes::noteTypeList", [] { NoteTypes::noteTypeList = {"Custom"}; },
       [] {
         return NoteTypes::noteTypeList ==
                std::vector<std::string>{"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"};
       }},
      {"GameVersion::engineText", [] { GameVersion::engineText = "9.9"; },
       [] { return GameVersion::engineText == "0.2.7h"; }},
      {"FPS::memoryQuery", [] { FPS::memoryQuery = [] { return 1.0; }; }, [] { return !FPS::memoryQuery; }},
      {"ManifestResources's libraries and folders",
       [] {
         ManifestResources::preloadLibraryNames = {"week1"};
         ManifestResources::rootPath = "somewhere/";
         ManifestResources::contentRoot = "content";
       },
       [] {
         return ManifestResources::preloadLibraries.empty() && ManifestResources::preloadLibraryNames.empty() &&
                !ManifestResources::rootPath && ManifestResources::contentRoot.empty();
       }},
  };

  for (const GameClassValue& v : values) {
    v.change();
    ASSERT_FALSE(v.atStart()) << v.name << ": the change shows";
  }
  shutdownClasses(gameClasses());
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
  for (const GameClassValue& v : values) EXPECT_TRUE(v.atStart()) << v.name << ": put back by the tear-down";
}
