// Script access to the game's objects by name, and the object-access
// callbacks (properties by path, group members and list items, class
// statics, draw order).
//
// One gate: a class is reachable when its own table marks it scriptable
// (`c.scriptable()`, never inherited), and a member as its options say
// (hidden from scripts, read-only for them, "_" names). Classes that reach
// files, processes, sockets or save slots, or that let a script steer the
// hosts and the debugging tools, are never marked, nor are platform
// classes; a class added later is unreachable until its binding says so.

#include "source/script/callbacks/TavrelLuaObjects.h"

#include <cmath>

#include "engine/FlxBasic.h"
#include "engine/FlxSprite.h"
#include "engine/group/FlxTypedGroup.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "source/script/callbacks/ScriptSong.h"

namespace {

[[noreturn]] void objectsInvalidField(std::string_view name) { throw Error("Invalid field:" + std::string(name)); }

// Refuses a path past the callbacks' bound of paths, before any work on it
// (a path reaches here also inside a name, or through a callback that
// takes a name or a path in one argument).
void objectsCheckPath(std::string_view path) {
  if (path.size() > TavrelLuaCallbacks::kMaxPathBytes)
    throw Error("Path of " + std::to_string(path.size()) + " bytes refused: a path has " +
                std::to_string(TavrelLuaCallbacks::kMaxPathBytes) + " bytes at most");
}

bool objectsIsValueContainer(const Dynamic& v) {
  return v.isArray() || v.isRecord() || v.kind() == DynKind::StringMap;
}

// The member `name` of an object (instance members) or a class value
// (class-level members), or null.
const Member* objectsMember(const Dynamic& holder, std::string_view name) {
  const Class* c = holder.isObject() ? holder.object()->getClass() : holder.classValue();
  if (!c) return nullptr;
  return holder.isObject() ? c->findMember(name) : c->findStatic(name);
}

// Whether a member holds an object scripts may not reach: such a field is
// as hidden for writes as it is for reads, so a script never replaces (or
// clears) what it cannot see.
bool objectsHoldsUnreachable(const Member& m, const Dynamic& holder) {
  if (!m.get) return false;
  // Plain values hold no object: their writes need no look at the old value.
  const std::string_view type = m.typeName();
  if (type == "Float" || type == "Int" || type == "Bool" || type == "String") return false;
  return !TavrelLuaObjects::scriptable(m.get(m, holder.isObject() ? holder.object() : nullptr));
}

// Whether a script's write of `name` into `holder` (an object or class)
// would be taken.
bool objectsCanWrite(const Dynamic& holder, std::string_view name) {
  if (!TavrelLuaObjects::scriptable(holder)) return false;
  const Member* m = objectsMember(holder, name);
  return m && m->writableByScripts() && !objectsHoldsUnreachable(*m, holder);
}

// The script sprite, else (with `checkForTextsToo`) the script text, of a
// tag; `tagged` says whether either map holds it.
Dynamic objectsTagged(const TavrelLua& host, const std::string& name, bool checkForTextsToo, bool& tagged) {
  tagged = false;
  PlayState* song = songOf(host);
  if (!song) return Dynamic();
  auto sprite = song->modchartSprites.find(name);
  if (sprite != song->modchartSprites.end()) {
    tagged = true;
    return Dynamic(sprite->second);
  }
  if (checkForTextsToo) {
    auto text = song->modchartTexts.find(name);
    if (text != song->modchartTexts.end()) {
      tagged = true;
      return Dynamic(text->second);
    }
  }
  return Dynamic();
}

// One step of a walk: a property by name, or (for the group callbacks) a
// list item by number.
struct ObjectsStep {
  std::string name;
  int64_t index = 0;
  bool byIndex = false;
};

Dynamic objectsReadStep(const Dynamic& holder, const ObjectsStep& step) {
  return step.byIndex ? TavrelLuaObjects::readIndex(holder, step.index) : TavrelLuaObjects::read(holder, step.name);
}

// A new list, record or map holding the same entries.
Dynamic objectsShallowCopy(const Dynamic& v) {
  if (v.isArray()) {
    std::vector<Dynamic> items;
    items.reserve(static_cast<size_t>(v.length()));
    for (int32_t i = 0; i < v.length(); ++i) items.push_back(v.at(i));
    return Dynamic::array(std::move(items));
  }
  Dynamic copy = v.isRecord() ? Dynamic::record() : Dynamic::stringMap();
  for (const std::string& key : v.keys()) copy.set(key, v.get(key));
  return copy;
}

void objectsWriteStep(const Dynamic& holder, const ObjectsStep& step, const Dynamic& value) {
  if (step.byIndex) TavrelLuaObjects::writeIndex(holder, step.index, value);
  else TavrelLuaObjects::write(holder, step.name, value);
}

// Writes `value` at the last step below `base`, each earlier step read from
// what the one before reached; nothing happens when a step reads null.
// Lists, records and maps are values: the walk changes copies of them, and
// a changed one goes back into the field it came from as a whole, through
// that field's setter and the gate. So a field that refuses the whole value
// (a checked setting, a member read-only for scripts) is left as it was,
// even when the game shares the container it hands out.
void objectsWriteSteps(const Dynamic& base, const std::vector<ObjectsStep>& steps, const Dynamic& value) {
  if (steps.empty()) return;
  std::vector<Dynamic> holders{base};
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    Dynamic next = objectsReadStep(holders.back(), steps[i]);
    if (next.isNull()) return;
    holders.push_back(objectsIsValueContainer(next) ? objectsShallowCopy(next) : std::move(next));
  }
  objectsWriteStep(holders.back(), steps.back(), value);
  for (size_t i = holders.size() - 1; i > 0; --i) {
    if (!objectsIsValueContainer(holders[i])) return;  // an object: changed in place
    const Dynamic& owner = holders[i - 1];
    const ObjectsStep& step = steps[i - 1];
    if (objectsIsValueContainer(owner)) {
      objectsWriteStep(owner, step, holders[i]);  // the owner is a copy too
      continue;
    }
    if (!step.byIndex && objectsCanWrite(owner, step.name)) TavrelLuaObjects::write(owner, step.name, holders[i]);
    return;
  }
}

// The steps of a dotted path, appended to `steps`.
void objectsAddPath(std::vector<ObjectsStep>& steps, std::string_view path) {
  for (std::string& part : TavrelLuaObjects::splitPath(path)) steps.push_back({std::move(part)});
}

}  // namespace

// ---- the gate

bool TavrelLuaObjects::scriptable(const Class* c) { return c && c->isScriptable(); }

bool TavrelLuaObjects::scriptable(const Dynamic& value) {
  if (value.isObject()) return scriptable(value.object()->getClass());
  if (value.isClass()) return scriptable(value.classValue());
  return true;
}

const Class* TavrelLuaObjects::findClass(std::string_view fullName) {
  const Class* c = Class::byName(fullName);
  return scriptable(c) ? c : nullptr;
}

// ---- by-name access

Dynamic TavrelLuaObjects::read(const Dynamic& target, std::string_view name) {
  switch (target.kind()) {
    case DynKind::Object:
    case DynKind::Class: {
      if (!scriptable(target)) return Dynamic();
      const Member* m = objectsMember(target, name);
      // Methods are called by the callbacks themselves, never handed out.
      if (!m || !m->readableByScripts()) return Dynamic();
      Dynamic value = m->get(*m, target.isObject() ? target.object() : nullptr);
      return scriptable(value) ? value : Dynamic();
    }
    case DynKind::Record:
    case DynKind::StringMap: {
      Dynamic value = Reflect::field(target, name);
      return scriptable(value) ? value : Dynamic();
    }
    // By name a list or a text has only its length; items are reached by
    // number (`readIndex`), never by a path part that looks like one.
    case DynKind::Array:
    case DynKind::String:
      return name == "length" ? Reflect::field(target, name) : Dynamic();
    default:
      return Dynamic();
  }
}

Dynamic TavrelLuaObjects::readIndex(const Dynamic& list, int64_t index) {
  if (!list.isArray() || index < 0 || index >= list.length()) return Dynamic();
  Dynamic value = list.at(static_cast<int32_t>(index));
  return scriptable(value) ? value : Dynamic();
}

void TavrelLuaObjects::writeIndex(const Dynamic& list, int64_t index, const Dynamic& value) {
  if (list.isNull()) return;
  if (!list.isArray()) throw Error("Invalid field:" + std::to_string(index));
  // One past the end appends; further out would fill the list with nulls up
  // to an index a script can make as large as it likes.
  if (index < 0 || index > list.length())
    throw Error("Index " + std::to_string(index) + " is outside the list (length " + std::to_string(list.length()) +
                ")");
  if (index == list.length() && index >= kMaxGrownItems)
    throw Error("The list is full (" + std::to_string(kMaxGrownItems) + " items): nothing was added");
  Dynamic items = list;
  items.setAt(static_cast<int32_t>(index), value);
}

void TavrelLuaObjects::write(const Dynamic& target, std::string_view name, const Dynamic& value) {
  switch (target.kind()) {
    case DynKind::Null:
      return;
    case DynKind::Object:
    case DynKind::Class: {
      // An object the gate refuses is never handed to a script: as a
      // write's owner it stands for null.
      if (!scriptable(target)) return;
      const Member* m = objectsMember(target, name);
      if (!m || m->kind == MemberKind::Method || (m->flags & MemberScriptHidden) ||
          objectsHoldsUnreachable(*m, target))
        objectsInvalidField(name);
      if (!m->writableByScripts()) throw Error("Cannot write read-only field " + std::string(name));
      Reflect::setField(target, name, value, Access::Script);
      return;
    }
    case DynKind::Record:
    case DynKind::StringMap: {
      const size_t names =
          target.isRecord() ? target.recordBox()->fields.size() : target.stringMapBox()->entries.size();
      if (names >= static_cast<size_t>(kMaxGrownItems) && !target.has(name))
        throw Error("Cannot add " + std::string(name) + ": the table is full (" + std::to_string(kMaxGrownItems) +
                    " names)");
      Reflect::setField(target, name, value, Access::Script);
      return;
    }
    default:
      objectsInvalidField(name);
  }
}


Dynamic TavrelLuaObjects::readPath(const Dynamic& target, std::string_view path) {
  objectsCheckPath(path);
  Dynamic cur = target;
  size_t pos = 0;
  while (true) {
    size_t dot = path.find('.', pos);
    cur = read(cur, path.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos));
    if (dot == std::string_view::npos || cur.isNull()) return cur;
    pos = dot + 1;
  }
}

void TavrelLuaObjects::writePath(const Dynamic& target, std::string_view path, const Dynamic& value) {
  std::vector<ObjectsStep> steps;
  objectsAddPath(steps, path);
  objectsWriteSteps(target, steps, value);
}

// ---- script names

Dynamic TavrelLuaObjects::root(const TavrelLua& host) { return Dynamic(scriptRoot(host)); }

Dynamic TavrelLuaObjects::rootField(const TavrelLua& host, std::string_view name) { return read(root(host), name); }

Dynamic TavrelLuaObjects::getObjectDirectly(const TavrelLua& host, const std::string& name, bool checkForTextsToo) {
  bool tagged = false;
  Dynamic object = objectsTagged(host, name, checkForTextsToo, tagged);
  return tagged ? object : rootField(host, name);
}

Dynamic TavrelLuaObjects::getPropertyLoopThingWhatever(const TavrelLua& host, const std::vector<std::string>& parts, bool checkForTextsToo) {
  if (parts.empty()) return Dynamic();
  Dynamic object = getObjectDirectly(host, parts[0], checkForTextsToo);
  for (size_t i = 1; i + 1 < parts.size() && !object.isNull(); ++i) object = read(object, parts[i]);
  return object;
}

Dynamic TavrelLuaObjects::objectAtPath(const TavrelLua& host, const std::string& path, bool checkForTextsToo) {
  std::vector<std::string> parts = splitPath(path);
  if (parts.size() == 1) return getObjectDirectly(host, parts[0], checkForTextsToo);
  return read(getPropertyLoopThingWhatever(host, parts, checkForTextsToo), parts.back());
}

// Scripts read properties every frame: the path is walked in place,
// without splitting it into a list of parts.
Dynamic TavrelLuaObjects::getProperty(const TavrelLua& host, const std::string& path) {
  objectsCheckPath(path);
  const size_t first = path.find('.');
  if (first == std::string::npos) return rootField(host, path);
  Dynamic object = getObjectDirectly(host, path.substr(0, first), true);
  return readPath(object, std::string_view(path).substr(first + 1));
}

void TavrelLuaObjects::setProperty(const TavrelLua& host, const std::string& path, const Dynamic& value) {
  std::vector<ObjectsStep> steps;
  objectsAddPath(steps, path);
  if (steps.size() > 1) {
    bool tagged = false;
    Dynamic tag = objectsTagged(host, steps[0].name, true, tagged);
    if (tagged) {
      steps.erase(steps.begin());
      objectsWriteSteps(tag, steps, value);
      return;
    }
  }
  objectsWriteSteps(root(host), steps, value);
}

std::vector<std::string> TavrelLuaObjects::splitPath(std::string_view path) {
  objectsCheckPath(path);
  std::vector<std::string> parts;
  size_t pos = 0;
  while (true) {
    size_t dot = path.find('.', pos);
    if (dot == std::string_view::npos) {
      parts.emplace_back(path.substr(pos));
      return parts;
    }
    parts.emplace_back(path.substr(pos, dot - pos));
    pos = dot + 1;
  }
}

// ---- colours given as text

std::optional<uint32_t> TavrelLuaObjects::colorFromText(std::string_view text) {
  std::string_view digits = text;
  bool prefixed = false;
  if (text.substr(0, 2) == "0x") {
    digits = text.substr(2);
  } else {
    prefixed = true;  // "0xff" goes in front
  }
  uint64_t value = prefixed ? 0xff : 0;
  bool any = prefixed;
  bool overflow = false;
  for (char ch : digits) {
    int d;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    else break;
    any = true;
    value = value * 16 + static_cast<uint64_t>(d);
    if (value > 0xFFFFFFFFull) overflow = true;
    if (overflow) value = 0xFFFFFFFFull;  // keeps the loop from wrapping on long texts
  }
  if (!any) return std::nullopt;
  return overflow ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

int32_t TavrelLuaObjects::scriptColor(std::string_view text) {
  return scriptColor(colorFromText(text).value_or(0u));
}

// ---- the object-access callbacks

namespace {

// What a group callback's name finds: a group's member or a list's item.
struct ObjectsGroupItem {
  Dynamic target;              // the script root's property
  FlxTypedGroupBase* group = nullptr;  // set when the target is a group
  Dynamic item;                // the member or item; null when missing
};

ObjectsGroupItem objectsGroupItem(const TavrelLua& host, const std::string& name, int32_t index) {
  ObjectsGroupItem found;
  found.target = TavrelLuaObjects::rootField(host, name);
  found.group = found.target.objectAs<FlxTypedGroupBase>();
  if (found.group) {
    found.item = Dynamic(static_cast<Object*>(found.group->slot(index)));
    if (!TavrelLuaObjects::scriptable(found.item)) found.item = Dynamic();
  } else {
    found.item = TavrelLuaObjects::readIndex(found.target, index);
  }
  return found;
}

void objectsMissing(TavrelLua& host, const std::string& name, int32_t index) {
  host.luaTrace("Object #" + std::to_string(index) + " from group: " + name + " doesn't exist!");
}

// A whole number given as a number (not as a text) picks a list item.
bool objectsWholeNumber(const Dynamic& path) {
  return path.isNumber() && std::isfinite(path.asNumber()) && std::floor(path.asNumber()) == path.asNumber();
}

int64_t objectsIndexOf(const Dynamic& path) {
  const double v = path.asNumber();
  // Far outside any list either way; kept inside int64's range.
  return v < -1e15 ? -1 : v > 1e15 ? int64_t(1e15) : static_cast<int64_t>(v);
}

std::string objectsPathText(const Dynamic& path) { return path.isNull() ? std::string() : path.toString(); }

Dynamic objectsGetPropertyFromGroup(TavrelLua& host, std::string name, int32_t index, Dynamic path) {
  ObjectsGroupItem found = objectsGroupItem(host, name, index);
  if (found.group) {
    if (found.item.isNull()) return Dynamic();
    return TavrelLuaObjects::readPath(found.item, objectsPathText(path));
  }
  if (found.item.isNull()) {
    objectsMissing(host, name, index);
    return Dynamic();
  }
  if (objectsWholeNumber(path)) return TavrelLuaObjects::readIndex(found.item, objectsIndexOf(path));
  return TavrelLuaObjects::readPath(found.item, objectsPathText(path));
}

void objectsSetPropertyFromGroup(TavrelLua& host, std::string name, int32_t index, Dynamic path, Dynamic value) {
  ObjectsGroupItem found = objectsGroupItem(host, name, index);
  if (found.item.isNull()) return;
  if (found.group) {
    TavrelLuaObjects::writePath(found.item, objectsPathText(path), value);
    return;
  }
  // Through the list, so that a changed item reaches the game's own list.
  std::vector<ObjectsStep> steps{{name}, {std::string(), index, true}};
  if (objectsWholeNumber(path)) steps.push_back({std::string(), objectsIndexOf(path), true});
  else objectsAddPath(steps, objectsPathText(path));
  objectsWriteSteps(TavrelLuaObjects::root(host), steps, value);
}

void objectsRemoveFromGroup(TavrelLua& host, std::string name, int32_t index, bool dontDestroy) {
  ObjectsGroupItem found = objectsGroupItem(host, name, index);
  if (found.item.isNull()) {
    objectsMissing(host, name, index);
    return;
  }
  if (found.group) {
    Ref<FlxBasic> member(found.item.objectAs<FlxBasic>());
    if (!dontDestroy) member->kill();
    found.group->removeBasic(member.get(), true);
    if (!dontDestroy) member->destroy();
    return;
  }
  // A list: the first item equal to it leaves the list.
  Dynamic list = found.target;
  std::vector<Dynamic> kept;
  bool removed = false;
  for (int32_t i = 0; i < list.length(); ++i) {
    Dynamic v = list.at(i);
    if (!removed && v == found.item) {
      removed = true;
      continue;
    }
    kept.push_back(std::move(v));
  }
  // The list handed out may be a copy of the game's own: the shorter one is
  // written back under its name.
  TavrelLuaObjects::write(TavrelLuaObjects::root(host), name, Dynamic::array(std::move(kept)));
}

void objectsUpdateHitboxFromGroup(TavrelLua& host, std::string name, int32_t index) {
  ObjectsGroupItem found = objectsGroupItem(host, name, index);
  Ref<FlxSprite> sprite(found.item.objectAs<FlxSprite>());
  if (!sprite) {
    objectsMissing(host, name, index);
    return;
  }
  sprite->updateHitbox();
}

Dynamic objectsGetPropertyFromClass(TavrelLua& /*host*/, std::string className, std::string path) {
  const Class* c = TavrelLuaObjects::findClass(className);
  if (!c) return Dynamic();
  return TavrelLuaObjects::readPath(Dynamic(c), path);
}

void objectsSetPropertyFromClass(TavrelLua& /*host*/, std::string className, std::string path, Dynamic value) {
  const Class* c = TavrelLuaObjects::findClass(className);
  if (!c) return;
  TavrelLuaObjects::writePath(Dynamic(c), path, value);
}

int32_t objectsGetObjectOrder(TavrelLua& host, std::string name) {
  Ref<FlxTypedGroupBase> screen(TavrelLuaObjects::root(host).objectAs<FlxTypedGroupBase>());
  bool tagged = false;
  Dynamic object = objectsTagged(host, name, true, tagged);
  if (!tagged) object = TavrelLuaObjects::rootField(host, name);
  FlxBasic* basic = object.objectAs<FlxBasic>();
  if (!basic) {
    if (!tagged) host.luaTrace("Object " + name + " doesn't exist!");
    return -1;
  }
  return screen ? screen->indexOf(basic) : -1;
}

void objectsSetObjectOrder(TavrelLua& host, std::string name, int32_t position) {
  Ref<FlxTypedGroupBase> screen(TavrelLuaObjects::root(host).objectAs<FlxTypedGroupBase>());
  bool tagged = false;
  Dynamic object = objectsTagged(host, name, true, tagged);
  if (!tagged) object = TavrelLuaObjects::rootField(host, name);
  Ref<FlxBasic> basic(object.objectAs<FlxBasic>());
  if (!basic) {
    if (!tagged) host.luaTrace("Object " + name + " doesn't exist!");
    return;
  }
  // The screen would become its own member.
  if (!screen || basic.get() == screen.get()) return;
  if (tagged) {
    bool* wasAdded = nullptr;
    if (auto* sprite = dynamic_cast<ModchartSprite*>(basic.get())) wasAdded = &sprite->wasAdded;
    if (auto* text = dynamic_cast<ModchartText*>(basic.get())) wasAdded = &text->wasAdded;
    if (wasAdded && *wasAdded) screen->removeBasic(basic.get(), true);
    screen->insertBasic(position, basic);
    if (wasAdded) *wasAdded = true;
    return;
  }
  screen->removeBasic(basic.get(), true);
  screen->insertBasic(position, basic);
}

}  // namespace

void registerObjectCallbacks(TavrelLuaCallbacks& cb) {
  cb.add("getProperty", [](TavrelLua& host, std::string path) { return TavrelLuaObjects::getProperty(host, path); });
  cb.add("setProperty",
         [](TavrelLua& host, std::string path, Dynamic value) { TavrelLuaObjects::setProperty(host, path, value); });
  cb.add("getPropertyFromGroup", &objectsGetPropertyFromGroup);
  cb.add("setPropertyFromGroup", &objectsSetPropertyFromGroup);
  cb.add("removeFromGroup", &objectsRemoveFromGroup, defaults(false));
  cb.add("getPropertyFromClass", &objectsGetPropertyFromClass);
  cb.add("setPropertyFromClass", &objectsSetPropertyFromClass);
  cb.add("getObjectOrder", &objectsGetObjectOrder);
  cb.add("setObjectOrder", &objectsSetObjectOrder);
  cb.add("updateHitboxFromGroup", &objectsUpdateHitboxFromGroup);
  cb.markPaths("getProperty", {1});
  cb.markPaths("setProperty", {1});
  cb.markPaths("getPropertyFromGroup", {3});
  cb.markPaths("setPropertyFromGroup", {3});
  cb.markPaths("getPropertyFromClass", {2});
  cb.markPaths("setPropertyFromClass", {2});
}
