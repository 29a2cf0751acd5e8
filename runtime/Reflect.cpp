/*
 * Finds classes, enums and their members by name at run time and turns reads, writes, calls and
 * creation given as text into calls through the function pointers kept in each Member. Registrars
 * put just a name and a getter into two registries; the getter builds the descriptor on first use.
 * A class table is filled through addMember and closed by finish, which makes the indexes that
 * findMember and findStatic read. The Reflect functions choose by the target's kind, and the path
 * functions repeat field one step at a time. A write to an object or class member passes through
 * writeMember, which checks the value before a setter or store runs.
 */
#include "runtime/Reflect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "runtime/Convert.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"

namespace {

// name -> getter, filled by registrars before main; descriptors are built
// only when first asked for.
std::map<std::string, detail::ClassGetter, std::less<>>& classRegistry() {
  // A local static is built on the first call, so a registrar in another translation unit can use
  // the map however early it runs. std::less<> lets find take a string_view without building a
  // std::string.
  static std::map<std::string, detail::ClassGetter, std::less<>> registry;
  return registry;
}
std::map<std::string, detail::EnumGetter, std::less<>>& enumRegistry() {
  static std::map<std::string, detail::EnumGetter, std::less<>> registry;
  return registry;
}

// The result is a view into `name`, so that string must outlive it. "engine.math.FlxPoint" gives
// "FlxPoint"; a name without a dot comes back whole.
std::string_view lastComponent(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
}

// A method bound to its object (or a class-level function). The object is
// held weakly, as signals hold listeners: a bound method kept in a callback
// field does not keep its object (and so often itself) alive. Identity is
// the object's address taken when bound, so two bound methods stay equal
// (and hash alike) after the object is gone.
class BoundMethod final : public DynFunction {
 public:
  BoundMethod(Object* self, const Member& m) : self_(self), id_(self), member_(&m) {}
  Dynamic call(Args args) override {
    Ref<Object> self = self_.lock();  // the call may drop the last other handle
    if (id_ && !self)  // bound to an object (not class-level) that is gone
      throw Error("Cannot call " + member_->name + ": its object no longer exists");
    return member_->call(*member_, self.get(), args);
  }
  bool sameFunction(const DynFunction& o) const noexcept override {
    // The cast gives null for another kind of DynFunction, which then counts as a different
    // function.
    auto* b = dynamic_cast<const BoundMethod*>(&o);
    return b && b->id_ == id_ && b->member_ == member_;
  }
  size_t functionHash() const noexcept override {
    // Built from the same two addresses that sameFunction compares, so that equal bound methods
    // hash alike. Change the two together.
    return std::hash<const void*>()(id_) * 31 + std::hash<const void*>()(member_);
  }

 private:
  Weak<Object> self_;
  const void* id_;  // null for a class-level function
  // Stays valid because a class's member vectors stop growing after finish and descriptors live
  // for the process.
  const Member* member_;
};

[[noreturn]] void invalidField(std::string_view name) { throw Error("Invalid field:" + std::string(name)); }

// Accepts plain decimal digits only: "12" gives 12, while "-1", "1.5" and "length" are refused.
// `out` is written only on success.
bool parseIndex(std::string_view s, int32_t& out) {
  // INT32_MAX, 2147483647, has ten digits. Ten digits at most also keep the sum below 10^10, so
  // the int64_t cannot overflow before the range test.
  if (s.empty() || s.size() > 10) return false;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Whether a script may write the member, its read-only mark aside (that one
// is refused with its own message).
bool scriptMayWrite(const Member& m, Access access) {
  if (access == Access::Code) return true;
  // Tested before the name, so a hidden or script-read-only mark wins even over
  // MemberScriptWritable.
  if (m.flags & (MemberScriptHidden | MemberScriptReadOnly)) return false;
  return m.name.empty() || m.name[0] != '_' || (m.flags & MemberScriptWritable);
}

std::string memberPath(const Member& m) {
  return m.owner ? std::string(m.owner->shortName()) + "." + m.name : m.name;
}

// A number for a member with a range: inside it, clamped into it, or
// refused. Values of other kinds are left to the member's own conversion.
Dynamic boundedValue(const Member& m, const Dynamic& value) {
  // A value already in range is handed on as it came, keeping its kind; only a clamped one is
  // replaced by a new double.
  if (!(m.flags & (MemberRanged | MemberClamped)) || !value.isNumber()) return value;
  const double v = value.asNumber();
  // NaN fails both comparisons and so falls through to the refusal. With clamped(0, 1), 1.5
  // becomes 1; with range(30, 1000), 1200 raises an Error.
  if (v >= m.low && v <= m.high) return value;
  if (!std::isnan(v) && (m.flags & MemberClamped)) return Dynamic(v < m.low ? m.low : m.high);
  const std::string what = "Invalid value for " + memberPath(m) + ": " + floatToText(v);
  constexpr double kMax = std::numeric_limits<double>::max();
  // These are exactly the bounds that finite() sets, so the message speaks of a finite number
  // instead of printing two huge limits.
  if (m.low == -kMax && m.high == kMax) throw Error(what + " is not a finite number");
  throw Error(what + " is not a number from " + floatToText(m.low) + " to " + floatToText(m.high));
}

// An object field keeps an object of its declared class: an object of
// another class is refused whoever writes (a setter that reads the value
// itself never sees one), and so is a script's null unless the field is
// marked as taking it, since the game's code relies on the object being
// there.
void checkObject(const Member& m, const Dynamic& value, Access access) {
  if (!m.acceptsObject) return;
  // Null is refused only for a script writing a field not marked optional. Other values that are
  // not objects pass here, and the member's own conversion accepts or refuses them.
  if (value.isNull() ? access == Access::Script && !m.takesNil() : value.isObject() && !m.acceptsObject(value))
    detail::refuseWrite(m, value);
}

// Every check that throws here comes before the store or setter is called, so a refused value
// leaves the member as it was.
void writeMember(const Member& m, Object* self, const Dynamic& given, Access access, Write write) {
  if (m.flags & MemberReadOnly) throw Error("Cannot write read-only field " + m.name);
  checkObject(m, given, access);
  const Dynamic value = boundedValue(m, given);
  // A plain write prefers the store and so skips the setter. Members added with
  // ClassBuilder::field have no separate store: their `set` already stores directly, so both kinds
  // of write end the same way.
  if (write == Write::Plain && m.store) {
    m.store(m, self, value);
  } else if (m.set) {
    m.set(m, self, value);
  } else if (m.store) {
    m.store(m, self, value);
  } else {
    throw Error("Cannot write field " + m.name);
  }
}

}  // namespace

// ---- Member

bool Member::writableByScripts() const {
  // writable() covers the general read-only flag, which scriptMayWrite leaves out.
  return kind != MemberKind::Method && writable() && scriptMayWrite(*this, Access::Script);
}

std::string_view Member::typeName() const {
  if (valueType) return valueType();
  return kind == MemberKind::Method ? "Function" : "Dynamic";
}

// ---- Class

Class::Class(std::string fullName, const Class* parent, bool isInterface)
    : name_(std::move(fullName)), parent_(parent), interface_(isInterface) {}

std::string_view Class::shortName() const noexcept { return lastComponent(name_); }

// Goes up the base chain and, at each level, recurses into the interfaces, which may list
// interfaces of their own. Classes are compared by address, which works because each has a single
// descriptor.
bool Class::isA(const Class& other) const noexcept {
  for (const Class* c = this; c; c = c->parent_) {
    if (c == &other) return true;
    for (const Class* i : c->interfaces_)
      if (i->isA(other)) return true;
  }
  return false;
}

bool Class::isInstance(const Object* o) const noexcept {
  const Class* c = o ? o->getClass() : nullptr;
  return c && c->isA(*this);
}

bool Class::isInstance(const Dynamic& v) const noexcept { return isInstance(v.object()); }

Ref<Object> Class::create(Args args) const {
  if (!factory_) throw Error("Cannot create an instance of " + name_);
  return factory_(factoryData_, args);
}

// The whole base chain is searched before any interface, so a member declared by a distant base
// wins over an interface's member of the same name. It relies on the indexes, so it finds nothing
// of a class whose finish has not run.
const Member* Class::findMember(std::string_view name) const noexcept {
  for (const Class* c = this; c; c = c->parent_) {
    auto it = c->memberIndex_.find(name);
    if (it != c->memberIndex_.end()) return &c->members_[it->second];
  }
  for (const Class* c = this; c; c = c->parent_)
    for (const Class* i : c->interfaces_)
      if (const Member* m = i->findMember(name)) return m;
  return nullptr;
}

const Member* Class::findStatic(std::string_view name) const noexcept {
  auto it = staticIndex_.find(name);
  return it == staticIndex_.end() ? nullptr : &statics_[it->second];
}

// A name that a derived class declares again is listed once, at the derived class's place. Members
// found only through interfaces are not listed, although findMember reaches them.
std::vector<std::string> Class::memberNames() const {
  std::vector<std::string> out;
  for (const Class* c = this; c; c = c->parent_)
    for (const Member& m : c->members_)
      if (std::find(out.begin(), out.end(), m.name) == out.end()) out.push_back(m.name);
  return out;
}

std::vector<std::string> Class::staticNames() const {
  std::vector<std::string> out;
  for (const Member& m : statics_) out.push_back(m.name);
  return out;
}

const Class* Class::byName(std::string_view fullName) {
  auto& reg = classRegistry();
  auto it = reg.find(fullName);
  // Calling the getter builds the descriptor if this is its first use, so a lookup may run a
  // class's table code.
  return it == reg.end() ? nullptr : &it->second();
}

std::vector<std::string> Class::registeredNames() {
  std::vector<std::string> out;
  // The map keeps its keys sorted, and no getter is called, so listing the names builds nothing.
  for (const auto& [name, getter] : classRegistry()) out.push_back(name);
  return out;
}

// The reference holds only until the next member is added to the same list, since the vector may
// then move its elements. Options must therefore be set right after the member is added, as the
// chained calls in a table do.
Member& Class::addMember(std::string_view name, MemberKind kind, bool isStatic) {
  std::vector<Member>& list = isStatic ? statics_ : members_;
  list.emplace_back();
  Member& m = list.back();
  m.name = std::string(name);
  m.kind = kind;
  m.isStatic = isStatic;
  m.owner = this;
  return m;
}

void Class::addInterface(const Class& iface) {
  if (std::find(interfaces_.begin(), interfaces_.end(), &iface) == interfaces_.end()) interfaces_.push_back(&iface);
}

void Class::setFactory(FactoryFn fn, const MemberData& data) {
  // A class has one factory: a later ctor or factory line in the table replaces an earlier one.
  factory_ = fn;
  factoryData_ = data;
}

void Class::finish() {
  // Done after the table is filled, so finiteNumbers() covers members added before and after it. A
  // member with a range of its own keeps it, since finite() would overwrite the bounds.
  if (finiteNumbers_) {
    for (std::vector<Member>* list : {&members_, &statics_})
      for (Member& m : *list)
        if (m.kind != MemberKind::Method && !(m.flags & (MemberRanged | MemberClamped)) && m.typeName() == "Float")
          MemberOptions(m).finite();
  }
  // Indexes point into the member vectors, which no longer change. A name
  // registered twice keeps its first entry.
  memberIndex_.clear();
  staticIndex_.clear();
  // The keys are views of the names inside the vectors' elements. Adding a member after this could
  // move those strings and leave the keys dangling.
  for (size_t i = 0; i < members_.size(); ++i) memberIndex_.emplace(members_[i].name, i);
  for (size_t i = 0; i < statics_.size(); ++i) staticIndex_.emplace(statics_[i].name, i);
}

// ---- enums

const std::string& EnumValue::name() const { return type_->valueName(index_); }

std::string EnumValue::toString() const {
  std::string out(type_->shortName());
  out.push_back('.');
  out += name();
  if (!args_.empty()) {
    out.push_back('(');
    for (size_t i = 0; i < args_.size(); ++i) {
      // The comma goes before each argument but the first, so two arguments give "(a,b)".
      if (i) out.push_back(',');
      args_[i].appendTo(out);
    }
    out.push_back(')');
  }
  return out;
}

bool EnumValue::equals(const EnumValue& o) const noexcept {
  // Values without arguments are shared, so equal ones usually end here. Others must match in
  // enum, constructor and argument count, and then argument by argument.
  if (this == &o) return true;
  if (type_ != o.type_ || index_ != o.index_ || args_.size() != o.args_.size()) return false;
  for (size_t i = 0; i < args_.size(); ++i)
    if (!(args_[i] == o.args_[i])) return false;
  return true;
}

Enum::Enum(std::string fullName) : name_(std::move(fullName)) {}

std::string_view Enum::shortName() const noexcept { return lastComponent(name_); }

const std::string& Enum::valueName(int32_t index) const {
  // The function returns a reference, so an index out of range needs a string that outlives the
  // call.
  static const std::string none;
  return index >= 0 && index < size() ? names_[static_cast<size_t>(index)] : none;
}

int32_t Enum::arity(int32_t index) const noexcept {
  return index >= 0 && index < size() ? arities_[static_cast<size_t>(index)] : -1;
}

int32_t Enum::indexOf(std::string_view name) const noexcept {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int32_t>(i);
  return -1;
}

// Passes no arguments, so a constructor that takes some raises the count error in createByIndex.
Dynamic Enum::value(int32_t index) const { return createByIndex(index); }

Dynamic Enum::create(std::string_view name, Args args) const {
  int32_t index = indexOf(name);
  if (index < 0) throw Error("Invalid enumeration: no constructor " + std::string(name) + " in " + name_);
  return createByIndex(index, args);
}

Dynamic Enum::createByIndex(int32_t index, Args args) const {
  if (index < 0 || index >= size())
    throw Error("Invalid enumeration: no constructor at index " + intToText(index) + " in " + name_);
  int32_t n = arities_[static_cast<size_t>(index)];
  // The count must match exactly. Unlike a bound call, missing arguments are not filled with null:
  // one argument for a constructor of two raises "takes 2 arguments, not 1".
  if (static_cast<size_t>(n) != args.size())
    throw Error("Invalid enumeration: " + names_[static_cast<size_t>(index)] + " takes " + intToText(n) +
                " arguments, not " + intToText(static_cast<int32_t>(args.size())));
  // Without arguments each call returns the same shared object; with arguments each call makes a
  // new one.
  if (n == 0) return Dynamic(singletons_[static_cast<size_t>(index)]);
  return Dynamic(make<EnumValue>(*this, index, std::vector<Dynamic>(args.begin(), args.end())));
}

const Enum* Enum::byName(std::string_view fullName) {
  auto& reg = enumRegistry();
  auto it = reg.find(fullName);
  return it == reg.end() ? nullptr : &it->second();
}

// Keeps names_, arities_ and singletons_ the same length, since one index is used for all three. A
// constructor with arguments gets an empty handle as its place holder. A negative arity is stored
// as 0.
void Enum::add(std::string_view name, int32_t arity) {
  names_.emplace_back(name);
  arities_.push_back(arity < 0 ? 0 : arity);
  int32_t index = static_cast<int32_t>(names_.size()) - 1;
  singletons_.push_back(arity > 0 ? Ref<EnumValue>() : make<EnumValue>(*this, index, std::vector<Dynamic>()));
}

Dynamic detail::enumValueToDynamic(const Enum& e, int32_t index) {
  // arity is -1 for an unknown index and above 0 for a constructor with arguments. Both give null
  // here, where Enum::value would raise an Error.
  if (e.arity(index) != 0) return Dynamic();
  return e.value(index);
}

// Only a value of this very enum is taken, compared by descriptor address. `index` is left alone
// when the result is false.
bool detail::enumIndexFromDynamic(const Enum& e, const Dynamic& d, int32_t& index) {
  EnumValue* v = d.enumValue();
  if (!v || &v->type() != &e) return false;
  index = v->index();
  return true;
}

const Enum& detail::buildEnum(const char* fullName, void (*fill)(EnumBuilder&)) {
  // Never deleted: each EnumValue keeps a pointer to its Enum.
  Enum* e = new Enum(fullName);
  EnumBuilder b(*e);
  fill(b);
  return *e;
}

// A second registration under a taken name is reported and dropped; the
// first one stays.
detail::ClassRegistrar::ClassRegistrar(const char* fullName, ClassGetter getter) {
  // emplace leaves an existing entry in place. The lookup with [] runs only after emplace has
  // failed, so it never adds an entry. The same getter registered again is accepted silently.
  if (!classRegistry().emplace(fullName, getter).second && classRegistry()[fullName] != getter)
    BT_TRACE(std::string("Class registered twice: ") + fullName);
}

detail::EnumRegistrar::EnumRegistrar(const char* fullName, EnumGetter getter) {
  if (!enumRegistry().emplace(fullName, getter).second && enumRegistry()[fullName] != getter)
    BT_TRACE(std::string("Enum registered twice: ") + fullName);
}

// ---- errors raised by the member thunks

void detail::refuseWrite(const Member& m, const Dynamic& v) {
  // Gives, for example, "Invalid value for FlxSprite.alpha: expected Float, got Record". The owner
  // part is left out when the member has none.
  std::string owner = m.owner ? std::string(m.owner->shortName()) + "." : std::string();
  throw Error("Invalid value for " + owner + m.name + ": expected " + std::string(m.typeName()) + ", got " +
              Reflect::valueTypeName(v));
}

void detail::refuseArgument(const Member* m, size_t index, const Dynamic& v, std::string_view expected) {
  // The constructor thunks pass a null member, hence the fixed word. The argument number is the
  // position counted from 0, as convertArg passes it.
  std::string where = m ? m->name : std::string("constructor");
  throw Error("Invalid argument " + std::to_string(index) + " of " + where + ": expected " + std::string(expected) +
              ", got " + Reflect::valueTypeName(v));
}

void detail::wrongSelf(const Member& m) { throw Error("Field " + m.name + " used on an object of another class"); }

// ---- access by name

Dynamic Reflect::bind(Object* self, const Member& method) {
  // A null `self` makes a class-level function, which BoundMethod::call runs without looking for
  // an object.
  return Dynamic(Ref<DynFunction>(make<BoundMethod>(self, method)));
}

Dynamic Reflect::field(const Dynamic& target, std::string_view name) {
  switch (target.kind()) {
    case DynKind::Object: {
      Object* o = target.object();
      const Class* c = o->getClass();
      const Member* m = c ? c->findMember(name) : nullptr;
      if (!m) return Dynamic();
      // Each read of a method makes a new bound value, yet two reads compare equal through
      // sameFunction.
      if (m->kind == MemberKind::Method) return bind(o, *m);
      return m->get ? m->get(*m, o) : Dynamic();
    }
    case DynKind::Class: {
      const Member* m = target.classValue()->findStatic(name);
      if (!m) return Dynamic();
      if (m->kind == MemberKind::Method) return bind(nullptr, *m);
      return m->get ? m->get(*m, nullptr) : Dynamic();
    }
    case DynKind::Record:
    case DynKind::StringMap:
      return target.get(name);
    case DynKind::Array: {
      if (name == "length") return Dynamic(target.length());
      int32_t index = 0;
      // This is what lets a path step such as the "0" in "members.0.alpha" pick a list element. A
      // name that is not an index reads as null.
      return parseIndex(name, index) ? target.at(index) : Dynamic();
    }
    case DynKind::String:
      if (name == "length") return Dynamic(utf16::length(target.asString()));
      return Dynamic();
    default:
      return Dynamic();
  }
}

void Reflect::setField(const Dynamic& target, std::string_view name, const Dynamic& value, Access access,
                       Write write) {
  switch (target.kind()) {
    case DynKind::Object: {
      Object* o = target.object();
      // A setter may drop the last other handle to the object, so this one keeps it alive until
      // the write is done.
      Ref<Object> keep(o);
      const Class* c = o->getClass();
      const Member* m = c ? c->findMember(name) : nullptr;
      // A missing name, a method and a member closed to scripts all raise the same error. A member
      // marked MemberReadOnly passes this test and gets its own message from writeMember.
      if (!m || m->kind == MemberKind::Method || !scriptMayWrite(*m, access)) invalidField(name);
      writeMember(*m, o, value, access, write);
      return;
    }
    case DynKind::Class: {
      const Member* m = target.classValue()->findStatic(name);
      if (!m || m->kind == MemberKind::Method || !scriptMayWrite(*m, access)) return;  // ignored
      writeMember(*m, nullptr, value, access, write);
      return;
    }
    case DynKind::Record:
    case DynKind::StringMap: {
      // `target` is const, so the write goes through a local handle to the same record or map.
      // `access` and `write` play no part here or for lists.
      Dynamic t = target;
      t.set(name, value);
      return;
    }
    case DynKind::Array: {
      int32_t index = 0;
      if (!parseIndex(name, index)) invalidField(name);
      Dynamic t = target;
      t.setAt(index, value);
      return;
    }
    default:
      invalidField(name);
  }
}

// Methods count as fields here. Lists and texts answer false for each name, "length" included.
bool Reflect::hasField(const Dynamic& target, std::string_view name) {
  switch (target.kind()) {
    case DynKind::Object: {
      const Class* c = target.object()->getClass();
      return c && c->findMember(name);
    }
    case DynKind::Class:
      return target.classValue()->findStatic(name) != nullptr;
    case DynKind::Record:
    case DynKind::StringMap:
      return target.has(name);
    default:
      return false;
  }
}

Dynamic Reflect::getPath(const Dynamic& root, std::string_view path) {
  Dynamic cur = root;
  size_t pos = 0;
  while (true) {
    // For "scale.x" the first dot is at 5: step "scale" is read and pos becomes 6; then no dot is
    // found, and the value of "x" is returned.
    size_t dot = path.find('.', pos);
    std::string_view step = path.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
    cur = field(cur, step);
    if (dot == std::string_view::npos) return cur;
    // Stops at the first null before the end, so the remaining steps are not read.
    if (cur.isNull()) return cur;
    pos = dot + 1;
  }
}

// Reads up to the last dot, then writes the name after it; `access` and `write` matter to that
// last step only. With "members.0.alpha" the last dot is at 9: the loop reads "members" and "0",
// pos becomes 10, and setField writes "alpha".
void Reflect::setPath(const Dynamic& root, std::string_view path, const Dynamic& value, Access access, Write write) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) {
    setField(root, path, value, access, write);
    return;
  }
  Dynamic holder = root;
  size_t pos = 0;
  while (pos < dot) {
    // Always finds a dot, because pos is still below the last one.
    size_t next = path.find('.', pos);
    std::string_view step = path.substr(pos, next - pos);
    holder = field(holder, step);
    if (holder.isNull()) invalidField(step);
    pos = next + 1;
  }
  setField(holder, path.substr(dot + 1), value, access, write);
}

Dynamic Reflect::callMethod(const Dynamic& target, std::string_view name, Args args) {
  // Methods of objects and classes are called in place: no bound value is
  // made for a call by name.
  const Member* m = nullptr;
  Object* self = nullptr;
  if (target.isObject()) {
    self = target.object();
    const Class* c = self->getClass();
    m = c ? c->findMember(name) : nullptr;
  } else if (target.isClass()) {
    m = target.classValue()->findStatic(name);
  }
  if (m && m->kind == MemberKind::Method) {
    Ref<Object> keep(self);  // the call may drop the target's last other handle
    return m->call(*m, self, args);
  }
  // Reached for records, for fields that hold a function, and for unknown names. An unknown name
  // reads as null, which is not a function, and raises the Error.
  Dynamic fn = field(target, name);
  if (!fn.isFunction()) throw Error("No method " + std::string(name));
  return fn.call(args);
}

std::vector<std::string> Reflect::fieldNames(const Dynamic& target) {
  switch (target.kind()) {
    case DynKind::Object: {
      const Class* c = target.object()->getClass();
      return c ? c->memberNames() : std::vector<std::string>();
    }
    case DynKind::Class:
      return target.classValue()->staticNames();
    case DynKind::Record:
    case DynKind::StringMap:
      return target.keys();
    default:
      return {};
  }
}

std::vector<MemberInfo> Reflect::describeMembers(const Dynamic& target) {
  std::vector<MemberInfo> out;
  auto add = [&out](const Member& m) {
    for (const MemberInfo& seen : out)
      if (seen.name == m.name) return;  // a base's member under an overriding name
    out.push_back({m.name, std::string(m.typeName()), m.kind, m.isStatic, m.writable()});
  };
  switch (target.kind()) {
    case DynKind::Object: {
      // Goes from the object's own class up to the bases, so when a name repeats, `add` keeps the
      // derived class's entry.
      for (const Class* c = target.object()->getClass(); c; c = c->parent())
        for (const Member& m : c->ownMembers()) add(m);
      break;
    }
    case DynKind::Class:
      for (const Member& m : target.classValue()->ownStatics()) add(m);
      break;
    case DynKind::Record:
    case DynKind::StringMap:
      for (const std::string& key : target.keys())
        out.push_back({key, valueTypeName(target.get(key)), MemberKind::Field, false, true});
      break;
    default:
      break;
  }
  return out;
}

std::string Reflect::valueTypeName(const Dynamic& v) {
  // An EnumValue is itself an Object, so it is tested first and named after its enum.
  if (const EnumValue* e = v.enumValue()) return std::string(e->type().shortName());
  if (v.isObject()) {
    const Class* c = v.object()->getClass();
    return c ? std::string(c->shortName()) : std::string("Object");
  }
  return dynKindName(v.kind());
}

const Class* Reflect::classOf(const Dynamic& v) noexcept {
  Object* o = v.object();
  return o ? o->getClass() : nullptr;
}

bool Reflect::isInstance(const Dynamic& v, const Class& c) noexcept { return c.isInstance(v); }

bool Reflect::sameClass(const Dynamic& a, const Dynamic& b) noexcept {
  const Class* ca = classOf(a);
  // Two values without a class do not count as the same class: the null test makes the result
  // false.
  return ca && ca == classOf(b);
}

const Class* Reflect::resolveClass(std::string_view fullName) { return Class::byName(fullName); }
const Enum* Reflect::resolveEnum(std::string_view fullName) { return Enum::byName(fullName); }

// Tries the whole path as a class name, then cuts one component at a time from the end, so the
// longest registered name is found first. "engine.test.Globals.camera.zoom" is tried at lengths
// 31, 26 and 19; if "engine.test.Globals" is registered, getPath reads "camera.zoom" from it.
Dynamic Reflect::resolvePath(std::string_view path) {
  size_t end = path.size();
  while (true) {
    if (const Class* c = Class::byName(path.substr(0, end))) {
      if (end == path.size()) return Dynamic(c);
      return getPath(Dynamic(c), path.substr(end + 1));
    }
    // Searching from end - 1 steps over the dot the last cut was made at, which would otherwise be
    // found again. The test for 0 keeps the unsigned value from wrapping on an empty path.
    size_t dot = path.rfind('.', end - (end > 0 ? 1 : 0));
    if (dot == std::string_view::npos || dot == 0) return Dynamic();
    end = dot;
  }
}

Ref<Object> Reflect::createInstance(std::string_view className, Args args) {
  const Class* c = Class::byName(className);
  // An unknown name is refused here; a known class without a factory is refused by Class::create
  // with another message.
  if (!c) throw Error("Class not found " + std::string(className));
  return c->create(args);
}
