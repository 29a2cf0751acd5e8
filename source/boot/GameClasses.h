#pragma once
// The game's class-level state (see runtime/ClassSetup.h), set up after the
// engine core's and the add-ons' lists.

#include <span>

#include "runtime/ClassSetup.h"

std::span<const ClassSetup> gameClasses();
