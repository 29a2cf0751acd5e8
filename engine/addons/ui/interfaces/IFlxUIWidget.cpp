/*
 * Registers the widget's size, name and broadcast switch on top of the sprite interface.
 */
#include "engine/addons/ui/interfaces/IFlxUIWidget.h"

#include "runtime/Reflect.h"

BT_REFLECT(IFlxUIWidget, "engine.addons.ui.interfaces.IFlxUIWidget") {
  c.scriptable();
  // Width and height go through virtual accessors, so a write by name still runs the sprite's own
  // setter logic.
  c.property("width", &IFlxUIWidget::get_width, &IFlxUIWidget::set_width);
  c.property("height", &IFlxUIWidget::get_height, &IFlxUIWidget::set_height);
  // Plain fields: a write runs no setter.
  c.field("name", &IFlxUIWidget::name);
  c.field("broadcastToFlxUI", &IFlxUIWidget::broadcastToFlxUI);
  c.method("get_width", &IFlxUIWidget::get_width);
  c.method("set_width", &IFlxUIWidget::set_width);
  c.method("get_height", &IFlxUIWidget::get_height);
  c.method("set_height", &IFlxUIWidget::set_height);
  c.implements<IFlxSprite>();
}
