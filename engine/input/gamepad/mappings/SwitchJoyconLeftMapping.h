#pragma once
// The mapping of a left Joy-Con held on its own; its one stick is the left stick (raw ids in SwitchJoyconLeftID).

#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

class SwitchJoyconLeftMapping : public FlxGamepadMapping {
  BT_CLASS(SwitchJoyconLeftMapping, FlxGamepadMapping)

 public:
  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t ID) const override;
  std::optional<std::string> getInputLabel(int32_t ID) const override;
};
