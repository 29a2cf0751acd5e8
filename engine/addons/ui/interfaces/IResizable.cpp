/*
 * Registers the size accessors and `resize` as methods; unlike the widget interface, it offers no
 * width or height property.
 */
#include "engine/addons/ui/interfaces/IResizable.h"

#include "runtime/Reflect.h"

BT_REFLECT(IResizable, "engine.addons.ui.interfaces.IResizable") {
  c.scriptable();
  c.method("get_width", &IResizable::get_width);
  c.method("set_width", &IResizable::set_width);
  c.method("get_height", &IResizable::get_height);
  c.method("set_height", &IResizable::set_height);
  c.method("resize", &IResizable::resize);
}
