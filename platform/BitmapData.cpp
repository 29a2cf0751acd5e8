/*
 * Holds a bitmap as rows of 32-bit ARGB pixels, not premultiplied, and implements the pixel
 * operations on it. Rectangles are clipped to the bitmap first; the loops then run on plain
 * indices, and each edit ends by raising a version number, once per outermost lock. A bitmap
 * without transparency keeps alpha 0xFF in each pixel it writes. The pixel memory can be released
 * while an attached keeper holds the contents, and it is restored from that keeper when needed, so
 * code that touches the vector directly has to make sure it is filled.
 */
#include "platform/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "platform/PngCodec.h"
#include "runtime/Trace.h"

namespace platform {

namespace {

constexpr int64_t kCoordLimit = int64_t(1) << 30;

// Floors a coordinate to a whole number, NaN as 0, limited to ±2^30 so that
// sums of a few of them never overflow.
int64_t floorCoord(double v) {
  // NaN and huge values are handled before the cast, since converting them to an integer is
  // undefined. Flooring takes -1.5 to -2, where truncation would give -1.
  if (std::isnan(v)) return 0;
  if (v <= -double(kCoordLimit)) return -kCoordLimit;
  if (v >= double(kCoordLimit)) return kCoordLimit;
  return int64_t(std::floor(v));
}

// Truncates a size to a whole number, NaN and negatives as 0.
int64_t truncSize(double v) {
  // Written as a negated comparison so that NaN, which compares false with everything, also ends
  // up as 0.
  if (!(v > 0)) return 0;
  if (v >= double(kCoordLimit)) return kCoordLimit;
  return int64_t(v);
}

// An integer rectangle of pixels inside one bitmap.
struct Span {
  int64_t x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

Span clipRect(const Rectangle& r, int width, int height) {
  int64_t x0 = floorCoord(r.x), y0 = floorCoord(r.y);
  // The far edge is computed from the unclipped start. For x = -5 and width 10 it is 5, so after
  // clamping the start to 0 the span is 5 wide, not 10. A rectangle wholly outside gives a zero or
  // negative size, which counts as empty.
  int64_t x1 = x0 + truncSize(r.width), y1 = y0 + truncSize(r.height);
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, width);
  y1 = std::min<int64_t>(y1, height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// A copy between two bitmaps: source position, destination position, size,
// and the source rectangle's unclipped corner (for the alpha bitmap).
struct CopySpan {
  int64_t sx, sy, dx, dy, w, h, originX, originY;
  bool empty() const { return w <= 0 || h <= 0; }
};

// Clips one axis of a copy: a negative start on either side moves both
// starts and shortens the run.
void clipAxis(int64_t& from, int64_t& to, int64_t& len, int64_t fromSize, int64_t toSize) {
  // With from = -3, to = 2 and len = 10 this gives from = 0, to = 5 and len = 7. The two starts
  // move together, so each source pixel still lands where it would have without clipping.
  if (from < 0) {
    to -= from;
    len += from;
    from = 0;
  }
  if (to < 0) {
    from -= to;
    len += to;
    to = 0;
  }
  // Cuts the run at the nearer far edge. Continuing the example with sizes 8 and 10, the length is
  // min(7, 8, 5) = 5. It can turn negative, which the caller sees as an empty span.
  len = std::min({len, fromSize - from, toSize - to});
}

CopySpan clipCopy(const Rectangle& srcRect, const Point& destPoint, int srcW, int srcH, int dstW,
                  int dstH) {
  CopySpan s;
  // The origin keeps the corner from before clipping, because copyPixels measures alpha bitmap
  // positions from it.
  s.sx = s.originX = floorCoord(srcRect.x);
  s.sy = s.originY = floorCoord(srcRect.y);
  s.w = truncSize(srcRect.width);
  s.h = truncSize(srcRect.height);
  s.dx = floorCoord(destPoint.x);
  s.dy = floorCoord(destPoint.y);
  clipAxis(s.sx, s.dx, s.w, srcW, dstW);
  clipAxis(s.sy, s.dy, s.h, srcH, dstH);
  return s;
}

inline uint32_t withAlpha(uint32_t p, uint32_t a) { return (p & 0x00FFFFFF) | (a << 24); }

int channelShift(uint32_t channel) {
  switch (channel) {
    case BitmapDataChannel::RED:
      return 16;
    case BitmapDataChannel::GREEN:
      return 8;
    case BitmapDataChannel::BLUE:
      return 0;
    case BitmapDataChannel::ALPHA:
      return 24;
    default:
      // A mask that combines channels also lands here; callers treat -1 as not a single channel.
      return -1;
  }
}

// Visits the rows and columns of a copy in an order that reads every source
// pixel before it is overwritten when source and destination overlap.
template <class F>
void forEachCopied(const CopySpan& s, F&& f) {
  // When the destination lies lower, rows run from the bottom up; when it lies further right,
  // columns run from right to left. Shifting a row right by one from the left would instead smear
  // its first pixel across the row.
  bool up = s.dy > s.sy, left = s.dx > s.sx;
  for (int64_t jj = 0; jj < s.h; ++jj) {
    int64_t j = up ? s.h - 1 - jj : jj;
    for (int64_t ii = 0; ii < s.w; ++ii) {
      int64_t i = left ? s.w - 1 - ii : ii;
      f(i, j);
    }
  }
}

}  // namespace

bool BitmapData::sizeAllowed(int64_t width, int64_t height) {
  // The sides are checked first, so the product is only computed for sides within the limit.
  return width >= 0 && height >= 0 && width <= MAX_SIDE && height <= MAX_SIDE &&
         width * height <= MAX_PIXELS;
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fill)
    : transparent_(transparent) {
  if (!sizeAllowed(width, height)) {
    BT_TRACE("BitmapData: refused size " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  if (!transparent) fill |= 0xFF000000u;
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  // The memory budget is charged before allocating, at four bytes per pixel. The size fields are
  // set last, so a refused size, a refused charge or a failed allocation leaves a 0 x 0 bitmap.
  if (!charge_.take(MemoryUse::Pixels, size_t(width) * size_t(height) * 4, "a bitmap of " + size)) return;
  try {
    pixels_.assign(size_t(width) * size_t(height), fill);
  } catch (const std::bad_alloc&) {
    BT_TRACE("BitmapData: out of memory for " + size);
    charge_.release();
    return;
  }
  width_ = width;
  height_ = height;
}

BitmapData::~BitmapData() { letKeeperGo(); }

Ref<BitmapData> BitmapData::create(int width, int height, bool transparent, uint32_t fill) {
  Ref<BitmapData> b = make<BitmapData>(width, height, transparent, fill);
  // The constructor cannot return a failure, so a size that differs from the requested one is the
  // sign of it.
  if (b->width() != width || b->height() != height) return nullptr;
  return b;
}

Ref<BitmapData> BitmapData::fromFile(const std::string& path) { return PngCodec::decodeFile(path); }

Ref<BitmapData> BitmapData::fromBytes(const uint8_t* data, size_t size) {
  return PngCodec::decode(data, size);
}

Ref<BitmapData> BitmapData::clone() const {
  Ref<BitmapData> b = make<BitmapData>(0, 0, transparent_);
  // When the budget refuses the copy, the result is an empty 0 x 0 bitmap, not null.
  if (!b->charge_.take(MemoryUse::Pixels, charge_.bytes(),
                       "a copy of a bitmap of " + std::to_string(width_) + " x " + std::to_string(height_)))
    return b;
  b->width_ = width_;
  b->height_ = height_;
  // Called for its effect: a released bitmap has an empty vector, which must be filled again
  // before it is copied.
  pixels();
  b->pixels_ = pixels_;
  return b;
}

// Takes over the other bitmap's pixels and budget share without copying, and leaves that bitmap
// disposed. Its pixels are fetched first, while its keeper can still supply them. This bitmap's
// own keeper is dropped, since its copy no longer matches, and a disposed bitmap becomes usable
// again.
void BitmapData::adoptImage(BitmapData& image) {
  if (&image == this) return;
  image.pixels();
  letKeeperGo();
  width_ = image.width_;
  height_ = image.height_;
  pixels_ = std::move(image.pixels_);
  charge_ = std::move(image.charge_);
  disposed_ = false;
  image.dispose();
  forceOpaque();
  changed();
}

void BitmapData::dispose() {
  if (disposed_) return;
  disposed_ = true;
  letKeeperGo();
  width_ = height_ = 0;
  // Swapping with an empty vector frees the memory; clear() would keep the capacity.
  std::vector<uint32_t>().swap(pixels_);
  charge_.release();
  changed();
}

bool BitmapData::attachKeeper(PixelKeeper& keeper) {
  // A bitmap has one keeper at a time. Attaching the same one again succeeds, while a different
  // one is refused until the first is gone.
  if (keeper_ && keeper_ != &keeper) return false;
  keeper_ = &keeper;
  return true;
}

void BitmapData::detachKeeper(PixelKeeper& keeper) {
  if (keeper_ != &keeper) return;
  // The pixels have to come back before the pointer is cleared, because restoring them goes
  // through the keeper.
  restorePixels();
  keeper_ = nullptr;
}

void BitmapData::setKeepsPixels(bool keep) {
  keepsPixels_ = keep;
  if (keep) restorePixels();
}

bool BitmapData::releasePixels() {
  // Releasing needs a keeper to restore from, and is refused while the bitmap is locked, pinned by
  // setKeepsPixels, disposed, already released or empty.
  if (!keeper_ || kept_ || keepsPixels_ || disposed_ || lockDepth_ > 0 || pixels_.empty()) return false;
  std::vector<uint32_t>().swap(pixels_);
  kept_ = true;
  return true;
}

void BitmapData::restorePixels() const {
  // The flag is only set while a keeper is attached, and dropping the keeper clears it, so the
  // pointer below is not null here.
  if (!kept_) return;
  kept_ = false;
  // The budget share stayed with the bitmap while only the keeper had the
  // pixels, so this allocation was counted already.
  pixels_.assign(size_t(width_) * size_t(height_), 0);
  if (!keeper_->givePixelsBack(*this, pixels_.data()))
    BT_TRACE("BitmapData: the pixels of a bitmap of " + std::to_string(width_) + " x " + std::to_string(height_) +
             " could not be read back; it reads as transparent");
}

void BitmapData::letKeeperGo() {
  // Drops the keeper without reading the pixels back, so released contents are lost. The pointer
  // is cleared before the keeper is told, so a nested call finds nothing left to do.
  kept_ = false;
  if (PixelKeeper* keeper = std::exchange(keeper_, nullptr)) keeper->forgetPixels(*this);
}

void BitmapData::changed() {
  // Edits under a lock are only noted. Three setPixel calls between lock and unlock raise the
  // version once, when the outermost lock ends.
  if (lockDepth_ > 0)
    changedWhileLocked_ = true;
  else
    ++version_;
}

void BitmapData::forceOpaque() {
  if (transparent_) return;
  pixels();
  for (uint32_t& p : pixels_) p |= 0xFF000000u;
}

// Alpha is repaired before the version moves, so the new version number stands for the corrected
// pixels.
void BitmapData::pixelsChanged() {
  forceOpaque();
  changed();
}

void BitmapData::lock() { ++lockDepth_; }

void BitmapData::unlock() {
  // An unlock without a matching lock is ignored, so the depth never goes negative.
  if (lockDepth_ == 0) return;
  if (--lockDepth_ == 0 && changedWhileLocked_) {
    changedWhileLocked_ = false;
    ++version_;
  }
}

uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels()[size_t(y) * width_ + x];
}

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0x00FFFFFF; }

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!transparent_) argb |= 0xFF000000u;
  pixels()[size_t(y) * width_ + x] = argb;
  changed();
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint32_t& p = pixels()[size_t(y) * width_ + x];
  // Keeps the stored alpha, so setting a colour on a fully transparent pixel leaves it
  // transparent.
  p = (p & 0xFF000000u) | (rgb & 0x00FFFFFF);
  changed();
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
  Span s = clipRect(r, width_, height_);
  // An empty span returns before the pixels are fetched, and the version stays as it was.
  if (s.empty()) return;
  if (!transparent_) argb |= 0xFF000000u;
  uint32_t* all = pixels();
  for (int64_t y = s.y; y < s.y + s.h; ++y) {
    uint32_t* row = all + size_t(y) * width_ + s.x;
    std::fill(row, row + s.w, argb);
  }
  changed();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& srcRect,
                            const Point& destPoint, const BitmapData* alphaBitmap,
                            const Point* alphaPoint, bool mergeAlpha) {
  CopySpan s = clipCopy(srcRect, destPoint, source.width_, source.height_, width_, height_);
  if (s.empty()) return;
  const uint32_t* src = source.pixels();
  uint32_t* dst = pixels();
  size_t sw = size_t(source.width_), dw = size_t(width_);
  const uint32_t* alphaPixels = alphaBitmap ? alphaBitmap->pixels() : nullptr;

  // Merging an opaque source gives the same result as replacing, so that case takes the fast path
  // too.
  if (!alphaBitmap && (!mergeAlpha || !source.transparent_)) {
    // A plain copy: rows move whole; memmove copes with overlap in a row.
    bool up = s.dy > s.sy;
    // Rows go bottom up when the destination is lower, so that a copy within one bitmap does not
    // overwrite rows it has yet to read.
    for (int64_t jj = 0; jj < s.h; ++jj) {
      int64_t j = up ? s.h - 1 - jj : jj;
      std::memmove(dst + size_t(s.dy + j) * dw + s.dx, src + size_t(s.sy + j) * sw + s.sx,
                   size_t(s.w) * sizeof(uint32_t));
    }
    if (!transparent_ && source.transparent_) {
      for (int64_t j = 0; j < s.h; ++j) {
        uint32_t* row = dst + size_t(s.dy + j) * dw + s.dx;
        for (int64_t i = 0; i < s.w; ++i) row[i] |= 0xFF000000u;
      }
    }
    changed();
    return;
  }

  int64_t ax0 = alphaPoint ? floorCoord(alphaPoint->x) : 0;
  int64_t ay0 = alphaPoint ? floorCoord(alphaPoint->y) : 0;
  uint32_t forced = transparent_ ? 0 : 0xFF000000u;
  forEachCopied(s, [&](int64_t i, int64_t j) {
    uint32_t p = src[size_t(s.sy + j) * sw + size_t(s.sx + i)];
    if (alphaBitmap) {
      // Measured from the unclipped corner: with srcRect.x = -3 the first copied column is 0,
      // which reads alpha column 3 past alphaPoint. Positions outside the alpha bitmap count as
      // alpha 0.
      int64_t ax = ax0 + (s.sx + i - s.originX), ay = ay0 + (s.sy + j - s.originY);
      uint32_t am = 0;
      if (ax >= 0 && ay >= 0 && ax < alphaBitmap->width_ && ay < alphaBitmap->height_)
        am = alphaPixels[size_t(ay) * alphaBitmap->width_ + size_t(ax)] >> 24;
      // The two alphas multiply: 128 with a mask of 255 stays 128, and a mask of 0 makes the pixel
      // fully transparent.
      p = withAlpha(p, div255((p >> 24) * am));
    }
    uint32_t& d = dst[size_t(s.dy + j) * dw + size_t(s.dx + i)];
    d = (mergeAlpha ? blendOverARGB(p, d) : p) | forced;
  });
  changed();
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& srcRect,
                             const Point& destPoint, uint32_t sourceChannel, uint32_t destChannel) {
  int from = channelShift(sourceChannel), to = channelShift(destChannel);
  if (from < 0 || to < 0) {
    BT_TRACE("BitmapData.copyChannel: not a single channel (" + std::to_string(sourceChannel) +
             ", " + std::to_string(destChannel) + ")");
    return;
  }
  if (to == 24 && !transparent_) return;  // an opaque bitmap's alpha stays 0xFF
  CopySpan s = clipCopy(srcRect, destPoint, source.width_, source.height_, width_, height_);
  if (s.empty()) return;
  const uint32_t* src = source.pixels();
  uint32_t* dst = pixels();
  size_t sw = size_t(source.width_), dw = size_t(width_);
  // Clears just the target byte. Copying GREEN to RED gives from = 8, to = 16 and a mask of
  // 0xFF00FFFF.
  uint32_t keep = ~(0xFFu << to);
  forEachCopied(s, [&](int64_t i, int64_t j) {
    uint32_t v = (src[size_t(s.sy + j) * sw + size_t(s.sx + i)] >> from) & 0xFF;
    uint32_t& d = dst[size_t(s.dy + j) * dw + size_t(s.dx + i)];
    d = (d & keep) | (v << to);
  });
  changed();
}

void BitmapData::colorTransform(const Rectangle& r, const ColorTransform& ct) {
  Span s = clipRect(r, width_, height_);
  if (s.empty()) return;
  // ORed into each result, so the transform cannot lower the alpha of an opaque bitmap.
  uint32_t forced = transparent_ ? 0 : 0xFF000000u;
  uint32_t* all = pixels();
  for (int64_t y = s.y; y < s.y + s.h; ++y) {
    uint32_t* row = all + size_t(y) * width_ + s.x;
    for (int64_t i = 0; i < s.w; ++i) row[i] = ct.apply(row[i]) | forced;
  }
  changed();
}

std::vector<uint8_t> BitmapData::getPixels(const Rectangle& r) const {
  std::vector<uint8_t> out;
  getPixels(r, out);
  return out;
}

void BitmapData::getPixels(const Rectangle& r, std::vector<uint8_t>& out) const {
  Span s = clipRect(r, width_, height_);
  if (s.empty()) {
    out.clear();
    return;
  }
  // The size follows the clipped rectangle, not the requested one. Bytes are written as A, R, G, B
  // by shifting, so the order does not depend on the machine.
  out.resize(size_t(s.w) * size_t(s.h) * 4);
  uint8_t* o = out.data();
  const uint32_t* all = pixels();
  for (int64_t y = s.y; y < s.y + s.h; ++y) {
    const uint32_t* row = all + size_t(y) * width_ + s.x;
    for (int64_t i = 0; i < s.w; ++i) {
      uint32_t p = row[i];
      *o++ = uint8_t(p >> 24);
      *o++ = uint8_t(p >> 16);
      *o++ = uint8_t(p >> 8);
      *o++ = uint8_t(p);
    }
  }
}

bool BitmapData::setPixels(const Rectangle& r, const uint8_t* bytes, size_t size,
                           PixelBytes layout) {
  Span s = clipRect(r, width_, height_);
  if (s.empty()) return true;
  size_t rowBytes = size_t(s.w) * 4;
  // Only whole rows are used. For 4 x 3 pixels a row takes 16 bytes, so 40 bytes fill two rows,
  // the last 8 are ignored and the result is false. Null input counts as no rows. The row length
  // is that of the clipped rectangle.
  size_t rows = bytes ? std::min<size_t>(size_t(s.h), size / rowBytes) : 0;
  uint32_t forced = transparent_ ? 0 : 0xFF000000u;
  uint32_t* all = rows > 0 ? pixels() : nullptr;
  for (size_t j = 0; j < rows; ++j) {
    const uint8_t* in = bytes + j * rowBytes;
    uint32_t* row = all + size_t(s.y + int64_t(j)) * width_ + s.x;
    for (int64_t i = 0; i < s.w; ++i, in += 4) {
      uint32_t p;
      switch (layout) {
        case PixelBytes::ARGB:
          p = uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8 | in[3];
          break;
        case PixelBytes::BGRA:
          p = uint32_t(in[3]) << 24 | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
          break;
        default:
          // The remaining layout has blue first and ignores the fourth byte, making the pixel
          // opaque.
          p = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
          break;
      }
      row[i] = p | forced;
    }
  }
  if (rows > 0) changed();
  if (rows < size_t(s.h)) {
    BT_TRACE("BitmapData.setPixels: " + std::to_string(size) + " bytes for " +
             std::to_string(s.w) + " x " + std::to_string(s.h) + " pixels");
    return false;
  }
  return true;
}

void BitmapData::readPremultipliedRGBA(uint8_t* out) const { readPremultipliedRGBA(out, 0, height_); }

void BitmapData::readPremultipliedRGBA(uint8_t* out, int firstRow, int rows) const {
  const int64_t from = std::clamp<int64_t>(firstRow, 0, height_);
  // Rows beyond the bitmap are left out, and a negative count reads none. The output needs four
  // bytes for each pixel of the rows read.
  const int64_t to = std::clamp<int64_t>(int64_t(from) + std::max(rows, 0), 0, height_);
  if (to <= from) return;
  const uint32_t* begin = pixels() + size_t(from) * width_;
  const uint32_t* end = begin + size_t(to - from) * width_;
  for (const uint32_t* at = begin; at != end; ++at) {
    const uint32_t p = *at;
    uint32_t a = p >> 24;
    // Opaque pixels need no multiplication, so their colours are copied as they are.
    if (a == 255) {
      out[0] = uint8_t(p >> 16);
      out[1] = uint8_t(p >> 8);
      out[2] = uint8_t(p);
      out[3] = 255;
      out += 4;
      continue;
    }
    out[0] = uint8_t(div255(((p >> 16) & 0xFF) * a));
    out[1] = uint8_t(div255(((p >> 8) & 0xFF) * a));
    out[2] = uint8_t(div255((p & 0xFF) * a));
    out[3] = uint8_t(a);
    out += 4;
  }
}

// The input must hold four bytes for each pixel of the whole bitmap, in R, G, B, A order.
void BitmapData::writePremultipliedRGBA(const uint8_t* in) {
  if (width_ == 0 || height_ == 0) return;
  // Every pixel is replaced: the keeper's only copy is not read back.
  if (kept_) {
    // The vector is empty while the pixels are released, so it is sized again here; otherwise the
    // loop below would visit nothing.
    letKeeperGo();
    pixels_.assign(size_t(width_) * size_t(height_), 0);
  }
  for (uint32_t& p : pixels_) {
    uint32_t a = in[3];
    // Alpha 0 carries no colour to recover and would divide by zero below.
    if (a == 0) {
      p = 0;
    } else {
      // Adding half the divisor rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 =
      // 128. The cap covers input whose colour exceeds its alpha.
      auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      p = a << 24 | un(in[0]) << 16 | un(in[1]) << 8 | un(in[2]);
    }
    in += 4;
  }
  forceOpaque();
  changed();
}

}  // namespace platform
