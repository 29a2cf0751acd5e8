#pragma once
// The per-sprite hue, saturation and brightness shift of notes, receptors
// and note splashes. `ColorSwap` owns one `ColorSwapShader`, installed as
// its sprite's shader; its three properties write the shader's `uTime`
// uniform (element 0 hue in turns, 1 saturation added, 2 brightness as a
// factor of 1 + value), which takes effect at the next draw.
//
// Every shader holds its own uniform values, but all of them carry the same
// source text, so the renderer compiles and links the program once and every
// colour swap draws with it. A program that does not compile is reported by
// the renderer once, and the sprites draw with the plain program (unshifted).

#include <string>

#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "runtime/ReflectDecl.h"

class ColorSwapShader : public FlxGraphicsShader {
  BT_CLASS(ColorSwapShader, FlxGraphicsShader)
 public:
  ColorSwapShader();

  // The handles of the two uniforms of this shader (never null: the source
  // is the class's own).
  platform::ShaderParameter* uTime() const;
  platform::ShaderParameter* awesomeOutline() const;

  // The whole fragment source (the engine's header, then the colour shift).
  static const std::string& fragmentSource();
};

class ColorSwap : public Object {
  BT_CLASS(ColorSwap, Object)
 public:
  ColorSwap();

  // Read from outside, never replaced.
  Ref<ColorSwapShader> shader;

  double get_hue() const { return hue_; }
  double get_saturation() const { return saturation_; }
  double get_brightness() const { return brightness_; }
  double set_hue(double value);
  double set_saturation(double value);
  double set_brightness(double value);
  // The three at once (each through its setter).
  void setShift(double hue, double saturation, double brightness);

 private:
  // Written by the setters and by the plain by-name store, which leaves the
  // shader alone.
  double hue_ = 0;
  double saturation_ = 0;
  double brightness_ = 0;
  void writeElement(size_t index, double value);
};
