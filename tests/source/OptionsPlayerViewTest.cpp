// The options as a player meets them: the real program's start-up (see
// WholeSongRun.h) opens at the main menu, a click on its "Options" entry
// opens the options menu, and key events alone open the graphics, visuals
// and gameplay pages and change every option on them once. Each screen is
// compared with a picture of our own as it first shows. The frame-rate
// counter goes at once when it is turned off. Then the program is started
// again on the same saves and every setting reads back as it was left, and
// the built game itself, started on those saves, takes every stored value
// without a word.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/FlxG.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/text/FlxText.h"
#include "platform/BitmapData.h"
#include "source/boot/FPS.h"
#include "source/boot/Main.h"
#include "source/core/ClientPrefs.h"
#include "source/menus/MainMenuState.h"
#include "source/options/BaseOptionsMenu.h"
#include "source/options/Option.h"
#include "source/options/OptionsState.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/RealProgram.h"
#include "tests/source/WholeSongRun.h"

namespace options_player_view_test {

using bt_test::WholeSongRun;

OptionsState* optionsMenu() { return dynamic_cast<OptionsState*>(FlxG::get_state()); }
BaseOptionsMenu* openPage() {
  OptionsState* menu = optionsMenu();
  return menu ? dynamic_cast<BaseOptionsMenu*>(menu->subState.get()) : nullptr;
}

// The frame on the window as it is drawn now, the counter's corner (this
// run's rate and memory) blacked out.
Ref<platform::BitmapData> shot(WholeSongRun& run) {
  run.drawFrames = true;
  run.drawEvery = 1;
  run.frames(2);
  run.drawFrames = false;
  Ref<platform::BitmapData> picture = run.app->captureFrame();
  if (picture) picture->fillRect(bt_test::kCounterArea, 0xFF000000);
  return picture;
}

void click(WholeSongRun& run, int x, int y) {
  run.pointAt(x, y);
  run.frames(1);
  SDL_Event press = bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y);
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  run.frames(1);
  SDL_Event release = bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y);
  ASSERT_EQ(SDL_PushEvent(&release), 1);
  run.frames(1);
}

// What a player does to one row: toggles a box, or steps a value once.
enum class Touch { Accept, Left, Right };

struct PageVisit {
  int entry;  // place of the page's entry in the menu
  const char* picture;
  std::vector<Touch> rows;  // one touch per row, in row order
};

// From the default settings, every row of the three pages touched once.
const PageVisit kVisits[] = {
    {3, "options_graphics", {Touch::Accept, Touch::Accept, Touch::Right}},
    {4,
     "options_visuals",
     {Touch::Accept, Touch::Accept, Touch::Right, Touch::Accept, Touch::Accept, Touch::Accept, Touch::Left,
      Touch::Accept, Touch::Right}},
    {5,
     "options_gameplay",
     {Touch::Accept, Touch::Accept, Touch::Accept, Touch::Accept, Touch::Accept, Touch::Accept, Touch::Right,
      Touch::Right, Touch::Left, Touch::Left, Touch::Left, Touch::Left}},
};

class OptionsPlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-options-view-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
};

TEST_F(OptionsPlayerViewTest, EveryOptionChangedFromTheMenuReadsBackAfterTheProgramStartsAgain) {
  {
    WholeSongRun run([] { return make<MainMenuState>(); }, folder_, nullptr, 1280, 720);
    if (!run.ready()) GTEST_SKIP() << "no window or no loopback sound device";
    run.drawFrames = false;
    run.frames(60);  // the main menu's fade-in
    auto* mainMenu = dynamic_cast<MainMenuState*>(FlxG::get_state());
    ASSERT_TRUE(mainMenu);
    FlxText* entry = mainMenu->menuItems->member(3);
    ASSERT_EQ(entry->get_text(), "Options");
    click(run, static_cast<int>(entry->get_x()) + 20, 15);
    int shown = 0;
    run.play(nullptr, [&] { return optionsMenu() && ++shown > 60; }, 400);
    ASSERT_TRUE(optionsMenu()) << "the Options entry opens the options menu";
    if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
    Ref<platform::BitmapData> menuShot = shot(run);
    ASSERT_TRUE(menuShot);
    EXPECT_TRUE(bt_test::matchesReference(*menuShot, "options_menu", 8, 200));

    ASSERT_TRUE(Main::fpsVar);
    EXPECT_TRUE(Main::fpsVar->visible());
    // The keys below wait for the menu to move: every press made while its
    // fade-in still covers it would count once the fade is gone.
    run.play(nullptr, [] { return optionsMenu() && !optionsMenu()->subState; }, 100);
    ASSERT_FALSE(optionsMenu()->subState) << "the fade-in is gone";
    for (const PageVisit& visit : kVisits) {
      SCOPED_TRACE(visit.picture);
      while (OptionsState::curSelected != visit.entry) run.pressKey(SDL_SCANCODE_DOWN);
      run.pressKey(SDL_SCANCODE_RETURN);
      run.frames(60);  // the rows glide into their slots
      BaseOptionsMenu* page = openPage();
      ASSERT_TRUE(page);
      ASSERT_EQ(page->optionsArray.size(), visit.rows.size());
      Ref<platform::BitmapData> pageShot = shot(run);
      ASSERT_TRUE(pageShot);
      EXPECT_TRUE(bt_test::matchesReference(*pageShot, visit.picture, 8, 200));
      for (size_t row = 0; row < visit.rows.size(); ++row) {
        ASSERT_EQ(page->curSelected, static_cast<int32_t>(row));
        switch (visit.rows[row]) {
          case Touch::Accept: run.pressKey(SDL_SCANCODE_RETURN); break;
          case Touch::Left: run.pressKey(SDL_SCANCODE_LEFT); break;
          case Touch::Right: run.pressKey(SDL_SCANCODE_RIGHT); break;
        }
        if (page->optionsArray[row]->variable == "showFPS") {
          EXPECT_FALSE(Main::fpsVar->visible()) << "the counter goes at once";
        }
        run.pressKey(SDL_SCANCODE_DOWN);
      }
      run.pressKey(SDL_SCANCODE_ESCAPE);
      run.frames(2);
      ASSERT_FALSE(openPage()) << "the page closed";
    }
    EXPECT_EQ(ClientPrefs::framerate, 61);
  }

  {
    // The program started again on the same saves.
    WholeSongRun again([] { return make<MainMenuState>(); }, folder_, nullptr, 320, 180);
    ASSERT_TRUE(again.ready());
    again.frames(2);
    EXPECT_TRUE(ClientPrefs::lowQuality);
    EXPECT_FALSE(ClientPrefs::globalAntialiasing);
    EXPECT_EQ(ClientPrefs::framerate, 61);
    EXPECT_EQ(FlxG::get_drawFramerate(), 61);
    EXPECT_FALSE(ClientPrefs::noteSplashes);
    EXPECT_TRUE(ClientPrefs::hideHud);
    EXPECT_EQ(ClientPrefs::timeBarType, "Time Elapsed");
    EXPECT_FALSE(ClientPrefs::flashing);
    EXPECT_FALSE(ClientPrefs::camZooms);
    EXPECT_FALSE(ClientPrefs::scoreZoom);
    EXPECT_EQ(ClientPrefs::healthBarAlpha, 0.9);
    EXPECT_FALSE(ClientPrefs::showFPS);
    ASSERT_TRUE(Main::fpsVar);
    EXPECT_FALSE(Main::fpsVar->visible());
    EXPECT_EQ(ClientPrefs::pauseMusic, "None");
    EXPECT_TRUE(ClientPrefs::controllerMode);
    EXPECT_FALSE(ClientPrefs::filtersEnabled);
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_TRUE(ClientPrefs::middleScroll);
    EXPECT_FALSE(ClientPrefs::ghostTapping);
    EXPECT_TRUE(ClientPrefs::noReset);
    EXPECT_EQ(ClientPrefs::hitsoundVolume, 0.1);
    EXPECT_EQ(ClientPrefs::ratingOffset, 1);
    EXPECT_EQ(ClientPrefs::sickWindow, 44);
    EXPECT_EQ(ClientPrefs::goodWindow, 89);
    EXPECT_EQ(ClientPrefs::badWindow, 134);
    EXPECT_EQ(ClientPrefs::safeFrames, 9.9);
  }

  // The built game itself on those saves takes every stored value as it is.
  const bt_test::GameRun real = bt_test::runGame(folder_, {"--step-clock", "--screenshot", "stored.png", "--frames", "30"});
  ASSERT_EQ(real.status, 0) << real.output;
  EXPECT_EQ(real.output.find("keeping the current value"), std::string::npos) << real.output;
  EXPECT_EQ(real.output.find("ClientPrefs"), std::string::npos) << real.output;
}

}  // namespace options_player_view_test
