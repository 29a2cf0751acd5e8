#pragma once
// The add-ons' class-level state (see runtime/ClassSetup.h): the widget
// library's scratch matrix and default skins, its section cache and text
// provider, and the transitions' class-wide defaults. Runs after the engine
// core's list (engine/EngineClasses.h).

#include <span>

#include "runtime/ClassSetup.h"

std::span<const ClassSetup> addonClasses();
