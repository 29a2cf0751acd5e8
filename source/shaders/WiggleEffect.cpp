/*
 * Displaces each texture coordinate by a sine wave and keeps the script-facing settings in step
 * with the shader's uniforms. WiggleEffect owns a WiggleShader; its setters store the value in a
 * field and copy it to a uniform, while the wave time lives only in uTime, which update() advances
 * and setValue() sets outright. The shader multiplies that time by the speed to get the phase, so
 * a still wave needs either no update() calls or a speed of 0.
 */
#include "source/shaders/WiggleEffect.h"

#include <cmath>

#include "platform/ShaderParameter.h"
#include "runtime/Reflect.h"
#include "source/shaders/ShaderUniforms.h"

namespace {

// The phase is the wave time times the speed; the flag's two waves each run
// across both coordinates (ten times x in the vertical one, five times y in
// the horizontal one), both from the undisplaced point. Any other type
// (-1 for none) leaves the point where it is. The raw texel is drawn: no
// alpha or colour transform of the sprite.
const char* const kWiggleBody = R"(
uniform float uTime;

const int EFFECT_TYPE_DREAMY = 0;
const int EFFECT_TYPE_WAVY = 1;
const int EFFECT_TYPE_HEAT_WAVE_HORIZONTAL = 2;
const int EFFECT_TYPE_HEAT_WAVE_VERTICAL = 3;
const int EFFECT_TYPE_FLAG = 4;

uniform int effectType;
uniform float uSpeed;
uniform float uFrequency;
uniform float uWaveAmplitude;

vec2 sineWave(vec2 pt)
{
	float t = uTime * uSpeed;
	if (effectType == EFFECT_TYPE_DREAMY)
	{
		pt.x += sin(pt.y * uFrequency + t) * uWaveAmplitude;
	}
	else if (effectType == EFFECT_TYPE_WAVY)
	{
		pt.y += sin(pt.x * uFrequency + t) * uWaveAmplitude;
	}
	else if (effectType == EFFECT_TYPE_HEAT_WAVE_HORIZONTAL)
	{
		pt.x += sin(pt.x * uFrequency + t) * uWaveAmplitude;
	}
	else if (effectType == EFFECT_TYPE_HEAT_WAVE_VERTICAL)
	{
		pt.y += sin(pt.y * uFrequency + t) * uWaveAmplitude;
	}
	else if (effectType == EFFECT_TYPE_FLAG)
	{
		float dy = sin(pt.y * uFrequency + 10.0 * pt.x + t) * uWaveAmplitude;
		float dx = sin(pt.x * uFrequency + 5.0 * pt.y + t) * uWaveAmplitude;
		pt.x += dx;
		pt.y += dy;
	}
	return pt;
}

void main(void)
{
	gl_FragColor = texture2D(bitmap, sineWave(openfl_TextureCoordv));
}
)";

// A value a script or a tween wrote that is not a finite number would put
// every coordinate at NaN: the uniform takes 0 instead.
float wiggleUsable(double value) { return std::isfinite(value) ? static_cast<float>(value) : 0.0f; }

}  // namespace

const std::string& WiggleShader::fragmentSource() {
  // One text serves every use: the body already calls texture2D, so there is no engine texel read
  // to turn into a plain one.
  static const std::string s = FlxGraphicsShader::fragmentHeader() + kWiggleBody;
  return s;
}

WiggleShader::WiggleShader() : FlxGraphicsShader("", fragmentSource()) { init(); }

WiggleShader::~WiggleShader() = default;

// Only the time gets a value here; type, speed, frequency and amplitude reach the shader when
// their setters run.
WiggleEffect::WiggleEffect() : shader(make<WiggleShader>()) {
  if (platform::ShaderParameter* time = shader->parameter("uTime")) time->setFloat(0);
}

WiggleEffect::~WiggleEffect() = default;

// Replaces the whole list with one number, whatever length a script left there, and does nothing
// if the uniform is missing. A NaN or infinite value becomes 0 in the uniform, while the setter's
// field and return value keep what was passed.
void WiggleEffect::setUniform(const char* name, double value) {
  if (platform::ShaderParameter* p = shader->parameter(name)) p->value.assign(1, wiggleUsable(value));
}

std::optional<WiggleEffectType> WiggleEffect::set_effectType(std::optional<WiggleEffectType> value) {
  effectType_ = value;
  // The enum's number is compared with the EFFECT_TYPE constants in the shader, so the two must
  // agree: FLAG has to arrive as 4. No value sends -1, which matches no branch and leaves the
  // coordinate alone.
  setUniform("effectType", value ? static_cast<int32_t>(*value) : -1);
  return value;
}

double WiggleEffect::set_waveSpeed(double value) {
  waveSpeed_ = value;
  setUniform("uSpeed", value);
  return value;
}

double WiggleEffect::set_waveFrequency(double value) {
  waveFrequency_ = value;
  setUniform("uFrequency", value);
  return value;
}

double WiggleEffect::set_waveAmplitude(double value) {
  waveAmplitude_ = value;
  setUniform("uWaveAmplitude", value);
  return value;
}

void WiggleEffect::update(double elapsed) {
  platform::ShaderParameter* time = shader->parameter("uTime");
  // A non-finite step is dropped here; once added to the time it would make wiggleUsable() restart
  // the wave at 0.
  if (!time || !std::isfinite(elapsed)) return;
  // A script can write an empty list to uTime, so element 0 has to exist before it is read.
  if (time->value.empty()) time->value.assign(1, 0.0f);
  // The running total is kept in the uniform itself, so a script's write to uTime is where the
  // next step continues. From 0, two steps of 0.5 give 1, and at speed 2 a phase of 2. A sum that
  // is not finite starts again at 0.
  time->value[0] = wiggleUsable(time->value[0] + elapsed);
}

// Sets the time instead of adding to it; a non-finite value leaves the old time standing, unlike
// the other setters, which send 0.
void WiggleEffect::setValue(double value) {
  platform::ShaderParameter* time = shader->parameter("uTime");
  if (!time || !std::isfinite(value)) return;
  if (time->value.empty()) time->value.assign(1, 0.0f);
  time->value[0] = static_cast<float>(value);
}

BT_REFLECT_ENUM(WiggleEffectType, "WiggleEffectType") {
  // The names follow the order of the shader's type constants, 0 to 4.
  e.values({"DREAMY", "WAVY", "HEAT_WAVE_HORIZONTAL", "HEAT_WAVE_VERTICAL", "FLAG"});
}

BT_REFLECT(WiggleShader, "WiggleShader") {
  c.scriptable();
  c.ctor<>();
  for (const char* name : {"uTime", "effectType", "uSpeed", "uFrequency", "uWaveAmplitude"})
    shader_uniforms::bind<WiggleShader>(c, name);
}

BT_REFLECT(WiggleEffect, "WiggleEffect") {
  c.scriptable();
  c.ctor<>();
  c.field("shader", &WiggleEffect::shader).readOnly();
  // The last argument is the field behind the property; a store made straight to it bypasses the
  // setter and leaves the uniform as it was.
  c.property("effectType", &WiggleEffect::get_effectType, &WiggleEffect::set_effectType, &WiggleEffect::effectType_);
  c.property("waveSpeed", &WiggleEffect::get_waveSpeed, &WiggleEffect::set_waveSpeed, &WiggleEffect::waveSpeed_);
  c.property("waveFrequency", &WiggleEffect::get_waveFrequency, &WiggleEffect::set_waveFrequency,
             &WiggleEffect::waveFrequency_);
  c.property("waveAmplitude", &WiggleEffect::get_waveAmplitude, &WiggleEffect::set_waveAmplitude,
             &WiggleEffect::waveAmplitude_);
  c.method("update", &WiggleEffect::update);
  c.method("setValue", &WiggleEffect::setValue);
  c.method("set_effectType", &WiggleEffect::set_effectType);
  c.method("set_waveSpeed", &WiggleEffect::set_waveSpeed);
  c.method("set_waveFrequency", &WiggleEffect::set_waveFrequency);
  c.method("set_waveAmplitude", &WiggleEffect::set_waveAmplitude);
}
