// Layout documents with the simple shapes: bars, lines, box outlines,
// regions and tile tests, loaded into a root container on a running
// 640 × 360 game, with their sizes, colours and the attribute values that
// do not make sense.
#include <gtest/gtest.h>

#include <string>

#include "LayoutTestEnv.h"
#include "WidgetPicture.h"
#include "engine/addons/ui/FlxUIBar.h"
#include "engine/addons/ui/FlxUILine.h"
#include "engine/addons/ui/FlxUIRegion.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUITileTest.h"
#include "platform/BitmapData.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using LoadShapes = LayoutTestEnv;

// Looks behind the widget interface for the concrete class. The result is null both when the
// widget is missing and when it is of another class, so one ASSERT_TRUE on it covers both.
template <class W>
W* shapeAs(IFlxUIWidget* w) {
  return dynamic_cast<W*>(w);
}

TEST_F(LoadShapes, BarsTakeTheirSizeRangeValueAndColours) {
  // "follows" names its parent as "PLAIN" while the bar is called "plain": references find ids
  // regardless of letter case.
  load(R"(<data>
    <bar id="plain"/>
    <bar id="wide" width="200"/>
    <bar id="ranged" min="10" max="20"/>
    <bar id="half" value="50" color="0xff00ff00"/>
    <bar id="rtl" fill_direction="RIGHT_TO_LEFT" value="25"/>
    <bar id="odd" fill_direction="sideways"/>
    <bar id="follows" parent_ref="PLAIN" variable="alpha"/>
  </data>)");
  struct Case {
    const char* id;
    double w, h, value;
  } cases[] = {
      {"plain", 100, 10, 100},  // no value: full
      {"wide", 200, 10, 100},   // the missing height is the default's
      {"ranged", 100, 10, 20},  // no value: at max
      {"half", 100, 10, 50},
  };
  // The range moves the default value along: a full bar is 100 in the range 0 to 100, but 20 in
  // the range 10 to 20.
  for (const Case& c : cases) {
    auto* bar = shapeAs<FlxUIBar>(widget(c.id));
    ASSERT_TRUE(bar) << c.id;
    EXPECT_DOUBLE_EQ(bar->get_width(), c.w) << c.id;
    EXPECT_DOUBLE_EQ(bar->get_height(), c.h) << c.id;
    EXPECT_DOUBLE_EQ(bar->get_value(), c.value) << c.id;
  }
  // Without colours or images the fill is opaque red; `color` sets it.
  // Drawn alone at the top left corner of the screen.
  auto* plain = shapeAs<FlxUIBar>(widget("plain"));
  // At (0, 0) the coordinates in the picture are the bar's own. The region from (1, 1), 98 × 8,
  // leaves out the outermost pixel on each side of the 100 × 10 bar.
  plain->setPosition(0, 0);
  EXPECT_TRUE(uitest::regionIs(uitest::picture({plain}).get(), 1, 1, 98, 8, 0xFFFF0000u));
  auto* half = shapeAs<FlxUIBar>(widget("half"));
  half->setPosition(0, 0);
  Ref<platform::BitmapData> px = uitest::picture({half});
  // Half of 100 pixels is filled, so the edge lies at x = 50. The two regions end at 48 and start
  // at 52 and leave the columns next to the edge unchecked.
  EXPECT_TRUE(uitest::regionIs(px.get(), 1, 1, 48, 8, 0xFF00FF00u));
  EXPECT_TRUE(uitest::regionIs(px.get(), 52, 1, 46, 8, 0xFF000000u));  // the empty part
  EXPECT_EQ(shapeAs<FlxUIBar>(widget("rtl"))->get_fillDirection(), FlxBarFillDirection::RIGHT_TO_LEFT);
  // An unknown direction word falls back to left to right, and the bar is made all the same.
  EXPECT_EQ(shapeAs<FlxUIBar>(widget("odd"))->get_fillDirection(), FlxBarFillDirection::LEFT_TO_RIGHT);
  // The two sides reach the same bar through different base types, so both are brought to Object*
  // before they are compared.
  EXPECT_EQ(shapeAs<FlxUIBar>(widget("follows"))->get_parent().object(), dynamic_cast<Object*>(widget("plain")));
}

TEST_F(LoadShapes, LinesRunAlongTheirAxisWithTheirThickness) {
  // The axis decides which attribute is the length: width for a horizontal line, height for a
  // vertical one. The other attribute stands in for the thickness when none is given.
  load(R"(<data>
    <line id="h" axis="h" thickness="2" width="100"/>
    <line id="v" axis="vert" thickness="2" height="50"/>
    <line id="thin" axis="horizontal" width="40"/>
    <line id="boxed" axis="horizontal" width="40" height="3"/>
    <line id="other" axis="diagonal" width="6" height="30"/>
    <line id="red" axis="h" thickness="1" width="10" color="0xffff0000"/>
  </data>)");
  // Length and thickness are checked apart from width and height because they swap with the axis:
  // "v" is 50 long and 2 thick, and therefore 2 wide and 50 high.
  struct Case {
    const char* id;
    LineAxis axis;
    double length, thickness, w, h;
  } cases[] = {
      {"h", LineAxis::HORIZONTAL, 100, 2, 100, 2},
      {"v", LineAxis::VERTICAL, 50, 2, 2, 50},
      {"thin", LineAxis::HORIZONTAL, 40, 1, 40, 1},   // no thickness and no height: one pixel
      {"boxed", LineAxis::HORIZONTAL, 40, 3, 40, 3},  // no thickness: as thick as the element is high
      {"other", LineAxis::VERTICAL, 30, 6, 6, 30},    // an unknown word is vertical, as thick as wide
  };
  for (const Case& c : cases) {
    auto* line = shapeAs<FlxUILine>(widget(c.id));
    ASSERT_TRUE(line) << c.id;
    EXPECT_EQ(line->get_axis(), c.axis) << c.id;
    EXPECT_DOUBLE_EQ(line->get_length(), c.length) << c.id;
    EXPECT_DOUBLE_EQ(line->get_thickness(), c.thickness) << c.id;
    EXPECT_DOUBLE_EQ(line->get_width(), c.w) << c.id;
    EXPECT_DOUBLE_EQ(line->get_height(), c.h) << c.id;
  }
  EXPECT_EQ(shapeAs<FlxUILine>(widget("red"))->get_color(), 0xFFFF0000u);
  EXPECT_EQ(shapeAs<FlxUILine>(widget("h"))->get_color(), 0xFF000000u);  // black by default
}

TEST_F(LoadShapes, BoxesAreFramesSharedByEqualBoxes) {
  // "a" relies on the defaults and "b" spells them out as 10 × 10 in black, so the two must end up
  // as equal boxes.
  load(R"(<data>
    <box id="a"/>
    <box id="b" width="10" height="10" color="0xff000000"/>
    <box id="solid" thickness="5"/>
    <box id="blue" width="20" height="12" thickness="2" color="0xff0000ff"/>
  </data>)");
  auto* a = shapeAs<FlxUISprite>(widget("a"));
  auto* b = shapeAs<FlxUISprite>(widget("b"));
  ASSERT_TRUE(a && b);
  // Equal boxes share a single graphic and not just equal pixels. Whatever changes that graphic
  // changes both boxes.
  EXPECT_EQ(a->get_graphic().get(), b->get_graphic().get());
  // The key is made of size, colour and thickness, so boxes that differ in one of them do not
  // share. The colour is written as a signed number: 0xff000000 is -16777216.
  EXPECT_EQ(a->get_graphic()->key, "10x10:-16777216:1");
  EXPECT_EQ(a->get_pixels()->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(a->get_pixels()->getPixel32(5, 5) >> 24, 0u);
  auto* solid = shapeAs<FlxUISprite>(widget("solid"));
  ASSERT_TRUE(solid);
  // A frame 5 thick on a 10 × 10 box meets in the middle, 5 + 5 = 10, so no hole is left and each
  // pixel is black.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(solid->get_pixels()->getPixel32(x, y), 0xFF000000u) << x << "," << y;
  auto* blue = shapeAs<FlxUISprite>(widget("blue"));
  ASSERT_TRUE(blue);
  EXPECT_DOUBLE_EQ(blue->get_width(), 20);
  EXPECT_DOUBLE_EQ(blue->get_height(), 12);
  // The frame covers columns 0 and 1 and again 18 and 19, the hole runs from 2 to 17. Pixels 1 and
  // 2 in one row test the inner edge from both sides.
  EXPECT_EQ(blue->get_pixels()->getPixel32(1, 6), 0xFF0000FFu);   // inside the 2-pixel frame
  EXPECT_EQ(blue->get_pixels()->getPixel32(2, 6) >> 24, 0u);      // the hole
  EXPECT_EQ(blue->get_pixels()->getPixel32(18, 11), 0xFF0000FFu);
}

TEST_F(LoadShapes, RegionsAndTileTestsKeepWithinTheirLimits) {
  load(R"(<data>
    <region id="r" height="5"><min_size height="20"/></region>
    <region id="hidden" width="30" visible="false"/>
    <tile_test id="t" width="100" height="60"/>
    <tile_test id="capped" width="100" height="60"><max_size width="40"/></tile_test>
    <tile_test id="tiny" width="3" height="3"/>
    <tile_test id="odd" width="40" height="40" color1="nonsense" base_tile_size="7"/>
  </data>)");
  auto* r = shapeAs<FlxUIRegion>(widget("r"));
  ASSERT_TRUE(r);
  // The height of 5 is raised to the minimum of 20. The width is not given and takes its default
  // of 10.
  EXPECT_DOUBLE_EQ(r->get_height(), 20);
  EXPECT_DOUBLE_EQ(r->get_width(), 10);
  EXPECT_TRUE(r->get_visible());
  EXPECT_FALSE(shapeAs<FlxBasic>(widget("hidden"))->get_visible());
  // Tiles are square and take the smaller share of a 2 × 2 grid: 100 / 2 = 50 and 60 / 2 = 30 give
  // 30. With the width capped at 40 the share is 20. In "tiny" half of 3 would be 1.5, and the
  // tile is 2.
  struct Case {
    const char* id;
    int32_t tile;
  } cases[] = {{"t", 30}, {"capped", 20}, {"tiny", 2}, {"odd", 20}};
  for (const Case& c : cases) {
    auto* t = shapeAs<FlxUITileTest>(widget(c.id));
    ASSERT_TRUE(t) << c.id;
    EXPECT_EQ(t->tileWidth, c.tile) << c.id;
    EXPECT_EQ(t->tileHeight, c.tile) << c.id;
  }
  auto* odd = shapeAs<FlxUITileTest>(widget("odd"));
  // A first colour that does not read becomes 0, while the second, which was not given, keeps its
  // own default. A base tile size of 7 is stored though the tiles are 20.
  EXPECT_EQ(odd->_color1, 0u);
  EXPECT_EQ(odd->_color2, 0xFFC4C4C4u);
  EXPECT_EQ(odd->baseTileSize, 7);
}

TEST_F(LoadShapes, SenselessAttributesGiveDiagnosticsAndDefaults) {
  TraceCapture trace;
  // Each element has at least one value that is not finite, negative, far too large, zero or
  // contradictory, apart from the last, which shows that reading went on.
  ASSERT_NO_THROW(load(R"(<data>
    <bar id="bar" width="nan" height="99999999" min="30" max="5" chunk_size="0" colors="red,mud,0xff00ff00"/>
    <line id="line" axis="h" thickness="inf" width="-4" color="mud"/>
    <box id="box" width="999999999" thickness="-3"/>
    <tile_test id="tiles" tiles_w="0" tiles_h="100000000"/>
    <region id="region" width="999999999"/>
    <sprite id="after" width="4" height="4"/>
  </data>)"));
  EXPECT_EQ(finishLoads(), 1);
  auto* bar = shapeAs<FlxUIBar>(widget("bar"));
  ASSERT_TRUE(bar);
  EXPECT_DOUBLE_EQ(bar->get_width(), 100);
  EXPECT_DOUBLE_EQ(bar->get_height(), 10);
  // When min lies above max neither of them is kept: the range goes back to 0 to 100 as a pair.
  EXPECT_DOUBLE_EQ(bar->min, 0);
  EXPECT_DOUBLE_EQ(bar->max, 100);
  auto* line = shapeAs<FlxUILine>(widget("line"));
  ASSERT_TRUE(line);
  // A negative length and an infinite thickness are both replaced by the defaults, 10 and 1, as if
  // the attributes had not been written.
  EXPECT_DOUBLE_EQ(line->get_length(), 10);
  EXPECT_DOUBLE_EQ(line->get_thickness(), 1);
  EXPECT_EQ(line->get_color(), 0xFF000000u);
  auto* box = shapeAs<FlxUISprite>(widget("box"));
  ASSERT_TRUE(box);
  EXPECT_DOUBLE_EQ(box->get_width(), 10);
  auto* tiles = shapeAs<FlxUITileTest>(widget("tiles"));
  ASSERT_TRUE(tiles);
  // A tile count of 0 and one of a hundred million both give the default of 2.
  EXPECT_EQ(tiles->get_widthInTiles(), 2);
  EXPECT_EQ(tiles->get_heightInTiles(), 2);
  EXPECT_DOUBLE_EQ(widget("region")->get_width(), 10);
  EXPECT_TRUE(widget("after"));
  // The messages name the element, its id and the attribute, so that an author can find the place.
  // Just these parts are compared, not the whole wording.
  for (const char* what : {"<bar> bar: width", "<bar> bar: height", "min 30 is above max 5", "chunk_size 0",
                           "\"mud\" is no colour", "<line> line: thickness", "<box> box: width", "tiles_w 0",
                           "tiles_h 100000000", "<region> region: width"})
    EXPECT_TRUE(trace.mentions(what)) << what;
}

}  // namespace
