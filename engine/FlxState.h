#pragma once
// A screen: a group of the screen's objects with a `create` hook, window
// hooks, and a chain of sub-states opened over it. Sub-state changes are
// requests applied at a fixed point of `tryUpdate`.

#include <cstdint>

#include "engine/group/FlxTypedGroup.h"

class FlxSubState;

class FlxState : public FlxTypedGroup<FlxBasic> {
  BT_CLASS(FlxState, FlxTypedGroupBase)

 public:
  using SubStateSignal = FlxTypedSignal<void(FlxSubState*)>;

  explicit FlxState(int32_t maxSize = 0);
  ~FlxState() override;

  bool persistentUpdate = false;
  bool persistentDraw = true;
  bool destroySubStates = true;
  Ref<FlxSubState> subState;
  bool _requestSubStateReset = false;

  void destroy() override;
  void draw() override;

  // Added virtual operations, in slot order.
  virtual void create();
  virtual void openSubState(Ref<FlxSubState> subState);
  virtual void closeSubState();
  virtual bool switchTo(FlxState* nextState);
  virtual void onFocusLost();
  virtual void onFocus();
  virtual void onResize(int32_t width, int32_t height);
  virtual uint32_t get_bgColor() const;
  virtual uint32_t set_bgColor(uint32_t color);

  void resetSubState();
  void tryUpdate(double elapsed);
  SubStateSignal* get_subStateOpened();
  SubStateSignal* get_subStateClosed();

 private:
  Ref<FlxSubState> _requestedSubState;
  Ref<SubStateSignal> _subStateOpened;
  Ref<SubStateSignal> _subStateClosed;
};
