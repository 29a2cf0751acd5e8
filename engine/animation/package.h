#pragma once
// The package engine.animation for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/animation/FlxBaseAnimation.h"
#include "engine/animation/FlxPrerotatedAnimation.h"
