/*
 * Holds the data of one mouse registration and forwards the class-wide functions to the one global
 * manager. `initClass` has to run first: it installs the factory that creates the manager when the
 * plug-in list calls it. Until then `globalManager` is null, and each forwarding function throws
 * through `manager()`. The reflection table at the end offers the same fields and functions by
 * name.
 */
#include "engine/input/mouse/FlxMouseEvent.h"

#include "engine/FlxSprite.h"
#include "engine/input/mouse/FlxMouseEventManager.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

Ref<FlxMouseEventManager> FlxMouseEvent::globalManager;

void FlxMouseEvent::initClass() {
  // Running `initClass` makes no manager; it just stores this factory. Each call of the factory
  // makes a new manager and puts it in `globalManager`, so the object handed to the plug-in list
  // is the one the class-wide functions reach.
  PluginFrontEnd::makeMouseEventManager = []() -> Ref<FlxBasic> {
    globalManager = make<FlxMouseEventManager>();
    return globalManager;
  };
}

namespace {
FlxMouseEventManager& manager() {
  // A null manager is reported as an Error the caller can catch, so no forwarding function below
  // needs a check of its own.
  if (!FlxMouseEvent::globalManager) throw Error("There is no mouse event manager: the game has not started");
  return *FlxMouseEvent::globalManager;
}
}  // namespace

// `sprite` is the same object seen as a sprite, or null when it is not one; `pixelPerfect` then
// has no effect, since the manager's hit test wants both. The button list is never left empty
// here: {} becomes {-1}, while {-3} stays as given and then leaves the left button out.
FlxMouseEvent::FlxMouseEvent(FlxObject* object, Callback onMouseDown, Callback onMouseUp, Callback onMouseOver,
                             Callback onMouseOut, bool mouseChildren, bool mouseEnabled, bool pixelPerfect,
                             Buttons mouseButtons)
    : object(object),
      onMouseDown(std::move(onMouseDown)),
      onMouseUp(std::move(onMouseUp)),
      onMouseOver(std::move(onMouseOver)),
      onMouseOut(std::move(onMouseOut)),
      mouseChildren(mouseChildren),
      mouseEnabled(mouseEnabled),
      pixelPerfect(pixelPerfect),
      sprite(dynamic_cast<FlxSprite*>(object)),
      mouseButtons(mouseButtons.empty() ? Buttons{LEFT} : std::move(mouseButtons)) {}

// May run while the manager is in the middle of a pass that still holds this registration. The
// null object and empty callbacks make the later steps skip it, and the cleared button list ends a
// per-button loop that is walking it, because that loop reads the size again each time.
void FlxMouseEvent::destroy() {
  object = nullptr;
  sprite = nullptr;
  onMouseDown = nullptr;
  onMouseUp = nullptr;
  onMouseClick = nullptr;
  onMouseDoubleClick = nullptr;
  onMouseOver = nullptr;
  onMouseOut = nullptr;
  onMouseMove = nullptr;
  onMouseWheel = nullptr;
  mouseButtons.clear();
}

// Returns the object it was given, so a call can be wrapped around the expression that makes the
// object. A null object registers nothing and comes back as null.
FlxObject* FlxMouseEvent::add(FlxObject* object, Callback onMouseDown, Callback onMouseUp, Callback onMouseOver,
                              Callback onMouseOut, bool mouseChildren, bool mouseEnabled, bool pixelPerfect,
                              Buttons mouseButtons) {
  return manager().add(object, std::move(onMouseDown), std::move(onMouseUp), std::move(onMouseOver),
                       std::move(onMouseOut), mouseChildren, mouseEnabled, pixelPerfect, std::move(mouseButtons));
}
FlxObject* FlxMouseEvent::remove(FlxObject* object) { return manager().remove(object); }
void FlxMouseEvent::reorder() { manager().reorder(); }
void FlxMouseEvent::removeAll() { manager().removeAll(); }
void FlxMouseEvent::setMouseDownCallback(FlxObject* o, Callback cb) { manager().setMouseDownCallback(o, std::move(cb)); }
void FlxMouseEvent::setMouseUpCallback(FlxObject* o, Callback cb) { manager().setMouseUpCallback(o, std::move(cb)); }
void FlxMouseEvent::setMouseOverCallback(FlxObject* o, Callback cb) { manager().setMouseOverCallback(o, std::move(cb)); }
void FlxMouseEvent::setMouseOutCallback(FlxObject* o, Callback cb) { manager().setMouseOutCallback(o, std::move(cb)); }
void FlxMouseEvent::setMouseMoveCallback(FlxObject* o, Callback cb) { manager().setMouseMoveCallback(o, std::move(cb)); }
void FlxMouseEvent::setMouseClickCallback(FlxObject* o, Callback cb) {
  manager().setMouseClickCallback(o, std::move(cb));
}
void FlxMouseEvent::setMouseDoubleClickCallback(FlxObject* o, Callback cb) {
  manager().setMouseDoubleClickCallback(o, std::move(cb));
}
void FlxMouseEvent::setMouseWheelCallback(FlxObject* o, Callback cb) {
  manager().setMouseWheelCallback(o, std::move(cb));
}
void FlxMouseEvent::setObjectMouseEnabled(FlxObject* o, bool v) { manager().setObjectMouseEnabled(o, v); }
void FlxMouseEvent::setObjectMouseChildren(FlxObject* o, bool v) { manager().setObjectMouseChildren(o, v); }
// The list is stored as it is, without the constructor's fallback to the left button: after an
// empty list the object gets no down or up callbacks, while clicks, which follow the left button
// directly, go on.
void FlxMouseEvent::setObjectMouseButtons(FlxObject* o, Buttons b) { manager().setObjectMouseButtons(o, std::move(b)); }
bool FlxMouseEvent::isObjectMouseEnabled(FlxObject* o) { return manager().isObjectMouseEnabled(o); }
bool FlxMouseEvent::isObjectMouseChildren(FlxObject* o) { return manager().isObjectMouseChildren(o); }

// ---- by name

BT_REFLECT(FlxMouseEvent, "engine.input.mouse.FlxMouseEvent") {
  c.scriptable();
  // The three defaults stand for `mouseEnabled`, `pixelPerfect` and `mouseButtons`. The C++
  // constructor has a default for the last one alone, so the by-name form accepts shorter calls.
  c.ctor<FlxObject*, FlxMouseEvent::Callback, FlxMouseEvent::Callback, FlxMouseEvent::Callback,
         FlxMouseEvent::Callback, bool, bool, bool, FlxMouseEvent::Buttons>(defaults(true, true, FlxMouseEvent::Buttons{}));
  c.field("object", &FlxMouseEvent::object);
  c.field("onMouseDown", &FlxMouseEvent::onMouseDown);
  c.field("onMouseUp", &FlxMouseEvent::onMouseUp);
  c.field("onMouseClick", &FlxMouseEvent::onMouseClick);
  c.field("onMouseDoubleClick", &FlxMouseEvent::onMouseDoubleClick);
  c.field("onMouseOver", &FlxMouseEvent::onMouseOver);
  c.field("onMouseOut", &FlxMouseEvent::onMouseOut);
  c.field("onMouseMove", &FlxMouseEvent::onMouseMove);
  c.field("onMouseWheel", &FlxMouseEvent::onMouseWheel);
  c.field("mouseChildren", &FlxMouseEvent::mouseChildren);
  c.field("mouseEnabled", &FlxMouseEvent::mouseEnabled);
  c.field("pixelPerfect", &FlxMouseEvent::pixelPerfect);
  c.field("sprite", &FlxMouseEvent::sprite);
  c.field("mouseButtons", &FlxMouseEvent::mouseButtons);
  c.method("destroy", &FlxMouseEvent::destroy);
  // Read-only by name, so the factory in `initClass` remains the place that sets it.
  c.staticField("globalManager", &FlxMouseEvent::globalManager).readOnly();
  c.staticMethod("add", &FlxMouseEvent::add, defaults(true, true, FlxMouseEvent::Buttons{}));
  c.staticMethod("remove", &FlxMouseEvent::remove);
  c.staticMethod("reorder", &FlxMouseEvent::reorder);
  c.staticMethod("removeAll", &FlxMouseEvent::removeAll);
  using Setter = void (*)(FlxObject*, FlxMouseEvent::Callback);
  // The eight setters share one signature, so a table and a loop register them; another setter of
  // this shape needs one more row.
  static constexpr struct {
    const char* name;
    Setter set;
  } setters[] = {
      {"setMouseDownCallback", &FlxMouseEvent::setMouseDownCallback},
      {"setMouseUpCallback", &FlxMouseEvent::setMouseUpCallback},
      {"setMouseOverCallback", &FlxMouseEvent::setMouseOverCallback},
      {"setMouseOutCallback", &FlxMouseEvent::setMouseOutCallback},
      {"setMouseMoveCallback", &FlxMouseEvent::setMouseMoveCallback},
      {"setMouseClickCallback", &FlxMouseEvent::setMouseClickCallback},
      {"setMouseDoubleClickCallback", &FlxMouseEvent::setMouseDoubleClickCallback},
      {"setMouseWheelCallback", &FlxMouseEvent::setMouseWheelCallback},
  };
  for (const auto& s : setters) c.staticMethod(s.name, s.set);
  c.staticMethod("setObjectMouseEnabled", &FlxMouseEvent::setObjectMouseEnabled);
  c.staticMethod("setObjectMouseChildren", &FlxMouseEvent::setObjectMouseChildren);
  c.staticMethod("setObjectMouseButtons", &FlxMouseEvent::setObjectMouseButtons);
  c.staticMethod("isObjectMouseEnabled", &FlxMouseEvent::isObjectMouseEnabled);
  c.staticMethod("isObjectMouseChildren", &FlxMouseEvent::isObjectMouseChildren);
  c.implements<IFlxDestroyable>();
}
