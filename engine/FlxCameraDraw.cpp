// The camera's drawing passes on the GPU path: the draw stack of batched
// items, its recycling, the background fill and the screen effects' fills.
#include "engine/FlxCamera.h"

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/graphics/tile/FlxDrawTrianglesItem.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxColorTransformUtil.h"
#include "platform/BitmapFilter.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"

Ref<FlxDrawBaseItem>& FlxCamera::_storageTrianglesHead() {
  static auto* head = new Ref<FlxDrawBaseItem>();
  return *head;
}

namespace {
// An item of kind T from the front of a recycling list (`reset`), or a new one.
template <class T>
Ref<T> takeItem(Ref<FlxDrawBaseItem>& storage) {
  if (!storage) return make<T>();
  Ref<T> item(static_cast<T*>(storage.get()));
  storage = item->nextTyped;
  item->reset();
  return item;
}

// Gives every item of a typed chain back to its recycling list.
void recycleChain(Ref<FlxDrawBaseItem> item, Ref<FlxDrawBaseItem>& storage) {
  while (item) {
    Ref<FlxDrawBaseItem> nextItem = item->nextTyped;
    item->reset();
    item->nextTyped = storage;
    storage = item;
    item = nextItem;
  }
}
}  // namespace

// ---- drawing

void FlxCamera::appendToDrawStack(FlxDrawBaseItem* item) {
  if (!_headOfDrawStack) _headOfDrawStack = item;
  if (_currentDrawItem) _currentDrawItem->next = item;
  _currentDrawItem = item;
}

FlxDrawQuadsItem* FlxCamera::startQuadBatch(FlxGraphic* graphic, bool colored, bool hasColorOffsets,
                                            std::optional<platform::BlendMode> blend, bool smooth,
                                            platform::Shader* shader) {
  const int32_t blending = FlxDrawBaseItem::blendToInt(blend);
  if (_currentDrawItem && _currentDrawItem->type == FlxDrawItemType::TILES && _headTiles &&
      _headTiles->graphics.get() == graphic && _headTiles->colored == colored &&
      _headTiles->hasColorOffsets == hasColorOffsets && _headTiles->blending == blending &&
      _headTiles->blend == blend && _headTiles->antialiasing == smooth && _headTiles->shader.get() == shader)
    return _headTiles.get();

  Ref<FlxDrawQuadsItem> item = takeItem<FlxDrawQuadsItem>(_storageTilesHead());
  item->graphics = Ref<FlxGraphic>(graphic);
  item->colored = colored;
  item->blending = blending;
  item->antialiasing = smooth;
  item->hasColorOffsets = hasColorOffsets;
  item->blend = blend;
  item->shader = Ref<platform::Shader>(shader);
  item->nextTyped = _headTiles;
  _headTiles = item;
  appendToDrawStack(item.get());
  return item.get();
}

FlxDrawTrianglesItem* FlxCamera::startTrianglesBatch(FlxGraphic* graphic, bool smoothing, bool isColored,
                                                     std::optional<platform::BlendMode> blend) {
  const int32_t blending = FlxDrawBaseItem::blendToInt(blend);
  if (_currentDrawItem && _currentDrawItem->type == FlxDrawItemType::TRIANGLES && _headTriangles &&
      _headTriangles->graphics.get() == graphic && _headTriangles->antialiasing == smoothing &&
      _headTriangles->colored == isColored && _headTriangles->blending == blending)
    return _headTriangles.get();
  return getNewDrawTrianglesItem(graphic, smoothing, isColored, blend);
}

FlxDrawTrianglesItem* FlxCamera::getNewDrawTrianglesItem(FlxGraphic* graphic, bool smooth, bool isColored,
                                                         std::optional<platform::BlendMode> blend) {
  Ref<FlxDrawTrianglesItem> item = takeItem<FlxDrawTrianglesItem>(_storageTrianglesHead());
  item->graphics = Ref<FlxGraphic>(graphic);
  item->antialiasing = smooth;
  item->colored = isColored;
  item->blending = FlxDrawBaseItem::blendToInt(blend);
  item->nextTyped = _headTriangles;
  _headTriangles = item;
  appendToDrawStack(item.get());
  return item.get();
}

void FlxCamera::drawTriangles(FlxGraphic* graphic, std::span<const double> vertices,
                              std::span<const int32_t> indices, std::span<const double> uvtData,
                              std::span<const int32_t> colors, FlxPoint* position,
                              std::optional<platform::BlendMode> blend, bool repeat, bool smoothing) {
  (void)repeat;  // the batch always repeats its texture
  const bool isColored = !colors.empty();
  // A malformed mesh starts no batch: the item before it stays open.
  if (!graphic || !FlxDrawTrianglesItem::acceptMesh(vertices, indices, uvtData, colors, isColored)) {
    if (position) position->putWeak();
    return;
  }
  if (!_bounds) _bounds = make<FlxRect>();
  _bounds->set(0, 0, width, height);
  FlxDrawTrianglesItem* item = startTrianglesBatch(graphic, smoothing, isColored, blend);
  item->addTriangles(vertices, indices, uvtData, colors, position, _bounds.get());
}

void FlxCamera::drawPixels(FlxFrame* frame, platform::BitmapData* pixels, const FlxMatrix& matrix,
                           const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                           bool smoothing, platform::Shader* shader) {
  (void)pixels;  // the GPU path samples the frame's graphic
  if (!frame || !frame->parent) return;
  const bool colored = transform && FlxColorTransformUtil::hasRGBMultipliers(*transform);
  const bool hasColorOffsets = transform && FlxColorTransformUtil::hasRGBAOffsets(*transform);
  FlxDrawQuadsItem* item = startQuadBatch(frame->parent.get(), colored, hasColorOffsets, blend, smoothing, shader);
  item->addQuad(*frame, matrix, transform);
}

void FlxCamera::copyPixels(FlxFrame* frame, platform::BitmapData* pixels, const platform::Rectangle* sourceRect,
                           const platform::Point& destPoint, const platform::ColorTransform* transform,
                           std::optional<platform::BlendMode> blend, bool smoothing, platform::Shader* shader) {
  (void)sourceRect;
  if (!frame) return;
  _helperMatrix.identity();
  _helperMatrix.translate(destPoint.x + (frame->offset ? frame->offset->x : 0),
                          destPoint.y + (frame->offset ? frame->offset->y : 0));
  drawPixels(frame, pixels, _helperMatrix, transform, blend, smoothing, shader);
}

void FlxCamera::render() {
  bool blended = false;
  for (FlxDrawBaseItem* item = _headOfDrawStack; item; item = item->next) {
    item->render(this);
    blended = blended || item->blend.has_value();
  }
  // The blend override lasts for the commands that follow it: the flash and
  // fade drawn after the batches are drawn normally.
  if (blended && canvas) canvas->graphics().overrideBlendMode(std::nullopt);
}

void FlxCamera::clearDrawStack() {
  recycleChain(_headTiles, _storageTilesHead());
  recycleChain(_headTriangles, _storageTrianglesHead());
  _currentDrawItem = nullptr;
  _headOfDrawStack = nullptr;
  _headTiles = nullptr;
  _headTriangles = nullptr;
}

void FlxCamera::setFilters(std::optional<std::vector<Ref<platform::BitmapFilter>>> filters) {
  _filters = std::move(filters);
}

void FlxCamera::applyFilters() {
  static const std::vector<Ref<platform::BitmapFilter>> none;
  if (!flashSprite) return;
  const std::vector<Ref<platform::BitmapFilter>>& wanted = _filters && filtersEnabled ? *_filters : none;
  // Unchanged filters are not set again (no copy per step).
  if (flashSprite->filters() != wanted) flashSprite->setFilters(wanted);
}

void FlxCamera::fill(uint32_t fillColor, bool blendAlpha, double fxAlpha, platform::Graphics* graphics) {
  (void)blendAlpha;
  // The software path has no buffer of its own here: its fills, which
  // carry their opacity in the colour, are drawn into the canvas too.
  if (!FlxG::renderTile) fxAlpha = ((fillColor >> 24) & 0xff) / 255.0;
  if (fxAlpha == 0) return;
  platform::Graphics* g = graphics ? graphics : (canvas ? &canvas->graphics() : nullptr);
  if (!g) return;
  g->beginFill(fillColor & 0xffffffu, fxAlpha);
  g->drawRect(viewOffsetX - 1, viewOffsetY - 1, viewWidth + 2, viewHeight + 2);
  g->endFill();
}

namespace {
// The opacity of an effect colour: an alpha byte of 0 counts as 255.
double effectAlpha(uint32_t color, double fxAlpha) {
  const uint32_t a = color >> 24;
  return (a == 0 ? 255.0 : double(a)) * fxAlpha / 255.0;
}
}  // namespace

void FlxCamera::drawFX() {
  platform::Graphics* g = canvas ? &canvas->graphics() : nullptr;
  if (_fxFlashAlpha > 0) fill(_fxFlashColor & 0xffffffu, true, effectAlpha(_fxFlashColor, _fxFlashAlpha), g);
  if (_fxFadeAlpha > 0) fill(_fxFadeColor & 0xffffffu, true, effectAlpha(_fxFadeColor, _fxFadeAlpha), g);
}

