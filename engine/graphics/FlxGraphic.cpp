/*
 * Wraps a bitmap together with its cache key, its origin and the frame collections cut from it.
 * The from... factories work out a key, ask the front end's cache for it, and only on a miss load
 * or paint pixels and pass them to createGraphic, which registers the result. The origin, an asset
 * key or a bitmap class, is what undump later reloads from. Use counting and the destroyOnNoUse
 * flag decide when a graphic leaves the cache, and destroy then clears its state and marks it as
 * destroyed.
 */
#include "engine/graphics/FlxGraphic.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/FlxAssets.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

bool FlxGraphic::defaultPersist = false;
std::function<Ref<platform::BitmapData>(const std::string&)> FlxGraphic::assetLoader;

namespace {

// An image asset read past the platform's cache (the graphic cache is the
// one that keeps it); the installed loader when there is one.
Ref<platform::BitmapData> loadAsset(const std::string& id) {
  return FlxGraphic::assetLoader ? FlxGraphic::assetLoader(id) : FlxAssets::getBitmapData(id);
}

// A new instance of a bitmap class; null when the class makes no bitmaps.
Ref<platform::BitmapData> instantiate(const Class* cls) { return FlxAssets::getBitmapFromClass(cls); }

// The key the cache would use for this system key, user key and unique
// flag; with no front end, the user or system key itself.
std::string effectiveKey(const std::string* systemKey, const std::string* userKey, bool unique) {
  if (FlxG::bitmap) return FlxG::bitmap->generateKey(systemKey, userKey, unique);
  // The user key wins: with no front end, user key "a" and system key "b" give "a".
  const std::string* k = userKey ? userKey : systemKey;
  return k ? *k : std::string("pixels");
}

// With no front end every lookup is a miss, so the factories build a new graphic each time.
Ref<FlxGraphic> cached(const std::string& key) { return FlxG::bitmap ? FlxG::bitmap->get(key) : nullptr; }

}  // namespace

FlxGraphic::FlxGraphic(const std::string* k, Ref<platform::BitmapData> b, const bool* p)
    : shader(make<FlxGraphicsShader>()), persist(p ? *p : defaultPersist) {
  // hasKey records whether a key was given at all, so an empty string remains distinct from no
  // key.
  if (k) {
    key = *k;
    hasKey = true;
  }
  set_bitmap(b);
}

FlxGraphic::~FlxGraphic() = default;

Ref<platform::BitmapData> FlxGraphic::getBitmap(const Ref<platform::BitmapData>& bitmap, bool unique) {
  // Without `unique` the caller's bitmap is shared, so later drawing into it shows in the graphic
  // too. A null bitmap passes through as null.
  return unique && bitmap ? bitmap->clone() : bitmap;
}

Ref<FlxGraphic> FlxGraphic::createGraphic(const Ref<platform::BitmapData>& bitmap, const std::string* key,
                                          bool unique, bool cache) {
  Ref<platform::BitmapData> pixels = getBitmap(bitmap, unique);
  // An uncached graphic drops the key it was given; it is never registered, so nothing could look
  // it up.
  if (!cache) return make<FlxGraphic>(nullptr, pixels);
  auto g = make<FlxGraphic>(key, pixels);
  // Remembered so that getBitmapFromSystem clones the pixels again when they are reloaded.
  g->unique = unique;
  if (FlxG::bitmap) FlxG::bitmap->addGraphic(g);
  return g;
}

Ref<FlxGraphic> FlxGraphic::fromAssetKey(const std::string& source, bool unique, const std::string* key,
                                         bool cache) {
  if (!cache) {
    Ref<platform::BitmapData> bmp = loadAsset(source);
    return bmp ? createGraphic(bmp, key, unique, false) : nullptr;
  }
  const std::string k = effectiveKey(&source, key, unique);
  // The lookup comes before loading, so a hit costs no asset read. It returns the cached graphic
  // as it is, with its own settings.
  if (Ref<FlxGraphic> hit = cached(k)) return hit;
  Ref<platform::BitmapData> bmp = loadAsset(source);
  if (!bmp) return nullptr;
  Ref<FlxGraphic> g = createGraphic(bmp, &k, unique);
  // Recorded apart from the cache key, which a user key or `unique` may have changed; a reload
  // needs the real asset id.
  g->assetsKey = source;
  return g;
}

Ref<FlxGraphic> FlxGraphic::fromBitmapData(const Ref<platform::BitmapData>& source, bool unique,
                                           const std::string* key, bool cache) {
  if (!source) return nullptr;
  if (!cache) return createGraphic(source, key, unique, false);
  std::string found;
  // If the cache already holds this bitmap, its existing key serves as the system key, and the
  // asset origin of that first graphic is carried over so the new one can be reloaded too.
  const bool hasFound = FlxG::bitmap && FlxG::bitmap->findKeyForBitmap(source.get(), found);
  std::string assetId;
  const Class* assetClass = nullptr;
  if (hasFound) {
    if (Ref<FlxGraphic> first = cached(found)) {
      assetId = first->assetsKey;
      assetClass = first->assetsClass;
    }
  }
  const std::string k = effectiveKey(hasFound ? &found : nullptr, key, unique);
  if (Ref<FlxGraphic> hit = cached(k)) return hit;
  Ref<FlxGraphic> g = createGraphic(source, &k, unique);
  g->assetsKey = assetId;
  g->assetsClass = assetClass;
  return g;
}

Ref<FlxGraphic> FlxGraphic::fromClass(const Class* source, bool unique, const std::string* key, bool cache) {
  if (!source) return nullptr;
  if (!cache) {
    Ref<platform::BitmapData> bmp = instantiate(source);
    return bmp ? createGraphic(bmp, key, unique, false) : nullptr;
  }
  // The class name serves as the system key, so repeated calls for one class can share a graphic.
  const std::string k = effectiveKey(&source->name(), key, unique);
  if (Ref<FlxGraphic> hit = cached(k)) return hit;
  Ref<platform::BitmapData> bmp = instantiate(source);
  if (!bmp) return nullptr;
  Ref<FlxGraphic> g = createGraphic(bmp, &k, unique);
  g->assetsClass = source;
  return g;
}

Ref<FlxGraphic> FlxGraphic::fromFrame(const Ref<FlxFrame>& source, bool unique, const std::string* key, bool cache) {
  if (!source) return nullptr;
  // The parent is tested for null before its flag is read. A destroyed parent has disposed its
  // bitmap, which leaves no pixels to paint.
  if (!source->parent || source->parent->isDestroyed || source->isDestroyed()) {
    BT_TRACE("a graphic from a frame: the frame's graphic has been destroyed");
    return nullptr;
  }
  // The key joins parent and frame: frame "run1" of "hero" gives "hero:run1". A nameless frame is
  // identified by its rectangle instead, with zeros if it has none.
  std::string systemKey = source->parent->hasKey ? source->parent->key : std::string("null");
  systemKey += ":";
  if (source->name) {
    systemKey += *source->name;
  } else {
    const FlxRect* r = source->get_frame().get();
    systemKey += FlxStringUtil::getDebugString(
        {LabelValuePair::weak("x", r ? r->x : 0.0), LabelValuePair::weak("y", r ? r->y : 0.0),
         LabelValuePair::weak("w", r ? r->width : 0.0), LabelValuePair::weak("h", r ? r->height : 0.0)});
  }
  const std::string k = effectiveKey(&systemKey, key, unique);
  if (Ref<FlxGraphic> hit = cached(k)) return hit;
  // Painting waits until the cache has missed, since it produces a whole new bitmap.
  Ref<platform::BitmapData> pixels = source->paint();
  if (!pixels) return nullptr;
  Ref<FlxGraphic> g = createGraphic(pixels, &k, unique, cache);
  if (Ref<FlxImageFrame> whole = FlxImageFrame::fromGraphic(g))
    if (Ref<FlxFrame> f = whole->get_frame()) {
      // The new graphic's full-size frame takes over the source frame's name, so it can still be
      // recognised by it.
      f->name = source->name;
    }
  return g;
}

Ref<FlxGraphic> FlxGraphic::fromFrames(const Ref<FlxFramesCollection>& source, bool unique, const std::string* key) {
  return source ? fromGraphic(source->parent, unique, key) : nullptr;
}

Ref<FlxGraphic> FlxGraphic::fromGraphic(const Ref<FlxGraphic>& source, bool unique, const std::string* key) {
  // Without `unique` the very same graphic comes back, and `key` is ignored.
  if (!source || !unique) return source;
  const std::string k = effectiveKey(source->hasKey ? &source->key : nullptr, key, true);
  Ref<FlxGraphic> g = createGraphic(source->get_bitmap(), &k, true);
  g->assetsClass = source->assetsClass;
  g->assetsKey = source->assetsKey;
  return g;
}

Ref<FlxGraphic> FlxGraphic::fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique,
                                          const std::string* key) {
  // The colour is written as a signed number, so opaque white, 0xFFFFFFFF, at 10 by 20 gives
  // "10x20:-1".
  const std::string systemKey = std::to_string(width) + "x" + std::to_string(height) + ":" +
                                std::to_string(static_cast<int32_t>(color));
  const std::string k = effectiveKey(&systemKey, key, unique);
  if (Ref<FlxGraphic> hit = cached(k)) return hit;
  if (!platform::BitmapData::sizeAllowed(width, height)) {
    BT_TRACE("graphic size " + std::to_string(width) + "x" + std::to_string(height) + " is not allowed");
    return nullptr;
  }
  // `unique` has only shaped the key here; the bitmap is freshly made, so no other graphic shares
  // it.
  return createGraphic(platform::BitmapData::create(width, height, true, color), &k);
}

Ref<platform::BitmapData> FlxGraphic::set_bitmap(const Ref<platform::BitmapData>& value) {
  // A null value changes nothing: the old bitmap and size stay, though null is returned. Width and
  // height are copies taken at this moment.
  if (value) {
    bitmap_ = value;
    width = value->width();
    height = value->height();
  }
  return value;
}

bool FlxGraphic::get_isLoaded() const {
  return bitmap_ && !bitmap_->disposed() && bitmap_->width() > 0 && bitmap_->height() > 0;
}

int32_t FlxGraphic::set_useCount(int32_t value) {
  // A count of 0 or less triggers removal only when destroyOnNoUse is on and persist is off;
  // persist overrides the flag.
  if (value <= 0 && _destroyOnNoUse && !persist) {
    Ref<FlxGraphic> self(this);
    if (FlxG::bitmap) FlxG::bitmap->remove(self);
    else destroy();
  }
  return _useCount = value;
}

bool FlxGraphic::set_destroyOnNoUse(bool value) {
  // Turning the flag on acts at once if nobody uses the graphic. Unlike the count setter, this
  // also requires a key, so a keyless graphic survives it.
  if (value && _useCount <= 0 && hasKey && !persist) {
    Ref<FlxGraphic> self(this);
    if (FlxG::bitmap) FlxG::bitmap->remove(self);
    else destroy();
  }
  return _destroyOnNoUse = value;
}

Ref<FlxImageFrame> FlxGraphic::get_imageFrame() {
  if (isDestroyed) return nullptr;
  // Built on first use and rebuilt if someone destroyed the stored one; otherwise callers share
  // the same object.
  if (!_imageFrame || _imageFrame->isDestroyed())
    _imageFrame = FlxImageFrame::fromGraphic(Ref<FlxGraphic>(this), FlxRect::get(0, 0, width, height));
  return _imageFrame;
}

// Only an atlas whose border is 0 in both directions, within 1e-7, is returned. Bordered ones are
// passed over, and null means there is no match.
Ref<FlxFramesCollection> FlxGraphic::get_atlasFrames() {
  // Any collection registered as an atlas counts, whatever its class.
  for (const Ref<FlxFramesCollection>& c : getFramesCollections(FlxFrameCollectionType::ATLAS))
    if (c && c->border && std::fabs(c->border->get_x()) <= 1e-7 && std::fabs(c->border->get_y()) <= 1e-7) return c;
  return nullptr;
}

std::vector<Ref<FlxFramesCollection>>& FlxGraphic::getFramesCollections(const FlxFrameCollectionType& type) {
  // Callers get a reference and may append to it, so a destroyed graphic hands out a scratch list,
  // emptied on each call, and its registry stays empty.
  if (isDestroyed) {
    noCollections_.clear();
    return noCollections_;
  }
  // Indexing the map creates an empty list for a type not seen before.
  return frameCollections[type];
}

void FlxGraphic::addFrameCollection(const Ref<FlxFramesCollection>& collection) {
  if (!collection || !collection->type || isDestroyed) return;
  getFramesCollections(*collection->type).push_back(collection);
}

void FlxGraphic::removeFrameCollection(const FlxFramesCollection* collection) {
  if (!collection || !collection->type) return;
  // Uses find, not getFramesCollections, so that removing from an unknown type does not create a
  // list for it.
  auto found = frameCollections.find(*collection->type);
  if (found == frameCollections.end()) return;
  auto& list = found->second;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == collection; }),
             list.end());
}

Ref<FlxFrame> FlxGraphic::getEmptyFrame(const Ref<FlxPoint>& size) {
  auto frame = make<FlxFrame>(Ref<FlxGraphic>(this));
  frame->type = FlxFrameType::EMPTY;
  frame->set_frame(FlxRect::get(0, 0, 0, 0));
  frame->sourceSize->set(size ? size->get_x() : 0, size ? size->get_y() : 0);
  // The point may go back to its pool here, so its coordinates are read first.
  if (size) size->putWeak();
  return frame;
}

Ref<platform::BitmapData> FlxGraphic::getBitmapFromSystem() const {
  Ref<platform::BitmapData> fresh;
  // The class takes precedence over the asset key. With neither, the result is null and undump
  // leaves the current bitmap in place.
  if (assetsClass) fresh = instantiate(assetsClass);
  else if (!assetsKey.empty()) fresh = loadAsset(assetsKey);
  return getBitmap(fresh, unique);
}

void FlxGraphic::destroy() {
  Ref<FlxGraphic> keep(this);  // the registry's collections may hold the last references
  FlxDestroyUtil::dispose(bitmap_);  // `bitmap` keeps the disposed bitmap; it reads 0 × 0
  shader = nullptr;
  key.clear();
  hasKey = false;
  assetsKey.clear();
  assetsClass = nullptr;
  _imageFrame = nullptr;
  // The collections stay valid for whoever holds them; only the registry goes.
  auto registry = std::move(frameCollections);
  // The collections now live in the local `registry` and are let go at the end of the function,
  // after isDestroyed is set. `keep` was declared first and so is released last, which keeps this
  // object valid throughout.
  frameCollections.clear();
  frameCollectionTypes.clear();
  isDestroyed = true;
}

void FlxGraphic::undump() {
  set_bitmap(getBitmapFromSystem());
  // Cleared even when the reload produced no bitmap, so onContext will not try again by itself.
  isDumped = false;
}

void FlxGraphic::onContext() {
  if (isDumped) undump();
}

void FlxGraphic::onAssetsReload() {
  if (get_canBeDumped()) undump();
}

BT_REFLECT(FlxGraphic, "engine.graphics.FlxGraphic") {
  c.scriptable();
  c.staticField("defaultPersist", &FlxGraphic::defaultPersist);
  // A null key in script corresponds to hasKey being false. Assigning changes these two fields
  // only; the cache is not told of the new key.
  c.property(
      "key", [](FlxGraphic& g) { return g.hasKey ? Dynamic(g.key) : Dynamic(); },
      [](FlxGraphic& g, Dynamic v) {
        g.hasKey = !v.isNull();
        g.key = g.hasKey ? v.toString() : std::string();
      });
  c.property("bitmap", &FlxGraphic::get_bitmap, &FlxGraphic::set_bitmap, &FlxGraphic::bitmap_);
  c.field("shader", &FlxGraphic::shader);
  c.field("width", &FlxGraphic::width);
  c.field("height", &FlxGraphic::height);
  c.field("assetsKey", &FlxGraphic::assetsKey);
  c.field("persist", &FlxGraphic::persist);
  c.property("destroyOnNoUse", &FlxGraphic::get_destroyOnNoUse, &FlxGraphic::set_destroyOnNoUse);
  c.field("isDumped", &FlxGraphic::isDumped);
  c.property("isLoaded", &FlxGraphic::get_isLoaded);
  c.property("canBeDumped", &FlxGraphic::get_canBeDumped);
  c.property("useCount", &FlxGraphic::get_useCount, &FlxGraphic::set_useCount);
  c.property("imageFrame", &FlxGraphic::get_imageFrame);
  c.property("atlasFrames", &FlxGraphic::get_atlasFrames);
  c.field("unique", &FlxGraphic::unique);
  c.method("destroy", &FlxGraphic::destroy);
  c.method("dump", &FlxGraphic::dump);
  c.method("undump", &FlxGraphic::undump);
  c.method("onContext", &FlxGraphic::onContext);
  c.method("onAssetsReload", &FlxGraphic::onAssetsReload);
  c.method("getEmptyFrame", &FlxGraphic::getEmptyFrame);
}
