#pragma once
// Mouse callbacks for game objects. Every update step (as a plug-in, after
// the inputs and before the state) the manager finds the registered objects
// under the mouse and under every touch point, in registry order, and calls
// their out, over, move, down, up, click, double-click and wheel callbacks,
// one kind after the other. The registry empties before every state switch.
//
// Callbacks may add, remove or reorder registrations, destroy objects or the
// whole state, empty the registry, replace the mouse, or destroy this
// manager while the pass runs. The pass therefore walks lists of its own
// (the hit list, the previous over list, the press list), holds each
// registration and object by a strong handle while it calls back, reads a
// registration's callback again right before each call (a destroyed
// registration has none, so it gets nothing more in that pass), and reads
// `FlxG.mouse` again before each kind of callback. When the registry is
// emptied during a pass, the pass leaves the emptied lists as they are. A
// pass started from inside a callback of a pass does nothing, so no
// callback of one step is called twice.

#include <cstdint>
#include <vector>

#include "engine/FlxBasic.h"
#include "engine/input/mouse/FlxMouseEvent.h"
#include "runtime/ReflectDecl.h"

class FlxCamera;
class FlxPointer;
class FlxPoint;
class FlxTypedGroupBase;

class FlxMouseEventManager : public FlxBasic {
  BT_CLASS(FlxMouseEventManager, FlxBasic)
 public:
  using Callback = FlxMouseEvent::Callback;
  using Buttons = FlxMouseEvent::Buttons;
  using List = std::vector<Ref<FlxMouseEvent>>;

  // Empties the registry before every state switch.
  FlxMouseEventManager();
  ~FlxMouseEventManager() override;

  List _list;
  List _overList;
  List _downList;
  List _clickList;
  int32_t mouseClickedTime = -1;
  Ref<FlxPoint> _point;
  int32_t maxDoubleClickDelay = 500;

  // Registers the object (again, when it is registered already); returns it.
  FlxObject* add(FlxObject* object, Callback onMouseDown = nullptr, Callback onMouseUp = nullptr,
                 Callback onMouseOver = nullptr, Callback onMouseOut = nullptr, bool mouseChildren = false,
                 bool mouseEnabled = true, bool pixelPerfect = true, Buttons mouseButtons = {});
  // Appends, or with `mouseChildren` inserts before the first registration
  // that has it.
  FlxMouseEvent* addEvent(const Ref<FlxMouseEvent>& event);
  // Destroys and unlists every registration of the object; returns it.
  FlxObject* remove(FlxObject* object);
  void removeAll();
  // Rebuilds the registry in drawing order of the current state, topmost first.
  void reorder();
  // The first registration of the object in the list (the registry when none).
  FlxMouseEvent* get(const FlxObject* object, const List* list = nullptr) const;

  void setMouseDownCallback(FlxObject* object, Callback callback);
  void setMouseUpCallback(FlxObject* object, Callback callback);
  void setMouseOverCallback(FlxObject* object, Callback callback);
  void setMouseOutCallback(FlxObject* object, Callback callback);
  void setMouseMoveCallback(FlxObject* object, Callback callback);
  void setMouseClickCallback(FlxObject* object, Callback callback);
  void setMouseDoubleClickCallback(FlxObject* object, Callback callback);
  void setMouseWheelCallback(FlxObject* object, Callback callback);
  void setObjectMouseEnabled(FlxObject* object, bool mouseEnabled);
  void setObjectMouseChildren(FlxObject* object, bool mouseChildren);
  void setObjectMouseButtons(FlxObject* object, Buttons mouseButtons);
  // False for an object that is not registered.
  bool isObjectMouseEnabled(const FlxObject* object) const;
  // False for an object that is not registered: scripts reach it by name,
  // and an unregistered object has no children to let events through to.
  bool isObjectMouseChildren(const FlxObject* object) const;

  // Whether the mouse or a touch point is over the registration's object on
  // one of its cameras.
  bool checkOverlap(FlxMouseEvent* event);
  bool checkOverlapWithPoint(FlxMouseEvent* event, const Ref<FlxPoint>& point, FlxCamera* camera);
  // Appends the first registration of every registered object of the group
  // (nested groups first), once each.
  void traverseFlxGroup(FlxTypedGroupBase* group, List& list);
  static int32_t sortByMouseChildren(const FlxMouseEvent* a, const FlxMouseEvent* b);

  // Drops the four lists (destroying every registration).
  void clearRegistry();
  void update(double elapsed) override;
  void destroy() override;

 private:
  void setCallback(FlxObject* object, Callback FlxMouseEvent::*which, Callback callback);
  bool pointerOver(FlxMouseEvent* event, FlxPointer& pointer, FlxCamera* camera);
  void traverse(FlxTypedGroupBase* group, List& list, std::vector<const FlxTypedGroupBase*>& seen);
  void unsubscribe();

  List spare_;             // the previous pass's hit list, kept for its capacity
  uint32_t registryRuns_ = 0;  // changes whenever the registry is emptied
  bool updating_ = false;
  bool subscribed_ = false;
};
