// Layout image elements and the small readers the element loaders share:
// plain sprites and filled rectangles, nine-slice panels, resolution
// variants of an image (`scale` children) with their nine-slice cut lines,
// tile rules, rectangles cut from an image, colours and text borders.
//
// Sizes come from documents: a side that is not a finite number, below one
// pixel or beyond the texture limit is refused with a diagnostic before any
// bitmap is made, and every bitmap is charged to the load's pixel budget
// first (`_claimPixels`); a refused element builds nothing, a refused
// scaled variant falls back to the plain image. A colour that does not read
// is reported and its default used.
#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxColor.h"
#include "engine/util/FlxStringUtil.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "runtime/Trace.h"

using flxui_load::colorPlace;
using flxui_load::side;

namespace {

// The image path of an attribute; a missing image is passed on all the same.
std::string imagePath(const Xml& node, const std::string& attribute) {
  // An absent attribute stays empty instead of turning into a path, so callers can test for a
  // missing image with empty().
  const std::string src = U::xml_str(node, attribute);
  return src.empty() ? std::string() : U::gfx(src);
}

// The element's size limits applied to a size read from it.
void limitSize(const std::optional<FlxUI::SizeLimits>& limits, double& w, double& h) {
  if (!limits) return;
  // NaN fails both comparisons and passes through unchanged, to be refused by the later check of
  // the sides.
  if (limits->min_width > w) w = limits->min_width;
  else if (limits->max_width < w) w = limits->max_width;
  if (limits->min_height > h) h = limits->min_height;
  else if (limits->max_height < h) h = limits->max_height;
}

double cut(double v) { return std::isfinite(v) ? std::trunc(v) : v; }

// The image of an asset path (from the graphic cache first); null when none.
Ref<platform::BitmapData> imageOf(const std::string& path) {
  return path.empty() ? nullptr : U::getBmp(path);
}

std::string elementPlace(const Xml& node) {
  return "<" + (node.valid() ? node.name() : std::string()) + "> " + U::xml_name(node);
}

}  // namespace

uint32_t FlxUI::_loadColor(const Xml& node, const std::string& name, uint32_t def) {
  std::string text = U::xml_str(node, name);
  // Lets an element that is itself named after the colour give it as "value", as in `<color
  // value="..."/>`. Text that is still empty gives the default without a report.
  if (text.empty() && node.valid() && node.name() == name) text = U::xml_str(node, "value");
  if (text.empty()) return def;
  return uint32_t(U::colorOr(text, FlxColor(def), colorPlace(node, name)));
}

Ref<BorderDef> FlxUI::_loadBorder(const Xml& node) {
  Ref<BorderDef> border = BorderDef::fromXML(node);
  // The border is read as a height, so a percentage is of the screen's height and points use
  // _pointY. It is rounded down unless the element says otherwise.
  double size = doRound(_getDataSize("h", U::xml_str(node, "border_size"), 1), getRound(node, "floor"));
  border->size = std::isfinite(size) ? std::clamp(std::trunc(size), -1e6, 1e6) : 1;
  return border;
}

bool FlxUI::loadSmooth(const Xml& node, bool def) {
  std::string text = U::xml_str(node, "smooth", true, def ? "true" : "false");
  if (node.has("smooth") && text.empty()) text = U::xml_str(node, "antialias", true, def ? "true" : "false");
  // Only these two words turn smoothing on; "yes" turns it off even where the default is true.
  return text == "true" || text == "1";
}

// Gives the cache key of a scaled variant, or the plain image's path. The first child that fits
// the screen is the only one tried: if it fails, the loop ends and later children are not looked
// at, so their order matters.
std::string FlxUI::loadScaledSrc(const Xml& node, const std::string& attribute, const std::string& scaleName,
                                 int32_t tilesX, int32_t tilesY) {
  const std::string src = U::xml_str(node, attribute);
  const double aspect = double(FlxG::width) / double(FlxG::height);
  for (const Xml& c : node.elements(scaleName)) {
    const double r = U::xml_f(c, "screen_ratio", -1);
    // A negative ratio fits any screen and 0 fits none. At 1280x720 the aspect is about 1.78, so
    // with a tolerance of 0.1 a screen_ratio of 1.7 fits and 1.6 is skipped.
    if (!(r < 0 || (r > 0 && std::fabs(r - aspect) <= U::xml_f(c, "tolerance", 0.1)))) continue;
    const std::string variant = src + U::xml_str(c, "suffix");
    const bool smooth = loadSmooth(c, true);
    double sx = -1, sy = -1;
    const double toHeight = _loadHeight(c, -1, "to_height");
    // The scale comes from the first source that gives one: a target height, one scale for both
    // sides, then separate scales. A to_height of 200 on an image 100 high scales both sides by 2.
    // If that image cannot be read, the separate scales are still tried.
    if (toHeight != -1) {
      if (Ref<platform::BitmapData> own = imageOf(src.empty() ? "" : U::gfx(src)); own && own->height() > 0)
        sx = sy = toHeight / own->height();
    } else {
      sx = sy = _loadScale(c, -1);
      if (sx == -1) sx = sy = _loadScale(c, -1, "value");
    }
    if (sx == -1) {
      sx = _loadScaleX(c, -1);
      if (sy == -1) sy = _loadScaleY(c, -1);
    }
    double w = _loadWidth(c, -1), h = _loadHeight(c, -1);
    Ref<platform::BitmapData> own = src.empty() ? nullptr : platform::Assets::getBitmapData(U::gfx(src));
    if (sx > 0 && sy > 0) {
      // The scale multiplies a given size only if both sides are given; otherwise both start from
      // the image, so a 40x30 image at scale 2 becomes 80x60.
      if ((w == -1 || h == -1) && own) {
        w = own->width();
        h = own->height();
      }
      w *= sx;
      h *= sy;
    }
    if (w == 0 || h == 0) break;
    // The sides the copy will have, its own where a side is negative.
    const double paidW = w < 0 && own ? own->width() : w, paidH = h < 0 && own ? own->height() : h;
    // Charged before the copy is made. A side under one pixel, or one whose size is unknown,
    // counts as one.
    if (!_claimPixels(std::max(paidW, 1.0), std::max(paidH, 1.0), elementPlace(node) + " scaled image")) break;
    std::optional<std::string> key;
    if (tilesX < 2 && tilesY < 2) {
      // Without at least two tiles on some axis the image is scaled as a whole. A tileset needs
      // the original image, since a tile's size comes from it: a 64x32 sheet of 4 by 2 tiles has
      // tiles of 16x16. The sides must also be finite before they are converted to int32_t.
      key = U::loadScaledImage(variant, w, h, smooth);
    } else if (own && std::isfinite(w) && std::isfinite(h) && w >= 0 && h >= 0) {
      const int32_t tileW = own->width() / std::max(tilesX, 1), tileH = own->height() / std::max(tilesY, 1);
      key = U::scaleAndStoreTileset(U::gfx(variant), sy, tileW, tileH, int32_t(w), int32_t(h / std::max(tilesY, 1)),
                                    smooth);
    }
    if (!key) break;
    addToScaledAssets(*key);
    return *key;
  }
  return src.empty() ? std::string() : U::gfx(src);
}

// Moves the cut lines, which the document gives in pixels of the plain image, to the same places
// on the scaled one. If src is the plain image itself there is nothing to move.
std::optional<std::vector<int32_t>> FlxUI::load9SliceSprite_scaleSub(std::optional<std::vector<int32_t>> slice9,
                                                                     const Xml& node, const std::string& src,
                                                                     const std::string& attribute) {
  const std::string unscaledPath = imagePath(node, attribute);
  if (unscaledPath == src) return slice9;
  Ref<platform::BitmapData> scaled;
  if (FlxG::bitmap)
    if (Ref<FlxGraphic> g = FlxG::bitmap->get(src)) scaled = g->get_bitmap();
  // When the cache does not hold the variant, the plain image stands in for it; the ratio is then
  // 1 and the lines stay as they are.
  if (!scaled) scaled = platform::Assets::getBitmapData(unscaledPath);
  Ref<platform::BitmapData> unscaled = platform::Assets::getBitmapData(unscaledPath);
  // Without both images there is no ratio to move the lines by.
  if (!scaled || !unscaled || unscaled->width() <= 0 || unscaled->height() <= 0) return slice9;
  const double sx = double(scaled->width()) / unscaled->width(), sy = double(scaled->height()) / unscaled->height();
  if (std::fabs(1 - sx) <= 0.001 && std::fabs(1 - sy) <= 0.001) return slice9;
  if (!slice9) return slice9;
  std::vector<int32_t>& s = *slice9;
  // A list shorter than four is filled with zeros so that the four accesses below stay in range.
  s.resize(std::max<size_t>(s.size(), 4), 0);
  // The far lines are measured from the far edge, so equal borders stay equal after cutting. For
  // 30 pixels scaled to 50 with lines at 10 and 20, both borders become 16 and the lines fall at
  // 16 and 34; scaling 20 directly would give 33 and a border of 17.
  const int32_t right = int32_t((unscaled->width() - s[2]) * sx), bottom = int32_t((unscaled->height() - s[3]) * sy);
  s[0] = int32_t(s[0] * sx);
  s[1] = int32_t(s[1] * sy);
  s[2] = scaled->width() - right;
  s[3] = scaled->height() - bottom;
  return slice9;
}

int32_t FlxUI::_loadTileRule(const Xml& node) {
  const std::string tile = U::xml_str(node, "tile", true);
  if (tile == "h" || tile == "horizontal") return FlxUI9SliceSprite::TILE_H;
  if (tile == "v" || tile == "vertical") return FlxUI9SliceSprite::TILE_V;
  if (tile == "all" || tile == "both" || tile == "hv" || tile == "true" || tile == "vh")
    return FlxUI9SliceSprite::TILE_BOTH;
  return FlxUI9SliceSprite::TILE_NONE;
}

// The rectangle is "x,y,width,height" and must have exactly four parts. A part that does not read
// counts as 0, which is a valid position but is refused as a size.
Ref<platform::BitmapData> FlxUI::_loadBitmapRect(const std::string& source, const std::string& rect) {
  Ref<platform::BitmapData> image = platform::Assets::getBitmapData(U::gfx(source));
  std::vector<std::string> parts = u_detail::split(rect, ",");
  if (!image || parts.size() != 4) return nullptr;
  int32_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = u_detail::readInt(parts[i]).value_or(0);
  std::optional<int32_t> w = side(v[2]), h = side(v[3]);
  if (!w || !h || !_claimPixels(*w, *h, "bitmap rectangle of " + source)) return nullptr;
  Ref<platform::BitmapData> out = platform::BitmapData::create(*w, *h, true, 0x00FFFFFF);
  if (!out) return nullptr;
  out->copyPixels(*image, platform::Rectangle(v[0], v[1], *w, *h), platform::Point(0, 0), nullptr, nullptr, false);
  return out;
}

// Takes one of three ways: without an image a filled rectangle, with an image and no size the
// image as it is, otherwise a scaled copy. The resize settings at the end apply to all three.
Ref<FlxUISprite> FlxUI::_loadSprite(const Xml& node) {
  const std::string src = loadScaledSrc(node);
  std::optional<SizeLimits> limits = calcMaxMinSize(node);
  Ref<FlxPoint> ratio = getResizeRatio(node, -1);
  Ref<FlxPoint> point = _loadCompass(node);
  double w = cut(_loadWidth(node, -1)), h = cut(_loadHeight(node, -1));
  limitSize(limits, w, h);
  // Limits may be fractional, so the sides are cut again after they are applied.
  w = cut(w);
  h = cut(h);
  const std::string place = elementPlace(node);
  Ref<FlxUISprite> sprite;
  if (src.empty()) {
    const std::string colorText = U::xml_str(node, "color");
    const uint32_t color =
        colorText.empty() ? 0 : uint32_t(U::colorOr(colorText, FlxColor(0u), colorPlace(node, "color")));
    // A rectangle has no image to borrow a size from, so both sides must be given; the image
    // branch below accepts -1.
    std::optional<int32_t> sw = side(w, false), sh = side(h, false);
    if (!sw || !sh) {
      BT_TRACE("FlxUI: " + place + " has no usable size; nothing is made");
      return nullptr;
    }
    if (!_claimPixels(*sw, *sh, place)) return nullptr;
    sprite = make<FlxUISprite>(0, 0);
    sprite->makeGraphic(*sw, *sh, color, false);
  } else if (w == -1 && h == -1) {
    sprite = FlxUISprite::create(0, 0, src);
  } else {
    int32_t axis = int32_t(ratio->get_y());
    if (ratio->get_x() != -1 && (w == -1 || h == -1)) {
      // Without a set axis the missing side is the one worked out: ratio 2 with width 100 and no
      // height gives axis 1 and a height of 50. A ratio of 0 leads to infinity, which the check of
      // the sides refuses.
      if (axis == -1) axis = w == -1 ? 0 : 1;
      if (axis == 1) h = cut(w / ratio->get_x());
      if (axis == 0) w = cut(h / ratio->get_x());
    }
    std::optional<int32_t> sw = side(w, true), sh = side(h, true);
    if (!sw || !sh) {
      BT_TRACE("FlxUI: " + place + " has no usable size; nothing is made");
      return nullptr;
    }
    // A side of -1 keeps the image's own.
    const std::string raw = U::xml_str(node, "src");
    Ref<platform::BitmapData> own = (*sw < 0 || *sh < 0) ? imageOf(U::gfx(raw)) : nullptr;
    const double paidW = *sw < 0 ? (own ? own->width() : 1) : *sw, paidH = *sh < 0 ? (own ? own->height() : 1) : *sh;
    if (!_claimPixels(paidW, paidH, place)) return nullptr;
    std::optional<std::string> key = U::loadScaledImage(raw, *sw, *sh, loadSmooth(node, true));
    // If no scaled image comes back, the element is still built, as a sprite without a graphic.
    sprite = key ? FlxUISprite::create(0, 0, *key) : make<FlxUISprite>(0, 0);
  }
  sprite->set_resize_point(point);
  sprite->set_resize_ratio(ratio->get_x());
  sprite->resize_ratio_axis = int32_t(ratio->get_y());
  return sprite;
}

Ref<FlxUI9SliceSprite> FlxUI::_load9SliceSprite(const Xml& node, const std::string& loadCode) {
  Ref<FlxPoint> ratio = getResizeRatio(node);
  const uint32_t color = _loadColor(node);
  Ref<FlxPoint> point = _loadCompass(node, "resize_point");
  std::optional<SizeLimits> limits = calcMaxMinSize(node);
  std::string src = imagePath(node, "src");
  const bool scaled = node.element("scale_src").valid();
  if (scaled) {
    const std::string path = loadScaledSrc(node, "src", "scale_src");
    // The plain path is handed over for cleanup only when a variant has really replaced it; if
    // loadScaledSrc fell back to the same path, the panel still uses it.
    if (path != src && !src.empty()) addToCleanup(src);
    src = path;
  }
  if (src.empty() && loadCode == "tab_menu") src = FlxUIAssets::IMG_CHROME_FLAT;
  double w = cut(_loadWidth(node)), h = cut(_loadHeight(node));
  limitSize(limits, w, h);
  w = cut(w);
  h = cut(h);
  // A side of 0 builds nothing and says nothing; other unusable sizes are reported below.
  if (w == 0 || h == 0) return nullptr;
  const std::string place = elementPlace(node);
  std::optional<int32_t> sw = side(w, false), sh = side(h, false);
  if (!sw || !sh) {
    BT_TRACE("FlxUI: " + place + " has no usable size; nothing is made");
    return nullptr;
  }
  if (!_claimPixels(*sw, *sh, place)) return nullptr;
  FlxUI9SliceSprite::Options options;
  const std::string slice = U::xml_str(node, "slice9");
  options.slice9 = slice.empty() ? std::nullopt : FlxStringUtil::toIntArray(slice);
  FlxGraphicSource graphic;
  if (scaled && !src.empty()) {
    // src has to be final by now, since the cut lines are moved by comparing its image with the
    // one the "src" attribute names.
    options.slice9 = load9SliceSprite_scaleSub(options.slice9, node, src);
    options.id = src;
    Ref<FlxGraphic> cached = FlxG::bitmap ? FlxG::bitmap->get(src) : nullptr;
    // A scaled variant is stored under a key, so the cached graphic is taken when there is one,
    // and src is used as a path only otherwise.
    graphic = cached ? FlxGraphicSource(cached) : FlxGraphicSource(src);
  } else if (!src.empty()) {
    graphic = FlxGraphicSource(src);
  }
  options.tile = _loadTileRule(node);
  options.smooth = U::xml_bool(node, "smooth");
  options.ratio = ratio->get_x();
  options.resizePoint = point;
  options.resizeAxis = int32_t(ratio->get_y());
  options.color = color;
  return make<FlxUI9SliceSprite>(0, 0, graphic, platform::Rectangle(0, 0, *sw, *sh), options);
}
