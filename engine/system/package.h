#pragma once
// The package engine.system for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/system/FlxAssets.h"
#include "engine/system/FlxBGSprite.h"
#include "engine/system/FlxSound.h"
#include "engine/system/FlxSoundGroup.h"
#include "engine/system/FlxSplash.h"
#include "engine/system/FlxVersion.h"
#include "engine/system/GraphicLogo.h"
#include "engine/system/GraphicVirtualInput.h"
#include "engine/system/LogoShape.h"
#include "engine/system/VirtualInputData.h"

// Returned by the classes above.
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/tweens/FlxTween.h"
