/*
 * Registers the button's toggle, mouse, status and label operations by name; the header's three
 * graphic loaders are not among them.
 */
#include "engine/addons/ui/interfaces/IFlxUIButton.h"

#include "runtime/Reflect.h"

BT_REFLECT(IFlxUIButton, "engine.addons.ui.interfaces.IFlxUIButton") {
  c.scriptable();
  c.method("set_toggled", &IFlxUIButton::set_toggled);
  c.method("set_toggle_label", &IFlxUIButton::set_toggle_label);
  // The four mouse readings are registered with a getter alone.
  c.property("justMousedOver", &IFlxUIButton::get_justMousedOver);
  c.property("mouseIsOver", &IFlxUIButton::get_mouseIsOver);
  c.property("mouseIsOut", &IFlxUIButton::get_mouseIsOut);
  c.property("justMousedOut", &IFlxUIButton::get_justMousedOut);
  c.method("set_status", &IFlxUIButton::set_status);
  c.method("autoCenterLabel", &IFlxUIButton::autoCenterLabel);
  c.method("forceStateHandler", &IFlxUIButton::forceStateHandler);
  // Names the C++ base to reflection as well; `destroy` is not listed here.
  c.implements<IFlxDestroyable>();
}
