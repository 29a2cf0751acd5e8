/*
 * Remembers the key of the image loaded through `loadGraphic` and, on `resize`, swaps in a copy of
 * that image scaled to the ratio-adjusted size. The copy goes through `loadFromScaledGraphic`,
 * which calls the base loader directly and so skips the step that records a key. `resize` then
 * shifts the sprite by the change in its hit box, measured from before the swap.
 */
#include "engine/addons/ui/FlxUISprite.h"

#include <cmath>

#include "engine/addons/ui/U.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Reflect.h"

FlxUISprite::FlxUISprite(double x, double y) : FlxUIWidget<FlxSprite>(x, y) {}

FlxUISprite::~FlxUISprite() = default;

Ref<FlxUISprite> FlxUISprite::create(double x, double y, const FlxGraphicSource& graphic) {
  auto sprite = make<FlxUISprite>(x, y);
  if (!graphic.empty()) sprite->loadGraphic(graphic);
  return sprite;
}

void FlxUISprite::fitToRatio(double& w, double& h) const {
  // One scratch point serves every sprite, and the next call overwrites it, so the result is
  // copied into `w` and `h` at once.
  static const Ref<FlxPoint> fitted = make<FlxPoint>(0, 0);
  U::applyResize(resize_ratio_, resize_ratio_axis, w, h, fitted);
  w = fitted->get_x();
  h = fitted->get_y();
}

FlxSprite* FlxUISprite::loadGraphic(const FlxGraphicSource& source, bool animated, int32_t frameWidth,
                                    int32_t frameHeight, bool unique, const std::string* key) {
  FlxSprite::loadGraphic(source, animated, frameWidth, frameHeight, unique, key);
  // `assetsKey` wins over `key` when it is set. A load that leaves no graphic keeps the key
  // recorded before.
  if (get_graphic()) _originalKey = get_graphic()->assetsKey.empty() ? get_graphic()->key : get_graphic()->assetsKey;
  return this;
}

FlxSprite* FlxUISprite::loadFromScaledGraphic(const FlxGraphicSource& source, bool animated, int32_t frameWidth,
                                              int32_t frameHeight, bool unique, const std::string* key) {
  return FlxSprite::loadGraphic(source, animated, frameWidth, frameHeight, unique, key);
}

void FlxUISprite::loadGraphicAtScale(const std::string& key, double w, double h) {
  // Must come first: it records the key that `resize` scales from, and its hit box becomes the old
  // size for the resize point.
  loadGraphic(key);
  resize(w, h);
}

void FlxUISprite::resize(double w, double h) {
  // Read before the scaled copy is loaded, since that load changes the hit box.
  const double oldW = get_width(), oldH = get_height();
  fitToRatio(w, h);
  // Without a recorded key or a scaled copy the graphic and hit box stay as they are, and the
  // position correction below comes to zero.
  if (!_originalKey.empty()) {
    const std::optional<std::string> scaled = U::loadScaledImage(_originalKey, w, h);
    if (scaled && !scaled->empty()) loadFromScaledGraphic(*scaled);
  }
  keepResizePoint(oldW, oldH);
}

void FlxUISprite::keepResizePoint(double oldW, double oldH) {
  if (!resize_point_) return;
  // The point is a fraction of the size: with x at 0.5, growing from 100 to 140 moves the sprite
  // left by 20, so its centre stays. 0 holds the left edge and 1 the right.
  set_x(get_x() - (get_width() - oldW) * resize_point_->get_x());
  set_y(get_y() - (get_height() - oldH) * resize_point_->get_y());
}

Ref<FlxPoint> FlxUISprite::set_resize_point(const Ref<FlxPoint>& point) {
  if (point) {
    // Copied before the old point returns to the pool, so passing in the sprite's current point
    // still reads its own coordinates.
    Ref<FlxPoint> copy = FlxPoint::get(point->get_x(), point->get_y());
    if (resize_point_) resize_point_->put();
    resize_point_ = copy;
  }
  return resize_point_;
}

void FlxUISprite::destroy() {
  ptr_owner = nullptr;
  if (resize_point_) resize_point_->put();
  // Cleared after the return to the pool, so a second `destroy` cannot put the same point back
  // twice.
  resize_point_ = nullptr;
  FlxSprite::destroy();
}

BT_REFLECT(FlxUISprite, "engine.addons.ui.FlxUISprite") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    FlxGraphicSource graphic = a.size() > 2 ? FlxGraphicSource::fromDynamic(a[2]) : FlxGraphicSource();
    // A null third argument means no graphic, while a non-null one that yields an empty source is
    // refused.
    if (a.size() > 2 && !a[2].isNull() && graphic.empty())
      throw ArgumentError("FlxUISprite: the graphic must be an asset key, a bitmap or a graphic");
    return FlxUISprite::create(argOr(a, 0, 0.0), argOr(a, 1, 0.0), graphic);
  });
  c.property(
      "ptr_owner", [](FlxUISprite& s) { return Dynamic(Ref<Object>(s.ptr_owner.get())); },
      [](FlxUISprite& s, Ref<Object> owner) {
        // Stored weakly: setting an owner does not keep it alive.
        s.ptr_owner = owner.get();
        return Dynamic(owner);
      });
  c.field("recycled", &FlxUISprite::recycled);
  c.property("resize_ratio", &FlxUISprite::get_resize_ratio, &FlxUISprite::set_resize_ratio, &FlxUISprite::resize_ratio_);
  c.field("resize_ratio_axis", &FlxUISprite::resize_ratio_axis);
  c.property("resize_point", &FlxUISprite::get_resize_point, &FlxUISprite::set_resize_point, &FlxUISprite::resize_point_);
  c.field("_originalKey", &FlxUISprite::_originalKey);
  c.method("resize", &FlxUISprite::resize);
  c.method("recycle", &FlxUISprite::recycle);
  c.method("destroy", &FlxUISprite::destroy);
  c.method("set_resize_ratio", &FlxUISprite::set_resize_ratio);
  c.method("set_resize_point", &FlxUISprite::set_resize_point);
  c.method("loadGraphicAtScale", &FlxUISprite::loadGraphicAtScale);
  c.method("loadGraphic", &FlxUISprite::loadGraphic);
  c.method("loadFromScaledGraphic", &FlxUISprite::loadFromScaledGraphic);
  c.implements<IFlxUIWidget>();
  c.implements<IResizable>();
}
