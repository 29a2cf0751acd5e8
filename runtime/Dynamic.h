#pragma once
// Dynamic values: what scripts, layouts, tweens, the save store and the JSON
// reader pass around when the C++ type is not known in advance.
//
// A `Dynamic` is 16 bytes: a kind tag and one payload word. Null, bool, int
// and float live inline (copying them never allocates); strings, lists,
// records, maps, functions and enum values live in shared, reference-counted
// boxes; a class value points at its descriptor; an object value holds a
// strong `Ref<Object>`.
//
//   Dynamic a = 3;                      // Int
//   Dynamic b = 3.0;                    // Float (stays distinct from Int)
//   Dynamic s = "text";                 // String
//   Dynamic list = Dynamic::array({1, 2.5, "x"});
//   Dynamic rec = Dynamic::record();
//   rec.set("name", "dad");             // insertion-ordered fields
//   rec.has("name");                    // true; rec.get("age") is null
//   list.toString();                    // "[1,2.5,x]"
//
// Lists and records are shared by reference: copying a `Dynamic` that holds
// one copies the handle, and a change through either handle shows in both.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Object.h"

class Dynamic;
class Enum;
class EnumValue;
class DynString;
class DynArray;
class DynRecord;
class DynFunction;
template <class K>
class DynMap;

// An argument list for dynamic calls (a vector, an array or a part of one).
using Args = std::span<const Dynamic>;

enum class DynKind : uint8_t {
  Null,
  Bool,
  Int,
  Float,
  String,
  Array,
  Record,
  StringMap,
  IntMap,
  ObjectMap,
  Function,
  Enum,
  Class,
  Object,
};

// Name of a kind ("Null", "Int", ...), for diagnostics.
const char* dynKindName(DynKind kind);

class Dynamic {
 public:
  Dynamic() noexcept : kind_(DynKind::Null) { u_.i = 0; }
  Dynamic(std::nullptr_t) noexcept : Dynamic() {}
  Dynamic(bool v) noexcept : kind_(DynKind::Bool) { u_.b = v; }
  Dynamic(int32_t v) noexcept : kind_(DynKind::Int) { u_.i = v; }
  Dynamic(double v) noexcept : kind_(DynKind::Float) { u_.f = v; }
  Dynamic(const char* s);
  Dynamic(std::string_view s);
  Dynamic(const std::string& s);
  Dynamic(std::string&& s);
  // Any reflected object (null `Ref` gives a null value).
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
  Dynamic(const Ref<T>& o) noexcept : Dynamic(static_cast<Object*>(o.get())) {}
  explicit Dynamic(Object* o) noexcept;
  // A class value.
  Dynamic(const Class* c) noexcept;
  // Boxes: the value shares the box.
  Dynamic(const Ref<DynArray>& a) noexcept;
  Dynamic(const Ref<DynRecord>& r) noexcept;
  Dynamic(const Ref<DynFunction>& f) noexcept;
  Dynamic(const Ref<EnumValue>& e) noexcept;
  Dynamic(const Ref<DynMap<std::string>>& m) noexcept;
  Dynamic(const Ref<DynMap<int32_t>>& m) noexcept;
  Dynamic(const Ref<DynMap<Dynamic>>& m) noexcept;
  // Other arithmetic types: integers that fit 32 bits stay Int, the rest Float.
  template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
                                          !std::is_same_v<T, int32_t> && !std::is_same_v<T, double>,
                                      int> = 0>
  Dynamic(T v) noexcept {
    if constexpr (std::is_integral_v<T>) {
      if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>)) {
        kind_ = DynKind::Int;
        u_.i = static_cast<int32_t>(v);
      } else {
        if (static_cast<long double>(v) >= -2147483648.0L && static_cast<long double>(v) <= 2147483647.0L) {
          kind_ = DynKind::Int;
          u_.i = static_cast<int32_t>(v);
        } else {
          kind_ = DynKind::Float;
          u_.f = static_cast<double>(v);
        }
      }
    } else {
      kind_ = DynKind::Float;
      u_.f = static_cast<double>(v);
    }
  }

  Dynamic(const Dynamic& o) noexcept : kind_(o.kind_), u_(o.u_) { retainBox(); }
  Dynamic(Dynamic&& o) noexcept : kind_(o.kind_), u_(o.u_) {
    o.kind_ = DynKind::Null;
    o.u_.i = 0;
  }
  ~Dynamic() { releaseBox(); }
  Dynamic& operator=(const Dynamic& o) noexcept {
    Dynamic(o).swap(*this);
    return *this;
  }
  Dynamic& operator=(Dynamic&& o) noexcept {
    Dynamic(std::move(o)).swap(*this);
    return *this;
  }
  void swap(Dynamic& o) noexcept {
    std::swap(kind_, o.kind_);
    std::swap(u_, o.u_);
  }

  // ---- makers
  static Dynamic array();
  static Dynamic array(std::initializer_list<Dynamic> items);
  static Dynamic array(std::vector<Dynamic> items);
  static Dynamic record();
  static Dynamic record(std::initializer_list<std::pair<std::string_view, Dynamic>> fields);
  static Dynamic stringMap();
  static Dynamic intMap();
  static Dynamic objectMap();
  // A callable value. Each call of `function` makes a new identity.
  static Dynamic function(std::function<Dynamic(Args)> fn);

  // ---- kind tests
  DynKind kind() const noexcept { return kind_; }
  bool isNull() const noexcept { return kind_ == DynKind::Null; }
  bool isBool() const noexcept { return kind_ == DynKind::Bool; }
  bool isInt() const noexcept { return kind_ == DynKind::Int; }
  bool isFloat() const noexcept { return kind_ == DynKind::Float; }
  bool isNumber() const noexcept { return kind_ == DynKind::Int || kind_ == DynKind::Float; }
  bool isString() const noexcept { return kind_ == DynKind::String; }
  bool isArray() const noexcept { return kind_ == DynKind::Array; }
  bool isRecord() const noexcept { return kind_ == DynKind::Record; }
  bool isMap() const noexcept {
    return kind_ == DynKind::StringMap || kind_ == DynKind::IntMap || kind_ == DynKind::ObjectMap;
  }
  bool isFunction() const noexcept { return kind_ == DynKind::Function; }
  bool isEnum() const noexcept { return kind_ == DynKind::Enum; }
  bool isClass() const noexcept { return kind_ == DynKind::Class; }
  bool isObject() const noexcept { return kind_ == DynKind::Object; }
  // "Object value": an instance, record, map, string, list or class (not
  // null, a number, a bool, a function or an enum value).
  bool isObjectValue() const noexcept;

  // ---- reading
  // Bool as is, numbers when their integer part is not 0; everything else false.
  bool asBool() const noexcept;
  // Truthiness: false for null, false, 0, NaN and ""; true otherwise.
  bool truthy() const noexcept;
  // Int or float as a double; bool 0/1; null and anything else 0.
  double asNumber() const noexcept;
  // Float truncated by the float-to-int rule (toInt32), int as is, bool 0/1; else 0.
  int32_t asInt() const noexcept;
  // The string (empty for non-strings). Use `toString` for a text form.
  const std::string& asString() const noexcept;
  // Raw accessors; valid only for the matching kind.
  bool boolValue() const noexcept { return u_.b; }
  int32_t intValue() const noexcept { return u_.i; }
  double floatValue() const noexcept { return u_.f; }

  // The boxes (null when the kind differs).
  DynArray* arrayBox() const noexcept;
  DynRecord* recordBox() const noexcept;
  DynFunction* functionBox() const noexcept;
  EnumValue* enumValue() const noexcept;
  DynMap<std::string>* stringMapBox() const noexcept;
  DynMap<int32_t>* intMapBox() const noexcept;
  DynMap<Dynamic>* objectMapBox() const noexcept;
  const Class* classValue() const noexcept;
  Object* object() const noexcept;
  template <class T>
  T* objectAs() const noexcept {
    return dynamic_cast<T*>(object());
  }

  // ---- list shortcuts (work on arrays; otherwise null / no effect)
  int32_t length() const noexcept;               // list elements (0 for non-lists)
  Dynamic at(int32_t index) const;               // null when out of range
  void setAt(int32_t index, const Dynamic& v);   // grows the list with nulls
  void push(const Dynamic& v);

  // ---- record / string-map shortcuts (absent differs from null)
  bool has(std::string_view key) const;
  Dynamic get(std::string_view key) const;  // null when absent
  void set(std::string_view key, const Dynamic& v);
  bool remove(std::string_view key);
  std::vector<std::string> keys() const;  // insertion order

  // ---- calling a function value (raises an Error for non-functions)
  Dynamic call(Args args) const;
  Dynamic operator()(std::initializer_list<Dynamic> args) const;

  // ---- text and equality
  // Text form: int decimal, float "%.15g", null "null", bool "true"/"false",
  // list "[a,b]", record "{a: 1, b: x}", enum "Short.VALUE", class by full
  // name, object by its own toString.
  std::string toString() const;
  void appendTo(std::string& out) const;

  // Value equality: numbers by value (int 1 == float 1.0), strings by text,
  // enum values by constructor and arguments, functions by identity (two
  // bound methods of the same function on the same object are equal), the
  // rest by identity.
  bool operator==(const Dynamic& o) const noexcept;
  // Same kind and same payload: numbers and strings by value, boxes by identity.
  bool same(const Dynamic& o) const noexcept;
  // A hash consistent with `same`.
  size_t identityHash() const noexcept;

 private:
  bool hasBox() const noexcept { return kind_ >= DynKind::String && kind_ != DynKind::Class; }
  void retainBox() const noexcept {
    if (hasBox() && u_.o) u_.o->retain();
  }
  void releaseBox() const noexcept {
    if (hasBox() && u_.o) u_.o->release();
  }
  Dynamic(DynKind k, Object* box) noexcept;
  void appendBoxTo(std::string& out) const;

  DynKind kind_;
  union Payload {
    bool b;
    int32_t i;
    double f;
    Object* o;
    const Class* c;
  } u_;
};

// ---- boxes

// An immutable string box.
class DynString final : public Object {
 public:
  explicit DynString(std::string v) : value(std::move(v)) {}
  const std::string value;
};

// A shared, mutable list.
class DynArray final : public Object {
 public:
  DynArray() = default;
  explicit DynArray(std::vector<Dynamic> v) : items(std::move(v)) {}
  std::vector<Dynamic> items;
  std::string toString() const override;
};

// Insertion-ordered map used by records and maps. Removal keeps the order of
// the remaining entries.
template <class K>
struct DynKeyHash {
  using is_transparent = void;
  size_t operator()(const K& k) const noexcept { return std::hash<K>()(k); }
};
template <>
struct DynKeyHash<std::string> {
  using is_transparent = void;
  size_t operator()(std::string_view k) const noexcept { return std::hash<std::string_view>()(k); }
};
template <>
struct DynKeyHash<Dynamic> {
  size_t operator()(const Dynamic& k) const noexcept { return k.identityHash(); }
};
template <class K>
struct DynKeyEq {
  using is_transparent = void;
  bool operator()(const K& a, const K& b) const noexcept { return a == b; }
};
template <>
struct DynKeyEq<std::string> {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};
template <>
struct DynKeyEq<Dynamic> {
  bool operator()(const Dynamic& a, const Dynamic& b) const noexcept { return a.same(b); }
};

template <class K>
class OrderedMap {
 public:
  using Entry = std::pair<K, Dynamic>;
  // Small maps (most records) are searched linearly; a hash index is built
  // only once a map grows past this many entries.
  static constexpr size_t kIndexThreshold = 12;

  OrderedMap() = default;
  OrderedMap(const OrderedMap& o) : entries_(o.entries_) { rebuildIndex(); }
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(const OrderedMap& o) {
    if (this != &o) {
      entries_ = o.entries_;
      rebuildIndex();
    }
    return *this;
  }
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  template <class Q>
  bool has(const Q& key) const {
    return position(key) != kNone;
  }
  template <class Q>
  const Dynamic* find(const Q& key) const {
    size_t i = position(key);
    return i == kNone ? nullptr : &entries_[i].second;
  }
  template <class Q>
  Dynamic* find(const Q& key) {
    size_t i = position(key);
    return i == kNone ? nullptr : &entries_[i].second;
  }
  template <class Q>
  Dynamic get(const Q& key) const {
    const Dynamic* v = find(key);
    return v ? *v : Dynamic();
  }
  // Replaces in place when present (keeping the position), else appends.
  void set(const K& key, Dynamic value) {
    if (Dynamic* v = find(key)) {
      *v = std::move(value);
      return;
    }
    entries_.emplace_back(key, std::move(value));
    if (index_) {
      index_->emplace(entries_.back().first, entries_.size() - 1);
    } else if (entries_.size() > kIndexThreshold) {
      rebuildIndex();
    }
  }
  template <class Q>
  bool remove(const Q& key) {
    size_t pos = position(key);
    if (pos == kNone) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    if (index_) rebuildIndex();
    return true;
  }
  void clear() {
    entries_.clear();
    index_.reset();
  }
  void reserve(size_t n) { entries_.reserve(n); }
  size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  const std::vector<Entry>& entries() const noexcept { return entries_; }
  // Values may be changed in place; keys may not.
  Dynamic& valueAt(size_t i) { return entries_[i].second; }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  using Index = std::unordered_map<K, size_t, DynKeyHash<K>, DynKeyEq<K>>;

  template <class Q>
  size_t position(const Q& key) const {
    if (index_) {
      auto it = index_->find(key);
      return it == index_->end() ? kNone : it->second;
    }
    DynKeyEq<K> eq;
    for (size_t i = 0; i < entries_.size(); ++i)
      if (eq(entries_[i].first, key)) return i;
    return kNone;
  }
  void rebuildIndex() {
    if (entries_.size() <= kIndexThreshold) {
      index_.reset();
      return;
    }
    index_ = std::make_unique<Index>();
    index_->reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) index_->emplace(entries_[i].first, i);
  }

  std::vector<Entry> entries_;
  std::unique_ptr<Index> index_;
};

// A shared anonymous record: named fields in insertion order.
class DynRecord final : public Object {
 public:
  OrderedMap<std::string> fields;
  std::string toString() const override;
};

// A shared map keyed by text, 32-bit int or object identity.
template <class K>
class DynMap final : public Object {
 public:
  OrderedMap<K> entries;
  std::string toString() const override;
};

// A callable value.
class DynFunction : public Object {
 public:
  virtual Dynamic call(Args args) = 0;
  // Listener identity: the same function. Default: the same box.
  virtual bool sameFunction(const DynFunction& o) const noexcept { return this == &o; }
  virtual size_t functionHash() const noexcept { return std::hash<const void*>()(this); }
  std::string toString() const override { return "<function>"; }
};

// ---- conversions between C++ types and Dynamic
//
// `DynTraits<T>::to(v)` makes a value; `DynTraits<T>::from(d, out)` converts
// back and returns false when the value cannot be converted (the caller
// refuses the write with an Error). The reflection tables use these for
// fields, property accessors, method arguments and results.
//
//   int32_t  <- Int; Float truncated (toInt32); Bool 0/1; null 0
//   double   <- Int, Float; Bool 0/1; null 0
//   bool     <- Bool; a number whose integer part is not 0; null false
//   string   <- String; numbers and bools as text; null ""
//   Ref<T>   <- null; an object that is a T (an object of another class is refused)
//   enums    <- a value of the registered enum (see BT_ENUM)
//   vector   <- a list, element by element
//   optional <- null gives no value
template <class T, class = void>
struct DynTraits;

namespace detail {
// Enum bridge, defined with the enum registry.
Dynamic enumValueToDynamic(const Enum& e, int32_t index);
bool enumIndexFromDynamic(const Enum& e, const Dynamic& d, int32_t& index);
Ref<DynFunction> makeFunction(std::function<Dynamic(Args)> fn);
}  // namespace detail

template <>
struct DynTraits<Dynamic> {
  static Dynamic to(const Dynamic& v) { return v; }
  static bool from(const Dynamic& d, Dynamic& out) {
    out = d;
    return true;
  }
};

template <>
struct DynTraits<bool> {
  static Dynamic to(bool v) { return Dynamic(v); }
  static bool from(const Dynamic& d, bool& out) {
    if (d.isBool() || d.isNumber() || d.isNull()) {
      out = d.asBool();
      return true;
    }
    return false;
  }
};

template <class T>
struct DynTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Dynamic to(T v) { return Dynamic(v); }
  static bool from(const Dynamic& d, T& out) {
    if (d.isInt()) {
      out = static_cast<T>(d.intValue());
      return true;
    }
    if (d.isFloat() || d.isBool() || d.isNull()) {
      out = static_cast<T>(d.asInt());
      return true;
    }
    return false;
  }
};

template <class T>
struct DynTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Dynamic to(T v) { return Dynamic(static_cast<double>(v)); }
  static bool from(const Dynamic& d, T& out) {
    if (d.isNumber() || d.isBool() || d.isNull()) {
      out = static_cast<T>(d.asNumber());
      return true;
    }
    return false;
  }
};

template <>
struct DynTraits<std::string> {
  static Dynamic to(const std::string& v) { return Dynamic(v); }
  static bool from(const Dynamic& d, std::string& out) {
    if (d.isString()) {
      out = d.asString();
      return true;
    }
    if (d.isNull()) {
      out.clear();
      return true;
    }
    if (d.isNumber() || d.isBool()) {
      out = d.toString();
      return true;
    }
    return false;
  }
};

template <class T>
struct DynTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static Dynamic to(const Ref<T>& v) { return Dynamic(static_cast<Object*>(v.get())); }
  static bool from(const Dynamic& d, Ref<T>& out) {
    if (d.isNull()) {
      out = nullptr;
      return true;
    }
    T* t = d.isObject() ? dynamic_cast<T*>(d.object()) : nullptr;
    if (!t) return false;  // not an object, or an object of another class
    out = Ref<T>(t);
    return true;
  }
};

template <class T>
struct DynTraits<Weak<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static Dynamic to(const Weak<T>& v) { return Dynamic(static_cast<Object*>(v.get())); }
  static bool from(const Dynamic& d, Weak<T>& out) {
    Ref<T> r;
    if (!DynTraits<Ref<T>>::from(d, r)) return false;
    out = r;
    return true;
  }
};

// Non-owning pointers (callback arguments): the value keeps the object alive
// only while it is held.
template <class T>
struct DynTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static Dynamic to(T* v) { return Dynamic(static_cast<Object*>(const_cast<std::remove_const_t<T>*>(v))); }
  static bool from(const Dynamic& d, T*& out) {
    if (d.isNull()) {
      out = nullptr;
      return true;
    }
    T* t = d.isObject() ? dynamic_cast<T*>(d.object()) : nullptr;
    if (!t) return false;  // not an object, or an object of another class
    out = t;
    return true;
  }
};

template <class T>
struct DynTraits<std::optional<T>> {
  static Dynamic to(const std::optional<T>& v) { return v ? DynTraits<T>::to(*v) : Dynamic(); }
  static bool from(const Dynamic& d, std::optional<T>& out) {
    if (d.isNull()) {
      out.reset();
      return true;
    }
    T v{};
    if (!DynTraits<T>::from(d, v)) return false;
    out = std::move(v);
    return true;
  }
};

template <class T>
struct DynTraits<std::vector<T>> {
  static Dynamic to(const std::vector<T>& v) {
    std::vector<Dynamic> items;
    items.reserve(v.size());
    for (const T& e : v) items.push_back(DynTraits<T>::to(e));
    return Dynamic::array(std::move(items));
  }
  static bool from(const Dynamic& d, std::vector<T>& out) {
    if (d.isNull()) {
      out.clear();
      return true;
    }
    if (!d.isArray()) return false;
    std::vector<T> result;
    int32_t n = d.length();
    result.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      T v{};
      if (!DynTraits<T>::from(d.at(i), v)) return false;
      result.push_back(std::move(v));
    }
    out = std::move(result);
    return true;
  }
};

// Shared boxes as themselves (lists and records keep their identity).
template <class Box, DynKind K>
struct DynBoxTraits {
  static Dynamic to(const Ref<Box>& v) { return v ? Dynamic(v) : Dynamic(); }
  static bool from(const Dynamic& d, Ref<Box>& out) {
    if (d.isNull()) {
      out = nullptr;
      return true;
    }
    if (d.kind() != K) return false;
    out = Ref<Box>(static_cast<Box*>(K == DynKind::Array ? static_cast<Object*>(d.arrayBox())
                                                         : static_cast<Object*>(d.recordBox())));
    return true;
  }
};
template <>
struct DynTraits<Ref<DynArray>> : DynBoxTraits<DynArray, DynKind::Array> {};
template <>
struct DynTraits<Ref<DynRecord>> : DynBoxTraits<DynRecord, DynKind::Record> {};

// Callbacks: a function value is wrapped; its result converted back.
template <class R, class... A>
struct DynTraits<std::function<R(A...)>> {
  static Dynamic to(const std::function<R(A...)>& fn) {
    if (!fn) return Dynamic();
    return Dynamic::function([fn](Args args) -> Dynamic {
      return invoke(fn, args, std::index_sequence_for<A...>{});
    });
  }
  static bool from(const Dynamic& d, std::function<R(A...)>& out) {
    if (d.isNull()) {
      out = nullptr;
      return true;
    }
    if (!d.isFunction()) return false;
    out = [d](A... a) -> R {
      Dynamic argv[sizeof...(A) + 1] = {DynTraits<std::decay_t<A>>::to(a)...};
      Dynamic r = d.call(Args(argv, sizeof...(A)));
      if constexpr (!std::is_void_v<R>) {
        std::decay_t<R> v{};
        DynTraits<std::decay_t<R>>::from(r, v);
        return v;
      }
    };
    return true;
  }

 private:
  template <size_t... I>
  static Dynamic invoke(const std::function<R(A...)>& fn, Args args, std::index_sequence<I...>) {
    auto arg = [&](size_t i) { return i < args.size() ? args[i] : Dynamic(); };
    auto conv = [&]<class T>(size_t i) {
      std::decay_t<T> v{};
      DynTraits<std::decay_t<T>>::from(arg(i), v);
      return v;
    };
    if constexpr (std::is_void_v<R>) {
      fn(conv.template operator()<A>(I)...);
      return Dynamic();
    } else {
      return DynTraits<std::decay_t<R>>::to(fn(conv.template operator()<A>(I)...));
    }
  }
};

// Small value classes that stand for one integer code (axes, direction
// flags, colours) declare `using IntCode = int32_t;`: by name they read as
// that Int and take what an Int takes (a number, a bool, null as 0).
template <class T>
concept DynIntCoded = requires { typename T::IntCode; } && std::is_constructible_v<T, int32_t>;
template <class T>
struct DynTraits<T, std::enable_if_t<DynIntCoded<T>>> {
  static Dynamic to(const T& v) { return Dynamic(static_cast<int32_t>(v)); }
  static bool from(const Dynamic& d, T& out) {
    int32_t code = 0;
    if (!DynTraits<int32_t>::from(d, code)) return false;
    out = T(code);
    return true;
  }
};

// Enums declared with BT_ENUM (runtime/Reflect.h).
template <class E>
struct DynTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Dynamic to(E v) { return detail::enumValueToDynamic(btEnumOf(static_cast<E*>(nullptr)), static_cast<int32_t>(v)); }
  static bool from(const Dynamic& d, E& out) {
    int32_t index = 0;
    if (!detail::enumIndexFromDynamic(btEnumOf(static_cast<E*>(nullptr)), d, index)) return false;
    out = static_cast<E>(index);
    return true;
  }
};

template <class T>
Dynamic toDynamic(const T& v) {
  return DynTraits<std::decay_t<T>>::to(v);
}
inline Dynamic toDynamic(const char* v) { return Dynamic(v); }

// Converts or returns false.
template <class T>
bool fromDynamic(const Dynamic& d, T& out) {
  return DynTraits<T>::from(d, out);
}

template <>
struct std::hash<Dynamic> {
  size_t operator()(const Dynamic& d) const noexcept { return d.identityHash(); }
};
