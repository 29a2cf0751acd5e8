// Lines: their size along and across the axis, what they cover on screen
// (read back as pixels) as length, thickness and axis change, and values
// that are no numbers.

#include "engine/addons/ui/FlxUILine.h"

#include <cmath>
#include <limits>
#include <vector>

#include "ButtonTestEnv.h"
#include "WidgetPicture.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/fixtures/Colours.h"

namespace {

using namespace test_colours;

class FlxUILineTest : public ButtonTestEnv {};

}  // namespace

// Each row builds a line from axis, length and thickness, then reads back the box. A horizontal
// line reports length as width; a vertical one swaps them, so length 100 and thickness 2 give a
// box 2 wide and 100 high.
TEST_F(FlxUILineTest, WidthAndHeightAreTheLengthAndThicknessTakenAlongAndAcrossTheAxis) {
  struct Case {
    const char* name;
    LineAxis axis;
    double length, thickness;
    // The two `resize` rows expect the same 50 × 3 box on either axis, because `resize` takes a
    // width and a height, not a length and a thickness.
    bool resize;  // then resize(50, 3)
    double width, height;
  };
  const Case cases[] = {
      {"horizontal", LineAxis::HORIZONTAL, 100, 2, false, 100, 2},
      {"vertical", LineAxis::VERTICAL, 100, 2, false, 2, 100},
      {"vertical resized: thickness is the width", LineAxis::VERTICAL, 100, 2, true, 50, 3},
      {"horizontal resized: length is the width", LineAxis::HORIZONTAL, 100, 2, true, 50, 3},
      {"zero thickness", LineAxis::HORIZONTAL, 100, 0, false, 100, 0},
      {"zero length", LineAxis::VERTICAL, 0, 4, false, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = make<FlxUILine>(0, 0, c.axis, c.length, c.thickness, RED);
    if (c.resize) line->resize(50, 3);
    EXPECT_DOUBLE_EQ(line->get_width(), c.width);
    EXPECT_DOUBLE_EQ(line->get_height(), c.height);
  }
  // The box alone can't show which value became which: on a vertical line the width 50 has to land
  // in the thickness and the height 3 in the length.
  auto v = make<FlxUILine>(0, 0, LineAxis::VERTICAL, 100, 2, RED);
  v->resize(50, 3);
  EXPECT_DOUBLE_EQ(v->get_length(), 3);
  EXPECT_DOUBLE_EQ(v->get_thickness(), 50);
}

TEST_F(FlxUILineTest, TheLineCoversExactlyItsRectangleInItsColour) {
  auto line = make<FlxUILine>(10, 20, LineAxis::HORIZONTAL, 40, 3, RED);
  Ref<platform::BitmapData> px = uitest::picture({line.get()});
  ASSERT_TRUE(px);
  EXPECT_TRUE(uitest::regionIs(px.get(), 10, 20, 40, 3, RED));
  // `regionIs` shows the rectangle is filled; the count of non-black pixels, 120 in the 80 × 40
  // window, then rules out a stray pixel elsewhere in it.
  EXPECT_EQ(uitest::countOther(*px, 0, 0, 80, 40, BLACK), 40 * 3);  // nothing outside

  line->set_axis(LineAxis::VERTICAL);  // now 3 wide and 40 high from the same corner
  px = uitest::picture({line.get()});
  EXPECT_TRUE(uitest::regionIs(px.get(), 10, 20, 3, 40, RED));
  // The window is 80 high from here on, since the upright line runs from y 20 to 60 and would be
  // cut off at 40.
  EXPECT_EQ(uitest::countOther(*px, 0, 0, 80, 80, BLACK), 3 * 40);

  Reflect::setField(Dynamic(line), "length", Dynamic(12));  // by name: the setter runs
  px = uitest::picture({line.get()});
  EXPECT_TRUE(uitest::regionIs(px.get(), 10, 20, 3, 12, RED));
  EXPECT_EQ(uitest::countOther(*px, 0, 0, 80, 80, BLACK), 3 * 12);

  line->set_thickness(0);
  px = uitest::picture({line.get()});
  EXPECT_EQ(uitest::countOther(*px, 0, 0, 80, 80, BLACK), 0);  // nothing shows
}

TEST_F(FlxUILineTest, ALengthOrThicknessThatIsNoNumberIsRefused) {
  auto line = make<FlxUILine>(0, 0, LineAxis::HORIZONTAL, 30, 2, RED);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Has to be in place before the first refused value, as the count at the end covers both setters
  // and `resize`.
  TraceCapture traces;
  // A setter returns the value now in force, so a refused NaN gives back the old 30.
  EXPECT_DOUBLE_EQ(line->set_length(nan), 30);
  EXPECT_DOUBLE_EQ(line->set_thickness(nan), 2);
  line->resize(nan, nan);
  EXPECT_DOUBLE_EQ(line->get_width(), 30);
  EXPECT_DOUBLE_EQ(line->get_height(), 2);
  EXPECT_FALSE(std::isnan(line->scale->get_x()) || std::isnan(line->scale->get_y()));
  // One trace from each setter and two from `resize`, which refuses its width and height
  // separately.
  EXPECT_EQ(traces.count("not a number"), 4);
}

TEST_F(FlxUILineTest, ALineIsMadeByNameWithItsAxisByName) {
  const Enum* axes = Reflect::resolveEnum("engine.addons.ui.LineAxis");
  ASSERT_NE(axes, nullptr);
  // Constructor order: x, y, axis, length, thickness, colour. The colour goes in as a signed
  // 32-bit integer, so the check below compares only the low 24 bits, leaving alpha out.
  const std::vector<Dynamic> args{Dynamic(5),    Dynamic(6),   toDynamic(LineAxis::VERTICAL),
                                  Dynamic(20.0), Dynamic(4.0), Dynamic(static_cast<int32_t>(RED))};
  Ref<Object> made = Reflect::createInstance("engine.addons.ui.FlxUILine", args);
  auto* line = dynamic_cast<FlxUILine*>(made.get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->get_axis(), LineAxis::VERTICAL);
  EXPECT_DOUBLE_EQ(line->get_width(), 4);
  EXPECT_DOUBLE_EQ(line->get_height(), 20);
  EXPECT_EQ(line->get_color() & 0xFFFFFFu, RED & 0xFFFFFFu);
  // An axis name the enum lacks makes creation throw rather than fall back to a default axis.
  const std::vector<Dynamic> diagonal{Dynamic(0), Dynamic(0), Dynamic("DIAGONAL"), Dynamic(1), Dynamic(1), Dynamic(0)};
  EXPECT_THROW(Reflect::createInstance("engine.addons.ui.FlxUILine", diagonal), std::exception);
}
