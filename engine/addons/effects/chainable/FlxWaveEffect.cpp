/*
 * Cuts a bitmap into lines and copies them, shifted by a sine, into a wider or taller work bitmap.
 * `update` moves the phase `_time`, `calculateOffset` turns a line number and that phase into a
 * wave value through `fastSin`, and `apply` scales the value by the mode's amount. `apply` also
 * sets `offset`, so the caller must read it afterwards. A null `offset` marks a destroyed effect.
 */
#include "engine/addons/effects/chainable/FlxWaveEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/FlxPoint.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

// A new mode also needs a case in the switch of `apply`; without one its amount stays 0 and its
// lines are not displaced.
BT_REFLECT_ENUM(FlxWaveMode, "engine.addons.effects.chainable.FlxWaveMode") { e.values({"ALL", "START", "END"}); }

BT_REFLECT_ENUM(FlxWaveDirection, "engine.addons.effects.chainable.FlxWaveDirection") {
  e.values({"HORIZONTAL", "VERTICAL"});
}

FlxWaveEffect::FlxWaveEffect(FlxWaveMode mode_, int32_t strength_, double center_, double speed_, int32_t wavelength_,
                             FlxWaveDirection direction_, double interlaceOffset_) {
  offset = FlxPoint::get(0, 0);
  strength = strength_;
  active = true;
  mode = mode_;
  speed = speed_;
  wavelength = wavelength_;
  center = center_;
  direction = direction_;
  set_interlaceOffset(interlaceOffset_);
}

FlxWaveEffect::~FlxWaveEffect() = default;

// The phase is in radians: at speed 3 a full cycle of 2π takes about 2.1 seconds, and a negative
// speed reverses the travel.
void FlxWaveEffect::update(double elapsed) { _time += elapsed * speed; }

double FlxWaveEffect::set_interlaceOffset(double value) {
  // NaN is no fraction of a turn: it counts as none.
  return interlaceOffset_ = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

// Works in half turns, n = x / π. For x = 3π/2, n is 1.5, folding subtracts 2, and the polynomial
// gives −1 at −0.5. The two return lines mirror each other, which keeps the function odd.
double FlxWaveEffect::fastSin(double x) {
  if (!std::isfinite(x)) return 0;
  double n = x * 0.3183098862;
  // Folded into −1..1 by whole even numbers of half turns: the ceiling with
  // its lowest bit cleared, taken in floating point so that no value is too
  // big for an integer.
  auto evenPart = [](double v) { return 2 * std::floor(std::ceil(v) / 2); };
  if (n > 1)
    n -= evenPart(n);
  else if (n < -1)
    n += evenPart(-n);
  if (n > 0) return n * (3.1 + n * (0.5 + n * (-7.2 + n * 3.6)));
  return n * (3.1 - n * (0.5 + n * (7.2 + n * 3.6)));
}

double FlxWaveEffect::calculateOffset(double line) const {
  double extra = 0;
  // Only odd lines get the extra phase: 0.5 adds π, so they swing against the even ones. 0 and 1
  // are left out because a whole turn changes nothing.
  if (interlaceOffset_ != 0 && interlaceOffset_ != 1 && std::fmod(std::trunc(line), 2) != 0)
    extra = M_PI * 2 * interlaceOffset_;
  return fastSin(line / wavelength + _time + extra);
}

Ref<platform::BitmapData> FlxWaveEffect::apply(Ref<platform::BitmapData> bitmap) {
  // A destroyed wave (its offset given back, say by one of two sprites that
  // shared it) bends nothing: the bitmap goes on as it is.
  if (!bitmap || !offset) return bitmap;
  // Widened before `abs`, since the lowest 32-bit strength has no positive 32-bit counterpart; the
  // sizes below stay in 64 bits until `sizeAllowed` has passed them.
  const int64_t margin = std::abs(int64_t(strength));
  const int64_t mx = direction == FlxWaveDirection::HORIZONTAL ? margin : 0;
  const int64_t my = direction == FlxWaveDirection::VERTICAL ? margin : 0;
  const int64_t w = bitmap->width() + 2 * mx, h = bitmap->height() + 2 * my;
  if (!_pixels || _pixels->disposed() || _pixels->width() < w || _pixels->height() < h) {
    _pixels = FlxDestroyUtil::dispose(_pixels);
    if (platform::BitmapData::sizeAllowed(w, h)) _pixels = platform::BitmapData::create(int(w), int(h), true, 0);
    if (!_pixels) {
      BT_TRACE("FlxWaveEffect: no room for a wave of " + std::to_string(w) + " x " + std::to_string(h));
      offset->set(0, 0);
      return bitmap;
    }
  } else {
    // A reused work bitmap still holds the previous wave, whose pixels would show in the margins
    // beside the new lines.
    _pixels->fillRect(_pixels->rect(), 0);
  }
  // An undisplaced line lies `margin` pixels inside the work bitmap, so the sprite is moved back
  // by as much: strength 10, horizontal, gives (−10, 0).
  offset->set(-double(mx), -double(my));

  const double s = double(margin);
  const bool horizontal = direction == FlxWaveDirection::HORIZONTAL;
  const double length = horizontal ? bitmap->height() : bitmap->width();
  const double c = length * center;
  for (double p = 0; p < length;) {
    double size = 1, amount = 0;
    switch (mode) {
      case FlxWaveMode::ALL:
        amount = s;
        break;
      case FlxWaveMode::START:
        if (p <= c)
          amount = (1 - p / c) * s;
        else
          size = length - p;
        break;
      case FlxWaveMode::END:
        if (p >= c)
          amount = (1 - (1 - p / length) / (1 - center)) * s;
        else
          size = std::ceil(c);
        break;
    }
    double shift = s + amount * calculateOffset(p);
    if (!std::isfinite(shift)) shift = s;
    if (horizontal) {
      _flashPoint.x = shift;
      _flashPoint.y = p;
      _flashRect.setTo(0, p, bitmap->width(), size);
    } else {
      _flashPoint.x = p;
      _flashPoint.y = shift;
      _flashRect.setTo(p, 0, size, bitmap->height());
    }
    _pixels->copyPixels(*bitmap, _flashRect, _flashPoint);
    // A block is passed over in one step, and the minimum of 1 keeps the loop advancing.
    p += std::max(size, 1.0);
  }
  bitmap->dispose();
  // A clone is handed out because the caller may draw over or dispose what it receives, while
  // `_pixels` must survive for the next call.
  return _pixels->clone();
}

void FlxWaveEffect::destroy() {
  _flashPoint = platform::Point();
  _flashRect = platform::Rectangle();
  // With the point given back and `offset` null, a later `apply` returns its input untouched.
  offset = FlxDestroyUtil::put(offset);
  _pixels = FlxDestroyUtil::dispose(_pixels);
}

namespace {
template <class E>
E enumArg(Args a, size_t i, E fallback, const char* what) {
  // A missing or null argument takes the default, but a value of the wrong kind raises an error.
  if (i >= a.size() || a[i].isNull()) return fallback;
  E value{};
  if (!fromDynamic(a[i], value)) throw ArgumentError(std::string("FlxWaveEffect: not a ") + what + ": " + a[i].toString());
  return value;
}
}  // namespace

BT_REFLECT(FlxWaveEffect, "engine.addons.effects.chainable.FlxWaveEffect") {
  c.scriptable();
  c.factory([](Args a) -> Ref<FlxWaveEffect> {
    // These defaults repeat those of the constructor in the header, so a change to one must be
    // made in both.
    return make<FlxWaveEffect>(enumArg(a, 0, FlxWaveMode::ALL, "wave mode"), argOr(a, 1, int32_t(10)),
                               argOr(a, 2, 0.5), argOr(a, 3, 3.0), argOr(a, 4, int32_t(5)),
                               enumArg(a, 5, FlxWaveDirection::HORIZONTAL, "wave direction"), argOr(a, 6, 0.0));
  });
  c.field("mode", &FlxWaveEffect::mode);
  c.field("speed", &FlxWaveEffect::speed);
  c.field("center", &FlxWaveEffect::center);
  c.field("direction", &FlxWaveEffect::direction);
  c.field("wavelength", &FlxWaveEffect::wavelength);
  c.field("strength", &FlxWaveEffect::strength);
  c.property("interlaceOffset", &FlxWaveEffect::get_interlaceOffset, &FlxWaveEffect::set_interlaceOffset, &FlxWaveEffect::interlaceOffset_);
  c.field("_time", &FlxWaveEffect::_time);
  // The work point and rectangle are plain values: read as records.
  c.property("_flashPoint", [](FlxWaveEffect& e) {
    return Dynamic::record({{"x", e._flashPoint.x}, {"y", e._flashPoint.y}});
  });
  c.property("_flashRect", [](FlxWaveEffect& e) {
    const platform::Rectangle& r = e._flashRect;
    return Dynamic::record({{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
  });
  c.field("_pixels", &FlxWaveEffect::_pixels);
  c.method("apply", [](FlxWaveEffect& e, Args a) -> Dynamic {
    Ref<platform::BitmapData> bitmap;
    if (!a.empty() && !a[0].isNull()) bitmap = requiredObjectArg<platform::BitmapData>(a, 0, "apply");
    return toDynamic(e.apply(bitmap));
  });
  c.method("update", &FlxWaveEffect::update);
  c.method("destroy", &FlxWaveEffect::destroy);
  c.method("calculateOffset", &FlxWaveEffect::calculateOffset);
  c.method("set_interlaceOffset", &FlxWaveEffect::set_interlaceOffset);
}
