#pragma once
// The base of the transition effects: a sprite group that knows whether it
// was started, which status it has to reach, and reports once, through
// `finishCallback`, that it has finished. Effects detect their own end and
// call `delayThenFinish`, which reports on the global timer manager after
// `_finalDelayTime`. `destroy` is harmless when called a second time (the
// transition sub-state destroys its effect twice).

#include <cstdint>
#include <functional>

#include "engine/group/FlxSpriteGroup.h"
#include "runtime/ReflectDecl.h"

class FlxTimer;
class TransitionData;

// The status of an effect or of one of its tiles.
class TransitionStatus {
  BT_INTERFACE(TransitionStatus)

 public:
  static constexpr int32_t IN = 0;     // covers the screen
  static constexpr int32_t OUT = 1;    // uncovers the screen
  static constexpr int32_t EMPTY = 2;  // nothing covered
  static constexpr int32_t FULL = 3;   // fully covered
  static constexpr int32_t UNSET = -1;
};

class TransitionEffect : public FlxSpriteGroup {
  BT_CLASS(TransitionEffect, FlxSpriteGroup)

 public:
  explicit TransitionEffect(Ref<TransitionData> data);
  ~TransitionEffect() override;

  std::function<void()> finishCallback;
  bool finished = false;
  bool _started = false;
  int32_t _endStatus = TransitionStatus::EMPTY;
  double _finalDelayTime = 0;
  Ref<TransitionData> _data;

  // Added virtual operations, in slot order.
  // Marks the effect started; the end status is FULL for IN, else EMPTY.
  virtual void start(int32_t status);
  // Nothing in the base class.
  virtual void setStatus(int32_t status);

  void destroy() override;

  // Reports the end after `_finalDelayTime` on the global timer manager.
  void delayThenFinish();
  // Sets `finished` and calls the callback at most once.
  void onFinish(FlxTimer* timer);

 private:
  // The timer of the report, cancelled when the effect is destroyed first.
  Ref<FlxTimer> _finishTimer;
};
