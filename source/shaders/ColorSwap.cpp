#include "source/shaders/ColorSwap.h"

#include <algorithm>

#include "platform/ShaderParameter.h"
#include "runtime/Reflect.h"
#include "source/shaders/ShaderUniforms.h"

namespace {

// The colour shift: to hue, saturation and value (hue in turns, branch-free),
// shift, and back. The hue wraps through `fract`, so a shift of a whole turn
// changes nothing. The outline (never switched on by the game itself) paints
// a texel white when it is mostly clear and an opaque texel lies three
// texels away along either axis.
const char* const kColorSwapBody = R"(
uniform vec3 uTime;
uniform bool awesomeOutline;

vec3 rgb2hsv(vec3 c)
{
	vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
	vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
	vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
	float d = q.x - min(q.w, q.y);
	float e = 1.0e-10;
	return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsv2rgb(vec3 c)
{
	vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
	vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
	return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}

void main(void)
{
	vec4 color = engine_texture2D(bitmap, openfl_TextureCoordv);
	vec3 hsv = rgb2hsv(color.rgb);
	hsv.x = hsv.x + uTime.x;
	hsv.y = clamp(hsv.y + uTime.y, 0.0, 1.0);
	hsv.z = hsv.z * (1.0 + uTime.z);
	color = vec4(hsv2rgb(hsv), color.a);

	if (awesomeOutline && color.a <= 0.5)
	{
		vec2 c = openfl_TextureCoordv;
		float w = 3.0 / openfl_TextureSize.x;
		float h = 3.0 / openfl_TextureSize.y;
		if (engine_texture2D(bitmap, vec2(c.x + w, c.y)).a != 0.0
			|| engine_texture2D(bitmap, vec2(c.x - w, c.y)).a != 0.0
			|| engine_texture2D(bitmap, vec2(c.x, c.y + h)).a != 0.0
			|| engine_texture2D(bitmap, vec2(c.x, c.y - h)).a != 0.0)
		{
			color = vec4(1.0, 1.0, 1.0, 1.0);
		}
	}

	gl_FragColor = color;
}
)";

}  // namespace

const std::string& ColorSwapShader::fragmentSource() {
  static const std::string s = FlxGraphicsShader::fragmentHeader() + kColorSwapBody;
  return s;
}

ColorSwapShader::ColorSwapShader() : FlxGraphicsShader("", fragmentSource()) {
  // The uniforms exist from the start, so the colour swap can write them
  // before the first draw.
  init();
}

platform::ShaderParameter* ColorSwapShader::uTime() const { return parameter("uTime"); }
platform::ShaderParameter* ColorSwapShader::awesomeOutline() const { return parameter("awesomeOutline"); }

ColorSwap::ColorSwap() : shader(make<ColorSwapShader>()) {
  if (platform::ShaderParameter* p = shader->uTime()) p->setValues({0.0f, 0.0f, 0.0f});
  if (platform::ShaderParameter* p = shader->awesomeOutline()) p->setBool(false);
}

void ColorSwap::writeElement(size_t index, double value) {
  platform::ShaderParameter* p = shader->uTime();
  if (!p) return;
  if (p->value.size() <= index) p->value.resize(index + 1, 0.0f);
  p->value[index] = static_cast<float>(value);
}

double ColorSwap::set_hue(double value) {
  hue_ = value;
  writeElement(0, value);
  return value;
}

double ColorSwap::set_saturation(double value) {
  saturation_ = value;
  writeElement(1, value);
  return value;
}

double ColorSwap::set_brightness(double value) {
  brightness_ = value;
  writeElement(2, value);
  return value;
}

void ColorSwap::setShift(double hue, double saturation, double brightness) {
  set_hue(hue);
  set_saturation(saturation);
  set_brightness(brightness);
}

BT_REFLECT(ColorSwapShader, "ColorSwapShader") {
  c.scriptable();
  c.ctor<>();
  for (const char* name : {"uTime", "awesomeOutline"}) shader_uniforms::bind<ColorSwapShader>(c, name);
}

BT_REFLECT(ColorSwap, "ColorSwap") {
  c.scriptable();
  c.ctor<>();
  c.field("shader", &ColorSwap::shader).readOnly();
  c.property("hue", &ColorSwap::get_hue, &ColorSwap::set_hue, &ColorSwap::hue_);
  c.property("saturation", &ColorSwap::get_saturation, &ColorSwap::set_saturation, &ColorSwap::saturation_);
  c.property("brightness", &ColorSwap::get_brightness, &ColorSwap::set_brightness, &ColorSwap::brightness_);
  c.method("set_hue", &ColorSwap::set_hue);
  c.method("set_saturation", &ColorSwap::set_saturation);
  c.method("set_brightness", &ColorSwap::set_brightness);
}
