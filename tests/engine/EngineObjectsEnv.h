#pragma once
// Class initialisation for tests of engine objects, groups and states: the
// engine's and the add-ons' class lists, as the program runs them.

#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/addons/AddonClasses.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxRect.h"

inline void initEngineObjects() {
  initClasses(engineClasses());
  initClasses(addonClasses());
}
