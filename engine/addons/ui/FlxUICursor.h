#pragma once
// A pointer sprite (a pointing finger by default) that moves between the
// widgets of a screen with keys or a gamepad and presses them. Widgets are
// kept in one or more lists; direction inputs move between them by their
// positions, and a press steers the engine mouse onto the centre of the
// current widget and dispatches platform mouse events on the stage, so each
// widget reacts exactly as to the real mouse. Moves, presses and releases
// are reported through `callback` as "cursor_jump", "cursor_down" and
// "cursor_click".
//
// Invariants: `_widgets` is the widget array of the record at `listIndex`
// (the same object, re-pointed by every placement). Lists hold widgets
// weakly: a widget that was released or destroyed (a destroyed object has
// given back its scroll factor) counts as an empty entry, which every
// search passes over like an invisible widget and which is never pressed.
// Moves end after as many tries as the list has widgets, so a list of
// hidden widgets never makes a move loop.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/GamepadAutoConnectPreference.h"
#include "engine/addons/ui/SortMethod.h"
#include "engine/input/gamepad/FlxGamepad.h"

class Anchor;
class FlxBaseMultiInput;
class FlxCamera;
class FlxUI;
class FlxUIMouse;

// The widgets of one cursor list, shared between its record and the
// cursor's `_widgets`.
class CursorWidgets : public Object {
  BT_CLASS(CursorWidgets, Object)

 public:
  std::vector<Weak<FlxSprite>> items;
};

// One list of widgets with the box around them (lists are ordered and
// navigated by the box's top-left corner).
class CursorWidgetList : public Object {
  BT_CLASS(CursorWidgetList, Object)

 public:
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  Ref<CursorWidgets> widgets = make<CursorWidgets>();
};

class FlxUICursor : public FlxUISprite {
  BT_CLASS(FlxUICursor, FlxUISprite)

 public:
  static constexpr int32_t KEYS_TAB = 0x1;
  static constexpr int32_t KEYS_WASD = 0x10;
  static constexpr int32_t KEYS_ARROWS = 0x100;
  static constexpr int32_t KEYS_NUMPAD = 0x1000;
  static constexpr int32_t GAMEPAD_DPAD = 0x10000;
  static constexpr int32_t GAMEPAD_LEFT_STICK = 0x100000;
  static constexpr int32_t GAMEPAD_RIGHT_STICK = 0x1000000;
  static constexpr int32_t GAMEPAD_SHOULDER_BUTTONS = 0x10000000;
  static constexpr int32_t INPUT_NONE = 0;
  static constexpr int32_t INPUT_KEYS = 1;
  static constexpr int32_t INPUT_GAMEPAD = 0x10;

  static inline const std::string JUMP_EVENT = "cursor_jump";
  static inline const std::string DOWN_EVENT = "cursor_down";
  static inline const std::string CLICK_EVENT = "cursor_click";

  // Receives (event name, widget); the widget may be null.
  using Callback = std::function<void(const std::string&, IFlxUIWidget*)>;
  using Inputs = std::vector<Ref<FlxBaseMultiInput>>;

  // `asset` null: the small finger below a game height of 400, else the big one.
  explicit FlxUICursor(Callback callback, int32_t inputMethod = INPUT_KEYS, int32_t defaultKeys = KEYS_TAB,
                       const FlxGraphicSource& asset = {});
  ~FlxUICursor() override;

  Callback callback;
  bool wrap = true;
  int32_t get_location() const { return location_; }
  int32_t get_listIndex() const { return listIndex_; }
  bool ignoreNextInput = false;
  GamepadAutoConnectPreference gamepadAutoConnect;
  Ref<FlxGamepad> _gamepad;
  Inputs keysUp, keysDown, keysLeft, keysRight, keysClick;
  Ref<Anchor> anchor;
  bool dispatchEvents = true;
  int32_t inputMethod = INPUT_NONE;
  std::vector<Ref<CursorWidgetList>> _lists;
  Ref<CursorWidgets> _widgets;
  Ref<FlxUIMouse> _newMouse;
  double lastMouseX = 0;
  double lastMouseY = 0;
  bool _clickPressed = false;
  int32_t _defaultCode = 0;
  Ref<Anchor> _rightAnchor, _topAnchor, _leftAnchor, _bottomAnchor;
  double _clickTime = 0;
  // A release was dispatched; the mouse is unpinned at the next update.
  bool _releasePending = false;
  // A click press swallowed by `ignoreNextInput` is held: until the click
  // keys are let go it neither pins the mouse nor ends in a click.
  bool _swallowingClick = false;

  // Selects the first visible widget from `start` on in the direction,
  // wrapping once when asked; the pointer hides when there is none.
  void findVisibleLocation(int32_t start, bool forward = true, bool wrap = true);
  // The current widget, or null (no selection, an empty entry, a widget
  // gone or destroyed).
  FlxSprite* getCurrentWidget() const;
  int32_t set_listIndex(int32_t index);
  int32_t set_location(int32_t index);
  bool set_visible(bool value) override;
  Ref<FlxGamepad> get_gamepad() const;
  // Rebuilds the bindings and points every gamepad binding at `gamepad`.
  Ref<FlxGamepad> set_gamepad(Ref<FlxGamepad> gamepad);
  void destroy() override;
  void update(double elapsed) override;

  // The root container's cursor lists when it has them, else its pointable
  // widgets and groups (expanded) into the current list.
  void addWidgetsFromUI(FlxUI* ui);
  bool jumpTo(const FlxSprite* widget);
  bool jumpToXY(double x, double y);
  // A new list of the widgets (groups expanded); an equal list is ignored.
  void addWidgetList(const std::vector<Ref<FlxSprite>>& widgets);
  // A pointable widget enters the current list; a group contributes its
  // pointable members at any depth; anything else is ignored.
  void addWidget(FlxSprite* widget);
  void sortWidgets(SortMethod method, CursorWidgets* list = nullptr);
  void clearWidgets();
  bool removeWidget(const FlxSprite* widget, CursorWidgets* list = nullptr);
  void setDefaultKeys(int32_t code);
  // The gamepad `gamepadAutoConnect` picks; with `fallback`, else the
  // first connected one.
  Ref<FlxGamepad> getGamepad(bool fallback = true) const;

  // Comparators (-1: a first, 1: b first, 0: equal).
  static int32_t _sortIDVisible(const FlxSprite* a, const FlxSprite* b);
  static int32_t _sortXYVisible(const FlxSprite* a, const FlxSprite* b);
  static int32_t _sortXYWidgetList(const CursorWidgetList* a, const CursorWidgetList* b);

  bool _clickKeysJustPressed() const;
  bool _clickKeysPressed() const;
  void _doInput(int32_t xStep, int32_t yStep, int32_t tries = 0);
  void _checkKeys();
  void _updateCursor();
  void _doMouseMove(Ref<FlxPoint> point = nullptr);
  void _doPress(Ref<FlxPoint> point = nullptr);
  void _doRelease(Ref<FlxPoint> point = nullptr);
  // The centre of the current widget on the camera's screen (a pooled
  // point the caller puts back), or null without a current widget.
  Ref<FlxPoint> _getWidgetPoint(FlxCamera* camera = nullptr) const;

 private:
  void _addToKeys(Inputs& list, const Ref<FlxBaseMultiInput>& input);
  void _clearKeys();
  // Whether the finger moved: only a side the anchor puts it on flips.
  bool _flipAnchor(const std::string& side, FlxObject* target);
  // The press (or release) of the current widget: platform mouse events
  // when dispatching, then the cursor's event; false without a widget.
  bool pressEdge(bool release, Ref<FlxPoint> point);
  // Unpins the mouse and puts it back on the real mouse's position.
  void releaseMouse();
  // Row searches over a widget list or (when `lists` is set) the list of
  // lists; see the file comment of the .cpp.
  int32_t _findNextY(int32_t step, int32_t index, const CursorWidgets* widgets,
                     const std::vector<Ref<CursorWidgetList>>* lists = nullptr) const;
  int32_t _wrapY(int32_t step, int32_t index, const CursorWidgets* widgets,
                 const std::vector<Ref<CursorWidgetList>>* lists = nullptr) const;
  static int32_t _wrapX(int32_t step, int32_t index, int32_t count);
  // The nearest row in the step's direction, or (farthestOtherWay) the
  // farthest row the other way; nearest in x within the row; -1 for none.
  int32_t bestRow(int32_t step, int32_t index, const CursorWidgets* widgets,
                  const std::vector<Ref<CursorWidgetList>>* lists, bool farthestOtherWay) const;
  void sortList(CursorWidgets* list, int32_t (*compare)(const FlxSprite*, const FlxSprite*));
  void emit(const std::string& name, FlxSprite* widget);
  void dispatchMouse(const char* type, double localX, double localY);

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter.
  int32_t location_ = -1;
  int32_t listIndex_ = 0;
};
