#include "source/shaders/VCRShader.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/ShaderParameter.h"
#include "runtime/Reflect.h"
#include "source/shaders/ShaderUniforms.h"

namespace {

// The two low-pass kernels, tap k at k − 32.5 pixels (only the fragment's
// left); taps 0..31 count twice, tap 32 once, so each sums to about 1.
constexpr double kLuma[33] = {
    -0.000174844, -0.000205844, -0.000149453, -0.000051693, 0.000000000,  -0.000066171, -0.000245058,
    -0.000432928, -0.000472644, -0.000252236, 0.000198929,  0.000687058,  0.000944112,  0.000803467,
    0.000363199,  0.000013422,  0.000253402,  0.001339461,  0.002932972,  0.003983485,  0.003026683,
    -0.001102056, -0.008373026, -0.016897700, -0.022914480, -0.021642347, -0.008863273, 0.017271957,
    0.054921920,  0.098342579,  0.139044281,  0.168055832,  0.178571429};
constexpr double kChroma[33] = {
    0.001384762, 0.001678312, 0.002021715, 0.002420562, 0.002880460, 0.003406879, 0.004004985,
    0.004679445, 0.005434218, 0.006272332, 0.007195654, 0.008204665, 0.009298238, 0.010473450,
    0.011725413, 0.013047155, 0.014429548, 0.015861306, 0.017329037, 0.018817382, 0.020309220,
    0.021785952, 0.023227857, 0.024614500, 0.025925203, 0.027139546, 0.028237893, 0.029201910,
    0.030015081, 0.030663170, 0.031134640, 0.031420995, 0.031517031};

const char* const kHead = R"(
uniform int uFrame;
uniform float uInterlace;

#define PI 3.14159265
#define CHROMA_MOD_FREQ (PI / 3.0)
#define CRT_GAMMA 2.5
#define DISPLAY_GAMMA 2.0

vec3 rgb2yiq(vec3 c)
{
	return vec3(0.2989 * c.r + 0.5870 * c.g + 0.1140 * c.b,
		0.5959 * c.r - 0.2744 * c.g - 0.3216 * c.b,
		0.2115 * c.r - 0.5229 * c.g + 0.3114 * c.b);
}

vec3 yiq2rgb(vec3 c)
{
	return vec3(c.x + 0.956 * c.y + 0.6210 * c.z,
		c.x - 0.2720 * c.y - 0.6474 * c.z,
		c.x - 1.1060 * c.y + 1.7046 * c.z);
}

// One tap of the signal: the picture at `v` in YIQ, its chroma modulated
// by the carrier's phase there (`carrier`: its cosine and sine).
vec4 pass1(vec2 v, vec2 carrier)
{
	vec4 texel = engine_texture2D(bitmap, v);
	vec3 yiq = rgb2yiq(texel.rgb);
	if (uInterlace == 1.0)
	{
		yiq.y *= 2.0 * carrier.x * carrier.x;
		yiq.z *= 2.0 * carrier.y * carrier.y;
	}
	return vec4(yiq, texel.a);
}

void main(void)
{
	vec2 c = openfl_TextureCoordv;
	float px = 1.0 / openfl_TextureSize.x;
	vec4 signal = vec4(0.0);
	// The carrier's phase at this pixel; a tap n pixels along is n steps of
	// the carrier further on, so each tap turns this phase by a constant
	// instead of taking a cosine and a sine of its own.
	vec2 pix = c * openfl_TextureSize;
	float phase = 0.6667 * PI * (mod(pix.y, 3.0) + float(uFrame)) + pix.x * CHROMA_MOD_FREQ;
	vec2 base = vec2(cos(phase), sin(phase));
	vec2 carrier;
)";

const char* const kTail = R"(
	vec3 rgb = yiq2rgb(signal.xyz);
	// Negative lobes can leave a channel below 0 at sharp edges; pow needs 0 or more.
	rgb = pow(max(rgb, vec3(0.0)), vec3(CRT_GAMMA / DISPLAY_GAMMA));
	gl_FragColor = vec4(rgb, engine_texture2D(bitmap, c).a);
}
)";

std::string body() {
  std::string s = kHead;
  char line[200];
  for (int k = 0; k < 33; ++k) {
    const double weight = k < 32 ? 2.0 : 1.0;
    const double offset = k - 32 - 0.5;
    // The carrier turned by the tap's offset: cos(p + t), sin(p + t).
    const double turn = offset * std::numbers::pi / 3.0;
    std::snprintf(line, sizeof line, "\tcarrier = vec2(base.x * %.9f - base.y * %.9f, base.y * %.9f + base.x * %.9f);\n",
                  std::cos(turn), std::sin(turn), std::cos(turn), std::sin(turn));
    s += line;
    std::snprintf(line, sizeof line,
                  "\tsignal += %.1f * pass1(vec2(c.x + %.1f * px, c.y), carrier) * vec4(%.9f, %.9f, %.9f, 1.0);\n",
                  weight, offset, kLuma[k], kChroma[k], kChroma[k]);
    s += line;
  }
  return s + kTail;
}

}  // namespace

const std::string& VCRShader::fragmentSource() {
  static const std::string s = FlxGraphicsShader::fragmentHeader() + body();
  return s;
}

VCRShader::VCRShader() : FlxGraphicsShader("", fragmentSource()) {
  init();
  // Every tap reads the picture, and the alpha is the centre texel's: a
  // transparent picture gives transparent black.
  setKeepsTransparentEmpty(true);
}

VCRShader::~VCRShader() = default;

BT_REFLECT(VCRShader, "VCRShader") {
  c.scriptable();
  c.ctor<>();
  for (const char* name : {"uFrame", "uInterlace"}) shader_uniforms::bind<VCRShader>(c, name);
}
