#pragma once
// The package engine.input.actions for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/input/actions/ActionSetText.h"
#include "engine/input/actions/FlxAction.h"
#include "engine/input/actions/FlxActionAnalog.h"
#include "engine/input/actions/FlxActionDigital.h"
#include "engine/input/actions/FlxActionInput.h"
#include "engine/input/actions/FlxActionInputAnalog.h"
#include "engine/input/actions/FlxActionInputAnalogClickAndDragMouseMotion.h"
#include "engine/input/actions/FlxActionInputAnalogGamepad.h"
#include "engine/input/actions/FlxActionInputAnalogMouseMotion.h"
#include "engine/input/actions/FlxActionInputAnalogMousePosition.h"
#include "engine/input/actions/FlxActionInputAnalogSteam.h"
#include "engine/input/actions/FlxActionInputDigital.h"
#include "engine/input/actions/FlxActionInputDigitalGamepad.h"
#include "engine/input/actions/FlxActionInputDigitalIFlxInput.h"
#include "engine/input/actions/FlxActionInputDigitalKeyboard.h"
#include "engine/input/actions/FlxActionInputDigitalMouse.h"
#include "engine/input/actions/FlxActionInputDigitalMouseWheel.h"
#include "engine/input/actions/FlxActionInputDigitalSteam.h"
#include "engine/input/actions/FlxActionManager.h"
#include "engine/input/actions/FlxActionSet.h"
#include "engine/input/actions/FlxInputDevice.h"
#include "engine/input/actions/FlxInputDeviceID.h"
#include "engine/input/actions/FlxInputDeviceObject.h"
#include "engine/input/actions/FlxInputType.h"
#include "engine/input/actions/FlxSteamController.h"

// Returned by the classes above.
#include "engine/input/FlxInput.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/mouse/FlxMouseButton.h"
