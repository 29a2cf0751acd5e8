#include "engine/graphics/FlxGraphic.h"

#include "engine/FlxG.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

bool FlxGraphic::defaultPersist = false;
std::function<Ref<platform::BitmapData>(const std::string&)> FlxGraphic::assetLoader;

FlxGraphic::FlxGraphic(const std::string* k, Ref<platform::BitmapData> b, const bool* p)
    : bitmap(std::move(b)), persist(p ? *p : defaultPersist) {
  if (k) {
    key = *k;
    hasKey = true;
  }
}

namespace {
Ref<platform::BitmapData> loadAsset(const std::string& id) {
  return FlxGraphic::assetLoader ? FlxGraphic::assetLoader(id) : Ref<platform::BitmapData>();
}
}  // namespace

Ref<FlxGraphic> FlxGraphic::fromAssetKey(const std::string& source, bool unique, const std::string* key,
                                         bool cache) {
  if (!cache || !FlxG::bitmap) {
    Ref<platform::BitmapData> bmp = loadAsset(source);
    if (!bmp) return nullptr;
    auto g = make<FlxGraphic>(key, unique ? bmp->clone() : bmp);
    g->unique = unique;
    g->assetsKey = source;
    return g;
  }
  std::string k = FlxG::bitmap->generateKey(&source, key, unique);
  if (Ref<FlxGraphic> cached = FlxG::bitmap->get(k)) return cached;
  Ref<platform::BitmapData> bmp = loadAsset(source);
  if (!bmp) return nullptr;
  auto g = make<FlxGraphic>(&k, unique ? bmp->clone() : bmp);
  g->unique = unique;
  g->assetsKey = source;
  FlxG::bitmap->addGraphic(g);
  return g;
}

Ref<FlxGraphic> FlxGraphic::fromBitmapData(const Ref<platform::BitmapData>& source, bool unique,
                                           const std::string* key, bool cache) {
  if (!source) return nullptr;
  if (!cache || !FlxG::bitmap) {
    auto g = make<FlxGraphic>(key, unique ? source->clone() : source);
    g->unique = unique;
    return g;
  }
  std::string found;
  bool hasFound = FlxG::bitmap->findKeyForBitmap(source.get(), found);
  std::string k = FlxG::bitmap->generateKey(hasFound ? &found : nullptr, key, unique);
  if (Ref<FlxGraphic> cached = FlxG::bitmap->get(k)) return cached;
  auto g = make<FlxGraphic>(&k, unique ? source->clone() : source);
  g->unique = unique;
  if (hasFound) {
    if (Ref<FlxGraphic> first = FlxG::bitmap->get(found)) {
      g->assetsKey = first->assetsKey;
      g->assetsClass = first->assetsClass;
    }
  }
  FlxG::bitmap->addGraphic(g);
  return g;
}

Ref<FlxGraphic> FlxGraphic::fromGraphic(const Ref<FlxGraphic>& source, bool unique, const std::string* key) {
  if (!source || !unique || !FlxG::bitmap) return source;
  std::string k = FlxG::bitmap->generateKey(source->hasKey ? &source->key : nullptr, key, true);
  auto g = make<FlxGraphic>(&k, source->bitmap ? source->bitmap->clone() : nullptr);
  g->unique = true;
  g->assetsKey = source->assetsKey;
  g->assetsClass = source->assetsClass;
  FlxG::bitmap->addGraphic(g);
  return g;
}

Ref<FlxGraphic> FlxGraphic::fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique,
                                          const std::string* key) {
  std::string systemKey = std::to_string(width) + "x" + std::to_string(height) + ":" +
                          std::to_string(static_cast<int32_t>(color));
  std::string k = FlxG::bitmap ? FlxG::bitmap->generateKey(&systemKey, key, unique) : systemKey;
  if (FlxG::bitmap) {
    if (Ref<FlxGraphic> cached = FlxG::bitmap->get(k)) return cached;
  }
  if (!platform::BitmapData::sizeAllowed(width, height)) {
    BT_TRACE("graphic size " + std::to_string(width) + "x" + std::to_string(height) + " is not allowed");
    return nullptr;
  }
  auto g = make<FlxGraphic>(&k, platform::BitmapData::create(width, height, true, color));
  g->unique = unique;
  if (FlxG::bitmap) FlxG::bitmap->addGraphic(g);
  return g;
}

int32_t FlxGraphic::set_useCount(int32_t value) {
  if (value <= 0 && destroyOnNoUse_ && !persist && FlxG::bitmap) {
    Ref<FlxGraphic> self(this);
    FlxG::bitmap->remove(self);
  }
  return useCount_ = value;
}

bool FlxGraphic::set_destroyOnNoUse(bool value) {
  if (value && useCount_ <= 0 && !persist && FlxG::bitmap) {
    Ref<FlxGraphic> self(this);
    FlxG::bitmap->remove(self);
  }
  return destroyOnNoUse_ = value;
}

void FlxGraphic::destroy() {
  if (bitmap) bitmap->dispose();
  bitmap = nullptr;
  key.clear();
  hasKey = false;
  assetsKey.clear();
  assetsClass = nullptr;
  isDestroyed = true;
}

void FlxGraphic::undump() {
  Ref<platform::BitmapData> fresh;
  if (!assetsKey.empty()) fresh = loadAsset(assetsKey);
  if (fresh) bitmap = unique ? fresh->clone() : fresh;
  isDumped = false;
}

void FlxGraphic::onContext() {
  if (isDumped) undump();
}

void FlxGraphic::onAssetsReload() {
  if (!get_canBeDumped()) return;
  undump();
}

BT_REFLECT(FlxGraphic, "engine.graphics.FlxGraphic") {
  c.staticField("defaultPersist", &FlxGraphic::defaultPersist);
  c.field("key", &FlxGraphic::key);
  c.field("bitmap", &FlxGraphic::bitmap);
  c.field("persist", &FlxGraphic::persist);
  c.field("unique", &FlxGraphic::unique);
  c.field("isDumped", &FlxGraphic::isDumped);
  c.field("assetsKey", &FlxGraphic::assetsKey);
  c.property("useCount", &FlxGraphic::get_useCount, &FlxGraphic::set_useCount);
  c.property("destroyOnNoUse", &FlxGraphic::get_destroyOnNoUse, &FlxGraphic::set_destroyOnNoUse);
  c.property("canBeDumped", &FlxGraphic::get_canBeDumped);
  c.method("destroy", &FlxGraphic::destroy);
  c.method("dump", &FlxGraphic::dump);
  c.method("undump", &FlxGraphic::undump);
}
