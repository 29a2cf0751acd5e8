#pragma once
// The sub-state a transition plays in: it builds the effect the record's
// type asks for ("fade" or "tiles"), shows it fixed to the screen over its
// parent state, forwards the state's status commands to it and hands its
// completion back through `finishCallback`. The effect is a member of the
// sub-state, updated once per frame with it.
//
// A record of any other type has no effect: such a sub-state shows nothing,
// ignores the commands and never reports an end (the transitionable state
// does not open one).

#include <cstdint>
#include <functional>

#include "engine/FlxSubState.h"
#include "engine/addons/transition/TransitionEffect.h"

class TransitionData;

class Transition : public FlxSubState {
  BT_CLASS(Transition, FlxSubState)

 public:
  explicit Transition(Ref<TransitionData> data);
  ~Transition() override;

  Ref<TransitionEffect> _effect;

  void destroy() override;
  void update(double elapsed) override;

  Ref<TransitionEffect> createEffect(const Ref<TransitionData>& data);
  void setStatus(int32_t status);
  void start(int32_t status);
  std::function<void()> get_finishCallback() const;
  std::function<void()> set_finishCallback(std::function<void()> callback);
};
