#pragma once
// A fixture for the options menu and its pages on a hidden 1280 x 720
// window, driven by real key events through SDL's queue and the platform's
// event pump, one update step a frame, with a save folder of the test's own
// (see StoryMenuEnv.h) and the settings at their defaults: the menu opened
// without its fade, a page opened from it as a player opens one (the down
// key to its entry, then accept), keys pressed, held and let go, and what
// the menu sounds and what the save holds in its file read back.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSharedObject.h"
#include "engine/util/SaveTextReader.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/menus/MainMenuState.h"
#include "source/options/BaseOptionsMenu.h"
#include "source/options/OptionsState.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/StoryMenuEnv.h"

class OptionsOnWindowEnv : public StoryMenuEnv {
 protected:
  // The entries of the menu, by their place.
  enum Entry { kNoteColors, kControls, kAdjustDelay, kGraphics, kVisuals, kGameplay };

  void SetUp() override {
    StoryMenuEnv::SetUp();
    if (IsSkipped()) return;
    if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
    // The settings an earlier test left in the shared save do not count.
    ClientPrefs::initClass();
    MainMenuState::loadSettings();
    // The menus' music, as the main menu leaves it playing.
    if (FlxG::sound) FlxG::sound->playMusic(Paths::music("ombrivo"), 1);
  }

  // A new options menu as the current screen, without the fades.
  Ref<OptionsState> openMenu() {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    Ref<OptionsState> menu = make<OptionsState>();
    FlxG::switchState(menu);
    frame();
    return menu;
  }
  // Moves the menu's selection to `entry` with the down key and accepts it;
  // returns the page once it is open and past the updates in which it
  // ignores accept, left, right and reset (null when none opened).
  BaseOptionsMenu* openPage(OptionsState& menu, Entry entry) {
    for (int i = 0; i < 6 && OptionsState::curSelected != entry; ++i) key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(OptionsState::curSelected, entry);
    key(SDL_SCANCODE_RETURN);
    frames(5);
    BaseOptionsMenu* open = page(menu);
    if (open) {
      EXPECT_LE(open->nextAccept, 0);
    }
    return open;
  }
  static BaseOptionsMenu* page(OptionsState& menu) { return dynamic_cast<BaseOptionsMenu*>(menu.subState.get()); }

  void down(SDL_Scancode sc) { push({bt_test::keyEvent(SDL_KEYDOWN, sc)}); }
  void up(SDL_Scancode sc) { push({bt_test::keyEvent(SDL_KEYUP, sc)}); }
  // A key pressed for one update and let go in the next.
  void key(SDL_Scancode sc) { press(sc); }
  // Moves a page's selection to row `row` with the down key.
  void selectRow(BaseOptionsMenu& open, int32_t row) {
    for (size_t i = 0; i < open.optionsArray.size() && open.curSelected != row; ++i) key(SDL_SCANCODE_DOWN);
    ASSERT_EQ(open.curSelected, row);
  }

  // Stops every sound but the music, so that the next count of a menu
  // sound starts at 0.
  static void silenceMenuSounds() {
    if (!FlxG::sound || !FlxG::sound->list) return;
    for (int32_t i = 0; i < FlxG::sound->list->slotCount(); ++i)
      if (auto* s = dynamic_cast<FlxSound*>(FlxG::sound->list->slot(i)); s && s != FlxG::sound->music.get()) s->stop();
  }
  // The main save's value as it is in the file (null without one).
  static Dynamic storedOnDisk(const char* key) {
    const std::optional<std::string> text =
        FlxSharedObject::getData("tavrel", FlxSharedObject::getDefaultLocalPath());
    if (!text) return Dynamic();
    const Dynamic data = SaveTextReader::run(*text);
    return data.isRecord() || data.stringMapBox() ? data.get(key) : Dynamic();
  }
};
