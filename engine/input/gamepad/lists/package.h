#pragma once
// The package engine.input.gamepad.lists for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/input/gamepad/lists/FlxBaseGamepadList.h"
#include "engine/input/gamepad/lists/FlxGamepadAnalogList.h"
#include "engine/input/gamepad/lists/FlxGamepadAnalogStateList.h"
#include "engine/input/gamepad/lists/FlxGamepadAnalogValueList.h"
#include "engine/input/gamepad/lists/FlxGamepadButtonList.h"
#include "engine/input/gamepad/lists/FlxGamepadMotionValueList.h"
#include "engine/input/gamepad/lists/FlxGamepadPointerValueList.h"
