// Scripts reaching the song screen's objects by name: dotted paths from the
// script root and through tags, group members and list items by index,
// class statics, the draw order, the allow-list that keeps platform
// classes, save slots and other hosts out of reach, and colour texts.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxObject.h"
#include "engine/FlxSubState.h"
#include "engine/group/FlxTypedGroup.h"
#include "platform/Sprite.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/GameOverSubstate.h"
#include "source/presence/DiscordClient.h"
#include "source/script/TavrelLua.h"
#include "source/script/callbacks/TavrelLuaObjects.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

// Two engine classes new to the game, alike but for the mark: the one whose
// table says nothing stands for any class added later.
class ScriptGateProbe : public FlxSprite {
  BT_CLASS(ScriptGateProbe, FlxSprite)
 public:
  double depth = 3;
  static double level;
};
class MarkedScriptGateProbe : public FlxSprite {
  BT_CLASS(MarkedScriptGateProbe, FlxSprite)
 public:
  double depth = 3;
  static double level;
};
double ScriptGateProbe::level = 7;
double MarkedScriptGateProbe::level = 7;

template <class T>
void bindScriptGateProbe(ClassBuilder<T>& c) {
  c.template ctor<>();
  c.field("depth", &T::depth);
  c.staticField("level", &T::level);
}
BT_REFLECT(ScriptGateProbe, "engine.test.ScriptGateProbe") { bindScriptGateProbe(c); }
BT_REFLECT(MarkedScriptGateProbe, "engine.test.MarkedScriptGateProbe") {
  c.scriptable();
  bindScriptGateProbe(c);
}

namespace {

class TavrelLuaObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    song = make<PlayState>();
    PlayState::setCurrent(song.get());
    song->luaDebugGroup = make<FlxTypedGroup<DebugLuaText>>();
  }
  void TearDown() override {
    for (const Ref<TavrelLua>& host : song->luaArray) host->stop();
    PlayState::setCurrent(nullptr);
    song = nullptr;
    TavrelLua::initClass();
  }
  // A script whose functions are called one by one; `luaDebugMode` on, so
  // debug lines are traced.
  Ref<TavrelLua> script(const std::string& source) {
    folder.write("mods/scripts/objects.lua", "function onCreate() luaDebugMode = true end\n" + source);
    Ref<TavrelLua> host = TavrelLua::create("mods/scripts/objects.lua", song->scriptOwner());
    song->luaArray.push_back(host);
    return host;
  }
  // A script sprite under `tag` (not added to the screen).
  Ref<ModchartSprite> taggedSprite(const std::string& tag, double x = 0) {
    auto sprite = make<ModchartSprite>(x, 0);
    song->modchartSprites[tag] = sprite;
    return sprite;
  }
  static Dynamic call(TavrelLua& host, const char* fn, std::vector<Dynamic> args) { return host.call(fn, args); }
  Ref<ModchartText> taggedText(const std::string& tag, double x = 0) {
    auto text = make<ModchartText>(x, 0, "label", 0);
    song->modchartTexts[tag] = text;
    return text;
  }

  GameFolder folder;
  TraceCapture traces;
  Ref<PlayState> song;
};

TEST_F(TavrelLuaObjectsTest, PathsStartAtTheScriptRootAndReachTagsOnlyWithADot) {
  auto bg = taggedSprite("bg", 12);
  bg->set_alpha(0.25);
  taggedSprite("same", 5);
  taggedText("same", 99);
  taggedText("label", 40);
  song->health = 1.25;
  auto host = script(R"(
    function get(path) return getProperty(path) end
    function set(path, value) setProperty(path, value) end
  )");

  struct Case {
    const char* path;
    Dynamic expected;
  };
  const std::vector<Case> reads = {
      {"health", Dynamic(1.25)},
      {"bg", Dynamic()},           // one part: the root's property, not the tag
      {"bg.alpha", Dynamic(0.25)},
      {"bg.x", Dynamic(12.0)},
      {"same.x", Dynamic(5.0)},    // the sprite wins over the text
      {"label.x", Dynamic(40.0)},  // texts are reached too
      {"bg. alpha", Dynamic()},    // parts are not trimmed
      {"bg.scale.x", Dynamic(1.0)},
      {"bg.notAField", Dynamic()},
      {"gf.x", Dynamic()},         // through null
      {"nothing.at.all", Dynamic()},
      {"storyDifficulty", Dynamic()},  // a static is no property of the root
  };
  for (const Case& c : reads) EXPECT_EQ(call(*host, "get", {c.path}), c.expected) << c.path;

  call(*host, "set", {"health", 0.5});
  EXPECT_EQ(song->health, 0.5);
  call(*host, "set", {"bg.alpha", 0.75});
  EXPECT_EQ(bg->get_alpha(), 0.75) << "written through the setter";
  call(*host, "set", {"bg.scale.y", 3});
  EXPECT_EQ(bg->scale->get_y(), 3.0);
  call(*host, "set", {"gf.x", 3});  // writing through null does nothing
  EXPECT_EQ(call(*host, "get", {"health"}), Dynamic(0.5));
}

TEST_F(TavrelLuaObjectsTest, WritingANameTheObjectLacksIsAScriptError) {
  taggedSprite("bg");
  auto host = script(R"(
    function try(path, value)
      local ok, message = pcall(setProperty, path, value)
      return {ok, message}
    end
    function afterError() setProperty('bg.noSuchThing', 1) reached = true end
  )");
  Dynamic r = call(*host, "try", {"bg.noSuchThing", 1});
  EXPECT_EQ(r.at(0), Dynamic(false));
  EXPECT_NE(r.at(1).toString().find("Invalid field:noSuchThing"), std::string::npos) << r.at(1).toString();
  r = call(*host, "try", {"noSuchRootField", 1});
  EXPECT_EQ(r.at(0), Dynamic(false));
  r = call(*host, "try", {"bg.alpha", "not a number"});
  EXPECT_EQ(r.at(0), Dynamic(false)) << "a wrong type is refused";
  r = call(*host, "try", {"gf.noSuchThing", 1});
  EXPECT_EQ(r.at(0), Dynamic(true)) << "an owner of null swallows the write";

  // Without pcall the error ends the calling function, and the host goes on.
  EXPECT_TRUE(host->call("afterError").isNull());
  lua_getglobal(host->get_lua(), "reached");
  EXPECT_TRUE(lua_isnil(host->get_lua(), -1));
  lua_pop(host->get_lua(), 1);
  EXPECT_TRUE(host->hasState());
}

TEST_F(TavrelLuaObjectsTest, PlatformClassesSaveSlotsAndHostsAreOutOfReach) {
  song->camGame = make<FlxCamera>(0, 0, 64, 64);
  ASSERT_TRUE(song->camGame->flashSprite);
  const std::string modFolder = Paths::currentModDirectory;
  auto host = script(R"(
    function get(path) return getProperty(path) end
    function set(path, value) return pcall(setProperty, path, value) end
    function cls(name, path) return getPropertyFromClass(name, path) end
    function setCls(name, path, value) return pcall(setPropertyFromClass, name, path, value) end
    function fromGroup(name, index, path) return getPropertyFromGroup(name, index, path) end
  )");

  // The same walks by plain reflection do reach these: the gate is what
  // stops them.
  ASSERT_EQ(Reflect::getPath(Dynamic(song), "camGame.flashSprite.visible"), Dynamic(true));
  EXPECT_TRUE(call(*host, "get", {"camGame.flashSprite.visible"}).isNull());
  call(*host, "set", {"camGame.flashSprite.visible", false});
  EXPECT_TRUE(song->camGame->flashSprite->visible());
  EXPECT_EQ(call(*host, "get", {"camGame.width"}), Dynamic(64.0)) << "the camera itself is reachable";

  const std::vector<std::pair<const char*, const char*>> statics = {
      {"Paths", "currentModDirectory"},  {"DiscordClient", "lastPresence"},
      {"TavrelLua", "instructionBudget"}, {"engine.FlxG", "save"},
      {"engine.FlxG", "save.name"},      {"engine.util.FlxSave", "name"},
      {"engine.FlxG", "game"},           {"platform.DisplayObject", "x"},
      {"NoSuchClass", "x"},
  };
  for (const auto& [name, path] : statics) EXPECT_TRUE(call(*host, "cls", {name, path}).isNull()) << name << " " << path;
  call(*host, "setCls", {"Paths", "currentModDirectory", "../../elsewhere"});
  EXPECT_EQ(Paths::currentModDirectory, modFolder);

  EXPECT_TRUE(call(*host, "get", {"luaArray"}).isNull());
  EXPECT_TRUE(call(*host, "fromGroup", {"luaArray", 0, "scriptName"}).isNull());
  EXPECT_TRUE(call(*host, "get", {"modchartSaves"}).isNull());
  taggedSprite("keep");
  EXPECT_EQ(call(*host, "set", {"modchartSprites", Dynamic::record()}), Dynamic(false));
  EXPECT_EQ(song->modchartSprites.count("keep"), 1u) << "the tag map is not the script's to replace";
}

TEST_F(TavrelLuaObjectsTest, TheGateIsTheMarkOfEachClass) {
  struct Case {
    const char* name;
    bool reachable;
  };
  const Case cases[] = {
      {"engine.FlxG", true},           {"engine.FlxSprite", true},
      {"PlayState", true},             {"ClientPrefs", true},
      {"huds.HudBase", true},          {"engine.util.FlxTimer", true},
      {"engine.util.FlxSave", false},  {"engine.FlxGame", false},
      {"engine.system.FlxAssets", false}, {"engine.system.frontEnds.ConsoleFrontEnd", false},
      {"Paths", false},                {"TavrelLua", false},
      {"DiscordClient", false},        {"platform.DisplayObject", false},
      {"editors.ChartingState", false}, {"engine.test.ScriptGateProbe", false},
      {"engine.test.MarkedScriptGateProbe", true},
      // The debugger (its console reads and writes any field by name), the
      // overlap pass's pooled nodes, and tile maps and paths, which nothing
      // of the game hands a script.
      {"engine.system.debug.FlxDebugger", false}, {"engine.system.debug.log.LogStyle", false},
      {"engine.system.ui.FlxSystemButton", false}, {"engine.math.FlxQuadTree", false},
      {"engine.math.FlxLinkedList", false}, {"engine.tile.FlxBaseTilemap", false},
      {"engine.path.FlxPath", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Class::byName(c.name));
    EXPECT_EQ(TavrelLuaObjects::findClass(c.name) != nullptr, c.reachable);
  }
  // A class reaches what its bases reach: no marked class stands on an
  // unmarked one (a platform class, a save slot, a file reader).
  for (const std::string& name : Class::registeredNames()) {
    const Class* c = Class::byName(name);
    if (!c->isScriptable()) continue;
    for (const Class* base = c->parent(); base; base = base->parent()) {
      EXPECT_TRUE(base->isScriptable()) << name << " stands on " << base->name();
      for (const Class* i : base->interfaces()) EXPECT_TRUE(i->isScriptable()) << name << " implements " << i->name();
    }
    for (const Class* i : c->interfaces()) EXPECT_TRUE(i->isScriptable()) << name << " implements " << i->name();
  }
}

// A class without the mark is out of reach by its name and through every
// field that holds one of its objects; the same class with the mark is not.
TEST_F(TavrelLuaObjectsTest, AClassIsUnreachableUntilItsTableMarksIt) {
  auto host = script(R"(
    function cls(name, path) return getPropertyFromClass(name, path) end
    function setCls(name, path, value) return (pcall(setPropertyFromClass, name, path, value)) end
    function get(path) return getProperty(path) end
    function set(path, value) return (pcall(setProperty, path, value)) end
    function fromGroup(name, index, path) return getPropertyFromGroup(name, index, path) end
    function order(name) return getObjectOrder(name) end
  )");
  struct Case {
    const char* name;
    Ref<FlxSprite> probe;
    double* level;
    bool reachable;
  };
  const Case cases[] = {
      {"engine.test.ScriptGateProbe", make<ScriptGateProbe>(), &ScriptGateProbe::level, false},
      {"engine.test.MarkedScriptGateProbe", make<MarkedScriptGateProbe>(), &MarkedScriptGateProbe::level, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *c.level = 7;
    EXPECT_EQ(call(*host, "cls", {c.name, "level"}), c.reachable ? Dynamic(7.0) : Dynamic());
    call(*host, "setCls", {c.name, "level", 9});
    EXPECT_EQ(*c.level, c.reachable ? 9.0 : 7.0);

    // Held by a field of the song screen and by its member list.
    c.probe->set_x(12);
    song->camFollowPos = c.probe;
    song->add(c.probe);
    const int32_t at = song->indexOf(c.probe.get());
    EXPECT_EQ(call(*host, "get", {"camFollowPos.depth"}), c.reachable ? Dynamic(3.0) : Dynamic());
    EXPECT_EQ(call(*host, "get", {"camFollowPos.x"}), c.reachable ? Dynamic(12.0) : Dynamic());
    EXPECT_EQ(call(*host, "fromGroup", {"members", at, "x"}), c.reachable ? Dynamic(12.0) : Dynamic());
    EXPECT_EQ(call(*host, "order", {"camFollowPos"}), c.reachable ? Dynamic(at) : Dynamic(-1));
    call(*host, "set", {"camFollowPos.x", 40});
    EXPECT_EQ(c.probe->get_x(), c.reachable ? 40.0 : 12.0);
    // The screen needs its follow point: no script clears it.
    EXPECT_EQ(call(*host, "set", {"camFollowPos", Dynamic()}), Dynamic(false));
    EXPECT_EQ(song->camFollowPos, c.probe);
    song->remove(c.probe.get(), true);
    // A field that holds what a script cannot see is not the script's to
    // replace or clear either, even one that scripts may clear.
    PlayState::prevCamFollowPos = c.probe;
    EXPECT_EQ(call(*host, "setCls", {"PlayState", "prevCamFollowPos", Dynamic()}), Dynamic(c.reachable));
    EXPECT_EQ(PlayState::prevCamFollowPos.get() == c.probe.get(), !c.reachable);
    PlayState::prevCamFollowPos = nullptr;
  }
}

// Script functions that write by name and answer {taken, error}.
constexpr const char* kTriedWrites = R"(
  function setCls(name, path, value)
    local ok, message = pcall(setPropertyFromClass, name, path, value)
    return {ok, message}
  end
  function set(path, value)
    local ok, message = pcall(setProperty, path, value)
    return {ok, message}
  end
)";

// A script that asked to close cannot take it back by emptying the song's
// closing list by name, whichever way it names it: it stops when the event
// pass it asked during ends.
TEST_F(TavrelLuaObjectsTest, AScriptCannotCancelItsOwnClose) {
  auto host = script(std::string(kTriedWrites) + R"(
    function onTest()
      close(false)
      tried = {set('closeLuas', {}), setCls('PlayState', 'instance.closeLuas', {}),
               set('closeLuas.length', 0), seen = getProperty('closeLuas')}
    end
  )");
  song->callOnLuas("onTest");
  EXPECT_FALSE(host->hasState()) << "closed when the pass ended";
  EXPECT_TRUE(song->closeLuas.empty());
  EXPECT_EQ(std::count(song->luaArray.begin(), song->luaArray.end(), host), 0);
}

TEST_F(TavrelLuaObjectsTest, TheRunningSongIsReadOnlyByName) {
  auto host = script(kTriedWrites);
  Dynamic r = call(*host, "setCls", {"PlayState", "instance", Dynamic()});
  EXPECT_EQ(r.at(0), Dynamic(false));
  EXPECT_NE(r.at(1).toString().find("read-only"), std::string::npos) << r.at(1).toString();
  EXPECT_EQ(PlayState::current(), song.get());
  // Not by the game's own writes by name either.
  EXPECT_THROW(Reflect::setField(Dynamic(&PlayState::staticClass()), "instance", Dynamic()), Error);
  EXPECT_EQ(PlayState::current(), song.get());
  // Nor the game-over screen, the script root while the player is dead.
  auto over = make<GameOverSubstate>();
  GameOverSubstate::instance = over;
  r = call(*host, "setCls", {"GameOverSubstate", "instance", Dynamic()});
  EXPECT_EQ(r.at(0), Dynamic(false));
  EXPECT_EQ(GameOverSubstate::instance.get(), over.get());
  GameOverSubstate::instance = nullptr;
}

// Scripts write the settings, the song clock and the song screen's numbers
// by name: only values the game can live with are taken, each refusal a
// script error that names the field, and the field keeps its value.
TEST_F(TavrelLuaObjectsTest, NumbersWrittenByNameKeepToWhatTheGameTakes) {
  auto host = script(std::string(kTriedWrites) + R"(
    function nan() return 0 / 0 end
    function inf() return 1 / 0 end
  )");
  const Dynamic nan = call(*host, "nan", {});
  const Dynamic inf = call(*host, "inf", {});
  ASSERT_TRUE(nan.isNumber() && std::isnan(nan.asNumber()));
  struct Case {
    const char* className;  // null: a property of the song screen
    const char* path;
    Dynamic value;
    bool taken;
    std::function<double()> read;
    double expected;  // what the field holds afterwards
  };
  song->health = 1;
  song->defaultCamZoom = 0.9;
  const std::vector<Case> cases = {
      {"ClientPrefs", "framerate", Dynamic(1e9), false, [] { return ClientPrefs::framerate; }, 60},
      {"ClientPrefs", "framerate", Dynamic(4294967356.0), false, [] { return ClientPrefs::framerate; }, 60},
      {"ClientPrefs", "framerate", Dynamic(144), true, [] { return ClientPrefs::framerate; }, 144},
      {"ClientPrefs", "noteOffset", nan, false, [] { return ClientPrefs::noteOffset; }, 0},
      {"ClientPrefs", "noteOffset", Dynamic(-25), true, [] { return ClientPrefs::noteOffset; }, -25},
      {"ClientPrefs", "healthBarAlpha", Dynamic(2), false, [] { return ClientPrefs::healthBarAlpha; }, 1},
      {"ClientPrefs", "sickWindow", Dynamic(0), false, [] { return ClientPrefs::sickWindow; }, 45},
      {"ClientPrefs", "safeFrames", inf, false, [] { return ClientPrefs::safeFrames; }, 10},
      {"Conductor", "bpm", Dynamic(0), false, [] { return Conductor::bpm; }, 100},
      {"Conductor", "bpm", Dynamic(140), true, [] { return Conductor::bpm; }, 140},
      {"Conductor", "stepCrochet", Dynamic(0), false, [] { return Conductor::stepCrochet; }, 150},
      {"Conductor", "songPosition", nan, false, [] { return Conductor::songPosition; }, 0},
      {"Conductor", "songPosition", Dynamic(1234.5), true, [] { return Conductor::songPosition; }, 1234.5},
      {nullptr, "health", nan, false, [this] { return song->health; }, 1},
      {nullptr, "health", Dynamic(1.5), true, [this] { return song->health; }, 1.5},
      {nullptr, "defaultCamZoom", inf, false, [this] { return song->defaultCamZoom; }, 0.9},
  };
  for (const Case& c : cases) {
    const std::string field = std::string(c.className ? c.className : "PlayState") + "." + c.path;
    SCOPED_TRACE(field + " = " + c.value.toString());
    const Dynamic r = c.className ? call(*host, "setCls", {c.className, c.path, c.value})
                                  : call(*host, "set", {c.path, c.value});
    EXPECT_EQ(r.at(0), Dynamic(c.taken));
    if (!c.taken) {
      EXPECT_NE(r.at(1).toString().find("Invalid value for " + field), std::string::npos) << r.at(1).toString();
    }
    EXPECT_EQ(c.read(), c.expected);
  }

  // Settings held as lists and maps take only what the saved settings may
  // hold, also when a script changes one entry of the value it read.
  struct ShapeCase {
    const char* path;
    Dynamic value;
    bool taken;
    const char* setting;  // the setting afterwards, as text
    std::function<Dynamic()> read;
  };
  const std::vector<ShapeCase> shapes = {
      {"arrowHSV", Dynamic::array({1, 2}), false, "[[0,0,0],[0,0,0],[0,0,0],[0,0,0]]",
       [] { return ClientPrefs::arrowHSV; }},
      {"comboOffset", Dynamic("far"), false, "[0,0,0,0]", [] { return ClientPrefs::comboOffset; }},
      {"gameplaySettings.scrollspeed", Dynamic(1e9), false, "1",
       [] { return ClientPrefs::gameplaySettings.get("scrollspeed"); }},
      {"gameplaySettings.scrollspeed", Dynamic(2.5), true, "2.5",
       [] { return ClientPrefs::gameplaySettings.get("scrollspeed"); }},
      {"keyBinds.note_left", Dynamic::array({74, 37}), true, "[74,37]",
       [] { return ClientPrefs::keyBinds.get("note_left"); }},
      {"keyBinds.note_left", Dynamic::array({74}), false, "[74,37]",
       [] { return ClientPrefs::keyBinds.get("note_left"); }},
      {"keyBinds.no_such_control", Dynamic::array({1, 2}), false, "null",
       [] { return ClientPrefs::keyBinds.get("no_such_control"); }},
      // The controls a written map leaves out keep their keys.
      {"keyBinds", Dynamic::record({{"note_up", Dynamic::array({73, 38})}}), true, "[83,40]",
       [] { return ClientPrefs::keyBinds.get("note_down"); }},
  };
  for (const ShapeCase& c : shapes) {
    SCOPED_TRACE(std::string(c.path) + " = " + c.value.toString());
    EXPECT_EQ(call(*host, "setCls", {"ClientPrefs", c.path, c.value}).at(0), Dynamic(c.taken));
    EXPECT_EQ(c.read().toString(), c.setting);
  }
  EXPECT_EQ(ClientPrefs::keyBinds.get("note_up").toString(), "[73,38]");
  ClientPrefs::initClass();
  Conductor::initClass();
}

TEST_F(TavrelLuaObjectsTest, ClassStaticsAreReadAndWrittenByTheClassName) {
  PlayState::storyDifficulty = 2;
  auto host = script(R"(
    function cls(name, path) return getPropertyFromClass(name, path) end
    function setCls(name, path, value) setPropertyFromClass(name, path, value) end
  )");
  EXPECT_EQ(call(*host, "cls", {"PlayState", "storyDifficulty"}), Dynamic(2.0));
  call(*host, "setCls", {"PlayState", "storyDifficulty", 1});
  EXPECT_EQ(PlayState::storyDifficulty, 1);
  call(*host, "setCls", {"NoSuchClass", "x", 1});  // nothing to write to
  EXPECT_TRUE(host->hasState());
  PlayState::storyDifficulty = 1;
}

TEST_F(TavrelLuaObjectsTest, GroupMembersAndListItemsByIndex) {
  auto group = make<FlxTypedGroup<DebugLuaText>>();
  for (int i = 0; i < 3; ++i) group->add(make<DebugLuaText>("line " + std::to_string(i), group.get()));
  song->luaDebugGroup = group;
  group->member(1)->set_alpha(0.5);
  song->singAnimations = {"a", "b", "c", "d"};
  auto host = script(R"(
    function get(name, index, path) return getPropertyFromGroup(name, index, path) end
    function set(name, index, path, value) setPropertyFromGroup(name, index, path, value) end
    function remove(name, index, keep) removeFromGroup(name, index, keep) end
    function trySet(name, index, path, value) return (pcall(setPropertyFromGroup, name, index, path, value)) end
    function getPath(path) return getProperty(path) end
    function trySetPath(path, value) return (pcall(setProperty, path, value)) end
  )");

  EXPECT_EQ(call(*host, "get", {"luaDebugGroup", 1, "alpha"}), Dynamic(0.5));
  EXPECT_EQ(call(*host, "get", {"luaDebugGroup", 2, "text"}), Dynamic("line 2"));
  traces.clear();
  for (int32_t index : {3, -1, 2147483647}) {
    EXPECT_TRUE(call(*host, "get", {"luaDebugGroup", index, "alpha"}).isNull()) << index;
  }
  EXPECT_FALSE(traces.mentions("doesn't exist")) << "a group's missing member is silent";

  call(*host, "set", {"luaDebugGroup", 0, "alpha", 0.125});
  EXPECT_EQ(group->member(0)->get_alpha(), 0.125);
  call(*host, "set", {"luaDebugGroup", 99, "alpha", 0.125});  // nothing there: nothing happens

  // A list: out of range is reported, and a huge or negative index neither
  // grows the list nor fails.
  EXPECT_EQ(call(*host, "get", {"singAnimations", 1, "length"}), Dynamic(1));
  traces.clear();
  for (double index : {4.0, -1.0, 1e12, -1e12}) {
    EXPECT_TRUE(call(*host, "get", {"singAnimations", index, "length"}).isNull()) << index;
  }
  EXPECT_TRUE(traces.mentions("Object #4 from group: singAnimations doesn't exist!"));
  EXPECT_TRUE(traces.mentions("Object #-1 from group: singAnimations doesn't exist!"));
  call(*host, "set", {"singAnimations", 2147483647, 0, "x"});
  EXPECT_EQ(song->singAnimations.size(), 4u);

  // A list of lists: a number as the path picks an item of the item, a
  // text never does. Writes reach the game's own list; one past the end
  // appends, further out (or below 0) is an error, never a list grown to
  // that size.
  song->keysArray = {{37, 65}, {40, 83}};
  EXPECT_EQ(call(*host, "get", {"keysArray", 1, 1}), Dynamic(83.0));
  EXPECT_TRUE(call(*host, "get", {"keysArray", 1, "1"}).isNull());
  EXPECT_EQ(call(*host, "get", {"keysArray", 1, "length"}), Dynamic(2.0));
  call(*host, "set", {"keysArray", 0, 1, 68});
  call(*host, "set", {"keysArray", 1, 2, 90});
  EXPECT_EQ(song->keysArray, (std::vector<std::vector<int32_t>>{{37, 68}, {40, 83, 90}}));
  for (double at : {4.0, 2000000000.0, -1.0, 1e300}) {
    EXPECT_EQ(call(*host, "trySet", {"keysArray", 0, at, 1}), Dynamic(false)) << at;
  }
  EXPECT_EQ(song->keysArray[0].size(), 2u);
  // By path a list has its length only.
  EXPECT_EQ(call(*host, "getPath", {"keysArray.length"}), Dynamic(2.0));
  EXPECT_TRUE(call(*host, "getPath", {"singAnimations.1"}).isNull());
  EXPECT_EQ(call(*host, "trySetPath", {"singAnimations.1", "x"}), Dynamic(false));
  EXPECT_EQ(song->singAnimations[1], "b");

  // Taking out: a group member with dontDestroy stays alive, without it is
  // killed and destroyed; a list item leaves the list.
  // (The debug lines above went to the end of this same group.)
  Ref<DebugLuaText> first(group->member(0)), second(group->member(1)), third(group->member(2));
  const int32_t lines = group->slotCount();
  call(*host, "remove", {"luaDebugGroup", 1, true});
  EXPECT_EQ(group->slotCount(), lines - 1) << "taken out with its slot";
  EXPECT_EQ(group->indexOf(second.get()), -1);
  EXPECT_EQ(group->indexOf(third.get()), 1);
  EXPECT_TRUE(second->get_exists());
  call(*host, "remove", {"luaDebugGroup", 0, false});
  EXPECT_EQ(group->slotCount(), lines - 2);
  EXPECT_FALSE(first->get_exists());
  call(*host, "remove", {"singAnimations", 1, true});
  EXPECT_EQ(song->singAnimations, (std::vector<std::string>{"a", "c", "d"}));
  call(*host, "remove", {"singAnimations", 50});
  EXPECT_EQ(song->singAnimations.size(), 3u);
}

// One append per call is allowed, but calls add up over a song: a list a
// script grows, and a table it adds names to, stop at a bound, and what is
// there stays as it was.
TEST_F(TavrelLuaObjectsTest, WhatScriptsAddToTheGamesListsAndTablesIsBounded) {
  constexpr int32_t kFull = TavrelLuaObjects::kMaxGrownItems;
  song->keysArray = {std::vector<int32_t>(kFull - 1, 7)};
  for (int32_t i = 0; i < kFull; ++i) song->boyfriendMap["bf" + std::to_string(i)] = nullptr;
  // A path through a table this large takes the game a second or more in a
  // debug build on a busy machine, which the script's time bound counts;
  // what is tested here is the bound on sizes, so the script's clock stands
  // still.
  TavrelLua::clock = [] { return int64_t{0}; };
  auto host = script(R"(
    function trySet(name, index, path, value) return (pcall(setPropertyFromGroup, name, index, path, value)) end
    function trySetPath(path, value) return (pcall(setProperty, path, value)) end
  )");

  EXPECT_EQ(call(*host, "trySet", {"keysArray", 0, kFull - 1, 9}), Dynamic(true)) << "the last free place";
  ASSERT_EQ(song->keysArray[0].size(), static_cast<size_t>(kFull));
  EXPECT_EQ(song->keysArray[0].back(), 9);
  EXPECT_EQ(call(*host, "trySet", {"keysArray", 0, kFull, 9}), Dynamic(false)) << "one past a full list";
  EXPECT_EQ(song->keysArray[0].size(), static_cast<size_t>(kFull));
  EXPECT_EQ(call(*host, "trySet", {"keysArray", 0, 5, 11}), Dynamic(true)) << "a full list is still written inside";
  EXPECT_EQ(song->keysArray[0][5], 11);

  EXPECT_EQ(call(*host, "trySetPath", {"boyfriendMap.bf3", Dynamic()}), Dynamic(true)) << "a name already there";
  EXPECT_EQ(call(*host, "trySetPath", {"boyfriendMap.another", Dynamic()}), Dynamic(false)) << "a new name";
  EXPECT_EQ(song->boyfriendMap.size(), static_cast<size_t>(kFull));
  EXPECT_EQ(song->boyfriendMap.count("another"), 0u);
  song->boyfriendMap.erase("bf0");
  EXPECT_EQ(call(*host, "trySetPath", {"boyfriendMap.another", Dynamic()}), Dynamic(true)) << "room again";
  EXPECT_EQ(song->boyfriendMap.count("another"), 1u);
}

TEST_F(TavrelLuaObjectsTest, DrawOrderIsThePlaceInTheRootsMemberList) {
  auto back = make<FlxSprite>();
  auto front = make<FlxSprite>();
  song->add(back);
  song->add(front);
  song->camFollowPos = make<FlxObject>();
  auto bg = taggedSprite("bg");
  taggedText("bg");  // the sprite wins
  auto host = script(R"(
    function order(name) return getObjectOrder(name) end
    function move(name, position) setObjectOrder(name, position) end
  )");
  const int32_t base = song->indexOf(back.get());

  EXPECT_EQ(call(*host, "order", {"bg"}), Dynamic(-1)) << "made but never added";
  call(*host, "move", {"bg", base + 1});
  EXPECT_EQ(song->indexOf(bg.get()), base + 1);
  EXPECT_TRUE(bg->wasAdded);
  EXPECT_EQ(call(*host, "order", {"bg"}), Dynamic(base + 1));
  call(*host, "move", {"bg", base});
  EXPECT_EQ(song->indexOf(bg.get()), base);
  EXPECT_EQ(song->indexOf(back.get()), base + 1);

  const int32_t slots = song->slotCount();
  call(*host, "move", {"bg", -40});
  EXPECT_EQ(song->indexOf(bg.get()), 0) << "a negative position is the first place";
  call(*host, "move", {"bg", 2147483647});
  EXPECT_EQ(song->indexOf(bg.get()), slots - 1) << "past the end is the last place";
  EXPECT_EQ(song->slotCount(), slots) << "moving never duplicates";

  call(*host, "move", {"camFollowPos", 0});
  EXPECT_EQ(song->indexOf(song->camFollowPos.get()), 0);
  EXPECT_EQ(call(*host, "order", {"camFollowPos"}), Dynamic(0));

  traces.clear();
  EXPECT_EQ(call(*host, "order", {"nobody"}), Dynamic(-1));
  call(*host, "move", {"health", 0});  // a number is no engine object
  EXPECT_TRUE(traces.mentions("Object nobody doesn't exist!"));
  EXPECT_TRUE(traces.mentions("Object health doesn't exist!"));

  // While the game-over screen is the root, orders are places in its list.
  auto over = make<FlxSubState>();
  song->subState = over;
  song->isDead = true;
  EXPECT_EQ(call(*host, "order", {"bg"}), Dynamic(-1));
  song->isDead = false;
  song->subState = nullptr;
}

TEST_F(TavrelLuaObjectsTest, RandomDrawsKeepToTheirRangeAndNeverHangOnExclusions) {
  auto host = script(R"(
    function ints(n, lo, hi, excluded)
      local seen = {}
      for i = 1, n do local v = getRandomInt(lo, hi, excluded) seen[v] = (seen[v] or 0) + 1 end
      return seen
    end
    function int(lo, hi, excluded) return getRandomInt(lo, hi, excluded) end
    function float(lo, hi, excluded) return getRandomFloat(lo, hi, excluded) end
    function floatsInside(n, lo, hi, excluded)
      for i = 1, n do
        local v = getRandomFloat(lo, hi, excluded)
        if v < lo or v > hi then return v end
      end
      return true
    end
    function bools(n, chance)
      local yes = 0
      for i = 1, n do if getRandomBool(chance) then yes = yes + 1 end end
      return yes
    end
    function hex(text) return getColorFromHex(text) end
    function longExclusion(n) return getRandomInt(0, 2, '0,2,' .. string.rep('2,', n)) end
  )");

  // Seen values come back as a table keyed by the value.
  Dynamic plain = call(*host, "ints", {400, 0, 3, Dynamic()});
  EXPECT_EQ(plain.keys().size(), 4u) << plain.toString();
  Dynamic some = call(*host, "ints", {200, 0, 3, "1, 2"});
  EXPECT_EQ(some.keys().size(), 2u) << some.toString();
  EXPECT_TRUE(some.has("0") && some.has("3")) << some.toString();
  Dynamic junk = call(*host, "ints", {100, 0, 2, "x, 0x1, , 2"});
  EXPECT_EQ(junk.keys().size(), 1u) << "a part that is no number excludes nothing: " << junk.toString();

  // Every value excluded: the minimum, at once.
  EXPECT_EQ(call(*host, "int", {5, 7, "5,6,7"}), Dynamic(5.0));
  EXPECT_EQ(call(*host, "int", {-3, -3, "-3"}), Dynamic(-3.0));
  EXPECT_EQ(call(*host, "longExclusion", {200000}), Dynamic(1.0)) << "one value left";
  EXPECT_EQ(call(*host, "float", {2, 2, "2"}), Dynamic(2.0));
  EXPECT_EQ(call(*host, "floatsInside", {200, 0, 1, "0.5"}), Dynamic(true));
  EXPECT_EQ(call(*host, "floatsInside", {200, 10, 20, Dynamic()}), Dynamic(true));

  EXPECT_EQ(call(*host, "bools", {200, 0}), Dynamic(0.0));
  EXPECT_EQ(call(*host, "bools", {200, -5}), Dynamic(0.0));
  EXPECT_EQ(call(*host, "bools", {200, 100}), Dynamic(200.0));
  const double half = call(*host, "bools", {400, Dynamic()}).asNumber();
  EXPECT_GT(half, 100.0) << "50 percent by default";
  EXPECT_LT(half, 300.0);

  EXPECT_EQ(call(*host, "hex", {"FFFFFF"}), Dynamic(-1.0));
  EXPECT_EQ(call(*host, "hex", {"0x00FF00"}), Dynamic(65280.0));
  EXPECT_EQ(call(*host, "hex", {"0x"}), Dynamic(0.0));
}

TEST(TavrelLuaColorText, ColourTextsFollowTheHexRules) {
  struct Case {
    const char* text;
    std::optional<uint32_t> color;
  };
  const std::vector<Case> cases = {
      {"FFFFFF", 0xFFFFFFFFu},          // opaque white
      {"ff0000", 0xFFFF0000u},          // opaque red
      {"0x00FF00", 0x0000FF00u},        // as written: alpha 0
      {"0xFF00FF00", 0xFF00FF00u},
      {"0x123456789", 0xFFFFFFFFu},     // more than eight significant digits
      {"0x00000000AB", 0x000000ABu},    // leading zeros are not significant
      {"12zz", 0x0000FF12u},            // digits up to the first that is none
      {"", 0x000000FFu},                // "0xff" alone
      {"0x", std::nullopt},
      {"0xg1", std::nullopt},
      {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 0xFFFFFFFFu},
  };
  for (const Case& c : cases) EXPECT_EQ(TavrelLuaObjects::colorFromText(c.text), c.color) << c.text;
  EXPECT_EQ(TavrelLuaObjects::scriptColor("FFFFFF"), -1);
  EXPECT_EQ(TavrelLuaObjects::scriptColor("0x"), 0);
  EXPECT_EQ(TavrelLuaObjects::scriptColor("0x7FFFFFFF"), 2147483647);
}

}  // namespace
