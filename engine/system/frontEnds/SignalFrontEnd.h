#pragma once
// The engine-wide signals (`FlxG.signals`): the game object dispatches them
// at the phases of its life and of every frame; engine modules and game code
// listen. The front end only holds the signals.

#include <cstdint>

#include "engine/util/FlxSignal.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxState;

class SignalFrontEnd : public Object {
  BT_CLASS(SignalFrontEnd, Object)
 public:
  using Signal = FlxSignal0;
  using StateSignal = FlxSignal1<FlxState*>;
  using SizeSignal = FlxSignal2<int32_t, int32_t>;

  SignalFrontEnd();

  // In declaration order; `stateSwitched` and `gameStarted` are aliases.
  Ref<Signal> preStateSwitch;
  Ref<Signal> postStateSwitch;
  Ref<StateSignal> preStateCreate;
  Ref<SizeSignal> gameResized;
  Ref<Signal> preGameReset;
  Ref<Signal> postGameReset;
  Ref<Signal> preGameStart;
  Ref<Signal> postGameStart;
  Ref<Signal> preUpdate;
  Ref<Signal> postUpdate;
  Ref<Signal> preDraw;
  Ref<Signal> postDraw;
  Ref<Signal> focusGained;
  Ref<Signal> focusLost;

  const Ref<Signal>& get_stateSwitched() const { return preStateSwitch; }
  const Ref<Signal>& get_gameStarted() const { return postGameStart; }
};
