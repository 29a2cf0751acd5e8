#pragma once
// A cached graphic: a platform bitmap under a cache key, where it came from
// (asset id or bitmap class, so it can be read again), how many holders use
// it, whether it outlives them, and every frame collection cut from it,
// grouped by collection type.
//
// Cache first: every static constructor that caches forms its key, looks it
// up in `FlxG.bitmap`, and loads or copies pixels only on a miss; the new
// graphic is registered before it is returned.
//
// Lifetime: `destroy` disposes the bitmap (the graphic then reads as not
// loaded) and forgets its collections without destroying them. Holders keep
// a destroyed graphic alive as memory, never as pixels: nothing reads a
// disposed bitmap, and a destroyed graphic makes no new frames.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/util/FlxDestroyUtil.h"
#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "platform/BitmapData.h"
#include "runtime/ReflectDecl.h"

class FlxFrame;
class FlxImageFrame;
class FlxPoint;
class Class;

class FlxGraphic : public Object, public IFlxDestroyable {
  BT_CLASS(FlxGraphic, Object)

 public:
  // `persist` of graphics created without an explicit flag.
  static bool defaultPersist;
  // Reads the image asset with this id; null when there is none. Tests
  // install one; without it the asset libraries are read (FlxAssets).
  static std::function<Ref<platform::BitmapData>(const std::string& id)> assetLoader;

  // --- static constructors (they consult and fill `FlxG.bitmap`)
  static Ref<FlxGraphic> fromAssetKey(const std::string& source, bool unique = false,
                                      const std::string* key = nullptr, bool cache = true);
  static Ref<FlxGraphic> fromBitmapData(const Ref<platform::BitmapData>& source, bool unique = false,
                                        const std::string* key = nullptr, bool cache = true);
  // A bitmap class: a registered class whose instances, made with no
  // arguments, are bitmaps.
  static Ref<FlxGraphic> fromClass(const Class* source, bool unique = false, const std::string* key = nullptr,
                                   bool cache = true);
  // A graphic holding the pixels of that frame alone.
  static Ref<FlxGraphic> fromFrame(const Ref<FlxFrame>& source, bool unique = false,
                                   const std::string* key = nullptr, bool cache = true);
  static Ref<FlxGraphic> fromFrames(const Ref<FlxFramesCollection>& source, bool unique = false,
                                    const std::string* key = nullptr);
  static Ref<FlxGraphic> fromGraphic(const Ref<FlxGraphic>& source, bool unique = false,
                                     const std::string* key = nullptr);
  static Ref<FlxGraphic> fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique = false,
                                       const std::string* key = nullptr);
  // A new graphic (no lookup); cached under `key` when `cache`.
  static Ref<FlxGraphic> createGraphic(const Ref<platform::BitmapData>& bitmap, const std::string* key,
                                       bool unique = false, bool cache = true);
  // The bitmap itself, or its copy when unique.
  static Ref<platform::BitmapData> getBitmap(const Ref<platform::BitmapData>& bitmap, bool unique);

  // `key` null is kept as `hasKey` false.
  FlxGraphic(const std::string* key, Ref<platform::BitmapData> bitmap, const bool* persist = nullptr);
  ~FlxGraphic() override;

  std::string key;
  bool hasKey = false;
  const Ref<platform::BitmapData>& get_bitmap() const { return bitmap_; }
  int32_t width = 0;  // copied from the bitmap by set_bitmap
  int32_t height = 0;
  std::string assetsKey;  // empty: not from an asset
  // The shader its quads are drawn with when a sprite names none.
  Ref<FlxGraphicsShader> shader;
  const Class* assetsClass = nullptr;
  bool persist = false;
  bool isDumped = false;
  bool unique = false;
  bool isDestroyed = false;
  // Every registered frame collection by type (cleared by destroy).
  std::map<FlxFrameCollectionType, std::vector<Ref<FlxFramesCollection>>> frameCollections;
  std::vector<FlxFrameCollectionType> frameCollectionTypes;  // reachable by name; nothing adds to it

  Ref<platform::BitmapData> set_bitmap(const Ref<platform::BitmapData>& value);
  // The bitmap is present, not disposed and not empty.
  bool get_isLoaded() const;
  bool get_canBeDumped() const { return !assetsKey.empty() || assetsClass != nullptr; }
  int32_t get_useCount() const { return _useCount; }
  int32_t set_useCount(int32_t value);
  bool get_destroyOnNoUse() const { return _destroyOnNoUse; }
  bool set_destroyOnNoUse(bool value);
  // The collection of the whole bitmap, made on first read; null once destroyed.
  Ref<FlxImageFrame> get_imageFrame();
  // The first atlas collection registered with no border.
  Ref<FlxFramesCollection> get_atlasFrames();

  // The list registered for a type (created empty on first request). A
  // destroyed graphic answers with an empty list that keeps nothing.
  // Destroying a collection takes it out of this list: walk a copy to
  // destroy collections.
  std::vector<Ref<FlxFramesCollection>>& getFramesCollections(const FlxFrameCollectionType& type);
  // Appends a typed collection to its type's list (none once destroyed).
  void addFrameCollection(const Ref<FlxFramesCollection>& collection);
  // Takes a collection out of the registry (a destroyed collection leaves it).
  void removeFrameCollection(const FlxFramesCollection* collection);
  // A new empty frame of `size` (a weak size goes back to the pool); in no collection.
  Ref<FlxFrame> getEmptyFrame(const Ref<FlxPoint>& size);

  // The bitmap read again from its source (copied when unique); null when it cannot be.
  Ref<platform::BitmapData> getBitmapFromSystem() const;
  void destroy() override;
  // The bitmap stays in memory here: nothing is released.
  void dump() {}
  void undump();
  void onContext();
  void onAssetsReload();

 private:
  int32_t _useCount = 0;
  bool _destroyOnNoUse = true;
  Ref<FlxImageFrame> _imageFrame;
  std::vector<Ref<FlxFramesCollection>> noCollections_;  // the answer of a destroyed graphic

 private:
  // Written by set_bitmap, which also copies its size (and keeps the bitmap
  // on null), by the class's own code and by the plain by-name store.
  Ref<platform::BitmapData> bitmap_;
};
