#pragma once
// The engine core's class-level state (see runtime/ClassSetup.h): the
// points' and rectangles' pools, the collision rectangles, the managers the
// plug-in list makes, `FlxG` and its front ends, the atlas defaults, the
// drawing sprite of FlxSpriteUtil, and the tunable class-wide defaults. The
// add-ons keep their own list (engine/addons/AddonClasses.h).

#include <span>

#include "runtime/ClassSetup.h"

std::span<const ClassSetup> engineClasses();
