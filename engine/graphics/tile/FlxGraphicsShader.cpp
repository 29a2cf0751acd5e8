#include "engine/graphics/tile/FlxGraphicsShader.h"

#include <algorithm>

#include "runtime/Reflect.h"

namespace {

// What the engine adds to the platform's default program: per-vertex alpha
// and colour transform, and the texel function every game shader samples
// through.
const char* const kVertexDeclarations = R"(
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;
)";

const char* const kVertexMainEnd = R"(
	openfl_Alphav = openfl_Alpha * alpha;
	if (hasColorTransform)
	{
		openfl_ColorOffsetv = colorOffset / 255.0;
		openfl_ColorMultiplierv = colorMultiplier;
	}
}
)";

const char* const kFragmentHeaderEnd = R"(
uniform bool hasTransform;
uniform bool hasColorTransform;

vec4 engine_texture2D(sampler2D bitmap, vec2 coord)
{
	vec4 color = texture2D(bitmap, coord);
	if (!hasTransform)
	{
		return color;
	}

	if (color.a == 0.0)
	{
		return vec4(0.0, 0.0, 0.0, 0.0);
	}

	if (!hasColorTransform)
	{
		return color * openfl_Alphav;
	}

	color = vec4(color.rgb / color.a, color.a);

	mat4 colorMultiplier = mat4(0.0);
	colorMultiplier[0][0] = openfl_ColorMultiplierv.x;
	colorMultiplier[1][1] = openfl_ColorMultiplierv.y;
	colorMultiplier[2][2] = openfl_ColorMultiplierv.z;
	colorMultiplier[3][3] = openfl_ColorMultiplierv.w;

	color = clamp(openfl_ColorOffsetv + (color * colorMultiplier), 0.0, 1.0);

	if (color.a > 0.0)
	{
		return vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
	}
	return vec4(0.0, 0.0, 0.0, 0.0);
}
)";

const char* const kFragmentMain = R"(
void main(void)
{
	gl_FragColor = engine_texture2D(bitmap, openfl_TextureCoordv);
}
)";

}  // namespace

BT_REFLECT(FlxGraphicsShader, "engine.graphics.tile.FlxGraphicsShader") {
  c.scriptable();
  c.ctor<>();
}

const std::string& FlxGraphicsShader::defaultVertexSource() {
  using platform::GraphicsShader;
  static const std::string s = GraphicsShader::vertexDeclarations() + kVertexDeclarations +
                               "\nvoid main(void)\n{\n" + GraphicsShader::vertexMainBody() + kVertexMainEnd;
  return s;
}

const std::string& FlxGraphicsShader::fragmentHeader() {
  static const std::string s = platform::GraphicsShader::fragmentDeclarations() + kFragmentHeaderEnd;
  return s;
}

const std::string& FlxGraphicsShader::defaultFragmentSource() {
  static const std::string s = fragmentHeader() + kFragmentMain;
  return s;
}

FlxGraphicsShader::FlxGraphicsShader(std::string vertexSource, std::string fragmentSource)
    : platform::GraphicsShader(vertexSource.empty() ? defaultVertexSource() : std::move(vertexSource),
                               fragmentSource.empty() ? defaultFragmentSource() : std::move(fragmentSource)) {
  // The default program's output: the texel times the vertex's alpha while
  // `hasTransform` is on, exactly so without a colour transform (with one,
  // the clamped transform keeps the alpha at most that).
  if (glVertexSource() == defaultVertexSource() && glFragmentSource() == defaultFragmentSource())
    setAlphaRule({.input = "bitmap", .factor = "alpha", .whenOn = "hasTransform", .exactWhenOff = "hasColorTransform"});
}

void FlxGraphicsShader::refreshHandles() {
  if (handlesVersion_ == sourceVersion()) return;
  handlesVersion_ = sourceVersion();
  alpha_ = parameter("alpha");
  colorMultiplier_ = parameter("colorMultiplier");
  colorOffset_ = parameter("colorOffset");
  hasColorTransform_ = parameter("hasColorTransform");
  hasTransform_ = parameter("hasTransform");
  bitmap_ = input("bitmap");
}

void FlxGraphicsShader::addQuadRoom() {
  ++quadRoom_;
  refreshHandles();
  // Per vertex, four a quad; the flags one number each. Grown by doubling,
  // so that the sprites of a long hold, added one by one, cost few moves.
  auto room = [](platform::ShaderParameter* p, size_t numbers) {
    if (p && p->value.capacity() < numbers) p->value.reserve(std::max(numbers, 2 * p->value.capacity()));
  };
  room(alpha_, 4 * quadRoom_);
  room(hasTransform_, 1);
  room(hasColorTransform_, 1);
}

platform::ShaderParameter* FlxGraphicsShader::alpha() {
  refreshHandles();
  return alpha_;
}
platform::ShaderParameter* FlxGraphicsShader::colorMultiplier() {
  refreshHandles();
  return colorMultiplier_;
}
platform::ShaderParameter* FlxGraphicsShader::colorOffset() {
  refreshHandles();
  return colorOffset_;
}
platform::ShaderParameter* FlxGraphicsShader::hasColorTransform() {
  refreshHandles();
  return hasColorTransform_;
}
platform::ShaderParameter* FlxGraphicsShader::hasTransform() {
  refreshHandles();
  return hasTransform_;
}
platform::ShaderInput* FlxGraphicsShader::bitmapInput() {
  refreshHandles();
  return bitmap_;
}
