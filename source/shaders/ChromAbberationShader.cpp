/*
 * Warps the picture, pulls red and blue apart sideways and scales the result, and can report when
 * none of that would change a pixel. The constructor parses one of two cached texts, gives the
 * uniforms neutral values and notes the source version. Later writes by name move the uniforms
 * away from that state, and leavesPictureAsIs() compares against it.
 */
#include "source/shaders/ChromAbberationShader.h"

#include "platform/ShaderParameter.h"
#include "runtime/Reflect.h"
#include "source/shaders/ScreenFilterSource.h"
#include "source/shaders/ShaderUniforms.h"

namespace {

// Both curves set p.x first and then bend p.y by the new p.x, so swapping the two lines changes
// the shape. With scary 0.5 and xAmount 1, curve() takes the corner (1, 1) to x = 1 / 1.25 = 0.8,
// then y = 1 / (1 + 0.4²), about 0.86.
const char* const kBody = R"(
uniform float scary;
uniform float xAmount;
uniform float yAmount;
uniform float chromAmount;
uniform float exposureMult;
uniform bool isInvertedCurve;

vec2 curve(vec2 p)
{
	p.x = p.x / (xAmount + (abs(p.y) * scary) * (abs(p.y) * scary));
	p.y = p.y / (1.0 + (abs(p.x) * scary) * (abs(p.x) * scary));
	return p;
}

vec2 invertCurve(vec2 p)
{
	p.x = p.x * (xAmount + (abs(p.y) * scary) * (abs(p.y) * scary));
	p.y = p.y * (1.0 + (abs(p.x) * scary) * (abs(p.x) * scary));
	return p;
}

void main(void)
{
	vec2 p = (openfl_TextureCoordv - 0.5) * 2.0;
	p = isInvertedCurve ? invertCurve(p) : curve(p);
	vec2 uv = p / 2.0 + 0.5;
	vec4 centre = engine_texture2D(bitmap, uv);
	float shift = 0.01 * chromAmount;
	vec4 colour = vec4(engine_texture2D(bitmap, vec2(uv.x + shift, uv.y)).r, centre.g,
		engine_texture2D(bitmap, vec2(uv.x - shift, uv.y)).b, centre.a);
	gl_FragColor = colour * pow(2.0, exposureMult);
}
)";

}  // namespace

const std::string& ChromAbberationShader::fragmentSource(bool screenFilter) {
  static const std::string anywhere = FlxGraphicsShader::fragmentHeader() + kBody;
  static const std::string filter = screen_filter::readingTexelsStraight(anywhere);
  return screenFilter ? filter : anywhere;
}

ChromAbberationShader::ChromAbberationShader() : ChromAbberationShader(false) {}

ChromAbberationShader::ChromAbberationShader(bool screenFilter)
    : FlxGraphicsShader("", fragmentSource(screenFilter)) {
  init();
  // Its three samples read the picture and the output scales them: a
  // transparent picture gives transparent black.
  setKeepsTransparentEmpty(true);
  for (const char* zero : {"scary", "chromAmount", "exposureMult"})
    if (platform::ShaderParameter* p = parameter(zero)) p->setFloat(0);
  // curve() divides by xAmount, which is the whole divisor while scary is 0, so its neutral value
  // is 1 and not 0.
  for (const char* one : {"xAmount", "yAmount"})
    if (platform::ShaderParameter* p = parameter(one)) p->setFloat(1);
  if (platform::ShaderParameter* p = parameter("isInvertedCurve")) p->setBool(false);
  ownSourceVersion_ = sourceVersion();
}

bool ChromAbberationShader::leavesPictureAsIs() const {
  // Its own sources: none set since the constructor parsed them (asked of
  // every camera each frame, so no text is compared).
  if (glSourcesChanged() || sourceVersion() != ownSourceVersion_) return false;
  // The match is exact and wants a single number: a missing uniform, an empty list or a longer one
  // makes the answer false. isInvertedCurve is not asked, because with scary 0 and xAmount 1 both
  // curves return p unchanged.
  auto is = [this](const char* name, float want) {
    platform::ShaderParameter* p = parameter(name);
    return p && p->value.size() == 1 && p->value[0] == want;
  };
  // p.x / (xAmount + (|p.y| scary)²), p.y / (1 + (|p.x| scary)²), red and
  // blue read 0.01 chromAmount apart, times 2^exposureMult.
  return is("scary", 0) && is("xAmount", 1) && is("chromAmount", 0) && is("exposureMult", 0);
}

ChromAbberationShader::~ChromAbberationShader() = default;

BT_REFLECT(ChromAbberationShader, "ChromAbberationShader") {
  c.scriptable();
  c.ctor<>();
  for (const char* name : {"scary", "xAmount", "yAmount", "chromAmount", "exposureMult", "isInvertedCurve"})
    shader_uniforms::bind<ChromAbberationShader>(c, name);
}
