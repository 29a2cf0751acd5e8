/*
 * Turns a number into the visible part of a filled graphic. Setters and the parent polling in
 * update() end in set_value(), which clamps, runs the callbacks and calls redraw(); that asks
 * placeFill() for the visible rectangle, then composes a bitmap when blitting or clips a frame
 * when rendering tiles. The create methods paint or fetch one side, hand it to installSide() or
 * installImage(), and share the same size, direction and range fields. A direction must be set
 * before the range, because the pixels per percent depend on the axis. Once destroy() has set
 * `destroyed_`, the value and graphics paths return early.
 */
#include "engine/ui/FlxBar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxGradient.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

constexpr uint32_t CONSTRUCTOR_EMPTY = 0xFF005100u;
constexpr uint32_t CONSTRUCTOR_FILLED = 0xFF00F400u;

// A bar side of at least one pixel and at most what a bitmap may have.
int32_t barSide(int32_t requested, const char* which) {
  // Only a corrected size is traced: 100 returns here, while 0 or -5 goes on to become 1 and
  // anything above MAX_SIDE becomes MAX_SIDE.
  if (requested >= 1 && requested <= platform::BitmapData::MAX_SIDE) return requested;
  const int32_t kept = std::clamp(requested, 1, platform::BitmapData::MAX_SIDE);
  BT_TRACE(std::string("FlxBar: a bar ") + which + " of " + std::to_string(requested) + " pixels is drawn as " +
           std::to_string(kept));
  return kept;
}

// A whole count that differs from `x` only by rounding noise is that count
// (29 % of 0..1 is 28.999999999999996 in doubles); then the floor.
double floorOfShare(double x) {
  // The tolerance is relative above 1 and absolute below it. For 28.999999999999996 the nearest
  // count is 29 and the gap is far under 2.9e-8, so 29 is returned; 28.99 misses by 0.01 and
  // floors to 28.
  const double nearest = std::round(x);
  if (std::abs(x - nearest) <= 1e-9 * std::max(1.0, std::abs(nearest))) return nearest;
  return std::floor(x);
}

Ref<platform::BitmapData> solidBitmap(int32_t w, int32_t h, uint32_t color, bool showBorder, uint32_t border) {
  auto b = platform::BitmapData::create(w, h, true, showBorder ? border : color);
  // The bitmap starts out entirely in the border colour and the inside is painted over it, so
  // 100x10 gets a 98x8 inside and a one-pixel frame. With a side of 2 or less there is no inside
  // and the border colour fills everything.
  if (b && showBorder && w > 2 && h > 2) b->fillRect(platform::Rectangle(1, 1, w - 2, h - 2), color);
  return b;
}

Ref<platform::BitmapData> gradientBitmap(int32_t w, int32_t h, const std::vector<uint32_t>& colors, int32_t chunk,
                                         int32_t rotation, bool showBorder, uint32_t border) {
  // Without a border the gradient spans the full size; with one it is computed for the inside
  // only, so its end colours are not hidden under the frame.
  if (!showBorder) return FlxGradient::createGradientBitmapData(uint32_t(w), uint32_t(h), colors, uint32_t(chunk),
                                                               rotation);
  auto b = platform::BitmapData::create(w, h, true, border);
  if (b && w > 2 && h > 2)
    FlxGradient::overlayGradientOnBitmapData(b.get(), uint32_t(w - 2), uint32_t(h - 2), colors, 1, 1,
                                             uint32_t(chunk), rotation);
  return b;
}

// A dotted path walked by name: each step reads a field (numeric steps
// index lists). False when a step is missing or stands on nothing.
bool walkPath(const Dynamic& root, std::string_view path, Dynamic& out) {
  // For "stats.2.hp" this reads the field `stats`, takes element 2 if that is a list, then reads
  // `hp`. `out` is written only after the last step succeeds, so a failed walk leaves the caller's
  // variable alone.
  Dynamic cur = root;
  size_t from = 0;
  while (true) {
    const size_t dot = path.find('.', from);
    const std::string_view step = path.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
    // Also rejects an empty path, a doubled dot and a trailing dot, since each of them yields an
    // empty step.
    if (cur.isNull() || step.empty()) return false;
    if (cur.isArray()) {
      int32_t index = -1;
      // The whole step must be digits: "2x" stops the parse before the end of the step, and "-1"
      // parses but fails the range test.
      const auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
      if (ec != std::errc() || end != step.data() + step.size() || index < 0 || index >= cur.length()) return false;
      cur = cur.at(index);
    } else {
      if (!Reflect::hasField(cur, step)) return false;
      cur = Reflect::field(cur, step);
    }
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  out = cur;
  return true;
}

}  // namespace

// ---- construction

FlxBar::FlxBar(double x, double y, std::optional<FlxBarFillDirection> direction, int32_t width, int32_t height,
               const Dynamic& parentRef, const std::string& variable, double minValue, double maxValue,
               bool showBorder)
    : FlxSprite(x, y) {
  // Every create call below already redraws, so sizes, divisions and direction are set first.
  // Until setRange() runs, the member defaults (value 0 in 0 to 100) give those redraws a usable
  // range.
  _maxPercent = 100;
  numDivisions_ = 100;
  killOnEmpty = false;
  fixedPosition = true;
  barWidth = barSide(width, "width");
  barHeight = barSide(height, "height");
  _filledBarPoint = platform::Point(0, 0);
  _filledBarRect = platform::Rectangle(0, 0, 0, 0);
  if (FlxG::renderBlit) {
    _zeroOffset = platform::Point(0, 0);
    _emptyBarRect = platform::Rectangle();
    // The blit canvas starts fully transparent and is asked for as a unique graphic, because this
    // bar's own pixels are composed into it.
    makeGraphic(barWidth, barHeight, 0, true);
  } else {
    _filledFlxRect = FlxRect::get(0, 0, 0, 0);
  }
  if (!parentRef.isNull()) {
    // Only stores what to follow. The starting value still comes from setRange(), and the parent's
    // field is first read in update().
    parentVariable = variable;
    set_parent(parentRef);
  }
  set_fillDirection(direction.value_or(FlxBarFillDirection::LEFT_TO_RIGHT));
  createColoredEmptyBar(CONSTRUCTOR_EMPTY, showBorder, DEFAULT_BORDER_COLOR);
  createColoredFilledBar(CONSTRUCTOR_FILLED, showBorder, DEFAULT_BORDER_COLOR);
  // Bounds with min >= max make setRange() throw. The destructor of an object whose constructor
  // throws is not run, so cleanup has to happen here. Bounds that are not finite do not throw; the
  // bar then keeps 0 to 100.
  try {
    setRange(minValue, maxValue);
  } catch (...) {
    // Not handed out: the graphics it took go back now.
    destroy();
    throw;
  }
}

// Adds no steps of its own: the use count taken on the filled graphic is given back in destroy(),
// not here.
FlxBar::~FlxBar() = default;

// ---- value and range

void FlxBar::setRange(double a, double b) {
  // Bounds that are not finite are traced and ignored, while equal or reversed bounds throw. Both
  // checks come before the first assignment, so a refused range leaves all fields as they were.
  if (!std::isfinite(a) || !std::isfinite(b)) {
    BT_TRACE("FlxBar: a range needs two finite bounds, not " + Dynamic(a).toString() + " and " +
             Dynamic(b).toString() + "; the range stays " + Dynamic(min).toString() + " to " + Dynamic(max).toString());
    return;
  }
  if (a >= b) throw Error("FlxBar: max cannot be less than or equal to min");
  // For 50 to 250, `range` is 200 and `pct`, the value of one percent point, is 2; a horizontal
  // bar 200 pixels wide then has a `pxPerPercent` of 2.
  range = b - a;
  min = a;
  pct = range / _maxPercent;
  max = b;
  pxPerPercent = double(_fillHorizontal ? barWidth : barHeight) / _maxPercent;
  // Passing through set_value() redraws the bar and may run callbacks: with a value of 80, a new
  // range of 0 to 50 stores 50 and calls filledCallback. NaN can be here only if `value_` was
  // written without the setter, and is replaced by the lower bound.
  if (std::isnan(value_)) set_value(a);
  else set_value(std::max(a, std::min(value_, b)));
}

// Returns the argument, not what was stored: 150 on a range of 0 to 100 stores 100 and returns
// 150. The callbacks run on each call that leaves the value at a bound, not just on reaching it.
double FlxBar::set_value(double newValue) {
  if (destroyed_) return newValue;
  if (std::isnan(newValue)) return newValue;  // not a place in the range: the bar keeps its value
  value_ = std::max(min, std::min(newValue, max));
  // A callback may destroy the bar; it stays in memory until this returns.
  Ref<FlxBar> keep(refCount() > 0 ? this : nullptr);
  if (value_ == min && emptyCallback) {
    // Runs a copy, because the callback may replace `emptyCallback` or destroy the bar, which
    // clears it, and a std::function must not be destroyed while it is running.
    Callback call = emptyCallback;
    call();
    if (destroyed_) return newValue;
  }
  // `value_` is read afresh here, so a value set by the empty callback decides whether this one
  // runs.
  if (value_ == max && filledCallback) {
    Callback call = filledCallback;
    call();
    if (destroyed_) return newValue;
  }
  // Tested after the callbacks, so an emptyCallback that raises the value again keeps the bar
  // alive.
  if (value_ == min && killOnEmpty) kill();
  redraw();
  return newValue;
}

double FlxBar::fraction() const {
  // The negated comparison also catches a NaN range. An infinite range, possible when two huge
  // finite bounds are subtracted, would otherwise make the quotient meaningless.
  if (!(range > 0) || !std::isfinite(range)) return 0;
  // A value of 100 in 50 to 250 gives 50 / 200 = 0.25. The limits below matter when `value_`,
  // `min` or `max` were written directly and no longer agree.
  const double f = (value_ - min) / range;
  if (!(f > 0)) return 0;  // below the range, or NaN
  return std::min(f, 1.0);
}

// Rounds down to whole points: 10 in 0 to 30 is 33.33 and reads as 33. The test against `max`
// comes first, so a value above it reads as full even when the range cannot be divided by.
double FlxBar::get_percent() const {
  if (value_ > max) return _maxPercent;
  return floorOfShare(fraction() * _maxPercent);
}

// A percent outside 0 to `_maxPercent`, or NaN, changes nothing, yet the argument is returned
// either way. With 50 to 250, where `pct` is 2, setting 25 stores 50 + 25 * 2 = 100.
double FlxBar::set_percent(double newPercent) {
  if (newPercent >= 0 && newPercent <= _maxPercent) set_value(min + newPercent * pct);
  return newPercent;
}

// A count of 0 or less is stored as 100, though the caller gets its own number back. With 10
// divisions a bar at 37 percent shows 3 of 10 steps until it reaches 40.
int32_t FlxBar::set_numDivisions(int32_t count) {
  numDivisions_ = count > 0 ? count : 100;
  updateFilledBar();
  return count;
}

// Stores the direction and its axis without redrawing; the picture follows at the next redraw and
// `pxPerPercent` when it is next computed.
FlxBarFillDirection FlxBar::set_fillDirection(FlxBarFillDirection direction) {
  fillDirection_ = direction;
  _fillHorizontal = isHorizontalFill(direction);
  return direction;
}

// An empty function leaves the earlier callback in place, so removing one means assigning the
// field itself. The kill flag, in contrast, is overwritten on every call.
void FlxBar::setCallbacks(Callback onEmpty, Callback onFilled, bool kill) {
  if (onEmpty) emptyCallback = std::move(onEmpty);
  if (onFilled) filledCallback = std::move(onFilled);
  killOnEmpty = kill;
}

// ---- following a parent

Dynamic FlxBar::get_parent() const {
  // A parent sits in one of two slots: a record in `parentValue_`, an object in the weak
  // reference. An object that has gone gives null here, which update() treats as having no parent.
  if (!hasParent_) return Dynamic();
  if (parentValue_.isNull()) {
    Object* o = parentObject_.get();
    return o ? Dynamic(o) : Dynamic();
  }
  return parentValue_;
}

void FlxBar::set_parent(const Dynamic& parentRef) {
  // Objects are followed weakly: the bar never keeps its parent alive.
  parentObject_ = nullptr;
  // Both slots are cleared before one is filled. get_parent() looks at `parentValue_` first, so a
  // record left over from an earlier parent would hide a new object.
  parentValue_ = Dynamic();
  hasParent_ = !parentRef.isNull();
  if (parentRef.isObject()) parentObject_ = parentRef.object();
  else parentValue_ = parentRef;
}

// Reading comes last, so the bar shows the parent's value at once instead of at the next update,
// and an unusable field can undo the tracking that was just switched on.
void FlxBar::setParent(const Dynamic& parentRef, const std::string& variable, bool track, int32_t offsetX,
                       int32_t offsetY) {
  set_parent(parentRef);
  parentVariable = variable;
  if (track) trackParent(offsetX, offsetY);
  updateValueFromParent();
}

// The offset is stored even when there is no parent yet; update() adds it to the parent's
// position.
void FlxBar::trackParent(int32_t offsetX, int32_t offsetY) {
  fixedPosition = false;
  positionOffset = FlxDestroyUtil::put(positionOffset);
  positionOffset = FlxPoint::get(offsetX, offsetY);
  const Dynamic p = get_parent();
  if (p.isNull() || !Reflect::hasField(p, "scrollFactor")) return;
  // The scroll factor is copied once, at this call. A later change to the parent's factor reaches
  // the bar only through another trackParent().
  const Dynamic factor = Reflect::field(p, "scrollFactor");
  const Dynamic fx = Reflect::field(factor, "x"), fy = Reflect::field(factor, "y");
  if (fx.isNumber() && fy.isNumber() && scrollFactor) scrollFactor->set(fx.asNumber(), fy.asNumber());
}

// Ends position tracking only: the parent stays set, so its value is still followed.
void FlxBar::stopTrackingParent(int32_t posX, int32_t posY) {
  fixedPosition = true;
  set_x(posX);
  set_y(posY);
}

// Tells a field that exists and holds null from one that cannot be reached, since the first counts
// as 0 and the second ends the following. `out` is set only for Number.
FlxBar::ParentRead FlxBar::readParentField(double& out) const {
  const Dynamic p = get_parent();
  Dynamic field;
  if (!parentVariable || !walkPath(p, *parentVariable, field)) return ParentRead::Unusable;
  if (field.isNull()) return ParentRead::Null;
  if (!field.isNumber()) return ParentRead::Unusable;
  out = field.asNumber();
  return ParentRead::Number;
}

void FlxBar::stopFollowing(const std::string& why) {
  BT_TRACE("FlxBar: " + why + "; the bar stops following its parent");
  // With the parent cleared, the next update() skips the read, which is why the trace is not
  // repeated every frame.
  set_parent(Dynamic());
  fixedPosition = true;
}

void FlxBar::updateValueFromParent() {
  if (get_parent().isNull()) return;
  double v = 0;
  switch (readParentField(v)) {
    case ParentRead::Number:
      set_value(v);
      break;
    case ParentRead::Null:
      // The 0 is clamped like any other value, so a null field on a range of 10 to 50 shows 10.
      set_value(0);
      break;
    case ParentRead::Unusable:
      stopFollowing("the parent's field \"" + parentVariable.value_or("null") + "\" is missing or not a number");
      break;
  }
}

void FlxBar::update(double elapsed) {
  // A Ref is taken only if the bar is already counted; with a count of 0, releasing the temporary
  // Ref would bring the count back to 0.
  Ref<FlxBar> keep(refCount() > 0 ? this : nullptr);
  if (!get_parent().isNull()) {
    double v = 0;
    // `value_` holds the clamped value, so a parent's 150 against a maximum of 100 compares as
    // changed on every update and passes through set_value() each time, callbacks included.
    const ParentRead read = readParentField(v);
    // NaN on either side counts as a change.
    if (read != ParentRead::Number || !(v == value_)) updateValueFromParent();
    // A callback run by set_value() may have destroyed the bar.
    if (destroyed_) return;
    // Asked for again because the value step may have dropped or replaced the parent.
    const Dynamic p = get_parent();
    if (!fixedPosition && !p.isNull()) {
      const Dynamic px = Reflect::field(p, "x"), py = Reflect::field(p, "y");
      if (px.isNumber() && py.isNumber()) {
        const double ox = positionOffset ? positionOffset->get_x() : 0, oy = positionOffset ? positionOffset->get_y() : 0;
        set_x(px.asNumber() + ox);
        set_y(py.asNumber() + oy);
      } else {
        BT_TRACE("FlxBar: the parent's x and y are not numbers; the bar stays where it is");
        // Ends the position tracking so the trace appears once; the value is still followed.
        fixedPosition = true;
      }
    }
  }
  // Runs after the move, so the sprite's own update sees the position taken from the parent.
  FlxSprite::update(elapsed);
}

// ---- graphics

std::string FlxBar::colorText(uint32_t color) {
  // Room for "0x", eight hex digits and the terminating zero: 2 + 8 + 1 = 11.
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", color);
  return text;
}

// Gives for example "filled: 100x10:0xFF00F400,border: 0xFFFFFFFF". Everything solidBitmap()
// paints from must be in the key, or two different pictures would share one cache entry; the
// border colour is left out when it is not drawn.
std::string FlxBar::coloredKey(bool filled, int32_t width, int32_t height, uint32_t color, bool showBorder,
                               uint32_t border) {
  std::string k = std::string(filled ? "filled: " : "empty: ") + std::to_string(width) + "x" +
                  std::to_string(height) + ":" + colorText(color);
  if (showBorder) k += ",border: " + colorText(border);
  return k;
}

// Names no side, so the same gradient used for the empty and the filled side shares one graphic.
// Two colours give "colors:[0xFF000000,0xFFFFFFFF,]", trailing comma included; changing this text
// changes which entries match.
std::string FlxBar::gradientKey(int32_t width, int32_t height, const std::vector<uint32_t>& colors,
                                int32_t chunkSize, int32_t rotation, bool showBorder, uint32_t border) {
  std::string k = "Gradient:" + std::to_string(width) + "x" + std::to_string(height) + ",colors:[";
  for (uint32_t c : colors) k += colorText(c) + ",";
  k += "],chunkSize: " + std::to_string(chunkSize) + ",rotation: " + std::to_string(rotation);
  if (showBorder) k += ",border: " + colorText(border);
  return k;
}

Ref<FlxGraphic> FlxBar::sharedGraphic(const std::string& key,
                                      const std::function<Ref<platform::BitmapData>()>& paint) {
  // Without a cache the graphic is made directly and is not shared.
  if (!FlxG::bitmap) {
    Ref<platform::BitmapData> b = paint();
    return b ? FlxGraphic::createGraphic(b, &key, false, false) : nullptr;
  }
  Ref<FlxGraphic> g = FlxG::bitmap->get(key);
  // An entry whose graphic is no longer loaded counts as a miss and is painted again.
  if (g && g->get_isLoaded()) return g;
  Ref<platform::BitmapData> b = paint();
  if (!b) return nullptr;
  FlxG::bitmap->add(b, false, &key);
  return FlxG::bitmap->get(key);
}

// On the tile path `paint` runs only on a cache miss; when blitting it runs each time and `key`
// serves just the trace. If nothing can be made, the side keeps its previous graphic.
void FlxBar::installSide(bool filled, const std::string& key,
                         const std::function<Ref<platform::BitmapData>()>& paint) {
  if (destroyed_) return;
  if (FlxG::renderTile) {
    Ref<FlxGraphic> g = sharedGraphic(key, paint);
    Ref<FlxImageFrame> whole = g ? g->get_imageFrame() : nullptr;
    if (!whole) {
      BT_TRACE("FlxBar: no graphic could be made for \"" + key + "\"");
      return;
    }
    if (filled) set_frontFrames(whole);
    else set_frames(whole);
    return;
  }
  Ref<platform::BitmapData> b = paint();
  if (!b) {
    BT_TRACE("FlxBar: no bitmap could be made for \"" + key + "\"");
    return;
  }
  const platform::Rectangle all(0, 0, barWidth, barHeight);
  if (filled) {
    // The old bitmap can be disposed of outright because the blit path gives each bar bitmaps of
    // its own.
    FlxDestroyUtil::dispose(_filledBar);
    _filledBar = b;
    _filledBarRect = all;
    updateFilledBar();
  } else {
    FlxDestroyUtil::dispose(_emptyBar);
    _emptyBar = b;
    _emptyBarRect = all;
    updateEmptyBar();
  }
}

FlxBar* FlxBar::createFilledBar(uint32_t empty, uint32_t fill, bool showBorder, uint32_t border) {
  createColoredEmptyBar(empty, showBorder, border);
  createColoredFilledBar(fill, showBorder, border);
  return this;
}

FlxBar* FlxBar::createColoredEmptyBar(uint32_t empty, bool showBorder, uint32_t border) {
  const int32_t w = barWidth, h = barHeight;
  // The lambda captures locals by reference, which holds because installSide() calls it, if at
  // all, before returning. It must not be stored for later.
  installSide(false, coloredKey(false, w, h, empty, showBorder, border),
              [&] { return solidBitmap(w, h, empty, showBorder, border); });
  return this;
}

FlxBar* FlxBar::createColoredFilledBar(uint32_t fill, bool showBorder, uint32_t border) {
  const int32_t w = barWidth, h = barHeight;
  installSide(true, coloredKey(true, w, h, fill, showBorder, border),
              [&] { return solidBitmap(w, h, fill, showBorder, border); });
  return this;
}

FlxBar* FlxBar::createGradientBar(const std::vector<uint32_t>& empty, const std::vector<uint32_t>& fill,
                                  int32_t chunkSize, int32_t rotation, bool showBorder, uint32_t border) {
  createGradientEmptyBar(empty, chunkSize, rotation, showBorder, border);
  createGradientFilledBar(fill, chunkSize, rotation, showBorder, border);
  return this;
}

FlxBar* FlxBar::createGradientEmptyBar(const std::vector<uint32_t>& colors, int32_t chunkSize, int32_t rotation,
                                       bool showBorder, uint32_t border) {
  // The chunk size is corrected before the key is built, so 0 and 1 paint the same picture under
  // the same key.
  const int32_t w = barWidth, h = barHeight, chunk = std::max(chunkSize, 1);
  installSide(false, gradientKey(w, h, colors, chunk, rotation, showBorder, border),
              [&] { return gradientBitmap(w, h, colors, chunk, rotation, showBorder, border); });
  return this;
}

FlxBar* FlxBar::createGradientFilledBar(const std::vector<uint32_t>& colors, int32_t chunkSize, int32_t rotation,
                                        bool showBorder, uint32_t border) {
  const int32_t w = barWidth, h = barHeight, chunk = std::max(chunkSize, 1);
  installSide(true, gradientKey(w, h, colors, chunk, rotation, showBorder, border),
              [&] { return gradientBitmap(w, h, colors, chunk, rotation, showBorder, border); });
  return this;
}

FlxBar* FlxBar::createImageBar(const FlxGraphicSource& empty, const FlxGraphicSource& fill, uint32_t emptyBackground,
                               uint32_t fillBackground) {
  // The empty side goes first: when blitting, its image sets the bar's size, and the filled image
  // is then cut to that size. An empty image of 200x20 makes a 200x20 bar.
  createImageEmptyBar(empty, emptyBackground);
  createImageFilledBar(fill, fillBackground);
  return this;
}

// Tries a graphic, then a bitmap, then an asset id, and uses the first one present. The result is
// a clone, so the bar may dispose of it without touching the source.
Ref<platform::BitmapData> FlxBar::copyOfImage(const FlxGraphicSource& image) {
  Ref<platform::BitmapData> pixels;
  if (image.graphic) {
    pixels = image.graphic->get_isLoaded() ? image.graphic->get_bitmap() : nullptr;
  } else if (image.bitmap) {
    pixels = image.bitmap;
  } else if (image.assetId && FlxG::bitmap) {
    // Recorded before add(), because afterwards an entry loaded just for this copy looks the same
    // as one that was already cached, and only the former should be offered for removal.
    const bool cachedBefore = FlxG::bitmap->checkCache(*image.assetId);
    Ref<FlxGraphic> g = FlxG::bitmap->add(*image.assetId);
    if (g && g->get_isLoaded()) {
      Ref<platform::BitmapData> copy = g->get_bitmap()->clone();
      if (!cachedBefore) FlxG::bitmap->removeIfNoUse(g);
      return copy;
    }
  }
  if (!pixels || pixels->disposed() || pixels->width() <= 0 || pixels->height() <= 0) return nullptr;
  return pixels->clone();
}

Ref<FlxGraphic> FlxBar::tileGraphic(const FlxGraphicSource& image) {
  if (!FlxG::bitmap) return nullptr;
  std::string key;
  // The key lookup runs only for a plain bitmap source. One the cache already knows resolves to
  // its existing graphic, so no second copy is made.
  if (image.graphic || !image.bitmap || FlxG::bitmap->findKeyForBitmap(image.bitmap.get(), key))
    return image.resolve();
  // A graphic made around the caller's bitmap would dispose of it with the
  // bar's last use: the cache gets a copy of its own instead, which goes
  // with its last user while the caller's bitmap stays usable.
  const Ref<platform::BitmapData>& pixels = image.bitmap;
  if (pixels->disposed() || pixels->width() <= 0 || pixels->height() <= 0) return nullptr;
  return FlxG::bitmap->add(pixels->clone());
}

// Called before every composition, so the usual case returns early with the canvas kept. A new one
// is made when the graphic is gone or when the frame's source size differs from the bar's, as
// after an empty image of another size.
void FlxBar::ensureCanvas() {
  if (get_graphic() && !get_graphic()->isDestroyed && get_graphic()->get_isLoaded() && get_frame() && get_frame()->sourceSize &&
      int32_t(get_frame()->sourceSize->get_x()) == barWidth && int32_t(get_frame()->sourceSize->get_y()) == barHeight)
    return;
  makeGraphic(barWidth, barHeight, 0, true);
}

FlxBar* FlxBar::createImageEmptyBar(const FlxGraphicSource& image, uint32_t background) {
  installImage(false, image, background);
  return this;
}

FlxBar* FlxBar::createImageFilledBar(const FlxGraphicSource& image, uint32_t background) {
  installImage(true, image, background);
  return this;
}

void FlxBar::installImage(bool filled, const FlxGraphicSource& image, uint32_t background) {
  if (destroyed_) return;
  // The fallback has no border and keeps the current bar size.
  const auto plain = [&] {
    if (filled) createColoredFilledBar(background);
    else createColoredEmptyBar(background);
  };
  if (image.empty()) return plain();
  Ref<FlxImageFrame> whole;
  Ref<platform::BitmapData> copy;
  // Just one of `whole` and `copy` can be set, depending on the render path; both null means the
  // source gave nothing readable.
  if (FlxG::renderTile) {
    Ref<FlxGraphic> g = tileGraphic(image);
    whole = g ? g->get_imageFrame() : nullptr;
  } else {
    copy = copyOfImage(image);
  }
  if (!whole && !copy) {
    BT_TRACE(std::string("FlxBar: the ") + (filled ? "filled" : "empty") +
             " bar's image cannot be read; a plain bar stands in");
    return plain();
  }
  if (whole) {
    if (filled) set_frontFrames(whole);
    else set_frames(whole);
    return;
  }
  if (filled) {
    FlxDestroyUtil::dispose(_filledBar);
    _filledBar = copy;
    // The bar keeps its size: a larger image is cut to it.
    _filledBarRect = platform::Rectangle(0, 0, barWidth, barHeight);
  } else {
    FlxDestroyUtil::dispose(_emptyBar);
    _emptyBar = copy;
    // The empty image gives the bar its size.
    barWidth = barSide(copy->width(), "width");
    barHeight = barSide(copy->height(), "height");
    _emptyBarRect = platform::Rectangle(0, 0, barWidth, barHeight);
  }
  // An empty image may just have changed the side this is derived from: a horizontal bar now 200
  // wide has 2 pixels per percent where 100 wide had 1.
  pxPerPercent = double(_fillHorizontal ? barWidth : barHeight) / _maxPercent;
  ensureCanvas();
  redraw();
}

// ---- frame collections

Ref<FlxImageFrame> FlxBar::get_frontFrames() const { return FlxG::renderTile ? frontFrames_ : nullptr; }

void FlxBar::releaseFront() {
  // Keeps the graphic alive past the frame collection. `frontFrames_` is cleared before the count
  // drops, so the bar no longer points at a graphic that this may evict.
  Ref<FlxGraphic> old = frontFrames_ ? frontFrames_->parent : nullptr;
  frontFrames_ = nullptr;
  if (old) old->set_useCount(old->get_useCount() - 1);
}

Ref<FlxImageFrame> FlxBar::set_frontFrames(Ref<FlxImageFrame> value) {
  if (destroyed_) return value;
  if (FlxG::renderBlit) {
    // The blit path has no use for frames, so the frame is painted to a temporary bitmap.
    // installImage() clones it, which is why it can be disposed of straight after. Null frames
    // lead to a plain bar in the default background.
    Ref<FlxFrame> f = value ? value->get_frame() : nullptr;
    Ref<platform::BitmapData> painted = f ? f->paint() : nullptr;
    createImageFilledBar(painted ? FlxGraphicSource(painted) : FlxGraphicSource());
    FlxDestroyUtil::dispose(painted);
    return value;
  }
  // The new graphic's use is taken before the old one's is given back, so
  // a graphic that stays is never evicted in between.
  if (value && value->parent && value != frontFrames_) value->parent->set_useCount(value->parent->get_useCount() + 1);
  // Setting the collection already in place skips both count changes, so the bar still holds
  // exactly one use.
  if (value != frontFrames_) releaseFront();
  frontFrames_ = value;
  Ref<FlxFrame> f = value ? value->get_frame() : nullptr;
  if (f) {
    // `_frontFrame` is the bar's own copy, since redraw() clips it to the value while the frame in
    // the collection stays whole.
    _frontFrame = f->copyTo(_frontFrame);
  } else if (_frontFrame) {
    _frontFrame->destroy();
    _frontFrame = nullptr;
  }
  // Clipped at once, so a rebuilt fill never shows whole.
  updateFilledBar();
  return value;
}

Ref<FlxImageFrame> FlxBar::get_backFrames() const {
  return FlxG::renderTile ? refCast<FlxImageFrame>(get_frames()) : nullptr;
}

Ref<FlxImageFrame> FlxBar::set_backFrames(Ref<FlxImageFrame> value) {
  if (destroyed_) return value;
  if (FlxG::renderTile) {
    set_frames(value);
    return value;
  }
  // Works like the front side: a temporary bitmap that is cloned on install and then disposed of.
  // Here the image also sets the bar's size.
  Ref<FlxFrame> f = value ? value->get_frame() : nullptr;
  Ref<platform::BitmapData> painted = f ? f->paint() : nullptr;
  createImageEmptyBar(painted ? FlxGraphicSource(painted) : FlxGraphicSource());
  FlxDestroyUtil::dispose(painted);
  return value;
}

// ---- redrawing

bool FlxBar::placeFill() {
  const int32_t w = barWidth, h = barHeight;
  const int32_t length = _fillHorizontal ? w : h;
  const int32_t divisions = numDivisions_ > 0 ? numDivisions_ : 100;
  // Take 100 pixels, 4 divisions and a fraction of 0.3: a step is 25 pixels, 1.2 steps floor to 1,
  // and `filled` is 25.
  const double step = double(length) / divisions;
  const double steps = floorOfShare(fraction() * divisions);
  // Whole steps are rounded to the nearest pixel with halves going up, so 2.5 pixels become 3.
  const int32_t filled = int32_t(std::floor(steps * step + 0.5));
  // Start and length of the visible part along the fill axis.
  int32_t start = 0, span = filled;
  switch (fillDirection_) {
    case FlxBarFillDirection::LEFT_TO_RIGHT:
    case FlxBarFillDirection::TOP_TO_BOTTOM:
      break;
    case FlxBarFillDirection::RIGHT_TO_LEFT:
    case FlxBarFillDirection::BOTTOM_TO_TOP:
      // The fill is anchored at the far end: 25 filled of 100 start at 75.
      start = length - filled;
      break;
    case FlxBarFillDirection::HORIZONTAL_INSIDE_OUT:
    case FlxBarFillDirection::VERTICAL_INSIDE_OUT:
      // Centred and growing outwards: 50 - 12.5 = 37.5 is cut to 37, so the odd pixel falls on the
      // far side.
      start = int32_t(std::trunc(length * 0.5 - filled * 0.5));
      break;
    case FlxBarFillDirection::HORIZONTAL_OUTSIDE_IN:
    case FlxBarFillDirection::VERTICAL_OUTSIDE_IN:
      // Here the visible part is what remains, and it shrinks towards the middle as the value
      // rises: with 25 of 100 filled, 75 pixels show from 12 on. At the minimum the whole graphic
      // shows.
      span = length - filled;
      start = int32_t(std::trunc((length - span) * 0.5));
      break;
  }
  // The source rectangle and the target point share the same start, so the filled picture stays
  // fixed to the bar and is uncovered rather than moved.
  if (_fillHorizontal) {
    _filledBarRect = platform::Rectangle(start, 0, span, h);
    _filledBarPoint = platform::Point(start, 0);
  } else {
    _filledBarRect = platform::Rectangle(0, start, w, span);
    _filledBarPoint = platform::Point(0, start);
  }
  // Judged by the span, not by `filled`, because the outside-in directions are visible at the
  // minimum and vanish at the maximum.
  return span > 0;
}

void FlxBar::composeBlit() {
  ensureCanvas();
  Ref<platform::BitmapData> canvas = get_pixels();
  if (!canvas || canvas->disposed()) return;
  // Copied without merging alpha, so the empty graphic replaces the canvas pixels even where it is
  // transparent.
  if (_emptyBar) canvas->copyPixels(*_emptyBar, _emptyBarRect, _zeroOffset, nullptr, nullptr, false);
  else canvas->fillRect(canvas->rect(), 0);
  fillVisible_ = placeFill();
  // Merged by alpha, so transparent parts of the filled graphic let the empty one show through.
  if (fillVisible_ && _filledBar)
    canvas->copyPixels(*_filledBar, _filledBarRect, _filledBarPoint, nullptr, nullptr, true);
  dirty = true;
}

void FlxBar::redraw() {
  if (destroyed_) return;
  if (FlxG::renderBlit) {
    composeBlit();
    return;
  }
  // Runs even without front frames, because draw() relies on `fillVisible_`.
  fillVisible_ = placeFill();
  if (!frontFrames_ || !_filledFlxRect) return;
  const platform::Rectangle& r = _filledBarRect;
  _filledFlxRect->set(std::floor(r.x + 0.5), std::floor(r.y + 0.5), std::floor(r.width + 0.5),
                      std::floor(r.height + 0.5));
  Ref<FlxFrame> whole = frontFrames_->get_frame();
  // Cuts from the whole frame each time, never from the last clip, so the fill can grow again.
  // With no visible part the old clip stays, and draw() skips it through `fillVisible_`.
  if (fillVisible_ && whole) _frontFrame = whole->clipTo(_filledFlxRect, _frontFrame);
}

void FlxBar::updateBar() { redraw(); }

void FlxBar::updateEmptyBar() {
  // Tiles need nothing here: the empty graphic is the sprite's own frame and does not depend on
  // the value.
  if (FlxG::renderBlit) redraw();
}

void FlxBar::updateFilledBar() { redraw(); }

// ---- overrides

void FlxBar::draw() {
  // The sprite draws first, so the fill lands on top of the empty graphic. When blitting, the
  // canvas already holds both and nothing more is drawn.
  FlxSprite::draw();
  if (!FlxG::renderTile || get_alpha() == 0 || !fillVisible_ || !_frontFrame) return;
  if (_frontFrame->type == FlxFrameType::EMPTY || !_frontFrame->parent || _frontFrame->parent->isDestroyed) return;
  FlxCameraListRef cams = get_cameras();
  if (!cams) return;
  for (size_t i = 0; i < cams->size(); ++i) {
    FlxCamera* camera = (*cams)[i].get();
    if (!camera || !camera->get_visible() || !camera->get_exists() || !isOnScreen(camera)) continue;
    getScreenPosition(_point, camera);
    _point->subtract(offset->get_x(), offset->get_y());
    _frontFrame->prepareMatrix(_matrix, FlxFrameAngle::ANGLE_0, get_flipX(), get_flipY());
    // Scaling and rotation must turn about the origin, so it is moved to zero first and added back
    // through `_point`. With origin (50, 5) and scale 2, the corner goes to (-50, -5), then (-100,
    // -10), and lands 50 left of and 5 above the unscaled place.
    _matrix.translate(-origin->get_x(), -origin->get_y());
    _matrix.scale(scale->get_x(), scale->get_y());
    if (get_angle() != 0) {
      updateTrig();
      _matrix.rotateWithTrig(_cosAngle, _sinAngle);
    }
    _point->add(origin->get_x(), origin->get_y());
    if (isPixelPerfectRender(camera)) _point->floor();
    _matrix.translate(_point->get_x(), _point->get_y());
    camera->drawPixels(_frontFrame.get(), nullptr, _matrix, &colorTransform, get_blend(), get_antialiasing(), shader.get());
  }
}

void FlxBar::destroy() {
  if (destroyed_) return;
  // Set before anything is released, so a setter reached from here on does not redraw or install
  // graphics, and a second destroy() returns at once.
  destroyed_ = true;
  positionOffset = FlxDestroyUtil::put(positionOffset);
  // Whatever either path made goes (only one path's objects exist).
  releaseFront();
  if (_frontFrame) {
    _frontFrame->destroy();
    _frontFrame = nullptr;
  }
  _filledFlxRect = FlxDestroyUtil::put(_filledFlxRect);
  _emptyBar = FlxDestroyUtil::dispose(_emptyBar);
  _filledBar = FlxDestroyUtil::dispose(_filledBar);
  _emptyBarRect = platform::Rectangle();
  _filledBarRect = platform::Rectangle();
  _filledBarPoint = platform::Point();
  set_parent(Dynamic());
  emptyCallback = nullptr;
  filledCallback = nullptr;
  fillVisible_ = false;
  // The base goes last, once the bar's own graphics, parent and callbacks are released.
  FlxSprite::destroy();
}

Ref<platform::BitmapData> FlxBar::set_pixels(Ref<platform::BitmapData> pixels) {
  // On the tile path the pixels are handed back without being applied.
  if (FlxG::renderTile) return pixels;
  return FlxSprite::set_pixels(pixels);
}

std::string FlxBar::toString() const {
  return FlxStringUtil::getDebugString(
      {LabelValuePair::weak("min", Dynamic(min)), LabelValuePair::weak("max", Dynamic(max)),
       LabelValuePair::weak("range", Dynamic(range)), LabelValuePair::weak("%", Dynamic(pct)),
       LabelValuePair::weak("px/%", Dynamic(pxPerPercent)), LabelValuePair::weak("value", Dynamic(value_))});
}

// ---- access by name

namespace {

uint32_t colorArg(Args a, size_t i, uint32_t def) {
  // A missing or null argument takes the default; any other value that is not a number throws. A
  // signed colour works too: -16777216 becomes 0xFF000000.
  if (i >= a.size() || a[i].isNull()) return def;
  if (!a[i].isNumber()) throw ArgumentError("not a colour: " + a[i].toString());
  return static_cast<uint32_t>(a[i].asInt());
}

// A missing argument gives an empty source, which installImage() turns into a plain bar.
FlxGraphicSource imageArg(Args a, size_t i) {
  return i < a.size() ? FlxGraphicSource::fromDynamic(a[i]) : FlxGraphicSource();
}

Ref<FlxImageFrame> imageFrameOrNull(const Dynamic& v) { return Ref<FlxImageFrame>(v.objectAs<FlxImageFrame>()); }

Dynamic self(FlxBar& b) { return Dynamic(static_cast<Object*>(&b)); }

}  // namespace

BT_REFLECT(FlxBar, "engine.ui.FlxBar") {
  c.scriptable();
  // The seven defaults belong to the trailing parameters, from the width to the border flag.
  c.ctor<double, double, std::optional<FlxBarFillDirection>, int32_t, int32_t, Dynamic, std::string, double, double,
         bool>(defaults(100, 10, Dynamic(), "", 0.0, 100.0, false));
  c.field("fixedPosition", &FlxBar::fixedPosition);
  c.field("pxPerPercent", &FlxBar::pxPerPercent);
  c.field("positionOffset", &FlxBar::positionOffset);
  c.field("killOnEmpty", &FlxBar::killOnEmpty);
  c.property("percent", &FlxBar::get_percent, &FlxBar::set_percent);
  // The third argument exposes the storage itself, so a write by name can bypass the clamp;
  // fraction() and setRange() therefore cope with values outside the range and NaN.
  c.property("value", &FlxBar::get_value, &FlxBar::set_value, &FlxBar::value_);
  c.field("min", &FlxBar::min);
  c.field("max", &FlxBar::max);
  c.field("range", &FlxBar::range);
  c.field("pct", &FlxBar::pct);
  c.property("numDivisions", &FlxBar::get_numDivisions, &FlxBar::set_numDivisions, &FlxBar::numDivisions_);
  c.field("emptyCallback", &FlxBar::emptyCallback);
  c.field("filledCallback", &FlxBar::filledCallback);
  // Assigning the parent by name does not read from it; the value follows at the next update.
  c.property("parent", &FlxBar::get_parent, [](FlxBar& b, const Dynamic& v) { b.set_parent(v); });
  c.field("parentVariable", &FlxBar::parentVariable);
  // A size written here does not redraw by itself; when blitting, the next redraw makes a canvas
  // to match.
  c.field("barWidth", &FlxBar::barWidth);
  c.field("barHeight", &FlxBar::barHeight);
  // Null takes the bar's frames away (the bar then draws from its pixels).
  c.property("frontFrames", &FlxBar::get_frontFrames,
             [](FlxBar& b, Ref<FlxImageFrame> v) { b.set_frontFrames(std::move(v)); })
      .optional();
  c.property("backFrames", &FlxBar::get_backFrames,
             [](FlxBar& b, Ref<FlxImageFrame> v) { b.set_backFrames(std::move(v)); })
      .optional();
  c.property("fillDirection", &FlxBar::get_fillDirection, &FlxBar::set_fillDirection, &FlxBar::fillDirection_);
  c.field("_fillHorizontal", &FlxBar::_fillHorizontal);
  c.field("_frontFrame", &FlxBar::_frontFrame);
  c.field("_filledFlxRect", &FlxBar::_filledFlxRect);
  c.field("_emptyBar", &FlxBar::_emptyBar);
  c.field("_filledBar", &FlxBar::_filledBar);
  c.field("_maxPercent", &FlxBar::_maxPercent);

  c.method("setRange", &FlxBar::setRange);
  c.method("get_value", &FlxBar::get_value);
  c.method("set_value", &FlxBar::set_value);
  c.method("get_percent", &FlxBar::get_percent);
  c.method("set_percent", &FlxBar::set_percent);
  c.method("set_numDivisions", &FlxBar::set_numDivisions);
  c.method("set_fillDirection", &FlxBar::set_fillDirection);
  c.method("setCallbacks", &FlxBar::setCallbacks, defaults(false));
  c.method("setParent", &FlxBar::setParent, defaults(false, 0, 0));
  c.method("trackParent", &FlxBar::trackParent);
  c.method("stopTrackingParent", &FlxBar::stopTrackingParent);
  c.method("updateValueFromParent", &FlxBar::updateValueFromParent);
  const uint32_t border = FlxBar::DEFAULT_BORDER_COLOR;
  c.method("createFilledBar", &FlxBar::createFilledBar, defaults(false, border));
  c.method("createColoredEmptyBar", &FlxBar::createColoredEmptyBar, defaults(false, border));
  c.method("createColoredFilledBar", &FlxBar::createColoredFilledBar, defaults(false, border));
  c.method("createGradientBar", &FlxBar::createGradientBar, defaults(1, 180, false, border));
  c.method("createGradientEmptyBar", &FlxBar::createGradientEmptyBar, defaults(1, 180, false, border));
  c.method("createGradientFilledBar", &FlxBar::createGradientFilledBar, defaults(1, 180, false, border));
  // The image methods convert their arguments by hand through imageArg() and colorArg(). The
  // colours here repeat the defaults declared in the header and have to be kept equal to them.
  c.method("createImageBar", [](FlxBar& b, Args a) -> Dynamic {
    b.createImageBar(imageArg(a, 0), imageArg(a, 1), colorArg(a, 2, 0xFF000000u), colorArg(a, 3, 0xFF00FF00u));
    return self(b);
  });
  c.method("createImageEmptyBar", [](FlxBar& b, Args a) -> Dynamic {
    b.createImageEmptyBar(imageArg(a, 0), colorArg(a, 1, 0xFF000000u));
    return self(b);
  });
  c.method("createImageFilledBar", [](FlxBar& b, Args a) -> Dynamic {
    b.createImageFilledBar(imageArg(a, 0), colorArg(a, 1, 0xFF00FF00u));
    return self(b);
  });
  c.method("get_frontFrames", &FlxBar::get_frontFrames);
  c.method("set_frontFrames", [](FlxBar& b, Args a) -> Dynamic {
    // A call without arguments counts as null frames.
    return toDynamic(b.set_frontFrames(imageFrameOrNull(a.empty() ? Dynamic() : a[0])));
  });
  c.method("get_backFrames", &FlxBar::get_backFrames);
  c.method("set_backFrames", [](FlxBar& b, Args a) -> Dynamic {
    return toDynamic(b.set_backFrames(imageFrameOrNull(a.empty() ? Dynamic() : a[0])));
  });
  c.method("updateBar", &FlxBar::updateBar);
  c.method("updateEmptyBar", &FlxBar::updateEmptyBar);
  c.method("updateFilledBar", &FlxBar::updateFilledBar);
  c.method("toString", &FlxBar::toString);
}
