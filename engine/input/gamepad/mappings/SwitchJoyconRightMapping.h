#pragma once
// The mapping of a right Joy-Con held on its own; its one stick is reported as the left stick (raw ids in
// SwitchJoyconRightID).

#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

class SwitchJoyconRightMapping : public FlxGamepadMapping {
  BT_CLASS(SwitchJoyconRightMapping, FlxGamepadMapping)

 public:
  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t ID) const override;
  std::optional<std::string> getInputLabel(int32_t ID) const override;
};
