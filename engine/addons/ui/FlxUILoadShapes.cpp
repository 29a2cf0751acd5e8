// Layout elements of the simple shapes: progress bars, lines, box outlines,
// invisible regions and checkerboard tile tests.
//
// Every attribute comes from a document: a size or count that is no finite
// number, or that would pass the texture limit, gives a diagnostic naming
// the element and the attribute's default; a colour that does not read gives
// a diagnostic and the default colour. Bitmaps are charged to the load's
// pixel budget before they are made; a box refused by it builds nothing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIBar.h"
#include "engine/addons/ui/FlxUILine.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUIRegion.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUITileTest.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxColor.h"
#include "platform/BitmapData.h"
#include "runtime/Trace.h"


namespace {

// Gradients longer than this are cut (each entry is a band of the bar).
constexpr size_t kMaxGradientColors = 256;

// A comma-separated colour list; none when absent or empty. Entries that
// are no colour are reported and left out; a list longer than the bound is
// cut with a diagnostic.
Dynamic colorList(const Xml& node, const char* attribute) {
  std::optional<std::vector<std::string>> texts = U::xml_strArray(node, attribute, true);
  if (!texts || texts->empty()) return Dynamic();
  if (texts->size() > kMaxGradientColors) {
    BT_TRACE(flxui_load::colorPlace(node, attribute) + ": more than " + std::to_string(kMaxGradientColors) +
             " colours; the rest are left out");
    texts->resize(kMaxGradientColors);
  }
  auto list = make<DynArray>();
  for (const std::string& t : *texts) {
    if (std::optional<FlxColor> c = FlxColor::fromString(t)) list->items.emplace_back(int32_t(c->value()));
    else BT_TRACE(flxui_load::colorPlace(node, attribute) + ": \"" + t + "\" is no colour; left out");
  }
  if (list->items.empty()) return Dynamic();
  return Dynamic(list);
}

// A colour text read lower-cased with a default text; one that is no colour
// gives `fallback` with a diagnostic when `report` (tile tests stay quiet).
uint32_t parsedColor(const Xml& node, const char* attribute, const char* def, uint32_t fallback, bool report = true) {
  const std::string text = U::xml_str(node, attribute, true, def);
  if (std::optional<FlxColor> c = FlxColor::fromString(text)) return c->value();
  if (report) BT_TRACE(flxui_load::colorPlace(node, attribute) + ": \"" + text + "\" is no colour; the default is used");
  return fallback;
}

FlxBarFillDirection fillDirection(const std::string& word) {
  static const std::pair<const char*, FlxBarFillDirection> kWords[] = {
      {"left_to_right", FlxBarFillDirection::LEFT_TO_RIGHT},
      {"right_to_left", FlxBarFillDirection::RIGHT_TO_LEFT},
      {"top_to_bottom", FlxBarFillDirection::TOP_TO_BOTTOM},
      {"bottom_to_top", FlxBarFillDirection::BOTTOM_TO_TOP},
      {"horizontal_inside_out", FlxBarFillDirection::HORIZONTAL_INSIDE_OUT},
      {"horizontal_outside_in", FlxBarFillDirection::HORIZONTAL_OUTSIDE_IN},
      {"vertical_inside_out", FlxBarFillDirection::VERTICAL_INSIDE_OUT},
      {"vertical_outside_in", FlxBarFillDirection::VERTICAL_OUTSIDE_IN},
  };
  for (const auto& [w, d] : kWords)
    if (word == w) return d;
  return FlxBarFillDirection::LEFT_TO_RIGHT;
}

// A number attribute that must be finite; else a diagnostic and `def`.
double barNumberOr(const Xml& node, const char* attribute, double def) {
  const double v = U::xml_f(node, attribute, def);
  if (std::isfinite(v)) return v;
  BT_TRACE(flxui_load::elementName(node) + ": " + attribute + " is no number; " + Dynamic(def).toString() + " is used");
  return def;
}

// The limit rule of lines and boxes: a minimum above the size wins, else a
// maximum below it.
void limitBox(const FlxUI::SizeLimits& limits, double& w, double& h) {
  if (limits.min_width > w) w = limits.min_width;
  else if (limits.max_width < w) w = limits.max_width;
  if (limits.min_height > h) h = limits.min_height;
  else if (limits.max_height < h) h = limits.max_height;
  w = std::trunc(w);
  h = std::trunc(h);
}

}  // namespace

Ref<FlxUIBar> FlxUI::_loadBar(const Xml& node) {
  Dynamic style = Dynamic::record();
  // Both sides absent: the bar's own 100 × 10; one side absent takes that
  // side of the default too (a bar of side -1 is no bar).
  double w = node.has("width") ? flxui_load::sizeOr(node, "width", _loadWidth(node, -1), 100) : 100;
  double h = node.has("height") ? flxui_load::sizeOr(node, "height", _loadHeight(node, -1), 10) : 10;
  const FlxBarFillDirection direction = fillDirection(U::xml_str(node, "fill_direction", true));
  Dynamic parent;
  if (const std::string ref = U::xml_str(node, "parent_ref", true); !ref.empty())
    if (auto* widget = dynamic_cast<Object*>(getAsset(ref))) parent = Dynamic(Ref<Object>(widget));
  const std::string variable = U::xml_str(node, "variable");
  double value = barNumberOr(node, "value", -1);
  double min = barNumberOr(node, "min", 0), max = barNumberOr(node, "max", 100);
  if (min > max) {
    BT_TRACE(flxui_load::elementName(node) + ": min " + Dynamic(min).toString() + " is above max " + Dynamic(max).toString() +
             "; 0 to 100 is used");
    min = 0;
    max = 100;
  }
  if (value == -1) value = max;

  std::optional<uint32_t> filled = flxui_load::optColor(node, "filled_color");
  if (!node.has("filled_color")) filled = flxui_load::optColor(node, "color");
  const std::optional<uint32_t> empty = flxui_load::optColor(node, "empty_color"), border = flxui_load::optColor(node, "border_color");
  const Dynamic filledColors = node.has("filled_colors") ? colorList(node, "filled_colors") : colorList(node, "colors");
  const Dynamic emptyColors = colorList(node, "empty_colors");
  std::string filledSrc = loadScaledSrc(node, "src_filled");
  if (filledSrc.empty()) filledSrc = loadScaledSrc(node, "src");
  const std::string emptySrc = loadScaledSrc(node, "src_empty");
  if (!filledColors.isNull()) style.set("filledColors", filledColors);
  if (!emptyColors.isNull()) style.set("emptyColors", emptyColors);
  int32_t chunk = U::xml_i(node, "chunk_size", 1);
  if (chunk < 1 || chunk > 4096) {
    BT_TRACE(flxui_load::elementName(node) + ": chunk_size " + std::to_string(chunk) + " is out of range; 1 is used");
    chunk = 1;
  }
  style.set("chunkSize", Dynamic(chunk));
  style.set("gradRotation", Dynamic(U::xml_i(node, "rotation", 90)));
  if (!filled && filledSrc.empty() && filledColors.isNull()) filled = 0xFFFF0000u;
  if (filled) style.set("filledColor", Dynamic(int32_t(*filled)));
  if (empty) style.set("emptyColor", Dynamic(int32_t(*empty)));
  if (border) style.set("borderColor", Dynamic(int32_t(*border)));
  style.set("filledImgSrc", Dynamic(filledSrc));
  style.set("emptyImgSrc", Dynamic(emptySrc));

  if (!_claimPixels(w, h, flxui_load::elementName(node))) return nullptr;
  auto bar = make<FlxUIBar>(0, 0, direction, int32_t(w), int32_t(h), parent,
                            variable.empty() ? std::nullopt : std::optional<std::string>(variable), min, max,
                            border.has_value());
  bar->set_style(style);
  bar->resize(bar->barWidth, bar->barHeight);
  bar->set_value(value);
  return bar;
}

Ref<FlxUILine> FlxUI::_loadLine(const Xml& node) {
  const std::string axis = U::xml_str(node, "axis", true, "horizontal");
  const bool horizontal = axis == "h" || axis == "horizontal" || axis == "horz";
  const bool vertical = axis == "v" || axis == "vert" || axis == "vertical";
  double thickness = -1;
  if (node.has("thickness")) thickness = flxui_load::sizeOr(node, "thickness", std::trunc(_loadWidth(node, -1, "thickness")), 1, 0);
  SizeLimits limits = calcMaxMinSize(node).value_or(
      SizeLimits{1, 1, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()});
  // A given thickness fixes the size across the line. Without one the size
  // across comes from the element's box (its own default 10 only when that
  // side is given: an unthick line is 1 pixel).
  if (thickness != -1) {
    if (horizontal) limits.min_height = limits.max_height = thickness;
    if (vertical) limits.min_width = limits.max_width = thickness;
  }
  double w = flxui_load::sizeOr(node, "width", std::trunc(_loadWidth(node)), 10, 0);
  double h = flxui_load::sizeOr(node, "height", std::trunc(_loadHeight(node)), 10, 0);
  limitBox(limits, w, h);
  const uint32_t color = parsedColor(node, "color", "0xff000000", 0xFF000000u);
  const LineAxis lineAxis = horizontal ? LineAxis::HORIZONTAL : LineAxis::VERTICAL;
  const double length = horizontal ? w : h;
  if (thickness == -1) {
    const char* across = horizontal ? "height" : "width";
    thickness = node.has(across) ? (horizontal ? h : w) : 1;
  }
  return make<FlxUILine>(0, 0, lineAxis, length, thickness, color);
}

Ref<FlxUISprite> FlxUI::_loadBox(const Xml& node) {
  const double t = flxui_load::sizeOr(node, "thickness", std::trunc(_loadWidth(node, 1, "thickness")), 1, 0);
  const double inf = std::numeric_limits<double>::infinity();
  const SizeLimits limits = calcMaxMinSize(node).value_or(SizeLimits{-inf, -inf, inf, inf});
  double w = flxui_load::sizeOr(node, "width", std::trunc(_loadWidth(node)), 10), h = flxui_load::sizeOr(node, "height", std::trunc(_loadHeight(node)), 10);
  limitBox(limits, w, h);
  const std::optional<int32_t> sw = flxui_load::side(w), sh = flxui_load::side(h);
  if (!sw || !sh) {
    BT_TRACE(flxui_load::elementName(node) + ": the limits leave no usable size; nothing is made");
    return nullptr;
  }
  const uint32_t color = parsedColor(node, "color", "0xff000000", 0xFF000000u);
  auto box = make<FlxUISprite>(0, 0);
  const int32_t thick = int32_t(t);
  const std::string key = std::to_string(*sw) + "x" + std::to_string(*sh) + ":" + std::to_string(int32_t(color)) +
                          ":" + std::to_string(thick);
  if (Ref<FlxGraphic> cached = FlxG::bitmap ? FlxG::bitmap->get(key) : nullptr) {
    box->loadGraphic(FlxGraphicSource(cached));
    return box;
  }
  if (!_claimPixels(*sw, *sh, flxui_load::elementName(node))) return nullptr;
  box->makeGraphic(*sw, *sh, color, false, &key);
  if (Ref<platform::BitmapData> pixels = box->get_pixels(); pixels && *sw > 2 * thick && *sh > 2 * thick)
    pixels->fillRect(platform::Rectangle(thick, thick, *sw - 2 * thick, *sh - 2 * thick), 0x00000000u);
  return box;
}

Ref<FlxUIRegion> FlxUI::_loadRegion(const Xml& node) {
  const std::optional<SizeLimits> limits = calcMaxMinSize(node);
  double w = flxui_load::sizeOr(node, "width", _loadWidth(node), 10), h = flxui_load::sizeOr(node, "height", _loadHeight(node), 10);
  if (limits) {
    w = std::min(std::max(w, limits->min_width), limits->max_width);
    h = std::min(std::max(h, limits->min_height), limits->max_height);
  }
  auto region = make<FlxUIRegion>(0, 0, std::trunc(w), std::trunc(h));
  region->set_visible(U::xml_bool(node, "visible", true));
  return region;
}

Ref<FlxUITileTest> FlxUI::_loadTileTest(const Xml& node) {
  // One pixel per tile: the counts are the bitmap's sides.
  const double most = flxui_load::maxSide();
  auto count = [&](const char* attribute) {
    const int32_t n = U::xml_i(node, attribute, 2);
    if (n >= 1 && n <= most) return n;
    BT_TRACE(flxui_load::elementName(node) + ": " + attribute + " " + std::to_string(n) + " is out of range; 2 is used");
    return 2;
  };
  const int32_t tilesW = count("tiles_w"), tilesH = count("tiles_h");
  double W = flxui_load::sizeOr(node, "width", _loadWidth(node), 10), H = flxui_load::sizeOr(node, "height", _loadHeight(node), 10);
  const std::optional<SizeLimits> limits = calcMaxMinSize(node);
  if (limits) {
    if (W < limits->min_width) W = limits->min_width;
    if (H < limits->min_height) H = limits->min_height;
  }
  double s = std::min(std::trunc(W / tilesW), std::trunc(H / tilesH));
  if (limits) {
    double sw = s, sh = s;
    if (limits->max_width < s * tilesW) sw = std::trunc(limits->max_width / tilesW);
    if (limits->max_height < s * tilesH) sh = std::trunc(limits->max_height / tilesH);
    s = std::min(sw, sh);
  }
  if (!(s >= 2)) s = 2;  // a NaN from absurd limits too
  if (s * std::max(tilesW, tilesH) > most) {
    BT_TRACE(flxui_load::elementName(node) + ": tiles of " + Dynamic(s).toString() + " pixels pass the texture limit; 2 is used");
    s = 2;
  }
  if (!_claimPixels(tilesW, tilesH, flxui_load::elementName(node))) return nullptr;
  const uint32_t c1 = parsedColor(node, "color1", "0x808080", 0, false);
  const uint32_t c2 = parsedColor(node, "color2", "0xc4c4c4", 0, false);
  auto tiles = make<FlxUITileTest>(0, 0, int32_t(s), int32_t(s), tilesW, tilesH, c1, c2,
                                   U::xml_bool(node, "floor_to_even"));
  tiles->baseTileSize = U::xml_i(node, "base_tile_size", -1);
  return tiles;
}
