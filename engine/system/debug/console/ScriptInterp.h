#pragma once
// Evaluates parsed console commands on the runtime's dynamic values.
//
// Names are looked up in `locals` (declared with `var`), then `variables`
// (what the console registers); an assignment to a name that is not local
// sets a global. Fields are read and written through `get` and `set`, which
// reach class instances, class values, records and lists by name through
// the runtime's reflection; a subclass may replace them. Indexing reads
// lists by number and records and maps by key; a list grows only by one
// entry at its end. Numbers follow 32-bit Int and Float arithmetic (Int
// results wrap, `/` is always Float); `+` with a text joins texts, up to
// MAX_TEXT bytes.
//
// Nothing here loops: a command takes steps bounded by its size, apart from
// the functions it calls.

#include <string_view>

#include "engine/system/debug/console/ScriptExpr.h"

class ScriptInterp : public Object {
 public:
  static constexpr size_t MAX_TEXT = 1 << 20;

  ScriptInterp();
  ~ScriptInterp() override;

  OrderedMap<std::string> variables;
  OrderedMap<std::string> locals;

  // The value of the expression.
  Dynamic expr(const ScriptExpr& e);

  // Field access; null objects raise InvalidAccess. By default a write
  // stores into the field, past any setter.
  virtual Dynamic get(const Dynamic& object, const std::string& field);
  virtual Dynamic set(const Dynamic& object, const std::string& field, const Dynamic& value);

 protected:
  Dynamic resolve(const std::string& name) const;
  [[noreturn]] static void invalidAccess(const std::string& field);

 private:
  Dynamic call(const ScriptExpr& e);
  Dynamic assign(const ScriptExpr& e);
  Dynamic binop(const std::string& op, const Dynamic& a, const Dynamic& b) const;
  Dynamic unop(const std::string& op, const Dynamic& v) const;
  Dynamic index(const Dynamic& target, const Dynamic& key) const;
  void setIndex(const Dynamic& target, const Dynamic& key, const Dynamic& value) const;
};
