#pragma once
// The package engine.group for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/group/FlxGroupClasses.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/group/FlxTypedSpriteGroup.h"

// Returned by the classes above.
#include "engine/FlxBasic.h"
#include "engine/math/FlxCallbackPoint.h"
