/*
 * Maps an angle to the nearest baked picture and shows it through the controller, which it reaches
 * without asking which animation is current.
 */
#include "engine/animation/FlxPrerotatedAnimation.h"

#include <cmath>

#include "engine/animation/FlxAnimationController.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

FlxPrerotatedAnimation::FlxPrerotatedAnimation(FlxAnimationController* parent_, double baked_)
    : FlxBaseAnimation(parent_, std::string(PREROTATED)), baked(baked_) {
  // A step of 22.5 gives floor(16 + 0.5) = 16 pictures. A step of 0 gives 0 instead of a division
  // by zero.
  rotations = baked == 0 ? 0 : toInt32(std::floor(360 / baked + 0.5));
}

FlxPrerotatedAnimation::~FlxPrerotatedAnimation() = default;

double FlxPrerotatedAnimation::set_angle(double value) {
  if (std::isnan(value)) throw Error("angle must not be NaN");
  // Whole degrees from 0 to 359 (an infinite angle reads as some angle
  // there, never as an endless count).
  int32_t whole = toInt32(std::floor(std::fmod(value, 360.0))) % 360;
  if (whole < 0) whole += 360;
  // With 16 pictures, -10 degrees has become 350; 350 / 22.5 + 0.5 floors to 16, one past the end,
  // and the modulo wraps it to picture 0.
  const int32_t index = intMod(toInt32(std::floor(whole / baked + 0.5)), rotations);
  if (index != curIndex_) set_curIndex(index);
  // Stored last, so an error raised above leaves the old angle in place.
  angle_ = value;
  return value;
}

int32_t FlxPrerotatedAnimation::set_curIndex(int32_t value) {
  curIndex_ = value;
  if (FlxAnimationController* p = parent.get()) p->set_frameIndex(value);
  return value;
}

Ref<FlxBaseAnimation> FlxPrerotatedAnimation::clone(FlxAnimationController* newParent) {
  return make<FlxPrerotatedAnimation>(newParent, baked);
}

BT_REFLECT(FlxPrerotatedAnimation, "engine.animation.FlxPrerotatedAnimation") {
  c.scriptable();
  c.staticProperty("PREROTATED", [] { return std::string(FlxPrerotatedAnimation::PREROTATED); });
  c.field("rotations", &FlxPrerotatedAnimation::rotations);
  c.field("baked", &FlxPrerotatedAnimation::baked);
  c.property("angle", &FlxPrerotatedAnimation::get_angle, &FlxPrerotatedAnimation::set_angle, &FlxPrerotatedAnimation::angle_);
  c.method("clone", &FlxPrerotatedAnimation::clone);
}
