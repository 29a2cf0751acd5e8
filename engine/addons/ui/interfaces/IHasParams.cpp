/*
 * Registers the parameter list as a property and its setter as a method.
 */
#include "engine/addons/ui/interfaces/IHasParams.h"

#include "runtime/Reflect.h"

BT_REFLECT(IHasParams, "engine.addons.ui.interfaces.IHasParams") {
  c.scriptable();
  // A plain by-name store fills `params_` directly, bypassing whatever an implementer's setter
  // adds.
  c.property("params", &IHasParams::get_params, &IHasParams::set_params, &IHasParams::params_);
  c.method("set_params", &IHasParams::set_params);
}
