#include "engine/input/PointerPress.h"

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/FlxPointer.h"
#include "engine/input/FlxSwipe.h"
#include "engine/math/FlxPoint.h"

namespace {
// Pressed since the last update step, which has not aged it yet.
bool pressUnseen(const FlxInput& input) {
  return input.current == FlxInputState::JUST_PRESSED && input.last != FlxInputState::JUST_PRESSED;
}
}  // namespace

void PointerPress::press(FlxInput& input) {
  if (held_) {
    held_ = false;
    // Down, up and down again before any step: it reads as one press.
    if (pressUnseen(input)) return;
    // The earlier press was seen: its release goes in now, so that this
    // press reads as a new one.
    input.release();
  }
  input.press();
}

void PointerPress::release(FlxInput& input) {
  if (pressUnseen(input))
    held_ = true;
  else
    input.release();
}

void PointerPress::update(FlxInput& input, FlxPointer* pointer, Ref<FlxPoint>& justPressedPosition,
                          int32_t& justPressedTimeInTicks) {
  if (held_ && !pressUnseen(input)) {
    held_ = false;
    input.release();
  }
  input.FlxInput::update();
  if (input.current == FlxInputState::JUST_PRESSED) {
    if (!justPressedPosition) justPressedPosition = FlxPoint::get();
    justPressedPosition->set_x(pointer ? pointer->screenX : 0);
    justPressedPosition->set_y(pointer ? pointer->screenY : 0);
    justPressedTimeInTicks = FlxG::game ? FlxG::game->ticks : 0;
  } else if (input.current == FlxInputState::JUST_RELEASED) {
    Ref<FlxPoint> end = pointer ? pointer->getScreenPosition() : FlxPoint::get();
    FlxG::swipes.push_back(make<FlxSwipe>(input.ID, justPressedPosition, end, justPressedTimeInTicks));
    end->put();  // the swipe holds a copy
  }
}
