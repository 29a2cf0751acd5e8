/*
 * Exposes the sprite interface to reflection, so that scripts reach any implementing object
 * through the virtual accessors.
 */
#include "engine/IFlxSprite.h"

#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

BT_REFLECT(IFlxSprite, "engine.IFlxSprite") {
  c.scriptable();
  c.property("x", &IFlxSprite::get_x, &IFlxSprite::set_x);
  c.property("y", &IFlxSprite::get_y, &IFlxSprite::set_y);
  c.property("alpha", &IFlxSprite::get_alpha, &IFlxSprite::set_alpha);
  c.property("angle", &IFlxSprite::get_angle, &IFlxSprite::set_angle);
  c.property("facing", &IFlxSprite::get_facing, &IFlxSprite::set_facing);
  c.property("moves", &IFlxSprite::get_moves, &IFlxSprite::set_moves);
  c.property("immovable", &IFlxSprite::get_immovable, &IFlxSprite::set_immovable);
  // The points from here to scrollFactor have a getter only: a script changes the coordinates of
  // the point it gets, but cannot put another point in its place.
  c.property("offset", &IFlxSprite::get_offset);
  c.property("origin", &IFlxSprite::get_origin);
  c.property("scale", &IFlxSprite::get_scale);
  c.property("velocity", &IFlxSprite::get_velocity);
  c.property("maxVelocity", &IFlxSprite::get_maxVelocity);
  c.property("acceleration", &IFlxSprite::get_acceleration);
  c.property("drag", &IFlxSprite::get_drag);
  c.property("scrollFactor", &IFlxSprite::get_scrollFactor);
  // The same setters as the properties above, also callable by name.
  c.method("set_x", &IFlxSprite::set_x);
  c.method("set_y", &IFlxSprite::set_y);
  c.method("set_alpha", &IFlxSprite::set_alpha);
  c.method("set_angle", &IFlxSprite::set_angle);
  c.method("set_facing", &IFlxSprite::set_facing);
  c.method("set_moves", &IFlxSprite::set_moves);
  c.method("set_immovable", &IFlxSprite::set_immovable);
  c.method("reset", &IFlxSprite::reset);
  // A member pointer carries no default arguments, so the zeros declared for x and y do not come
  // with this binding.
  c.method("setPosition", &IFlxSprite::setPosition);
}
