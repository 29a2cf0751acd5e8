#pragma once
// A bitmap: width × height pixels of 32-bit ARGB with straight (not
// premultiplied) alpha, stored row by row from the top.
//
// The CPU pixels are authoritative. Every change to them bumps `version()`
// (while the bitmap is locked the bump waits for the last `unlock`), which is
// how the renderer knows when to upload the pixels again; it reads them
// premultiplied through `readPremultipliedRGBA`.
//
// A bitmap that stands still keeps one copy of its pixels, not two: once the
// renderer holds them in a texture (it is the bitmap's keeper) it may take
// the main-memory copy away (`releasePixels`), and the first read or write
// after that has the keeper give them back (the texture is premultiplied, so
// a colour channel of a pixel with alpha a comes back rounded to a multiple
// of 255 / a, and a fully transparent pixel as 0). Everything below sees the
// pixels as if they had never left.
//
// Every bitmap's pixels are taken from the content memory budget
// (MemoryBudget.h) for as long as it has them, here or with a keeper; a size
// the budget cannot hold is refused like a size past the limits.
//
// Rectangles and points are clipped to both bitmaps; fractional coordinates
// are floored, fractional sizes truncated. A non-transparent bitmap keeps
// every alpha at 0xFF whatever is written. A disposed bitmap reads as 0 × 0
// and every operation on it does nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/geom/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/MemoryBudget.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"

namespace platform {

class BitmapData;
class DisplayObject;

// Keeps a copy of bitmaps' pixels (the renderer, whose textures hold them)
// and may be left holding the only one.
class PixelKeeper {
 public:
  // Writes the bitmap's pixels into `out` (width × height ARGB words,
  // straight alpha, top row first) and lets go of its own copy; false when
  // it could not read them (`out` then stays transparent black).
  virtual bool givePixelsBack(const BitmapData& bitmap, uint32_t* out) = 0;
  // The bitmap is going, or replaced the only copy's pixels whole: the
  // keeper's copy may be freed, and the keeper is detached.
  virtual void forgetPixels(const BitmapData& bitmap) = 0;

 protected:
  ~PixelKeeper() = default;
};

// Channel flags of `copyChannel`.
struct BitmapDataChannel {
  static constexpr uint32_t RED = 1;
  static constexpr uint32_t GREEN = 2;
  static constexpr uint32_t BLUE = 4;
  static constexpr uint32_t ALPHA = 8;
};

// Byte layout of the pixels handed to `setPixels`.
enum class PixelBytes {
  ARGB,  // A, R, G, B per pixel (the layout `getPixels` gives)
  BGRA,  // B, G, R, A per pixel (a little-endian 32-bit ARGB word)
  BGRX,  // B, G, R, unused: opaque pixels (32-bit RGB video frames)
};

// v / 255 rounded to nearest, for v up to 255 × 255.
inline uint32_t div255(uint32_t v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}

// `src` over `dst`, both straight-alpha ARGB (what `copyPixels` with
// `mergeAlpha` and the text rasteriser blend with).
inline uint32_t blendOverARGB(uint32_t src, uint32_t dst) {
  const uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  const uint32_t da = dst >> 24;
  if (da == 255) {  // over an opaque pixel: a plain mix
    const uint32_t ia = 255 - sa;
    return 0xFF000000u | div255(((src >> 16) & 0xFF) * sa + ((dst >> 16) & 0xFF) * ia) << 16 |
           div255(((src >> 8) & 0xFF) * sa + ((dst >> 8) & 0xFF) * ia) << 8 |
           div255((src & 0xFF) * sa + (dst & 0xFF) * ia);
  }
  const uint32_t dw = da * (255 - sa);  // destination weight ×255
  const uint32_t outA255 = sa * 255 + dw;
  uint32_t out = div255(outA255) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t sc = (src >> shift) & 0xFF, dc = (dst >> shift) & 0xFF;
    out |= ((sc * sa * 255 + dc * dw + outA255 / 2) / outA255) << shift;
  }
  return out;
}

class BitmapData : public Object {
 public:
  // Largest side and largest pixel count a bitmap may have.
  static constexpr int MAX_SIDE = 16384;
  static constexpr int64_t MAX_PIXELS = int64_t(1) << 28;

  // A bitmap filled with `fill` (alpha forced to 0xFF when not transparent).
  // A size that is negative, beyond the limits or more than the content
  // memory budget has left is refused with a diagnostic and leaves a 0 × 0
  // bitmap; 0 × 0 itself is allowed.
  BitmapData(int width, int height, bool transparent = true, uint32_t fill = 0xFFFFFFFF);
  ~BitmapData() override;
  // The same, but a refused size gives null.
  static Ref<BitmapData> create(int width, int height, bool transparent = true,
                                uint32_t fill = 0xFFFFFFFF);
  // Decodes a PNG file or PNG bytes; null with a diagnostic when the data
  // cannot be read or decoded.
  static Ref<BitmapData> fromFile(const std::string& path);
  static Ref<BitmapData> fromBytes(const uint8_t* data, size_t size);
  static Ref<BitmapData> fromBytes(const std::vector<uint8_t>& bytes) {
    return fromBytes(bytes.data(), bytes.size());
  }
  // True when a bitmap of this size may be made (0 × 0 included).
  static bool sizeAllowed(int64_t width, int64_t height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  Rectangle rect() const { return Rectangle(0, 0, width_, height_); }
  bool disposed() const { return disposed_; }
  // The share of the memory budget its pixels are taken from.
  MemoryUse memoryUse() const { return charge_.use(); }

  // Takes over the size and pixels of `image` (typically just decoded),
  // which is left disposed; this bitmap becomes readable again if it was
  // disposed, and keeps its own transparency (alpha forced when opaque).
  void adoptImage(BitmapData& image);

  // A new bitmap with the same size, mode and pixels (a disposed bitmap, or
  // one the budget has no room to copy, clones to a new 0 × 0 one).
  Ref<BitmapData> clone() const;
  // Frees the pixels; the bitmap then reads 0 × 0. Safe to call twice.
  void dispose();

  // --- single pixels (outside the bitmap: reads give 0, writes do nothing)
  uint32_t getPixel32(int x, int y) const;
  // The RGB part only (alpha dropped).
  uint32_t getPixel(int x, int y) const;
  void setPixel32(int x, int y, uint32_t argb);
  // Sets red, green and blue; the pixel's alpha stays.
  void setPixel(int x, int y, uint32_t rgb);

  // --- rectangles
  // Replaces every pixel of the rectangle, alpha included.
  void fillRect(const Rectangle& r, uint32_t argb);
  // Copies `srcRect` of `source` (which may be this bitmap) to `destPoint`.
  // Without `mergeAlpha` the pixels replace the destination's, alpha
  // included; with it they are blended over it by their alpha. An
  // `alphaBitmap` multiplies the source alpha by its own alpha, read at
  // `alphaPoint` (default (0, 0)) plus the offset into `srcRect`.
  void copyPixels(const BitmapData& source, const Rectangle& srcRect, const Point& destPoint,
                  const BitmapData* alphaBitmap = nullptr, const Point* alphaPoint = nullptr,
                  bool mergeAlpha = false);
  // Copies one channel of `source` into one channel of this bitmap.
  // Channels are `BitmapDataChannel` flags; anything but a single flag is
  // refused with a diagnostic.
  void copyChannel(const BitmapData& source, const Rectangle& srcRect, const Point& destPoint,
                   uint32_t sourceChannel, uint32_t destChannel);
  // Applies the colour transform to every pixel of the rectangle.
  void colorTransform(const Rectangle& r, const ColorTransform& ct);

  // The rectangle's pixels (clipped to the bitmap) as bytes A, R, G, B,
  // row by row.
  std::vector<uint8_t> getPixels(const Rectangle& r) const;
  // The same into `out` (resized), for callers that reuse a buffer.
  void getPixels(const Rectangle& r, std::vector<uint8_t>& out) const;
  // Writes the rectangle (clipped to the bitmap) from `size` bytes, 4 per
  // pixel, row by row with no padding. Too few bytes: the rows that fit
  // are written, a diagnostic is traced and false is returned.
  bool setPixels(const Rectangle& r, const uint8_t* bytes, size_t size,
                 PixelBytes layout = PixelBytes::ARGB);

  // Draws a display object or a bitmap into this bitmap through `matrix`
  // (the only thing that places it), with an optional colour transform,
  // blend mode, clip rectangle (in this bitmap's space) and smoothing.
  // Rendered on the GPU and read back.
  void draw(DisplayObject& source, const Matrix* matrix = nullptr,
            const ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
            const Rectangle* clipRect = nullptr, bool smoothing = false);
  void draw(BitmapData& source, const Matrix* matrix = nullptr,
            const ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
            const Rectangle* clipRect = nullptr, bool smoothing = false);

  // Holds back version bumps until the matching `unlock`; nests.
  void lock();
  void unlock();
  bool locked() const { return lockDepth_ > 0; }

  // --- for the renderer and the text rasteriser
  // Counts changes to the pixels; compare with a remembered value.
  uint64_t version() const { return version_; }
  // The pixels as ARGB words, width() per row; null when 0 × 0.
  const uint32_t* data() const { return pixels(); }
  // Writable pixels. Whoever writes through it calls `pixelsChanged` after
  // (which also restores alpha 0xFF on a non-transparent bitmap).
  uint32_t* mutableData() { return pixels(); }
  void pixelsChanged();
  // Writes width × height × 4 bytes R, G, B, A premultiplied by alpha, top
  // row first.
  void readPremultipliedRGBA(uint8_t* out) const;
  // The same for `rows` rows from `firstRow` (clipped to the bitmap), so an
  // upload can go in bands through a small buffer.
  void readPremultipliedRGBA(uint8_t* out, int firstRow, int rows) const;
  // Replaces every pixel from premultiplied R, G, B, A bytes, top row
  // first (the read-back of a render into this bitmap).
  void writePremultipliedRGBA(const uint8_t* in);

  // Records that `keeper` holds a copy of the pixels; it hears when the
  // bitmap goes. One keeper at a time: false when another one has it.
  bool attachKeeper(PixelKeeper& keeper);
  PixelKeeper* keeper() const { return keeper_; }
  // The keeper lets go of the bitmap (it is going away): pixels that only
  // it holds are given back first.
  void detachKeeper(PixelKeeper& keeper);
  // Frees the main-memory copy of the pixels, leaving the keeper's as the
  // only one (see the file comment); size, version and budget share stay.
  // False, and nothing changes, without a keeper, while the bitmap is
  // locked, when it is disposed or empty, when it has no copy already, or
  // when it keeps its pixels (`setKeepsPixels`).
  bool releasePixels();
  // For a bitmap drawn into again and again (a text's picture): its pixels
  // never leave main memory, so a change never waits for a read-back nor
  // allocates them again. Set, it brings back pixels already given away.
  void setKeepsPixels(bool keep);
  bool keepsPixels() const { return keepsPixels_; }
  // Whether the pixels are in main memory (only the keeper has them otherwise).
  bool hasPixels() const { return !kept_; }
  // Has the keeper give the pixels back now (what every read and write
  // does first).
  void restorePixels() const;

 private:
  // The pixels in main memory, given back first if only the keeper has them.
  uint32_t* pixels() const {
    if (kept_) restorePixels();
    return pixels_.data();
  }
  // Tells the keeper its copy is no longer wanted (the bitmap goes, or its
  // pixels are about to be replaced whole) and detaches it.
  void letKeeperGo();
  void changed();
  void forceOpaque();

  int width_ = 0;
  int height_ = 0;
  bool transparent_ = true;
  bool disposed_ = false;
  int lockDepth_ = 0;
  bool changedWhileLocked_ = false;
  uint64_t version_ = 0;
  // Mutable: reading a bitmap whose keeper holds its pixels brings them back.
  mutable std::vector<uint32_t> pixels_;
  PixelKeeper* keeper_ = nullptr;
  mutable bool kept_ = false;  // only the keeper has the pixels
  bool keepsPixels_ = false;
  MemoryCharge charge_;
};

}  // namespace platform
