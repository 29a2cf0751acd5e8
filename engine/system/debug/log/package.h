#pragma once
// The package engine.system.debug.log for game code: every class of the package.

#include "engine/system/debug/log/LogStyle.h"
