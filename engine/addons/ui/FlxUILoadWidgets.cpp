// The element dispatch of the widget kinds: buttons, bars, lines, boxes,
// regions, tile tests, check boxes, radio groups, tab menus, input texts,
// numeric steppers and drop-downs.
//
// Each element loads on its own: an Error that one of these loaders raises
// (a skin given as one image without its frame size, a deprecated word)
// is reported with the element and its name, that element makes no widget,
// and the rest of the document loads on.
#include <string>

#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIBar.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUILine.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUIRadioGroup.h"
#include "engine/addons/ui/FlxUIRegion.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUITileTest.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

std::optional<Ref<FlxSprite>> FlxUI::_loadElement(const std::string& type, const Xml& info) {
  using Loader = Ref<FlxSprite> (*)(FlxUI&, const Xml&);
  static const std::pair<const char*, Loader> kTable[] = {
      {"button", [](FlxUI& ui, const Xml& d) { return ui._loadButton(d); }},
      {"button_toggle", [](FlxUI& ui, const Xml& d) { return ui._loadButton(d, true, true); }},
      {"bar", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadBar(d); }},
      {"line", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadLine(d); }},
      {"box", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadBox(d); }},
      {"region", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadRegion(d); }},
      {"tile_test", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadTileTest(d); }},
      {"checkbox", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadCheckBox(d); }},
      {"radio_group", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadRadioGroup(d); }},
      {"tab_menu", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadTabMenu(d); }},
      {"input_text", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadInputText(d); }},
      {"num_stepper", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadNumericStepper(d); }},
      {"numeric_stepper", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadNumericStepper(d); }},
      {"numstepper", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadNumericStepper(d); }},
      {"dropdown", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadDropDownMenu(d); }},
      {"dropdown_menu", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadDropDownMenu(d); }},
      {"pulldown", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadDropDownMenu(d); }},
      {"pulldown_menu", [](FlxUI& ui, const Xml& d) -> Ref<FlxSprite> { return ui._loadDropDownMenu(d); }},
  };
  for (const auto& [name, load] : kTable) {
    if (type != name) continue;
    Ref<FlxUI> self(this);
    try {
      return load(*this, info);
    } catch (const Error& e) {
      BT_TRACE(flxui_load::elementName(info) + " is not made: " + e.what());
      return Ref<FlxSprite>();
    }
  }
  return std::nullopt;
}
