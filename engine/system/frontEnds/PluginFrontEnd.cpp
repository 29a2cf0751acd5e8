/*
 * Holds the engine's plug-ins and runs their update and draw passes in list order. The constructor
 * fills the list with the default managers, and later additions are checked against it by short
 * class name. Lookup and removal by type use the runtime class table, so they also match
 * subclasses, whereas the duplicate check compares exact names.
 */
#include "engine/system/frontEnds/PluginFrontEnd.h"

#include <typeinfo>

#include "engine/util/FlxStringUtil.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

PluginFrontEnd::PluginMaker PluginFrontEnd::makeTweenManager = nullptr;
PluginFrontEnd::PluginMaker PluginFrontEnd::makeMouseEventManager = nullptr;

namespace {
// Fetches a required class argument. The index is tested before every access, so a missing
// argument raises the error with "nothing" in its text instead of reading past the end.
const Class& classArg(Args a, size_t i) {
  const Class* c = i < a.size() && a[i].isClass() ? a[i].classValue() : nullptr;
  if (!c) throw Error("PluginFrontEnd: a class is expected, got " + (i < a.size() ? a[i].toString() : "nothing"));
  return *c;
}
}  // namespace

BT_REFLECT(PluginFrontEnd, "engine.system.frontEnds.PluginFrontEnd") {
  c.scriptable();
  c.field("list", &PluginFrontEnd::list);
  c.method("add", [](PluginFrontEnd& self, Args a) -> Dynamic {
    Ref<FlxBasic> p;
    if (a.empty() || !fromDynamic(a[0], p) || !p) throw Error("PluginFrontEnd.add: a plug-in is expected");
    self.add(p.get());
    return a[0];
  });
  c.method("get", [](PluginFrontEnd& self, Args a) -> Dynamic { return Dynamic(self.get(classArg(a, 0))); });
  // Unlike add, this accepts a missing or unsuitable argument and removes nothing. The local
  // handle keeps the plug-in alive while the list lets go of its own.
  c.method("remove", [](PluginFrontEnd& self, Args a) -> Dynamic {
    Ref<FlxBasic> p;
    if (!a.empty() && fromDynamic(a[0], p) && p) self.remove(p.get());
    return a.empty() ? Dynamic() : a[0];
  });
  c.method("removeType", [](PluginFrontEnd& self, Args a) -> Dynamic { return self.removeType(classArg(a, 0)); });
  c.method("update", &PluginFrontEnd::update);
  c.method("draw", &PluginFrontEnd::draw);
}

PluginFrontEnd::PluginFrontEnd() {
  Ref<FlxTimerManager> timers = make<FlxTimerManager>();
  // The global manager is set before the makers below run, so timers already have their manager if
  // a maker needs one.
  FlxTimer::globalManager = timers;
  add(timers.get());
  // The tween and mouse-event managers follow, in that order, where the
  // engine has them.
  if (makeTweenManager)
    if (Ref<FlxBasic> m = makeTweenManager()) add(m.get());
  if (makeMouseEventManager)
    if (Ref<FlxBasic> m = makeMouseEventManager()) add(m.get());
}

std::string PluginFrontEnd::shortClassName(const FlxBasic& plugin) {
  if (auto name = FlxStringUtil::getClassName(Dynamic(const_cast<FlxBasic*>(&plugin)), true)) return *name;
  return typeid(plugin).name();  // a class without a table: its own identity
}

// The argument comes back even when a namesake is already listed; in that case it is not in the
// list and gets no updates or draws from here.
FlxBasic* PluginFrontEnd::add(FlxBasic* plugin) {
  if (!plugin) return nullptr;
  const std::string name = shortClassName(*plugin);
  for (const auto& p : list)
    if (shortClassName(*p) == name) return plugin;
  list.emplace_back(plugin);
  return plugin;
}

FlxBasic* PluginFrontEnd::get(const Class& cls) const {
  for (const auto& p : list)
    if (cls.isInstance(p.get())) return p.get();
  return nullptr;
}

FlxBasic* PluginFrontEnd::remove(FlxBasic* plugin) {
  // The decrement sits in the test because the index is unsigned: with three entries the body sees
  // 2, 1, 0, and with an empty list it never runs.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].get() == plugin) {
      list.erase(list.begin() + static_cast<ptrdiff_t>(i));
      break;
    }
  }
  return plugin;
}

bool PluginFrontEnd::removeType(const Class& cls) {
  bool removed = false;
  // Going from the end means an erase shifts only entries already examined, so adjacent matches
  // are all removed.
  for (size_t i = list.size(); i-- > 0;) {
    if (cls.isInstance(list[i].get())) {
      list.erase(list.begin() + static_cast<ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}

void PluginFrontEnd::update(double elapsed) {
  for (size_t i = 0; i < list.size(); ++i) {
    // The copied handle keeps the plug-in alive if its own update removes it. The length is read
    // again each time, so plug-ins appended during the walk are updated in the same pass.
    Ref<FlxBasic> p = list[i];
    if (p && p->get_exists() && p->get_active()) p->update(elapsed);
  }
}

void PluginFrontEnd::draw() {
  for (size_t i = 0; i < list.size(); ++i) {
    Ref<FlxBasic> p = list[i];
    if (p && p->get_exists() && p->get_visible()) p->draw();
  }
}
