/*
 * Bends the coordinate first, then adds the ghosts, tone curve, vignette, tint, bars and column
 * darkening in that order, with constants fixed in the text. The centre stays at 0.5, and on the
 * middle row the left bar ends at about 0.129 of the width, where the bent x reaches 0.125. The
 * vignette is held at 0 or more before pow because its product turns negative where one bent
 * coordinate leaves 0..1.
 */
#include "source/shaders/CurveShader.h"

#include "runtime/Reflect.h"
#include "source/shaders/ScreenFilterSource.h"

namespace {

// The base colour is read at the uncurved coordinate; only the ghosts, the
// vignette and the borders follow the curve.
const char* const kCurveBody = R"(
vec2 curve(vec2 uv)
{
	uv = (uv - 0.5) * 2.0;
	uv *= 1.1;
	uv.x *= 1.0 + pow(abs(uv.y) / 5.0, 2.0);
	uv.y *= 1.0 + pow(abs(uv.x) / 4.0, 2.0);
	uv = (uv / 2.0) + 0.5;
	uv = uv * 0.92 + 0.04;
	return uv;
}

void main(void)
{
	vec2 q = openfl_TextureCoordv;
	vec2 uv = curve(q);
	vec4 base = engine_texture2D(bitmap, q);
	vec3 col = base.rgb;

	col.r += 0.02 * engine_texture2D(bitmap, uv + vec2(0.00675, -0.00625)).r;
	col.g += 0.0125 * engine_texture2D(bitmap, uv + vec2(-0.0055, -0.006)).g;
	col.b += 0.02 * engine_texture2D(bitmap, uv + vec2(-0.006, -0.0045)).b;

	col = clamp(col * 0.6 + 0.4 * col * col, 0.0, 1.0);
	float vig = 16.0 * uv.x * uv.y * (1.0 - uv.x) * (1.0 - uv.y);
	col *= vec3(pow(max(vig, 0.0), 0.3));
	col *= vec3(0.95, 1.05, 0.95);
	col *= 2.0 * 1.1;

	if (uv.x < 0.125 || uv.x > 0.875 || uv.y < 0.0 || uv.y > 1.0)
		col = vec3(0.0);

	float column = openfl_TextureCoordv.x * openfl_TextureSize.x;
	col *= 1.0 - 0.65 * clamp((mod(column, 2.0) - 1.0) * 2.0, 0.0, 1.0);

	gl_FragColor = vec4(col, base.a);
}
)";

}  // namespace

const std::string& CurveShader::fragmentSource(bool screenFilter) {
  // Both texts are built on the first call, whichever is asked for, and live on as statics, so the
  // returned reference stays valid. The filter text is derived from this one and has to follow it.
  static const std::string anywhere = FlxGraphicsShader::fragmentHeader() + kCurveBody;
  static const std::string filter = screen_filter::readingTexelsStraight(anywhere);
  return screenFilter ? filter : anywhere;
}

CurveShader::CurveShader() : CurveShader(false) {}

CurveShader::CurveShader(bool screenFilter) : FlxGraphicsShader("", fragmentSource(screenFilter)) { init(); }

CurveShader::~CurveShader() = default;

BT_REFLECT(CurveShader, "CurveShader") { c.scriptable(); c.ctor<>(); }
