/*
 * Draws the camera's queued items into two canvases each frame, the usual one and a copy under the
 * shader filter, then draws a separate group of objects into a third canvas that masks the copy.
 * Size, zoom, tint and alpha changes run through the base camera first and are then carried over
 * to the extra layers. The mask reuses the base camera's own rendering by putting another sprite
 * in place of `canvas` for a moment. After `destroy` the layers are null, so the overrides check
 * for them.
 */
#include "engine/addons/display/FlxShaderMaskCamera.h"

#include "engine/FlxG.h"
#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "engine/math/FlxPoint.h"
#include "platform/Graphics.h"
#include "platform/Shader.h"
#include "platform/ShaderFilter.h"
#include "platform/Sprite.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

// Refuses the blitting renderer before any part of the camera is made.
int32_t onTileRenderer(int32_t x) {
  if (FlxG::renderBlit) throw Error("FlxShaderMaskCamera is not supported in blit render mode");
  return x;
}

// The game's stretch along one axis, or 1 while there is no scale mode or it has no scale point.
double modeScale(bool horizontal) {
  if (!FlxG::get_scaleMode() || !FlxG::get_scaleMode()->scale) return 1;
  return horizontal ? FlxG::get_scaleMode()->scale->get_x() : FlxG::get_scaleMode()->scale->get_y();
}

// The canvas of `camera` switched to `stand` while alive, then put back.
class CanvasSwap {
 public:
  // `saved_` takes the old canvas in the initializer list, before the body overwrites it. The
  // destructor puts it back on every way out of the scope, also when a draw call throws.
  CanvasSwap(FlxCamera& camera, const Ref<platform::Sprite>& stand) : camera_(camera), saved_(camera.canvas) {
    camera.canvas = stand;
  }
  ~CanvasSwap() { camera_.canvas = saved_; }
  CanvasSwap(const CanvasSwap&) = delete;
  CanvasSwap& operator=(const CanvasSwap&) = delete;

 private:
  FlxCamera& camera_;
  Ref<platform::Sprite> saved_;
};

}  // namespace

// Virtual calls made by the base constructor do not reach this class's overrides, so the layers
// are built first and the overrides are then called once with the current values to place, tint
// and fade them.
FlxShaderMaskCamera::FlxShaderMaskCamera(Ref<platform::Shader> shader, int32_t x, int32_t y, int32_t width,
                                         int32_t height, double zoom)
    : FlxCamera(onTileRenderer(x), y, width, height, zoom) {
  _shadedScrollRect = make<platform::Sprite>();
  shaderCanvas = make<platform::Sprite>();
  maskCanvas = make<platform::Sprite>();
  _shadedScrollRect->setMask(maskCanvas);
  flashSprite->addChild(_shadedScrollRect);
  _shadedScrollRect->addChild(shaderCanvas);
  _shadedScrollRect->addChild(maskCanvas);
  _maskGroup = make<FlxGroup>();
  if (shader) {
    shaderFilter = make<platform::ShaderFilter>(shader);
    _shadedScrollRect->setFilters({shaderFilter});
  } else {
    BT_TRACE("FlxShaderMaskCamera: no shader; the masked copy is drawn unshaded");
  }
  // The camera's constructor placed only its own canvas.
  updateScrollRect();
  updateInternalSpritePositions();
  set_color(get_color());
  set_alpha(get_alpha());
}

FlxShaderMaskCamera::~FlxShaderMaskCamera() = default;

// A null object, or any object once the camera is destroyed, is handed back with nothing changed.
Ref<FlxBasic> FlxShaderMaskCamera::addMaskObject(const Ref<FlxBasic>& object) {
  if (!object || !_maskGroup) return object;
  object->set_camera(Ref<FlxCamera>(this));
  _maskGroup->add(object);
  return object;
}

Ref<FlxBasic> FlxShaderMaskCamera::removeMaskObject(const Ref<FlxBasic>& object) {
  if (object && _maskGroup) _maskGroup->remove(object.get(), false);
  return object;
}

void FlxShaderMaskCamera::update(double elapsed) {
  // Keeps the camera alive to the end of the call, even if an update drops the last other
  // reference to it.
  Ref<FlxShaderMaskCamera> self(this);
  FlxCamera::update(elapsed);
  if (_maskGroup) _maskGroup->update(elapsed);
}

void FlxShaderMaskCamera::renderStackInto(const Ref<platform::Sprite>& target) {
  CanvasSwap swap(*this, target);
  FlxCamera::render();
}

void FlxShaderMaskCamera::render() {
  if (!canvas || !shaderCanvas || !maskCanvas) {
    FlxCamera::render();
    return;
  }
  shaderCanvas->graphics().clear();
  // A target is given, so this paints the shaded copy alone. A `bgColor` of 0x80FF0000 splits into
  // the colour 0xFF0000 and an alpha of 128 / 255, about 0.5.
  fill(bgColor & 0xffffffu, useBgAlphaBlending, ((bgColor >> 24) & 0xff) / 255.0, &shaderCanvas->graphics());
  // Each item into both canvases, in order, so that the copies match.
  bool blended = false;
  for (FlxDrawBaseItem* item = _headOfDrawStack; item; item = item->next) {
    item->render(this);
    {
      CanvasSwap swap(*this, shaderCanvas);
      item->render(this);
    }
    blended = blended || item->blend.has_value();
  }
  // One item with a blend mode is enough to reset both canvases, so that its mode does not carry
  // over to later drawing.
  if (blended) {
    canvas->graphics().overrideBlendMode(std::nullopt);
    shaderCanvas->graphics().overrideBlendMode(std::nullopt);
  }
  // Must come before the mask group draws: with the scene's items still queued, the whole scene
  // would be rendered into the mask.
  clearDrawStack();
  // The mask objects queue onto the emptied stack; their items stay there
  // until the next frame's lock clears it.
  if (_maskGroup) _maskGroup->draw();
  maskCanvas->graphics().clear();
  renderStackInto(maskCanvas);
}

// With a target, only that target is painted. Without one, the base camera's default and the
// shaded copy both get the colour, which keeps the two pictures alike.
void FlxShaderMaskCamera::fill(uint32_t fillColor, bool blendAlpha, double fxAlpha, platform::Graphics* graphics) {
  if (graphics) {
    FlxCamera::fill(fillColor, blendAlpha, fxAlpha, graphics);
    return;
  }
  FlxCamera::fill(fillColor, blendAlpha, fxAlpha, nullptr);
  if (shaderCanvas) FlxCamera::fill(fillColor, blendAlpha, fxAlpha, &shaderCanvas->graphics());
}

void FlxShaderMaskCamera::drawFX() {
  FlxCamera::drawFX();
  if (!shaderCanvas) return;
  // The same overlays once more, over the shaded copy.
  CanvasSwap swap(*this, shaderCanvas);
  FlxCamera::drawFX();
}

void FlxShaderMaskCamera::updateInternalSpritePositions() {
  FlxCamera::updateInternalSpritePositions();
  for (platform::Sprite* layer : {shaderCanvas.get(), maskCanvas.get()}) {
    if (!layer) continue;
    // Shifts the layer back by half of what the zoom adds, so that it grows about its centre:
    // width 1280, `scaleX` 1.5, `initialZoom` 1 and a mode scale of 1 give x = −320.
    layer->setX(get_width() * -0.5 * (scaleX - initialZoom) * modeScale(true));
    layer->setY(get_height() * -0.5 * (scaleY - initialZoom) * modeScale(false));
    layer->setScaleX(totalScaleX);
    layer->setScaleY(totalScaleY);
  }
}

void FlxShaderMaskCamera::updateScrollRect() {
  FlxCamera::updateScrollRect();
  if (!_shadedScrollRect || !_scrollRect || !_scrollRect->scrollRect()) return;
  // Read after the base class has updated its own clip, so both layers are cut alike. A clip 1280
  // wide puts the layer at x = −640.
  const platform::Rectangle clip = *_scrollRect->scrollRect();
  _shadedScrollRect->setScrollRect(clip);
  _shadedScrollRect->setX(-0.5 * clip.width);
  _shadedScrollRect->setY(-0.5 * clip.height);
}

double FlxShaderMaskCamera::set_alpha(double value) {
  FlxCamera::set_alpha(value);
  // Read back from the canvas, so that whatever the base setter made of the value holds for the
  // copy too.
  if (shaderCanvas && canvas) shaderCanvas->setAlpha(canvas->alpha());
  return value;
}

uint32_t FlxShaderMaskCamera::set_color(uint32_t value) {
  FlxCamera::set_color(value);
  if (!shaderCanvas) return value;
  // Starting from the present transform keeps its alpha multiplier and offsets. The tint 0xFF8000
  // gives the multipliers 1, 128 / 255 (about 0.5) and 0.
  platform::ColorTransform ct = shaderCanvas->colorTransform();
  ct.redMultiplier = ((value >> 16) & 0xff) / 255.0;
  ct.greenMultiplier = ((value >> 8) & 0xff) / 255.0;
  ct.blueMultiplier = (value & 0xff) / 255.0;
  shaderCanvas->setColorTransform(ct);
  return value;
}

// The extra layers are detached while `flashSprite` is still there, so the base class is destroyed
// last.
void FlxShaderMaskCamera::destroy() {
  if (flashSprite && _shadedScrollRect) flashSprite->removeChild(_shadedScrollRect.get());
  if (_shadedScrollRect && shaderCanvas) _shadedScrollRect->removeChild(shaderCanvas.get());
  if (_shadedScrollRect) _shadedScrollRect->setMask(nullptr);
  if (shaderCanvas) shaderCanvas->removeChildren();
  if (maskCanvas) maskCanvas->removeChildren();
  shaderCanvas = nullptr;
  maskCanvas = nullptr;
  if (_maskGroup) _maskGroup->destroy();
  _maskGroup = nullptr;
  _shadedScrollRect = nullptr;
  shaderFilter = nullptr;
  FlxCamera::destroy();
}

BT_REFLECT(FlxShaderMaskCamera, "engine.addons.display.FlxShaderMaskCamera") {
  c.scriptable();
  c.ctor<Ref<platform::Shader>, int32_t, int32_t, int32_t, int32_t, double>();
  c.field("_shadedScrollRect", &FlxShaderMaskCamera::_shadedScrollRect).readOnly();
  c.field("shaderCanvas", &FlxShaderMaskCamera::shaderCanvas).readOnly();
  c.field("maskCanvas", &FlxShaderMaskCamera::maskCanvas).readOnly();
  c.field("shaderFilter", &FlxShaderMaskCamera::shaderFilter).readOnly();
  c.field("_maskGroup", &FlxShaderMaskCamera::_maskGroup).readOnly();
  c.method("addMaskObject", [](FlxShaderMaskCamera& cam, Args a) {
    return cam.addMaskObject(requiredObjectArg<FlxBasic>(a, 0, "FlxShaderMaskCamera.addMaskObject"));
  });
  c.method("removeMaskObject", [](FlxShaderMaskCamera& cam, Args a) {
    return cam.removeMaskObject(requiredObjectArg<FlxBasic>(a, 0, "FlxShaderMaskCamera.removeMaskObject"));
  });
}
