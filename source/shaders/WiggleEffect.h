#pragma once
// A wave distortion for sprites. `WiggleShader` moves each fragment's
// texture coordinate along a sine wave (which axis, varying with which
// coordinate, is the wave type) and draws the raw texel there, without the
// sprite's alpha or colour transform; `WiggleEffect` owns one shader, picks
// the type and advances the wave's time. A sprite takes the effect's
// `shader` as its own and calls `update` every frame.
//
// Uniforms never given a value draw as 0, so a fresh effect (no amplitude,
// no type) draws the texture undistorted. The coordinates are those of the
// whole texture, so frequency and amplitude are relative to its size.

#include <optional>
#include <string>

#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "runtime/ReflectDecl.h"

// The position is the number the shader receives.
enum class WiggleEffectType { DREAMY, WAVY, HEAT_WAVE_HORIZONTAL, HEAT_WAVE_VERTICAL, FLAG };
BT_ENUM(WiggleEffectType);

class WiggleShader : public FlxGraphicsShader {
  BT_CLASS(WiggleShader, FlxGraphicsShader)
 public:
  WiggleShader();
  ~WiggleShader() override;

  static const std::string& fragmentSource();
};

class WiggleEffect : public Object {
  BT_CLASS(WiggleEffect, Object)
 public:
  WiggleEffect();
  ~WiggleEffect() override;

  Ref<WiggleShader> shader;

  std::optional<WiggleEffectType> get_effectType() const { return effectType_; }
  double get_waveSpeed() const { return waveSpeed_; }
  double get_waveFrequency() const { return waveFrequency_; }
  double get_waveAmplitude() const { return waveAmplitude_; }
  // Gives the shader the type's position, -1 for none (which displaces
  // nothing).
  std::optional<WiggleEffectType> set_effectType(std::optional<WiggleEffectType> value);
  double set_waveSpeed(double value);
  double set_waveFrequency(double value);
  double set_waveAmplitude(double value);

  // Advances the wave time by `elapsed` seconds.
  void update(double elapsed);
  // Sets the wave time.
  void setValue(double value);

 private:
  // Written by the setters and by the plain by-name store, which leaves the
  // shader alone.
  std::optional<WiggleEffectType> effectType_ = WiggleEffectType::DREAMY;
  double waveSpeed_ = 0;
  double waveFrequency_ = 0;
  double waveAmplitude_ = 0;
  void setUniform(const char* name, double value);
};
