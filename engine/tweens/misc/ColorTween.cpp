/*
 * Blends two packed colours by the base class's `scale`: tween() stores both ends, update()
 * advances the base, blends through interpolate() and passes the result to the sprite, and
 * destroy() lets the sprite go.
 */
#include "engine/tweens/misc/ColorTween.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"

ColorTween::ColorTween(const TweenOptions& options, FlxTweenManager* manager) : FlxTween(options, manager) {}

ColorTween* ColorTween::tween(double duration, uint32_t fromColor, uint32_t toColor, FlxSprite* target) {
  color = fromColor;
  startColor = fromColor;
  endColor = toColor;
  this->duration = duration;
  sprite = target;
  start();
  return this;
}

uint32_t ColorTween::interpolate(uint32_t from, uint32_t to, double scale) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Worked on one channel: 255 to 0 at 0.5 gives 127.5, cut to 127; 0 to 255 at 1.1 gives 280,
    // clamped to 255.
    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    // NaN (an ease that gives it) counts as the start channel.
    const double v = std::trunc((b - a) * scale + a);
    const uint32_t channel = std::isnan(v) ? uint32_t(a) : uint32_t(std::clamp(v, 0.0, 255.0));
    out |= channel << shift;
  }
  return out;
}

void ColorTween::update(double elapsed) {
  FlxTween::update(elapsed);
  color = interpolate(startColor, endColor, scale);
  if (sprite) {
    // Keeps the sprite alive and reachable for the alpha write even if set_color leads to this
    // tween's destruction, which clears `sprite`.
    Ref<FlxSprite> target = sprite;
    target->set_color(color);
    target->set_alpha(double(color >> 24) / 255.0);
  }
}

bool ColorTween::isTweenOf(const Dynamic& object, const std::string* field) const {
  return isTweenOfField(sprite.get(), object, field, "color");
}

void ColorTween::destroy() {
  FlxTween::destroy();
  sprite = nullptr;
}

BT_REFLECT(ColorTween, "engine.tweens.misc.ColorTween") {
  c.scriptable();
  c.field("color", &ColorTween::color);
  c.field("startColor", &ColorTween::startColor);
  c.field("endColor", &ColorTween::endColor);
  c.field("sprite", &ColorTween::sprite);
  c.method("tween", &ColorTween::tween);
}
