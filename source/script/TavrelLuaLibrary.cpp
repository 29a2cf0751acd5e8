// The library functions of the sandbox that work in C by the size of what
// they are given, or call back into the script from C, wrapped so that the
// work is charged to the script and the nesting is counted (see
// TavrelLua.h). What a function makes is charged by the state's allocator
// already; these charge what they only walk, sort or scan.

#include "source/script/TavrelLua.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

// Calls the wrapped function (upvalue 1) with the arguments as given, its
// nesting counted, and answers all it answers.
int callWrapped(lua_State* L) {
  const int n = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  TavrelLua::callBack(L, n, LUA_MULTRET);
  return lua_gettop(L);
}

// Charges, then calls the wrapped function.
using Charge = int64_t (*)(lua_State* L);

template <Charge charge>
int chargedCall(lua_State* L) {
  TavrelLua::chargeInstructions(L, charge(L));
  return callWrapped(L);
}

// A sort compares about n·log2(n) times.
int64_t sortWork(lua_State* L) {
  if (lua_type(L, 1) != LUA_TTABLE) return 0;
  const double n = static_cast<double>(lua_objlen(L, 1));
  return n < 2 ? 0 : static_cast<int64_t>(n * std::log2(n));
}

// table.insert at a position moves every element after it; maxn walks the
// whole table.
int64_t tableLength(lua_State* L) {
  return lua_type(L, 1) == LUA_TTABLE ? static_cast<int64_t>(lua_objlen(L, 1)) : 0;
}

// tonumber reads the whole text.
int64_t textLength(lua_State* L) {
  return lua_type(L, 1) == LUA_TSTRING
             ? static_cast<int64_t>(lua_objlen(L, 1) / TavrelLua::kBytesPerInstruction)
             : 0;
}

// A full collection (or a step) walks what the state holds.
int64_t heapSize(lua_State* L) {
  const char* option = luaL_optstring(L, 1, "collect");
  const std::string_view what(option);
  if (what != "collect" && what != "step") return 0;
  return static_cast<int64_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 / TavrelLua::kBytesPerInstruction;
}

// The function a coroutine.wrap answers, wrapped in its turn: resuming
// nests on the C stack.
int wrapCoroutine(lua_State* L) {
  callWrapped(L);
  lua_pushcclosure(L, &callWrapped, 1);
  return 1;
}

// Calls the wrapped function, then charges the bytes of the texts it
// answers: a text the state already holds is found again, not made, so
// its allocation is not charged, but making it again was the same work.
int chargedByResult(lua_State* L) {
  const int results = callWrapped(L);
  size_t bytes = 0;
  for (int i = 1; i <= results; ++i)
    if (lua_type(L, i) == LUA_TSTRING) bytes += lua_objlen(L, i);
  TavrelLua::chargeBytes(L, bytes);
  return results;
}

// Replaces `table[name]` (the table on top of the stack) by `fn` holding the
// original as its upvalue.
void wrap(lua_State* L, const char* name, lua_CFunction fn) {
  lua_getfield(L, -1, name);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushcclosure(L, fn, 1);
  lua_setfield(L, -2, name);
}

}  // namespace

void TavrelLua::openChargedLibrary(lua_State* L) {
  lua_getglobal(L, LUA_TABLIBNAME);
  wrap(L, "sort", &chargedCall<&sortWork>);
  wrap(L, "insert", &chargedCall<&tableLength>);
  wrap(L, "maxn", &chargedCall<&tableLength>);

  wrap(L, "concat", &chargedByResult);
  lua_pop(L, 1);

  // string.format also runs a value's __tostring for "%s".
  lua_getglobal(L, LUA_STRLIBNAME);
  for (const char* name : {"rep", "upper", "lower", "reverse", "sub", "format", "char"})
    wrap(L, name, &chargedByResult);
  lua_pop(L, 1);

  lua_getglobal(L, LUA_COLIBNAME);
  wrap(L, "resume", &callWrapped);
  wrap(L, "wrap", &wrapCoroutine);
  lua_pop(L, 1);

  lua_pushvalue(L, LUA_GLOBALSINDEX);
  wrap(L, "tonumber", &chargedCall<&textLength>);
  wrap(L, "collectgarbage", &chargedCall<&heapSize>);
  wrap(L, "tostring", &callWrapped);
  lua_pop(L, 1);
}
