#pragma once
// The fade transition: one sprite, `back`, in the record's colour covers or
// uncovers the screen. Without a direction it fades its alpha in place; with
// a horizontal or vertical direction a solid band with a soft gradient edge
// slides across (a wipe); with a diagonal one a large bitmap whose corner
// fades out along the diagonal slides across. The motion is one property
// tween with the record's duration and tween options.
//
// The wipe bitmaps are the effect's own (never shared through the graphic
// cache, so no other sprite's plain graphic is painted over, and they go
// with the effect). A region too small to hold a pixel shows nothing; the
// tween still runs and the effect still finishes.

#include <cstdint>
#include <string>

#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionEffect.h"

class FlxRect;
class FlxSprite;
class FlxTween;

// The 128 × 128 grey ramp of the diagonal wipe: white for x + y ≤ 84, black
// for x + y ≥ 170 (opaque).
class GraphicDiagonalGradient : public EmbeddedTransitionBitmap<GraphicDiagonalGradient, false> {
  BT_CLASS(GraphicDiagonalGradient, Object)

 public:
  static std::string resourceName;
  static const std::string defaultResourceName;  // the one it starts with
  using EmbeddedTransitionBitmap::EmbeddedTransitionBitmap;
};

class TransitionFade : public TransitionEffect {
  BT_CLASS(TransitionFade, TransitionEffect)

 public:
  explicit TransitionFade(Ref<TransitionData> data);
  ~TransitionFade() override;

  Ref<FlxSprite> back;
  std::string tweenStr;
  std::string tweenStr2;
  double tweenValStart = 0;
  double tweenValStart2 = 0;
  double tweenValEnd = 0;
  double tweenValEnd2 = 0;

  void destroy() override;
  void start(int32_t status) override;

  Ref<FlxSprite> makeSprite(double dirX, double dirY, FlxRect* region);
  // The 3GW × 3GH bitmap of the diagonal wipe (null when the game area is
  // empty).
  Ref<platform::BitmapData> getGradient();
  void setTweenValues(bool uncover, double dirX, double dirY);
  void finishTween(FlxTween* tween);

  // The running tween (cancelled when the effect is destroyed first).
  Ref<FlxTween> _tween;
};
