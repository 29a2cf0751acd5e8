#pragma once
// The graphic cache (`FlxG.bitmap`): graphics by key, unique keys, and the
// clearing rules at state switches and game resets.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/FlxGraphic.h"
#include "runtime/ReflectDecl.h"

class FlxFrame;
class FlxPoint;
class FlxRect;

class BitmapFrontEnd : public Object {
  BT_CLASS(BitmapFrontEnd, Object)
  std::unordered_map<std::string, Ref<FlxGraphic>> _cache;

 public:
  BitmapFrontEnd();
  // The cache owns its graphics: going away destroys them, which also lets
  // go of the frame collections they keep (graphic and collection hold
  // each other until then).
  ~BitmapFrontEnd() override;

  Ref<FlxFrame> _whitePixel;  // the frame behind whitePixel
  int32_t _lastUniqueKeyIndex = 0;

  Ref<FlxGraphic> get(const std::string* key) const;
  Ref<FlxGraphic> get(const std::string& key) const { return get(&key); }
  bool checkCache(const std::string* key) const { return get(key) != nullptr; }
  bool checkCache(const std::string& key) const { return get(&key) != nullptr; }
  Ref<FlxGraphic> addGraphic(const Ref<FlxGraphic>& graphic);
  // The key of the first cached graphic holding this very bitmap; false when none.
  bool findKeyForBitmap(const platform::BitmapData* bitmap, std::string& key) const;
  std::string getKeyForClass(const Class* cls) const;
  std::string generateKey(const std::string* systemKey, const std::string* userKey, bool unique = false);
  std::string getUniqueKey(const std::string* baseKey = nullptr);
  std::string getKeyWithSpacesAndBorders(const std::string& baseKey, const FlxPoint* frameSize = nullptr,
                                         const FlxPoint* frameSpacing = nullptr,
                                         const FlxPoint* frameBorder = nullptr,
                                         const FlxRect* region = nullptr) const;

  // Source: a graphic, a bitmap, or an asset id.
  Ref<FlxGraphic> add(const Ref<FlxGraphic>& graphic, bool unique = false, const std::string* key = nullptr);
  Ref<FlxGraphic> add(const Ref<platform::BitmapData>& bitmap, bool unique = false,
                      const std::string* key = nullptr);
  Ref<FlxGraphic> add(const std::string& assetId, bool unique = false, const std::string* key = nullptr);
  Ref<FlxGraphic> create(int32_t width, int32_t height, uint32_t color, bool unique = false,
                         const std::string* key = nullptr);

  void removeKey(const std::string* key);
  void remove(const Ref<FlxGraphic>& graphic);
  void removeByKey(const std::string* key);
  void removeIfNoUse(const Ref<FlxGraphic>& graphic);
  void clearCache();
  void clearUnused();
  void reset();

  void dumpCache();
  void undumpCache();
  void onContext();
  void onAssetsReload();

  // The whole-image frame of a persistent 10 × 10 opaque white graphic;
  // made again when that graphic has been destroyed (by `reset`).
  Ref<FlxFrame> get_whitePixel();
  int32_t get_maxTextureSize() const;

  // The keys of the cache now (a copy: removing entries while walking it is safe).
  std::vector<std::string> keySnapshot() const;
};
