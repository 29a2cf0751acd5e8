// Keys a player presses in a menu just opened, on the real program (see
// WholeSongRun.h): real SDL key events through the program's event pump, one
// update step of the stepped clock a frame. A menu opens behind a fade-in
// that covers it for 72 frames; a key pressed at any moment from the frame
// of the switch on, through the fade and past its end, moves the menu, and
// every press made while the fade covers it counts, in the order made.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/text/FlxText.h"
#include "source/core/CoolUtil.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/StoryMenuState.h"
#include "source/options/GraphicsSettingsSubState.h"
#include "source/options/OptionsState.h"
#include "source/screens/CustomFadeTransition.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/WholeSongRun.h"

namespace menu_keys_player_view_test {

using bt_test::WholeSongRun;

constexpr int kWidth = 320, kHeight = 180;  // the window; the game's area is 1280 x 720

// A press held for 4 frames (67 ms), as a player taps a key.
constexpr int kHeldFrames = 4;

MainMenuState* mainMenu() { return dynamic_cast<MainMenuState*>(FlxG::get_state()); }

// The fade-in that covers the running screen, if any.
CustomFadeTransition* fadeIn() {
  FlxState* s = FlxG::get_state();
  auto* fade = s ? dynamic_cast<CustomFadeTransition*>(s->subState.get()) : nullptr;
  return fade && fade->isTransIn ? fade : nullptr;
}

bool switchRequested() { return FlxG::game && FlxG::game->_requestedState != FlxG::game->_state; }

// A click on the main menu's entry `index` (the pointer rests on it first:
// the menu chooses the entry under it).
void clickEntry(WholeSongRun& run, int index) {
  MainMenuState* menu = mainMenu();
  ASSERT_TRUE(menu);
  FlxText* entry = menu->menuItems->member(index);
  ASSERT_TRUE(entry);
  const double x = entry->get_x() + 20, y = 15;
  run.pointAt(x, y);
  run.frames(1);
  const int wx = static_cast<int>(x * kWidth / 1280), wy = static_cast<int>(y * kHeight / 720);
  SDL_Event press = bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, wx, wy);
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  run.frames(1);
  SDL_Event release = bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, wx, wy);
  ASSERT_EQ(SDL_PushEvent(&release), 1);
  run.frames(1);
  run.pointAt(1200, 700);  // off the entries
}

// Runs frames until `done`, at most `limit`.
bool framesUntil(WholeSongRun& run, const std::function<bool()>& done, int limit = 600) {
  for (int i = 0; i < limit && !done(); ++i) run.frames(1);
  return done();
}

// A menu reached from the main menu, the key that moves it and what it moved.
struct Menu {
  const char* name;
  std::function<void(WholeSongRun&)> open;  // from the main menu, until its switch is requested
  std::function<bool()> isOpen;
  SDL_Scancode key;
  std::function<int()> moved;  // the value the key steps by one
  std::function<int()> count;  // of the values it wraps around
};

const Menu kMenus[] = {
    {"the editor menu",
     [](WholeSongRun& run) { run.pressKey(SDL_SCANCODE_7); },
     [] { return dynamic_cast<MasterEditorMenu*>(FlxG::get_state()) != nullptr; }, SDL_SCANCODE_DOWN,
     [] { return dynamic_cast<MasterEditorMenu*>(FlxG::get_state())->curSelected; },
     [] { return static_cast<int>(dynamic_cast<MasterEditorMenu*>(FlxG::get_state())->options.size()); }},
    {"the story menu", [](WholeSongRun& run) { clickEntry(run, 1); },
     [] { return dynamic_cast<StoryMenuState*>(FlxG::get_state()) != nullptr; }, SDL_SCANCODE_RIGHT,
     [] { return dynamic_cast<StoryMenuState*>(FlxG::get_state())->curDifficulty; },
     [] { return static_cast<int>(CoolUtil::difficulties.size()); }},
};

class MenuKeysPlayerViewTest : public ::testing::Test {};

// The first press in a menu just entered moves it, wherever it falls: in the
// frame that switches to the menu, under the fade-in, in the frame whose
// step ends the fade, or just after it. The offsets sweep the fade's end
// frame by frame.
TEST_F(MenuKeysPlayerViewTest, TheFirstKeyPressedInAMenuJustEnteredMovesIt) {
  // The value the menu starts with, read when the switch to it is done and
  // before its first step.
  const Menu* watched = nullptr;
  std::optional<int> startValue;
  WholeSongRun run([] { return make<MainMenuState>(); }, {}, nullptr, kWidth, kHeight);
  if (!run.ready()) GTEST_SKIP() << "no window or no loopback sound device";
  FlxG::signals->postStateSwitch->add(FlxSignalListener<>([&] {
    if (watched && watched->isOpen()) startValue = watched->moved();
  }));
  run.drawFrames = false;
  run.frames(80);  // the main menu's fade-in
  // Frames after the menu became the running screen; -1: pumped in the
  // frame that switches to it.
  std::vector<int> offsets = {-1, 0, 1, 30};
  for (int k = 64; k <= 78; ++k) offsets.push_back(k);
  for (const Menu& menu : kMenus) {
    SCOPED_TRACE(menu.name);
    watched = &menu;
    bool pressedInTheFadesLastFrame = false;
    for (const int k : offsets) {
      SCOPED_TRACE("offset " + std::to_string(k));
      ASSERT_TRUE(mainMenu());
      startValue.reset();
      menu.open(run);
      ASSERT_TRUE(framesUntil(run, switchRequested)) << "the main menu fades out and asks for the switch";
      if (k >= 0) {
        ASSERT_TRUE(framesUntil(run, menu.isOpen));
        run.frames(k);
      }
      const bool covered = fadeIn() != nullptr;
      run.sendKey(true, menu.key);
      run.frames(1);
      ASSERT_TRUE(menu.isOpen());
      if (covered && !fadeIn()) pressedInTheFadesLastFrame = true;
      ASSERT_TRUE(startValue);
      run.frames(kHeldFrames - 1);
      run.sendKey(false, menu.key);
      ASSERT_TRUE(framesUntil(run, [] { return fadeIn() == nullptr; }));
      run.frames(10);
      EXPECT_EQ(menu.moved(), (*startValue + 1) % menu.count()) << "the press moved the menu once";
      run.pressKey(SDL_SCANCODE_ESCAPE);
      ASSERT_TRUE(framesUntil(run, [] { return mainMenu() != nullptr; }));
      run.frames(80);
    }
    EXPECT_TRUE(pressedInTheFadesLastFrame) << "one press came in the frame whose step ends the fade";
  }
  watched = nullptr;
}

// Down three times and Enter while the options menu's fade-in covers it:
// each press counts, in order, and Enter opens the fourth entry (Graphics),
// however the presses fall into frames.
TEST_F(MenuKeysPlayerViewTest, EveryPressUnderTheOptionsMenusFadeInCountsInOrder) {
  struct Case {
    const char* what;
    int heldFrames;  // 0: down and up within one frame
    int gapFrames;   // between one press's release and the next press
    bool oneFrame;   // every press and release in one frame
  };
  const Case cases[] = {
      {"taps held 67 ms, two frames apart", kHeldFrames, 2, false},
      {"taps down and up within a frame, one a frame", 0, 1, false},
      {"every tap within one frame", 0, 0, true},
  };
  const SDL_Scancode keys[] = {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WholeSongRun run([] { return make<MainMenuState>(); }, {}, nullptr, kWidth, kHeight);
    if (!run.ready()) GTEST_SKIP() << "no window or no loopback sound device";
    run.drawFrames = false;
    run.frames(80);  // the main menu's fade-in
    OptionsState::curSelected = 0;
    clickEntry(run, 3);
    auto options = [] { return dynamic_cast<OptionsState*>(FlxG::get_state()); };
    ASSERT_TRUE(framesUntil(run, [&] { return options() != nullptr; })) << "the Options entry opens the options menu";
    run.frames(20);
    ASSERT_TRUE(fadeIn());
    for (const SDL_Scancode key : keys) {
      run.sendKey(true, key);
      if (c.heldFrames > 0) run.frames(c.heldFrames);
      run.sendKey(false, key);
      if (!c.oneFrame) run.frames(c.gapFrames);
    }
    run.frames(1);
    ASSERT_TRUE(fadeIn()) << "every press was made under the fade";
    ASSERT_TRUE(framesUntil(run, [] { return fadeIn() == nullptr; }));
    run.frames(10);
    ASSERT_TRUE(options());
    EXPECT_EQ(OptionsState::curSelected, 3);
    EXPECT_TRUE(dynamic_cast<GraphicsSettingsSubState*>(options()->subState.get())) << "the Graphics page is open";
  }
}

}  // namespace menu_keys_player_view_test
