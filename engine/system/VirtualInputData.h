#pragma once
// The frame list that cuts the on-screen pad's picture into named frames,
// embedded in the program: one "name = x y width height" line per frame.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"

class VirtualInputData : public Object {
 public:
  // The embedded resource the bytes are read from.
  static std::string& resourceName();
  // The one it starts with; a constant, so no start-up order reads it unset.
  static constexpr const char* defaultResourceName = "__ASSET__:file_engine_system_VirtualInputData";

  // `length` is not used; a missing resource gives no bytes and a diagnostic.
  explicit VirtualInputData(int32_t length = 0);

  std::vector<uint8_t> bytes;
  std::string toString() const override { return std::string(bytes.begin(), bytes.end()); }
};
