// The camera's drawing passes on the GPU path: the draw stack of batched
// items, its recycling, the background fill and the screen effects' fills.
#include "engine/FlxCamera.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/FlxG.h"
#include "engine/FrameFill.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/graphics/tile/FlxDrawTrianglesItem.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxColorTransformUtil.h"
#include "engine/FlxSprite.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/BitmapFilter.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"

// One list serves the whole program, not one per camera, so an item recycled by one camera can be
// taken by another. The head is allocated once and never deleted, which keeps it usable while
// other statics are destroyed at exit.
Ref<FlxDrawBaseItem>& FlxCamera::_storageTrianglesHead() {
  static auto* head = new Ref<FlxDrawBaseItem>();
  return *head;
}

namespace {
// An item of kind T from the front of a recycling list (`reset`), or a new one.
template <class T>
Ref<T> takeItem(Ref<FlxDrawBaseItem>& storage) {
  // The cast below is unchecked, so a list must hold items of one kind only: callers pair `T` with
  // the storage head of that same kind.
  if (!storage) return make<T>();
  Ref<T> item(static_cast<T*>(storage.get()));
  // The list moves on to the next item before `reset` runs, so it does not depend on what `reset`
  // does to the link. `item` holds its own reference, which keeps the object alive once `storage`
  // lets go of it.
  storage = item->nextTyped;
  item->reset();
  return item;
}

// Gives every item of a typed chain back to its recycling list.
void recycleChain(Ref<FlxDrawBaseItem> item, Ref<FlxDrawBaseItem>& storage) {
  while (item) {
    // The successor is saved first because `nextTyped` is about to point into the recycling list.
    // The walk reverses the chain: C, B, A (newest first) in front of a waiting D becomes A, B, C,
    // D, so the item that was drawn first is also the first taken again.
    Ref<FlxDrawBaseItem> nextItem = item->nextTyped;
    item->reset();
    item->nextTyped = storage;
    storage = item;
    item = nextItem;
  }
}
}  // namespace

void FlxCamera::makeQuadBatchesAhead(size_t count) {
  // The cap bounds what a caller can reserve, however large its request.
  count = std::min(count, kMostQuadBatchesAhead);
  Ref<FlxDrawBaseItem>& storage = _storageTilesHead();
  // The items already waiting count, given the same room: an earlier screen
  // may have left ones that never had any, or none for colours.
  size_t waiting = 0;
  for (FlxDrawBaseItem* item = storage.get(); item && waiting < count; item = item->nextTyped.get(), ++waiting)
    static_cast<FlxDrawQuadsItem*>(item)->makeRoomAhead();
  // Only the shortfall is made. With a count of 5 and 2 items waiting, the loop above gives those
  // 2 their room and this one adds 3 in front of them; with 8 waiting, the first 5 get room and
  // nothing is made.
  for (; waiting < count; ++waiting) {
    Ref<FlxDrawQuadsItem> item = make<FlxDrawQuadsItem>();
    item->makeRoomAhead();
    item->nextTyped = storage;
    storage = item;
  }
}

// ---- drawing

void FlxCamera::appendToDrawStack(FlxDrawBaseItem* item) {
  if (!_headOfDrawStack) _headOfDrawStack = item;
  if (_currentDrawItem) _currentDrawItem->next = item;
  _currentDrawItem = item;
}

namespace {
// Whether the transform needs neither colour flag of a batch: no RGB
// multiplier but 1 and no offset but 0 (the alpha multiplier travels in
// every batch). The flags' own tests, `!=` of each number, in two vector
// compares where there are vectors: a NaN counts as a colour in both.
inline bool uncoloured(const platform::ColorTransform& t) {
#if defined(__SSE2__)
  using T = platform::ColorTransform;
  // Each vector load below reads two neighbouring doubles through the address of the first, so the
  // layout of the struct must hold these pairs side by side. A reordered field stops the build
  // here instead of comparing the wrong numbers.
  static_assert(std::is_standard_layout_v<T> && offsetof(T, greenMultiplier) == offsetof(T, redMultiplier) + 8 &&
                offsetof(T, greenOffset) == offsetof(T, redOffset) + 8 &&
                offsetof(T, alphaOffset) == offsetof(T, blueOffset) + 8);
  const __m128d one = _mm_set1_pd(1.0), zero = _mm_setzero_pd();
  // Red and green are compared as a pair, blue alone, because its neighbour is not part of the
  // test. `_mm_load_sd` zeroes the upper half and the scalar compare passes that half through, so
  // it adds no set bits to the result.
  const __m128d multipliers = _mm_or_pd(_mm_cmpneq_pd(_mm_loadu_pd(&t.redMultiplier), one),
                                        _mm_cmpneq_sd(_mm_load_sd(&t.blueMultiplier), one));
  const __m128d offsets = _mm_or_pd(_mm_cmpneq_pd(_mm_loadu_pd(&t.redOffset), zero),
                                    _mm_cmpneq_pd(_mm_loadu_pd(&t.blueOffset), zero));
  // A compare that finds a difference fills its lane with ones, and the mask collects the lanes'
  // top bits. A red multiplier of 0.5 gives mask 1 and so "coloured"; only a mask of 0 means that
  // no number differed.
  return _mm_movemask_pd(_mm_or_pd(multipliers, offsets)) == 0;
#else
  return !FlxColorTransformUtil::hasRGBMultipliers(t) && !FlxColorTransformUtil::hasRGBAOffsets(t);
#endif
}

// The open quad batch when it takes quads of this kind (the last item drawn
// is a quad batch of the same graphic, colours, blend, smoothing and shader);
// null when a new batch must start. Checked for every quad drawn.
inline FlxDrawQuadsItem* openQuadBatch(const FlxDrawBaseItem* current, FlxDrawQuadsItem* head, FlxGraphic* graphic,
                                       bool colored, bool hasColorOffsets,
                                       const std::optional<platform::BlendMode>& blend, bool smooth,
                                       platform::Shader* shader) {
  // `head` is the newest quad batch, and it is also the last item drawn only while `current` is of
  // the TILES kind. Without that test, a quad drawn after some triangles would join the batch
  // before them and appear underneath.
  if (current && current->type == FlxDrawItemType::TILES && head && head->graphics.get() == graphic &&
      head->colored == colored && head->hasColorOffsets == hasColorOffsets &&
      head->blending == FlxDrawBaseItem::blendToInt(blend) && head->blend == blend && head->antialiasing == smooth &&
      head->shader.get() == shader)
    return head;
  return nullptr;
}
}  // namespace

// Batches are merged only while neighbours match, which preserves the drawing order: graphics A,
// A, B, A give three batches, not two. The returned item belongs to the typed chain, so callers
// use the pointer only until `clearDrawStack`.
FlxDrawQuadsItem* FlxCamera::startQuadBatch(FlxGraphic* graphic, bool colored, bool hasColorOffsets,
                                            std::optional<platform::BlendMode> blend, bool smooth,
                                            platform::Shader* shader) {
  const int32_t blending = FlxDrawBaseItem::blendToInt(blend);
  if (FlxDrawQuadsItem* open = openQuadBatch(_currentDrawItem, _headTiles.get(), graphic, colored, hasColorOffsets,
                                             blend, smooth, shader))
    return open;

  Ref<FlxDrawQuadsItem> item = takeItem<FlxDrawQuadsItem>(_storageTilesHead());
  // An item from the recycling list served another batch before, so each property that
  // `openQuadBatch` compares is written anew here. A property added to that comparison must be set
  // here as well.
  item->graphics = Ref<FlxGraphic>(graphic);
  item->colored = colored;
  item->blending = blending;
  item->antialiasing = smooth;
  item->hasColorOffsets = hasColorOffsets;
  item->blend = blend;
  item->shader = Ref<platform::Shader>(shader);
  // The old head is linked before it is replaced; in the other order the item would point to
  // itself and the chain behind it would be lost.
  item->nextTyped = _headTiles;
  _headTiles = item;
  appendToDrawStack(item.get());
  return item.get();
}

FlxDrawTrianglesItem* FlxCamera::startTrianglesBatch(FlxGraphic* graphic, bool smoothing, bool isColored,
                                                     std::optional<platform::BlendMode> blend) {
  const int32_t blending = FlxDrawBaseItem::blendToInt(blend);
  // As with quads, the newest triangle batch may be extended only while it is also the last item
  // drawn.
  if (_currentDrawItem && _currentDrawItem->type == FlxDrawItemType::TRIANGLES && _headTriangles &&
      _headTriangles->graphics.get() == graphic && _headTriangles->antialiasing == smoothing &&
      _headTriangles->colored == isColored && _headTriangles->blending == blending)
    return _headTriangles.get();
  return getNewDrawTrianglesItem(graphic, smoothing, isColored, blend);
}

// Starts a new batch without looking at the open one; `startTrianglesBatch` is the entry that
// reuses.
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
  // The presence of vertex colours is part of the batch's identity, so coloured and uncoloured
  // meshes do not share one.
  const bool isColored = !colors.empty();
  // A malformed mesh starts no batch: the item before it stays open.
  if (!graphic || !FlxDrawTrianglesItem::acceptMesh(vertices, indices, uvtData, colors, isColored) ||
      !FrameFill::admitTriangles(*this, vertices, indices, position ? position->get_x() : 0,
                                 position ? position->get_y() : 0)) {
    // A weak point is handed back on this early exit too, since nothing further down will see it.
    if (position) position->putWeak();
    return;
  }
  // The rectangle is made once and then reset for each mesh, because the camera's size may have
  // changed. It must be set before the paths part: `blitTriangles` reads the member directly and
  // the batch receives it as an argument.
  if (!_bounds) _bounds = make<FlxRect>();
  _bounds->set(0, 0, width_, height_);
  if (blitting()) {
    blitTriangles(*graphic, vertices, indices, uvtData, position, repeat, smoothing);
    return;
  }
  FlxDrawTrianglesItem* item = startTrianglesBatch(graphic, smoothing, isColored, blend);
  item->addTriangles(vertices, indices, uvtData, colors, position, _bounds.get());
}

// Draws the mesh into the shared sprite's graphics and then that sprite into `buffer`. It relies
// on `drawTriangles` having set `_bounds`. Vertex colours and the blend mode are not passed on to
// this path.
void FlxCamera::blitTriangles(FlxGraphic& graphic, std::span<const double> vertices,
                              std::span<const int32_t> indices, std::span<const double> uvtData,
                              FlxPoint* position, bool repeat, bool smoothing) {
  // The point, vertex list and rectangle are shared by all cameras, so their contents hold only
  // until the next call. A missing position becomes the shared point, set back to 0, 0 each time.
  FlxPoint& at = position ? *position : *renderPoint().set(0, 0);
  std::vector<float>& drawn = drawVertices();
  FlxRect& box = renderRect();
  drawn.clear();
  // The condition `i + 1` keeps the read of y inside the span.
  for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
    const double x = at.get_x() + vertices[i], y = at.get_y() + vertices[i + 1];
    drawn.push_back(static_cast<float>(x));
    drawn.push_back(static_cast<float>(y));
    // The first vertex starts an empty box and later ones stretch it. Stretching the shared box
    // directly would keep the extent of the previous mesh.
    if (i == 0)
      box.set(x, y, 0, 0);
    else
      FlxDrawTrianglesItem::inflateBounds(box, x, y);
  }
  // `at` may refer to `position`, so the point goes back only after the last vertex has been read.
  if (position) position->putWeak();
  // The comparisons are strict, so a box that merely touches an edge is skipped: with a camera 640
  // wide, a box starting at x = 640 or ending at x = 0 is not drawn.
  const bool visible = box.x + box.width > _bounds->x && box.x < _bounds->x + _bounds->width &&
                       box.y + box.height > _bounds->y && box.y < _bounds->y + _bounds->height;
  if (vertices.empty() || !visible || !buffer || !graphic.get_bitmap() || graphic.isDestroyed) {
    drawn.clear();
    return;
  }
  platform::Graphics& g = trianglesSprite().graphics();
  g.clear();
  g.beginBitmapFill(graphic.get_bitmap(), nullptr, repeat, smoothing || antialiasing_);
  // Static so that its storage is reused from mesh to mesh; `assign` replaces the old contents
  // while converting to the floats that `drawTriangles` takes.
  static std::vector<float> uvF;
  uvF.assign(uvtData.begin(), uvtData.end());
  g.drawTriangles(drawn, indices, uvF, platform::TriangleCulling::NONE);
  g.endFill();
  // `_blitMatrix` already contains the shift by the view offset along with the zoom, so only the
  // other branch applies that shift itself.
  if (_useBlitMatrix) {
    _helperMatrix.copyFrom(_blitMatrix);
  } else {
    _helperMatrix.identity();
    _helperMatrix.translate(-viewOffsetX, -viewOffsetY);
  }
  buffer->draw(trianglesSprite(), &_helperMatrix);
  g.clear();  // the sprite keeps no bitmap alive
}

void FlxCamera::drawPixels(FlxFrame* frame, platform::BitmapData* pixels, const FlxMatrix& matrix,
                           const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                           bool smoothing, platform::Shader* shader) {
  // Every sprite's frame comes through here. The common request, an
  // uncoloured quad the open batch takes and has room for, is written in
  // line and calls nothing but the frame's fill count; every other goes
  // whole to `blitPixels` or `queuePixels`, so that this path keeps no
  // registers of its caller.
  if (blitting()) {
    // Without `pixels` there is no size to put to the fill count; the call still goes on to
    // `blitPixels`, which returns on null.
    if (pixels && !FrameFill::admitQuad(*this, pixels->width(), pixels->height(), matrix)) return;
    return blitPixels(pixels, matrix, transform, blend, smoothing);
  }
  // The GPU path samples the frame's graphic, not `pixels`.
  if (!frame || !frame->parent) return;
  const FlxRect* r = frame->get_frame().get();
  // A refused quad is dropped here, before it can open a batch. A frame without a rectangle skips
  // the count and is left to `queuePixels`.
  if (r && !FrameFill::admitQuad(*this, r->width, r->height, matrix)) return;
  // No transform counts as uncoloured, and so does one that changes only the alpha multiplier, so
  // a sprite at half opacity can still take the short path.
  FlxDrawQuadsItem* item = transform && !uncoloured(*transform)
                               ? nullptr
                               : openQuadBatch(_currentDrawItem, _headTiles.get(), frame->parent.get(), false, false,
                                               blend, smoothing, shader);
  // A full batch is not closed by this. `queuePixels` finds the same batch still open and adds
  // through `appendQuad`, whereas `putQuad` below is reached only after `hasRoom` has said yes.
  if (!item || !item->hasRoom() || !r) return queuePixels(frame, matrix, transform, blend, smoothing, shader);
  item->putQuad(r->x, r->y, r->width, r->height, matrix, transform);
}

// Expects a frame with a parent, which `drawPixels` has checked before calling.
void FlxCamera::queuePixels(FlxFrame* frame, const FlxMatrix& matrix, const platform::ColorTransform* transform,
                            std::optional<platform::BlendMode> blend, bool smoothing, platform::Shader* shader) {
  // The two flags are independent: multipliers of 1 with a red offset of 40 give `colored` false
  // and `hasColorOffsets` true, which is a different batch from a plain tint.
  const bool colored = transform && FlxColorTransformUtil::hasRGBMultipliers(*transform);
  const bool hasColorOffsets = transform && FlxColorTransformUtil::hasRGBAOffsets(*transform);
  FlxDrawQuadsItem* item = startQuadBatch(frame->parent.get(), colored, hasColorOffsets, blend, smoothing, shader);
  // A frame without a rectangle still adds a quad, of zero size, at the given matrix.
  if (const FlxRect* r = frame->get_frame().get())
    item->appendQuad(r->x, r->y, r->width, r->height, matrix, transform);
  else
    item->appendQuad(0, 0, 0, 0, matrix, transform);
}

void FlxCamera::blitPixels(platform::BitmapData* pixels, const FlxMatrix& matrix,
                           const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                           bool smoothing) {
  if (!pixels || pixels->disposed()) return;
  // The caller's matrix is const, so the camera's part is added to a copy in the shared helper,
  // which the next draw overwrites.
  _helperMatrix.copyFrom(matrix);
  if (_useBlitMatrix) {
    // The sprite's own matrix comes first and the camera's shift and zoom follow. In this mode the
    // draw uses neither the colour transform nor the requested blend; the branch below passes
    // both.
    _helperMatrix.concat(_blitMatrix);
    buffer->draw(*pixels, &_helperMatrix, nullptr, platform::BlendMode::NORMAL, nullptr, smoothing || antialiasing_);
  } else {
    _helperMatrix.translate(-viewOffsetX, -viewOffsetY);
    buffer->draw(*pixels, &_helperMatrix, transform, blend.value_or(platform::BlendMode::NORMAL), nullptr,
                 smoothing || antialiasing_);
  }
}

void FlxCamera::copyPixels(FlxFrame* frame, platform::BitmapData* pixels, const platform::Rectangle* sourceRect,
                           const platform::Point& destPoint, const platform::ColorTransform* transform,
                           std::optional<platform::BlendMode> blend, bool smoothing, platform::Shader* shader) {
  if (blitting()) {
    // The size for the fill count comes from the first source available: the given rectangle, then
    // the bitmap, then the frame. With none of them the area stays empty.
    platform::Rectangle area;
    if (sourceRect) area = *sourceRect;
    else if (pixels) area = pixels->rect();
    else if (frame && frame->get_frame()) area.width = frame->get_frame()->width, area.height = frame->get_frame()->height;
    _helperMatrix.identity();
    _helperMatrix.translate(destPoint.x, destPoint.y);
    if (!FrameFill::admitQuad(*this, area.width, area.height, _helperMatrix)) return;
    if (pixels && !pixels->disposed()) {
      if (_useBlitMatrix) {
        _helperMatrix.identity();
        _helperMatrix.translate(destPoint.x, destPoint.y);
        _helperMatrix.concat(_blitMatrix);
        buffer->draw(*pixels, &_helperMatrix, nullptr, platform::BlendMode::NORMAL, nullptr,
                     smoothing || antialiasing_);
      } else {
        // `copyPixels` works on whole pixels, so the position is cut towards zero: 10.7 becomes 10
        // and -0.5 becomes 0. The final `true` merges by alpha, so transparent source pixels leave
        // the buffer as it was.
        _helperPoint = platform::Point(static_cast<int32_t>(destPoint.x - viewOffsetX),
                                       static_cast<int32_t>(destPoint.y - viewOffsetY));
        buffer->copyPixels(*pixels, sourceRect ? *sourceRect : pixels->rect(), _helperPoint, nullptr, nullptr, true);
      }
    } else if (frame) {
      frame->paint(buffer, &destPoint, true);
    }
    return;
  }
  if (!frame) return;
  _helperMatrix.identity();
  // On the GPU path the copy becomes an ordinary quad, moved by the frame's offset if it has one.
  // `sourceRect` plays no part, because `drawPixels` takes the rectangle from the frame.
  _helperMatrix.translate(destPoint.x + (frame->offset ? frame->offset->get_x() : 0),
                          destPoint.y + (frame->offset ? frame->offset->get_y() : 0));
  drawPixels(frame, pixels, _helperMatrix, transform, blend, smoothing, shader);
}

// Walks the items in the order they were appended, so later ones cover earlier ones. The stack
// itself is left in place; without a `clearDrawStack` before the next round of drawing, the old
// items would be drawn again.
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
  // The typed chains together hold each item of the draw stack, as the batch starters add to both,
  // so walking these two recycles the whole stack.
  recycleChain(_headTiles, _storageTilesHead());
  recycleChain(_headTriangles, _storageTrianglesHead());
  // These pointers must not outlive the recycling: a stale `_currentDrawItem` could let the next
  // quad join an item that is already waiting in storage.
  _currentDrawItem = nullptr;
  _headOfDrawStack = nullptr;
  _headTiles = nullptr;
  _headTriangles = nullptr;
}

// Only stores the list; the sprite sees it when `applyFilters` next runs.
void FlxCamera::setFilters(std::optional<std::vector<Ref<platform::BitmapFilter>>> filters) {
  _filters = std::move(filters);
}

void FlxCamera::applyFilters() {
  static const std::vector<Ref<platform::BitmapFilter>> none;
  if (!flashSprite) return;
  // Disabled filters count as an empty list, so switching them off removes them from the sprite
  // while `_filters` keeps them for later.
  const std::vector<Ref<platform::BitmapFilter>>& wanted = _filters && filtersEnabled ? *_filters : none;
  // Unchanged filters are not set again (no copy per step).
  if (flashSprite->filters() != wanted) flashSprite->setFilters(wanted);
}

void FlxCamera::fill(uint32_t fillColor, bool blendAlpha, double fxAlpha, platform::Graphics* graphics) {
  // On the blit path the opacity is the colour's own top byte; `fxAlpha` and `graphics` are not
  // used.
  if (blitting()) {
    if (blendAlpha) {
      if (!_fill) return;
      // `fillRect` replaces pixels instead of blending them, so a translucent colour is first laid
      // into `_fill` and then merged over the buffer. Filling the buffer directly, as the other
      // branch does, would wipe out the picture.
      _fill->fillRect(_flashRect, fillColor);
      buffer->copyPixels(*_fill, _flashRect, _flashPoint, nullptr, nullptr, true);
    } else {
      buffer->fillRect(_flashRect, fillColor);
    }
    return;
  }
  // A camera without a buffer off the tile path (made before the path was
  // chosen) fills its canvas, with the colour's own opacity.
  if (!FlxG::renderTile) fxAlpha = ((fillColor >> 24) & 0xff) / 255.0;
  if (fxAlpha == 0) return;
  platform::Graphics* g = graphics ? graphics : (canvas ? &canvas->graphics() : nullptr);
  if (!g) return;
  g->beginFill(fillColor & 0xffffffu, fxAlpha);
  // The rectangle reaches one unit past the view on each side, hence -1 with +2: a view 100 wide
  // at offset 0 is filled from -1 to 101.
  g->drawRect(viewOffsetX - 1, viewOffsetY - 1, viewWidth + 2, viewHeight + 2);
  g->endFill();
}

namespace {
// The opacity of an effect colour in 0..255: an alpha byte of 0 counts as 255.
double effectAlpha(uint32_t color, double fxAlpha) {
  const uint32_t a = color >> 24;
  return (a == 0 ? 255.0 : double(a)) * fxAlpha;
}
}  // namespace

void FlxCamera::drawFX() {
  // The order matters: the flash is filled first and the fade lies over it.
  const std::pair<uint32_t, double> effects[] = {{_fxFlashColor, _fxFlashAlpha}, {_fxFadeColor, _fxFadeAlpha}};
  for (auto [effectColor, effect] : effects) {
    if (effect <= 0) continue;
    // The result is on the 0 to 255 scale. A colour of 0x00FFFFFF at effect 0.5 gives 127.5: the
    // blit call cuts that to an alpha byte of 127, while the other call divides by 255 and passes
    // 0.5.
    const double a = effectAlpha(effectColor, effect);
    if (blitting())
      fill((effectColor & 0xffffffu) | static_cast<uint32_t>(a) << 24, true);
    else
      fill(effectColor & 0xffffffu, true, a / 255, canvas ? &canvas->graphics() : nullptr);
  }
}

// ---- the blit path

bool FlxCamera::blitting() const { return FlxG::renderBlit && buffer; }

// One sprite is shared by all cameras and lives until the program ends, so whoever draws with it
// must clear its graphics before and after.
platform::Sprite& FlxCamera::trianglesSprite() {
  static auto* sprite = new Ref<platform::Sprite>(make<platform::Sprite>());
  return **sprite;
}

std::vector<float>& FlxCamera::drawVertices() {
  static auto* vertices = new std::vector<float>();
  return *vertices;
}

FlxPoint& FlxCamera::renderPoint() {
  static auto* point = new Ref<FlxPoint>(make<FlxPoint>());
  return **point;
}

FlxRect& FlxCamera::renderRect() {
  static auto* rect = new Ref<FlxRect>(make<FlxRect>());
  return **rect;
}

void FlxCamera::updateBlitMatrix() {
  _blitMatrix.identity();
  // The shift must come before the scale so that the offset is zoomed too: x = 30 with offset 10
  // and scale 0.5 gives 10, while the reverse order would give 5.
  _blitMatrix.translate(-viewOffsetX, -viewOffsetY);
  _blitMatrix.scale(scaleX, scaleY);
  // The matrix is used only when an axis is zoomed out below the initial zoom: with an initial
  // zoom of 1, a scale of 0.5 turns it on and a scale of 2 does not.
  _useBlitMatrix = scaleX < initialZoom || scaleY < initialZoom;
}

void FlxCamera::scaleFlashBitmap() {
  if (!_flashBitmap) return;
  // When the blit matrix is in use, the zoom is already drawn into the buffer, so the bitmap gets
  // only the initial zoom and the mode's scale. Using the total scale here would apply the zoom
  // twice.
  _flashBitmap->setScaleX(_useBlitMatrix ? initialZoom * modeScaleX() : totalScaleX);
  _flashBitmap->setScaleY(_useBlitMatrix ? initialZoom * modeScaleY() : totalScaleY);
}

void FlxCamera::checkResize() {
  if (FlxG::renderTile || canvas) return;
  if (!buffer || buffer->width() != width_ || buffer->height() != height_) {
    // A size that makes no bitmap (0, or past the bitmap limit) keeps the
    // old buffer: drawing goes on into it rather than into nothing.
    Ref<platform::BitmapData> next = platform::BitmapData::create(width_, height_, true, 0);
    // Both bitmaps must exist before any member changes, so that `buffer`, `_fill` and
    // `_flashRect` stay the same size even if the second creation fails.
    Ref<platform::BitmapData> nextFill = next ? platform::BitmapData::create(width_, height_, true, 0) : nullptr;
    if (next && nextFill) {
      // Holds the old graphic across `set_pixels`, which makes the sprite use the new one. Only
      // then can the cache be asked at the end to drop it if nothing else uses it.
      Ref<FlxGraphic> oldGraphic = screen ? screen->get_graphic() : nullptr;
      buffer = next;
      if (!screen) screen = make<FlxSprite>();
      screen->set_pixels(buffer);
      screen->origin->set(0, 0);
      if (!_flashBitmap) {
        _flashBitmap = make<platform::Bitmap>(buffer);
        if (_scrollRect) _scrollRect->addChild(_flashBitmap);
      } else {
        _flashBitmap->setBitmapData(buffer);
      }
      _flashBitmap->setSmoothing(antialiasing_);
      _flashRect = platform::Rectangle(0, 0, width_, height_);
      if (_fill) _fill->dispose();
      _fill = nextFill;
      if (oldGraphic && FlxG::bitmap) FlxG::bitmap->removeIfNoUse(oldGraphic);
    }
  }
  // Runs even when the size is unchanged, since the zoom may have moved. `scaleFlashBitmap` reads
  // `_useBlitMatrix`, so the matrix has to be updated first.
  updateBlitMatrix();
  scaleFlashBitmap();
}

void FlxCamera::releaseBlitPath() {
  // The bitmap leaves the display list while the pointer to it is still held; clearing the pointer
  // first would leave it on screen with no way to remove it from here. Once `buffer` is null,
  // `blitting` returns false.
  if (_flashBitmap && _scrollRect) _scrollRect->removeChild(_flashBitmap.get());
  if (screen) screen->destroy();
  screen = nullptr;
  buffer = nullptr;
  _flashBitmap = nullptr;
  if (_fill) _fill->dispose();
  _fill = nullptr;
}
