#pragma once
// The interface of every widget of the widget library: the sprite members of
// `IFlxSprite`, the width and height accessors, the widget's `name` and the
// `broadcastToFlxUI` switch that gates the events it relays to the screen
// (`FlxUI::event`). The two fields live here so that any widget, whatever
// sprite class it is built on, carries them and is reached by name through
// this interface.
//
// A widget class derives from `FlxUIWidget<Sprite>`, which answers every
// member with the sprite's own; its setters still run the sprite's logic.

#include <optional>
#include <string>

#include "engine/IFlxSprite.h"
#include "engine/math/FlxPoint.h"

class IFlxUIWidget : public IFlxSprite {
  BT_INTERFACE(IFlxUIWidget)

 public:
  virtual double get_width() const = 0;
  virtual double set_width(double value) = 0;
  virtual double get_height() const = 0;
  virtual double set_height(double value) = 0;

  std::optional<std::string> name;
  bool broadcastToFlxUI = true;
};

// A sprite class (`FlxSprite` or a subclass) declaring `IFlxUIWidget`.
template <class Sprite>
class FlxUIWidget : public FlxSpriteInterface<Sprite, IFlxUIWidget> {
 public:
  using FlxSpriteInterface<Sprite, IFlxUIWidget>::FlxSpriteInterface;

  double get_width() const override { return Sprite::get_width(); }
  double set_width(double value) override { return Sprite::set_width(value); }
  double get_height() const override { return Sprite::get_height(); }
  double set_height(double value) override { return Sprite::set_height(value); }
};
