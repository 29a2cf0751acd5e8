#pragma once
// A sprite whose image is an area bitmap into which a group of sprites is
// painted again and again while the older paint fades: every `delay` draw
// calls the whole area is multiplied by a colour transform (by default only
// alpha, by 0.8), then each existing sprite of `group` is painted at its
// place relative to the area. The traced sprites are only painted; the area
// neither updates them nor puts them on screen.
//
// The sprite's `width` and `height` are the area's size (a side of 0 or less
// means the game's). A size the platform refuses (too big for a bitmap)
// keeps the present area. Frame pixels already carry their sprite's colour
// transform, so a sprite is painted with it once, not twice.

#include <cstdint>
#include <optional>

#include "engine/FlxSprite.h"
#include "engine/group/FlxTypedGroup.h"
#include "platform/BitmapData.h"
#include "platform/geom/BlendMode.h"
#include "runtime/ReflectDecl.h"

class FlxTrailArea : public FlxSprite {
  BT_CLASS(FlxTrailArea, FlxSprite)

 public:
  // Position, area size (0: the game's), alpha multiplier, draw calls
  // between redraws, plain-copy painting, smoothing, blend mode.
  explicit FlxTrailArea(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0,
                        double alphaMultiplier = 0.8, int32_t delay = 2, bool simpleRender = false,
                        bool antialiasing = false, std::optional<platform::BlendMode> blendMode = std::nullopt);
  ~FlxTrailArea() override;

  int32_t delay = 2;
  bool simpleRender = false;
  std::optional<platform::BlendMode> blendMode;
  Ref<FlxTypedGroup<FlxSprite>> group;
  double redMultiplier = 1.0;
  double greenMultiplier = 1.0;
  double blueMultiplier = 1.0;
  double alphaMultiplier = 0.8;
  double redOffset = 0;
  double greenOffset = 0;
  double blueOffset = 0;
  double alphaOffset = 0;

  int32_t _counter = 0;
  double _width = 1.0;
  double _height = 1.0;
  Ref<platform::BitmapData> _areaPixels;

  // Adds a sprite to be traced; returns it.
  Ref<FlxSprite> add(const Ref<FlxSprite>& sprite);
  // Clears the whole area to transparent.
  void resetTrail();

  void setSize(double width, double height) override;
  double get_width() const override { return _width; }
  double get_height() const override { return _height; }
  double set_width(double value) override;
  double set_height(double value) override;
  void draw() override;
  void destroy() override;

 private:
  // A new transparent area of that size; false (the area unchanged) when
  // the platform refuses the size.
  bool replaceArea(double width, double height);
  // Paints one sprite into the area at its place.
  void paint(FlxSprite& sprite);
  // Makes the area the sprite's picture, keeping the area's size.
  void showArea();
  bool showingArea_ = false;
};
