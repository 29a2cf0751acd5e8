#include "platform/PngCodec.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "platform/BitmapData.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"

namespace platform {

namespace {
// The byte order of an ARGB word in memory.
constexpr png_uint_32 kWordFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
}  // namespace

Ref<BitmapData> PngCodec::decode(const uint8_t* data, size_t size, bool quiet) {
  auto report = [quiet](const std::string& message) {
    if (!quiet) BT_TRACE(message);
  };
  if (!data || size == 0) {
    report("PNG: no data to decode");
    return nullptr;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    report(std::string("PNG: cannot decode: ") + image.message);
    png_image_free(&image);
    return nullptr;
  }
  if (!BitmapData::sizeAllowed(image.width, image.height) || image.width == 0 ||
      image.height == 0) {
    report("PNG: refused image size " + std::to_string(image.width) + " x " +
           std::to_string(image.height));
    png_image_free(&image);
    return nullptr;
  }
  // 16-bit samples without gamma information are read like 8-bit ones (as
  // drawn), not as linear light.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  image.format = kWordFormat;
  Ref<BitmapData> bitmap = BitmapData::create(int(image.width), int(image.height), true, 0);
  if (!bitmap) {
    png_image_free(&image);
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, bitmap->mutableData(),
                             png_int_32(image.width * 4), nullptr)) {
    report(std::string("PNG: cannot decode: ") + image.message);
    png_image_free(&image);
    return nullptr;
  }
  png_image_free(&image);
  bitmap->pixelsChanged();
  return bitmap;
}

Ref<BitmapData> PngCodec::decodeFile(const std::string& path) {
  auto bytes = FileSystem::readBytes(path);
  if (!bytes) {
    BT_TRACE("PNG: cannot read " + path);
    return nullptr;
  }
  Ref<BitmapData> b = decode(bytes->data(), bytes->size());
  if (!b) BT_TRACE("PNG: " + path + " is not a readable image");
  return b;
}

std::vector<uint8_t> PngCodec::encode(const BitmapData& bitmap) {
  std::vector<uint8_t> out;
  if (bitmap.width() == 0 || bitmap.height() == 0) {
    BT_TRACE("PNG: nothing to encode in an empty bitmap");
    return out;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(bitmap.width());
  image.height = png_uint_32(bitmap.height());
  image.format = kWordFormat;
  png_alloc_size_t size = 0;
  png_int_32 stride = png_int_32(bitmap.width() * 4);
  if (png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.data(), stride, nullptr)) {
    out.resize(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, bitmap.data(), stride, nullptr)) {
      out.resize(size);
      return out;
    }
  }
  BT_TRACE(std::string("PNG: cannot encode: ") + image.message);
  png_image_free(&image);
  out.clear();
  return out;
}

bool PngCodec::encodeFile(const BitmapData& bitmap, const std::string& path) {
  std::vector<uint8_t> bytes = encode(bitmap);
  if (bytes.empty()) return false;
  return FileSystem::writeBytes(path, bytes);
}

}  // namespace platform
