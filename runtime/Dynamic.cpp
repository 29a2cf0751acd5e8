/*
 * Implements one tagged value type whose kind byte decides how its payload word is read, so nearly
 * every method switches on the kind or asks for the box of one kind and falls back to null, zero
 * or empty when it differs. Constructors for boxed kinds funnel into one private constructor that
 * takes the reference. Text output recurses through nested values, appending to one string, while
 * a per-thread budget limits depth and length. Loose equality, strict sameness and hashing sit
 * together at the end because hashing must agree with sameness.
 */
#include "runtime/Dynamic.h"

#include <cmath>

#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

// Gives asString something to return by reference for non-strings; a local static is built on
// first use and outlives the callers' use of it.
const std::string& emptyString() {
  static const std::string empty;
  return empty;
}

// A function value made from a C++ callable.
class NativeFunction final : public DynFunction {
 public:
  explicit NativeFunction(std::function<Dynamic(Args)> fn) : fn_(std::move(fn)) {}
  // Calling an empty std::function would throw std::bad_function_call, so an empty callable
  // answers null instead.
  Dynamic call(Args args) override { return fn_ ? fn_(args) : Dynamic(); }

 private:
  std::function<Dynamic(Args)> fn_;
};

// The branch is picked at compile time by key type. Keys that are neither text nor int32_t are
// Dynamic values and write themselves through appendTo, so they count as nested values.
template <class K>
void appendKey(std::string& out, const K& k) {
  if constexpr (std::is_same_v<K, std::string>) {
    out += k;
  } else if constexpr (std::is_same_v<K, int32_t>) {
    appendInt(out, k);
  } else {
    k.appendTo(out);
  }
}

}  // namespace

const char* dynKindName(DynKind kind) {
  switch (kind) {
    case DynKind::Null: return "Null";
    case DynKind::Bool: return "Bool";
    case DynKind::Int: return "Int";
    case DynKind::Float: return "Float";
    case DynKind::String: return "String";
    case DynKind::Array: return "Array";
    case DynKind::Record: return "Record";
    case DynKind::StringMap: return "StringMap";
    case DynKind::IntMap: return "IntMap";
    case DynKind::ObjectMap: return "ObjectMap";
    case DynKind::Function: return "Function";
    case DynKind::Enum: return "Enum";
    case DynKind::Class: return "Class";
    case DynKind::Object: return "Object";
  }
  // Reached only for a number outside the enumerators. The switch has no default, which lets a
  // compiler warn when a new kind is left out.
  return "?";
}

// A null box turns the kind into Null, so a boxed kind never carries a null pointer; the equality
// and text code dereferences boxes relying on this. The payload must be stored before retainBox,
// which reads it. The destructor gives back the count taken here.
Dynamic::Dynamic(DynKind k, Object* box) noexcept : kind_(box ? k : DynKind::Null) {
  u_.o = box;
  retainBox();
}

// A null pointer becomes an empty String, not a Null value.
Dynamic::Dynamic(const char* s) : Dynamic(std::string(s ? s : "")) {}
Dynamic::Dynamic(std::string_view s) : Dynamic(std::string(s)) {}
Dynamic::Dynamic(const std::string& s) : Dynamic(DynKind::String, new DynString(s)) {}
Dynamic::Dynamic(std::string&& s) : Dynamic(DynKind::String, new DynString(std::move(s))) {}
Dynamic::Dynamic(Object* o) noexcept : Dynamic(DynKind::Object, o) {}
// Class descriptors are not reference-counted: hasBox excludes this kind, so the pointer is only
// borrowed and must outlive the value.
Dynamic::Dynamic(const Class* c) noexcept : kind_(c ? DynKind::Class : DynKind::Null) { u_.c = c; }
Dynamic::Dynamic(const Ref<DynArray>& a) noexcept : Dynamic(DynKind::Array, a.get()) {}
Dynamic::Dynamic(const Ref<DynRecord>& r) noexcept : Dynamic(DynKind::Record, r.get()) {}
Dynamic::Dynamic(const Ref<DynFunction>& f) noexcept : Dynamic(DynKind::Function, f.get()) {}
Dynamic::Dynamic(const Ref<EnumValue>& e) noexcept : Dynamic(DynKind::Enum, e.get()) {}
Dynamic::Dynamic(const Ref<DynMap<std::string>>& m) noexcept : Dynamic(DynKind::StringMap, m.get()) {}
Dynamic::Dynamic(const Ref<DynMap<int32_t>>& m) noexcept : Dynamic(DynKind::IntMap, m.get()) {}
Dynamic::Dynamic(const Ref<DynMap<Dynamic>>& m) noexcept : Dynamic(DynKind::ObjectMap, m.get()) {}

Dynamic Dynamic::array() { return Dynamic(make<DynArray>()); }
Dynamic Dynamic::array(std::initializer_list<Dynamic> items) {
  return Dynamic(make<DynArray>(std::vector<Dynamic>(items)));
}
Dynamic Dynamic::array(std::vector<Dynamic> items) { return Dynamic(make<DynArray>(std::move(items))); }
Dynamic Dynamic::record() { return Dynamic(make<DynRecord>()); }
Dynamic Dynamic::record(std::initializer_list<std::pair<std::string_view, Dynamic>> fields) {
  Ref<DynRecord> r = make<DynRecord>();
  // A repeated name overwrites the earlier value but keeps its place: a=1, b=2, a=3 gives {a: 3,
  // b: 2}.
  for (const auto& [k, v] : fields) r->fields.set(std::string(k), v);
  return Dynamic(r);
}
Dynamic Dynamic::stringMap() { return Dynamic(make<DynMap<std::string>>()); }
Dynamic Dynamic::intMap() { return Dynamic(make<DynMap<int32_t>>()); }
Dynamic Dynamic::objectMap() { return Dynamic(make<DynMap<Dynamic>>()); }
Dynamic Dynamic::function(std::function<Dynamic(Args)> fn) {
  return Dynamic(detail::makeFunction(std::move(fn)));
}

// Each call makes a new box, and NativeFunction keeps the default identity by box, so two values
// made from the same callable compare unequal. An empty callable still gives a Function, not Null.
Ref<DynFunction> detail::makeFunction(std::function<Dynamic(Args)> fn) {
  return Ref<DynFunction>(make<NativeFunction>(std::move(fn)));
}

bool Dynamic::isObjectValue() const noexcept {
  switch (kind_) {
    case DynKind::Null:
    case DynKind::Bool:
    case DynKind::Int:
    case DynKind::Float:
    case DynKind::Function:
    case DynKind::Enum:
      return false;
    default:
      return true;
  }
}

bool Dynamic::asBool() const noexcept {
  switch (kind_) {
    case DynKind::Bool: return u_.b;
    case DynKind::Int: return u_.i != 0;
    // The fraction is dropped before the test, so 0.5 and -0.9 are false and 1.2 is true. NaN
    // needs its own test because it compares unequal to 0.
    case DynKind::Float: return std::trunc(u_.f) != 0.0 && !std::isnan(u_.f);
    default: return false;
  }
}

bool Dynamic::truthy() const noexcept {
  switch (kind_) {
    case DynKind::Null: return false;
    case DynKind::Bool: return u_.b;
    case DynKind::Int: return u_.i != 0;
    // Unlike asBool, the fraction counts here: 0.5 is truthy.
    case DynKind::Float: return u_.f != 0.0 && !std::isnan(u_.f);
    case DynKind::String: return !asString().empty();
    // Containers are true even when empty; only an empty String is false.
    default: return true;
  }
}

// Strings are not parsed: "12" gives 0, the same as null.
double Dynamic::asNumber() const noexcept {
  switch (kind_) {
    case DynKind::Int: return u_.i;
    case DynKind::Float: return u_.f;
    case DynKind::Bool: return u_.b ? 1.0 : 0.0;
    default: return 0.0;
  }
}

int32_t Dynamic::asInt() const noexcept {
  switch (kind_) {
    case DynKind::Int: return u_.i;
    // 3.9 gives 3 and -3.9 gives -3; NaN gives -2147483648 by the toInt32 rule.
    case DynKind::Float: return toInt32(u_.f);
    case DynKind::Bool: return u_.b ? 1 : 0;
    default: return 0;
  }
}

// For a String the reference points into the shared box, so it lasts only while some handle keeps
// that box alive.
const std::string& Dynamic::asString() const noexcept {
  if (kind_ != DynKind::String) return emptyString();
  return static_cast<const DynString*>(u_.o)->value;
}

// The kind test is what makes the static_cast valid, here and in the accessors below. The returned
// pointer is borrowed: no count is taken for the caller.
DynArray* Dynamic::arrayBox() const noexcept {
  return kind_ == DynKind::Array ? static_cast<DynArray*>(u_.o) : nullptr;
}
DynRecord* Dynamic::recordBox() const noexcept {
  return kind_ == DynKind::Record ? static_cast<DynRecord*>(u_.o) : nullptr;
}
DynFunction* Dynamic::functionBox() const noexcept {
  return kind_ == DynKind::Function ? static_cast<DynFunction*>(u_.o) : nullptr;
}
EnumValue* Dynamic::enumValue() const noexcept {
  return kind_ == DynKind::Enum ? static_cast<EnumValue*>(u_.o) : nullptr;
}
DynMap<std::string>* Dynamic::stringMapBox() const noexcept {
  return kind_ == DynKind::StringMap ? static_cast<DynMap<std::string>*>(u_.o) : nullptr;
}
DynMap<int32_t>* Dynamic::intMapBox() const noexcept {
  return kind_ == DynKind::IntMap ? static_cast<DynMap<int32_t>*>(u_.o) : nullptr;
}
DynMap<Dynamic>* Dynamic::objectMapBox() const noexcept {
  return kind_ == DynKind::ObjectMap ? static_cast<DynMap<Dynamic>*>(u_.o) : nullptr;
}
const Class* Dynamic::classValue() const noexcept { return kind_ == DynKind::Class ? u_.c : nullptr; }
Object* Dynamic::object() const noexcept { return kind_ == DynKind::Object ? u_.o : nullptr; }

int32_t Dynamic::length() const noexcept {
  DynArray* a = arrayBox();
  return a ? static_cast<int32_t>(a->items.size()) : 0;
}

Dynamic Dynamic::at(int32_t index) const {
  DynArray* a = arrayBox();
  if (!a || index < 0 || static_cast<size_t>(index) >= a->items.size()) return Dynamic();
  return a->items[static_cast<size_t>(index)];
}

void Dynamic::setAt(int32_t index, const Dynamic& v) {
  DynArray* a = arrayBox();
  if (!a || index < 0) return;
  size_t i = static_cast<size_t>(index);
  // Writing index 5 of a two-item list makes it six long, with nulls at 2 to 4.
  if (i >= a->items.size()) a->items.resize(i + 1);
  a->items[i] = v;
}

void Dynamic::push(const Dynamic& v) {
  if (DynArray* a = arrayBox()) a->items.push_back(v);
}

// A key stored with a null value is still present, which get alone cannot tell from an absent one.
// Int and object maps are not searched by text and answer false.
bool Dynamic::has(std::string_view key) const {
  if (DynRecord* r = recordBox()) return r->fields.has(key);
  if (auto* m = stringMapBox()) return m->entries.has(key);
  return false;
}

Dynamic Dynamic::get(std::string_view key) const {
  if (DynRecord* r = recordBox()) return r->fields.get(key);
  if (auto* m = stringMapBox()) return m->entries.get(key);
  return Dynamic();
}

// Does nothing for kinds other than Record and StringMap. An existing key keeps its position; a
// new one goes to the end.
void Dynamic::set(std::string_view key, const Dynamic& v) {
  OrderedMap<std::string>* map = nullptr;
  if (DynRecord* r = recordBox()) map = &r->fields;
  if (auto* m = stringMapBox()) map = &m->entries;
  if (!map) return;
  // An existing key is found by the view: no text is made for it.
  if (Dynamic* existing = map->find(key))
    *existing = v;
  else
    map->set(std::string(key), v);
}

bool Dynamic::remove(std::string_view key) {
  if (DynRecord* r = recordBox()) return r->fields.remove(key);
  if (auto* m = stringMapBox()) return m->entries.remove(key);
  return false;
}

// The names are copied, so the caller may change the record or map while walking the result.
std::vector<std::string> Dynamic::keys() const {
  std::vector<std::string> out;
  const OrderedMap<std::string>* map = nullptr;
  if (DynRecord* r = recordBox()) map = &r->fields;
  if (auto* m = stringMapBox()) map = &m->entries;
  if (map) {
    out.reserve(map->size());
    for (const auto& e : map->entries()) out.push_back(e.first);
  }
  return out;
}

Dynamic Dynamic::call(Args args) const {
  DynFunction* f = functionBox();
  if (!f) throw Error(std::string("Cannot call a value of kind ") + dynKindName(kind_));
  Ref<DynFunction> keep(f);  // the call may drop the last other handle
  return f->call(args);
}

// The argument view points into the initializer list's array, which lives only until the full call
// expression ends; a callee that keeps arguments must copy them.
Dynamic Dynamic::operator()(std::initializer_list<Dynamic> args) const {
  return call(Args(args.begin(), args.size()));
}

std::string Dynamic::toString() const {
  std::string out;
  appendTo(out);
  return out;
}

namespace {
// Text forms nest: a list's text holds its items' texts, a record's its
// fields'. A value that holds itself, or one part shared many times, would
// make that work grow without end (exponentially in the depth), so one
// outermost text form is bounded twice: by the nesting depth of boxes, and
// by the total characters it writes, counted across every nested call. Past
// either bound the rest of a part is written as "...".
struct TextBudget {
  // Text scopes currently open on this thread; 0 means the next one is outermost.
  int depth = 0;
  size_t left = 0;  // characters the outermost text form under way may still write
};
// One per thread, so text built on one thread does not use up another's budget. Nested toString
// calls reach the same budget without passing it along.
thread_local TextBudget g_text;
constexpr int kMaxTextDepth = 64;
// 1048576 bytes. The "..." that marks a cut is written on top of this.
constexpr size_t kMaxTextLength = size_t(1) << 20;

// Held around a text form; the outermost one starts the budget. A record's
// or map's own text form enters only when called from outside (its fields
// already counted as one level by the value that holds it).
class TextScope {
 public:
  explicit TextScope(bool nests = true) : entered_(nests || g_text.depth == 0) {
    // The test uses the depth before the increment, so only the scope that goes from 0 to 1
    // refills the budget.
    if (entered_ && g_text.depth++ == 0) g_text.left = kMaxTextLength;
  }
  ~TextScope() {
    // Runs when an exception unwinds too; otherwise the depth would stay above 0 and later texts
    // on this thread would be taken for nested ones.
    if (entered_) --g_text.depth;
  }
  // A copy would lower the depth a second time for one entry.
  TextScope(const TextScope&) = delete;
  TextScope& operator=(const TextScope&) = delete;

 private:
  bool entered_;
};

bool textSpent() { return g_text.left == 0; }

// Appends `s` as far as the budget allows, cut on a character boundary and
// followed by "..." when it does not fit; false once the budget is spent.
bool appendBounded(std::string& out, std::string_view s) {
  // A piece that uses up the budget exactly still returns true; the callers' next textSpent check
  // then stops the part.
  if (s.size() <= g_text.left) {
    out += s;
    g_text.left -= s.size();
    return true;
  }
  // s[n] is the first byte left out and is in range, since s is longer than the budget. While it
  // is a UTF-8 continuation byte the cut moves back: "aé" is three bytes, and with 2 left the cut
  // falls from 2 to 1, giving "a...".
  size_t n = g_text.left;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  out.append(s.substr(0, n));
  out += "...";
  // Zeroed even when the cut wrote fewer bytes, so that no later, shorter piece is written after
  // the marker.
  g_text.left = 0;
  return false;
}

// Appends the entries of a record or map, "{k<sep>v, ...}", as far as the
// budget allows; nested ones write into the same text, so the work stays in
// proportion to the text written.
template <class Entries>
void appendEntries(std::string& out, const Entries& entries, std::string_view sep) {
  // Opens a budget only when nothing is being written yet. Reached through Dynamic::appendTo, the
  // level is already counted and this scope does nothing.
  TextScope scope(false);
  if (!appendBounded(out, "{")) return;
  // By index, holding each value: a value's text form may run code.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (textSpent()) {
      out += "...";
      break;
    }
    // Separator, key and sep are joined first and charged as one piece, such as ", b: ".
    std::string key = i ? std::string(", ") : std::string();
    appendKey(key, entries[i].first);
    key += sep;
    if (!appendBounded(out, key)) break;
    // The copy keeps the value's box alive even if code run by its text form removes the entry.
    const Dynamic v = entries[i].second;
    v.appendTo(out);
  }
  if (!textSpent()) appendBounded(out, "}");
}

void appendRecord(std::string& out, const DynRecord& r) { appendEntries(out, r.fields.entries(), ": "); }
template <class K>
void appendMap(std::string& out, const DynMap<K>& m) {
  appendEntries(out, m.entries.entries(), " => ");
}
}  // namespace

void Dynamic::appendTo(std::string& out) const {
  // A string that is the whole text form holds nothing nested: it is
  // written whole, however long (the budget bounds only nested parts).
  if (kind_ == DynKind::String && g_text.depth == 0) {
    out += asString();
    return;
  }
  TextScope scope;
  // Strings, numbers and class names pass on because appendBoxTo cuts them itself; the depth limit
  // concerns values that can nest.
  if (hasBox() && kind_ != DynKind::String) {
    if (textSpent()) {
      out += "...";
      return;
    }
    // The scope above has already counted this value, so the outermost is at depth 1. A list
    // holding itself writes 64 opening brackets, then "..." in place of the 65th list.
    if (g_text.depth > kMaxTextDepth) {
      appendBounded(out, "...");  // counted: a wide value reaches the depth many times
      return;
    }
  }
  appendBoxTo(out);
}

void Dynamic::appendBoxTo(std::string& out) const {
  // Numbers are formatted here first, since appendInt and appendFloat know nothing of the budget;
  // the finished text is charged at the end.
  std::string scalar;
  switch (kind_) {
    case DynKind::Null: appendBounded(out, "null"); return;
    case DynKind::Bool: appendBounded(out, u_.b ? "true" : "false"); return;
    case DynKind::Int: appendInt(scalar, u_.i); break;
    case DynKind::Float: appendFloat(scalar, u_.f); break;
    case DynKind::String: appendBounded(out, asString()); return;
    case DynKind::Class: appendBounded(out, u_.c->name()); return;
    case DynKind::Array: {
      const auto& items = static_cast<const DynArray*>(u_.o)->items;
      if (!appendBounded(out, "[")) return;
      // By index: the list is read again at every step.
      for (size_t i = 0; i < items.size(); ++i) {
        // The previous item may have used up the budget, so this is asked again before each one.
        if (textSpent()) {
          out += "...";
          return;
        }
        if (i && !appendBounded(out, ",")) return;
        items[i].appendTo(out);
      }
      if (!textSpent()) appendBounded(out, "]");
      return;
    }
    case DynKind::Record: appendRecord(out, *static_cast<const DynRecord*>(u_.o)); return;
    case DynKind::StringMap: appendMap(out, *stringMapBox()); return;
    case DynKind::IntMap: appendMap(out, *intMapBox()); return;
    case DynKind::ObjectMap: appendMap(out, *objectMapBox()); return;
    // Functions, enum values and objects supply their own text. Any Dynamic that such a toString
    // writes on this thread continues at the current depth and draws on the same budget.
    default: out += u_.o->toString(); return;
  }
  appendBounded(out, scalar);
}

// Goes through a temporary handle so that the list counts as a level like any nested value. The
// const_cast is there because the handle holds a non-const box.
std::string DynArray::toString() const { return Dynamic(Ref<DynArray>(const_cast<DynArray*>(this))).toString(); }

std::string DynRecord::toString() const {
  std::string out;
  appendRecord(out, *this);
  return out;
}

template <class K>
std::string DynMap<K>::toString() const {
  std::string out;
  appendMap(out, *this);
  return out;
}
// toString is defined in this source file, so its code exists only for the key types instantiated
// here; another key type needs its own line.
template class DynMap<std::string>;
template class DynMap<int32_t>;
template class DynMap<Dynamic>;

bool Dynamic::operator==(const Dynamic& o) const noexcept {
  // Mixed numbers are compared as doubles, which hold each 32-bit int exactly, so 1 equals 1.0.
  // NaN is unequal even to itself.
  if (isNumber() && o.isNumber()) {
    if (kind_ == DynKind::Int && o.kind_ == DynKind::Int) return u_.i == o.u_.i;
    return asNumber() == o.asNumber();
  }
  // A Bool never equals a number: true and 1 differ.
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case DynKind::Null: return true;
    case DynKind::Bool: return u_.b == o.u_.b;
    case DynKind::String: return asString() == o.asString();
    case DynKind::Class: return u_.c == o.u_.c;
    case DynKind::Enum: return enumValue()->equals(*o.enumValue());
    case DynKind::Function: return functionBox()->sameFunction(*o.functionBox());
    // Two lists built separately from equal items are unequal; only handles to one box match.
    default: return u_.o == o.u_.o;
  }
}

// Used to match keys of object maps, so it is stricter about kind than operator==: Int 1 and Float
// 1.0 are two keys. NaN matches NaN, otherwise an entry stored under it could never be found
// again.
bool Dynamic::same(const Dynamic& o) const noexcept {
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case DynKind::Null: return true;
    case DynKind::Bool: return u_.b == o.u_.b;
    case DynKind::Int: return u_.i == o.u_.i;
    case DynKind::Float: return u_.f == o.u_.f || (std::isnan(u_.f) && std::isnan(o.u_.f));
    case DynKind::String: return asString() == o.asString();
    case DynKind::Class: return u_.c == o.u_.c;
    case DynKind::Function: return functionBox()->sameFunction(*o.functionBox());
    // Enum values land here and match by box, whereas operator== asks their equals.
    default: return u_.o == o.u_.o;
  }
}

// Values that are the same must hash alike, or a hashed map would miss existing keys; a change to
// one method needs a matching change to the other. The kind is mixed in because values of
// different kinds are never the same.
size_t Dynamic::identityHash() const noexcept {
  size_t k = static_cast<size_t>(kind_) * 0x9e3779b97f4a7c15ull;
  switch (kind_) {
    case DynKind::Null: return k;
    case DynKind::Bool: return k ^ u_.b;
    case DynKind::Int: return k ^ std::hash<int32_t>()(u_.i);
    // Every NaN gets one hash whatever its bits, and -0.0 is replaced by 0.0, because same treats
    // each of these pairs as equal.
    case DynKind::Float: return k ^ (std::isnan(u_.f) ? 1 : std::hash<double>()(u_.f == 0.0 ? 0.0 : u_.f));
    case DynKind::String: return k ^ std::hash<std::string>()(asString());
    case DynKind::Class: return k ^ std::hash<const void*>()(u_.c);
    // A DynFunction subclass that overrides sameFunction must override functionHash to match.
    case DynKind::Function: return k ^ functionBox()->functionHash();
    default: return k ^ std::hash<const void*>()(u_.o);
  }
}
