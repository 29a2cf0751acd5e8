#pragma once
// The package engine.tweens.misc for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/tweens/misc/AngleTween.h"
#include "engine/tweens/misc/ColorTween.h"
#include "engine/tweens/misc/NumTween.h"
#include "engine/tweens/misc/ShakeTween.h"
#include "engine/tweens/misc/VarTween.h"

// Returned by the classes above.
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
