/*
 * Checks the channel arithmetic of ColorTransform on packed ARGB pixels: apply scales a channel,
 * adds its offset and limits the result to 0..255, and the combined and solid-colour forms are
 * judged by the pixels apply gives.
 */
#include "platform/geom/ColorTransform.h"

#include <gtest/gtest.h>

using platform::ColorTransform;

namespace {

TEST(ColorTransformTest, ApplyMultipliesOffsetsAndClamps) {
  // In the third row 0x80 + 10 = 0x8A, 0x40 - 10 = 0x36, and 0x20 + 300 clamps to 0xFF.
  struct Case {
    ColorTransform ct;
    uint32_t in, out;
  } cases[] = {
      {ColorTransform(), 0x80112233, 0x80112233},
      {ColorTransform(0.5, 0.5, 0.5, 1), 0xFF804020, 0xFF402010},
      {ColorTransform(1, 1, 1, 1, 10, -10, 300, 0), 0xFF804020, 0xFF8A36FF},
      {ColorTransform(2, 1, 1, 0.5), 0xFFC00000, 0x7FFF0000},  // 2 × 0xC0 clamps; 127.5 truncates
      {ColorTransform(1, 1, 1, 1, 0, 0, 0, -300), 0xFFFFFFFF, 0x00FFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ct.apply(c.in), c.out) << std::hex << c.in;
}

TEST(ColorTransformTest, ConcatAppliesTheArgumentFirst) {
  ColorTransform outer(0.5, 1, 1, 1, 20, 0, 0, 0);
  ColorTransform inner(2, 1, 1, 1, 10, 0, 0, 0);
  ColorTransform both = outer;
  both.concat(inner);
  // Red 64 goes to 2 × 64 + 10 = 138, then to 138 / 2 + 20 = 89; combined, that is r + 25.
  uint32_t px = 0xFF400000;
  EXPECT_EQ(both.apply(px), outer.apply(inner.apply(px)));
  EXPECT_DOUBLE_EQ(both.redMultiplier, 1);
  EXPECT_DOUBLE_EQ(both.redOffset, 25);
}

TEST(ColorTransformTest, ColorPropertyPaintsSolid) {
  ColorTransform ct(1, 1, 1, 0.5);
  ct.setColor(0x123456);
  EXPECT_EQ(ct.color(), 0x123456u);
  EXPECT_EQ(ct.redMultiplier, 0);
  EXPECT_EQ(ct.alphaMultiplier, 0.5);
  EXPECT_EQ(ct.apply(0xFFFFFFFF), 0x7F123456u);
}

}  // namespace
