#pragma once
// The package engine.math for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/math/FlxAngle.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxCallbackPoint.h"
#include "engine/math/FlxLinkedList.h"
#include "engine/math/FlxMath.h"
#include "engine/math/FlxMatrix.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxQuadTree.h"
#include "engine/math/FlxRandom.h"
#include "engine/math/FlxRect.h"
#include "engine/math/FlxVelocity.h"
