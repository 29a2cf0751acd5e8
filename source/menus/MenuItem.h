#pragma once
// The title picture of one week in the story menu,
// images/storymenu/<week name>.png. Each update it glides towards the slot
// of its `targetY` (0: the selected title at y 480, the others 120 pixels
// apart above and below) and, once its week is started, flashes cyan and
// white, half a flash period each.
//
// The flash period is counted in updates: a tenth of the update rate at the
// moment the title is made (6 at 60 updates a second). It is never below 1,
// whatever the step of the update that made the title.

#include <cstdint>
#include <string>

#include "engine/FlxSprite.h"

class MenuItem : public FlxSprite {
  BT_CLASS(MenuItem, FlxSprite)

 public:
  static constexpr uint32_t kFlashColor = 0xFF33FFFF;
  static constexpr double kSelectedY = 480;
  static constexpr double kSlotHeight = 120;

  MenuItem(double x, double y, const std::string& weekName = "");

  double targetY = 0;
  int32_t flashingInt = 0;
  bool isFlashing = false;
  int32_t fakeFramerate = 6;

  // Starts the flashing; nothing stops it again.
  void startFlashing();
  void update(double elapsed) override;
};
