#pragma once
// The short text shown for a key binding slot: a few keys by abbreviation
// or symbol ("BckSpc", "#1", ";"), every other named key by its name with
// only the first letter upper case ("Escape"), an empty slot (-1) and any
// code without a name as "---".

#include <cstdint>
#include <string>

#include "runtime/ReflectDecl.h"

class InputFormatter : public Object {
  BT_CLASS(InputFormatter, Object)

 public:
  static std::string getKeyName(int32_t key);
};
