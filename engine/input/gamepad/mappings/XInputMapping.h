#pragma once
// The mapping of Xbox-style pads laid out as the platform's standard controller, also used for every device of unknown
// model (raw ids in XInputID).

#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

class XInputMapping : public FlxGamepadMapping {
  BT_CLASS(XInputMapping, FlxGamepadMapping)

 public:
  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t ID) const override;
};
