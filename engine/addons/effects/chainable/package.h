#pragma once
// The package engine.addons.effects.chainable for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/addons/effects/chainable/FlxEffectSprite.h"
#include "engine/addons/effects/chainable/FlxWaveEffect.h"
#include "engine/addons/effects/chainable/IFlxEffect.h"

// Returned by the classes above.
#include "engine/math/FlxPoint.h"
