#include "engine/system/frontEnds/SignalFrontEnd.h"

SignalFrontEnd::SignalFrontEnd()
    : preStateSwitch(make<Signal>()),
      postStateSwitch(make<Signal>()),
      preStateCreate(make<StateSignal>()),
      gameResized(make<SizeSignal>()),
      preGameReset(make<Signal>()),
      postGameReset(make<Signal>()),
      preGameStart(make<Signal>()),
      postGameStart(make<Signal>()),
      preUpdate(make<Signal>()),
      postUpdate(make<Signal>()),
      preDraw(make<Signal>()),
      postDraw(make<Signal>()),
      focusGained(make<Signal>()),
      focusLost(make<Signal>()) {}

const Class* SignalFrontEnd::getClass() const { return nullptr; }
