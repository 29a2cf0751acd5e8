/*
 * Turns the base class's `scale` into an angle and writes it to an optional sprite: tween() stores
 * the start and the range, update() computes start + range × scale, and destroy() lets the sprite
 * go.
 */
#include "engine/tweens/misc/AngleTween.h"

#include <cmath>

#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"

AngleTween::AngleTween(const TweenOptions& options, FlxTweenManager* manager) : FlxTween(options, manager) {}

AngleTween* AngleTween::tween(double fromAngle, double toAngle, double duration, FlxSprite* target) {
  angle = fromAngle;
  _start = fromAngle;
  _range = toAngle - fromAngle;
  this->duration = duration;
  sprite = target;
  // 370 reaches the sprite as 10 and -370 as -10, while `angle` keeps the full value.
  if (sprite) sprite->set_angle(std::fmod(angle, 360.0));
  start();
  return this;
}

void AngleTween::update(double elapsed) {
  // Runs first because it brings `scale` up to date for the line below.
  FlxTween::update(elapsed);
  angle = _start + _range * scale;
  // Held: the sprite's setter never drops it, but a callback above may have
  // destroyed this tween, which clears `sprite`.
  if (sprite) sprite->set_angle(std::fmod(angle, 360.0));
}

bool AngleTween::isTweenOf(const Dynamic& object, const std::string* field) const {
  return isTweenOfField(sprite.get(), object, field, "angle");
}

void AngleTween::destroy() {
  FlxTween::destroy();
  sprite = nullptr;
}

BT_REFLECT(AngleTween, "engine.tweens.misc.AngleTween") {
  c.scriptable();
  c.field("angle", &AngleTween::angle);
  c.field("sprite", &AngleTween::sprite);
  c.field("_start", &AngleTween::_start);
  c.field("_range", &AngleTween::_range);
  c.method("tween", &AngleTween::tween);
}
