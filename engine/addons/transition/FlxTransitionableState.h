#pragma once
// A state that can play a screen transition when it starts (its
// in-transition) and another before it is left (its out-transition), and
// that holds back a requested switch until the out-transition has finished.
// The first switch request while leaving decides the target; every later one
// is refused and starts nothing; once the out-transition has finished every
// request is accepted. Transitions play in a `Transition` sub-state opened
// over the state.
//
// Records are shared, never owned: `destroy` drops the state's references
// and leaves the records usable by other states. The skip flags are static
// signals: `skipNextTransIn` makes the next in-transition not play,
// `skipNextTransOut` makes the next out-transition not be waited for; the
// state that honours a flag clears it.
//
// A record whose type has no effect (neither "fade", "tiles" nor "none")
// plays nothing: entering shows the screen at once, and leaving goes on at
// once as if the out-transition had finished, so no switch is held back for
// ever.

#include <functional>

#include "engine/FlxState.h"

class Transition;
class TransitionData;

class FlxTransitionableState : public FlxState {
  BT_CLASS(FlxTransitionableState, FlxState)

 public:
  static Ref<TransitionData> defaultTransIn;
  static Ref<TransitionData> defaultTransOut;
  static bool skipNextTransIn;
  static bool skipNextTransOut;

  // Null records take the static defaults.
  explicit FlxTransitionableState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);
  ~FlxTransitionableState() override;

  Ref<TransitionData> transIn;
  Ref<TransitionData> transOut;
  bool transOutFinished = false;
  bool _exiting = false;
  std::function<void()> _onExit;

  bool get_hasTransIn() const;
  bool get_hasTransOut() const;

  void destroy() override;
  void create() override;
  bool switchTo(FlxState* nextState) override;

  void transitionIn();
  void transitionOut(std::function<void()> onExit = nullptr);
  void transitionToState(FlxState* nextState);
  Ref<Transition> createTransition(const Ref<TransitionData>& data);
  void finishTransIn();
  void finishTransOut();
};
