#pragma once
// A fixture for tests of chart events on the real song screen: the build's
// content on a hidden window, the hand-stepped clock, a built-in song opened
// without fades, and a listening script (in a scratch mods folder) that
// writes down every "onEvent" it hears, so a test sees what reached the
// scripts and in which order.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "platform/fs/ContentPath.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/menus/MainMenuState.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "tests/engine/GameOnWindow.h"
#include "tests/source/GameScreenEnv.h"

class SongEventsEnv : public ::testing::Test, public GameOnWindow {
 protected:
  void SetUp() override {
    setUpGameClassesAndContent();
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-events-XXXXXX").string();
    modsRoot = ::mkdtemp(pattern.data());
    platform::ContentPath::setGameFolder("mods", modsRoot.string());
    if (!openWindow(1280, 720)) GTEST_SKIP() << "no window available";
    if (game->soundTray) game->soundTray->setVisible(false);
    MainMenuState::loadSettings();
    stackedLines().clear();
    DebugLuaText::stackedHook = [](const DebugLuaText& line) { stackedLines().push_back(line.message()); };
  }
  void TearDown() override {
    DebugLuaText::stackedHook = nullptr;
    screen = nullptr;
    listener = nullptr;
    dropGame();
    FlxG::shutdown();
    app = nullptr;
    PlayState::SONG.reset();
    unregisterContentLibraries();
    platform::ContentPath::setGameFolder("mods", "");
    std::error_code ec;
    std::filesystem::remove_all(modsRoot, ec);
  }

  // Writes a file under the scratch mods folder ("scripts/a.lua").
  void writeMod(const std::string& relative, const std::string& text) {
    const std::filesystem::path p = modsRoot / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  // The built-in chart `id`.
  static ChartData chart(const std::string& id) {
    Loaded<ChartData> loaded = Song::loadFromJson(id, id);
    EXPECT_TRUE(loaded) << id;
    return loaded ? *loaded : ChartData();
  }

  // Opens a song screen for `song` (no fades), runs the frame that sets it
  // up and adds the listening script to it.
  void open(const ChartData& song) {
    PlayState::SONG = song;
    // As the loading state leaves it before a song on a stage of no folder of its own.
    Paths::setCurrentLevel("shared");
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    screen = make<PlayState>();
    stackedLines().clear();
    FlxG::switchState(screen);
    frame();
    ASSERT_EQ(FlxG::get_state(), screen.get());
    writeMod("scripts/listener.lua", R"(
      heard = ''
      function onEvent(name, value1, value2) heard = heard .. name .. '|' .. value1 .. '|' .. value2 .. ';' end
      function heardLog() return heard end
      function valueOf(name) return _G[name] end
    )");
    listener = TavrelLua::create("mods/scripts/listener.lua", screen->scriptOwner());
    screen->luaArray.push_back(listener);
  }
  void open(const std::string& id) { open(chart(id)); }

  // New lines the song screen's debug list has shown since the song opened
  // that contain `text` (the list keeps only the newest in its part of the
  // screen: the oldest go as it fills, so it is heard line by line).
  int shown(const std::string& text) {
    int n = 0;
    for (const std::string& message : stackedLines()) n += message.find(text) != std::string::npos;
    return n;
  }
  static std::vector<std::string>& stackedLines() {
    static std::vector<std::string> lines;
    return lines;
  }

  // Fires one event as a due event note fires it.
  void fire(const std::string& event, const std::string& value1 = "", const std::string& value2 = "") {
    screen->triggerEventNote(event, value1, value2);
  }
  // Frames until `seconds` of game time have passed (rounded to whole
  // frames of the game's fixed update time).
  void run(double seconds) {
    for (long i = std::lround(seconds / FlxG::elapsed); i > 0; --i) frame();
  }

  // "name|value1|value2;" for every "onEvent" heard since the screen opened.
  std::string heard() { return listener->call("heardLog").toString(); }
  // A global of the listening script (the screen sets some in every script).
  Dynamic scriptGlobal(const std::string& name) {
    const std::vector<Dynamic> args{Dynamic(name)};
    return listener->call("valueOf", args);
  }
  // A chart event at `time` ms with one call.
  static ChartEvent event(double time, const std::string& name, const std::string& value1 = "",
                          const std::string& value2 = "") {
    return ChartEvent{time, {ChartEventCall{name, value1, value2}}};
  }

  std::filesystem::path modsRoot;
  Ref<PlayState> screen;
  Ref<TavrelLua> listener;
};
