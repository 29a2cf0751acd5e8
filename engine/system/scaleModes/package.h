#pragma once
// The package engine.system.scaleModes for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/system/scaleModes/BaseScaleMode.h"
#include "engine/system/scaleModes/RatioScaleMode.h"
