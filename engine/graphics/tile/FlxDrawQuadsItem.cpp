#include "engine/graphics/tile/FlxDrawQuadsItem.h"

#include <algorithm>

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
  count_ = 0;
  // No room until the next quad has looked whether a canvas still holds the
  // block (items are reset while the canvases that drew them still hold it).
  capacity_ = 0;
  if (colorMultipliers) colorMultipliers->clear();
  if (colorOffsets) colorOffsets->clear();
  // A recycled item must not keep a shader (and the bitmaps its inputs
  // hold) alive; the camera sets the shader again when it reuses the item.
  shader = nullptr;
}

void FlxDrawQuadsItem::dispose() {
  FlxDrawBaseItem::dispose();
  numbers_ = nullptr;
  alphaList_ = {};
  rects_ = transforms_ = nullptr;
  alphas_ = nullptr;
  count_ = capacity_ = 0;
  colorMultipliers.reset();
  colorOffsets.reset();
}

void FlxDrawQuadsItem::makeRoom() {
  // A run that starts over would write over the numbers of the last one,
  // which a canvas that has not been cleared may still draw: it keeps them.
  if (count_ == 0 && numbers_ && numbers_->shared()) numbers_ = nullptr;
  if (!numbers_) numbers_ = make<platform::QuadNumbers>();
  size_t room = numbers_->rects.size() / 4;
  if (size_t(count_) >= room) {
    // Growing moves the lists but keeps every number a canvas may hold.
    room = std::max<size_t>(64, room * 2);
    numbers_->rects.resize(room * 4);
    numbers_->transforms.resize(room * 6);
  }
  if (alphaList_.size() < room * 4) alphaList_.resize(room * 4);
  // A coloured batch's colours get the same room, so that they grow with the
  // rest and not a few numbers at a time.
  if (colored || hasColorOffsets) {
    if (!colorMultipliers) colorMultipliers.emplace();
    if (!colorOffsets) colorOffsets.emplace();
    const size_t numbers = room * 4 * VERTICES_PER_QUAD;
    if (colorMultipliers->capacity() < numbers) colorMultipliers->reserve(numbers);
    if (colorOffsets->capacity() < numbers) colorOffsets->reserve(numbers);
  }
  rects_ = numbers_->rects.data();
  transforms_ = numbers_->transforms.data();
  alphas_ = alphaList_.data();
  capacity_ = static_cast<int32_t>(room);
}

void FlxDrawQuadsItem::makeRoomAhead() {
  if (count_ != 0) return;
  // Room for colours as well, whichever kind of batch takes the item.
  const bool wasColored = colored;
  colored = true;
  makeRoom();
  colored = wasColored;
  // As a reset leaves it: the first quad looks at the block again.
  capacity_ = 0;
}

void FlxDrawQuadsItem::addQuad(const FlxFrame& frame, const FlxMatrix& matrix,
                               const platform::ColorTransform* transform) {
  const FlxRect* r = frame.get_frame().get();
  if (r)
    appendQuad(r->x, r->y, r->width, r->height, matrix, transform);
  else
    appendQuad(0, 0, 0, 0, matrix, transform);
}

void FlxDrawQuadsItem::appendColours(const platform::ColorTransform* transform) {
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
  if (count_ == 0) return;
  if (!camera || !camera->canvas || !drawable()) return;
  Ref<platform::Shader> use = shader ? shader : Ref<platform::Shader>(graphics->shader.get());
  if (!use) return;
  QuadParams p(*use);
  if (p.bitmap) {
    p.bitmap->input = graphics->get_bitmap();
    p.bitmap->filter = camera->get_antialiasing() || antialiasing ? platform::ShaderFilterMode::LINEAR
                                                            : platform::ShaderFilterMode::NEAREST;
  }
  if (p.alpha) p.alpha->value.assign(alphas_, alphas_ + 4 * size_t(count_));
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
  g.drawQuads(numbers_, size_t(count_));
  // The fill holds the bitmap from here on; the shader lets it go, so a
  // shader shared by several graphics keeps none of them alive.
  if (p.bitmap) p.bitmap->input = nullptr;
  FlxDrawBaseItem::render(camera);
}
