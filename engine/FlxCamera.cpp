#include "engine/FlxCamera.h"

#include <algorithm>

#include "engine/FlxG.h"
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
#include "platform/Graphics.h"
#include "platform/Sprite.h"
#include "runtime/Reflect.h"

double FlxCamera::defaultZoom = 1;
FlxCameraListRef FlxCamera::_defaultCameras;
Ref<FlxDrawBaseItem>& FlxCamera::_storageTilesHead() {
  static auto* head = new Ref<FlxDrawBaseItem>();
  return *head;
}

BT_REFLECT(FlxCamera, "engine.FlxCamera") {
  c.ctor<int32_t, int32_t, int32_t, int32_t, double>();
  c.staticField("defaultZoom", &FlxCamera::defaultZoom);
  // Read by name as an array of the cameras at the time of reading.
  c.staticProperty("defaultCameras", [] { return _defaultCameras ? toDynamic(*_defaultCameras) : Dynamic(); });
  c.property("x", &FlxCamera::x, &FlxCamera::set_x);
  c.property("y", &FlxCamera::y, &FlxCamera::set_y);
  c.field("scaleX", &FlxCamera::scaleX);
  c.field("scaleY", &FlxCamera::scaleY);
  c.field("totalScaleX", &FlxCamera::totalScaleX);
  c.field("totalScaleY", &FlxCamera::totalScaleY);
  c.field("scroll", &FlxCamera::scroll);
  c.property("bgColor", [](FlxCamera& o) { return static_cast<int32_t>(o.bgColor); },
             [](FlxCamera& o, int32_t v) { o.bgColor = static_cast<uint32_t>(v); });
  c.field("useBgAlphaBlending", &FlxCamera::useBgAlphaBlending);
  c.field("pixelPerfectRender", &FlxCamera::pixelPerfectRender);
  c.property("width", &FlxCamera::width, &FlxCamera::set_width);
  c.property("height", &FlxCamera::height, &FlxCamera::set_height);
  c.property("zoom", &FlxCamera::zoom, &FlxCamera::set_zoom);
  c.field("viewOffsetX", &FlxCamera::viewOffsetX);
  c.field("viewOffsetY", &FlxCamera::viewOffsetY);
  c.field("viewOffsetWidth", &FlxCamera::viewOffsetWidth);
  c.field("viewOffsetHeight", &FlxCamera::viewOffsetHeight);
  c.field("viewWidth", &FlxCamera::viewWidth);
  c.field("viewHeight", &FlxCamera::viewHeight);
  c.property("alpha", &FlxCamera::alpha, &FlxCamera::set_alpha);
  c.property("angle", &FlxCamera::angle, &FlxCamera::set_angle);
  c.property("color", [](FlxCamera& o) { return static_cast<int32_t>(o.color); },
             [](FlxCamera& o, int32_t v) { o.set_color(static_cast<uint32_t>(v)); });
  c.property("antialiasing", &FlxCamera::antialiasing, &FlxCamera::set_antialiasing);
  c.field("initialZoom", &FlxCamera::initialZoom);
  c.method("setPosition", &FlxCamera::setPosition);
  c.method("setSize", &FlxCamera::setSize);
  c.method("setScale", &FlxCamera::setScale);
  c.method("onResize", &FlxCamera::onResize);
  c.method("fill", [](FlxCamera& o, Args a) {
    o.fill(static_cast<uint32_t>(argOr(a, 0, int32_t(0))), argOr(a, 1, true), argOr(a, 2, 1.0));
  });
  c.method("flash", [](FlxCamera& o, Args a) {
    o.flash(static_cast<uint32_t>(argOr(a, 0, int32_t(-1))), argOr(a, 1, 1.0), nullptr, argOr(a, 3, false));
  });
  c.method("fade", [](FlxCamera& o, Args a) {
    o.fade(static_cast<uint32_t>(argOr(a, 0, int32_t(0xff000000u))), argOr(a, 1, 1.0), argOr(a, 2, false),
           nullptr, argOr(a, 4, false));
  });
  c.method("shake", [](FlxCamera& o, Args a) {
    o.shake(argOr(a, 0, 0.05), argOr(a, 1, 0.5), nullptr, argOr(a, 3, true), FlxAxes(argOr(a, 4, int32_t(FlxAxes::XY))));
  });
  c.method("stopFX", &FlxCamera::stopFX);
}

double FlxCamera::modeScaleX() { return FlxG::scaleMode && FlxG::scaleMode->scale ? FlxG::scaleMode->scale->x : 1; }
double FlxCamera::modeScaleY() { return FlxG::scaleMode && FlxG::scaleMode->scale ? FlxG::scaleMode->scale->y : 1; }

FlxCamera::FlxCamera(int32_t px, int32_t py, int32_t w, int32_t h, double z)
    : scroll(FlxPoint::get()),
      flashSprite(make<platform::Sprite>()),
      _flashOffset(FlxPoint::get()),
      _scrollRect(make<platform::Sprite>()) {
  set_x(px);
  set_y(py);
  set_width(w > 0 ? w : FlxG::width);
  set_height(h > 0 ? h : FlxG::height);
  flashSprite->addChild(_scrollRect);
  _scrollRect->setScrollRect(platform::Rectangle());
  pixelPerfectRender = FlxG::renderBlit;
  canvas = make<platform::Sprite>();
  _scrollRect->addChild(canvas);
  set_color(0xffffffffu);
  initialZoom = z == 0 ? defaultZoom : z;
  zoom = initialZoom;
  setScale(zoom, zoom);
  updateScrollRect();
  updateFlashOffset();
  updateFlashSpritePosition();
  updateInternalSpritePositions();
  bgColor = FlxG::cameras ? FlxG::cameras->get_bgColor() : 0xff000000u;
}

FlxCamera::~FlxCamera() {
  // Items still on the stack go back to the shared list, never lost.
  if (_headTiles || _headTriangles) clearDrawStack();
}

void FlxCamera::announceResize() {
  if (FlxG::cameras && FlxG::cameras->cameraResized) FlxG::cameras->cameraResized->dispatch(this);
}

// ---- properties

double FlxCamera::set_x(double value) {
  x = value;
  updateFlashSpritePosition();
  return value;
}

double FlxCamera::set_y(double value) {
  y = value;
  updateFlashSpritePosition();
  return value;
}

int32_t FlxCamera::set_width(int32_t value) {
  if (value > 0 && value != width) {
    width = value;
    calcOffsetX();
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    announceResize();
  }
  return value;
}

int32_t FlxCamera::set_height(int32_t value) {
  if (value > 0 && value != height) {
    height = value;
    calcOffsetY();
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    announceResize();
  }
  return value;
}

double FlxCamera::set_zoom(double value) {
  zoom = value == 0 ? defaultZoom : value;
  setScale(zoom, zoom);
  return zoom;
}

bool FlxCamera::set_antialiasing(bool value) { return antialiasing = value; }

bool FlxCamera::set_visible(bool value) {
  if (flashSprite) flashSprite->setVisible(value);
  return FlxBasic::set_visible(value);
}

double FlxCamera::set_alpha(double value) {
  alpha = std::clamp(value, 0.0, 1.0);
  if (canvas) canvas->setAlpha(value);
  return value;
}

uint32_t FlxCamera::set_color(uint32_t value) {
  color = value;
  if (!canvas) return value;
  platform::ColorTransform ct = canvas->colorTransform();
  ct.redMultiplier = ((value >> 16) & 0xff) / 255.0;
  ct.greenMultiplier = ((value >> 8) & 0xff) / 255.0;
  ct.blueMultiplier = (value & 0xff) / 255.0;
  canvas->setColorTransform(ct);
  return value;
}

double FlxCamera::set_angle(double value) {
  angle = value;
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

void FlxCamera::setScale(double sx, double sy) {
  scaleX = sx;
  scaleY = sy;
  totalScaleX = scaleX * modeScaleX();
  totalScaleY = scaleY * modeScaleY();
  calcOffsetX();
  calcOffsetY();
  updateScrollRect();
  updateInternalSpritePositions();
  announceResize();
}

void FlxCamera::onResize() {
  updateFlashOffset();
  setScale(scaleX, scaleY);
}

void FlxCamera::calcOffsetX() {
  // Before the first scale is set (during construction) there is no zoom
  // to hide a margin.
  viewOffsetX = scaleX == 0 ? 0 : 0.5 * width * (scaleX - initialZoom) / scaleX;
  viewOffsetWidth = width - viewOffsetX;
  viewWidth = width - 2 * viewOffsetX;
}

void FlxCamera::calcOffsetY() {
  viewOffsetY = scaleY == 0 ? 0 : 0.5 * height * (scaleY - initialZoom) / scaleY;
  viewOffsetHeight = height - viewOffsetY;
  viewHeight = height - 2 * viewOffsetY;
}

Ref<FlxRect> FlxCamera::getViewRect(Ref<FlxRect> rect) const {
  if (!rect) rect = FlxRect::get();
  rect->set(viewOffsetX, viewOffsetY, viewOffsetWidth - viewOffsetX, viewOffsetHeight - viewOffsetY);
  return rect;
}

// ---- placement

void FlxCamera::updateFlashOffset() {
  if (!_flashOffset) return;
  _flashOffset->set(width * 0.5 * modeScaleX() * initialZoom, height * 0.5 * modeScaleY() * initialZoom);
}

void FlxCamera::updateFlashSpritePosition() {
  if (!flashSprite || !_flashOffset) return;
  flashSprite->setX(x * modeScaleX() + _flashOffset->x);
  flashSprite->setY(y * modeScaleY() + _flashOffset->y);
}

void FlxCamera::updateScrollRect() {
  if (!_scrollRect || !_scrollRect->scrollRect()) return;
  platform::Rectangle clip(0, 0, width * initialZoom * modeScaleX(), height * initialZoom * modeScaleY());
  _scrollRect->setScrollRect(clip);
  _scrollRect->setX(-0.5 * clip.width);
  _scrollRect->setY(-0.5 * clip.height);
}

void FlxCamera::updateInternalSpritePositions() {
  if (!canvas) return;
  canvas->setX(-0.5 * width * (scaleX - initialZoom) * modeScaleX());
  canvas->setY(-0.5 * height * (scaleY - initialZoom) * modeScaleY());
  canvas->setScaleX(totalScaleX);
  canvas->setScaleY(totalScaleY);
}

// ---- frame

void FlxCamera::update(double elapsed) {
  updateFlash(elapsed);
  updateFade(elapsed);
  applyFilters();
  updateFlashSpritePosition();
  updateShake(elapsed);
}

void FlxCamera::destroy() {
  if (flashSprite && _scrollRect) flashSprite->removeChild(_scrollRect.get());
  if (canvas) {
    if (_scrollRect) _scrollRect->removeChild(canvas.get());
    canvas->removeChildren();
    canvas = nullptr;
  }
  clearDrawStack();
  // `scroll` stays: `FlxG.camera` and objects' own camera lists may still
  // name a removed camera, and reading its scroll must not crash.
  _flashOffset = FlxDestroyUtil::put(_flashOffset);
  flashSprite = nullptr;
  _scrollRect = nullptr;
  _fxFlashComplete = nullptr;
  _fxFadeComplete = nullptr;
  _fxShakeComplete = nullptr;
  FlxBasic::destroy();
}

// ---- effects

void FlxCamera::flash(uint32_t fxColor, double duration, std::function<void()> onComplete, bool force) {
  if (!force && _fxFlashAlpha > 0) return;
  _fxFlashColor = fxColor;
  _fxFlashDuration = duration <= 0 ? 0.000001 : duration;
  _fxFlashComplete = std::move(onComplete);
  _fxFlashAlpha = 1;
}

void FlxCamera::fade(uint32_t fxColor, double duration, bool fadeIn, std::function<void()> onComplete, bool force) {
  if (!force && _fxFadeDuration > 0) return;
  _fxFadeColor = fxColor;
  _fxFadeDuration = duration <= 0 ? 0.000001 : duration;
  _fxFadeIn = fadeIn;
  _fxFadeComplete = std::move(onComplete);
  _fxFadeAlpha = fadeIn ? 0.999999 : 0.000001;
}

void FlxCamera::shake(double intensity, double duration, std::function<void()> onComplete, bool force, FlxAxes axes) {
  if (!force && _fxShakeDuration > 0) return;
  _fxShakeIntensity = intensity;
  _fxShakeDuration = duration;
  _fxShakeComplete = std::move(onComplete);
  _fxShakeAxes = axes;
}

void FlxCamera::stopFX() {
  _fxFlashAlpha = 0;
  _fxFadeAlpha = 0;
  _fxFadeDuration = 0;
  _fxShakeDuration = 0;
  updateFlashSpritePosition();
}

void FlxCamera::updateFlash(double elapsed) {
  if (_fxFlashAlpha <= 0) return;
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
    _fxFadeAlpha += elapsed / _fxFadeDuration;
    if (_fxFadeAlpha >= 1) {
      _fxFadeAlpha = 1;
      completeFade();
    }
  }
}

void FlxCamera::completeFade() {
  _fxFadeDuration = 0;
  if (_fxFadeComplete) {
    std::function<void()> done = _fxFadeComplete;
    done();
  }
}

void FlxCamera::updateShake(double elapsed) {
  if (_fxShakeDuration <= 0) return;
  _fxShakeDuration -= elapsed;
  if (_fxShakeDuration <= 0) {
    if (_fxShakeComplete) {
      std::function<void()> done = _fxShakeComplete;
      done();
    }
    return;
  }
  if (!flashSprite) return;
  if (_fxShakeAxes.get_x() && FlxG::random) {
    const double range = _fxShakeIntensity * width;
    flashSprite->setX(flashSprite->x() + FlxG::random->float_(-range, range) * zoom * modeScaleX());
  }
  if (_fxShakeAxes.get_y() && FlxG::random) {
    const double range = _fxShakeIntensity * height;
    flashSprite->setY(flashSprite->y() + FlxG::random->float_(-range, range) * zoom * modeScaleY());
  }
}
