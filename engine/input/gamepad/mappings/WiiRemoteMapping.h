#pragma once
// The mapping of Wii remotes; the tables, the sticks, the motion axes and the labels follow
// the attachment (the remote's pad is its left stick without one).

#include "engine/input/gamepad/id/WiiRemoteID.h"
#include "engine/input/gamepad/mappings/WiiFamilyMapping.h"

class WiiRemoteMapping : public WiiFamilyMapping<WiiRemoteID> {
  BT_CLASS(WiiRemoteMapping, FlxGamepadMapping)

 public:
  WiiRemoteMapping();
  void initValues() override;
  std::optional<std::string> getInputLabel(int32_t ID) const override;
  bool isAxisFlipped(int32_t axisID) const override;
  bool isAxisForMotion(int32_t axisID) const override;

  // The Wii labels: minus, plus and home for BACK, START and GUIDE under
  // every attachment, else the attachment's own table; none when not listed.
  static std::optional<std::string> getWiiInputLabel(int32_t ID, FlxGamepadAttachment attachment);
  static std::optional<std::string> getLabelNunchuk(int32_t ID);
  static std::optional<std::string> getLabelClassicController(int32_t ID);
  static std::optional<std::string> getLabelDefault(int32_t ID);
};
