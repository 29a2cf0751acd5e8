#pragma once
// A view onto the game world: a rectangle of the game area (x, y, width,
// height in game pixels) showing the world from `scroll`, zoomed about its
// centre. Its picture is a small display tree: `flashSprite` (at the centre
// of the camera rectangle, so `angle` turns about it) holds `_scrollRect`
// (which clips to the rectangle) holding `canvas`, whose graphics receive
// every draw command of the frame.
//
// Drawing (the GPU path): objects queue frames with `drawPixels` and
// `copyPixels`; consecutive requests of one graphic, colour flags, blend,
// smoothing and shader merge into one quad item of the draw stack. The
// frame's passes run: lock (`clearDrawStack`, canvas cleared, background
// `fill`), the objects' drawing, `render` (each item becomes one shader fill
// of quads, one draw call), `drawFX` (flash and fade rectangles). Items are
// recycled through class-wide lists, so a warm frame allocates nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/FlxBasic.h"
#include "engine/math/FlxMatrix.h"
#include "engine/util/FlxAxes.h"
#include "platform/geom/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ReflectDecl.h"

class FlxFrame;
class FlxGraphic;
class FlxPoint;
class FlxRect;
class FlxDrawBaseItem;
class FlxDrawQuadsItem;
class FlxDrawTrianglesItem;
namespace platform {
class BitmapData;
class Graphics;
class BitmapFilter;
class Shader;
class Sprite;
}  // namespace platform

class FlxCamera : public FlxBasic {
  BT_CLASS(FlxCamera, FlxBasic)
 public:
  // Zoom of cameras built (or set) with zoom 0.
  static double defaultZoom;
  // Cameras that objects without a camera list of their own draw to.
  static FlxCameraListRef _defaultCameras;
  // Unused quad items, shared by all cameras (chained through `nextTyped`).
  // Never destroyed, so a camera released during program exit can still
  // give its items back.
  static Ref<FlxDrawBaseItem>& _storageTilesHead();
  // Unused triangle items, likewise.
  static Ref<FlxDrawBaseItem>& _storageTrianglesHead();

  // Size 0 takes the game's size; zoom 0 takes `defaultZoom`.
  explicit FlxCamera(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);
  ~FlxCamera() override;

  // ---- model
  double x = 0;
  double y = 0;
  double scaleX = 0;
  double scaleY = 0;
  double totalScaleX = 0;
  double totalScaleY = 0;
  Ref<FlxPoint> scroll;
  uint32_t bgColor = 0xff000000u;
  bool useBgAlphaBlending = false;
  Ref<platform::Sprite> flashSprite;
  bool pixelPerfectRender = false;
  int32_t width = 0;
  int32_t height = 0;
  double zoom = 1;
  double viewOffsetX = 0;
  double viewOffsetY = 0;
  double viewOffsetWidth = 0;
  double viewOffsetHeight = 0;
  double viewWidth = 0;
  double viewHeight = 0;
  double alpha = 1;
  double angle = 0;
  uint32_t color = 0xffffffffu;
  bool antialiasing = false;
  double initialZoom = 1;
  Ref<FlxPoint> _flashOffset;
  Ref<platform::Sprite> _scrollRect;
  Ref<platform::Sprite> canvas;

  // ---- effects
  uint32_t _fxFlashColor = 0;
  double _fxFlashDuration = 0;
  std::function<void()> _fxFlashComplete;
  double _fxFlashAlpha = 0;
  uint32_t _fxFadeColor = 0;
  double _fxFadeDuration = 0;
  bool _fxFadeIn = false;
  std::function<void()> _fxFadeComplete;
  double _fxFadeAlpha = 0;
  double _fxShakeIntensity = 0;
  double _fxShakeDuration = 0;
  std::function<void()> _fxShakeComplete;
  FlxAxes _fxShakeAxes = FlxAxes::XY;

  // ---- drawing
  FlxMatrix _helperMatrix;
  FlxDrawBaseItem* _currentDrawItem = nullptr;
  FlxDrawBaseItem* _headOfDrawStack = nullptr;
  Ref<FlxDrawQuadsItem> _headTiles;
  Ref<FlxDrawTrianglesItem> _headTriangles;
  // The camera's view rectangle (0, 0, width, height) that meshes are
  // culled against.
  Ref<FlxRect> _bounds;
  // Filters of the display sprite, applied by `update` while
  // `filtersEnabled` is set.
  std::optional<std::vector<Ref<platform::BitmapFilter>>> _filters;
  bool filtersEnabled = true;

  // ---- properties
  double set_x(double value);
  double set_y(double value);
  int32_t set_width(int32_t value);
  int32_t set_height(int32_t value);
  double set_zoom(double value);
  bool set_antialiasing(bool value);
  bool set_visible(bool value) override;
  virtual double set_alpha(double value);
  virtual uint32_t set_color(uint32_t value);
  double set_angle(double value);

  void setPosition(double x = 0, double y = 0);
  void setSize(int32_t width, int32_t height);
  void setScale(double x, double y);
  void onResize();
  void calcOffsetX();
  void calcOffsetY();
  // The visible area in camera-local world units, into `rect` or a pooled one.
  Ref<FlxRect> getViewRect(Ref<FlxRect> rect = nullptr) const;

  // ---- placement of the picture
  void updateFlashOffset();
  void updateFlashSpritePosition();
  virtual void updateScrollRect();
  virtual void updateInternalSpritePositions();

  // ---- frame
  void update(double elapsed) override;
  void destroy() override;

  // ---- drawing (the GPU path)
  FlxDrawQuadsItem* startQuadBatch(FlxGraphic* graphic, bool colored, bool hasColorOffsets = false,
                                   std::optional<platform::BlendMode> blend = std::nullopt, bool smooth = false,
                                   platform::Shader* shader = nullptr);
  // Queues the frame through `matrix` (frame pixels to camera coordinates).
  // A frame without a graphic queues nothing.
  void drawPixels(FlxFrame* frame, platform::BitmapData* pixels, const FlxMatrix& matrix,
                  const platform::ColorTransform* transform = nullptr,
                  std::optional<platform::BlendMode> blend = std::nullopt, bool smoothing = false,
                  platform::Shader* shader = nullptr);
  // The unscaled form: the frame at `destPoint` (plus its trim offset).
  void copyPixels(FlxFrame* frame, platform::BitmapData* pixels, const platform::Rectangle* sourceRect,
                  const platform::Point& destPoint, const platform::ColorTransform* transform = nullptr,
                  std::optional<platform::BlendMode> blend = std::nullopt, bool smoothing = false,
                  platform::Shader* shader = nullptr);
  FlxDrawTrianglesItem* startTrianglesBatch(FlxGraphic* graphic, bool smoothing = false, bool isColored = false,
                                            std::optional<platform::BlendMode> blend = std::nullopt);
  FlxDrawTrianglesItem* getNewDrawTrianglesItem(FlxGraphic* graphic, bool antialiasing = false, bool colored = false,
                                                std::optional<platform::BlendMode> blend = std::nullopt);
  // Queues a textured mesh: x, y pairs moved by `position`, three indices
  // per triangle, one u, v pair and (optionally) one ARGB colour per
  // vertex. A mesh wholly outside the camera is culled; a malformed one is
  // dropped with a trace line.
  void drawTriangles(FlxGraphic* graphic, std::span<const double> vertices, std::span<const int32_t> indices,
                     std::span<const double> uvtData, std::span<const int32_t> colors = {},
                     FlxPoint* position = nullptr, std::optional<platform::BlendMode> blend = std::nullopt,
                     bool repeat = false, bool smoothing = false);
  // Stores the display sprite's filters (applied at the next update).
  void setFilters(std::optional<std::vector<Ref<platform::BitmapFilter>>> filters);
  // Gives `flashSprite` the stored filters while `filtersEnabled` is set,
  // none otherwise.
  void applyFilters();
  // Sends every item of the draw stack to the canvas, first to last.
  virtual void render();
  // Returns every item to the recycling list and empties the stack.
  void clearDrawStack();
  // Covers the visible area (one unit more on every side) with the colour's
  // red, green and blue at opacity `fxAlpha`; 0 draws nothing.
  virtual void fill(uint32_t color, bool blendAlpha = true, double fxAlpha = 1, platform::Graphics* graphics = nullptr);
  // The flash, then the fade, over everything drawn this frame.
  virtual void drawFX();

  // ---- effects
  void flash(uint32_t color = 0xffffffffu, double duration = 1, std::function<void()> onComplete = nullptr,
             bool force = false);
  void fade(uint32_t color = 0xff000000u, double duration = 1, bool fadeIn = false,
            std::function<void()> onComplete = nullptr, bool force = false);
  void shake(double intensity = 0.05, double duration = 0.5, std::function<void()> onComplete = nullptr,
             bool force = true, FlxAxes axes = FlxAxes::XY);
  void stopFX();
  void updateFlash(double elapsed);
  void updateFade(double elapsed);
  void updateShake(double elapsed);
  void completeFade();

 private:
  // The game's scale-mode factors (1 where no scale mode exists).
  static double modeScaleX();
  static double modeScaleY();
  void announceResize();
  // Puts a new batch at the end of the draw stack.
  void appendToDrawStack(FlxDrawBaseItem* item);
};
