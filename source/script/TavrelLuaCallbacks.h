#pragma once
// The scripting interface's callbacks: named functions a script calls, each
// acting on the host whose state it runs in. Each family of callbacks lives
// in its own .cpp with one `register...` function that adds its callbacks,
// one line each:
//
//   cb.add("debugPrint", [](TavrelLua& host, Dynamic a, Dynamic b) { ... });
//   cb.add("addLuaScript", &addLuaScript, defaults(false));  // trailing defaults
//
// A callback's parameters say how a script's arguments are taken:
//   double        a number; nil gives 0; a numeric text is read as a number
//   int32_t       a number truncated towards zero; nil gives 0
//   bool          a boolean; nil gives false
//   std::string   a text; a number or boolean gives its text form; nil gives ""
//   std::optional<std::string>  the same, nil stays absent
//   Dynamic       the converted value, unchanged
// A trailing default given with `defaults(...)` replaces nil. An argument of
// another kind (a table for a number) is a script error naming the callback
// and the argument, as is a call with more than five arguments; every error
// a callback raises becomes a Lua error at the script's call (one boundary,
// in TavrelLuaCallbacks.cpp), never a crash.
//
// The result goes back to the script converted by `TavrelLua::toLua`; a
// null result (or a callback returning nothing) gives the script no value.
//
// A text argument is bounded before it is copied into the game: past
// TavrelLua::kMaxConvertTextBytes, or past kMaxPathBytes for an argument
// marked as a path (`markPaths`), the call is a script error naming the
// callback and the argument.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/script/TavrelLua.h"

class TavrelLuaCallbacks {
 public:
  using Fn = std::function<Dynamic(TavrelLua&, Args)>;
  static constexpr size_t kMaxArgs = 5;
  // The longest path (of properties, a tween's fields) a script may give, in
  // bytes: the game's own are a few dozen.
  static constexpr size_t kMaxPathBytes = 4096;
  // The most bytes of each argument's text.
  using TextBounds = std::array<size_t, kMaxArgs>;

  // The callbacks of every family, in registration order; built on first use.
  static const TavrelLuaCallbacks& all();
  // Stores every callback as a global function of `L`.
  void registerIn(lua_State* L) const;

  // Adds one callback to one state only (it lives as long as the state);
  // tests and tools give a script a function of their own this way.
  static void addTo(lua_State* L, const std::string& name, Fn fn);

  // A callback taking the converted arguments as they come. A name added
  // again keeps its later function (in the earlier one's place).
  void addRaw(const std::string& name, Fn fn);
  // Adds `other`'s callback of that name (when it has one) as it is there,
  // its bounds included.
  void addFrom(const TavrelLuaCallbacks& other, const std::string& name);
  // Marks arguments of the callback `name` (positions from 1) as paths.
  void markPaths(const std::string& name, std::initializer_list<size_t> positions);

  // A typed callback: `fn` is a function or lambda taking the host first.
  template <class F, class... D>
  void add(const std::string& name, F fn, Defaults<D...> defs = {}) {
    using Sig = decltype(signatureOf(&std::decay_t<F>::operator()));
    addTyped<Sig>(name, std::move(fn), std::move(defs));
  }
  template <class R, class... P, class... D>
  void add(const std::string& name, R (*fn)(TavrelLua&, P...), Defaults<D...> defs = {}) {
    addTyped<std::tuple<R, P...>>(name, fn, std::move(defs));
  }

  // The parameter conversions (see the file comment). `index` counts from 1
  // in messages, as Lua does.
  static double toNumber(const std::string& fn, size_t index, const Dynamic& v);
  static int32_t toInteger(const std::string& fn, size_t index, const Dynamic& v);
  static bool toBoolean(const std::string& fn, size_t index, const Dynamic& v);
  static std::optional<std::string> toText(const std::string& fn, size_t index, const Dynamic& v);

  const std::vector<std::pair<std::string, Fn>>& entries() const { return list_; }

 private:
  static int thunk(lua_State* L);
  void markBounds(const std::string& name, const TextBounds& bounds);

  template <class C, class R, class... P>
  static std::tuple<R, P...> signatureOf(R (C::*)(TavrelLua&, P...) const);
  template <class C, class R, class... P>
  static std::tuple<R, P...> signatureOf(R (C::*)(TavrelLua&, P...));

  template <class P>
  static P convert(const std::string& fn, size_t index, const Dynamic& v) {
    if constexpr (std::is_same_v<P, double>) {
      return toNumber(fn, index, v);
    } else if constexpr (std::is_same_v<P, int32_t>) {
      return toInteger(fn, index, v);
    } else if constexpr (std::is_same_v<P, bool>) {
      return toBoolean(fn, index, v);
    } else if constexpr (std::is_same_v<P, std::string>) {
      return toText(fn, index, v).value_or(std::string());
    } else if constexpr (std::is_same_v<P, std::optional<std::string>>) {
      return toText(fn, index, v);
    } else {
      static_assert(std::is_same_v<P, Dynamic>, "callback parameters are double, int32_t, bool, texts or Dynamic");
      return v;
    }
  }

  template <class R>
  static Dynamic result(R&& r) {
    if constexpr (std::is_same_v<std::decay_t<R>, std::optional<std::string>>) {
      return r ? Dynamic(*r) : Dynamic();
    } else {
      return Dynamic(std::forward<R>(r));
    }
  }

  template <class Sig, class F, class... D>
  void addTyped(const std::string& name, F fn, Defaults<D...> defs) {
    addTypedImpl<Sig>(name, std::move(fn), std::move(defs),
                      std::make_index_sequence<std::tuple_size_v<Sig> - 1>{});
  }

  template <class Sig, class F, class... D, size_t... I>
  void addTypedImpl(const std::string& name, F fn, Defaults<D...> defs, std::index_sequence<I...>) {
    using R = std::tuple_element_t<0, Sig>;
    using Params = std::tuple<std::decay_t<std::tuple_element_t<I + 1, Sig>>...>;
    constexpr size_t count = sizeof...(I);
    constexpr size_t first = count - sizeof...(D);
    static_assert(count <= kMaxArgs, "callbacks take at most five arguments");
    static_assert(sizeof...(D) <= count, "more defaults than parameters");
    auto tail = std::make_shared<std::tuple<D...>>(std::move(defs.values));
    addRaw(name, [name, fn = std::move(fn), tail](TavrelLua& host, Args args) -> Dynamic {
      auto arg = [&](auto idx) {
        constexpr size_t i = decltype(idx)::value;
        using P = std::tuple_element_t<i, Params>;
        Dynamic v = i < args.size() ? args[i] : Dynamic();
        if constexpr (i >= first) {
          if (v.isNull()) return P(std::get<i - first>(*tail));
        }
        return convert<P>(name, i + 1, v);
      };
      if constexpr (std::is_void_v<R>) {
        fn(host, arg(std::integral_constant<size_t, I>{})...);
        return Dynamic();
      } else {
        return result(fn(host, arg(std::integral_constant<size_t, I>{})...));
      }
    });
  }

  std::vector<std::pair<std::string, Fn>> list_;
  std::vector<TextBounds> bounds_;  // list_'s, by index
};

// The families (one .cpp each).
void registerScriptCallbacks(TavrelLuaCallbacks& cb);
void registerObjectCallbacks(TavrelLuaCallbacks& cb);
void registerUtilityCallbacks(TavrelLuaCallbacks& cb);
void registerSpriteCallbacks(TavrelLuaCallbacks& cb);
void registerTextCallbacks(TavrelLuaCallbacks& cb);
void registerTweenCallbacks(TavrelLuaCallbacks& cb);
void registerSoundCallbacks(TavrelLuaCallbacks& cb);
void registerGameCallbacks(TavrelLuaCallbacks& cb);
