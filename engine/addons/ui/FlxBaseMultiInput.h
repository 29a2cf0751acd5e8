#pragma once
// One binding of the widget cursor: a main input that must be activated,
// optional combination inputs of which at least one must be held with it,
// and optional forbidden inputs none of which may be held. The three kinds
// (keyboard key, gamepad button, stick direction) answer the five checks;
// this base holds the rule that combines them.
//
// A list that is absent (nullopt) is not consulted; an empty list is a list
// in which no input is held, so an empty combination list never lets the
// binding fire. Every test reads the input state of the current update step
// and the lists as they are now; nothing is stored between steps.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxBaseMultiInput : public Object, public IFlxDestroyable {
  BT_CLASS(FlxBaseMultiInput, Object)

 public:
  using Codes = std::optional<std::vector<int32_t>>;

  FlxBaseMultiInput(int32_t input = 0, Codes combos = std::nullopt, Codes forbiddens = std::nullopt);

  int32_t input = 0;
  Codes combos;
  Codes forbiddens;

  // Drops the lists.
  void destroy() override;
  // The main input alone; false here (the base is never used by itself).
  virtual bool checkJustPressed() const { return false; }
  virtual bool checkJustReleased() const { return false; }
  virtual bool checkPressed() const { return false; }
  // Whether "some combination (forbidden) input is held" equals `value`.
  virtual bool checkCombos(bool) const { return false; }
  virtual bool checkForbiddens(bool) const { return false; }

  bool justPressed() const;
  // The combinations are not consulted: they may be let go in any order.
  bool justReleased() const;
  bool pressed() const;
  // Same class, same main input, the same lists present holding the same
  // codes (in any order), and the same source (`sameSource`): a binding
  // that differs in any of them is another binding.
  bool equals(const FlxBaseMultiInput* other) const;
  bool passCombosAndForbiddens(bool combosExpected = true, bool forbiddensExpected = false) const;

 protected:
  // What a kind adds to the main input: the gamepad, the stick direction.
  // `other` is of the same class.
  virtual bool sameSource(const FlxBaseMultiInput& /*other*/) const { return true; }
};
