// Scripts of our own on a real song screen restarting or leaving the song.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Sound.h"
#include "source/Conductor.h"
#include "source/PlayState.h"
#include "source/StartScreenState.h"
#include "source/TavrelLua.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/SongEventsEnv.h"

namespace {

using bt_test::keyEvent;

class TavrelLuaGameTest : public SongEventsEnv {
 protected:
  // A script the song screen loads with its global scripts.
  Ref<TavrelLua> songWithScript(const std::string& source, const std::string& song = "first-light") {
    writeMod("scripts/game.lua", source);
    open(song);
    for (const Ref<TavrelLua>& host : screen->luaArray)
      if (host->get_scriptName() == "mods/scripts/game.lua") return host;
    ADD_FAILURE() << "the song screen did not load the script";
    return TavrelLua::create("mods/scripts/game.lua");
  }
  // Runs frames until the countdown has started (the song screen accepts
  // pausing and its camera has its targets).
  void untilCountdown() {
    for (int i = 0; i < 200 && !screen->startedCountdown; ++i) frame();
    ASSERT_TRUE(screen->startedCountdown);
  }
  static std::string text(const Dynamic& v) { return v.toString(); }
  static Dynamic call(TavrelLua& host, const char* function, const Dynamic& argument) {
    const std::vector<Dynamic> args{argument};
    return host.call(function, args);
  }
};

// ---- restarting and leaving the song

TEST_F(TavrelLuaGameTest, RestartingTheSongOpensAFreshSongScreen) {
  auto host = songWithScript("function restart() restartSong(true) end");
  untilCountdown();
  screen->songScore = 500;
  host->call("restart");
  EXPECT_FALSE(screen->persistentUpdate);
  Ref<PlayState> old = screen;
  for (int i = 0; i < 60 && FlxG::get_state() == old.get(); ++i) frame();
  auto* fresh = dynamic_cast<PlayState*>(FlxG::get_state());
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old.get());
  EXPECT_EQ(PlayState::instance, fresh);
  EXPECT_EQ(fresh->songScore, 0);
}

TEST_F(TavrelLuaGameTest, LeavingTheSongGoesToTheMenuWithItsMusicAtOnce) {
  auto host = songWithScript("function leave() exitSong(true) end");
  untilCountdown();
  PlayState::isStoryMode = false;
  PlayState::chartingMode = true;
  PlayState::changedDifficulty = true;
  host->call("leave");
  EXPECT_TRUE(screen->transitioning);
  EXPECT_FALSE(PlayState::chartingMode);
  EXPECT_FALSE(PlayState::changedDifficulty);
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
  EXPECT_EQ(FlxG::sound->music->_sound, Paths::music("ombrivo")) << "the menu music starts during the switch";
  for (int i = 0; i < 60 && FlxG::get_state() == screen.get(); ++i) frame();
  EXPECT_NE(dynamic_cast<StartScreenState*>(FlxG::get_state()), nullptr);
}

}  // namespace
