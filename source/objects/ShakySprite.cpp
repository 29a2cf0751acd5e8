/*
 * Keeps a rest position apart from the drawn one and rebuilds the drawn one from it at each
 * update. The setters only store targets; update eases the amounts in effect and then draws a new
 * random displacement, so a value written straight to x or y lasts until the next update.
 */
#include "source/objects/ShakySprite.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/math/FlxRandom.h"
#include "runtime/Reflect.h"

namespace {

// Scripts and tweens write the amounts by name; one that is not a finite
// number shakes nothing rather than placing the sprite at NaN.
double usable(double amount) { return std::isfinite(amount) ? amount : 0; }

}  // namespace

ShakySprite::ShakySprite(double x, double y) : FlxSprite(x, y), targetX(x), targetY(y) {}

ShakySprite::~ShakySprite() = default;

void ShakySprite::setPosition(double x, double y) {
  targetX = x;
  targetY = y;
}

void ShakySprite::setShake(double x, double y) {
  shakeXAmt = x;
  shakeYAmt = y;
}

void ShakySprite::setXShake(double x) { shakeXAmt = x; }

void ShakySprite::setYShake(double y) { shakeYAmt = y; }

void ShakySprite::update(double elapsed) {
  // At 1/60 second this is 0.025, so a set amount of 40 takes the eased one from 0 to 1 in the
  // first frame. The clamp stops a frame longer than 2/3 second from overshooting.
  const double t = std::clamp(elapsed * 1.5, 0.0, 1.0);
  lerpedX = usable(lerpedX + (usable(shakeXAmt) - lerpedX) * t);
  lerpedY = usable(lerpedY + (usable(shakeYAmt) - lerpedY) * t);
  // Outside a running game there is no shared generator: no displacement.
  FlxRandom* random = FlxG::random.get();
  // Measured from the rest position, not the last drawn one, so displacements never add up to a
  // drift.
  set_x(usable(targetX) + (random ? random->float_(-lerpedX, lerpedX) : 0.0));
  set_y(usable(targetY) + (random ? random->float_(-lerpedY, lerpedY) : 0.0));
}

BT_REFLECT(ShakySprite, "ShakySprite") {
  c.scriptable();
  c.ctor<double, double>();
  c.field("targetX", &ShakySprite::targetX);
  c.field("targetY", &ShakySprite::targetY);
  c.field("shakeX", &ShakySprite::shakeX);
  c.field("shakeY", &ShakySprite::shakeY);
  c.field("shakeXAmt", &ShakySprite::shakeXAmt);
  c.field("shakeYAmt", &ShakySprite::shakeYAmt);
  c.field("lerpedX", &ShakySprite::lerpedX);
  c.field("lerpedY", &ShakySprite::lerpedY);
  c.method("setPosition", &ShakySprite::setPosition, defaults(0.0, 0.0));
  c.method("setShake", &ShakySprite::setShake, defaults(0.0, 0.0));
  c.method("setXShake", &ShakySprite::setXShake, defaults(0.0));
  c.method("setYShake", &ShakySprite::setYShake, defaults(0.0));
}
