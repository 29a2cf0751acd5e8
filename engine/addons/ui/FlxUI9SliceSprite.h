#pragma once
// A widget sprite whose picture is one source image drawn at any size by
// nine-slice scaling: four slice values (x1, y1, x2, y2) cut the image into a
// 3 × 3 grid; at the target size the corners are copied at their own size,
// the top and bottom edges stretch (or repeat) horizontally, the left and
// right edges vertically, the middle both ways.
//
// Three caches are shared by every nine-slice sprite of the process:
// - `FlxG.bitmap` holds each finished canvas under its graphic key
//   (image, slices, size, tile mode, smoothing); sprites that reach the same
//   key share one graphic. Canvases are never persistent: the graphic leaves
//   the cache when its last sprite lets go of it.
// - `sectionCache` holds the cut, unscaled sections of an image by section
//   key, so painting a skin at another size does not cut it again.
// - `cacheCounter` counts, per paint id, the sprites holding that id and the
//   section keys it brought in; when the last holder lets go, they leave.
//
// A bitmap given without an id has no name to share by: its sprite paints
// its own canvas under a unique key and cuts its sections uncached, so two
// different nameless bitmaps never show each other's pixels.
//
// Sizes are checked before anything is allocated: NaN or a side beyond the
// texture limit is refused with a diagnostic and the sprite stays as it was.
//
// Painting reuses static scratch objects and is not re-entrant (main thread
// only). Unsmoothed pieces are written straight into the canvas (nearest
// sampling, the same pixels a scaled draw gives); smoothed ones are scaled
// on the GPU first.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/addons/ui/FlxUISprite.h"
#include "engine/math/FlxRect.h"
#include "platform/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

// The optional arguments of a nine-slice sprite, with their defaults.
struct FlxUI9SliceSpriteOptions {
  std::optional<std::vector<int32_t>> slice9;  // none or empty: 4, 4, 7, 7 (set by `resize`)
  int32_t tile = 0;  // TILE_NONE
  bool smooth = false;
  std::string id;
  double ratio = -1;
  Ref<FlxPoint> resizePoint;
  int32_t resizeAxis = FlxUISprite::RESIZE_RATIO_Y;
  bool defer = false;
  uint32_t color = 0xFFFFFFFF;
};

class FlxUI9SliceSprite : public FlxUISprite {
  BT_CLASS(FlxUI9SliceSprite, FlxUISprite)

 public:
  static constexpr int32_t TILE_NONE = 0x00;
  static constexpr int32_t TILE_V = 0x01;
  static constexpr int32_t TILE_H = 0x10;
  static constexpr int32_t TILE_BOTH = 0x11;

  // Paint id → how many sprites hold it and which sections it brought in.
  struct CounterEntry {
    int32_t useCount = 0;
    std::optional<std::vector<std::string>> subKeys;
  };

  static int32_t bitmapsCreated;
  static bool useSectionCache;
  static std::optional<std::unordered_map<std::string, Ref<platform::BitmapData>>> sectionCache;
  static std::optional<std::unordered_map<std::string, CounterEntry>> cacheCounter;
  static platform::Point _staticPoint;
  static platform::Rectangle _staticRect;
  static platform::Rectangle _staticRect2;
  static const platform::Point _staticPointZero;
  static platform::Matrix _staticMatrix;
  static Ref<FlxRect> _staticFlxRect;
  static Ref<FlxRect> _staticFlxRect2;
  // The nine section rectangles by name; made by the first `paintScale9`.
  static std::optional<std::map<std::string, Ref<FlxRect>>> _staticRects;

  using Options = FlxUI9SliceSpriteOptions;

  // A sprite at (x, y) showing `graphic` (null: `FlxUIAssets.IMG_CHROME`)
  // painted at the size of `rect` (only its width and height are read).
  FlxUI9SliceSprite(double x, double y, const FlxGraphicSource& graphic, const platform::Rectangle& rect,
                    const Options& options = {});
  ~FlxUI9SliceSprite() override;

  Ref<platform::BitmapData> _bmpCanvas;  // never assigned
  std::string paintScale9_id;
  std::optional<std::vector<int32_t>> _slice9;
  int32_t _tile = TILE_NONE;
  bool _smooth = false;
  std::string _asset_id;
  Ref<platform::BitmapData> _raw_pixels;

  void resize(double w, double h) override;
  void destroy() override;

  // Releases one use of a paint id; the last one takes its sections out of
  // `sectionCache`.
  void noLongerUsingCachedID(const std::string& id);
  void purgeSections(const std::string& id);

  // Paints the image nine-sliced into `canvas` at `rect`'s size; returns the
  // paint id ("" when `slice9` is null, nothing painted).
  static std::string paintScale9(platform::BitmapData& canvas, const std::string& assetId,
                                 const std::vector<int32_t>* slice9, FlxRect& rect, int32_t tile = TILE_NONE,
                                 bool smooth = false, platform::BitmapData* raw = nullptr);
  static void paintCompoundBitmap(platform::BitmapData& canvas, const std::string& assetId,
                                  const std::map<std::string, Ref<FlxRect>>& rects, FlxRect& rect,
                                  int32_t tile = TILE_NONE, bool smooth = false, platform::BitmapData* raw = nullptr);
  static void paintBitmapSection(platform::BitmapData& canvas, const std::string& assetId, FlxRect& source,
                                 FlxRect& dest, platform::BitmapData* image = nullptr, int32_t tile = TILE_NONE,
                                 bool smooth = false, platform::BitmapData* raw = nullptr);
  // Fills `rect` of the canvas with `source`, stretched or repeated per
  // axis; what lay there is replaced, transparent pixels included.
  static void bitmapFillRect(platform::BitmapData& canvas, const platform::Rectangle& rect,
                             platform::BitmapData& source, int32_t tile = TILE_NONE, bool smooth = false);
  static std::string makePaintScale9Id(const std::string& assetId, const std::vector<int32_t>& slice9,
                                       const FlxRect& rect);
  static std::optional<platform::Rectangle> getRectFromString(const std::string& text);
  static std::optional<std::vector<int32_t>> getRectIntsFromString(const std::string& text);

  // The graphic key of a canvas: image, slices, size, tile mode, smoothing.
  static std::string graphicKey(const std::string& assetId, const std::vector<int32_t>& slice9, int32_t width,
                                int32_t height, int32_t tile, bool smooth);
  // The section key of a source rectangle (already truncated).
  static std::string sectionKey(const std::string& assetId, const FlxRect& source);
  // Drops every cached section and counter entry (for a clean start).
  static void resetCaches();

 private:
  // The source image: the raw bitmap, else the image of the asset id.
  static Ref<platform::BitmapData> sourceImage(const std::string& assetId, platform::BitmapData* raw);
  // A bitmap given without a name: nothing of it is shared.
  bool anonymous() const { return _raw_pixels && _asset_id.empty(); }
};
