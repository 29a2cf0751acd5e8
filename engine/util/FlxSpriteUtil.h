#pragma once
// Static helpers around sprites.
//
// Drawing: vector shapes are recorded on one shared off-screen sprite
// (`flashGfxSprite`, its command list `flashGfx`) and rendered once into
// the target sprite's pixels, which are then marked dirty:
//
//   FlxSpriteUtil::drawCircle(sprite);                      // white disc filling the frame
//   LineStyle thick{.thickness = 4};
//   FlxSpriteUtil::drawLine(sprite, 0, 0, 10, 10, &thick);  // record gains the defaults
//
// Custom drawings go between `beginDraw` and `endDraw`; drawings cannot be
// nested. A sprite without a graphic is never drawn into.
//
// Placement: keeping a sprite inside, or wrapping it around, the game area
// or a camera's view; laying out objects in rows and columns; flicker and
// alpha fades.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Graphics.h"
#include "platform/geom/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class Dynamic;
class FlxCamera;
class FlxFlicker;
class FlxObject;
class FlxPoint;
class FlxSprite;
class FlxTween;
namespace platform {
class Sprite;
}

// How lines are drawn; absent fields take defaults, which `setLineStyle`
// and `getDefaultLineStyle` write back into the record.
struct LineStyle {
  std::optional<double> thickness;
  std::optional<uint32_t> color;
  std::optional<bool> pixelHinting;
  std::optional<platform::LineScaleMode> scaleMode;
  std::optional<platform::CapsStyle> capsStyle;
  std::optional<platform::JointStyle> jointStyle;
  std::optional<double> miterLimit;
};

// How the drawing is rendered into the sprite's pixels.
struct DrawStyle {
  std::optional<platform::Matrix> matrix;
  std::optional<platform::ColorTransform> colorTransform;
  std::optional<platform::BlendMode> blendMode;
  std::optional<platform::Rectangle> clipRect;
  std::optional<bool> smoothing;
};

class FlxSpriteUtil {
  BT_INTERFACE(FlxSpriteUtil)

 public:
  FlxSpriteUtil() = delete;

  static Ref<platform::Sprite> flashGfxSprite;
  static platform::Graphics* flashGfx;
  // Makes the shared drawing sprite (once).
  static void initClass();

  // ---- drawing protocol
  static void beginDraw(uint32_t fillColor, LineStyle* lineStyle = nullptr);
  static FlxSprite* endDraw(FlxSprite* sprite, DrawStyle* drawStyle = nullptr);
  static FlxSprite* updateSpriteGraphic(FlxSprite* sprite, DrawStyle* drawStyle = nullptr);
  static void setLineStyle(LineStyle& lineStyle);
  // Completes `lineStyle` (thickness 1, opaque white) and returns it, or a
  // new default record when none is given.
  static LineStyle getDefaultLineStyle(LineStyle* lineStyle = nullptr);

  // ---- shapes
  static FlxSprite* drawLine(FlxSprite* sprite, double startX, double startY, double endX, double endY,
                             LineStyle* lineStyle = nullptr, DrawStyle* drawStyle = nullptr);
  static FlxSprite* drawCurve(FlxSprite* sprite, double startX, double startY, double controlX, double controlY,
                              double endX, double endY, uint32_t fillColor = 0, LineStyle* lineStyle = nullptr,
                              DrawStyle* drawStyle = nullptr);
  static FlxSprite* drawRect(FlxSprite* sprite, double x, double y, double width, double height,
                             uint32_t fillColor = 0xFFFFFFFFu, LineStyle* lineStyle = nullptr,
                             DrawStyle* drawStyle = nullptr);
  static FlxSprite* drawRoundRect(FlxSprite* sprite, double x, double y, double width, double height,
                                  double ellipseWidth, double ellipseHeight, uint32_t fillColor = 0xFFFFFFFFu,
                                  LineStyle* lineStyle = nullptr, DrawStyle* drawStyle = nullptr);
  static FlxSprite* drawRoundRectComplex(FlxSprite* sprite, double x, double y, double width, double height,
                                         double topLeftRadius, double topRightRadius, double bottomLeftRadius,
                                         double bottomRightRadius, uint32_t fillColor = 0xFFFFFFFFu,
                                         LineStyle* lineStyle = nullptr, DrawStyle* drawStyle = nullptr);
  // x or y of exactly -1 takes the frame's centre; a radius below 1 takes
  // half the frame's smaller side.
  static FlxSprite* drawCircle(FlxSprite* sprite, double x = -1, double y = -1, double radius = -1,
                               uint32_t fillColor = 0xFFFFFFFFu, LineStyle* lineStyle = nullptr,
                               DrawStyle* drawStyle = nullptr);
  static FlxSprite* drawEllipse(FlxSprite* sprite, double x, double y, double width, double height,
                                uint32_t fillColor = 0xFFFFFFFFu, LineStyle* lineStyle = nullptr,
                                DrawStyle* drawStyle = nullptr);
  static FlxSprite* drawTriangle(FlxSprite* sprite, double x, double y, double height,
                                 uint32_t fillColor = 0xFFFFFFFFu, LineStyle* lineStyle = nullptr,
                                 DrawStyle* drawStyle = nullptr);
  // An open path through the vertices (no closing segment); an empty list
  // draws nothing.
  static FlxSprite* drawPolygon(FlxSprite* sprite, const std::vector<Ref<FlxPoint>>& vertices,
                                uint32_t fillColor = 0xFFFFFFFFu, LineStyle* lineStyle = nullptr,
                                DrawStyle* drawStyle = nullptr);

  // Replaces every pixel of the sprite's bitmap with the colour.
  static FlxSprite* fill(FlxSprite* sprite, uint32_t fillColor);
  // The source's colours with the mask's alpha, as `output`'s new pixels;
  // null (output untouched) when a source does not resolve.
  static FlxSprite* alphaMask(FlxSprite* output, const Dynamic& source, const Dynamic& mask);
  static FlxSprite* alphaMaskFlxSprite(FlxSprite* sprite, FlxSprite* mask, FlxSprite* output);

 // ---- placement
  // Wraps the sprite around the game area on the enabled edges.
  static FlxSprite* screenWrap(FlxSprite* sprite, bool left = true, bool right = true, bool top = true,
                               bool bottom = true);
  // Wraps the sprite around the camera's view once it is wholly outside it.
  static FlxSprite* cameraWrap(FlxSprite* sprite, FlxCamera* camera = nullptr, int32_t edges = -1);
  // Keeps the sprite's frame within [left, right] × [top, bottom] (0 or
  // less for right or bottom takes the game's size; the far limit wins).
  static FlxSprite* bound(FlxSprite* sprite, double left = 0, double right = 0, double top = 0, double bottom = 0);
  // Keeps the sprite inside the camera's view on the enabled edges.
  static FlxSprite* cameraBound(FlxSprite* sprite, FlxCamera* camera = nullptr, int32_t edges = -1);
  // Lays the objects out from (startX, startY), `horizontalSpacing` apart
  // (origin to origin, or edge to edge with `spaceFromBounds`); an axis
  // without spacing is left alone. `placeObject` positions each object in
  // place of setting its x and y.
  static void space(const std::vector<Ref<FlxObject>>& objects, double startX, double startY,
                    std::optional<double> horizontalSpacing = std::nullopt,
                    std::optional<double> verticalSpacing = std::nullopt, bool spaceFromBounds = false,
                    const std::function<void(FlxObject*, double, double)>& placeObject = nullptr);

  // ---- flicker (see FlxFlicker)
  static FlxFlicker* flicker(FlxObject* object, double duration = 1, double interval = 0.04,
                             bool endVisibility = true, bool forceRestart = true,
                             std::function<void(FlxFlicker*)> completionCallback = nullptr,
                             std::function<void(FlxFlicker*)> progressCallback = nullptr);
  static bool isFlickering(FlxObject* object);
  static FlxObject* stopFlickering(FlxObject* object);

  // ---- fades through a number tween of the sprite's alpha
  static FlxSprite* fadeIn(FlxSprite* sprite, double duration = 1, bool resetAlpha = false,
                           std::function<void(FlxTween*)> onComplete = nullptr);
  static FlxSprite* fadeOut(FlxSprite* sprite, double duration = 1,
                            std::function<void(FlxTween*)> onComplete = nullptr);
  static void alphaTween(FlxSprite* sprite, double value);

 private:
  static FlxSprite* fadeTo(FlxSprite* sprite, double to, double duration, std::function<void(FlxTween*)> onComplete);
  // Records a shape between beginDraw and endDraw.
  template <class Commands>
  static FlxSprite* drawShape(FlxSprite* sprite, uint32_t fillColor, LineStyle* lineStyle, DrawStyle* drawStyle,
                              Commands&& commands);
};
