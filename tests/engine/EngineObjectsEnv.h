#pragma once
// Class initialisation for tests of engine objects, groups and states.

#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxRect.h"

inline void initEngineObjects() {
  FlxBasePoint::initClass();
  FlxRect::initClass();
  FlxObject::initClass();
  FlxG::initClass();
}
