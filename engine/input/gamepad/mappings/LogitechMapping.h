#pragma once
// The mapping of Logitech pads, whose raw ids 0 to 3 are both stick axes and face buttons (the table gives the buttons)
// (raw ids in LogitechID).

#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

class LogitechMapping : public FlxGamepadMapping {
  BT_CLASS(LogitechMapping, FlxGamepadMapping)

 public:
  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t ID) const override;
  std::optional<std::string> getInputLabel(int32_t ID) const override;
};
