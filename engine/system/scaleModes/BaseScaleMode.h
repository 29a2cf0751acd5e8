#pragma once
// How the fixed-size game area is fitted into a window of any size. The
// base mode stretches the game to the window; subclasses replace
// `updateGameSize`.

#include <cstdint>

#include "engine/math/FlxPoint.h"
#include "engine/util/FlxHorizontalAlign.h"
#include "engine/util/FlxVerticalAlign.h"
#include "runtime/ReflectDecl.h"

class BaseScaleMode : public Object {
  BT_CLASS(BaseScaleMode, Object)
 public:
  // Places the game's display at the offset (set by the game object's
  // start-up; null while there is no game display).
  static void (*moveGame)(double x, double y);

  BaseScaleMode();

  Ref<FlxPoint> deviceSize;
  Ref<FlxPoint> gameSize;
  Ref<FlxPoint> scale;
  Ref<FlxPoint> offset;
  FlxHorizontalAlign get_horizontalAlign() const { return horizontalAlign_; }
  FlxVerticalAlign get_verticalAlign() const { return verticalAlign_; }

  // Store the alignment and move the game at once (the scale stays).
  FlxHorizontalAlign set_horizontalAlign(FlxHorizontalAlign value);
  FlxVerticalAlign set_verticalAlign(FlxVerticalAlign value);

  // Measures a window of this size: game size back to the initial size,
  // `updateGameSize`, then device size, scale, offset and the game's position.
  void onMeasure(int32_t width, int32_t height);
  virtual void updateGameSize(int32_t width, int32_t height);

 protected:
  void updateDeviceSize(int32_t width, int32_t height);
  void updateScaleOffset();
  void updateOffsetX();
  void updateOffsetY();
  // Places the game's display at `offset` when there is a game.
  void updateGamePosition();

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter, which also places the game again.
  FlxHorizontalAlign horizontalAlign_ = FlxHorizontalAlign::CENTER;
  FlxVerticalAlign verticalAlign_ = FlxVerticalAlign::CENTER;
};
