#pragma once
// The package engine.tile for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/tile/FlxBaseTilemap.h"
#include "engine/tile/FlxMapTile.h"
#include "engine/tile/FlxSheetTilemap.h"
#include "engine/tile/FlxTileblock.h"
#include "engine/tile/FlxTilemapAutoTiling.h"
