// Layout parameters, texts and fonts: `<param>` children read into a
// widget's parameter list, texts looked up through the localisation
// provider (or the host's fallback) with their case codes, font faces and
// definitions, and the `<text>` element.
//
// A parameter that does not read (a colour that names none, an integer that
// is none) is reported and stays null; a `<text>` that asks to be editable
// is reported and loaded as a plain text.
#include <algorithm>
#include <cmath>

#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FontDef.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/util/FlxColor.h"
#include "platform/TextFormat.h"
#include "runtime/Trace.h"

using flxui_load::colorPlace;
using flxui_load::side;
using u_detail::lower;

Ref<DynArray> FlxUI::getParams(const Xml& data) {
  std::vector<Xml> nodes = data.elements("param");
  if (nodes.empty()) return nullptr;
  struct Entry {
    int32_t sort;
    Dynamic value;
  };
  std::vector<Entry> entries;
  for (const Xml& p : nodes) {
    if (!p.has("type") || !p.has("value")) continue;
    const std::string type = U::xml_str(p, "type", true), value = U::xml_str(p, "value");
    Dynamic v;
    if (type == "bool" || type == "boolean") {
      const std::string l = lower(value);
      v = Dynamic(l == "true" || l == "1");
    } else if (type == "int") {
      if (std::optional<int32_t> i = u_detail::readInt(value)) v = Dynamic(*i);
      else BT_TRACE(colorPlace(p, "value") + ": \"" + value + "\" is no whole number; the parameter is null");
    } else if (type == "float") {
      v = Dynamic(U::xml_f(p, "value", 0));
    } else if (type == "color" || type == "hex") {
      // A colour that does not read is left null, as an integer that does not.
      if (std::optional<FlxColor> c = FlxColor::fromString(value)) v = Dynamic(c->toInt());
      else BT_TRACE(colorPlace(p, "value") + ": \"" + value + "\" is no colour; the parameter is null");
    } else {
      v = Dynamic(value);
    }
    entries.push_back({U::xml_i(p, "sort", -1), v});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.sort < b.sort; });
  auto list = make<DynArray>();
  for (Entry& e : entries) list->items.push_back(std::move(e.value));
  return list;
}

std::string FlxUI::_loadString(const Xml& data, const std::string& attribute) {
  return getText(U::xml_str(data, attribute), U::xml_str(data, "context", true, "ui"), true,
                 U::xml_str(data, "code", true));
}

std::optional<std::string> FlxUI::_loadFontFace(const Xml& node) {
  const std::string font = U::xml_str(node, "font");
  if (font.empty()) return std::nullopt;
  return FlxUI::font(font, U::xml_str(node, "style"));
}

Ref<FontDef> FlxUI::_loadFontDef(const Xml& node) {
  Ref<FontDef> def = FontDef::fromXML(node);
  const double read = _loadHeight(node, 8, "size");
  const int32_t size = std::isfinite(read) ? int32_t(std::clamp(read, -1e6, 1e6)) : 8;
  def->set_size(size);
  if (def->format) def->format->size = fontSize(def->file, size);
  return def;
}

Ref<FlxUIText> FlxUI::_loadText(const Xml& data) {
  const std::string text = _loadString(data, "text");
  double W = _loadWidth(data, 100), H = _loadHeight(data, -1);
  std::optional<std::string> font = _loadFontFace(data);
  const std::string place = "<" + data.name() + "> " + U::xml_name(data);
  if (U::xml_bool(data, "input"))
    BT_TRACE("FlxUI._loadText(): <text> with input has been deprecated. Use <input_text> instead. (" + place +
             " is loaded as a plain text)");
  std::optional<std::string> align;
  if (std::string a = U::xml_str(data, "align"); !a.empty()) align = a;
  double size = _loadHeight(data, 8, "size", "floor");
  const uint32_t color = _loadColor(data);
  Ref<BorderDef> border = _loadBorder(data);
  // A field wider than any texture, or no number at all, is refused; the
  // font size is bounded the same way.
  std::optional<int32_t> fieldWidth = side(W, false);
  if (!fieldWidth) {
    BT_TRACE("FlxUI: " + place + " has no usable width; nothing is made");
    return nullptr;
  }
  const int32_t fontSize = std::isfinite(size) ? int32_t(std::clamp(size, 1.0, 1000.0)) : 8;
  std::optional<int32_t> height = side(H, false);
  // The field's height before it is laid out: a line per line of text.
  const double lines = double(std::count(text.begin(), text.end(), '\n') + 1);
  if (!_claimPixels(*fieldWidth, std::max(height.value_or(0), int32_t(std::min(lines * (fontSize + 4), 1e9))), place))
    return nullptr;
  auto t = make<FlxUIText>(0, 0, *fieldWidth, text, fontSize);
  t->setFormat(font, fontSize, color, align);
  border->apply(t.get());
  t->drawFrame();
  if (!data.elements("param").empty()) t->set_params(getParams(data));
  if (height && *height != t->get_height()) t->resize(t->get_width(), *height);
  t->set_text(" ");
  t->set_text(text);
  return t;
}
