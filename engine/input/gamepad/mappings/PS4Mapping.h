#pragma once
// The mapping of PlayStation 4 pads (raw ids in PS4ID).

#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

class PS4Mapping : public FlxGamepadMapping {
  BT_CLASS(PS4Mapping, FlxGamepadMapping)

 public:
  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t ID) const override;
  std::optional<std::string> getInputLabel(int32_t ID) const override;
};
