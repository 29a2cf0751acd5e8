// Drawing display objects and bitmaps into a bitmap through the renderer.

#include <gtest/gtest.h>

#include "RenderHarness.h"
#include "platform/BitmapData.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

using namespace platform;
using bt_test::near;

TEST(BitmapDataDrawTest, ShapeIsPlacedOnlyByTheGivenMatrix) {
  auto target = make<BitmapData>(32, 32, true, 0x00000000);
  auto s = make<Shape>();
  s->setX(100);  // ignored: only the matrix places the source
  s->setAlpha(0.1);
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, 8, 8);
  Matrix m(1, 0, 0, 1, 4, 4);
  target->draw(*s, &m);
  EXPECT_TRUE(near(target->getPixel32(6, 6), 0xFFFF0000, 0));
  EXPECT_EQ(target->getPixel32(2, 2), 0x00000000u);
  EXPECT_EQ(target->getPixel32(13, 13), 0x00000000u);
}

TEST(BitmapDataDrawTest, DrawKeepsExistingPixelsAndBlendsOverThem) {
  auto target = make<BitmapData>(16, 16, true, 0xFF0000FF);
  auto s = make<Shape>();
  s->graphics().beginFill(0xFF0000, 0.5);
  s->graphics().drawRect(0, 0, 8, 16);
  target->draw(*s);
  EXPECT_TRUE(near(target->getPixel32(4, 4), 0xFF7F0080, 2));
  EXPECT_TRUE(near(target->getPixel32(12, 4), 0xFF0000FF, 0));
}

TEST(BitmapDataDrawTest, BitmapSourceWithColourTransformClipAndScale) {
  auto target = make<BitmapData>(16, 16, true, 0x00000000);
  auto src = make<BitmapData>(2, 2, true, 0xFFFFFFFF);
  Matrix m(4, 0, 0, 4, 0, 0);
  ColorTransform ct(1, 0, 0, 1);
  Rectangle clip(0, 0, 6, 16);
  target->draw(*src, &m, &ct, BlendMode::NORMAL, &clip);
  EXPECT_TRUE(near(target->getPixel32(2, 2), 0xFFFF0000, 0));
  EXPECT_EQ(target->getPixel32(7, 2), 0x00000000u);   // outside the clip
  EXPECT_EQ(target->getPixel32(2, 10), 0x00000000u);  // outside the scaled source
  // Translucent result stays straight alpha.
  auto half = make<BitmapData>(4, 4, true, 0x80FF0000);
  auto t2 = make<BitmapData>(4, 4, true, 0x00000000);
  t2->draw(*half);
  EXPECT_TRUE(near(t2->getPixel32(1, 1), 0x80FF0000, 2));
  // Into itself: reads the pixels as they were.
  t2->draw(*t2);
  EXPECT_TRUE(near(t2->getPixel32(1, 1), 0xBFFF0000, 3));
}

// Paths drawn point by point: a filled outline that returns to its start
// (so the closing line has no length) still fills, and an outline drawn
// without a fill is left open.
TEST(BitmapDataDrawTest, PathsCloseOnlyWhenFilled) {
  struct Case {
    const char* what;
    bool filled;
    bool backToStart;
  };
  for (Case c : {Case{"filled, back to start", true, true}, Case{"filled, left open", true, false},
                 Case{"outline only", false, false}}) {
    auto target = platform::BitmapData::create(24, 24, true, 0xFF000000u);
    auto shape = make<platform::Shape>();
    platform::Graphics& g = shape->graphics();
    if (c.filled) {
      g.beginFill(0xFFFFFF, 1);
    } else {
      g.lineStyle(1, 0xFFFFFF, 1);
    }
    g.moveTo(2.5, 2.5);
    g.lineTo(20.5, 2.5);
    g.lineTo(20.5, 20.5);
    if (c.backToStart) g.lineTo(2.5, 2.5);
    g.endFill();
    target->draw(*shape);
    // Inside the triangle (2,2)-(20,2)-(20,20), below its long side.
    EXPECT_EQ(target->getPixel32(16, 8) == 0xFFFFFFFFu, c.filled) << c.what;
    // On the long side: drawn by the closing line of a filled path only.
    EXPECT_EQ(target->getPixel32(11, 11) == 0xFF000000u, !c.filled) << c.what;
    if (!c.filled) {
      EXPECT_EQ(target->getPixel32(11, 2), 0xFFFFFFFFu) << c.what;
    }
  }
}
