#include "source/shaders/VCRShader.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/ShaderParameter.h"
#include "runtime/Reflect.h"
#include "source/shaders/ScreenFilterSource.h"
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

// The filter is linear in the taps' colours: the YIQ matrix and the
// carrier's 2cos² and 2sin² (1 ± cos 2(p + t), p the pixel's phase, t the
// tap's turn) come out of the sum. The turn of tap k is (k − 32.5) π/3, so
// cos 2t and sin 2t repeat every three taps: each tap adds its colour to a
// luma sum and to one of three chroma sums (k mod 3), and the conversion to
// YIQ and the carrier come once after the taps, with no branch among them.
const char* const kHead = R"(
uniform int uFrame;
uniform float uInterlace;

#define PI 3.14159265
#define CHROMA_MOD_FREQ (PI / 3.0)
#define CRT_GAMMA 2.5
#define DISPLAY_GAMMA 2.0

const vec3 Y_OF_RGB = vec3(0.2989, 0.5870, 0.1140);
const vec3 I_OF_RGB = vec3(0.5959, -0.2744, -0.3216);
const vec3 Q_OF_RGB = vec3(0.2115, -0.5229, 0.3114);

vec3 yiq2rgb(vec3 c)
{
	return vec3(c.x + 0.956 * c.y + 0.6210 * c.z,
		c.x - 0.2720 * c.y - 0.6474 * c.z,
		c.x - 1.1060 * c.y + 1.7046 * c.z);
}

void main(void)
{
	vec2 c = openfl_TextureCoordv;
	float px = 1.0 / openfl_TextureSize.x;
	vec3 luma = vec3(0.0);
	vec3 chroma0 = vec3(0.0);
	vec3 chroma1 = vec3(0.0);
	vec3 chroma2 = vec3(0.0);
	vec3 tap;
)";

const char* const kTail = R"(	vec3 rgb = yiq2rgb(yiq);
	// Negative lobes can leave a channel below 0 at sharp edges; pow needs 0 or more.
	rgb = pow(max(rgb, vec3(0.0)), vec3(CRT_GAMMA / DISPLAY_GAMMA));
	gl_FragColor = vec4(rgb, engine_texture2D(bitmap, c).a);
}
)";

std::string body(bool carrier) {
  std::string s = kHead;
  char line[240];
  for (int k = 0; k < 33; ++k) {
    // Tap k sits at k − 32.5 pixels; taps 0..31 count twice.
    const double weight = k < 32 ? 2.0 : 1.0;
    const double offset = k - 32 - 0.5;
    std::snprintf(line, sizeof line,
                  "\ttap = engine_texture2D(bitmap, vec2(c.x + %.1f * px, c.y)).rgb;\n"
                  "\tluma += %.9g * tap;\n\tchroma%d += %.9g * tap;\n",
                  offset, weight * kLuma[k], k % 3, weight * kChroma[k]);
    s += line;
  }
  if (!carrier) {
    // uInterlace ≠ 1: the modulation is multiplied by 0, and adding that 0
    // changes no value; the sums go straight to YIQ.
    s += R"(	vec3 chroma = chroma0 + chroma1 + chroma2;
	vec3 yiq = vec3(dot(Y_OF_RGB, luma), dot(I_OF_RGB, chroma), dot(Q_OF_RGB, chroma));
)";
    s += kTail;
    return s;
  }
  // cos 2t and sin 2t of the taps of each residue.
  double cos2t[3], sin2t[3];
  for (int r = 0; r < 3; ++r) {
    const double turn = (r - 32.5) * std::numbers::pi / 3.0;
    cos2t[r] = std::cos(2 * turn);
    sin2t[r] = std::sin(2 * turn);
  }
  std::snprintf(line, sizeof line,
                "\tvec3 chroma = chroma0 + chroma1 + chroma2;\n"
                "\tvec3 chromaCos = %.9f * chroma0 + %.9f * chroma1 + %.9f * chroma2;\n",
                cos2t[0], cos2t[1], cos2t[2]);
  s += line;
  std::snprintf(line, sizeof line, "\tvec3 chromaSin = %.9f * chroma0 + %.9f * chroma1 + %.9f * chroma2;\n", sin2t[0],
                sin2t[1], sin2t[2]);
  s += line;
  // The carrier's phase at this pixel; 2cos²(p + t) = 1 + cos 2p cos 2t − sin 2p sin 2t, 2sin² = 2 − 2cos².
  s += R"(	vec2 pix = c * openfl_TextureSize;
	float phase = 0.6667 * PI * (mod(pix.y, 3.0) + float(uFrame)) + pix.x * CHROMA_MOD_FREQ;
	float on = uInterlace == 1.0 ? 1.0 : 0.0;
	vec3 swing = on * (cos(2.0 * phase) * chromaCos - sin(2.0 * phase) * chromaSin);
	vec3 yiq = vec3(dot(Y_OF_RGB, luma), dot(I_OF_RGB, chroma + swing), dot(Q_OF_RGB, chroma - swing));
)";
  s += kTail;
  return s;
}

}  // namespace

const std::string& VCRShader::fragmentSource(bool screenFilter, bool carrier) {
  static const std::string anywhere = FlxGraphicsShader::fragmentHeader() + body(true);
  static const std::string filter = screen_filter::readingTexelsStraight(anywhere);
  static const std::string plainAnywhere = FlxGraphicsShader::fragmentHeader() + body(false);
  static const std::string plainFilter = screen_filter::readingTexelsStraight(plainAnywhere);
  if (!carrier) return screenFilter ? plainFilter : plainAnywhere;
  return screenFilter ? filter : anywhere;
}

platform::Shader* VCRShader::drawnAs() {
  // Sources a script set are drawn as they are.
  if (glSourcesChanged() || sourceVersion() != ownSourceVersion_) return this;
  // An unset uniform uploads as 0.
  const platform::ShaderParameter* interlace = parameter("uInterlace");
  if (!interlace || (!interlace->value.empty() && interlace->value[0] == 1)) return this;
  if (!plain_) {
    plain_ = make<FlxGraphicsShader>("", fragmentSource(screenFilter_, false));
    plain_->init();
    plain_->setKeepsTransparentEmpty(true);
    plain_->setReach(reach());
  }
  // The picture's sampling as this shader's.
  const platform::ShaderInput* from = input("bitmap");
  platform::ShaderInput* to = plain_->input("bitmap");
  if (from && to) {
    to->filter = from->filter;
    to->wrap = from->wrap;
  }
  return plain_.get();
}

std::span<const double, 33> VCRShader::lumaTaps() { return kLuma; }
std::span<const double, 33> VCRShader::chromaTaps() { return kChroma; }

VCRShader::VCRShader() : VCRShader(false) {}

VCRShader::VCRShader(bool screenFilter)
    : FlxGraphicsShader("", fragmentSource(screenFilter)), screenFilter_(screenFilter) {
  init();
  // Every tap reads the picture, and the alpha is the centre texel's: a
  // transparent picture gives transparent black.
  setKeepsTransparentEmpty(true);
  // Its taps lie up to 32.5 pixels to the left, which a nearest read may
  // take from the 33rd texel.
  setReach({.left = 33});
  ownSourceVersion_ = sourceVersion();
}

VCRShader::~VCRShader() = default;

BT_REFLECT(VCRShader, "VCRShader") {
  c.scriptable();
  c.ctor<>();
  for (const char* name : {"uFrame", "uInterlace"}) shader_uniforms::bind<VCRShader>(c, name);
}
