#pragma once
// The package engine.input.gamepad for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/input/gamepad/FlxAnalogToDigitalMode.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "engine/input/gamepad/FlxGamepadAttachment.h"
#include "engine/input/gamepad/FlxGamepadButton.h"
#include "engine/input/gamepad/FlxGamepadDeadZoneMode.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/gamepad/FlxGamepadModel.h"

// Returned by the classes above.
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"
#include "engine/math/FlxPoint.h"
