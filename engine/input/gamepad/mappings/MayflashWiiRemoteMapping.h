#pragma once
// The mapping of Wii remotes reached through a Mayflash adapter; the tables and the
// sticks follow the attachment. Each analog stick has direction raw ids of
// its own, so the right stick is never reported as the left one.

#include "engine/input/gamepad/id/MayflashWiiRemoteID.h"
#include "engine/input/gamepad/mappings/WiiFamilyMapping.h"

class MayflashWiiRemoteMapping : public WiiFamilyMapping<MayflashWiiRemoteID> {
  BT_CLASS(MayflashWiiRemoteMapping, FlxGamepadMapping)

 public:
  MayflashWiiRemoteMapping();
  void initValues() override;
  std::optional<std::string> getInputLabel(int32_t ID) const override;
};
