#pragma once
// A tween of a 32-bit ARGB colour: `color` blends from one colour to
// another channel by channel (alpha, red, green and blue each linear in its
// stored 8-bit value, truncated and kept within 0..255 when an ease
// overshoots). When the tween has a sprite, every update sets the sprite's
// `color`, then its `alpha` to the alpha channel over 255.
//
//   FlxTween::color(sprite, 1.0, 0xFFFFFFFF, 0x00000000);

#include <cstdint>

#include "engine/tweens/FlxTween.h"

class FlxSprite;

class ColorTween : public FlxTween {
  BT_CLASS(ColorTween, FlxTween)

 public:
  ColorTween(const TweenOptions& options, FlxTweenManager* manager);

  uint32_t color = 0;
  uint32_t startColor = 0;
  uint32_t endColor = 0;
  Ref<FlxSprite> sprite;

  // Sets the run from `fromColor` to `toColor` over `duration` seconds and
  // starts it; the sprite (when given) is first touched by the next update.
  ColorTween* tween(double duration, uint32_t fromColor, uint32_t toColor, FlxSprite* sprite = nullptr);
  void update(double elapsed) override;
  // Matches its sprite with no field or with "color".
  bool isTweenOf(const Dynamic& object, const std::string* field) const override;
  void destroy() override;

  // The blend of two colours at `scale` (0: `from`, 1: `to`), per channel.
  static uint32_t interpolate(uint32_t from, uint32_t to, double scale);
};
