#pragma once
// A sprite that repeats its graphic without end along one or both axes, so
// that a small image fills every camera's view however the camera scrolls
// or the backdrop drifts. Only the drawn position is wrapped into the view
// by whole tile periods; `x` and `y` move like any object's.
//
// Two ways of drawing: directly (each visible tile is one quad of the
// current frame with the sprite's whole transform, one batch per camera), or
// through the blit graphic (`drawBlit`): the tiles are first painted, scaled
// and turned, into one unique cached graphic sized by `blitMode` for the
// largest camera, which is then drawn as often as the view needs. The blit
// graphic is repainted only when the parameters it was painted with change
// (graphic, tile counts, scale, spacing, axes, angle); it shows the first
// frame of an animation and carries no colour: tint and alpha apply when it
// is drawn. It is released from the cache when replaced and when the
// backdrop is destroyed, and painted again when the cache dropped it.
//
// A tile period of zero or less (spacing of at most minus the frame size)
// or a view needing more than `kMaxTiles` tiles draws nothing (told once).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/FlxSprite.h"
#include "engine/util/FlxAxes.h"
#include "runtime/ReflectDecl.h"

class FlxCamera;

// How many tiles the blit graphic holds on each repeated axis. As a value
// read by name it is an "engine.addons.display.BackdropBlitMode" enumeration
// value: AUTO, MAX_TILES_XY(x, y), MAX_TILES(n) or SPLIT(parts).
struct BackdropBlitMode {
  enum class Kind { AUTO, MAX_TILES_XY, MAX_TILES, SPLIT };
  Kind kind = Kind::AUTO;
  int32_t a = 0;  // MAX_TILES_XY: across; MAX_TILES: both; SPLIT: parts
  int32_t b = 0;  // MAX_TILES_XY: down

  static BackdropBlitMode AUTO() { return {}; }
  static BackdropBlitMode MAX_TILES_XY(int32_t x, int32_t y) { return {Kind::MAX_TILES_XY, x, y}; }
  static BackdropBlitMode MAX_TILES(int32_t n) { return {Kind::MAX_TILES, n, 0}; }
  static BackdropBlitMode SPLIT(int32_t parts) { return {Kind::SPLIT, parts, 0}; }
  bool operator==(const BackdropBlitMode&) const = default;

  Dynamic toDynamic() const;
  // False for anything but a value of the enumeration with integer arguments.
  static bool fromDynamic(const Dynamic& d, BackdropBlitMode& out);
};
BT_ENUM(BackdropBlitMode::Kind);

// The parameters the blit graphic was last painted with; read and written
// by name. Tile counts of −1 never match, so the first request paints.
class BackdropBlitParams : public Object {
  BT_CLASS(BackdropBlitParams, Object)

 public:
  std::optional<std::string> graphicKey;
  int32_t tilesX = -1;
  int32_t tilesY = -1;
  double scaleX = 0;
  double scaleY = 0;
  double spacingX = 0;
  double spacingY = 0;
  int32_t repeatAxes = FlxAxes::XY;
  double angle = 0;
};

class FlxBackdrop : public FlxSprite {
  BT_CLASS(FlxBackdrop, FlxSprite)

 public:
  // Most tiles one draw of one camera (or one paint of the blit graphic)
  // makes; beyond it nothing is drawn.
  static constexpr int64_t kMaxTiles = 1 << 18;

  explicit FlxBackdrop(FlxAxes repeatAxes = FlxAxes::XY, int32_t spacingX = 0, int32_t spacingY = 0);
  ~FlxBackdrop() override;
  // A backdrop showing the graphic (when one is given, through the virtual
  // `loadGraphic`).
  static Ref<FlxBackdrop> create(const FlxGraphicSource& graphic = {}, FlxAxes repeatAxes = FlxAxes::XY,
                                 int32_t spacingX = 0, int32_t spacingY = 0);

  FlxAxes repeatAxes = FlxAxes::XY;
  // Gap between neighbouring tiles before scaling; may be negative. Owned,
  // changed through its coordinates.
  Ref<FlxPoint> spacing;
  bool drawBlit = false;
  BackdropBlitMode blitMode;
  Ref<FlxPoint> _blitOffset;
  Ref<FlxGraphic> _blitGraphic;
  Ref<BackdropBlitParams> _prevDrawParams;

  void destroy() override;
  void draw() override;
  bool isOnScreen(FlxCamera* camera = nullptr) override;
  void drawSimple(FlxCamera* camera) override;
  void drawComplex(FlxCamera* camera) override;
  bool isSimpleRenderBlit(FlxCamera* camera = nullptr) override;

  // Paints the blit graphic for the largest camera that shows the backdrop.
  void drawToLargestCamera();
  void regenGraphic(FlxCamera* camera);
  bool matchPrevDrawParams(int32_t tilesX, int32_t tilesY) const;
  void setDrawParams(int32_t tilesX, int32_t tilesY);
  Ref<FlxRect> getFrameScreenBounds(FlxCamera* camera);

  // `value` moved by whole steps into [min, min + step), or (max − step, max].
  static double modMin(double value, double step, double min);
  static double modMax(double value, double step, double max);

 private:
  bool repeatsX() const { return repeatAxes.get_x(); }
  bool repeatsY() const { return repeatAxes.get_y(); }
  // The blit graphic, or null when there is none or the cache dropped it
  // (then the next paint starts afresh).
  FlxGraphic* liveBlitGraphic();
  // Releases the blit graphic from the cache.
  void releaseBlitGraphic();
  // Whether tilesX × tilesY tiles may be drawn; tells once when not.
  bool tileCountAllowed(double tilesX, double tilesY);
  bool _toldTooMany = false;
  // Where the first painted tile starts in the blit graphic (not at its
  // corner when scaled about an inner origin or turned).
  double _blitTileStartX = 0;
  double _blitTileStartY = 0;
};
