/*
 * Paints the sprites of a group into one bitmap that is faded a little before each repaint, so
 * older images linger as a trail. `draw` does this on every `delay`-th call, then shows the bitmap
 * as the sprite's own graphic and draws it like any sprite. The size setters replace that bitmap,
 * which loses its paint, and the new one is shown at the next repaint. `_width` and `_height`
 * therefore change only once a bitmap of the new size has been made.
 */
#include "engine/addons/effects/FlxTrailArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/FlxG.h"
#include "engine/addons/effects/EffectPixels.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

FlxTrailArea::FlxTrailArea(int32_t x, int32_t y, int32_t width, int32_t height, double alphaMultiplier_,
                           int32_t delay_, bool simpleRender_, bool antialiasing_,
                           std::optional<platform::BlendMode> blendMode_)
    : FlxSprite(x, y) {
  // What the object constructor's writes of width 0 and height 0 come to
  // through this class's accessors: the game's size.
  set_width(0);
  set_height(0);
  group = make<FlxTypedGroup<FlxSprite>>(0);
  delay = delay_;
  simpleRender = simpleRender_;
  blendMode = blendMode_;
  set_antialiasing(antialiasing_);
  alphaMultiplier = alphaMultiplier_;
  // Replaces the game-sized area if another size was asked for; 0 or less keeps the game's size.
  // `showArea` follows so that the first draw already has the area's bitmap.
  setSize(width, height);
  showArea();
}

void FlxTrailArea::showArea() {
  if (!_areaPixels) return;
  // Showing new pixels sets the sprite's size to the bitmap's, through the
  // accessors that here resize the area: a fractional size would replace
  // the area (and lose its paint) on every redraw.
  showingArea_ = true;
  effect_pixels::show(*this, _areaPixels);
  showingArea_ = false;
}

FlxTrailArea::~FlxTrailArea() = default;

// After `destroy` there is no group, and the sprite is handed back without being added.
Ref<FlxSprite> FlxTrailArea::add(const Ref<FlxSprite>& sprite) { return group ? group->add(sprite) : sprite; }

// Makes the bitmap fully transparent in place. The group and the counter are untouched, so the
// trail builds up again from the next repaint.
void FlxTrailArea::resetTrail() {
  if (_areaPixels) _areaPixels->fillRect(_areaPixels->rect(), 0);
}

namespace {
double orGameSize(double value, int32_t gameSize) { return value <= 0 ? gameSize : value; }
}  // namespace

// The new bitmap is made before the old one is let go, so a refused size leaves the area and its
// paint as they were. A width of 12.7 gives 12 pixels, and 0.4 gives 1.
bool FlxTrailArea::replaceArea(double width, double height) {
  // Fractions are cut off; a game of no size (none made yet) still gives an
  // area of one pixel.
  const double w = std::max(std::trunc(width), 1.0), h = std::max(std::trunc(height), 1.0);
  Ref<platform::BitmapData> area;
  // A NaN passes through `std::max` and is stopped here. The limit of 1e9 keeps the conversion to
  // an integer in range for very large sizes.
  if (std::isfinite(w) && std::isfinite(h) &&
      platform::BitmapData::sizeAllowed(int64_t(std::min(w, 1e9)), int64_t(std::min(h, 1e9))))
    area = platform::BitmapData::create(int(w), int(h), true, 0);
  if (!area) {
    BT_TRACE("FlxTrailArea: no area of " + std::to_string(width) + " x " + std::to_string(height) +
             "; the area stays as it is");
    return false;
  }
  _areaPixels = area;
  return true;
}

// Changes both sides with a single new bitmap, where the two setters would make one each. In a
// game 1280 wide, `setSize(0, 200)` gives 1280 × 200.
void FlxTrailArea::setSize(double width, double height) {
  width = orGameSize(width, FlxG::width);
  height = orGameSize(height, FlxG::height);
  // An unchanged size keeps the bitmap and with it the trail painted so far.
  if (width == _width && height == _height) return;
  if (replaceArea(width, height)) {
    // The fraction is kept here: after a request for 12.7 the width reads 12.7 while the bitmap is
    // 12 pixels wide.
    _width = width;
    _height = height;
  }
}

// Returns the width now in force, which is the old one while the area is being shown or when no
// bitmap of the new size could be made.
double FlxTrailArea::set_width(double value) {
  if (showingArea_) return _width;
  value = orGameSize(value, FlxG::width);
  if (value != _width && !replaceArea(value, _height)) return _width;
  return _width = value;
}

double FlxTrailArea::set_height(double value) {
  if (showingArea_) return _height;
  value = orGameSize(value, FlxG::height);
  if (value != _height && !replaceArea(_width, value)) return _height;
  return _height = value;
}

void FlxTrailArea::draw() {
  // With a delay of 2 the area is repainted on every second draw; the draws in between show it
  // unchanged.
  if (++_counter >= delay && _areaPixels) {
    _counter = 0;
    Ref<platform::BitmapData> area = _areaPixels;
    area->lock();
    // Fades before painting, so this round's images go in at full strength and only older ones
    // weaken. At an `alphaMultiplier` of 0.8, an alpha of 255 falls to 204 and then to about 163.
    area->colorTransform(platform::Rectangle(0, 0, _width, _height),
                         platform::ColorTransform(redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier,
                                                  redOffset, greenOffset, blueOffset, alphaOffset));
    // Walked by index, the length read before every slot: painting runs no
    // code of the members, but a group may be changed between frames only.
    for (size_t i = 0; group && i < group->members.size(); ++i) {
      Ref<FlxBasic> held = group->members[i];
      auto* sprite = static_cast<FlxSprite*>(held.get());
      // Only `exists` is asked, not visibility, so a sprite hidden by its visible flag still
      // leaves a trail.
      if (sprite && sprite->get_exists()) paint(*sprite);
    }
    area->unlock();
    showArea();
  }
  FlxSprite::draw();
}

void FlxTrailArea::paint(FlxSprite& sprite) {
  if (!sprite.offset || !sprite.scale || !sprite.origin) return;  // destroyed
  Ref<platform::BitmapData> pixels = sprite.updateFramePixels();
  if (!pixels || pixels->disposed()) return;
  // Position inside the area: a sprite at x 150 with an offset of 10, in an area at x 100, is
  // painted at 40.
  const double px = sprite.get_x() - get_x() - sprite.offset->get_x(), py = sprite.get_y() - get_y() - sprite.offset->get_y();
  // The simple way copies the frame as it is: scale, angle, blend mode and antialiasing have no
  // effect. The last argument merges by alpha, so transparent pixels do not erase the trail
  // beneath.
  if (simpleRender) {
    _areaPixels->copyPixels(*pixels, platform::Rectangle(0, 0, sprite.frameWidth, sprite.frameHeight),
                            platform::Point(px, py), nullptr, nullptr, true);
    return;
  }
  _matrix.identity();
  const bool scaled = sprite.scale->get_x() != 1 || sprite.scale->get_y() != 1;
  // With baked rotation the frame already shows the sprite turned, and turning it here would
  // rotate it twice.
  const bool rotated = sprite.get_angle() != 0 && sprite.bakedRotationAngle <= 0;
  if (scaled || rotated) {
    // Moves the origin to (0, 0), scales and turns about it, then moves it back. With the origin
    // at (8, 8) and a scale of 2, the corner (0, 0) lands on (−8, −8).
    _matrix.translate(-sprite.origin->get_x(), -sprite.origin->get_y());
    if (scaled) _matrix.scale(sprite.scale->get_x(), sprite.scale->get_y());
    if (rotated) _matrix.rotate(sprite.get_angle() * M_PI / 180);
    _matrix.translate(sprite.origin->get_x(), sprite.origin->get_y());
  }
  // Comes last, so that the position itself is neither scaled nor turned.
  _matrix.translate(px, py);
  // The frame pixels carry the sprite's colour transform already.
  _areaPixels->draw(*pixels, &_matrix, nullptr, blendMode.value_or(platform::BlendMode::NORMAL), nullptr,
                    get_antialiasing());
}

void FlxTrailArea::destroy() {
  // Taken out first: an area traced by itself (or by an area it traces) is
  // reached again from the group and must not destroy the group again.
  Ref<FlxTypedGroup<FlxSprite>> traced = std::move(group);
  FlxDestroyUtil::destroy(traced);
  blendMode = std::nullopt;
  // A bitmap that is on show belongs to the sprite's graphic and is left to the base class. One
  // made by a resize since the last repaint is not on show and is disposed of here. The check
  // needs the graphic, so it runs before the base `destroy`.
  if (_areaPixels && _areaPixels != get_pixels()) _areaPixels->dispose();
  _areaPixels = nullptr;
  FlxSprite::destroy();
}

namespace {
Dynamic blendName(const std::optional<platform::BlendMode>& mode) {
  return mode ? Dynamic(std::string(platform::blendModeName(*mode))) : Dynamic();
}

// A blend mode by name; null is none, anything else is refused.
std::optional<platform::BlendMode> blendByName(const Dynamic& v) {
  if (v.isNull()) return std::nullopt;
  // A value that is not a string and a name that is not known both end up without a mode, and so
  // both throw.
  std::optional<platform::BlendMode> mode = v.isString() ? platform::blendModeFromName(v.asString()) : std::nullopt;
  if (!mode) throw ArgumentError("FlxTrailArea: not a blend mode: " + v.toString());
  return mode;
}
}  // namespace

BT_REFLECT(FlxTrailArea, "engine.addons.effects.FlxTrailArea") {
  c.scriptable();
  // A factory rather than a plain constructor entry, because scripts give the blend mode by name.
  // Arguments left out take the values listed here, and a size of 0 means the game's size.
  c.factory([](Args a) -> Ref<FlxTrailArea> {
    return make<FlxTrailArea>(argOr(a, 0, int32_t(0)), argOr(a, 1, int32_t(0)), argOr(a, 2, int32_t(0)),
                              argOr(a, 3, int32_t(0)), argOr(a, 4, 0.8), argOr(a, 5, int32_t(2)),
                              argOr(a, 6, false), argOr(a, 7, false), blendByName(a.size() > 8 ? a[8] : Dynamic()));
  });
  c.field("delay", &FlxTrailArea::delay);
  c.field("simpleRender", &FlxTrailArea::simpleRender);
  c.property(
      "blendMode", [](FlxTrailArea& t) { return blendName(t.blendMode); },
      [](FlxTrailArea& t, const Dynamic& v) { t.blendMode = blendByName(v); });
  c.field("group", &FlxTrailArea::group);
  c.field("redMultiplier", &FlxTrailArea::redMultiplier);
  c.field("greenMultiplier", &FlxTrailArea::greenMultiplier);
  c.field("blueMultiplier", &FlxTrailArea::blueMultiplier);
  c.field("alphaMultiplier", &FlxTrailArea::alphaMultiplier);
  c.field("redOffset", &FlxTrailArea::redOffset);
  c.field("greenOffset", &FlxTrailArea::greenOffset);
  c.field("blueOffset", &FlxTrailArea::blueOffset);
  c.field("alphaOffset", &FlxTrailArea::alphaOffset);
  c.field("_counter", &FlxTrailArea::_counter);
  // The size and the bitmap are read-only here; scripts resize through `setSize` or the width and
  // height setters, which keep the three in step.
  c.property("_width", [](FlxTrailArea& t) { return t._width; });
  c.property("_height", [](FlxTrailArea& t) { return t._height; });
  c.property("_areaPixels", [](FlxTrailArea& t) { return t._areaPixels; });
  c.method("add", [](FlxTrailArea& t, Args a) -> Dynamic {
    return toDynamic(t.add(requiredObjectArg<FlxSprite>(a, 0, "add")));
  });
  c.method("resetTrail", &FlxTrailArea::resetTrail);
  c.method("setSize", &FlxTrailArea::setSize);
  c.method("draw", &FlxTrailArea::draw);
  c.method("destroy", &FlxTrailArea::destroy);
  c.method("get_width", &FlxTrailArea::get_width);
  c.method("get_height", &FlxTrailArea::get_height);
  c.method("set_width", &FlxTrailArea::set_width);
  c.method("set_height", &FlxTrailArea::set_height);
}
