#pragma once
// Short names of the four input states, for tables of expected states in the
// input tests.

#include <cstdint>

#include "engine/input/FlxInputState.h"

inline constexpr int32_t JR = FlxInputState::JUST_RELEASED, R = FlxInputState::RELEASED,
                         P = FlxInputState::PRESSED, JP = FlxInputState::JUST_PRESSED;
