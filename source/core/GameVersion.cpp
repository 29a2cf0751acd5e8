/*
 * Defines the one shared version text, which starts as the built version.
 */
#include "source/core/GameVersion.h"

std::string GameVersion::engineText = GameVersion::kBuilt;
