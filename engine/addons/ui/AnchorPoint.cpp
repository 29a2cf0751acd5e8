/*
 * Registers the axis record for scripts; they construct it with offset, side and flush, in that
 * order.
 */
#include "engine/addons/ui/AnchorPoint.h"

#include "runtime/Reflect.h"

BT_REFLECT(AnchorPoint, "engine.addons.ui.AnchorPoint") {
  c.scriptable();
  c.ctor<double, std::optional<std::string>, std::optional<std::string>>();
  c.field("offset", &AnchorPoint::offset);
  c.field("side", &AnchorPoint::side);
  c.field("flush", &AnchorPoint::flush);
}
