/*
 * Renders linear gradients by filling a vector shape and drawing it into a bitmap. The matrix step
 * supplies the box, opacities and positions, the bitmap step paints with them, and the array,
 * sprite and overlay calls build on that bitmap. Banding comes from painting a gradient with one
 * row per band and stretching it vertically. No state is kept between calls, and the overlays
 * release their temporary gradient before returning. Script calls pass through an argument reader
 * that fills in defaults and turns negative sizes into 0.
 */
#include "engine/util/FlxGradient.h"

#include <cmath>

#include "engine/FlxSprite.h"
#include "engine/math/FlxMatrix.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Graphics.h"
#include "platform/Shape.h"
#include "runtime/Reflect.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A chunk size of 0 would divide by zero; it draws as a smooth gradient.
uint32_t bandRows(uint32_t chunkSize) { return chunkSize == 0 ? 1 : chunkSize; }

// Widening to 64 bits keeps sizes above the signed 32-bit range positive for the check, which must
// pass before the casts to int in createGradientBitmapData.
bool sizeAllowed(uint32_t width, uint32_t height) {
  return platform::BitmapData::sizeAllowed(int64_t(width), int64_t(height));
}

}  // namespace

GradientMatrix FlxGradient::createGradientMatrix(uint32_t width, uint32_t height, std::span<const uint32_t> colors,
                                                 uint32_t chunkSize, int32_t rotation) {
  GradientMatrix g;
  const double radians = (kPi / 180) * rotation;
  // The box is as tall as the number of bands, not the final image: 100 rows with a chunk size of
  // 10 give a height of 10. A caller that uses these parameters directly has to do the vertical
  // stretch itself.
  g.matrix.createGradientBox(double(width), double(height) / bandRows(chunkSize), radians, 0, 0);
  g.alpha.reserve(colors.size());
  // The top byte of each colour is its opacity, scaled to 0..1: 0x80 becomes 128 / 255, about 0.5.
  for (uint32_t c : colors) g.alpha.push_back(double((c >> 24) & 0xFF) / 255);
  const size_t n = colors.size();
  if (n <= 2) {
    // Fewer than two colours keep the two end positions; the fill uses the
    // shortest of its lists.
    g.ratio = {0, 255};
  } else {
    // Integer division drops the remainder, so the last position is set to 255 outright instead of
    // being computed. Three colours give a spread of 127 and positions 0, 127, 255; four give 85
    // and 0, 85, 170, 255.
    const int32_t spread = int32_t(255 / (n - 1));
    g.ratio.push_back(0);
    for (size_t i = 1; i + 1 < n; ++i) g.ratio.push_back(spread * int32_t(i));
    g.ratio.push_back(255);
  }
  return g;
}

Ref<platform::BitmapData> FlxGradient::createGradientBitmapData(uint32_t width, uint32_t height,
                                                                std::span<const uint32_t> colors,
                                                                uint32_t chunkSize, int32_t rotation,
                                                                bool interpolate) {
  // A zero side is raised to one pixel before the size check, which also covers zeros coming from
  // script arguments or from the overlay clamps.
  if (width == 0) width = 1;
  if (height == 0) height = 1;
  auto result = sizeAllowed(width, height) ? platform::BitmapData::create(int(width), int(height), true, 0) : nullptr;
  if (!result) return nullptr;
  const uint32_t chunk = bandRows(chunkSize);

  // The chunk passed on is already at least 1, so the matrix step divides by the same number as
  // the rectangle below and the gradient box matches the filled area.
  const GradientMatrix g = createGradientMatrix(width, height, colors, chunk, rotation);
  const std::vector<double> ratios(g.ratio.begin(), g.ratio.end());
  auto shape = make<platform::Shape>();
  platform::Graphics& gfx = shape->graphics();
  // Turning interpolate off does not remove the blending between colours; it selects the linear
  // RGB method instead of the plain RGB one.
  gfx.beginGradientFill(platform::GradientType::LINEAR, colors, g.alpha, ratios, &g.matrix,
                        platform::SpreadMethod::PAD,
                        interpolate ? platform::InterpolationMethod::RGB : platform::InterpolationMethod::LINEAR_RGB,
                        0);
  gfx.drawRect(0, 0, width, double(height) / chunk);
  gfx.endFill();

  // With one row per band the shape already has its final height and needs no intermediate bitmap.
  if (chunk == 1) {
    result->draw(*shape);
    return result;
  }
  // Only whole bands are counted: 105 rows with a chunk size of 10 give 10 bands, although the
  // shape is 10.5 high.
  const uint32_t bands = height / chunk;
  auto temp = platform::BitmapData::create(int(width), int(bands), true, 0);
  if (!temp) return nullptr;
  temp->draw(*shape);
  auto tempBitmap = make<platform::Bitmap>(temp);
  // Each row of the small bitmap becomes one band of chunk rows. The scale is read back into a
  // matrix because that matrix is what the draw call is given.
  tempBitmap->setScaleY(chunk);
  platform::Matrix m;
  m.scale(tempBitmap->scaleX(), tempBitmap->scaleY());
  result->draw(*tempBitmap, &m);
  // Rows below the last whole band take the final colour. In the 105-row example the bands cover
  // 100 rows and the fill takes the other 5; when the height divides evenly the rectangle has no
  // height.
  const int32_t covered = int32_t(bands * chunk);
  result->fillRect(platform::Rectangle(0, covered, width, double(height) - covered),
                   colors.empty() ? 0 : colors.back());
  // The small bitmap can be released only here, after its pixels have been drawn into the result.
  temp->dispose();
  return result;
}

std::vector<uint32_t> FlxGradient::createGradientArray(uint32_t width, uint32_t height,
                                                       std::span<const uint32_t> colors, uint32_t chunkSize,
                                                       int32_t rotation, bool interpolate) {
  std::vector<uint32_t> out;
  auto bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  // A refused bitmap gives an empty list. Otherwise there is one entry per bitmap row, so a
  // requested height of 0 still gives one colour.
  if (!bitmap) return out;
  out.reserve(size_t(bitmap->height()));
  for (int y = 0; y < bitmap->height(); ++y) out.push_back(bitmap->getPixel32(0, y));
  return out;
}

Ref<FlxSprite> FlxGradient::createGradientFlxSprite(uint32_t width, uint32_t height,
                                                    std::span<const uint32_t> colors, uint32_t chunkSize,
                                                    int32_t rotation, bool interpolate) {
  auto bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  auto sprite = make<FlxSprite>();
  // When the bitmap is refused the caller still receives a sprite, just without the gradient's
  // pixels, so a null check does not detect that case.
  if (bitmap) sprite->set_pixels(bitmap);
  return sprite;
}

platform::BitmapData* FlxGradient::overlayGradientOnBitmapData(platform::BitmapData* dest, uint32_t width,
                                                               uint32_t height, std::span<const uint32_t> colors,
                                                               int32_t destX, int32_t destY, uint32_t chunkSize,
                                                               int32_t rotation, bool interpolate) {
  if (!dest) return nullptr;
  // The clamp looks at dest's size alone and ignores destX and destY, so an offset gradient can
  // still reach past dest's edges.
  if (uint32_t(dest->width()) < width) width = uint32_t(dest->width());
  if (uint32_t(dest->height()) < height) height = uint32_t(dest->height());
  auto gradient = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  // If no gradient could be made, dest is returned with its pixels unchanged.
  if (!gradient) return dest;
  dest->copyPixels(*gradient, platform::Rectangle(0, 0, gradient->width(), gradient->height()),
                   platform::Point(destX, destY), nullptr, nullptr, true);
  gradient->dispose();
  return dest;
}

FlxSprite* FlxGradient::overlayGradientOnFlxSprite(FlxSprite* dest, uint32_t width, uint32_t height,
                                                   std::span<const uint32_t> colors, int32_t destX, int32_t destY,
                                                   uint32_t chunkSize, int32_t rotation, bool interpolate) {
  if (!dest) return nullptr;
  // A negative or non-finite hit box clamps to nothing rather than wrapping.
  const auto clampTo = [](double box, uint32_t wanted) {
    // Negating the comparison also catches NaN, for which every ordered comparison is false.
    if (!(box >= 0)) return uint32_t(0);
    // Comparing before casting keeps the conversion in range: a box of 20.7 with 50 wanted gives
    // 20, while an infinite box gives the 50.
    return box < double(wanted) ? uint32_t(std::trunc(box)) : wanted;
  };
  width = clampTo(dest->get_width(), width);
  height = clampTo(dest->get_height(), height);
  auto gradient = createGradientFlxSprite(width, height, colors, chunkSize, rotation, interpolate);
  // The temporary sprite must be destroyed on both paths, so a failing stamp cleans up first and
  // then passes the same error on.
  try {
    dest->stamp(gradient.get(), destX, destY);
  } catch (...) {
    gradient->destroy();
    throw;
  }
  gradient->destroy();
  return dest;
}

namespace {

std::vector<uint32_t> colorList(const Dynamic& list) {
  std::vector<uint32_t> out;
  if (!list.isArray()) throw Error("FlxGradient: the colours must be a list, not " + list.toString());
  // Script integers are signed, so opaque colours may arrive negative: -16777216 becomes
  // 0xFF000000.
  for (const Dynamic& d : list.arrayBox()->items) out.push_back(static_cast<uint32_t>(d.asInt()));
  return out;
}

uint32_t sizeArg(Args a, size_t i, int32_t def) {
  const int32_t v = argOr(a, i, def);
  // A plain cast would turn -1 into 4294967295; 0 is used instead, which later means one pixel for
  // a side or one row per band for the chunk size.
  return v < 0 ? 0 : uint32_t(v);
}

// (width, height, colours, chunk size, rotation, interpolate) from script arguments.
struct GradientArgs {
  uint32_t width, height;
  std::vector<uint32_t> colors;
  uint32_t chunk;
  int32_t rotation;
  bool interpolate;
  // Arguments are read by position starting at first. A missing colour list becomes a null value,
  // which colorList rejects with an error; the other arguments fall back to defaults.
  GradientArgs(Args a, size_t first)
      : width(sizeArg(a, first, 0)),
        height(sizeArg(a, first + 1, 0)),
        colors(colorList(a.size() > first + 2 ? a[first + 2] : Dynamic())),
        chunk(sizeArg(a, first + 3, 1)),
        rotation(argOr(a, first + 4, int32_t(90))),
        interpolate(argOr(a, first + 5, true)) {}
};

Dynamic numberList(const auto& values) {
  std::vector<Dynamic> items;
  for (auto v : values) items.emplace_back(v);
  return Dynamic::array(std::move(items));
}

}  // namespace

BT_REFLECT(FlxGradient, "engine.util.FlxGradient") {
  c.scriptable();
  c.staticMethod("createGradientMatrix", [](Args a) -> Dynamic {
    GradientArgs g(a, 0);
    GradientMatrix m = FlxGradient::createGradientMatrix(g.width, g.height, g.colors, g.chunk, g.rotation);
    Dynamic out = Dynamic::record();
    out.set("matrix", make<FlxMatrixObject>(FlxMatrix(m.matrix.a, m.matrix.b, m.matrix.c, m.matrix.d, m.matrix.tx, m.matrix.ty)));
    out.set("alpha", numberList(m.alpha));
    out.set("ratio", numberList(m.ratio));
    return out;
  });
  c.staticMethod("createGradientBitmapData", [](Args a) -> Dynamic {
    GradientArgs g(a, 0);
    return FlxGradient::createGradientBitmapData(g.width, g.height, g.colors, g.chunk, g.rotation, g.interpolate);
  });
  c.staticMethod("createGradientArray", [](Args a) -> Dynamic {
    GradientArgs g(a, 0);
    std::vector<int32_t> colors;
    // Colours go back to scripts as signed integers, the reverse of the cast in colorList.
    for (uint32_t v : FlxGradient::createGradientArray(g.width, g.height, g.colors, g.chunk, g.rotation,
                                                       g.interpolate))
      colors.push_back(int32_t(v));
    return numberList(colors);
  });
  c.staticMethod("createGradientFlxSprite", [](Args a) -> Dynamic {
    GradientArgs g(a, 0);
    return FlxGradient::createGradientFlxSprite(g.width, g.height, g.colors, g.chunk, g.rotation, g.interpolate);
  });
}
