/*
 * Runs the engine mouse's own update each frame, then undoes its effect on the global position
 * while the pin holds, and lets scripts construct the class and switch the pin.
 */
#include "engine/addons/ui/FlxUIMouse.h"

#include "platform/Sprite.h"
#include "runtime/Reflect.h"

FlxUIMouse::FlxUIMouse(Ref<platform::Sprite> container) : FlxMouse(std::move(container)) {}

void FlxUIMouse::update() {
  // Saved before the base update, which may overwrite them: pinned at (40, 30), the pair returns
  // to (40, 30) whatever was read.
  const int32_t pinnedX = _globalScreenX, pinnedY = _globalScreenY;
  FlxMouse::update();
  if (!updateGlobalScreenPosition) {
    _globalScreenX = pinnedX;
    _globalScreenY = pinnedY;
    // Widgets test the world position: it must come from the pinned place,
    // not from the window's mouse.
    updatePositions();
  }
}

BT_REFLECT(FlxUIMouse, "engine.addons.ui.FlxUIMouse") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    Ref<platform::Sprite> container;
    // A missing or null argument leaves the container null; an object of another type fails the
    // cast and throws.
    if (!a.empty() && !a[0].isNull()) {
      container = Ref<platform::Sprite>(dynamic_cast<platform::Sprite*>(a[0].object()));
      if (!container) throw ArgumentError("FlxUIMouse: the cursor container must be a display sprite");
    }
    return make<FlxUIMouse>(container);
  });
  c.field("updateGlobalScreenPosition", &FlxUIMouse::updateGlobalScreenPosition);
}
