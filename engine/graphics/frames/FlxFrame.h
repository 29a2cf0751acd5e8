#pragma once
// One rectangle of a cached graphic's bitmap and how its pixels become an
// upright image of a logical size: trim offset, quarter turn and mirroring.
// Frames keep their placement matrices precomputed, so drawing only copies
// six numbers.
//
// Painting into bitmaps and the tile and atlas cuts build on this class.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/FlxMatrix.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxGraphic;
class FlxPoint;
class FlxRect;

enum class FlxFrameType : int32_t { REGULAR = 0, EMPTY = 2 };

// How a frame's pixels are stored (degrees).
enum class FlxFrameAngle : int32_t { ANGLE_0 = 0, ANGLE_90 = 90, ANGLE_NEG_90 = -90 };

class FlxFrame : public Object, public IFlxDestroyable {
  BT_CLASS(FlxFrame, Object)

 public:
  explicit FlxFrame(Ref<FlxGraphic> parent, FlxFrameAngle angle = FlxFrameAngle::ANGLE_0,
                    bool flipX = false, bool flipY = false);
  ~FlxFrame() override;

  FlxMatrix matrix;  // scratch
  std::optional<std::string> name;
  Ref<FlxRect> frame;  // written through set_frame
  Ref<FlxRect> uv;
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

  // The part of this frame inside `rect` (frame space), keeping the source
  // size; written into `result` when given. `rect` is left as it was.
  Ref<FlxFrame> clipTo(const Ref<FlxRect>& rect, Ref<FlxFrame> result = nullptr);
  // A full copy, into `result` when given.
  Ref<FlxFrame> copyTo(Ref<FlxFrame> result = nullptr);

  void destroy() override;
  // "(name: idle0001)".
  std::string toString() const override;

 private:
  void takeParentOf(FlxFrame& source);
};
