#pragma once
// Collision helpers beside the box overlap tests of objects: a pixel-exact
// overlap test of two sprites, a pixel test of one point against a sprite,
// four walls around a camera, and where a segment enters or leaves a
// rectangle.
//
// `pixelPerfectCheck` compares the two sprites' current frames where their
// screen boxes overlap; rotated or scaled sprites are first drawn into
// scratch canvases borrowed from the bitmap pool (always given back). It
// reuses the class's scratch rectangles and matrices, so calls must not
// overlap (main thread only). A sprite without frame pixels collides with
// nothing.

#include <cstdint>
#include <vector>

#include "engine/math/FlxMatrix.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxCamera;
class FlxPoint;
class FlxRect;
class FlxSprite;
class FlxTileblock;
template <class T>
class FlxTypedGroup;

class FlxCollision {
  BT_INTERFACE(FlxCollision)

 public:
  FlxCollision() = delete;

  // Scratch shared by every `pixelPerfectCheck`.
  static FlxMatrix matrixA;
  static FlxMatrix matrixB;
  static FlxMatrix testMatrix;
  static Ref<FlxRect> boundsA;
  static Ref<FlxRect> boundsB;
  static Ref<FlxRect> intersect;
  static platform::Rectangle flashRect;

  // Makes the scratch rectangles (once; later calls keep them).
  static void initClass();

  // True when some pixel of both sprites' frames, at the same screen
  // position on the camera (`FlxG.camera` when none), has alpha >=
  // alphaTolerance in both.
  static bool pixelPerfectCheck(FlxSprite* contact, FlxSprite* target, int32_t alphaTolerance = 1,
                                FlxCamera* camera = nullptr);
  // True when the target's frame pixel under the point has alpha >=
  // alphaTolerance (times the sprite's alpha on the tile path).
  static bool pixelPerfectPointCheck(int32_t pointX, int32_t pointY, FlxSprite* target,
                                     int32_t alphaTolerance = 1);
  // Four tile blocks (left, right, top, bottom) around the camera's view,
  // outside it or inside its edges; with adjustWorldBounds the world bounds
  // become what the walls enclose. A wall side that would be negative (a
  // thickness beyond half the view, or below 0) is 0.
  static Ref<FlxTypedGroup<FlxTileblock>> createCameraWall(FlxCamera* camera, bool placeOutside = true,
                                                           int32_t thickness = 0,
                                                           bool adjustWorldBounds = false);
  // Where the segment start -> end first meets the rectangle (edges
  // included), written into `result` (a pooled point when none); none when
  // it misses. Weak arguments are given back in every outcome.
  static Ref<FlxPoint> calcRectEntry(const Ref<FlxRect>& rect, const Ref<FlxPoint>& start,
                                     const Ref<FlxPoint>& end, Ref<FlxPoint> result = nullptr);
  // Where the segment leaves the rectangle: the entry of end -> start.
  static Ref<FlxPoint> calcRectExit(const Ref<FlxRect>& rect, const Ref<FlxPoint>& start,
                                    const Ref<FlxPoint>& end, Ref<FlxPoint> result = nullptr);
};
