#pragma once
// The engine's drawable object: an object that shows one frame of a cached
// graphic, with its own scale, origin, offset, flips, facing, tint, alpha,
// blend mode and smoothing.
//
// Construction: `FlxSprite(x, y)` builds an empty sprite; `FlxSprite::create`
// also loads a graphic through the virtual `loadGraphic`, so a subclass's
// override runs (a constructor cannot reach it).
//
// Drawing hands the current frame, its matrix and the colour transform to
// each camera's `drawPixels`; the camera decides what becomes of it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxObject.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxMatrix.h"
#include "engine/util/FlxBitmapDataUtil.h"
#include "platform/geom/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ReflectDecl.h"

class Dynamic;

class FlxAnimationController;
class FlxFrame;
class FlxFramesCollection;
namespace platform {
class Shader;
}  // namespace platform

// What a load operation accepts as a graphic: a cached graphic, a bitmap or
// an asset id (nothing when all three are empty).
struct FlxGraphicSource {
  Ref<FlxGraphic> graphic;
  Ref<platform::BitmapData> bitmap;
  std::optional<std::string> assetId;

  FlxGraphicSource() = default;
  FlxGraphicSource(Ref<FlxGraphic> g);  // NOLINT: implicit by design
  FlxGraphicSource(Ref<platform::BitmapData> b);  // NOLINT
  FlxGraphicSource(std::string id) : assetId(std::move(id)) {}  // NOLINT
  FlxGraphicSource(const char* id) : assetId(std::string(id)) {}  // NOLINT

  bool empty() const { return !graphic && !bitmap && !assetId; }
  // The cached graphic through the graphic cache's `add`; null when it
  // cannot be had.
  Ref<FlxGraphic> resolve(bool unique = false, const std::string* key = nullptr) const;
  // From a value read by name: a graphic, a bitmap or a text; anything else
  // is nothing.
  static FlxGraphicSource fromDynamic(const Dynamic& value);
};


class FlxSprite : public FlxObject {
  BT_CLASS(FlxSprite, FlxObject)

  // The storage is laid out by use, as the object's is: first what every
  // update and every draw reads, together in a few cache lines, then what
  // loading, painting and the rarer operations use. The private fields
  // behind accessors sit among the public ones.
 public:
  // Named animations that change the current frame; owned by the sprite.
  Ref<FlxAnimationController> animation;

 private:
  // The frame that is drawn (`drawnFrame`): the current frame itself, or
  // the sprite's own copy of it when something must differ from the
  // collection's frame (a clip rectangle, painted frame pixels). See
  // `set_frame`. Private: whether it is the sprite's own, which the sprite
  // may refill or destroy, is kept beside it.
  Ref<FlxFrame> _frame;
  Ref<FlxGraphic> graphic_;

 public:
  Ref<platform::BitmapData> framePixels;
  Ref<platform::Shader> shader;
  Ref<FlxPoint> origin;
  Ref<FlxPoint> offset;
  Ref<FlxPoint> scale;

 private:
  double alpha_ = 1;

 public:
  double bakedRotationAngle = 0;
  double _sinAngle = 0;
  double _cosAngle = 1;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  bool dirty = true;
  bool _angleChanged = true;
  bool useColorTransform = false;

 private:
  bool useFramePixels_ = true;
  bool antialiasing_ = false;
  bool flipX_ = false;
  bool flipY_ = false;
  bool madeByContent_ = false;
  std::optional<platform::BlendMode> blend_;

 protected:
  FlxMatrix _matrix;

 public:
  platform::ColorTransform colorTransform;
  // From here on, what a frame's update and draw do not read.
  int32_t numFrames = 0;
  int32_t _facingHorizontalMult = 1;
  Ref<FlxGraphic> _frameGraphic;

 private:
  Ref<FlxFrame> frame_;
  Ref<FlxFramesCollection> frames_;
  int32_t facing_ = FlxDirectionFlags::RIGHT;
  uint32_t color_ = 0xffffff;
  Ref<FlxRect> clipRect_;
  // `_frame` is this sprite's own object (a clipped or painted copy), not a
  // frame of a collection that other sprites share.
  bool ownFrame_ = false;
  // The frame a first clip takes (`makeClipFrameAhead`), until then.
  Ref<FlxFrame> clipFrameAhead_;
  int32_t _facingVerticalMult = 1;
  platform::Point _flashPoint;
  platform::Rectangle _flashRect;
  platform::Rectangle _flashRect2;
  platform::Point _flashPointZero;
  Ref<FlxPoint> _halfSize;
  Ref<FlxPoint> _scaledOrigin;
  struct FacingFlip {
    bool x = false;
    bool y = false;
  };
  std::map<int32_t, FacingFlip> _facingFlip;

 public:
  // Initial `antialiasing` of new sprites.
  static bool defaultAntialiasing;
  // Whether the missing placeholder image has been told (it is told once).
  static bool placeholderReported;
  // The engine's placeholder image, loaded by sprites drawn without a frame.
  static constexpr const char* DEFAULT_GRAPHIC = "engine/images/logo/default.png";

  explicit FlxSprite(double x = 0, double y = 0);
  ~FlxSprite() override;
  // Builds a sprite and loads the graphic (when one is given) through the
  // virtual `loadGraphic`.
  static Ref<FlxSprite> create(double x = 0, double y = 0, const FlxGraphicSource& graphic = {});

  // Engine life cycle.
  void destroy() override;
  void update(double elapsed) override;
  void updateAnimation(double elapsed);
  void draw() override;
  void prefetchForUpdate() const override;
  void prefetchForDraw() const override;
  void initVars() override;
  bool isOnScreen(FlxCamera* camera = nullptr) override;
  Ref<FlxRect> getRotatedBounds(Ref<FlxRect> result = nullptr) override;
  double set_angle(double value) override;

  // Virtual operations added here, in slot order.
  virtual Ref<FlxSprite> clone();
  virtual FlxSprite* loadGraphicFromSprite(FlxSprite* sprite);
  virtual FlxSprite* loadGraphic(const FlxGraphicSource& graphic, bool animated = false,
                                 int32_t frameWidth = 0, int32_t frameHeight = 0, bool unique = false,
                                 const std::string* key = nullptr);
  // A sheet of the graphic (or of one square picture of a strip when
  // `frame` ≥ 0) drawn at `rotations` evenly spaced angles, cached under
  // its key; the sprite then shows the picture for its angle.
  virtual FlxSprite* loadRotatedGraphic(const FlxGraphicSource& graphic, int32_t rotations = 16,
                                        int32_t frame = -1, bool antiAliasing = false, bool autoBuffer = false,
                                        const std::string* key = nullptr);
  virtual FlxSprite* makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF,
                                 bool unique = false, const std::string* key = nullptr);
  virtual void graphicLoaded() {}
  virtual void updateHitbox();
  virtual void resetHelpers();
  // The software path's copy without a matrix (unturned, unscaled,
  // unblended, pixel-perfect sprites).
  virtual void drawSimple(FlxCamera* camera);
  virtual void drawComplex(FlxCamera* camera);
  // Draws the brush sprite's frame pixels into this sprite's graphic at
  // (x, y) of the current frame (every sprite sharing the graphic shows
  // it); raises when either side has no graphic.
  virtual void stamp(FlxSprite* brush, int32_t x = 0, int32_t y = 0);
  // Brings the frame pixels up to date (always on the tile path; when
  // forced or dirty when blitting).
  virtual void drawFrame(bool force = false);
  virtual FlxPointList replaceColor(uint32_t color, uint32_t newColor, bool fetchPositions = false);
  virtual void updateColorTransform();
  virtual bool pixelsOverlapPoint(const Ref<FlxPoint>& point, int32_t mask = 0xFF,
                                  FlxCamera* camera = nullptr);
  virtual void calcFrame(bool always = false);
  virtual bool isSimpleRenderBlit(FlxCamera* camera = nullptr);
  virtual Ref<platform::BitmapData> get_pixels();
  virtual Ref<platform::BitmapData> set_pixels(Ref<platform::BitmapData> pixels);
  const Ref<FlxFrame>& get_frame() const { return frame_; }
  // The frame a draw shows (see `_frame`).
  const Ref<FlxFrame>& drawnFrame() const { return _frame; }
  // Shows `value` in place of the drawn frame until the next frame change:
  // a frame the sprite does not own, which it never refills or destroys.
  // The own copy it held is destroyed.
  void showDrawnFrame(Ref<FlxFrame> value);
  virtual Ref<FlxFrame> set_frame(Ref<FlxFrame> value);
  int32_t get_facing() const { return facing_; }
  virtual int32_t set_facing(int32_t direction);
  double get_alpha() const { return alpha_; }
  virtual double set_alpha(double value);
  uint32_t get_color() const { return color_; }
  virtual uint32_t set_color(uint32_t value);
  const std::optional<platform::BlendMode>& get_blend() const { return blend_; }
  virtual std::optional<platform::BlendMode> set_blend(std::optional<platform::BlendMode> value);
  const Ref<FlxGraphic>& get_graphic() const { return graphic_; }
  virtual Ref<FlxGraphic> set_graphic(Ref<FlxGraphic> value);
  const Ref<FlxRect>& get_clipRect() const { return clipRect_; }
  virtual Ref<FlxRect> set_clipRect(Ref<FlxRect> rect);
  // Makes now the frame the sprite's first clip will be cut into, for a
  // sprite made ahead of the frames that clip it (a hold's piece, clipped
  // at its receptor): that clip then allocates nothing. Its name has room
  // for twice the shown frame's, which the frames it is cut from may take.
  void makeClipFrameAhead();
  const Ref<FlxFramesCollection>& get_frames() const { return frames_; }
  virtual Ref<FlxFramesCollection> set_frames(Ref<FlxFramesCollection> value);
  bool get_flipX() const { return flipX_; }
  virtual bool set_flipX(bool value);
  bool get_flipY() const { return flipY_; }
  virtual bool set_flipY(bool value);

  // `loadRotatedGraphic` of one frame's picture, cached under the graphic's
  // key and the frame's name (or its rectangle).
  FlxSprite* loadRotatedFrame(const Ref<FlxFrame>& frame, int32_t rotations = 16, bool antiAliasing = false,
                              bool autoBuffer = false);
  // Installs frames keeping the animations (and the one playing, at its
  // position) when `saveAnimations`; otherwise as `set_frames`.
  FlxSprite* setFrames(Ref<FlxFramesCollection> frames, bool saveAnimations = true);

  // Frame size, origin and offset helpers.
  void centerOrigin();
  void centerOffsets(bool adjustPosition = false);
  void resetFrameSize();
  void resetSize();
  void resetSizeFromFrame();
  void resetFrame();
  void checkEmptyFrame();
  bool get_antialiasing() const { return antialiasing_; }
  bool set_antialiasing(bool value) { return antialiasing_ = value; }
  bool get_useFramePixels() const { return useFramePixels_; }
  bool set_useFramePixels(bool value);
  // Whether untrusted content made this sprite (a script's sprite or text,
  // an editor's label of a file's value): what it fills in a frame counts
  // against content's share of the fill (FrameFill), and the pixels it makes
  // for itself (a text's picture, its frame's pixels) against content's
  // share of the memory budget (MemoryBudget), whoever asks for them. Not
  // reachable by name, so content cannot clear it.
  bool madeByContent() const { return madeByContent_; }
  void set_madeByContent(bool value) { madeByContent_ = value; }

  // Geometry.
  void setGraphicSize(int32_t width = 0, int32_t height = 0);
  Ref<FlxPoint> getGraphicMidpoint(Ref<FlxPoint> point = nullptr);
  Ref<FlxRect> getScreenBounds(Ref<FlxRect> rect = nullptr, FlxCamera* camera = nullptr);
  Ref<FlxPoint> transformScreenToPixels(const Ref<FlxPoint>& screenPoint, FlxCamera* camera = nullptr,
                                        Ref<FlxPoint> result = nullptr);
  Ref<FlxPoint> transformWorldToPixels(const Ref<FlxPoint>& worldPoint, FlxCamera* camera = nullptr,
                                       Ref<FlxPoint> result = nullptr);
  // The same from the unrounded position, without a camera.
  Ref<FlxPoint> transformWorldToPixelsSimple(const Ref<FlxPoint>& worldPoint, Ref<FlxPoint> result = nullptr);
  void updateTrig();

  // Drawing.
  bool isSimpleRender(FlxCamera* camera = nullptr);
  // The current frame painted at (0, 0) with the effective flips and, when
  // used, the colour transform; rebuilt only while `dirty`. On the tile
  // path with `useFramePixels` the painted pixels become the drawn frame.
  Ref<platform::BitmapData> updateFramePixels();

  // Facing and flips.
  void setFacingFlip(int32_t direction, bool flipX, bool flipY);
  bool checkFlipX() const;
  bool checkFlipY() const;

  // Colour.
  void setColorTransform(double redMultiplier = 1, double greenMultiplier = 1,
                         double blueMultiplier = 1, double alphaMultiplier = 1, int32_t redOffset = 0,
                         int32_t greenOffset = 0, int32_t blueOffset = 0, int32_t alphaOffset = 0);

  // The colour of the current frame's pixel under a world point (flips and
  // colour transform applied); nothing outside the frame.
  std::optional<uint32_t> getPixelAt(const Ref<FlxPoint>& worldPoint, FlxCamera* camera = nullptr);
  std::optional<uint32_t> getPixelAtScreen(const Ref<FlxPoint>& screenPoint, FlxCamera* camera = nullptr);

 protected:
  // The sprite's own working objects (the sprite part of `initVars`).
  void initSpriteVars();
  static FlxCamera* cameraOrDefault(FlxCamera* camera);
  // Plain stores under the setters, for subclasses whose setters replace the
  // sprite's side effects with their own (the sprite group hands the value to
  // its members; a text keeps its tint in its format): no colour transform,
  // no flip refresh, no facing look-up.
  void storeAlpha(double value) { alpha_ = value; }
  void storeColor(uint32_t value) { color_ = value; }
  void storeBlend(std::optional<platform::BlendMode> value) { blend_ = value; }
  void storeFacing(int32_t value) { facing_ = value; }
  void storeFlipX(bool value) { flipX_ = value; }
  void storeFlipY(bool value) { flipY_ = value; }

 private:
  // The frame to fill with a copy: the own copy when there is one (refreshed
  // in place), else none, so that the copy is a new object.
  Ref<FlxFrame> ownFrameOrNone() const { return ownFrame_ ? _frame : nullptr; }
  // Lets go of the drawn frame, destroying it when it is the own copy.
  void dropDrawnFrame();
  // A drawn frame whose graphic is alive, so `checkEmptyFrame` has nothing
  // to do: the test that every draw makes, in line.
  inline bool showsLiveFrame() const;
  // Lets go of a graphic that was destroyed while this sprite held it.
  void dropLostGraphic();
  // Its letting go, out of line: the check runs on every draw.
  void letGoOfLostGraphic();
  // The screen rectangle of the unturned frame on a camera already chosen,
  // and where the origin lies within it.
  struct ScreenBox {
    double x, y, width, height, originX, originY;
  };
  ScreenBox unturnedScreenBox(FlxCamera* camera) const;
  // `getScreenBounds` into the rectangle, for a camera already chosen.
  void screenBoundsInto(const Ref<FlxRect>& rect, FlxCamera* camera);
  static void reportMissingImage(const std::string& id);
  // Shows the tiles of that size cut from the sheet; false (and the sprite
  // unchanged) when none can be cut.
  bool installTiles(const Ref<FlxGraphic>& sheet, int32_t tileWidth, int32_t tileHeight);
  // Maps a point to frame pixels; `result` starts as the frame corner's
  // position in the point's space. A weak point is put back.
  Ref<FlxPoint> toFramePixels(FlxPoint& point, Ref<FlxPoint>& result);
  // The colour of the shown frame at frame pixel (px, py); none outside.
  std::optional<uint32_t> framePixelAt(double px, double py);
};
