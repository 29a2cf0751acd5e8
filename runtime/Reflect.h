#pragma once
// Access by name: class descriptors, enums, and the one read/write/call
// entry point that scripts, tweens, layouts, the save store and the
// debugger share.
//
// Declaring a class's table
// -------------------------
//   // FlxSprite.h (includes runtime/ReflectDecl.h, not this header)
//   class FlxSprite : public FlxObject {
//     BT_CLASS(FlxSprite, FlxObject)      // first in the body; what follows is private
//     Ref<FlxFrame> _frame;               // private: the table is bound from inside the class
//     double alpha_ = 1.0;                // private: C++ writes go through set_alpha
//    public:
//     double get_alpha() const { return alpha_; }
//     double set_alpha(double v);
//     void kill() override;
//     static double defaultAlpha;
//   };
//
//   // FlxSprite.cpp
//   BT_REFLECT(FlxSprite, "engine.FlxSprite") {       // the body is FlxSprite::btBindMembers
//     c.ctor<double, double, Dynamic>();                         // FlxSprite(x, y, graphic), nulls take 0
//     c.field("frameWidth", &FlxSprite::frameWidth);             // plain store
//     c.property("alpha", &FlxSprite::get_alpha, &FlxSprite::set_alpha,  // write runs set_alpha;
//                &FlxSprite::alpha_);                                   // a plain write stores here
//     c.property("width", &FlxSprite::get_width, &FlxSprite::set_width);
//     c.property("pixels", &FlxSprite::get_pixels);              // read only
//     c.field("_frame", &FlxSprite::_frame).scriptWritable();    // "_" names: scripts may write only when marked
//     c.method("kill", &FlxSprite::kill);                        // bound method by name
//     c.method("centerOffsets", &FlxSprite::centerOffsets, defaults(false));  // trailing defaults
//     c.method("scale", +[](FlxSprite& s, double k) { ... });     // written beside the table, typed
//     c.method("add", [](FlxSprite& self, Args a) -> Dynamic { ... });  // hand-written, raw arguments
//     c.staticField("defaultAlpha", &FlxSprite::defaultAlpha);
//     c.staticMethod("lerp", &FlxMath::lerp);
//     c.implements<IFlxDestroyable>();
//     c.scriptable();                                            // scripts may reach it (not inherited)
//   }
//
// What scripts may do with a member of a class they reach, and the numbers
// a write by name may give, are options of the member's line:
//   c.field("luaArray", &PlayState::luaArray).hiddenFromScripts();     // scripts neither read nor write it
//   c.field("tweens", &PlayState::tweens).scriptReadOnly();            // scripts read it only
//   c.staticField("framerate", &Prefs::framerate).range(30, 1000);     // a number outside is refused
//   c.field("volume", &Mixer::volume).clamped(0, 1);                   // ... or brought to the nearer end
//   c.field("zoom", &View::zoom).finite();                             // NaN and infinities are refused
//   c.finiteNumbers();                                                 // finite() for every Float member
//   c.field("shader", &FlxSprite::shader).optional();                 // scripts may clear this object field
//
// An object field (a Ref, a weak handle, a raw or interface pointer to a
// reflected object) keeps an object of its declared class: a write by name
// of an object of another class is refused, and so is a script's null unless
// the line marks the field `optional()`, which says the C++ code checks it
// for null wherever it uses it. The refusal names the member and the field
// keeps what it held.
//
// The base class must have a table of its own (or derive straight from
// `Object`). Constructors that need defaults other than 0/""/null use
// `c.ctor<double, double, double, std::string, int32_t>(defaults(8))` when
// only trailing ones differ; a class made by a function of its own binds it:
// `c.factory(&FlxSprite::create, defaults(...))`.
//
// Parameters convert from what a script passes as their type says: a text
// view or a pointer to a text or list holds the value for the call (null: an
// absent pointer), a span a list, an object by reference must be given (null
// is refused), an interface pointer takes any object implementing it, a
// small value class with `using IntCode = int32_t;` reads as its Int, and an
// engine type with a `fromDynamic` reads through it. A member function of a
// value class binds at class level with the value as first argument.
//
// Interfaces are plain abstract classes (not derived from `Object`) with
// `BT_INTERFACE(IFlxDestroyable)` in the body and a `BT_REFLECT` table in a
// .cpp (which may list `c.implements<IFlxBasic>()` for inherited interfaces).
//
// Enums: `enum class FlxVerticalAlign { TOP, CENTER, BOTTOM }; BT_ENUM(FlxVerticalAlign);`
// in the header and, in the .cpp, in the enum's namespace:
//   BT_REFLECT_ENUM(FlxVerticalAlign, "engine.ui.FlxVerticalAlign") { e.values({"TOP", "CENTER", "BOTTOM"}); }
// The C++ value of each constructor is its index (declaration position).
//
// Descriptors are built on first use, so the order in which translation
// units start does not matter; a registrar only records (name, builder).

#include <concepts>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/ReflectDecl.h"

class Class;
class Enum;
struct Member;

// ---- member table entries

// Small trivially-copyable payload of a member: a member pointer, a function
// pointer or a captureless lambda.
struct MemberData {
  alignas(16) unsigned char bytes[16] = {};
};

enum class MemberKind : uint8_t { Field, Property, Method };

enum MemberFlags : uint8_t {
  MemberReadOnly = 1,        // writes are refused
  MemberScriptWritable = 2,  // a "_" name scripts may write
  MemberScriptHidden = 4,    // scripts neither read nor write it
  MemberScriptReadOnly = 8,  // scripts read it and never write it
  MemberRanged = 16,         // a number written by name outside [low, high] is refused
  MemberClamped = 32,        // a number written by name is clamped into [low, high]
  MemberTakesNil = 64,       // an object field scripts may clear (the code checks it for null)
};

struct Member {
  std::string name;
  MemberKind kind = MemberKind::Field;
  bool isStatic = false;
  uint8_t flags = 0;
  const Class* owner = nullptr;
  // Reads (null: not readable). `self` is null for class-level members.
  Dynamic (*get)(const Member&, Object* self) = nullptr;
  // A write through the setter (or the store when there is no setter).
  void (*set)(const Member&, Object* self, const Dynamic& v) = nullptr;
  // A plain store into the field, bypassing the setter (null: same as `set`).
  void (*store)(const Member&, Object* self, const Dynamic& v) = nullptr;
  // Methods.
  Dynamic (*call)(const Member&, Object* self, Args args) = nullptr;
  // Name of the value type ("Float", "FlxPoint", "FlxAxes"); null for methods.
  // Asked for only when needed, so a table may name classes not built yet.
  std::string_view (*valueType)() = nullptr;
  // Object fields (a strong or weak handle, a raw pointer or an interface
  // pointer to a reflected object, groups included): whether an object is
  // of the class the field is declared with. Null for every other member.
  bool (*acceptsObject)(const Dynamic& object) = nullptr;
  MemberData getData, setData;
  // The storage a plain write stores into when the getter is a function
  // (a field kept private behind its accessors).
  MemberData storeData;
  // The numbers a write by name may give (MemberRanged, MemberClamped).
  double low = 0, high = 0;

  bool writable() const { return (set || store) && !(flags & MemberReadOnly); }
  // Whether it holds an object of a declared class, and whether a script
  // may set it to null (`optional()` in its line; object fields are
  // required otherwise).
  bool holdsObject() const { return acceptsObject != nullptr; }
  bool takesNil() const { return (flags & MemberTakesNil) != 0; }
  // What scripts may do with it: read it unless hidden; write it when it is
  // writable, neither hidden nor read-only for them, and its name does not
  // begin with "_" unless it is marked so.
  bool readableByScripts() const { return kind != MemberKind::Method && get && !(flags & MemberScriptHidden); }
  bool writableByScripts() const;
  // "Bool", "Int", "Float", "String", "Array", "Record", "Function",
  // "Dynamic", or the short name of an enum or class.
  std::string_view typeName() const;
};

// One member as the debugger lists it.
struct MemberInfo {
  std::string name;
  std::string type;  // as Member::typeName; for record fields, the kind of the value
  MemberKind kind = MemberKind::Field;
  bool isStatic = false;
  bool writable = false;
};

// Options returned by the builder for the member just added.
class MemberOptions {
 public:
  explicit MemberOptions(Member& m) : m_(m) {}
  // Scripts may write this member although its name begins with "_".
  MemberOptions& scriptWritable() {
    m_.flags |= MemberScriptWritable;
    return *this;
  }
  MemberOptions& readOnly() {
    m_.flags |= MemberReadOnly;
    return *this;
  }
  // Scripts do not see this member of a class they reach: reading it gives
  // null and writing it is refused as for a name the class lacks.
  MemberOptions& hiddenFromScripts() {
    m_.flags |= MemberScriptHidden;
    return *this;
  }
  // Scripts read this member and never write it; the game's code still may.
  MemberOptions& scriptReadOnly() {
    m_.flags |= MemberScriptReadOnly;
    return *this;
  }
  // Every write by name (scripts, tweens, layouts, the save store) of a
  // number outside [low, high], NaN included, is refused with an error
  // naming the member and the range; the value stays. C++ code that writes
  // the storage itself is not checked.
  MemberOptions& range(double low, double high) {
    m_.flags = static_cast<uint8_t>((m_.flags & ~MemberClamped) | MemberRanged);
    m_.low = low;
    m_.high = high;
    return *this;
  }
  // The same, but a number outside is brought to the nearer end, as the
  // engine's own setters clamp; NaN is refused.
  MemberOptions& clamped(double low, double high) {
    m_.flags = static_cast<uint8_t>((m_.flags & ~MemberRanged) | MemberClamped);
    m_.low = low;
    m_.high = high;
    return *this;
  }
  // An object field the game's code checks for null wherever it uses it:
  // scripts may clear it. Without this mark a script's write of null into
  // an object field is refused with an error naming the member, and the
  // field keeps its object, since the code relies on it being there.
  MemberOptions& optional() {
    m_.flags |= MemberTakesNil;
    return *this;
  }
  // Any number but NaN and the infinities.
  MemberOptions& finite() { return range(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()); }

 private:
  Member& m_;
};

// ---- class descriptor

using FactoryFn = Ref<Object> (*)(const MemberData&, Args);

class Class {
 public:
  Class(std::string fullName, const Class* parent, bool isInterface);
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  // Full dotted name ("engine.math.FlxPoint") and the last component ("FlxPoint").
  const std::string& name() const noexcept { return name_; }
  std::string_view shortName() const noexcept;
  const Class* parent() const noexcept { return parent_; }
  bool isInterface() const noexcept { return interface_; }
  const std::vector<const Class*>& interfaces() const noexcept { return interfaces_; }
  // Whether its table marks it reachable from scripts (`c.scriptable()`).
  // The mark is the class's own: a subclass without it is not reachable,
  // so a new class is denied to scripts until its binding says otherwise.
  bool isScriptable() const noexcept { return scriptable_; }

  // This class, one of its ancestors, or an interface any of them implements.
  bool isA(const Class& other) const noexcept;
  bool isInstance(const Object* o) const noexcept;
  bool isInstance(const Dynamic& v) const noexcept;

  bool canCreate() const noexcept { return factory_ != nullptr; }
  // A new instance; a shorter argument list is filled with nulls (defaults).
  // Raises an Error when the class cannot be created by name.
  Ref<Object> create(Args args = {}) const;

  // Instance member by name: own, then the bases', then the interfaces'.
  const Member* findMember(std::string_view name) const noexcept;
  // Class-level member by name (own only).
  const Member* findStatic(std::string_view name) const noexcept;
  // Instance member names: own in declaration order, then each base's.
  std::vector<std::string> memberNames() const;
  std::vector<std::string> staticNames() const;
  const std::vector<Member>& ownMembers() const noexcept { return members_; }
  const std::vector<Member>& ownStatics() const noexcept { return statics_; }

  // The registered class with this full name, or null.
  static const Class* byName(std::string_view fullName);
  // Every registered class name (sorted).
  static std::vector<std::string> registeredNames();

  // ---- building (used by ClassBuilder)
  Member& addMember(std::string_view name, MemberKind kind, bool isStatic);
  void addInterface(const Class& iface);
  void setFactory(FactoryFn fn, const MemberData& data);
  void markScriptable() noexcept { scriptable_ = true; }
  void markFiniteNumbers() noexcept { finiteNumbers_ = true; }
  void finish();

 private:
  std::string name_;
  const Class* parent_;
  bool interface_;
  std::vector<const Class*> interfaces_;
  std::vector<Member> members_;
  std::vector<Member> statics_;
  std::unordered_map<std::string_view, size_t> memberIndex_;
  std::unordered_map<std::string_view, size_t> staticIndex_;
  FactoryFn factory_ = nullptr;
  MemberData factoryData_;
  bool scriptable_ = false;
  bool finiteNumbers_ = false;
};

// ---- enums

class EnumValue final : public Object {
 public:
  EnumValue(const Enum& type, int32_t index, std::vector<Dynamic> args)
      : type_(&type), index_(index), args_(std::move(args)) {}
  const Enum& type() const noexcept { return *type_; }
  int32_t index() const noexcept { return index_; }
  const std::string& name() const;
  const std::vector<Dynamic>& args() const noexcept { return args_; }
  // "ShortEnumName.VALUE", or "ShortEnumName.VALUE(a,b)" with arguments.
  std::string toString() const override;
  bool equals(const EnumValue& o) const noexcept;

 private:
  const Enum* type_;
  int32_t index_;
  std::vector<Dynamic> args_;
};

class Enum {
 public:
  explicit Enum(std::string fullName);
  Enum(const Enum&) = delete;
  Enum& operator=(const Enum&) = delete;

  const std::string& name() const noexcept { return name_; }
  std::string_view shortName() const noexcept;
  int32_t size() const noexcept { return static_cast<int32_t>(names_.size()); }
  const std::string& valueName(int32_t index) const;  // "" when out of range
  int32_t arity(int32_t index) const noexcept;        // -1 when out of range
  // Index of a constructor by exact, case-sensitive name; -1 when none.
  int32_t indexOf(std::string_view name) const noexcept;
  std::vector<std::string> names() const { return names_; }

  // The shared value of a constructor without arguments. Raises the
  // invalid-enumeration Error for an unknown index or a constructor that
  // takes arguments.
  Dynamic value(int32_t index) const;
  // By name, with arguments (checked against the constructor's count);
  // raises the invalid-enumeration Error otherwise.
  Dynamic create(std::string_view name, Args args = {}) const;
  Dynamic createByIndex(int32_t index, Args args = {}) const;

  static const Enum* byName(std::string_view fullName);

  // ---- building
  void add(std::string_view name, int32_t arity);

 private:
  std::string name_;
  std::vector<std::string> names_;
  std::vector<int32_t> arities_;
  std::vector<Ref<EnumValue>> singletons_;
};

class EnumBuilder {
 public:
  explicit EnumBuilder(Enum& e) : e_(e) {}
  // Next constructor (its index is the number added before it).
  EnumBuilder& value(std::string_view name, int32_t arity = 0) {
    e_.add(name, arity);
    return *this;
  }
  EnumBuilder& values(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) e_.add(n, 0);
    return *this;
  }

 private:
  Enum& e_;
};

// ---- access by name

// Who writes: engine code may write every writable member; scripts may not
// write members whose name begins with "_" unless they are marked so.
enum class Access : uint8_t { Code, Script };
// Whether a write of a property goes through its setter or stores plainly.
enum class Write : uint8_t { Property, Plain };

namespace Reflect {
// Reads a field of an object (instance members, a method as a bound value),
// a record, a string-keyed map, a class (its class-level members) or a list
// ("length"). Unknown names read as null.
Dynamic field(const Dynamic& target, std::string_view name);
// Writes a field. Objects: unknown instance name raises "Invalid field:" +
// name; a value that cannot be converted to the field's type raises an
// Error; nothing changes then. Classes: an unknown name is ignored. Records
// and string maps: the field is set (added at the end when new).
void setField(const Dynamic& target, std::string_view name, const Dynamic& value,
              Access access = Access::Code, Write write = Write::Property);
// Whether `name` is a readable member (instance or record field).
bool hasField(const Dynamic& target, std::string_view name);
// Dotted paths ("scale.x", "members.0.alpha"): each step reads a field;
// numeric steps index lists. A missing step reads as null; a write through
// a missing step raises "Invalid field:" + the step.
Dynamic getPath(const Dynamic& root, std::string_view path);
void setPath(const Dynamic& root, std::string_view path, const Dynamic& value,
             Access access = Access::Code, Write write = Write::Property);
// Calls a method (or a function-valued field) by name; raises an Error
// when there is nothing callable under that name.
Dynamic callMethod(const Dynamic& target, std::string_view name, Args args = {});
// Instance member names of an object or class, field names of a record.
std::vector<std::string> fieldNames(const Dynamic& target);
// Members with their types: an object's instance members (own first, then
// each base's, as fieldNames), a class value's class-level members, a
// record's or string map's fields (typed by their current values).
std::vector<MemberInfo> describeMembers(const Dynamic& target);
// The type a refusal names for a value: its class or enum's short name for
// objects and enum values, its kind otherwise ("Record", "Null").
std::string valueTypeName(const Dynamic& v);
// The value's class (objects: their exact class; class values: null).
const Class* classOf(const Dynamic& v) noexcept;
bool isInstance(const Dynamic& v, const Class& c) noexcept;
// Exact class equality of two objects.
bool sameClass(const Dynamic& a, const Dynamic& b) noexcept;
// A registered class or enum by full name, or null.
const Class* resolveClass(std::string_view fullName);
const Enum* resolveEnum(std::string_view fullName);
// A dotted path that starts with a class's full name and goes on through
// its class-level members ("engine.test.Globals.camera.zoom"): the longest
// registered class name wins. Null when no prefix names a class.
Dynamic resolvePath(std::string_view path);
// Creates an instance of a class by full name; raises an Error when the
// class is unknown or cannot be created.
Ref<Object> createInstance(std::string_view className, Args args = {});
// A method of `self` as a callable value bound to it. The value holds the
// object weakly: once the object is gone, calling it raises an Error.
Dynamic bind(Object* self, const Member& method);
}  // namespace Reflect

// The trailing default arguments of a bound method, function or constructor,
// in parameter order:
//   c.method("flash", &FlxCamera::flash, defaults(0xFFFFFFFFu, 1.0, nullptr, false));
// gives the last four parameters of `flash` their defaults. A by-name call
// that leaves one of them out, or passes null, gets the default; the
// arguments before them convert as in any bound call, and a value of a wrong
// type is refused the same way. Each default must convert to its parameter's
// type without narrowing (a double parameter takes `1.0`, not `1`), which is
// checked when the table compiles.
template <class... D>
struct Defaults {
  std::tuple<D...> values;
};
template <class... D>
Defaults<std::decay_t<D>...> defaults(D&&... d) {
  return Defaults<std::decay_t<D>...>{std::tuple<std::decay_t<D>...>(std::forward<D>(d)...)};
}

// Argument `i` of a dynamic call converted to T, or `def` when the list is
// shorter or the argument is null. Raises an Error when it cannot convert.
// For the lambdas that adapt their arguments; a binding that only restates
// defaults lists them with `defaults` instead.
template <class T>
T argOr(Args a, size_t i, T def);

// ---- the builder

namespace detail {

[[noreturn]] void refuseWrite(const Member& m, const Dynamic& v);
[[noreturn]] void refuseArgument(const Member* m, size_t index, const Dynamic& v, std::string_view expected);
[[noreturn]] void wrongSelf(const Member& m);

// ---- type names for refusals and listings

// T's own class name; a class without a table of its own (its inherited
// `getClass` is declared by a base) is named "Object", not after the base.
template <class T>
std::string_view classNameOf() {
  if constexpr (requires {
                  T::staticClass();
                  requires std::is_same_v<decltype(&T::getClass), const Class* (T::*)() const>;
                }) {
    return T::staticClass().shortName();
  } else {
    return "Object";
  }
}

template <class T, class = void>
struct TypeNameOf {
  static std::string_view get() { return "Dynamic"; }
};
template <>
struct TypeNameOf<bool> {
  static std::string_view get() { return "Bool"; }
};
template <class T>
struct TypeNameOf<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string_view get() { return "Int"; }
};
template <class T>
struct TypeNameOf<T, std::enable_if_t<DynIntCoded<T>>> {
  static std::string_view get() { return "Int"; }
};
template <class T>
struct TypeNameOf<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string_view get() { return "Float"; }
};
template <>
struct TypeNameOf<std::string> {
  static std::string_view get() { return "String"; }
};
template <class E>
struct TypeNameOf<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string_view get() { return btEnumOf(static_cast<E*>(nullptr)).shortName(); }
};
template <class T>
struct TypeNameOf<Ref<T>> {
  static std::string_view get() { return classNameOf<T>(); }
};
template <class T>
struct TypeNameOf<Weak<T>> {
  static std::string_view get() { return classNameOf<T>(); }
};
template <class T>
struct TypeNameOf<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static std::string_view get() { return classNameOf<std::remove_const_t<T>>(); }
};
template <>
struct TypeNameOf<Ref<DynArray>> {
  static std::string_view get() { return "Array"; }
};
template <>
struct TypeNameOf<Ref<DynRecord>> {
  static std::string_view get() { return "Record"; }
};
template <class T>
struct TypeNameOf<std::vector<T>> {
  static std::string_view get() {
    static const std::string name = "Array<" + std::string(TypeNameOf<T>::get()) + ">";
    return name;
  }
};
template <class T>
struct TypeNameOf<std::optional<T>> {
  static std::string_view get() { return TypeNameOf<T>::get(); }
};
template <class F>
struct TypeNameOf<std::function<F>> {
  static std::string_view get() { return "Function"; }
};

template <class V>
constexpr auto typeNameFn() -> std::string_view (*)() {
  return &TypeNameOf<std::remove_cvref_t<V>>::get;
}

// Whether a value type is a handle to a reflected object: a strong or weak
// handle or a pointer to an engine object (lists, records and functions
// are values, not such handles), or a pointer to an interface.
template <class T>
constexpr bool isObjectClass = std::is_base_of_v<Object, T> && !std::is_same_v<T, DynArray> &&
                               !std::is_same_v<T, DynRecord> && !std::is_base_of_v<DynFunction, T>;
template <class V>
struct ObjectHandle : std::false_type {};
template <class T>
struct ObjectHandle<Ref<T>> : std::bool_constant<isObjectClass<T>> {};
template <class T>
struct ObjectHandle<Weak<T>> : std::bool_constant<isObjectClass<T>> {};
template <class T>
struct ObjectHandle<T*> : std::bool_constant<isObjectClass<std::remove_const_t<T>> ||
                                             (std::is_class_v<T> && !std::is_base_of_v<Object, T> &&
                                              std::is_polymorphic_v<T> && requires { T::staticClass(); })> {};

template <class V>
bool acceptsObjectOf(const Dynamic& object) {
  V out{};
  return object.isObject() && DynTraits<V>::from(object, out);
}
// The class check of an object field declared as V, or null when V holds
// no object.
template <class V>
constexpr auto objectCheckFn() -> bool (*)(const Dynamic&) {
  using Held = std::remove_cvref_t<V>;
  if constexpr (ObjectHandle<Held>::value) return &acceptsObjectOf<Held>;
  else return nullptr;
}

template <class P>
void pack(MemberData& d, const P& p) {
  static_assert(sizeof(P) <= sizeof(MemberData::bytes), "member payload too large");
  static_assert(std::is_trivially_copyable_v<P>, "member payload must be trivially copyable");
  std::memcpy(d.bytes, &p, sizeof(P));
}
template <class P>
const P& unpack(const MemberData& d) {
  return *std::launder(reinterpret_cast<const P*>(d.bytes));
}

template <class T>
T* selfAs(Object* o) {
  if constexpr (requires(Object * p) { static_cast<T*>(p); }) {
    return static_cast<T*>(o);
  } else {
    return dynamic_cast<T*>(o);
  }
}

template <class T>
T& selfRef(const Member& m, Object* o) {
  T* t = o ? selfAs<T>(o) : nullptr;
  if (!t) wrongSelf(m);
  return *t;
}

// A parameter that takes an object by reference: the call needs one, so a
// null argument is refused before the function runs.
template <class T>
struct RequiredRef {
  T* object = nullptr;
  operator T&() const noexcept { return *object; }
};

// What a by-name argument converts into before the call: the parameter's
// own type, a held text for a text view, a held list for a span, a held
// optional value for a pointer to a text or list, a checked object for a
// reference.
template <class A, class = void>
struct ArgStoreOf {
  using type = std::decay_t<A>;
};
template <class A>
struct ArgStoreOf<A, std::enable_if_t<std::is_same_v<std::decay_t<A>, std::string_view>>> {
  using type = std::string;
};
template <class A>
struct ArgStoreOf<A, std::enable_if_t<std::is_same_v<std::decay_t<A>, std::optional<std::string_view>>>> {
  using type = std::optional<std::string>;
};
template <class A>
struct ArgStoreOf<A, std::enable_if_t<std::is_lvalue_reference_v<A> && std::is_base_of_v<Object, std::remove_cvref_t<A>>>> {
  using type = RequiredRef<std::remove_reference_t<A>>;
};
// A text or a list that may be absent, passed as a pointer to const (null:
// none): the value is held for the call.
template <class T>
struct OptionalArg {
  OptionalArg() = default;
  OptionalArg(std::nullptr_t) {}  // NOLINT: the default of such a parameter
  std::optional<T> value;
  operator const T*() const noexcept { return value ? &*value : nullptr; }
};
template <class T>
struct IsHeldByPointer : std::false_type {};
template <>
struct IsHeldByPointer<std::string> : std::true_type {};
template <class T>
struct IsHeldByPointer<std::vector<T>> : std::true_type {};
template <class A>
struct ArgStoreOf<A, std::enable_if_t<std::is_pointer_v<std::decay_t<A>> &&
                                      std::is_const_v<std::remove_pointer_t<std::decay_t<A>>> &&
                                      IsHeldByPointer<std::remove_cv_t<std::remove_pointer_t<std::decay_t<A>>>>::value>> {
  using type = OptionalArg<std::remove_cv_t<std::remove_pointer_t<std::decay_t<A>>>>;
};
template <class T>
struct TypeNameOf<OptionalArg<T>> {
  static std::string_view get() { return TypeNameOf<T>::get(); }
};

template <class S>
struct IsConstSpan : std::false_type {};
template <class T, size_t N>
struct IsConstSpan<std::span<const T, N>> : std::bool_constant<!std::is_same_v<T, Dynamic>> {};
template <class A>
struct ArgStoreOf<A, std::enable_if_t<IsConstSpan<std::decay_t<A>>::value>> {
  using type = std::vector<std::remove_const_t<typename std::decay_t<A>::element_type>>;
};
template <class A>
using ArgStore = typename ArgStoreOf<A>::type;

template <class T>
struct TypeNameOf<RequiredRef<T>> {
  static std::string_view get() { return classNameOf<std::remove_const_t<T>>(); }
};

}  // namespace detail

template <class T>
struct DynTraits<detail::OptionalArg<T>> {
  static bool from(const Dynamic& d, detail::OptionalArg<T>& out) { return DynTraits<std::optional<T>>::from(d, out.value); }
};

template <class T>
struct DynTraits<detail::RequiredRef<T>> {
  static bool from(const Dynamic& d, detail::RequiredRef<T>& out) {
    std::remove_const_t<T>* p = nullptr;
    if (d.isNull() || !DynTraits<std::remove_const_t<T>*>::from(d, p) || !p) return false;
    out.object = p;
    return true;
  }
};

// Interfaces (BT_INTERFACE, not objects themselves) by pointer: null, or an
// object of a class that implements the interface.
template <class T>
concept InterfaceClass = std::is_class_v<T> && !std::is_base_of_v<Object, T> && std::is_polymorphic_v<T> &&
                         requires { T::staticClass(); };
template <class T>
struct DynTraits<T*, std::enable_if_t<InterfaceClass<std::remove_const_t<T>>>> {
  static Dynamic to(T* v) { return v ? Dynamic(dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(v))) : Dynamic(); }
  static bool from(const Dynamic& d, T*& out) {
    if (d.isNull()) {
      out = nullptr;
      return true;
    }
    T* t = d.isObject() ? dynamic_cast<T*>(d.object()) : nullptr;
    if (!t) return false;  // not an object, or one that does not implement the interface
    out = t;
    return true;
  }
};

// Engine values that say how they read a value given by name: either
// `static bool fromDynamic(const Dynamic&, T& out)` (false: refused) or
// `static T fromDynamic(const Dynamic&)` (anything reads, unknown values as
// nothing). Bound functions take them as parameters like any other type.
template <class T>
concept ReadsByName = requires(const Dynamic& d, T& out) {
  { T::fromDynamic(d, out) } -> std::same_as<bool>;
};
template <class T>
concept ReadsAnyByName = requires(const Dynamic& d) {
  { T::fromDynamic(d) } -> std::same_as<T>;
};
template <class T>
struct DynTraits<T, std::enable_if_t<ReadsByName<T> || ReadsAnyByName<T>>> {
  static bool from(const Dynamic& d, T& out) {
    if constexpr (ReadsByName<T>) {
      return T::fromDynamic(d, out);
    } else {
      out = T::fromDynamic(d);
      return true;
    }
  }
};

namespace detail {

template <class T>
struct TypeNameOf<T*, std::enable_if_t<InterfaceClass<std::remove_const_t<T>>>> {
  static std::string_view get() { return std::remove_const_t<T>::staticClass().shortName(); }
};

template <class T>
ArgStore<T> convertArg(const Member* m, Args args, size_t i) {
  using V = ArgStore<T>;
  V v{};
  const Dynamic& d = i < args.size() ? args[i] : Dynamic();
  if (!DynTraits<V>::from(d, v)) refuseArgument(m, i, d, TypeNameOf<V>::get());
  return v;
}

// Calls `fn(prefix..., converted args...)`; converts the result.
template <class... A, class F, size_t... I>
Dynamic callConverted(const Member* m, Args args, F&& fn, std::index_sequence<I...>) {
  using R = decltype(fn(convertArg<A>(m, args, I)...));
  if constexpr (std::is_void_v<R>) {
    fn(convertArg<A>(m, args, I)...);
    return Dynamic();
  } else {
    return toDynamic(fn(convertArg<A>(m, args, I)...));
  }
}

template <class M>
struct MemFn;
#define BT_MEMFN_(CV)                                         \
  template <class R, class C, class... A>                     \
  struct MemFn<R (C::*)(A...) CV> {                            \
    using Ret = R;                                            \
    template <class F>                                        \
    static Dynamic invoke(const Member* m, Args args, F&& fn) { \
      return callConverted<A...>(m, args, fn, std::index_sequence_for<A...>{}); \
    }                                                         \
    static constexpr size_t arity = sizeof...(A);             \
    using Params = std::tuple<ArgStore<A>...>;                \
  };
BT_MEMFN_()
BT_MEMFN_(const)
BT_MEMFN_(noexcept)
BT_MEMFN_(const noexcept)
#undef BT_MEMFN_

template <class F>
struct FreeFn;
template <class R, class... A>
struct FreeFn<R (*)(A...)> {
  template <class G>
  static Dynamic invoke(const Member* m, Args args, G&& fn) {
    return callConverted<A...>(m, args, fn, std::index_sequence_for<A...>{});
  }
  static constexpr size_t arity = sizeof...(A);
  using Params = std::tuple<ArgStore<A>...>;
};
template <class R, class... A>
struct FreeFn<R (*)(A...) noexcept> : FreeFn<R (*)(A...)> {};
// A member function of a small value class bound at class level: the value
// comes first, as the by-name call passes it ("FlxColor.getDarkened(c, 0.3)").
#define BT_VALUEFN_(CV)                                                             \
  template <class R, class C, class... A>                                           \
  struct FreeFn<R (C::*)(A...) CV> {                                                \
    template <class G>                                                              \
    static Dynamic invoke(const Member* m, Args args, G&& fn) {                     \
      return callConverted<C, A...>(m, args, fn, std::index_sequence_for<C, A...>{}); \
    }                                                                               \
    static constexpr size_t arity = sizeof...(A) + 1;                               \
    using Params = std::tuple<C, ArgStore<A>...>;                                   \
  };
BT_VALUEFN_()
BT_VALUEFN_(const)
BT_VALUEFN_(noexcept)
BT_VALUEFN_(const noexcept)
#undef BT_VALUEFN_

// A class-level function as something to call: function pointers as they
// are, member functions of value classes with the value as first argument.
template <class F>
decltype(auto) asFreeCallable(const F& f) {
  if constexpr (std::is_member_function_pointer_v<F>) {
    return [f](auto&& self, auto&&... a) -> decltype(auto) { return (self.*f)(std::forward<decltype(a)>(a)...); };
  } else {
    return (f);
  }
}
template <class F>
concept FreeFunction = std::is_pointer_v<F> || std::is_member_function_pointer_v<F>;

// The single argument type of a one-argument setter.
template <class M>
struct SetterArg;
template <class R, class C, class A>
struct SetterArg<R (C::*)(A)> {
  using type = std::decay_t<A>;
};
template <class R, class C, class A>
struct SetterArg<R (C::*)(A) noexcept> {
  using type = std::decay_t<A>;
};
template <class R, class A>
struct SetterArg<R (*)(A)> {
  using type = std::decay_t<A>;
};
template <class R, class A>
struct SetterArg<R (*)(A) noexcept> {
  using type = std::decay_t<A>;
};

// The value type of a hand-written setter: a callable (T&, V) or, class
// level, (V). Callables taking `const Dynamic&` do their own checking.
template <class M>
struct CallableValue;
template <class R, class C, class Self, class A>
struct CallableValue<R (C::*)(Self, A) const> {
  using type = std::decay_t<A>;
};
template <class R, class C, class A>
struct CallableValue<R (C::*)(A) const> {
  using type = std::decay_t<A>;
};
template <class R, class Self, class A>
struct CallableValue<R (*)(Self, A)> {
  using type = std::decay_t<A>;
};
template <class S>
using CallableValueOf = typename CallableValue<decltype(&S::operator())>::type;

// The value an instance getter reads: a data member, a member function or a
// callable taking T&.
template <class T, class G>
auto getterValue() {
  if constexpr (std::is_member_object_pointer_v<G>) {
    return std::type_identity<std::remove_cvref_t<decltype(std::declval<T&>().*std::declval<G>())>>{};
  } else if constexpr (std::is_member_function_pointer_v<G>) {
    return std::type_identity<std::remove_cvref_t<decltype((std::declval<T&>().*std::declval<G>())())>>{};
  } else {
    return std::type_identity<std::remove_cvref_t<std::invoke_result_t<const G&, T&>>>{};
  }
}
template <class T, class G>
using GetterValue = typename decltype(getterValue<T, G>())::type;

// Instance getter: data member, member function or callable taking T&.
template <class T, class G>
Dynamic getThunk(const Member& m, Object* self) {
  T& t = selfRef<T>(m, self);
  const G& g = unpack<G>(m.getData);
  if constexpr (std::is_member_object_pointer_v<G>) {
    return toDynamic(t.*g);
  } else if constexpr (std::is_member_function_pointer_v<G>) {
    return toDynamic((t.*g)());
  } else {
    return toDynamic(g(t));
  }
}

// Instance setter: data member (plain store), member function taking the
// value, callable (T&, V) with a typed value, or callable (T&, const
// Dynamic&) that checks the value itself.
template <class T, class S>
void setThunk(const Member& m, Object* self, const Dynamic& v) {
  T& t = selfRef<T>(m, self);
  const S& s = unpack<S>(m.setData);
  if constexpr (std::is_member_object_pointer_v<S>) {
    using V = std::remove_reference_t<decltype(t.*s)>;
    V value{};
    if (!DynTraits<V>::from(v, value)) refuseWrite(m, v);
    t.*s = std::move(value);
  } else if constexpr (std::is_member_function_pointer_v<S>) {
    using V = typename SetterArg<S>::type;
    V value{};
    if (!DynTraits<V>::from(v, value)) refuseWrite(m, v);
    (t.*s)(std::move(value));
  } else if constexpr (std::is_invocable_v<const S&, T&, const Dynamic&>) {
    s(t, v);
  } else {
    using V = CallableValueOf<S>;
    V value{};
    if (!DynTraits<V>::from(v, value)) refuseWrite(m, v);
    s(t, std::move(value));
  }
}

// Plain store into the data member kept in getData.
template <class T, class G>
void storeThunk(const Member& m, Object* self, const Dynamic& v) {
  T& t = selfRef<T>(m, self);
  const G& g = unpack<G>(m.getData);
  using V = std::remove_reference_t<decltype(t.*g)>;
  V value{};
  if (!DynTraits<V>::from(v, value)) refuseWrite(m, v);
  t.*g = std::move(value);
}

// Plain store into private storage kept in storeData.
template <class T, class P>
void storageThunk(const Member& m, Object* self, const Dynamic& v) {
  T& t = selfRef<T>(m, self);
  const P& p = unpack<P>(m.storeData);
  using V = std::remove_reference_t<decltype(t.*p)>;
  V value{};
  if (!DynTraits<V>::from(v, value)) refuseWrite(m, v);
  t.*p = std::move(value);
}

// A function taking the object first, then typed arguments: a method
// written beside the table ("+[](FlxMatrixObject& m, double dx, double dy)").
template <class F>
struct SelfFn;
template <class R, class S, class... A>
struct SelfFn<R (*)(S&, A...)> {
  template <class G>
  static Dynamic invoke(const Member* m, Args args, G&& fn) {
    return callConverted<A...>(m, args, fn, std::index_sequence_for<A...>{});
  }
  using Params = std::tuple<ArgStore<A>...>;
};

template <class T, class F>
Dynamic methodThunk(const Member& m, Object* self, Args args) {
  T& t = selfRef<T>(m, self);
  const F& f = unpack<F>(m.getData);
  if constexpr (std::is_member_function_pointer_v<F>) {
    return MemFn<F>::invoke(&m, args, [&](auto&&... a) -> decltype(auto) {
      return (t.*f)(std::forward<decltype(a)>(a)...);
    });
  } else if constexpr (std::is_pointer_v<F> && !std::is_invocable_v<const F&, T&, Args>) {
    return SelfFn<F>::invoke(&m, args, [&](auto&&... a) -> decltype(auto) { return f(t, std::forward<decltype(a)>(a)...); });
  } else {
    using R = decltype(f(t, args));
    if constexpr (std::is_void_v<R>) {
      f(t, args);
      return Dynamic();
    } else {
      return toDynamic(f(t, args));
    }
  }
}

template <class V>
Dynamic staticFieldGet(const Member& m, Object*) {
  return toDynamic(*unpack<V*>(m.getData));
}
template <class V>
void staticFieldSet(const Member& m, Object*, const Dynamic& v) {
  V value{};
  if (!DynTraits<V>::from(v, value)) refuseWrite(m, v);
  *unpack<V*>(m.getData) = std::move(value);
}
template <class G>
Dynamic staticGetThunk(const Member& m, Object*) {
  return toDynamic(unpack<G>(m.getData)());
}
template <class S>
void staticSetThunk(const Member& m, Object*, const Dynamic& v) {
  const S& s = unpack<S>(m.setData);
  if constexpr (std::is_pointer_v<S>) {
    using V = typename SetterArg<S>::type;
    V value{};
    if (!DynTraits<V>::from(v, value)) refuseWrite(m, v);
    s(std::move(value));
  } else if constexpr (std::is_invocable_v<const S&, const Dynamic&>) {
    s(v);
  } else {
    using V = CallableValueOf<S>;
    V value{};
    if (!DynTraits<V>::from(v, value)) refuseWrite(m, v);
    s(std::move(value));
  }
}
template <class F>
Dynamic staticMethodThunk(const Member& m, Object*, Args args) {
  const F& f = unpack<F>(m.getData);
  if constexpr (FreeFunction<F>) {
    return FreeFn<F>::invoke(&m, args, asFreeCallable(f));
  } else {
    using R = decltype(f(args));
    if constexpr (std::is_void_v<R>) {
      f(args);
      return Dynamic();
    } else {
      return toDynamic(f(args));
    }
  }
}

// ---- trailing defaults

// Whether `D` initialises a parameter of type `P` without narrowing.
template <class P, class D>
concept DefaultFor = requires(D&& d) { P{std::forward<D>(d)}; };

template <class Params, class Idx, class... D>
struct DefaultsFitImpl : std::false_type {};
template <class Params, size_t... I, class... D>
  requires(sizeof...(I) == sizeof...(D))
struct DefaultsFitImpl<Params, std::index_sequence<I...>, D...>
    : std::bool_constant<(DefaultFor<std::tuple_element_t<std::tuple_size_v<Params> - sizeof...(D) + I, Params>, D> &&
                          ...)> {};

// The defaults `D...` fit the last parameters of `Params` (a tuple).
template <class Params, class... D>
concept DefaultsFit = sizeof...(D) <= std::tuple_size_v<Params> &&
                      DefaultsFitImpl<Params, std::index_sequence_for<D...>, D...>::value;

// The stored defaults: the last sizeof...(D) parameter types of `Params`.
template <class Params, size_t First, class Idx>
struct TailOf;
template <class Params, size_t First, size_t... I>
struct TailOf<Params, First, std::index_sequence<I...>> {
  using type = std::tuple<std::tuple_element_t<First + I, Params>...>;
};
template <class Params, size_t K>
using Tail = typename TailOf<Params, std::tuple_size_v<Params> - K, std::make_index_sequence<K>>::type;

// The defaults converted to their parameters' types, kept for the life of
// the descriptor that holds the pointer (descriptors live for the process).
template <class TailT, class... D, size_t... I>
const TailT* storeDefaults(Defaults<D...>& defs, std::index_sequence<I...>) {
  return new TailT(std::tuple_element_t<I, TailT>{std::move(std::get<I>(defs.values))}...);
}

// Argument I converted to P; absent or null, the default when it has one.
template <size_t I, size_t First, class P, class TailT>
P argWithDefault(const Member* m, Args args, const TailT& tail) {
  if constexpr (I >= First) {
    if (I >= args.size() || args[I].isNull()) return std::get<I - First>(tail);
  }
  return convertArg<P>(m, args, I);
}

template <class Params, class TailT, class F, size_t... I>
Dynamic callWithDefaults(const Member* m, Args args, const TailT& tail, F&& fn, std::index_sequence<I...>) {
  constexpr size_t first = sizeof...(I) - std::tuple_size_v<TailT>;
  using R = decltype(fn(argWithDefault<I, first, std::tuple_element_t<I, Params>>(m, args, tail)...));
  if constexpr (std::is_void_v<R>) {
    fn(argWithDefault<I, first, std::tuple_element_t<I, Params>>(m, args, tail)...);
    return Dynamic();
  } else {
    return toDynamic(fn(argWithDefault<I, first, std::tuple_element_t<I, Params>>(m, args, tail)...));
  }
}

// The parameters of a method bound by member function or by a function
// taking the object first.
template <class F>
using MethodParams = typename std::conditional_t<std::is_member_function_pointer_v<F>, MemFn<F>, SelfFn<F>>::Params;

template <class T, class F, class TailT>
Dynamic methodDefaultsThunk(const Member& m, Object* self, Args args) {
  T& t = selfRef<T>(m, self);
  const F& f = unpack<F>(m.getData);
  using Params = MethodParams<F>;
  return callWithDefaults<Params>(
      &m, args, *unpack<const TailT*>(m.setData),
      [&](auto&&... a) -> decltype(auto) {
        if constexpr (std::is_member_function_pointer_v<F>) {
          return (t.*f)(std::forward<decltype(a)>(a)...);
        } else {
          return f(t, std::forward<decltype(a)>(a)...);
        }
      },
      std::make_index_sequence<std::tuple_size_v<Params>>{});
}

template <class F, class TailT>
Dynamic staticMethodDefaultsThunk(const Member& m, Object*, Args args) {
  const F& f = unpack<F>(m.getData);
  using Params = typename FreeFn<F>::Params;
  return callWithDefaults<Params>(&m, args, *unpack<const TailT*>(m.setData), asFreeCallable(f),
                                  std::make_index_sequence<std::tuple_size_v<Params>>{});
}

template <class T, class TailT, class... A, size_t... I>
Ref<Object> ctorDefaultsCall(Args args, const TailT& tail, std::index_sequence<I...>) {
  constexpr size_t first = sizeof...(I) - std::tuple_size_v<TailT>;
  return Ref<Object>(make<T>(argWithDefault<I, first, ArgStore<A>>(nullptr, args, tail)...));
}
template <class T, class TailT, class... A>
Ref<Object> ctorDefaultsThunk(const MemberData& d, Args args) {
  return ctorDefaultsCall<T, TailT, A...>(args, *unpack<const TailT*>(d), std::index_sequence_for<A...>{});
}

template <class T, class... A, size_t... I>
Ref<Object> ctorCall([[maybe_unused]] Args args, std::index_sequence<I...>) {
  return Ref<Object>(make<T>(convertArg<A>(nullptr, args, I)...));
}
template <class T, class... A>
Ref<Object> ctorThunk(const MemberData&, Args args) {
  return ctorCall<T, A...>(args, std::index_sequence_for<A...>{});
}
template <class F>
Ref<Object> factoryThunk(const MemberData& d, Args args) {
  return Ref<Object>(unpack<F>(d)(args));
}

// Creation through a function (a class's `create`): arguments converted, the
// last ones taking their defaults when left out or null.
template <class F, class TailT>
struct FactoryFnData {
  F fn;
  const TailT* tail;
};
template <class Params, class TailT, class F, size_t... I>
Ref<Object> callFactoryFn(Args args, const TailT& tail, const F& fn, std::index_sequence<I...>) {
  constexpr size_t first = sizeof...(I) - std::tuple_size_v<TailT>;
  return Ref<Object>(fn(argWithDefault<I, first, std::tuple_element_t<I, Params>>(nullptr, args, tail)...));
}
template <class F, class TailT>
Ref<Object> factoryFnThunk(const MemberData& d, Args args) {
  const auto& data = unpack<FactoryFnData<F, TailT>>(d);
  using Params = typename FreeFn<F>::Params;
  return callFactoryFn<Params>(args, *data.tail, data.fn, std::make_index_sequence<std::tuple_size_v<Params>>{});
}

}  // namespace detail

template <class T>
T argOr(Args a, size_t i, T def) {
  if (i >= a.size() || a[i].isNull()) return def;
  T v{};
  if (!DynTraits<T>::from(a[i], v)) detail::refuseArgument(nullptr, i, a[i], detail::TypeNameOf<T>::get());
  return v;
}

// A number written by name into a field of an engine enum whose values are
// codes (not a reflected enum): one of `values`, else refused with an error
// naming the member ("FlxObject.collisionXDrag") and the enum.
template <class E>
E enumFromCode(int32_t code, std::initializer_list<E> values, std::string_view member, std::string_view enumName) {
  for (E e : values)
    if (static_cast<int32_t>(e) == code) return e;
  throw Error("Invalid value for " + std::string(member) + ": " + std::to_string(code) + " is not a " +
              std::string(enumName));
}

// Argument `i` of a by-name call as an object of class T; an absent one or
// one of another class is refused with an error naming the operation.
template <class T>
Ref<T> requiredObjectArg(Args a, size_t i, const char* op) {
  T* obj = i < a.size() ? a[i].objectAs<T>() : nullptr;
  if (!obj)
    throw Error(std::string(op) + ": argument " + std::to_string(i + 1) + " must be an object of the expected class");
  return Ref<T>(obj);
}

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(Class& c) : c_(c) {}

  // A plain field: reads and writes store directly.
  template <class V, class C>
  MemberOptions field(std::string_view name, V C::*ptr) {
    Member& m = c_.addMember(name, MemberKind::Field, false);
    using P = V C::*;
    detail::pack(m.getData, ptr);
    m.get = &detail::getThunk<T, P>;
    m.set = &detail::storeThunk<T, P>;
    m.valueType = detail::typeNameFn<V>();
    m.acceptsObject = detail::objectCheckFn<V>();
    if constexpr (std::is_const_v<V>) m.flags |= MemberReadOnly;
    return MemberOptions(m);
  }

  // A read-only property: `getter` is a data member, a member function, or
  // a callable taking `T&`.
  template <class G>
  MemberOptions property(std::string_view name, G getter) {
    Member& m = c_.addMember(name, MemberKind::Property, false);
    detail::pack(m.getData, getter);
    m.get = &detail::getThunk<T, G>;
    m.valueType = detail::typeNameFn<detail::GetterValue<T, G>>();
    m.flags |= MemberReadOnly;
    return MemberOptions(m);
  }

  // A property: reads through `getter` (a data member, a member function or
  // a callable taking T&); writes through `setter` (a member function taking
  // the value, a callable (T&, V) or a callable (T&, const Dynamic&) that
  // checks the value itself). When the getter is a data
  // member, a plain write (Write::Plain) stores into it without the setter.
  template <class G, class S>
  MemberOptions property(std::string_view name, G getter, S setter) {
    Member& m = c_.addMember(name, MemberKind::Property, false);
    detail::pack(m.getData, getter);
    detail::pack(m.setData, setter);
    m.get = &detail::getThunk<T, G>;
    m.set = &detail::setThunk<T, S>;
    m.valueType = detail::typeNameFn<detail::GetterValue<T, G>>();
    m.acceptsObject = detail::objectCheckFn<detail::GetterValue<T, G>>();
    if constexpr (std::is_member_object_pointer_v<G>) m.store = &detail::storeThunk<T, G>;
    return MemberOptions(m);
  }

  // A property whose storage is private behind its accessors: reads and
  // writes as above, and a plain write (Write::Plain) stores into `storage`
  // without the setter, as it would into a public field.
  template <class G, class S, class V, class C>
  MemberOptions property(std::string_view name, G getter, S setter, V C::*storage) {
    Member& m = c_.addMember(name, MemberKind::Property, false);
    detail::pack(m.getData, getter);
    detail::pack(m.setData, setter);
    detail::pack(m.storeData, storage);
    m.get = &detail::getThunk<T, G>;
    m.set = &detail::setThunk<T, S>;
    m.store = &detail::storageThunk<T, V C::*>;
    m.valueType = detail::typeNameFn<detail::GetterValue<T, G>>();
    m.acceptsObject = detail::objectCheckFn<detail::GetterValue<T, G>>();
    return MemberOptions(m);
  }

  // A method: a member function or a function taking the object first
  // (arguments and result converted), or a callable or function (T&, Args)
  // returning a value or nothing.
  template <class F>
  MemberOptions method(std::string_view name, F fn) {
    Member& m = c_.addMember(name, MemberKind::Method, false);
    detail::pack(m.getData, fn);
    m.call = &detail::methodThunk<T, F>;
    return MemberOptions(m);
  }

  // A member function whose last parameters take `defs` when a by-name call
  // leaves them out (see `defaults`).
  template <class F, class... D>
    requires detail::DefaultsFit<detail::MethodParams<F>, D...>
  MemberOptions method(std::string_view name, F fn, Defaults<D...> defs) {
    using TailT = detail::Tail<detail::MethodParams<F>, sizeof...(D)>;
    Member& m = c_.addMember(name, MemberKind::Method, false);
    detail::pack(m.getData, fn);
    detail::pack(m.setData, detail::storeDefaults<TailT>(defs, std::index_sequence_for<D...>{}));
    m.call = &detail::methodDefaultsThunk<T, F, TailT>;
    return MemberOptions(m);
  }

  template <class V>
  MemberOptions staticField(std::string_view name, V* ptr) {
    Member& m = c_.addMember(name, MemberKind::Field, true);
    detail::pack(m.getData, ptr);
    m.get = &detail::staticFieldGet<std::remove_const_t<V>>;
    m.valueType = detail::typeNameFn<V>();
    m.acceptsObject = detail::objectCheckFn<V>();
    if constexpr (std::is_const_v<V>) {
      m.flags |= MemberReadOnly;
    } else {
      m.set = &detail::staticFieldSet<V>;
    }
    return MemberOptions(m);
  }

  // A class-level property: getter `V()`; setter a function taking the value
  // or a callable (const Dynamic&); omitted: read only.
  template <class G>
  MemberOptions staticProperty(std::string_view name, G getter) {
    Member& m = c_.addMember(name, MemberKind::Property, true);
    detail::pack(m.getData, getter);
    m.get = &detail::staticGetThunk<G>;
    m.valueType = detail::typeNameFn<std::invoke_result_t<const G&>>();
    m.flags |= MemberReadOnly;
    return MemberOptions(m);
  }
  template <class G, class S>
  MemberOptions staticProperty(std::string_view name, G getter, S setter) {
    Member& m = c_.addMember(name, MemberKind::Property, true);
    detail::pack(m.getData, getter);
    detail::pack(m.setData, setter);
    m.get = &detail::staticGetThunk<G>;
    m.set = &detail::staticSetThunk<S>;
    m.valueType = detail::typeNameFn<std::invoke_result_t<const G&>>();
    m.acceptsObject = detail::objectCheckFn<std::invoke_result_t<const G&>>();
    return MemberOptions(m);
  }

  // A class-level function: a function pointer (converted) or a callable (Args).
  template <class F>
  MemberOptions staticMethod(std::string_view name, F fn) {
    Member& m = c_.addMember(name, MemberKind::Method, true);
    detail::pack(m.getData, fn);
    m.call = &detail::staticMethodThunk<F>;
    return MemberOptions(m);
  }

  // A class-level function whose last parameters take `defs` when a by-name
  // call leaves them out (see `defaults`).
  template <class F, class... D>
    requires detail::DefaultsFit<typename detail::FreeFn<F>::Params, D...>
  MemberOptions staticMethod(std::string_view name, F fn, Defaults<D...> defs) {
    using TailT = detail::Tail<typename detail::FreeFn<F>::Params, sizeof...(D)>;
    Member& m = c_.addMember(name, MemberKind::Method, true);
    detail::pack(m.getData, fn);
    detail::pack(m.setData, detail::storeDefaults<TailT>(defs, std::index_sequence_for<D...>{}));
    m.call = &detail::staticMethodDefaultsThunk<F, TailT>;
    return MemberOptions(m);
  }

  // Creation by name through `make<T>(A...)`, each argument converted (a
  // missing or null argument gives 0, "", false or null).
  template <class... A>
  void ctor() {
    c_.setFactory(&detail::ctorThunk<T, A...>, MemberData{});
  }
  // The same, the last arguments taking `defs` when left out or null.
  template <class... A, class... D>
    requires detail::DefaultsFit<std::tuple<detail::ArgStore<A>...>, D...>
  void ctor(Defaults<D...> defs) {
    using TailT = detail::Tail<std::tuple<detail::ArgStore<A>...>, sizeof...(D)>;
    MemberData d;
    detail::pack(d, detail::storeDefaults<TailT>(defs, std::index_sequence_for<D...>{}));
    c_.setFactory(&detail::ctorDefaultsThunk<T, TailT, A...>, d);
  }
  // Creation by name through a callable (Args) returning a Ref.
  template <class F>
    requires std::is_invocable_v<const F&, Args>
  void factory(F fn) {
    MemberData d;
    detail::pack(d, fn);
    c_.setFactory(&detail::factoryThunk<F>, d);
  }
  // Creation by name through a function returning a Ref (a class's
  // `create`), each argument converted, the last ones taking `defs` when
  // left out or null.
  template <class F, class... D>
    requires std::is_pointer_v<F> && (!std::is_invocable_v<const F&, Args>) &&
             detail::DefaultsFit<typename detail::FreeFn<F>::Params, D...>
  void factory(F fn, Defaults<D...> defs = {}) {
    using TailT = detail::Tail<typename detail::FreeFn<F>::Params, sizeof...(D)>;
    MemberData d;
    detail::pack(d, detail::FactoryFnData<F, TailT>{fn, detail::storeDefaults<TailT>(defs, std::index_sequence_for<D...>{})});
    c_.setFactory(&detail::factoryFnThunk<F, TailT>, d);
  }

  template <class I>
  void implements() {
    c_.addInterface(I::staticClass());
  }

  // Scripts may reach objects of this class and its class-level members
  // (each member as its options say). Classes that reach files, processes,
  // sockets, save slots, asset loading by path or the debugging tools are
  // never marked. Not inherited: every reachable class says so itself.
  void scriptable() { c_.markScriptable(); }
  // Every Float member of this table (instance and class level) that has no
  // range of its own refuses NaN and the infinities by name, as `finite()`
  // would one by one.
  void finiteNumbers() { c_.markFiniteNumbers(); }

  Class& descriptor() { return c_; }

 private:
  Class& c_;
};

// ---- registration plumbing

namespace detail {
using ClassGetter = const Class& (*)();
using EnumGetter = const Enum& (*)();

struct ClassRegistrar {
  ClassRegistrar(const char* fullName, ClassGetter getter);
};
struct EnumRegistrar {
  EnumRegistrar(const char* fullName, EnumGetter getter);
};

template <class T>
const Class* parentOf() {
  if constexpr (requires { typename T::ReflectBase; }) {
    using B = typename T::ReflectBase;
    if constexpr (std::is_same_v<B, Object>) {
      return nullptr;
    } else {
      return &B::staticClass();
    }
  } else {
    return nullptr;
  }
}

// Builds a class descriptor once; the descriptor lives for the process.
template <class T>
const Class& buildClass(const char* fullName, void (*fill)(ClassBuilder<T>&)) {
  Class* c = new Class(fullName, parentOf<T>(), !std::is_base_of_v<Object, T>);
  ClassBuilder<T> b(*c);
  fill(b);
  c->finish();
  return *c;
}

const Enum& buildEnum(const char* fullName, void (*fill)(EnumBuilder&));
}  // namespace detail

#define BT_REFLECT_CAT2_(a, b) a##b
#define BT_REFLECT_CAT_(a, b) BT_REFLECT_CAT2_(a, b)

// In the class's .cpp, followed by the table body `{ c.field(...); ... }`:
// defines the descriptor accessor and the class's binder, so the body may
// name private members. The file-local registrars are named after a counter,
// not the line, so that several .cpp files compiled as one batch never
// collide.
#define BT_REFLECT(Type, fullName) BT_REFLECT_WITH_ID_(Type, fullName, __COUNTER__)
#define BT_REFLECT_WITH_ID_(Type, fullName, id)                                    \
  const ::Class& Type::staticClass() {                                             \
    static const ::Class& cls = ::detail::buildClass<Type>(fullName, &Type::btBindMembers); \
    return cls;                                                                    \
  }                                                                                \
  static const ::detail::ClassRegistrar BT_REFLECT_CAT_(btReflectReg_, id)(        \
      fullName, &Type::staticClass);                                               \
  void Type::btBindMembers([[maybe_unused]] ::ClassBuilder<Type>& c)

// In a .cpp, in the enum's namespace, followed by `{ e.values({...}); }`.
#define BT_REFLECT_ENUM(E, fullName) BT_REFLECT_ENUM_WITH_ID_(E, fullName, __COUNTER__)
#define BT_REFLECT_ENUM_WITH_ID_(E, fullName, id)                                             \
  static void BT_REFLECT_CAT_(btEnumFill_, id)(::EnumBuilder & e);                            \
  const ::Enum& btEnumOf(E*) {                                                                \
    static const ::Enum& en = ::detail::buildEnum(fullName, &BT_REFLECT_CAT_(btEnumFill_, id)); \
    return en;                                                                                \
  }                                                                                           \
  static const ::detail::EnumRegistrar BT_REFLECT_CAT_(btEnumReg_, id)(                       \
      fullName, +[]() -> const ::Enum& { return btEnumOf(static_cast<E*>(nullptr)); });       \
  static void BT_REFLECT_CAT_(btEnumFill_, id)([[maybe_unused]] ::EnumBuilder & e)
