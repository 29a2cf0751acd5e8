/*
 * Registers the pointer-input switch both as a property and as a setter method.
 */
#include "engine/addons/ui/interfaces/IFlxUIClickable.h"

#include "runtime/Reflect.h"

BT_REFLECT(IFlxUIClickable, "engine.addons.ui.interfaces.IFlxUIClickable") {
  c.scriptable();
  // The last argument is the backing field: a plain by-name store writes it without running the
  // virtual setter.
  c.property("skipButtonUpdate", &IFlxUIClickable::get_skipButtonUpdate, &IFlxUIClickable::set_skipButtonUpdate, &IFlxUIClickable::skipButtonUpdate_);
  c.method("set_skipButtonUpdate", &IFlxUIClickable::set_skipButtonUpdate);
}
