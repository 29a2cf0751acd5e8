/*
 * Registers the axis enum for reflection, its names listed in declaration order.
 */
#include "engine/addons/ui/XY.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(XY, "engine.addons.ui.XY") { e.values({"X", "Y"}); }
