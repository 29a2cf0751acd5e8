// Bars drawn through a camera on both render paths and read back as pixels:
// where each fill direction puts the filled part, how the fill moves in
// whole steps, borders, gradients, images, and pictures that stay right
// after a graphic is rebuilt. Expected runs of pixels are worked out by hand
// from the bar's size, the value's share of the range and the step count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarRenderEnv.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/ui/FlxBar.h"
#include "engine/util/FlxGradient.h"
#include "tests/fixtures/Colours.h"

using bt_test::near;

namespace {

using namespace test_colours;
constexpr int AT = 2;  // where bars are placed (both coordinates)

class FlxBarRenderTest : public BarRenderEnv {
 protected:
  // A 40 × 40 bar at (AT, AT): blue when empty, red when filled.
  Ref<FlxBar> bar(FlxBarFillDirection direction, int w = 40, int h = 40) {
    auto b = make<FlxBar>(AT, AT, direction, w, h);
    b->createFilledBar(BLUE, RED);
    return b;
  }

  // Along the fill axis through the middle of a bar of `length`: "." for
  // the empty colour, "#" for the filled one, "?" for anything else.
  std::string run(FlxBar& b, bool horizontal, int length, int across = 20) {
    auto px = render(b);
    std::string out;
    if (!px) return out;
    for (int i = 0; i < length; ++i) {
      const uint32_t c = horizontal ? px->getPixel32(AT + i, AT + across) : px->getPixel32(AT + across, AT + i);
      out += near(c, RED, 0) ? '#' : near(c, BLUE, 0) ? '.' : '?';
    }
    return out;
  }

  // A run of `length` pixels filled on [from, to).
  static std::string filledOn(int from, int to, int length = 40) {
    std::string s(length, '.');
    for (int i = from; i < to; ++i) s[i] = '#';
    return s;
  }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothPaths, FlxBarRenderTest, ::testing::Values(RenderPath::Tile, RenderPath::Blit),
                         renderPathName);

TEST_P(FlxBarRenderTest, EachDirectionPutsTheFillWhereItBelongs) {
  using D = FlxBarFillDirection;
  struct Case {
    D direction;
    double value;
    int from, to;
  } cases[] = {
      {D::LEFT_TO_RIGHT, 50, 0, 20},
      {D::RIGHT_TO_LEFT, 50, 20, 40},
      {D::TOP_TO_BOTTOM, 25, 0, 10},
      {D::BOTTOM_TO_TOP, 25, 30, 40},
      {D::HORIZONTAL_INSIDE_OUT, 50, 10, 30},
      {D::VERTICAL_INSIDE_OUT, 25, 15, 25},
      // Outside-in: 25 % fills 10 of 40 pixels from each side's view, so a
      // centred block of 30 stands; at 75 % a block of 10.
      {D::HORIZONTAL_OUTSIDE_IN, 25, 5, 35},
      {D::VERTICAL_OUTSIDE_IN, 75, 15, 25},
      // Full at the bottom of the range, gone at the top.
      {D::HORIZONTAL_OUTSIDE_IN, 0, 0, 40},
      {D::VERTICAL_OUTSIDE_IN, 100, 0, 0},
      {D::LEFT_TO_RIGHT, 100, 0, 40},
      {D::BOTTOM_TO_TOP, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto b = bar(c.direction);
    b->set_value(c.value);
    const bool horizontal = isHorizontalFill(c.direction);
    EXPECT_EQ(run(*b, horizontal, 40), filledOn(c.from, c.to))
        << "direction " << int(c.direction) << " at " << c.value;
    // The fill spans the whole bar across its axis.
    EXPECT_EQ(run(*b, !horizontal, 40, c.from), c.from < c.to ? std::string(40, '#') : std::string(40, '.'))
        << "direction " << int(c.direction) << " at " << c.value;
  }
}

TEST_P(FlxBarRenderTest, TheFillMovesInWholeSteps) {
  struct Case {
    int divisions;
    double value;
    int filled;  // pixels of 40
  } cases[] = {
      {3, 30, 0},     // under a third: nothing
      {3, 34, 13},    // one third of 40 pixels, rounded
      {3, 50, 13},    // still one step
      {3, 67, 27},    // two steps
      {3, 100, 40},
      {100, 1, 0},    // 0.4 pixel rounds to nothing
      {100, 2, 1},    // 0.8 pixel rounds to one
      {100, 50, 20},
      {100, 29, 12},  // 11.6 pixels
      {7, 100, 40},
  };
  for (const Case& c : cases) {
    auto b = bar(FlxBarFillDirection::LEFT_TO_RIGHT);
    b->set_numDivisions(c.divisions);
    b->set_value(c.value);
    EXPECT_EQ(run(*b, true, 40), filledOn(0, c.filled)) << c.divisions << " steps at " << c.value;
  }
}

TEST_P(FlxBarRenderTest, ADefaultBarIsDarkGreenAndFillsBrightGreen) {
  auto b = make<FlxBar>(AT, AT);
  auto px = render(*b);
  EXPECT_TRUE(near(px->getPixel32(AT, AT + 5), 0xFF005100u, 0));
  EXPECT_TRUE(near(px->getPixel32(AT + 99, AT + 9), 0xFF005100u, 0));
  EXPECT_TRUE(near(px->getPixel32(AT + 100, AT + 5), BLACK, 0));
  EXPECT_TRUE(near(px->getPixel32(AT, AT + 10), BLACK, 0));
  b->set_value(100);
  px = render(*b);
  EXPECT_TRUE(near(px->getPixel32(AT, AT), 0xFF00F400u, 0));
  EXPECT_TRUE(near(px->getPixel32(AT + 99, AT + 9), 0xFF00F400u, 0));
}

TEST_P(FlxBarRenderTest, BordersFrameBothSides) {
  auto b = make<FlxBar>(AT, AT, FlxBarFillDirection::LEFT_TO_RIGHT, 20, 6);
  b->createFilledBar(BLUE, RED, true, WHITE);
  b->set_value(50);
  auto px = render(*b);
  struct Probe {
    int x, y;
    uint32_t color;
  } probes[] = {{0, 3, WHITE}, {5, 0, WHITE}, {5, 3, RED},   {9, 4, RED},     {10, 3, BLUE},
                {15, 5, WHITE}, {18, 1, BLUE}, {19, 3, WHITE}, {20, 3, BLACK}};
  for (const Probe& p : probes)
    EXPECT_TRUE(near(px->getPixel32(AT + p.x, AT + p.y), p.color, 0)) << p.x << "," << p.y;
}

TEST_P(FlxBarRenderTest, GradientsAreThoseOfTheGradientMaker) {
  const std::vector<uint32_t> empty{BLACK, WHITE}, fill{RED, BLUE};
  auto b = make<FlxBar>(AT, AT, FlxBarFillDirection::LEFT_TO_RIGHT, 40, 8);
  b->createGradientBar(empty, fill, 2, 90);
  b->set_value(50);
  auto px = render(*b);
  auto emptyPicture = FlxGradient::createGradientBitmapData(40, 8, empty, 2, 90);
  auto fillPicture = FlxGradient::createGradientBitmapData(40, 8, fill, 2, 90);
  ASSERT_NE(emptyPicture, nullptr);
  for (int y = 0; y < 8; ++y) {
    EXPECT_TRUE(near(px->getPixel32(AT + 5, AT + y), fillPicture->getPixel32(5, y), 1)) << y;
    EXPECT_TRUE(near(px->getPixel32(AT + 30, AT + y), emptyPicture->getPixel32(30, y), 1)) << y;
  }
  // A top-to-bottom gradient changes down the bar.
  EXPECT_NE(px->getPixel32(AT + 30, AT), px->getPixel32(AT + 30, AT + 7));
}

TEST_P(FlxBarRenderTest, ImageBarsShowTheirImages) {
  auto emptyImage = platform::BitmapData::create(200, 20, true, BLUE);
  auto fillImage = platform::BitmapData::create(200, 20, true, RED);
  fillImage->fillRect(platform::Rectangle(0, 0, 200, 1), GREEN);
  auto b = make<FlxBar>(AT, AT, FlxBarFillDirection::LEFT_TO_RIGHT, 40, 10);
  b->createImageBar(emptyImage, fillImage);
  b->set_value(50);
  auto px = render(*b);
  if (FlxG::renderBlit) {
    // The bar takes the empty image's size and cuts the fill to it.
    EXPECT_EQ(b->barWidth, 200);
    EXPECT_EQ(b->barHeight, 20);
    EXPECT_EQ(b->frameWidth, 200);
    EXPECT_TRUE(near(px->getPixel32(AT + 99, AT + 10), RED, 0));
    EXPECT_TRUE(near(px->getPixel32(AT + 100, AT + 10), BLUE, 0));
    EXPECT_TRUE(near(px->getPixel32(AT + 50, AT), GREEN, 0));
    EXPECT_TRUE(near(px->getPixel32(AT + 199, AT + 19), BLUE, 0));
  } else {
    // The bar keeps its size; the graphics show whole, the fill clipped
    // to the bar's share.
    EXPECT_EQ(b->barWidth, 40);
    EXPECT_EQ(b->barHeight, 10);
    EXPECT_TRUE(near(px->getPixel32(AT + 19, AT + 5), RED, 0));
    EXPECT_TRUE(near(px->getPixel32(AT + 20, AT + 5), BLUE, 0));
    EXPECT_TRUE(near(px->getPixel32(AT + 10, AT), GREEN, 0));
    EXPECT_TRUE(near(px->getPixel32(AT + 150, AT + 15), BLUE, 0));
  }
  // Without an image, plain black and green bars stand in.
  b->createImageBar();
  px = render(*b);
  EXPECT_TRUE(near(px->getPixel32(AT + 1, AT + 1), GREEN, 0));
  EXPECT_TRUE(near(px->getPixel32(AT + b->barWidth - 2, AT + 1), BLACK, 0));
}

TEST_P(FlxBarRenderTest, RebuiltGraphicsShowTheCurrentValueAtOnce) {
  auto b = bar(FlxBarFillDirection::LEFT_TO_RIGHT);
  b->set_value(80);
  EXPECT_EQ(run(*b, true, 40), filledOn(0, 32));
  // A shorter fill from a new step count leaves no old pixels behind.
  b->set_numDivisions(2);
  EXPECT_EQ(run(*b, true, 40), filledOn(0, 20));
  // A recoloured filled side is clipped at once, and a recoloured empty
  // side keeps the fill.
  b->set_numDivisions(100);
  b->createColoredFilledBar(GREEN);
  auto px = render(*b);
  EXPECT_TRUE(near(px->getPixel32(AT + 31, AT + 20), GREEN, 0));
  EXPECT_TRUE(near(px->getPixel32(AT + 32, AT + 20), BLUE, 0));
  b->createColoredEmptyBar(WHITE);
  px = render(*b);
  EXPECT_TRUE(near(px->getPixel32(AT + 31, AT + 20), GREEN, 0));
  EXPECT_TRUE(near(px->getPixel32(AT + 32, AT + 20), WHITE, 0));
}

TEST_P(FlxBarRenderTest, ADirectionChangeTakesEffectWithTheNextValue) {
  auto b = bar(FlxBarFillDirection::RIGHT_TO_LEFT);
  b->set_value(25);
  EXPECT_EQ(run(*b, true, 40), filledOn(30, 40));
  b->set_fillDirection(FlxBarFillDirection::TOP_TO_BOTTOM);
  b->set_value(25);
  EXPECT_EQ(run(*b, false, 40), filledOn(0, 10));
  b->set_fillDirection(FlxBarFillDirection::LEFT_TO_RIGHT);
  b->set_value(50);
  EXPECT_EQ(run(*b, true, 40, 35), filledOn(0, 20));
}

TEST_P(FlxBarRenderTest, TheFillTurnsWithTheBar) {
  // Half full from the left, turned half a turn about its centre: the
  // fill now shows on the right.
  auto b = bar(FlxBarFillDirection::LEFT_TO_RIGHT);
  b->set_value(50);
  b->set_angle(180);
  EXPECT_EQ(run(*b, true, 40), filledOn(20, 40));
}

TEST_P(FlxBarRenderTest, TheFillScalesWithTheBar) {
  // Half as wide about its centre: the bar covers 10..30, its filled half
  // 10..20; outside it the camera's black shows.
  auto b = bar(FlxBarFillDirection::LEFT_TO_RIGHT);
  b->set_value(50);
  b->scale->set(0.5, 1);
  EXPECT_EQ(run(*b, true, 40), std::string(10, '?') + std::string(10, '#') + std::string(10, '.') +
                                   std::string(10, '?'));
}

TEST_P(FlxBarRenderTest, AnInvisibleOrEmptyBarDrawsNoFill) {
  auto b = bar(FlxBarFillDirection::LEFT_TO_RIGHT);
  b->set_value(50);
  b->set_alpha(0);
  auto px = render(*b);
  EXPECT_TRUE(near(px->getPixel32(AT + 5, AT + 5), BLACK, 0));
  b->set_alpha(1);
  b->set_value(0.4);
  EXPECT_EQ(run(*b, true, 40), filledOn(0, 0));
}

TEST_P(FlxBarRenderTest, FrameCollectionsStandInForEitherSide) {
  auto b = bar(FlxBarFillDirection::LEFT_TO_RIGHT);
  b->set_value(50);
  Ref<FlxImageFrame> green = FlxImageFrame::fromImage(platform::BitmapData::create(40, 40, true, GREEN));
  Ref<FlxImageFrame> white = FlxImageFrame::fromImage(platform::BitmapData::create(40, 40, true, WHITE));
  ASSERT_NE(green, nullptr);
  b->set_frontFrames(green);
  b->set_backFrames(white);
  auto px = render(*b);
  EXPECT_TRUE(near(px->getPixel32(AT + 19, AT + 20), GREEN, 0));
  EXPECT_TRUE(near(px->getPixel32(AT + 20, AT + 20), WHITE, 0));
  // Only the tile path keeps the collections; blitting copies their pixels.
  if (FlxG::renderTile) {
    EXPECT_EQ(b->get_frontFrames(), green);
    EXPECT_EQ(b->get_backFrames(), white);
  } else {
    EXPECT_EQ(b->get_frontFrames(), nullptr);
    EXPECT_EQ(b->get_backFrames(), nullptr);
  }
}
