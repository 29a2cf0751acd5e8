/*
 * Keeps graphics in a map by key and decides when they leave it. The add and create calls hand
 * over to the graphic class's factories, while addGraphic is what writes an entry into the map.
 * Removal drops the entry, and the asset cache's bitmap of the same key, before destroying the
 * graphic. Bulk operations walk a snapshot of the keys and look each one up again, since the map
 * may change on the way. The last part registers the class for calls by name, with looser argument
 * handling.
 */
#include "engine/system/frontEnds/BitmapFrontEnd.h"

#include <climits>

#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "platform/AssetCache.h"
#include "platform/Assets.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

BitmapFrontEnd::BitmapFrontEnd() {
  _lastUniqueKeyIndex = 0;
  reset();
}

// Uses reset rather than clearCache, because persistent graphics and those still in use must go
// too.
BitmapFrontEnd::~BitmapFrontEnd() { reset(); }

std::vector<std::string> BitmapFrontEnd::keySnapshot() const {
  std::vector<std::string> keys;
  keys.reserve(_cache.size());
  for (const auto& entry : _cache) keys.push_back(entry.first);
  return keys;
}

Ref<FlxGraphic> BitmapFrontEnd::get(const std::string* key) const {
  if (!key) return nullptr;
  auto it = _cache.find(*key);
  return it == _cache.end() ? nullptr : it->second;
}

// Replaces an entry already under that key without destroying the older graphic. Null is handed
// back and stores nothing.
Ref<FlxGraphic> BitmapFrontEnd::addGraphic(const Ref<FlxGraphic>& graphic) {
  if (graphic) _cache[graphic->key] = graphic;
  return graphic;
}

// Compares addresses, not pixels, so an equal copy is not found. On false, key is left as it was.
// A null bitmap would match a graphic whose own bitmap is null.
bool BitmapFrontEnd::findKeyForBitmap(const platform::BitmapData* bitmap, std::string& key) const {
  for (const auto& entry : _cache) {
    if (entry.second && entry.second->get_bitmap().get() == bitmap) {
      key = entry.first;
      return true;
    }
  }
  return false;
}

// The user's key wins over the system's. Without unique, a given key comes back even if it is
// taken, so that the caller can find the cached graphic under it.
std::string BitmapFrontEnd::generateKey(const std::string* systemKey, const std::string* userKey, bool unique) {
  const std::string* k = userKey ? userKey : systemKey;
  if (unique || !k) return getUniqueKey(k);
  return *k;
}

// A free base is returned as it is; otherwise a number is appended until the key is free. With
// "pixels" taken and the counter at 0, the result is "pixels1" and the counter becomes 1. All
// bases share the counter, so a taken "hero" would then try "hero2". The key is not reserved:
// until a graphic is stored under it, a further call may return the same text.
std::string BitmapFrontEnd::getUniqueKey(const std::string* baseKey) {
  const std::string base = baseKey ? *baseKey : "pixels";
  if (!checkCache(base)) return base;
  int32_t i = _lastUniqueKeyIndex;
  std::string candidate;
  do {
    // Going back to 0 avoids signed overflow; the loop then skips the numbers still taken.
    i = i < INT32_MAX ? i + 1 : 0;  // a counter written by name may stand at the top
    candidate = base + std::to_string(i);
  } while (checkCache(candidate));
  _lastUniqueKeyIndex = i;
  return candidate;
}

// Each given part adds its label and numbers in a fixed order, so equal arguments give equal keys.
// With no parts the result is the base key itself.
std::string BitmapFrontEnd::getKeyWithSpacesAndBorders(const std::string& baseKey, const FlxPoint* frameSize,
                                                       const FlxPoint* frameSpacing,
                                                       const FlxPoint* frameBorder,
                                                       const FlxRect* region) const {
  std::string k = baseKey;
  if (region)
    k += "_Region:" + floatToText(region->x) + "_" + floatToText(region->y) + "_" + floatToText(region->width) + "_" +
         floatToText(region->height);
  if (frameSize) k += "_FrameSize:" + floatToText(frameSize->get_x()) + "_" + floatToText(frameSize->get_y());
  if (frameSpacing) k += "_Spaces:" + floatToText(frameSpacing->get_x()) + "_" + floatToText(frameSpacing->get_y());
  if (frameBorder) k += "_Border:" + floatToText(frameBorder->get_x()) + "_" + floatToText(frameBorder->get_y());
  return k;
}

Ref<FlxGraphic> BitmapFrontEnd::add(const Ref<FlxGraphic>& graphic, bool unique, const std::string* key) {
  return FlxGraphic::fromGraphic(graphic, unique, key);
}

Ref<FlxGraphic> BitmapFrontEnd::add(const Ref<platform::BitmapData>& bitmap, bool unique, const std::string* key) {
  return FlxGraphic::fromBitmapData(bitmap, unique, key, true);
}

Ref<FlxGraphic> BitmapFrontEnd::add(const std::string& assetId, bool unique, const std::string* key) {
  return FlxGraphic::fromAssetKey(assetId, unique, key, true);
}

Ref<FlxGraphic> BitmapFrontEnd::create(int32_t width, int32_t height, uint32_t color, bool unique,
                                       const std::string* key) {
  return FlxGraphic::fromRectangle(width, height, color, unique, key);
}

// Drops the entry and the asset cache's bitmap but does not destroy the graphic; the callers do
// that.
void BitmapFrontEnd::removeKey(const std::string* key) {
  if (!key) return;
  platform::Assets::cache().removeBitmapData(*key);
  _cache.erase(*key);
}

void BitmapFrontEnd::remove(const Ref<FlxGraphic>& graphic) {
  if (!graphic) return;
  // The argument may refer to the map's own entry, which removeKey erases; this reference keeps
  // the graphic alive until destroy has run.
  Ref<FlxGraphic> keep = graphic;
  if (keep->hasKey) {
    std::string k = keep->key;
    // An entry replaced by a newer graphic under the same key stays with it.
    if (get(&k) == keep || !get(&k)) removeKey(&k);
  }
  keep->destroy();
}

void BitmapFrontEnd::removeByKey(const std::string* key) {
  if (!key) return;
  // A copy, since the caller's pointer may lead into text that goes away with the entry or the
  // graphic.
  std::string k = *key;
  Ref<FlxGraphic> g = get(&k);
  removeKey(&k);
  if (g) g->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const Ref<FlxGraphic>& graphic) {
  if (graphic && graphic->get_useCount() == 0 && !graphic->persist) remove(graphic);
}

// Unlike clearUnused, this ignores destroyOnNoUse: an unused, non-persistent graphic with that
// flag off is removed here and stays there.
void BitmapFrontEnd::clearCache() {
  for (const std::string& k : keySnapshot()) {
    Ref<FlxGraphic> g = get(&k);
    if (g && !g->persist && g->get_useCount() <= 0) remove(g);
  }
}

void BitmapFrontEnd::clearUnused() {
  for (const std::string& k : keySnapshot()) {
    Ref<FlxGraphic> g = get(&k);
    if (g && g->get_useCount() <= 0 && !g->persist && g->get_destroyOnNoUse()) removeByKey(&k);
  }
}

// Spares nothing, whatever the use count or persist flag. The unique key counter keeps its value.
void BitmapFrontEnd::reset() {
  for (const std::string& k : keySnapshot()) {
    Ref<FlxGraphic> g = get(&k);
    removeKey(&k);
    if (g) g->destroy();
  }
  // The white pixel's graphic is gone with the rest: the next read rebuilds it.
  _whitePixel = nullptr;
}

void BitmapFrontEnd::dumpCache() {
  for (const std::string& k : keySnapshot())
    if (Ref<FlxGraphic> g = get(&k); g && g->get_canBeDumped()) g->dump();
}

void BitmapFrontEnd::undumpCache() {
  for (const std::string& k : keySnapshot())
    if (Ref<FlxGraphic> g = get(&k); g && g->isDumped) g->undump();
}

// Reaches only dumped graphics, whereas onAssetsReload picks those that can be dumped.
void BitmapFrontEnd::onContext() {
  for (const std::string& k : keySnapshot())
    if (Ref<FlxGraphic> g = get(&k); g && g->isDumped) g->onContext();
}

void BitmapFrontEnd::onAssetsReload() {
  for (const std::string& k : keySnapshot())
    if (Ref<FlxGraphic> g = get(&k); g && g->get_canBeDumped()) g->onAssetsReload();
}

Ref<FlxFrame> BitmapFrontEnd::get_whitePixel() {
  // The kept frame can outlive its graphic, so the parent is checked before the frame is reused.
  if (_whitePixel && _whitePixel->parent && !_whitePixel->parent->isDestroyed) return _whitePixel;
  static const std::string key = "whitePixels";
  Ref<FlxGraphic> g = add(platform::BitmapData::create(10, 10, true, 0xFFFFFFFFu), true, &key);
  if (!g) return nullptr;
  // Keeps clearCache, clearUnused and removeIfNoUse from taking the graphic while nothing uses it.
  g->persist = true;
  Ref<FlxImageFrame> whole = g->get_imageFrame();
  _whitePixel = whole ? whole->get_frame() : nullptr;
  return _whitePixel;
}

int32_t BitmapFrontEnd::get_maxTextureSize() const {
  // The renderer's texture limit: bitmaps never exceed this side.
  return platform::BitmapData::MAX_SIDE;
}

std::string BitmapFrontEnd::getKeyForClass(const Class* cls) const { return cls ? cls->name() : std::string(); }

BT_REFLECT(BitmapFrontEnd, "engine.system.frontEnds.BitmapFrontEnd") {
  c.scriptable();
  c.field("_lastUniqueKeyIndex", &BitmapFrontEnd::_lastUniqueKeyIndex);
  c.property("whitePixel", &BitmapFrontEnd::get_whitePixel);
  c.property("maxTextureSize", &BitmapFrontEnd::get_maxTextureSize);
  c.method("clearCache", &BitmapFrontEnd::clearCache);
  c.method("clearUnused", &BitmapFrontEnd::clearUnused);
  c.method("reset", &BitmapFrontEnd::reset);
  c.method("getUniqueKey", [](BitmapFrontEnd& b, Args a) -> Dynamic {
    if (a.empty() || a[0].isNull()) return Dynamic(b.getUniqueKey(nullptr));
    std::string k = a[0].toString();
    return Dynamic(b.getUniqueKey(&k));
  });
  c.method("checkCache", [](BitmapFrontEnd& b, Args a) -> Dynamic {
    if (a.empty() || a[0].isNull()) return false;
    return b.checkCache(a[0].toString());
  });
  // A key that is not text is looked up by its text form; a missing or null one gives null.
  c.method("get", [](BitmapFrontEnd& b, Args a) -> Dynamic {
    return a.empty() || a[0].isNull() ? Dynamic() : toDynamic(b.get(a[0].toString()));
  });
  // A graphic, a bitmap, or anything else as an asset id by its text.
  c.method("add", [](BitmapFrontEnd& b, Args a) -> Dynamic {
    const Dynamic source = a.empty() ? Dynamic() : a[0];
    const bool unique = argOr(a, 1, false);
    std::string key;
    // Only a text counts as a key; any other third argument is treated as left out.
    const bool hasKey = a.size() > 2 && a[2].isString();
    if (hasKey) key = a[2].asString();
    const std::string* k = hasKey ? &key : nullptr;
    Ref<FlxGraphic> g;
    Ref<platform::BitmapData> bitmap;
    if (source.isNull()) return Dynamic();
    // The order matters: the last case turns whatever is left into text, so graphics and bitmaps
    // must be tried first.
    if (fromDynamic(source, g) && g) return toDynamic(b.add(g, unique, k));
    if (fromDynamic(source, bitmap) && bitmap) return toDynamic(b.add(bitmap, unique, k));
    return toDynamic(b.add(source.toString(), unique, k));
  });
  c.method("create", &BitmapFrontEnd::create, defaults(false, nullptr));
  c.method("remove", [](BitmapFrontEnd& b, Args a) -> Dynamic {
    Ref<FlxGraphic> g;
    if (!a.empty() && fromDynamic(a[0], g)) b.remove(g);
    return Dynamic();
  });
  c.method("removeByKey", [](BitmapFrontEnd& b, Args a) -> Dynamic {
    // Stricter than get: a value that is not text removes nothing.
    if (!a.empty() && a[0].isString()) {
      const std::string k = a[0].asString();
      b.removeByKey(&k);
    }
    return Dynamic();
  });
  c.method("findKeyForBitmap", [](BitmapFrontEnd& b, Args a) -> Dynamic {
    Ref<platform::BitmapData> bitmap;
    std::string key;
    if (a.empty() || !fromDynamic(a[0], bitmap) || !bitmap || !b.findKeyForBitmap(bitmap.get(), key)) return Dynamic();
    return Dynamic(key);
  });
  c.method("undumpCache", &BitmapFrontEnd::undumpCache);
  c.method("dumpCache", &BitmapFrontEnd::dumpCache);
  c.method("onContext", &BitmapFrontEnd::onContext);
}
