#pragma once
// The package engine.addons.effects for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/addons/effects/EffectPixels.h"
#include "engine/addons/effects/FlxTrail.h"
#include "engine/addons/effects/FlxTrailArea.h"

// Returned by the classes above.
#include "engine/math/FlxPoint.h"
