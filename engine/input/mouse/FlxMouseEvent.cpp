#include "engine/input/mouse/FlxMouseEvent.h"

#include "engine/FlxSprite.h"
#include "engine/input/mouse/FlxMouseEventManager.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

Ref<FlxMouseEventManager> FlxMouseEvent::globalManager;

void FlxMouseEvent::initClass() {
  PluginFrontEnd::makeMouseEventManager = []() -> Ref<FlxBasic> {
    globalManager = make<FlxMouseEventManager>();
    return globalManager;
  };
}

namespace {
FlxMouseEventManager& manager() {
  if (!FlxMouseEvent::globalManager) throw Error("There is no mouse event manager: the game has not started");
  return *FlxMouseEvent::globalManager;
}
}  // namespace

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
void FlxMouseEvent::setObjectMouseButtons(FlxObject* o, Buttons b) { manager().setObjectMouseButtons(o, std::move(b)); }
bool FlxMouseEvent::isObjectMouseEnabled(FlxObject* o) { return manager().isObjectMouseEnabled(o); }
bool FlxMouseEvent::isObjectMouseChildren(FlxObject* o) { return manager().isObjectMouseChildren(o); }

// ---- by name

namespace {
Ref<FlxObject> objectArg(Args a, size_t i, const char* op) {
  Ref<FlxObject> o;
  if (i < a.size() && !a[i].isNull() && !fromDynamic(a[i], o))
    throw Error(std::string("FlxMouseEvent.") + op + ": expected FlxObject, got " + Reflect::valueTypeName(a[i]));
  return o;
}
FlxMouseEvent::Callback callbackArg(Args a, size_t i, const char* op) {
  FlxMouseEvent::Callback cb;
  if (i < a.size() && !a[i].isNull() && !fromDynamic(a[i], cb))
    throw Error(std::string("FlxMouseEvent.") + op + ": expected Function, got " + Reflect::valueTypeName(a[i]));
  return cb;
}
FlxMouseEvent::Buttons buttonsArg(Args a, size_t i, const char* op) {
  FlxMouseEvent::Buttons b;
  if (i < a.size() && !a[i].isNull() && !fromDynamic(a[i], b))
    throw Error(std::string("FlxMouseEvent.") + op + ": expected a list of button ids, got " +
                Reflect::valueTypeName(a[i]));
  return b;
}
}  // namespace

BT_REFLECT(FlxMouseEvent, "engine.input.mouse.FlxMouseEvent") {
  c.factory([](Args a) {
    Ref<FlxObject> o = objectArg(a, 0, "new");
    return make<FlxMouseEvent>(o.get(), callbackArg(a, 1, "new"), callbackArg(a, 2, "new"), callbackArg(a, 3, "new"),
                               callbackArg(a, 4, "new"), argOr(a, 5, false), argOr(a, 6, true), argOr(a, 7, true),
                               buttonsArg(a, 8, "new"));
  });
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
  c.staticField("globalManager", &FlxMouseEvent::globalManager).readOnly();
  c.staticMethod("add", [](Args a) -> Dynamic {
    Ref<FlxObject> o = objectArg(a, 0, "add");
    return Dynamic(FlxMouseEvent::add(o.get(), callbackArg(a, 1, "add"), callbackArg(a, 2, "add"),
                                      callbackArg(a, 3, "add"), callbackArg(a, 4, "add"), argOr(a, 5, false),
                                      argOr(a, 6, true), argOr(a, 7, true), buttonsArg(a, 8, "add")));
  });
  c.staticMethod("remove", [](Args a) -> Dynamic { return Dynamic(FlxMouseEvent::remove(objectArg(a, 0, "remove").get())); });
  c.staticMethod("reorder", &FlxMouseEvent::reorder);
  c.staticMethod("removeAll", &FlxMouseEvent::removeAll);
  using Setter = void (*)(FlxObject*, FlxMouseEvent::Callback);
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
  for (const auto& s : setters) {
    c.staticMethod(s.name, [set = s.set, name = s.name](Args a) -> Dynamic {
      set(objectArg(a, 0, name).get(), callbackArg(a, 1, name));
      return Dynamic();
    });
  }
  c.staticMethod("setObjectMouseEnabled", [](Args a) -> Dynamic {
    FlxMouseEvent::setObjectMouseEnabled(objectArg(a, 0, "setObjectMouseEnabled").get(), argOr(a, 1, false));
    return Dynamic();
  });
  c.staticMethod("setObjectMouseChildren", [](Args a) -> Dynamic {
    FlxMouseEvent::setObjectMouseChildren(objectArg(a, 0, "setObjectMouseChildren").get(), argOr(a, 1, false));
    return Dynamic();
  });
  c.staticMethod("setObjectMouseButtons", [](Args a) -> Dynamic {
    FlxMouseEvent::setObjectMouseButtons(objectArg(a, 0, "setObjectMouseButtons").get(),
                                         buttonsArg(a, 1, "setObjectMouseButtons"));
    return Dynamic();
  });
  c.staticMethod("isObjectMouseEnabled", [](Args a) -> Dynamic {
    return FlxMouseEvent::isObjectMouseEnabled(objectArg(a, 0, "isObjectMouseEnabled").get());
  });
  c.staticMethod("isObjectMouseChildren", [](Args a) -> Dynamic {
    return FlxMouseEvent::isObjectMouseChildren(objectArg(a, 0, "isObjectMouseChildren").get());
  });
  c.implements<IFlxDestroyable>();
}
