#pragma once
// One rectangle of a cached graphic's bitmap and how its pixels become an
// upright image of a logical size: trim offset, quarter turn and mirroring.
//
// Spaces: `frame` is in bitmap space (pixels of the parent's bitmap); the
// frame space is the upright image `sourceSize` wide and high, in which the
// stored pixels sit at `offset`, covering frame.width × frame.height, or
// frame.height × frame.width when turned.
//
// Frames keep their placement matrices precomputed (`cacheFrameMatrix`), so
// drawing only copies six numbers; whatever changes `frame`, `offset` or
// `angle` afterwards calls `cacheFrameMatrix` again. A destroyed frame (or
// one whose graphic was destroyed) paints nothing and never reads pixels.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/FlxMatrix.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxGraphic;
class FlxPoint;
class FlxRect;
namespace platform {
class BitmapData;
}

enum class FlxFrameType : int32_t { REGULAR = 0, EMPTY = 2 };

// How a frame's pixels are stored (degrees).
enum class FlxFrameAngle : int32_t { ANGLE_0 = 0, ANGLE_90 = 90, ANGLE_NEG_90 = -90 };

class FlxFrame : public Object, public IFlxDestroyable {
  BT_CLASS(FlxFrame, Object)
  friend class FlxFramesCollection;

 public:
  explicit FlxFrame(Ref<FlxGraphic> parent, FlxFrameAngle angle = FlxFrameAngle::ANGLE_0,
                    bool flipX = false, bool flipY = false);
  ~FlxFrame() override;

  // Scratch objects of painting and bounding boxes.
  platform::Point point1;  // the destination when a paint call gets none
  platform::Point point2;
  platform::Rectangle rect;  // also the result of getDrawFrameRect
  FlxMatrix matrix;

  std::optional<std::string> name;
  const Ref<FlxRect>& get_frame() const { return frame_; }
  Ref<FlxRect> uv;  // left, top, right, bottom edges over the bitmap size
  Ref<FlxGraphic> parent;
  FlxFrameAngle angle = FlxFrameAngle::ANGLE_0;
  bool flipX = false;
  bool flipY = false;
  Ref<FlxPoint> sourceSize;
  Ref<FlxPoint> offset;
  FlxFrameType type = FlxFrameType::REGULAR;
  std::array<double, 6> tileMatrix{};
  bool hasTileMatrix = false;
  std::array<double, 6> blitMatrix{};

  // Stores the rectangle; a rectangle first recomputes `uv` from the parent's size.
  Ref<FlxRect> set_frame(Ref<FlxRect> value);

  // Bitmap space -> frame space (without the bitmap position when asked).
  FlxMatrix& prepareBlitMatrix(FlxMatrix& m, bool useFrameRect = true) const;
  void cacheFrameMatrix();
  FlxMatrix& fillBlitMatrix(FlxMatrix& m) const;
  // Appends a turn by `rotation` degrees and mirrorings about the source size.
  FlxMatrix& rotateAndFlip(FlxMatrix& m, FlxFrameAngle rotation = FlxFrameAngle::ANGLE_0,
                           bool flipX = false, bool flipY = false) const;
  // The drawing matrix of the tile path (identity when blitting).
  FlxMatrix& prepareMatrix(FlxMatrix& m, FlxFrameAngle rotation = FlxFrameAngle::ANGLE_0,
                           bool flipX = false, bool flipY = false) const;
  // `blitMatrix` followed by `rotateAndFlip` with exactly these arguments.
  FlxMatrix& prepareTransformedBlitMatrix(FlxMatrix& m, FlxFrameAngle rotation = FlxFrameAngle::ANGLE_0,
                                          bool flipX = false, bool flipY = false) const;

  // A bitmap ready to paint this frame into: `bitmap` (cleared at `point`
  // unless merging), or a new transparent one of the source size (swapped
  // when turned). Null when that size is not a bitmap size.
  Ref<platform::BitmapData> checkInputBitmap(Ref<platform::BitmapData> bitmap = nullptr,
                                             const platform::Point* point = nullptr,
                                             FlxFrameAngle rotation = FlxFrameAngle::ANGLE_0,
                                             bool mergeAlpha = false, bool disposeIfNotEqual = false);
  // Draws the upright frame into the bitmap at the point.
  Ref<platform::BitmapData> paint(Ref<platform::BitmapData> bitmap = nullptr, const platform::Point* point = nullptr,
                                  bool mergeAlpha = false, bool disposeIfNotEqual = false);
  // The same with an extra turn and mirrorings.
  Ref<platform::BitmapData> paintRotatedAndFlipped(Ref<platform::BitmapData> bitmap = nullptr,
                                                   const platform::Point* point = nullptr,
                                                   FlxFrameAngle rotation = FlxFrameAngle::ANGLE_0,
                                                   bool flipX = false, bool flipY = false, bool mergeAlpha = false,
                                                   bool disposeIfNotEqual = false);
  // Bounding box of `frame` under the matrix (the scratch `rect`).
  const platform::Rectangle& getDrawFrameRect(const platform::Matrix& m);

  // The part of this frame inside `rect` (frame space), keeping the source
  // size; written into `result` when given. `rect` is left as it was.
  Ref<FlxFrame> clipTo(const Ref<FlxRect>& rect, Ref<FlxFrame> result = nullptr);
  // The same as a frame whose source size is the rectangle's size (unnamed).
  Ref<FlxFrame> subFrameTo(const Ref<FlxRect>& rect, Ref<FlxFrame> result = nullptr);
  // `subFrameTo` of the source size shrunk by `border` on every side, named as this one.
  Ref<FlxFrame> setBorderTo(const Ref<FlxPoint>& border, Ref<FlxFrame> result = nullptr);
  // A full copy, into `result` when given.
  Ref<FlxFrame> copyTo(Ref<FlxFrame> result = nullptr);

  bool isDestroyed() const { return destroyed_; }
  void destroy() override;
  // "(name: idle0001)".
  std::string toString() const override;

  // Orders frames by the number in their names, between `prefixLength`
  // characters and the last `postfixLength` ones (stable).
  static void sort(std::vector<Ref<FlxFrame>>& frames, int32_t prefixLength, int32_t postfixLength);
  static int32_t sortByName(const FlxFrame& frame1, const FlxFrame& frame2, int32_t prefixLength,
                            int32_t postfixLength);

 private:
  void takeParentOf(FlxFrame& source);
  // The part of this frame inside `r` moved by (-shiftX, -shiftY), mapped
  // back to bitmap space into `result` (EMPTY when nothing is left).
  bool cutInto(FlxRect& r, double shiftX, double shiftY, FlxFrame& result, double offsetX, double offsetY);
  // Draws the parent's bitmap into `target` through `m`, clipped to the
  // frame's image under `m`.
  void drawParentInto(platform::BitmapData& target, const platform::Matrix& m);

  int32_t holders_ = 0;  // collections holding this frame
  bool destroyed_ = false;

 private:
  // Written by set_frame, which also works out the texture coordinates and
  // the frame matrix, by the class's own code and by the plain by-name store.
  Ref<FlxRect> frame_;
};
