// The state comparison every input shares, the analog inputs' movement
// states and axis rules, and analog actions taking their values from the
// inputs that trigger.

#include "engine/input/actions/FlxActionInputAnalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ActionsTestEnv.h"
#include "engine/input/FlxInput.h"
#include "engine/input/actions/FlxActionAnalog.h"

using namespace actiontest;

namespace {

// An analog input whose update feeds the values a test sets.
class Stick : public FlxActionInputAnalog {
 public:
  explicit Stick(int32_t trigger, int32_t axis = FlxInputAxis::AXIS_EITHER)
      : FlxActionInputAnalog(FlxInputDevice::OTHER, 0, trigger, axis) {}
  void update() override { updateValues(feedX, feedY); }
  double feedX = 0, feedY = 0;
};

Ref<FlxActionInputAnalog> withStates(int32_t trigger, int32_t axis, int32_t x, int32_t y) {
  auto input = make<Stick>(trigger, axis);
  input->xMoved->current = x;
  input->yMoved->current = y;
  return input;
}

class FlxActionAnalogTest : public ActionGameTest {};

}  // namespace

TEST(FlxActionInputTest, CompareStateCountsTheJustStateInTheSteadyOne) {
  struct Case {
    int32_t wanted, found;
    bool result;
  } cases[] = {
      {R, JR, true},  {R, R, true},   {R, P, false},  {R, JP, false},  {JR, R, false}, {JR, JR, true},
      {P, JP, true},  {P, P, true},   {P, R, false},  {JP, P, false},  {JP, JP, true}, {5, P, false},
      {-2, R, false}, {P, 7, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FlxActionInput::compareState(c.wanted, c.found), c.result) << c.wanted << " vs " << c.found;
  // The plain bases never trigger.
  EXPECT_FALSE(make<FlxActionInputDigital>(FlxInputDevice::OTHER, 0, R)->check(nullptr));
}

TEST(FlxActionInputTest, AxisRulesOverTheTwoMovementStates) {
  using A = FlxInputAxis;
  struct Case {
    int32_t axis, trigger, x, y;
    bool result;
  } cases[] = {
      // Either axis: a just state needs the other axis not to carry on moving.
      {A::AXIS_EITHER, JP, JP, R, true},   {A::AXIS_EITHER, JP, JP, JP, true},  {A::AXIS_EITHER, JP, JP, P, false},
      {A::AXIS_EITHER, JP, R, JP, true},   {A::AXIS_EITHER, JP, P, JP, false},  {A::AXIS_EITHER, JP, JR, JP, true},
      {A::AXIS_EITHER, P, JP, P, true},    {A::AXIS_EITHER, P, R, R, false},    {A::AXIS_EITHER, R, P, JR, true},
      {A::AXIS_EITHER, R, P, P, false},    {A::AXIS_EITHER, JR, JR, R, true},   {A::AXIS_EITHER, JR, JR, JP, false},
      {A::AXIS_EITHER, JR, R, JR, true},   {A::AXIS_EITHER, JR, P, JR, false},  {A::AXIS_EITHER, 9, P, P, false},
      // One axis, both axes, and axis values outside the four.
      {A::AXIS_X, P, JP, R, true},         {A::AXIS_X, P, R, P, false},         {A::AXIS_Y, JR, P, JR, true},
      {A::AXIS_BOTH, JP, JP, JP, true},    {A::AXIS_BOTH, JP, JP, P, false},    {A::AXIS_BOTH, R, JR, R, true},
      {7, P, P, P, false},                 {-1, R, R, R, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withStates(c.trigger, c.axis, c.x, c.y)->check(nullptr), c.result)
        << "axis " << c.axis << " trigger " << c.trigger << " x " << c.x << " y " << c.y;
}

TEST(FlxActionInputTest, UpdateValuesMovesTheStatesFromExactlyZero) {
  auto input = make<Stick>(JP);
  // Before any value: still on both axes.
  EXPECT_TRUE(make<Stick>(R)->check(nullptr));
  EXPECT_FALSE(make<Stick>(P)->check(nullptr));

  input->updateValues(0.5, 0);
  EXPECT_EQ(input->xMoved->current, JP);
  EXPECT_EQ(input->yMoved->current, R);
  EXPECT_TRUE(input->check(nullptr));
  EXPECT_TRUE(input->checkAxis(FlxActionInputAnalog::A_X, JP));
  EXPECT_FALSE(input->checkAxis(FlxActionInputAnalog::A_Y, P));
  input->updateValues(0.5, 0);
  EXPECT_FALSE(input->check(nullptr));
  EXPECT_TRUE(input->checkAxis(FlxActionInputAnalog::A_X, P));
  input->updateValues(0, 0);
  EXPECT_EQ(input->xMoved->current, JR);
  input->trigger = JR;
  EXPECT_TRUE(input->check(nullptr));
  EXPECT_EQ(input->x, 0);

  // The smallest motion moves; negative zero does not; NaN does.
  struct Case {
    double value;
    int32_t state;
  } cases[] = {{0.0001, JP}, {-0.0, R}, {std::numeric_limits<double>::quiet_NaN(), JP}, {-3, JP}};
  for (const Case& c : cases) {
    auto fresh = make<Stick>(P);
    fresh->updateValues(c.value, 0);
    EXPECT_EQ(fresh->xMoved->current, c.state) << c.value;
  }
}

TEST(FlxActionInputTest, ASuccessfulCheckFillsOnlyTheActionsEmptyValues) {
  auto action = make<FlxActionAnalog>("move");
  auto input = make<Stick>(P);
  input->updateValues(0.25, -0.5);
  action->_x = 9.0;
  EXPECT_TRUE(input->check(action.get()));
  EXPECT_EQ(action->_x, 9.0);
  EXPECT_EQ(action->_y, -0.5);
  // A failing check leaves the action alone.
  action->_x.reset();
  action->_y.reset();
  input->trigger = JR;
  EXPECT_FALSE(input->check(action.get()));
  EXPECT_FALSE(action->_x || action->_y);
}

TEST_F(FlxActionAnalogTest, TheLastAddedTriggeringInputSuppliesTheValuesForTheWholeStep) {
  auto action = make<FlxActionAnalog>("move");
  auto a = make<Stick>(P), b = make<Stick>(P), idle = make<Stick>(P);
  a->feedX = 1, a->feedY = 2;
  b->feedX = 3, b->feedY = 0;
  action->add(a)->add(b)->add(idle);
  EXPECT_EQ(action->toString(), "FlxAction(ANALOG) name:move x/y:null,null");
  step([&] {
    action->update();
    EXPECT_EQ(action->get_x(), 3);
    EXPECT_EQ(action->get_y(), 0);  // b hands over its y of 0 as well
    EXPECT_EQ(action->toString(), "FlxAction(ANALOG) name:move x/y:3,0");
    // Asked again in the same step, by check or update: the cached answer
    // and the same values.
    for (int again = 0; again < 2; ++again) {
      EXPECT_TRUE(action->check());
      EXPECT_EQ(action->get_x(), 3);
      EXPECT_EQ(action->get_y(), 0);
      action->update();
      EXPECT_EQ(action->get_x(), 3);
      EXPECT_EQ(action->toString(), "FlxAction(ANALOG) name:move x/y:3,0");
    }
  });
  // Next step nothing moves any more: stopped inputs do not trigger PRESSED.
  a->feedX = a->feedY = b->feedX = 0;
  step([&] {
    EXPECT_FALSE(action->check());
    EXPECT_FALSE(action->_x.has_value());
  });
}
