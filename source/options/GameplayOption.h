#pragma once
// One row of the gameplay modifiers overlay: its label, the key of its value
// in `ClientPrefs.gameplaySettings`, how the value is edited (check box,
// whole number, decimal number, percentage or a choice from a list), its
// step, bounds and the template of its value text ("%v" the value, "%d"
// the default). The value lives in the map; the row reads and writes it by
// its key and stores its default there when the map has none.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class Alphabet;

class GameplayOption : public Object {
  BT_CLASS(GameplayOption, Object)

 public:
  // What a row built without a default holds until its type gives it one.
  static const std::string kNoDefault;

  GameplayOption(const std::string& name, const std::string& variable, const std::optional<std::string>& type = {},
                 const Dynamic& defaultValue = Dynamic(std::string(kNoDefault)),
                 const std::optional<std::vector<std::string>>& options = std::nullopt);
  ~GameplayOption() override;

  Ref<Alphabet> child;
  std::function<void()> onChange;
  double scrollSpeed = 50;
  std::string variable;
  Dynamic defaultValue;
  int32_t curOption = 0;
  std::optional<std::vector<std::string>> options;
  Dynamic changeValue = Dynamic(1);
  Dynamic minValue;
  Dynamic maxValue;
  int32_t decimals = 1;
  std::string displayFormat = "%v";
  std::string name = "Unknown";

  Dynamic getValue() const;
  void setValue(const Dynamic& value);
  void change();
  void setChild(const Ref<Alphabet>& text);
  Dynamic get_text() const;
  Dynamic set_text(const Dynamic& value);
  // The kind of editing, normalised ("fl" reads as "float", unknown texts as
  // "bool"); the normalised text is kept.
  const std::string& get_type();
  void set_type(const std::string& value) { type_ = value; }

  // A value as its row shows it: whole numbers plainly, fractions with up to
  // 15 significant digits, texts as they are.
  static std::string valueText(const Dynamic& value);

 private:
  std::string type_ = "bool";
};
