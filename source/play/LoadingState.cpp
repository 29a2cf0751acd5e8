/*
 * Prepares the asset folder for the next screen and then switches straight to it, with no screen
 * in between.
 */
#include "source/play/LoadingState.h"

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/Paths.h"
#include "source/data/StageData.h"
#include "source/screens/MusicBeatState.h"

// Hands back the same target; the work is in the side effects. The forced folder is used for one
// switch, and an empty one counts as not given, so "shared" is used.
Ref<FlxState> LoadingState::getNextState(const Ref<FlxState>& target, bool stopMusic) {
  std::string directory = "shared";
  if (StageData::forceNextDirectory && !StageData::forceNextDirectory->empty())
    directory = *StageData::forceNextDirectory;
  // Without this the forced folder would also apply to every later switch.
  StageData::forceNextDirectory.reset();
  Paths::setCurrentLevel(directory);
  BT_TRACE("Setting asset folder to " + directory);
  if (stopMusic && FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
  return target;
}

void LoadingState::loadAndSwitchState(const Ref<FlxState>& target, bool stopMusic) {
  // The folder is set before the switch begins, but the caller has already constructed the target,
  // so assets loaded in its constructor still use the previous folder.
  MusicBeatState::switchState(getNextState(target, stopMusic));
}

BT_REFLECT(LoadingState, "LoadingState") {
  c.ctor<Ref<FlxState>, bool, std::optional<std::string>>();
  c.staticMethod("getNextState", &LoadingState::getNextState, defaults(false));
  c.staticMethod("loadAndSwitchState", &LoadingState::loadAndSwitchState, defaults(false));
  c.field("stopMusic", &LoadingState::stopMusic);
  c.field("directory", &LoadingState::directory);
  c.field("targetShit", &LoadingState::targetShit);
  c.field("brossel", &LoadingState::brossel);
  c.field("loadBar", &LoadingState::loadBar);
}
