#pragma once
// A point that tells its owner when it changes: writing x, y or both calls
// the owner's callback with the point. Long-lived members of their owners;
// they never join the point pool.

#include <functional>

#include "engine/math/FlxPoint.h"

class FlxCallbackPoint : public FlxPoint {
  BT_CLASS(FlxCallbackPoint, FlxPoint)

 public:
  using Callback = std::function<void(FlxPoint*)>;

  Callback _setXYCallback;

  // With only an X callback, it also serves as the Y and pair callbacks.
  explicit FlxCallbackPoint(Callback setXCallback, Callback setYCallback = nullptr,
                            Callback setXYCallback = nullptr);

  FlxPoint* setBoth(double x = 0, double y = 0) override;
  // Both coordinates with one notification: the pair callback only. For an
  // owner that passes the point on to points of its own (a group to its
  // members), where a call per coordinate would repeat the whole pass.
  void assign(double x, double y);
  // Never given to the pool.
  void put() override {}
  // Drops the callbacks.
  void destroy() override;

 protected:
  void changedX() override;
  void changedY() override;

 private:
  Callback _setXCallback;
  Callback _setYCallback;
};
