/*
 * Turns the stage's button events into a state that changes once per update step. The handlers
 * pass presses and releases to `press_`, and `update` lets it apply them to this input along with
 * the press position and time. Both handlers obey the mouse's `enabled` switch, while `update`,
 * `reset` and `setCurrent` work whatever it says.
 */
#include "engine/input/mouse/FlxMouseButton.h"

#include "engine/FlxG.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

namespace {
// With no mouse at all the answer is true, so events are blocked just by an existing mouse that is
// switched off.
bool mouseEnabled() { return !FlxG::get_mouse() || FlxG::get_mouse()->enabled; }
}  // namespace

BT_REFLECT(FlxMouseButton, "engine.input.mouse.FlxMouseButton") {
  c.scriptable();
  c.ctor<int32_t>();
  c.staticField("LEFT", &FlxMouseButton::LEFT);
  c.staticField("MIDDLE", &FlxMouseButton::MIDDLE);
  c.staticField("RIGHT", &FlxMouseButton::RIGHT);
  c.field("justPressedPosition", &FlxMouseButton::justPressedPosition);
  c.field("justPressedTimeInTicks", &FlxMouseButton::justPressedTimeInTicks);
  c.method("update", &FlxMouseButton::update);
  c.method("reset", &FlxMouseButton::reset);
  c.method("destroy", &FlxMouseButton::destroy);
  c.method("onUp", [](FlxMouseButton& b, Args) -> Dynamic {
    b.onUp();
    return Dynamic();
  });
  c.staticMethod("getByID", &FlxMouseButton::getByID);
}

FlxMouseButton::FlxMouseButton(int32_t ID) : FlxInput(ID), justPressedPosition(FlxPoint::get()) {}

FlxMouseButton* FlxMouseButton::getByID(int32_t id) {
  FlxMouse* mouse = FlxG::get_mouse().get();
  if (!mouse) return nullptr;
  switch (id) {
    case LEFT: return mouse->_leftButton.get();
    case MIDDLE: return mouse->_middleButton.get();
    case RIGHT: return mouse->_rightButton.get();
    default: return nullptr;
  }
}

void FlxMouseButton::onDown(platform::Event&) {
  if (mouseEnabled()) press_.press(*this);
}

void FlxMouseButton::onUp(platform::Event&) { releaseButton(); }

void FlxMouseButton::releaseButton() {
  if (mouseEnabled()) press_.release(*this);
}

void FlxMouseButton::update() { press_.update(*this, FlxG::get_mouse().get(), justPressedPosition, justPressedTimeInTicks); }

void FlxMouseButton::reset() {
  press_.clear();
  FlxInput::reset();
}

void FlxMouseButton::setCurrent(int32_t state) {
  press_.clear();
  current = state;
}

void FlxMouseButton::destroy() {
  press_.clear();
  // Gives back the point the constructor took with `FlxPoint::get`. The null check and the reset
  // below make a second destroy harmless.
  if (justPressedPosition) justPressedPosition->put();
  justPressedPosition = nullptr;
}
