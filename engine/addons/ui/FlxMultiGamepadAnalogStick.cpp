#include "engine/addons/ui/FlxMultiGamepadAnalogStick.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/lists/FlxGamepadAnalogList.h"
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"
#include "runtime/Reflect.h"

FlxMultiGamepadAnalogStick::FlxMultiGamepadAnalogStick(Ref<FlxGamepad> pad, std::optional<StickInput> record,
                                                       Codes combos_, Codes forbiddens_)
    : FlxMultiGamepad(std::move(pad), record && record->id ? *record->id : 0, std::move(combos_),
                      std::move(forbiddens_)),
      sInput(record) {}

bool FlxMultiGamepadAnalogStick::sameSource(const FlxBaseMultiInput& other) const {
  return FlxMultiGamepad::sameSource(other) && static_cast<const FlxMultiGamepadAnalogStick&>(other).sInput == sInput;
}

void FlxMultiGamepadAnalogStick::destroy() {
  FlxMultiGamepad::destroy();
  sInput.reset();
}

const FlxGamepadAnalogStick* FlxMultiGamepadAnalogStick::stick(int32_t& rawAxis) const {
  if (!gamepad || !gamepad->mapping || !sInput || !sInput->id) return nullptr;
  const int32_t id = *sInput->id;
  if (id != FlxGamepadInputID::LEFT_ANALOG_STICK && id != FlxGamepadInputID::RIGHT_ANALOG_STICK) return nullptr;
  const FlxGamepadAnalogStick* s = gamepad->mapping->getAnalogStick(id);
  if (s) rawAxis = sInput->axis == XY::X ? s->x : s->y;
  return s;
}

bool FlxMultiGamepadAnalogStick::beyondDeadZone() const {
  int32_t raw = 0;
  if (!stick(raw)) return false;
  const double dz = gamepad->get_deadZone();
  const int32_t id = *sInput->id;
  const double value = sInput->axis == XY::X ? gamepad->getXAxis(id) : gamepad->getYAxis(id);
  return sInput->positive.value_or(false) ? value > dz : value < -dz;
}

bool FlxMultiGamepadAnalogStick::checkPressed() const { return beyondDeadZone(); }

bool FlxMultiGamepadAnalogStick::checkJustPressed() const {
  int32_t raw = 0;
  if (!stick(raw) || !gamepad->analog) return false;
  return gamepad->analog->justMoved->checkRaw(raw, FlxInputState::JUST_PRESSED) && beyondDeadZone();
}

bool FlxMultiGamepadAnalogStick::checkJustReleased() const {
  int32_t raw = 0;
  if (!stick(raw) || !gamepad->analog) return false;
  return gamepad->analog->justReleased->checkRaw(raw, FlxInputState::JUST_RELEASED);
}

std::optional<FlxMultiGamepadAnalogStick::StickInput> FlxMultiGamepadAnalogStick::getStickInput(
    std::string_view name) {
  std::string lower(name);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  struct Row {
    std::string_view name;
    int32_t id;
    XY axis;
    bool positive;
  };
  constexpr int32_t L = FlxGamepadInputID::LEFT_ANALOG_STICK, R = FlxGamepadInputID::RIGHT_ANALOG_STICK;
  static constexpr std::array<Row, 8> rows{{
      {"left_analog_stick_x_minus", L, XY::X, false},
      {"left_analog_stick_x_plus", L, XY::X, true},
      {"left_analog_stick_y_minus", L, XY::Y, false},
      {"left_analog_stick_y_plus", L, XY::Y, true},
      {"right_analog_stick_x_minus", R, XY::X, false},
      {"right_analog_stick_x_plus", R, XY::X, true},
      {"right_analog_stick_y_minus", R, XY::Y, false},
      {"right_analog_stick_y_plus", R, XY::Y, true},
  }};
  for (const Row& r : rows)
    if (r.name == lower) return StickInput{r.id, r.axis, r.positive};
  return std::nullopt;
}

namespace {
// A stick record from a script value: a record (or object) read by field
// name; null gives none.
std::optional<FlxMultiGamepadAnalogStick::StickInput> stickFrom(const Dynamic& d) {
  if (d.isNull()) return std::nullopt;
  FlxMultiGamepadAnalogStick::StickInput s;
  const Dynamic id = Reflect::field(d, "id");
  if (id.isInt()) s.id = id.asInt();
  const Dynamic axis = Reflect::field(d, "axis");
  XY xy{};
  if (DynTraits<XY>::from(axis, xy) && !axis.isNull()) s.axis = xy;
  const Dynamic positive = Reflect::field(d, "positive");
  if (positive.isBool()) s.positive = positive.asBool();
  return s;
}

Dynamic stickTo(const std::optional<FlxMultiGamepadAnalogStick::StickInput>& s) {
  if (!s) return Dynamic();
  return Dynamic::record({{"id", s->id ? Dynamic(*s->id) : Dynamic()},
                          {"axis", s->axis ? toDynamic(*s->axis) : Dynamic()},
                          {"positive", s->positive ? Dynamic(*s->positive) : Dynamic()}});
}
}  // namespace

BT_REFLECT(FlxMultiGamepadAnalogStick, "engine.addons.ui.FlxMultiGamepadAnalogStick") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    Ref<FlxGamepad> pad;
    if (!a.empty() && !a[0].isNull()) {
      pad = Ref<FlxGamepad>(dynamic_cast<FlxGamepad*>(a[0].object()));
      if (!pad) throw ArgumentError("FlxMultiGamepadAnalogStick: the first argument must be a gamepad");
    }
    FlxBaseMultiInput::Codes combos, forbiddens;
    if (a.size() > 2 && !DynTraits<FlxBaseMultiInput::Codes>::from(a[2], combos))
      throw ArgumentError("FlxMultiGamepadAnalogStick: combinations must be a list of integers");
    if (a.size() > 3 && !DynTraits<FlxBaseMultiInput::Codes>::from(a[3], forbiddens))
      throw ArgumentError("FlxMultiGamepadAnalogStick: forbidden inputs must be a list of integers");
    return make<FlxMultiGamepadAnalogStick>(pad, a.size() > 1 ? stickFrom(a[1]) : std::nullopt, combos,
                                            forbiddens);
  });
  c.property(
      "sInput", [](FlxMultiGamepadAnalogStick& s) { return stickTo(s.sInput); },
      [](FlxMultiGamepadAnalogStick& s, const Dynamic& v) {
        s.sInput = stickFrom(v);
        return stickTo(s.sInput);
      });
  c.staticMethod("getStickInput", [](Args a) -> Dynamic {
    if (a.empty() || !a[0].isString()) return Dynamic();
    return stickTo(FlxMultiGamepadAnalogStick::getStickInput(a[0].asString()));
  });
}
