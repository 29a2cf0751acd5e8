#pragma once
// A batch of textured quads, one per frame drawn: source rectangles,
// placement matrices and per-vertex alpha (and colour, for coloured batches),
// rendered into the camera's canvas as one shader fill of quads.
//
// Rectangles and placements are kept at full precision in a block the
// canvas holds when the item renders (no copy; the canvas narrows them to
// floats as it reads them). The lists are sized to the item's capacity and
// `count_` says how much of them is queued, so a quad is written with one
// test of room; `reset` empties them without dropping them, so a warm item
// allocates nothing. After a reset the next quad takes a new block when a
// canvas still holds the old one, whose numbers it may still draw.

#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "platform/QuadNumbers.h"
#include "platform/Shader.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

namespace platform {
class ShaderParameter;
}

class FlxDrawQuadsItem final : public FlxDrawBaseItem {
 public:
  static constexpr int32_t VERTICES_PER_QUAD = 4;

  FlxDrawQuadsItem();

  // The batch's shader; null draws with the graphic's default shader.
  Ref<platform::Shader> shader;
  // Per vertex; present once a coloured batch needed them.
  std::optional<std::vector<float>> colorMultipliers;
  std::optional<std::vector<float>> colorOffsets;

  // The quads queued, in order.
  int32_t quadCount() const { return count_; }
  std::span<const double> rects() const { return {rects_, 4 * size_t(count_)}; }  // x, y, width, height
  std::span<const double> transforms() const { return {transforms_, 6 * size_t(count_)}; }  // a, b, c, d, tx, ty
  std::span<const float> alphas() const { return {alphas_, 4 * size_t(count_)}; }  // per vertex

  void reset() override;
  void dispose() override;
  void render(FlxCamera* camera) override;
  void addQuad(const FlxFrame& frame, const FlxMatrix& matrix, const platform::ColorTransform* transform) override;

  // Queues the source rectangle (x, y, width, height) placed by `matrix`,
  // with the transform's alpha (and colours, in a coloured batch).
  void appendQuad(double x, double y, double width, double height, const platform::Matrix& matrix,
                  const platform::ColorTransform* transform) {
    if (!hasRoom()) makeRoom();
    putQuad(x, y, width, height, matrix, transform);
    if (colored || hasColorOffsets) appendColours(transform);
  }
  bool hasRoom() const { return count_ < capacity_; }
  // `appendQuad` into the room there is, colours aside. In line, calling
  // nothing: the camera queues every sprite's frame through it.
  void putQuad(double x, double y, double width, double height, const platform::Matrix& matrix,
               const platform::ColorTransform* transform) {
    const size_t n = size_t(count_);
    double* r = rects_ + 4 * n;
    r[0] = x;
    r[1] = y;
    r[2] = width;
    r[3] = height;
    // The matrix's six numbers are its whole representation, in their order.
    static_assert(std::is_trivially_copyable_v<platform::Matrix> && std::is_standard_layout_v<platform::Matrix> &&
                  sizeof(platform::Matrix) == 6 * sizeof(double) && offsetof(platform::Matrix, ty) == 5 * sizeof(double));
    std::memcpy(transforms_ + 6 * n, &matrix, sizeof(platform::Matrix));
    const float alpha = transform ? float(transform->alphaMultiplier) : 1.f;
    float* a = alphas_ + 4 * n;
    a[0] = a[1] = a[2] = a[3] = alpha;
    ++count_;
  }

  // Room for a run of quads now, in an item not yet in use (one made ahead
  // of the frames that need it).
  void makeRoomAhead();

  // Makes the parameter's value at least one element long and sets the first.
  static void setParameterValue(platform::ShaderParameter* parameter, bool value);

 private:
  // Room for one more quad: the lists grown (kept when they have room), or
  // a new block for a new run while a canvas holds the old one.
  void makeRoom();
  void appendColours(const platform::ColorTransform* transform);

  // Views of the block's and the alpha list's storage, `capacity_` quads long.
  double* rects_ = nullptr;
  double* transforms_ = nullptr;
  float* alphas_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  Ref<platform::QuadNumbers> numbers_;
  std::vector<float> alphaList_;
};
