#pragma once
// PNG reading and writing for bitmaps. Any PNG (palette, grey, 16-bit,
// interlaced, with or without alpha) decodes to a transparent 32-bit
// bitmap; a file that cannot be read or decoded gives null and a
// diagnostic.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace platform {

class BitmapData;

class PngCodec {
 public:
  // `quiet` drops the diagnostic (for callers that report nothing).
  static Ref<BitmapData> decode(const uint8_t* data, size_t size, bool quiet = false);
  static Ref<BitmapData> decodeFile(const std::string& path);
  // Encodes as 8-bit RGBA, in one pass. Empty on failure (a disposed or
  // 0 × 0 bitmap), with a diagnostic.
  static std::vector<uint8_t> encode(const BitmapData& bitmap);
  // Encodes `width` × `height` pixels given as bytes R, G, B, A (straight
  // alpha), rows top first and `width` × 4 bytes apart, in one pass. Empty on
  // failure, with a diagnostic.
  static std::vector<uint8_t> encodeRGBA(const uint8_t* pixels, int width, int height);
  // Encodes and writes the file atomically; false on failure.
  static bool encodeFile(const BitmapData& bitmap, const std::string& path);
};

}  // namespace platform
