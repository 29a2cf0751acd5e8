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
//
// Each update step runs, in order: following (`updateFollow`), the scroll
// bounds (`updateScroll`), flash and fade, the filter list, the picture put
// back in place, and the shake offset on top of it. Following, bounds and
// effects allocate nothing once a camera is warm: their points are the
// camera's own.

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
class FlxObject;
class FlxPoint;
class FlxRect;
class FlxDrawBaseItem;
class FlxDrawQuadsItem;
class FlxDrawTrianglesItem;
class FlxSprite;
namespace platform {
class Bitmap;
class BitmapData;
class DisplayObject;
class Graphics;
class BitmapFilter;
class Shader;
class Sprite;
}  // namespace platform

// How a camera follows its target: each style but the last builds a dead
// zone (see `FlxCamera::follow`). The value is its index.
enum class FlxCameraFollowStyle { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };
BT_ENUM(FlxCameraFollowStyle);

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
  // Sees that at least `count` unused quad items wait in the shared list,
  // each with room for a run of quads, making the ones missing: for a screen
  // that knows how many more batches its busiest frame can draw than the
  // frame it drew (a song screen: its notes, pop-ups and splashes), so that
  // no frame of it makes one. Bounded by `kMostQuadBatchesAhead`.
  static void makeQuadBatchesAhead(size_t count);
  static constexpr size_t kMostQuadBatchesAhead = 1024;

  // Size 0 takes the game's size; zoom 0 takes `defaultZoom`.
  explicit FlxCamera(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);
  ~FlxCamera() override;

  // ---- model
  double scaleX = 0;
  double scaleY = 0;
  double totalScaleX = 0;
  double totalScaleY = 0;
  // ---- follow (the target is held until `follow` or `destroy` replaces it)
  std::optional<FlxCameraFollowStyle> style;
  Ref<FlxObject> target;
  Ref<FlxPoint> targetOffset;
  Ref<FlxRect> deadzone;
  // World bounds of the scroll; absent leaves that side free.
  std::optional<double> minScrollX;
  std::optional<double> maxScrollX;
  std::optional<double> minScrollY;
  std::optional<double> maxScrollY;
  Ref<FlxPoint> scroll;
  uint32_t bgColor = 0xff000000u;
  bool useBgAlphaBlending = false;
  Ref<platform::Sprite> flashSprite;
  bool pixelPerfectRender = false;
  double viewOffsetX = 0;
  double viewOffsetY = 0;
  double viewOffsetWidth = 0;
  double viewOffsetHeight = 0;
  double viewWidth = 0;
  double viewHeight = 0;
  Ref<FlxPoint> followLead;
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

  // ---- follow state
  Ref<FlxPoint> _lastTargetPosition;
  Ref<FlxPoint> _scrollTarget;
  Ref<FlxPoint> _point;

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

  // ---- the blit path (`FlxG::renderBlit`): every request draws at once
  // into `buffer`, which `_flashBitmap` shows inside `_scrollRect` and
  // `screen` wraps as a sprite.
  Ref<platform::BitmapData> buffer;
  Ref<FlxSprite> screen;
  Ref<platform::BitmapData> _fill;  // blended fills are made here first
  Ref<platform::Bitmap> _flashBitmap;
  platform::Rectangle _flashRect;  // (0, 0, width, height)
  platform::Point _flashPoint;
  platform::Point _helperPoint;
  FlxMatrix _blitMatrix;  // camera space to buffer pixels when zoomed out
  bool _useBlitMatrix = false;
  // Scratch of the blit path's meshes, shared by all cameras.
  static platform::Sprite& trianglesSprite();
  static std::vector<float>& drawVertices();
  static FlxPoint& renderPoint();
  static FlxRect& renderRect();

  // ---- properties (storage private: a write runs the setter)
  double get_x() const { return x_; }
  double get_y() const { return y_; }
  double get_followLerp() const { return followLerp_; }
  int32_t get_width() const { return width_; }
  int32_t get_height() const { return height_; }
  double get_zoom() const { return zoom_; }
  double get_alpha() const { return alpha_; }
  double get_angle() const { return angle_; }
  uint32_t get_color() const { return color_; }
  bool get_antialiasing() const { return antialiasing_; }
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

  double set_followLerp(double value);

  void setPosition(double x = 0, double y = 0);
  void setSize(int32_t width, int32_t height);
  // A factor that is not a positive number counts as `defaultZoom`.
  void setScale(double x, double y);
  // Scroll bounds and target (with its dead zone) of another camera; style,
  // lerp, lead and offsets stay. Returns this camera.
  FlxCamera* copyFrom(FlxCamera* camera);
  void onResize();
  void calcOffsetX();
  void calcOffsetY();
  // The visible area in camera-local world units, into `rect` or a pooled one.
  Ref<FlxRect> getViewRect(Ref<FlxRect> rect = nullptr) const;

  // ---- scroll bounds
  void setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                       std::optional<double> maxY);
  // Bounds of the rectangle; `updateWorld` makes it `FlxG.worldBounds` too.
  void setScrollBoundsRect(double x = 0, double y = 0, double width = 0, double height = 0, bool updateWorld = false);
  // Clamps `scroll` to the bounds, widened so that a zoomed-in camera
  // reaches them with the edge of its visible area; the upper bound wins.
  // A scroll coordinate that is not a finite number is put back to its last
  // finite value.
  void updateScroll();

  // ---- what the camera shows (camera-local world units; weak arguments
  // are given back)
  bool containsPoint(const Ref<FlxPoint>& point, double width = 0, double height = 0);
  bool containsRect(const Ref<FlxRect>& rect);

  // ---- world geometry into the camera's drawing space. On the GPU path the
  // display objects zoom, so the first three return their argument as it is.
  Ref<FlxRect> transformRect(const Ref<FlxRect>& rect);
  Ref<FlxPoint> transformPoint(const Ref<FlxPoint>& point);
  Ref<FlxPoint> transformVector(const Ref<FlxPoint>& vector);
  // Places a display object as if this camera drew it (scale, scroll, zoom).
  platform::DisplayObject* transformObject(platform::DisplayObject* object);

  // ---- follow
  // Follows `target` (none stops following) with a dead zone built now
  // from the camera's size (`LOCKON` when no style is given) and the lerp
  // (the default when absent).
  void follow(const Ref<FlxObject>& target, std::optional<FlxCameraFollowStyle> style = std::nullopt,
              std::optional<double> lerp = std::nullopt);
  // One follow step; nothing without a target.
  void updateFollow();
  // Centres the view on the point.
  void focusOn(const Ref<FlxPoint>& point);
  // Jumps to the follow goal at once; nothing without a target.
  void snapToTarget();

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
  // Blit path: a new buffer (and fill bitmap, screen pixels and shown
  // bitmap) when the camera's size changed; then the blit matrix. Nothing
  // on the tile path.
  void checkResize();
  void updateBlitMatrix();
  // Whether requests draw at once into `buffer`: the blit path, on a camera
  // that has one (a camera made on the tile path keeps batching into its
  // canvas).
  bool blitting() const;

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
  // The greatest useful `followLerp`: 60 / `FlxG.updateFramerate` (1 while
  // no rate is set).
  static double maxFollowLerp();
  // `zoom` when it is a positive number, else `defaultZoom` (else 1).
  static double usableZoom(double zoom);
  void announceResize();
  // Puts a new batch at the end of the draw stack.
  void appendToDrawStack(FlxDrawBaseItem* item);
  // `drawPixels` of a frame into a new batch, a full one or a coloured one.
  void queuePixels(FlxFrame* frame, const FlxMatrix& matrix, const platform::ColorTransform* transform,
                   std::optional<platform::BlendMode> blend, bool smoothing, platform::Shader* shader);
  // Blit path: `drawPixels` at once into `buffer`.
  void blitPixels(platform::BitmapData* pixels, const FlxMatrix& matrix, const platform::ColorTransform* transform,
                  std::optional<platform::BlendMode> blend, bool smoothing);
  // Blit path: a mesh drawn at once into `buffer` (culled like a batch).
  void blitTriangles(FlxGraphic& graphic, std::span<const double> vertices, std::span<const int32_t> indices,
                     std::span<const double> uvtData, FlxPoint* position, bool repeat, bool smoothing);
  // Blit path: `_flashBitmap`'s scale for the current zoom.
  void scaleFlashBitmap();
  // Blit path: the parts of `destroy` that release the buffer.
  void releaseBlitPath();
  // The last finite scroll, where a scroll that is not finite goes back to.
  double _lastScrollX = 0;
  double _lastScrollY = 0;

 private:
  // Stored by the class's own code and the plain by-name store; every other
  // write goes through the setters.
  double x_ = 0;
  double y_ = 0;
  double followLerp_ = 1;
  int32_t width_ = 0;
  int32_t height_ = 0;
  double zoom_ = 1;
  double alpha_ = 1;
  double angle_ = 0;
  uint32_t color_ = 0xffffffffu;
  bool antialiasing_ = false;
};
