#pragma once
// The package engine.graphics for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/graphics/FlxGraphic.h"

// Returned by the classes above.
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxImageFrame.h"
