#pragma once
// One mouse button (ids -1 left, -2 middle, -3 right): a four-state input
// that the stage's button events press and release while `FlxG.mouse` is
// enabled, and that remembers where (the mouse's screen position) and when
// (the game's ticks) a step last saw it just pressed. The step that sees it
// just released appends a swipe from that press to `FlxG.swipes`.
//
// A press and release between two steps is held apart (see PointerPress):
// the next step sees the press, the one after it the release.

#include <cstdint>

#include "engine/input/FlxInput.h"
#include "engine/input/PointerPress.h"
#include "engine/util/FlxDestroyUtil.h"

class FlxPoint;
namespace platform {
class Event;
}

class FlxMouseButton : public FlxInput, public IFlxDestroyable {
  BT_CLASS(FlxMouseButton, FlxInput)

 public:
  static constexpr int32_t LEFT = -1;
  static constexpr int32_t MIDDLE = -2;
  static constexpr int32_t RIGHT = -3;

  explicit FlxMouseButton(int32_t ID);

  // The mouse's `screenX`, `screenY` at the latest press a step saw.
  Ref<FlxPoint> justPressedPosition;
  // `FlxG.game.ticks` then; -1 before the first.
  int32_t justPressedTimeInTicks = -1;

  // FlxG.mouse's button of that id; null for any other id.
  static FlxMouseButton* getByID(int32_t id);

  // Stage event handlers (the event is not read).
  void onDown(platform::Event& event);
  void onUp(platform::Event& event);
  void onUp() { releaseButton(); }

  void update() override;
  // Released, with no just state and no release held back.
  void reset();
  // Overwrites the state (recorded input); drops a held release.
  void setCurrent(int32_t state);
  void destroy() override;

 private:
  void releaseButton();
  PointerPress press_;
};
