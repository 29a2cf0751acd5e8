/*
 * Evaluates a parsed command by walking its tree: expr switches on the node's kind and calls
 * itself for the children, while calls and assignments have helpers that call back into it. Names
 * are looked up in locals, then in variables, and both outlast a single expr call, so later
 * commands see what earlier ones stored. Dotted access goes through get and set, which a subclass
 * can override; bracket access goes through index and setIndex. The number of args each kind needs
 * is not checked here, so the parser must supply it.
 */
#include "engine/system/debug/console/ScriptInterp.h"

#include <cmath>
#include <vector>

#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Utf16.h"

namespace {

using Kind = ScriptExpr::Kind;
using EKind = ScriptError::Kind;

[[noreturn]] void invalidOp(const std::string& op, const Dynamic& a, const Dynamic* b = nullptr) {
  std::string what = "Invalid operation: " + Reflect::valueTypeName(a) + " " + op;
  if (b) what += " " + Reflect::valueTypeName(*b);
  throw ScriptError(EKind::InvalidOp, op, what);
}

// Int results wrap to 32 bits as the game's integers do.
Dynamic wrapped(int64_t v) { return Dynamic(static_cast<int32_t>(static_cast<uint32_t>(v))); }

bool isIntLike(const Dynamic& v) { return v.isInt() || v.isBool(); }

// A text joined from two values, within the bound on texts.
Dynamic joined(const Dynamic& a, const Dynamic& b) {
  std::string s = a.isString() ? a.asString() : a.toString();
  const std::string t = b.isString() ? b.asString() : b.toString();
  // Checked before joining, so the longer text is never built; the bound counts bytes, not
  // characters.
  if (s.size() + t.size() > ScriptInterp::MAX_TEXT)
    throw ScriptError(EKind::TooLong, "+", "Text longer than " + std::to_string(ScriptInterp::MAX_TEXT) + " bytes");
  s += t;
  return Dynamic(std::move(s));
}

}  // namespace

ScriptInterp::ScriptInterp() = default;
ScriptInterp::~ScriptInterp() = default;

// index and setIndex count on this not returning: their null case would otherwise run on into the
// list case.
void ScriptInterp::invalidAccess(const std::string& field) {
  throw ScriptError(EKind::InvalidAccess, field, "Invalid access to field " + field);
}

Dynamic ScriptInterp::get(const Dynamic& object, const std::string& field) {
  if (object.isNull()) invalidAccess(field);
  return Reflect::field(object, field);
}

Dynamic ScriptInterp::set(const Dynamic& object, const std::string& field, const Dynamic& value) {
  if (object.isNull()) invalidAccess(field);
  if (object.isArray()) {
    // A field of a list is taken as an index, so a name such as length, which is not made of
    // digits, raises InvalidAccess.
    setIndex(object, Dynamic(field), value);
    return value;
  }
  Reflect::setField(object, field, value, Access::Code, Write::Plain);
  return value;
}

Dynamic ScriptInterp::resolve(const std::string& name) const {
  if (const Dynamic* v = locals.find(name)) return *v;
  if (const Dynamic* v = variables.find(name)) return *v;
  throw ScriptError(EKind::UnknownVariable, name, "Unknown variable: " + name);
}

Dynamic ScriptInterp::expr(const ScriptExpr& e) {
  switch (e.kind) {
    case Kind::Const:
      return e.value;
    case Kind::Ident:
      return resolve(e.name);
    case Kind::Var: {
      // Evaluated before the name is set, so var x = x + 1 still reads the earlier x.
      Dynamic v = e.args.empty() ? Dynamic() : expr(*e.args[0]);
      locals.set(e.name, v);
      return v;
    }
    case Kind::Field:
      return get(expr(*e.args[0]), e.name);
    case Kind::Index: {
      // Held in its own variable because C++ leaves the order of evaluating arguments open; the
      // target must come before the key.
      Dynamic target = expr(*e.args[0]);
      return index(target, expr(*e.args[1]));
    }
    case Kind::Call:
      return call(e);
    case Kind::Unop:
      return unop(e.name, expr(*e.args[0]));
    case Kind::Binop: {
      // These two cannot go through binop, as the right side must stay unevaluated once the left
      // decides. The result is a bool, not one of the operands.
      if (e.name == "&&") return Dynamic(expr(*e.args[0]).truthy() && expr(*e.args[1]).truthy());
      if (e.name == "||") return Dynamic(expr(*e.args[0]).truthy() || expr(*e.args[1]).truthy());
      Dynamic a = expr(*e.args[0]);
      return binop(e.name, a, expr(*e.args[1]));
    }
    case Kind::Assign:
      return assign(e);
    case Kind::Ternary:
      return expr(*e.args[0]).truthy() ? expr(*e.args[1]) : expr(*e.args[2]);
    case Kind::ArrayDecl: {
      std::vector<Dynamic> items;
      items.reserve(e.args.size());
      for (const Ref<ScriptExpr>& a : e.args) items.push_back(expr(*a));
      return Dynamic::array(std::move(items));
    }
    case Kind::ObjectDecl: {
      Dynamic record = Dynamic::record();
      for (size_t i = 0; i < e.args.size(); ++i) record.set(e.keys[i], expr(*e.args[i]));
      return record;
    }
    case Kind::Block: {
      Dynamic last;
      for (const Ref<ScriptExpr>& a : e.args) last = expr(*a);
      return last;
    }
  }
  return Dynamic();
}

Dynamic ScriptInterp::call(const ScriptExpr& e) {
  const ScriptExpr& callee = *e.args[0];
  Dynamic fn;
  Dynamic owner;
  std::string name = callee.name;
  if (callee.kind == Kind::Field) {
    // The owner is kept as well as the field's value, so that a method which the read does not
    // give as a function can still be called by name below.
    owner = expr(*callee.args[0]);
    fn = get(owner, callee.name);
  } else {
    fn = expr(callee);
  }
  std::vector<Dynamic> args;
  // args[0] is the callee, so the arguments start at 1. They are evaluated before the callee is
  // checked, so their side effects happen even when the call then fails.
  args.reserve(e.args.size() - 1);
  for (size_t i = 1; i < e.args.size(); ++i) args.push_back(expr(*e.args[i]));
  if (fn.isFunction()) return fn.call(args);
  if (callee.kind == Kind::Field && Reflect::hasField(owner, name)) return Reflect::callMethod(owner, name, args);
  throw ScriptError(EKind::NotCallable, name, (name.empty() ? std::string("value") : name) + " is not a function");
}

Dynamic ScriptInterp::assign(const ScriptExpr& e) {
  const ScriptExpr& target = *e.args[0];
  // Drops the final =, so += gives + and >>>= gives >>>; an empty op means plain assignment.
  const std::string op = e.name == "=" ? std::string() : e.name.substr(0, e.name.size() - 1);
  // The old value is passed in and so is read before the right side runs: with x at 2, x += (x =
  // 5) gives 7.
  auto combine = [&](const Dynamic& old) {
    Dynamic v = expr(*e.args[1]);
    return op.empty() ? v : binop(op, old, v);
  };
  switch (target.kind) {
    case Kind::Ident: {
      Dynamic v = combine(op.empty() ? Dynamic() : resolve(target.name));
      // Looked up after the right side has run, which may have declared the name. A name that is
      // not local becomes a global, though a compound assignment to an unknown name has already
      // thrown in resolve.
      if (Dynamic* local = locals.find(target.name))
        *local = v;
      else
        variables.set(target.name, v);
      return v;
    }
    case Kind::Field: {
      // Evaluated once and reused for reading and writing, so a call inside the target runs only
      // once.
      Dynamic object = expr(*target.args[0]);
      Dynamic v = combine(op.empty() ? Dynamic() : get(object, target.name));
      return set(object, target.name, v);
    }
    case Kind::Index: {
      Dynamic object = expr(*target.args[0]);
      Dynamic key = expr(*target.args[1]);
      Dynamic v = combine(op.empty() ? Dynamic() : index(object, key));
      setIndex(object, key, v);
      return v;
    }
    default:
      throw ScriptError(EKind::InvalidOp, e.name, "Invalid assignment");
  }
}

Dynamic ScriptInterp::index(const Dynamic& target, const Dynamic& key) const {
  switch (target.kind()) {
    case DynKind::Null:
      invalidAccess(key.toString());
    case DynKind::Array:
      return key.isNumber() ? target.at(key.asInt()) : Dynamic();
    case DynKind::String: {
      if (!key.isNumber()) return Dynamic();
      const std::string& s = target.asString();
      const int32_t i = key.asInt();
      // Positions count UTF-16 units, and one outside the text gives null: for abc, 1 gives b and
      // 3 gives null.
      if (i < 0 || i >= utf16::length(s)) return Dynamic();
      return Dynamic(utf16::substr(s, i, 1));
    }
    case DynKind::IntMap:
      return key.isNumber() ? target.intMapBox()->entries.get(key.asInt()) : Dynamic();
    case DynKind::ObjectMap:
      return target.objectMapBox()->entries.get(key);
    default:
      return Reflect::field(target, key.isString() ? key.asString() : key.toString());
  }
}

void ScriptInterp::setIndex(const Dynamic& target, const Dynamic& key, const Dynamic& value) const {
  switch (target.kind()) {
    case DynKind::Null:
      invalidAccess(key.toString());
    case DynKind::Array: {
      // -1 stands for no usable index and fails the range check below. Fewer than ten digits means
      // at most 999999999, which fits, so stoi cannot overflow.
      int32_t i = -1;
      if (key.isNumber())
        i = key.asInt();
      else if (key.isString() && !key.asString().empty() && key.asString().size() < 10 &&
               key.asString().find_first_not_of("0123456789") == std::string::npos)
        i = std::stoi(key.asString());
      // One past the end appends; further out would fill the list with
      // nulls up to whatever index a command names.
      if (i < 0 || i > target.length())
        throw ScriptError(EKind::InvalidAccess, key.toString(),
                          "Index " + key.toString() + " is outside the list (length " +
                              std::to_string(target.length()) + ")");
      Dynamic list = target;
      list.setAt(i, value);
      return;
    }
    case DynKind::IntMap:
      // Reading with such a key gives null, but a write has no entry to go to and so fails.
      if (!key.isNumber()) invalidAccess(key.toString());
      target.intMapBox()->entries.set(key.asInt(), value);
      return;
    case DynKind::ObjectMap:
      target.objectMapBox()->entries.set(key, value);
      return;
    default:
      Reflect::setField(target, key.isString() ? key.asString() : key.toString(), value, Access::Code);
  }
}

Dynamic ScriptInterp::unop(const std::string& op, const Dynamic& v) const {
  if (op == "!") return Dynamic(!v.truthy());
  if (op == "-") {
    // Negated in 64 bits, since -2147483648 has no 32-bit opposite; it wraps back to itself.
    if (v.isInt()) return wrapped(-int64_t(v.intValue()));
    if (v.isFloat()) return Dynamic(-v.floatValue());
  }
  if (op == "~" && isIntLike(v)) return Dynamic(~v.asInt());
  invalidOp(op, v);
}

Dynamic ScriptInterp::binop(const std::string& op, const Dynamic& a, const Dynamic& b) const {
  if (op == "==") return Dynamic(a == b);
  if (op == "!=") return Dynamic(!(a == b));
  // Must come before the number check below, which would reject 1 + "a".
  if (op == "+" && (a.isString() || b.isString())) return joined(a, b);
  if (op == "<" || op == "<=" || op == ">" || op == ">=") {
    int order = 0;
    if (a.isString() && b.isString())
      order = utf16::compare(a.asString(), b.asString());
    else if (a.isNumber() && b.isNumber()) {
      const double x = a.asNumber(), y = b.asNumber();
      // NaN is neither below, above nor equal to anything.
      if (std::isnan(x) || std::isnan(y)) return Dynamic(false);
      order = x < y ? -1 : x > y ? 1 : 0;
    } else {
      invalidOp(op, a, &b);
    }
    if (op == "<") return Dynamic(order < 0);
    if (op == "<=") return Dynamic(order <= 0);
    if (op == ">") return Dynamic(order > 0);
    return Dynamic(order >= 0);
  }
  if (op == "&" || op == "|" || op == "^" || op == "<<" || op == ">>" || op == ">>>") {
    if (!isIntLike(a) || !isIntLike(b)) invalidOp(op, a, &b);
    const int32_t x = a.asInt(), y = b.asInt();
    // C++ leaves shifts by 32 or more undefined; only the low five bits count, so 1 << 33 is 1 <<
    // 1, which is 2.
    const int shift = y & 31;
    if (op == "&") return Dynamic(x & y);
    if (op == "|") return Dynamic(x | y);
    if (op == "^") return Dynamic(x ^ y);
    if (op == "<<") return wrapped(int64_t(uint32_t(x) << shift));
    if (op == ">>") return Dynamic(x >> shift);
    // Shifting as unsigned brings in zeros: -1 >>> 28 gives 15, where -1 >> 28 stays -1.
    return wrapped(int64_t(uint32_t(x) >> shift));
  }
  if (!a.isNumber() || !b.isNumber()) invalidOp(op, a, &b);
  // Division is left out so that 7 / 2 gives 3.5. In 64 bits no sum or product of two ints
  // overflows before it wraps: 2147483647 + 1 gives -2147483648.
  if (a.isInt() && b.isInt() && op != "/") {
    const int64_t x = a.intValue(), y = b.intValue();
    if (op == "+") return wrapped(x + y);
    if (op == "-") return wrapped(x - y);
    if (op == "*") return wrapped(x * y);
    if (op == "%") {
      // An integer remainder by zero is undefined in C++, so the answer is given without dividing.
      if (y == 0) return Dynamic(std::nan(""));
      return wrapped(x % y);
    }
  }
  const double x = a.asNumber(), y = b.asNumber();
  if (op == "+") return Dynamic(x + y);
  if (op == "-") return Dynamic(x - y);
  if (op == "*") return Dynamic(x * y);
  if (op == "/") return Dynamic(x / y);
  if (op == "%") return Dynamic(std::fmod(x, y));
  invalidOp(op, a, &b);
}
