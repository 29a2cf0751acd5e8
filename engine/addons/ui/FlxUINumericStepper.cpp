#include "engine/addons/ui/FlxUINumericStepper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxInputText.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/addons/ui/U.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButtonEvent.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

namespace {

// A thin skinned button of size × size showing a mark.
Ref<FlxUITypedButton> markButton(const std::string& mark, int32_t size) {
  auto b = make<FlxUITypedButton>(0, 0);
  b->loadGraphicSlice9(std::vector<FlxGraphicSource>{FlxGraphicSource(FlxUIAssets::IMG_BUTTON_THIN)}, size, size,
                       std::vector<std::vector<int32_t>>{U::intStr_to_arr(FlxUIAssets::SLICE9_BUTTON_THIN)}, 0, -1,
                       false, 18, 18);
  auto label = make<FlxSprite>(0, 0);
  label->loadGraphic(FlxGraphicSource(mark));
  b->set_label(label);
  return b;
}

// A sign typed before any digit.
bool numberBegun(const std::string& t) { return t == "-" || t == "+"; }

}  // namespace

FlxUINumericStepper::FlxUINumericStepper(double x, double y, double stepSize_, double defaultValue, double min_,
                                         double max_, int32_t decimals_, int32_t stack_, Ref<FlxText> textField,
                                         Ref<FlxUITypedButton> buttonPlus, Ref<FlxUITypedButton> buttonMinus,
                                         bool isPercent_)
    : FlxUIGroup(x, y) {
  if (!textField) textField = make<FlxUIInputText>(0, 0, 25);
  textField->set_x(0);
  textField->set_y(0);
  text_field = textField;
  text_field->set_text(floatToShortest(defaultValue));
  if (auto* input = dynamic_cast<FlxUIInputText*>(text_field.get())) {
    input->set_lines(1);
    Weak<FlxUINumericStepper> self(this);
    input->callback = [self](const std::string& text, const std::string& action) {
      if (Ref<FlxUINumericStepper> s = self.lock()) s->_onInputTextEvent(text, action);
    };
    input->broadcastToFlxUI = false;
  }
  stepSize = stepSize_;
  set_decimals(decimals_);
  set_min(min_);
  set_max(max_);
  set_value(defaultValue);
  set_isPercent(isPercent_);

  const int32_t b = static_cast<int32_t>(text_field->get_height()) + 1;
  if (!buttonPlus) buttonPlus = markButton(FlxUIAssets::IMG_PLUS, b);
  if (!buttonMinus) buttonMinus = markButton(FlxUIAssets::IMG_MINUS, b);
  button_plus = buttonPlus;
  button_minus = buttonMinus;
  add(text_field);
  add(button_plus);
  add(button_minus);
  Weak<FlxUINumericStepper> self(this);
  button_plus->onUp->callback = [self] {
    if (Ref<FlxUINumericStepper> s = self.lock()) s->_onPlus();
  };
  button_minus->onUp->callback = [self] {
    if (Ref<FlxUINumericStepper> s = self.lock()) s->_onMinus();
  };
  button_plus->broadcastToFlxUI = false;
  button_minus->broadcastToFlxUI = false;
  set_stack(stack_);
}

FlxUINumericStepper::~FlxUINumericStepper() = default;

void FlxUINumericStepper::destroy() {
  FlxUIGroup::destroy();  // the members with it
  button_plus = nullptr;
  button_minus = nullptr;
  text_field = nullptr;
  params_ = nullptr;
}

// ---- value and display

std::string FlxUINumericStepper::decimalize(double f, int32_t digits) {
  if (digits < 0) digits = 0;
  const double scaled = f * std::pow(10.0, digits);
  // Beyond 2^53 every double is whole, so rounding changes nothing (and the
  // scaled value may have overflowed): the value is written as it is.
  if (!std::isfinite(scaled) || std::abs(scaled) >= 9007199254740992.0) {
    if (std::isfinite(f) && std::abs(f) < 1e21 && f == std::floor(f)) {
      char whole[32];
      std::snprintf(whole, sizeof whole, "%.0f", f);
      return whole;
    }
    return floatToShortest(f);
  }
  // The count of steps of 10^-digits, written with the point put back in:
  // positional, exact, without trailing zeros.
  const double n = std::floor(scaled + 0.5);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", std::abs(n));
  std::string text = buf;
  if (digits > 0) {
    if (static_cast<int32_t>(text.size()) <= digits) text.insert(0, digits - text.size() + 1, '0');
    text.insert(text.size() - digits, ".");
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (n < 0 && text != "0") text.insert(0, "-");
  return text;
}

double FlxUINumericStepper::set_value(double v) {
  if (!std::isnan(v)) value_ = v;
  if (min_ > value_) value_ = min_;
  if (value_ > max_) value_ = max_;
  if (!text_field) return value_;
  text_field->set_text(isPercent_ ? decimalize(value_ * 100, decimals_) + "%" : decimalize(value_, decimals_));
  return value_;
}

double FlxUINumericStepper::set_min(double v) {
  min_ = v;
  if (value_ < v) set_value(v);
  return min_;
}

double FlxUINumericStepper::set_max(double v) {
  max_ = v;
  if (value_ > v) set_value(v);
  return max_;
}

int32_t FlxUINumericStepper::set_decimals(int32_t v) {
  decimals_ = v < 0 ? 0 : v;
  set_value(value_);
  return decimals_;
}

bool FlxUINumericStepper::set_isPercent(bool v) {
  isPercent_ = v;
  set_value(value_);
  return isPercent_;
}

bool FlxUINumericStepper::set_skipButtonUpdate(bool b) {
  skipButtonUpdate_ = b;
  if (button_plus) button_plus->set_skipButtonUpdate(b);
  if (button_minus) button_minus->set_skipButtonUpdate(b);
  return b;
}

uint32_t FlxUINumericStepper::set_color(uint32_t c) {
  // The group's own colour only: the members take theirs below.
  storeColor(c);
  if (button_plus) button_plus->set_color(c);
  if (button_minus) button_minus->set_color(c);
  if (auto* input = dynamic_cast<FlxInputText*>(text_field.get())) {
    input->set_backgroundColor(c);
  } else if (text_field) {
    text_field->set_color(c);
  }
  return c;
}

// ---- layout

int32_t FlxUINumericStepper::set_stack(int32_t s) {
  stack_ = s;
  if (!text_field || !button_plus || !button_minus) return stack_;
  const double o = dynamic_cast<FlxUIInputText*>(text_field.get()) ? 1 : 0;  // the input field's border
  const double tx = text_field->get_x(), ty = text_field->get_y(), tw = text_field->get_width(), th = text_field->get_height();
  auto fit = [](FlxUITypedButton& b, int32_t side) {
    if (b.get_height() != side) b.resize(side, side);
  };
  if (s == STACK_HORIZONTAL) {
    const int32_t b = static_cast<int32_t>(th) + 2;
    fit(*button_plus, b);
    fit(*button_minus, b);
    button_plus->setPosition(o + tx + tw, ty - o);
    button_minus->setPosition(button_plus->get_x() + button_plus->get_width(), button_plus->get_y());
  } else if (s == STACK_VERTICAL) {
    const int32_t b = 1 + static_cast<int32_t>(th / 2);
    fit(*button_plus, b);
    fit(*button_minus, b);
    button_plus->setPosition(o + tx + tw, ty - o);
    button_minus->setPosition(o + tx + tw, o + ty + th - button_minus->get_height());
  }
  return stack_;
}

// ---- input

void FlxUINumericStepper::step(double by) {
  Ref<FlxUINumericStepper> hold(this);  // a screen may drop the stepper
  set_value(value_ + by);
  _doCallback(CLICK_EVENT);
  _doCallback(CHANGE_EVENT);
}

void FlxUINumericStepper::_onPlus() { step(stepSize); }
void FlxUINumericStepper::_onMinus() { step(-stepSize); }

bool FlxUINumericStepper::fieldHasFocus() const {
  auto* input = dynamic_cast<const FlxInputText*>(text_field.get());
  return input && input->get_hasFocus();
}

double FlxUINumericStepper::typedValue(const std::string& text) const {
  const double v = parseFloat(text);
  // A percentage is typed as it is shown.
  return isPercent_ && !std::isnan(v) ? v / 100 : v;
}

void FlxUINumericStepper::_onInputTextEvent(const std::string& typed, const std::string& action) {
  Ref<FlxUINumericStepper> hold(this);
  // A point just typed after the number: the field keeps showing it.
  const bool pointLast = std::count(typed.begin(), typed.end(), '.') == 1 && typed.back() == '.';
  if (fieldHasFocus() && action != FlxInputText::ENTER_ACTION) {
    // While the user types, the text stays as typed (an emptied field, a
    // lone sign, a number on its way into the range); a text that reads
    // as a number in range is the value at once, reported when it differs.
    typing_ = true;
    if (pointLast) return;
    const double v = typedValue(typed);
    if (!(v >= min_ && v <= max_) || v == value_) return;  // also NaN
    value_ = v;
    _doCallback(EDIT_EVENT);
    _doCallback(CHANGE_EVENT);
    return;
  }
  if (!typing_ && pointLast) return;
  finishTyping(typed);
}

void FlxUINumericStepper::finishTyping(const std::string& typed) {
  const bool wasTyping = typing_;
  typing_ = false;
  const double before = value_;
  // An emptied field is the minimum itself (also for a percentage).
  const double v = typed.empty() ? min_ : typedValue(typed);
  if (std::isnan(v)) {
    // A sign or point with no digit yet stays as typed; anything else
    // without a number gives way to the value's own text.
    if (wasTyping || !numberBegun(typed)) set_value(value_);
    return;
  }
  set_value(v);
  // Typing has reported every value it took; what is left to report is
  // the clamping of the last text.
  if (wasTyping && value_ == before) return;
  _doCallback(EDIT_EVENT);
  _doCallback(CHANGE_EVENT);
}

void FlxUINumericStepper::update(double elapsed) {
  Ref<FlxUINumericStepper> hold(this);
  FlxUIGroup::update(elapsed);
  // The focus has gone (a click elsewhere, or taken by the screen): the
  // typed text is settled and shown as the value.
  if (typing_ && text_field && !fieldHasFocus()) finishTyping(text_field->get_text());
}

void FlxUINumericStepper::_doCallback(const std::string& name) {
  if (broadcastToFlxUI) FlxUI::event(name, Dynamic(static_cast<Object*>(this)), Dynamic(value_), params_);
}

// ---- access by name

BT_REFLECT(FlxUINumericStepper, "engine.addons.ui.FlxUINumericStepper") {
  c.scriptable();
  c.ctor<double, double, double, double, double, double, int32_t, int32_t, Ref<FlxText>, Ref<FlxUITypedButton>,
         Ref<FlxUITypedButton>, bool>(defaults(1.0, 0.0, -999.0, 999.0, 0, FlxUINumericStepper::STACK_HORIZONTAL,
                                               nullptr, nullptr, nullptr, false));
  c.staticProperty("STACK_VERTICAL", [] { return FlxUINumericStepper::STACK_VERTICAL; });
  c.staticProperty("STACK_HORIZONTAL", [] { return FlxUINumericStepper::STACK_HORIZONTAL; });
  c.staticProperty("CLICK_EVENT", [] { return std::string(FlxUINumericStepper::CLICK_EVENT); });
  c.staticProperty("EDIT_EVENT", [] { return std::string(FlxUINumericStepper::EDIT_EVENT); });
  c.staticProperty("CHANGE_EVENT", [] { return std::string(FlxUINumericStepper::CHANGE_EVENT); });
  c.field("button_plus", &FlxUINumericStepper::button_plus);
  c.field("button_minus", &FlxUINumericStepper::button_minus);
  c.field("text_field", &FlxUINumericStepper::text_field);
  c.field("stepSize", &FlxUINumericStepper::stepSize);
  c.property("decimals", &FlxUINumericStepper::get_decimals, &FlxUINumericStepper::set_decimals, &FlxUINumericStepper::decimals_);
  c.property("min", &FlxUINumericStepper::get_min, &FlxUINumericStepper::set_min, &FlxUINumericStepper::min_);
  c.property("max", &FlxUINumericStepper::get_max, &FlxUINumericStepper::set_max, &FlxUINumericStepper::max_);
  c.property("value", &FlxUINumericStepper::get_value, &FlxUINumericStepper::set_value, &FlxUINumericStepper::value_);
  c.property("stack", &FlxUINumericStepper::get_stack, &FlxUINumericStepper::set_stack, &FlxUINumericStepper::stack_);
  c.property("isPercent", &FlxUINumericStepper::get_isPercent, &FlxUINumericStepper::set_isPercent, &FlxUINumericStepper::isPercent_);
  c.staticMethod("decimalize", &FlxUINumericStepper::decimalize);
  c.implements<IFlxUIClickable>();
  c.implements<IHasParams>();
}
