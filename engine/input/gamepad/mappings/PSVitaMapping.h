#pragma once
// The mapping of PlayStation Vita controls, whose stick y axes report inverted (raw ids in PSVitaID).

#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

class PSVitaMapping : public FlxGamepadMapping {
  BT_CLASS(PSVitaMapping, FlxGamepadMapping)

 public:
  void initValues() override;
  int32_t getID(int32_t rawID) const override;
  int32_t getRawID(int32_t ID) const override;
  bool isAxisFlipped(int32_t axisID) const override;
  std::optional<std::string> getInputLabel(int32_t ID) const override;
};
