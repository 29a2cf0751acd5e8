// The song's scripts together on the real clock: many scripts each light
// enough alone, a script adding copies of another past the bound on how many
// run, and heavy top levels in the frame the song loads in. The scripts that
// take most are stopped and named on the song's debug list, the count bound
// refuses with one line, a stopped script is not added again, and the song
// goes on.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "source/core/Conductor.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/PlayState.h"
#include "source/script/ScriptBudget.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongEventsEnv.h"

namespace {

class ScriptBudgetTest : public SongEventsEnv {
 protected:
  void TearDown() override {
    SongEventsEnv::TearDown();
    TavrelLua::initClass();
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
  // Lua that runs for `seconds` of the process's time (the song sets a
  // global of its own named "os" once the top level has run).
  static std::string busy(const char* seconds) {
    return std::string("local t = clock() while clock() - t < ") + seconds + " do end";
  }
  static constexpr const char* kClock = "local clock = os.clock\n";
  TraceCapture traces;
};

TEST_F(ScriptBudgetTest, ScriptsTogetherOverTheFrameTimeAreStoppedAndTheSongGoesOn) {
  // Eight scripts of 25 ms a frame each: within what one script alone may
  // take, far over what they may take together.
  for (int i = 1; i <= 8; ++i)
    writeMod("scripts/busy" + std::to_string(i) + ".lua", kClock + ("function onUpdate() " + busy("0.025") + " end\n"));
  // Twenty top levels of 0.1 s each, all in the frame the song loads in.
  for (int i = 10; i < 30; ++i)
    writeMod("scripts/heavy" + std::to_string(i) + ".lua", kClock + busy("0.1"));
  // A script that adds a copy of another a hundred and fifty times in its
  // third frame, and tries once more later.
  writeMod("extra/copied.lua", kClock + ("function onUpdate() " + busy("0.003") + " end\n"));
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
// bounds asked for by other spellings and through a link. Each is tried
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
  writeMod("extra/heavytop.lua", kClock + busy("0.06"));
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
    writeMod("extra/relay" + std::to_string(k) + ".lua", kClock + ("function onUpdate() " + busy("0.12") + " end\n"));
  writeMod("scripts/relay.lua", R"(
    frames = 0
    next = 0
    function onUpdate()
      frames = frames + 1
      if frames % 14 == 2 and next < )" + std::to_string(kHeavy) + R"( then
        next = next + 1
        addLuaScript('extra/relay' .. next)
      end
    end
  )");
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());
  // The frames each heavy script ran in.
  std::vector<int> ran(kHeavy + 1, 0);
  for (int i = 0; i < 14 * kHeavy + 20; ++i) {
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
  // About 100 ms a frame over: the first runs some ten frames, and once the
  // grace is down to its least the last ones one or two.
  EXPECT_GE(ran[1], 4) << "the first heavy script is given the whole grace";
  for (int k = kHeavy - 1; k <= kHeavy; ++k) EXPECT_LE(ran[k], 3) << "relay" << k;
  EXPECT_EQ(hosts("mods/scripts/relay.lua", true), 1) << "the light script runs on";
  EXPECT_EQ(FlxG::get_state(), screen.get());
}

}  // namespace
