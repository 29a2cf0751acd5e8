#pragma once
// The widget library's editable text field: the input text with a name, the
// widget interfaces, and every edit reported to the hosting screen as a
// named event through `FlxUI::event` (sender the field, data its text after
// the edit, params its parameter list). The field's own callback always
// runs first, whether or not events are sent.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/addons/ui/FlxInputText.h"
#include "engine/addons/ui/interfaces/IFlxUIWidget.h"
#include "engine/addons/ui/interfaces/IResizable.h"

class FlxUIInputText : public FlxUIWidget<FlxInputText>, public IResizable {
  BT_CLASS(FlxUIInputText, FlxInputText)

 public:
  static constexpr const char* CHANGE_EVENT = "change_input_text";
  static constexpr const char* ENTER_EVENT = "enter_input_text";
  static constexpr const char* DELETE_EVENT = "delete_input_text";
  static constexpr const char* INPUT_EVENT = "input_input_text";

  explicit FlxUIInputText(double x = 0, double y = 0, int32_t width = 150,
                          const std::optional<std::string>& text = std::nullopt, int32_t size = 8,
                          uint32_t textColor = 0xFF000000, uint32_t backgroundColor = 0xFFFFFFFF,
                          bool embeddedFont = true);

  // The callback, then for "backspace" and "delete" DELETE_EVENT and
  // CHANGE_EVENT, for "input" INPUT_EVENT and CHANGE_EVENT, for "enter"
  // ENTER_EVENT alone; none for any other action or while
  // `broadcastToFlxUI` is false.
  void onChange(const std::string& action) override;

  double get_width() const override { return FlxInputText::get_width(); }
  double set_width(double value) override { return FlxInputText::set_width(value); }
  double get_height() const override { return FlxInputText::get_height(); }
  double set_height(double value) override { return FlxInputText::set_height(value); }
  // The field's width and height, then its frame redrawn.
  void resize(double width, double height) override;
};
