/*
 * Provides collections of a single frame: a whole graphic, a region of it, or an empty frame of a
 * given size. The factories turn their source into a cached graphic where needed, check that it
 * can be cut, and search the collections registered on it under IMAGE. Only when that search gives
 * no usable hit do they make a new collection, which the base constructor registers so that later
 * searches can see it. The bordered variants first obtain a padded bitmap through the graphic
 * cache and then trim the padding off the frame again.
 */
#include "engine/graphics/frames/FlxImageFrame.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxBitmapDataUtil.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

// Absorbs rounding in computed coordinates: 0.1 + 0.2 matches 0.3, while 10 and 10.001 stay
// different.
constexpr double kEpsilon = 1e-7;
bool near(double a, double b) { return std::fabs(a - b) <= kEpsilon; }

// Looks at the first frame only and compares its stored rectangle, which was clamped to the
// graphic when the frame was added. No frame or no rectangle means no match.
bool sameRegion(const FlxFramesCollection& c, const FlxRect& r) {
  const Ref<FlxFrame> first = c.getByIndex(0);
  const FlxRect* f = first ? first->get_frame().get() : nullptr;
  return f && near(f->x, r.x) && near(f->y, r.y) && near(f->width, r.width) && near(f->height, r.height);
}

// A collection without a border point matches nothing, not even (0, 0).
bool sameBorder(const FlxFramesCollection& c, double bx, double by) {
  return c.border && near(c.border->get_x(), bx) && near(c.border->get_y(), by);
}

// The hit as a whole-image collection; another class registered under
// IMAGE (the animation-atlas frame maker's plain collections) is found by
// the lookups but not handed out as one.
Ref<FlxImageFrame> asImageFrame(const Ref<FlxFramesCollection>& c) {
  return Ref<FlxImageFrame>(dynamic_cast<FlxImageFrame*>(c.get()));
}

}  // namespace

// Passing a kind is what makes the base constructor register the collection with its graphic.
FlxImageFrame::FlxImageFrame(Ref<FlxGraphic> parentGraphic, Ref<FlxPoint> frameBorder)
    : FlxFramesCollection(std::move(parentGraphic), FlxFrameCollectionType::IMAGE, std::move(frameBorder)) {}

Ref<FlxFramesCollection> FlxImageFrame::findFrame(const Ref<FlxGraphic>& graphic, const Ref<FlxRect>& region,
                                                  const Ref<FlxPoint>& border) {
  if (!graphic || !region) return nullptr;
  // A missing border means (0, 0), so a plain request does not get a collection with a trimmed
  // frame.
  const double bx = border ? border->get_x() : 0, by = border ? border->get_y() : 0;
  for (const Ref<FlxFramesCollection>& c : graphic->getFramesCollections(FlxFrameCollectionType::IMAGE)) {
    // A new collection is registered before its frame is added, so one without frames can turn up
    // here. Skipping it also guards the `getByIndex(0)` calls below.
    if (!c || c->get_numFrames() == 0) continue;
    // `sameRegion` must come first, as it proves that frame 0 exists before its type is read. The
    // type test keeps empty frames, whose rectangle has no area, from answering a request for a
    // region of zero size.
    if (sameRegion(*c, *region) && sameBorder(*c, bx, by) && c->getByIndex(0)->type != FlxFrameType::EMPTY) return c;
  }
  return nullptr;
}

Ref<FlxFramesCollection> FlxImageFrame::findEmptyFrame(const Ref<FlxGraphic>& graphic, const Ref<FlxRect>& frameRect) {
  if (!graphic || !frameRect) return nullptr;
  for (const Ref<FlxFramesCollection>& c : graphic->getFramesCollections(FlxFrameCollectionType::IMAGE)) {
    if (!c || c->get_numFrames() == 0) continue;
    const Ref<FlxFrame> f = c->getByIndex(0);
    // Empty frames all store the same (0, 0, 0, 0) rectangle, so the source size tells them apart.
    // Exact comparison is enough because `addEmptyFrame` copies the size unchanged; the position
    // in `frameRect` plays no part.
    if (f->type == FlxFrameType::EMPTY && f->sourceSize && f->sourceSize->get_x() == frameRect->width &&
        f->sourceSize->get_y() == frameRect->height)
      return c;
  }
  return nullptr;
}

bool FlxImageFrame::equals(const Ref<FlxRect>& region, const Ref<FlxPoint>& b) const {
  if (!region || !sameRegion(*this, *region)) return false;
  return sameBorder(*this, b ? b->get_x() : 0, b ? b->get_y() : 0);
}

Ref<FlxImageFrame> FlxImageFrame::fromGraphic(const Ref<FlxGraphic>& graphic, const Ref<FlxRect>& region) {
  if (!canCut(graphic)) return nullptr;
  // Taken from the pool only when no region is given. A hit puts it back; on a miss the new frame
  // keeps it as its rectangle.
  Ref<FlxRect> whole = region ? nullptr : FlxRect::get(0, 0, graphic->width, graphic->height);
  if (Ref<FlxImageFrame> hit = asImageFrame(findFrame(graphic, region ? region : whole))) {
    FlxDestroyUtil::put(whole);
    return hit;
  }
  auto collection = make<FlxImageFrame>(graphic);
  Ref<FlxRect> area = region ? region : whole;
  // A zero size means "up to the far edge": on a 64 × 32 graphic, (10, 0, 0, 0) becomes (10, 0,
  // 54, 32). This writes into the caller's region, which then becomes the frame's own rectangle,
  // so the caller must not change or release it after a miss.
  if (area->width == 0) area->width = graphic->width - area->x;
  if (area->height == 0) area->height = graphic->height - area->y;
  collection->addSpriteSheetFrame(area);
  return collection;
}

Ref<FlxImageFrame> FlxImageFrame::fromImage(const Ref<FlxGraphic>& source) { return fromGraphic(graphicOf(source)); }
Ref<FlxImageFrame> FlxImageFrame::fromImage(const Ref<platform::BitmapData>& source) {
  return fromGraphic(graphicOf(source));
}
Ref<FlxImageFrame> FlxImageFrame::fromImage(const std::string& source) { return fromGraphic(graphicOf(source)); }
Ref<FlxImageFrame> FlxImageFrame::fromRectangle(const Ref<FlxGraphic>& source, const Ref<FlxRect>& region) {
  return fromGraphic(graphicOf(source), region);
}
Ref<FlxImageFrame> FlxImageFrame::fromRectangle(const Ref<platform::BitmapData>& source, const Ref<FlxRect>& region) {
  return fromGraphic(graphicOf(source), region);
}
Ref<FlxImageFrame> FlxImageFrame::fromRectangle(const std::string& source, const Ref<FlxRect>& region) {
  return fromGraphic(graphicOf(source), region);
}

Ref<FlxImageFrame> FlxImageFrame::fromFrame(const Ref<FlxFrame>& frame) {
  if (!frame || !frame->get_frame() || !canCut(frame->parent)) return nullptr;
  if (Ref<FlxImageFrame> hit = asImageFrame(findFrame(frame->parent, frame->get_frame()))) return hit;
  auto collection = make<FlxImageFrame>(frame->parent);
  const FlxRect& r = *frame->get_frame();
  // A copy, because `addSpriteSheetFrame` clamps and keeps the object it is given, and the source
  // frame still uses its own. Only the stored rectangle carries over; the trim offset, turn and
  // mirroring do not.
  collection->addSpriteSheetFrame(FlxRect::get(r.x, r.y, r.width, r.height));
  return collection;
}

Ref<FlxImageFrame> FlxImageFrame::fromEmptyFrame(const Ref<FlxGraphic>& graphic, const Ref<FlxRect>& frameRect) {
  if (!frameRect || !canCut(graphic)) return nullptr;
  if (Ref<FlxImageFrame> hit = asImageFrame(findEmptyFrame(graphic, frameRect))) return hit;
  auto collection = make<FlxImageFrame>(graphic);
  collection->addEmptyFrame(frameRect);
  return collection;
}

namespace {
Ref<FlxImageFrame> borderedCopy(const Ref<FlxGraphic>& graphic, const Ref<FlxPoint>& border, const Ref<FlxRect>& region) {
  if (!FlxFramesCollection::canCut(graphic) || !FlxG::bitmap) return nullptr;
  // The key combines the graphic, the border and the region, so a repeated request finds the
  // padded graphic in the cache instead of building its pixels again.
  const std::string key = FlxG::bitmap->getKeyWithSpacesAndBorders(graphic->hasKey ? graphic->key : "null", nullptr,
                                                                   nullptr, border.get(), region.get());
  Ref<FlxGraphic> bordered = FlxG::bitmap->get(key);
  if (!bordered) {
    Ref<platform::BitmapData> pixels = FlxBitmapDataUtil::addSpacesAndBorders(graphic->get_bitmap().get(), nullptr,
                                                                              nullptr, border.get(), region.get());
    if (!pixels) return nullptr;
    bordered = FlxG::bitmap->add(pixels, false, &key);
  }
  Ref<FlxImageFrame> whole = FlxImageFrame::fromGraphic(bordered);
  // The frame first covers the padded bitmap and is then shrunk by the border on every side: with
  // border (2, 2), a 36 × 36 bitmap gives a source size of 32 × 32.
  return whole ? asImageFrame(whole->addBorder(border)) : nullptr;
}
}  // namespace

Ref<FlxImageFrame> FlxImageFrame::fromBitmapAddSpacesAndBorders(const Ref<FlxGraphic>& source,
                                                                const Ref<FlxPoint>& border,
                                                                const Ref<FlxRect>& region) {
  return borderedCopy(graphicOf(source), border, region);
}

Ref<FlxImageFrame> FlxImageFrame::fromBitmapAddSpacesAndBorders(const Ref<platform::BitmapData>& source,
                                                                const Ref<FlxPoint>& border,
                                                                const Ref<FlxRect>& region) {
  return borderedCopy(graphicOf(source), border, region);
}

Ref<FlxImageFrame> FlxImageFrame::fromFrameAddSpacesAndBorders(const Ref<FlxFrame>& frame, const Ref<FlxPoint>& border) {
  // Painting first puts trim, turn and mirroring into the pixels, so the border goes around the
  // upright image. A size that is no bitmap size paints nothing, and the result is null.
  Ref<platform::BitmapData> pixels = frame ? frame->paint() : nullptr;
  return pixels ? fromBitmapAddSpacesAndBorders(pixels, border) : nullptr;
}

Ref<FlxFramesCollection> FlxImageFrame::addBorder(const Ref<FlxPoint>& b) {
  const Ref<FlxFrame> frame = get_frame();
  if (isDestroyed() || !frame || !canCut(parent)) return nullptr;
  // Borders add up: a collection trimmed by (1, 1) and asked for (2, 2) more gets (3, 3). On a
  // miss the new collection owns this point; on a hit it goes back to the pool.
  Ref<FlxPoint> total = FlxPoint::get(border->get_x() + (b ? b->get_x() : 0), border->get_y() + (b ? b->get_y() : 0));
  if (Ref<FlxImageFrame> hit = asImageFrame(findFrame(parent, frame->get_frame(), total))) {
    total->put();
    return hit;
  }
  auto collection = make<FlxImageFrame>(parent, total);
  // Shrinks by `b` alone, not by the total, because this frame already has the earlier border
  // taken off.
  collection->pushFrame(frame->setBorderTo(b));
  return collection;
}

BT_REFLECT(FlxImageFrame, "engine.graphics.frames.FlxImageFrame") {
  c.scriptable();
  c.property("frame", &FlxImageFrame::get_frame);
  c.staticMethod("fromGraphic", &FlxImageFrame::fromGraphic);
  c.staticMethod("fromFrame", &FlxImageFrame::fromFrame);
  c.staticMethod("fromEmptyFrame", &FlxImageFrame::fromEmptyFrame);
  c.staticMethod("findFrame", &FlxImageFrame::findFrame);
  c.staticMethod("findEmptyFrame", &FlxImageFrame::findEmptyFrame);
  c.method("equals", &FlxImageFrame::equals);
}
