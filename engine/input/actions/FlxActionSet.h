#pragma once
// A named group of actions that belong to one context of play (one player's
// controls, a menu's controls): digital and analog actions in two lists, in
// the order added, switched on and off as a whole through `active`.
//
// The set owns its actions: `destroy` destroys them, and `remove` destroys
// the removed action unless told not to. The lists never hold null and never
// hold the same action twice; `add` and `remove` compare objects, not names.
//
// `update` walks each list by index and re-reads its length before every
// step, holding the action it calls, so an action's callback may add or
// remove actions (or destroy the set) without the walk reading stale slots.
// While an `UpdatePass` is open (the action manager opens one around its
// per-step update), an action reached through several sets is updated once.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/actions/FlxAction.h"
#include "engine/input/actions/FlxActionAnalog.h"
#include "engine/input/actions/FlxActionDigital.h"
#include "engine/input/actions/FlxInputType.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxActionSet : public Object, public IFlxDestroyable {
  BT_CLASS(FlxActionSet, Object)
 public:
  using DigitalCallback = FlxActionCallback<FlxActionDigital>;
  using AnalogCallback = FlxActionCallback<FlxActionAnalog>;

  std::string name;
  std::vector<Ref<FlxActionDigital>> digitalActions;
  std::vector<Ref<FlxActionAnalog>> analogActions;
  // Whether `update` does anything; the action manager sets it from the
  // device activations.
  bool active = true;

  // The lists are taken over as given, without their null entries.
  explicit FlxActionSet(std::string name, std::vector<Ref<FlxActionDigital>> digitalActions = {},
                        std::vector<Ref<FlxActionAnalog>> analogActions = {});

  // Appends the action to the list of its `type`; false when it is null,
  // already listed, of another type, or the set is destroyed.
  bool add(const Ref<FlxAction>& action);
  // Unlists the action's first occurrence; true when it was listed. Only a
  // listed action is destroyed, and only when `destroy` is true.
  bool remove(const Ref<FlxAction>& action, bool destroy = true);
  // When active: `update` on every digital action, then every analog one.
  virtual void update();
  // Destroys every action and empties both lists; the set stays empty.
  void destroy() override;
  bool isDestroyed() const { return destroyed_; }

  // The set as indented JSON text: "name", "digitalActions" and
  // "analogActions" (each action as {"steamHandle", "name", "type"}) and
  // "active", with the closing brace right after the last value.
  std::string toJson() const;

  // A new active set from one parsed set record of the action-set file, or
  // null for a missing record or one without a usable "name". Members of a
  // wrong type and duplicate action names are reported and skipped.
  static Ref<FlxActionSet> fromJson(const Dynamic& data, const DigitalCallback& callbackDigital = nullptr,
                                    const AnalogCallback& callbackAnalog = nullptr);

  // Adds (or removes) an input of the controller service for controller
  // `handle` to every action that has a service handle: digital actions
  // first, then analog ones.
  void attachSteamController(int32_t handle, bool attach = true);
  void attachSteamControllerSub(int32_t handle, bool attach, FlxInputType inputType,
                                std::vector<Ref<FlxActionDigital>>& digitalActions,
                                std::vector<Ref<FlxActionAnalog>>& analogActions);

  // Opened by the action manager around one update of its sets: while it
  // lives, `update` of any set skips actions already updated in the pass, so
  // an action listed in several active sets is updated (and its callback
  // run) once. Passes nest; `seen` is the caller's, reused between passes.
  class UpdatePass {
   public:
    explicit UpdatePass(std::vector<Ref<FlxAction>>& seen);
    ~UpdatePass();
    UpdatePass(const UpdatePass&) = delete;
    UpdatePass& operator=(const UpdatePass&) = delete;

    // True the first time an action is offered during the pass.
    static bool firstVisit(FlxAction* action);

   private:
    std::vector<Ref<FlxAction>>& seen_;
    std::vector<Ref<FlxAction>>* previous_;
  };

 private:
  template <class A>
  void updateList(std::vector<Ref<A>>& list);

  bool destroyed_ = false;
};
