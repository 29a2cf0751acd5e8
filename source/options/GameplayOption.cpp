/*
 * Ties one modifier row to its entry in the shared settings map. The constructor settles the
 * default, stores it if the map has no value, and only then derives the presets or the choice
 * index from what is stored. Later reads and writes go straight to the map, so the row keeps no
 * copy of its value. Storing, redrawing the text and calling the change callback are separate
 * steps left to the caller.
 */
#include "source/options/GameplayOption.h"

#include <algorithm>
#include <cctype>

#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/objects/Alphabet.h"

// Compared by content in the constructor, so a text default with exactly these words would be
// replaced by the type's own default.
const std::string GameplayOption::kNoDefault = "null variable value";

GameplayOption::GameplayOption(const std::string& label, const std::string& key, const std::optional<std::string>& type,
                               const Dynamic& defaultVal, const std::optional<std::vector<std::string>>& choices)
    : variable(key), defaultValue(defaultVal), options(choices), name(label) {
  type_ = type.value_or("bool");
  // The type as given decides the default and the presets; reading it later
  // normalises it.
  if (defaultValue.isString() && defaultValue.asString() == kNoDefault) {
    if (type_ == "bool") defaultValue = Dynamic(false);
    else if (type_ == "int" || type_ == "float") defaultValue = Dynamic(0);
    else if (type_ == "percent") defaultValue = Dynamic(1);
    else if (type_ == "string") defaultValue = options && !options->empty() ? Dynamic((*options)[0]) : Dynamic(std::string());
  }
  // A value already in the map wins over the default. This must come before the choice lookup
  // below, which reads the stored value.
  if (getValue().isNull()) setValue(defaultValue);
  // Percentages are stored as fractions from 0 to 1. Held at 0.5 per second, the value crosses the
  // whole range in two seconds.
  if (type_ == "percent") {
    displayFormat = "%v%";
    changeValue = Dynamic(0.01);
    minValue = Dynamic(0);
    maxValue = Dynamic(1);
    scrollSpeed = 0.5;
    decimals = 2;
  } else if (type_ == "string" && options) {
    const std::string current = valueText(getValue());
    auto found = std::find(options->begin(), options->end(), current);
    // A stored text that is not in the list leaves curOption at 0.
    if (found != options->end()) curOption = static_cast<int32_t>(found - options->begin());
  }
}

GameplayOption::~GameplayOption() = default;

void GameplayOption::setChild(const Ref<Alphabet>& text) { child = text; }

Dynamic GameplayOption::getValue() const {
  return ClientPrefs::gameplaySettings.isMap() ? ClientPrefs::gameplaySettings.get(variable) : Dynamic();
}

void GameplayOption::setValue(const Dynamic& value) {
  // Anything other than a map is replaced as a whole before the key is written.
  if (!ClientPrefs::gameplaySettings.isMap()) ClientPrefs::gameplaySettings = ClientPrefs::builtInGameplaySettings();
  ClientPrefs::gameplaySettings.set(variable, value);
}

void GameplayOption::change() {
  // Calling an empty std::function throws, so rows without a callback are skipped.
  if (onChange) onChange();
}

Dynamic GameplayOption::get_text() const { return child ? Dynamic(child->text) : Dynamic(); }

Dynamic GameplayOption::set_text(const Dynamic& value) {
  if (child) child->changeText(value.isNull() ? std::string() : valueText(value));
  return Dynamic();
}

// Not const, because it can rewrite type_: " Integer " is matched through a trimmed, lower-case
// copy and becomes "int".
const std::string& GameplayOption::get_type() {
  std::string t = type_;
  // The unsigned char parameter matters: tolower is undefined for negative character values other
  // than EOF.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t first = t.find_first_not_of(" \t\r\n");
  const size_t last = t.find_last_not_of(" \t\r\n");
  t = first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
  if (t == "fl") type_ = "float";
  else if (t == "integer") type_ = "int";
  else if (t == "str") type_ = "string";
  else if (t != "float" && t != "int" && t != "percent" && t != "string") type_ = "bool";
  return type_;
}

std::string GameplayOption::valueText(const Dynamic& value) {
  return value.isString() ? value.asString() : value.toString();
}

BT_REFLECT(GameplayOption, "GameplayOption") {
  c.ctor<std::string, std::string, std::optional<std::string>, Dynamic, std::optional<std::vector<std::string>>>(
      defaults(std::optional<std::string>(), Dynamic(std::string(GameplayOption::kNoDefault)),
               std::optional<std::vector<std::string>>()));
  c.field("child", &GameplayOption::child);
  c.field("onChange", &GameplayOption::onChange);
  // Type and text are properties, so access by name runs through the same getters and setters as
  // C++ code.
  c.property("type", &GameplayOption::get_type, &GameplayOption::set_type);
  c.field("scrollSpeed", &GameplayOption::scrollSpeed);
  c.field("variable", &GameplayOption::variable);
  c.field("defaultValue", &GameplayOption::defaultValue);
  c.field("curOption", &GameplayOption::curOption);
  c.field("options", &GameplayOption::options);
  c.field("changeValue", &GameplayOption::changeValue);
  c.field("minValue", &GameplayOption::minValue);
  c.field("maxValue", &GameplayOption::maxValue);
  c.field("decimals", &GameplayOption::decimals);
  c.field("displayFormat", &GameplayOption::displayFormat);
  c.field("name", &GameplayOption::name);
  c.property("text", &GameplayOption::get_text, &GameplayOption::set_text);
  c.method("getValue", &GameplayOption::getValue);
  c.method("setValue", &GameplayOption::setValue);
  c.method("change", &GameplayOption::change);
  c.method("setChild", &GameplayOption::setChild);
}
