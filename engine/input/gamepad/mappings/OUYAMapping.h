#pragma once
// The mapping of OUYA pads (raw ids in OUYAID).

#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

class OUYAMapping : public FlxGamepadMapping {
  BT_CLASS(OUYAMapping, FlxGamepadMapping)

 public:
  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t ID) const override;
  std::optional<std::string> getInputLabel(int32_t ID) const override;
};
