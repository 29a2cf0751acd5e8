#pragma once
// The mapping of Switch Pro controllers (and a pair of Joy-Cons held together) (raw ids in SwitchProID).

#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

class SwitchProMapping : public FlxGamepadMapping {
  BT_CLASS(SwitchProMapping, FlxGamepadMapping)

 public:
  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t ID) const override;
  std::optional<std::string> getInputLabel(int32_t ID) const override;
};
