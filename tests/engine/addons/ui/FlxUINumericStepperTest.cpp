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

// Typing key by key into a focused field: the text stays as typed, and
// each text that reads as a number in range is the value at once (with an
// edit then a change); Enter or a click elsewhere clamps the last text,
// shows it rounded and reports a value the clamp changed.
TEST_F(FlxUINumericStepperTest, TypedTextStaysAsTypedUntilEnterOrFocusLoss) {
  struct Case {
    const char* what;
    double start, min, max;
    int decimals;
    bool percent;
    double emptied;               // the value once the field is rubbed out (its
                                  // prefixes in range were taken on the way)
    const char* keys;             // typed after the field was emptied
    std::vector<double> values;   // the value after each key
    bool byEnter;                 // settled by Enter, else by a click away
    const char* shown;            // the text once settled
    double settled;
    std::vector<std::string> settleEvents;
  };
  const Case cases[] = {
      {"a tempo over the old one", 100, 1, 339, 0, false, 1, "120", {1, 12, 120}, true, "120", 120, {}},
      {"prefixes below the minimum", 100, 10, 255, 0, false, 10, "50", {10, 50}, false, "50", 50, {}},
      {"clamped when settled", 0, 0, 255, 0, false, 0, "300", {3, 30, 30}, true, "255", 255,
       {"edit_numeric_stepper|255", "change_numeric_stepper|255"}},
      {"rounded when settled", 0, -10, 10, 0, false, 0, "1.5", {1, 1, 1.5}, false, "2", 1.5, {}},
      {"a sign first", 3, -10, 10, 0, false, 3, "-4", {3, -4}, true, "-4", -4, {}},
      {"a percentage as shown", 0.25, 0, 1, 0, true, 0.02, "40", {0.04, 0.4}, true, "40%", 0.4, {}},
      {"letters give way", 7, 0, 10, 0, false, 7, "x", {7}, false, "7", 7, {}},
      {"emptied means the minimum", 7, 2, 10, 0, false, 7, "", {}, true, "2", 2,
       {"edit_numeric_stepper|2", "change_numeric_stepper|2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = addStepper(20, 20, 1, c.start, c.min, c.max, c.decimals, FlxUINumericStepper::STACK_HORIZONTAL, nullptr,
                        nullptr, nullptr, c.percent);
    step();
    FlxUIInputText& f = fieldOf(*s);
    click(static_cast<int>(f.get_x() + 3), static_cast<int>(f.get_y() + f.get_height() / 2));
    ASSERT_TRUE(f.get_hasFocus());
    key(SDL_SCANCODE_END);
    for (size_t i = f.get_text().size(); i > 0; --i) key(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(f.get_text(), "") << "an emptied field stays empty while typing";
    EXPECT_DOUBLE_EQ(s->get_value(), c.emptied);
    events();
    const std::string keys = c.keys;
    ASSERT_EQ(keys.size(), c.values.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      typeKeys(keys.substr(i, 1));
      step();
      EXPECT_EQ(f.get_text(), keys.substr(0, i + 1)) << "after key " << i;
      EXPECT_DOUBLE_EQ(s->get_value(), c.values[i]) << "after key " << i;
      const double before = i == 0 ? c.emptied : c.values[i - 1];
      std::vector<std::string> sent;
      if (c.values[i] != before) {
        const std::string v = FlxUINumericStepper::decimalize(c.values[i], 6);
        sent = {"edit_numeric_stepper|" + v, "change_numeric_stepper|" + v};
      }
      EXPECT_EQ(events(), sent) << "after key " << i;
    }
    if (c.byEnter) {
      key(SDL_SCANCODE_RETURN);
    } else {
      click(600, 400);
      EXPECT_FALSE(f.get_hasFocus());
    }
    step();
    EXPECT_EQ(f.get_text(), c.shown);
    EXPECT_DOUBLE_EQ(s->get_value(), c.settled);
    EXPECT_EQ(events(), c.settleEvents);
    f.set_hasFocus(false);
    FlxG::get_state()->remove(s.get(), true);
    s->destroy();
  }
}

// Edits without the focus (text set and reported by the program) are taken
// at once: a trailing point waits for its digits, a lone sign waits, text
// without a number gives way to the value, an emptied percentage field
// means the minimum itself.
TEST_F(FlxUINumericStepperTest, EditsWithoutTheFocusAreTakenAtOnce) {
  auto s = addStepper(20, 20, 1, 1);
  s->_onInputTextEvent("1.", "input");
  EXPECT_EQ(s->get_value(), 1);
  EXPECT_TRUE(events().empty());
  s->_onInputTextEvent("1.5", "input");
  EXPECT_EQ(s->get_value(), 1.5);
  EXPECT_EQ(events(), (std::vector<std::string>{"edit_numeric_stepper|1.5", "change_numeric_stepper|1.5"}));
  s->_onInputTextEvent("", "backspace");
  EXPECT_EQ(s->get_value(), -999);
  EXPECT_EQ(s->text_field->get_text(), "-999");
  events();
  s->text_field->set_text("-");
  s->_onInputTextEvent("-", "input");
  EXPECT_EQ(s->text_field->get_text(), "-");
  EXPECT_TRUE(events().empty());
  s->_onInputTextEvent("x", "input");
  EXPECT_EQ(s->text_field->get_text(), "-999");
  EXPECT_TRUE(events().empty());
  s->_onInputTextEvent("5000", "enter");
  EXPECT_EQ(s->get_value(), 999);
  EXPECT_EQ(s->text_field->get_text(), "999");

  auto n = addStepper(20, 100, 0.1, 0.5, -2, 2, 0, FlxUINumericStepper::STACK_HORIZONTAL, nullptr, nullptr, nullptr,
                      true);
  n->_onInputTextEvent("", "backspace");
  EXPECT_DOUBLE_EQ(n->get_value(), -2);
  EXPECT_EQ(n->text_field->get_text(), "-200%");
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
