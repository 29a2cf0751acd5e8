/*
 * Jitters a sprite's drawing offset around a remembered point. tween() records that point, each
 * update picks a new random displacement from it, so displacements never add up, and destroy()
 * writes it back. The tween's `scale` is not used, so an ease does not change the strength.
 */
#include "engine/tweens/misc/ShakeTween.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "runtime/Reflect.h"

ShakeTween::ShakeTween(const TweenOptions& options, FlxTweenManager* manager) : FlxTween(options, manager) {}

ShakeTween::~ShakeTween() = default;

ShakeTween* ShakeTween::tween(FlxSprite* target, double intensity, double duration, FlxAxes axes) {
  if (!target) throw Error("A shake needs a sprite to shake");
  this->intensity = intensity;
  this->duration = duration;
  this->axes = axes;
  sprite = target;
  const FlxPoint* offset = target->offset.get();
  // A copy, because update() moves the sprite's own point. A sprite without an offset counts as 0,
  // 0.
  initialOffset = make<FlxPoint>(offset ? offset->get_x() : 0, offset ? offset->get_y() : 0);
  start();
  return this;
}

void ShakeTween::update(double elapsed) {
  FlxTween::update(elapsed);
  // A callback may have destroyed this tween; a destroyed sprite has no offset.
  if (!sprite || !sprite->offset || !initialOffset || !FlxG::random) return;
  FlxPoint& offset = *sprite->offset;
  if (axes.get_x()) {
    // The size is read on each update, so resizing the sprite changes the reach during the shake.
    const double reach = intensity * sprite->get_width();
    offset.set_x(initialOffset->get_x() + FlxG::random->float_(-reach, reach));
  }
  if (axes.get_y()) {
    const double reach = intensity * sprite->get_height();
    offset.set_y(initialOffset->get_y() + FlxG::random->float_(-reach, reach));
  }
}

bool ShakeTween::isTweenOf(const Dynamic& object, const std::string* field) const {
  // The check on `sprite` keeps a destroyed tween from matching a null object.
  return sprite && object.object() == static_cast<const Object*>(sprite.get()) && (!field || *field == "shake");
}

void ShakeTween::destroy() {
  FlxTween::destroy();
  // Has to come before the two references are cleared below. A second destroy() finds them null
  // and writes nothing.
  if (sprite && sprite->offset && initialOffset) {
    FlxPoint& offset = *sprite->offset;
    if (std::abs(offset.get_x() - initialOffset->get_x()) > 1e-7 || std::abs(offset.get_y() - initialOffset->get_y()) > 1e-7) {
      offset.set_x(initialOffset->get_x());
      offset.set_y(initialOffset->get_y());
    }
  }
  sprite = nullptr;
  initialOffset = nullptr;
}

BT_REFLECT(ShakeTween, "engine.tweens.misc.ShakeTween") {
  c.scriptable();
  c.field("intensity", &ShakeTween::intensity);
  c.property(
      "axes", [](ShakeTween& t) { return static_cast<int32_t>(t.axes); },
      [](ShakeTween& t, int32_t v) { t.axes = v; });
  c.field("sprite", &ShakeTween::sprite);
  c.field("initialOffset", &ShakeTween::initialOffset);
  // The defaults are repeated here because a call by name does not see those of the C++
  // declaration.
  c.method("tween", [](ShakeTween& t, Args a) -> Dynamic {
    return toDynamic(t.tween(requiredObjectArg<FlxSprite>(a, 0, "tween").get(), argOr(a, 1, 0.05),
                             argOr(a, 2, 1.0), argOr(a, 3, static_cast<int32_t>(FlxAxes::XY))));
  });
}
