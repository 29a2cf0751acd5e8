// The callbacks' registry and the one boundary between a script's call and
// the game's code: arguments converted, the callback run on its host, its
// result pushed, and any error it raises turned into a Lua error at the
// script's call.

#include "source/script/TavrelLuaCallbacks.h"

#include <lua.hpp>

#include <cerrno>
#include <new>

#include "runtime/TopLevel.h"

namespace {

const char* kindText(const Dynamic& v) {
  switch (v.kind()) {
    case DynKind::Bool:
      return "boolean";
    case DynKind::Int:
    case DynKind::Float:
      return "number";
    case DynKind::String:
      return "string";
    case DynKind::Array:
    case DynKind::Record:
      return "table";
    default:
      return "nil";
  }
}

[[noreturn]] void badArgument(const std::string& fn, size_t index, const char* expected, const Dynamic& v) {
  throw Error("bad argument #" + std::to_string(index) + " to '" + fn + "' (" + expected + " expected, got " +
              kindText(v) + ")");
}

constexpr TavrelLuaCallbacks::TextBounds kTextBounds = [] {
  TavrelLuaCallbacks::TextBounds bounds{};
  bounds.fill(TavrelLua::kMaxConvertTextBytes);
  return bounds;
}();

// The first argument (from 1) that is a text longer than its bound, or 0:
// it is refused before anything is copied.
int longTextArgument(lua_State* L, int count, const TavrelLuaCallbacks::TextBounds& bounds) {
  for (int i = 1; i <= count; ++i)
    if (lua_type(L, i) == LUA_TSTRING && lua_objlen(L, i) > bounds[static_cast<size_t>(i - 1)]) return i;
  return 0;
}

}  // namespace

// The C function behind every callback; upvalue 1 is its registry entry,
// upvalue 2 the bounds of its texts.
int TavrelLuaCallbacks::thunk(lua_State* L) {
  const auto* entry =
      static_cast<const std::pair<std::string, TavrelLuaCallbacks::Fn>*>(lua_touserdata(L, lua_upvalueindex(1)));
  const auto* bounds = static_cast<const TextBounds*>(lua_touserdata(L, lua_upvalueindex(2)));
  TavrelLua* host = TavrelLua::hostOf(L);
  int results = 0;
  bool failed = false;
  // Table values the arguments held: walking them is work the count hook
  // cannot see, so a script passing a huge table in a loop still runs into
  // its instruction budget.
  int64_t walked = 0;
  {
    // Everything with a destructor lives in this block, so nothing is left
    // to unwind when lua_error leaves the function.
    std::string error;
    int count = lua_gettop(L);
    if (!entry || !host) {
      error = "callback called outside its script";
    } else if (count > static_cast<int>(TavrelLuaCallbacks::kMaxArgs)) {
      error = "> 5 arguments is not supported";
    } else if (const int at = longTextArgument(L, count, bounds ? *bounds : kTextBounds)) {
      const size_t bound = (bounds ? *bounds : kTextBounds)[static_cast<size_t>(at - 1)];
      error = "bad argument #" + std::to_string(at) + " to '" + entry->first + "' (" +
              (bound < TavrelLua::kMaxConvertTextBytes ? "a path of " : "a text of ") +
              std::to_string(lua_objlen(L, at)) + " bytes; it takes " + std::to_string(bound) + " at most)";
    } else {
      Ref<TavrelLua> keep(host);
      // On the stack: a call allocates nothing for its arguments.
      Dynamic argv[TavrelLuaCallbacks::kMaxArgs];
      const Args args(argv, static_cast<size_t>(count));
      try {
        for (int i = 1; i <= count; ++i) argv[i - 1] = TavrelLua::fromLua(L, i, walked);
        lua_State* outer = host->running_;
        host->running_ = L;
        // The game's work in a callback (building an atlas, decoding an
        // image) is the script's time: a script that asks for seconds of it
        // in a loop runs into its time bound as one that loops in Lua does.
        auto leave = [&] { host->running_ = outer; };
        Dynamic result;
        try {
          result = entry->second(*host, args);
        } catch (...) {
          leave();
          throw;
        }
        leave();
        if (!result.isNull()) {
          TavrelLua::toLua(L, result);
          results = 1;
        }
      } catch (...) {
        error = currentExceptionText();
        if (error.empty()) error = "error in " + entry->first;
      }
    }
    if (!error.empty()) {
      lua_pushlstring(L, error.data(), error.size());
      failed = true;
    }
  }
  if (failed) return lua_error(L);
  // Also with nothing walked: the bounds are checked as each callback
  // returns, so a script whose calls into the game take long is stopped at
  // the first one that takes it past them, however few instructions it runs.
  TavrelLua::chargeInstructions(L, walked);
  return results;
}

const TavrelLuaCallbacks& TavrelLuaCallbacks::all() {
  static const TavrelLuaCallbacks callbacks = [] {
    TavrelLuaCallbacks cb;
    registerScriptCallbacks(cb);
    registerObjectCallbacks(cb);
    registerUtilityCallbacks(cb);
    registerSpriteCallbacks(cb);
    registerTextCallbacks(cb);
    registerTweenCallbacks(cb);
    registerSoundCallbacks(cb);
    registerGameCallbacks(cb);
    return cb;
  }();
  return callbacks;
}

void TavrelLuaCallbacks::addRaw(const std::string& name, Fn fn) {
  for (size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].first == name) {
      list_[i].second = std::move(fn);
      bounds_[i] = kTextBounds;
      return;
    }
  }
  list_.emplace_back(name, std::move(fn));
  bounds_.push_back(kTextBounds);
}

void TavrelLuaCallbacks::addFrom(const TavrelLuaCallbacks& other, const std::string& name) {
  for (size_t i = 0; i < other.list_.size(); ++i) {
    if (other.list_[i].first != name) continue;
    addRaw(name, other.list_[i].second);
    markBounds(name, other.bounds_[i]);
    return;
  }
}

void TavrelLuaCallbacks::markBounds(const std::string& name, const TextBounds& bounds) {
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i].first == name) bounds_[i] = bounds;
}

void TavrelLuaCallbacks::markPaths(const std::string& name, std::initializer_list<size_t> positions) {
  for (size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].first != name) continue;
    for (size_t position : positions)
      if (position >= 1 && position <= kMaxArgs) bounds_[i][position - 1] = kMaxPathBytes;
  }
}

void TavrelLuaCallbacks::registerIn(lua_State* L) const {
  for (size_t i = 0; i < list_.size(); ++i) {
    lua_pushlightuserdata(L, const_cast<std::pair<std::string, Fn>*>(&list_[i]));
    lua_pushlightuserdata(L, const_cast<TextBounds*>(&bounds_[i]));
    lua_pushcclosure(L, &TavrelLuaCallbacks::thunk, 2);
    lua_setglobal(L, list_[i].first.c_str());
  }
}

namespace {
using Entry = std::pair<std::string, TavrelLuaCallbacks::Fn>;
int destroyEntry(lua_State* L) {
  static_cast<Entry*>(lua_touserdata(L, 1))->~Entry();
  return 0;
}
}  // namespace

void TavrelLuaCallbacks::addTo(lua_State* L, const std::string& name, Fn fn) {
  if (!L) return;
  void* memory = lua_newuserdata(L, sizeof(Entry));
  new (memory) Entry(name, std::move(fn));
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, &destroyEntry);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_pushcclosure(L, &TavrelLuaCallbacks::thunk, 1);
  lua_setglobal(L, name.c_str());
}

double TavrelLuaCallbacks::toNumber(const std::string& fn, size_t index, const Dynamic& v) {
  if (v.isNull()) return 0;
  if (v.isNumber()) return v.asNumber();
  if (v.isString()) {
    // A numeric text counts, as Lua's own arithmetic takes it.
    const std::string& s = v.asString();
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(s.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (!s.empty() && end && *end == '\0' && end != s.c_str()) return d;
  }
  badArgument(fn, index, "number", v);
}

int32_t TavrelLuaCallbacks::toInteger(const std::string& fn, size_t index, const Dynamic& v) {
  double d = toNumber(fn, index, v);
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(d);
}

bool TavrelLuaCallbacks::toBoolean(const std::string& fn, size_t index, const Dynamic& v) {
  if (v.isNull()) return false;
  if (v.isBool()) return v.boolValue();
  badArgument(fn, index, "boolean", v);
}

std::optional<std::string> TavrelLuaCallbacks::toText(const std::string& fn, size_t index, const Dynamic& v) {
  if (v.isNull()) return std::nullopt;
  if (v.isString() || v.isNumber() || v.isBool()) return v.toString();
  badArgument(fn, index, "string", v);
}
