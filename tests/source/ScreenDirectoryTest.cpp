// The screens lower folders switch to by entry, and the overlays they open:
// each class (the menus, the options menu, the chart editor, the gameplay
// modifiers) puts its maker in with its class set-up and takes it out with
// its tear-down.

#include <gtest/gtest.h>

#include "engine/EngineClasses.h"
#include "engine/FlxState.h"
#include "engine/addons/AddonClasses.h"
#include "source/boot/GameClasses.h"
#include "source/editors/ChartingState.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/StoryMenuState.h"
#include "source/options/GameplayChangersSubstate.h"
#include "source/options/OptionsState.h"
#include "source/screens/ScreenDirectory.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

// Asks the directory for a screen by each id and checks the class of what comes back, then shuts
// the game classes down and expects an empty result and one trace for each id. The set-up is
// shared by the whole process, so the test starts by making sure of it and ends by restoring it.
TEST(ScreenDirectoryTest, EachEntryMakesItsMenuWhileTheMenusAreSetUp) {
  initGameClasses();
  EXPECT_TRUE(dynamic_cast<MainMenuState*>(ScreenDirectory::make(ScreenId::MainMenu).get()));
  EXPECT_TRUE(dynamic_cast<StoryMenuState*>(ScreenDirectory::make(ScreenId::StoryMenu).get()));
  EXPECT_TRUE(dynamic_cast<FreeplayState*>(ScreenDirectory::make(ScreenId::Freeplay).get()));
  EXPECT_TRUE(dynamic_cast<ChartingState*>(ScreenDirectory::make(ScreenId::ChartEditor).get()));
  EXPECT_TRUE(dynamic_cast<OptionsState*>(ScreenDirectory::make(ScreenId::Options).get()));
  EXPECT_TRUE(dynamic_cast<MasterEditorMenu*>(ScreenDirectory::make(ScreenId::EditorMenu).get()));
  // Both screens live until the comparison is done, so a reused address cannot make two separate
  // screens look equal.
  EXPECT_NE(ScreenDirectory::make(ScreenId::MainMenu), ScreenDirectory::make(ScreenId::MainMenu))
      << "every call makes a new screen";

  shutdownClasses(gameClasses());
  // Starts after the shutdown, so that only what the refused calls write is captured.
  TraceCapture traces;
  for (ScreenId id : {ScreenId::MainMenu, ScreenId::StoryMenu, ScreenId::Freeplay, ScreenId::Options, ScreenId::ChartEditor,
                      ScreenId::EditorMenu})
    EXPECT_FALSE(ScreenDirectory::make(id));
  EXPECT_EQ(traces.count("is not set up"), 6);
  // Puts the makers back for the tests that run after this one in the same process.
  initClasses(gameClasses());
}

// Overlays are asked for through makeOverlay with ids of their own, and follow the same rule: an
// object while set up, otherwise nothing and one trace.
TEST(ScreenDirectoryTest, TheGameplayModifiersOverlayIsListedWhileItsClassIsSetUp) {
  initGameClasses();
  EXPECT_TRUE(dynamic_cast<GameplayChangersSubstate*>(ScreenDirectory::makeOverlay(OverlayId::GameplayChangers).get()));
  shutdownClasses(gameClasses());
  TraceCapture traces;
  EXPECT_FALSE(ScreenDirectory::makeOverlay(OverlayId::GameplayChangers));
  EXPECT_EQ(traces.count("is not set up"), 1);
  initClasses(gameClasses());
}

}  // namespace
