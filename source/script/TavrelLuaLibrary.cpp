// The library functions of the sandbox that work in C by the size of what
// they are given, or call back into the script from C, wrapped so that the
// work is charged to the script and the nesting is counted (see
// TavrelLua.h). What a function makes is charged by the state's allocator
// already; these charge what they only walk, sort or scan. table.sort is
// the sandbox's own: it orders exactly as the library's, and charges every
// comparison by the bytes it compares.

#include "source/script/TavrelLua.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// ---- table.sort

// The work of one sort, charged as it is done: an instruction per
// comparison, the bytes compared of two texts (kBytesPerInstruction to the
// instruction), gathered and charged every kSortChargeEvery instructions,
// so that the bounds (instructions and time) are looked at all through a
// long sort, and inside one comparison of long texts.
constexpr int64_t kSortChargeEvery = 1000;
// Two texts are compared this many bytes at a time.
constexpr size_t kCompareStep = size_t{64} << 10;

struct SortWork {
  lua_State* L;
  int64_t pending = 0;
  void add(int64_t instructions) {
    pending += instructions;
    if (pending < kSortChargeEvery) return;
    const int64_t charge = pending;
    pending = 0;
    TavrelLua::chargeInstructions(L, charge);
  }
};

// a < b for two texts as the VM orders them: byte by byte (unsigned), a
// text before every longer one it begins.
bool textLess(SortWork& work, lua_State* L, int a, int b) {
  size_t la = 0, lb = 0;
  const char* sa = lua_tolstring(L, a, &la);
  const char* sb = lua_tolstring(L, b, &lb);
  const size_t common = std::min(la, lb);
  for (size_t at = 0; at < common; at += kCompareStep) {
    const size_t n = std::min(kCompareStep, common - at);
    work.add(static_cast<int64_t>(n / TavrelLua::kBytesPerInstruction));
    if (const int order = std::memcmp(sa + at, sb + at, n)) return order < 0;
  }
  return la < lb;
}

// Whether the value at `a` goes before the one at `b`: the order function
// (at index 2) when there is one, else `<`.
bool sortLess(SortWork& work, lua_State* L, int a, int b) {
  work.add(1);
  if (!lua_isnil(L, 2)) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, a - 1);  // -1 for the function
    lua_pushvalue(L, b - 2);  // -2 for the function and a
    lua_call(L, 2, 1);
    const bool less = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return less;
  }
  if (lua_type(L, a) == LUA_TSTRING && lua_type(L, b) == LUA_TSTRING) return textLess(work, L, a, b);
  return lua_lessthan(L, a, b) != 0;
}

// Stores the two values on top of the stack at t[i] (the upper) and t[j].
void sortSet2(lua_State* L, int i, int j) {
  lua_rawseti(L, 1, i);
  lua_rawseti(L, 1, j);
}

// The library's quicksort step for step (median of three, the same
// partition, the smaller part first), so that every table, ties and
// inconsistent order functions included, ends in the same order as before.
void sortRange(SortWork& work, lua_State* L, int lo, int up) {
  while (lo < up) {
    lua_rawgeti(L, 1, lo);
    lua_rawgeti(L, 1, up);
    if (sortLess(work, L, -1, -2)) sortSet2(L, lo, up);  // a[up] < a[lo]
    else lua_pop(L, 2);
    if (up - lo == 1) break;
    int i = lo + (up - lo) / 2;
    lua_rawgeti(L, 1, i);
    lua_rawgeti(L, 1, lo);
    if (sortLess(work, L, -2, -1)) {  // a[i] < a[lo]
      sortSet2(L, i, lo);
    } else {
      lua_pop(L, 1);
      lua_rawgeti(L, 1, up);
      if (sortLess(work, L, -1, -2)) sortSet2(L, i, up);  // a[up] < a[i]
      else lua_pop(L, 2);
    }
    if (up - lo == 2) break;
    lua_rawgeti(L, 1, i);  // the pivot
    lua_pushvalue(L, -1);
    lua_rawgeti(L, 1, up - 1);
    sortSet2(L, i, up - 1);
    // a[lo] <= P == a[up - 1] <= a[up]: lo + 1 .. up - 2 are left.
    i = lo;
    int j = up - 1;
    for (;;) {
      while (lua_rawgeti(L, 1, ++i), sortLess(work, L, -1, -2)) {
        if (i >= up) luaL_error(L, "invalid order function for sorting");
        lua_pop(L, 1);
      }
      while (lua_rawgeti(L, 1, --j), sortLess(work, L, -3, -1)) {
        if (j <= lo) luaL_error(L, "invalid order function for sorting");
        lua_pop(L, 1);
      }
      if (j < i) {
        lua_pop(L, 3);
        break;
      }
      sortSet2(L, i, j);
    }
    lua_rawgeti(L, 1, up - 1);
    lua_rawgeti(L, 1, i);
    sortSet2(L, up - 1, i);
    // The smaller side is sorted by recursion, the larger one by the loop.
    if (i - lo < up - i) {
      j = lo;
      i = i - 1;
      lo = i + 2;
    } else {
      j = i + 1;
      i = up;
      up = j - 2;
    }
    sortRange(work, L, j, i);
  }
}

int sandboxSort(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const int n = static_cast<int>(lua_objlen(L, 1));
  if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  luaL_checkstack(L, 40, "");
  SortWork work{L};
  sortRange(work, L, 1, n);
  TavrelLua::chargeInstructions(L, work.pending);
  return 0;
}

// table.insert at a position, and table.remove, move every element after
// it; maxn walks the whole table.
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

// os.date runs the system's formatting once per conversion of its format:
// a format longer than any date needs is refused before it is formatted.
constexpr size_t kMaxDateFormatBytes = 1024;

int boundedDate(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING && lua_objlen(L, 1) > kMaxDateFormatBytes)
    return luaL_argerror(L, 1, lua_pushfstring(L, "a format of %d bytes; at most %d",
                                               static_cast<int>(lua_objlen(L, 1)),
                                               static_cast<int>(kMaxDateFormatBytes)));
  return callWrapped(L);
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
  // Called as the library's was, its nesting counted once: the order
  // function is called back from inside it.
  lua_pushcfunction(L, &sandboxSort);
  lua_setfield(L, -2, "sort");
  wrap(L, "sort", &callWrapped);
  wrap(L, "insert", &chargedCall<&tableLength>);
  wrap(L, "remove", &chargedCall<&tableLength>);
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

  lua_getglobal(L, LUA_OSLIBNAME);
  if (lua_istable(L, -1)) wrap(L, "date", &boundedDate);
  lua_pop(L, 1);

  lua_pushvalue(L, LUA_GLOBALSINDEX);
  wrap(L, "tonumber", &chargedCall<&textLength>);
  wrap(L, "collectgarbage", &chargedCall<&heapSize>);
  wrap(L, "tostring", &callWrapped);
  lua_pop(L, 1);
}
