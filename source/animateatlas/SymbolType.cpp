/*
 * Accepts a symbol type when present and an exact match.
 */
#include "source/animateatlas/SymbolType.h"

bool SymbolType::isValid(const std::optional<std::string>& value) {
  return value && (*value == GRAPHIC || *value == MOVIE_CLIP || *value == BUTTON);
}
