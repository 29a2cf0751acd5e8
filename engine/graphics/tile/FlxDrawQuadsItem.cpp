#include "engine/graphics/tile/FlxDrawQuadsItem.h"

#include "engine/FlxCamera.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "engine/math/FlxMatrix.h"
#include "engine/math/FlxRect.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"
#include "platform/geom/ColorTransform.h"

FlxDrawQuadsItem::FlxDrawQuadsItem() { type = FlxDrawItemType::TILES; }

void FlxDrawQuadsItem::reset() {
  FlxDrawBaseItem::reset();
  rects.clear();
  transforms.clear();
  alphas.clear();
  if (colorMultipliers) colorMultipliers->clear();
  if (colorOffsets) colorOffsets->clear();
  // A recycled item must not keep a shader (and the bitmaps its inputs
  // hold) alive; the camera sets the shader again when it reuses the item.
  shader = nullptr;
}

void FlxDrawQuadsItem::dispose() {
  FlxDrawBaseItem::dispose();
  rects = {};
  transforms = {};
  alphas = {};
  colorMultipliers.reset();
  colorOffsets.reset();
}

void FlxDrawQuadsItem::addQuad(const FlxFrame& frame, const FlxMatrix& matrix,
                               const platform::ColorTransform* transform) {
  const FlxRect* r = frame.get_frame().get();
  // Element by element: a warm item has the room, and each write is a store.
  rects.push_back(r ? r->x : 0.0);
  rects.push_back(r ? r->y : 0.0);
  rects.push_back(r ? r->width : 0.0);
  rects.push_back(r ? r->height : 0.0);
  transforms.push_back(matrix.a);
  transforms.push_back(matrix.b);
  transforms.push_back(matrix.c);
  transforms.push_back(matrix.d);
  transforms.push_back(matrix.tx);
  transforms.push_back(matrix.ty);
  const float alphaMultiplier = transform ? float(transform->alphaMultiplier) : 1.f;
  for (int i = 0; i < VERTICES_PER_QUAD; ++i) alphas.push_back(alphaMultiplier);
  if (!colored && !hasColorOffsets) return;
  if (!colorMultipliers) colorMultipliers.emplace();
  if (!colorOffsets) colorOffsets.emplace();
  for (int i = 0; i < VERTICES_PER_QUAD; ++i) {
    if (transform) {
      colorMultipliers->insert(colorMultipliers->end(),
                               {float(transform->redMultiplier), float(transform->greenMultiplier),
                                float(transform->blueMultiplier)});
      colorOffsets->insert(colorOffsets->end(), {float(transform->redOffset), float(transform->greenOffset),
                                                 float(transform->blueOffset), float(transform->alphaOffset)});
    } else {
      colorMultipliers->insert(colorMultipliers->end(), {1.f, 1.f, 1.f});
      colorOffsets->insert(colorOffsets->end(), {0.f, 0.f, 0.f, 0.f});
    }
    colorMultipliers->push_back(1.f);
  }
}

void FlxDrawQuadsItem::setParameterValue(platform::ShaderParameter* parameter, bool value) {
  if (!parameter) return;
  if (parameter->value.empty()) parameter->value.resize(1);
  parameter->value[0] = value ? 1.f : 0.f;
}

namespace {
// The parameter handles of a shader: typed ones for the engine's shader,
// looked up by name for any other.
struct QuadParams {
  platform::ShaderParameter *alpha, *colorMultiplier, *colorOffset, *hasTransform, *hasColorTransform;
  platform::ShaderInput* bitmap;
  explicit QuadParams(platform::Shader& s) {
    if (auto* g = dynamic_cast<FlxGraphicsShader*>(&s)) {
      alpha = g->alpha();
      colorMultiplier = g->colorMultiplier();
      colorOffset = g->colorOffset();
      hasTransform = g->hasTransform();
      hasColorTransform = g->hasColorTransform();
      bitmap = g->bitmapInput();
    } else {
      if (s.glSourcesChanged()) s.init();
      alpha = s.parameter("alpha");
      colorMultiplier = s.parameter("colorMultiplier");
      colorOffset = s.parameter("colorOffset");
      hasTransform = s.parameter("hasTransform");
      hasColorTransform = s.parameter("hasColorTransform");
      bitmap = s.input("bitmap");
    }
  }
};
}  // namespace

void FlxDrawQuadsItem::render(FlxCamera* camera) {
  if (rects.empty()) return;
  if (!camera || !camera->canvas || !drawable()) return;
  Ref<platform::Shader> use = shader ? shader : Ref<platform::Shader>(graphics->shader.get());
  if (!use) return;
  QuadParams p(*use);
  if (p.bitmap) {
    p.bitmap->input = graphics->get_bitmap();
    p.bitmap->filter = camera->get_antialiasing() || antialiasing ? platform::ShaderFilterMode::LINEAR
                                                            : platform::ShaderFilterMode::NEAREST;
  }
  if (p.alpha) p.alpha->value.assign(alphas.begin(), alphas.end());
  const bool withColour = colored || hasColorOffsets;
  if (withColour) {
    if (p.colorMultiplier && colorMultipliers)
      p.colorMultiplier->value.assign(colorMultipliers->begin(), colorMultipliers->end());
    if (p.colorOffset && colorOffsets) p.colorOffset->value.assign(colorOffsets->begin(), colorOffsets->end());
  }
  setParameterValue(p.hasTransform, true);
  setParameterValue(p.hasColorTransform, withColour);

  platform::Graphics& g = camera->canvas->graphics();
  g.overrideBlendMode(blend);
  g.beginShaderFill(use);
  g.drawQuads(std::span<const double>(rects), {}, std::span<const double>(transforms));
  // The fill holds the bitmap from here on; the shader lets it go, so a
  // shader shared by several graphics keeps none of them alive.
  if (p.bitmap) p.bitmap->input = nullptr;
  FlxDrawBaseItem::render(camera);
}
