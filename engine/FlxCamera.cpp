/*
 * Moves a view over the game world, keeps its display tree in step with size, zoom, rotation and
 * the scale mode, and publishes the class to scripts by name. A size or zoom change recomputes the
 * view offsets first, then the clip and the canvas placement, and finally tells the
 * `cameraResized` listeners. During an update, following with a dead zone moves a goal in
 * `_scrollTarget`, `scroll` eases towards it, and the bounds clamp the result. Flash, fade and
 * shake are counters that the same step runs down, calling back when they end. Width, height and
 * view offsets stay in game pixels, while the scale-mode factors come in where display objects are
 * placed.
 */
#include "engine/FlxCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/graphics/tile/FlxDrawTrianglesItem.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "engine/util/FlxColorTransformUtil.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"
#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxCameraFollowStyle, "engine.FlxCameraFollowStyle") {
  // The names stand in the order of the enumerators, because a style's value is its index:
  // "TOPDOWN" must stay third to match value 2.
  e.values({"LOCKON", "PLATFORMER", "TOPDOWN", "TOPDOWN_TIGHT", "SCREEN_BY_SCREEN", "NO_DEAD_ZONE"});
}

double FlxCamera::defaultZoom = 1;
FlxCameraListRef FlxCamera::_defaultCameras;
Ref<FlxDrawBaseItem>& FlxCamera::_storageTilesHead() {
  // Built on first use, so it does not depend on the order in which static objects of different
  // source files are initialised.
  static auto* head = new Ref<FlxDrawBaseItem>();
  return *head;
}

// Scripts read and write the camera by these names. Points the camera and
// the objects drawn on it read every frame (`scroll`, `targetOffset`,
// `followLead`) and its display objects are read only: their coordinates
// are written through them (`scroll.x`).
BT_REFLECT(FlxCamera, "engine.FlxCamera") {
  c.scriptable();
  c.ctor<int32_t, int32_t, int32_t, int32_t, double>();
  c.staticField("defaultZoom", &FlxCamera::defaultZoom);
  // Read by name as an array of the cameras at the time of reading; written
  // as an array of cameras (or null), which becomes the new default list.
  c.staticProperty(
      "defaultCameras", [] { return _defaultCameras ? toDynamic(*_defaultCameras) : Dynamic(); },
      [](const Dynamic& v) {
        if (v.isNull()) {
          _defaultCameras = nullptr;
          return;
        }
        // Converted into a local list first, so a value of the wrong type throws while the current
        // default list is still in place.
        FlxCameraList list;
        if (!DynTraits<FlxCameraList>::from(v, list))
          throw Error("FlxCamera.defaultCameras: expected Array<FlxCamera>, got " + Reflect::valueTypeName(v));
        // A new list object replaces the old one instead of being filled in place: code that holds
        // the previous shared list keeps seeing the previous cameras.
        _defaultCameras = std::make_shared<FlxCameraList>(std::move(list));
      });
  // The last argument is the raw storage, which a plain store by name writes without running the
  // setter. Code that depends on a range the setter enforces has to check it again, as
  // `updateFollow` does for the lerp.
  c.property("x", &FlxCamera::get_x, &FlxCamera::set_x, &FlxCamera::x_);
  c.property("y", &FlxCamera::get_y, &FlxCamera::set_y, &FlxCamera::y_);
  c.field("scaleX", &FlxCamera::scaleX);
  c.field("scaleY", &FlxCamera::scaleY);
  c.field("totalScaleX", &FlxCamera::totalScaleX);
  c.field("totalScaleY", &FlxCamera::totalScaleY);
  c.field("style", &FlxCamera::style);
  c.field("target", &FlxCamera::target).optional();
  c.field("targetOffset", &FlxCamera::targetOffset).readOnly();
  c.property("followLerp", &FlxCamera::get_followLerp, &FlxCamera::set_followLerp, &FlxCamera::followLerp_);
  c.field("deadzone", &FlxCamera::deadzone);
  c.field("minScrollX", &FlxCamera::minScrollX);
  c.field("maxScrollX", &FlxCamera::maxScrollX);
  c.field("minScrollY", &FlxCamera::minScrollY);
  c.field("maxScrollY", &FlxCamera::maxScrollY);
  c.field("scroll", &FlxCamera::scroll).readOnly();
  // Colours cross to scripts as signed 32-bit integers with the same bits: opaque black,
  // 0xff000000, reads as -16777216 and is turned back on a write.
  c.property("bgColor", [](FlxCamera& o) { return static_cast<int32_t>(o.bgColor); },
             [](FlxCamera& o, int32_t v) { o.bgColor = static_cast<uint32_t>(v); });
  c.field("useBgAlphaBlending", &FlxCamera::useBgAlphaBlending);
  c.field("flashSprite", &FlxCamera::flashSprite).readOnly();
  c.field("pixelPerfectRender", &FlxCamera::pixelPerfectRender);
  c.property("width", &FlxCamera::get_width, &FlxCamera::set_width, &FlxCamera::width_);
  c.property("height", &FlxCamera::get_height, &FlxCamera::set_height, &FlxCamera::height_);
  c.property("zoom", &FlxCamera::get_zoom, &FlxCamera::set_zoom, &FlxCamera::zoom_);
  c.field("viewOffsetX", &FlxCamera::viewOffsetX);
  c.field("viewOffsetY", &FlxCamera::viewOffsetY);
  c.field("viewOffsetWidth", &FlxCamera::viewOffsetWidth);
  c.field("viewOffsetHeight", &FlxCamera::viewOffsetHeight);
  c.field("viewWidth", &FlxCamera::viewWidth);
  c.field("viewHeight", &FlxCamera::viewHeight);
  c.property("alpha", &FlxCamera::get_alpha, &FlxCamera::set_alpha, &FlxCamera::alpha_);
  c.property("angle", &FlxCamera::get_angle, &FlxCamera::set_angle, &FlxCamera::angle_);
  c.property("color", [](FlxCamera& o) { return static_cast<int32_t>(o.get_color()); },
             [](FlxCamera& o, int32_t v) { o.set_color(static_cast<uint32_t>(v)); });
  c.property("antialiasing", &FlxCamera::get_antialiasing, &FlxCamera::set_antialiasing, &FlxCamera::antialiasing_);
  c.field("followLead", &FlxCamera::followLead).readOnly();
  c.field("filtersEnabled", &FlxCamera::filtersEnabled);
  // Fixed at construction: the on-screen size of the camera hangs on it.
  c.field("initialZoom", &FlxCamera::initialZoom).readOnly();
  c.field("canvas", &FlxCamera::canvas).readOnly();
  c.field("screen", &FlxCamera::screen).readOnly();
  // Effect state, read by scripts that wait for an effect ("_" names are
  // not written by scripts).
  c.field("_fxFlashAlpha", &FlxCamera::_fxFlashAlpha);
  c.field("_fxFlashDuration", &FlxCamera::_fxFlashDuration);
  c.field("_fxFadeAlpha", &FlxCamera::_fxFadeAlpha);
  c.field("_fxFadeDuration", &FlxCamera::_fxFadeDuration);
  c.field("_fxFadeIn", &FlxCamera::_fxFadeIn);
  c.field("_fxShakeIntensity", &FlxCamera::_fxShakeIntensity);
  c.field("_fxShakeDuration", &FlxCamera::_fxShakeDuration);
  c.field("_scrollTarget", &FlxCamera::_scrollTarget).readOnly();

  c.method("setPosition", &FlxCamera::setPosition);
  c.method("setSize", &FlxCamera::setSize);
  c.method("setScale", &FlxCamera::setScale);
  c.method("copyFrom", [](FlxCamera& o, Args a) {
    return Ref<FlxCamera>(o.copyFrom(requiredObjectArg<FlxCamera>(a, 0, "FlxCamera.copyFrom").get()));
  });
  c.method("onResize", &FlxCamera::onResize);
  c.method("calcOffsetX", &FlxCamera::calcOffsetX);
  c.method("calcOffsetY", &FlxCamera::calcOffsetY);
  c.method("getViewRect", &FlxCamera::getViewRect);
  c.method("setScrollBounds", &FlxCamera::setScrollBounds);
  c.method("setScrollBoundsRect", &FlxCamera::setScrollBoundsRect);
  c.method("updateScroll", &FlxCamera::updateScroll);
  // Wrapped by hand because width and height may be left out; the fallbacks of 0 repeat the
  // defaults in the declaration.
  c.method("containsPoint", [](FlxCamera& o, Args a) {
    return o.containsPoint(requiredObjectArg<FlxPoint>(a, 0, "FlxCamera.containsPoint"), argOr(a, 1, 0.0),
                           argOr(a, 2, 0.0));
  });
  c.method("containsRect", [](FlxCamera& o, Args a) {
    return o.containsRect(requiredObjectArg<FlxRect>(a, 0, "FlxCamera.containsRect"));
  });
  c.method("transformRect", &FlxCamera::transformRect);
  c.method("transformPoint", &FlxCamera::transformPoint);
  c.method("transformVector", &FlxCamera::transformVector);
  c.method("follow", &FlxCamera::follow);
  c.method("updateFollow", &FlxCamera::updateFollow);
  c.method("focusOn", [](FlxCamera& o, Args a) { o.focusOn(requiredObjectArg<FlxPoint>(a, 0, "FlxCamera.focusOn")); });
  c.method("snapToTarget", &FlxCamera::snapToTarget);
  c.method("updateFlashOffset", &FlxCamera::updateFlashOffset);
  c.method("updateFlashSpritePosition", &FlxCamera::updateFlashSpritePosition);
  c.method("updateScrollRect", &FlxCamera::updateScrollRect);
  c.method("updateInternalSpritePositions", &FlxCamera::updateInternalSpritePositions);
  // A member pointer carries no default arguments, so those of this and the next three methods are
  // spelled out again. Change them together with the declarations, or scripts and C++ callers will
  // get different effects from the same short call.
  c.method("fill", &FlxCamera::fill, defaults(true, 1.0, nullptr));
  c.method("flash", &FlxCamera::flash, defaults(0xFFFFFFFFu, 1.0, nullptr, false));
  c.method("fade", &FlxCamera::fade, defaults(0xFF000000u, 1.0, false, nullptr, false));
  c.method("shake", &FlxCamera::shake, defaults(0.05, 0.5, nullptr, true, FlxAxes::XY));
  c.method("stopFX", &FlxCamera::stopFX);
  c.method("completeFade", &FlxCamera::completeFade);
  c.method("updateFlash", &FlxCamera::updateFlash);
  c.method("updateFade", &FlxCamera::updateFade);
  c.method("updateShake", &FlxCamera::updateShake);
}

// Read afresh on each call, so a changed scale mode counts from the next placement on; values
// already stored, such as `totalScaleX`, are refreshed by `onResize`.
double FlxCamera::modeScaleX() { return FlxG::get_scaleMode() && FlxG::get_scaleMode()->scale ? FlxG::get_scaleMode()->scale->get_x() : 1; }
double FlxCamera::modeScaleY() { return FlxG::get_scaleMode() && FlxG::get_scaleMode()->scale ? FlxG::get_scaleMode()->scale->get_y() : 1; }

FlxCamera::FlxCamera(int32_t px, int32_t py, int32_t w, int32_t h, double z)
    : targetOffset(FlxPoint::get()),
      scroll(FlxPoint::get()),
      flashSprite(make<platform::Sprite>()),
      followLead(FlxPoint::get()),
      _flashOffset(FlxPoint::get()),
      _scrollRect(make<platform::Sprite>()),
      _scrollTarget(FlxPoint::get()),
      _point(FlxPoint::get()) {
  // Starts at the greatest lerp, at which `updateFollow` puts the scroll on its goal in one step.
  followLerp_ = maxFollowLerp();
  set_x(px);
  set_y(py);
  // The stored size is still 0 here, so a positive size passes the setter's test for a change. The
  // offsets and placement it computes are provisional, as neither the scale nor the starting zoom
  // is known yet.
  set_width(w > 0 ? w : FlxG::width);
  set_height(h > 0 ? h : FlxG::height);
  flashSprite->addChild(_scrollRect);
  // An empty clip is installed first because `updateScrollRect` does nothing on a sprite without
  // one; the real size follows below.
  _scrollRect->setScrollRect(platform::Rectangle());
  pixelPerfectRender = FlxG::renderBlit;
  if (FlxG::renderBlit) {
    checkResize();  // buffer, screen, the bitmap showing it, the fill bitmap
  } else {
    canvas = make<platform::Sprite>();
    _scrollRect->addChild(canvas);
  }
  set_color(0xffffffffu);
  // Must be set before `setScale`: the view offsets, the clip and the canvas position are all
  // measured against the starting zoom.
  initialZoom = usableZoom(z);
  zoom_ = initialZoom;
  setScale(zoom_, zoom_);
  updateScrollRect();
  // Repeated now that `initialZoom` is known, and in this order: the sprite's position is read
  // from the offset computed just before it.
  updateFlashOffset();
  updateFlashSpritePosition();
  updateInternalSpritePositions();
  // Without a camera front end yet, the background is opaque black.
  bgColor = FlxG::cameras ? FlxG::cameras->get_bgColor() : 0xff000000u;
}

FlxCamera::~FlxCamera() {
  // Items still on the stack go back to the shared list, never lost.
  if (_headTiles || _headTriangles) clearDrawStack();
}

void FlxCamera::announceResize() {
  // The constructor gets here too, through the size setters and `setScale`, so a listener may be
  // handed a camera whose canvas or zoom is not set up yet. The tests let a camera be built before
  // the front end or its signal exists.
  if (FlxG::cameras && FlxG::cameras->cameraResized) FlxG::cameras->cameraResized->dispatch(this);
}

// ---- properties

double FlxCamera::set_x(double value) {
  x_ = value;
  updateFlashSpritePosition();
  return value;
}

double FlxCamera::set_y(double value) {
  y_ = value;
  updateFlashSpritePosition();
  return value;
}

int32_t FlxCamera::set_width(int32_t value) {
  // Zero, negative and unchanged sizes change nothing and announce nothing. For a real change the
  // view offsets come first and the listeners last, so that they see finished numbers.
  if (value > 0 && value != width_) {
    width_ = value;
    calcOffsetX();
    // This renews only the offset; `flashSprite` itself moves at the next
    // `updateFlashSpritePosition`, which `update` runs.
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    announceResize();
  }
  return value;
}

int32_t FlxCamera::set_height(int32_t value) {
  if (value > 0 && value != height_) {
    height_ = value;
    calcOffsetY();
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    announceResize();
  }
  return value;
}

double FlxCamera::usableZoom(double value) {
  // 0 is the documented way to ask for the default; a negative, infinite or
  // NaN zoom (from content or a tween) would make the view offsets
  // infinite or turn the visible area inside out, so it asks for the
  // default too.
  if (std::isfinite(value) && value > 0) return value;
  return std::isfinite(defaultZoom) && defaultZoom > 0 ? defaultZoom : 1;
}

double FlxCamera::maxFollowLerp() { return 60.0 / (FlxG::get_updateFramerate() > 0 ? FlxG::get_updateFramerate() : 60); }

double FlxCamera::set_zoom(double value) {
  // `zoom_` holds the value after the fallback, so `updateScroll` can divide by it.
  zoom_ = usableZoom(value);
  setScale(zoom_, zoom_);
  return zoom_;
}

bool FlxCamera::set_antialiasing(bool value) {
  if (_flashBitmap) _flashBitmap->setSmoothing(value);
  return antialiasing_ = value;
}

bool FlxCamera::set_visible(bool value) {
  // The display sprite is hidden along with the flag, so a picture drawn earlier does not stay on
  // screen.
  if (flashSprite) flashSprite->setVisible(value);
  return FlxBasic::set_visible(value);
}

double FlxCamera::set_alpha(double value) {
  // NaN reads as 0, as the picture shows it.
  alpha_ = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
  if (canvas) canvas->setAlpha(value);
  return value;
}

uint32_t FlxCamera::set_color(uint32_t value) {
  color_ = value;
  if (!canvas) return value;
  // Starts from the canvas's present transform so that its other parts survive. The three colour
  // bytes become factors from 0 to 1, as 0xff8000 gives 1, about 0.502 and 0; the top byte is
  // stored in `color_` but not applied here.
  platform::ColorTransform ct = canvas->colorTransform();
  ct.redMultiplier = ((value >> 16) & 0xff) / 255.0;
  ct.greenMultiplier = ((value >> 8) & 0xff) / 255.0;
  ct.blueMultiplier = (value & 0xff) / 255.0;
  canvas->setColorTransform(ct);
  return value;
}

double FlxCamera::set_angle(double value) {
  angle_ = value;
  if (flashSprite) flashSprite->setRotation(value);
  return value;
}

void FlxCamera::setPosition(double px, double py) {
  set_x(px);
  set_y(py);
}

void FlxCamera::setSize(int32_t w, int32_t h) {
  set_width(w);
  set_height(h);
}

// Changes the drawing scale without touching `zoom_`, which the scroll bounds are widened by. The
// listeners are told on each call, even when both factors stay the same.
void FlxCamera::setScale(double sx, double sy) {
  scaleX = usableZoom(sx);
  scaleY = usableZoom(sy);
  totalScaleX = scaleX * modeScaleX();
  totalScaleY = scaleY * modeScaleY();
  if (FlxG::renderBlit) {  // with the view offsets from before this call
    updateBlitMatrix();
    scaleFlashBitmap();
  }
  calcOffsetX();
  calcOffsetY();
  updateScrollRect();
  updateInternalSpritePositions();
  announceResize();
}

double FlxCamera::set_followLerp(double value) {
  // A NaN would stop the camera for good: it counts as 0 (stand still).
  followLerp_ = std::isnan(value) ? 0 : std::clamp(value, 0.0, maxFollowLerp());
  return followLerp_;
}

FlxCamera* FlxCamera::copyFrom(FlxCamera* camera) {
  if (!camera || camera == this) return this;
  // The bounds go through the setter, so this camera's scroll is clamped at once, by its own size
  // and zoom.
  setScrollBounds(camera->minScrollX, camera->maxScrollX, camera->minScrollY, camera->maxScrollY);
  target = camera->target;
  // When the other camera has no target, this camera's dead zone stays as it is.
  if (target) {
    if (!camera->deadzone) {
      deadzone = nullptr;
    } else {
      if (!deadzone) deadzone = FlxRect::get();
      // Copied by value: the two cameras do not share a rectangle, so changing one dead zone
      // leaves the other alone.
      deadzone->copyFrom(camera->deadzone);
    }
  }
  return this;
}

void FlxCamera::onResize() {
  updateFlashOffset();
  // Feeding the present factors back in recomputes what was multiplied by the old scale-mode
  // factors: total scale, clip and canvas position.
  setScale(scaleX, scaleY);
}

void FlxCamera::calcOffsetX() {
  // Before the first scale is set (during construction) there is no zoom
  // to hide a margin.
  viewOffsetX = scaleX == 0 ? 0 : 0.5 * width_ * (scaleX - initialZoom) / scaleX;
  viewOffsetWidth = width_ - viewOffsetX;
  viewWidth = width_ - 2 * viewOffsetX;
}

void FlxCamera::calcOffsetY() {
  viewOffsetY = scaleY == 0 ? 0 : 0.5 * height_ * (scaleY - initialZoom) / scaleY;
  viewOffsetHeight = height_ - viewOffsetY;
  viewHeight = height_ - 2 * viewOffsetY;
}

Ref<FlxRect> FlxCamera::getViewRect(Ref<FlxRect> rect) const {
  if (!rect) rect = FlxRect::get();
  // `viewOffsetWidth` and `viewOffsetHeight` are the right and bottom edges, not sizes, hence the
  // subtraction. A 640 by 480 camera at scale 2 and starting zoom 1 gives (160, 120, 320, 240).
  rect->set(viewOffsetX, viewOffsetY, viewOffsetWidth - viewOffsetX, viewOffsetHeight - viewOffsetY);
  return rect;
}

// ---- scroll bounds

void FlxCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                                std::optional<double> maxY) {
  minScrollX = minX;
  maxScrollX = maxX;
  minScrollY = minY;
  maxScrollY = maxY;
  // Clamps now, so that code reading `scroll` before the next update already finds it within the
  // new bounds.
  updateScroll();
}

void FlxCamera::setScrollBoundsRect(double bx, double by, double bw, double bh, bool updateWorld) {
  if (updateWorld && FlxG::worldBounds) FlxG::worldBounds->set(bx, by, bw, bh);
  setScrollBounds(bx, bx + bw, by, by + bh);
}

void FlxCamera::updateScroll() {
  if (!scroll) return;
  // Objects drawn against a NaN or infinite scroll vanish, and following
  // never recovers from one (every comparison with NaN is false).
  if (!std::isfinite(scroll->get_x())) scroll->set_x(_lastScrollX);
  if (!std::isfinite(scroll->get_y())) scroll->set_y(_lastScrollY);
  const double z = zoom_;
  // At zoom 2 and width 640 this is 2 * 80 = 160. Bounds of 0 to 1000 then allow a scroll from
  // -160 to 1000 + 160 - 640 = 520, where the visible edges, 160 in from the camera's sides, meet
  // 0 and 1000.
  const double widen = (z - 1) * width_ / (2 * z);
  const double widenY = (z - 1) * height_ / (2 * z);
  double sx = scroll->get_x(), sy = scroll->get_y();
  if (minScrollX && sx < *minScrollX - widen) sx = *minScrollX - widen;
  // Tested after the lower bound. If the bounds are narrower than the view, as 0 to 300 for width
  // 640 at zoom 1, the scroll ends at 300 - 640 = -340 and the right-hand bound is the one that
  // lines up.
  if (maxScrollX && sx > *maxScrollX + widen - width_) sx = *maxScrollX + widen - width_;
  if (minScrollY && sy < *minScrollY - widenY) sy = *minScrollY - widenY;
  if (maxScrollY && sy > *maxScrollY + widenY - height_) sy = *maxScrollY + widenY - height_;
  // Bounds that are not numbers leave the scroll as it was.
  if (std::isfinite(sx) && sx != scroll->get_x()) scroll->set_x(sx);
  if (std::isfinite(sy) && sy != scroll->get_y()) scroll->set_y(sy);
  // Both values are finite here as long as the earlier ones were, which keeps the fallback at the
  // top usable.
  _lastScrollX = scroll->get_x();
  _lastScrollY = scroll->get_y();
}

// ---- what the camera shows

bool FlxCamera::containsPoint(const Ref<FlxPoint>& point, double w, double h) {
  if (!point) return false;
  // The point is the top left corner of a box of size `w` by `h`. A box that merely touches an
  // edge is outside, and so is a bare point lying exactly on the left or top edge.
  const bool contained =
      point->get_x() + w > viewOffsetX && point->get_x() < viewOffsetWidth && point->get_y() + h > viewOffsetY && point->get_y() < viewOffsetHeight;
  // Given back after the last read, because the pool may hand a returned point to other code.
  point->putWeak();
  return contained;
}

bool FlxCamera::containsRect(const Ref<FlxRect>& rect) {
  if (!rect) return false;
  const bool contained = rect->x + rect->width > viewOffsetX && rect->x < viewOffsetWidth &&
                         rect->y + rect->height > viewOffsetY && rect->y < viewOffsetHeight;
  rect->putWeak();
  return contained;
}

// ---- conversions

Ref<FlxRect> FlxCamera::transformRect(const Ref<FlxRect>& rect) {
  // The software path's buffer is never built: every camera draws through
  // its display objects, which zoom.
  return rect;
}

Ref<FlxPoint> FlxCamera::transformPoint(const Ref<FlxPoint>& point) { return point; }

Ref<FlxPoint> FlxCamera::transformVector(const Ref<FlxPoint>& vector) { return vector; }

// Changes the object in place, so a second call scales and moves it again. Its own position is not
// multiplied; the scroll is taken off in scaled pixels and then the same zoom margin as the canvas
// has. With width 640, scroll 50, zoom 2, starting zoom 1 and mode factor 1, x drops by 100 and
// then by 320.
platform::DisplayObject* FlxCamera::transformObject(platform::DisplayObject* object) {
  if (!object || !scroll) return object;
  object->setScaleX(object->scaleX() * totalScaleX);
  object->setScaleY(object->scaleY() * totalScaleY);
  object->setX(object->x() - scroll->get_x() * totalScaleX);
  object->setY(object->y() - scroll->get_y() * totalScaleY);
  object->setX(object->x() - 0.5 * width_ * (scaleX - initialZoom) * modeScaleX());
  object->setY(object->y() - 0.5 * height_ * (scaleY - initialZoom) * modeScaleY());
  return object;
}

// ---- placement

void FlxCamera::updateFlashOffset() {
  if (!_flashOffset) return;
  // Half the camera's size on screen: width 640 at mode factor 1.5 and starting zoom 1 gives 480.
  // The current zoom has no part in it, since zooming changes what is seen and not the size of the
  // camera's rectangle.
  _flashOffset->set(width_ * 0.5 * modeScaleX() * initialZoom, height_ * 0.5 * modeScaleY() * initialZoom);
}

void FlxCamera::updateFlashSpritePosition() {
  if (!flashSprite || !_flashOffset) return;
  // The sprite's origin is the centre of the camera: with x 100 and the offset of 480 above, it
  // sits at 100 * 1.5 + 480 = 630.
  flashSprite->setX(x_ * modeScaleX() + _flashOffset->get_x());
  flashSprite->setY(y_ * modeScaleY() + _flashOffset->get_y());
}

void FlxCamera::updateScrollRect() {
  if (!_scrollRect || !_scrollRect->scrollRect()) return;
  platform::Rectangle clip(0, 0, width_ * initialZoom * modeScaleX(), height_ * initialZoom * modeScaleY());
  _scrollRect->setScrollRect(clip);
  // Moved back by half its size so that the clip is centred on the sprite's origin. A clip 960
  // wide starts at -480, which puts its left edge on screen at 630 - 480 = 150, or 100 * 1.5.
  _scrollRect->setX(-0.5 * clip.width);
  _scrollRect->setY(-0.5 * clip.height);
}

void FlxCamera::updateInternalSpritePositions() {
  if (_flashBitmap) {
    _flashBitmap->setX(0);
    _flashBitmap->setY(0);
  }
  if (!canvas) return;
  // Shifts the scaled canvas so that the middle stays still. With width 640, zoom 2, starting zoom
  // 1 and mode factor 1 the shift is -320, and the centre point 320 is drawn at 320 * 2 - 320 =
  // 320.
  canvas->setX(-0.5 * width_ * (scaleX - initialZoom) * modeScaleX());
  canvas->setY(-0.5 * height_ * (scaleY - initialZoom) * modeScaleY());
  canvas->setScaleX(totalScaleX);
  canvas->setScaleY(totalScaleY);
}

// ---- frame

void FlxCamera::update(double elapsed) {
  // Held: an effect's callback may remove and destroy this camera, and the
  // camera front end's list may have been its last owner.
  Ref<FlxCamera> self(this);
  if (target) updateFollow();
  // Has to come after following, which writes `scroll` without regard to the bounds.
  updateScroll();
  updateFlash(elapsed);
  updateFade(elapsed);
  applyFilters();
  // `updateShake` adds to the sprite's present position. Without this reset the random offsets
  // would pile up, and the last one would remain after the shake ended.
  updateFlashSpritePosition();
  updateShake(elapsed);
}

// ---- follow

void FlxCamera::follow(const Ref<FlxObject>& newTarget, std::optional<FlxCameraFollowStyle> newStyle,
                       std::optional<double> lerp) {
  style = newStyle.value_or(FlxCameraFollowStyle::LOCKON);
  target = newTarget;
  // Set on each call, so a lerp chosen before `follow` is lost unless it is passed in again.
  set_followLerp(lerp.value_or(maxFollowLerp()));
  // Forgotten so that the lead does not take the distance between the old and the new target for
  // movement.
  _lastTargetPosition = nullptr;
  const double w = width_, h = height_;
  const double tw = target ? target->get_width() : 0;
  const double th = target ? target->get_height() : 0;
  // The old dead zone is dropped, not pooled: a script may still hold it.
  switch (*style) {
    case FlxCameraFollowStyle::LOCKON:
      // As large as the target itself, so any movement moves the goal. For a 40 by 60 target in a
      // 640 by 480 view it is (300, 195, 40, 60); the last term lifts it by a quarter of the
      // target's height, 15.
      deadzone = FlxRect::get((w - tw) / 2, (h - th) / 2 - th * 0.25, tw, th);
      break;
    case FlxCameraFollowStyle::PLATFORMER: {
      // For a 640 by 480 view the zone is 80 by 160 at (280, 120), raised by a quarter of its own
      // height so that more shows below the target.
      const double zw = w / 8, zh = h / 3;
      deadzone = FlxRect::get((w - zw) / 2, (h - zh) / 2 - zh * 0.25, zw, zh);
      break;
    }
    case FlxCameraFollowStyle::TOPDOWN:
    case FlxCameraFollowStyle::TOPDOWN_TIGHT: {
      // A centred square taken from the longer side: 160 for a 640 by 480 view, or 80 in the tight
      // style.
      const double s = std::max(w, h) / (*style == FlxCameraFollowStyle::TOPDOWN ? 4 : 8);
      deadzone = FlxRect::get((w - s) / 2, (h - s) / 2, s, s);
      break;
    }
    case FlxCameraFollowStyle::SCREEN_BY_SCREEN:
      // `updateFollow` does not read this rectangle's numbers for this style, but it must exist: a
      // null dead zone selects centring on the target.
      deadzone = FlxRect::get(0, 0, w, h);
      break;
    case FlxCameraFollowStyle::NO_DEAD_ZONE:
      deadzone = nullptr;
      break;
  }
}

void FlxCamera::updateFollow() {
  // Held for the step: nothing below may free it half way.
  Ref<FlxObject> t = target;
  if (!t || !scroll || !_scrollTarget || !_point) return;
  // A target somewhere that is not a number would poison the goal for
  // good; the camera waits where it is until the target is back.
  if (!std::isfinite(t->get_x()) || !std::isfinite(t->get_y())) return;
  // A goal made unusable from outside (a write by name) restarts from the
  // current scroll.
  if (!std::isfinite(_scrollTarget->get_x()) || !std::isfinite(_scrollTarget->get_y()))
    _scrollTarget->set(scroll->get_x(), scroll->get_y());

  // Centres on the target's midpoint by writing `scroll` directly, so neither `followLerp` nor the
  // lead has a say. The camera's own `_point` serves as scratch, which avoids a new point per
  // step.
  if (!deadzone) {
    t->getMidpoint(_point);
    if (targetOffset) _point->addPoint(targetOffset);
    focusOn(_point);
    return;
  }

  const double offX = targetOffset ? targetOffset->get_x() : 0;
  const double offY = targetOffset ? targetOffset->get_y() : 0;
  const double tx = t->get_x() + offX, ty = t->get_y() + offY;
  // The goal moves by one whole screen per axis and step at most. With scroll 0 and width 640, a
  // target at 650 takes it from 0 to 640.
  if (style == FlxCameraFollowStyle::SCREEN_BY_SCREEN) {
    if (tx >= scroll->get_x() + width_)
      _scrollTarget->set_x(_scrollTarget->get_x() + width_);
    else if (tx < scroll->get_x())
      _scrollTarget->set_x(_scrollTarget->get_x() - width_);
    if (ty >= scroll->get_y() + height_)
      _scrollTarget->set_y(_scrollTarget->get_y() + height_);
    else if (ty < scroll->get_y())
      _scrollTarget->set_y(_scrollTarget->get_y() - height_);
  } else {
    // The goal may lie between two limits, one for each side of the zone. With the zone at 280, 80
    // wide, and a target 40 wide at 500, they are 220 and 500 + 40 - 280 - 80 = 180: a goal of 200
    // stays, 250 becomes 220 and 100 becomes 180.
    double edge = tx - deadzone->x;
    if (_scrollTarget->get_x() > edge) _scrollTarget->set_x(edge);
    // Tested second, so for a target wider than the zone its right side decides.
    edge = tx + t->get_width() - deadzone->x - deadzone->width;
    if (_scrollTarget->get_x() < edge) _scrollTarget->set_x(edge);
    edge = ty - deadzone->y;
    if (_scrollTarget->get_y() > edge) _scrollTarget->set_y(edge);
    edge = ty + t->get_height() - deadzone->y - deadzone->height;
    if (_scrollTarget->get_y() < edge) _scrollTarget->set_y(edge);
  }

  if (followLead && dynamic_cast<FlxSprite*>(t.get())) {
    // On the first step after `follow` the remembered position is the present one, so the movement
    // counts as 0 and the view does not jump.
    if (!_lastTargetPosition) _lastTargetPosition = FlxPoint::get(t->get_x(), t->get_y());
    // Moves the goal ahead by the target's movement times the lead: 5 pixels at a lead of 2 add
    // 10. It runs after the dead zone limits, which would otherwise cut it off in the same step.
    _scrollTarget->set_x(_scrollTarget->get_x() + (t->get_x() - _lastTargetPosition->get_x()) * followLead->get_x());
    _scrollTarget->set_y(_scrollTarget->get_y() + (t->get_y() - _lastTargetPosition->get_y()) * followLead->get_y());
    _lastTargetPosition->set(t->get_x(), t->get_y());
  }

  const double rate = FlxG::get_updateFramerate() > 0 ? FlxG::get_updateFramerate() : 60;
  // The greatest lerp is the point where the factor below reaches 1: at 120 updates per second it
  // is 0.5, and 0.5 * 120 / 60 = 1. Copying lands exactly on the goal, free of rounding.
  if (followLerp_ >= maxFollowLerp()) {
    scroll->copyFrom(_scrollTarget);
  } else {
    // A lerp stored past its setter (a plain write by name) could make the
    // step overshoot and swing ever wider: the step never passes the goal
    // nor moves away from it.
    double k = followLerp_ * rate / 60;
    k = std::isnan(k) ? 0 : std::clamp(k, 0.0, 1.0);
    scroll->set_x(scroll->get_x() + (_scrollTarget->get_x() - scroll->get_x()) * k);
    scroll->set_y(scroll->get_y() + (_scrollTarget->get_y() - scroll->get_y()) * k);
  }
}

void FlxCamera::focusOn(const Ref<FlxPoint>& point) {
  if (!point) return;
  // Half the unzoomed size is right at any zoom, because zooming keeps the centre still: a point
  // at x 1000 with width 640 gives scroll 680. The bounds are not applied until the next
  // `updateScroll`.
  if (scroll) scroll->set(point->get_x() - width_ * 0.5, point->get_y() - height_ * 0.5);
  point->putWeak();
}

void FlxCamera::snapToTarget() {
  if (!target) return;
  updateFollow();
  if (scroll && _scrollTarget) scroll->copyFrom(_scrollTarget);
}

void FlxCamera::destroy() {
  // The display tree is taken apart while the links are still set; afterwards the null
  // `flashSprite`, `_scrollRect` and `canvas` turn later placement calls into no-ops.
  if (flashSprite && _scrollRect) flashSprite->removeChild(_scrollRect.get());
  if (canvas) {
    if (_scrollRect) _scrollRect->removeChild(canvas.get());
    canvas->removeChildren();
    canvas = nullptr;
  }
  releaseBlitPath();
  clearDrawStack();
  // `scroll`, `targetOffset` and `followLead` stay: `FlxG.camera`, objects'
  // own camera lists and scripts may still name a removed camera, and
  // reading those points must not crash (nor find a pooled point reused).
  target = nullptr;
  deadzone = nullptr;
  _lastTargetPosition = FlxDestroyUtil::put(_lastTargetPosition);
  _flashOffset = FlxDestroyUtil::put(_flashOffset);
  flashSprite = nullptr;
  _scrollRect = nullptr;
  // The callbacks are dropped because what they capture could keep other objects, or this camera,
  // alive.
  _fxFlashComplete = nullptr;
  _fxFadeComplete = nullptr;
  _fxShakeComplete = nullptr;
  FlxBasic::destroy();
}

// ---- effects

void FlxCamera::flash(uint32_t fxColor, double duration, std::function<void()> onComplete, bool force) {
  // A positive alpha is what marks a flash as running; without `force` a new request is ignored,
  // along with its callback.
  if (!force && _fxFlashAlpha > 0) return;
  _fxFlashColor = fxColor;
  // A NaN duration counts as none: it would end the flash without ever
  // calling back.
  _fxFlashDuration = !(duration > 0) ? 0.000001 : duration;
  _fxFlashComplete = std::move(onComplete);
  _fxFlashAlpha = 1;
}

void FlxCamera::fade(uint32_t fxColor, double duration, bool fadeIn, std::function<void()> onComplete, bool force) {
  // A running fade is known by its duration and not its alpha, because a finished fade-out keeps
  // alpha 1 and must not block the next fade.
  if (!force && _fxFadeDuration > 0) return;
  _fxFadeColor = fxColor;
  // Keeps the division in `updateFade` away from zero; a fade this short ends at the first update
  // in which time passes.
  _fxFadeDuration = !(duration > 0) ? 0.000001 : duration;
  _fxFadeIn = fadeIn;
  _fxFadeComplete = std::move(onComplete);
  // `fadeIn` starts with the colour almost opaque and uncovers the picture; otherwise the colour
  // grows from almost nothing until it covers it.
  _fxFadeAlpha = fadeIn ? 0.999999 : 0.000001;
}

void FlxCamera::shake(double intensity, double duration, std::function<void()> onComplete, bool force, FlxAxes axes) {
  if (!force && _fxShakeDuration > 0) return;
  // A strength that is not a number would move the picture to nowhere.
  _fxShakeIntensity = std::isfinite(intensity) ? intensity : 0;
  _fxShakeDuration = duration;
  _fxShakeComplete = std::move(onComplete);
  _fxShakeAxes = axes;
}

// Ends the effects without calling their callbacks. A screen left covered by a finished fade-out
// is cleared as well, and the picture goes back to its unshaken place at once.
void FlxCamera::stopFX() {
  _fxFlashAlpha = 0;
  _fxFadeAlpha = 0;
  _fxFadeDuration = 0;
  _fxShakeDuration = 0;
  updateFlashSpritePosition();
}

void FlxCamera::updateFlash(double elapsed) {
  if (_fxFlashAlpha <= 0) return;
  // Alpha falls from 1 to 0 over the duration: with 2 seconds, a step of 0.5 takes off 0.25. It
  // may end below 0, and the test at the top then keeps the callback from running again.
  _fxFlashAlpha -= elapsed / _fxFlashDuration;
  if (_fxFlashAlpha <= 0 && _fxFlashComplete) {
    // The callback may start a new flash: call a copy.
    std::function<void()> done = _fxFlashComplete;
    done();
  }
}

void FlxCamera::updateFade(double elapsed) {
  if (_fxFadeDuration == 0) return;
  if (_fxFadeIn) {
    _fxFadeAlpha -= elapsed / _fxFadeDuration;
    if (_fxFadeAlpha <= 0) {
      _fxFadeAlpha = 0;
      completeFade();
    }
  } else {
    // The finished alpha of 1 stays in place, so the picture remains covered until another fade or
    // `stopFX` changes it.
    _fxFadeAlpha += elapsed / _fxFadeDuration;
    if (_fxFadeAlpha >= 1) {
      _fxFadeAlpha = 1;
      completeFade();
    }
  }
}

void FlxCamera::completeFade() {
  // Cleared before the callback runs. That lets the callback start another fade without `force`,
  // and clearing it afterwards would cancel that new fade.
  _fxFadeDuration = 0;
  if (_fxFadeComplete) {
    // Calls a copy, since a `fade` from inside the callback replaces the stored function while it
    // is running.
    std::function<void()> done = _fxFadeComplete;
    done();
  }
}

void FlxCamera::updateShake(double elapsed) {
  // Written so that a NaN duration counts as none: it would shake for ever.
  if (!(_fxShakeDuration > 0)) return;
  _fxShakeDuration -= elapsed;
  if (_fxShakeDuration <= 0) {
    if (_fxShakeComplete) {
      std::function<void()> done = _fxShakeComplete;
      done();
    }
    // No offset is added in the step that ends a shake, even if the callback has just started a
    // new one; that one shows from the next update.
    return;
  }
  // A flash or fade callback earlier in the same update may have destroyed the camera, which
  // leaves `flashSprite` null.
  if (!flashSprite) return;
  if (_fxShakeAxes.get_x() && FlxG::random) {
    // The strength is a share of the camera's size: 0.05 of width 640 moves the picture by up to
    // 32 game pixels either way, which zoom and mode factor then scale to the screen.
    const double range = _fxShakeIntensity * width_;
    flashSprite->setX(flashSprite->x() + FlxG::random->float_(-range, range) * zoom_ * modeScaleX());
  }
  if (_fxShakeAxes.get_y() && FlxG::random) {
    const double range = _fxShakeIntensity * height_;
    flashSprite->setY(flashSprite->y() + FlxG::random->float_(-range, range) * zoom_ * modeScaleY());
  }
}
