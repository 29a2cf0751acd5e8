// The editors' hub as a player reaches it: the main menu's editor key (7)
// opens it, the arrow keys move through its entries and its mod folders
// (the folder bar in capitals, the folder itself as spelled), a picture of
// it with a folder chosen, the chart editor opened from it and left back to
// it with Backspace (the menu music playing again and the folder still
// chosen), and Back to the main menu. An entry whose editor is not part of
// the program says so on screen and the menu stays.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "platform/fs/ContentPath.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"
#include "source/editors/ChartingState.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/menus/MainMenuState.h"
#include "source/objects/Alphabet.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

class MasterEditorMenuTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    if (IsSkipped()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-editor-menu-XXXXXX").string();
    mods_ = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(mods_ / "myMod");
    std::filesystem::create_directories(mods_ / "zeta");
    platform::ContentPath::setGameFolder("mods", mods_.string());
  }
  void TearDown() override {
    platform::ContentPath::setGameFolder("mods", "");
    Paths::currentModDirectory.clear();
    PlayState::SONG.reset();
    if (!mods_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(mods_, ec);
    }
    SongOnWindowEnv::TearDown();
  }
  // Frames until the screen's fade-in has uncovered it.
  void settle() {
    for (int i = 0; i < 200 && FlxG::get_state() && FlxG::get_state()->subState; ++i) frame();
    ASSERT_FALSE(FlxG::get_state()->subState) << "the fade-in ends";
  }
  static MasterEditorMenu* menu() { return dynamic_cast<MasterEditorMenu*>(FlxG::get_state()); }
  static std::string bar() { return menu() && menu()->directoryTxt ? menu()->directoryTxt->get_text() : ""; }
  std::filesystem::path mods_;
};

TEST_F(MasterEditorMenuTest, TheEditorKeyOpensTheHubWhichChoosesModFoldersAndOpensAndTakesBackTheChartEditor) {
  // A folder chosen before that is no longer under mods/ is let go.
  Paths::currentModDirectory = "gone";
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<MainMenuState>());
  frames(3);
  ASSERT_TRUE(dynamic_cast<MainMenuState*>(FlxG::get_state()));
  pressKey(SDL_SCANCODE_7);
  ASSERT_TRUE(runUntil<MasterEditorMenu>(200)) << "the editor key opens the editor menu";
  settle();
  MasterEditorMenu* hub = menu();
  EXPECT_EQ(Paths::currentModDirectory, "");
  EXPECT_EQ(hub->curDirectory, 0);
  EXPECT_EQ(bar(), "< NO MOD DIRECTORY LOADED >");
  EXPECT_FALSE(FlxG::get_mouse()->get_visible());
  ASSERT_EQ(hub->grpTexts->countLiving(), 6);

  // Up from the first entry wraps to the last, down from the last back.
  pressKey(SDL_SCANCODE_UP);
  EXPECT_EQ(hub->options[static_cast<size_t>(hub->curSelected)], "Chart Editor");
  pressKey(SDL_SCANCODE_DOWN);
  EXPECT_EQ(hub->curSelected, 0);
  EXPECT_EQ(hub->grpTexts->member(0)->get_alpha(), 1);
  EXPECT_EQ(hub->grpTexts->member(1)->get_alpha(), 0.6);

  // Left from no folder wraps to the last folder; right runs through none
  // and the folders in listing order.
  struct Move {
    SDL_Scancode key;
    const char* folder;
    const char* shown;
  };
  const Move moves[] = {{SDL_SCANCODE_LEFT, "zeta", "< LOADED MOD DIRECTORY: ZETA >"},
                        {SDL_SCANCODE_RIGHT, "", "< NO MOD DIRECTORY LOADED >"},
                        {SDL_SCANCODE_RIGHT, "myMod", "< LOADED MOD DIRECTORY: MYMOD >"}};
  for (const Move& move : moves) {
    pressKey(move.key);
    EXPECT_EQ(Paths::currentModDirectory, move.folder);
    EXPECT_EQ(bar(), move.shown);
  }

  // The editors not part of this program say so and the menu stays, its
  // music playing on; those that are make a screen of their class.
  const double volume = FlxG::sound->music ? FlxG::sound->music->get_volume() : -1;
  const struct {
    int32_t entry;
    const char* className;
  } others[] = {{0, "editors.WeekEditorState"},
                {1, "editors.MenuCharacterEditorState"},
                {2, "editors.DialogueEditorState"},
                {3, "editors.DialogueCharacterEditorState"}};
  for (const auto& other : others) {
    SCOPED_TRACE(other.className);
    if (Reflect::resolveClass(other.className)) {
      EXPECT_TRUE(refCast<FlxState>(Reflect::createInstance(other.className)));
      continue;
    }
    while (hub->curSelected != other.entry) pressKey(SDL_SCANCODE_DOWN);
    pressKey(SDL_SCANCODE_RETURN);
    frames(2);
    ASSERT_EQ(menu(), hub);
    EXPECT_TRUE(hub->unavailableTxt->get_visible());
    EXPECT_NE(hub->unavailableTxt->get_text().find(hub->options[static_cast<size_t>(other.entry)]),
              std::string::npos);
    if (FlxG::sound->music) {
      EXPECT_EQ(FlxG::sound->music->get_volume(), volume);
    }
  }
  while (hub->curSelected != 0) pressKey(SDL_SCANCODE_UP);
  frames(120);  // the rows glide all the way into their places
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "editor_menu_my_mod", 8, 300));

  // The chart editor: the music goes quiet but plays on.
  pressKey(SDL_SCANCODE_UP);
  pressKey(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_EQ(FlxG::sound->music->get_volume(), 0);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
  ChartingState* editor = runUntil<ChartingState>(200);
  ASSERT_TRUE(editor) << "accepting the chart editor's entry opens it";
  settle();

  // Backspace takes it back to the menu, with the menu music and the same
  // mod folder.
  pressKey(SDL_SCANCODE_BACKSPACE);
  ASSERT_TRUE(runUntil<MasterEditorMenu>(200)) << "Backspace leaves the chart editor for the editor menu";
  hub = menu();
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
  EXPECT_EQ(FlxG::sound->music->get_volume(), 1);
  EXPECT_EQ(Paths::currentModDirectory, "myMod");
  EXPECT_EQ(hub->curDirectory, 1);
  EXPECT_EQ(bar(), "< LOADED MOD DIRECTORY: MYMOD >");
  settle();

  // Back leaves for the main menu.
  pressKey(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(runUntil<MainMenuState>(200)) << "Back leaves the editor menu for the main menu";
}

}  // namespace
