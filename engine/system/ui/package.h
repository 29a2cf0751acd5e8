#pragma once
// The package engine.system.ui for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/system/ui/FlxSoundTray.h"
#include "engine/system/ui/FlxSystemButton.h"
