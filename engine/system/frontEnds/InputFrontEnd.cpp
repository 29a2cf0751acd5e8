/*
 * Keeps the ordered input managers and fans each game event out to them. Managers enter through
 * addManager, which refuses a second one of the same class name, or through replace, which swaps
 * one in its slot. The event methods all go through forEachManager, so they share one walking
 * order and one rule for list changes made in the middle of a walk. The by-name table wraps add
 * and replace to check their arguments first.
 */
#include "engine/system/frontEnds/InputFrontEnd.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#if defined(__GNUC__)
#include <cxxabi.h>
#endif

#include "runtime/Reflect.h"

BT_REFLECT(IFlxInputManager, "engine.input.IFlxInputManager") {
  c.scriptable();
  c.method("destroy", &IFlxInputManager::destroy);
  c.method("reset", &IFlxInputManager::reset);
  c.method("update", &IFlxInputManager::update);
  c.method("onFocus", &IFlxInputManager::onFocus);
  c.method("onFocusLost", &IFlxInputManager::onFocusLost);
  c.implements<IFlxDestroyable>();
}

BT_REFLECT(InputFrontEnd, "engine.system.frontEnds.InputFrontEnd") {
  c.scriptable();
  c.ctor<>();
  c.field("list", &InputFrontEnd::list);
  c.field("resetOnStateSwitch", &InputFrontEnd::resetOnStateSwitch);
  c.method("add", [](InputFrontEnd& self, Args a) -> Dynamic {
    return self.add(requiredObjectArg<IFlxInputManager>(a, 0, "add"));
  });
  // Both argument handles are temporaries that live until the end of the full expression, so the
  // raw pointer to the old manager stays valid throughout the call.
  c.method("replace", [](InputFrontEnd& self, Args a) -> Dynamic {
    return self.replace(requiredObjectArg<IFlxInputManager>(a, 0, "replace").get(),
                        requiredObjectArg<IFlxInputManager>(a, 1, "replace"));
  });
  c.method("reset", &InputFrontEnd::reset);
  c.method("update", &InputFrontEnd::update);
  c.method("onFocus", &InputFrontEnd::onFocus);
  c.method("onFocusLost", &InputFrontEnd::onFocusLost);
  c.method("onStateSwitch", &InputFrontEnd::onStateSwitch);
  c.method("destroy", &InputFrontEnd::destroy);
}

std::string InputFrontEnd::shortClassName(const IFlxInputManager& input) {
  // The object's own class (not the nearest class with a reflection table),
  // without its namespaces.
  std::string name = typeid(input).name();
#if defined(__GNUC__)
  int status = 0;
  // The demangler returns a buffer from malloc, hence the deleter is free and not delete. If
  // demangling fails, the raw type name is kept; it is still the same for two objects of one
  // class, which is what the comparison needs.
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  if (status == 0 && plain) name = plain.get();
#endif
  // Cuts after the last scope mark: "a::b::Keys" has it at index 4, so the text from index 6,
  // "Keys", is returned. Classes of equal name in different namespaces therefore count as
  // duplicates.
  const size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

Ref<IFlxInputManager> InputFrontEnd::addManager(const Ref<IFlxInputManager>& input) {
  if (!input) return nullptr;
  const std::string name = shortClassName(*input);
  // Empty slots are skipped. The identity test comes first, which spares building a name when the
  // very same manager is added again.
  for (const Ref<IFlxInputManager>& m : list)
    if (m && (m == input || shortClassName(*m) == name)) return m;
  list.push_back(input);
  return input;
}

// The match is by identity, not by class name, and the newcomer takes over the old one's position
// in the update order. The old manager is only released by the list; its destroy hook is not
// called here.
Ref<IFlxInputManager> InputFrontEnd::replace(IFlxInputManager* oldInput, const Ref<IFlxInputManager>& newInput) {
  if (!oldInput || !newInput) return nullptr;
  auto it = std::find_if(list.begin(), list.end(), [&](const Ref<IFlxInputManager>& m) { return m.get() == oldInput; });
  if (it == list.end()) return nullptr;
  *it = newInput;
  return newInput;
}

template <class F>
void InputFrontEnd::forEachManager(F&& f) {
  // By index, the length read again before every slot; the handle keeps the
  // manager alive while its hook runs, even when the hook takes it off.
  for (size_t i = 0; i < list.size(); ++i) {
    Ref<IFlxInputManager> m = list[i];
    if (m) f(*m);
  }
}

void InputFrontEnd::reset() {
  forEachManager([](IFlxInputManager& m) { m.reset(); });
}

void InputFrontEnd::onStateSwitch() {
  // The flag is read once before the walk, so a hook that clears it does not stop the managers
  // still to come.
  if (resetOnStateSwitch) forEachManager([](IFlxInputManager& m) { m.onStateSwitch(); });
}

void InputFrontEnd::update() {
  forEachManager([](IFlxInputManager& m) { m.update(); });
}

void InputFrontEnd::onFocus() {
  forEachManager([](IFlxInputManager& m) { m.onFocus(); });
}

void InputFrontEnd::onFocusLost() {
  forEachManager([](IFlxInputManager& m) { m.onFocusLost(); });
}

void InputFrontEnd::destroy() {
  forEachManager([](IFlxInputManager& m) { m.destroy(); });
}
