/*
 * Runs the PNG codec in both directions and compares pixels as 0xAARRGGBB values. Images come
 * either from the codec's own encoder or from writeRawPng, which uses libpng directly to reach
 * formats the encoder isn't asked for here; withChunk, chunkCrc and be32 then build or alter files
 * at byte level. Refused input has to give an empty result and usually a diagnostic, which the
 * fixture's trace capture collects. Tests that check several refusals clear the capture before
 * each one, so that an earlier message can't satisfy a later check.
 */
#include "platform/PngCodec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/fs/FileSystem.h"
#include "tests/fixtures/TraceCapture.h"

using platform::BitmapData;
using platform::PngCodec;

namespace {

class PngCodecTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so messages captured in one test aren't
  // seen by the next.
  TraceCapture traced;
};

// Writes a PNG with libpng's full interface so that the codec meets every
// colour type, depth and interlacing a content file may use. `rows` holds
// the raw samples of each row as libpng expects them.
std::vector<uint8_t> writeRawPng(int w, int h, int colorType, int depth, bool interlaced,
                                 const std::vector<std::vector<uint8_t>>& rows,
                                 const std::vector<png_color>& palette = {},
                                 const std::vector<uint8_t>& paletteAlpha = {}) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point with a non-zero value. The test is then
  // marked as failed and the caller gets an empty vector instead of a half-written file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng refused the test image";
    return {};
  }
  // The lambda captures nothing, which lets it convert to the plain function pointer libpng wants;
  // the output vector reaches it through the io pointer instead.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, depth, colorType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency have to be set before png_write_info, which writes the chunks that
  // precede the image data. paletteAlpha may be shorter than the palette: PNG treats the remaining
  // entries as opaque.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  if (!paletteAlpha.empty())
    png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), nullptr);
  png_write_info(png, info);
  // png_write_image takes all rows at once because an interlaced image passes over them several
  // times. The pointers refer straight into rows, which outlives the call.
  std::vector<png_bytep> ptrs;
  for (const auto& r : rows) ptrs.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(png, ptrs.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The process id keeps simultaneous runs apart, and removing the folder first keeps files from an
// earlier run out of the result. The caller deletes the folder when done.
std::string tempDir(const char* name) {
  auto d = std::filesystem::temp_directory_path() / ("pngcodec-" + std::to_string(getpid()) + name);
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d.string();
}

TEST_F(PngCodecTest, EncodeThenDecodeGivesTheSamePixels) {
  BitmapData b(5, 3, true, 0);
  // The mix covers opaque, half transparent, fully clear and nearly clear pixels. Fifteen pixels
  // over six colours use each one at least twice, and five columns against six colours make the
  // rows differ, so swapped rows would show.
  uint32_t colours[] = {0xFF000000, 0xFFFFFFFF, 0x80FF0000, 0x00000000, 0x0100FF00, 0xC0123456};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) b.setPixel32(x, y, colours[(x + y * 5) % 6]);
  std::vector<uint8_t> bytes = PngCodec::encode(b);
  ASSERT_GT(bytes.size(), 8u);
  // Byte 0 of the PNG signature is 0x89; the letters start at byte 1.
  EXPECT_EQ(bytes[1], 'P');
  auto back = PngCodec::decode(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width(), 5);
  ASSERT_EQ(back->height(), 3);
  EXPECT_TRUE(back->transparent());
  // Compares with what the source bitmap reads back, not with the colours table, so only changes
  // made by the codec count.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back->getPixel32(x, y), b.getPixel32(x, y)) << x << "," << y;
}

TEST_F(PngCodecTest, FileRoundTripAndMissingFile) {
  std::string dir = tempDir("file");
  BitmapData b(2, 2, false, 0xFF336699);
  b.setPixel32(1, 1, 0xFF000000);
  std::string path = dir + "/shot.png";
  ASSERT_TRUE(PngCodec::encodeFile(b, path));
  auto back = BitmapData::fromFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getPixel32(0, 0), 0xFF336699u);
  EXPECT_EQ(back->getPixel32(1, 1), 0xFF000000u);

  EXPECT_FALSE(BitmapData::fromFile(dir + "/missing.png"));
  EXPECT_FALSE(traced.empty());
  std::filesystem::remove_all(dir);
}

TEST_F(PngCodecTest, DecodesPaletteGreySixteenBitAndInterlaced) {
  // Palette with a transparent entry, 2 bits per index.
  std::vector<png_color> pal = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  std::vector<uint8_t> trns = {255, 0x40, 255};
  // The byte 0b00011000 splits into the indices 0, 1, 2, 0 from the high bits down. Index 1 is
  // green with alpha 0x40, hence 0x4000FF00 below.
  auto palette = writeRawPng(4, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {{0b00011000}}, pal, trns);
  auto p = BitmapData::fromBytes(palette);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(p->getPixel32(1, 0), 0x4000FF00u);
  EXPECT_EQ(p->getPixel32(2, 0), 0xFF0000FFu);
  EXPECT_EQ(p->getPixel32(3, 0), 0xFFFF0000u);

  // 8-bit grey with alpha.
  auto grey = writeRawPng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{0x20, 0xFF, 0xE0, 0x80}});
  auto g = BitmapData::fromBytes(grey);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->getPixel32(0, 0), 0xFF202020u);
  EXPECT_EQ(g->getPixel32(1, 0), 0x80E0E0E0u);

  // 1-bit grey.
  auto bits = writeRawPng(3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0b10100000}});
  auto one = BitmapData::fromBytes(bits);
  ASSERT_TRUE(one);
  // The top three bits are the samples 1, 0, 1. A 1-bit sample has to be scaled to the full range,
  // so 1 becomes 0xFF and not 0x01.
  EXPECT_EQ(one->getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(one->getPixel32(1, 0), 0xFF000000u);
  EXPECT_EQ(one->getPixel32(2, 0), 0xFFFFFFFFu);

  // 16-bit RGBA, big-endian samples: the high byte decides.
  auto deep = writeRawPng(1, 1, PNG_COLOR_TYPE_RGBA, 16, false,
                          {{0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0xFF, 0xFF}});
  auto d = BitmapData::fromBytes(deep);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->getPixel32(0, 0), 0xFFFF0080u);

  // Interlaced 8-bit RGB, 9 × 9 so that every pass holds pixels.
  std::vector<std::vector<uint8_t>> rgbRows(9, std::vector<uint8_t>(27));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      // Red and green encode the position, so a pixel that an interlace pass puts in the wrong
      // place is noticed: (2, 3) must read 0xFF283C07. The largest value, 8 * 20 = 160, still fits
      // in a byte.
      rgbRows[y][x * 3] = uint8_t(x * 20);
      rgbRows[y][x * 3 + 1] = uint8_t(y * 20);
      rgbRows[y][x * 3 + 2] = 7;
    }
  auto inter = writeRawPng(9, 9, PNG_COLOR_TYPE_RGB, 8, true, rgbRows);
  auto i = BitmapData::fromBytes(inter);
  ASSERT_TRUE(i);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(i->getPixel32(x, y), 0xFF000007u | uint32_t(x * 20) << 16 | uint32_t(y * 20) << 8);
}

TEST_F(PngCodecTest, CorruptDataGivesNothingAndADiagnostic) {
  auto fixture = BitmapData::fromFile(BT_FIXTURES_DIR "/png/corrupt.png");
  EXPECT_FALSE(fixture);
  ASSERT_FALSE(traced.empty());

  BitmapData b(8, 8, true, 0xFF00FF00);
  std::vector<uint8_t> good = PngCodec::encode(b);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
  std::vector<uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0xFF;  // inside the image data: checksum fails
  std::vector<uint8_t> notPng = {'h', 'e', 'l', 'l', 'o'};
  // Three different failures: data that ends early, data that is damaged, and data that was never
  // a PNG. Each must produce its own message.
  for (const auto* bytes : {&truncated, &flipped, &notPng}) {
    traced.clear();
    EXPECT_FALSE(PngCodec::decode(bytes->data(), bytes->size()));
    EXPECT_FALSE(traced.empty());
  }
  EXPECT_FALSE(PngCodec::decode(nullptr, 0));

  traced.clear();
  // With the third argument true the same bytes are still refused, but no diagnostic is written.
  EXPECT_FALSE(PngCodec::decode(notPng.data(), notPng.size(), true));
  EXPECT_TRUE(traced.empty());
}

TEST_F(PngCodecTest, EmptyBitmapAdoptsADecodedImage) {
  BitmapData source(3, 2, true, 0x80102030);
  std::vector<uint8_t> png = PngCodec::encode(source);
  auto decoded = PngCodec::decode(png.data(), png.size());
  ASSERT_TRUE(decoded);

  // An image class: made 0 × 0 and opaque, then given the decoded pixels.
  BitmapData b(0, 0, false, 0xFFFFFFFF);
  // Adopting must raise the version, which the check further down compares with this value.
  uint64_t v = b.version();
  b.adoptImage(*decoded);
  EXPECT_EQ(b.width(), 3);
  EXPECT_EQ(b.height(), 2);
  EXPECT_EQ(b.rect(), platform::Rectangle(0, 0, 3, 2));
  EXPECT_EQ(b.getPixel32(2, 1), 0xFF102030u);  // opaque keeps alpha 0xFF
  EXPECT_GT(b.version(), v);
  // The pixels are taken over, not shared: the source is left disposed and 0 × 0, so it can't be
  // used as an image afterwards.
  EXPECT_EQ(decoded->width(), 0);
  EXPECT_TRUE(decoded->disposed());

  // A disposed bitmap becomes usable again by adopting. This one is transparent, so alpha 0x80
  // survives, unlike in the opaque bitmap above.
  BitmapData t(0, 0);
  t.dispose();
  auto again = PngCodec::decode(png.data(), png.size());
  t.adoptImage(*again);
  EXPECT_FALSE(t.disposed());
  EXPECT_EQ(t.getPixel32(0, 0), 0x80102030u);
  // Adopting normally empties the source, so without special handling a bitmap given itself would
  // lose its pixels.
  t.adoptImage(t);  // itself: nothing changes
  EXPECT_EQ(t.width(), 3);
}

TEST_F(PngCodecTest, OversizedImageIsRefusedBeforeDecoding) {
  // A 20000 × 1 header: larger than a bitmap may be.
  std::vector<std::vector<uint8_t>> row(1, std::vector<uint8_t>(20000));
  auto wide = writeRawPng(20000, 1, PNG_COLOR_TYPE_GRAY, 8, false, row);
  EXPECT_FALSE(BitmapData::fromBytes(wide));
  ASSERT_FALSE(traced.empty());
  EXPECT_NE(traced.lines().back().find("size"), std::string::npos);
}

// CRC-32 as PNG chunks use it (reflected 0xEDB88320, over type and data).
uint32_t chunkCrc(const std::string& typeAndData) {
  // The register starts with all bits set and is inverted at the end, as the PNG checksum
  // requires. The input must be the chunk type followed by its data, without the length field.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : typeAndData) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return ~c;
}

// The most significant byte comes first: 100000 is 0x000186A0 and gives 00 01 86 A0. Building the
// string from a list of characters keeps zero bytes that a C string would end at.
std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// The PNG with a chunk inserted before its first IDAT.
std::vector<uint8_t> withChunk(std::vector<uint8_t> png, const std::string& type, const std::string& data) {
  std::string body = type + data;
  std::string chunk = be32(uint32_t(data.size())) + body + be32(chunkCrc(body));
  // Starts after the 8-byte signature and steps over whole chunks: 4 bytes of length, 4 of type,
  // the data and 4 of checksum. The 13-byte header chunk therefore leads from 8 to 33. The image
  // is a copy, so one source can serve several cases; without an IDAT it is returned unchanged.
  for (size_t pos = 8; pos + 8 <= png.size(); pos += 12 + (uint32_t(png[pos]) << 24 | png[pos + 1] << 16 | png[pos + 2] << 8 | png[pos + 3]))
    if (std::string(png.begin() + long(pos) + 4, png.begin() + long(pos) + 8) == "IDAT") {
      png.insert(png.begin() + long(pos), chunk.begin(), chunk.end());
      break;
    }
  return png;
}

// Colour tests and colour replacement compare the values stored in the file,
// so chunks that describe how to display them change no pixel.
TEST_F(PngCodecTest, DecodesTheStoredValuesWhateverTheFileSaysOfGammaOrColourSpace) {
  auto rgb = writeRawPng(3, 1, PNG_COLOR_TYPE_RGB, 8, false, {{0x40, 0x80, 0xC0, 0x10, 0x20, 0x30, 0xFF, 0x00, 0x7F}});
  auto rgba = writeRawPng(2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {{0x40, 0x80, 0xC0, 0x80, 0x20, 0x60, 0xA0, 0x10}});
  auto grey16 = writeRawPng(1, 1, PNG_COLOR_TYPE_GRAY, 16, false, {{0x40, 0x00}});
  // gAMA holds the gamma multiplied by 100000, so these are 1.0 and 0.2.
  const std::string linear = be32(100000), dark = be32(20000);
  std::string chrm;
  // cHRM holds x and y pairs, also multiplied by 100000: the white point first (0.3127, 0.3290),
  // then red, green and blue.
  for (uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) chrm += be32(v);
  struct Case {
    const char* name;
    std::vector<uint8_t> png;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"RGB with gamma 1.0", withChunk(rgb, "gAMA", linear), {0xFF4080C0u, 0xFF102030u, 0xFFFF007Fu}},
      {"RGB with gamma 0.2", withChunk(rgb, "gAMA", dark), {0xFF4080C0u, 0xFF102030u, 0xFFFF007Fu}},
      {"RGB with sRGB and chromaticities", withChunk(withChunk(rgb, "sRGB", std::string(1, '\0')), "cHRM", chrm),
       {0xFF4080C0u, 0xFF102030u, 0xFFFF007Fu}},
      {"RGBA with gamma 1.0", withChunk(rgba, "gAMA", linear), {0x804080C0u, 0x102060A0u}},
      {"16-bit grey with gamma 1.0", withChunk(grey16, "gAMA", linear), {0xFF404040u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = PngCodec::decode(c.png.data(), c.png.size());
    ASSERT_TRUE(b);
    for (size_t x = 0; x < c.expected.size(); ++x) EXPECT_EQ(b->getPixel32(int(x), 0), c.expected[x]) << "pixel " << x;
  }
}

// A chunk declaring more bytes than the file holds refuses the file before
// anything is sized from the declaration; the diagnostic says which chunk.
TEST_F(PngCodecTest, ChunkLengthsBeyondTheFileAreRefusedUpFront) {
  auto good = writeRawPng(1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {{0x40}});
  struct Case {
    const char* name;
    uint32_t declared;
    const char* type;
  } cases[] = {{"2 GB text chunk", 0x7FFFFFFFu, "zTXt"}, {"2 GB unknown chunk", 0x7FFFFFFFu, "quUx"},
               {"4 GB image data", 0xFFFFFFFFu, "IDAT"}, {"one byte too many", 9u, "tEXt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Signature and header as written, then the lying chunk with 8 bytes.
    std::vector<uint8_t> file(good.begin(), good.begin() + 33);
    // Only 8 data bytes and a 4-byte checksum follow the type, so a declared length of 9 is the
    // closest case that doesn't fit.
    std::string chunk = be32(c.declared) + c.type + "8 bytes!" + be32(0);
    file.insert(file.end(), chunk.begin(), chunk.end());
    traced.clear();
    EXPECT_FALSE(PngCodec::decode(file.data(), file.size()));
    // Exactly one message is allowed, and it must name the chunk type in quotes and the declared
    // length in decimal, such as 2147483647 for 0x7FFFFFFF.
    ASSERT_EQ(traced.size(), 1u);
    const std::string& line = traced.lines()[0];
    EXPECT_NE(line.find(std::string("\"") + c.type + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(std::to_string(c.declared)), std::string::npos) << line;
  }
}

TEST_F(PngCodecTest, HeaderClaimingMoreThanTheDataCanHoldIsRefusedBeforeAllocating) {
  // A 5 x 3 image whose header is made to claim 16384 x 16384 (its checksum
  // made right): a few hundred bytes cannot deflate to 2^28 pixels.
  BitmapData small(5, 3, true, 0xFF336699);
  std::vector<uint8_t> png = PngCodec::encode(small);
  ASSERT_GT(png.size(), 33u);
  for (size_t at : {16u, 20u}) {  // IHDR width and height, big-endian 0x4000
    png[at] = 0;
    png[at + 1] = 0;
    png[at + 2] = 0x40;
    png[at + 3] = 0;
  }
  // The checksum covers the type and the 13 header bytes, 17 bytes from offset 12, and is stored
  // at 29 to 32. Left stale, it could get the file refused for a bad checksum and the size check
  // would go untested.
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
  EXPECT_FALSE(PngCodec::decode(png.data(), png.size()));
  ASSERT_FALSE(traced.empty());
  EXPECT_NE(traced.lines().back().find("cannot hold a 16384 x 16384 image"), std::string::npos) << traced.lines().back();

  // A real image that deflates about as far as deflate goes still decodes.
  BitmapData flat(2048, 2048, true, 0);
  std::vector<uint8_t> flatPng = PngCodec::encode(flat);
  // Makes sure the image really is an extreme case: 16 MiB of pixels must shrink below 20971
  // bytes, about 800 to 1. Deflate tops out at roughly 1032 to 1, so a plausibility limit set too
  // low would refuse this valid file.
  ASSERT_LT(flatPng.size(), size_t(2048) * 2048 / 200);
  auto decoded = PngCodec::decode(flatPng.data(), flatPng.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 2048);
  EXPECT_EQ(decoded->getPixel32(2047, 2047), 0u);
}

TEST_F(PngCodecTest, RgbaRowsEncodeToTheSamePixels) {
  // A small image of chosen values and a larger one of noise, which
  // deflate cannot shrink, so the output outgrows any first guess.
  struct Case {
    int w, h;
    bool noise;
  };
  for (Case c : {Case{3, 2, false}, Case{640, 360, true}}) {
    SCOPED_TRACE(c.w);
    std::vector<uint8_t> rgba(size_t(c.w) * c.h * 4);
    // These 24 bytes are exactly the 3 × 2 image, four bytes to a pixel. The table is indexed only
    // when noise is false, so the larger case never reads past its end.
    const uint8_t chosen[] = {0xFF, 0x00, 0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF, 0x00, 0x00, 0x00, 0x00,
                              0x80, 0x40, 0x20, 0x80, 0x01, 0x02, 0x03, 0x04, 0xFE, 0xFD, 0xFC, 0xFF};
    uint32_t seed = 7;
    for (size_t i = 0; i < rgba.size(); ++i) {
      // A fixed seed gives the same noise on each run. The byte is taken from bits 16 to 23
      // because the low bits of such a generator repeat after short periods.
      seed = seed * 1103515245u + 12345u;
      rgba[i] = c.noise ? uint8_t(seed >> 16) : chosen[i];
    }
    if (c.noise) {
      for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // opaque, like a frame
    }
    std::vector<uint8_t> png = PngCodec::encodeRGBA(rgba.data(), c.w, c.h);
    if (c.noise) {
      // Confirms that the noise stayed incompressible; otherwise the growing of the output
      // wouldn't be exercised.
      EXPECT_GT(png.size(), rgba.size() / 2);
    }
    auto back = PngCodec::decode(png.data(), png.size());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), c.w);
    ASSERT_EQ(back->height(), c.h);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint8_t* p = &rgba[(size_t(y) * c.w + x) * 4];
        // Turns R, G, B, A bytes into 0xAARRGGBB: 12 34 56 FF becomes 0xFF123456. A fully clear
        // pixel is expected as plain 0, whatever its colour bytes.
        uint32_t expected = p[3] == 0 ? 0 : uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        // Counts all mismatches but prints only the first three, so a broken encoder doesn't flood
        // the log with 230400 lines.
        if (back->getPixel32(x, y) != expected && ++wrong < 4) {
          ADD_FAILURE() << x << "," << y << ": " << std::hex << back->getPixel32(x, y) << " != " << expected;
        }
      }
    EXPECT_EQ(wrong, 0);
  }
  // Has to come before the two refused calls below, which must leave a diagnostic.
  EXPECT_TRUE(traced.empty());
  const uint8_t pixel[4] = {1, 2, 3, 4};
  EXPECT_TRUE(PngCodec::encodeRGBA(pixel, 0, 1).empty());
  EXPECT_TRUE(PngCodec::encodeRGBA(nullptr, 1, 1).empty());
  EXPECT_FALSE(traced.empty());
}

TEST_F(PngCodecTest, EmptyBitmapDoesNotEncode) {
  // A 0 × 0 bitmap and a disposed one both have no pixels to write: encode answers with an empty
  // vector and encodeFile with false.
  BitmapData b(0, 0);
  EXPECT_TRUE(PngCodec::encode(b).empty());
  BitmapData d(2, 2);
  d.dispose();
  EXPECT_TRUE(PngCodec::encode(d).empty());
  EXPECT_FALSE(PngCodec::encodeFile(d, "/nonexistent-folder/x.png"));
}

}  // namespace
