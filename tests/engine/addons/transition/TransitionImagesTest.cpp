// The built-in images of the transitions, decoded from the embedded
// resources: the three tile strips and the diagonal ramp of the fade.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionFade.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

namespace {

using Counts = std::array<int, 17>;

struct Strip {
  const char* name;
  Ref<platform::BitmapData> (*make)();
  Counts counts;
};

// Opaque pixels of frames 0 to 16, as the strips are specified.
const Strip kStrips[] = {
    {"GraphicTransTileSquare", [] { return Ref<platform::BitmapData>(make<GraphicTransTileSquare>(7, 9)); },
     {0, 4, 16, 36, 64, 100, 144, 196, 256, 324, 400, 484, 576, 676, 784, 900, 1024}},
    {"GraphicTransTileCircle", [] { return Ref<platform::BitmapData>(make<GraphicTransTileCircle>(7, 9)); },
     {0, 4, 24, 68, 148, 256, 376, 534, 724, 812, 880, 932, 964, 1000, 1012, 1020, 1024}},
    {"GraphicTransTileDiamond", [] { return Ref<platform::BitmapData>(make<GraphicTransTileDiamond>(7, 9)); },
     {0, 4, 24, 60, 112, 180, 264, 364, 480, 604, 712, 804, 880, 940, 984, 1012, 1024}},
};

}  // namespace

TEST(TransitionImagesTest, TileStripsHoldSeventeenGrowingWhiteFrames) {
  for (const Strip& strip : kStrips) {
    SCOPED_TRACE(strip.name);
    // Whatever size is asked for, the strip is the embedded image.
    Ref<platform::BitmapData> bmp = strip.make();
    ASSERT_EQ(bmp->width(), 544);
    ASSERT_EQ(bmp->height(), 32);
    for (int k = 0; k < 17; ++k) {
      int opaque = 0;
      bool centred = true;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          const uint32_t p = bmp->getPixel32(k * 32 + x, y);
          if (p == 0xFFFFFFFFu) {
            ++opaque;
            // Point-symmetric about the frame's centre.
            centred = centred && bmp->getPixel32(k * 32 + 31 - x, 31 - y) == 0xFFFFFFFFu;
          } else {
            ASSERT_EQ(p >> 24, 0u) << "frame " << k << " pixel " << x << "," << y << " is neither white nor clear";
          }
        }
      EXPECT_EQ(opaque, strip.counts[size_t(k)]) << "frame " << k;
      EXPECT_TRUE(centred) << "frame " << k;
    }
    // The class is reachable by name and builds the same strip.
    const Class* byName = Class::byName(std::string("engine.addons.transition.") + strip.name);
    ASSERT_NE(byName, nullptr);
    auto other = Ref<platform::BitmapData>(dynamic_cast<platform::BitmapData*>(byName->create().get()));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->width(), 544);
  }
}

TEST(TransitionImagesTest, DiagonalRampRunsFromWhiteToBlackAlongXPlusY) {
  auto bmp = make<GraphicDiagonalGradient>(3, 3);
  ASSERT_EQ(bmp->width(), 128);
  ASSERT_EQ(bmp->height(), 128);
  // Grey, opaque, a function of x + y alone (within one step).
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const uint32_t p = bmp->getPixel32(x, y);
      ASSERT_EQ(p >> 24, 0xFFu);
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      ASSERT_TRUE(r == g && g == b) << x << "," << y;
      const int s = x + y;
      const int diagonalX = s < 128 ? s : 127, diagonalY = s - diagonalX;
      const int onDiagonal = int(bmp->getPixel32(diagonalX, diagonalY) & 0xFF);
      ASSERT_LE(std::abs(int(r) - onDiagonal), 1) << x << "," << y;
      if (s <= 84) {
        ASSERT_EQ(r, 255u) << s;
      }
      if (s >= 170) {
        ASSERT_EQ(r, 0u) << s;
      }
    }
  // Published ramp values.
  const std::array<std::pair<int, int>, 8> ramp = {
      {{89, 248}, {101, 218}, {113, 180}, {127, 128}, {137, 91}, {149, 50}, {161, 17}, {167, 5}}};
  for (auto [s, grey] : ramp) {
    const int x = s < 128 ? s : 127;
    EXPECT_NEAR(int(bmp->getPixel32(x, s - x) & 0xFF), grey, 1) << "s = " << s;
  }
  // Never lighter further along.
  for (int s = 1; s < 255; ++s) {
    const int x = s < 128 ? s : 127, px = s - 1 < 128 ? s - 1 : 127;
    EXPECT_LE(bmp->getPixel32(x, s - x) & 0xFF, bmp->getPixel32(px, s - 1 - px) & 0xFF) << s;
  }
}
