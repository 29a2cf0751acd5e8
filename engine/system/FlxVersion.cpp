/*
 * Builds the version text; a `sha` shorter than 7 characters is appended whole, since `substr`
 * stops at the end.
 */
#include "engine/system/FlxVersion.h"

std::string FlxVersion::sha;

std::string FlxVersion::toString() const {
  std::string s = std::string(ENGINE_NAME) + " " + std::to_string(major) + "." + std::to_string(minor) + "." +
                  std::to_string(patch);
  if (!sha.empty()) s += "@" + sha.substr(0, 7);
  return s;
}
