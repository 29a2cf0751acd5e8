#pragma once
// The effect that bends a bitmap into a travelling wave: the bitmap is cut
// into one-pixel lines (rows for HORIZONTAL, columns for VERTICAL), and each
// line is copied into a work bitmap `strength` pixels larger on each side,
// displaced along the line by `strength` + amount × the fast sine of
// (line / `wavelength` + running time). The mode decides the amount: every
// line (ALL), a band that dies away towards the centre line (START), or a
// band that grows after it (END); undisplaced lines are copied as one block.
//
// Every apply returns a new bitmap and disposes the one it was given; the
// work bitmap stays with the effect and is reused while it is big enough.
// A line whose shift is not a number (wavelength 0, START with centre 0)
// stays undisplaced; a negative strength counts as its size; a result the
// platform cannot allocate hands the input back unchanged with no offset.

#include <cstdint>

#include "engine/addons/effects/chainable/IFlxEffect.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ReflectDecl.h"

enum class FlxWaveMode : int32_t { ALL, START, END };
BT_ENUM(FlxWaveMode);

enum class FlxWaveDirection : int32_t { HORIZONTAL, VERTICAL };
BT_ENUM(FlxWaveDirection);

class FlxWaveEffect : public IFlxEffect {
  BT_CLASS(FlxWaveEffect, IFlxEffect)

 public:
  explicit FlxWaveEffect(FlxWaveMode mode = FlxWaveMode::ALL, int32_t strength = 10, double center = 0.5,
                         double speed = 3, int32_t wavelength = 5,
                         FlxWaveDirection direction = FlxWaveDirection::HORIZONTAL, double interlaceOffset = 0);
  ~FlxWaveEffect() override;

  FlxWaveMode mode = FlxWaveMode::ALL;
  double speed = 3;
  double center = 0.5;
  FlxWaveDirection direction = FlxWaveDirection::HORIZONTAL;
  int32_t wavelength = 5;
  int32_t strength = 10;
  double get_interlaceOffset() const { return interlaceOffset_; }

  double _time = 0;
  platform::Point _flashPoint;
  platform::Rectangle _flashRect;
  Ref<platform::BitmapData> _pixels;

  void destroy() override;
  void update(double elapsed) override;
  Ref<platform::BitmapData> apply(Ref<platform::BitmapData> bitmap) override;
  // The wave value of a line, −1 to 1 (0 for a phase that is no number).
  double calculateOffset(double line) const;
  // Stores the value clamped to 0..1 and returns it.
  double set_interlaceOffset(double value);

  // The fast sine: a polynomial within 0.0011 of sin(x), in −1..1 and of
  // period 2π; 0 for a value that is not finite.
  static double fastSin(double x);

 private:
  // Written by set_interlaceOffset, which keeps it within 0 to 1 (NaN as
  // 0), and by the plain by-name store.
  double interlaceOffset_ = 0;
};
