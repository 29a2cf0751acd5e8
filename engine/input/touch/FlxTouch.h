#pragma once
// One finger on a touch screen: a pointer with a four-state input, the
// contact pressure, and where (screen position) and when (the game's ticks)
// a step last saw it just pressed. The step that sees it just released
// appends a swipe from that press to `FlxG.swipes`. Touches are made,
// pooled and reused by the touch manager, which owns them.
//
// A begin and an end between two steps are held apart:
// the next step sees the touch just pressed, the one after just released
// (see PointerPress).

#include <cstdint>

#include "engine/input/FlxInput.h"
#include "engine/input/FlxPointer.h"
#include "engine/input/PointerPress.h"
#include "engine/input/IFlxInput.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/geom/Point.h"

class FlxPoint;

class FlxTouch : public FlxPointer, public IFlxInput, public IFlxDestroyable {
  BT_CLASS(FlxTouch, FlxPointer)

 public:
  explicit FlxTouch(int32_t x = 0, int32_t y = 0, int32_t pointID = 0, double pressure = 0);

  double pressure = 0;
  Ref<FlxInput> input;
  // Scratch space for the stage-to-game conversion.
  platform::Point flashPoint;
  Ref<FlxPoint> justPressedPosition;
  int32_t justPressedTimeInTicks = -1;

  // The input's id (0 when the touch has been destroyed).
  int32_t get_touchPointID() const { return input ? input->ID : 0; }
  bool get_justReleased() const override { return input && input->get_justReleased(); }
  bool get_released() const override { return input && input->get_released(); }
  bool get_pressed() const override { return input && input->get_pressed(); }
  bool get_justPressed() const override { return input && input->get_justPressed(); }

  // Stage coordinates (already whole numbers) into every position.
  void setXY(int32_t x, int32_t y);
  // Ready for a new finger; the last press's place and time are kept.
  void recycle(int32_t x, int32_t y, int32_t pointID, double pressure);
  // The finger went down or came up (from the manager's event handlers).
  void pressInput();
  void releaseInput();
  // Back to released with nothing held (the manager's reset and pooling).
  void resetInput();
  // The per-step advance, from the manager.
  void update();
  void destroy() override;

 private:
  PointerPress press_;
};
