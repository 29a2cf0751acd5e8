#pragma once
// The debugger's small icon button: one bitmap that dims by 0.2 while the
// pointer is over it and calls its handler when a press on it is released on
// it. In toggle mode it also shows its state: faded (0.3) while toggled, full
// opacity while not. It listens to the display list's own mouse events on
// itself, not to the engine's mouse.
//
// A press that ends elsewhere stays pending, so the next release over the
// button completes the click. The listeners it adds to itself hold it
// weakly, so a button dropped without `destroy` is freed with its owner.

#include <functional>

#include "engine/util/FlxDestroyUtil.h"
#include "platform/Sprite.h"
#include "runtime/ReflectDecl.h"

namespace platform {
class Bitmap;
class BitmapData;
class MouseEvent;
}  // namespace platform

class FlxSystemButton : public platform::Sprite, public IFlxDestroyable {
  BT_CLASS(FlxSystemButton, platform::DisplayObject)

 public:
  // A button showing `icon` (none when null); built in two steps, since
  // adding the icon sends display events through the button.
  static Ref<FlxSystemButton> create(const Ref<platform::BitmapData>& icon,
                                     std::function<void()> upHandler = nullptr, bool toggleMode = false);
  // Only the fields; `create` adds the icon and the listeners.
  FlxSystemButton();
  ~FlxSystemButton() override;

  // Called when a click completes, after `toggled` has flipped.
  std::function<void()> upHandler;
  bool enabled = true;
  bool toggleMode = false;

  bool get_toggled() const { return toggled_; }
  // In toggle mode the opacity shows the state; outside it only the flag
  // changes.
  bool set_toggled(bool value);

  // Replaces the shown bitmap.
  void changeIcon(const Ref<platform::BitmapData>& icon);
  // Stops listening and drops the icon and the handler; safe to repeat.
  void destroy() override;

  void onMouseDown(platform::MouseEvent& event);
  void onMouseOver(platform::MouseEvent& event);
  void onMouseOut(platform::MouseEvent& event);
  void onMouseUp(platform::MouseEvent& event);

  Ref<platform::Bitmap> _icon;
  bool _mouseDown = false;

 private:
  bool toggled_ = false;
};
