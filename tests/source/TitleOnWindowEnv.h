#pragma once
// A fixture for the title and notice screens: the program's classes and the
// build's content set up as the program sets them up, a game on a hidden
// 1280 × 720 window driven by real SDL key events on the hand-stepped
// clock, a save folder of the test's own (so whether the flashing-lights
// warning was answered is the test's choice) and an empty runtime folder,
// so the presence client the title starts finds no peer. Sound is mixed
// through the loopback output one frame's length per frame, so the menu
// music, and the beats that follow it, keep pace with the game's clock.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/Lib.h"
#include "platform/audio/Mixer.h"
#include "source/menus/MainMenuState.h"
#include "tests/engine/GameOnWindow.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/GamePictureEnv.h"

class TitleOnWindowEnv : public GamePictureEnv {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-title-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(folder_ + "/save");
    std::filesystem::create_directories(folder_ + "/run");
    keepEnv("XDG_RUNTIME_DIR", folder_ + "/run");
    platform::Lib::setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    if (!platform::audio::Mixer::openLoopback(kRate)) GTEST_SKIP() << "no loopback sound output";
    const bool window = openGameWindow(0xFF000000);
    // After the class set-up, which points saves at the shared scratch home.
    keepEnv("XDG_DATA_HOME", folder_ + "/save");
    FlxSharedObject::closeAll();
    if (!window) GTEST_SKIP() << "no window available";
    // The players' controls and the stored settings, as the first screen
    // leaves them.
    MainMenuState::loadSettings();
  }
  void TearDown() override {
    GamePictureEnv::TearDown();
    platform::audio::Mixer::close();
    platform::Lib::setUrlOpener(nullptr);
    FlxSharedObject::closeAll();
    for (auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Writes a value of the main save before a screen reads it.
  static void storeInSave(const std::string& key, const Dynamic& value) {
    if (!FlxG::save) FlxG::save = make<FlxSave>();
    FlxG::save->bind(std::string("tavrel"));
    FlxG::save->data.set(key, value);
    FlxG::save->flush();
  }

  // Switches to `screen` without the fades and runs the frame that makes it.
  template <class T>
  Ref<T> open(Ref<T> screen) {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(screen);
    frame();
    return screen;
  }
  // One frame `ms` after the last, with that long a stretch of sound mixed
  // before it.
  void frame(int32_t ms = 17) {
    mixedMs_ += ms;
    const int64_t samples = mixedMs_ * kRate / 1000 - mixed_;
    if (samples > 0) {
      audio_.resize(size_t(samples) * 2);
      platform::audio::Mixer::render(audio_.data(), int(samples));
      mixed_ += samples;
    }
    // Streamed music refilled and sound events delivered, as a frame does.
    platform::audio::Mixer::pump();
    GameOnWindow::frame(ms);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // A key pressed in one frame and let go in the next.
  void tap(SDL_Scancode key) {
    push({bt_test::keyEvent(SDL_KEYDOWN, key)});
    frame();
    push({bt_test::keyEvent(SDL_KEYUP, key)});
    frame();
  }
  // Frames until the current state is `T` (at most `limit`).
  template <class T>
  T* runUntil(int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (auto* s = dynamic_cast<T*>(FlxG::get_state())) return s;
      frame();
    }
    return dynamic_cast<T*>(FlxG::get_state());
  }

  std::vector<std::string> opened;  // addresses given to the browser

 private:
  void keepEnv(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  static constexpr int kRate = 44100;
  int64_t mixedMs_ = 0;
  int64_t mixed_ = 0;
  std::vector<float> audio_;
  std::string folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
