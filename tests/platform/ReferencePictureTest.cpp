// The reference-picture comparison that picture tests share: which pixels
// count as different, and what a failed comparison leaves behind.

#include "tests/fixtures/ReferencePicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/BitmapData.h"
#include "platform/PngCodec.h"

using platform::BitmapData;

namespace {

Ref<BitmapData> solidPicture(int w, int h, uint32_t color = 0xFF336699u) {
  return BitmapData::create(w, h, true, color);
}

}  // namespace

TEST(ReferencePictureTest, PixelsBeyondTheToleranceInAnyChannelAreCountedAndTheFirstIsNamed) {
  struct Case {
    const char* what;
    uint32_t changed;  // the colour put at (3, 1) and (1, 2)
    int differing;
  };
  // The tolerance used below is 2 per channel and inclusive: blue 0x99 to 0x9B is still equal, red
  // 0x33 to 0x36 is not. The alpha case shows that transparency is compared like the colours.
  const Case cases[] = {
      {"unchanged", 0xFF336699u, 0},
      {"two off in blue", 0xFF33669Bu, 0},
      {"three off in red", 0xFF366699u, 2},
      {"alpha only", 0xF0336699u, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<BitmapData> expected = solidPicture(5, 4), actual = solidPicture(5, 4);
    // The two positions are chosen so that a search column by column would find (1, 2) first and
    // fail the check on the first difference.
    actual->setPixel32(3, 1, c.changed);
    actual->setPixel32(1, 2, c.changed);
    bt_test::PictureDifference d = bt_test::comparePictures(*actual, *expected, 2);
    ASSERT_TRUE(d.sameSize);
    EXPECT_EQ(d.differing, c.differing);
    ASSERT_TRUE(d.diff);
    if (c.differing) {
      EXPECT_EQ(d.firstX, 3);  // row by row: (3, 1) before (1, 2)
      EXPECT_EQ(d.firstY, 1);
      EXPECT_EQ(d.firstActual, c.changed);
      EXPECT_EQ(d.firstExpected, 0xFF336699u);
      EXPECT_EQ(d.diff->getPixel32(3, 1), 0xFFFF0000u);
      EXPECT_EQ(d.diff->getPixel32(1, 2), 0xFFFF0000u);
    }
    EXPECT_NE(d.diff->getPixel32(0, 0), 0xFFFF0000u);  // matching pixels are not marked
  }
  // Both pictures have 20 pixels, so comparing only the pixel count wouldn't notice the difference
  // in shape.
  EXPECT_FALSE(bt_test::comparePictures(*solidPicture(5, 4), *solidPicture(4, 5), 2).sameSize);
}

TEST(ReferencePictureTest, AMissingReferenceFailsAndLeavesTheActualPictureWithoutWritingAReference) {
  // Clears the variable that the failure message offers for updating references, so the result
  // doesn't depend on the environment the tests were started from.
  unsetenv("BT_UPDATE_REFERENCE");
  const std::string name = "reference-picture-test-missing";
  // An actual.png left by an earlier run would otherwise satisfy the check below.
  std::filesystem::remove_all(bt_test::pictureOutputDir(name));
  ::testing::AssertionResult r = bt_test::matchesReference(*solidPicture(6, 6), name);
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("BT_UPDATE_REFERENCE=1"), std::string::npos) << r.message();
  // An ordinary run must not create the reference, or the next run would pass against a picture
  // nobody had approved.
  EXPECT_FALSE(std::filesystem::exists(bt_test::referencePath(name)));
  Ref<BitmapData> left = platform::PngCodec::decodeFile(bt_test::pictureOutputDir(name) + "/actual.png");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->getPixel32(2, 2), 0xFF336699u);
  std::filesystem::remove_all(bt_test::pictureOutputDir(name));
}
