/*
 * Checks the limits on the blur settings, then the visible effect on a white square, by comparing
 * the red channel of rendered frames before and after filters are set.
 */
#include "platform/BlurFilter.h"

#include <gtest/gtest.h>

#include "RenderHarness.h"
#include "platform/Shape.h"

using namespace platform;

TEST(BlurFilterTest, ValuesAreClamped) {
  // Blur sizes are held to 0 to 255 and quality to at most 15.
  BlurFilter f(300, -2, 40);
  EXPECT_EQ(f.blurX(), 255);
  EXPECT_EQ(f.blurY(), 0);
  EXPECT_EQ(f.quality(), 15);
}

TEST(BlurFilterTest, BlurSpreadsEdgesAndKeepsFarPixelsDark) {
  auto app = bt_test::makeApp(64, 64);
  ASSERT_TRUE(app);
  auto s = make<Shape>();
  s->graphics().beginFill(0xFFFFFF);
  s->graphics().drawRect(24, 24, 16, 16);
  app->stage().addChild(s);
  auto sharp = bt_test::frame(*app);
  EXPECT_EQ(bt_test::channel(sharp->getPixel32(22, 32), 16), 0);

  s->setFilters({make<BlurFilter>(8, 8, 1)});
  auto f = bt_test::frame(*app);
  // The square starts at x 24, so this pixel is lit only by the blur. The checks compare
  // brightness order and loose bounds, not exact values.
  int outside = bt_test::channel(f->getPixel32(22, 32), 16);   // 2 px left of the edge
  int edge = bt_test::channel(f->getPixel32(24, 32), 16);
  int centre = bt_test::channel(f->getPixel32(32, 32), 16);
  EXPECT_GT(outside, 20);
  EXPECT_LT(outside, edge);
  EXPECT_LT(edge, centre);
  EXPECT_GT(centre, 240);
  EXPECT_EQ(bt_test::channel(f->getPixel32(5, 5), 16), 0);
  // Horizontal only: nothing spreads vertically.
  s->setFilters({make<BlurFilter>(8, 0, 1)});
  f = bt_test::frame(*app);
  EXPECT_EQ(bt_test::channel(f->getPixel32(32, 22), 16), 0);
  EXPECT_GT(bt_test::channel(f->getPixel32(22, 32), 16), 20);
}
