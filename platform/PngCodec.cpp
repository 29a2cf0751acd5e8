#include "platform/PngCodec.h"

#include <png.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/BitmapData.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"

namespace platform {

namespace {
// The byte order of an ARGB word in memory.
constexpr png_uint_32 kWordFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// Ancillary chunks that say how to show the stored values (gamma, colour
// profile, chromaticities) or only carry text: the stored values are what an
// artist painted and what colour tests compare, so these are skipped unread.
constexpr png_byte kIgnoredChunks[] = "gAMA\0cHRM\0sRGB\0iCCP\0sBIT\0tEXt\0zTXt\0iTXt\0";

// The most one ancillary chunk may make libpng allocate.
constexpr png_alloc_size_t kChunkMallocMax = png_alloc_size_t(8) << 20;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Walks the chunk list before libpng sees it: each chunk's declared length
// must fit in what is left of the file, so no length sizes anything the file
// does not hold. Empty when the list is sound; stops at IEND.
std::string checkChunks(const uint8_t* data, size_t size) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return "not a PNG file";
  for (size_t pos = 8; pos < size;) {
    if (size - pos < 12) return "a chunk is cut off at byte " + std::to_string(pos);
    const uint32_t length = be32(data + pos);
    const std::string type(reinterpret_cast<const char*>(data + pos + 4), 4);
    if (length > size - pos - 12)
      return "the chunk \"" + type + "\" at byte " + std::to_string(pos) + " declares " + std::to_string(length) +
             " bytes, more than the " + std::to_string(size - pos - 12) + " left in the file";
    pos += 12 + size_t(length);
    if (type == "IEND") break;
  }
  return {};
}

// libpng reports errors by a long jump to the setjmp of the function that
// called it. The functions holding a setjmp keep no object with a destructor
// alive across libpng calls, so the jump skips nothing that needs one.
struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
  char message[160];
};

void onError(png_structp png, png_const_charp message) {
  auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(src->message, sizeof src->message, "%s", message);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep out, size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (n > src->size - src->pos) png_error(png, "the file ends early");
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
}

bool readInfo(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, int(sizeof kIgnoredChunks / 5));
  png_set_chunk_malloc_max(png, kChunkMallocMax);
  png_read_info(png, info);
  return true;
}

// Decodes the rows into `pixels` (ARGB words, `width` to a row) as stored:
// palette and grey expanded, 16-bit samples cut to their high byte, no gamma.
bool readPixels(png_structp png, png_infop info, uint8_t* pixels, png_uint_32 width, png_uint_32 height) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int colorType = png_get_color_type(png, info);
  const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_expand(png);
  png_set_strip_16(png);
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (kWordFormat == PNG_FORMAT_BGRA) {
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    if (alpha) png_set_swap_alpha(png);
    else png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row layout");
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + size_t(y) * width * 4, nullptr);
  png_read_end(png, nullptr);
  return true;
}

// Owns libpng's read state.
struct PngReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReadState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

Ref<BitmapData> PngCodec::decode(const uint8_t* data, size_t size, bool quiet) {
  auto report = [quiet](const std::string& message) {
    if (!quiet) BT_TRACE(message);
  };
  if (!data || size == 0) {
    report("PNG: no data to decode");
    return nullptr;
  }
  if (std::string why = checkChunks(data, size); !why.empty()) {
    report("PNG: cannot decode: " + why);
    return nullptr;
  }
  PngSource src{data, size, 0, {}};
  PngReadState state;
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, onError, onWarning);
  if (state.png) state.info = png_create_info_struct(state.png);
  if (!state.info) {
    report("PNG: cannot decode: out of memory");
    return nullptr;
  }
  png_set_read_fn(state.png, &src, onRead);
  if (!readInfo(state.png, state.info)) {
    report(std::string("PNG: cannot decode: ") + src.message);
    return nullptr;
  }
  const png_uint_32 width = png_get_image_width(state.png, state.info);
  const png_uint_32 height = png_get_image_height(state.png, state.info);
  if (!BitmapData::sizeAllowed(width, height) || width == 0 || height == 0) {
    report("PNG: refused image size " + std::to_string(width) + " x " + std::to_string(height));
    return nullptr;
  }
  // Every pixel is stored in at least one bit and deflate expands at most
  // 1032-fold, so a file this small cannot fill the image its header claims:
  // refuse it before allocating a bitmap (of up to 1 GB) for it.
  if (uint64_t(width) * height > uint64_t(size) * 8 * 1032) {
    report("PNG: cannot decode: " + std::to_string(size) + " bytes cannot hold a " + std::to_string(width) + " x " +
           std::to_string(height) + " image");
    return nullptr;
  }
  Ref<BitmapData> bitmap = BitmapData::create(int(width), int(height), true, 0);
  if (!bitmap) return nullptr;
  if (!readPixels(state.png, state.info, reinterpret_cast<uint8_t*>(bitmap->mutableData()), width, height)) {
    report(std::string("PNG: cannot decode: ") + src.message);
    return nullptr;
  }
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

namespace {
// Encodes rows of 4-byte pixels in `format` with one pass of the encoder:
// it writes into a stream that grows with the output, so the size need not
// be known first.
std::vector<uint8_t> encodeRows(const void* pixels, int width, int height, png_uint_32 format) {
  std::vector<uint8_t> out;
  if (!pixels || width <= 0 || height <= 0) {
    BT_TRACE("PNG: nothing to encode in an empty image");
    return out;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = format;
  char* bytes = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&bytes, &size);
  if (!stream) {
    BT_TRACE("PNG: cannot encode: no memory for the output");
    return out;
  }
  const bool ok = png_image_write_to_stdio(&image, stream, 0, pixels, png_int_32(width) * 4, nullptr) != 0;
  const bool closed = std::fclose(stream) == 0;  // sets `bytes` and `size` to the whole output
  if (ok && closed) {
    out.assign(bytes, bytes + size);
  } else {
    BT_TRACE(std::string("PNG: cannot encode: ") + (ok ? "no memory for the output" : image.message));
    png_image_free(&image);
  }
  std::free(bytes);
  return out;
}
}  // namespace

std::vector<uint8_t> PngCodec::encode(const BitmapData& bitmap) {
  return encodeRows(bitmap.data(), bitmap.width(), bitmap.height(), kWordFormat);
}

std::vector<uint8_t> PngCodec::encodeRGBA(const uint8_t* pixels, int width, int height) {
  return encodeRows(pixels, width, height, PNG_FORMAT_RGBA);
}

bool PngCodec::encodeFile(const BitmapData& bitmap, const std::string& path) {
  std::vector<uint8_t> bytes = encode(bitmap);
  if (bytes.empty()) return false;
  return FileSystem::writeBytes(path, bytes);
}

}  // namespace platform
