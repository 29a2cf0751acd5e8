#pragma once
// One registration of a game object with the mouse event manager: the
// object, its eight mouse callbacks, its three switches and the buttons
// that trigger its down and up callbacks. The class-wide functions are the
// face of the global manager (`FlxMouseEvent::globalManager`, the third
// plug-in) and forward to it.
//
//   FlxMouseEvent::add(sprite, [](FlxObject* o) { ... });  // left button down
//   FlxMouseEvent::setMouseClickCallback(sprite, onClick);
//
// A registration holds its object (a destroyed object reads as destroyed);
// `destroy` drops the object and every callback, so a destroyed
// registration is never called again.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/FlxObject.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxSprite;
class FlxMouseEventManager;

class FlxMouseEvent : public Object, public IFlxDestroyable {
  BT_CLASS(FlxMouseEvent, Object)
 public:
  using Callback = std::function<void(FlxObject*)>;
  using Buttons = std::vector<int32_t>;

  // Button ids: -1 left, -2 middle, -3 right.
  static constexpr int32_t LEFT = -1;

  // The engine's manager (made by the plug-in list once `initClass` has run).
  static Ref<FlxMouseEventManager> globalManager;
  // Lets the plug-in list make the global manager after the tween manager.
  static void initClass();

  // `mouseButtons` empty: [-1] (the left button).
  FlxMouseEvent(FlxObject* object, Callback onMouseDown, Callback onMouseUp, Callback onMouseOver,
                Callback onMouseOut, bool mouseChildren, bool mouseEnabled, bool pixelPerfect,
                Buttons mouseButtons = {});

  Ref<FlxObject> object;
  Callback onMouseDown;
  Callback onMouseUp;
  Callback onMouseClick;
  Callback onMouseDoubleClick;
  Callback onMouseOver;
  Callback onMouseOut;
  Callback onMouseMove;
  Callback onMouseWheel;
  bool mouseChildren = false;
  bool mouseEnabled = true;
  bool pixelPerfect = true;
  Ref<FlxSprite> sprite;
  Buttons mouseButtons;

  void destroy() override;

  // ---- the global manager's operations (an Error when there is none)
  static FlxObject* add(FlxObject* object, Callback onMouseDown = nullptr, Callback onMouseUp = nullptr,
                        Callback onMouseOver = nullptr, Callback onMouseOut = nullptr, bool mouseChildren = false,
                        bool mouseEnabled = true, bool pixelPerfect = true, Buttons mouseButtons = {});
  static FlxObject* remove(FlxObject* object);
  static void reorder();
  static void removeAll();
  static void setMouseDownCallback(FlxObject* object, Callback callback);
  static void setMouseUpCallback(FlxObject* object, Callback callback);
  static void setMouseOverCallback(FlxObject* object, Callback callback);
  static void setMouseOutCallback(FlxObject* object, Callback callback);
  static void setMouseMoveCallback(FlxObject* object, Callback callback);
  static void setMouseClickCallback(FlxObject* object, Callback callback);
  static void setMouseDoubleClickCallback(FlxObject* object, Callback callback);
  static void setMouseWheelCallback(FlxObject* object, Callback callback);
  static void setObjectMouseEnabled(FlxObject* object, bool mouseEnabled);
  static void setObjectMouseChildren(FlxObject* object, bool mouseChildren);
  static void setObjectMouseButtons(FlxObject* object, Buttons mouseButtons);
  static bool isObjectMouseEnabled(FlxObject* object);
  static bool isObjectMouseChildren(FlxObject* object);
};
