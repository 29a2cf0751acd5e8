#pragma once
// The package engine.addons.transition for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/addons/transition/FlxTransitionSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/transition/Transition.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionEffect.h"
#include "engine/addons/transition/TransitionFade.h"
#include "engine/addons/transition/TransitionTiles.h"

// Returned by the classes above.
#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxTimer.h"
