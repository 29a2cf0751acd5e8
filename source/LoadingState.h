#pragma once
// The gate between a screen and one that needs a song's assets. So far its
// static operation only: `getNextState` points the asset lookup at the level
// the coming song's stage asks for (StageData::forceNextDirectory, read
// once), stops the music when asked and hands the target back; the switch
// goes straight to the target, which loads its own assets.

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxState;

class LoadingState : public Object {
  BT_CLASS(LoadingState, Object)

 public:
  static Ref<FlxState> getNextState(const Ref<FlxState>& target, bool stopMusic = false);
};
