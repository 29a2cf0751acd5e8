/*
 * Registers the label accessors; the label's full type is included because the interface header
 * only forward-declares it.
 */
#include "engine/addons/ui/interfaces/ILabeled.h"

#include "engine/addons/ui/FlxUIText.h"
#include "runtime/Reflect.h"

BT_REFLECT(ILabeled, "engine.addons.ui.interfaces.ILabeled") {
  c.scriptable();
  c.method("getLabel", &ILabeled::getLabel);
  c.method("setLabel", &ILabeled::setLabel);
}
