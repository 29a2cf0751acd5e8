#pragma once
// The package engine.system.debug.interaction for game code: every class of the package.

#include "engine/system/debug/interaction/Interaction.h"
