// Shader programs of the GL renderer: the built-in ones (the default
// quad program, the vector fill, the blur and mask passes) and those of
// user shaders, built once per source pair and looked up by the shader's
// cached slot; parameter values go up as uniforms before each use.

#include <cctype>
#include <regex>

#include "platform/render/GLInternal.h"
#include "runtime/Trace.h"

namespace platform {

using namespace glr;

namespace {

// The empty macros make the precision qualifiers vanish, so a declaration such as `varying mediump
// vec2 v` compiles. `#version` has to come before the rest, which is why `prepareSource` drops the
// source's own one.
const char* const kHeader =
    "#version 120\n#define lowp\n#define mediump\n#define highp\n";

// Drops `#version` lines and `precision ...;` statements, which the
// desktop dialect does not take, and puts the header in front.
std::string prepareSource(const std::string& src) {
  std::string out = kHeader;
  out.reserve(src.size() + 80);
  size_t i = 0;
  while (i < src.size()) {
    size_t lineEnd = src.find('\n', i);
    if (lineEnd == std::string::npos) lineEnd = src.size();
    std::string_view line(src.data() + i, lineEnd - i);
    size_t f = line.find_first_not_of(" \t\r");
    if (f != std::string_view::npos && line.substr(f).rfind("#version", 0) == 0) {
      // The blank line stands in for the dropped one, so a line number in a driver's log is the
      // source's plus the four header lines.
      out += "\n";
    } else {
      std::string l(line);
      // Works on one line at a time and takes whole words only: `precision mediump float;` is cut
      // through its semicolon, while `my_precision`, or a statement whose semicolon is on a later
      // line, stays. After a cut the search resumes at the same position, because the text has
      // moved up; otherwise it steps over the nine letters.
      for (size_t p = l.find("precision"); p != std::string::npos; p = l.find("precision", p)) {
        bool wordStart = p == 0 || !(std::isalnum(static_cast<unsigned char>(l[p - 1])) || l[p - 1] == '_');
        size_t semi = l.find(';', p);
        if (wordStart && semi != std::string::npos &&
            (p + 9 < l.size() && (l[p + 9] == ' ' || l[p + 9] == '\t'))) {
          l.erase(p, semi - p + 1);
        } else {
          p += 9;
        }
      }
      out += l;
      out += "\n";
    }
    i = lineEnd + 1;
  }
  return out;
}

// The vertex stage of every built-in program: the passes leave aColor unfed.
const char* const kVertex = R"(attribute vec2 aPos;
attribute vec2 aLocal;
attribute vec4 aColor;
uniform mat4 uMatrix;
varying vec2 vLocal;
varying vec4 vColor;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPos, 0.0, 1.0);
}
)";

// Modes 1 and 2 map the fill's coordinates to a ramp position: in mode 1, -819.2 gives 0, 0 gives
// 0.5 and 819.2 gives 1. Spread 0 clamps, 2 repeats and other values reflect, so 1.25 becomes
// 0.75. The ramp lookup aims at texel centres, from 0.5/256 to 255.5/256. Mode 3 divides the
// bitmap's colour by its alpha first, since the multipliers and offsets apply to straight colour;
// the result is premultiplied at the end. Other modes keep the vertex colour.
const char* const kFillFragment = R"(varying vec2 vLocal;
varying vec4 vColor;
uniform int uMode;
uniform vec3 uFillX;
uniform vec3 uFillY;
uniform sampler2D uTex;
uniform vec2 uTexSize;
uniform bool uRepeat;
uniform int uSpread;
uniform vec4 uMult;
uniform vec4 uOffset;
uniform float uAlpha;
void main() {
  vec4 c = vColor;
  vec3 l = vec3(vLocal, 1.0);
  float fx = dot(uFillX, l);
  float fy = dot(uFillY, l);
  if (uMode == 1 || uMode == 2) {
    float t = uMode == 1 ? (fx + 819.2) / 1638.4 : length(vec2(fx, fy)) / 819.2;
    if (uSpread == 0) {
      t = clamp(t, 0.0, 1.0);
    } else if (uSpread == 2) {
      t = fract(t);
    } else {
      t = mod(t, 2.0);
      if (t > 1.0) t = 2.0 - t;
    }
    c = texture2D(uTex, vec2((t * 255.0 + 0.5) / 256.0, 0.5));
  } else if (uMode == 3) {
    vec2 uv = vec2(fx, fy) / uTexSize;
    uv = uRepeat ? fract(uv) : clamp(uv, 0.0, 1.0);
    vec4 p = texture2D(uTex, uv);
    c = p.a > 0.0 ? vec4(p.rgb / p.a, p.a) : vec4(0.0);
  }
  c = clamp(c * uMult + uOffset, 0.0, 1.0);
  float a = c.a * uAlpha;
  gl_FragColor = vec4(c.rgb * a, a);
}
)";

// An equal-weight average along `uDir`, centred on the pixel: 5 taps sit at -2 to 2 steps, 4 taps
// at -1.5 to 1.5. `uTaps` must be at least 1, as the sum is divided by it.
const char* const kBlurFragment = R"(varying vec2 vLocal;
uniform sampler2D uTex;
uniform vec2 uDir;
uniform int uTaps;
void main() {
  vec4 sum = vec4(0.0);
  float start = -float(uTaps - 1) * 0.5;
  for (int i = 0; i < uTaps; i++) {
    sum += texture2D(uTex, vLocal + uDir * (start + float(i)));
  }
  gl_FragColor = sum / float(uTaps);
}
)";

// Colour and alpha are both scaled by the mask's alpha, so premultiplied content stays
// premultiplied.
const char* const kMaskFragment = R"(varying vec2 vLocal;
uniform sampler2D uTex;
uniform sampler2D uTex2;
void main() {
  gl_FragColor = texture2D(uTex, vLocal) * texture2D(uTex2, vLocal).a;
}
)";

}  // namespace

void GLRenderer::buildPrograms() {
  impl_->defaultShader = make<GraphicsShader>();
  // Goes through the source cache like a user shader. A failure here is traced by `programFor`
  // itself; the log below holds messages of the three internal programs only.
  impl_->defaultProgram = programFor(impl_->defaultShader.get());
  std::string log;
  impl_->fill = build(kVertex, kFillFragment, log, true);
  impl_->blur = build(kVertex, kBlurFragment, log, true);
  impl_->mask = build(kVertex, kMaskFragment, log, true);
  if (!impl_->defaultProgram || !impl_->fill || !impl_->blur || !impl_->mask)
    BT_TRACE("renderer: a built-in program failed to build: " + log);
}

// Returns 0 on failure with the shader object already deleted. Messages are appended to `log`, so
// one string can collect several builds.
static GLuint compileStage(GLenum kind, const std::string& src, std::string& log) {
  GLuint s = glCreateShader(kind);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetShaderInfoLog(s, sizeof(buf) - 1, nullptr, buf);
    log += buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The returned pointer is borrowed: `programs` owns the entry, and growth of that vector does not
// move it. Success appends exactly one entry at the end, which callers rely on to work out its
// slot; failure returns null and appends nothing.
GLRenderer::Program* GLRenderer::build(const std::string& vs, const std::string& fs, std::string& log,
                                       bool internal) {
  GLuint v = compileStage(GL_VERTEX_SHADER, prepareSource(vs), log);
  // The fragment stage is not compiled once the vertex stage has failed.
  GLuint f = v ? compileStage(GL_FRAGMENT_SHADER, prepareSource(fs), log) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return nullptr;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
  // Must precede the link, which is when the binding takes effect. Keeping the position at
  // attribute 0 matters because compatibility contexts treat that attribute as the vertex itself.
  glBindAttribLocation(id, 0, internal ? "aPos" : "openfl_Position");
  glLinkProgram(id);
  // Both stages are still attached, so GL only marks them here and frees them along with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetProgramInfoLog(id, sizeof(buf) - 1, nullptr, buf);
    log += buf;
    glDeleteProgram(id);
    return nullptr;
  }
  ++live_.programs;
  auto p = std::make_unique<Program>();
  p->id = id;
  // One lookup list serves the fill, blur and mask programs. A name the program lacks yields -1,
  // as `uMode` does for the blur: GL ignores a uniform set at -1, but an attribute location has to
  // be checked before use.
  if (internal) {
    p->aPosition = glGetAttribLocation(id, "aPos");
    p->aLocal = glGetAttribLocation(id, "aLocal");
    p->aColor = glGetAttribLocation(id, "aColor");
    p->uMatrix = glGetUniformLocation(id, "uMatrix");
    p->uMode = glGetUniformLocation(id, "uMode");
    p->uFillX = glGetUniformLocation(id, "uFillX");
    p->uFillY = glGetUniformLocation(id, "uFillY");
    p->uTex = glGetUniformLocation(id, "uTex");
    p->uTex2 = glGetUniformLocation(id, "uTex2");
    p->uTexSize = glGetUniformLocation(id, "uTexSize");
    p->uRepeat = glGetUniformLocation(id, "uRepeat");
    p->uSpread = glGetUniformLocation(id, "uSpread");
    p->uMult = glGetUniformLocation(id, "uMult");
    p->uOffset = glGetUniformLocation(id, "uOffset");
    p->uAlpha = glGetUniformLocation(id, "uAlpha");
    p->uDir = glGetUniformLocation(id, "uDir");
    p->uTaps = glGetUniformLocation(id, "uTaps");
  } else {
    p->aPosition = glGetAttribLocation(id, "openfl_Position");
    p->aTexCoord = glGetAttribLocation(id, "openfl_TextureCoord");
    p->aAlpha = glGetAttribLocation(id, "openfl_Alpha");
    p->aMult = glGetAttribLocation(id, "openfl_ColorMultiplier");
    p->aOffset = glGetAttribLocation(id, "openfl_ColorOffset");
    p->uMatrix = glGetUniformLocation(id, "openfl_Matrix");
    p->uHasCT = glGetUniformLocation(id, "openfl_HasColorTransform");
    p->uTexSize = glGetUniformLocation(id, "openfl_TextureSize");
  }
  impl_->programs.push_back(std::move(p));
  return impl_->programs.back().get();
}

GLRenderer::Program* GLRenderer::programFor(Shader* shader) {
  if (!shader) return impl_->defaultProgram;
  if (shader->glSourcesChanged()) shader->init();
  // A slot is an index into this renderer's `programs`, so it counts only for the same renderer
  // and source version. A negative one remembers a failure and saves compiling again on each use.
  if (shader->programSlotOwner == impl_->id && shader->programSlotVersion == shader->sourceVersion()) {
    if (shader->programSlot < 0) return impl_->defaultProgram;
    return impl_->programs[shader->programSlot].get();
  }
  const glr::ProgramSourcesLess::Views key{shader->glVertexSource(), shader->glFragmentSource()};
  int slot = -1;
  auto it = impl_->programBySource.find(key);
  if (it != impl_->programBySource.end()) {
    slot = it->second;
  } else {
    std::string log;
    Program* p = build(shader->glVertexSource(), shader->glFragmentSource(), log, false);
    if (p) {
      // `build` has just appended the program, so it is the last entry.
      slot = static_cast<int>(impl_->programs.size() - 1);
    } else {
      BT_TRACE("shader failed to compile or link, drawing with the default shader instead: " + log);
      shader->setCompileResult(false, log);
    }
    // Failures are stored too, as -1, so another shader with the same sources is not compiled
    // again. The source text is copied only here; the lookup works on views.
    impl_->programBySource.emplace(glr::ProgramSources{std::string(key.first), std::string(key.second)}, slot);
  }
  shader->programSlot = slot;
  shader->programSlotVersion = shader->sourceVersion();
  shader->programSlotOwner = impl_->id;
  if (slot < 0) {
    // Covers a shader that met a stored failure and has no log of its own.
    if (shader->compiled()) shader->setCompileResult(false, "the same sources failed before");
    return impl_->defaultProgram;
  }
  Program* p = impl_->programs[slot].get();
  // Locations of this shader's parameters (same sources, same order).
  if (p->paramLocs.size() != shader->parameters().size() || p->samplerLocs.size() != shader->inputs().size()) {
    // The lists run parallel to the shader's parameters and inputs, which `uploadParameters`
    // indexes by position. Attributes therefore keep their place among the uniforms.
    p->paramLocs.clear();
    for (auto& prm : shader->parameters()) {
      p->paramLocs.push_back(prm->isAttribute() ? glGetAttribLocation(p->id, prm->name().c_str())
                                                : glGetUniformLocation(p->id, prm->name().c_str()));
    }
    p->samplerLocs.clear();
    for (auto& in : shader->inputs()) p->samplerLocs.push_back(glGetUniformLocation(p->id, in->name().c_str()));
  }
  return p;
}

// Gives a variant of `plain` whose output suits drawing straight onto the target, or null when
// there is none. It is built on first request and its index kept in `fusedSlot`: -2 means not
// tried, -1 none, 0 or more a place in `programs`.
GLRenderer::Program* GLRenderer::fusedProgramFor(Program* plain, Shader* shader) {
  if (!plain || !shader || plain == impl_->defaultProgram) return nullptr;
  if (plain->fusedSlot == -2) {
    // Set before the attempt, so each way out below without a program counts as a lasting no.
    plain->fusedSlot = -1;
    // The shader's own main runs first, under another name.
    std::string fragment = shader->glFragmentSource();
    const std::regex entry(R"(\bvoid\s+main\s*\()");
    std::smatch found;
    // A source that already uses the new name is left alone, as the two would clash.
    if (std::regex_search(fragment, found, entry) && fragment.find("engine_filterMain") == std::string::npos) {
      const size_t at = size_t(found.position(0)), length = size_t(found.length(0));
      const std::string rest = fragment.substr(at + length);
      // With a second `main`, perhaps in another preprocessor branch, renaming the first would not
      // be enough.
      if (!std::regex_search(rest, entry)) {
        // The match ends with the opening bracket, so the replacement puts it back: `void
        // main(void)` becomes `void engine_filterMain(void)`.
        fragment.replace(at, length, "void engine_filterMain(");
        // An alpha below half of one 8-bit step would round to 0 in a stored layer, yet its colour
        // could still be added when blended directly. It is zeroed here: 0.001 goes, 0.004 stays.
        fragment +=
            "\nvoid main(void)\n{\n\tengine_filterMain();\n"
            "\tif (gl_FragColor.a < 0.5 / 255.0) gl_FragColor = vec4(0.0);\n}\n";
        const glr::ProgramSourcesLess::Views key{shader->glVertexSource(), fragment};
        auto it = impl_->programBySource.find(key);
        if (it != impl_->programBySource.end()) {
          plain->fusedSlot = it->second;
        } else {
          std::string log;
          const bool built = build(shader->glVertexSource(), fragment, log, false) != nullptr;
          const int slot = built ? static_cast<int>(impl_->programs.size() - 1) : -1;
          if (!built) BT_TRACE("a filter pass cannot be drawn straight onto its target: " + log);
          impl_->programBySource.emplace(glr::ProgramSources{shader->glVertexSource(), fragment}, slot);
          plain->fusedSlot = slot;
        }
      }
    }
  }
  if (plain->fusedSlot < 0) return nullptr;
  Program* p = impl_->programs[size_t(plain->fusedSlot)].get();
  // The variant is linked separately, so its locations are looked up afresh, not taken from
  // `plain`.
  if (p->paramLocs.size() != shader->parameters().size() || p->samplerLocs.size() != shader->inputs().size()) {
    p->paramLocs.clear();
    for (auto& prm : shader->parameters())
      p->paramLocs.push_back(prm->isAttribute() ? glGetAttribLocation(p->id, prm->name().c_str())
                                                : glGetUniformLocation(p->id, prm->name().c_str()));
    p->samplerLocs.clear();
    for (auto& in : shader->inputs()) p->samplerLocs.push_back(glGetUniformLocation(p->id, in->name().c_str()));
  }
  return p;
}

// Skips the GL call when `p` is already current, which holds only while programs are switched
// through here; `beginPass` forgets the cached one.
void GLRenderer::useProgram(Program* p) {
  if (impl_->current == p) return;
  glUseProgram(p ? p->id : 0);
  impl_->current = p;
}

// `p` must be in use already, as `glUniform*` acts on the current program. Values come from the
// shader, or from the recorded command `snap`, which needs `g`. A user shader that fell back to
// the default program uploads nothing, because its parameters do not match that program's
// locations.
void GLRenderer::uploadParameters(Program* p, Shader* shader, const Graphics* g, const Graphics::Command* snap) {
  if (!shader || (p == impl_->defaultProgram && shader != impl_->defaultShader.get())) return;
  const auto& params = shader->parameters();
  for (size_t i = 0; i < params.size() && i < p->paramLocs.size(); ++i) {
    const ShaderParameter& prm = *params[i];
    GLint loc = p->paramLocs[i];
    if (prm.isAttribute() || loc < 0) continue;
    const float* vals = prm.value.data();
    size_t count = prm.value.size();
    if (snap) {
      // The command holds an offset and a count per parameter. With ints {0, 4, 4, 1}, parameter 1
      // reads one float starting at float 4.
      const int* ints = g->ints(*snap);
      vals = g->floats(*snap) + ints[2 * i];
      count = static_cast<size_t>(ints[2 * i + 1]);
    }
    size_t need = static_cast<size_t>(prm.components()) * prm.arrayLength();
    const float* data = vals;
    // GL reads all `need` floats, so short values are padded with zeros: a two-component array of
    // 3 needs 6, and 4 given floats get two zeros. Surplus values are ignored.
    if (count < need) {
      impl_->scratch.assign(need, 0.0f);
      std::copy(vals, vals + count, impl_->scratch.begin());
      data = impl_->scratch.data();
    }
    GLsizei n = prm.arrayLength();
    if (prm.isBool() || prm.isInt()) {
      GLint iv[64];
      size_t total = std::min<size_t>(need, 64);
      for (size_t k = 0; k < total; ++k) iv[k] = static_cast<GLint>(data[k]);
      // Keeps to whole elements within the 64 integers: 20 four-component elements are cut to 16,
      // and three-component ones stop at 21.
      n = static_cast<GLsizei>(std::min<size_t>(n, 64 / prm.components()));
      switch (prm.components()) {
        case 1: glUniform1iv(loc, n, iv); break;
        case 2: glUniform2iv(loc, n, iv); break;
        case 3: glUniform3iv(loc, n, iv); break;
        default: glUniform4iv(loc, n, iv); break;
      }
      continue;
    }
    switch (prm.type()) {
      case ShaderParameterType::FLOAT: glUniform1fv(loc, n, data); break;
      case ShaderParameterType::FLOAT2: glUniform2fv(loc, n, data); break;
      case ShaderParameterType::FLOAT3: glUniform3fv(loc, n, data); break;
      case ShaderParameterType::FLOAT4: glUniform4fv(loc, n, data); break;
      case ShaderParameterType::MATRIX2X2: glUniformMatrix2fv(loc, n, GL_FALSE, data); break;
      case ShaderParameterType::MATRIX3X3: glUniformMatrix3fv(loc, n, GL_FALSE, data); break;
      case ShaderParameterType::MATRIX4X4: glUniformMatrix4fv(loc, n, GL_FALSE, data); break;
      default: break;
    }
  }
}

}  // namespace platform
