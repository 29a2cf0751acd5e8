#pragma once
// A plain description of one connected device, for callers of the engine
// (nothing in the engine makes one).

#include <cstdint>
#include <string>
#include <utility>

#include "engine/input/actions/FlxInputDevice.h"

struct FlxInputDeviceObject {
  FlxInputDevice device;
  int32_t id;
  std::string model;

  FlxInputDeviceObject(FlxInputDevice device, int32_t id, std::string model = "")
      : device(device), id(id), model(std::move(model)) {}

  // "{device:GAMEPAD,id:0,model:XINPUT}".
  std::string toString() const {
    return "{device:" + ::toString(device) + ",id:" + std::to_string(id) + ",model:" + model + "}";
  }
};
