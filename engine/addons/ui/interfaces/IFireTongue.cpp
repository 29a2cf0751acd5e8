/*
 * Registers the text and font lookups by name; `locale` is given a getter and no setter.
 */
#include "engine/addons/ui/interfaces/IFireTongue.h"

#include "runtime/Reflect.h"

BT_REFLECT(IFireTongue, "engine.addons.ui.interfaces.IFireTongue") {
  c.scriptable();
  c.method("get", &IFireTongue::get);
  c.method("getFont", &IFireTongue::getFont);
  c.method("getFontSize", &IFireTongue::getFontSize);
  c.property("locale", &IFireTongue::get_locale);
}
