// The play test's note-type scripts: the song screen's sandboxed host with
// the play test's globals and nine of the song screen's callbacks.

#include "source/editors/EditorLua.h"

#include <lua.hpp>

#include <array>

#include "engine/FlxG.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "source/script/TavrelLuaCallbacks.h"

namespace {

// The size is written out by hand: a name taken away without lowering the 9 would leave a null
// pointer at the end for the loop below to pass on.
constexpr std::array<const char*, 9> kCallbackNames{
    "getProperty",     "setProperty",    "getPropertyFromGroup", "setPropertyFromGroup", "removeFromGroup",
    "getColorFromHex", "setGraphicSize", "scaleObject",          "updateHitbox"};

// The nine callbacks, taken from the song screen's interface by name.
const TavrelLuaCallbacks& editorCallbacks() {
  // Built once, on first use, and kept for the whole run, so the address handed to each host stays
  // valid.
  static const TavrelLuaCallbacks callbacks = [] {
    TavrelLuaCallbacks cb;
    for (const char* name : kCallbackNames) cb.addFrom(TavrelLuaCallbacks::all(), name);
    return cb;
  }();
  return callbacks;
}

// The globals, in the order a note-type script of the play test is given
// them (values of the moment it is created).
void publishEditorGlobals(TavrelLua& host) {
  host.set("Function_Stop", EditorLua::Function_Stop);
  host.set("Function_Continue", EditorLua::Function_Continue);
  host.set("inChartEditor", true);
  host.set("curBpm", Conductor::bpm);
  // With no chart loaded the names are still set, to a null value. bpm is the chart's own figure,
  // while curBpm is the Conductor's at this moment; neither follows later changes.
  const std::optional<ChartData>& chart = PlayState::SONG;
  host.set("bpm", chart ? Dynamic(chart->bpm) : Dynamic());
  host.set("scrollSpeed", chart && chart->speed ? Dynamic(*chart->speed) : Dynamic());
  host.set("crochet", Conductor::crochet);
  host.set("stepCrochet", Conductor::stepCrochet);
  FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
  host.set("songLength", music ? music->get_length() : 0.0);
  host.set("songName", chart && chart->song ? Dynamic(*chart->song) : Dynamic());
  host.set("screenWidth", FlxG::width);
  host.set("screenHeight", FlxG::height);
  // Sets sixteen names to 0, from defaultPlayerStrumX0 to defaultOpponentStrumY3, so a script that
  // reads them finds a number.
  for (int lane = 0; lane < 4; ++lane)
    for (const char* name :
         {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX", "defaultOpponentStrumY"})
      host.set(name + std::to_string(lane), 0);
  host.set("downscroll", ClientPrefs::downScroll);
  host.set("middlescroll", ClientPrefs::middleScroll);
}

}  // namespace

EditorLua::EditorLua(const std::string& path, ScriptOwner* owner)
    : host_(TavrelLua::create(path, owner, {.publishGlobals = &publishEditorGlobals, .callbacks = &editorCallbacks()})) {}

EditorLua::~EditorLua() { stop(); }

// The host can outlive its Lua state, so both are checked before the state is handed out.
lua_State* EditorLua::get_lua() const { return host_ && host_->hasState() ? host_->get_lua() : nullptr; }

// A closed script and a callback that returns nothing both read as Function_Continue, so the
// caller needs no null check and a silent script does not stop anything.
Dynamic EditorLua::call(std::string_view name, Args args) {
  if (!isOpen()) return Function_Continue;
  Dynamic result = host_->call(name, args);
  return result.isNull() ? Dynamic(Function_Continue) : result;
}

void EditorLua::set(std::string_view name, const Dynamic& value) {
  if (isOpen()) host_->set(name, value);
}

// False also stands for a closed script, so the answer alone does not show that the variable was
// read.
bool EditorLua::getBool(std::string_view name) { return isOpen() && host_->getBool(name); }

// Reached from scripts through the reflected method and again from the destructor. host_ is kept
// afterwards, which is why the other methods ask whether the script is open.
void EditorLua::stop() {
  if (host_) host_->stop();
}

// Accepts plain values and tables. Functions, userdata and threads are refused, and so is an index
// with nothing on the stack, for which lua_type gives LUA_TNONE.
bool EditorLua::resultIsAllowed(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNIL:
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING:
    case LUA_TTABLE:
      return true;
    default:
      return false;
  }
}

// The lambdas adapt the std::string names used here to the string_view parameters of the methods.
// call and get_lua are not listed, so they cannot be reached by name through this table.
BT_REFLECT(EditorLua, "editors.EditorLua") {
  c.staticProperty("Function_Continue", +[] { return EditorLua::Function_Continue; });
  c.staticProperty("Function_Stop", +[] { return EditorLua::Function_Stop; });
  c.method("set", +[](EditorLua& self, const std::string& name, const Dynamic& v) { self.set(name, v); });
  c.method("getBool", +[](EditorLua& self, const std::string& name) { return self.getBool(name); });
  c.method("stop", &EditorLua::stop);
}
