#pragma once
// One batch of a camera's draw stack: geometry that samples one graphic with
// one shader, blend mode, smoothing and pair of colour flags, drawn with one
// platform drawing command. Items are chained twice: `next` in drawing order
// (the camera's draw stack) and `nextTyped` among items of the same kind (the
// camera's items of this frame, or the class-wide recycling list). The typed
// chains own the items; `next` only points along the stack.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/geom/BlendMode.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxCamera;
class FlxFrame;
class FlxGraphic;
class FlxMatrix;
namespace platform {
class ColorTransform;
}

enum class FlxDrawItemType : int32_t { TILES = 0, TRIANGLES = 1 };

class FlxDrawBaseItem : public Object {
  BT_CLASS(FlxDrawBaseItem, Object)

 public:
  // Items rendered since the game's draw step last cleared it.
  static int32_t drawCalls;
  // The numeric blend key: 0 for every mode, so batches are told apart by
  // `blend` itself.
  static int32_t blendToInt(std::optional<platform::BlendMode> blend) {
    (void)blend;
    return 0;
  }

  FlxDrawBaseItem() = default;

  Ref<FlxDrawBaseItem> nextTyped;
  FlxDrawBaseItem* next = nullptr;
  Ref<FlxGraphic> graphics;
  bool antialiasing = false;
  bool colored = false;
  bool hasColorOffsets = false;
  int32_t blending = 0;
  std::optional<platform::BlendMode> blend;
  std::optional<FlxDrawItemType> type;

  // Drops the graphic and both links; the flags stay until the camera sets
  // them again.
  virtual void reset();
  virtual void dispose();
  // Counts one draw call; subclasses draw first and call this last.
  virtual void render(FlxCamera* camera);
  virtual void addQuad(const FlxFrame& frame, const FlxMatrix& matrix, const platform::ColorTransform* transform);
  virtual int32_t get_numVertices() const { return 0; }
  virtual int32_t get_numTriangles() const { return 0; }

 protected:
  // Whether `graphics` still has pixels: a graphic destroyed after its
  // geometry was queued (evicted from the cache by a script mid-frame) is
  // dropped rather than drawn from a disposed bitmap.
  bool drawable() const;
  // `in` in the platform's float form, through a scratch list the caller
  // keeps (so a warm frame allocates nothing).
  static std::span<const float> narrowed(std::vector<float>& scratch, const std::vector<double>& in);
};
