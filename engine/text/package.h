#pragma once
// The package engine.text for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/text/FlxText.h"
#include "engine/text/FlxTextAlign.h"
#include "engine/text/FlxTextBorderStyle.h"
#include "engine/text/FlxTextFormat.h"
