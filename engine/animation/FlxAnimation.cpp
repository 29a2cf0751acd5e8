#include "engine/animation/FlxAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxRandom.h"
#include "runtime/Reflect.h"

namespace {

// Steps one update may take before whole loop cycles are dropped from the
// timer. Far above what any real frame needs (the game caps a frame at
// 0.1 s), so ordinary play steps exactly as the time says.
constexpr double kCatchUpSteps = 4096;

}  // namespace

FlxAnimation::FlxAnimation(FlxAnimationController* parent_, std::optional<std::string> name_,
                           FlxAnimationFrames frames_, double rate, bool looped_, bool flipX_,
                           bool flipY_)
    : FlxBaseAnimation(parent_, std::move(name_)) {
  set_frameRate(rate);
  looped = looped_;
  flipX = flipX_;
  flipY = flipY_;
  frames = std::move(frames_);
}

FlxAnimation::~FlxAnimation() = default;

double FlxAnimation::set_frameRate(double rate) {
  frameRate_ = rate;
  // NaN, 0 and negative rates do not play; an infinite rate would give a
  // delay of 0 as well.
  delay = rate > 0 ? 1.0 / rate : 0;
  return rate;
}

int32_t FlxAnimation::randomPosition() const {
  const int32_t last = get_numFrames() - 1;
  if (last <= 0) return 0;
  return FlxG::random ? FlxG::random->int_(0, last) : 0;
}

// The steps of the walk below are inline: each runs once per frame the
// animation reaches.
inline int32_t FlxAnimation::effectiveLoopPoint() const {
  const int32_t last = get_numFrames() - 1;
  return loopPoint >= 0 && loopPoint <= last ? loopPoint : 0;
}

inline int32_t FlxAnimation::nextPosition() const {
  const int32_t last = get_numFrames() - 1;
  const int32_t loopAt = effectiveLoopPoint();
  // A position off the cycle (written by hand, or a loop point outside the
  // list) wraps as the cycle's end would, instead of counting away for ever.
  if (reversed) return looped && curFrame_ <= loopAt ? last : curFrame_ - 1;
  return looped && curFrame_ >= last ? loopAt : curFrame_ + 1;
}

void FlxAnimation::play(bool force, bool reversed_, int32_t frame) {
  if (!force && !finished && reversed_ == reversed) {
    paused = false;
    return;
  }
  Ref<FlxAnimation> keep(this);
  paused = false;
  reversed = reversed_;
  _frameTimer = 0;
  // A rate that never steps ends at once; showing the start frame of the
  // finished animation reports that finish, once.
  finished = delay == 0;
  const int32_t last = get_numFrames() - 1;
  int32_t start;
  if (frame < 0) {
    start = randomPosition();
  } else {
    start = std::min(frame, last);
    if (reversed) start = last - start;
  }
  set_curFrame(start);
}

inline void FlxAnimation::showPosition(int32_t position) {
  const int32_t n = get_numFrames();
  const int32_t last = n - 1;
  const int32_t directed = reversed ? last - position : position;
  int32_t shown = position;
  if (directed < 0) {
    shown = randomPosition();
  } else if (!looped && directed > last) {
    finished = true;
    shown = reversed ? 0 : last;
  }
  curFrame_ = shown;
  const bool wasFinished = finished;
  set_curIndex(shown >= 0 && shown < n ? (*frames)[static_cast<size_t>(shown)] : 0);
  // The finish is reported for a finished animation only; one a frame
  // callback restarted, or stopped by playing another, is not reported.
  if (wasFinished && finished && parent) parent->fireFinishCallback(name);
}

int32_t FlxAnimation::set_curFrame(int32_t position) {
  Ref<FlxAnimation> keep(this);
  showPosition(position);
  return position;
}

void FlxAnimation::finish() {
  stop();
  set_curFrame(reversed ? 0 : get_numFrames() - 1);
}

void FlxAnimation::reset() {
  stop();
  set_curFrame(reversed ? get_numFrames() - 1 : 0);
}

void FlxAnimation::reverse() {
  reversed = !reversed;
  if (finished) play(false, reversed, 0);
}

void FlxAnimation::dropWholeCycles() {
  const int32_t n = get_numFrames();
  if (!looped || n == 0) return;
  const int32_t cycle = n - effectiveLoopPoint();
  // Enough steps to reach the cycle from anywhere, then the remainder of
  // whole cycles: the position ends where the full walk would have left it.
  const double lead = (n + 1) * delay;
  if (!std::isfinite(lead)) return;  // the step budget of `advance` bounds it then
  _frameTimer = lead + std::fmod(_frameTimer - lead, cycle * delay);
}

void FlxAnimation::advance() {
  Ref<FlxAnimation> keep(this);
  // A timer within a few thousand delays, as every real frame's is, has no
  // whole cycles to drop.
  if (_frameTimer / delay > kCatchUpSteps) dropWholeCycles();
  // Callbacks may move the position back by hand; the walk still ends.
  const int64_t budget = static_cast<int64_t>(kCatchUpSteps) + 2 * (int64_t{get_numFrames()} + 1);
  int64_t steps = 0;
  while (_frameTimer > delay && !finished) {
    if (++steps > budget) {
      _frameTimer = std::fmod(_frameTimer, delay);
      break;
    }
    _frameTimer -= delay;
    showPosition(nextPosition());
    if (!frames) break;  // destroyed by a callback
  }
}

void FlxAnimation::destroy() {
  frames = nullptr;
  name = std::nullopt;
  FlxBaseAnimation::destroy();
}

Ref<FlxBaseAnimation> FlxAnimation::clone(FlxAnimationController* newParent) {
  return make<FlxAnimation>(newParent, name, frames, frameRate_, looped, flipX, flipY);
}

BT_REFLECT(FlxAnimation, "engine.animation.FlxAnimation") {
  c.scriptable();
  c.property("frameRate", &FlxAnimation::get_frameRate, &FlxAnimation::set_frameRate, &FlxAnimation::frameRate_);
  c.property("curFrame", &FlxAnimation::get_curFrame, &FlxAnimation::set_curFrame, &FlxAnimation::curFrame_);
  c.property("numFrames", &FlxAnimation::get_numFrames);
  c.field("delay", &FlxAnimation::delay);
  c.field("finished", &FlxAnimation::finished);
  c.field("paused", &FlxAnimation::paused);
  c.field("looped", &FlxAnimation::looped);
  c.field("loopPoint", &FlxAnimation::loopPoint);
  c.field("reversed", &FlxAnimation::reversed);
  c.field("flipX", &FlxAnimation::flipX);
  c.field("flipY", &FlxAnimation::flipY);
  // Read as a new array; a write installs a new list (not shared).
  c.property(
      "frames",
      [](FlxAnimation& a) { return a.frames ? toDynamic(*a.frames) : Dynamic(); },
      [](FlxAnimation& a, const Dynamic& v) {
        std::vector<int32_t> list;
        if (!fromDynamic(v, list)) throw ArgumentError("expected Array<Int>, got " + v.toString());
        a.frames = v.isNull() ? nullptr : std::make_shared<std::vector<int32_t>>(std::move(list));
      });
  c.field("_frameTimer", &FlxAnimation::_frameTimer);
  c.method("play", &FlxAnimation::play);
  c.method("pause", &FlxAnimation::pause);
  c.method("resume", &FlxAnimation::resume);
  c.method("stop", &FlxAnimation::stop);
  c.method("finish", &FlxAnimation::finish);
  c.method("reset", &FlxAnimation::reset);
  c.method("restart", &FlxAnimation::restart);
  c.method("reverse", &FlxAnimation::reverse);
  c.method("clone", &FlxAnimation::clone);
}
