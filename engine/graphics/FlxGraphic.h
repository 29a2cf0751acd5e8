#pragma once
// A cached graphic: a platform bitmap under a cache key, with the lifetime
// flags the graphic cache reads (persistence, use count, destroy-on-no-use)
// and the asset it came from.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/FlxBasic.h"
#include "platform/BitmapData.h"
#include "runtime/ReflectDecl.h"

class FlxGraphic : public Object, public IFlxDestroyable {
  BT_CLASS(FlxGraphic, Object)

 public:
  // `persist` of graphics created without an explicit flag.
  static bool defaultPersist;
  // Reads the image asset with this id; null when there is none. The asset
  // libraries install it; without one no asset id names an image.
  static std::function<Ref<platform::BitmapData>(const std::string& id)> assetLoader;

  // Factories (they consult and fill `FlxG.bitmap`).
  static Ref<FlxGraphic> fromAssetKey(const std::string& source, bool unique = false,
                                      const std::string* key = nullptr, bool cache = true);
  static Ref<FlxGraphic> fromBitmapData(const Ref<platform::BitmapData>& source, bool unique = false,
                                        const std::string* key = nullptr, bool cache = true);
  static Ref<FlxGraphic> fromGraphic(const Ref<FlxGraphic>& source, bool unique = false,
                                     const std::string* key = nullptr);
  static Ref<FlxGraphic> fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique = false,
                                       const std::string* key = nullptr);

  // `key` null is kept as `hasKey` false.
  FlxGraphic(const std::string* key, Ref<platform::BitmapData> bitmap, const bool* persist = nullptr);

  std::string key;
  bool hasKey = false;
  Ref<platform::BitmapData> bitmap;
  bool persist = false;
  bool unique = false;
  bool isDumped = false;
  bool isDestroyed = false;
  std::string assetsKey;
  const Class* assetsClass = nullptr;

  int32_t get_useCount() const { return useCount_; }
  int32_t set_useCount(int32_t value);
  bool get_destroyOnNoUse() const { return destroyOnNoUse_; }
  bool set_destroyOnNoUse(bool value);
  bool get_canBeDumped() const { return !assetsKey.empty() || assetsClass != nullptr; }
  int32_t width() const { return bitmap ? bitmap->width() : 0; }
  int32_t height() const { return bitmap ? bitmap->height() : 0; }

  void destroy() override;
  void dump() {}
  void undump();
  void onContext();
  void onAssetsReload();

 private:
  int32_t useCount_ = 0;
  bool destroyOnNoUse_ = true;
};
