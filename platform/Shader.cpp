/*
 * Finds the attributes and uniforms declared in a pair of GLSL texts and keeps an object for each,
 * without touching the GPU. Constructing a `Shader` or setting a source only stores text; `init`
 * does the reading, through a small cache of parsed results, and swaps in the new lists. Until it
 * runs, look-ups by name still answer for the previous sources. `GraphicsShader` supplies default
 * texts and calls `init` itself.
 */
#include "platform/Shader.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "runtime/Trace.h"

namespace platform {

namespace {

// Removes comments so that declarations inside them are not seen.
std::string stripComments(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // The newline that ends the comment is kept, since `parseDeclarations` needs it to see where a
    // preprocessor line stops.
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t end = s.find("*/", i + 2);
      // An unclosed comment swallows the rest of the text.
      i = end == std::string::npos ? s.size() : end + 2;
      out += ' ';
    } else {
      out += s[i++];
    }
  }
  return out;
}

// Splits a statement into words (letters, digits, underscores) and single other characters: `vec2
// a[3]` gives `vec2`, `a`, `[`, `3`, `]`. The views point into the caller's text, which must
// outlive them.
std::vector<std::string_view> tokens(std::string_view stmt) {
  std::vector<std::string_view> t;
  size_t i = 0;
  while (i < stmt.size()) {
    if (std::isspace(static_cast<unsigned char>(stmt[i]))) {
      ++i;
    } else if (std::isalnum(static_cast<unsigned char>(stmt[i])) || stmt[i] == '_') {
      size_t b = i;
      while (i < stmt.size() && (std::isalnum(static_cast<unsigned char>(stmt[i])) || stmt[i] == '_')) ++i;
      t.push_back(stmt.substr(b, i - b));
    } else {
      t.push_back(stmt.substr(i, 1));
      ++i;
    }
  }
  return t;
}

// False for a type name it does not know. For samplers `out` is left untouched, so check `sampler`
// before using the type.
bool typeOf(std::string_view name, ShaderParameterType& out, bool& sampler) {
  static const struct {
    const char* n;
    ShaderParameterType t;
  } kTypes[] = {
      {"bool", ShaderParameterType::BOOL},   {"bvec2", ShaderParameterType::BOOL2},
      {"bvec3", ShaderParameterType::BOOL3}, {"bvec4", ShaderParameterType::BOOL4},
      {"int", ShaderParameterType::INT},     {"ivec2", ShaderParameterType::INT2},
      {"ivec3", ShaderParameterType::INT3},  {"ivec4", ShaderParameterType::INT4},
      {"float", ShaderParameterType::FLOAT}, {"vec2", ShaderParameterType::FLOAT2},
      {"vec3", ShaderParameterType::FLOAT3}, {"vec4", ShaderParameterType::FLOAT4},
      {"mat2", ShaderParameterType::MATRIX2X2}, {"mat3", ShaderParameterType::MATRIX3X3},
      {"mat4", ShaderParameterType::MATRIX4X4},
  };
  sampler = name == "sampler2D" || name == "samplerCube";
  if (sampler) return true;
  for (auto& t : kTypes)
    if (name == t.n) {
      out = t.t;
      return true;
    }
  return false;
}

}  // namespace

Shader::Shader(std::string vertexSource, std::string fragmentSource)
    : vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)) {}

Shader::~Shader() = default;

void Shader::setGlVertexSource(std::string s) {
  vertexSource_ = std::move(s);
  changed_ = true;
  alphaRule_ = AlphaRule();
  keepsTransparentEmpty_ = false;
  // `reach_` keeps its old numbers; this flag is what marks them as unset.
  knowsReach_ = false;
}

void Shader::setGlFragmentSource(std::string s) {
  fragmentSource_ = std::move(s);
  changed_ = true;
  alphaRule_ = AlphaRule();
  keepsTransparentEmpty_ = false;
  knowsReach_ = false;
}

// The pointer is borrowed from the list, and the next `init` may drop the object behind it.
ShaderParameter* Shader::parameter(std::string_view name) const {
  for (auto& p : parameters_)
    if (p->name() == name) return p.get();
  return nullptr;
}

ShaderInput* Shader::input(std::string_view name) const {
  for (auto& i : inputs_)
    if (i->name() == name) return i.get();
  return nullptr;
}

namespace {

// One `attribute` or `uniform` name as declared, in declaration order
// (names the renderer fills, "openfl_...", left out).
struct Declaration {
  std::string name;
  ShaderParameterType type{};
  bool attribute = false;
  bool sampler = false;
  int arrayLength = 1;
};

// A name declared in both stages comes out twice, vertex stage first; `init` merges the two.
std::vector<Declaration> parseDeclarations(const std::string& vertexSource, const std::string& fragmentSource) {
  std::vector<Declaration> out;
  for (const std::string* src : {&vertexSource, &fragmentSource}) {
    std::string text = stripComments(*src);
    size_t start = 0;
    // Declarations are statements ending in ';' at brace depth 0.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      char ch = text[i];
      if (ch == '{') ++depth;
      if (ch == '}') {
        --depth;
        // A function body ends without a ';', so the next statement has to start after its brace.
        start = i + 1;
        continue;
      }
      // Such a line has no ';' of its own, and its words would otherwise run into the declaration
      // after it.
      if (ch == '\n' && depth == 0) {  // a preprocessor line is not a declaration
        size_t f = text.find_first_not_of(" \t\r\n", start);
        if (f != std::string::npos && f < i && text[f] == '#') {
          start = i + 1;
          continue;
        }
      }
      if (ch != ';' || depth != 0) continue;
      std::string_view stmt(text.data() + start, i - start);
      start = i + 1;
      auto t = tokens(stmt);
      // Skips whatever stands before the keyword; a statement without one, such as `precision
      // highp float;`, is passed over.
      size_t k = 0;
      while (k < t.size() && t[k] != "attribute" && t[k] != "uniform") ++k;
      if (k >= t.size()) continue;
      Declaration d;
      d.attribute = t[k] == "attribute";
      ++k;
      while (k < t.size() && (t[k] == "lowp" || t[k] == "mediump" || t[k] == "highp")) ++k;
      if (k >= t.size()) continue;
      if (!typeOf(t[k], d.type, d.sampler)) continue;
      ++k;
      // One or more names, each with an optional array size.
      while (k < t.size()) {
        d.name = std::string(t[k++]);
        // `d` is reused for each name of the statement, so the length is reset: `uniform vec2
        // a[3], b;` gives `a` length 3 and `b` length 1.
        d.arrayLength = 1;
        if (k + 2 < t.size() && t[k] == "[") {
          d.arrayLength = std::atoi(std::string(t[k + 1]).c_str());
          k += 3;
        }
        if (k < t.size() && t[k] == ",") ++k;
        // Tested only after the array size and comma are consumed, so the names that follow are
        // still read.
        if (d.name.rfind("openfl_", 0) == 0) continue;
        out.push_back(d);
      }
    }
  }
  return out;
}

// The declarations of the last few pairs of sources, most recent first:
// every graphic's quad shader has the same two sources, and reading them
// again for each new graphic cost more than the rest of making one.
const std::vector<Declaration>& declarationsOf(const std::string& vertexSource, const std::string& fragmentSource) {
  struct Entry {
    std::string vertex, fragment;
    std::vector<Declaration> declarations;
  };
  static constexpr size_t kKept = 8;
  // Ordered by last use. A later call may move or replace the entries, so the returned reference
  // is good only until then.
  static std::vector<Entry> recent;
  for (size_t i = 0; i < recent.size(); ++i) {
    if (recent[i].vertex != vertexSource || recent[i].fragment != fragmentSource) continue;
    // Moves the hit to the front and shifts those before it back by one: a hit at index 2 turns A,
    // B, C, D into C, A, B, D.
    if (i > 0) std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(i),
                           recent.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return recent.front().declarations;
  }
  // Drops the pair unused for longest, so the list never exceeds `kKept`.
  if (recent.size() == kKept) recent.pop_back();
  recent.insert(recent.begin(), Entry{vertexSource, fragmentSource, parseDeclarations(vertexSource, fragmentSource)});
  return recent.front().declarations;
}

}  // namespace

// Builds new lists beside the old ones, because `input` and `parameter` must still find the
// existing objects to carry over. The members are replaced only at the end.
void Shader::init() {
  std::vector<Ref<ShaderParameter>> params;
  std::vector<Ref<ShaderInput>> inputs;
  for (const Declaration& d : declarationsOf(vertexSource_, fragmentSource_)) {
    const std::string& name = d.name;
    if (d.sampler) {
      if (input(name)) {
        inputs.emplace_back(input(name));
        continue;
      }
      // `input` searches the old list only, so a sampler first met in this run needs its own check
      // by name.
      bool dup = false;
      for (auto& in : inputs) dup |= in->name() == name;
      if (!dup) inputs.push_back(make<ShaderInput>(name, static_cast<int>(inputs.size())));
      continue;
    }
    bool dup = false;
    for (auto& p : params) dup |= p->name() == name;
    if (dup) continue;  // declared in both stages
    ShaderParameter* old = parameter(name);
    // An object, and with it its value, survives only if type, kind and array length all match; a
    // `float` redeclared as `vec2` starts afresh.
    if (old && old->type() == d.type && old->isAttribute() == d.attribute && old->arrayLength() == d.arrayLength) {
      params.emplace_back(old);
    } else {
      params.push_back(make<ShaderParameter>(name, d.type, d.attribute, d.arrayLength));
    }
  }
  // Keep declaration order of samplers for texture units.
  std::vector<Ref<ShaderInput>> ordered;
  for (auto& in : inputs) {
    // A carried-over sampler declared in both stages was added twice above; the second handle is
    // dropped here.
    bool dup = false;
    for (auto& o : ordered) dup |= o == in;
    if (!dup) ordered.push_back(in);
  }
  parameters_ = std::move(params);
  inputs_ = std::move(ordered);
  changed_ = false;
  ++sourceVersion_;
  // Counts as compiled until the renderer reports otherwise through `setCompileResult`.
  compiled_ = true;
  compileLog_.clear();
}

// ---- GraphicsShader

namespace {
// The declarations of the renderer's inputs, the start of the vertex `main`
// that passes them on, and the fragment stage's matching declarations:
// every source built on the default program (the engine's quad shader)
// starts from these same texts.
const char* const kVertexDeclarations = R"(attribute float openfl_Alpha;
attribute vec4 openfl_ColorMultiplier;
attribute vec4 openfl_ColorOffset;
attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;

varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;

uniform mat4 openfl_Matrix;
uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
)";

// Statements only, to be wrapped in a `main` after the declarations above. Colour offsets arrive
// on a 0 to 255 scale, so 51 becomes 0.2. The two colour varyings are written only under
// `openfl_HasColorTransform`, so a fragment stage must test it before reading them.
const char* const kVertexMainBody = R"(	openfl_Alphav = openfl_Alpha;
	openfl_TextureCoordv = openfl_TextureCoord;

	if (openfl_HasColorTransform)
	{
		openfl_ColorMultiplierv = openfl_ColorMultiplier;
		openfl_ColorOffsetv = openfl_ColorOffset / 255.0;
	}

	gl_Position = openfl_Matrix * openfl_Position;
)";

// The varyings must match the vertex stage in name and type or the program does not link. `bitmap`
// lacks the `openfl_` prefix, which is why `init` makes an input for it.
const char* const kFragmentDeclarations = R"(varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;

uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
uniform sampler2D bitmap;
)";

// Texels are premultiplied, so the colour transform divides by alpha first and multiplies back
// afterwards; the test for zero alpha keeps that division defined. Texel (0.25, 0, 0, 0.5) with
// red doubled goes to (0.5, 0, 0, 0.5), then (1, 0, 0, 0.5), and is written as (0.5, 0, 0, 0.5) at
// full object alpha.
const char* const kDefaultFragmentMain = R"(
void main(void)
{
	vec4 color = texture2D(bitmap, openfl_TextureCoordv);
	if (color.a == 0.0)
	{
		gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
	}
	else if (openfl_HasColorTransform)
	{
		color = vec4(color.rgb / color.a, color.a);
		color = clamp(openfl_ColorOffsetv + color * openfl_ColorMultiplierv, 0.0, 1.0);
		if (color.a > 0.0)
		{
			gl_FragColor = vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
		}
		else
		{
			gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
		}
	}
	else
	{
		gl_FragColor = color * openfl_Alphav;
	}
}
)";
}  // namespace

const std::string& GraphicsShader::vertexDeclarations() {
  static const std::string s = kVertexDeclarations;
  return s;
}
const std::string& GraphicsShader::vertexMainBody() {
  static const std::string s = kVertexMainBody;
  return s;
}
const std::string& GraphicsShader::fragmentDeclarations() {
  static const std::string s = kFragmentDeclarations;
  return s;
}
const std::string& GraphicsShader::defaultVertexSource() {
  static const std::string s = vertexDeclarations() + "\nvoid main(void)\n{\n" + vertexMainBody() + "}\n";
  return s;
}
const std::string& GraphicsShader::defaultFragmentSource() {
  static const std::string s = fragmentDeclarations() + kDefaultFragmentMain;
  return s;
}

GraphicsShader::GraphicsShader() : GraphicsShader("", "") {}

// Each source is defaulted on its own, so a custom fragment stage may run behind the default
// vertex stage.
GraphicsShader::GraphicsShader(std::string vertexSource, std::string fragmentSource)
    : Shader(vertexSource.empty() ? defaultVertexSource() : std::move(vertexSource),
             fragmentSource.empty() ? defaultFragmentSource() : std::move(fragmentSource)) {
  // The base constructor does not parse; without this call `bitmap()` would be null on a new
  // shader.
  init();
}

GraphicsShader::~GraphicsShader() = default;

}  // namespace platform
