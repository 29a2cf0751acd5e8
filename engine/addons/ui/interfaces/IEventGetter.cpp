/*
 * Registers the event and request entry points so that both can be called by name.
 */
#include "engine/addons/ui/interfaces/IEventGetter.h"

#include "runtime/Reflect.h"

BT_REFLECT(IEventGetter, "engine.addons.ui.interfaces.IEventGetter") {
  c.scriptable();
  c.method("getEvent", &IEventGetter::getEvent);
  c.method("getRequest", &IEventGetter::getRequest);
}
