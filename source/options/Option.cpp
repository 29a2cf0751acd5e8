/*
 * Ties one settings row to a field of the settings class that is looked up by name. `ofSetting`
 * takes kind and default from the declaration and passes them to the constructor, which writes the
 * default only where the setting reads null and then prepares the row for its kind. Later reads
 * and writes go straight to the settings through `getValue` and `setValue`, so two rows on one
 * variable see the same value.
 */
#include "source/options/Option.h"

#include <algorithm>
#include <cctype>

#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/objects/Alphabet.h"

namespace {

// The settings as a class value, the target of every read and write by name.
Dynamic settingsClass() { return Dynamic(&ClientPrefs::staticClass()); }

// Each result maps to itself, which matters because `get_type` stores it and runs it through here
// again on the next read. " FL " gives "float", "Integer" gives "int", and "colour" or a blank
// string gives "bool".
std::string normalisedType(const std::string& stored) {
  std::string t;
  // The unsigned type matters: `std::tolower` is undefined for a negative char, which a non-ASCII
  // byte could be.
  for (unsigned char c : stored) t.push_back(static_cast<char>(std::tolower(c)));
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  t.erase(t.begin(), std::find_if_not(t.begin(), t.end(), blank));
  // `base()` turns the reverse position into the one just past the last non-blank. A blank string
  // is already empty here, so nothing more is erased.
  t.erase(std::find_if_not(t.rbegin(), t.rend(), blank).base(), t.end());
  if (t == "fl") return "float";
  if (t == "integer") return "int";
  if (t == "str") return "string";
  if (t == "float" || t == "int" || t == "percent" || t == "string") return stored;
  return "bool";
}

}  // namespace

Option::Option(const std::string& name, const std::string& description, const std::string& variable,
               const std::string& type, const Dynamic& defaultValue, std::optional<std::vector<std::string>> options)
    : variable(variable), defaultValue(defaultValue), options(std::move(options)), description(description),
      name(name), type_(type) {
  // The default by kind, from the kind as it was given.
  if (this->defaultValue.isNull()) {
    // The members are read through `this->` because the parameters hide them, and the `options`
    // parameter has already been moved from. An unlisted kind leaves the default null.
    if (type == "bool") this->defaultValue = Dynamic(false);
    else if (type == "int" || type == "float") this->defaultValue = Dynamic(0);
    else if (type == "percent") this->defaultValue = Dynamic(1);
    else if (type == "string")
      this->defaultValue =
          Dynamic(this->options && !this->options->empty() ? this->options->front() : std::string());
  }
  // A setting that already holds a value keeps it.
  if (getValue().isNull()) setValue(this->defaultValue);

  // Starts the row on the current choice: "Song Name" in {"Time Left", "Time Elapsed", "Song
  // Name"} gives 2. A value that is not in the list leaves 0.
  if (type == "string" && this->options) {
    const std::string current = getValue().toString();
    const auto found = std::find(this->options->begin(), this->options->end(), current);
    if (found != this->options->end()) curOption = static_cast<int32_t>(found - this->options->begin());
  } else if (type == "percent") {
    // The stored value is a fraction from 0 to 1 in steps of 0.01, so two decimals are needed to
    // tell 0.37 from 0.38. These lines replace the member defaults, so a caller wanting other
    // steps must set them after construction.
    displayFormat = "%v%";
    changeValue = Dynamic(0.01);
    minValue = Dynamic(0);
    maxValue = Dynamic(1);
    scrollSpeed = 0.5;
    decimals = 2;
  }
}

Option::~Option() = default;

Ref<Option> Option::ofSetting(const std::string& name, const std::string& description, const std::string& variable,
                              std::optional<std::vector<std::string>> options, const std::optional<std::string>& type) {
  const ClientPrefsSetting* setting = ClientPrefs::setting(variable);
  if (!setting) {
    BT_TRACE("Option \"" + name + "\": the settings declare no \"" + variable + "\"");
    return make<Option>(name, description, variable, type.value_or("bool"), Dynamic(), std::move(options));
  }
  using Kind = ClientPrefsSetting::Kind;
  const char* kind = "bool";
  switch (setting->kind) {
    case Kind::whole:
      kind = "int";
      break;
    case Kind::number:
      kind = "float";
      break;
    case Kind::text:
      kind = "string";
      break;
    // A setting of kind `value` is edited as a "bool" unless the caller names a type.
    case Kind::flag:
    case Kind::value:
      break;
  }
  // A given `type` replaces only the kind; the default still comes from the declaration.
  return make<Option>(name, description, variable, type.value_or(kind), setting->defaultValue(), std::move(options));
}

Dynamic Option::getValue() const { return Reflect::field(settingsClass(), variable); }

bool Option::setValue(const Dynamic& value) {
  const Dynamic settings = settingsClass();
  if (!Reflect::hasField(settings, variable)) {
    BT_TRACE("Option \"" + name + "\": the settings have no field \"" + variable + "\"; nothing written");
    return false;
  }
  // A refused value arrives as an `Error` and becomes a false result, so a bad write does not
  // unwind through the menu.
  try {
    Reflect::setField(settings, variable, value);
  } catch (const Error& e) {
    BT_TRACE("Option \"" + name + "\": " + e.what());
    return false;
  }
  return true;
}

// `setValue` does not call this; whoever edits the row calls it after the write, so that the
// callback finds the new value in the settings.
void Option::change() {
  if (onChange) onChange();
}

void Option::setChild(const Ref<Alphabet>& text) { child = text; }

Dynamic Option::get_text() const { return child ? Dynamic(child->text) : Dynamic(); }

void Option::set_text(const Dynamic& value) {
  if (child) child->changeText(value.isNull() ? std::string() : value.toString());
}

const std::string& Option::get_type() {
  type_ = normalisedType(type_);
  return type_;
}

BT_REFLECT(Option, "options.Option") {
  c.field("child", &Option::child);
  c.field("onChange", &Option::onChange);
  c.property("type", [](Option& o) { return o.get_type(); });
  c.field("showBoyfriend", &Option::showBoyfriend);
  c.field("scrollSpeed", &Option::scrollSpeed);
  c.field("variable", &Option::variable);
  c.field("defaultValue", &Option::defaultValue);
  c.field("curOption", &Option::curOption);
  c.field("options", &Option::options);
  c.field("changeValue", &Option::changeValue);
  c.field("minValue", &Option::minValue);
  c.field("maxValue", &Option::maxValue);
  c.field("decimals", &Option::decimals);
  c.field("displayFormat", &Option::displayFormat);
  c.field("description", &Option::description);
  c.field("name", &Option::name);
  c.property("text", &Option::get_text, &Option::set_text);
  c.method("getValue", &Option::getValue);
  c.method("setValue", &Option::setValue);
  c.method("change", &Option::change);
  c.method("setChild", &Option::setChild);
}
