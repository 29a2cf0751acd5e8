#pragma once
// The package engine.system.debug for game code: every class of the package, and the
// classes its functions hand back that the class headers only name, so that
// one include reaches everything a call into the package returns.

#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/debug/DebuggerUtil.h"
#include "engine/system/debug/FlxDebugger.h"
#include "engine/system/debug/Tooltip.h"
#include "engine/system/debug/Window.h"
#include "platform/TextField.h"
