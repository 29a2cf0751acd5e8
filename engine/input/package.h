#pragma once
// The package engine.input for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/input/FlxBaseKeyList.h"
#include "engine/input/FlxInput.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/FlxKeyManager.h"
#include "engine/input/FlxPointer.h"
#include "engine/input/FlxSwipe.h"
#include "engine/input/IFlxInput.h"
#include "engine/input/IFlxInputManager.h"
#include "engine/input/PointerPress.h"

// Returned by the classes above.
#include "engine/FlxCamera.h"
#include "engine/math/FlxPoint.h"
