#pragma once
// One row of a settings page: its label and help text, the user setting it
// edits (a field of `ClientPrefs`, named in `variable`), how that setting is
// edited ("bool", "int", "float", "percent" or "string"), its step, bounds
// and decimals, how its value is written beside the row, and what runs after
// every change.
//
// The setting is reached by name through the settings' own by-name table,
// which checks the written value's type and range: a value the field cannot
// take is refused there and the setting keeps its value (the row reports it
// and goes on). The record never stores the value itself.
//
// Numbers are dynamic values: integers stay integers where an integer is
// given (steps and bounds written as whole numbers), decimal steps and
// bounds are floats, and a float turned into text keeps at most 15
// significant digits.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class Alphabet;

class Option : public Object {
  BT_CLASS(Option, Object)

 public:
  // `type` absent counts as "bool", `defaultValue` null as not given.
  Option(const std::string& name, const std::string& description, const std::string& variable,
         const std::string& type = "bool", const Dynamic& defaultValue = Dynamic(),
         std::optional<std::vector<std::string>> options = std::nullopt);
  ~Option() override;
  // A row for the setting `variable` that takes its kind ("bool", "int",
  // "float" or "string") and its default from the settings' declaration;
  // `type` "percent" edits a number setting as a percentage. A name the
  // settings do not declare gives a "bool" row without a default, and one
  // diagnostic line.
  static Ref<Option> ofSetting(const std::string& name, const std::string& description, const std::string& variable,
                               std::optional<std::vector<std::string>> options = std::nullopt,
                               const std::optional<std::string>& type = std::nullopt);

  // The value text beside the row; none for a check-box row.
  Ref<Alphabet> child;
  std::function<void()> onChange;
  bool showBoyfriend = false;
  double scrollSpeed = 50;
  std::string variable;
  Dynamic defaultValue;
  int32_t curOption = 0;
  std::optional<std::vector<std::string>> options;
  Dynamic changeValue = Dynamic(1);
  Dynamic minValue;  // null: no lower bound
  Dynamic maxValue;  // null: no upper bound
  int32_t decimals = 1;
  std::string displayFormat = "%v";
  std::string description;
  std::string name = "Unknown";

  // The setting's current value (null when the settings have no such field).
  Dynamic getValue() const;
  // Writes the setting through its typed, range-checked field; a value the
  // field refuses (or a field that does not exist) leaves it as it was,
  // with one diagnostic line. True when the value was taken.
  bool setValue(const Dynamic& value);
  // Runs `onChange` when it is set.
  void change();
  void setChild(const Ref<Alphabet>& text);

  // The value text's current text; null without one.
  Dynamic get_text() const;
  // Replaces the value text's text (null as the empty text); nothing
  // without a value text.
  void set_text(const Dynamic& value);

  // The editing kind, normalised on every read: lower-cased and trimmed,
  // "fl" reads as "float", "integer" as "int", "str" as "string", the four
  // known kinds as stored, anything else as "bool". The result is stored.
  const std::string& get_type();

 private:
  std::string type_ = "bool";
};
