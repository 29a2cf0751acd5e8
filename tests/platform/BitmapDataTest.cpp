/*
 * Checks the BitmapData pixel store directly, without a renderer: creation, clipping, copying,
 * blending, byte import and export, disposal and change counting. The tests build small bitmaps,
 * apply an operation and compare exact 0xAARRGGBB words, pixel by pixel or as whole grids, where a
 * stray write outside the expected area fails too. One helper takes the grid snapshot, and another
 * makes bitmaps whose pixels encode their own position, so a misplaced copy shows where it came
 * from. Tests that count diagnostics open a TraceCapture before the calls that should report.
 */
#include "platform/BitmapData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/TraceCapture.h"

using platform::BitmapData;
using platform::BitmapDataChannel;
using platform::ColorTransform;
using platform::PixelBytes;
using platform::Point;
using platform::Rectangle;

namespace {

// The bitmap's pixels as rows of ARGB words, for whole-bitmap comparisons.
std::vector<std::vector<uint32_t>> rows(const BitmapData& b) {
  // The grid is sized from the bitmap itself, so comparing two snapshots compares the dimensions
  // as well as the pixels.
  std::vector<std::vector<uint32_t>> out(b.height(), std::vector<uint32_t>(b.width()));
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) out[y][x] = b.getPixel32(x, y);
  return out;
}

// A w × h bitmap whose pixel (x, y) is 0xFF000000 | (x << 8) | y + base.
Ref<BitmapData> numbered(int w, int h, uint32_t base = 0) {
  // x lands in the green byte and y in the blue one, so (2, 1) is 0xFF000201. Values stay distinct
  // while both sides are at most 256. Alpha is full, which lets the overlap test expect the same
  // result with and without merge.
  auto b = make<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->setPixel32(x, y, 0xFF000000u | base | uint32_t(x << 8) | uint32_t(y));
  return b;
}

constexpr uint32_t O = 0x00000000;  // untouched transparent background

// The opaque half shows that the constructor, fillRect and setPixel32 each replace the given alpha
// with 0xFF and leave the colour alone.
TEST(BitmapDataTest, CreationFillsAndForcesAlphaWhenOpaque) {
  BitmapData t(3, 2, true, 0x80112233);
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_TRUE(t.transparent());
  EXPECT_EQ(t.rect(), Rectangle(0, 0, 3, 2));
  EXPECT_EQ(t.getPixel32(2, 1), 0x80112233u);

  BitmapData o(2, 2, false, 0x00FFFFCA);
  EXPECT_EQ(o.getPixel32(0, 0), 0xFFFFFFCAu);
  o.fillRect(o.rect(), 0x00123456);
  EXPECT_EQ(o.getPixel32(1, 1), 0xFF123456u);
  o.setPixel32(0, 0, 0x00808080);
  EXPECT_EQ(o.getPixel32(0, 0), 0xFF808080u);

  // With no further arguments the fill is opaque white. A 0 × 0 bitmap is valid, and reading from
  // it gives 0.
  BitmapData defaults(1, 1);
  EXPECT_EQ(defaults.getPixel32(0, 0), 0xFFFFFFFFu);
  BitmapData empty(0, 0);
  EXPECT_EQ(empty.width(), 0);
  EXPECT_EQ(empty.getPixel32(0, 0), 0u);
}

TEST(BitmapDataTest, RefusesBadSizesWithADiagnostic) {
  TraceCapture traces;
  struct Case {
    // The limit is 16384 for each side, so one side over it is enough to refuse. The last case is
    // the smallest int, which would overflow if it were negated.
    int w, h;
  } cases[] = {{-1, 5}, {5, -1}, {16385, 1}, {1, 16385}, {16384, 16385}, {-2147483647 - 1, 2}};
  for (const Case& c : cases) {
    // create() reports a refusal by returning nothing, while the constructor has no return value
    // and leaves a 0 × 0 bitmap that later calls must tolerate.
    EXPECT_FALSE(BitmapData::create(c.w, c.h)) << c.w << "x" << c.h;
    BitmapData b(c.w, c.h);
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.height(), 0);
    b.fillRect(Rectangle(0, 0, 10, 10), 0xFFFFFFFF);  // harmless
  }
  // At least one line for each of the six cases; create() and the constructor may both report, so
  // the count is only a lower bound.
  EXPECT_GE(traces.lines().size(), 6u);
  EXPECT_NE(traces.lines()[0].find("refused"), std::string::npos);
  // The limit is inclusive: 16384 passes and 16385 does not. Zero is allowed, unlike a negative
  // size.
  EXPECT_TRUE(BitmapData::sizeAllowed(16384, 16384));
  EXPECT_FALSE(BitmapData::sizeAllowed(16384, 16384 + 1));
  EXPECT_FALSE(BitmapData::sizeAllowed(int64_t(1) << 20, 1));
  EXPECT_TRUE(BitmapData::create(0, 0));
}

TEST(BitmapDataTest, PixelReadsAndWritesOutOfRange) {
  BitmapData b(2, 2, true, 0x11223344);
  for (auto [x, y] : std::initializer_list<std::pair<int, int>>{
           {-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100000, 100000}}) {
    EXPECT_EQ(b.getPixel32(x, y), 0u);
    EXPECT_EQ(b.getPixel(x, y), 0u);
    // A write that misses the bitmap must not count as a change, so the version has to stay the
    // same across both setters.
    uint64_t v = b.version();
    b.setPixel32(x, y, 0xFFFFFFFF);
    b.setPixel(x, y, 0xFFFFFF);
    EXPECT_EQ(b.version(), v);
  }
  EXPECT_EQ(rows(b), (std::vector<std::vector<uint32_t>>(2, {0x11223344, 0x11223344})));
  EXPECT_EQ(b.getPixel(1, 1), 0x223344u);
  // The top byte of the argument is ignored: over 0x11223344 the result takes AABBCC and keeps
  // 0x11.
  b.setPixel(1, 1, 0xFFAABBCC);  // alpha stays
  EXPECT_EQ(b.getPixel32(1, 1), 0x11AABBCCu);
  b.setPixel32(0, 0, 0x00808080);  // a transparent pixel keeps its colour
  EXPECT_EQ(b.getPixel32(0, 0), 0x00808080u);
}

TEST(BitmapDataTest, FillRectClipsPartlyOutsideRectangles) {
  BitmapData b(4, 3, true, 0);
  // Spans x -2 to 1 and y 1 to 10, which leaves columns 0 and 1 of rows 1 and 2.
  b.fillRect(Rectangle(-2, 1, 4, 10), 0xFFAA0000);
  // y -1 with height 2 reaches only row 0. The colour is stored as given even though its alpha is
  // zero.
  b.fillRect(Rectangle(3.7, -1, 5, 2), 0x00FFFFFF);  // x floors to 3
  b.fillRect(Rectangle(10, 10, 5, 5), 0xFFFFFFFF);   // wholly outside
  b.fillRect(Rectangle(1, 0, -3, 3), 0xFFFFFFFF);    // negative size
  const uint32_t R = 0xFFAA0000, W = 0x00FFFFFF;
  EXPECT_EQ(rows(b), (std::vector<std::vector<uint32_t>>{
                         {O, O, O, W},
                         {R, R, O, O},
                         {R, R, O, O},
                     }));
}

TEST(BitmapDataTest, CopyPixelsReplacesAlphaWithoutMerge) {
  auto src = make<BitmapData>(2, 2, true, 0x00000000);
  src->setPixel32(0, 0, 0xFF112233);
  src->setPixel32(1, 0, 0x80445566);
  BitmapData dst(3, 3, true, 0xFFFFFFFF);
  // Without merge the source words are written as they are, so the two transparent source pixels
  // wipe out the white beneath them.
  dst.copyPixels(*src, src->rect(), Point(1, 1));
  const uint32_t W = 0xFFFFFFFF;
  EXPECT_EQ(rows(dst), (std::vector<std::vector<uint32_t>>{
                           {W, W, W},
                           {W, 0xFF112233, 0x80445566},
                           {W, 0x00000000, 0x00000000},
                       }));

  // An opaque destination takes the colours and stays opaque.
  BitmapData opaque(2, 1, false, 0xFFFFFFFF);
  // Only alpha is forced here: 0x80445566 becomes 0xFF445566, with no darkening by the source
  // alpha.
  opaque.copyPixels(*src, Rectangle(0, 0, 2, 1), Point(0, 0));
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF112233u);
  EXPECT_EQ(opaque.getPixel32(1, 0), 0xFF445566u);
}

TEST(BitmapDataTest, CopyPixelsClipsNegativeAndOverhangingPlacements) {
  auto src = numbered(3, 3);
  // Whatever is clipped from one side must shift the other by the same amount. In the second case
  // source column -1 does not exist, so pixel (0, 0) lands at x 1, not 0. In the first,
  // destination (0, 0) receives source (1, 2), which is 0xFF000102.
  struct Case {
    const char* name;
    Rectangle r;
    Point p;
    std::vector<std::vector<uint32_t>> want;
  } cases[] = {
      {"negative destination", {0, 0, 3, 3}, {-1, -2},
       {{0xFF000102, 0xFF000202, O}, {O, O, O}, {O, O, O}}},
      {"negative source corner moves the destination", {-1, 0, 2, 1}, {0, 0},
       {{O, 0xFF000000, O}, {O, O, O}, {O, O, O}}},
      {"overhanging the destination", {0, 0, 3, 3}, {2, 1},
       {{O, O, O}, {O, O, 0xFF000000}, {O, O, 0xFF000001}}},
      {"overhanging the source", {2, 2, 5, 5}, {0, 0},
       {{0xFF000202, O, O}, {O, O, O}, {O, O, O}}},
      {"fractional point floors", {0, 0, 1, 1}, {1.9, 0.5},
       {{O, 0xFF000000, O}, {O, O, O}, {O, O, O}}},
      {"wholly outside", {0, 0, 3, 3}, {3, 0}, {{O, O, O}, {O, O, O}, {O, O, O}}},
  };
  for (const Case& c : cases) {
    // A new destination for each case keeps pixels from an earlier copy out of the comparison.
    BitmapData dst(3, 3, true, 0);
    dst.copyPixels(*src, c.r, c.p);
    EXPECT_EQ(rows(dst), c.want) << c.name;
  }
}

TEST(BitmapDataTest, CopyPixelsWithMergeBlendsBySourceAlpha) {
  auto src = make<BitmapData>(4, 1, true, 0);
  src->setPixel32(0, 0, 0xFFFF0000);  // opaque: replaces
  src->setPixel32(1, 0, 0x00FF0000);  // transparent: keeps
  src->setPixel32(2, 0, 0x80FF0000);  // half over opaque blue
  src->setPixel32(3, 0, 0x80FF0000);  // half over transparent: keeps its colour
  BitmapData dst(4, 1, true, 0xFF0000FF);
  // Cleared so that the last pixel blends over nothing while the other three blend over opaque
  // blue.
  dst.setPixel32(3, 0, 0x00000000);
  dst.copyPixels(*src, src->rect(), Point(0, 0), nullptr, nullptr, true);
  EXPECT_EQ(dst.getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(dst.getPixel32(1, 0), 0xFF0000FFu);
  EXPECT_EQ(dst.getPixel32(2, 0), 0xFF80007Fu);  // 128/255 red + 127/255 blue
  // Pixels hold straight alpha, so the red stays 0xFF instead of being halved along with the
  // alpha.
  EXPECT_EQ(dst.getPixel32(3, 0), 0x80FF0000u);

  // Two halves over nothing give 3/4 alpha with the source colour.
  BitmapData layered(1, 1, true, 0);
  // The second pass adds 128 × 127/255, about 64, to the alpha of 128, giving 192 or 0xC0.
  auto half = make<BitmapData>(1, 1, true, 0x80FFFFFF);
  layered.copyPixels(*half, half->rect(), Point(), nullptr, nullptr, true);
  layered.copyPixels(*half, half->rect(), Point(), nullptr, nullptr, true);
  EXPECT_EQ(layered.getPixel32(0, 0), 0xC0FFFFFFu);

  // Onto an opaque bitmap the result stays opaque.
  BitmapData opaque(1, 1, false, 0xFF000000);
  opaque.copyPixels(*half, half->rect(), Point(), nullptr, nullptr, true);
  // White at 128/255 over black gives 128 in each colour channel.
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF808080u);
}

TEST(BitmapDataTest, CopyPixelsWithAlphaBitmapMultipliesSourceAlpha) {
  auto src = make<BitmapData>(2, 1, true, 0xFF00FF00);
  auto mask = make<BitmapData>(3, 1, true, 0);
  mask->setPixel32(1, 0, 0x80000000);
  mask->setPixel32(2, 0, 0xFF000000);
  BitmapData dst(2, 1, true, 0xFFFF0000);
  // The mask pixel that lines up with the top-left of the source rectangle. Destination x 0
  // therefore reads mask x 1 (alpha 0x80) and x 1 reads mask x 2 (0xFF). The mask's colour is
  // black, yet the green comes through, because only its alpha is used.
  Point at(1, 0);
  dst.copyPixels(*src, src->rect(), Point(), mask.get(), &at, false);
  EXPECT_EQ(dst.getPixel32(0, 0), 0x8000FF00u);
  EXPECT_EQ(dst.getPixel32(1, 0), 0xFF00FF00u);

  // Mask pixels outside the mask bitmap count as transparent.
  BitmapData merged(2, 1, true, 0xFFFF0000);
  // Source x 0 meets mask x 2, which is opaque, and x 1 meets x 3, past the mask's edge. Its alpha
  // becomes 0, so the merge keeps the red.
  Point far(2, 0);
  merged.copyPixels(*src, src->rect(), Point(), mask.get(), &far, true);
  EXPECT_EQ(merged.getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(merged.getPixel32(1, 0), 0xFFFF0000u);
}

TEST(BitmapDataTest, CopyPixelsWithinOneBitmapHandlesOverlap) {
  for (bool merge : {false, true}) {
    auto b = numbered(4, 4);
    auto expected = numbered(4, 4);
    // Shift the top-left 3 × 3 block one down and one right.
    for (int y = 2; y >= 0; --y)
      for (int x = 2; x >= 0; --x) expected->setPixel32(x + 1, y + 1, b->getPixel32(x, y));
    // Source and destination share pixels, so a plain top-left to bottom-right copy would read
    // words it had already overwritten. The expected grid is built in a separate bitmap, before
    // this call changes the source.
    b->copyPixels(*b, Rectangle(0, 0, 3, 3), Point(1, 1), nullptr, nullptr, merge);
    EXPECT_EQ(rows(*b), rows(*expected)) << "merge " << merge;

    // The opposite direction, where copying from the bottom-right would be the order that spoils
    // the source. Testing both shows that no fixed order is relied on.
    auto c = numbered(4, 4);
    auto expectedUp = numbered(4, 4);
    for (int y = 1; y < 4; ++y)
      for (int x = 1; x < 4; ++x) expectedUp->setPixel32(x - 1, y - 1, c->getPixel32(x, y));
    c->copyPixels(*c, Rectangle(1, 1, 3, 3), Point(0, 0), nullptr, nullptr, merge);
    EXPECT_EQ(rows(*c), rows(*expectedUp)) << "merge " << merge;
  }
}

TEST(BitmapDataTest, CopyChannel) {
  auto src = make<BitmapData>(2, 1, true, 0);
  src->setPixel32(0, 0, 0x10203040);
  src->setPixel32(1, 0, 0x50607080);
  BitmapData dst(3, 1, true, 0xFF000000);
  // The red bytes 0x20 and 0x60 become the alpha of pixels 1 and 2; the other channels of the
  // destination stay.
  dst.copyChannel(*src, src->rect(), Point(1, 0), BitmapDataChannel::RED, BitmapDataChannel::ALPHA);
  EXPECT_EQ(dst.getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(dst.getPixel32(1, 0), 0x20000000u);
  EXPECT_EQ(dst.getPixel32(2, 0), 0x60000000u);

  // Source column -1 is clipped, so pixel 0 lands at x 1 and its alpha 0x10 goes into blue, beside
  // the alpha 0x20 from the copy above.
  dst.copyChannel(*src, Rectangle(-1, 0, 2, 1), Point(0, 0), BitmapDataChannel::ALPHA,
                  BitmapDataChannel::BLUE);
  EXPECT_EQ(dst.getPixel32(1, 0), 0x20000010u);

  // An opaque destination keeps alpha 0xFF.
  BitmapData opaque(1, 1, false, 0xFF112233);
  opaque.copyChannel(*src, src->rect(), Point(), BitmapDataChannel::RED, BitmapDataChannel::ALPHA);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF112233u);

  // A channel argument must name a single channel. A combination is reported once and changes
  // nothing.
  TraceCapture traces;
  dst.copyChannel(*src, src->rect(), Point(), BitmapDataChannel::RED | BitmapDataChannel::BLUE,
                  BitmapDataChannel::ALPHA);
  EXPECT_EQ(traces.lines().size(), 1u);
  EXPECT_EQ(dst.getPixel32(0, 0), 0xFF000000u);
}

TEST(BitmapDataTest, ColorTransformOverARectangle) {
  BitmapData b(3, 1, true, 0xFF804020);
  // Four multipliers, then four offsets, in the order red, green, blue, alpha. Red 128 × 0.5 = 64,
  // green 64 + 16 = 80, blue 32 × 2 = 64, and alpha 127.5 is cut to 127, giving 0x7F405040. Pixel
  // 0 lies left of the rectangle.
  b.colorTransform(Rectangle(1, -5, 10, 10), ColorTransform(0.5, 1, 2, 0.5, 0, 16, 0, 0));
  EXPECT_EQ(b.getPixel32(0, 0), 0xFF804020u);
  EXPECT_EQ(b.getPixel32(1, 0), 0x7F405040u);
  EXPECT_EQ(b.getPixel32(2, 0), 0x7F405040u);

  BitmapData o(1, 1, false, 0xFF804020);
  // An alpha multiplier of 0 has no effect on an opaque bitmap, and the colours survive too.
  o.colorTransform(o.rect(), ColorTransform(1, 1, 1, 0));
  EXPECT_EQ(o.getPixel32(0, 0), 0xFF804020u);
}

TEST(BitmapDataTest, GetAndSetPixelsBytes) {
  // The base sets red to 0xAA, so each of the four bytes can be told apart when the A, R, G, B
  // order is checked.
  auto b = numbered(3, 2, 0x00AA0000);
  std::vector<uint8_t> bytes = b->getPixels(Rectangle(1, 0, 5, 1));  // clipped to 2 pixels
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF, 0xAA, 1, 0, 0xFF, 0xAA, 2, 0}));

  BitmapData t(2, 1, true, 0);
  const uint8_t argb[] = {0x80, 1, 2, 3, 0xFF, 4, 5, 6};
  EXPECT_TRUE(t.setPixels(t.rect(), argb, sizeof argb));
  EXPECT_EQ(t.getPixel32(0, 0), 0x80010203u);
  EXPECT_EQ(t.getPixel32(1, 0), 0xFF040506u);

  const uint8_t bgrx[] = {3, 2, 1, 0, 6, 5, 4, 0};  // a 32-bit RGB video row
  // The fourth byte is ignored in BGRX and alpha becomes 0xFF, whereas BGRA below takes its alpha
  // from that byte.
  EXPECT_TRUE(t.setPixels(t.rect(), bgrx, sizeof bgrx, PixelBytes::BGRX));
  EXPECT_EQ(t.getPixel32(0, 0), 0xFF010203u);
  EXPECT_EQ(t.getPixel32(1, 0), 0xFF040506u);
  const uint8_t bgra[] = {3, 2, 1, 0x40, 6, 5, 4, 0x00};
  EXPECT_TRUE(t.setPixels(t.rect(), bgra, sizeof bgra, PixelBytes::BGRA));
  EXPECT_EQ(t.getPixel32(0, 0), 0x40010203u);

  // Too few bytes: the whole rows that fit are written, the call reports it.
  TraceCapture traces;
  BitmapData two(1, 2, true, 0);
  // Five bytes hold one 4-byte row and a fragment. The fragment must not reach row 1, not even its
  // alpha.
  const uint8_t one[] = {0xFF, 9, 9, 9, 0xFF};
  EXPECT_FALSE(two.setPixels(two.rect(), one, sizeof one));
  EXPECT_EQ(two.getPixel32(0, 0), 0xFF090909u);
  EXPECT_EQ(two.getPixel32(0, 1), 0u);
  EXPECT_EQ(traces.lines().size(), 1u);
  EXPECT_FALSE(two.setPixels(two.rect(), nullptr, 100));
}

TEST(BitmapDataTest, CloneIsIndependent) {
  auto a = numbered(2, 2);
  auto b = a->clone();
  b->setPixel32(0, 0, 0);
  EXPECT_EQ(a->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(b->getPixel32(1, 1), 0xFF000101u);
  // The copy also carries over whether the bitmap is opaque.
  auto o = make<BitmapData>(1, 1, false, 0xFF000000)->clone();
  EXPECT_FALSE(o->transparent());
}

TEST(BitmapDataTest, DisposedBitmapReadsEmptyAndIgnoresEverything) {
  auto b = numbered(3, 3);
  auto other = numbered(3, 3);
  b->dispose();
  // Disposing twice is allowed.
  b->dispose();
  EXPECT_TRUE(b->disposed());
  EXPECT_EQ(b->width(), 0);
  EXPECT_EQ(b->height(), 0);
  EXPECT_TRUE(b->rect().isEmpty());
  EXPECT_EQ(b->getPixel32(0, 0), 0u);
  b->setPixel32(0, 0, 1);
  b->fillRect(Rectangle(0, 0, 3, 3), 0xFFFFFFFF);
  b->copyPixels(*other, other->rect(), Point());
  b->colorTransform(Rectangle(0, 0, 3, 3), ColorTransform());
  EXPECT_TRUE(b->getPixels(Rectangle(0, 0, 3, 3)).empty());
  // Cloning a disposed bitmap still returns an object, an empty one.
  EXPECT_EQ(b->clone()->width(), 0);

  // As a source it copies nothing.
  other->copyPixels(*b, Rectangle(0, 0, 3, 3), Point(), nullptr, nullptr, true);
  other->copyChannel(*b, Rectangle(0, 0, 3, 3), Point(), BitmapDataChannel::RED,
                     BitmapDataChannel::RED);
  EXPECT_EQ(rows(*other), rows(*numbered(3, 3)));
}

TEST(BitmapDataTest, VersionCountsChangesAndWaitsForUnlock) {
  BitmapData b(2, 2, true, 0);
  uint64_t v0 = b.version();
  b.setPixel32(0, 0, 1);
  EXPECT_GT(b.version(), v0);

  uint64_t v1 = b.version();
  b.lock();
  // Locks nest, so the first unlock() publishes nothing. The second one does, and the two writes
  // made meanwhile count as a single change.
  b.lock();
  b.fillRect(b.rect(), 0xFFFFFFFF);
  b.setPixel32(1, 1, 0);
  b.unlock();
  EXPECT_EQ(b.version(), v1);
  b.unlock();
  EXPECT_EQ(b.version(), v1 + 1);
  // The extra unlock() must not upset the lock count or add a change, which the balanced pair
  // after it confirms.
  b.unlock();  // unbalanced: harmless
  b.lock();
  b.unlock();  // nothing changed while locked
  EXPECT_EQ(b.version(), v1 + 1);
  // Disposal counts as a change, so code that compares versions notices that the pixels are gone.
  b.dispose();
  EXPECT_GT(b.version(), v1 + 1);
}

TEST(BitmapDataTest, PremultipliedViewForUploadAndReadBack) {
  BitmapData b(3, 1, true, 0);
  b.setPixel32(0, 0, 0xFFFF8000);
  b.setPixel32(1, 0, 0x80FF8000);
  b.setPixel32(2, 0, 0x00FFFFFF);
  std::vector<uint8_t> rgba(12);
  b.readPremultipliedRGBA(rgba.data());
  // Colours are scaled by alpha: for 0x80FF8000, red is 255 × 128/255 = 128 and green 128 ×
  // 128/255, about 64.
  EXPECT_EQ(rgba, (std::vector<uint8_t>{255, 128, 0, 255, 128, 64, 0, 128, 0, 0, 0, 0}));

  BitmapData back(3, 1, true, 0xFFFFFFFF);
  back.writePremultipliedRGBA(rgba.data());
  EXPECT_EQ(back.getPixel32(0, 0), 0xFFFF8000u);
  EXPECT_EQ(back.getPixel32(1, 0), 0x80FF8000u);
  // Scaling by zero alpha discards the colour, so 0x00FFFFFF comes back as 0. The round trip is
  // not exact for fully transparent pixels.
  EXPECT_EQ(back.getPixel32(2, 0), 0u);

  BitmapData opaque(1, 1, false, 0);
  const uint8_t half[] = {64, 64, 64, 128};
  opaque.writePremultipliedRGBA(half);
  EXPECT_EQ(opaque.getPixel32(0, 0) >> 24, 0xFFu);
}

TEST(BitmapDataTest, DirectWritersRestoreOpaqueAlpha) {
  BitmapData o(2, 1, false, 0xFF000000);
  uint64_t v = o.version();
  // A direct write bypasses the setters, leaving alpha at 0 in an opaque bitmap. pixelsChanged()
  // has to follow: it restores 0xFF and raises the version.
  o.mutableData()[1] = 0x00123456;
  o.pixelsChanged();
  EXPECT_EQ(o.getPixel32(1, 0), 0xFF123456u);
  EXPECT_GT(o.version(), v);
}

}  // namespace
