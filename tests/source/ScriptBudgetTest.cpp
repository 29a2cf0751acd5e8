// The song's scripts together on the scripts' clock of work: many scripts
// each light enough alone, a script adding copies of another past the bound
// on how many run, heavy top levels in the frame the song loads in, new
// names one after another, bursts, and the box of a script that does not
// load. The scripts that take most are stopped and named on the song's
// debug list, the bounds refuse with one line, a stopped script is not
// added again, and the song goes on. Time is the work the scripts do (1 µs
// an instruction), so which bound stops a script is the same on any
// machine.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "source/core/Conductor.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/PlayState.h"
#include "platform/Window.h"
#include "source/script/ScriptBudget.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/ScriptWorkClock.h"
#include "tests/source/SongEventsEnv.h"

namespace {

class ScriptBudgetTest : public SongEventsEnv {
 protected:
  void SetUp() override {
    SongEventsEnv::SetUp();
    workClock.emplace(1000);
  }
  void TearDown() override {
    platform::Window::showMessageBox = nullptr;
    SongEventsEnv::TearDown();
    workClock.reset();
  }
  // The song's hosts of `path`: all of them, and those still running.
  int hosts(const std::string& path, bool running) {
    int n = 0;
    for (const Ref<TavrelLua>& host : screen->luaArray)
      if (host && host->get_scriptName() == path && (!running || host->hasState())) ++n;
    return n;
  }
  int running() {
    int n = 0;
    for (const Ref<TavrelLua>& host : screen->luaArray) n += host && host->hasState();
    return n;
  }
  // Lua that takes `ms` milliseconds of the scripts' clock (two
  // instructions a turn).
  static std::string busy(int ms) {
    return "local x = 0 for i = 1, " + std::to_string(ms * 500) + " do x = x + i end";
  }
  // How many times a script of `prefix` loaded.
  int loadCount(const std::string& prefix) { return traces.count("Lua file loaded succesfully:" + prefix); }
  std::optional<ScriptWorkClock> workClock;
  TraceCapture traces;
};

TEST_F(ScriptBudgetTest, ScriptsTogetherOverTheFrameTimeAreStoppedAndTheSongGoesOn) {
  // Eight scripts of 25 ms a frame each: within what one script alone may
  // take, far over what they may take together.
  for (int i = 1; i <= 8; ++i)
    writeMod("scripts/busy" + std::to_string(i) + ".lua", "function onUpdate() " + busy(25) + " end\n");
  // Twenty top levels of 0.1 s each, all in the frame the song loads in.
  for (int i = 10; i < 30; ++i)
    writeMod("scripts/heavy" + std::to_string(i) + ".lua", busy(100));
  // A script that adds a copy of another a hundred and fifty times in its
  // third frame, and tries once more later.
  writeMod("extra/copied.lua", "function onUpdate() " + busy(3) + " end\n");
  writeMod("scripts/copier.lua", R"(
    frames = 0
    function onUpdate()
      frames = frames + 1
      if frames == 3 then for i = 1, 150 do addLuaScript('extra/copied', true) end end
      if frames == 60 then addLuaScript('extra/copied', true) end
    end
  )");
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());

  // The top levels: the budget stopped them once the load frame had run a
  // second past the frame's time; those started later stopped at once.
  int heavyStopped = 0;
  for (int i = 10; i < 30; ++i) {
    const std::string path = "mods/scripts/heavy" + std::to_string(i) + ".lua";
    if (hosts(path, true) == 0) ++heavyStopped;
  }
  EXPECT_GE(heavyStopped, 5) << "2 s of top levels in one frame";
  EXPECT_GE(shown("heavy"), heavyStopped > 0 ? 1 : 0);
  EXPECT_TRUE(traces.mentions("stopped: the song's scripts have taken"));

  const double songStart = Conductor::songPosition;
  for (int i = 0; i < 3; ++i) frame();
  // The copies: as many as the bound leaves room for, refused past it with
  // one line.
  EXPECT_LE(running(), ScriptBudget::kMaxScripts);
  const int copies = traces.count("Lua file loaded succesfully:mods/extra/copied.lua");
  EXPECT_GE(copies, 10);
  EXPECT_LE(copies, ScriptBudget::kMaxScripts - 1) << "the copier runs too";
  EXPECT_EQ(shown("no more are started"), 1);
  EXPECT_EQ(traces.count("no more are started"), 1);

  for (int i = 0; i < 60; ++i) frame();
  // The busy scripts and the copies, each alone light, took most together:
  // stopped, named once each (every copy in one line), not added again.
  for (int i = 1; i <= 8; ++i) {
    const std::string path = "mods/scripts/busy" + std::to_string(i) + ".lua";
    SCOPED_TRACE(path);
    EXPECT_EQ(hosts(path, true), 0);
    EXPECT_EQ(shown(path + ": stopped: the song's scripts took more than"), 1);
  }
  EXPECT_EQ(hosts("mods/extra/copied.lua", true), 0);
  EXPECT_EQ(shown("mods/extra/copied.lua: stopped"), 1);
  EXPECT_EQ(shown("mods/extra/copied.lua: not started again"), 1);
  EXPECT_EQ(hosts("mods/scripts/copier.lua", true), 1) << "the light script runs on";

  // The song goes on: its scripts still hear it, and its clock moves.
  EXPECT_EQ(FlxG::get_state(), screen.get());
  EXPECT_TRUE(listener->hasState());
  fire("Hey!", "bf", "0.5");
  EXPECT_NE(heard().find("Hey!|bf|0.5;"), std::string::npos);
  EXPECT_GT(Conductor::songPosition, songStart);
}

// A script added again and again that cannot run: one that does not load,
// a folder or a pipe under a script's name, and one stopped for its own
// bounds asked for by other spellings and through a symbolic and a hard
// link. Each is tried
// once, says why once, shows at most one box, and leaves nothing behind in
// the song's list.
TEST_F(ScriptBudgetTest, AScriptThatCannotRunIsNotTriedAgainByAnyName) {
  TavrelLua::instructionBudget = 1'000'000;
  writeMod("extra/broken.lua", "function onCreate( end\n");
  writeMod("extra/runaway.lua", "while true do end\n");
  std::filesystem::create_directories(modsRoot / "extra" / "folder.lua");
  std::vector<std::string> names = {"extra/broken", "extra/folder", "extra/runaway", "extra/./runaway",
                                    "extra//runaway"};
  std::error_code ec;
  std::filesystem::create_symlink("runaway.lua", modsRoot / "extra" / "alias.lua", ec);
  if (!ec) names.push_back("extra/alias");
  std::filesystem::create_hard_link(modsRoot / "extra" / "runaway.lua", modsRoot / "extra" / "hardlink.lua", ec);
  if (!ec) names.push_back("extra/hardlink");
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((modsRoot / "extra" / "pipe.lua").c_str(), 0600), 0);
  names.push_back("extra/pipe");
#endif
  std::string adds;
  for (const std::string& name : names) adds += "addLuaScript('" + name + "', true) ";
  writeMod("scripts/adder.lua", "function onUpdate() for i = 1, 20 do " + adds + "end end\n");
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());
  const size_t listed = screen->luaArray.size();
  for (int i = 0; i < 5; ++i) frame();

  EXPECT_EQ(screen->luaArray.size(), listed) << "no host is kept for a script that does not run";
  EXPECT_EQ(traces.count("Error on .LUA script!: "), 1) << "one box for the song";
  EXPECT_EQ(traces.count("extra/runaway.lua: stopped"), 1);
  EXPECT_EQ(traces.count("extra/alias.lua: stopped"), 0) << "a link to the stopped script is that script";
  EXPECT_EQ(traces.count("extra/hardlink.lua: stopped"), 0) << "a hard link to it too";
  EXPECT_EQ(shown("mods/extra/broken.lua: not started again: it did not load"), 1);
  EXPECT_EQ(shown("runaway.lua: not started again: it was stopped"), 1);
  EXPECT_EQ(hosts("mods/scripts/adder.lua", true), 1);
  EXPECT_TRUE(listener->hasState());
}

// A script that adds a heavy one and takes it out again in every frame, and
// at last takes itself out: the time of the copies taken out is still the
// heavy script's, which is stopped and not added again, and nothing is left
// running of either.
TEST_F(ScriptBudgetTest, ScriptsTakenOutWhileTheyAreCountedStillCount) {
  writeMod("extra/heavytop.lua", busy(60));
  writeMod("scripts/churn.lua", R"(
    frames = 0
    function onUpdate()
      frames = frames + 1
      addLuaScript('extra/heavytop', true)
      removeLuaScript('extra/heavytop')
      if frames == 45 then removeLuaScript('scripts/churn') end
    end
  )");
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());
  for (int i = 0; i < 50; ++i) frame();

  EXPECT_EQ(shown("mods/extra/heavytop.lua: stopped: the song's scripts took more than"), 1);
  EXPECT_EQ(shown("mods/extra/heavytop.lua: not started again"), 1);
  const int loads = traces.count("Lua file loaded succesfully:mods/extra/heavytop.lua");
  EXPECT_GE(loads, 2) << "one slow frame alone stops nothing";
  EXPECT_LE(loads, 40) << "about 40 ms a frame over, a second of it in all";
  EXPECT_EQ(hosts("mods/extra/heavytop.lua", false), 0);
  EXPECT_EQ(hosts("mods/scripts/churn.lua", false), 0) << "it took itself out";
  EXPECT_TRUE(listener->hasState());
  fire("Hey!", "bf", "0.5");
  EXPECT_NE(heard().find("Hey!|bf|0.5;"), std::string::npos);
}

// A mod that starts one heavy script after another, each a new file: the
// first is given the whole grace, the later ones less and less, so six of
// them do not cost six seconds of slow frames.
TEST_F(ScriptBudgetTest, EachNewHeavyScriptIsGivenLessGraceThanTheOneBefore) {
  constexpr int kHeavy = 6;
  for (int k = 1; k <= kHeavy; ++k)
    writeMod("extra/relay" + std::to_string(k) + ".lua", "function onUpdate() " + busy(90) + " end\n");
  writeMod("scripts/relay.lua", R"(
    frames = 0
    next = 0
    function onUpdate()
      frames = frames + 1
      if frames % 20 == 2 and next < )" + std::to_string(kHeavy) + R"( then
        next = next + 1
        addLuaScript('extra/relay' .. next)
      end
    end
  )");
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());
  // The frames each heavy script ran in.
  std::vector<int> ran(kHeavy + 1, 0);
  for (int i = 0; i < 20 * kHeavy + 20; ++i) {
    frame();
    for (int k = 1; k <= kHeavy; ++k) ran[k] += hosts("mods/extra/relay" + std::to_string(k) + ".lua", true);
  }
  for (int k = 1; k <= kHeavy; ++k) {
    const std::string path = "mods/extra/relay" + std::to_string(k) + ".lua";
    SCOPED_TRACE(path);
    EXPECT_EQ(hosts(path, true), 0);
    EXPECT_EQ(shown(path + ": stopped: the song's scripts took more than"), 1);
    EXPECT_GE(ran[k], 1);
  }
  // 70 ms a frame over (under the time that makes a frame one held up):
  // the first runs some fifteen frames, and once the grace is down to its
  // least the last ones one or two.
  EXPECT_GE(ran[1], 4) << "the first heavy script is given the whole grace";
  for (int k = kHeavy - 1; k <= kHeavy; ++k) EXPECT_LE(ran[k], 3) << "relay" << k;
  EXPECT_EQ(hosts("mods/scripts/relay.lua", true), 1) << "the light script runs on";
  EXPECT_EQ(FlxG::get_state(), screen.get());
}

// A light script adding a new file in every frame and taking it out again,
// more files than a song starts in all: past the bound the song starts no
// new name, with one line, and those it started still start.
TEST_F(ScriptBudgetTest, ASongStartsABoundedNumberOfScriptsInAll) {
  constexpr int kLight = ScriptBudget::kMaxNames + 20;
  for (int i = 1; i <= kLight; ++i) writeMod("extra/light" + std::to_string(i) + ".lua", "x = 1\n");
  writeMod("scripts/adder.lua", R"(
    frames = 0
    function onUpdate()
      frames = frames + 1
      local light = frames <= )" + std::to_string(kLight) + R"( and frames or 1
      addLuaScript('extra/light' .. light, true)
      removeLuaScript('extra/light' .. light)
    end
  )");
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());
  for (int i = 0; i < kLight + 10; ++i) frame();
  int light = 0;
  for (int i = 1; i <= kLight; ++i) light += traces.mentions("succesfully:mods/extra/light" + std::to_string(i) + ".lua");
  EXPECT_LE(light, ScriptBudget::kMaxNames - 2) << "the song's own scripts are among the names";
  EXPECT_GE(light, ScriptBudget::kMaxNames - 10);
  EXPECT_EQ(shown("scripts, the most it may; no new ones are started"), 1);
  EXPECT_EQ(traces.count("no new ones are started"), 1);
  EXPECT_GE(traces.count("Lua file loaded succesfully:mods/extra/light1.lua"), 3)
      << "a name the song started starts again";
  EXPECT_TRUE(listener->hasState());
}

// One adding a new heavy file (45 ms a frame) in every frame: each is
// stopped in turn, but each new one would be given the grace afresh. Once
// the song's scripts have taken the most they may past their time, all
// frames together, no new one starts; the light script runs on.
TEST_F(ScriptBudgetTest, ASongStartsNoNewScriptOnceItsScriptsHaveHeldItUpTheMostTheyMay) {
  constexpr int kHeavy = 150;
  for (int i = 1; i <= kHeavy; ++i)
    writeMod("extra/heavy" + std::to_string(i) + ".lua", "function onUpdate() " + busy(45) + " end\n");
  writeMod("scripts/adder.lua", R"(
    frames = 0
    function onUpdate()
      frames = frames + 1
      if frames <= )" + std::to_string(kHeavy) + R"( then addLuaScript('extra/heavy' .. frames, true) end
    end
  )");
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());
  for (int i = 0; i < kHeavy + 30; ++i) frame();
  const int heavy = loadCount("mods/extra/heavy");
  RecordProperty("heavyStarted", heavy);
  // Some 25 to 100 ms past the frame's time in each frame, 5 s in all.
  EXPECT_LE(heavy, 5'000 / 25) << "the most it may past its time";
  EXPECT_LT(heavy, kHeavy);
  EXPECT_GE(heavy, 5'000 / 100);
  EXPECT_EQ(shown("s more than their time of its frames; no new ones are started"), 1);
  EXPECT_EQ(traces.count("no new ones are started"), 1);
  int running = 0;
  for (int i = 1; i <= kHeavy; ++i) running += hosts("mods/extra/heavy" + std::to_string(i) + ".lua", true);
  EXPECT_EQ(running, 0);
  EXPECT_EQ(hosts("mods/scripts/adder.lua", true), 1) << "the light script runs on";
  EXPECT_TRUE(listener->hasState());
}

// A script that does nothing but take 0.4 s in every 26th frame: light on
// the whole (some 15 ms a frame), but the song stops each time. It is
// stopped at its third such frame; one that does it twice only, and one
// that does it as often but under what makes a frame held up, run on.
TEST_F(ScriptBudgetTest, AScriptThatHoldsFramesUpAgainAndAgainIsStopped) {
  struct Case {
    const char* name;
    const char* when;
    int ms;
    bool stopped;
  };
  const std::vector<Case> cases = {
      {"bursts", "frames % 26 == 0", 400, true},
      {"twice", "frames == 20 or frames == 46", 300, false},
      {"underTheBound", "frames % 26 == 13", 90, false},
  };
  for (const Case& c : cases)
    writeMod("scripts/" + std::string(c.name) + ".lua", std::string("frames = 0\nfunction onUpdate() frames = frames + 1 if ") +
                                                             c.when + " then " + busy(c.ms) + " end end\n");
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());
  for (int i = 0; i < 3 * 26 + 10; ++i) frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "mods/scripts/" + std::string(c.name) + ".lua";
    EXPECT_EQ(hosts(path, true), c.stopped ? 0 : 1);
    EXPECT_EQ(shown(path + ": stopped: it held the song up for more than 100 ms in 3 frames"), c.stopped ? 1 : 0);
    EXPECT_EQ(traces.count(path + ": stopped"), c.stopped ? 1 : 0);
  }
  EXPECT_TRUE(listener->hasState());
}

// A script that adds one that does not load: the box comes up, is held up
// for 30 s, and Return is pressed on it. The box's time is no script's and
// the key was the box's: nothing is stopped, and the song is not paused
// when the box has gone.
TEST_F(ScriptBudgetTest, AnErrorBoxsTimeAndKeysAreNoScripts) {
  writeMod("extra/syntax.lua", "function onCreate( end\n");
  writeMod("scripts/adder.lua", R"(
    frames = 0
    function onUpdate()
      frames = frames + 1
)" + busy(5) + R"(
      if frames == 3 then addLuaScript('extra/syntax') end
)" + busy(5) + R"(
    end
  )");
  static int boxes = 0;
  boxes = 0;
  platform::Window::showMessageBox = [](std::string_view, std::string_view) {
    ++boxes;
    SDL_Event press = bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    SDL_PushEvent(&press);
    ScriptWorkClock::advance(30'000'000);
  };
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());
  for (int i = 0; i < 10; ++i) {
    frame();
    app->pumpEvents();
  }
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(traces.mentions("Error on .LUA script! mods/extra/syntax.lua"));
  EXPECT_FALSE(traces.mentions(": stopped")) << "the box's 30 s are no script's";
  EXPECT_EQ(shown("stopped"), 0);
  EXPECT_EQ(hosts("mods/scripts/adder.lua", true), 1);
  EXPECT_FALSE(screen->paused) << "Return on the box was the box's";
  EXPECT_EQ(FlxG::get_state(), screen.get());
  EXPECT_TRUE(listener->hasState());
}

}  // namespace
