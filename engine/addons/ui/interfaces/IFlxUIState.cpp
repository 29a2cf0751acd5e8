/*
 * Registers the state interface as an event getter, listing no further members.
 */
#include "engine/addons/ui/interfaces/IFlxUIState.h"

#include "runtime/Reflect.h"

BT_REFLECT(IFlxUIState, "engine.addons.ui.interfaces.IFlxUIState") {
  c.scriptable();
  c.implements<IEventGetter>();
}
