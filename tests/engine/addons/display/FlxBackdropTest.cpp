// Scrolling backdrops: which tiles a camera gets (read from its draw
// stack), visibility per repeated axis, the picture on both render paths
// (read back), the blit graphic's size, repaint rules and life in the cache,
// and the inputs that must neither hang nor draw a flood of tiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "DisplayTestEnv.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

using bt_test::near;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlack = 0xFF000000u;

// A w × h tile: the left half red, the right half green (so flips and
// positions show in the picture).
Ref<platform::BitmapData> halves(int w, int h) {
  auto b = platform::BitmapData::create(w, h, true, kRed);
  b->fillRect(platform::Rectangle(w / 2, 0, w - w / 2, h), kGreen);
  return b;
}

class FlxBackdropTest : public DisplayTestEnv {
 protected:
  Ref<FlxBackdrop> backdrop(const Ref<platform::BitmapData>& tile, FlxAxes axes = FlxAxes::XY, int sx = 0,
                            int sy = 0) {
    auto b = FlxBackdrop::create(FlxGraphicSource(tile), axes, sx, sy);
    b->drawBlit = false;
    return b;
  }
  // The camera's picture after drawing the sprite alone.
  Ref<platform::BitmapData> shot(FlxSprite& s) {
    bt_test::beginCameraFrame(*camera);
    s.draw();
    return picture();
  }
  // Every pixel of both pictures within a tolerance, except where the
  // first picture changes colour next to the pixel (the blit graphic is
  // painted with smoothing, which softens edges when scaled); names the
  // first miss.
  static ::testing::AssertionResult samePicture(const platform::BitmapData& a, const platform::BitmapData& b) {
    if (a.width() != b.width() || a.height() != b.height()) return ::testing::AssertionFailure() << "sizes differ";
    auto edge = [&](int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = std::clamp(x + dx, 0, a.width() - 1), ny = std::clamp(y + dy, 0, a.height() - 1);
          if (a.getPixel32(nx, ny) != a.getPixel32(x, y)) return true;
        }
      return false;
    };
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        auto same = near(b.getPixel32(x, y), a.getPixel32(x, y), 3);
        if (!same && !edge(x, y)) return ::testing::AssertionFailure() << "at " << x << ", " << y << ": " << same.message();
      }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace

TEST_F(FlxBackdropTest, ModMinAndModMaxWrapByWholeSteps) {
  EXPECT_EQ(FlxBackdrop::modMin(130, 100, 0), 30);
  EXPECT_EQ(FlxBackdrop::modMin(-130, 100, 0), 70);
  EXPECT_EQ(FlxBackdrop::modMin(0, 100, 0), 0);    // the lower end belongs
  EXPECT_EQ(FlxBackdrop::modMax(30, 100, 1280), 1230);
  EXPECT_EQ(FlxBackdrop::modMax(1280, 100, 1280), 1280);  // the upper end belongs
}

TEST_F(FlxBackdropTest, EachCameraGetsTheTilesThatReachIntoItsView) {
  useCamera(make<FlxCamera>(0, 0, 1280, 720));
  struct Case {
    const char* what;
    int frame;
    int spacing;
    double scale;
    double x;
    int tiles;
    double firstX;  // left edge of the first tile on screen
    double period;
  };
  const Case cases[] = {
      // 100-wide frame at 30: tiles from -70 to 1330.
      {"unscaled", 100, 0, 1, 30, 14, -70, 100},
      // spacing -4: a period of 96, tiles from -96 (reaching to 4) to 1248.
      {"overlapping by four", 100, -4, 1, 0, 15, -96, 96},
      // spacing 28: a period of 128 from 0; the run ends with the tile that
      // starts at the view's right edge (1280), the upper end of the wrap.
      {"gaps between tiles", 100, 28, 1, 0, 11, 0, 128},
      // scale 2 about the frame's centre: drawn 200 wide from x - 50, so
      // seven reach from -50 to 1350.
      {"scaled twice", 100, 0, 2, 0, 7, -50, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = backdrop(halves(c.frame, 10), FlxAxes::X, c.spacing);
    b->scale->set(c.scale, c.scale);
    b->set_x(c.x);
    b->set_y(100);
    bt_test::beginCameraFrame(*camera);
    b->draw();
    const auto quads = bt_test::queuedQuads(*camera);
    ASSERT_EQ(int(quads.size()), c.tiles);
    for (size_t i = 0; i < quads.size(); ++i) {
      // The quad's left edge on screen (the matrix maps frame pixel 0).
      EXPECT_DOUBLE_EQ(quads[i].matrix.tx, c.firstX + c.period * double(i)) << "tile " << i;
      EXPECT_DOUBLE_EQ(quads[i].matrix.a, c.scale);
    }
    EXPECT_EQ(bt_test::drawItemCount(*camera), 1);  // one batch for every tile
  }
  // Both axes: the product of the runs.
  auto both = backdrop(halves(100, 100));
  bt_test::beginCameraFrame(*camera);
  both->draw();
  // From the tile that ends at the view's corner: (-100 .. 1300) × (-100 .. 800).
  EXPECT_EQ(bt_test::drawCount(*camera), 14 * 9);
}

TEST_F(FlxBackdropTest, VisibilityFollowsTheAxesThatDoNotRepeat) {
  auto b = backdrop(halves(8, 8), FlxAxes::X);
  struct Case {
    double x, y;
    bool onScreen;
  };
  // The camera is 64 × 32; repeating on X, only y decides.
  const Case cases[] = {{-5000, 0, true}, {5000, 24, true}, {0, -8, false}, {0, -7.5, true}, {0, 32, false},
                        {0, 31.5, true}};
  for (const Case& c : cases) {
    b->set_x(c.x);
    b->set_y(c.y);
    EXPECT_EQ(b->isOnScreen(camera.get()), c.onScreen) << c.x << ", " << c.y;
  }
  b->repeatAxes = FlxAxes::XY;
  b->set_y(5000);
  EXPECT_TRUE(b->isOnScreen(camera.get()));
  // NONE is a plain sprite: off screen is off screen, one tile is drawn.
  b->repeatAxes = FlxAxes::NONE;
  EXPECT_FALSE(b->isOnScreen(camera.get()));
  b->setPosition(3, 4);
  bt_test::beginCameraFrame(*camera);
  b->draw();
  ASSERT_EQ(bt_test::drawCount(*camera), 1);
  EXPECT_DOUBLE_EQ(bt_test::lastDraw(*camera).matrix.tx, 3);
}

TEST_F(FlxBackdropTest, TheDrawnPictureRepeatsFromTheWrappedPosition) {
  ASSERT_TRUE(haveGL());
  auto b = backdrop(halves(8, 8));
  b->setPosition(1003, -997);  // wraps to 3, 3
  auto px = shot(*b);
  ASSERT_NE(px, nullptr);
  for (int y = 0; y < 32; y += 5)
    for (int x = 0; x < 64; ++x) {
      const bool red = ((x - 3) % 8 + 8) % 8 < 4;
      ASSERT_TRUE(near(px->getPixel32(x, y), red ? kRed : kGreen)) << x << ", " << y;
    }
  // Repeating on X only: the rows beside the frame stay background.
  b->repeatAxes = FlxAxes::X;
  b->setPosition(1003, 10);
  px = shot(*b);
  EXPECT_TRUE(near(px->getPixel32(60, 12), kRed));
  EXPECT_TRUE(near(px->getPixel32(60, 9), kBlack));
  EXPECT_TRUE(near(px->getPixel32(60, 18), kBlack));
}

TEST_F(FlxBackdropTest, BlitDrawingShowsWhatDirectDrawingShows) {
  ASSERT_TRUE(haveGL());
  struct Case {
    const char* what;
    FlxAxes axes;
    double scale;
    int spacing;
    bool flip;
    double x, y;
    double angle = 0;
    BackdropBlitMode mode = BackdropBlitMode::AUTO();
    double offset = 0;
  };
  const Case cases[] = {
      {"turned a quarter: one more ring of tiles", FlxAxes::XY, 1, 0, false, 5, 2, 90},
      // Copies of a blit graphic narrower than the view: 4 tiles (32 pixels)
      // drawn from -5 must reach past 64, so three copies, not round(72 / 32).
      {"a third of the view per copy", FlxAxes::XY, 1, 0, false, -13, 7, 0, BackdropBlitMode::SPLIT(3)},
      {"two tiles per copy", FlxAxes::XY, 1, 0, false, -13, 7, 0, BackdropBlitMode::MAX_TILES(2)},
      // The offset moves the drawn frame once; the blit graphic still holds
      // the whole frame on the axis that does not repeat.
      {"one axis, offset", FlxAxes::Y, 1, 0, false, 20, 9, 0, BackdropBlitMode::AUTO(), 2},
      {"other axis, offset", FlxAxes::X, 1, 0, false, 3, 9, 0, BackdropBlitMode::AUTO(), -3},
      {"both axes", FlxAxes::XY, 1, 0, false, 5, 2},
      {"scaled twice about the centre", FlxAxes::XY, 2, 0, false, 5, 2},
      {"with gaps", FlxAxes::XY, 1, 4, false, -3, 1},
      {"overlapping", FlxAxes::X, 1, -2, false, 0, 10},
      {"mirrored", FlxAxes::XY, 1, 0, true, 1, 1},
      {"one axis, scaled", FlxAxes::Y, 2, 0, false, 20, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = backdrop(halves(8, 6), c.axes, c.spacing, c.spacing);
    b->scale->set(c.scale, c.scale);
    b->set_flipX(c.flip);
    b->set_angle(c.angle);
    b->setPosition(c.x, c.y);
    b->offset->set(c.offset, c.offset);
    b->blitMode = c.mode;
    auto direct = shot(*b);
    b->drawBlit = true;
    auto blit = shot(*b);
    ASSERT_NE(b->_blitGraphic, nullptr);
    EXPECT_TRUE(samePicture(*direct, *blit));
    b->destroy();
  }
}

TEST_F(FlxBackdropTest, TintAndAlphaApplyWhenTheBlitGraphicIsDrawn) {
  ASSERT_TRUE(haveGL());
  auto b = backdrop(halves(8, 8));
  b->drawBlit = true;
  b->set_alpha(0.5);
  auto px = shot(*b);
  EXPECT_TRUE(near(px->getPixel32(1, 1), 0xFF800000u, 3));  // half red over black, not a quarter
  // A new colour needs no repaint and shows at once.
  b->set_color(0x00FF00);
  b->set_alpha(1);
  px = shot(*b);
  EXPECT_TRUE(near(px->getPixel32(1, 1), kBlack));   // red × no red
  EXPECT_TRUE(near(px->getPixel32(5, 1), kGreen));
}

TEST_F(FlxBackdropTest, TheBlitGraphicIsSizedByTheModeForTheLargestCamera) {
  // Camera 64 × 32, frame 8 × 8: AUTO holds ceil(64 / 8) + 1 = 9 by
  // ceil(32 / 8) + 1 = 5 tiles.
  struct Case {
    const char* what;
    BackdropBlitMode mode;
    FlxAxes axes;
    int width, height;
  };
  const Case cases[] = {
      {"auto", BackdropBlitMode::AUTO(), FlxAxes::XY, 72, 40},
      {"at most 3 by 2", BackdropBlitMode::MAX_TILES_XY(3, 2), FlxAxes::XY, 24, 16},
      {"at most 1 by 1", BackdropBlitMode::MAX_TILES_XY(1, 1), FlxAxes::XY, 8, 8},
      {"at most 100 by 100", BackdropBlitMode::MAX_TILES_XY(100, 100), FlxAxes::XY, 72, 40},
      {"at most 1", BackdropBlitMode::MAX_TILES(1), FlxAxes::XY, 8, 8},
      {"at most 4", BackdropBlitMode::MAX_TILES(4), FlxAxes::XY, 32, 32},
      {"split in 2", BackdropBlitMode::SPLIT(2), FlxAxes::XY, 40, 24},  // ceil(4 + 1), ceil(2 + 1)
      {"split in 1 is auto", BackdropBlitMode::SPLIT(1), FlxAxes::XY, 72, 40},
      {"X only: one frame high", BackdropBlitMode::AUTO(), FlxAxes::X, 72, 8},
      {"zero cap still one tile", BackdropBlitMode::MAX_TILES(0), FlxAxes::XY, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = backdrop(halves(8, 8), c.axes);
    b->drawBlit = true;
    b->blitMode = c.mode;
    b->drawToLargestCamera();
    ASSERT_NE(b->_blitGraphic, nullptr);
    EXPECT_EQ(b->_blitGraphic->width, c.width);
    EXPECT_EQ(b->_blitGraphic->height, c.height);
    b->destroy();
  }
  // Of two cameras the larger view wins; of two equal ones the first.
  auto small = make<FlxCamera>(0, 0, 16, 16), big = make<FlxCamera>(0, 0, 64, 32), twin = make<FlxCamera>(0, 0, 32, 64);
  auto b = backdrop(halves(8, 8));
  b->drawBlit = true;
  b->set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{small, big, twin}));
  b->drawToLargestCamera();
  EXPECT_EQ(b->_blitGraphic->width, 72);
  EXPECT_EQ(b->_blitGraphic->height, 40);
  // A camera that is gone does not count.
  big->destroy();
  b->drawToLargestCamera();
  EXPECT_EQ(b->_blitGraphic->width, 40);
  EXPECT_EQ(b->_blitGraphic->height, 72);
}

TEST_F(FlxBackdropTest, TheBlitGraphicIsRepaintedOnlyWhenItsParametersChange) {
  ASSERT_TRUE(haveGL());
  auto sheet = platform::BitmapData::create(16, 8, true, kRed);
  sheet->fillRect(platform::Rectangle(8, 0, 8, 8), kGreen);
  auto b = FlxBackdrop::create(FlxGraphicSource(sheet));
  b->loadGraphic(FlxGraphicSource(sheet), true, 8, 8);
  b->drawBlit = true;
  b->animation->set_frameIndex(1);  // green
  b->drawToLargestCamera();
  ASSERT_NE(b->_blitGraphic, nullptr);
  // An animated backdrop paints its first frame.
  EXPECT_TRUE(near(b->_blitGraphic->get_bitmap()->getPixel32(3, 3), kRed));
  // Mark the painted picture; a repaint would wipe the mark.
  constexpr uint32_t kMark = 0xFF0000FFu;
  auto marked = [&] { return b->_blitGraphic->get_bitmap()->getPixel32(0, 0) == kMark; };
  b->_blitGraphic->get_bitmap()->setPixel32(0, 0, kMark);

  struct Step {
    const char* what;
    std::function<void()> change;
    bool repaints;
  };
  const Step steps[] = {
      {"nothing changed", [] {}, false},
      {"another animation frame", [&] { b->animation->set_frameIndex(1); }, false},
      {"another colour", [&] { b->set_color(0x123456); }, false},
      {"another blit mode giving the same counts", [&] { b->blitMode = BackdropBlitMode::MAX_TILES(50); }, false},
      {"another scale", [&] { b->scale->set(2, 2); }, true},
      {"another spacing", [&] { b->spacing->set(1, 0); }, true},
      {"another angle", [&] { b->set_angle(90); }, true},
      {"other axes", [&] { b->repeatAxes = FlxAxes::X; }, true},
      {"a wider camera", [&] { camera->setSize(128, 32); }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    b->drawToLargestCamera();
    EXPECT_EQ(!marked(), s.repaints);
    b->_blitGraphic->get_bitmap()->setPixel32(0, 0, kMark);
  }
}

TEST_F(FlxBackdropTest, TheBlitGraphicLeavesTheCacheWhenReplacedOrDestroyedAndIsRemadeWhenDropped) {
  ASSERT_TRUE(haveGL());
  auto b = backdrop(halves(8, 8));
  b->drawBlit = true;
  b->drawToLargestCamera();
  Ref<FlxGraphic> first = b->_blitGraphic;
  ASSERT_NE(first, nullptr);
  const std::string firstKey = first->key;
  EXPECT_TRUE(FlxG::bitmap->checkCache(firstKey));
  // Unused graphics are cleared; the backdrop's own is in use.
  FlxG::bitmap->clearCache();
  EXPECT_TRUE(FlxG::bitmap->checkCache(firstKey));

  b->scale->set(2, 2);  // a new size: a new graphic, the old one released
  b->drawToLargestCamera();
  ASSERT_NE(b->_blitGraphic, first);
  EXPECT_FALSE(FlxG::bitmap->checkCache(firstKey));
  EXPECT_TRUE(first->isDestroyed);

  // Something else drops it from the cache: the next draw paints anew.
  Ref<FlxGraphic> second = b->_blitGraphic;
  FlxG::bitmap->remove(second);
  auto px = shot(*b);
  ASSERT_NE(b->_blitGraphic, nullptr);
  EXPECT_NE(b->_blitGraphic, second);
  EXPECT_FALSE(b->_blitGraphic->isDestroyed);
  EXPECT_TRUE(near(px->getPixel32(1, 1), kRed));

  const std::string lastKey = b->_blitGraphic->key;
  b->destroy();
  EXPECT_FALSE(FlxG::bitmap->checkCache(lastKey));
  EXPECT_EQ(b->_blitGraphic, nullptr);
}

TEST_F(FlxBackdropTest, DegenerateTilingsDrawNothingAndEnd) {
  TraceCapture traces;
  struct Case {
    const char* what;
    int spacing;
    double scaleX, scaleY;
    bool blit;
  };
  const Case cases[] = {
      {"spacing of minus the frame", -8, 1, 1, false},
      {"spacing beyond minus the frame", -20, 1, 1, false},
      {"spacing of minus the frame, blit", -8, 1, 1, true},
      {"negative scale", 0, -1, 1, false},
      {"zero scale", 0, 0, 1, true},
      {"a vanishing scale: millions of tiles", 0, 1e-4, 1e-4, false},
      {"a vanishing scale, blit", 0, 1e-4, 1e-4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = backdrop(halves(8, 8), FlxAxes::XY, c.spacing, c.spacing);
    b->scale->set(c.scaleX, c.scaleY);
    b->drawBlit = c.blit;
    bt_test::beginCameraFrame(*camera);
    b->draw();
    EXPECT_EQ(bt_test::drawCount(*camera), 0);
    if (c.blit) {
      EXPECT_EQ(b->_blitGraphic, nullptr);
    }
  }
  EXPECT_TRUE(traces.mentions("tiles"));
  // A frame of no size has nothing to repeat.
  auto empty = FlxBackdrop::create(FlxGraphicSource(platform::BitmapData::create(0, 0, true, 0)));
  bt_test::beginCameraFrame(*camera);
  empty->draw();
  EXPECT_EQ(bt_test::drawCount(*camera), 0);
}

TEST_F(FlxBackdropTest, TheBlitRendererDrawsTilesIntoTheCameraBuffer) {
  ASSERT_TRUE(haveGL());
  FlxG::renderTile = false;
  FlxG::renderBlit = true;
  useCamera(make<FlxCamera>(0, 0, 32, 16));
  for (bool blit : {false, true}) {
    SCOPED_TRACE(blit ? "through the blit graphic" : "tile by tile");
    auto b = FlxBackdrop::create(FlxGraphicSource(halves(8, 8)), FlxAxes::XY);
    b->drawBlit = blit;
    b->setPosition(-30, 2);  // wraps to 2 on x
    ASSERT_TRUE(b->isSimpleRender(camera.get()));
    bt_test::beginCameraFrame(*camera);
    b->draw();
    for (int x = 0; x < 32; ++x) {
      const bool red = ((x - 2) % 8 + 8) % 8 < 4;
      ASSERT_TRUE(near(camera->buffer->getPixel32(x, 5), red ? kRed : kGreen)) << x;
    }
    // Scaled: the matrix path, which also wraps.
    b->scale->set(2, 2);
    bt_test::beginCameraFrame(*camera);
    b->draw();
    for (int x = 0; x < 32; ++x) {
      // 16-wide tiles about the centre: drawn from 2 - 4 = -2. The blit
      // graphic is painted smoothed: colour edges are passed over.
      const int u = ((x + 2) % 8 + 8) % 8;
      if (u == 0 || u == 7) continue;
      const bool red = ((x + 2) % 16 + 16) % 16 < 8;
      ASSERT_TRUE(near(camera->buffer->getPixel32(x, 5), red ? kRed : kGreen)) << x;
    }
    b->destroy();
  }
}

TEST_F(FlxBackdropTest, ReachableByName) {
  const Dynamic made(Reflect::createInstance("engine.addons.display.FlxBackdrop",
                                             std::vector<Dynamic>{Dynamic(), Dynamic(FlxAxes::X), Dynamic(3), Dynamic(4)}));
  auto* b = made.objectAs<FlxBackdrop>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(int32_t(b->repeatAxes), FlxAxes::X);
  EXPECT_EQ(Reflect::getPath(made, "spacing.y").asNumber(), 4);
  EXPECT_EQ(Reflect::field(made, "blitMode").toString(), "BackdropBlitMode.AUTO");
  const Enum* modes = Reflect::resolveEnum("engine.addons.display.BackdropBlitMode");
  ASSERT_NE(modes, nullptr);
  std::vector<Dynamic> two{Dynamic(2), Dynamic(3)};
  Reflect::setField(made, "blitMode", modes->create("MAX_TILES_XY", two));
  EXPECT_EQ(b->blitMode, BackdropBlitMode::MAX_TILES_XY(2, 3));
  EXPECT_THROW(modes->create("MAX_TILES", two), Error);  // takes one
  EXPECT_THROW(Reflect::setField(made, "blitMode", Dynamic(1)), Error);
  EXPECT_THROW(Reflect::setField(made, "repeatAxes", Dynamic(7)), Error);
  EXPECT_EQ(int32_t(b->repeatAxes), FlxAxes::X);
  EXPECT_EQ(Reflect::getPath(made, "_prevDrawParams.tilesX").asInt(), -1);
  EXPECT_EQ(Reflect::callMethod(Dynamic(Reflect::resolveClass("engine.addons.display.FlxBackdrop")), "modMin",
                                std::vector<Dynamic>{Dynamic(130.0), Dynamic(100.0), Dynamic(0.0)})
                .asNumber(),
            30);
}
