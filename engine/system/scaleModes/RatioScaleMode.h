#pragma once
// The default scale mode: keeps the game's aspect ratio and either fits the
// whole game area inside the window (bars on two sides) or, with
// `fillScreen`, covers the whole window.

#include "engine/system/scaleModes/BaseScaleMode.h"

class RatioScaleMode : public BaseScaleMode {
  BT_CLASS(RatioScaleMode, BaseScaleMode)
 public:
  explicit RatioScaleMode(bool fillScreen = false);

  bool fillScreen = false;

  void updateGameSize(int32_t width, int32_t height) override;
};
