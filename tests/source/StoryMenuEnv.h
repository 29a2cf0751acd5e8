#pragma once
// A fixture for the story menu and its pieces, driven as a player drives
// them: the build's content and the settings loaded as the program loads
// them, a game on a hidden 1280 x 720 window, keys as real SDL events
// through the platform's event pump, the hand-stepped clock. Each test has a
// mods folder and a save folder of its own, so the weeks, menu characters
// and scores it writes there reach nothing else.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "platform/Sound.h"
#include "platform/fs/ContentPath.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/menus/MainMenuState.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/SongOnWindowEnv.h"

class StoryMenuEnv : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-story-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ / "mods");
    std::filesystem::create_directories(root_ / "save");
    const char* old = std::getenv("XDG_DATA_HOME");
    oldDataHome_ = old ? std::optional<std::string>(old) : std::nullopt;
    SongOnWindowEnv::SetUp();
    if (IsSkipped()) return;
    // The saves and the mods of this test only.
    FlxSharedObject::closeAll();
    ::setenv("XDG_DATA_HOME", (root_ / "save").c_str(), 1);
    platform::ContentPath::setGameFolder("mods", (root_ / "mods").string());
    // The scores the shared test save held were loaded with the settings
    // above; a save without scores leaves them, so they go first.
    Highscore::weekScores.clear();
    Highscore::songScores.clear();
    Highscore::songRating.clear();
    MainMenuState::loadSettings();
  }
  void TearDown() override {
    SongOnWindowEnv::TearDown();
    FlxSharedObject::closeAll();
    platform::ContentPath::setGameFolder("mods", "");
    if (oldDataHome_) ::setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Writes a file under the test's mods folder ("weeks/a.json").
  void writeMod(const std::string& relative, const std::string& text) const {
    const std::filesystem::path p = root_ / "mods" / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // A `width` x `height` picture of one colour under the mods folder.
  void writeModPng(const std::string& relative, int width, int height, uint32_t argb) const {
    const std::filesystem::path p = root_ / "mods" / relative;
    std::filesystem::create_directories(p.parent_path());
    Ref<platform::BitmapData> bitmap = platform::BitmapData::create(width, height, true, argb);
    ASSERT_TRUE(platform::PngCodec::encodeFile(*bitmap, p.string()));
  }

  // One press of a key: down, a frame, up, a frame.
  void press(SDL_Scancode key) {
    push({bt_test::keyEvent(SDL_KEYDOWN, key)});
    frame();
    push({bt_test::keyEvent(SDL_KEYUP, key)});
    frame();
  }
  // Keys that go down together in one frame, then up together.
  void pressTogether(std::initializer_list<SDL_Scancode> keys) {
    for (SDL_Scancode k : keys) push({bt_test::keyEvent(SDL_KEYDOWN, k)});
    frame();
    for (SDL_Scancode k : keys) push({bt_test::keyEvent(SDL_KEYUP, k)});
    frame();
  }

  // How many sounds of the menu sound `key` are playing now.
  static int playing(const char* key) {
    Ref<platform::Sound> sound = Paths::sound(key);
    if (!sound || !FlxG::sound || !FlxG::sound->list) return 0;
    int n = 0;
    for (const Ref<FlxBasic>& member : FlxG::sound->list->members) {
      auto* s = dynamic_cast<FlxSound*>(member.get());
      n += s && s->get_playing() && s->_sound == sound;
    }
    return n;
  }

  std::filesystem::path root_;

 private:
  std::optional<std::string> oldDataHome_;
};
