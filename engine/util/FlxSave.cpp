/*
 * Binds a slot to a store object that is shared process-wide and lets scripts reach both through
 * reflection. A successful bind makes `data` refer to the store object's own tree, so edits made
 * through the slot are what flush writes out. The status decides what is allowed: erase and
 * merging from another slot need BOUND, while flush also accepts ERROR as a retry. Dropping a
 * binding writes nothing, but the store object stays in its table with its edits until it is
 * flushed.
 */
#include "engine/util/FlxSave.h"

#include "engine/util/FlxSharedObject.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Regex.h"
#include "runtime/Trace.h"

const char* const FlxSave::invalidChars = "[ ~%&\\\\;:\"',<>?#]+";

// The order of the values matters: toDynamic and fromDynamic address them by index 0, 1 and 2. The
// numbers are argument counts, name and path for BOUND and the message for ERROR.
BT_REFLECT_ENUM(FlxSaveStatus::Kind, "engine.util.FlxSaveStatus") {
  e.value("EMPTY").value("BOUND", 2).value("ERROR", 1);
}

Dynamic FlxSaveStatus::toDynamic() const {
  const Enum& e = btEnumOf(static_cast<Kind*>(nullptr));
  switch (kind) {
    case Kind::BOUND: {
      Dynamic args[] = {Dynamic(name), path ? Dynamic(*path) : Dynamic()};
      return e.createByIndex(1, Args(args, 2));
    }
    case Kind::ERROR: {
      Dynamic args[] = {Dynamic(message)};
      return e.createByIndex(2, Args(args, 1));
    }
    default: return e.value(0);
  }
}

// Returns false and leaves `out` untouched unless `d` is a value of this very enumeration. Missing
// or non-string arguments are tolerated: a name or message becomes empty text, a path becomes
// absent, which undoes the null that toDynamic writes for it.
bool FlxSaveStatus::fromDynamic(const Dynamic& d, FlxSaveStatus& out) {
  const EnumValue* v = d.enumValue();
  if (!v || &v->type() != &btEnumOf(static_cast<Kind*>(nullptr))) return false;
  const auto& a = v->args();
  auto text = [&](size_t i) { return i < a.size() && a[i].isString() ? a[i].asString() : std::string(); };
  switch (v->index()) {
    case 1:
      out = bound(text(0), a.size() > 1 && a[1].isString() ? std::optional<std::string>(a[1].asString())
                                                          : std::nullopt);
      return true;
    case 2: out = error(text(0)); return true;
    default: out = empty(); return true;
  }
}

BT_REFLECT(FlxSave, "engine.util.FlxSave") {
  c.ctor<>();
  c.field("data", &FlxSave::data);
  c.property(
      "status", [](FlxSave& s) { return s.status.toDynamic(); },
      [](FlxSave& s, const Dynamic& v) {
        // Decoded into a temporary first, so a rejected value leaves the slot's status as it was.
        FlxSaveStatus st;
        if (!FlxSaveStatus::fromDynamic(v, st)) throw Error("Invalid value for FlxSave.status: " + v.toString());
        s.status = std::move(st);
      });
  c.property(
      "_sharedObject", [](FlxSave& s) { return Dynamic(Ref<Object>(s._sharedObject)); },
      [](FlxSave& s, const Dynamic& v) {
        if (v.isNull()) {
          s._sharedObject = nullptr;
          return;
        }
        auto* o = v.isObject() ? dynamic_cast<FlxSharedObject*>(v.object()) : nullptr;
        if (!o) throw Error("Invalid value for FlxSave._sharedObject: " + v.toString());
        s._sharedObject = Ref<FlxSharedObject>(o);
      });
  c.property("name", [](FlxSave& s) { return s.get_name(); });
  c.property("path", [](FlxSave& s) { return s.get_path(); });
  c.property("isBound", &FlxSave::get_isBound);
}

FlxSave::FlxSave() = default;
FlxSave::~FlxSave() = default;

namespace {
Regex& invalidRun() {
  static Regex r(FlxSave::invalidChars);
  return r;
}
}  // namespace

std::string FlxSave::validate(const std::string& text) { return invalidRun().replace(text, "-"); }

std::string FlxSave::validateAndWarn(const std::string& text, const std::string&) { return validate(text); }

bool FlxSave::hasInvalidChars(const std::string& text) { return invalidRun().match(text); }

std::optional<std::string> FlxSave::get_name() const {
  if (status.kind != FlxSaveStatus::Kind::BOUND) return std::nullopt;
  return status.name;
}

std::optional<std::string> FlxSave::get_path() const {
  if (status.kind != FlxSaveStatus::Kind::BOUND) return std::nullopt;
  return status.path;
}

void FlxSave::destroy() {
  _sharedObject = nullptr;
  bindWarning_.clear();
  status = FlxSaveStatus::empty();
  data = Dynamic();
}

// Lets go of the previous binding first, so a failed bind leaves the slot empty, not on its old
// save. Name and path are cleaned before the lookup: "my save" opens the same store object as
// "my-save".
bool FlxSave::bind(const std::optional<std::string>& rawName, const std::optional<std::string>& rawPath) {
  destroy();
  std::optional<std::string> name = rawName ? std::optional<std::string>(validate(*rawName)) : std::nullopt;
  std::optional<std::string> path = rawPath ? std::optional<std::string>(validate(*rawPath)) : std::nullopt;
  try {
    Ref<FlxSharedObject> so = FlxSharedObject::getLocal(name, path);
    _sharedObject = so;
    // getLocal raises for an absent or empty name, so `name` holds a value from here on.
    status = FlxSaveStatus::bound(*name, path);
    data = so->data;
    bindWarning_ = so->keptProblem();
    if (!bindWarning_.empty()) BT_TRACE("save slot \"" + *name + "\" opens empty: " + bindWarning_);
    return true;
  } catch (const PlatformError&) {
    destroy();
    return false;
  }
}

bool FlxSave::flush(int32_t minFileSize) {
  // A slot whose last flush failed tries again: the cause (a full disk, a
  // second copy of the program) may be gone.
  const bool retry = status.kind == FlxSaveStatus::Kind::ERROR && _sharedObject;
  if (!checkStatus() && !retry) return false;
  if (_sharedObject->flush(minFileSize) != SharedObjectFlushStatus::FLUSHED) {
    // Only the first failure stores the status; on a failed retry it is already ERROR and would
    // overwrite the name and path to give back.
    if (!retry) bound_ = status;
    status = FlxSaveStatus::error(_sharedObject->lastError());
    return false;
  }
  if (retry) status = bound_;
  return true;
}

bool FlxSave::close(int32_t minFileSize) {
  const bool result = flush(minFileSize);
  // Must follow the flush, which needs the status and the store object. The slot is released even
  // when the write failed.
  destroy();
  return result;
}

bool FlxSave::erase() {
  if (!checkStatus()) return false;
  const bool cleared = _sharedObject->clear();
  // clear replaces the store object's tree with a new record, even when it then fails to delete
  // the file. Without fetching it again the slot would edit a detached tree that flush doesn't
  // write.
  data = _sharedObject->data;
  return cleared;
}

bool FlxSave::isEmpty() const {
  if (data.isNull()) return true;
  if (data.isRecord()) return data.recordBox()->fields.empty();
  if (data.kind() == DynKind::StringMap) return data.stringMapBox()->entries.empty();
  return true;
}

// Without `overwrite`, existing fields win: {volume: 1} merged with {volume: 0.5, music: 1} gives
// {volume: 1, music: 1}. The result is that of the flush, so an unbound slot gives false.
bool FlxSave::mergeData(const Dynamic& sourceData, bool overwrite, int32_t minFileSize) {
  if (!data.isNull()) {
    for (const std::string& field : sourceData.keys())
      if (overwrite || !data.has(field)) data.set(field, sourceData.get(field));
  }
  return flush(minFileSize);
}

bool FlxSave::mergeDataFrom(const std::string& name, const std::optional<std::string>& path, bool overwrite,
                            bool eraseSave, int32_t minFileSize) {
  if (!checkStatus()) return false;
  Ref<FlxSave> other = make<FlxSave>();
  if (!other->bind(name, path)) {
    other->destroy();
    return false;
  }
  const bool result = mergeData(other->data, overwrite, minFileSize);
  if (eraseSave) other->erase();
  other->destroy();
  return result;
}
