#pragma once
// A sprite that shows where a value lies within a range as a partly filled
// bar: an empty graphic with the visible part of a filled graphic over it,
// cut along one of eight fill directions in `numDivisions` whole steps.
//
// Render paths (fixed at start-up):
// - blitting: the bar owns its empty and filled bitmaps and composes them
//   into its own unique graphic whenever the value, the range or a graphic
//   changes; every composition starts from the empty graphic, so a fill
//   that became shorter never leaves old pixels behind.
// - tiles: the empty graphic is the sprite's frame collection, the filled
//   one `frontFrames`; coloured and gradient graphics are shared through the
//   graphic cache under keys built from their parameters. The bar holds a
//   use of the filled graphic exactly like a sprite holds its own, so a
//   graphic that no bar (or sprite) uses any more leaves the cache when it
//   is replaced or when its last holder is destroyed.
//
// Values: the setter keeps `value` within [`min`, `max`] and refuses NaN; a
// value written plainly by name past the setter is read as the nearer bound.
// `percent` is the share of the range in whole percent points, and setting
// a percent sets `min` + percent × `pct`, so the two convert both ways. A
// range that cannot be divided by (0, or not finite) shows an empty bar.
//
// Following a parent: `parentVariable` is a field name or a dotted path read
// by name on every update. A path that cannot be walked, or a value that is
// neither a number nor null, is reported once and the bar stops following
// the parent; the game goes on.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/ui/FlxBarFillDirection.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Dynamic.h"

class FlxImageFrame;

class FlxBar : public FlxSprite {
  BT_CLASS(FlxBar, FlxSprite)

 public:
  using Callback = std::function<void()>;

  static constexpr uint32_t DEFAULT_BORDER_COLOR = 0xFFFFFFFFu;

  FlxBar(double x = 0, double y = 0, std::optional<FlxBarFillDirection> direction = std::nullopt,
         int32_t width = 100, int32_t height = 10, const Dynamic& parent = Dynamic(),
         const std::string& variable = "", double min = 0, double max = 100, bool showBorder = false);
  ~FlxBar() override;

  bool fixedPosition = true;
  double pxPerPercent = 0;
  Ref<FlxPoint> positionOffset;
  bool killOnEmpty = false;
  double min = 0;
  double max = 100;
  double range = 100;
  double pct = 1;
  Callback emptyCallback;
  Callback filledCallback;
  std::optional<std::string> parentVariable;
  int32_t barWidth = 100;
  int32_t barHeight = 10;
  bool _fillHorizontal = true;
  Ref<FlxFrame> _frontFrame;
  Ref<FlxRect> _filledFlxRect;
  Ref<platform::BitmapData> _emptyBar;
  platform::Rectangle _emptyBarRect;
  Ref<platform::BitmapData> _filledBar;
  platform::Point _zeroOffset;
  platform::Rectangle _filledBarRect;
  platform::Point _filledBarPoint;
  int32_t _maxPercent = 100;

  // --- value, range and tracking
  void setRange(double min, double max);
  double get_value() const { return value_; }
  double set_value(double newValue);
  double get_percent() const;
  double set_percent(double newPercent);
  int32_t get_numDivisions() const { return numDivisions_; }
  int32_t set_numDivisions(int32_t count);
  FlxBarFillDirection get_fillDirection() const { return fillDirection_; }
  FlxBarFillDirection set_fillDirection(FlxBarFillDirection direction);
  void setCallbacks(Callback onEmpty, Callback onFilled, bool killOnEmpty = false);
  void setParent(const Dynamic& parent, const std::string& variable, bool track = false, int32_t offsetX = 0,
                 int32_t offsetY = 0);
  void trackParent(int32_t offsetX, int32_t offsetY);
  void stopTrackingParent(int32_t posX, int32_t posY);
  void updateValueFromParent();
  // The followed object (null when none, or once it is gone).
  Dynamic get_parent() const;
  // Stores the followed object without reading from it.
  void set_parent(const Dynamic& parent);

  // --- graphics (each returns the bar)
  FlxBar* createFilledBar(uint32_t empty, uint32_t fill, bool showBorder = false,
                          uint32_t border = DEFAULT_BORDER_COLOR);
  FlxBar* createColoredEmptyBar(uint32_t empty, bool showBorder = false, uint32_t border = DEFAULT_BORDER_COLOR);
  FlxBar* createColoredFilledBar(uint32_t fill, bool showBorder = false, uint32_t border = DEFAULT_BORDER_COLOR);
  FlxBar* createGradientBar(const std::vector<uint32_t>& empty, const std::vector<uint32_t>& fill,
                            int32_t chunkSize = 1, int32_t rotation = 180, bool showBorder = false,
                            uint32_t border = DEFAULT_BORDER_COLOR);
  FlxBar* createGradientEmptyBar(const std::vector<uint32_t>& colors, int32_t chunkSize = 1, int32_t rotation = 180,
                                 bool showBorder = false, uint32_t border = DEFAULT_BORDER_COLOR);
  FlxBar* createGradientFilledBar(const std::vector<uint32_t>& colors, int32_t chunkSize = 1,
                                  int32_t rotation = 180, bool showBorder = false,
                                  uint32_t border = DEFAULT_BORDER_COLOR);
  FlxBar* createImageBar(const FlxGraphicSource& empty = {}, const FlxGraphicSource& fill = {},
                         uint32_t emptyBackground = 0xFF000000u, uint32_t fillBackground = 0xFF00FF00u);
  FlxBar* createImageEmptyBar(const FlxGraphicSource& image = {}, uint32_t background = 0xFF000000u);
  FlxBar* createImageFilledBar(const FlxGraphicSource& image = {}, uint32_t background = 0xFF00FF00u);

  Ref<FlxImageFrame> get_frontFrames() const;
  Ref<FlxImageFrame> set_frontFrames(Ref<FlxImageFrame> value);
  Ref<FlxImageFrame> get_backFrames() const;
  Ref<FlxImageFrame> set_backFrames(Ref<FlxImageFrame> value);

  // --- redrawing
  void updateBar();
  void updateEmptyBar();
  void updateFilledBar();

  // The cache keys of the shared tile-path graphics.
  static std::string colorText(uint32_t color);
  static std::string coloredKey(bool filled, int32_t width, int32_t height, uint32_t color, bool showBorder,
                                uint32_t border);
  static std::string gradientKey(int32_t width, int32_t height, const std::vector<uint32_t>& colors,
                                 int32_t chunkSize, int32_t rotation, bool showBorder, uint32_t border);

  // --- overrides
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  Ref<platform::BitmapData> set_pixels(Ref<platform::BitmapData> pixels) override;
  std::string toString() const override;

 private:
  // What reading the parent's field gave.
  enum class ParentRead { Number, Null, Unusable };
  ParentRead readParentField(double& out) const;
  // Reports why and lets go of the parent.
  void stopFollowing(const std::string& why);
  // The share of the range the value stands at, within [0, 1]; 0 when
  // the range cannot be divided by.
  double fraction() const;
  // Where the visible part of the filled graphic lies for the current value
  // (`_filledBarRect` and `_filledBarPoint`); true when it has an area.
  bool placeFill();
  // The blit path's picture: the empty graphic, then the visible fill.
  void composeBlit();
  // Once per change of value: the blit picture or the tile clip.
  void redraw();
  // A graphic from the cache under `key`, painted and added on a miss.
  Ref<FlxGraphic> sharedGraphic(const std::string& key, const std::function<Ref<platform::BitmapData>()>& paint);
  // Installs a newly painted side (`filled` selects the side).
  void installSide(bool filled, const std::string& key, const std::function<Ref<platform::BitmapData>()>& paint);
  // A private copy of an image source's pixels (blit path); null when the
  // source gives none. A cache entry made only for the copy is dropped.
  static Ref<platform::BitmapData> copyOfImage(const FlxGraphicSource& image);
  // The tile path's graphic of an image source: a graphic or asset through
  // the cache, a bitmap through the graphic already made of it or else as
  // a cached copy, so the caller's bitmap is never disposed of with the
  // bar. Null when the source gives nothing.
  static Ref<FlxGraphic> tileGraphic(const FlxGraphicSource& image);
  // An image side: shared through the cache on the tile path, a private
  // copy when blitting; a plain bar of the background colour without one.
  void installImage(bool filled, const FlxGraphicSource& image, uint32_t background);
  // The bar's own bitmap exists and has the bar's size (blit path).
  void ensureCanvas();
  // Lets go of the filled graphic's use.
  void releaseFront();

  Weak<Object> parentObject_;
  Dynamic parentValue_;  // a parent that is not an object (a record)
  bool hasParent_ = false;
  bool fillVisible_ = false;
  bool destroyed_ = false;

 private:
  // Storage behind the accessors: every write from outside goes through the setter.
  double value_ = 0;
  int32_t numDivisions_ = 100;
  Ref<FlxImageFrame> frontFrames_;
  FlxBarFillDirection fillDirection_ = FlxBarFillDirection::LEFT_TO_RIGHT;
};
