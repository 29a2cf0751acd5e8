// Layout elements that make value-entry widgets: `input_text`,
// `numeric_stepper` (also `num_stepper`, `numstepper`) and `dropdown`
// (also `dropdown_menu`, `pulldown`, `pulldown_menu`).
//
// Documents are outside input: a size, font size or number that is no
// finite number within range gives a diagnostic and its default; colours
// that do not read are reported and give their defaults. The one-letter
// case and filter words that used to exist are refused with an Error (the
// element dispatch reports it and makes nothing of that element). The
// drop-down's header button, header text and list buttons are each loaded
// on their own: an Error while loading one leaves that part out. A
// drop-down takes at most kMaxEntries entries.
#include <cmath>
#include <string>
#include <vector>

#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"


namespace {

// Turns layout elements into text fields, number steppers and drop-down menus. Each loader reads
// and bounds its attributes first, makes the widget from them, and hands it back to the caller.
// Only the text field claims pixels here; the other two build their parts through the general
// loaders, such as _loadThing, _loadButton and _loadText. Optional parts that are absent are
// passed on as null. The limit below cuts the node lists before any entry is made from them.
constexpr size_t kMaxEntries = 4096;

// Checks only that the number is finite; its size is not limited. An absent attribute gives the
// default without a diagnostic, as the default is also what the read falls back to.
double entryNumberOr(const Xml& node, const char* attribute, double def) {
  const double v = U::xml_f(node, attribute, def);
  if (std::isfinite(v)) return v;
  BT_TRACE(flxui_load::elementName(node) + ": " + attribute + " is no number; " + Dynamic(def).toString() + " is used");
  return def;
}

}  // namespace

// Reads every attribute before making the field, so an Error for a refused word or a failed pixel
// claim leaves nothing half built. Null means the claim was refused.
Ref<FlxUIInputText> FlxUI::_loadInputText(const Xml& data) {
  const std::string text = _loadString(data, "text");
  const double W = flxui_load::sizeOr(data, "width", std::trunc(_loadWidth(data, 100)), 100);
  const double rawH = std::trunc(_loadHeight(data, -1));
  // -1 stands for no height asked. Values below 1 pass through here but have the same effect,
  // since both later uses test for H >= 1.
  const double H = std::isfinite(rawH) && rawH <= flxui_load::maxSide() ? rawH : -1;
  const std::optional<std::string> font = _loadFontFace(data);
  std::optional<std::string> align;
  if (std::string a = U::xml_str(data, "align"); !a.empty()) align = a;
  double size = std::trunc(_loadHeight(data, 8, "size"));
  // NaN fails this negated test as well, so the later casts to int32_t see a value from 1 to 1000.
  if (!(size >= 1 && size <= 1000)) {
    BT_TRACE(flxui_load::elementName(data) + ": size gives no usable font size; 8 is used");
    size = 8;
  }
  const uint32_t color = _loadColor(data);
  Ref<BorderDef> border = _loadBorder(data);
  const std::string backgroundText = U::xml_str(data, "background", true, "0x00000000");
  const std::optional<FlxColor> background = FlxColor::fromString(backgroundText);
  const bool password = U::xml_bool(data, "password_mode");

  const std::string forceCase = U::xml_str(data, "force_case", true);
  if (forceCase == "u" || forceCase == "l")
    throw Error("FlxUI._loadInputText(): 1 letter values have been deprecated (force_case attribute).");
  // A word that matches none of the listed spellings leaves the text's case alone instead of
  // raising an Error.
  int32_t caseMode = FlxInputText::ALL_CASES;
  if (forceCase == "upper" || forceCase == "upper_case" || forceCase == "uppercase") caseMode = FlxInputText::UPPER_CASE;
  else if (forceCase == "lower" || forceCase == "lower_case" || forceCase == "lowercase")
    caseMode = FlxInputText::LOWER_CASE;
  std::string filter = U::xml_str(data, "filter", true);
  // Underscores are dropped so that one spelling covers several: "only_alpha" is compared as
  // "onlyalpha". This must precede the check for refused words, which thereby also catches "a_n"
  // as "an".
  std::erase(filter, '_');
  if (filter == "a" || filter == "an" || filter == "n")
    throw Error("FlxUI._loadInputText(): 1 letter values have been deprecated (filter attribute).");
  int32_t filterMode = FlxInputText::NO_FILTER;
  if (filter == "alpha" || filter == "onlyalpha") filterMode = FlxInputText::ONLY_ALPHA;
  else if (filter == "num" || filter == "numeric" || filter == "onlynumeric") filterMode = FlxInputText::ONLY_NUMERIC;
  else if (filter == "alphanum" || filter == "alphanumeric" || filter == "onlyalphanumeric")
    filterMode = FlxInputText::ONLY_ALPHANUMERIC;

  // Without a height the field is charged as twice the font size, so size 8 counts 16 pixels high.
  // This estimate serves the claim only and is not given to the field.
  if (!_claimPixels(W, H >= 1 ? H : size * 2, flxui_load::elementName(data))) return nullptr;
  auto field = make<FlxUIInputText>(0, 0, int32_t(W), text, int32_t(size), color,
                                    background ? background->value() : 0u);
  field->set_passwordMode(password);
  field->setFormat(font, int32_t(size), color, align);
  field->set_forceCase(caseMode);
  field->set_filterMode(filterMode);
  border->apply(field.get());
  field->drawFrame();
  if (!data.elements("param").empty()) field->set_params(getParams(data));
  // The height is compared only after the font, border and redraw, as these can change it. The
  // resize keeps the current width and is skipped when the height already fits.
  if (H >= 1 && H != field->get_height()) field->resize(field->get_width(), H);
  return field;
}

// Makes a stepper whose text, plus and minus parts may each be replaced by a child element. A part
// without a child is passed as null.
Ref<FlxUINumericStepper> FlxUI::_loadNumericStepper(const Xml& data, bool setParams) {
  const double step = entryNumberOr(data, "step", 1), value = entryNumberOr(data, "value", 0);
  const double min = entryNumberOr(data, "min", 0), max = entryNumberOr(data, "max", 10);
  int32_t decimals = U::xml_i(data, "decimals", 0);
  // A value out of range is replaced by 0, not moved to the nearest limit: 16 gives 0, not 15.
  if (decimals < 0 || decimals > 15) {
    BT_TRACE(flxui_load::elementName(data) + ": decimals " + std::to_string(decimals) + " is out of range; 0 is used");
    decimals = 0;
  }
  const bool percent = U::xml_bool(data, "percent");
  std::string stackWord = U::xml_str(data, "stack", true);
  // The stacking attribute is read only when stack is empty. Any word other than the three
  // vertical ones, an empty one included, means horizontal.
  if (stackWord.empty()) stackWord = U::xml_str(data, "stacking", true);
  const int32_t stack = stackWord == "v" || stackWord == "vert" || stackWord == "vertical"
                            ? FlxUINumericStepper::STACK_VERTICAL
                            : FlxUINumericStepper::STACK_HORIZONTAL;
  Ref<FlxText> text;
  Ref<FlxUITypedButton> plus, minus;
  if (Xml t = data.element("text"); t.valid()) text = refCast<FlxText>(_loadThing("text", t));
  if (Xml p = data.element("plus"); p.valid()) plus = refCast<FlxUITypedButton>(_loadThing("button", p));
  if (Xml m = data.element("minus"); m.valid()) minus = refCast<FlxUITypedButton>(_loadThing("button", m));
  auto stepper = make<FlxUINumericStepper>(0, 0, step, value, min, max, decimals, stack, text, plus, minus, percent);
  if (setParams) stepper->set_params(getParams(data));
  return stepper;
}

// Builds the header parts from named definitions, then the list from data children or, when there
// are none, from asset children. With neither, both lists are passed on unset.
Ref<FlxUIDropDownMenu> FlxUI::_loadDropDownMenu(const Xml& data) {
  const std::string label = _loadString(data, "label");
  const std::string backDef = U::xml_str(data, "back_def", true), panelDef = U::xml_str(data, "panel_def", true);
  const std::string buttonDef = U::xml_str(data, "button_def", true), labelDef = U::xml_str(data, "label_def", true);
  // A part loaded from a definition; an Error while loading it leaves it out.
  auto part = [&](const std::string& id, auto load) -> decltype(load(Xml())) {
    // An unknown definition gives null without a diagnostic, while an Error is reported and then
    // gives null. Other exception types are not caught. The return type follows the loader passed
    // in, so one helper serves the buttons and the text.
    Xml def = getDefinition(id, true);
    if (!def.valid()) return nullptr;
    try {
      return load(def);
    } catch (const Error& e) {
      BT_TRACE(flxui_load::elementName(data) + ": the definition \"" + id + "\" made no part: " + e.what());
      return nullptr;
    }
  };
  // The background and the panel are not loaded through part, so an Error from either leaves this
  // method and no drop-down is made.
  Ref<FlxSprite> background;
  if (!backDef.empty())
    if (Xml def = getDefinition(backDef, true); def.valid()) background = _loadSprite(def);
  Ref<FlxUI9SliceSprite> panel;
  if (!panelDef.empty())
    if (Xml def = getDefinition(panelDef, true); def.valid()) panel = _load9SliceSprite(def);
  Ref<FlxUISpriteButton> button;
  if (!buttonDef.empty())
    button = part(buttonDef, [&](const Xml& d) { return refCast<FlxUISpriteButton>(_loadButton(d, false)); });
  Ref<FlxUIText> text;
  if (!labelDef.empty()) text = part(labelDef, [&](const Xml& d) { return _loadText(d); });
  // The element's own label replaces the text from the definition only when it is not empty.
  if (text && !label.empty()) text->set_text(label);

  std::optional<FlxUIDropDownMenu::Data> entries;
  std::optional<FlxUIDropDownMenu::Buttons> buttons;
  std::vector<Xml> dataNodes = data.elements("data"), assetNodes = data.elements("asset");
  // Asset nodes count toward the limit only when there are no data nodes, because they are ignored
  // otherwise.
  if (dataNodes.size() > kMaxEntries || (dataNodes.empty() && assetNodes.size() > kMaxEntries)) {
    BT_TRACE(flxui_load::elementName(data) + ": more than " + std::to_string(kMaxEntries) + " entries; the rest are left out");
    if (dataNodes.size() > kMaxEntries) dataNodes.resize(kMaxEntries);
    if (assetNodes.size() > kMaxEntries) assetNodes.resize(kMaxEntries);
  }
  if (!dataNodes.empty()) {
    entries.emplace();
    for (const Xml& d : dataNodes)
      entries->push_back(make<StrNameLabel>(U::xml_str(d, "name", true), U::xml_str(d, "label")));
  } else if (!assetNodes.empty()) {
    buttons.emplace();
    for (const Xml& a : assetNodes) {
      Ref<FlxUIButton> b = part(U::xml_str(a, "def", true),
                                [&](const Xml& d) { return refCast<FlxUIButton>(_loadButton(d, false)); });
      // A failed button is skipped, so the list can be shorter than the asset nodes: three assets
      // with one unknown definition give two buttons. If all fail, the list is set but empty.
      if (!b) continue;
      // The button is named after the asset node, so several assets can share one definition and
      // still have different names.
      b->name = U::xml_name(a);
      buttons->push_back(b);
    }
  }
  auto header = make<FlxUIDropDownHeader>(120, background, text, button);
  return make<FlxUIDropDownMenu>(0, 0, entries, nullptr, header, panel, buttons);
}
