#pragma once
// The mapping of MFi pads (raw ids in MFiID).

#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

class MFiMapping : public FlxGamepadMapping {
  BT_CLASS(MFiMapping, FlxGamepadMapping)

 public:
  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t ID) const override;
};
