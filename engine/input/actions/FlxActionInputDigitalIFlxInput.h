#pragma once
// Any object with the `IFlxInput` answers (a key's or button's `FlxInput`, a
// widget's press state) as an action input, read when checked. The input
// holds the object while it is alive; destroyed, or made without one, it is
// never triggered.

#include <type_traits>

#include "engine/input/IFlxInput.h"
#include "engine/input/actions/FlxActionInputDigital.h"
#include "runtime/Object.h"

class FlxActionInputDigitalIFlxInput : public FlxActionInputDigital {
 public:
  // The wrapped object's answers (null: none).
  IFlxInput* input = nullptr;

  // `holder` keeps the object that `input` is a view of.
  FlxActionInputDigitalIFlxInput(Ref<Object> holder, IFlxInput* input, int32_t trigger);
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T> && std::is_base_of_v<IFlxInput, T>>>
  FlxActionInputDigitalIFlxInput(const Ref<T>& input, int32_t trigger)
      : FlxActionInputDigitalIFlxInput(Ref<Object>(input), input.get(), trigger) {}

  // Marks the input destroyed and lets the object go.
  void destroy() override;
  bool check(FlxAction* action) override;

 private:
  Ref<Object> _holder;
};
