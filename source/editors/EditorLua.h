#pragma once
// One note-type script of the chart play test (custom_notetypes/<type>.lua
// of the mods folder). It runs in the song screen's own Lua sandbox, with
// that host's instruction, frame, nesting, output and memory bounds
// (TavrelLua), but sees only the play test's few globals and nine
// callbacks, which reach the running play test by name: getProperty,
// setProperty, getPropertyFromGroup, setPropertyFromGroup,
// removeFromGroup, getColorFromHex, setGraphicSize, scaleObject and
// updateHitbox (the song screen's own callbacks of those names, taking the
// play test as the object their paths start from).
//
// The file runs first; the globals and callbacks are set afterwards, so
// only code inside "onCreate" (called last) sees them. A file that does not
// load is reported in the platform's error box and in a diagnostic line,
// and gives a closed script.
//
// A closed script (stopped, or never loaded) answers every call:
// `call` gives Function_Continue, `getBool` false, `set` does nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

struct lua_State;
class ScriptOwner;
class TavrelLua;

class EditorLua : public Object {
  BT_CLASS(EditorLua, Object)

 public:
  static constexpr int32_t Function_Stop = 1;
  static constexpr int32_t Function_Continue = 0;

  // Loads and runs the script at `path` (a game path under mods/) for
  // `owner` (the play test), publishes the globals, registers the callbacks
  // and calls "onCreate".
  explicit EditorLua(const std::string& path, ScriptOwner* owner = nullptr);
  ~EditorLua() override;

  // The script's state; null after `stop` and when loading failed.
  lua_State* get_lua() const;
  bool isOpen() const { return get_lua() != nullptr; }

  // The global function's one result (Function_Continue when it is not
  // defined, returns nothing convertible, or the script is closed).
  Dynamic call(std::string_view name, Args args = {});
  void set(std::string_view name, const Dynamic& value);
  // Whether the global's text form is "true"; false on a closed script.
  bool getBool(std::string_view name);
  // Closes the state; nothing the second time.
  void stop();

  // Whether the Lua value at `index` may be converted as a result: nil,
  // boolean, number, string or table.
  static bool resultIsAllowed(lua_State* L, int index);

 private:
  Ref<TavrelLua> host_;
};
