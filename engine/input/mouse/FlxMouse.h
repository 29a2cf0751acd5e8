#pragma once
// The engine's mouse (`FlxG.mouse`): a pointer that follows the platform's
// mouse every update step, three buttons, the wheel, and the cursor.
//
// Events arrive from the stage between update steps and only press or
// release buttons and note the wheel; `update` (first thing in every update
// step, from the input front end) moves the position, ages the buttons and
// keeps a wheel value for exactly the one step after its event. While
// `enabled` is false, button and wheel events are dropped.
//
// Two cursors exist: the operating system's (`Mouse.show`/`hide`) and the
// drawn one, an image inside `cursorContainer` (the game's input layer),
// which follows the mouse and is shown by making the container visible.
// `visible` and `useSystemCursor` choose between them through their
// setters; no cursor shows before the game has started. A cursor image from
// content that cannot be shown (no such asset, nothing to draw, 0 × 0) is
// replaced by the built-in arrow.

#include <cstdint>

#include "engine/input/FlxPointer.h"
#include "engine/input/IFlxInputManager.h"
#include "engine/input/mouse/FlxMouseButton.h"
#include "platform/BitmapData.h"
#include "runtime/Dynamic.h"

class MouseRecord;
namespace platform {
class Bitmap;
class Event;
class MouseEvent;
class Sprite;
class Stage;
}  // namespace platform

// The built-in cursor picture: a 24 × 32 arrow whose tip is the top-left
// pixel, whatever size is asked for. A missing resource gives 0 × 0 (with a
// diagnostic).
class GraphicCursor : public platform::BitmapData {
  BT_CLASS(GraphicCursor, Object)

 public:
  static std::string resourceName;
  static const std::string defaultResourceName;  // the one it starts with

  explicit GraphicCursor(int32_t width = 0, int32_t height = 0, bool transparent = true,
                         uint32_t fillColor = 0xFFFFFFFF);
};

class FlxMouse : public FlxPointer, public IFlxInputManager {
  BT_CLASS(FlxMouse, FlxPointer)

 public:
  // Listens to the platform's stage (when there is one) and hides the
  // system cursor; `cursorContainer` may be null (no drawn cursor).
  explicit FlxMouse(Ref<platform::Sprite> cursorContainer);
  ~FlxMouse() override;

  bool enabled = true;
  // The latest wheel event's delta, for the one update step after it.
  int32_t wheel = 0;
  Ref<platform::Sprite> cursorContainer;
  // Read them here; change them through the setters.
  bool get_visible() const { return visible_; }
  bool get_useSystemCursor() const { return useSystemCursor_; }

  Ref<FlxMouseButton> _leftButton;
  Ref<FlxMouseButton> _middleButton;
  Ref<FlxMouseButton> _rightButton;
  Ref<platform::Bitmap> _cursor;
  bool _wheelUsed = false;
  bool _visibleWhenFocusLost = true;
  int32_t _lastX = 0;
  int32_t _lastY = 0;
  int32_t _lastWheel = 0;
  int32_t _lastLeftButtonState = 0;
  int32_t _prevX = 0;
  int32_t _prevY = 0;
  Weak<platform::Stage> _stage;

  // Input manager.
  void update() override;
  // Releases the three buttons; wheel and position stay.
  void reset() override;
  void onFocus() override;
  void onFocusLost() override;
  // Removes the stage listeners and the drawn cursor, destroys the buttons.
  void destroy() override;

  bool set_visible(bool value);
  bool set_useSystemCursor(bool value);

  // Replaces the drawn cursor image: no graphic is the built-in arrow; a
  // class makes an instance (a bitmap display object, or a bitmap shown in
  // one); a platform bitmap is shown as it is; a text is an asset key. The
  // image sits at the offsets, scaled by `scale`, in the container whose
  // origin is the mouse position. Visibility is not changed.
  void load(const Dynamic& graphic = Dynamic(), double scale = 1, int32_t xOffset = 0, int32_t yOffset = 0);
  // Drops a loaded image: the built-in one replaces it while the container
  // is visible; otherwise the container is left empty.
  void unload();

  // The mouse's part of a recorded frame, or null when nothing changed
  // since the last one.
  Ref<MouseRecord> record();
  // Replays a recorded frame (a release in it is first dispatched on the
  // stage as "mouseUp").
  void playback(const Ref<MouseRecord>& record);

  bool get_justMoved() const { return x != _prevX || y != _prevY; }
  bool get_pressed() const { return _leftButton && _leftButton->get_pressed(); }
  bool get_justPressed() const { return _leftButton && _leftButton->get_justPressed(); }
  bool get_released() const { return !_leftButton || _leftButton->get_released(); }
  bool get_justReleased() const { return _leftButton && _leftButton->get_justReleased(); }
  int32_t get_justPressedTimeInTicks() const { return _leftButton ? _leftButton->justPressedTimeInTicks : -1; }
  bool get_pressedRight() const { return _rightButton && _rightButton->get_pressed(); }
  bool get_justPressedRight() const { return _rightButton && _rightButton->get_justPressed(); }
  bool get_releasedRight() const { return !_rightButton || _rightButton->get_released(); }
  bool get_justReleasedRight() const { return _rightButton && _rightButton->get_justReleased(); }
  int32_t get_justPressedTimeInTicksRight() const { return _rightButton ? _rightButton->justPressedTimeInTicks : -1; }
  bool get_pressedMiddle() const { return _middleButton && _middleButton->get_pressed(); }
  bool get_justPressedMiddle() const { return _middleButton && _middleButton->get_justPressed(); }
  bool get_releasedMiddle() const { return !_middleButton || _middleButton->get_released(); }
  bool get_justReleasedMiddle() const { return _middleButton && _middleButton->get_justReleased(); }
  int32_t get_justPressedTimeInTicksMiddle() const {
    return _middleButton ? _middleButton->justPressedTimeInTicks : -1;
  }

  // The cursor rules.
  void showCursor();
  void hideCursor();
  void showSystemCursor();
  void hideSystemCursor();

  // Stage and signal handlers.
  void onMouseWheel(platform::MouseEvent& event);
  void onMouseLeave(platform::Event& event);
  void onGameStart();

 private:
  // Adds (or removes) the stage listeners, in their documented order.
  void listen(platform::Stage& stage, bool add);
  void removeCursorImage();

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter, which also shows, hides or swaps
  // the cursor.
  bool visible_ = true;
  bool useSystemCursor_ = false;
};
