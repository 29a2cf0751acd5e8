#pragma once
// Pixel operations on platform bitmaps (32-bit ARGB, straight alpha):
// channel-weighted merging, difference images, colour replacement, spreading
// tiles apart with repeated edge pixels, and baking a brush's rotations into
// one grid image.
//
// Bitmaps these operations make are sized from their arguments; a size that
// is negative, not finite or beyond the platform's bitmap limits is refused
// (null) before anything is allocated. Absent or disposed bitmaps are never
// read or written.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/FlxMatrix.h"
#include "platform/BitmapData.h"
#include "runtime/ReflectDecl.h"

class FlxPoint;
class FlxRect;

// A list of positions, or none (absent) when positions were not asked for.
using FlxPointList = std::shared_ptr<std::vector<Ref<FlxPoint>>>;

// What `compare` found: `code` 0 when the bitmaps are alike (then `diff` is
// null), -3 for different widths, -4 for different heights, -1 when a bitmap
// is absent or disposed; otherwise `diff` holds the difference image.
struct FlxBitmapCompareResult {
  int32_t code = 0;
  Ref<platform::BitmapData> diff;
};

class FlxBitmapDataUtil {
  BT_INTERFACE(FlxBitmapDataUtil)

 public:
  FlxBitmapDataUtil() = delete;

  // The transform `generateRotations` sets up for each cell it draws.
  static FlxMatrix matrix;

  // Blends `sourceRect` of `source` into `destination` at `destPoint`, each
  // channel by its multiplier (256 takes the source, 0 keeps the
  // destination). The rectangle and the point are clipped in place.
  static void merge(platform::BitmapData* source, platform::Rectangle& sourceRect,
                    platform::BitmapData* destination, platform::Point& destPoint, int32_t redMultiplier,
                    int32_t greenMultiplier, int32_t blueMultiplier, int32_t alphaMultiplier);
  static int32_t mergeColorComponent(int32_t source, int32_t dest, int32_t multiplier);

  // The two bitmaps' difference, see FlxBitmapCompareResult.
  static FlxBitmapCompareResult compare(platform::BitmapData* bitmap1, platform::BitmapData* bitmap2);
  // value1 - value2, plus 256 when negative.
  static int32_t getDiff(int32_t value1, int32_t value2);

  // width × height × 4 bytes (0 for an absent bitmap).
  static double getMemorySize(const platform::BitmapData* bitmap);

  // Sets every pixel of exactly `color` to `newColor`, scanning rows from the
  // region's corner (the whole bitmap without a region) to the region's far
  // edges, clipped to the bitmap. Returns the positions changed when
  // `fetchPositions` (a list, possibly empty); otherwise an empty list when
  // something changed, else none.
  static FlxPointList replaceColor(platform::BitmapData* bitmap, uint32_t color, uint32_t newColor,
                                   bool fetchPositions = false, const FlxRect* region = nullptr);

  // A new bitmap holding the frames of `region` (the whole bitmap when
  // absent) spread apart by `spacing` with `border` pixels of repeated edges
  // around each. Null for an absent bitmap, a frame size of 0 or less, or a
  // result size that cannot be made.
  static Ref<platform::BitmapData> addSpacesAndBorders(platform::BitmapData* bitmap,
                                                       const FlxPoint* frameSize = nullptr,
                                                       const FlxPoint* spacing = nullptr,
                                                       const FlxPoint* border = nullptr,
                                                       const FlxRect* region = nullptr);
  // Repeats each frame's edge columns, then edge rows, into its border (within
  // the bitmap). Returns the bitmap.
  static platform::BitmapData* copyBorderPixels(platform::BitmapData* bitmap, int32_t frameWidth,
                                                int32_t frameHeight, int32_t spaceX, int32_t spaceY,
                                                int32_t borderX, int32_t borderY, int32_t horizontalFrames,
                                                int32_t verticalFrames);

  // A grid of the brush turned in `rotations` equal steps, row by row. Null
  // for an absent brush, fewer than one rotation, or a grid too large.
  static Ref<platform::BitmapData> generateRotations(platform::BitmapData* brush, int32_t rotations = 16,
                                                     bool antiAliasing = false, bool autoBuffer = false);
};
