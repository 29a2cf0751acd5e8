#pragma once
// The package engine.graphics.tile for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/graphics/tile/FlxDrawTrianglesItem.h"
#include "engine/graphics/tile/FlxGraphicsShader.h"

// Returned by the classes above.
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
