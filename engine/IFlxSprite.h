#pragma once
// The members a sprite-like object shows to code that must not depend on
// `FlxSprite` itself: position, alpha, angle, facing, the two motion
// switches, the motion and drawing points, `reset` and `setPosition`.
//
// `FlxSprite` has all of them through itself and `FlxObject` without
// declaring this interface. A class that does declare it derives from
// `FlxSpriteInterface<Sprite>`, which answers every member with the
// sprite's own (the setters still run the sprite's setter logic).

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxPoint;

class IFlxSprite {
  BT_INTERFACE(IFlxSprite)

 public:
  virtual ~IFlxSprite() = default;

  virtual double set_x(double value) = 0;
  virtual double set_y(double value) = 0;
  virtual double set_alpha(double value) = 0;
  virtual double set_angle(double value) = 0;
  virtual int32_t set_facing(int32_t direction) = 0;
  virtual bool set_moves(bool value) = 0;
  virtual bool set_immovable(bool value) = 0;

  virtual double get_x() const = 0;
  virtual double get_y() const = 0;
  virtual double get_alpha() const = 0;
  virtual double get_angle() const = 0;
  virtual int32_t get_facing() const = 0;
  virtual bool get_moves() const = 0;
  virtual bool get_immovable() const = 0;

  // The points, shared with the object (read only as references).
  virtual Ref<FlxPoint> get_offset() const = 0;
  virtual Ref<FlxPoint> get_origin() const = 0;
  virtual Ref<FlxPoint> get_scale() const = 0;
  virtual Ref<FlxPoint> get_velocity() const = 0;
  virtual Ref<FlxPoint> get_maxVelocity() const = 0;
  virtual Ref<FlxPoint> get_acceleration() const = 0;
  virtual Ref<FlxPoint> get_drag() const = 0;
  virtual Ref<FlxPoint> get_scrollFactor() const = 0;

  virtual void reset(double x, double y) = 0;
  virtual void setPosition(double x = 0, double y = 0) = 0;
};

// A sprite class (`FlxSprite` or a subclass) declaring `IFlxSprite`, or an
// interface that extends it (the widget library's `IFlxUIWidget`).
template <class Sprite, class Interface = IFlxSprite>
class FlxSpriteInterface : public Sprite, public Interface {
 public:
  using Sprite::Sprite;

  double set_x(double value) override { return Sprite::set_x(value); }
  double set_y(double value) override { return Sprite::set_y(value); }
  double set_alpha(double value) override { return Sprite::set_alpha(value); }
  double set_angle(double value) override { return Sprite::set_angle(value); }
  int32_t set_facing(int32_t direction) override { return Sprite::set_facing(direction); }
  bool set_moves(bool value) override { return Sprite::set_moves(value); }
  bool set_immovable(bool value) override { return Sprite::set_immovable(value); }

  double get_x() const override { return Sprite::get_x(); }
  double get_y() const override { return Sprite::get_y(); }
  double get_alpha() const override { return Sprite::get_alpha(); }
  double get_angle() const override { return Sprite::get_angle(); }
  int32_t get_facing() const override { return Sprite::get_facing(); }
  bool get_moves() const override { return Sprite::get_moves(); }
  bool get_immovable() const override { return Sprite::get_immovable(); }

  Ref<FlxPoint> get_offset() const override { return this->offset; }
  Ref<FlxPoint> get_origin() const override { return this->origin; }
  Ref<FlxPoint> get_scale() const override { return this->scale; }
  Ref<FlxPoint> get_velocity() const override { return this->velocity; }
  Ref<FlxPoint> get_maxVelocity() const override { return this->maxVelocity; }
  Ref<FlxPoint> get_acceleration() const override { return this->acceleration; }
  Ref<FlxPoint> get_drag() const override { return this->drag; }
  Ref<FlxPoint> get_scrollFactor() const override { return this->scrollFactor; }

  void reset(double x, double y) override { Sprite::reset(x, y); }
  void setPosition(double x = 0, double y = 0) override { Sprite::setPosition(x, y); }
};
