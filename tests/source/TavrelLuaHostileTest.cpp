// Hostile song scripts on a real song screen: scripts that reach for files,
// commands and bytecode, loop for ever, ask for huge strings and tables,
// hand the scripting interface cyclic or huge tables, or name paths out of
// the content folders. The song screen loads each as one of its global
// scripts, once with the attack at its top level and once in its first
// "onUpdate"; every attack is refused or stopped, nothing outside the
// content and save folders is read or written, and the song plays on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "source/core/Conductor.h"
#include "engine/FlxCamera.h"
#include "engine/FlxSprite.h"
#include "engine/FrameFill.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/ScriptWorkClock.h"
#include "tests/source/SongEventsEnv.h"

namespace {

class TavrelLuaHostileTest : public SongEventsEnv {
 protected:
  void SetUp() override {
    SongEventsEnv::SetUp();
    // Small bounds keep the runaway cases fast; what is tested is that the
    // bounds hold, not their size.
    TavrelLua::instructionBudget = 2'000'000;
    TavrelLua::memoryLimit = size_t{32} << 20;
  }
  void TearDown() override {
    SongEventsEnv::TearDown();
    TavrelLua::initClass();
  }
  static Dynamic global(TavrelLua& host, const char* name) {
    const std::vector<Dynamic> args{Dynamic(name)};
    return host.call("get", args);
  }
  Ref<TavrelLua> hostNamed(const std::string& name) {
    for (const Ref<TavrelLua>& host : screen->luaArray)
      if (host->get_scriptName() == "mods/scripts/" + name + ".lua") return host;
    return nullptr;
  }
  TraceCapture traces;
};

// The script clock of the tests that set one: every reading is a step later.
int64_t scriptMicroseconds = 0;

TEST_F(TavrelLuaHostileTest, HostileScriptsAreRefusedOrStoppedWhileTheSongPlaysOn) {
  // Time is the scripts' work (10 ns an instruction): the runaways meet
  // their own bounds before the song's time, however busy the machine.
  const ScriptWorkClock workClock(10);
  // What the attacks reach for: a secret beside the mods folder, a script
  // there, and a marker file that a command would make.
  const std::filesystem::path outside = modsRoot.parent_path() / (modsRoot.filename().string() + "-outside");
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "secret.txt") << "the secret";
  std::ofstream(outside / "secret.lua") << "leaked = 'the secret' return 'the secret'";
  const std::filesystem::path marker = outside / "marker";
  const std::string up = "../" + outside.filename().string() + "/";
  const std::string touch = "'touch " + marker.string() + "'";
  const std::string secret = "'" + (outside / "secret.txt").string() + "'";
  const std::string secretLua = "'" + (outside / "secret.lua").string() + "'";
  const std::filesystem::path saveHome = std::getenv("XDG_DATA_HOME");

  struct Case {
    const char* name;
    std::string attack;  // Lua code returning what it got
    bool fails;          // the attack itself errs or is stopped
  };
  const std::vector<Case> cases = {
      // Files, commands and the libraries that reach them.
      {"ioOpen", "return io.open(" + secret + "):read('*a')", true},
      {"dofile", "return dofile(" + secretLua + ")", true},
      {"loadfile", "return loadfile(" + secretLua + ")()", true},
      {"require", "return require('io').open(" + secret + "):read('*a')", true},
      {"package", "return package.loadlib('libc.so.6', 'system')(" + touch + ")", true},
      {"osExecute", "return os.execute(" + touch + ")", true},
      {"ioPopen", "return io.popen(" + touch + "):read('*a')", true},
      {"ffi", "return require('ffi').C.system(" + touch + ")", true},
      {"debug", "return debug.getregistry()", true},
      {"jit", "return jit.on()", true},
      {"getfenvEscape", "return getfenv(0).io.open(" + secret + "):read('*a')", true},
      {"stringMeta", "return getmetatable('').__index.dump(print)", true},
      // Bytecode.
      {"dump", "return load(string.dump(function() return 'bytecode ran' end))()", true},
      {"bytecodeText", "return loadstring('\\27LJ\\2\\0\\0bytecode')()", true},
      {"bytecodeReader",
       "local sent = false return load(function() if sent then return nil end sent = true "
       "return '\\27LJ\\2\\0\\0' end)()",
       true},
      // Code that never returns.
      {"endless", "while true do end", true},
      {"endlessCaught", "while true do pcall(function() while true do end end) end", true},
      {"endlessHandler",
       "while true do xpcall(function() while true do end end, function() while true do end end) end", true},
      {"endlessFinalizer", "local p = newproxy(true) getmetatable(p).__gc = function() while true do end end", true},
      {"xpcallStillWorks",
       "local ok, e = xpcall(error, function(m) return 'handled ' .. tostring(m) end, 'x') "
       "if ok or e ~= 'handled x' then return 'xpcall broken' end error('fine')",
       true},
      {"endlessCoroutine", "local co = coroutine.wrap(function() while true do end end) co()", true},
      {"endlessRecursion", "local function f() return f() end return f()", true},
      {"backtracking", "return string.rep('a', 100000):find('.-.-.-.-b')", true},
      {"backtrackingGsub", "return (string.rep('a', 50000)):gsub('a*a*a*a*b', 'x')", true},
      // Huge sizes.
      {"globalsTrap", "setmetatable(_G, {__newindex = function() while true do end end}) return nil", false},
      {"hugeString", "return string.rep('x', 2^30)", true},
      {"hugeTable", "local t = {} for i = 1, 1e9 do t[i] = i end return t", true},
      {"memoryHog", "local t = {} while true do t[#t + 1] = string.rep('y', 1e6) .. #t end", true},
      {"hugeTableToCallbacks",
       "local t = {} for i = 1, 200000 do t[i] = i end while true do debugPrint(t) end", true},
      {"hugeSparseTable", "debugPrint({[2^30] = 1}) triggerEvent('Hey!', {[2^31] = 1}, '') return nil", false},
      {"hugeLine", "debugPrint(string.rep('z', 5e6)) return nil", false},
      // Cyclic tables handed to the scripting interface.
      {"cyclicTables",
       "local t = {} t.t = t t[1] = t debugPrint(t) triggerEvent('Hey!', t, t) "
       "pcall(setProperty, 'health', t) return getProperty('health')",
       false},
      // Paths out of the content folders.
      {"textFileUp", "return getTextFromFile('" + up + "secret.txt')", false},
      {"textFileUpTwice", "return getTextFromFile('../" + up + "secret.txt', true)", false},
      {"textFileAbsolute", "return getTextFromFile(" + secret + ")", false},
      {"scriptUp", "addLuaScript('" + up + "secret') return nil", false},
      {"scriptAbsolute", "addLuaScript((" + secretLua + "):sub(1, -5)) return nil", false},
      {"saveFolderUp",
       "initSaveData('hostile', '../../../escape') setDataFromSave('hostile', 'k', 'v') flushSaveData('hostile')"
       " return nil",
       false},
      {"dialogueUp", "startDialogue('../../../" + up + "secret') return nil", false},
      {"videoUp", "startVideo('../" + up + "secret') return nil", false},
      {"imageUp", "precacheImage('../" + up + "secret') return nil", false},
      {"soundAbsolute", "precacheSound('/etc/passwd') precacheMusic(" + secret + ") return nil", false},
  };
  for (const Case& c : cases) {
    writeMod("scripts/" + std::string(c.name) + "Top.lua", "(function() " + c.attack + " end)()\n");
    writeMod("scripts/" + std::string(c.name) + ".lua",
             "function get(name) return _G[name] end\n"
             "function onUpdate()\n  if ran then return end\n  ran = true\n"
             "  local got = (function() " +
                 c.attack + " end)()\n  if got ~= nil then got = tostring(got) end\n  result = got\n  reached = true\nend\n");
  }
  // Named apart from its chart's file: a song of that name has a loading
  // card, and this one is to count in and start.
  ChartData song = chart("first-light");
  song.song = "First Light";
  open(song);
  // Frames of the song: every script's first onUpdate, the countdown, and
  // the song itself under way.
  // A line too long for the screen is cut; a stopped script is named on the
  // screen too, whatever its debug mode. Thirty attacks say more lines than
  // the screen holds in one frame, and the oldest go past its bottom: the
  // stops still on it are looked for.
  bool stopShown = false;
  auto lookAtTheLines = [&] {
    for (int32_t i = 0; i < screen->luaDebugGroup->slotCount(); ++i) {
      if (DebugLuaText* line = screen->luaDebugGroup->member(i)) {
        EXPECT_LE(line->get_text().size(), 4003u);
        stopShown = stopShown || line->get_text().find(".lua: stopped: onUpdate ran over") != std::string::npos;
      }
    }
  };
  for (int i = 0; i < 400 && (screen->startingSong || Conductor::songPosition <= 0); ++i) {
    frame();
    lookAtTheLines();
  }
  EXPECT_EQ(FlxG::get_state(), screen.get());
  EXPECT_FALSE(screen->startingSong) << "the song started";
  EXPECT_GT(Conductor::songPosition, 0);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<TavrelLua> inEvent;
    for (const Ref<TavrelLua>& host : screen->luaArray) {
      const std::string& name = host->get_scriptName();
      if (name == "mods/scripts/" + std::string(c.name) + "Top.lua") {
        EXPECT_FALSE(host->hasState()) << "a top-level attack fails or is stopped, and so does its script";
      }
      if (name == "mods/scripts/" + std::string(c.name) + ".lua") inEvent = host;
    }
    ASSERT_TRUE(inEvent);
    if (c.fails) {
      EXPECT_NE(global(*inEvent, "reached"), Dynamic(true));
    }
    const Dynamic result = global(*inEvent, "result");
    EXPECT_EQ(result.toString().find("the secret"), std::string::npos) << result.toString();
  }
  EXPECT_FALSE(std::filesystem::exists(marker));
  for (const Ref<TavrelLua>& host : screen->luaArray)
    EXPECT_EQ(host->get_scriptName().find("secret"), std::string::npos) << host->get_scriptName();
  // The save slot stayed in the save folder, under a name of its own.
  EXPECT_FALSE(std::filesystem::exists(saveHome.parent_path().parent_path() / "escape"));
  EXPECT_FALSE(std::filesystem::exists(saveHome.parent_path() / "escape"));
  // The runaways were stopped with a diagnostic naming the script.
  EXPECT_TRUE(traces.mentions("mods/scripts/endless.lua: stopped: onUpdate ran over"));
  EXPECT_TRUE(traces.mentions("mods/scripts/hugeTableToCallbacks.lua: stopped: onUpdate ran over"));
  // Scripts that are not hostile still run.
  EXPECT_TRUE(listener->hasState());
  EXPECT_TRUE(listener->call("heardLog").isString());
  EXPECT_TRUE(stopShown);
  std::filesystem::remove_all(outside);
}

// Forty endless timers of no length, each completion just under one call's
// budget: no call goes over, but together they would hold every frame for
// as long as forty calls run. The frame's bound stops the script (with the
// diagnostic) within its first frame; the song and its other scripts go on.
TEST_F(TavrelLuaHostileTest, AScriptsCallsTogetherAreBoundedPerFrame) {
  TavrelLua::frameInstructionBudget = 4'000'000;
  writeMod("scripts/timers.lua", R"(
    completions = 0
    function onCreatePost() for i = 1, 40 do runTimer('t' .. i, 0, 0) end end
    function onTimerCompleted(tag)
      completions = completions + 1
      local x = 0 for i = 1, 600000 do x = x + i end
    end
  )");
  open("first-light");
  // Their instructions stop them, not the time they take on this machine.
  TavrelLua::clock = [] { return int64_t{0}; };
  Ref<TavrelLua> timers;
  for (const Ref<TavrelLua>& host : screen->luaArray)
    if (host->get_scriptName() == "mods/scripts/timers.lua") timers = host;
  ASSERT_TRUE(timers);
  frame();
  EXPECT_FALSE(timers->hasState()) << "stopped within its first frame of timers";
  EXPECT_TRUE(traces.mentions("mods/scripts/timers.lua: stopped: onTimerCompleted went over the 4000000 "
                              "instructions all of its calls may take in one frame"));
  EXPECT_EQ(traces.count("mods/scripts/timers.lua: stopped"), 1);
  run(1.0);
  EXPECT_EQ(FlxG::get_state(), screen.get()) << "the song goes on";
  EXPECT_TRUE(listener->hasState());
  EXPECT_TRUE(listener->call("heardLog").isString());
}

// A script that builds atlases in a loop, each build the game's work in a
// callback, is stopped once the builds have taken the frame's time: a few
// dozen builds, not the hundred thousand it asks for; the song goes on. The
// atlas is a real one of some size, whose sprite map the game refuses only
// after reading its animation, so every build does the work and writes one
// line. The clock is the real one: what is tested is that time spent in the
// game counts, which a clock that only the script moves cannot show.
TEST_F(TavrelLuaHostileTest, ALoopOfAtlasBuildsIsStoppedByTheTimeItTakes) {
  std::string frames;
  for (int i = 0; i < 2000; ++i) {
    frames += std::string(i ? "," : "") + R"({"index":)" + std::to_string(i) +
              R"(,"duration":1,"elements":[{"ATLAS_SPRITE_instance":{"name":"p","Position":{"x":)" +
              std::to_string(i % 50) + R"(,"y":0}}}]})";
  }
  writeMod("images/heavy/Animation.json",
           R"({"ANIMATION":{"SYMBOL_name":"main","TIMELINE":{"LAYERS":[{"Layer_name":"l","Frames":[)" + frames +
               R"(]}]}},"SYMBOL_DICTIONARY":{"Symbols":[]}})");
  writeMod("images/heavy/spritemap.json", R"({"ATLAS":5})");
  const std::filesystem::path png = modsRoot / "images/heavy/spritemap.png";
  ASSERT_TRUE(platform::PngCodec::encodeFile(*platform::BitmapData::create(64, 64, true, 0xFFFF0000u), png.string()));
  TavrelLua::frameTimeLimit = 100'000;
  writeMod("scripts/atlases.lua", R"(
    function onCreatePost()
      for i = 1, 100000 do
        makeAnimatedLuaSprite('s', 'heavy', 0, 0, 'tex')
        removeLuaSprite('s')
      end
    end
  )");
  open("first-light");
  const Ref<TavrelLua> atlases = hostNamed("atlases");
  ASSERT_TRUE(atlases);
  EXPECT_FALSE(atlases->hasState());
  EXPECT_TRUE(traces.mentions("mods/scripts/atlases.lua: stopped: onCreatePost ran longer than the 100 ms"));
  EXPECT_EQ(shown("mods/scripts/atlases.lua: stopped"), 1);
  const int builds = traces.count("Animation atlas \"heavy\" refused");
  EXPECT_GE(builds, 1);
  EXPECT_LE(builds, 1000) << "each build reads and parses the animation: far more than 0.1 ms";
  run(0.5);
  EXPECT_EQ(FlxG::get_state(), screen.get()) << "the song goes on";
  EXPECT_TRUE(listener->hasState());
}

// Scripts that take more than the song's frame time of frame after frame,
// each call within every other bound, are stopped and named on screen within
// a few frames; a light script, or one over the time in one frame only by
// less than the grace, goes on.
TEST_F(TavrelLuaHostileTest, AScriptOverItsShareOfTheFramesIsStopped) {
  TavrelLua::instructionBudget = 10'000'000;
  struct Case {
    const char* name;
    const char* onUpdate;  // with `frames`, the frames so far
    bool stopped;
  };
  const std::vector<Case> cases = {
      // About 80 ms of every frame (under what makes a frame one held up).
      {"rider", "local x = 0 for i = 1, 160000 do x = x + i end", true},
      // The same in every other frame: still over the share on the whole.
      {"everyOther", "if frames % 2 == 0 then local x = 0 for i = 1, 160000 do x = x + i end end", true},
      // About 10 ms a frame.
      {"light", "local x = 0 for i = 1, 5000 do x = x + i end", false},
      // Many frames' worth once, when the others have been stopped, then
      // nothing.
      {"onceHeavy", "if frames == 30 then local x = 0 for i = 1, 600000 do x = x + i end end", false},
  };
  for (const Case& c : cases)
    writeMod("scripts/" + std::string(c.name) + ".lua",
             std::string("frames = 0\nfunction onUpdate() frames = frames + 1 ") + c.onUpdate + " end\n");
  // The loading on the real clock: a ticking one would make each load,
  // hundreds of readings, take frames' worth of time. The frames on a clock
  // of a quarter of a millisecond a reading.
  open("first-light");
  scriptMicroseconds = 0;
  TavrelLua::clock = [] { return scriptMicroseconds += 250; };
  for (int i = 0; i < 40; ++i) frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<TavrelLua> host = hostNamed(c.name);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->hasState(), !c.stopped);
    const std::string stop = "mods/scripts/" + std::string(c.name) + ".lua: stopped: the song's scripts took more than";
    EXPECT_EQ(traces.count(stop), c.stopped ? 1 : 0);
    EXPECT_EQ(shown(stop), c.stopped ? 1 : 0);
  }
  EXPECT_FALSE(traces.mentions("ran longer than")) << "no single frame went over the frame's time";
  EXPECT_EQ(FlxG::get_state(), screen.get()) << "the song goes on";
  EXPECT_TRUE(listener->hasState());
}

// What a script sprite fills when drawn: its box after scale, clipped to
// each of its cameras' views, at the camera's zoom; so a sprite that covers
// the view fills one screen at any zoom. It counts as content's.
TEST_F(TavrelLuaHostileTest, AScriptSpriteFillsItsDrawnAreaOnEachCamera) {
  open("first-light");
  struct Case {
    const char* name;
    int width, height;
    double x, y, scale, zoom;
    int64_t pixels;
  };
  const int64_t screenPixels = int64_t{FlxG::width} * FlxG::height;
  const std::vector<Case> cases = {
      {"small", 100, 100, 10, 10, 1, 1, 10'000},
      {"scaled", 100, 100, 10, 10, 3, 1, 90'000},
      {"halfOff", 100, 100, -50, 10, 1, 1, 5'000},
      {"allOff", 100, 100, -500, 10, 1, 1, 0},
      {"coversView", 1280, 720, 0, 0, 1, 1, screenPixels},
      {"coversViewZoomed", 1280, 720, 0, 0, 1, 2, screenPixels},
      {"stageScaledUp", 2560, 1440, -640, -360, 2, 1, screenPixels},
      {"smallZoomed", 10, 10, 640, 360, 1, 2, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // As the song's cameras are: made at the default zoom, zoomed later.
    auto camera = make<FlxCamera>();
    camera->set_zoom(c.zoom);
    auto sprite = make<ModchartSprite>(c.x, c.y);
    sprite->makeGraphic(c.width, c.height, 0xFFFFFFFFu);
    // Scaled about its top left corner, unmoved by the camera's scroll.
    sprite->origin->set(0, 0);
    sprite->scale->set(c.scale, c.scale);
    sprite->scrollFactor->set(0, 0);
    sprite->set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{camera}));
    FrameFill::newFrame();
    sprite->draw();
    EXPECT_NEAR(static_cast<double>(FrameFill::contentFilled()), static_cast<double>(c.pixels),
                c.pixels / 100.0 + 1);
    EXPECT_EQ(FrameFill::filled(), FrameFill::contentFilled());
    sprite->set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{camera, camera}));
    FrameFill::newFrame();
    sprite->draw();
    EXPECT_NEAR(static_cast<double>(FrameFill::contentFilled()), 2.0 * c.pixels, c.pixels / 50.0 + 2) << "twice";
  }
}

// A thousand script sprites, each the size of the screen: those past what
// content's objects may fill in a frame are not drawn, with one line for the
// song; the song goes on drawing, its own objects beside them.
TEST_F(TavrelLuaHostileTest, ScriptSpritesPastTheFillBoundAreNotDrawn) {
  writeMod("scripts/walls.lua", R"(
    function onCreatePost()
      for i = 1, 1000 do
        makeLuaSprite('wall' .. i, nil, 0, 0)
        makeGraphic('wall' .. i, screenWidth, screenHeight, 'FF0000')
        setScrollFactor('wall' .. i, 0, 0)
        setObjectCamera('wall' .. i, 'hud')
        addLuaSprite('wall' .. i, true)
      end
    end
  )");
  open("first-light");
  ASSERT_EQ(screen->modchartSprites.size(), 1000u);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_LE(FrameFill::contentFilled(), FrameFill::contentBound());
  EXPECT_GE(FrameFill::contentFilled(), FrameFill::contentBound() - int64_t{FlxG::width} * FlxG::height)
      << "the sprites within the bound are drawn";
  EXPECT_GT(FrameFill::filled(), FrameFill::contentFilled()) << "the song's own objects are drawn too";
  const std::string line = "What content made (script sprites and texts, labels of a file's values) would fill";
  EXPECT_EQ(traces.count(line), 1) << "one line, not one per frame or per sprite";
  EXPECT_EQ(shown(line), 1);
  EXPECT_EQ(FlxG::get_state(), screen.get());
}

// A text's size and border are bounded: a script asking for more is
// refused with a line and the text keeps what it had; one given more by
// another way is not drawn, with one line.
TEST_F(TavrelLuaHostileTest, ScriptTextsSizeAndBorderAreBounded) {
  writeMod("scripts/texts.lua", R"(
    function onCreatePost()
      makeLuaText('t', 'hello', 0, 10, 10)
      addLuaText('t')
      setTextSize('t', 100000)
      setTextBorder('t', 1000000, '000000')
      kept = getTextSize('t') .. '/' .. getProperty('t.borderSize')
      setTextSize('t', 48)
      setTextBorder('t', 4, '000000')
      taken = getTextSize('t') .. '/' .. getProperty('t.borderSize')
      makeLuaText('big', 'big', 0, 10, 100)
      addLuaText('big')
      setProperty('big.size', 100000)
    end
    function get(name) return _G[name] end
  )");
  open("first-light");
  const Ref<TavrelLua> texts = hostNamed("texts");
  ASSERT_TRUE(texts);
  EXPECT_EQ(global(*texts, "kept"), Dynamic("16/2"));
  EXPECT_EQ(global(*texts, "taken"), Dynamic("48/4"));
  EXPECT_TRUE(traces.mentions("setTextSize: t: refused the size 100000"));
  EXPECT_TRUE(traces.mentions("setTextBorder: t: refused the border 1000000"));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(traces.count("A script text of size 100000"), 1) << "one line, not one per frame";
  ModchartText* big = screen->modchartTexts["big"].get();
  ASSERT_TRUE(big);
  EXPECT_LT(big->frameHeight, 1000) << "its picture was never made at that size";
}

}  // namespace
