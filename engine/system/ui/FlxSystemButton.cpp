/*
 * Turns pairs of mouse events on a sprite into clicks and registers the class for access by name.
 * `create` wires everything from one listener table, which `destroy` walks again to unhook it. A
 * press only sets `_mouseDown`; the release handler tests that flag, flips the toggle state and
 * then runs the callback.
 */
#include "engine/system/ui/FlxSystemButton.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/MouseEvent.h"
#include "runtime/Reflect.h"

BT_REFLECT(FlxSystemButton, "engine.system.ui.FlxSystemButton") {
  c.factory([](Args a) -> Ref<Object> {
    return FlxSystemButton::create(argOr(a, 0, Ref<platform::BitmapData>()), argOr(a, 1, std::function<void()>()),
                                   argOr(a, 2, false));
  });
  c.implements<IFlxDestroyable>();
  c.field("upHandler", &FlxSystemButton::upHandler);
  c.field("enabled", &FlxSystemButton::enabled);
  c.field("toggleMode", &FlxSystemButton::toggleMode);
  c.property("toggled", &FlxSystemButton::get_toggled, &FlxSystemButton::set_toggled, &FlxSystemButton::toggled_);
  c.field("_icon", &FlxSystemButton::_icon);
  c.field("_mouseDown", &FlxSystemButton::_mouseDown);
  c.method("changeIcon", &FlxSystemButton::changeIcon);
  c.method("destroy", &FlxSystemButton::destroy);
}

namespace {
using platform::Listener;
using platform::MouseEvent;

// The four listeners, in the order they are added.
struct ButtonListener {
  const char* type;
  void (FlxSystemButton::*handler)(MouseEvent&);
};
// Adding and removing both loop over this table, so a new entry is hooked and unhooked without
// further changes.
constexpr ButtonListener kListeners[] = {
    {MouseEvent::MOUSE_UP, &FlxSystemButton::onMouseUp},
    {MouseEvent::MOUSE_DOWN, &FlxSystemButton::onMouseDown},
    {MouseEvent::MOUSE_OUT, &FlxSystemButton::onMouseOut},
    {MouseEvent::MOUSE_OVER, &FlxSystemButton::onMouseOver},
};
}  // namespace

FlxSystemButton::FlxSystemButton() = default;
FlxSystemButton::~FlxSystemButton() = default;

Ref<FlxSystemButton> FlxSystemButton::create(const Ref<platform::BitmapData>& icon, std::function<void()> upHandler,
                                             bool toggleMode) {
  Ref<FlxSystemButton> button = make<FlxSystemButton>();
  if (icon) button->changeIcon(icon);
  button->upHandler = std::move(upHandler);
  button->toggleMode = toggleMode;
  for (const ButtonListener& l : kListeners)
    button->addEventListener(l.type, Listener(button.get(), l.handler), false, 0, true);
  return button;
}

void FlxSystemButton::changeIcon(const Ref<platform::BitmapData>& icon) {
  if (_icon) removeChild(_icon.get());
  _icon = make<platform::Bitmap>(icon);
  addChild(_icon);
}

bool FlxSystemButton::set_toggled(bool value) {
  if (toggleMode) setAlpha(value ? 0.3 : 1.0);
  return toggled_ = value;
}

void FlxSystemButton::destroy() {
  // Removal rebuilds each listener from the same object and handler pair that `create` registered.
  for (const ButtonListener& l : kListeners) removeEventListener(l.type, Listener(this, l.handler));
  _icon = nullptr;
  // Also releases whatever the callback captured, which may include a reference to this button.
  upHandler = nullptr;
}

void FlxSystemButton::onMouseDown(MouseEvent&) { _mouseDown = true; }

void FlxSystemButton::onMouseOver(MouseEvent&) {
  // Relative to the current opacity, so it works from either resting state: 1.0 becomes 0.8, a
  // toggled 0.3 becomes 0.1.
  if (enabled) setAlpha(alpha() - 0.2);
}

void FlxSystemButton::onMouseOut(MouseEvent&) {
  if (enabled) setAlpha(alpha() + 0.2);
}

void FlxSystemButton::onMouseUp(MouseEvent&) {
  // A release whose press began elsewhere does nothing. While disabled, a pending press is left
  // set.
  if (!enabled || !_mouseDown) return;
  // Flipped before the callback, which therefore reads the new state.
  set_toggled(!toggled_);
  _mouseDown = false;
  // The handler may drop the last other count of the button.
  Ref<FlxSystemButton> keep(this);
  if (upHandler) {
    // Runs from a local copy, because the callback may call `destroy` or assign `upHandler`, which
    // would destroy the function while it executes.
    std::function<void()> handler = upHandler;
    handler();
  }
}
