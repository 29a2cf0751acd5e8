#pragma once
// Shows one of a sprite's baked rotation frames, chosen from an angle: with
// `baked` degrees between neighbouring pictures there are
// round(360 / baked) of them, and the angle picks the nearest.
//
// `set_angle` raises for a NaN angle ("angle must not be NaN") and when there
// are no rotations ("Mod by 0 Error."); both leave angle and index as they
// were.

#include <cstdint>

#include "engine/animation/FlxBaseAnimation.h"

class FlxPrerotatedAnimation : public FlxBaseAnimation {
  BT_CLASS(FlxPrerotatedAnimation, FlxBaseAnimation)

 public:
  static constexpr const char* PREROTATED = "prerotated_animation";

  FlxPrerotatedAnimation(FlxAnimationController* parent, double baked);
  ~FlxPrerotatedAnimation() override;

  int32_t rotations = 0;
  double baked = 0;
  double get_angle() const { return angle_; }
  double set_angle(double value);
  // Shows the frame on the parent's sprite whether or not a regular
  // animation is current.
  int32_t set_curIndex(int32_t value) override;
  Ref<FlxBaseAnimation> clone(FlxAnimationController* newParent) override;

 private:
  // Written by set_angle, which also picks the rotation's frame, and by the
  // plain by-name store.
  double angle_ = 0;
};
