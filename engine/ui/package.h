#pragma once
// The package engine.ui for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/ui/FlxBar.h"
#include "engine/ui/FlxBarFillDirection.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxButtonEvent.h"
#include "engine/ui/FlxSpriteButton.h"
#include "engine/ui/FlxTypedButton.h"

// Returned by the classes above.
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/system/FlxSound.h"
#include "engine/text/FlxText.h"
