#pragma once
// One analog stick of a gamepad model: the raw axes that carry it, the raw
// ids that stand for its four digital directions (-1: none), the deflection
// past which a direction counts as pushed, and whether it presses those
// direction buttons at all. Each model's sticks are built once, on first
// use, and shared by every mapping of that model.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/gamepad/FlxAnalogToDigitalMode.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

// The optional settings of a new stick; members left empty keep the defaults.
struct FlxGamepadAnalogStickSettings {
  std::optional<int32_t> up = {};
  std::optional<int32_t> down = {};
  std::optional<int32_t> left = {};
  std::optional<int32_t> right = {};
  std::optional<double> threshold = {};
  std::optional<FlxAnalogToDigitalMode> mode = {};
};

class FlxGamepadAnalogStick : public Object {
  BT_CLASS(FlxGamepadAnalogStick, Object)

 public:
  FlxGamepadAnalogStick(int32_t x, int32_t y, const FlxGamepadAnalogStickSettings& settings = {});

  int32_t x = 0;
  int32_t y = 0;
  int32_t rawUp = -1;
  int32_t rawDown = -1;
  int32_t rawLeft = -1;
  int32_t rawRight = -1;
  double digitalThreshold = 0.5;
  FlxAnalogToDigitalMode mode = FlxAnalogToDigitalMode::BOTH;

  std::string toString() const override;
};
