// The bar's numbers: value and percent both ways, the range, step counts,
// callbacks and killing, following a parent by name (and what a bad name
// does), and the bar as scripts see it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/ui/FlxBar.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

Dynamic call(const Dynamic& target, std::string_view name, std::vector<Dynamic> args) {
  return Reflect::callMethod(target, name, Args(args));
}

class FlxBarTest : public SpriteTestEnv {
 protected:
  Ref<FlxBar> bar(double min = 0, double max = 100) {
    return make<FlxBar>(0, 0, std::nullopt, 100, 10, Dynamic(), "", min, max);
  }
};

}  // namespace

TEST_F(FlxBarTest, ADefaultBarIsEmptyOnARangeOfAHundred) {
  auto b = make<FlxBar>();
  EXPECT_EQ(b->barWidth, 100);
  EXPECT_EQ(b->barHeight, 10);
  EXPECT_EQ(b->min, 0);
  EXPECT_EQ(b->max, 100);
  EXPECT_EQ(b->range, 100);
  EXPECT_EQ(b->pct, 1);
  EXPECT_EQ(b->pxPerPercent, 1);
  EXPECT_EQ(b->get_value(), 0);
  EXPECT_EQ(b->get_percent(), 0);
  EXPECT_EQ(b->get_numDivisions(), 100);
  EXPECT_EQ(b->get_fillDirection(), FlxBarFillDirection::LEFT_TO_RIGHT);
  EXPECT_TRUE(b->fixedPosition);
  EXPECT_TRUE(b->get_parent().isNull());
  EXPECT_EQ(b->toString(), "(min: 0 | max: 100 | range: 100 | %: 1 | px/%: 1 | value: 0)");
}

TEST_F(FlxBarTest, ValuesAreKeptInsideTheRange) {
  struct Case {
    double set, stored;
  } cases[] = {{150, 100}, {-5, 0}, {42.5, 42.5}, {100, 100}, {0, 0},
               {std::numeric_limits<double>::infinity(), 100}, {-std::numeric_limits<double>::infinity(), 0}};
  auto b = bar();
  for (const Case& c : cases) {
    EXPECT_EQ(b->set_value(c.set), c.set) << c.set;  // the argument comes back unchanged
    EXPECT_EQ(b->get_value(), c.stored) << c.set;
  }
  // NaN is no place in the range: the value stays.
  b->set_value(30);
  EXPECT_TRUE(std::isnan(b->set_value(NaN)));
  EXPECT_EQ(b->get_value(), 30);
}

TEST_F(FlxBarTest, PercentAndValueConvertBothWays) {
  struct Case {
    double min, max, percent, value, readBack;
  } cases[] = {
      {0, 100, 100, 100, 100}, {0, 100, 0, 0, 0},     {0, 100, 0.4, 0.4, 0},  // fractions floor
      {10, 110, 50, 60, 50},   {10, 110, 29, 39, 29}, {0, 1, 29, 0.29, 29},   // no rounding noise
      {-50, 50, 25, -25, 25},  {0, 3, 100.0 / 3, 1, 33},
  };
  for (const Case& c : cases) {
    auto b = bar(c.min, c.max);
    EXPECT_EQ(b->set_percent(c.percent), c.percent);
    EXPECT_NEAR(b->get_value(), c.value, 1e-12) << c.min << ".." << c.max << " at " << c.percent << "%";
    EXPECT_EQ(b->get_percent(), c.readBack) << c.min << ".." << c.max << " at " << c.percent << "%";
  }
  // Outside 0..100 (and NaN) a percent changes nothing.
  auto b = bar();
  b->set_value(70);
  for (double q : {100.5, -1.0, NaN}) {
    b->set_percent(q);
    EXPECT_EQ(b->get_value(), 70) << q;
  }
}

TEST_F(FlxBarTest, PercentOfAValueWrittenPastTheSetterStaysWithinTheScale) {
  auto b = bar(10, 110);
  struct Case {
    double value, percent;
  } cases[] = {{200, 100}, {-40, 0}, {NaN, 0}, {10, 0}, {110, 100}};
  for (const Case& c : cases) {
    Reflect::setField(Dynamic(b), "value", Dynamic(c.value), Access::Code, Write::Plain);
    EXPECT_EQ(b->get_percent(), c.percent) << c.value;
  }
  // A range written by name as 0 divides by nothing.
  Reflect::setField(Dynamic(b), "range", Dynamic(0.0), Access::Code, Write::Plain);
  Reflect::setField(Dynamic(b), "value", Dynamic(50.0), Access::Code, Write::Plain);
  EXPECT_EQ(b->get_percent(), 0);
  b->updateBar();  // draws nothing rather than dividing by zero
}

TEST_F(FlxBarTest, RangesMustBeOrderedAndFinite) {
  auto b = bar();
  b->set_value(50);
  for (auto [lo, hi] : {std::pair{5.0, 5.0}, std::pair{10.0, 0.0}}) {
    try {
      b->setRange(lo, hi);
      ADD_FAILURE() << "no error for " << lo << ".." << hi;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "FlxBar: max cannot be less than or equal to min");
    }
    EXPECT_EQ(b->min, 0);
    EXPECT_EQ(b->max, 100);
    EXPECT_EQ(b->get_value(), 50);
  }
  TraceCapture traces;
  for (auto [lo, hi] : {std::pair{NaN, 10.0}, std::pair{0.0, std::numeric_limits<double>::infinity()}}) {
    b->setRange(lo, hi);
    EXPECT_EQ(b->min, 0);
    EXPECT_EQ(b->max, 100);
    EXPECT_EQ(b->get_value(), 50);
  }
  EXPECT_EQ(traces.count("FlxBar: a range needs two finite bounds"), 2);

  int filled = 0;
  b->setCallbacks(nullptr, [&] { ++filled; });
  b->setRange(0, 10);
  EXPECT_EQ(b->get_value(), 10);
  EXPECT_EQ(filled, 1);
  EXPECT_EQ(b->range, 10);
  EXPECT_EQ(b->pct, 0.1);

  EXPECT_THROW(make<FlxBar>(0, 0, std::nullopt, 100, 10, Dynamic(), "", 3, 3), Error);
}

TEST_F(FlxBarTest, StepCountsBelowOneMeanAHundred) {
  auto b = bar();
  for (int32_t n : {0, -3}) {
    b->set_numDivisions(7);
    EXPECT_EQ(b->set_numDivisions(n), n);
    EXPECT_EQ(b->get_numDivisions(), 100);
  }
}

TEST_F(FlxBarTest, CallbacksFireOnEverySetThatLandsOnABound) {
  auto b = bar();
  int empty = 0, filled = 0;
  b->setCallbacks([&] { ++empty; }, [&] { ++filled; });
  b->set_value(150);
  b->set_value(100);
  b->set_value(50);
  EXPECT_EQ(filled, 2);
  EXPECT_EQ(empty, 0);
  b->set_value(-5);
  b->set_value(0);
  EXPECT_EQ(empty, 2);
  EXPECT_TRUE(b->get_alive());

  // A null callback keeps the one set; the kill flag is always taken.
  b->setCallbacks(nullptr, nullptr, true);
  b->set_value(0);
  EXPECT_EQ(empty, 3);
  EXPECT_FALSE(b->get_alive());
  EXPECT_FALSE(b->get_exists());
  // Setting a value does not revive it.
  b->set_value(50);
  EXPECT_FALSE(b->get_alive());
}

TEST_F(FlxBarTest, ACallbackMayDestroyTheBar) {
  auto b = bar();
  FlxBar* raw = b.get();
  b->setCallbacks([&] { raw->destroy(); b = nullptr; }, nullptr, true);
  raw->set_value(0);  // the bar outlives its own callback, then goes
  EXPECT_EQ(b, nullptr);
}

TEST_F(FlxBarTest, FollowsANumberOfItsParentByNameOrPath) {
  auto parent = make<FlxSprite>(100, 50);
  parent->health = 0.5;
  auto b = make<FlxBar>(0, 0, std::nullopt, 100, 10, Dynamic(parent), "health", 0, 2);
  EXPECT_EQ(b->get_value(), 0);  // the constructor does not read it yet
  b->update(0);
  EXPECT_EQ(b->get_value(), 0.5);
  parent->health = 3;
  b->update(0);
  EXPECT_EQ(b->get_value(), 2);

  // A dotted path, read at once by setParent.
  parent->scale->set(1.25, 1);
  b->setParent(Dynamic(parent), "scale.x");
  EXPECT_EQ(b->get_value(), 1.25);

  // A record works as a parent too; a field that reads null gives 0.
  Dynamic record = Dynamic::record({{"hp", Dynamic(1.5)}});
  b->setParent(record, "hp");
  EXPECT_EQ(b->get_value(), 1.5);
  record.set("hp", Dynamic());
  b->update(0);
  EXPECT_EQ(b->get_value(), 0);
  EXPECT_FALSE(b->get_parent().isNull());
}

TEST_F(FlxBarTest, AFieldThatIsMissingOrNotANumberStopsTheFollowing) {
  auto parent = make<FlxSprite>();
  struct Case {
    Dynamic parent;
    const char* field;
  } cases[] = {
      {Dynamic(parent), "nothingHere"},
      {Dynamic(parent), "scale.z"},
      {Dynamic(parent), "animation.curAnim.name"},  // walks onto null
      {Dynamic(parent), ""},
      {Dynamic::record({{"hp", Dynamic("full")}}), "hp"},
      {Dynamic::record({{"hp", Dynamic::record()}}), "hp"},
  };
  for (const Case& c : cases) {
    auto b = bar();
    b->set_value(40);
    b->set_parent(c.parent);
    b->parentVariable = c.field;
    b->trackParent(0, 0);
    TraceCapture traces;
    b->update(0);
    EXPECT_EQ(traces.count("the bar stops following its parent"), 1) << c.field;
    EXPECT_TRUE(b->get_parent().isNull()) << c.field;
    EXPECT_TRUE(b->fixedPosition);
    EXPECT_EQ(b->get_value(), 40);
    b->update(0);  // told once
    EXPECT_EQ(traces.size(), 1u);
  }
}

TEST_F(FlxBarTest, TracksItsParentsPositionAndScrollFactor) {
  auto parent = make<FlxSprite>(100, 50);
  parent->scrollFactor->set(0.5, 0.25);
  auto b = bar();
  b->setParent(Dynamic(parent), "health", true, 5, -3);
  EXPECT_FALSE(b->fixedPosition);
  EXPECT_EQ(b->scrollFactor->get_x(), 0.5);
  EXPECT_EQ(b->scrollFactor->get_y(), 0.25);
  b->update(0);
  EXPECT_EQ(b->get_x(), 105);
  EXPECT_EQ(b->get_y(), 47);
  parent->set_x(200);
  b->update(0);
  EXPECT_EQ(b->get_x(), 205);

  // Tracking again gives the old offset back to the pool, which hands the
  // most recently returned point out first.
  Ref<FlxPoint> first = b->positionOffset;
  b->trackParent(1, 1);
  EXPECT_EQ(b->positionOffset.get(), first.get());
  EXPECT_FALSE(first->_inPool);
  EXPECT_EQ(first->get_x(), 1);

  b->stopTrackingParent(7, 8);
  parent->set_x(300);
  b->update(0);
  EXPECT_EQ(b->get_x(), 7);
  EXPECT_EQ(b->get_y(), 8);
  EXPECT_FALSE(b->get_parent().isNull());  // the value is still read
}

TEST_F(FlxBarTest, AParentThatIsGoneIsNoLongerRead) {
  auto parent = make<FlxSprite>();
  parent->health = 30;
  auto b = bar();
  b->setParent(Dynamic(parent), "health");
  EXPECT_EQ(b->get_value(), 30);
  parent = nullptr;  // the bar does not keep it alive
  b->update(0);
  EXPECT_TRUE(b->get_parent().isNull());
  EXPECT_EQ(b->get_value(), 30);
}

TEST_F(FlxBarTest, ScriptsReachTheBarByName) {
  const std::vector<Dynamic> args{Dynamic(4.0),  Dynamic(6.0),
                                  Reflect::resolveEnum("engine.ui.FlxBarFillDirection")->create("BOTTOM_TO_TOP"),
                                  Dynamic(20),   Dynamic(50),
                                  Dynamic(),     Dynamic(),
                                  Dynamic(-10.0), Dynamic(10.0)};
  Ref<Object> made = Reflect::createInstance("engine.ui.FlxBar", Args(args));
  Dynamic b(made);
  auto* bar = made.get() ? dynamic_cast<FlxBar*>(made.get()) : nullptr;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->get_x(), 4);
  EXPECT_EQ(bar->barHeight, 50);
  EXPECT_EQ(bar->get_fillDirection(), FlxBarFillDirection::BOTTOM_TO_TOP);
  EXPECT_FALSE(bar->_fillHorizontal);
  EXPECT_EQ(bar->get_value(), 0);

  // Properties run their setters; a plain write stores as given.
  Reflect::setField(b, "value", Dynamic(50.0));
  EXPECT_EQ(Reflect::field(b, "value").asNumber(), 10);
  Reflect::setField(b, "percent", Dynamic(25.0));
  EXPECT_EQ(Reflect::field(b, "value").asNumber(), -5);
  EXPECT_EQ(Reflect::field(b, "percent").asNumber(), 25);
  Reflect::setField(b, "numDivisions", Dynamic(0));
  EXPECT_EQ(bar->get_numDivisions(), 100);
  Reflect::setField(b, "numDivisions", Dynamic(0), Access::Code, Write::Plain);
  EXPECT_EQ(bar->get_numDivisions(), 0);
  bar->updateBar();  // a step count of 0 still draws

  // Methods, callbacks and the parent, as a script would use them.
  int emptied = 0;
  call(b, "setCallbacks",
                      {Dynamic::function([&](Args) {
                         ++emptied;
                         return Dynamic();
                       }),
                       Dynamic()});
  call(b, "set_value", {Dynamic(-100.0)});
  EXPECT_EQ(emptied, 1);
  // Colours above 0x7FFFFFFF arrive as floats and keep their bits.
  call(b, "createFilledBar", {Dynamic(0xFF112233u), Dynamic(0xFF445566u)});
  EXPECT_TRUE(FlxG::bitmap->checkCache("empty: 20x50:0xFF112233"));
  EXPECT_TRUE(FlxG::bitmap->checkCache("filled: 20x50:0xFF445566"));
  Dynamic record = Dynamic::record({{"hp", Dynamic(3)}});
  call(b, "setParent", {record, Dynamic("hp")});
  EXPECT_EQ(bar->get_value(), 3);
  EXPECT_EQ(Reflect::field(b, "parentVariable").asString(), "hp");
  Reflect::setField(b, "parent", Dynamic());
  EXPECT_TRUE(Reflect::field(b, "parent").isNull());

  // Something that is not a one-frame collection is refused: the bar keeps
  // its frames.
  const Ref<FlxImageFrame> front = bar->get_frontFrames();
  EXPECT_THROW(Reflect::setField(b, "frontFrames", Dynamic(made)), Error);
  EXPECT_THROW(Reflect::setField(b, "backFrames", Dynamic(7)), Error);
  EXPECT_EQ(bar->get_frontFrames(), front);

  // Fill directions by name; an unknown name or an argument is an error.
  const Enum* directions = Reflect::resolveEnum("engine.ui.FlxBarFillDirection");
  ASSERT_NE(directions, nullptr);
  EXPECT_EQ(directions->size(), 8);
  EXPECT_EQ(directions->indexOf("HORIZONTAL_OUTSIDE_IN"), 5);
  EXPECT_THROW(directions->create("DIAGONAL"), Error);
  const std::vector<Dynamic> one{Dynamic(1)};
  EXPECT_THROW(directions->create("LEFT_TO_RIGHT", Args(one)), Error);
  Reflect::setField(b, "fillDirection", directions->create("LEFT_TO_RIGHT"));
  EXPECT_TRUE(bar->_fillHorizontal);
}
