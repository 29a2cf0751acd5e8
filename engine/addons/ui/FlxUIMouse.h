#pragma once
// The engine mouse with a pin: while `updateGlobalScreenPosition` is false
// the per-frame update keeps the global screen position where whoever
// pinned it put it (the widget cursor, which places the pointer itself),
// while the buttons and the wheel are still read from the platform, and the
// world and screen positions are derived from the pinned place (widgets
// test those, so a press lands on what lies under the pinned pointer).

#include "engine/input/mouse/FlxMouse.h"

class FlxUIMouse : public FlxMouse {
  BT_CLASS(FlxUIMouse, FlxMouse)

 public:
  explicit FlxUIMouse(Ref<platform::Sprite> cursorContainer);

  bool updateGlobalScreenPosition = true;

  void update() override;
};
