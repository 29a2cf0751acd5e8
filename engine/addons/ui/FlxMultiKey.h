#pragma once
// A keyboard binding: the main key and the key lists tested on `FlxG.keys`.
// Codes the keyboard does not know test false and are skipped in lists.

#include "engine/addons/ui/FlxBaseMultiInput.h"

class FlxMultiKey : public FlxBaseMultiInput {
  BT_CLASS(FlxMultiKey, FlxBaseMultiInput)

 public:
  explicit FlxMultiKey(int32_t key, Codes combos = std::nullopt, Codes forbiddens = std::nullopt);

  bool checkJustPressed() const override;
  bool checkJustReleased() const override;
  bool checkPressed() const override;
  bool checkCombos(bool value) const override;
  bool checkForbiddens(bool value) const override;
};
