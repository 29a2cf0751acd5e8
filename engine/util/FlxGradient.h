#pragma once
// Linear colour gradients from a list of ARGB colours: as the parameters of
// a platform gradient fill, as a new bitmap, sprite or list of colours, or
// laid over an existing bitmap or sprite. A chunk size above 1 bands the
// gradient into stripes of that many rows.
//
//   auto bmp = FlxGradient::createGradientBitmapData(10, 100, {0xFF000000, 0xFFFFFFFF});
//
// Every call makes new objects and keeps nothing; what it returns belongs to
// the caller. A size the platform refuses gives null.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/geom/Matrix.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxSprite;
namespace platform {
class BitmapData;
}

// The fill parameters `createGradientMatrix` gives: the gradient box, one
// opacity per colour and one position (0 to 255) per colour.
struct GradientMatrix {
  platform::Matrix matrix;
  std::vector<double> alpha;
  std::vector<int32_t> ratio;
};

class FlxGradient {
  BT_INTERFACE(FlxGradient)

 public:
  FlxGradient() = delete;

  static GradientMatrix createGradientMatrix(uint32_t width, uint32_t height, std::span<const uint32_t> colors,
                                             uint32_t chunkSize = 1, int32_t rotation = 90);
  static Ref<platform::BitmapData> createGradientBitmapData(uint32_t width, uint32_t height,
                                                            std::span<const uint32_t> colors,
                                                            uint32_t chunkSize = 1, int32_t rotation = 90,
                                                            bool interpolate = true);
  // The first pixel column of such a bitmap, top to bottom.
  static std::vector<uint32_t> createGradientArray(uint32_t width, uint32_t height,
                                                   std::span<const uint32_t> colors, uint32_t chunkSize = 1,
                                                   int32_t rotation = 90, bool interpolate = true);
  static Ref<FlxSprite> createGradientFlxSprite(uint32_t width, uint32_t height, std::span<const uint32_t> colors,
                                                uint32_t chunkSize = 1, int32_t rotation = 90,
                                                bool interpolate = true);
  // Blends the gradient over `dest` at (destX, destY), its size clamped to
  // dest's; returns dest (null stays null).
  static platform::BitmapData* overlayGradientOnBitmapData(platform::BitmapData* dest, uint32_t width,
                                                           uint32_t height, std::span<const uint32_t> colors,
                                                           int32_t destX = 0, int32_t destY = 0,
                                                           uint32_t chunkSize = 1, int32_t rotation = 90,
                                                           bool interpolate = true);
  // Stamps a gradient sprite onto `dest` and destroys it; returns dest.
  static FlxSprite* overlayGradientOnFlxSprite(FlxSprite* dest, uint32_t width, uint32_t height,
                                               std::span<const uint32_t> colors, int32_t destX = 0,
                                               int32_t destY = 0, uint32_t chunkSize = 1, int32_t rotation = 90,
                                               bool interpolate = true);
};
