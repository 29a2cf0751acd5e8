// The script events of a real song screen, heard by a script of our own that
// the screen loads with its global scripts: events' names, arguments and
// moments while a song is played by real key events, and the answers that
// cancel the game's own action (the countdown, pausing, the rating, a game
// over and the song's end).

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSubState.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/data/Highscore.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/GameOverSubstate.h"
#include "source/play/overlays/PauseSubState.h"
#include "source/script/TavrelLua.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/SongEventsEnv.h"

namespace {

using bt_test::keyEvent;

// Writes down every event it hears as "name(arg,arg)" in order, except the
// per-frame events, whose arguments it checks itself and counts. Once the test has given it `heard`, entries go to the test at
// once, so they outlive the script.
const char* const kEventsRecorder = R"(
  log = {}
  local function note(name, ...)
    local parts = {}
    for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
    local entry = name .. '(' .. table.concat(parts, ',') .. ')'
    if heard then heard(entry) else log[#log + 1] = entry end
  end
  for _, name in ipairs({'onCreate', 'onCreatePost', 'onStartCountdown', 'onCountdownTick', 'onSongStart',
                         'onMoveCamera', 'onEvent', 'goodNoteHit', 'opponentNoteHit', 'noteMiss', 'noteMissPress',
                         'onKeyPress', 'onKeyRelease', 'onPause', 'onResume', 'onRecalculateRating', 'onGameOver',
                         'onGameOverStart', 'onGameOverConfirm', 'onEndSong', 'onDestroy'}) do
    _G[name] = function(...) note(name, ...) end
  end
  function onCountdownStarted()
    note('onCountdownStarted', startedCountdown, defaultPlayerStrumX0 ~= 0 and defaultOpponentStrumY3 ~= 0)
  end
  function onSongStart() note('onSongStart', songLength > 0) end
  updates, updatePosts, badElapsed = 0, 0, 0
  function onUpdate(elapsed) updates = updates + 1 lastElapsed = elapsed if not (elapsed > 0) then badElapsed = badElapsed + 1 end end
  function onUpdatePost(elapsed) updatePosts = updatePosts + 1 end
  function take() local l = log log = {} return l end
  function get(name) return _G[name] end
  function counts() return updates .. ' ' .. updatePosts .. ' ' .. badElapsed end
)";

class TavrelLuaEventsTest : public SongEventsEnv {
 protected:
  void TearDown() override {
    ClientPrefs::ghostTapping = ghostTapping;
    SongEventsEnv::TearDown();
  }
  // Opens `song` with `source` as a global script and gives back its host;
  // from then on what it writes down comes to `heard`.
  // The chart keeps its files; a song called by its chart's file name has a
  // loading card, under which no countdown ticks, so it is named otherwise.
  Ref<TavrelLua> openWith(const std::string& source, const std::string& song = "first-light",
                          const std::string& name = "First Light") {
    writeMod("scripts/events.lua", source);
    ChartData data = chart(song);
    data.song = name;
    open(data);
    Ref<TavrelLua> found;
    for (const Ref<TavrelLua>& host : screen->luaArray)
      if (host->get_scriptName() == "mods/scripts/events.lua") found = host;
    if (!found) {
      ADD_FAILURE() << "the song screen did not load the script";
      return TavrelLua::create("mods/scripts/events.lua");
    }
    const Dynamic early = found->call("take");
    for (int32_t i = 0; i < early.length(); ++i) heard.push_back(early.at(i).toString());
    TavrelLuaCallbacks::addTo(found->get_lua(), "heard", [this](TavrelLua&, Args args) {
      heard.push_back(args.empty() ? std::string() : args[0].toString());
      return Dynamic();
    });
    return found;
  }
  // The events written down since the last look.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(heard);
    return out;
  }
  static Dynamic global(TavrelLua& host, const char* name) {
    const std::vector<Dynamic> args{Dynamic(name)};
    return host.call("get", args);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void framesUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit && !done(); ++i) frame();
    ASSERT_TRUE(done());
  }
  void untilCountdown() { framesUntil([&] { return screen->startedCountdown; }, 300); }
  void key(bool down, SDL_Scancode code) { push({keyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, code)}); }
  static ptrdiff_t position(const std::vector<std::string>& log, const std::string& entry) {
    auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : it - log.begin();
  }

  bool ghostTapping = ClientPrefs::ghostTapping;
  std::vector<std::string> heard;
};

// The song's clock follows the instrumental, which here plays on no sound
// device: what is checked is what does not need the song to move on.
TEST_F(TavrelLuaEventsTest, TheSongsEventsArriveWithTheirArgumentsAtTheirMoments) {
  ClientPrefs::ghostTapping = false;
  auto host = openWith(kEventsRecorder);

  // Creation: the script's own onCreate first, then the countdown is asked
  // for and the rating computed once, and onCreatePost ends it.
  std::vector<std::string> log = take();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "onCreate()");
  const ptrdiff_t asked = position(log, "onStartCountdown()");
  const ptrdiff_t rated = position(log, "onRecalculateRating()");
  const ptrdiff_t created = position(log, "onCreatePost()");
  EXPECT_GT(asked, 0);
  EXPECT_GT(rated, 0);
  EXPECT_GT(created, asked);
  // The engine's version, without the white space around it.
  EXPECT_EQ(global(*host, "version"), Dynamic(std::string("0.2.7h")));
  EXPECT_GT(created, rated);

  // The countdown: started with its receptors placed, then one tick a beat
  // from 0, then the song starts with its length known.
  framesUntil([&] { return screen->startedCountdown && !screen->startingSong; });
  const std::vector<std::string> atCreation = log;
  log = take();
  log.insert(log.begin(), atCreation.begin(), atCreation.end());
  std::vector<std::string> intro;
  for (const std::string& entry : log)
    if (entry.rfind("onCountdown", 0) == 0 || entry.rfind("onSongStart", 0) == 0) intro.push_back(entry);
  EXPECT_EQ(intro, (std::vector<std::string>{"onCountdownStarted(true,true)", "onCountdownTick(0)",
                                             "onCountdownTick(1)", "onCountdownTick(2)", "onCountdownTick(3)",
                                             "onCountdownTick(4)", "onSongStart(true)"}));

  // A lane key with no note near, ghost tapping off: the press is a miss
  // press, then the press and the release are told.
  key(true, SDL_SCANCODE_DOWN);
  frame();
  key(false, SDL_SCANCODE_DOWN);
  frame();
  log = take();
  const ptrdiff_t missPress = position(log, "noteMissPress(1)");
  const ptrdiff_t pressed = position(log, "onKeyPress(1)");
  const ptrdiff_t released = position(log, "onKeyRelease(1)");
  EXPECT_NE(missPress, -1) << ::testing::PrintToString(log);
  EXPECT_GT(pressed, missPress);
  EXPECT_GT(released, pressed);

  // Pausing and resuming.
  key(true, SDL_SCANCODE_RETURN);
  frame();
  key(false, SDL_SCANCODE_RETURN);
  ASSERT_NE(dynamic_cast<PauseSubState*>(screen->subState.get()), nullptr);
  frames(3);
  key(true, SDL_SCANCODE_RETURN);
  frame();
  key(false, SDL_SCANCODE_RETURN);
  frames(2);
  log = take();
  EXPECT_NE(position(log, "onPause()"), -1);
  EXPECT_GT(position(log, "onResume()"), position(log, "onPause()"));

  // Every frame had its update before and after, with the frame's length.
  int updates = 0, updatePosts = 0, badElapsed = -1;
  ASSERT_EQ(std::sscanf(host->call("counts").toString().c_str(), "%d %d %d", &updates, &updatePosts, &badElapsed), 3);
  EXPECT_GT(updates, 0);
  EXPECT_EQ(updates, updatePosts);
  EXPECT_EQ(badElapsed, 0);
  frame();
  EXPECT_EQ(global(*host, "lastElapsed"), Dynamic(FlxG::elapsed)) << "the frame's elapsed time";

  // Death: the check finds no health, the game-over screen opens, and
  // leaving it to retry is told as such.
  screen->health = 0;
  frames(2);
  log = take();
  const ptrdiff_t over = position(log, "onGameOver()");
  EXPECT_NE(over, -1);
  EXPECT_GT(position(log, "onGameOverStart()"), over);
  EXPECT_EQ(global(*host, "inGameOver"), Dynamic(true));
  ASSERT_NE(dynamic_cast<GameOverSubstate*>(screen->subState.get()), nullptr);
  frames(3);
  key(true, SDL_SCANCODE_RETURN);
  frame();
  key(false, SDL_SCANCODE_RETURN);
  frames(2);
  log = take();
  EXPECT_NE(position(log, "onGameOverConfirm(true)"), -1) << ::testing::PrintToString(log);

  // The retry replaces the song screen: its scripts hear onDestroy, then
  // they are stopped.
  framesUntil([&] { return !host->hasState(); }, 600);
  EXPECT_EQ(take(), (std::vector<std::string>{"onDestroy()"}));
}

// Each answer the game tests cancels its own action, and only Function_Stop
// does: with Function_Continue the action goes ahead. The song is not one of
// the first week, whose end the content's own script takes over.
TEST_F(TavrelLuaEventsTest, FunctionStopCancelsTheCountdownPausingTheRatingAGameOverAndTheSongsEnd) {
  struct Case {
    const char* event;
    std::function<void()> act;
    std::function<bool()> happened;
  };
  const std::vector<Case> cases = {
      {"onStartCountdown", [this] { frames(30); },
       [this] { return screen->startedCountdown; }},
      {"onPause",
       [this] {
         untilCountdown();
         key(true, SDL_SCANCODE_RETURN);
         frame();
         key(false, SDL_SCANCODE_RETURN);
       },
       [this] { return dynamic_cast<PauseSubState*>(screen->subState.get()) != nullptr; }},
      {"onRecalculateRating",
       [this] {
         screen->runScore.ratingName = "before";
         screen->runScore.totalPlayed = 4;
         screen->runScore.totalNotesHit = 3;
         screen->RecalculateRating();
       },
       [this] { return screen->runScore.ratingName != "before" && screen->runScore.ratingPercent == 0.75; }},
      {"onGameOver",
       [this] {
         untilCountdown();
         screen->health = 0;
         frames(2);
       },
       [this] {
         return screen->isDead || dynamic_cast<GameOverSubstate*>(screen->subState.get()) != nullptr;
       }},
      {"onEndSong",
       [this] {
         untilCountdown();
         Highscore::resetSong("cloudline", PlayState::storyDifficulty);
         screen->startingSong = false;
         screen->runScore.songScore = 4321;
         screen->endSong();
         frames(2);
       },
       [this] {
         return screen->transitioning && Highscore::getScore("cloudline", PlayState::storyDifficulty) == 4321;
       }},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"Function_Stop", "Function_Continue"}) {
      SCOPED_TRACE(std::string(c.event) + " answered " + answer);
      openWith("function " + std::string(c.event) + "() return " + answer + " end", "cloudline", "Cloudline");
      c.act();
      EXPECT_EQ(c.happened(), std::string(answer) == "Function_Continue");
      screen = nullptr;
      listener = nullptr;
    }
  }
}

}  // namespace
