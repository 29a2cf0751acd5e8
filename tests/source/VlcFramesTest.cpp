// The decoded pictures between a decoder's thread and the main thread: a
// copy never shows a picture half written, never reads with sizes other
// than the buffers were made with, and sizes past the bounds are refused.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/BitmapData.h"
#include "source/vlc/VlcFrames.h"

namespace {

// Every pixel of the picture has the same colour: none is half written.
bool uniform(const platform::BitmapData& b, uint32_t& colour) {
  colour = b.getPixel32(0, 0);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.getPixel32(x, y) != colour) return false;
  return true;
}

TEST(VlcFramesTest, ACopyMadeWhileTheDecoderIsHalfWayThroughAPictureShowsTheLastWholeOne) {
  VlcFrames frames;
  unsigned pitch = 0, lines = 0;
  ASSERT_EQ(frames.setFormat(64, 48, pitch, lines), 1u);
  EXPECT_EQ(pitch, 64u * 4);
  EXPECT_EQ(lines, 48u);
  constexpr int kPictures = 60;
  constexpr size_t kSize = 64 * 48 * 4;
  // The decoder writes picture k (blue level k) in two halves and, between
  // them, waits for the main thread to copy.
  std::atomic<int> halfWritten{0}, copiedAt{0};
  std::thread decoder([&] {
    for (int k = 1; k <= kPictures; ++k) {
      auto* bytes = static_cast<uint8_t*>(frames.lock());
      if (!bytes) return;
      auto fill = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; i += 4) bytes[i] = uint8_t(k), bytes[i + 1] = 0, bytes[i + 2] = 0x40, bytes[i + 3] = 0;
      };
      fill(0, kSize / 2);
      halfWritten = k;
      for (long spins = 0; copiedAt < k && spins < 50'000'000; ++spins) std::this_thread::yield();
      fill(kSize / 2, kSize);
      frames.unlock();
    }
  });
  Ref<platform::BitmapData> picture = platform::BitmapData::create(64, 48, true, 0);
  int copies = 0;
  for (int k = 1; k <= kPictures; ++k) {
    for (long spins = 0; halfWritten < k && spins < 50'000'000; ++spins) std::this_thread::yield();
    uint64_t fresh = 0;  // copy whatever is the latest whole picture
    if (frames.copyLatest(*picture, fresh)) {
      ++copies;
      uint32_t colour = 0;
      EXPECT_TRUE(uniform(*picture, colour)) << "picture " << k << " was copied half written";
      EXPECT_EQ(int(colour & 0xFF), k - 1) << "the copy is the last whole picture";
      EXPECT_EQ(colour >> 8, 0xFF4000u) << "opaque, with the red the decoder wrote";
    }
    copiedAt = k;
  }
  decoder.join();
  EXPECT_EQ(copies, kPictures - 1) << "every picture but the first had a whole one before it";
  uint64_t fresh = 0;
  ASSERT_TRUE(frames.copyLatest(*picture, fresh));
  EXPECT_EQ(picture->getPixel32(63, 47) & 0xFF, uint32_t(kPictures));
}

TEST(VlcFramesTest, ACopyUsesTheSizesTheBuffersWereMadeWith) {
  VlcFrames frames;
  unsigned pitch = 0, lines = 0;
  ASSERT_EQ(frames.setFormat(8, 4, pitch, lines), 1u);
  std::memset(frames.lock(), 0x7F, 8 * 4 * 4);
  frames.unlock();
  Ref<platform::BitmapData> small = platform::BitmapData::create(8, 4, true, 0);
  uint64_t seen = 0;
  ASSERT_TRUE(frames.copyLatest(*small, seen));
  EXPECT_EQ(small->getPixel32(7, 3), 0xFF7F7F7Fu);
  // No picture is new: nothing is copied again.
  EXPECT_FALSE(frames.copyLatest(*small, seen));

  // A larger format replaces the buffers; the picture before it is gone and
  // a bitmap of the old size is not written from the new buffers.
  ASSERT_EQ(frames.setFormat(32, 16, pitch, lines), 1u);
  EXPECT_EQ(frames.format().width, 32);
  EXPECT_EQ(frames.format().size, 32u * 16 * 4);
  EXPECT_EQ(frames.format().generation, 2u);
  std::memset(frames.lock(), 0x20, 32 * 16 * 4);
  frames.unlock();
  EXPECT_FALSE(frames.copyLatest(*small, seen));
  EXPECT_EQ(small->getPixel32(0, 0), 0xFF7F7F7Fu);
  Ref<platform::BitmapData> large = platform::BitmapData::create(32, 16, true, 0);
  ASSERT_TRUE(frames.copyLatest(*large, seen));
  EXPECT_EQ(large->getPixel32(31, 15), 0xFF202020u);
}

TEST(VlcFramesTest, SizesPastTheBoundsAreRefusedAndNothingIsHandedOut) {
  struct Case {
    unsigned width, height;
  };
  for (Case c : {Case{0, 720}, Case{1280, 0}, Case{4097, 16}, Case{16, 4097}, Case{4096, 4096}, Case{0xFFFFFFFFu, 2}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    VlcFrames frames;
    unsigned pitch = 123, lines = 456;
    EXPECT_EQ(frames.setFormat(c.width, c.height, pitch, lines), 0u);
    EXPECT_TRUE(frames.formatRefused());
    EXPECT_EQ(pitch, 123u);
    EXPECT_EQ(frames.lock(), nullptr);
    frames.unlock();
    EXPECT_EQ(frames.pictures(), 0u);
  }
  VlcFrames frames;
  unsigned pitch = 0, lines = 0;
  EXPECT_EQ(frames.setFormat(3840, 2160, pitch, lines), 1u) << "the largest picture taken";
  EXPECT_FALSE(frames.formatRefused());
}

}  // namespace
