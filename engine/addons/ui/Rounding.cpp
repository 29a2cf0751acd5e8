/*
 * Registers the names in enumerator order, which ties both numberings together.
 */
#include "engine/addons/ui/Rounding.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(Rounding, "engine.addons.ui.Rounding") { e.values({"Floor", "Ceil", "Round", "None"}); }
