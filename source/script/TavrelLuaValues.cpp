// Values crossing between the game and Lua.
//
// Both directions walk nested lists and tables, and both are bounded: a
// table (or list) met again on the way down from itself is a cycle and
// crosses as null/nil with a diagnostic; one met again elsewhere (shared) is
// converted once and shared on the other side too; nesting deeper than
// `kMaxConvertDepth` and values beyond `kMaxConvertValues` are dropped with
// a diagnostic, and so are texts past `kMaxConvertTextBytes` in all (values
// and keys together: a table holding one long text a thousand times would
// otherwise be a thousand copies of it). A table becomes a list only when its keys are whole numbers
// from 1 that fill most of the range they span, so a table with one key of a
// billion never becomes a list of a billion nulls.

#include <lua.hpp>

#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Trace.h"
#include "source/script/TavrelLua.h"

namespace {

// A list is taken when the highest key is at most this many times the
// number of keys, plus a little slack for small tables with holes.
constexpr double kDenseRatio = 2;
constexpr lua_Number kDenseSlack = 16;

class FromLua {
 public:
  explicit FromLua(lua_State* L) : L_(L) {}

  // Table values walked and text bytes copied, in instructions.
  int64_t work() const { return values_ + textWork_; }

  Dynamic convert(int index, int depth) {
    switch (lua_type(L_, index)) {
      case LUA_TNIL:
      case LUA_TNONE:
        return Dynamic();
      case LUA_TBOOLEAN:
        return Dynamic(lua_toboolean(L_, index) != 0);
      case LUA_TNUMBER:
        return Dynamic(static_cast<double>(lua_tonumber(L_, index)));
      case LUA_TSTRING: {
        size_t len = 0;
        const char* s = lua_tolstring(L_, index, &len);
        if (!textFits(len)) return Dynamic();
        return Dynamic(std::string(s, len));
      }
      case LUA_TTABLE:
        return table(index, depth);
      default:
        BT_TRACE("return value not supported\n" + std::to_string(index));
        return Dynamic();
    }
  }

 private:
  // Whether a text of `len` bytes is still copied (its bytes are then
  // counted and charged).
  bool textFits(size_t len) {
    if (len > TavrelLua::kMaxConvertTextBytes - textBytes_) {
      if (!tooLong_) BT_TRACE("Lua texts too long: past " + std::to_string(TavrelLua::kMaxConvertTextBytes) +
                              " bytes in one value they cross as null");
      tooLong_ = true;
      return false;
    }
    textBytes_ += len;
    textWork_ += static_cast<int64_t>(len / TavrelLua::kBytesPerInstruction);
    return true;
  }

  bool counted() {
    if (++values_ <= TavrelLua::kMaxConvertValues) return true;
    if (!tooMany_) BT_TRACE("Lua table too large: values past " + std::to_string(TavrelLua::kMaxConvertValues) +
                            " are dropped");
    tooMany_ = true;
    return false;
  }

  Dynamic table(int index, int depth) {
    const void* id = lua_topointer(L_, index);
    if (onPath_.count(id)) {
      if (!cycle_) BT_TRACE("Lua table holds itself: the inner reference crosses as null");
      cycle_ = true;
      return Dynamic();
    }
    if (auto done = done_.find(id); done != done_.end()) return done->second;
    if (depth >= TavrelLua::kMaxConvertDepth) {
      if (!deep_) BT_TRACE("Lua tables nested deeper than " + std::to_string(TavrelLua::kMaxConvertDepth) +
                           ": the deeper ones cross as null");
      deep_ = true;
      return Dynamic();
    }
    if (!lua_checkstack(L_, 4)) return Dynamic();

    // Which form: count the keys and see whether they are list positions.
    lua_Number count = 0;
    lua_Number maxKey = 0;
    bool positions = true;
    lua_pushnil(L_);
    while (lua_next(L_, index) != 0) {
      lua_pop(L_, 1);
      ++count;
      if (positions) {
        if (lua_type(L_, -1) != LUA_TNUMBER) {
          positions = false;
        } else {
          lua_Number k = lua_tonumber(L_, -1);
          if (!(k >= 1) || k != std::floor(k) || k > 2147483647.0) positions = false;
          else if (k > maxKey) maxKey = k;
        }
      }
    }
    bool list = count > 0 && positions && maxKey <= count * kDenseRatio + kDenseSlack;

    Dynamic result = list ? Dynamic::array(std::vector<Dynamic>(static_cast<size_t>(maxKey))) : Dynamic::record();
    done_.emplace(id, result);
    onPath_.insert(id);
    lua_pushnil(L_);
    while (lua_next(L_, index) != 0) {
      if (!counted()) {
        lua_pop(L_, 2);
        break;
      }
      int value = lua_gettop(L_);
      if (list) {
        result.setAt(static_cast<int32_t>(lua_tonumber(L_, -2)) - 1, convert(value, depth + 1));
      } else if (lua_type(L_, -2) == LUA_TSTRING) {
        size_t len = 0;
        const char* k = lua_tolstring(L_, -2, &len);
        if (textFits(len)) result.set(std::string_view(k, len), convert(value, depth + 1));
      } else if (lua_type(L_, -2) == LUA_TNUMBER) {
        result.set(Dynamic(static_cast<double>(lua_tonumber(L_, -2))).toString(), convert(value, depth + 1));
      }
      lua_pop(L_, 1);
    }
    onPath_.erase(id);
    return result;
  }

  lua_State* L_;
  std::unordered_map<const void*, Dynamic> done_;
  std::unordered_set<const void*> onPath_;
  int64_t values_ = 0;
  int64_t textWork_ = 0;
  size_t textBytes_ = 0;
  bool tooMany_ = false;
  bool tooLong_ = false;
  bool cycle_ = false;
  bool deep_ = false;
};

// Game to Lua. Shared lists and records become one shared table: the
// converted tables are kept in a memo table at a fixed stack slot, keyed by
// the box's address.
class ToLua {
 public:
  explicit ToLua(lua_State* L) : L_(L) {}

  void push(const Dynamic& v, int depth) {
    switch (v.kind()) {
      case DynKind::Null:
        lua_pushnil(L_);
        return;
      case DynKind::Bool:
        lua_pushboolean(L_, v.boolValue() ? 1 : 0);
        return;
      case DynKind::Int:
        lua_pushnumber(L_, v.intValue());
        return;
      case DynKind::Float:
        lua_pushnumber(L_, v.floatValue());
        return;
      case DynKind::String:
        lua_pushlstring(L_, v.asString().data(), v.asString().size());
        return;
      case DynKind::Array:
      case DynKind::Record:
        container(v, depth);
        return;
      default:
        BT_TRACE("cannot pass " + v.toString() + " (" + dynKindName(v.kind()) + ") to Lua: it crosses as nil");
        lua_pushnil(L_);
        return;
    }
  }

 private:
  bool counted() {
    if (++values_ <= TavrelLua::kMaxConvertValues) return true;
    if (!tooMany_) BT_TRACE("list too large for Lua: values past " + std::to_string(TavrelLua::kMaxConvertValues) +
                            " are dropped");
    tooMany_ = true;
    return false;
  }

  void container(const Dynamic& v, int depth) {
    const void* id = v.isArray() ? static_cast<const void*>(v.arrayBox()) : v.recordBox();
    if (onPath_.count(id)) {
      if (!cycle_) BT_TRACE("list holds itself: the inner reference crosses to Lua as nil");
      cycle_ = true;
      lua_pushnil(L_);
      return;
    }
    if (depth >= TavrelLua::kMaxConvertDepth) {
      if (!deep_) BT_TRACE("lists nested deeper than " + std::to_string(TavrelLua::kMaxConvertDepth) +
                           ": the deeper ones cross to Lua as nil");
      deep_ = true;
      lua_pushnil(L_);
      return;
    }
    if (memo_ == 0) {
      lua_newtable(L_);
      memo_ = lua_gettop(L_);
    }
    lua_pushlightuserdata(L_, const_cast<void*>(id));
    lua_rawget(L_, memo_);
    if (!lua_isnil(L_, -1)) return;
    lua_pop(L_, 1);

    onPath_.insert(id);
    if (v.isArray()) {
      int32_t n = v.length();
      lua_createtable(L_, n, 0);
      for (int32_t i = 0; i < n && counted(); ++i) {
        push(v.at(i), depth + 1);
        lua_rawseti(L_, -2, i + 1);
      }
    } else {
      std::vector<std::string> keys = v.keys();
      lua_createtable(L_, 0, static_cast<int>(keys.size()));
      for (const std::string& k : keys) {
        if (!counted()) break;
        push(v.get(k), depth + 1);
        lua_setfield(L_, -2, k.c_str());
      }
    }
    onPath_.erase(id);
    lua_pushlightuserdata(L_, const_cast<void*>(id));
    lua_pushvalue(L_, -2);
    lua_rawset(L_, memo_);
  }

 public:
  // Drops the memo table from under the pushed value.
  void finish() {
    if (memo_ != 0) lua_remove(L_, memo_);
  }

 private:
  lua_State* L_;
  int memo_ = 0;
  std::unordered_set<const void*> onPath_;
  int64_t values_ = 0;
  bool tooMany_ = false;
  bool cycle_ = false;
  bool deep_ = false;
};

}  // namespace

void TavrelLua::toLua(lua_State* L, const Dynamic& value) {
  // Room for the deepest walk: a table and its key per level, the memo.
  if (!lua_checkstack(L, 2 * kMaxConvertDepth + 8)) {
    lua_pushnil(L);
    return;
  }
  ToLua walk(L);
  walk.push(value, 0);
  walk.finish();
}

Dynamic TavrelLua::fromLua(lua_State* L, int index) {
  int64_t work = 0;
  return fromLua(L, index, work);
}

Dynamic TavrelLua::fromLua(lua_State* L, int index, int64_t& work) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  FromLua walk(L);
  Dynamic result = walk.convert(index, 0);
  work += walk.work();
  return result;
}
