/*
 * Builds an analog stick from two axis ids and optional settings, and exposes it to reflection.
 * Script construction first turns a loose record into the typed settings struct, then runs the
 * same constructor as native code, so the defaults live in one place, the member initializers.
 */
#include "engine/input/gamepad/FlxGamepadAnalogStick.h"

#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Reflect.h"

FlxGamepadAnalogStick::FlxGamepadAnalogStick(int32_t x, int32_t y, const FlxGamepadAnalogStickSettings& settings)
    : x(x), y(y) {
  // Only members that were given overwrite an initializer: settings holding just up = 21 yield
  // rawUp 21, the other directions -1 and threshold 0.5.
  if (settings.mode) mode = *settings.mode;
  if (settings.up) rawUp = *settings.up;
  if (settings.down) rawDown = *settings.down;
  if (settings.left) rawLeft = *settings.left;
  if (settings.right) rawRight = *settings.right;
  if (settings.threshold) digitalThreshold = *settings.threshold;
}

std::string FlxGamepadAnalogStick::toString() const {
  return FlxStringUtil::getDebugString(
      {LabelValuePair::weak("x", x), LabelValuePair::weak("y", y), LabelValuePair::weak("rawUp", rawUp),
       LabelValuePair::weak("rawDown", rawDown), LabelValuePair::weak("rawLeft", rawLeft),
       LabelValuePair::weak("rawRight", rawRight), LabelValuePair::weak("digitalThreshold", digitalThreshold),
       LabelValuePair::weak("mode", toDynamic(mode))});
}

namespace {
// Writes `out` only after a successful conversion, so an absent setting stays empty and the
// constructor can tell it from a given one. The error names the field, the expected type and the
// type found.
template <class T>
void readSetting(const Dynamic& record, const char* name, std::optional<T>& out) {
  Dynamic v = Reflect::field(record, name);
  if (v.isNull()) return;
  T value{};
  if (!DynTraits<T>::from(v, value))
    throw Error(std::string("FlxGamepadAnalogStick settings: ") + name + " expected " +
                std::string(detail::TypeNameOf<T>::get()) + ", got " + Reflect::valueTypeName(v));
  out = value;
}

// A settings record from script: fields absent or null keep the defaults;
// a field of the wrong type is refused.
FlxGamepadAnalogStickSettings settingsFrom(const Dynamic& record) {
  FlxGamepadAnalogStickSettings s;
  if (record.isNull()) return s;
  readSetting(record, "up", s.up);
  readSetting(record, "down", s.down);
  readSetting(record, "left", s.left);
  readSetting(record, "right", s.right);
  readSetting(record, "threshold", s.threshold);
  readSetting(record, "mode", s.mode);
  return s;
}
}  // namespace

BT_REFLECT(FlxGamepadAnalogStick, "engine.input.gamepad.FlxGamepadAnalogStick") {
  c.scriptable();
  c.factory([](Args a) {
    // Missing axis arguments become 0; a missing third argument becomes a null record, which gives
    // empty settings.
    return make<FlxGamepadAnalogStick>(argOr(a, 0, 0), argOr(a, 1, 0), settingsFrom(a.size() > 2 ? a[2] : Dynamic()));
  });
  c.field("x", &FlxGamepadAnalogStick::x);
  c.field("y", &FlxGamepadAnalogStick::y);
  c.field("rawUp", &FlxGamepadAnalogStick::rawUp);
  c.field("rawDown", &FlxGamepadAnalogStick::rawDown);
  c.field("rawLeft", &FlxGamepadAnalogStick::rawLeft);
  c.field("rawRight", &FlxGamepadAnalogStick::rawRight);
  c.field("digitalThreshold", &FlxGamepadAnalogStick::digitalThreshold);
  c.field("mode", &FlxGamepadAnalogStick::mode);
  c.method("toString", &FlxGamepadAnalogStick::toString);
}
