#pragma once
// The package engine.system.debug.watch for game code: every class of the package.

#include "engine/system/debug/watch/Tracker.h"
#include "engine/system/debug/watch/TrackerProfile.h"
#include "engine/system/debug/watch/Watch.h"
