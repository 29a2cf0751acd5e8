#pragma once
// What the two Wii remote mappings share: one translation table per
// attachment and sticks chosen by the attachment. `RawIDs` is the model's
// raw-id class with its REMOTE_DPAD, LEFT_ANALOG_STICK and RIGHT_ANALOG_STICK.
// Without an attachment the remote's pad is the left stick; the nunchuck and
// the classic controller bring the analog left stick, the classic controller
// also the right one. The nunchuck's and the classic controller's tables are
// followed by the stick comparisons when raw ids are translated back, so a
// pushed stick is reported as its direction; the remote's own pad is in the
// table already.

#include <span>

#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

template <class RawIDs>
class WiiFamilyMapping : public FlxGamepadMapping {
 public:
  FlxGamepadAttachment set_attachment(FlxGamepadAttachment value) override {
    leftStick = value == FlxGamepadAttachment::NONE ? RawIDs::REMOTE_DPAD() : RawIDs::LEFT_ANALOG_STICK();
    rightStick = value == FlxGamepadAttachment::WII_CLASSIC_CONTROLLER ? RawIDs::RIGHT_ANALOG_STICK() : nullptr;
    return FlxGamepadMapping::set_attachment(value);
  }

  int32_t getID(int32_t rawID) const override {
    switch (get_attachment()) {
      case FlxGamepadAttachment::WII_NUNCHUCK:
        return getIDNunchuk(rawID);
      case FlxGamepadAttachment::WII_CLASSIC_CONTROLLER:
        return getIDClassicController(rawID);
      default:
        return getIDDefault(rawID);
    }
  }

  int32_t getRawID(int32_t id) const override {
    switch (get_attachment()) {
      case FlxGamepadAttachment::WII_NUNCHUCK:
        return getRawNunchuk(id);
      case FlxGamepadAttachment::WII_CLASSIC_CONTROLLER:
        return getRawClassicController(id);
      default:
        return getRawDefault(id);
    }
  }

  // One attachment's translation each; getID and getRawID use the current one's.
  int32_t getIDDefault(int32_t rawID) const { return idFromRows(default_, rawID, false); }
  int32_t getIDNunchuk(int32_t rawID) const { return idFromRows(nunchuk_, rawID); }
  int32_t getIDClassicController(int32_t rawID) const { return idFromRows(classic_, rawID); }
  int32_t getRawDefault(int32_t id) const { return rawFromRows(default_, id, nullptr, nullptr); }
  int32_t getRawNunchuk(int32_t id) const {
    return rawFromRows(nunchuk_, id, RawIDs::LEFT_ANALOG_STICK().get(), nullptr);
  }
  int32_t getRawClassicController(int32_t id) const {
    return rawFromRows(classic_, id, RawIDs::LEFT_ANALOG_STICK().get(), RawIDs::RIGHT_ANALOG_STICK().get());
  }

  // Makes the six translations reachable by name on a model's table.
  template <class M>
  static void bindTranslations(ClassBuilder<M>& c) {
    c.method("getIDNunchuk", &M::getIDNunchuk);
    c.method("getIDClassicController", &M::getIDClassicController);
    c.method("getIDDefault", &M::getIDDefault);
    c.method("getRawNunchuk", &M::getRawNunchuk);
    c.method("getRawClassicController", &M::getRawClassicController);
    c.method("getRawDefault", &M::getRawDefault);
  }

 protected:
  WiiFamilyMapping(std::span<const RawRow> byDefault, std::span<const RawRow> nunchuk,
                   std::span<const RawRow> classicController)
      : default_(byDefault), nunchuk_(nunchuk), classic_(classicController) {}

 private:
  std::span<const RawRow> default_, nunchuk_, classic_;
};
