/*
 * Reads, edits, updates and writes a pair of typed action lists. A parsed record enters through
 * `fromJson`, which settles the set's name, has `readActions` turn each list into new actions and
 * hands both to the constructor; `toJson` writes the lists back out. `update` passes each listed
 * action through `UpdatePass::firstVisit`, which consults one static pointer shared by all sets,
 * with no lock, so passes and updates belong on a single thread. Steam inputs are attached in a
 * separate walk that leaves the lists themselves unchanged.
 */
#include "engine/input/actions/FlxActionSet.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "engine/input/FlxInputState.h"
#include "engine/input/actions/ActionSetText.h"
#include "engine/input/actions/FlxActionInputAnalogSteam.h"
#include "engine/input/actions/FlxActionInputDigitalSteam.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

BT_REFLECT(FlxActionSet, "engine.input.actions.FlxActionSet") {
  c.scriptable();
  c.field("name", &FlxActionSet::name);
  c.field("active", &FlxActionSet::active);
  c.method("update", &FlxActionSet::update);
  c.method("destroy", &FlxActionSet::destroy);
  c.method("toJson", &FlxActionSet::toJson);
}

using actionSetText::kindOf;
using actionSetText::NameRead;
using actionSetText::nameOf;
using actionSetText::quoted;

namespace {

// The open update pass, or null.
std::vector<Ref<FlxAction>>* g_updatePass = nullptr;

// `std::remove` moves the kept entries forward in their old order and `erase` cuts off the tail,
// so the remaining actions still update in the order given.
template <class A>
void dropNulls(std::vector<Ref<A>>& list) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

// The null test comes first because `add` passes the result of a cast straight in: a cast that
// yields nothing ends as false, not as a null entry.
template <class A>
bool appendOnce(std::vector<Ref<A>>& list, const Ref<A>& action) {
  if (!action || std::find(list.begin(), list.end(), action) != list.end()) return false;
  list.push_back(action);
  return true;
}

// Compares raw pointers, so a base `FlxAction` pointer can be matched against a list of a derived
// type without a cast. Erasing drops only the list's reference; in `remove` the caller's `Ref`
// still holds the action for the `destroy` that may follow.
template <class A>
bool eraseFirst(std::vector<Ref<A>>& list, const FlxAction* action) {
  auto at = std::find_if(list.begin(), list.end(), [&](const Ref<A>& a) { return a.get() == action; });
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

// One action as the set's JSON text writes it.
Dynamic actionRecord(const FlxAction& action) {
  return Dynamic::record({{"steamHandle", Dynamic(action.steamHandle)},
                          {"name", Dynamic(action.name)},
                          {"type", Dynamic(static_cast<int32_t>(action.type))}});
}

// Null entries are left out, so the array can be shorter than the list.
template <class A>
Dynamic actionRecords(const std::vector<Ref<A>>& list) {
  Dynamic out = Dynamic::array();
  for (const Ref<A>& action : list)
    if (action) out.push(actionRecord(*action));
  return out;
}

// Reads one list member of a set record ("digitalActions" or
// "analogActions") into new actions of type A. A member that is absent or
// null gives no actions; one that is not a list is reported and read as
// empty; elements that give no usable name, and names met before in the
// same list, are reported and skipped.
template <class A, class Callback>
std::vector<Ref<A>> readActions(const Dynamic& data, std::string_view member, const std::string& setName,
                                const Callback& callback) {
  std::vector<Ref<A>> out;
  const Dynamic list = data.get(member);
  if (list.isNull()) return out;
  if (!list.isArray()) {
    BT_TRACE("Action set " + quoted(setName) + ": \"" + std::string(member) + "\" is " + kindOf(list) +
             ", not a list; read as empty");
    return out;
  }
  // Lives for one call, so a digital and an analog action may share a name. In ["jump", "fire",
  // "jump"] the first two elements become actions and element 2 is reported.
  std::unordered_set<std::string> seen;
  const int32_t n = list.length();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const Dynamic element = list.at(i);
    std::string actionName;
    const NameRead read = nameOf(element, actionName);
    // Built before the name is judged, because all three reports below begin with it; the element
    // index counts from 0.
    const std::string where = "Action set " + quoted(setName) + ": element " + std::to_string(i) + " of \"" +
                              std::string(member) + "\"";
    if (read == NameRead::Refused) {
      BT_TRACE(where + " is " + kindOf(element) + ", not an action name; skipped");
      continue;
    }
    if (read == NameRead::Converted) BT_TRACE(where + " is " + kindOf(element) + "; read as the name " + quoted(actionName));
    // `insert` stores its own copy of the name, which is why the name can still be moved into the
    // action below. Converted names take the same test as plain ones.
    if (!seen.insert(actionName).second) {
      BT_TRACE(where + " names the action " + quoted(actionName) + " a second time; skipped");
      continue;
    }
    out.push_back(make<A>(std::move(actionName), callback));
  }
  return out;
}

}  // namespace

// The initializer saves the outer pass before the body replaces it. An inner pass starts with
// nothing seen, so it can update an action that the outer pass has already updated. Nested passes
// need separate `seen` vectors, because opening one clears the vector it is given.
FlxActionSet::UpdatePass::UpdatePass(std::vector<Ref<FlxAction>>& seen) : seen_(seen), previous_(g_updatePass) {
  seen_.clear();
  g_updatePass = &seen_;
}

// Clearing drops the references taken during the pass but keeps the vector's capacity for the next
// one. Passes must close in the reverse order of opening, as scoped locals do, or the restored
// pointer would name the wrong pass.
FlxActionSet::UpdatePass::~UpdatePass() {
  seen_.clear();
  g_updatePass = previous_;
}

// With no pass open nothing is remembered, so each call answers true and a set updated on its own
// runs all its actions.
bool FlxActionSet::UpdatePass::firstVisit(FlxAction* action) {
  if (!g_updatePass) return true;
  for (const Ref<FlxAction>& a : *g_updatePass)
    if (a.get() == action) return false;
  // Recorded before the caller runs the action, so a callback that updates another set does not
  // run it again. The stored reference also keeps the action alive until the pass ends; otherwise
  // a new action could take the freed address and be mistaken for one already seen.
  g_updatePass->emplace_back(action);
  return true;
}

FlxActionSet::FlxActionSet(std::string name, std::vector<Ref<FlxActionDigital>> digitalActions,
                           std::vector<Ref<FlxActionAnalog>> analogActions)
    : name(std::move(name)), digitalActions(std::move(digitalActions)), analogActions(std::move(analogActions)) {
  // `this->` is needed: the parameters have the same names and were emptied by the moves above.
  dropNulls(this->digitalActions);
  dropNulls(this->analogActions);
}

// Refusing a destroyed set keeps its lists empty after `destroy`, even if an action's own teardown
// tries to add something.
bool FlxActionSet::add(const Ref<FlxAction>& action) {
  if (!action || destroyed_) return false;
  switch (action->type) {
    case FlxInputType::DIGITAL: return appendOnce(digitalActions, refCast<FlxActionDigital>(action));
    case FlxInputType::ANALOG: return appendOnce(analogActions, refCast<FlxActionAnalog>(action));
  }
  return false;
}

bool FlxActionSet::remove(const Ref<FlxAction>& action, bool destroy) {
  if (!action) return false;
  bool found = false;
  switch (action->type) {
    case FlxInputType::DIGITAL: found = eraseFirst(digitalActions, action.get()); break;
    case FlxInputType::ANALOG: found = eraseFirst(analogActions, action.get()); break;
  }
  // Unlisted first, so code run by the action's `destroy` no longer finds it in this set.
  if (found && destroy) action->destroy();
  return found;
}

// An action appended during the walk is still reached in it: if the second of two actions adds a
// third, the size read next is 3 and index 2 is run.
template <class A>
void FlxActionSet::updateList(std::vector<Ref<A>>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    Ref<A> action = list[i];
    if (action && UpdatePass::firstVisit(action.get())) action->update();
  }
}

// `active` is tested once, so a callback that clears it does not stop the rest of this update. If
// a callback destroys the set, both lists become empty and the loops end.
void FlxActionSet::update() {
  if (!active) return;
  // Keeps the set alive until both walks finish, even if a callback drops the last outside
  // reference to it.
  Ref<FlxActionSet> hold(this);
  updateList(digitalActions);
  updateList(analogActions);
}

void FlxActionSet::destroy() {
  // Set before the actions are destroyed, so that `add` already refuses while their teardown runs.
  destroyed_ = true;
  FlxDestroyUtil::destroyArray(digitalActions);
  FlxDestroyUtil::destroyArray(analogActions);
}

std::string FlxActionSet::toJson() const {
  const Dynamic record = Dynamic::record({{"name", Dynamic(name)},
                                          {"digitalActions", actionRecords(digitalActions)},
                                          {"analogActions", actionRecords(analogActions)},
                                          {"active", Dynamic(active)}});
  // The trim below removes one character, the line break: an ending of `true`, line break, brace
  // becomes `true}`. Text with any other ending is left alone.
  std::string text = Json::stringify(record, "\t");
  // The set's text ends with its last value directly followed by the brace.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n}") == 0) text.erase(text.size() - 2, 1);
  return text;
}

Ref<FlxActionSet> FlxActionSet::fromJson(const Dynamic& data, const DigitalCallback& callbackDigital,
                                         const AnalogCallback& callbackAnalog) {
  // A null record gives null without a report; a value of another wrong type is traced first.
  if (data.isNull()) return nullptr;
  if (!data.isRecord() && !data.isMap()) {
    BT_TRACE("Action set record is " + actionSetText::kindOf(data) + ", not an object; skipped");
    return nullptr;
  }
  // The name is read first so that diagnostics about the lists can name the set.
  const Dynamic nameValue = data.get("name");
  std::string setName;
  const NameRead nameRead = nameValue.isNull() ? NameRead::Refused : nameOf(nameValue, setName);
  if (nameValue.isNull()) {
    BT_TRACE("Action set record without \"name\"; skipped");
  } else if (nameRead == NameRead::Refused) {
    BT_TRACE("Action set record: \"name\" is " + kindOf(nameValue) + ", not a name; skipped");
  } else if (nameRead == NameRead::Converted) {
    BT_TRACE("Action set record: \"name\" is " + kindOf(nameValue) + "; read as the name " + quoted(setName));
  }
  const bool named = nameRead != NameRead::Refused;
  // Both lists are read even when the name was refused, so problems inside them are reported
  // before the record is dropped.
  auto digital = readActions<FlxActionDigital>(data, "digitalActions", setName, callbackDigital);
  auto analog = readActions<FlxActionAnalog>(data, "analogActions", setName, callbackAnalog);
  if (!named) return nullptr;
  // The record's "active" member is not read; the new set keeps the member's default of true.
  return make<FlxActionSet>(std::move(setName), std::move(digital), std::move(analog));
}

void FlxActionSet::attachSteamController(int32_t handle, bool attach) {
  attachSteamControllerSub(handle, attach, FlxInputType::DIGITAL, digitalActions, analogActions);
  attachSteamControllerSub(handle, attach, FlxInputType::ANALOG, digitalActions, analogActions);
}

namespace {

// The controller service's input of one kind for `handle` on one action.
template <class A, class Make>
void attachTo(A& action, int32_t handle, bool attach, Make&& makeInput) {
  // A handle of -1 marks an action unknown to the service, and such actions are passed over for
  // both attaching and detaching.
  if (action.steamHandle == -1 || !action.inputs) return;
  // The search finishes before anything is added or removed, so the action's input list does not
  // change under the loop. When several inputs match, the last one is taken.
  Ref<FlxActionInput> lastFound;
  for (const Ref<FlxActionInput>& input : *action.inputs)
    if (input && input->device == FlxInputDevice::STEAM_CONTROLLER && input->deviceID == handle) lastFound = input;
  // Attaching twice for the same controller adds one input, since the second call finds the first.
  // Detaching when nothing matches does nothing.
  if (!attach) {
    if (lastFound) action.remove(lastFound, false);
  } else if (!lastFound) {
    action.add(makeInput(action.steamHandle));
  }
}

}  // namespace

// Works on the lists passed in, whose names hide the members. Any type other than `DIGITAL` takes
// the analog branch.
void FlxActionSet::attachSteamControllerSub(int32_t handle, bool attach, FlxInputType inputType,
                                            std::vector<Ref<FlxActionDigital>>& digitalActions,
                                            std::vector<Ref<FlxActionAnalog>>& analogActions) {
  if (inputType == FlxInputType::DIGITAL) {
    for (size_t i = 0; i < digitalActions.size(); ++i) {
      Ref<FlxActionDigital> action = digitalActions[i];
      if (!action) continue;
      // The lambda runs only if an input has to be added, and within this call, so capturing
      // `handle` by reference is enough.
      attachTo(*action, handle, attach, [&](int32_t steamHandle) {
        return make<FlxActionInputDigitalSteam>(steamHandle, FlxInputState::JUST_PRESSED, handle);
      });
    }
  } else {
    for (size_t i = 0; i < analogActions.size(); ++i) {
      Ref<FlxActionAnalog> action = analogActions[i];
      if (!action) continue;
      attachTo(*action, handle, attach, [&](int32_t steamHandle) {
        return make<FlxActionInputAnalogSteam>(steamHandle, FlxInputState::PRESSED, FlxInputAxis::AXIS_EITHER, handle);
      });
    }
  }
}
