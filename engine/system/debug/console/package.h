#pragma once
// The package engine.system.debug.console for game code: every class of the package.

#include "engine/system/debug/console/ConsoleUtil.h"
#include "engine/system/debug/console/Interp.h"
#include "engine/system/debug/console/ScriptExpr.h"
#include "engine/system/debug/console/ScriptInterp.h"
#include "engine/system/debug/console/ScriptParser.h"
