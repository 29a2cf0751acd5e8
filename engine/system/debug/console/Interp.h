#pragma once
// The console's interpreter: fields are read through their getters and
// written through their setters, as properties, and it can list every
// variable name it knows. It reaches any field of whatever it is given by
// name, so it is never handed to scripts or content.

#include <string>
#include <vector>

#include "engine/system/debug/console/ScriptInterp.h"

class Interp : public ScriptInterp {
 public:
  // Most values `toArray` takes from one iterator.
  static constexpr int32_t MAX_ITERATION = 1 << 16;

  // The local names, then the global names, each in the order they came.
  std::vector<std::string> getGlobals() const;
  // The values of an iterator (an object with `hasNext` and `next` by name)
  // until `hasNext` answers false or null, at most MAX_ITERATION of them.
  std::vector<Dynamic> toArray(const Dynamic& iterator) const;

  Dynamic get(const Dynamic& object, const std::string& field) override;
  Dynamic set(const Dynamic& object, const std::string& field, const Dynamic& value) override;
};
