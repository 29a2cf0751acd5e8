/*
 * Defines the three sticks of the Mayflash adapter's Wii remote and registers its raw ids by name,
 * grouped by the REMOTE, NUNCHUCK and CLASSIC prefixes. Each stick is a function-local static
 * handed out by reference, so the getter and the setter registered at the end work on the same
 * stored object. The digital directions take consecutive blocks of ids, 22 to 25, 26 to 29 and 30
 * to 33, so no direction of one stick shares an id with another.
 */
#include "engine/input/gamepad/id/MayflashWiiRemoteID.h"

#include "runtime/Reflect.h"

// Reads axes 0 and 1, the same pair as LEFT_ANALOG_STICK, but reports its directions under ids of
// its own: up is 22 here and 26 there. The separate ids are what tells a D-pad press from a stick
// movement, so they must not be merged.
Ref<FlxGamepadAnalogStick>& MayflashWiiRemoteID::REMOTE_DPAD() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1,
                                  FlxGamepadAnalogStickSettings{.up = 22,
                                                                .down = 23,
                                                                .left = 24,
                                                                .right = 25,
                                                                .threshold = 0.5,
                                                                .mode = FlxAnalogToDigitalMode::ONLY_DIGITAL});
  return stick;
}

// Built on the first call and kept from then on. Because the stored reference itself is returned,
// an assignment through it changes what later calls return, while code that copied the earlier
// reference keeps the earlier stick.
Ref<FlxGamepadAnalogStick>& MayflashWiiRemoteID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 26, .down = 27, .left = 28, .right = 29});
  return stick;
}

// Uses the second axis pair, 2 and 3, so it shares neither axes nor digital ids with the other
// sticks.
Ref<FlxGamepadAnalogStick>& MayflashWiiRemoteID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(2, 3, FlxGamepadAnalogStickSettings{.up = 30, .down = 31, .left = 32, .right = 33});
  return stick;
}

// The rows are listed by hand because `bindPadID` expects a single set of unprefixed names such as
// `A`, whereas here the same control can appear once for each prefix.
BT_REFLECT(MayflashWiiRemoteID, "engine.input.gamepad.id.MayflashWiiRemoteID") {
  c.scriptable();
  // The number rows have a getter and no setter, so their ids are registered as read-only; only
  // the sticks further down can be replaced.
  c.staticProperty("REMOTE_A", [] { return MayflashWiiRemoteID::REMOTE_A; });
  c.staticProperty("REMOTE_B", [] { return MayflashWiiRemoteID::REMOTE_B; });
  c.staticProperty("REMOTE_X", [] { return MayflashWiiRemoteID::REMOTE_X; });
  c.staticProperty("REMOTE_Y", [] { return MayflashWiiRemoteID::REMOTE_Y; });
  c.staticProperty("REMOTE_BACK", [] { return MayflashWiiRemoteID::REMOTE_BACK; });
  c.staticProperty("REMOTE_START", [] { return MayflashWiiRemoteID::REMOTE_START; });
  c.staticProperty("REMOTE_GUIDE", [] { return MayflashWiiRemoteID::REMOTE_GUIDE; });
  c.staticProperty("REMOTE_DPAD_UP", [] { return MayflashWiiRemoteID::REMOTE_DPAD_UP; });
  c.staticProperty("REMOTE_DPAD_DOWN", [] { return MayflashWiiRemoteID::REMOTE_DPAD_DOWN; });
  c.staticProperty("REMOTE_DPAD_LEFT", [] { return MayflashWiiRemoteID::REMOTE_DPAD_LEFT; });
  c.staticProperty("REMOTE_DPAD_RIGHT", [] { return MayflashWiiRemoteID::REMOTE_DPAD_RIGHT; });
  c.staticProperty("NUNCHUCK_A", [] { return MayflashWiiRemoteID::NUNCHUCK_A; });
  c.staticProperty("NUNCHUCK_B", [] { return MayflashWiiRemoteID::NUNCHUCK_B; });
  c.staticProperty("NUNCHUCK_X", [] { return MayflashWiiRemoteID::NUNCHUCK_X; });
  c.staticProperty("NUNCHUCK_Y", [] { return MayflashWiiRemoteID::NUNCHUCK_Y; });
  // This group registers a left shoulder and a left trigger without right-hand counterparts; the
  // CLASSIC group has both sides.
  c.staticProperty("NUNCHUCK_LEFT_SHOULDER", [] { return MayflashWiiRemoteID::NUNCHUCK_LEFT_SHOULDER; });
  c.staticProperty("NUNCHUCK_BACK", [] { return MayflashWiiRemoteID::NUNCHUCK_BACK; });
  c.staticProperty("NUNCHUCK_START", [] { return MayflashWiiRemoteID::NUNCHUCK_START; });
  c.staticProperty("NUNCHUCK_GUIDE", [] { return MayflashWiiRemoteID::NUNCHUCK_GUIDE; });
  c.staticProperty("NUNCHUCK_DPAD_UP", [] { return MayflashWiiRemoteID::NUNCHUCK_DPAD_UP; });
  c.staticProperty("NUNCHUCK_DPAD_DOWN", [] { return MayflashWiiRemoteID::NUNCHUCK_DPAD_DOWN; });
  c.staticProperty("NUNCHUCK_DPAD_LEFT", [] { return MayflashWiiRemoteID::NUNCHUCK_DPAD_LEFT; });
  c.staticProperty("NUNCHUCK_DPAD_RIGHT", [] { return MayflashWiiRemoteID::NUNCHUCK_DPAD_RIGHT; });
  c.staticProperty("NUNCHUCK_LEFT_TRIGGER", [] { return MayflashWiiRemoteID::NUNCHUCK_LEFT_TRIGGER; });
  // Only this group has pointer rows.
  c.staticProperty("NUNCHUCK_POINTER_X", [] { return MayflashWiiRemoteID::NUNCHUCK_POINTER_X; });
  c.staticProperty("NUNCHUCK_POINTER_Y", [] { return MayflashWiiRemoteID::NUNCHUCK_POINTER_Y; });
  c.staticProperty("CLASSIC_A", [] { return MayflashWiiRemoteID::CLASSIC_A; });
  c.staticProperty("CLASSIC_B", [] { return MayflashWiiRemoteID::CLASSIC_B; });
  c.staticProperty("CLASSIC_X", [] { return MayflashWiiRemoteID::CLASSIC_X; });
  c.staticProperty("CLASSIC_Y", [] { return MayflashWiiRemoteID::CLASSIC_Y; });
  c.staticProperty("CLASSIC_LEFT_SHOULDER", [] { return MayflashWiiRemoteID::CLASSIC_LEFT_SHOULDER; });
  c.staticProperty("CLASSIC_RIGHT_SHOULDER", [] { return MayflashWiiRemoteID::CLASSIC_RIGHT_SHOULDER; });
  c.staticProperty("CLASSIC_BACK", [] { return MayflashWiiRemoteID::CLASSIC_BACK; });
  c.staticProperty("CLASSIC_START", [] { return MayflashWiiRemoteID::CLASSIC_START; });
  c.staticProperty("CLASSIC_GUIDE", [] { return MayflashWiiRemoteID::CLASSIC_GUIDE; });
  c.staticProperty("CLASSIC_DPAD_UP", [] { return MayflashWiiRemoteID::CLASSIC_DPAD_UP; });
  c.staticProperty("CLASSIC_DPAD_DOWN", [] { return MayflashWiiRemoteID::CLASSIC_DPAD_DOWN; });
  c.staticProperty("CLASSIC_DPAD_LEFT", [] { return MayflashWiiRemoteID::CLASSIC_DPAD_LEFT; });
  c.staticProperty("CLASSIC_DPAD_RIGHT", [] { return MayflashWiiRemoteID::CLASSIC_DPAD_RIGHT; });
  c.staticProperty("CLASSIC_LEFT_TRIGGER", [] { return MayflashWiiRemoteID::CLASSIC_LEFT_TRIGGER; });
  c.staticProperty("CLASSIC_RIGHT_TRIGGER", [] { return MayflashWiiRemoteID::CLASSIC_RIGHT_TRIGGER; });
  // The setter assigns through the reference that the accessor returns. If it runs before any
  // read, the accessor first builds the default stick, which is then replaced.
  c.staticProperty(
      "REMOTE_DPAD", [] { return MayflashWiiRemoteID::REMOTE_DPAD(); },
      [](Ref<FlxGamepadAnalogStick> s) { MayflashWiiRemoteID::REMOTE_DPAD() = std::move(s); });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return MayflashWiiRemoteID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { MayflashWiiRemoteID::LEFT_ANALOG_STICK() = std::move(s); });
  c.staticProperty(
      "RIGHT_ANALOG_STICK", [] { return MayflashWiiRemoteID::RIGHT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { MayflashWiiRemoteID::RIGHT_ANALOG_STICK() = std::move(s); });
}
