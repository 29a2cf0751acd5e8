/*
 * Accepts a loop text when present and an exact match.
 */
#include "source/animateatlas/LoopMode.h"

bool LoopMode::isValid(const std::optional<std::string>& value) {
  return value && (*value == LOOP || *value == PLAY_ONCE || *value == SINGLE_FRAME);
}
