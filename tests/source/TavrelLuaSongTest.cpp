// The script host with a song screen behind it: the globals a script
// starts with, managing scripts from a script (adding, removing, closing),
// save data, and the tags of script sprites and texts.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "source/script/callbacks/ScriptSong.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

class TavrelLuaSongTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    song = make<PlayState>();
    PlayState::setCurrent(song.get());
  }
  void TearDown() override {
    for (const Ref<TavrelLua>& host : song->luaArray) host->stop();
    PlayState::setCurrent(nullptr);
    PlayState::SONG.reset();
    song = nullptr;
  }
  Ref<TavrelLua> script(const std::string& path, const std::string& source) {
    folder.write(path, source);
    Ref<TavrelLua> host = TavrelLua::create(path, song->scriptOwner());
    song->luaArray.push_back(host);
    return host;
  }
  Dynamic global(TavrelLua& host, const char* name) {
    lua_State* L = host.get_lua();
    lua_getglobal(L, name);
    Dynamic v = TavrelLua::fromLua(L, -1);
    lua_pop(L, 1);
    return v;
  }
  Dynamic deliver(const std::string& event, std::vector<Dynamic> args = {}) {
    return TavrelLua::callOnHosts(song->luaArray, song->closeLuas, event, args);
  }

  GameFolder folder;
  TraceCapture traces;
  Ref<PlayState> song;
};

TEST_F(TavrelLuaSongTest, AScriptStartsWithTheSongsGlobals) {
  ChartData chart;
  chart.song = "Brass Lantern";
  chart.bpm = 150;
  chart.speed = 2.5;
  chart.player1 = "bf";
  chart.player2 = "dad";
  chart.player3 = "gf";
  PlayState::SONG = chart;
  PlayState::storyDifficulty = 7;  // outside the difficulty list
  song->BF_X = 900;
  song->GF_Y = 42;
  song->cpuControlled = true;
  auto host = script("mods/scripts/globals.lua", "");
  EXPECT_EQ(global(*host, "songName"), Dynamic("Brass Lantern"));
  EXPECT_EQ(global(*host, "bpm"), Dynamic(150.0));
  EXPECT_EQ(global(*host, "scrollSpeed"), Dynamic(2.5));
  EXPECT_EQ(global(*host, "boyfriendName"), Dynamic("bf"));
  EXPECT_EQ(global(*host, "gfName"), Dynamic("gf"));
  EXPECT_EQ(global(*host, "difficulty"), Dynamic(7.0));
  EXPECT_TRUE(global(*host, "difficultyName").isNull());
  EXPECT_EQ(global(*host, "defaultBoyfriendX"), Dynamic(900.0));
  EXPECT_EQ(global(*host, "defaultGirlfriendY"), Dynamic(42.0));
  EXPECT_EQ(global(*host, "botPlay"), Dynamic(true));
  EXPECT_EQ(global(*host, "defaultOpponentStrumY3"), Dynamic(0.0));
}

TEST_F(TavrelLuaSongTest, ScriptsAddAndRemoveScriptsByNameModsFirst) {
  folder.write("mods/scripts/extra.lua", "function whoAmI() return 'mod' end");
  folder.write("assets/scripts/extra.lua", "function whoAmI() return 'base' end");
  folder.write("secret.lua", "function whoAmI() return 'outside' end");
  auto main = script("mods/scripts/main.lua", R"(
    function onCreate() luaDebugMode = true end
    function add(name, again) addLuaScript(name, again) end
    function remove(name) removeLuaScript(name) end
  )");
  deliver("add", {"scripts/extra"});
  ASSERT_EQ(song->luaArray.size(), 2u);
  EXPECT_EQ(song->luaArray[1]->get_scriptName(), "mods/scripts/extra.lua");
  EXPECT_EQ(song->luaArray[1]->call("whoAmI"), Dynamic("mod"));

  deliver("add", {"scripts/extra"});
  EXPECT_EQ(song->luaArray.size(), 2u);
  EXPECT_TRUE(traces.mentions("The script \"mods/scripts/extra.lua\" is already running!"));
  deliver("add", {"scripts/extra", true});
  EXPECT_EQ(song->luaArray.size(), 3u) << "the flag loads it again";

  traces.clear();
  deliver("add", {"scripts/extra.lua"});
  deliver("add", {"../secret"});
  deliver("add", {"scripts/../../secret"});
  EXPECT_EQ(song->luaArray.size(), 3u);
  EXPECT_EQ(traces.count("Script doesn't exist!"), 3);

  deliver("remove", {"scripts/extra"});
  EXPECT_EQ(song->luaArray.size(), 2u);
  EXPECT_EQ(song->luaArray[0], main);
}

TEST_F(TavrelLuaSongTest, AScriptThatClosesIsStoppedAfterTheEventAndTheOthersGoOn) {
  auto first = script("mods/scripts/first.lua", R"(
    function onCreate() luaDebugMode = true end
    function onBeatHit() close(true) close(true) return 'first' end
  )");
  auto second = script("mods/scripts/second.lua", "beats = 0 function onBeatHit() beats = beats + 1 end");
  EXPECT_EQ(deliver("onBeatHit"), Dynamic("first"));
  EXPECT_EQ(traces.count("Stopping lua script: mods/scripts/first.lua"), 1);
  EXPECT_TRUE(first->get_gonnaClose());
  EXPECT_FALSE(first->hasState());
  ASSERT_EQ(song->luaArray.size(), 1u);
  EXPECT_EQ(song->luaArray[0], second);
  EXPECT_TRUE(song->closeLuas.empty());
  deliver("onBeatHit");
  EXPECT_EQ(global(*second, "beats"), Dynamic(2.0));
}

// Scripts taken out or added while an event goes round: every other script
// still hears it once, and a script taken out hears no more of it.
TEST_F(TavrelLuaSongTest, TakingAScriptOutDuringAnEventMakesNoOtherMissIt) {
  folder.write("mods/scripts/late.lua", "heard = 0 function onBeatHit() heard = heard + 1 end");
  const char* counting = "heard = 0 function onBeatHit() heard = heard + 1 end";
  auto first = script("mods/scripts/first.lua", R"(
    heard = 0
    function onBeatHit()
      heard = heard + 1
      if heard == 1 then removeLuaScript('scripts/first') removeLuaScript('scripts/third') addLuaScript('scripts/late') end
    end
  )");
  auto second = script("mods/scripts/second.lua", counting);
  auto third = script("mods/scripts/third.lua", counting);
  auto fourth = script("mods/scripts/fourth.lua", counting);
  deliver("onBeatHit");
  EXPECT_EQ(global(*first, "heard"), Dynamic(1.0));
  EXPECT_EQ(global(*second, "heard"), Dynamic(1.0)) << "the script after the one taken out";
  EXPECT_EQ(global(*third, "heard"), Dynamic(0.0)) << "taken out before its turn";
  EXPECT_EQ(global(*fourth, "heard"), Dynamic(1.0));
  ASSERT_EQ(song->luaArray.size(), 3u);
  Ref<TavrelLua> late = song->luaArray.back();
  EXPECT_EQ(late->get_scriptName(), "mods/scripts/late.lua");
  EXPECT_EQ(global(*late, "heard"), Dynamic(0.0)) << "added during the event: from the next one on";
  deliver("onBeatHit");
  EXPECT_EQ(global(*first, "heard"), Dynamic(1.0));
  EXPECT_EQ(global(*second, "heard"), Dynamic(2.0));
  EXPECT_EQ(global(*fourth, "heard"), Dynamic(2.0));
  EXPECT_EQ(global(*late, "heard"), Dynamic(1.0));
}

// An error raised while a script runs (a frame, a timer's completion, a
// chart event) is named on the song screen whatever the script's debug
// mode, as a script that does not load is; the lines are cut, and a script
// that fails every frame shows a bounded number of them.
TEST_F(TavrelLuaSongTest, AnErrorWhileAScriptRunsShowsOnTheSongScreen) {
  song->luaDebugGroup = make<FlxTypedGroup<DebugLuaText>>();
  auto shownLines = [this](const std::string& start) {
    int n = 0;
    for (int32_t i = 0; i < song->luaDebugGroup->slotCount(); ++i)
      if (DebugLuaText* line = song->luaDebugGroup->member(i); line && line->get_text().rfind(start, 0) == 0) ++n;
    return n;
  };
  struct Case {
    const char* name;
    const char* event;
    std::vector<Dynamic> args;
    bool debugMode;
  };
  const std::vector<Case> cases = {
      {"update", "onUpdate", {Dynamic(0.016)}, false},
      {"timer", "onTimerCompleted", {Dynamic("t"), Dynamic(1), Dynamic(0)}, false},
      {"event", "onEvent", {Dynamic("Hey!"), Dynamic(""), Dynamic("")}, false},
      {"debugged", "onBeatHit", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("mods/scripts/") + c.name + ".lua";
    auto host = script(path, std::string(c.debugMode ? "luaDebugMode = true\n" : "") + "function " + c.event +
                                 "() error('broken ' .. string.rep('x', 1e5)) end");
    deliver(c.event, c.args);
    EXPECT_EQ(shownLines(path + ": error in " + c.event + ": " + path + ":"), 1);
    EXPECT_TRUE(traces.mentions(path + ": error in " + c.event));
    EXPECT_TRUE(host->hasState()) << "it goes on";
    song->luaArray.clear();
  }
  for (int32_t i = 0; i < song->luaDebugGroup->slotCount(); ++i) {
    if (DebugLuaText* line = song->luaDebugGroup->member(i)) {
      EXPECT_LE(line->get_text().size(), 4003u);
    }
  }
  // Failing in every one of a thousand frames: the same error shows once
  // and is written a few times, then one line says the rest are not; an
  // error that differs from the one before shows too.
  song->luaDebugGroup = make<FlxTypedGroup<DebugLuaText>>();
  traces.clear();
  auto failing = script("mods/scripts/failing.lua", R"(
    frames = 0
    function onUpdate() frames = frames + 1 error(frames <= 3 and 'early' or 'again') end
  )");
  for (int i = 0; i < 1000; ++i) deliver("onUpdate", {Dynamic(0.016)});
  EXPECT_EQ(shownLines("mods/scripts/failing.lua: error in onUpdate: mods/scripts/failing.lua:3: early"), 1);
  EXPECT_EQ(shownLines("mods/scripts/failing.lua: error in onUpdate: mods/scripts/failing.lua:3: again"), 1);
  EXPECT_EQ(traces.count("mods/scripts/failing.lua: error in onUpdate"), 20);
  EXPECT_EQ(shownLines("mods/scripts/failing.lua: more errors; the rest are not reported"), 1);
}

TEST_F(TavrelLuaSongTest, SaveDataIsKeptByNameForEveryScriptOfTheSong) {
  auto writer = script("mods/scripts/writer.lua", R"(
    function onCreate() luaDebugMode = true end
    function early() return getDataFromSave('progress', 'level') end
    function write() initSaveData('progress') initSaveData('progress', 'elsewhere')
                     setDataFromSave('progress', 'level', 3) flushSaveData('progress') end
  )");
  auto reader = script("mods/scripts/reader.lua", "function read() return getDataFromSave('progress', 'level') end");
  EXPECT_TRUE(writer->call("early").isNull());
  EXPECT_TRUE(traces.mentions("Save file not initialized: progress"));
  writer->call("write");
  EXPECT_EQ(traces.count("Save file already initialized: progress"), 1);
  EXPECT_EQ(reader->call("read"), Dynamic(3.0)) << "one map of slots per song";
  ASSERT_EQ(song->modchartSaves.size(), 1u);
}

// The game's own saves, and files of other programs in the user's data
// folder, are out of a script's reach whatever names it gives: script
// slots all land in one folder of the game's, and a name that could leave
// it is refused and leaves no slot.
TEST_F(TavrelLuaSongTest, ScriptSavesStayInAFolderOfTheirOwn) {
  // The game's slots, with what the game keeps in them.
  const std::filesystem::path gameFile = FlxSharedObject::getPath("", "tavrel");
  ASSERT_FALSE(gameFile.empty());
  const std::filesystem::path gameFolder = gameFile.parent_path();
  for (const char* slot : {"tavrel", "controls_v2"}) {
    auto save = make<FlxSave>();
    ASSERT_TRUE(save->bind(std::string(slot)));
    save->data.set("songScore", 1200);
    save->data.set("recentSongs", Dynamic::array({Dynamic("first-light")}));
    ASSERT_TRUE(save->flush());
  }
  // Another program's files beside the game's folder: one it reads, one
  // that would not parse as a save.
  const std::filesystem::path dataHome = gameFolder.parent_path();
  folder.write("save/OtherGame/victim.sol", "not a save at all");
  folder.write("save/applications/fresh.sol", "another program's file");
  auto bytesOf = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::map<std::string, std::string> before;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataHome))
    if (entry.is_regular_file()) before[entry.path().string()] = bytesOf(entry.path());

  auto host = script("mods/scripts/saves.lua", R"(
    function onCreate() luaDebugMode = true end
    function open(name, folder) return initSaveData(name, folder) end
    function write(name) setDataFromSave(name, 'songScore', 2147483647) return flushSaveData(name) end
    function read(name, field) return getDataFromSave(name, field) end
  )");
  struct Case {
    const char* name;
    const char* saveFolder;
    bool bound;
  };
  const std::string longName(65, 'n');
  const std::vector<Case> cases = {
      {"tavrel", "", true},          {"controls_v2", "", true},       {"victim", "OtherGame", true},
      {"fresh", "applications", true}, {"progress", "dorereviredaved", true},
      {"abs", "/tmp", false},        {"up", "..", false},             {"upper", "../..", false},
      {"here", ".", false},          {"a/b", "x", false},             {"back", "x\\y", false},
      {"..", "x", false},            {"", "x", false},                {"colon", "c:", false},
      {"line", "a\nb", false},       {longName.c_str(), "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in \"" + c.saveFolder + "\"");
    EXPECT_EQ(host->call("open", std::vector<Dynamic>{c.name, c.saveFolder}), Dynamic(c.bound));
    EXPECT_EQ(song->modchartSaves.count(c.name), c.bound ? 1u : 0u) << "a slot that is not bound is not kept";
    EXPECT_EQ(host->call("write", std::vector<Dynamic>{c.name}), Dynamic(c.bound));
    if (c.bound) {
      EXPECT_TRUE(host->call("read", std::vector<Dynamic>{c.name, "recentSongs"}).isNull()) << "not the game's data, nor another's";
    } else {
      EXPECT_TRUE(traces.mentions(std::string("Save file not initialized: ") + c.name + " ("));
    }
  }

  // Every file outside the game's scripts folder is as it was; every new
  // one is a slot inside it.
  for (const auto& [path, bytes] : before) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(bytesOf(path), bytes);
  }
  const std::string scripts = (gameFolder / "scripts").string() + "/";
  int32_t written = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataHome)) {
    if (!entry.is_regular_file() || before.count(entry.path().string())) continue;
    ++written;
    EXPECT_EQ(entry.path().string().rfind(scripts, 0), 0u) << entry.path();
    EXPECT_EQ(entry.path().extension(), ".sol") << entry.path();
  }
  EXPECT_EQ(written, 5);
  // The game reads its own slot as it left it.
  auto main = make<FlxSave>();
  ASSERT_TRUE(main->bind(std::string("tavrel")));
  EXPECT_EQ(main->data.get("songScore"), Dynamic(1200));
}

// A script that binds a new name on every call cannot fill the disk: a
// song's scripts keep a bounded number of slots open, and a slot with no
// file yet is refused once the scripts' folder is full (a slot with a file
// still opens, so a mod's own saves keep working).
TEST_F(TavrelLuaSongTest, ScriptSavesAreBoundedInNumber) {
  auto host = script("mods/scripts/many.lua", R"(
    function onCreate() luaDebugMode = true end
    function open(name, folder) return initSaveData(name, folder) end
    function keep(name) setDataFromSave(name, 'n', 1) return flushSaveData(name) end
  )");
  int32_t bound = 0;
  for (int32_t i = 0; i < 40; ++i) {
    const std::string name = "slot" + std::to_string(i);
    if (host->call("open", std::vector<Dynamic>{name, "many"}) == Dynamic(true)) {
      ++bound;
      EXPECT_EQ(host->call("keep", std::vector<Dynamic>{name}), Dynamic(true));
    }
  }
  EXPECT_EQ(bound, 16);
  EXPECT_TRUE(traces.mentions("Save file not initialized: slot16 (a song's scripts keep at most 16 save files open)"));

  // The folder full of other files: a new name is refused, a name whose
  // file is there opens.
  const std::filesystem::path scripts =
      std::filesystem::path(FlxSharedObject::getPath("", "tavrel")).parent_path() / "scripts";
  for (int32_t i = 0; i < 300; ++i) folder.write(std::filesystem::relative(scripts / "filler" / (std::to_string(i) + ".sol"), folder.root()).string(), "x");
  song->modchartSaves.clear();
  EXPECT_EQ(host->call("open", std::vector<Dynamic>{"newcomer", "many"}), Dynamic(false));
  EXPECT_TRUE(traces.mentions("Save file not initialized: newcomer (the scripts' save folder holds 256 files and folders already)"));
  EXPECT_EQ(host->call("open", std::vector<Dynamic>{"slot3", "many"}), Dynamic(true));
  EXPECT_FALSE(std::filesystem::exists(scripts / "many" / "newcomer.sol"));
}

TEST_F(TavrelLuaSongTest, AScriptIsToldWhenItsSlotCannotBeWritten) {
  // A file where the scripts' folder belongs: nothing can be written there.
  const std::filesystem::path gameFolder = std::filesystem::path(FlxSharedObject::getPath("", "tavrel")).parent_path();
  std::filesystem::create_directories(gameFolder);
  std::ofstream(gameFolder / "scripts") << "in the way";
  auto host = script("mods/scripts/saves.lua", R"(
    function onCreate() luaDebugMode = true end
    function write()
      initSaveData('progress')
      setDataFromSave('progress', 'level', 3)
      return flushSaveData('progress')
    end
  )");
  EXPECT_EQ(host->call("write"), Dynamic(false));
  EXPECT_TRUE(traces.mentions("Save file not written: progress ("));
}

TEST_F(TavrelLuaSongTest, ReusingATagTakesTheOldObjectOffTheScreenAndDestroysIt) {
  auto sprite = make<ModchartSprite>();
  sprite->wasAdded = true;
  song->add(sprite);
  song->modchartSprites["bg"] = sprite;
  const int32_t slots = song->slotCount();
  Ref<TavrelLua> host = script("mods/scripts/tags.lua", "");
  TavrelLua& h = *host;
  resetSpriteTag(h, "bg");
  EXPECT_EQ(song->modchartSprites.count("bg"), 0u);
  EXPECT_EQ(song->indexOf(sprite.get()), -1);
  EXPECT_EQ(song->slotCount(), slots - 1) << "taken out with its slot";
  EXPECT_FALSE(sprite->get_exists());
  resetSpriteTag(h, "never");  // nothing to do

  auto text = make<ModchartText>(0, 0, "hi", 0);
  song->modchartTexts["label"] = text;
  EXPECT_EQ(getTextObject(h, "label").get(), text.get());
  song->hintText = make<FlxText>(0, 0, 0, std::string("hint"));
  EXPECT_EQ(getTextObject(h, "hintText").get(), song->hintText.get());
  EXPECT_EQ(getTextObject(h, "camHUD").get(), nullptr) << "not a text";
  resetTextTag(h, "label");
  EXPECT_EQ(getTextObject(h, "label").get(), nullptr);
  EXPECT_EQ(scriptRoot(h).get(), song.get());

  // A host of no song reaches none of it.
  folder.write("mods/scripts/none.lua", "");
  Ref<TavrelLua> none = TavrelLua::create("mods/scripts/none.lua");
  song->modchartTexts["label"] = text;
  EXPECT_EQ(getTextObject(*none, "label").get(), nullptr);
  EXPECT_EQ(scriptRoot(*none).get(), nullptr);
  resetTextTag(*none, "label");
  EXPECT_EQ(song->modchartTexts.count("label"), 1u);
  none->stop();
}

TEST_F(TavrelLuaSongTest, ScriptWarningsShowOnTheSongScreenInDebugModeOnly) {
  song->luaDebugGroup = make<FlxTypedGroup<DebugLuaText>>();
  // A missing video goes on with the song: here its countdown runs already.
  song->startedCountdown = true;
  auto host = script("mods/scripts/warn.lua", R"(
    function quiet() getObjectOrder('nothing') end
    function loud() luaDebugMode = true getObjectOrder('nothing') debugPrint('hello ', 3) end
    function film() luaDebugMode = false startVideo('nothing') end
  )");
  host->call("quiet");
  EXPECT_EQ(song->luaDebugGroup->slotCount(), 0);
  host->call("loud");
  ASSERT_EQ(song->luaDebugGroup->slotCount(), 2);
  EXPECT_EQ(song->luaDebugGroup->member(0)->get_text(), "hello 3");
  EXPECT_EQ(song->luaDebugGroup->member(1)->get_text(), "Object nothing doesn't exist!");
  // A film found nowhere is said in every mode, with where it was looked for.
  host->call("film");
  ASSERT_EQ(song->luaDebugGroup->slotCount(), 3);
  EXPECT_EQ(song->luaDebugGroup->member(0)->get_text().rfind("Video file not found: nothing (looked for ", 0), 0u)
      << song->luaDebugGroup->member(0)->get_text();
}

}  // namespace

namespace {

// The host holds its owner weakly: a script whose song screen is gone has no
// owner, publishes no song globals and shows its lines nowhere but the log.
TEST_F(TavrelLuaSongTest, AHostWhoseSongScreenIsGoneHasNoOwner) {
  folder.write("mods/scripts/late.lua", "function onCreate() end");
  Ref<PlayState> owner = make<PlayState>();
  owner->cpuControlled = true;
  Ref<TavrelLua> host = TavrelLua::create("mods/scripts/late.lua", owner->scriptOwner());
  ASSERT_TRUE(host->hasState());
  EXPECT_EQ(host->owner(), owner->scriptOwner());
  EXPECT_EQ(global(*host, "botPlay"), Dynamic(true));
  owner = nullptr;
  EXPECT_EQ(host->owner(), nullptr);
  host->luaTrace("after the song", true);
  EXPECT_TRUE(traces.mentions("after the song"));

  Ref<TavrelLua> ownerless = TavrelLua::create("mods/scripts/late.lua");
  EXPECT_EQ(ownerless->owner(), nullptr);
  EXPECT_TRUE(global(*ownerless, "botPlay").isNull());
  EXPECT_TRUE(global(*ownerless, "songName").isNull());
  EXPECT_EQ(global(*ownerless, "version"), Dynamic(std::string("0.2.7h")));
  host->stop();
  ownerless->stop();
}

}  // namespace
