#pragma once
// The touch points the platform reports on the stage (`FlxG.touches`). Each
// finger is one `FlxTouch`: active touches sit in `list` in the order they
// were (re)activated, free ones in a last-in first-out pool, and a small map
// finds the active touch of a platform touch-point id.
//
// Events arrive between update steps: a begin takes (or reuses) the touch
// of its id and presses it, a move updates its position and pressure, an end
// releases it; moves and ends of ids that are not tracked are ignored.
// `update` (once per step, from the input front end) walks `list` from its
// last entry to its first, pooling touches that are plainly released and
// advancing the rest. `reset` (state switches, focus loss) forgets every
// finger at once, without a release step or a swipe.
//
// The manager owns every touch, active or pooled; once the pool holds a
// free touch a new finger allocates nothing.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/IFlxInputManager.h"
#include "engine/input/touch/FlxTouch.h"

namespace platform {
class Stage;
class TouchEvent;
}  // namespace platform

class FlxTouchManager : public IFlxInputManager {
  BT_CLASS(FlxTouchManager, IFlxInputManager)

 public:
  // The platform's maximum number of simultaneous touch points, copied by
  // the constructor (0 before). Nothing limits the touches to it.
  static int32_t maxTouchPoints;

  // Listens to the platform's stage when there is one.
  FlxTouchManager();
  ~FlxTouchManager() override;

  std::vector<Ref<FlxTouch>> list;
  std::vector<Ref<FlxTouch>> _inactiveTouches;
  // The touches of `list`, each under its present id.
  std::vector<std::pair<int32_t, FlxTouch*>> _touchesCache;

  // The active touch with that id, or null.
  FlxTouch* getByID(int32_t touchPointID) const;
  // The earliest activated touch of `list`, or null.
  FlxTouch* getFirst() const;
  // The touches of `list` that are just pressed (just released), in `list`
  // order: into `touchArray` (emptied first) when given, else a new array.
  std::vector<Ref<FlxTouch>> justStarted(std::vector<Ref<FlxTouch>>* touchArray = nullptr) const;
  std::vector<Ref<FlxTouch>> justReleased(std::vector<Ref<FlxTouch>>* touchArray = nullptr) const;

  void update() override;
  void reset() override;
  void onFocus() override {}
  void onFocusLost() override { reset(); }
  // Stops listening and destroys every touch; the manager takes no events
  // afterwards.
  void destroy() override;

  // Stage listeners.
  void handleTouchBegin(platform::TouchEvent& event);
  void handleTouchEnd(platform::TouchEvent& event);
  void handleTouchMove(platform::TouchEvent& event);

  // A pooled touch made ready (or a new one), added to `list`.
  FlxTouch* recycle(int32_t x, int32_t y, int32_t pointID, double pressure);
  // Appends the touch to `list` and enters it in the map; returns it.
  FlxTouch* add(const Ref<FlxTouch>& touch);

 private:
  void listen(platform::Stage& stage, bool add);
  std::vector<Ref<FlxTouch>> withState(int32_t state, std::vector<Ref<FlxTouch>>* touchArray) const;
  void forget(int32_t touchPointID);

  Weak<platform::Stage> stage_;
  bool destroyed_ = false;
};
