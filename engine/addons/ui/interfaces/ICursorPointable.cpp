/*
 * Registers the marker interface under its dotted name, with no members listed.
 */
#include "engine/addons/ui/interfaces/ICursorPointable.h"

#include "runtime/Reflect.h"

BT_REFLECT(ICursorPointable, "engine.addons.ui.interfaces.ICursorPointable") { c.scriptable(); }
