// Asset paths, fonts, scaled images and the resize rule of `U`.
//
// Scaled copies are painted once per key into `FlxG.bitmap` and are never
// persistent (see U.h). Every size that reaches an allocation has been
// checked against the texture limit first.

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FontFixer.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"

using u_detail::contains;
using u_detail::lower;

std::optional<platform::Matrix> U::_matrix;

namespace {

constexpr std::string_view kGfxFolder = "assets/gfx/";
constexpr std::string_view kFontFolder = "assets/fonts/";
// Tiles painted by one `scaleTileBmp`: each is one draw on the GPU, so a
// sheet cut into single pixels cannot keep the program busy for minutes.
constexpr int32_t kMaxTiles = 16384;

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

int maxSide() {
  return FlxG::bitmap ? FlxG::bitmap->get_maxTextureSize() : platform::BitmapData::MAX_SIDE;
}

// True (with a diagnostic) unless w × h, taken by their integer parts, is a
// bitmap of at least one pixel within the texture limit.
bool sizeRefused(double w, double h, std::string_view what) {
  const double limit = maxSide() + 1.0;
  const bool ok = w >= 1 && h >= 1 && w < limit && h < limit &&
                  platform::BitmapData::sizeAllowed(static_cast<int64_t>(w), static_cast<int64_t>(h));
  if (!ok)
    BT_TRACE(std::string(what) + ": refused the size " + floatToText(w) + " x " + floatToText(h) +
             " (at least 1 and at most " + intToText(maxSide()) + " pixels a side)");
  return !ok;
}

// Stores a bitmap this file made under `key`. A graphic that is new is made
// non-persistent, so the cache drops it with its last user; one that was
// already cached under the key is left as its owner set it.
void storeInCache(const Ref<platform::BitmapData>& bitmap, const std::string& key, bool unique) {
  if (!FlxG::bitmap || !bitmap) return;
  const bool wasCached = FlxG::bitmap->checkCache(key);
  Ref<FlxGraphic> g = FlxG::bitmap->add(bitmap, unique, &key);
  if (g && !wasCached) g->persist = false;
}

Ref<platform::BitmapData> cachedBitmap(const std::string& key) {
  Ref<FlxGraphic> g = FlxG::bitmap ? FlxG::bitmap->get(key) : nullptr;
  return g && g->get_bitmap() && !g->get_bitmap()->disposed() ? g->get_bitmap() : nullptr;
}

// A new transparent w × h bitmap holding `source` drawn through the shared
// matrix scaled by (sx, sy).
Ref<platform::BitmapData> drawScaled(platform::BitmapData& source, int w, int h, double sx, double sy,
                                     bool smooth) {
  Ref<platform::BitmapData> out = platform::BitmapData::create(w, h, true, 0);
  if (!out) return nullptr;
  platform::Matrix& m = U::getMatrix();
  m.identity();
  m.scale(sx, sy);
  out->draw(source, &m, nullptr, platform::BlendMode::NORMAL, nullptr, smooth);
  return out;
}

// The part of a scaled copy's cache key that names the flags shaping its
// pixels, so that callers asking for other flags never share a copy. The
// default flags (smoothed, no matte) add nothing, which keeps the keys that
// callers and layouts already know.
std::string flagsKey(bool smooth, bool blackMatte) {
  return std::string(smooth ? "" : "_unsmoothed") + (blackMatte ? "_blackmatte" : "");
}

}  // namespace

// ---- paths ---------------------------------------------------------------

std::string U::gfx(std::string_view id, std::string_view folder1, std::string_view folder2,
                   std::string_view folder3, std::string_view folder4, bool /*flag*/) {
  std::string text = lower(id);
  std::string prefix;
  // The folders chain until the first empty one.
  for (std::string_view folder : {folder1, folder2, folder3, folder4}) {
    if (folder.empty()) break;
    prefix.append(folder).append("/");
  }
  if (!prefix.empty()) text = prefix + text;
  if (!startsWith(text, "raw:")) text = u_detail::replaceAll(text, "-", "_");
  return get_gfx(text);
}

std::string U::get_gfx(std::string_view input) {
  std::string text(input);
  const std::string ext = contains(text, ".jpg") ? ".jpg" : ".png";
  if (utf16::length(text) > 4 && contains(text, ext)) text = utf16::substring(text, 0, utf16::length(text) - 4);
  std::string result;
  if (startsWith(text, "raw:") || startsWith(text, "RAW:")) result = text.substr(4) + ext;
  else if (startsWith(text, kGfxFolder)) result = text + ext;
  else result = std::string(kGfxFolder) + text + ext;
  // A stitched-image description stays a text file.
  const std::string stitch = ".stitch.txt" + ext;
  if (size_t at = result.find(stitch); at != std::string::npos) result.erase(at + stitch.size() - ext.size(), ext.size());
  return result;
}

std::string U::sfx(std::string_view id) {
  if (startsWith(id, "RAW:")) return std::string(id.substr(4)) + ".ogg";
  return "assets/sfx/" + std::string(id) + ".ogg";
}

std::string U::fontStyleLetter(std::string_view style) {
  const std::string s = lower(style);
  if (s == "b" || s == "bold") return "b";
  for (std::string_view w : {"bi", "bold-italic", "boldi", "bolditalic", "ib", "ibold", "italic-bold",
                             "italicbold", "z"})
    if (s == w) return "z";
  if (s == "i" || s == "italic") return "i";
  return "";
}

std::string U::fontStr(std::string_view name, std::string_view style) {
  std::string path = startsWith(name, kFontFolder) ? std::string(name) : std::string(kFontFolder) + std::string(name);
  return path + fontStyleLetter(style);
}

std::string U::font(std::string_view name, std::string_view style, std::string_view extension) {
  std::string path = fontStr(name, style);
  if (!contains(path, extension)) path += extension;
  // Registers the font under its own name and takes the file the fixer maps it to.
  path = FontFixer::add(path);
  if (!platform::Assets::exists(path, platform::AssetType::FONT) && extension == ".ttf") {
    std::string otf = font(name, style, ".otf");
    if (platform::Assets::exists(otf, platform::AssetType::FONT)) return otf;
  }
  return path;
}

std::string U::fixSlash(std::string_view path) { return u_detail::replaceAll(path, "/", "\\"); }

bool U::checkBuildDefine(std::string_view word) {
  const std::string w = lower(word);
  for (std::string_view d : {"cpp", "desktop", "lime_next", "next", "sys", "windows"})
    if (w == d) return true;
  return false;
}

// ---- bitmaps --------------------------------------------------------------

Ref<platform::BitmapData> U::getBmp(const std::string& key) {
  if (Ref<platform::BitmapData> b = cachedBitmap(key)) return b;
  return platform::Assets::getBitmapData(key, false);
}

Ref<platform::BitmapData> U::getBmp(const Ref<FlxGraphic>& graphic) {
  if (!graphic || !graphic->hasKey) return nullptr;
  return getBmp(graphic->key);
}

Ref<platform::BitmapData> U::getBmp(const Dynamic& asset) {
  if (asset.isString()) return getBmp(asset.asString());
  if (auto* g = asset.objectAs<FlxGraphic>()) return getBmp(Ref<FlxGraphic>(g));
  if (auto* b = asset.objectAs<platform::BitmapData>()) return Ref<platform::BitmapData>(b);
  return nullptr;
}

platform::Matrix& U::getMatrix() {
  if (!_matrix) _matrix.emplace();
  return *_matrix;
}

std::optional<std::string> U::loadScaledImage(std::string_view source, double width, double height, bool smooth) {
  const std::string path = gfx(source);
  Ref<platform::BitmapData> src = platform::Assets::getBitmapData(path, false);
  if (!src) return std::nullopt;
  const double sw = src->width(), sh = src->height();
  if (width < 0) width = sw;
  if (height < 0) height = sh;
  if (std::isnan(width) || std::isnan(height)) {
    sizeRefused(width, height, "U.loadScaledImage(" + path + ")");
    return std::nullopt;
  }
  if (std::abs(height - sh) + std::abs(width - sw) <= 0.01) return path;
  if (sizeRefused(width, height, "U.loadScaledImage(" + path + ")")) return std::nullopt;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const std::string key = path + "_" + intToText(w) + "x" + intToText(h) + flagsKey(smooth, false);
  if (FlxG::bitmap && !FlxG::bitmap->checkCache(key))
    storeInCache(drawScaled(*src, w, h, width / sw, height / sh, smooth), key, true);
  return key;
}

std::optional<std::string> U::loadMonoScaledImage(std::string_view source, double scale, bool smooth,
                                                  bool fromCache, bool blackMatte) {
  const std::string path = gfx(source);
  Ref<platform::BitmapData> src;
  if (fromCache) {
    src = cachedBitmap(path);
  } else {
    src = platform::Assets::getBitmapData(path, false);
    if (!src) src = platform::Assets::getBitmapData(path, true);
  }
  if (!src) return std::nullopt;
  if (!(scale > 0)) throw Error("Error! Scale must be positive & > 0! (Scale was = " + floatToText(scale) + ")");
  if (std::abs(scale - 1) <= 0.001) {
    if (!blackMatte) {
      storeInCache(src, path, false);
      return path;
    }
    // The source as it is would lack the matte asked for: a copy at its
    // own size is painted on black like any other.
    scale = 1;
  }
  // A source taken from the graphic cache may hold other pixels than the
  // file under the same path, so its copies are kept apart.
  const std::string key =
      path + "_ScaleX" + floatToText(scale) + flagsKey(smooth, blackMatte) + (fromCache ? "_fromcache" : "");
  if (!FlxG::bitmap || FlxG::bitmap->checkCache(key)) return key;
  const double w = scale * src->width(), h = scale * src->height();
  if (sizeRefused(w, h, "U.loadMonoScaledImage(" + path + ")")) return std::nullopt;
  Ref<platform::BitmapData> scaled = drawScaled(*src, static_cast<int>(w), static_cast<int>(h), scale, scale, smooth);
  if (scaled && blackMatte) {
    Ref<platform::BitmapData> matte = platform::BitmapData::create(scaled->width(), scaled->height(), true, 0xFF000000u);
    const platform::Point origin(0, 0);
    matte->copyPixels(*scaled, scaled->rect(), origin, nullptr, nullptr, true);
    matte->copyChannel(*scaled, scaled->rect(), origin, platform::BitmapDataChannel::ALPHA,
                       platform::BitmapDataChannel::ALPHA);
    scaled->dispose();
    scaled = matte;
  }
  storeInCache(scaled, key, true);
  return key;
}

std::optional<std::string> U::loadImageScaleToHeight(std::string_view source, double height, bool smooth,
                                                     bool fromCache) {
  const std::string path = gfx(source);
  Ref<platform::BitmapData> src = fromCache ? cachedBitmap(path) : platform::Assets::getBitmapData(path, false);
  const double scale = src ? height / src->height() : 1.0;
  return loadMonoScaledImage(path, scale, smooth, fromCache, false);
}

Ref<platform::BitmapData> U::scaleTileBmp(const std::string& sourcePath, double scale, int32_t tw, int32_t th,
                                          int32_t nw, int32_t nh, bool smooth) {
  Ref<platform::BitmapData> src = platform::Assets::getBitmapData(sourcePath, false);
  if (!src) src = cachedBitmap(sourcePath);
  if (!src) return nullptr;
  const std::string what = "U.scaleTileBmp(" + sourcePath + ")";
  if (!std::isfinite(scale)) {
    BT_TRACE(what + ": refused the scale " + floatToText(scale));
    return nullptr;
  }
  if (nw == -1) nw = toInt32(scale * tw);
  if (nh == -1) {
    nh = toInt32(scale * th);
    if (th != 0) scale = static_cast<double>(nh) / th;
  }
  if (std::abs(scale - 1) <= 0.001) return src->clone();
  if (tw < 1 || th < 1) {
    BT_TRACE(what + ": refused the tile size " + intToText(tw) + " x " + intToText(th));
    return nullptr;
  }
  const int columns = src->width() / tw, rows = src->height() / th;
  if (sizeRefused(nw, nh, what) ||
      sizeRefused(static_cast<double>(nw) * columns, static_cast<double>(rows) * nh, what))
    return nullptr;
  if (static_cast<int64_t>(columns) * rows > kMaxTiles) {
    BT_TRACE(what + ": refused " + intToText(columns * rows) + " tiles (at most " + intToText(kMaxTiles) + ")");
    return nullptr;
  }
  Ref<platform::BitmapData> result = platform::BitmapData::create(nw * columns, rows * nh, true, 0);
  platform::Matrix matrix;
  matrix.scale(scale, scale);
  Ref<platform::BitmapData> tile = platform::BitmapData::create(tw, th, true, 0);
  Ref<platform::BitmapData> scaled = platform::BitmapData::create(nw, nh, true, 0);
  const platform::Point origin(0, 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Fresh transparent bitmaps per tile: copyPixels replaces, draw blends.
      tile->fillRect(tile->rect(), 0);
      tile->copyPixels(*src, platform::Rectangle(c * tw, r * th, tw, th), origin);
      scaled->fillRect(scaled->rect(), 0);
      scaled->draw(*tile, &matrix, nullptr, platform::BlendMode::NORMAL, nullptr, smooth);
      result->copyPixels(*scaled, scaled->rect(), platform::Point(c * nw, r * nh));
    }
  }
  return result;
}

std::string U::scaleAndStoreTileset(const std::string& sourcePath, double scale, int32_t tw, int32_t th,
                                    int32_t nw, int32_t nh, bool smooth) {
  // Every input that shapes the sheet's pixels is named, so sheets cut or
  // drawn otherwise are never shared; new tile sides left to the scale
  // (-1) add nothing.
  std::string key = sourcePath + "_x" + floatToText(scale) + "_" + intToText(tw) + "x" + intToText(th);
  if (nw != -1 || nh != -1) key += "_to" + intToText(nw) + "x" + intToText(nh);
  key += flagsKey(smooth, false);
  if (FlxG::bitmap && FlxG::bitmap->checkCache(key)) return key;
  storeInCache(scaleTileBmp(sourcePath, scale, tw, th, nw, nh, smooth), key, false);
  return key;
}

// ---- resizing and sprites -------------------------------------------------

Ref<FlxPoint> U::applyResize(double ratio, int32_t axis, double width, double height, const Ref<FlxPoint>& point) {
  Ref<FlxPoint> p = point ? point : make<FlxPoint>(0, 0);
  if (ratio > 0 && std::abs(width / height - ratio) > 0.0001) {
    if (axis == 1) height = width / ratio;
    else width = height * ratio;
  }
  if (toInt32(width) < 1) width = 1;
  if (toInt32(height) < 1) height = 1;
  p->set_x(width);
  p->set_y(height);
  return p;
}

Ref<FlxSprite> U::fs(const FlxGraphicSource& graphic) { return FlxSprite::create(0, 0, graphic); }

Ref<FlxUISprite> U::fsx(const FlxGraphicSource& graphic) { return FlxUISprite::create(0, 0, graphic); }

std::vector<int32_t> U::bmpToArrayIntLayer(uint32_t color, const platform::BitmapData& bitmap) {
  std::vector<int32_t> out;
  out.reserve(static_cast<size_t>(bitmap.width()) * bitmap.height());
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x) out.push_back(bitmap.getPixel(x, y) == color ? 1 : 0);
  return out;
}

std::string U::bmpToCSVLayer(uint32_t color, const platform::BitmapData& bitmap) {
  std::string out;
  for (int y = 0; y < bitmap.height(); ++y) {
    if (y > 0) out += "\n";
    for (int x = 0; x < bitmap.width(); ++x) {
      if (x > 0) out += ", ";
      out += bitmap.getPixel(x, y) == color ? "1" : "0";
    }
  }
  return out;
}
