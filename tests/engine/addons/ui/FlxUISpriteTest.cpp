// Widget sprites: `resize` shows a copy of the recorded image scaled to the
// new size (read back as pixels), holds a width-to-height ratio, and keeps a
// chosen point of the sprite in place.

#include "engine/addons/ui/FlxUISprite.h"

#include <string>
#include <vector>

#include "UTestEnv.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/Colours.h"

namespace {

// Resizes sprites made from one registered two-colour image and reads the result back as frame
// size, pixels, cache key and position. `SetUp` registers the image, and `boxSprite` then makes a
// fresh sprite of it for a test or a table row. Because the colours meet at half the width, a
// scaled copy can be recognised from a few pixels. The last test repeats creation, the setter and
// the resize through `Reflect`, as a script would.
constexpr const char* BOX = "assets/gfx/box.png";  // 100 × 50: left half red, right half blue
using namespace test_colours;

class FlxUISpriteTest : public UTestEnv {
 protected:
  void SetUp() override {
    UTestEnv::SetUp();
    // The bitmap starts all blue and its left half is then painted red, so the seam lies at x = 50
    // and moves in proportion when the image is scaled.
    auto box = platform::BitmapData::create(100, 50, true, BLUE);
    box->fillRect(platform::Rectangle(0, 0, 50, 50), RED);
    addImage(BOX, *box);
    registerAssets();
  }
  Ref<FlxUISprite> boxSprite(double x = 0, double y = 0) {
    auto s = FlxUISprite::create(x, y, BOX);
    // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns something.
    EXPECT_TRUE(s->get_graphic());
    return s;
  }
};

}  // namespace

TEST_F(FlxUISpriteTest, ResizeShowsTheRecordedImageScaledAndHoldsTheRatio) {
  struct Case {
    const char* name;
    double ratio;
    int32_t axis;
    double w, h;
    int frameW, frameH;
  };
  // The ratio is width divided by height. With ratio 2 and a request of 100 × 30, the Y axis gives
  // height 100 / 2 = 50 and the X axis gives width 30 × 2 = 60. In the last row 100 / 50.003 is
  // about 1.99988, which is 0.00012 short of 2.
  const Case cases[] = {{"no ratio", 0, FlxUISprite::RESIZE_RATIO_Y, 100, 30, 100, 30},
                        {"height follows", 2, FlxUISprite::RESIZE_RATIO_Y, 100, 30, 100, 50},
                        {"width follows", 2, FlxUISprite::RESIZE_RATIO_X, 100, 30, 60, 30},
                        {"unknown axis: width follows", 2, FlxUISprite::RESIZE_RATIO_UNKNOWN, 100, 30, 60, 30},
                        {"off the ratio by more than 0.0001", 2, FlxUISprite::RESIZE_RATIO_Y, 100, 50.003, 100, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = boxSprite();
    s->set_resize_ratio(c.ratio);
    s->resize_ratio_axis = c.axis;
    s->resize(c.w, c.h);
    EXPECT_EQ(s->frameWidth, c.frameW);
    EXPECT_EQ(s->frameHeight, c.frameH);
    EXPECT_DOUBLE_EQ(s->get_width(), c.frameW);
    // The recorded key still names the source image although the sprite now shows a scaled copy;
    // later resizes depend on this.
    EXPECT_EQ(s->_originalKey, BOX);
    const platform::BitmapData& shown = *s->get_graphic()->get_bitmap();
    EXPECT_EQ(shown.getPixel32(0, 0), RED);
    // The far corner is checked as well, so a copy that was cropped or left partly unfilled would
    // not pass as a scaled one.
    EXPECT_EQ(shown.getPixel32(c.frameW - 1, c.frameH - 1), BLUE);
    s->destroy();
  }
}

TEST_F(FlxUISpriteTest, EveryResizeScalesTheRecordedImageNeverAnEarlierCopy) {
  auto s = boxSprite();
  s->resize(200, 100);
  EXPECT_EQ(s->frameWidth, 200);
  const std::string big = s->get_graphic()->key;
  s->resize(50, 25);
  EXPECT_EQ(s->_originalKey, BOX);
  // The copy's key is the source key plus the new size. A resize that started from the 200 × 100
  // copy would append a second size to that copy's key instead.
  EXPECT_EQ(s->get_graphic()->key, std::string(BOX) + "_50x25");
  EXPECT_NE(s->get_graphic()->key, big + "_50x25");
  // At half size the seam falls at x = 25, so column 24 is the last red one and column 25 the
  // first blue one.
  EXPECT_EQ(s->get_graphic()->get_bitmap()->getPixel32(24, 12), RED);
  EXPECT_EQ(s->get_graphic()->get_bitmap()->getPixel32(25, 12), BLUE);
}

TEST_F(FlxUISpriteTest, TheResizePointStaysWhereItWas) {
  struct Case {
    double px, py;
    double x, y;  // where the sprite ends, from 100 × 50 at (10, 10) to 120 × 60
  };
  // The sprite grows by 20 × 10 and moves back by that growth times the point: x = 10 - 20 × px
  // and y = 10 - 10 × py. The centre (0.5, 0.5) therefore gives (0, 5).
  const Case cases[] = {{0.5, 0.5, 0, 5}, {1, 0, -10, 10}, {0, 0, 10, 10}, {1, 1, -10, 0}};
  for (const Case& c : cases) {
    auto s = boxSprite(10, 10);
    Ref<FlxPoint> p = FlxPoint::get(c.px, c.py);
    s->set_resize_point(p);
    EXPECT_NE(s->get_resize_point(), p);  // a copy of its own
    s->resize(120, 60);
    EXPECT_DOUBLE_EQ(s->get_x(), c.x);
    EXPECT_DOUBLE_EQ(s->get_y(), c.y);
    // The point can go back to its pool here because the sprite holds its own copy; a shared point
    // could be changed by its next user.
    p->put();
    s->destroy();
  }
  auto s = boxSprite();
  Ref<FlxPoint> p = FlxPoint::get(0.25, 0.75);
  s->set_resize_point(p);
  s->set_resize_point(nullptr);  // keeps the point set before
  ASSERT_TRUE(s->get_resize_point());
  EXPECT_DOUBLE_EQ(s->get_resize_point()->get_x(), 0.25);
  p->put();
}

TEST_F(FlxUISpriteTest, WithoutARecordedImageResizeChangesNothing) {
  // Created without an image, the sprite has no recorded key to scale from, so the resize must
  // leave size and position alone.
  auto empty = FlxUISprite::create(5, 5);
  empty->resize(40, 40);
  EXPECT_FALSE(empty->get_graphic());
  EXPECT_DOUBLE_EQ(empty->get_width(), 0);
  EXPECT_DOUBLE_EQ(empty->get_x(), 5);

  // A sprite shown from a bitmap records the graphic's cache key.
  auto bmp = platform::BitmapData::create(8, 8, true, RED);
  auto fromBitmap = FlxUISprite::create(0, 0, bmp);
  ASSERT_TRUE(fromBitmap->get_graphic());
  EXPECT_EQ(fromBitmap->_originalKey, fromBitmap->get_graphic()->key);
  EXPECT_FALSE(fromBitmap->_originalKey.empty());

  // A missing image leaves the key as it was.
  auto s = boxSprite();
  s->loadGraphic("assets/gfx/missing.png");
  EXPECT_EQ(s->_originalKey, BOX);
}

TEST_F(FlxUISpriteTest, ScriptsReachTheSpriteByNameAndItsPointThroughTheSetter) {
  const std::vector<Dynamic> args{Dynamic(3.0), Dynamic(4.0), Dynamic(BOX)};
  Ref<Object> made = Reflect::createInstance("engine.addons.ui.FlxUISprite", Args(args));
  auto* s = dynamic_cast<FlxUISprite*>(made.get());
  ASSERT_NE(s, nullptr);
  Dynamic d(made);
  EXPECT_EQ(Reflect::field(d, "_originalKey").asString(), BOX);
  Ref<FlxPoint> p = FlxPoint::get(1, 1);
  // Writing the field by name has to run the setter. A plain store would leave the sprite holding
  // `p` itself, and the next check would fail.
  Reflect::setField(d, "resize_point", Dynamic(Ref<Object>(p.get())));
  EXPECT_NE(s->get_resize_point(), p);
  EXPECT_DOUBLE_EQ(s->get_resize_point()->get_x(), 1);
  const std::vector<Dynamic> size{Dynamic(50.0), Dynamic(25.0)};
  Reflect::callMethod(d, "resize", Args(size));
  EXPECT_EQ(s->frameWidth, 50);
  EXPECT_DOUBLE_EQ(s->get_x(), 53);  // the bottom-right corner (103, 54) stays
  // The point (1, 1) fixes the bottom-right corner, so the new top is 54 - 25 = 29, just as the
  // new left is 103 - 50 = 53.
  EXPECT_DOUBLE_EQ(s->get_y(), 29);
  p->put();
}
