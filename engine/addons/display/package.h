#pragma once
// The package engine.addons.display for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/addons/display/FlxBackdrop.h"
#include "engine/addons/display/FlxGridOverlay.h"
#include "engine/addons/display/FlxShaderMaskCamera.h"

// Returned by the classes above.
#include "engine/FlxBasic.h"
#include "engine/FlxCamera.h"
#include "engine/FlxSprite.h"
