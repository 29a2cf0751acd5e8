#pragma once
// The package engine.system.debug.interaction.tools for game code: every class of the package.

#include "engine/system/debug/interaction/tools/Eraser.h"
#include "engine/system/debug/interaction/tools/Mover.h"
#include "engine/system/debug/interaction/tools/Pointer.h"
#include "engine/system/debug/interaction/tools/Tool.h"
#include "engine/system/debug/interaction/tools/Transform.h"
