#pragma once
// The package engine.input.mouse for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/input/mouse/FlxMouse.h"
#include "engine/input/mouse/FlxMouseButton.h"
#include "engine/input/mouse/FlxMouseEvent.h"
#include "engine/input/mouse/FlxMouseEventManager.h"

// Returned by the classes above.
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/replay/MouseRecord.h"
