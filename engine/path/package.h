#pragma once
// The package engine.path for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/math/FlxPoint.h"
#include "engine/path/FlxDiagonalPathfinder.h"
#include "engine/path/FlxPath.h"
#include "engine/path/FlxPathDrawData.h"
#include "engine/path/FlxPathSimplifier.h"
#include "engine/path/FlxTypedPathfinder.h"
#include "engine/path/FlxTypedPathfinderData.h"
