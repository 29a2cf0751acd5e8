/*
 * Registers both names in enumerator order, so indices match.
 */
#include "engine/addons/ui/SortMethod.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(SortMethod, "engine.addons.ui.SortMethod") { e.values({"XY", "ID"}); }
