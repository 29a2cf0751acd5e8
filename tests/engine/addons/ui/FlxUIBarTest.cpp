// Layout-aware bars on both render paths, read back as pixels: which kind of
// bar a style builds (filled, gradient, image, with or without border),
// rebuilding at a new size, clones, the callbacks a rebuild fires, and
// styles and sizes that cannot be used.

#include "engine/addons/ui/FlxUIBar.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "../../ui/BarRenderEnv.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/fixtures/Colours.h"

using bt_test::near;

namespace {

using namespace test_colours;
constexpr int AT = 2;  // bars stand at (AT, AT)

Dynamic color(uint32_t c) { return Dynamic(static_cast<int32_t>(c)); }

class FlxUIBarTest : public BarRenderEnv {
 protected:
  // A 40 × 10 bar at (AT, AT), half full.
  static Ref<FlxUIBar> halfBar() {
    auto b = make<FlxUIBar>(AT, AT, FlxBarFillDirection::LEFT_TO_RIGHT, 40, 10);
    b->set_value(50);
    return b;
  }
  // The colour drawn at (x, y) of the bar (bar coordinates).
  uint32_t at(FlxUIBar& b, int x, int y) {
    Ref<platform::BitmapData> px = render(b);
    return px ? px->getPixel32(AT + x, AT + y) : 0;
  }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothPaths, FlxUIBarTest, ::testing::Values(RenderPath::Tile, RenderPath::Blit),
                         renderPathName);

TEST_P(FlxUIBarTest, TheStyleChoosesWhatTheBarIsBuiltFrom) {
  auto cyan = platform::BitmapData::create(40, 10, true, CYAN);
  // One bitmap serves bars in turn: a bar going leaves the images it was
  // given usable for the next.
  auto magenta = platform::BitmapData::create(40, 10, true, MAGENTA);
  struct Case {
    const char* name;
    Dynamic style;
    uint32_t corner, filled, empty;  // at (0, 0), (10, 5) and (30, 5)
  };
  const Case cases[] = {
      {"filled colour, no image", Dynamic::record({{"filledColor", color(GREEN)}, {"filledImgSrc", Dynamic("")}}),
       GREEN, GREEN, BLACK},
      {"filled colour over an empty colour",
       Dynamic::record({{"filledColor", color(GREEN)}, {"emptyColor", color(WHITE)}, {"filledImgSrc", Dynamic("")}}),
       GREEN, GREEN, WHITE},
      {"a border colour draws a border",
       Dynamic::record({{"filledColor", color(GREEN)}, {"borderColor", color(BLUE)}, {"filledImgSrc", Dynamic("")}}),
       BLUE, GREEN, BLACK},
      {"a gradient without empty colours is empty in black",
       Dynamic::record({{"filledColors", Dynamic::array({color(RED), color(RED)})}, {"filledImgSrc", Dynamic("")}}),
       RED, RED, BLACK},
      {"no image field: the filled bar stays, with its border",
       Dynamic::record({{"filledColor", color(GREEN)}, {"borderColor", color(BLUE)}}), BLUE, GREEN, BLACK},
      {"no image field: the gradient stays, with its border",
       Dynamic::record({{"filledColors", Dynamic::array({color(RED), color(RED)})}, {"borderColor", color(BLUE)}}),
       BLUE, RED, BLACK},
      {"no image field and no colours: black and red", Dynamic::record(), RED, RED, BLACK},
      {"a null style reads as an empty one", Dynamic(), RED, RED, BLACK},
      {"an empty image text is no image", Dynamic::record({{"filledImgSrc", Dynamic("")}, {"emptyImgSrc", Dynamic("")}}),
       RED, RED, BLACK},
      {"an empty image over a filled colour",
       Dynamic::record({{"emptyImgSrc", Dynamic(Ref<Object>(magenta))}, {"filledColor", color(GREEN)}}), GREEN,
       GREEN, MAGENTA},
      {"images", Dynamic::record({{"filledImgSrc", Dynamic(Ref<Object>(cyan))}, {"emptyImgSrc", Dynamic(Ref<Object>(magenta))}}),
       CYAN, CYAN, MAGENTA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = halfBar();
    b->set_style(c.style);
    Ref<platform::BitmapData> px = render(*b);
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(px->getPixel32(AT, AT), c.corner));
    EXPECT_TRUE(near(px->getPixel32(AT + 10, AT + 5), c.filled));
    EXPECT_TRUE(near(px->getPixel32(AT + 30, AT + 5), c.empty));
    b->destroy();
  }
}

TEST_P(FlxUIBarTest, ResizeRebuildsTheBarAtTheTruncatedSize) {
  auto b = halfBar();
  b->set_style(Dynamic::record({{"filledColor", color(GREEN)}, {"emptyColor", color(WHITE)}, {"filledImgSrc", Dynamic("")}}));
  b->resize(60.9, 6.7);
  EXPECT_EQ(b->barWidth, 60);
  EXPECT_EQ(b->barHeight, 6);
  Ref<platform::BitmapData> px = render(*b);
  ASSERT_TRUE(px);
  // Half of 60 filled, the rest empty, nothing below row 6 or past column 60.
  for (int x = 0; x < 30; ++x) EXPECT_TRUE(near(px->getPixel32(AT + x, AT + 5), GREEN)) << x;
  for (int x = 30; x < 60; ++x) EXPECT_TRUE(near(px->getPixel32(AT + x, AT + 5), WHITE)) << x;
  EXPECT_TRUE(near(px->getPixel32(AT + 60, AT + 3), BLACK));
  EXPECT_TRUE(near(px->getPixel32(AT + 10, AT + 6), BLACK));
  EXPECT_DOUBLE_EQ(b->get_value(), 50);
}

// A rebuild re-applies the range (which sets the value again) and then sets
// the value to itself: a bar at an end of its range calls back twice.
TEST_P(FlxUIBarTest, ARebuildSetsTheValueAgainAndSoFiresTheEndCallbacks) {
  auto b = halfBar();
  int empties = 0, fulls = 0;
  b->setCallbacks([&] { ++empties; }, [&] { ++fulls; });
  b->set_value(0);
  ASSERT_EQ(empties, 1);
  b->resize(20, 5);
  EXPECT_EQ(empties, 3);
  b->set_value(100);
  ASSERT_EQ(fulls, 1);
  b->set_style(Dynamic::record({{"filledImgSrc", Dynamic("")}}));
  EXPECT_EQ(fulls, 3);
  EXPECT_EQ(empties, 3);
  b->set_value(0);
  b->killOnEmpty = true;
  b->resize(20, 5);
  EXPECT_FALSE(b->get_alive());
  EXPECT_FALSE(b->get_exists());
}

TEST_P(FlxUIBarTest, AClonedBarSharesTheStyleAndShrinksByItsBorder) {
  auto b = halfBar();
  b->name = "health";
  b->set_params(make<DynArray>());
  const Dynamic style =
      Dynamic::record({{"filledColor", color(GREEN)}, {"borderColor", color(BLUE)}, {"filledImgSrc", Dynamic("")}});
  b->set_style(style);
  b->set_value(25);
  Ref<FlxSprite> copy = b->clone();
  auto* c = dynamic_cast<FlxUIBar*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->barWidth, 38);
  EXPECT_EQ(c->barHeight, 8);
  EXPECT_DOUBLE_EQ(c->get_x(), AT);
  EXPECT_DOUBLE_EQ(c->get_value(), 25);
  EXPECT_TRUE(c->get_style().same(style));
  EXPECT_FALSE(c->name);
  EXPECT_FALSE(c->get_params());
  EXPECT_EQ(c->get_fillDirection(), FlxBarFillDirection::LEFT_TO_RIGHT);
  // A blue frame around a quarter of green.
  EXPECT_TRUE(near(at(*c, 0, 0), BLUE));
  EXPECT_TRUE(near(at(*c, 37, 7), BLUE));
  EXPECT_TRUE(near(at(*c, 5, 4), GREEN));
  EXPECT_TRUE(near(at(*c, 20, 4), BLACK));
  EXPECT_TRUE(near(at(*c, 38, 4), BLACK));  // past its 38 pixels: the background

  auto plain = halfBar();  // no style: no border, same size
  Ref<FlxSprite> plainCopy = plain->clone();
  EXPECT_EQ(dynamic_cast<FlxUIBar*>(plainCopy.get())->barWidth, 40);
}

TEST_P(FlxUIBarTest, StyleAndParamsAreReachedByNameAndTheBarSendsNoEvents) {
  auto b = halfBar();
  EXPECT_FALSE(b->broadcastToFlxUI);
  EXPECT_FALSE(b->name);
  const Dynamic self{Ref<Object>(b)};
  Reflect::setField(self, "style",
                    Dynamic::record({{"filledColor", color(CYAN)}, {"emptyColor", color(MAGENTA)}, {"filledImgSrc", Dynamic("")}}));
  EXPECT_TRUE(near(at(*b, 10, 5), CYAN));  // the setter rebuilt the bar
  EXPECT_TRUE(near(at(*b, 30, 5), MAGENTA));
  auto list = make<DynArray>();
  Reflect::setField(self, "params", toDynamic(list));
  EXPECT_EQ(b->get_params(), list);
  Ref<Object> made = Reflect::createInstance("engine.addons.ui.FlxUIBar");
  auto* byName = dynamic_cast<FlxUIBar*>(made.get());
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->barWidth, 100);
  EXPECT_EQ(byName->barHeight, 10);
  EXPECT_FALSE(byName->parentVariable && !byName->parentVariable->empty());
}

TEST_P(FlxUIBarTest, UnusableSizesAndStyleFieldsAreReportedAndLeftOut) {
  auto b = halfBar();
  b->set_style(Dynamic::record({{"filledColor", color(GREEN)}, {"filledImgSrc", Dynamic("")}}));
  TraceCapture traces;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (auto [w, h] : {std::pair{nan, 10.0}, std::pair{40.0, inf}, std::pair{1e12, 10.0}}) {
    b->resize(w, h);
    EXPECT_EQ(b->barWidth, 40);
    EXPECT_EQ(b->barHeight, 10);
  }
  EXPECT_EQ(traces.count("refused the size"), 3);
  EXPECT_TRUE(near(at(*b, 10, 5), GREEN));  // the picture is kept

  b->set_style(Dynamic::record({{"filledColor", Dynamic("banana")}, {"filledColors", Dynamic(7)},
                                {"chunkSize", Dynamic("big")}, {"filledImgSrc", Dynamic("")}}));
  EXPECT_TRUE(traces.mentions("filledColor is not a colour"));
  EXPECT_TRUE(traces.mentions("filledColors is not a list of colours"));
  EXPECT_TRUE(traces.mentions("chunkSize is not a number"));
  EXPECT_TRUE(near(at(*b, 30, 5), BLACK));

  b->set_style(Dynamic::record({{"filledColor", Dynamic("0xFF00FF00")}, {"filledImgSrc", Dynamic("")}}));
  EXPECT_TRUE(near(at(*b, 10, 5), GREEN));  // colour text is read as a colour
}
