#pragma once
// A number box: a text field showing a value and two buttons that add or
// subtract a step. The value is clamped to [min, max] (with min above max
// the result is max) and shown rounded half up to `decimals` places in its
// shortest form, or as a percentage; typing a number sets it. Changes are
// reported to the screen through `FlxUI::event`: a button gives
// "click_numeric_stepper" then "change_numeric_stepper", typing
// "edit_numeric_stepper" then "change_numeric_stepper", each with the value
// as data, and only while `broadcastToFlxUI` is set.
//
// The text field and the buttons are the group's members (in that order)
// and go with it. Their callbacks hold the stepper weakly.

#include <cstdint>
#include <string>

#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/interfaces/IFlxUIClickable.h"
#include "engine/addons/ui/interfaces/IHasParams.h"

class FlxText;
class FlxUITypedButton;

class FlxUINumericStepper : public FlxUIGroup, public IFlxUIClickable, public IHasParams {
  BT_CLASS(FlxUINumericStepper, FlxUIGroup)

 public:
  static constexpr int32_t STACK_VERTICAL = 0;
  static constexpr int32_t STACK_HORIZONTAL = 1;
  static constexpr const char* CLICK_EVENT = "click_numeric_stepper";
  static constexpr const char* EDIT_EVENT = "edit_numeric_stepper";
  static constexpr const char* CHANGE_EVENT = "change_numeric_stepper";

  // Without a text field a 25-pixel-wide widget text field is made; without
  // buttons, thin skinned buttons with plus and minus marks, as high as the
  // field plus one.
  explicit FlxUINumericStepper(double x = 0, double y = 0, double stepSize = 1, double defaultValue = 0,
                               double min = -999, double max = 999, int32_t decimals = 0,
                               int32_t stack = STACK_HORIZONTAL, Ref<FlxText> textField = nullptr,
                               Ref<FlxUITypedButton> buttonPlus = nullptr, Ref<FlxUITypedButton> buttonMinus = nullptr,
                               bool isPercent = false);
  ~FlxUINumericStepper() override;

  Ref<FlxUITypedButton> button_plus;
  Ref<FlxUITypedButton> button_minus;
  Ref<FlxText> text_field;
  double stepSize = 0;

  // A NaN leaves the value as it is.
  double get_value() const { return value_; }
  double set_value(double v);
  double get_min() const { return min_; }
  double set_min(double v);
  double get_max() const { return max_; }
  double set_max(double v);
  int32_t get_decimals() const { return decimals_; }
  int32_t set_decimals(int32_t v);
  bool get_isPercent() const { return isPercent_; }
  bool set_isPercent(bool v);
  int32_t get_stack() const { return stack_; }
  int32_t set_stack(int32_t s);
  Ref<DynArray> set_params(Ref<DynArray> list) override { return params_ = std::move(list); }
  bool set_skipButtonUpdate(bool b) override;
  // The stepper's own colour, both buttons' colours and the input field's
  // background (a plain text field's colour).
  uint32_t set_color(uint32_t c) override;
  void destroy() override;
  // Settles typed text once the field has lost the focus.
  void update(double elapsed) override;

  void _onPlus();
  void _onMinus();
  // The text field's edit callback. While the field has the focus the text
  // is left as typed and becomes the value when it reads as a number in
  // range; Enter, the loss of the focus, or an edit without the focus
  // clamps it, shows it formatted, and an emptied field means the minimum.
  void _onInputTextEvent(const std::string& text, const std::string& action);
  void _doCallback(const std::string& name);

  // f rounded half up to `digits` places, in its shortest decimal form.
  static std::string decimalize(double f, int32_t digits);

 private:
  void step(double by);
  bool fieldHasFocus() const;
  // The text read as a value (a percentage as shown), NaN without a number.
  double typedValue(const std::string& text) const;
  // Clamps, rounds and shows the typed text as the value.
  void finishTyping(const std::string& typed);

 private:
  // Storage behind the accessors: every write from outside goes through the setter.
  bool isPercent_ = false;
  int32_t decimals_ = 0;
  double min_ = 0;
  double max_ = 10;
  double value_ = 0;
  int32_t stack_ = STACK_HORIZONTAL;
  // Text typed with the focus and not yet settled.
  bool typing_ = false;
};
