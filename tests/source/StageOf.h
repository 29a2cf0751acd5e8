#pragma once
// The song screen's stage as one built-in stage's class, for tests that look
// at that stage's own layers; null when the screen plays on another stage.

#include "source/play/PlayState.h"
#include "source/play/stages/Stage.h"

template <class S>
S* stageOf(PlayState& song) {
  return dynamic_cast<S*>(&song.stage());
}
