// The numeric stepper driven as the program drives it: its buttons clicked
// with SDL mouse events, its field typed into with SDL key and text-input
// events, its events received by a UI screen.

#include "engine/addons/ui/FlxUINumericStepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "InputTextEnv.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

class FlxUINumericStepperTest : public InputTextEnv {
 protected:
  void SetUp() override {
    InputTextEnv::SetUp();
    screen = useUIScreen();
  }
  template <class... A>
  Ref<FlxUINumericStepper> addStepper(A&&... args) {
    auto s = make<FlxUINumericStepper>(std::forward<A>(args)...);
    FlxG::get_state()->add(s);
    return s;
  }
  // A click in the middle of a button.
  void clickOn(FlxUITypedButton& b) {
    click(static_cast<int>(b.get_x() + b.get_width() / 2), static_cast<int>(b.get_y() + b.get_height() / 2));
  }
  FlxUIInputText& fieldOf(FlxUINumericStepper& s) { return static_cast<FlxUIInputText&>(*s.text_field); }
  std::vector<std::string> events() {
    auto e = eventsOf(*screen);
    screen->events.clear();
    return e;
  }

  uitest::UIScreen* screen = nullptr;
};

}  // namespace

// Buttons step the value and send a click then a change, also when the
// value is held at a bound.
TEST_F(FlxUINumericStepperTest, ButtonsStepTheValueAndSendClickThenChange) {
  auto s = addStepper(20, 20, 1, 0, -2, 2);
  step();
  EXPECT_EQ(s->text_field->get_text(), "0");
  clickOn(*s->button_plus);
  EXPECT_EQ(s->get_value(), 1);
  EXPECT_EQ(s->text_field->get_text(), "1");
  EXPECT_EQ(events(), (std::vector<std::string>{"click_numeric_stepper|1", "change_numeric_stepper|1"}));
  clickOn(*s->button_plus);
  clickOn(*s->button_plus);
  EXPECT_EQ(s->get_value(), 2);
  EXPECT_EQ(events().size(), 4u);  // at the bound the events still come
  clickOn(*s->button_minus);
  EXPECT_EQ(s->get_value(), 1);
  EXPECT_EQ(events(), (std::vector<std::string>{"click_numeric_stepper|1", "change_numeric_stepper|1"}));
  ASSERT_FALSE(screen->events.size());

  // Silenced, the stepper still steps.
  s->broadcastToFlxUI = false;
  clickOn(*s->button_minus);
  EXPECT_EQ(s->get_value(), 0);
  EXPECT_EQ(s->text_field->get_text(), "0");
  EXPECT_TRUE(events().empty());
}

// Shown values: half up to the decimals, shortest form, percentages, and
// the clamp (min above max gives max).
TEST_F(FlxUINumericStepperTest, ValuesAreClampedAndShownRoundedHalfUp) {
  struct Case {
    double value;
    int decimals;
    bool percent;
    const char* shown;
  };
  const Case cases[] = {
      {2.5, 0, false, "3"},     {-2.5, 0, false, "-2"},  {1.5, 2, false, "1.5"},
      {0.125, 2, false, "0.13"}, {7.25, -2, false, "7"}, {0.25, 0, true, "25%"},
      {0.1234, 1, true, "12.3%"}, {-0.4, 0, false, "0"}, {-0.05, 1, false, "0"},
      {5e9, 0, false, "5000000000"},  // beyond 32 bits: still the value
      {0.0000004, 7, false, "0.0000004"}, {-12.5, 1, false, "-12.5"},
  };
  auto s = addStepper(0, 0, 1, 0, -1e12, 1e12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    s->set_isPercent(c.percent);
    s->set_decimals(c.decimals);
    s->set_value(c.value);
    EXPECT_EQ(s->text_field->get_text(), c.shown);
    EXPECT_GE(s->get_decimals(), 0);
  }

  auto inverted = addStepper(0, 40, 1, 0, 5, 3);
  for (double v : {-10.0, 4.0, 10.0}) EXPECT_EQ(inverted->set_value(v), 3);
  s->set_isPercent(false);
  s->set_value(4);
  EXPECT_EQ(s->set_value(std::numeric_limits<double>::quiet_NaN()), 4);
  EXPECT_EQ(s->text_field->get_text(), "4");
  // Bounds move the value only when it falls outside.
  s->set_min(10);
  EXPECT_EQ(s->get_value(), 10);
  s->set_max(20);
  EXPECT_EQ(s->get_value(), 10);
}

// Typed text becomes the value: a trailing point waits for its digits, an
// empty field means the minimum, a lone sign waits too, text without a number
// gives way to the value, and a percentage is typed as shown.
TEST_F(FlxUINumericStepperTest, TypingSetsTheValueAndSendsEditThenChange) {
  auto s = addStepper(20, 20, 1, 1);
  FlxUIInputText& f = fieldOf(*s);
  f.set_hasFocus(true);  // the caret at the end of "1"
  typeKeys(".");
  EXPECT_EQ(s->get_value(), 1);
  EXPECT_EQ(f.get_text(), "1.");
  EXPECT_TRUE(events().empty());
  typeKeys("5");
  EXPECT_EQ(s->get_value(), 1.5);
  EXPECT_EQ(events(), (std::vector<std::string>{"edit_numeric_stepper|1.5", "change_numeric_stepper|1.5"}));

  for (int i = 0; i < 3; ++i) key(SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(s->get_value(), -999);
  EXPECT_EQ(f.get_text(), "-999");
  events();

  f.set_text("");
  typeKeys("-");
  EXPECT_EQ(f.get_text(), "-");
  EXPECT_EQ(s->get_value(), -999);
  EXPECT_TRUE(events().empty());
  typeKeys("4");
  EXPECT_EQ(s->get_value(), -4);
  EXPECT_EQ(f.get_text(), "-4");
  events();
  f.set_text("");
  typeKeys("x");
  EXPECT_EQ(f.get_text(), "-4");
  EXPECT_TRUE(events().empty());

  auto p = addStepper(20, 60, 0.1, 0.25, 0, 1, 0, FlxUINumericStepper::STACK_HORIZONTAL, nullptr, nullptr, nullptr,
                      true);
  EXPECT_EQ(p->text_field->get_text(), "25%");
  FlxUIInputText& pf = fieldOf(*p);
  pf.set_hasFocus(true);
  key(SDL_SCANCODE_BACKSPACE);  // "25"
  EXPECT_DOUBLE_EQ(p->get_value(), 0.25);
  EXPECT_EQ(pf.get_text(), "25%");

  // Emptied, a percentage field also means the minimum itself, not a
  // hundredth of it.
  auto n = addStepper(20, 100, 0.1, 0.5, -2, 2, 0, FlxUINumericStepper::STACK_HORIZONTAL, nullptr, nullptr, nullptr,
                      true);
  FlxUIInputText& nf = fieldOf(*n);
  f.set_hasFocus(false);
  pf.set_hasFocus(false);
  nf.set_hasFocus(true);
  nf.set_text("");
  typeKeys("-");
  events();
  key(SDL_SCANCODE_BACKSPACE);  // ""
  EXPECT_DOUBLE_EQ(n->get_value(), -2);
  EXPECT_EQ(nf.get_text(), "-200%");
  EXPECT_EQ(events(), (std::vector<std::string>{"edit_numeric_stepper|-2", "change_numeric_stepper|-2"}));
}

// Buttons sit right of the field: side by side, as high as the field plus
// two; or stacked, each half the field's height plus one.
TEST_F(FlxUINumericStepperTest, ButtonsAreLaidOutBesideTheField) {
  struct Case {
    int stack;
    double plusX, plusY, minusX, minusY, side;
  };
  // A 25 × 16 input field at (10, 20): its border adds one pixel.
  const Case cases[] = {
      {FlxUINumericStepper::STACK_HORIZONTAL, 36, 19, 54, 19, 18},
      {FlxUINumericStepper::STACK_VERTICAL, 36, 19, 36, 28, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stack);
    auto field = make<FlxUIInputText>(0, 0, 25);
    field->resize(25, 16);
    auto s = addStepper(10, 20, 1, 0, -999, 999, 0, c.stack, field);
    EXPECT_EQ(s->button_plus->get_width(), c.side);
    EXPECT_EQ(s->button_plus->get_height(), c.side);
    EXPECT_EQ(s->button_minus->get_height(), c.side);
    EXPECT_EQ(s->button_plus->get_x(), c.plusX);
    EXPECT_EQ(s->button_plus->get_y(), c.plusY);
    EXPECT_EQ(s->button_minus->get_x(), c.minusX);
    EXPECT_EQ(s->button_minus->get_y(), c.minusY);
  }
}

// The colour of a stepper with an input field is the field's background,
// not its text, and the buttons'.
TEST_F(FlxUINumericStepperTest, ColourGoesToTheFieldsBackgroundAndTheButtons) {
  auto s = addStepper(10, 10);
  FlxUIInputText& f = fieldOf(*s);
  const uint32_t textColour = f.get_color();
  s->set_color(0xFFFF0000);
  EXPECT_EQ(f.get_backgroundColor(), 0xFFFF0000u);
  EXPECT_EQ(f.get_color(), textColour);
  EXPECT_EQ(s->button_plus->get_color() & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(s->button_minus->get_color() & 0xFFFFFF, 0xFF0000u);
}

// Made and driven by name as layouts and scripts do: writes go through the
// setters, and wrong types are refused.
TEST_F(FlxUINumericStepperTest, ReachableByNameThroughItsSetters) {
  std::vector<Dynamic> args = {Dynamic(5.0), Dynamic(6.0), Dynamic(0.5), Dynamic(1.0), Dynamic(0.0), Dynamic(2.0),
                               Dynamic(1)};
  Ref<Object> o = Reflect::createInstance("engine.addons.ui.FlxUINumericStepper", args);
  auto* s = dynamic_cast<FlxUINumericStepper*>(o.get());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->text_field->get_text(), "1");
  const Dynamic d(o);
  Reflect::setField(d, "value", Dynamic(7.25));
  EXPECT_EQ(s->get_value(), 2);  // clamped by the setter
  Reflect::setField(d, "decimals", Dynamic(-3));
  EXPECT_EQ(Reflect::field(d, "decimals").asInt(), 0);
  EXPECT_THROW(Reflect::setField(d, "value", Dynamic("x")), Error);
  EXPECT_EQ(Reflect::callMethod(Dynamic(Reflect::resolveClass("engine.addons.ui.FlxUINumericStepper")),
                                "decimalize", std::vector<Dynamic>{Dynamic(2.5), Dynamic(0)})
                .asString(),
            "3");

  Ref<Object> field = Reflect::createInstance("engine.addons.ui.FlxUIInputText",
                                              std::vector<Dynamic>{Dynamic(0.0), Dynamic(0.0), Dynamic(80), Dynamic("ab")});
  const Dynamic fd(field);
  EXPECT_EQ(Reflect::field(fd, "text").asString(), "ab");
  EXPECT_THROW(Reflect::setField(fd, "filterMode", Dynamic(9)), Error);
  Reflect::setField(fd, "maxLength", Dynamic(1));
  EXPECT_EQ(Reflect::field(fd, "text").asString(), "a");
  EXPECT_EQ(Reflect::field(Dynamic(Reflect::resolveClass("engine.addons.ui.FlxUIInputText")), "CHANGE_EVENT").asString(),
            "change_input_text");
}
