// PNG images (every bitmap of the game and of mods), read after their
// chunks' checksums are made right (see Framing.h): a file that cannot be
// decoded gives null, never a crash or an allocation beyond the bitmap size
// limit; an image decoded has a size the bitmaps allow, and encodes to a PNG
// that decodes to the same pixels.
#include <cstring>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "tests/fuzz/Fuzz.h"
#include "tools/Framing.h"

using platform::BitmapData;
using platform::PngCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::vector<uint8_t> png(data, data + size);
  framing::fixPngCrcs(png.data(), png.size());
  Ref<BitmapData> image = PngCodec::decode(png.data(), png.size(), true);
  if (!image) return 0;
  const int w = image->width(), h = image->height();
  fuzz::check(w > 0 && h > 0 && BitmapData::sizeAllowed(w, h), "a decoded image has an allowed size");
  // Encoding a large image would only slow the search down.
  if (int64_t(w) * h > (int64_t(1) << 20)) return 0;
  const std::vector<uint8_t> encoded = PngCodec::encode(*image);
  fuzz::check(!encoded.empty(), "a decoded image encodes");
  Ref<BitmapData> again = PngCodec::decode(encoded.data(), encoded.size(), true);
  fuzz::check(again && again->width() == w && again->height() == h, "an encoded image decodes at its size");
  fuzz::check(std::memcmp(again->data(), image->data(), size_t(w) * size_t(h) * 4) == 0,
              "an encoded image decodes to the same pixels");
  return 0;
}
