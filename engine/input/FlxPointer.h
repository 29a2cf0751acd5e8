#pragma once
// The position half of every pointing input (the mouse, each touch point):
// one position on the game area, and from it the position in the main
// camera's screen space and world, converted for any other camera on request.
//
// Three spaces: the game area (game pixels, the window's scale divided out;
// what the pointer stores in `_globalScreenX/Y`), a camera's screen space
// (camera-local world units) and the world (screen space plus the camera's
// scroll). `x`, `y`, `screenX` and `screenY` are derived from the stored
// position by `updatePositions` against `FlxG.camera` as it was then, and
// truncated toward zero; they do not follow the camera until the next call.
//
// Results go into the caller's point when one is given, else into a new
// pooled point the caller owns; a missing camera is `FlxG.camera`. The
// class-wide `_cachedPoint` is scratch space shared by every pointer (main
// thread only) and never handed out.
//
// `Object` is a virtual base, shared with the input-manager interface the
// mouse also implements.

#include <cstdint>
#include <string>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxBasic;
class FlxCamera;
class FlxPoint;

class FlxPointer : public virtual Object {
  BT_CLASS(FlxPointer, Object)

 public:
  static Ref<FlxPoint> _cachedPoint;

  FlxPointer() = default;

  int32_t x = 0;
  int32_t y = 0;
  int32_t screenX = 0;
  int32_t screenY = 0;
  int32_t _globalScreenX = 0;
  int32_t _globalScreenY = 0;

  // The position in the camera's screen space, from its zoom about its
  // centre: ((zoom - initialZoom) * width / 2 + (global - camera x)) / zoom.
  Ref<FlxPoint> getScreenPosition(FlxCamera* camera = nullptr, Ref<FlxPoint> point = nullptr);
  // The same space from the camera's view offsets.
  Ref<FlxPoint> getPositionInCameraView(FlxCamera* camera = nullptr, Ref<FlxPoint> point = nullptr);
  // The screen position plus the camera's scroll.
  Ref<FlxPoint> getWorldPosition(FlxCamera* camera = nullptr, Ref<FlxPoint> point = nullptr);
  // The stored integer world position (`x`, `y`); no camera involved.
  Ref<FlxPoint> getPosition(Ref<FlxPoint> point = nullptr);
  // Whether the pointer lies over the object, or over any existing member of
  // a group (every member is tested, nested groups too). The test starts
  // from the position stored against `FlxG.camera` and hands `camera` on to
  // the object's screen-space point test. False for anything else.
  bool overlaps(FlxBasic* objectOrGroup, FlxCamera* camera = nullptr);
  // Moves the pointer to a position in the game display object's own
  // coordinates (window pixels): the window's scale is divided out, then the
  // derived positions are recomputed. The system cursor does not move. (The
  // mouse and touches store the platform's positions this way.)
  void setGlobalScreenPositionUnsafe(double newX, double newY);
  // Recomputes `screenX`, `screenY`, `x` and `y` against `FlxG.camera`.
  void updatePositions();
  // "(x: 3 | y: -4)".
  std::string toString() const override;
};
