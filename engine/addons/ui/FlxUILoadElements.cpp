// Layout elements that make widgets: plain sprites and filled rectangles,
// nine-slice panels, texts and text buttons, with their parameters, colours
// and borders.
//
// Sizes come from documents: a side that is not a finite number, below one
// pixel or beyond the texture limit is refused with a diagnostic before
// any bitmap is made (the element then builds nothing). The widgets' own
// constructors bound what they paint as well.
#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxColor.h"
#include "engine/util/FlxStringUtil.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

using u_detail::lower;

namespace {

using flxui_load::side;

// Where a colour attribute sits, for the diagnostic of a text that is no colour.
std::string colorPlace(const Xml& node, const std::string& attribute) {
  return "FlxUI: <" + (node.valid() ? node.name() : std::string()) + "> " + U::xml_name(node) + " " + attribute;
}

// The image path of an attribute; a missing image is passed on all the same.
std::string imagePath(const Xml& node, const std::string& attribute) {
  const std::string src = U::xml_str(node, attribute);
  return src.empty() ? std::string() : U::gfx(src);
}

// The element's size limits applied to a size read from it.
void limitSize(const std::optional<FlxUI::SizeLimits>& limits, double& w, double& h) {
  if (!limits) return;
  if (limits->min_width > w) w = limits->min_width;
  else if (limits->max_width < w) w = limits->max_width;
  if (limits->min_height > h) h = limits->min_height;
  else if (limits->max_height < h) h = limits->max_height;
}

}  // namespace

uint32_t FlxUI::_loadColor(const Xml& node, const std::string& name, uint32_t def) {
  std::string text = U::xml_str(node, name);
  if (text.empty() && node.valid() && node.name() == name) text = U::xml_str(node, "value");
  if (text.empty()) return def;
  return uint32_t(U::colorOr(text, FlxColor(def), colorPlace(node, name)));
}

Ref<BorderDef> FlxUI::_loadBorder(const Xml& node) {
  Ref<BorderDef> border = BorderDef::fromXML(node);
  double size = doRound(_getDataSize("h", U::xml_str(node, "border_size"), 1), getRound(node, "floor"));
  border->size = std::isfinite(size) ? std::clamp(std::trunc(size), -1e6, 1e6) : 1;
  return border;
}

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

Ref<FlxUISprite> FlxUI::_loadSprite(const Xml& node) {
  const std::string src = imagePath(node, "src");
  std::optional<SizeLimits> limits = calcMaxMinSize(node);
  Ref<FlxPoint> ratio = getResizeRatio(node, -1);
  Ref<FlxPoint> point = _loadCompass(node);
  double w = _loadWidth(node, -1), h = _loadHeight(node, -1);
  w = std::isfinite(w) ? std::trunc(w) : w;
  h = std::isfinite(h) ? std::trunc(h) : h;
  limitSize(limits, w, h);
  Ref<FlxUISprite> sprite;
  if (src.empty()) {
    const std::string colorText = U::xml_str(node, "color");
    const uint32_t color =
        colorText.empty() ? 0 : uint32_t(U::colorOr(colorText, FlxColor(0u), colorPlace(node, "color")));
    std::optional<int32_t> sw = side(w, false), sh = side(h, false);
    if (!sw || !sh) {
      BT_TRACE("FlxUI: <sprite> " + U::xml_name(node) + " has no usable size; nothing is made");
      return nullptr;
    }
    sprite = make<FlxUISprite>(0, 0);
    sprite->makeGraphic(*sw, *sh, color, false);
  } else if (w == -1 && h == -1) {
    sprite = FlxUISprite::create(0, 0, src);
  } else {
    int32_t axis = int32_t(ratio->y);
    if (ratio->x != -1 && (w == -1 || h == -1)) {
      if (axis == -1) axis = w == -1 ? 0 : 1;
      if (axis == 1) h = std::trunc(w / ratio->x);
      if (axis == 0) w = std::trunc(h / ratio->x);
    }
    std::optional<int32_t> sw = side(w, true), sh = side(h, true);
    if (!sw || !sh) {
      BT_TRACE("FlxUI: <sprite> " + U::xml_name(node) + " has no usable size; nothing is made");
      return nullptr;
    }
    std::optional<std::string> key =
        U::loadScaledImage(U::xml_str(node, "src"), *sw, *sh, U::xml_bool(node, "smooth", true));
    sprite = key ? FlxUISprite::create(0, 0, *key) : make<FlxUISprite>(0, 0);
  }
  sprite->set_resize_point(point);
  sprite->resize_ratio = ratio->x;
  sprite->resize_ratio_axis = int32_t(ratio->y);
  return sprite;
}

Ref<FlxUI9SliceSprite> FlxUI::_load9SliceSprite(const Xml& node, const std::string& loadCode) {
  Ref<FlxPoint> ratio = getResizeRatio(node);
  const uint32_t color = _loadColor(node);
  Ref<FlxPoint> point = _loadCompass(node, "resize_point");
  std::optional<SizeLimits> limits = calcMaxMinSize(node);
  std::string src = imagePath(node, "src");
  if (src.empty() && loadCode == "tab_menu") src = FlxUIAssets::IMG_CHROME_FLAT;
  double w = _loadWidth(node), h = _loadHeight(node);
  w = std::isfinite(w) ? std::trunc(w) : w;
  h = std::isfinite(h) ? std::trunc(h) : h;
  limitSize(limits, w, h);
  if (w == 0 || h == 0) return nullptr;
  std::optional<int32_t> sw = side(w, false), sh = side(h, false);
  if (!sw || !sh) {
    BT_TRACE("FlxUI: nine-slice " + U::xml_name(node) + " has no usable size; nothing is made");
    return nullptr;
  }
  FlxUI9SliceSprite::Options options;
  const std::string slice = U::xml_str(node, "slice9");
  options.slice9 = slice.empty() ? std::nullopt : FlxStringUtil::toIntArray(slice);
  const std::string tile = U::xml_str(node, "tile", true);
  if (tile == "h" || tile == "horizontal") options.tile = FlxUI9SliceSprite::TILE_H;
  else if (tile == "v" || tile == "vertical") options.tile = FlxUI9SliceSprite::TILE_V;
  else if (tile == "all" || tile == "both" || tile == "hv" || tile == "true" || tile == "vh")
    options.tile = FlxUI9SliceSprite::TILE_BOTH;
  options.smooth = U::xml_bool(node, "smooth");
  options.ratio = ratio->x;
  options.resizePoint = point;
  options.resizeAxis = int32_t(ratio->y);
  options.color = color;
  FlxGraphicSource graphic;
  if (!src.empty()) graphic = FlxGraphicSource(src);
  return make<FlxUI9SliceSprite>(0, 0, graphic, platform::Rectangle(0, 0, *sw, *sh), options);
}

Ref<FlxUIText> FlxUI::_loadText(const Xml& data) {
  const std::string text = _loadString(data, "text");
  double W = _loadWidth(data, 100), H = _loadHeight(data, -1);
  std::optional<std::string> font = _loadFontFace(data);
  if (U::xml_bool(data, "input"))
    throw Error("FlxUI._loadText(): <text> with input has been deprecated. Use <input_text> instead.");
  std::optional<std::string> align;
  if (std::string a = U::xml_str(data, "align"); !a.empty()) align = a;
  double size = _loadHeight(data, 8, "size", "floor");
  const uint32_t color = _loadColor(data);
  Ref<BorderDef> border = _loadBorder(data);
  // A field wider than any texture, or no number at all, is refused; the
  // font size is bounded the same way.
  std::optional<int32_t> fieldWidth = side(W, false);
  if (!fieldWidth) {
    BT_TRACE("FlxUI: <text> " + U::xml_name(data) + " has no usable width; nothing is made");
    return nullptr;
  }
  const int32_t fontSize = std::isfinite(size) ? int32_t(std::clamp(size, 1.0, 1000.0)) : 8;
  auto t = make<FlxUIText>(0, 0, *fieldWidth, text, fontSize);
  t->setFormat(font, fontSize, color, align);
  border->apply(t.get());
  t->drawFrame();
  if (!data.elements("param").empty()) t->set_params(getParams(data));
  if (std::optional<int32_t> height = side(H, false); height && *height != t->get_height())
    t->resize(t->get_width(), *height);
  t->set_text(" ");
  t->set_text(text);
  return t;
}

Ref<FlxSprite> FlxUI::_loadButton(const Xml& data, bool setParams, bool isToggle, const std::string& loadCode) {
  const uint32_t color = _loadColor(data);
  const double ratio = U::xml_f(data, "resize_ratio", -1);
  Ref<FlxPoint> point = _loadCompass(data);
  const bool resizeLabel = U::xml_bool(data, "resize_label");
  const std::string label = getText(U::xml_str(data, "label"), U::xml_str(data, "context", true, "ui"), true,
                                    U::xml_str(data, "code", true));
  const double W = _loadWidth(data, 0), H = _loadHeight(data, 0);
  Ref<DynArray> params = getParams(data);
  const bool hasGraphic = data.element("graphic").valid();
  auto button = make<FlxUIButton>(0, 0, label, nullptr, !hasGraphic, false, color);
  button->_autoCleanup = false;
  button->resize_ratio = ratio;
  button->resize_point = point;
  button->autoResizeLabel = resizeLabel;
  if (setParams) button->set_params(params);
  // Skins from <graphic> children are not read by this loader: the button
  // keeps the default skin (or the tab skin) at the asked size.
  auto sideOr = [](double v, int32_t fallback) {
    std::optional<int32_t> s = side(v, false);
    return s ? *s : fallback;
  };
  if (loadCode == "tab_menu") {
    std::vector<FlxGraphicSource> images(3, FlxGraphicSource(FlxUIAssets::IMG_TAB_BACK));
    images.insert(images.end(), 3, FlxGraphicSource(FlxUIAssets::IMG_TAB));
    std::vector<std::vector<int32_t>> slices(6, std::vector<int32_t>{6, 6, 11, 11});
    button->loadGraphicSlice9(images, sideOr(W, 0), sideOr(H, 0), slices, FlxUI9SliceSprite::TILE_NONE, ratio,
                              isToggle);
    for (auto* c : {&button->up_color, &button->over_color, &button->down_color, &button->up_toggle_color,
                    &button->over_toggle_color, &button->down_toggle_color})
      *c = 0xFFFFFF;
  } else {
    button->loadGraphicSlice9(std::nullopt, sideOr(W, 80), sideOr(H, 20), std::nullopt, FlxUI9SliceSprite::TILE_NONE,
                              ratio, isToggle);
    button->autoCenterLabel();
  }
  const char* xName = data.has("text_x") ? "text_x" : data.has("label_x") ? "label_x" : nullptr;
  const char* yName = data.has("text_y") ? "text_y" : data.has("label_y") ? "label_y" : nullptr;
  const double X = xName ? _loadWidth(data, 0, xName) : 0, Y = yName ? _loadHeight(data, 0, yName) : 0;
  if (Ref<FlxUIText> l = button->getLabel(); l && std::isfinite(X) && std::isfinite(Y)) {
    l->offset->x -= std::trunc(X);
    l->offset->y -= std::trunc(Y);
  }
  if (button->_assetsToCleanup)
    for (const std::string& key : *button->_assetsToCleanup) addToCleanup(key);
  return button;
}
