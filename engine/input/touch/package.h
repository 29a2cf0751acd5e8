#pragma once
// The package engine.input.touch for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/input/touch/FlxTouch.h"
#include "engine/input/touch/FlxTouchManager.h"

// Returned by the classes above.
#include "engine/math/FlxPoint.h"
