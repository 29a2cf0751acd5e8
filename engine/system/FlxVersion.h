#pragma once
// The engine's version record (`FlxG::VERSION`): major, minor and patch,
// and the source revision it was built from (empty in this build).

#include <cstdint>
#include <string>

struct FlxVersion {
  // The engine's name, as its version text and its start-up splash show it.
  static constexpr const char* ENGINE_NAME = "Brindlecast Engine";

  int32_t major = 0;
  int32_t minor = 0;
  int32_t patch = 0;
  static std::string sha;  // empty in this build

  FlxVersion() = default;
  FlxVersion(int32_t ma, int32_t mi, int32_t pa) : major(ma), minor(mi), patch(pa) {}
  // "<engine name> 5.1.0", followed by "@" and 7 characters of `sha` when set.
  std::string toString() const;
};
