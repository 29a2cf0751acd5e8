#pragma once
// A named, device-independent control ("accept", "ui_up") with a list of
// action inputs; `check` answers whether any input is in its trigger state.
//
// The inputs are evaluated at most once per update step (keyed to
// `FlxGame::updateSteps`), however often `check` is called in that step;
// every further call in the step answers from that result. Keying to the
// update step, not to the frame's tick, keeps a "just pressed" or "just
// released" answer to exactly the one step in which the source reports it,
// also when a frame runs several update steps.
//
// An action owns its inputs (`destroy` destroys them). Evaluation walks the
// list by index from the last input to the first, re-reading the list before
// every slot and holding the input it calls, so a list changed or destroyed
// during the walk is never read stale. Actions are shared objects (made with
// `make`): callbacks may destroy the action, or drop the last reference to
// it, while it runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/input/actions/FlxActionInput.h"
#include "engine/input/actions/FlxInputType.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"

// An action's callback: a function taking the action, or null. Copies share
// one function, so a call keeps it alive even when the callback clears or
// replaces the action's own copy (or destroys the action) while it runs.
template <class A>
class FlxActionCallback {
 public:
  FlxActionCallback() = default;
  FlxActionCallback(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FlxActionCallback> &&
                                              std::is_invocable_v<F&, A*>>>
  FlxActionCallback(F&& fn) {
    std::function<void(A*)> f(std::forward<F>(fn));
    if (f) fn_ = std::make_shared<const std::function<void(A*)>>(std::move(f));
  }

  explicit operator bool() const noexcept { return fn_ != nullptr; }
  bool operator==(std::nullptr_t) const noexcept { return fn_ == nullptr; }

  void operator()(A* action) const {
    std::shared_ptr<const std::function<void(A*)>> keep = fn_;
    if (keep) (*keep)(action);
  }

 private:
  std::shared_ptr<const std::function<void(A*)>> fn_;
};

class FlxAction : public Object, public IFlxDestroyable {
 public:
  const FlxInputType type;
  std::string name;
  // Handle in the controller service; -1: none.
  int32_t steamHandle = -1;
  // The answer of the most recent `check`.
  bool triggered = false;
  // The inputs in the order added; null once destroyed.
  std::optional<std::vector<Ref<FlxActionInput>>> inputs{std::in_place};
  // Values handed over by an analog input during the current evaluation.
  std::optional<double> _x;
  std::optional<double> _y;
  // The update step at which the inputs were last evaluated, and the answer.
  uint32_t _timestamp = 0;
  bool _checked = false;
  // Hook for the controller service; never set.
  bool steamOriginsChanged = false;

  // Whether any input is in its trigger state at the current update step;
  // also stored in `triggered`.
  virtual bool check();
  // `check()`, answer dropped (action sets call it once per update step).
  virtual void update();
  // Destroys every input and leaves `inputs` null; the action then checks false.
  void destroy() override;

  // Appends the input unless it is already listed; returns the action (a
  // handle, so that `auto a = make<FlxActionDigital>()->add(...)` keeps it).
  Ref<FlxAction> addGenericInput(const Ref<FlxActionInput>& input);
  // Whether that very input is listed.
  bool checkExists(const FlxActionInput* input) const;
  // Unlists the input's first occurrence; destroys it when asked (also when
  // it was not listed). Null: nothing.
  void remove(const Ref<FlxActionInput>& input, bool destroy = false);
  // Unlists every input from the last to the first, destroying each when asked.
  void removeAll(bool destroy = true);
  // Same name and the same `steamHandle`.
  bool match(const FlxAction* other) const;
  // "FlxAction(DIGITAL) name:accept".
  std::string toString() const override;

  // Hooks for the controller service: the argument unchanged, and 0.
  std::optional<std::vector<int32_t>> getSteamOrigins(std::optional<std::vector<int32_t>> origins = std::nullopt) {
    return origins;
  }
  int32_t getFirstSteamOrigin() { return 0; }

 protected:
  FlxAction(FlxInputType type, std::string name);

  // The base evaluation and then the callback when the answer is true. The
  // action is held for the call, so a callback that destroys it, or drops
  // the last reference to it, leaves nothing dangling.
  template <class A>
  bool checkAndCall(A* self, const FlxActionCallback<A>& callback) {
    Ref<FlxAction> hold(this);
    const bool answer = FlxAction::check();
    if (answer && callback) callback(self);
    return answer;
  }

 private:
  // Updates and checks every live input once (rule of the update step).
  void evaluate();
};
