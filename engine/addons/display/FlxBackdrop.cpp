/*
 * Covers each camera's view with copies of one picture, by wrapping the sprite's position by whole
 * tile periods and stepping from there. draw() is the entry: in blit mode it first has the shared
 * blit graphic painted for the largest camera, then passes each visible camera to drawSimple or
 * drawComplex. Both turn position, period and view into a TileRun per repeated axis and loop over
 * the two counts. Painting and drawing share the scratch members _matrix and _point, so painting
 * has to be finished before a camera's matrix is built. The stored paint parameters decide whether
 * a repaint is due.
 */
#include "engine/addons/display/FlxBackdrop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxColorTransformUtil.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

// ---- blit mode by name

BT_REFLECT_ENUM(BackdropBlitMode::Kind, "engine.addons.display.BackdropBlitMode") {
  // Order and argument counts must agree with Kind and with toDynamic, which builds values by
  // index: index 1 takes two integers, indexes 2 and 3 take one.
  e.value("AUTO").value("MAX_TILES_XY", 2).value("MAX_TILES", 1).value("SPLIT", 1);
}

Dynamic BackdropBlitMode::toDynamic() const {
  const Enum& e = btEnumOf(static_cast<Kind*>(nullptr));
  switch (kind) {
    case Kind::MAX_TILES_XY: {
      Dynamic args[] = {Dynamic(a), Dynamic(b)};
      return e.createByIndex(1, Args(args, 2));
    }
    case Kind::MAX_TILES:
    case Kind::SPLIT: {
      Dynamic args[] = {Dynamic(a)};
      return e.createByIndex(int32_t(kind), Args(args, 1));
    }
    default: return e.value(0);
  }
}

// `out` is written only on success, so after false the caller still has its former mode. The
// enumeration is compared by identity, which refuses a value of another enumeration even if its
// name and arguments look alike.
bool BackdropBlitMode::fromDynamic(const Dynamic& d, BackdropBlitMode& out) {
  const EnumValue* v = d.enumValue();
  if (!v || &v->type() != &btEnumOf(static_cast<Kind*>(nullptr))) return false;
  const auto& args = v->args();
  for (const Dynamic& arg : args)
    if (!arg.isInt()) return false;
  // Arguments a kind does not have become 0, as in the factories of the header: SPLIT(3) gives a =
  // 3, b = 0, so operator== holds between a mode built in code and the same one read by name.
  auto arg = [&](size_t i) { return i < args.size() ? args[i].intValue() : 0; };
  out = BackdropBlitMode{Kind(v->index()), arg(0), arg(1)};
  return true;
}

// ---- tiling

namespace {

// round(v) of the tiling: floor(v + 0.5).
double roundHalfUp(double v) { return std::floor(v + 0.5); }

// A period or tile size that tiles can be stepped by.
bool steppable(double step) { return std::isfinite(step) && step > 0; }

// Where a run of tiles along one axis starts, and how many there are:
// from the first tile whose box (of `size`, starting at `start`) still
// reaches past `viewStart` to the last that starts before `viewEnd`; tiles
// `period` apart, each drawn `tileSize` long. For `copies` of a blit graphic
// holding several periods the count is rounded up, so that the copies reach
// the run's end (rounded to nearest, they can stop short of the view's
// edge). False when nothing sensible can be drawn (a period or tile size of
// zero or less, numbers that are not finite).
struct TileRun {
  // An axis that does not repeat keeps these defaults: one copy, with `left` unread.
  double left = 0;
  double count = 1;
};
bool tileRun(double start, double size, double period, double viewStart, double viewEnd, double tileSize,
             TileRun& run, bool copies = false) {
  if (!steppable(period) || !steppable(tileSize) || !std::isfinite(start) || !std::isfinite(size)) return false;
  // With start 10, size and period 32 and a view from 0 to 100, modMin(42, 32, 0) is 10, so the
  // run starts at -22. The last tile starts at modMax(10, 32, 100) = 74 and ends at 106; 128 / 32
  // gives four tiles, at -22, 10, 42 and 74.
  run.left = FlxBackdrop::modMin(start + size, period, viewStart) - size;
  const double right = FlxBackdrop::modMax(start, period, viewEnd) + period;
  const double tiles = (right - run.left) / tileSize;
  // When a tile is as long as the period the quotient is whole but for floating-point error, which
  // rounding removes. A blit graphic needs the ceiling: a run of 160 over copies of 128 is 1.25,
  // and one copy would leave the view's end bare. The count is 0 when the view lies wholly in a
  // gap between tiles.
  run.count = std::max(0.0, copies ? std::ceil(tiles) : roundHalfUp(tiles));
  return std::isfinite(run.count);
}

}  // namespace

// Flooring also handles values below `min`: modMin(-5, 32, 0) takes off -1 steps and gives 27.
// `step` must be positive; tileRun and drawSimple check that first, since zero would divide by
// zero.
double FlxBackdrop::modMin(double value, double step, double min) {
  return value - std::floor((value - min) / step) * step;
}

// The ceiling makes `max` itself a possible result: modMax(10, 32, 74) gives 74, and modMax(10,
// 32, 73) gives 42.
double FlxBackdrop::modMax(double value, double step, double max) {
  return value - std::ceil((value - max) / step) * step;
}

// ---- life cycle

FlxBackdrop::FlxBackdrop(FlxAxes axes, int32_t spacingX, int32_t spacingY) : FlxSprite(0, 0) {
  _prevDrawParams = make<BackdropBlitParams>();
  _blitOffset = FlxPoint::get(0, 0);
  // Follows the renderer at construction only. It is read afresh on each draw, so it can be
  // switched later.
  drawBlit = FlxG::renderBlit;
  spacing = make<FlxPoint>(0, 0);
  repeatAxes = axes;
  spacing->set(spacingX, spacingY);
}

FlxBackdrop::~FlxBackdrop() = default;

Ref<FlxBackdrop> FlxBackdrop::create(const FlxGraphicSource& graphic, FlxAxes axes, int32_t spacingX,
                                     int32_t spacingY) {
  auto backdrop = make<FlxBackdrop>(axes, spacingX, spacingY);
  if (!graphic.empty()) backdrop->loadGraphic(graphic);
  return backdrop;
}

// The blit graphic has to leave the cache before the base class is torn down. `spacing` is null
// afterwards, so a destroyed backdrop must not be drawn again.
void FlxBackdrop::destroy() {
  spacing = nullptr;
  _blitOffset = FlxDestroyUtil::put(_blitOffset);
  releaseBlitGraphic();
  FlxSprite::destroy();
}

FlxGraphic* FlxBackdrop::liveBlitGraphic() {
  if (_blitGraphic && (_blitGraphic->isDestroyed || !_blitGraphic->get_isLoaded())) {
    // The cache let go of it (a state switch, `clearCache`): paint anew.
    _blitGraphic = nullptr;
    // Counts of -1 match no request, so the next regenGraphic paints even if nothing else has
    // changed.
    _prevDrawParams->tilesX = _prevDrawParams->tilesY = -1;
  }
  return _blitGraphic.get();
}

void FlxBackdrop::releaseBlitGraphic() {
  if (!_blitGraphic) return;
  // A graphic the cache has already destroyed is not removed a second time, and at shutdown there
  // may be no cache left to remove it from.
  if (FlxG::bitmap && !_blitGraphic->isDestroyed) FlxG::bitmap->remove(_blitGraphic);
  _blitGraphic = FlxDestroyUtil::destroy(_blitGraphic);
  if (_prevDrawParams) _prevDrawParams->tilesX = _prevDrawParams->tilesY = -1;
}

bool FlxBackdrop::tileCountAllowed(double tilesX, double tilesY) {
  // The product is taken in doubles so that huge counts cannot overflow. The limit is 262144
  // tiles: 512 × 512 passes, 513 × 512 does not.
  if (tilesX * tilesY <= double(kMaxTiles)) return true;
  if (!_toldTooMany) {
    _toldTooMany = true;
    // The cap of 9e18 keeps the conversion to a 64-bit integer in range for the message.
    BT_TRACE("FlxBackdrop: a view would need " + std::to_string(int64_t(std::min(tilesX * tilesY, 9e18))) +
             " tiles (at most " + std::to_string(kMaxTiles) + "); nothing is drawn");
  }
  return false;
}

// ---- drawing

void FlxBackdrop::draw() {
  if (repeatAxes == FlxAxes::NONE) {
    FlxSprite::draw();
    return;
  }
  checkEmptyFrame();
  // A frame of size 0 has nothing to repeat (and its period would be 0).
  if (get_alpha() == 0 || !drawnFrame() || drawnFrame()->type == FlxFrameType::EMPTY || frameWidth <= 0 || frameHeight <= 0) return;
  // Tile steps are multiplied by the scale, and the loops only step forwards, so a scale of zero
  // or less cannot be tiled.
  if (scale->get_x() <= 0 || scale->get_y() <= 0) return;
  if (dirty) calcFrame(get_useFramePixels());
  // Done once before the camera loop: the cameras share the one graphic, and smaller views simply
  // use less of it.
  if (drawBlit) drawToLargestCamera();
  FlxCameraListRef cams = get_cameras();
  if (!cams) return;
  for (size_t i = 0; i < cams->size(); ++i) {
    FlxCamera* camera = (*cams)[i].get();
    if (!camera || !camera->get_visible() || !camera->get_exists() || !isOnScreen(camera)) continue;
    if (isSimpleRender(camera)) {
      drawSimple(camera);
    } else {
      drawComplex(camera);
    }
  }
}

bool FlxBackdrop::isOnScreen(FlxCamera* camera) {
  if (repeatAxes == FlxAxes::XY) return true;
  if (repeatAxes == FlxAxes::NONE) return FlxSprite::isOnScreen(camera);
  if (!camera) camera = FlxG::camera.get();
  if (!camera) return false;
  getScreenBounds(_rect, camera);
  Ref<FlxRect> view = camera->getViewRect();
  // Moving the bounds onto the view along the repeated axis leaves the decision to the other axis:
  // a backdrop repeating in x is off screen only when it lies above or below the view.
  if (repeatsX()) _rect->x = view->x;
  if (repeatsY()) _rect->y = view->y;
  view->put();
  const FlxRect& r = *_rect;
  return r.x + r.width > camera->viewOffsetX && r.x < camera->viewOffsetWidth &&
         r.y + r.height > camera->viewOffsetY && r.y < camera->viewOffsetHeight;
}

// With `drawBlit` the sprite may count as simple even where the base class says no, but only under
// pixel-perfect rendering. Without a camera the sprite's own setting decides, and an unset one
// counts as false.
bool FlxBackdrop::isSimpleRenderBlit(FlxCamera* camera) {
  if (repeatAxes == FlxAxes::NONE) return FlxSprite::isSimpleRenderBlit(camera);
  const bool pixelPerfect = camera ? isPixelPerfectRender(camera) : get_pixelPerfectRender().value_or(false);
  return (FlxSprite::isSimpleRenderBlit(camera) || drawBlit) && pixelPerfect;
}

// Draws through a matrix. _matrix holds the transform common to all tiles, _point the wrapped
// place of the first one, and the loop adds whole steps of tileW and tileH.
void FlxBackdrop::drawComplex(FlxCamera* camera) {
  if (repeatAxes == FlxAxes::NONE) {
    FlxSprite::drawComplex(camera);
    return;
  }
  FlxGraphic* source = nullptr;
  FlxFrame* shown = nullptr;
  Ref<FlxFrame> blitFrame;
  if (drawBlit) {
    source = liveBlitGraphic();
    // There may be no graphic, for instance when its size was refused; this camera then gets
    // nothing.
    if (!source) return;
    if (Ref<FlxImageFrame> whole = source->get_imageFrame()) blitFrame = whole->get_frame();
    shown = blitFrame.get();
  } else {
    source = get_graphic().get();
    shown = drawnFrame().get();
  }
  if (!shown || !shown->get_frame()) return;
  // The blit graphic already holds the flipped tiles: flipping it as a
  // whole would turn them back.
  shown->prepareMatrix(_matrix, FlxFrameAngle::ANGLE_0, drawBlit ? false : checkFlipX(),
                       drawBlit ? false : checkFlipY());
  // The origin is taken off before scaling and turning and added back to _point further down, so
  // each tile turns about its own origin, not about the corner of the run.
  _matrix.translate(-origin->get_x(), -origin->get_y());
  double tileW = shown->get_frame()->width, tileH = shown->get_frame()->height;
  // Direct drawing steps by one scaled tile including its gap. A blit copy steps by the width of
  // the whole graphic, whose pixels already hold scale, gaps and turn, so its matrix gets none of
  // them again.
  if (!drawBlit) {
    tileW = (shown->get_frame()->width + spacing->get_x()) * scale->get_x();
    tileH = (shown->get_frame()->height + spacing->get_y()) * scale->get_y();
    _matrix.scale(scale->get_x(), scale->get_y());
    // A baked rotation is already in the frame's pixels; turning the matrix too would apply the
    // angle twice.
    if (bakedRotationAngle <= 0) {
      updateTrig();
      if (get_angle() != 0) _matrix.rotateWithTrig(_cosAngle, _sinAngle);
    }
  }

  getScreenPosition(_point, camera);
  _point->set(_point->get_x() - offset->get_x(), _point->get_y() - offset->get_y());
  TileRun runX, runY;
  {
    Ref<FlxRect> view = camera->getViewRect();
    Ref<FlxRect> bounds = getScreenBounds(nullptr, camera);
    bool drawable = true;
    if (repeatsX()) {
      // In blit mode the period is still one tile while tileW is the whole graphic, so the picture
      // wraps at every tile and the count is in copies of the graphic.
      drawable = tileRun(bounds->x, bounds->width, (frameWidth + spacing->get_x()) * scale->get_x(), view->x,
                         view->x + view->width, tileW, runX, drawBlit);
      // The difference is a whole number of periods (-32 for a run starting at -22 with bounds at
      // 10), so the pattern stays in phase with the sprite's real position.
      if (drawable) _point->set_x(_point->get_x() + (runX.left - bounds->x));
    }
    if (drawable && repeatsY()) {
      drawable = tileRun(bounds->y, bounds->height, (frameHeight + spacing->get_y()) * scale->get_y(), view->y,
                         view->y + view->height, tileH, runY, drawBlit);
      if (drawable) _point->set_y(_point->get_y() + (runY.left - bounds->y));
    }
    view->put();
    bounds->put();
    // Both pooled rectangles are handed back before this return, so a refused run does not leak
    // them.
    if (!drawable || !tileCountAllowed(runX.count, runY.count)) return;
  }
  _point->add(origin->get_x(), origin->get_y());
  if (drawBlit) {
    _point->add(_blitOffset->get_x(), _blitOffset->get_y());
    // When the first painted tile does not start at the blit graphic's
    // corner, the copies are shifted against the run: one more copy on
    // each side covers the view's edges.
    if (repeatsX() && _blitTileStartX != 0) {
      // tileW is the width of the whole graphic here, so the shift is by one full copy; the two
      // added copies cover both ends.
      _point->set_x(_point->get_x() - tileW);
      runX.count += 2;
    }
    if (repeatsY() && _blitTileStartY != 0) {
      _point->set_y(_point->get_y() - tileH);
      runY.count += 2;
    }
    // Checked again because the counts may have grown: 3 × 3 copies can have become 5 × 5.
    if (!tileCountAllowed(runX.count, runY.count)) return;
  }

  platform::BitmapData* pixels = drawBlit ? source->get_bitmap().get() : framePixels.get();
  const bool pixelPerfect = isPixelPerfectRender(camera);
  FlxDrawQuadsItem* item = nullptr;
  // A camera that does not blit collects the tiles as quads of one batch. Otherwise they are
  // written into the camera's buffer, which stays locked for the whole loop instead of once per
  // tile.
  if (FlxG::renderTile && !camera->blitting()) {
    const bool colored = get_alpha() != 1 || get_color() != 0xffffff;
    item = camera->startQuadBatch(source, colored, FlxColorTransformUtil::hasRGBAOffsets(colorTransform), get_blend(),
                                  get_antialiasing(), shader.get());
  } else if (camera->buffer) {
    camera->buffer->lock();
  }
  FlxMatrix work;
  const int64_t tilesX = int64_t(runX.count), tilesY = int64_t(runY.count);
  for (int64_t tx = 0; tx < tilesX; ++tx) {
    for (int64_t ty = 0; ty < tilesY; ++ty) {
      work.copyFrom(_matrix);
      // The place is computed from the index, not added up tile by tile, so rounding errors do not
      // grow along the run.
      work.translate(_point->get_x() + tileW * double(tx), _point->get_y() + tileH * double(ty));
      if (pixelPerfect) {
        // Rounding comes after the step is added, so a fractional period does not drift: a step of
        // 10.5 puts tiles at 0, 10, 21 and 31.
        work.tx = std::floor(work.tx);
        work.ty = std::floor(work.ty);
      }
      if (item) {
        item->addQuad(*shown, work, &colorTransform);
      } else {
        camera->drawPixels(shown, pixels, work, &colorTransform, get_blend(), get_antialiasing(), shader.get());
      }
    }
  }
  if (!item && camera->buffer) camera->buffer->unlock();
}

// Copies the picture without scaling or turning it, so positions wrap by the unscaled frame size
// plus spacing. It falls back to drawComplex where that is not enough.
void FlxBackdrop::drawSimple(FlxCamera* camera) {
  if (repeatAxes == FlxAxes::NONE) {
    FlxSprite::drawSimple(camera);
    return;
  }
  // Copies without a matrix wrap by the unscaled period from the graphic's
  // corner: a scaled or turned blit graphic needs the matrix path.
  if (drawBlit && (scale->get_x() != 1 || scale->get_y() != 1 || (get_angle() != 0 && bakedRotationAngle <= 0))) {
    drawComplex(camera);
    return;
  }
  FlxFrame* shown = nullptr;
  Ref<FlxFrame> blitFrame;
  platform::BitmapData* pixels = nullptr;
  if (drawBlit) {
    FlxGraphic* source = liveBlitGraphic();
    if (!source) return;
    if (Ref<FlxImageFrame> whole = source->get_imageFrame()) blitFrame = whole->get_frame();
    shown = blitFrame.get();
    pixels = source->get_bitmap().get();
  } else {
    shown = drawnFrame().get();
  }
  if (!shown || !shown->get_frame()) return;
  double tileW = shown->get_frame()->width, tileH = shown->get_frame()->height;
  if (!drawBlit) {
    tileW += spacing->get_x();
    tileH += spacing->get_y();
  }
  getScreenPosition(_point, camera);
  _point->set(_point->get_x() - offset->get_x(), _point->get_y() - offset->get_y());
  TileRun runX, runY;
  {
    Ref<FlxRect> view = camera->getViewRect();
    bool drawable = true;
    if (repeatsX()) {
      // The frame's own period needs its own check: in blit mode tileW is the graphic's width,
      // which says nothing about whether modMin below can step by one tile.
      drawable = tileRun(_point->get_x(), frameWidth, tileW, view->x, view->x + view->width, tileW, runX) &&
                 steppable(frameWidth + spacing->get_x());
      if (drawable) _point->set_x(modMin(_point->get_x() + frameWidth, frameWidth + spacing->get_x(), view->x) - frameWidth);
    }
    if (drawable && repeatsY()) {
      drawable = tileRun(_point->get_y(), frameHeight, tileH, view->y, view->y + view->height, tileH, runY) &&
                 steppable(frameHeight + spacing->get_y());
      if (drawable) _point->set_y(modMin(_point->get_y() + frameHeight, frameHeight + spacing->get_y(), view->y) - frameHeight);
    }
    view->put();
    if (!drawable || !tileCountAllowed(runX.count, runY.count)) return;
  }
  if (drawBlit) _point->add(_blitOffset->get_x(), _blitOffset->get_y());
  // Has to run before framePixels is read on the next line, so that the copy shows the current
  // frame.
  if (FlxG::renderBlit) calcFrame(true);
  if (!drawBlit) pixels = framePixels.get();

  const bool pixelPerfect = isPixelPerfectRender(camera);
  // The blit graphic carries no colour; a plain copy would drop the tint.
  const bool tinted = drawBlit && useColorTransform;
  if (camera->buffer) camera->buffer->lock();
  FlxMatrix work;
  for (int64_t tx = 0; tx < int64_t(runX.count); ++tx) {
    for (int64_t ty = 0; ty < int64_t(runY.count); ++ty) {
      double px = _point->get_x() + double(tx) * tileW, py = _point->get_y() + double(ty) * tileH;
      if (pixelPerfect) {
        px = std::floor(px);
        py = std::floor(py);
      }
      if (tinted) {
        work.identity();
        work.translate(px, py);
        camera->drawPixels(shown, pixels, work, &colorTransform, get_blend(), get_antialiasing());
      } else {
        // The area is the whole picture, as each copy is drawn uncut.
        const platform::Rectangle area = pixels ? pixels->rect() : platform::Rectangle();
        camera->copyPixels(shown, pixels, &area, platform::Point(px, py), &colorTransform, get_blend(), get_antialiasing());
      }
    }
  }
  if (camera->buffer) camera->buffer->unlock();
}

// ---- the blit graphic

void FlxBackdrop::drawToLargestCamera() {
  FlxCameraListRef cams = get_cameras();
  if (!cams) return;
  Ref<FlxRect> view = FlxRect::get();
  FlxCamera* best = nullptr;
  double bestArea = 0;
  for (size_t i = 0; i < cams->size(); ++i) {
    FlxCamera* camera = (*cams)[i].get();
    if (!camera || !camera->get_visible() || !camera->get_exists() || !isOnScreen(camera)) continue;
    camera->getViewRect(view);
    const double area = view->width * view->height;
    // The strict comparison keeps the first of several equally large cameras, so the choice does
    // not flip between draws, and it leaves out a view of zero area.
    if (area > bestArea) {
      bestArea = area;
      best = camera;
    }
  }
  view->put();
  if (best) regenGraphic(best);
}

// Sizes and paints the blit graphic, and returns early when the one in place still fits. Tile
// counts come first, then the pixel size, then the cache entry, then the tiles.
void FlxBackdrop::regenGraphic(FlxCamera* camera) {
  if (!camera) return;
  // Called for its side effect: a graphic the cache has dropped is forgotten here, so the match
  // below cannot keep it.
  liveBlitGraphic();
  const double tileW = (frameWidth + spacing->get_x()) * scale->get_x(), tileH = (frameHeight + spacing->get_y()) * scale->get_y();
  if ((repeatsX() && !steppable(tileW)) || (repeatsY() && !steppable(tileH))) return;
  int64_t tilesX = 1, tilesY = 1;
  {
    Ref<FlxRect> view = camera->getViewRect();
    if (repeatAxes != FlxAxes::NONE) {
      // The extra tile covers a view that starts partway into one: a view of 640 with tiles of 100
      // needs ceil(6.4) + 1 = 8.
      const double countX = std::ceil(view->width / tileW) + 1, countY = std::ceil(view->height / tileH) + 1;
      double nx = countX, ny = countY;
      switch (blitMode.kind) {
        case BackdropBlitMode::Kind::AUTO: break;
        case BackdropBlitMode::Kind::MAX_TILES_XY:
          if (blitMode.a == 1 && blitMode.b == 1) {
            nx = ny = 1;
          } else {
            nx = std::min<double>(blitMode.a, countX);
            ny = std::min<double>(blitMode.b, countY);
          }
          break;
        case BackdropBlitMode::Kind::MAX_TILES:
          nx = blitMode.a == 1 ? 1 : std::min<double>(blitMode.a, countX);
          ny = blitMode.a == 1 ? 1 : std::min<double>(blitMode.a, countY);
          break;
        case BackdropBlitMode::Kind::SPLIT:
          if (blitMode.a != 1) {
            // For the same 640 and 100, SPLIT(2) gives ceil(3.2 + 1) = 5 tiles, and drawing makes
            // up the rest with more copies. SPLIT(1) keeps the full 8.
            nx = std::ceil(view->width / tileW / blitMode.a + 1);
            ny = std::ceil(view->height / tileH / blitMode.a + 1);
          }
          break;
      }
      // A cap of zero or less, or a split into no parts, still holds one tile.
      if (repeatsX()) tilesX = std::isfinite(nx) ? int64_t(std::clamp(nx, 1.0, 1e9)) : 1;
      // Dividing by zero parts gives infinity, which becomes one tile. The upper bound keeps the
      // count inside 32 bits for the casts below.
      if (repeatsY()) tilesY = std::isfinite(ny) ? int64_t(std::clamp(ny, 1.0, 1e9)) : 1;
    }
    view->put();
  }
  if (!tileCountAllowed(double(tilesX), double(tilesY))) return;
  // Matching parameters are not enough by themselves: if an earlier attempt ended without a
  // graphic, the next draw tries again.
  if (_blitGraphic && matchPrevDrawParams(int32_t(tilesX), int32_t(tilesY))) return;

  setDrawParams(int32_t(tilesX), int32_t(tilesY));
  _blitOffset->set(0, 0);
  double width = std::ceil(double(tilesX) * tileW), height = std::ceil(double(tilesY) * tileH);
  if (repeatAxes != FlxAxes::XY) {
    // On an axis that does not repeat, the graphic must hold the whole scaled and turned picture,
    // so its size comes from the screen bounds and not from a tile count.
    Ref<FlxRect> frameBounds = getScreenBounds(nullptr, nullptr);
    Ref<FlxPoint> screen = getScreenPosition(nullptr, nullptr);
    // The bounds are moved by `offset`, which drawing subtracts again: the
    // offset of the picture within the graphic leaves it out.
    if (!repeatsX()) {
      width = std::ceil(frameBounds->width);
      // If the bounds start 16 pixels left of the position and `offset` is 0, this is -16:
      // painting subtracts it, moving the picture right into the graphic, and drawing adds it
      // back.
      _blitOffset->set_x(frameBounds->x - screen->get_x() + offset->get_x());
    }
    if (!repeatsY()) {
      height = std::ceil(frameBounds->height);
      _blitOffset->set_y(frameBounds->y - screen->get_y() + offset->get_y());
    }
    frameBounds->put();
    screen->put();
  }
  // A picture of no pixels (or one the platform refuses) cannot be drawn.
  if (!(width >= 1 && height >= 1) || !platform::BitmapData::sizeAllowed(int64_t(width), int64_t(height)) ||
      !FlxG::bitmap) {
    // The test above is written as a negation so that a size that is not a number is refused too.
    // Releasing the old graphic keeps an outdated picture from being drawn.
    releaseBlitGraphic();
    return;
  }
  // A graphic of the right size is painted over in place, which saves a new cache entry when only
  // the angle or the spacing, say, has changed.
  if (!_blitGraphic || _blitGraphic->width != int32_t(width) || _blitGraphic->height != int32_t(height)) {
    // The replaced graphic is nobody else's: it leaves the cache now.
    Ref<FlxGraphic> old = _blitGraphic;
    _blitGraphic = FlxG::bitmap->create(int32_t(width), int32_t(height), 0x00000000u, true);
    if (old && !old->isDestroyed) FlxG::bitmap->remove(old);
    if (!_blitGraphic) return;
    // In use while this backdrop holds it, so that clearing the unused
    // graphics of the cache leaves it alone.
    _blitGraphic->set_useCount(_blitGraphic->get_useCount() + 1);
  }
  platform::BitmapData& target = *_blitGraphic->get_bitmap();
  // A reused graphic still holds its former tiles, and the new ones are blended on top, so it is
  // cleared first.
  target.fillRect(target.rect(), 0x00000000u);

  // The first frame with its flips, without colour: tint and alpha apply
  // when the blit graphic is drawn, so that changing them needs no repaint.
  if (animation) animation->set_frameIndex(0);
  const bool tinted = useColorTransform;
  useColorTransform = false;
  // Marked before calcFrame so that the frame's pixels are made again without the colour.
  dirty = true;
  calcFrame(true);
  useColorTransform = tinted;
  // framePixels now holds the uncoloured first frame; marking it again has the sprite's own
  // picture rebuilt before its next use.
  dirty = true;
  if (!framePixels) return;

  // Same order as in drawComplex: origin off, scale, turn, origin back. The graphic's own offset
  // comes off last, since it is measured in finished pixels.
  _matrix.identity();
  _matrix.translate(-origin->get_x(), -origin->get_y());
  _matrix.scale(scale->get_x(), scale->get_y());
  if (bakedRotationAngle <= 0) {
    updateTrig();
    if (get_angle() != 0) _matrix.rotateWithTrig(_cosAngle, _sinAngle);
  }
  _matrix.translate(origin->get_x(), origin->get_y());
  _matrix.translate(-_blitOffset->get_x(), -_blitOffset->get_y());
  _point->set(_matrix.tx, _matrix.ty);
  // drawComplex reads this to decide on its extra copies. A frame with origin 16 and scale 2
  // starts at -16 × 2 + 16 = -16.
  _blitTileStartX = repeatsX() ? _point->get_x() : 0;
  _blitTileStartY = repeatsY() ? _point->get_y() : 0;
  // One more ring of tiles on the repeated axes when the first tile does not
  // start at the graphic's corner (turned, or scaled about an origin inside
  // the frame), so that the picture repeats without a gap.
  const int64_t extraX = repeatsX() && (get_angle() != 0 || _point->get_x() != 0) ? 1 : 0;
  const int64_t extraY = repeatsY() && (get_angle() != 0 || _point->get_y() != 0) ? 1 : 0;
  // With that start of -16, a period of 64 and four tiles, the graphic is 256 wide but the fourth
  // tile ends at 240; the extra one at 240 fills the last 16 pixels. What falls outside the
  // graphic is clipped.
  for (int64_t tx = -extraX; tx < tilesX + extraX; ++tx) {
    for (int64_t ty = -extraY; ty < tilesY + extraY; ++ty) {
      // Only the translation differs between tiles; scale and turn stay in the matrix as set
      // above.
      _matrix.tx = _point->get_x() + double(tx) * tileW;
      _matrix.ty = _point->get_y() + double(ty) * tileH;
      target.draw(*framePixels, &_matrix, nullptr, platform::BlendMode::NORMAL, nullptr, true);
    }
  }
}

// Must compare the same fields that setDrawParams stores. One that is only compared would cause a
// repaint on every draw, one that is only stored would never cause any. Exact comparison of the
// doubles works because the stored values are plain copies.
bool FlxBackdrop::matchPrevDrawParams(int32_t tilesX, int32_t tilesY) const {
  const BackdropBlitParams& p = *_prevDrawParams;
  const std::optional<std::string> key =
      get_graphic() && get_graphic()->hasKey ? std::optional<std::string>(get_graphic()->key) : std::nullopt;
  return p.graphicKey == key && p.tilesX == tilesX && p.tilesY == tilesY && p.scaleX == scale->get_x() &&
         p.scaleY == scale->get_y() && p.spacingX == spacing->get_x() && p.spacingY == spacing->get_y() &&
         p.repeatAxes == int32_t(repeatAxes) && p.angle == get_angle();
}

void FlxBackdrop::setDrawParams(int32_t tilesX, int32_t tilesY) {
  BackdropBlitParams& p = *_prevDrawParams;
  p.graphicKey = get_graphic() && get_graphic()->hasKey ? std::optional<std::string>(get_graphic()->key) : std::nullopt;
  p.tilesX = tilesX;
  p.tilesY = tilesY;
  p.scaleX = scale->get_x();
  p.scaleY = scale->get_y();
  p.spacingX = spacing->get_x();
  p.spacingY = spacing->get_y();
  p.repeatAxes = repeatAxes;
  p.angle = get_angle();
}

// Returns a pooled rectangle that the caller has to put back.
Ref<FlxRect> FlxBackdrop::getFrameScreenBounds(FlxCamera* camera) {
  if (drawBlit) {
    FlxGraphic* g = liveBlitGraphic();
    // In blit mode the rectangle is the sprite's own x and y with the graphic's size, without
    // scroll, and it is empty while no graphic exists.
    return FlxRect::get(get_x(), get_y(), g ? g->width : 0, g ? g->height : 0);
  }
  camera = cameraOrDefault(camera);
  Ref<FlxRect> r = FlxRect::get(get_x(), get_y());
  if (pixelPerfectPosition) r->floor();
  // The scroll is cut to whole pixels after the scroll factor: 50.7 × 0.5 = 25.35 moves the bounds
  // by 25.
  const double scrollX = camera ? std::trunc(camera->scroll->get_x() * scrollFactor->get_x()) : 0;
  const double scrollY = camera ? std::trunc(camera->scroll->get_y() * scrollFactor->get_y()) : 0;
  // Scaling about the origin moves the corner by origin - origin × scale: with origin 16 and scale
  // 2 it goes 16 to the left, while the width doubles.
  r->x += -scrollX - offset->get_x() + origin->get_x() - origin->get_x() * scale->get_x();
  r->y += -scrollY - offset->get_y() + origin->get_y() - origin->get_y() * scale->get_y();
  if (camera && isPixelPerfectRender(camera)) r->floor();
  r->width = frameWidth * std::abs(scale->get_x());
  r->height = frameHeight * std::abs(scale->get_y());
  Ref<FlxPoint> pivot = FlxPoint::get(origin->get_x() * scale->get_x(), origin->get_y() * scale->get_y());
  // The pivot is the scaled origin, because the rectangle already has its scaled size. The result
  // is written back into the same rectangle.
  r->getRotatedBounds(get_angle(), pivot, r);
  pivot->put();
  return r;
}

// ---- access by name

namespace {

// Only the four known codes pass, so a script cannot store an axes value that the comparisons with
// NONE and XY would misjudge.
FlxAxes axesArg(const Dynamic& v) {
  if (!v.isNumber()) throw ArgumentError("expected FlxAxes, got " + Reflect::valueTypeName(v));
  const int32_t code = v.asInt();
  if (code != FlxAxes::NONE && code != FlxAxes::X && code != FlxAxes::Y && code != FlxAxes::XY)
    throw ArgumentError("Invalid axes value: " + std::to_string(code));
  return FlxAxes(code);
}

}  // namespace

BT_REFLECT(BackdropBlitParams, "engine.addons.display.BackdropBlitParams") {
  c.scriptable();
  c.ctor<>();
  c.field("graphicKey", &BackdropBlitParams::graphicKey);
  c.field("tilesX", &BackdropBlitParams::tilesX);
  c.field("tilesY", &BackdropBlitParams::tilesY);
  c.field("scaleX", &BackdropBlitParams::scaleX);
  c.field("scaleY", &BackdropBlitParams::scaleY);
  c.field("spacingX", &BackdropBlitParams::spacingX);
  c.field("spacingY", &BackdropBlitParams::spacingY);
  c.property("repeatAxes", &BackdropBlitParams::repeatAxes,
             [](BackdropBlitParams& p, const Dynamic& v) { p.repeatAxes = axesArg(v); });
  c.field("angle", &BackdropBlitParams::angle);
}

BT_REFLECT(FlxBackdrop, "engine.addons.display.FlxBackdrop") {
  c.scriptable();
  // Missing arguments mean an empty graphic, both axes and no spacing; null for the axes counts as
  // missing.
  c.factory([](Args a) -> Ref<Object> {
    return FlxBackdrop::create(a.empty() ? FlxGraphicSource() : FlxGraphicSource::fromDynamic(a[0]),
                               a.size() > 1 && !a[1].isNull() ? axesArg(a[1]) : FlxAxes(FlxAxes::XY),
                               argOr(a, 2, 0), argOr(a, 3, 0));
  });
  c.property(
      "repeatAxes", [](FlxBackdrop& b) { return int32_t(b.repeatAxes); },
      [](FlxBackdrop& b, const Dynamic& v) { b.repeatAxes = axesArg(v); });
  c.property("spacing", &FlxBackdrop::spacing);
  c.field("drawBlit", &FlxBackdrop::drawBlit);
  c.property(
      "blitMode", [](FlxBackdrop& b) { return b.blitMode.toDynamic(); },
      [](FlxBackdrop& b, const Dynamic& v) {
        // Converted into a local first, so a refused value throws and leaves the backdrop's mode
        // as it was.
        BackdropBlitMode mode;
        if (!BackdropBlitMode::fromDynamic(v, mode))
          throw ArgumentError("expected BackdropBlitMode, got " + Reflect::valueTypeName(v));
        b.blitMode = mode;
      });
  c.property("_blitOffset", &FlxBackdrop::_blitOffset);
  c.property("_blitGraphic", &FlxBackdrop::_blitGraphic);
  c.property("_prevDrawParams", &FlxBackdrop::_prevDrawParams);
  c.method("drawToLargestCamera", &FlxBackdrop::drawToLargestCamera);
  c.method("regenGraphic", &FlxBackdrop::regenGraphic);
  c.method("matchPrevDrawParams", &FlxBackdrop::matchPrevDrawParams);
  c.method("setDrawParams", &FlxBackdrop::setDrawParams);
  c.method("getFrameScreenBounds", &FlxBackdrop::getFrameScreenBounds);
  c.method("isSimpleRenderBlit", [](FlxBackdrop& b, Args a) -> Dynamic {
    return b.isSimpleRenderBlit(a.empty() ? nullptr : a[0].objectAs<FlxCamera>());
  });
  c.method("drawSimple", &FlxBackdrop::drawSimple);
  c.method("drawComplex", &FlxBackdrop::drawComplex);
  c.staticMethod("modMin", &FlxBackdrop::modMin);
  c.staticMethod("modMax", &FlxBackdrop::modMax);
}
