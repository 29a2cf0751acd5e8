#define GL_GLEXT_PROTOTYPES 1
#include "platform/render/GLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/BlurFilter.h"
#include "platform/DisplayObject.h"
#include "platform/ShaderFilter.h"
#include "platform/Stage.h"
#include "platform/render/GLContext.h"
#include "runtime/Trace.h"

namespace platform {

// ---------------------------------------------------------------- types

struct GLRenderer::Program {
  GLuint id = 0;
  bool ok = false;
  // platform inputs
  GLint aPosition = -1, aTexCoord = -1, aAlpha = -1, aMult = -1, aOffset = -1;
  GLint uMatrix = -1, uHasCT = -1, uTexSize = -1;
  // per shader parameter / input, in the shader's order
  std::vector<GLint> paramLocs;
  std::vector<GLint> samplerLocs;
  // internal programs
  GLint aLocal = -1, aColor = -1;
  GLint uMode = -1, uFillX = -1, uFillY = -1, uTex = -1, uTex2 = -1, uRepeat = -1, uSpread = -1, uMult = -1,
        uOffset = -1, uAlpha = -1, uDir = -1, uTaps = -1;
};

struct GLRenderer::Texture {
  GLuint id = 0;
  Weak<BitmapData> owner;
  uint64_t version = ~uint64_t(0);
  int width = 0, height = 0;
  bool tooLarge = false;
};

// An offscreen target. Its texture may be larger than the part in use
// (`width` × `height`, at the texture's origin); the rest stays clear.
struct GLRenderer::Target {
  GLuint fbo = 0, tex = 0, rb = 0;
  int width = 0, height = 0;    // in use
  int texW = 0, texH = 0;       // allocated
  bool inUse = false;
  uint64_t lastUsedFrame = 0;
};

namespace {

// Vertices of the default program: position, texture coordinate and alpha
// (20 bytes); batches with a colour transform add its multipliers and
// offsets (52 bytes). The batch's `hasCT` says which.
constexpr int kPlainStride = 5;   // pos2 uv2 alpha1
constexpr int kTintedStride = 13;  // pos2 uv2 alpha1 mult4 offset4
inline int defaultStride(bool hasCT) { return hasCT ? kTintedStride : kPlainStride; }

// 16-bit indices reach every vertex of a bounded batch.
constexpr size_t kMaxQuadsPerDraw = GLRenderer::kMaxQuadsPerDraw;
static_assert(kMaxQuadsPerDraw * 4 <= 65536);
constexpr int kFillStride = 8;      // pos2 local2 color4
constexpr uint64_t kNoTexture = 0;

// The target pool. Sizes are allocated in steps (an eighth of the size's
// power of two, at least 32 pixels), so a layer that changes size a little
// every frame keeps its targets; a free target unused for a few stage frames
// is deleted, and the free ones are kept within a count and a byte bound
// (oldest first out).
constexpr uint64_t kTargetIdleFrames = 3;
constexpr size_t kMaxFreeTargets = 16;
constexpr size_t kMaxFreeTargetBytes = size_t(64) << 20;

int targetAllocation(int n, int limit) {
  int step = std::max(32, static_cast<int>(std::bit_floor(static_cast<unsigned>(n))) / 8);
  return std::min(limit, (n + step - 1) / step * step);
}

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
      out += "\n";
    } else {
      std::string l(line);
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

const char* const kFillVertex = R"(attribute vec2 aPos;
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

const char* const kPassVertex = R"(attribute vec2 aPos;
attribute vec2 aLocal;
uniform mat4 uMatrix;
varying vec2 vUV;
void main() {
  vUV = aLocal;
  gl_Position = uMatrix * vec4(aPos, 0.0, 1.0);
}
)";

const char* const kBlurFragment = R"(varying vec2 vUV;
uniform sampler2D uTex;
uniform vec2 uDir;
uniform int uTaps;
void main() {
  vec4 sum = vec4(0.0);
  float start = -float(uTaps - 1) * 0.5;
  for (int i = 0; i < uTaps; i++) {
    sum += texture2D(uTex, vUV + uDir * (start + float(i)));
  }
  gl_FragColor = sum / float(uTaps);
}
)";

const char* const kMaskFragment = R"(varying vec2 vUV;
uniform sampler2D uTex;
uniform sampler2D uTex2;
void main() {
  gl_FragColor = texture2D(uTex, vUV) * texture2D(uTex2, vUV).a;
}
)";

void projection(float* m, int w, int h, bool window) {
  std::fill(m, m + 16, 0.0f);
  m[0] = 2.0f / float(w);
  m[5] = window ? -2.0f / float(h) : 2.0f / float(h);
  m[10] = -1;
  m[12] = -1;
  m[13] = window ? 1.0f : -1.0f;
  m[15] = 1;
}

void concatInto(Matrix& out, const Matrix& first, const Matrix& then) {
  out = first;
  out.concat(then);
}

uint64_t gRendererIds = 0;

// Every GL object the renderer makes or deletes goes through these two, with
// the count of its kind, so that `liveObjects()` stays exact.
GLuint genObject(void (*gen)(GLsizei, GLuint*), int& count) {
  GLuint id = 0;
  gen(1, &id);
  ++count;
  return id;
}
void deleteObject(void (*del)(GLsizei, const GLuint*), int& count, GLuint& id) {
  if (!id) return;
  del(1, &id);
  --count;
  id = 0;
}

// The vertex buffer every draw streams through. Its storage is allocated
// once for the largest batch and rewritten in place: giving the driver new
// storage for every draw makes it allocate and free a block the size of
// the batch each time, which the C library hands back to the system and
// takes again (page faults on every page).
struct VertexStream {
  GLuint id = 0;
  size_t capacity = 0;
  // Binds the buffer with room for `bytes`, and writes `data` at its start.
  void write(size_t bytes, const void* data) {
    glBindBuffer(GL_ARRAY_BUFFER, id);
    if (bytes > capacity) {
      capacity = std::max({bytes, capacity * 2, size_t(256) << 10});
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (data && bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  }
};

}  // namespace

// ---------------------------------------------------------------- state

struct GLRenderer::Impl {
  uint64_t id = ++gRendererIds;
  std::vector<std::unique_ptr<Program>> programs;
  std::unordered_map<std::string, int> programBySource;
  Ref<GraphicsShader> defaultShader;
  Program* defaultProgram = nullptr;
  Program* fill = nullptr;
  Program* blur = nullptr;
  Program* mask = nullptr;
  Program* current = nullptr;

  std::unordered_map<const BitmapData*, Texture> textures;
  GLuint transparentTex = 0;
  GLuint rampTex = 0;
  std::vector<std::unique_ptr<Target>> targets;
  std::vector<Target*> targetStack;
  Target* clipTarget = nullptr;  // the target `clipBox` scissors
  int clipBox[4] = {0, 0, 0, 0};
  int windowW = 1, windowH = 1;
  float proj[16];

  VertexStream vbo;
  GLuint quadIbo = 0;
  bool quadIndicesReady = false;
  uint32_t enabledAttribs = 0;

  // default-program batch
  std::vector<float> verts;
  size_t batchQuads = 0;
  GLuint batchTex = 0;
  int batchTexW = 1, batchTexH = 1;
  bool batchSmooth = false;
  bool batchHasCT = false;
  BlendMode batchBlend = BlendMode::NORMAL;

  BlendMode blend = BlendMode::NORMAL;
  bool blendOff = false;
  bool blendKnown = false;

  // vector scratch
  std::vector<float> path;        // local x, y pairs
  std::vector<uint32_t> contours;  // start index (in points) of each contour
  std::vector<float> strokes;      // world x0 y0 x1 y1 halfWidth r g b a ext
  std::vector<float> fillVerts;
  std::vector<float> scratch;
  std::vector<uint8_t> pixels;
  std::vector<float> zeros;
  uint64_t frame = 0;        // passes: stage frames and draws into bitmaps
  uint64_t stageFrames = 0;  // the clock of the target pool
};

// ---------------------------------------------------------------- setup

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {
#if defined(__GLIBC__)
  // A software GL driver allocates its per-frame working memory (binned
  // triangles, shaded vertices) on the main thread and frees it when the
  // frame is done; with the C library's default trim threshold that memory
  // goes back to the system every frame and every page faults in again.
  // Measured on Mesa llvmpipe, 20 000 quads a frame: 45-70 ms of main-thread
  // CPU time per frame by default, 5 ms with the threshold raised.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  maxTextureSize_ = hardwareMax_ = maxSize;
  impl_->vbo.id = genObject(glGenBuffers, live_.buffers);
  impl_->quadIbo = genObject(glGenBuffers, live_.buffers);
  impl_->transparentTex = genObject(glGenTextures, live_.textures);
  glBindTexture(GL_TEXTURE_2D, impl_->transparentTex);
  const uint8_t clearPixel[4] = {0, 0, 0, 0};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clearPixel);
  impl_->rampTex = genObject(glGenTextures, live_.textures);
  glBindTexture(GL_TEXTURE_2D, impl_->rampTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  impl_->defaultShader = make<GraphicsShader>();
  impl_->defaultProgram = programFor(impl_->defaultShader.get());
  std::string log;
  impl_->fill = build(kFillVertex, kFillFragment, log, true);
  impl_->blur = build(kPassVertex, kBlurFragment, log, true);
  impl_->mask = build(kPassVertex, kMaskFragment, log, true);
  if (!impl_->defaultProgram || !impl_->fill || !impl_->blur || !impl_->mask)
    BT_TRACE("renderer: a built-in program failed to build: " + log);
  impl_->verts.reserve(4096);
}

GLRenderer::~GLRenderer() {
  for (auto& p : impl_->programs) {
    if (p->id) {
      glDeleteProgram(p->id);
      --live_.programs;
    }
  }
  for (auto& [k, t] : impl_->textures) deleteObject(glDeleteTextures, live_.textures, t.id);
  for (auto& t : impl_->targets) deleteTarget(*t);
  deleteObject(glDeleteTextures, live_.textures, impl_->transparentTex);
  deleteObject(glDeleteTextures, live_.textures, impl_->rampTex);
  deleteObject(glDeleteBuffers, live_.buffers, impl_->vbo.id);
  deleteObject(glDeleteBuffers, live_.buffers, impl_->quadIbo);
}

GLRenderer* GLRenderer::shared() { return GLContext::sharedRenderer(); }

// ---------------------------------------------------------------- programs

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

GLRenderer::Program* GLRenderer::build(const std::string& vs, const std::string& fs, std::string& log,
                                       bool internal) {
  GLuint v = compileStage(GL_VERTEX_SHADER, prepareSource(vs), log);
  GLuint f = v ? compileStage(GL_FRAGMENT_SHADER, prepareSource(fs), log) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return nullptr;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
  glBindAttribLocation(id, 0, internal ? "aPos" : "openfl_Position");
  glLinkProgram(id);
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
  p->ok = true;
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
  if (shader->programSlotOwner == impl_->id && shader->programSlotVersion == shader->sourceVersion()) {
    if (shader->programSlot < 0) return impl_->defaultProgram;
    return impl_->programs[shader->programSlot].get();
  }
  std::string key = shader->glVertexSource() + '\x01' + shader->glFragmentSource();
  int slot = -1;
  auto it = impl_->programBySource.find(key);
  if (it != impl_->programBySource.end()) {
    slot = it->second;
  } else {
    std::string log;
    Program* p = build(shader->glVertexSource(), shader->glFragmentSource(), log, false);
    if (p) {
      slot = static_cast<int>(impl_->programs.size() - 1);
    } else {
      BT_TRACE("shader failed to compile or link, drawing with the default shader instead: " + log);
      shader->setCompileResult(false, log);
    }
    impl_->programBySource.emplace(std::move(key), slot);
  }
  shader->programSlot = slot;
  shader->programSlotVersion = shader->sourceVersion();
  shader->programSlotOwner = impl_->id;
  if (slot < 0) {
    if (shader->compiled()) shader->setCompileResult(false, "the same sources failed before");
    return impl_->defaultProgram;
  }
  Program* p = impl_->programs[slot].get();
  // Locations of this shader's parameters (same sources, same order).
  if (p->paramLocs.size() != shader->parameters().size() || p->samplerLocs.size() != shader->inputs().size()) {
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

void GLRenderer::useProgram(Program* p) {
  if (impl_->current == p) return;
  glUseProgram(p ? p->id : 0);
  impl_->current = p;
}

static void enableOnly(uint32_t& enabled, uint32_t want) {
  for (int i = 0; i < 16; ++i) {
    uint32_t bit = 1u << i;
    if ((want & bit) && !(enabled & bit)) glEnableVertexAttribArray(i);
    if (!(want & bit) && (enabled & bit)) glDisableVertexAttribArray(i);
  }
  enabled = want;
}

static uint32_t bitOf(GLint loc) { return loc >= 0 && loc < 16 ? (1u << loc) : 0; }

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
      const int* ints = g->ints(*snap);
      vals = g->floats(*snap) + ints[2 * i];
      count = static_cast<size_t>(ints[2 * i + 1]);
    }
    size_t need = static_cast<size_t>(prm.components()) * prm.arrayLength();
    const float* data = vals;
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

// ---------------------------------------------------------------- textures

GLRenderer::Texture* GLRenderer::textureFor(BitmapData& bitmap) {
  Texture& t = impl_->textures[&bitmap];
  if (t.owner.get() != &bitmap) {  // new entry, or an address reused by a new bitmap
    t.owner = &bitmap;
    t.version = ~uint64_t(0);
    t.tooLarge = false;
  }
  if (bitmap.width() > maxTextureSize_ || bitmap.height() > maxTextureSize_) {
    if (!t.tooLarge)
      BT_TRACE("bitmap of " + std::to_string(bitmap.width()) + " x " + std::to_string(bitmap.height()) +
               " exceeds the texture limit of " + std::to_string(maxTextureSize_) + " and is not drawn");
    t.tooLarge = true;
    return nullptr;
  }
  if (bitmap.width() <= 0 || bitmap.height() <= 0) return nullptr;
  if (t.version == bitmap.version() && t.width == bitmap.width() && t.height == bitmap.height() && t.id)
    return &t;
  flush();
  if (!t.id) t.id = genObject(glGenTextures, live_.textures);
  glBindTexture(GL_TEXTURE_2D, t.id);
  impl_->pixels.resize(size_t(bitmap.width()) * bitmap.height() * 4);
  bitmap.readPremultipliedRGBA(impl_->pixels.data());
  if (t.width != bitmap.width() || t.height != bitmap.height()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bitmap.width(), bitmap.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 impl_->pixels.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bitmap.width(), bitmap.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    impl_->pixels.data());
  }
  t.width = bitmap.width();
  t.height = bitmap.height();
  t.version = bitmap.version();
  ++stats_.textureUploads;
  return &t;
}

void GLRenderer::bindTexture(int unit, unsigned id, bool smooth, bool repeat) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, id);
  GLint f = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  GLint w = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  if (unit != 0) glActiveTexture(GL_TEXTURE0);
}

GLRenderer::Target* GLRenderer::acquireTarget(int w, int h, bool exactSize) {
  w = std::clamp(w, 1, maxTextureSize_);
  h = std::clamp(h, 1, maxTextureSize_);
  if (exactSize) return obtainTarget(w, h, w, h);
  return obtainTarget(w, h, targetAllocation(w, maxTextureSize_), targetAllocation(h, maxTextureSize_));
}

GLRenderer::Target* GLRenderer::acquireTargetLike(const Target* t) {
  return obtainTarget(t->width, t->height, t->texW, t->texH);
}

GLRenderer::Target* GLRenderer::obtainTarget(int w, int h, int texW, int texH) {
  Target* found = nullptr;
  for (auto& t : impl_->targets) {
    if (!t->inUse && t->texW == texW && t->texH == texH) {
      found = t.get();
      break;
    }
  }
  if (!found) found = makeTarget(texW, texH);
  found->width = w;
  found->height = h;
  found->inUse = true;
  found->lastUsedFrame = impl_->stageFrames;
  return found;
}

GLRenderer::Target* GLRenderer::makeTarget(int w, int h) {
  auto t = std::make_unique<Target>();
  t->texW = w;
  t->texH = h;
  t->tex = genObject(glGenTextures, live_.textures);
  glBindTexture(GL_TEXTURE_2D, t->tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  t->rb = genObject(glGenRenderbuffers, live_.renderbuffers);
  glBindRenderbuffer(GL_RENDERBUFFER, t->rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  t->fbo = genObject(glGenFramebuffers, live_.framebuffers);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->tex, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t->rb);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    BT_TRACE("renderer: offscreen target " + std::to_string(w) + " x " + std::to_string(h) + " is incomplete");
  impl_->targets.push_back(std::move(t));
  applyTarget();
  return impl_->targets.back().get();
}

void GLRenderer::releaseTarget(Target* t) {
  if (t) t->inUse = false;
}

void GLRenderer::deleteTarget(Target& t) {
  deleteObject(glDeleteFramebuffers, live_.framebuffers, t.fbo);
  deleteObject(glDeleteRenderbuffers, live_.renderbuffers, t.rb);
  deleteObject(glDeleteTextures, live_.textures, t.tex);
}

void GLRenderer::evictTargets() {
  auto& targets = impl_->targets;
  const uint64_t now = impl_->stageFrames;
  // Most recently used first: what is past the bounds goes.
  std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) {
    return a->lastUsedFrame > b->lastUsedFrame;
  });
  size_t freeCount = 0, freeBytes = 0;
  for (auto it = targets.begin(); it != targets.end();) {
    Target& t = **it;
    if (t.inUse) {
      ++it;
      continue;
    }
    size_t bytes = size_t(t.texW) * size_t(t.texH) * 8;  // colour + depth/stencil
    bool keep = now - t.lastUsedFrame <= kTargetIdleFrames && freeCount < kMaxFreeTargets &&
                freeBytes + bytes <= kMaxFreeTargetBytes;
    if (keep) {
      ++freeCount;
      freeBytes += bytes;
      ++it;
    } else {
      deleteTarget(t);
      it = targets.erase(it);
    }
  }
}

void GLRenderer::pushTarget(Target* t) {
  flush();
  impl_->targetStack.push_back(t);
  applyTarget();
  clearAll(0, 0, 0, 0);
  ++stats_.layers;
}

// The window and every target have colour, depth and stencil; clearing only
// some of a packed depth-stencil buffer makes the driver keep the rest (a
// read-modify-write of the whole buffer), so all three clear together.
void GLRenderer::clearAll(float r, float g, float b, float a) {
  glClearColor(r, g, b, a);
  glClearStencil(0);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GLRenderer::popTarget() {
  flush();
  impl_->targetStack.pop_back();
  applyTarget();
}

void GLRenderer::applyTarget() {
  Target* t = impl_->targetStack.empty() ? nullptr : impl_->targetStack.back();
  int w = t ? t->width : impl_->windowW, h = t ? t->height : impl_->windowH;
  glBindFramebuffer(GL_FRAMEBUFFER, t ? t->fbo : 0);
  glViewport(0, 0, w, h);
  projection(impl_->proj, w, h, t == nullptr);
  // The clip of a draw into a bitmap holds in that bitmap only, not in the
  // layers drawn on the way (which must clear whole).
  if (t && t == impl_->clipTarget) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(impl_->clipBox[0], impl_->clipBox[1], impl_->clipBox[2], impl_->clipBox[3]);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

// ---------------------------------------------------------------- blending

void GLRenderer::setBlend(BlendMode m) {
  if (impl_->blendKnown && !impl_->blendOff && impl_->blend == m) return;
  impl_->blendKnown = true;
  impl_->blendOff = false;
  impl_->blend = m;
  glEnable(GL_BLEND);
  GLenum eq = GL_FUNC_ADD;
  GLenum src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA;
  switch (m) {
    case BlendMode::ADD: dst = GL_ONE; break;
    case BlendMode::MULTIPLY: src = GL_DST_COLOR; break;
    case BlendMode::SCREEN: dst = GL_ONE_MINUS_SRC_COLOR; break;
    case BlendMode::SUBTRACT: dst = GL_ONE; eq = GL_FUNC_REVERSE_SUBTRACT; break;
    case BlendMode::LIGHTEN: dst = GL_ONE; eq = GL_MAX; break;
    case BlendMode::DARKEN: dst = GL_ONE; eq = GL_MIN; break;
    case BlendMode::ERASE: src = GL_ZERO; break;
    case BlendMode::ALPHA: src = GL_ZERO; dst = GL_SRC_ALPHA; break;
    case BlendMode::INVERT: src = GL_ONE_MINUS_DST_COLOR; dst = GL_ONE_MINUS_SRC_COLOR; break;
    // difference, overlay, hardlight, layer and shader draw as normal.
    default: break;
  }
  glBlendEquation(eq);
  glBlendFunc(src, dst);
}

// ---------------------------------------------------------------- batching

// Uploads `verts` (default layout) and points the default program at it.
static void bindDefaultLayout(GLRenderer::Program* p, const std::vector<float>& verts, bool hasCT, VertexStream& vbo,
                              uint32_t& enabled) {
  vbo.write(verts.size() * sizeof(float), verts.data());
  const GLsizei stride = defaultStride(hasCT) * sizeof(float);
  auto at = [](int floats) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(floats * sizeof(float))); };
  uint32_t want = bitOf(p->aPosition) | bitOf(p->aTexCoord) | bitOf(p->aAlpha);
  if (hasCT) want |= bitOf(p->aMult) | bitOf(p->aOffset);
  enableOnly(enabled, want);
  glVertexAttribPointer(p->aPosition, 2, GL_FLOAT, GL_FALSE, stride, at(0));
  if (p->aTexCoord >= 0) glVertexAttribPointer(p->aTexCoord, 2, GL_FLOAT, GL_FALSE, stride, at(2));
  if (p->aAlpha >= 0) glVertexAttribPointer(p->aAlpha, 1, GL_FLOAT, GL_FALSE, stride, at(4));
  if (hasCT) {
    if (p->aMult >= 0) glVertexAttribPointer(p->aMult, 4, GL_FLOAT, GL_FALSE, stride, at(5));
    if (p->aOffset >= 0) glVertexAttribPointer(p->aOffset, 4, GL_FLOAT, GL_FALSE, stride, at(9));
  } else {
    // Constants the program does not read without a colour transform.
    if (p->aMult >= 0) glVertexAttrib4f(p->aMult, 1, 1, 1, 1);
    if (p->aOffset >= 0) glVertexAttrib4f(p->aOffset, 0, 0, 0, 0);
  }
}

// Appends one default-program vertex in the layout `hasCT` selects.
static void appendDefaultVertex(std::vector<float>& out, float x, float y, float u, float v, float alpha,
                                const ColorTransform& ct, bool hasCT) {
  size_t base = out.size();
  out.resize(base + defaultStride(hasCT));
  float* o = &out[base];
  o[0] = x;
  o[1] = y;
  o[2] = u;
  o[3] = v;
  o[4] = alpha;
  if (!hasCT) return;
  o[5] = float(ct.redMultiplier);
  o[6] = float(ct.greenMultiplier);
  o[7] = float(ct.blueMultiplier);
  o[8] = float(ct.alphaMultiplier);
  o[9] = float(ct.redOffset);
  o[10] = float(ct.greenOffset);
  o[11] = float(ct.blueOffset);
  o[12] = float(ct.alphaOffset);
}

// Fills the shared quad index buffer (0 1 2, 2 1 3 per quad) for the
// largest batch, once.
void GLRenderer::bindQuadIndices() {
  Impl& I = *impl_;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, I.quadIbo);
  if (I.quadIndicesReady) return;
  std::vector<uint16_t> indices(kMaxQuadsPerDraw * 6);
  for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
    uint16_t b = static_cast<uint16_t>(q * 4);
    uint16_t* o = &indices[q * 6];
    o[0] = b; o[1] = b + 1; o[2] = b + 2; o[3] = b + 2; o[4] = b + 1; o[5] = b + 3;
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
  I.quadIndicesReady = true;
}

// Draws one quad over the whole current target with a pass program: the
// position attribute gets target pixels, `texCoord` 0..1; no blending.
void GLRenderer::drawFullTarget(Program* p, int texCoord) {
  Impl& I = *impl_;
  Target* t = I.targetStack.back();
  float w = float(t->width), h = float(t->height);
  // Sources of a pass are allocated like the target (`acquireTargetLike`),
  // so one set of texture coordinates fits them all.
  float u = w / float(t->texW), v = h / float(t->texH);
  I.fillVerts.assign({0, 0, 0, 0, w, 0, u, 0, 0, h, 0, v, w, h, u, v});
  I.vbo.write(I.fillVerts.size() * sizeof(float), I.fillVerts.data());
  enableOnly(I.enabledAttribs, bitOf(p->aPosition) | bitOf(texCoord));
  glVertexAttribPointer(p->aPosition, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
  if (texCoord >= 0) glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
  glUniformMatrix4fv(p->uMatrix, 1, GL_FALSE, I.proj);
  glDisable(GL_BLEND);
  I.blendKnown = false;
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats_.drawCalls;
}


void GLRenderer::flush() {
  Impl& I = *impl_;
  if (I.batchQuads == 0) return;
  Program* p = I.defaultProgram;
  useProgram(p);
  bindDefaultLayout(p, I.verts, I.batchHasCT, I.vbo, I.enabledAttribs);
  glUniformMatrix4fv(p->uMatrix, 1, GL_FALSE, I.proj);
  if (p->uHasCT >= 0) glUniform1i(p->uHasCT, I.batchHasCT ? 1 : 0);
  if (p->uTexSize >= 0) glUniform2f(p->uTexSize, float(I.batchTexW), float(I.batchTexH));
  if (!p->samplerLocs.empty() && p->samplerLocs[0] >= 0) glUniform1i(p->samplerLocs[0], 0);
  bindTexture(0, I.batchTex, I.batchSmooth, false);
  setBlend(I.batchBlend);
  bindQuadIndices();
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(I.batchQuads * 6), GL_UNSIGNED_SHORT, nullptr);
  ++stats_.drawCalls;
  stats_.quads += static_cast<int>(I.batchQuads);
  I.verts.clear();
  I.batchQuads = 0;
}

void GLRenderer::addQuadDefault(unsigned texture, int texW, int texH, const Rectangle& src, const Matrix& m,
                                const RenderState& state, bool smooth, bool hasColorTransform) {
  Impl& I = *impl_;
  if (I.batchQuads > 0 && (I.batchTex != texture || I.batchSmooth != smooth || I.batchBlend != state.blendMode ||
                           I.batchHasCT != hasColorTransform || I.batchQuads == kMaxQuadsPerDraw))
    flush();
  if (I.batchQuads == 0) {
    I.batchTex = texture;
    I.batchTexW = texW;
    I.batchTexH = texH;
    I.batchSmooth = smooth;
    I.batchBlend = state.blendMode;
    I.batchHasCT = hasColorTransform;
  }
  const ColorTransform& ct = state.colorTransform;
  const float u0 = float(src.x / texW), v0 = float(src.y / texH);
  const float u1 = float((src.x + src.width) / texW), v1 = float((src.y + src.height) / texH);
  const double w = src.width, h = src.height;
  const double xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
  const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
  for (int k = 0; k < 4; ++k)
    appendDefaultVertex(I.verts, float(m.a * xs[k] + m.c * ys[k] + m.tx), float(m.b * xs[k] + m.d * ys[k] + m.ty),
                        us[k], vs[k], float(state.alpha), ct, hasColorTransform);
  ++I.batchQuads;
}

void GLRenderer::drawBitmap(BitmapData& bitmap, const Rectangle& source, const RenderState& state, bool smoothing) {
  Texture* t = textureFor(bitmap);
  if (!t) return;
  addQuadDefault(t->id, t->width, t->height, source, state.matrix, state, smoothing,
                 !state.colorTransform.isIdentity());
}

// ---------------------------------------------------------------- frames

void GLRenderer::beginPass() {
  stats_ = Stats();
  impl_->current = nullptr;
  impl_->blendKnown = false;
  impl_->enabledAttribs = 0xFFFF;
  enableOnly(impl_->enabledAttribs, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glActiveTexture(GL_TEXTURE0);
}

void GLRenderer::endPass() {
  flush();
  last_ = stats_;
  evictTargets();
  // Forget textures of bitmaps that are gone.
  if (++impl_->frame % 60 == 0) {
    for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
      if (it->second.owner.expired()) {
        deleteObject(glDeleteTextures, live_.textures, it->second.id);
        it = impl_->textures.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void GLRenderer::renderStage(Stage& stage, int width, int height) {
  impl_->windowW = std::max(width, 1);
  impl_->windowH = std::max(height, 1);
  impl_->targetStack.clear();
  ++impl_->stageFrames;
  beginPass();
  applyTarget();
  uint32_t c = stage.color();
  clearAll(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f);
  RenderState root;
  for (size_t i = 0; i < stage.childCount(); ++i) renderObject(*stage.childAtIndex(i), root);
  endPass();
}

void GLRenderer::readFramebuffer(int width, int height, std::vector<uint8_t>& out) {
  flush();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  out.resize(size_t(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // GL rows run bottom-up in the window; flip to top row first.
  size_t row = size_t(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(out.begin() + y * row, out.begin() + (y + 1) * row, out.begin() + (height - 1 - y) * row);
  applyTarget();
}

// ---------------------------------------------------------------- display list

void GLRenderer::renderObject(DisplayObject& o, const RenderState& parent, bool asRoot) {
  if (!o.visible() && !asRoot) return;
  RenderState state;
  if (asRoot) {
    state = parent;
  } else {
    concatInto(state.matrix, o.localMatrix(), parent.matrix);
    state.alpha = parent.alpha * o.alpha();
    state.colorTransform = parent.colorTransform;
    state.colorTransform.concat(o.colorTransform());
    state.blendMode = o.blendMode() != BlendMode::NORMAL ? o.blendMode() : parent.blendMode;
  }
  if (!asRoot && (o.scrollRect() || !o.filters().empty() || o.mask())) {
    renderLayered(o, state);
    return;
  }
  renderContentAndChildren(o, state);
}

void GLRenderer::renderContentAndChildren(DisplayObject& o, const RenderState& state) {
  RenderState inner = state;
  if (o.scrollRect()) {
    Matrix shift(1, 0, 0, 1, -o.scrollRect()->x, -o.scrollRect()->y);
    concatInto(inner.matrix, shift, state.matrix);
  }
  RenderSession session(*this);
  o.renderContent(session, inner);
  for (size_t i = 0; i < o.childCount(); ++i) {
    DisplayObject* c = o.childAtIndex(i);
    if (c && c != o.mask()) renderObject(*c, inner);
  }
}

void GLRenderer::drawTargetQuad(Target* t, const Matrix& toTarget, const RenderState& state, BlendMode blend,
                                bool smooth) {
  RenderState s = state;
  s.blendMode = blend;
  addQuadDefault(t->tex, t->texW, t->texH, Rectangle(0, 0, t->width, t->height), toTarget, s, smooth,
                 !state.colorTransform.isIdentity());
  flush();
}

void GLRenderer::renderLayered(DisplayObject& o, const RenderState& state) {
  double padL = 0, padT = 0, padR = 0, padB = 0;
  for (auto& f : o.filters()) {
    double l, t, r, b;
    f->padding(l, t, r, b);
    padL += l, padT += t, padR += r, padB += b;
  }
  Matrix content;    // object space -> layer pixels
  Matrix composite;  // layer pixels -> current target
  int w = 0, h = 0;
  const Matrix& W = state.matrix;
  if (o.scrollRect()) {
    const Rectangle& r = *o.scrollRect();
    double sx = std::sqrt(W.a * W.a + W.b * W.b), sy = std::sqrt(W.c * W.c + W.d * W.d);
    sx = std::clamp(sx, 1e-3, 64.0);
    sy = std::clamp(sy, 1e-3, 64.0);
    w = static_cast<int>(std::ceil(r.width * sx + padL + padR));
    h = static_cast<int>(std::ceil(r.height * sy + padT + padB));
    content = Matrix(sx, 0, 0, sy, padL, padT);
    composite = Matrix(1 / sx, 0, 0, 1 / sy, -padL / sx, -padT / sy);
    composite.concat(W);
  } else {
    Rectangle b = o.subtreeBounds(W);
    int tw = impl_->targetStack.empty() ? impl_->windowW : impl_->targetStack.back()->width;
    int th = impl_->targetStack.empty() ? impl_->windowH : impl_->targetStack.back()->height;
    // Only what can reach the current target (plus the filter margin).
    double x0 = std::max(b.x, -padR), y0 = std::max(b.y, -padB);
    double x1 = std::min(b.right(), tw + padL), y1 = std::min(b.bottom(), th + padT);
    if (!(x1 > x0 && y1 > y0)) return;
    x0 = std::floor(x0 - padL);
    y0 = std::floor(y0 - padT);
    w = static_cast<int>(std::ceil(x1 + padR) - x0);
    h = static_cast<int>(std::ceil(y1 + padB) - y0);
    content = W;
    content.translate(-x0, -y0);
    composite = Matrix(1, 0, 0, 1, x0, y0);
  }
  if (w <= 0 || h <= 0) return;
  if (w > maxTextureSize_ || h > maxTextureSize_) {
    w = std::min(w, maxTextureSize_);
    h = std::min(h, maxTextureSize_);
  }
  // Shader filters see the layer's texture coordinates as 0..1 over the
  // layer, so their chain uses textures of the exact size.
  bool exact = false;
  for (auto& f : o.filters()) exact = exact || dynamic_cast<ShaderFilter*>(f.get()) != nullptr;
  Target* layer = acquireTarget(w, h, exact);
  pushTarget(layer);
  RenderState inner;
  inner.matrix = content;
  // With a clip, its origin is the object's origin; content scrolls by (x, y).
  renderContentAndChildren(o, inner);
  popTarget();

  for (auto& f : o.filters()) {
    if (auto* blur = dynamic_cast<BlurFilter*>(f.get()))
      layer = applyBlur(layer, *blur);
    else if (auto* sf = dynamic_cast<ShaderFilter*>(f.get()))
      layer = applyShaderFilter(layer, *sf);
  }

  if (DisplayObject* m = o.mask()) {
    // The mask draws in its own place; bring it into layer pixels.
    Matrix maskToLayer = m->concatenatedMatrix();
    Matrix inv = composite;
    Matrix objWorld = o.concatenatedMatrix();
    // state.matrix is the object's place in this render; the mask's place
    // relative to the object is the same in both.
    Matrix objInv = objWorld;
    objInv.invert();
    maskToLayer.concat(objInv);
    maskToLayer.concat(W);
    inv.invert();
    maskToLayer.concat(inv);
    Target* maskLayer = acquireTargetLike(layer);
    pushTarget(maskLayer);
    RenderState ms;
    ms.matrix = maskToLayer;
    renderContentAndChildren(*m, ms);
    popTarget();
    Target* out = acquireTargetLike(layer);
    pushTarget(out);
    Program* p = impl_->mask;
    useProgram(p);
    glUniform1i(p->uTex, 0);
    glUniform1i(p->uTex2, 1);
    bindTexture(0, layer->tex, false, false);
    bindTexture(1, maskLayer->tex, false, false);
    drawFullTarget(p, p->aLocal);
    popTarget();
    releaseTarget(maskLayer);
    releaseTarget(layer);
    layer = out;
  }

  bool smooth = !(composite.b == 0 && composite.c == 0 && composite.a == 1 && composite.d == 1 &&
                  composite.tx == std::floor(composite.tx) && composite.ty == std::floor(composite.ty));
  RenderState comp;
  comp.alpha = state.alpha;
  comp.colorTransform = state.colorTransform;
  drawTargetQuad(layer, composite, comp, state.blendMode, smooth);
  releaseTarget(layer);
}

GLRenderer::Target* GLRenderer::applyBlur(Target* src, const BlurFilter& f) {
  if (f.quality() <= 0 || (f.blurX() <= 1 && f.blurY() <= 1)) return src;
  Program* p = impl_->blur;
  for (int q = 0; q < f.quality(); ++q) {
    for (int pass = 0; pass < 2; ++pass) {
      double amount = pass == 0 ? f.blurX() : f.blurY();
      if (amount <= 1) continue;
      int taps = static_cast<int>(std::floor(amount));
      if (taps % 2 == 0) ++taps;  // centred box
      Target* dst = acquireTargetLike(src);
      pushTarget(dst);
      useProgram(p);
      glUniform1i(p->uTex, 0);
      glUniform1i(p->uTaps, taps);
      if (pass == 0)
        glUniform2f(p->uDir, 1.0f / float(src->texW), 0);
      else
        glUniform2f(p->uDir, 0, 1.0f / float(src->texH));
      bindTexture(0, src->tex, false, false);
      drawFullTarget(p, p->aLocal);
      popTarget();
      releaseTarget(src);
      src = dst;
    }
  }
  return src;
}

GLRenderer::Target* GLRenderer::applyShaderFilter(Target* src, const ShaderFilter& f) {
  Shader* shader = f.shader.get();
  if (!shader) return src;
  Program* p = programFor(shader);
  if (!p) return src;
  Target* dst = acquireTargetLike(src);
  pushTarget(dst);
  useProgram(p);
  float w = float(dst->width), h = float(dst->height);
  if (p->aAlpha >= 0) glVertexAttrib1f(p->aAlpha, 1);
  if (p->aMult >= 0) glVertexAttrib4f(p->aMult, 1, 1, 1, 1);
  if (p->aOffset >= 0) glVertexAttrib4f(p->aOffset, 0, 0, 0, 0);
  bool custom = p != impl_->defaultProgram;
  if (custom) {
    const auto& params = shader->parameters();
    for (size_t i = 0; i < params.size() && i < p->paramLocs.size(); ++i)
      if (params[i]->isAttribute() && p->paramLocs[i] >= 0) glVertexAttrib4f(p->paramLocs[i], 0, 0, 0, 0);
  }
  if (p->uHasCT >= 0) glUniform1i(p->uHasCT, 0);
  if (p->uTexSize >= 0) glUniform2f(p->uTexSize, w, h);
  uploadParameters(p, custom ? shader : impl_->defaultShader.get(), nullptr, nullptr);
  const auto& inputs = custom ? shader->inputs() : impl_->defaultShader->inputs();
  for (size_t i = 0; i < inputs.size() && i < p->samplerLocs.size(); ++i) {
    glUniform1i(p->samplerLocs[i], static_cast<GLint>(i));
    GLuint tex = impl_->transparentTex;
    bool smooth = inputs[i]->filter == ShaderFilterMode::LINEAR;
    if (inputs[i]->name() == "bitmap") {
      tex = src->tex;
    } else if (inputs[i]->input) {
      if (Texture* t = textureFor(*inputs[i]->input)) tex = t->id;
    }
    bindTexture(static_cast<int>(i), tex, smooth, inputs[i]->wrap == ShaderWrap::REPEAT);
  }
  drawFullTarget(p, p->aTexCoord);
  popTarget();
  releaseTarget(src);
  return dst;
}

// ---------------------------------------------------------------- into bitmaps

void GLRenderer::drawToBitmap(BitmapData& target, DisplayObject* source, BitmapData* sourceBitmap,
                              const Matrix* matrix, const ColorTransform* ct, BlendMode blend, const Rectangle* clip,
                              bool smoothing) {
  if (target.width() <= 0 || target.height() <= 0) return;
  if (target.width() > maxTextureSize_ || target.height() > maxTextureSize_) {
    BT_TRACE("draw: the target bitmap exceeds the texture limit; nothing drawn");
    return;
  }
  std::vector<Target*> savedStack;
  savedStack.swap(impl_->targetStack);
  Target* savedClip = impl_->clipTarget;
  impl_->clipTarget = nullptr;
  beginPass();
  Target* t = acquireTarget(target.width(), target.height());
  pushTarget(t);
  // Start from the bitmap's current pixels.
  impl_->pixels.resize(size_t(target.width()) * target.height() * 4);
  target.readPremultipliedRGBA(impl_->pixels.data());
  glBindTexture(GL_TEXTURE_2D, t->tex);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                  impl_->pixels.data());
  if (clip) {
    Rectangle r = clip->intersection(target.rect());
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.right())), y1 = static_cast<int>(std::ceil(r.bottom()));
    impl_->clipTarget = t;
    impl_->clipBox[0] = x0;
    impl_->clipBox[1] = y0;
    impl_->clipBox[2] = std::max(0, x1 - x0);
    impl_->clipBox[3] = std::max(0, y1 - y0);
    applyTarget();
  }
  RenderState state;
  state.matrix = matrix ? *matrix : Matrix();
  if (ct) state.colorTransform = *ct;
  state.blendMode = blend;
  if (sourceBitmap) {
    if (Texture* st = textureFor(*sourceBitmap))
      addQuadDefault(st->id, st->width, st->height, sourceBitmap->rect(), state.matrix, state, smoothing,
                     !state.colorTransform.isIdentity());
  } else if (source) {
    renderObject(*source, state, true);
  }
  flush();
  impl_->clipTarget = nullptr;
  applyTarget();
  impl_->pixels.resize(size_t(target.width()) * target.height() * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, impl_->pixels.data());
  popTarget();
  releaseTarget(t);
  target.writePremultipliedRGBA(impl_->pixels.data());
  endPass();
  impl_->targetStack.swap(savedStack);
  impl_->clipTarget = savedClip;
  applyTarget();
}

// ---------------------------------------------------------------- graphics

namespace {

struct FillState {
  enum Kind { None, Solid, Gradient, Bitmap, Shader } kind = None;
  const Graphics::Command* cmd = nullptr;
  float r = 0, g = 0, b = 0, a = 1;
};

struct LineState {
  bool on = false;
  float halfWidth = 0.5f;
  float r = 0, g = 0, b = 0, a = 1;
  bool extend = true;
  bool scaled = true;
};

void unpackRGB(int rgb, float& r, float& g, float& b) {
  r = ((rgb >> 16) & 0xFF) / 255.0f;
  g = ((rgb >> 8) & 0xFF) / 255.0f;
  b = (rgb & 0xFF) / 255.0f;
}

int segmentsFor(double radius, const Matrix& m) {
  double s = std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
  double r = std::abs(radius) * s;
  return std::clamp(static_cast<int>(r * 0.75), 12, 256);
}

// sRGB <-> linear light, for gradients interpolated in linear RGB.
double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double fromLinear(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

}  // namespace

void GLRenderer::setFillUniforms(const RenderState& state) {
  Program* p = impl_->fill;
  const ColorTransform& ct = state.colorTransform;
  glUniform4f(p->uMult, float(ct.redMultiplier), float(ct.greenMultiplier), float(ct.blueMultiplier),
              float(ct.alphaMultiplier));
  glUniform4f(p->uOffset, float(ct.redOffset / 255), float(ct.greenOffset / 255), float(ct.blueOffset / 255),
              float(ct.alphaOffset / 255));
  glUniform1f(p->uAlpha, float(state.alpha));
  glUniformMatrix4fv(p->uMatrix, 1, GL_FALSE, impl_->proj);
  glUniform1i(p->uTex, 0);
}

static void drawFillVerts(GLRenderer::Program* p, std::vector<float>& v, VertexStream& vbo, uint32_t& enabled,
                          GLenum mode) {
  vbo.write(v.size() * sizeof(float), v.data());
  enableOnly(enabled, bitOf(p->aPosition) | bitOf(p->aLocal) | bitOf(p->aColor));
  const GLsizei stride = kFillStride * sizeof(float);
  glVertexAttribPointer(p->aPosition, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  if (p->aLocal >= 0) glVertexAttribPointer(p->aLocal, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8));
  if (p->aColor >= 0) glVertexAttribPointer(p->aColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
  glDrawArrays(mode, 0, static_cast<GLsizei>(v.size() / kFillStride));
}

void GLRenderer::strokeSegments(const RenderState& state, BlendMode blend) {
  Impl& I = *impl_;
  if (I.strokes.empty()) return;
  flush();
  Program* p = I.fill;
  useProgram(p);
  RenderState s = state;
  setFillUniforms(s);
  glUniform1i(p->uMode, 0);
  setBlend(blend);
  I.fillVerts.clear();
  for (size_t i = 0; i + 10 <= I.strokes.size(); i += 10) {
    const float* q = &I.strokes[i];
    float x0 = q[0], y0 = q[1], x1 = q[2], y1 = q[3], hw = q[4], ext = q[9];
    float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) {
      dx = 1, dy = 0, len = 1;
      if (ext == 0) continue;
    }
    dx /= len, dy /= len;
    float nx = -dy * hw, ny = dx * hw;
    float ex = dx * hw * ext, ey = dy * hw * ext;
    const float px[4] = {x0 - ex + nx, x0 - ex - nx, x1 + ex + nx, x1 + ex - nx};
    const float py[4] = {y0 - ey + ny, y0 - ey - ny, y1 + ey + ny, y1 + ey - ny};
    const int order[6] = {0, 1, 2, 2, 1, 3};
    for (int k : order) I.fillVerts.insert(I.fillVerts.end(), {px[k], py[k], 0, 0, q[5], q[6], q[7], q[8]});
  }
  drawFillVerts(p, I.fillVerts, I.vbo, I.enabledAttribs, GL_TRIANGLES);
  ++stats_.drawCalls;
  I.strokes.clear();
}

void GLRenderer::drawGraphics(const Graphics& g, const RenderState& state) {
  Impl& I = *impl_;
  const Matrix& W = state.matrix;
  FillState fill;
  LineState line;
  BlendMode blend = state.blendMode;
  I.path.clear();
  I.contours.clear();
  I.strokes.clear();
  double penX = 0, penY = 0, startX = 0, startY = 0;
  bool open = false;  // a contour is being built by moveTo/lineTo

  auto addPoint = [&](double x, double y) {
    I.path.push_back(float(x));
    I.path.push_back(float(y));
  };
  auto newContour = [&]() { I.contours.push_back(static_cast<uint32_t>(I.path.size() / 2)); };
  auto addStroke = [&](double x0, double y0, double x1, double y1) {
    if (!line.on) return;
    double wx0 = W.transformX(x0, y0), wy0 = W.transformY(x0, y0);
    double wx1 = W.transformX(x1, y1), wy1 = W.transformY(x1, y1);
    float hw = line.halfWidth;
    if (line.scaled) {
      double s = std::sqrt(std::abs(W.a * W.d - W.b * W.c));
      hw = float(std::max(0.5, hw * s));
    }
    I.strokes.insert(I.strokes.end(), {float(wx0), float(wy0), float(wx1), float(wy1), hw, line.r, line.g, line.b,
                                       line.a, line.extend ? 1.0f : 0.0f});
  };
  auto lineToPt = [&](double x, double y) {
    if (!open) {
      newContour();
      addPoint(penX, penY);
      startX = penX, startY = penY;
      open = true;
    }
    addPoint(x, y);
    addStroke(penX, penY, x, y);
    penX = x, penY = y;
  };
  auto closedShape = [&](auto&& emit) {
    open = false;
    newContour();
    size_t first = I.path.size();
    emit();
    // Outline of the shape for the line style.
    size_t n = (I.path.size() - first) / 2;
    for (size_t k = 0; k < n && line.on; ++k) {
      size_t a = first + 2 * k, b = first + 2 * ((k + 1) % n);
      addStroke(I.path[a], I.path[a + 1], I.path[b], I.path[b + 1]);
    }
  };
  auto ellipsePts = [&](double cx, double cy, double rx, double ry) {
    int n = segmentsFor(std::max(rx, ry), W);
    for (int k = 0; k < n; ++k) {
      double t = 2 * 3.141592653589793 * k / n;
      addPoint(cx + rx * std::cos(t), cy + ry * std::sin(t));
    }
  };
  // Corner radii are horizontal; `yOverX` scales them vertically.
  auto roundRectPts = [&](double x, double y, double w, double h, double tl, double tr, double br, double bl,
                          double yOverX) {
    auto corner = [&](double cx, double cy, double rx, double ry, double startAngle) {
      if (rx <= 0 || ry <= 0) {
        addPoint(cx, cy);
        return;
      }
      int n = std::max(3, segmentsFor(std::max(rx, ry), W) / 4);
      for (int k = 0; k <= n; ++k) {
        double t = startAngle + (3.141592653589793 / 2) * k / n;
        addPoint(cx + rx * std::cos(t), cy + ry * std::sin(t));
      }
    };
    auto rx = [&](double r) { return std::min(r, std::abs(w) / 2); };
    auto ry = [&](double r) { return std::min(r * yOverX, std::abs(h) / 2); };
    const double pi = 3.141592653589793;
    if (rx(tl) > 0) corner(x + rx(tl), y + ry(tl), rx(tl), ry(tl), pi); else addPoint(x, y);
    if (rx(tr) > 0) corner(x + w - rx(tr), y + ry(tr), rx(tr), ry(tr), 1.5 * pi); else addPoint(x + w, y);
    if (rx(br) > 0) corner(x + w - rx(br), y + h - ry(br), rx(br), ry(br), 0); else addPoint(x + w, y + h);
    if (rx(bl) > 0) corner(x + rx(bl), y + h - ry(bl), rx(bl), ry(bl), 0.5 * pi); else addPoint(x, y + h);
  };

  // Draws the contours gathered so far with the current fill, then the lines.
  auto flushShapes = [&]() {
    if (fill.kind != FillState::None && fill.kind != FillState::Shader && !I.contours.empty()) {
      flush();
      Program* p = I.fill;
      useProgram(p);
      setFillUniforms(state);
      setBlend(blend);
      int mode = 0;
      Matrix inv;  // local -> fill space
      if (fill.kind == FillState::Gradient) {
        const int* ints = g.ints(*fill.cmd);
        const float* fl = g.floats(*fill.cmd);
        int n = ints[3];
        mode = ints[0] == int(GradientType::RADIAL) ? 2 : 1;
        inv = Matrix(fl[0], fl[1], fl[2], fl[3], fl[4], fl[5]);
        inv.invert();
        // Colour ramp: 256 straight colours along the ratios.
        uint8_t ramp[256 * 4];
        bool linear = ints[2] == int(InterpolationMethod::LINEAR_RGB);
        for (int t = 0; t < 256; ++t) {
          double c[4] = {0, 0, 0, 0};
          if (n > 0) {
            int k = 0;
            while (k < n - 1 && fl[7 + n + k + 1] < t) ++k;
            double r0 = fl[7 + n + k], r1 = k + 1 < n ? fl[7 + n + k + 1] : r0;
            double u = (t <= r0 || r1 <= r0) ? 0 : std::min(1.0, (t - r0) / (r1 - r0));
            if (t < fl[7 + n]) u = 0, k = 0;
            int k1 = std::min(k + 1, n - 1);
            if (t >= fl[7 + n + n - 1]) k = k1 = n - 1, u = 0;
            float ca[3], cb[3];
            unpackRGB(ints[4 + k], ca[0], ca[1], ca[2]);
            unpackRGB(ints[4 + k1], cb[0], cb[1], cb[2]);
            for (int ch = 0; ch < 3; ++ch) {
              if (linear) {
                c[ch] = fromLinear(toLinear(ca[ch]) * (1 - u) + toLinear(cb[ch]) * u);
              } else {
                c[ch] = ca[ch] * (1 - u) + cb[ch] * u;
              }
            }
            c[3] = fl[7 + k] * (1 - u) + fl[7 + k1] * u;
          }
          for (int ch = 0; ch < 4; ++ch)
            ramp[t * 4 + ch] = static_cast<uint8_t>(std::lround(std::clamp(c[ch], 0.0, 1.0) * 255));
        }
        glBindTexture(GL_TEXTURE_2D, I.rampTex);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, ramp);
        bindTexture(0, I.rampTex, false, false);
        glUniform1i(p->uSpread, ints[1] == int(SpreadMethod::PAD) ? 0 : ints[1] == int(SpreadMethod::REPEAT) ? 2 : 1);
      } else if (fill.kind == FillState::Bitmap) {
        auto* bmp = static_cast<BitmapData*>(g.ref(*fill.cmd, 0));
        Texture* tex = bmp ? textureFor(*bmp) : nullptr;
        useProgram(p);
        const float* fl = g.floats(*fill.cmd);
        const int* ints = g.ints(*fill.cmd);
        inv = Matrix(fl[0], fl[1], fl[2], fl[3], fl[4], fl[5]);
        inv.invert();
        mode = 3;
        bindTexture(0, tex ? tex->id : I.transparentTex, ints[1] != 0, ints[0] != 0);
        glUniform2f(p->uTexSize, tex ? float(tex->width) : 1.0f, tex ? float(tex->height) : 1.0f);
        glUniform1i(p->uRepeat, ints[0]);
      }
      glUniform1i(p->uMode, mode);
      glUniform3f(p->uFillX, float(inv.a), float(inv.c), float(inv.tx));
      glUniform3f(p->uFillY, float(inv.b), float(inv.d), float(inv.ty));
      // Is it one convex contour? Then a fan covers it exactly.
      size_t points = I.path.size() / 2;
      bool convex = I.contours.size() == 1;
      if (convex && points >= 3) {
        int sign = 0;
        for (size_t k = 0; k < points && convex; ++k) {
          size_t a = k, b = (k + 1) % points, c = (k + 2) % points;
          double cross = (I.path[2 * b] - I.path[2 * a]) * (I.path[2 * c + 1] - I.path[2 * b + 1]) -
                         (I.path[2 * b + 1] - I.path[2 * a + 1]) * (I.path[2 * c] - I.path[2 * b]);
          if (std::abs(cross) < 1e-12) continue;
          int sgn = cross > 0 ? 1 : -1;
          if (sign == 0) sign = sgn;
          else if (sgn != sign) convex = false;
        }
      }
      auto emitVertex = [&](size_t idx) {
        double lx = I.path[2 * idx], ly = I.path[2 * idx + 1];
        I.fillVerts.insert(I.fillVerts.end(), {float(W.transformX(lx, ly)), float(W.transformY(lx, ly)), float(lx),
                                               float(ly), fill.r, fill.g, fill.b, fill.a});
      };
      auto emitFans = [&]() {
        I.fillVerts.clear();
        for (size_t ci = 0; ci < I.contours.size(); ++ci) {
          size_t b = I.contours[ci], e = ci + 1 < I.contours.size() ? I.contours[ci + 1] : points;
          for (size_t k = b + 1; k + 1 < e; ++k) {
            emitVertex(b);
            emitVertex(k);
            emitVertex(k + 1);
          }
        }
      };
      if (convex) {
        emitFans();
        drawFillVerts(p, I.fillVerts, I.vbo, I.enabledAttribs, GL_TRIANGLES);
        ++stats_.drawCalls;
      } else {
        // Even-odd fill: flip stencil bits under every fan, then cover.
        emitFans();
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(0x01);
        glStencilFunc(GL_ALWAYS, 0, 0x01);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
        drawFillVerts(p, I.fillVerts, I.vbo, I.enabledAttribs, GL_TRIANGLES);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_EQUAL, 1, 0x01);
        glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (size_t k = 0; k < points; ++k) {
          minX = std::min<double>(minX, I.path[2 * k]);
          maxX = std::max<double>(maxX, I.path[2 * k]);
          minY = std::min<double>(minY, I.path[2 * k + 1]);
          maxY = std::max<double>(maxY, I.path[2 * k + 1]);
        }
        I.path.insert(I.path.end(), {float(minX), float(minY), float(maxX), float(minY), float(minX), float(maxY),
                                     float(maxX), float(maxY)});
        I.fillVerts.clear();
        const size_t q[6] = {points, points + 1, points + 2, points + 2, points + 1, points + 3};
        for (size_t k : q) emitVertex(k);
        drawFillVerts(p, I.fillVerts, I.vbo, I.enabledAttribs, GL_TRIANGLES);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        stats_.drawCalls += 2;
      }
    }
    I.path.clear();
    I.contours.clear();
    open = false;
    strokeSegments(state, blend);
  };

  for (const auto& c : g.commands()) {
    const float* f = g.floats(c);
    switch (c.kind) {
      case Graphics::Kind::BeginFill:
      case Graphics::Kind::BeginGradientFill:
      case Graphics::Kind::BeginBitmapFill:
      case Graphics::Kind::BeginShaderFill:
      case Graphics::Kind::EndFill:
        if (open) lineToPt(startX, startY), open = false;
        flushShapes();
        fill = FillState();
        fill.cmd = &c;
        if (c.kind == Graphics::Kind::BeginFill) {
          fill.kind = FillState::Solid;
          unpackRGB(g.ints(c)[0], fill.r, fill.g, fill.b);
          fill.a = f[0];
        } else if (c.kind == Graphics::Kind::BeginGradientFill) {
          fill.kind = FillState::Gradient;
        } else if (c.kind == Graphics::Kind::BeginBitmapFill) {
          fill.kind = FillState::Bitmap;
        } else if (c.kind == Graphics::Kind::BeginShaderFill) {
          fill.kind = FillState::Shader;
        }
        break;
      case Graphics::Kind::LineStyle: {
        if (open) flushShapes();  // lines drawn so far keep their style
        line.on = !std::isnan(f[0]);
        line.halfWidth = float(std::max(0.5, double(f[0]) / 2));
        line.scaled = g.ints(c)[3] == int(LineScaleMode::NORMAL) && f[0] > 0;
        unpackRGB(g.ints(c)[0], line.r, line.g, line.b);
        line.a = f[1];
        line.extend = g.ints(c)[1] != int(CapsStyle::NONE);
        break;
      }
      case Graphics::Kind::MoveTo:
        open = false;
        penX = startX = f[0];
        penY = startY = f[1];
        break;
      case Graphics::Kind::LineTo:
        lineToPt(f[0], f[1]);
        break;
      case Graphics::Kind::CurveTo: {
        double x0 = penX, y0 = penY;
        for (int k = 1; k <= 16; ++k) {
          double t = k / 16.0, u = 1 - t;
          lineToPt(u * u * x0 + 2 * u * t * f[0] + t * t * f[2], u * u * y0 + 2 * u * t * f[1] + t * t * f[3]);
        }
        break;
      }
      case Graphics::Kind::DrawRect:
        closedShape([&] {
          addPoint(f[0], f[1]);
          addPoint(f[0] + f[2], f[1]);
          addPoint(f[0] + f[2], f[1] + f[3]);
          addPoint(f[0], f[1] + f[3]);
        });
        break;
      case Graphics::Kind::DrawCircle:
        closedShape([&] { ellipsePts(f[0], f[1], f[2], f[2]); });
        break;
      case Graphics::Kind::DrawEllipse:
        closedShape([&] { ellipsePts(f[0] + f[2] / 2, f[1] + f[3] / 2, f[2] / 2, f[3] / 2); });
        break;
      case Graphics::Kind::DrawRoundRect:
        closedShape([&] {
          double rx = f[4] / 2, ry = f[5] / 2;
          if (rx <= 0 || ry <= 0)
            roundRectPts(f[0], f[1], f[2], f[3], 0, 0, 0, 0, 1);
          else
            roundRectPts(f[0], f[1], f[2], f[3], rx, rx, rx, rx, ry / rx);
        });
        break;
      case Graphics::Kind::DrawRoundRectComplex:
        closedShape([&] { roundRectPts(f[0], f[1], f[2], f[3], f[4], f[5], f[7], f[6], 1); });
        break;
      case Graphics::Kind::DrawQuads:
        flushShapes();
        if (fill.kind == FillState::Shader)
          drawShaderQuads(g, *fill.cmd, c, state, blend);
        else if (fill.kind == FillState::Bitmap)
          drawBitmapQuads(g, *fill.cmd, c, state, blend);
        break;
      case Graphics::Kind::DrawTriangles:
        flushShapes();
        drawTrianglesCmd(g, fill.kind == FillState::None ? nullptr : fill.cmd, c, state, blend);
        break;
      case Graphics::Kind::OverrideBlendMode: {
        flushShapes();
        int m = g.ints(c)[0];
        blend = m < 0 ? BlendMode::NORMAL : static_cast<BlendMode>(m);
        break;
      }
    }
  }
  flushShapes();
}

void GLRenderer::drawBitmapQuads(const Graphics& g, const Graphics::Command& fillCmd, const Graphics::Command& c,
                                 const RenderState& state, BlendMode blend) {
  auto* bmp = static_cast<BitmapData*>(g.ref(fillCmd, 0));
  Texture* tex = bmp ? textureFor(*bmp) : nullptr;
  if (!tex) return;
  bool smooth = g.ints(fillCmd)[1] != 0;
  const float* rects = g.floats(c);
  size_t rectCount = c.fn / 4;
  const int* idx = g.ints(c);
  size_t quads = c.in ? c.in : rectCount;
  const float* tr = g.floats2(c);
  size_t stride = c.gn >= quads * 6 ? 6 : (c.gn >= quads * 2 ? 2 : 0);
  RenderState s = state;
  s.blendMode = blend;
  bool hasCT = !state.colorTransform.isIdentity();
  for (size_t q = 0; q < quads; ++q) {
    size_t r = c.in ? static_cast<size_t>(idx[q]) : q;
    if (r >= rectCount) continue;
    Matrix m;
    if (stride == 6) m = Matrix(tr[q * 6], tr[q * 6 + 1], tr[q * 6 + 2], tr[q * 6 + 3], tr[q * 6 + 4], tr[q * 6 + 5]);
    else if (stride == 2) m = Matrix(1, 0, 0, 1, tr[q * 2], tr[q * 2 + 1]);
    m.concat(state.matrix);
    addQuadDefault(tex->id, tex->width, tex->height,
                   Rectangle(rects[r * 4], rects[r * 4 + 1], rects[r * 4 + 2], rects[r * 4 + 3]), m, s, smooth, hasCT);
  }
}

void GLRenderer::drawShaderQuads(const Graphics& g, const Graphics::Command& fillCmd, const Graphics::Command& c,
                                 const RenderState& state, BlendMode blend) {
  Impl& I = *impl_;
  auto* shader = static_cast<Shader*>(g.ref(fillCmd, 0));
  if (!shader) return;
  flush();
  Program* p = programFor(shader);
  if (!p) return;
  bool custom = p != I.defaultProgram || shader == I.defaultShader.get();
  const auto& inputs = shader->inputs();
  const auto& params = shader->parameters();
  const int* fillInts = g.ints(fillCmd);
  size_t paramInts = params.size() * 2;
  // The sampled bitmap sets the texture coordinates.
  BitmapData* main = nullptr;
  for (size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i]->name() == "bitmap" || (!main && i == 0)) main = static_cast<BitmapData*>(g.ref(fillCmd, 1 + i));
  Texture* mainTex = main ? textureFor(*main) : nullptr;
  if (main && !mainTex) return;  // too large: refused with a trace
  float texW = mainTex ? float(mainTex->width) : 1, texH = mainTex ? float(mainTex->height) : 1;

  const float* rects = g.floats(c);
  size_t rectCount = c.fn / 4;
  const int* idx = g.ints(c);
  size_t quads = c.in ? c.in : rectCount;
  const float* tr = g.floats2(c);
  size_t stride = c.gn >= quads * 6 ? 6 : (c.gn >= quads * 2 ? 2 : 0);
  const Matrix& W = state.matrix;
  auto validQuad = [&](size_t q) { return (c.in ? static_cast<size_t>(idx[q]) : q) < rectCount; };
  size_t written = 0;
  for (size_t q = 0; q < quads; ++q) written += validQuad(q) ? 1 : 0;
  if (written == 0) return;

  // State shared by every draw call of the command.
  useProgram(p);
  const ColorTransform& ct = state.colorTransform;
  if (p->aAlpha >= 0) glVertexAttrib1f(p->aAlpha, float(state.alpha));
  if (p->aMult >= 0)
    glVertexAttrib4f(p->aMult, float(ct.redMultiplier), float(ct.greenMultiplier), float(ct.blueMultiplier),
                     float(ct.alphaMultiplier));
  if (p->aOffset >= 0)
    glVertexAttrib4f(p->aOffset, float(ct.redOffset), float(ct.greenOffset), float(ct.blueOffset),
                     float(ct.alphaOffset));
  glUniformMatrix4fv(p->uMatrix, 1, GL_FALSE, I.proj);
  if (p->uHasCT >= 0) glUniform1i(p->uHasCT, ct.isIdentity() ? 0 : 1);
  if (p->uTexSize >= 0) glUniform2f(p->uTexSize, texW, texH);
  if (custom) uploadParameters(p, shader, &g, &fillCmd);
  const auto& useInputs = custom ? inputs : I.defaultShader->inputs();
  for (size_t i = 0; i < useInputs.size() && i < p->samplerLocs.size(); ++i) {
    glUniform1i(p->samplerLocs[i], static_cast<GLint>(i));
    BitmapData* b = custom ? static_cast<BitmapData*>(g.ref(fillCmd, 1 + i)) : main;
    Texture* t = b ? textureFor(*b) : nullptr;
    bool smooth = custom ? fillInts[paramInts + 2 * i] == int(ShaderFilterMode::LINEAR) : false;
    bool repeat = custom ? fillInts[paramInts + 2 * i + 1] == int(ShaderWrap::REPEAT) : false;
    if (!custom) {
      for (size_t k = 0; k < inputs.size(); ++k)
        if (inputs[k]->name() == "bitmap") smooth = fillInts[paramInts + 2 * k] == int(ShaderFilterMode::LINEAR);
    }
    bindTexture(static_cast<int>(i), t ? t->id : I.transparentTex, smooth, repeat);
  }
  setBlend(blend);
  bindQuadIndices();
  // Per-vertex parameters given for every vertex of the command; the others
  // read a constant 0.
  uint32_t want = bitOf(p->aPosition) | bitOf(p->aTexCoord);
  if (custom) {
    for (size_t i = 0; i < params.size() && i < p->paramLocs.size(); ++i) {
      GLint loc = p->paramLocs[i];
      if (!params[i]->isAttribute() || loc < 0) continue;
      if (static_cast<size_t>(fillInts[2 * i + 1]) >= quads * 4 * params[i]->components())
        want |= bitOf(loc);
      else
        glVertexAttrib4f(loc, 0, 0, 0, 0);
    }
  }
  enableOnly(I.enabledAttribs, want);

  // Bounded draw calls, each with its slice of every vertex list.
  for (size_t first = 0; first < quads; first += kMaxQuadsPerDraw) {
    const size_t count = std::min(kMaxQuadsPerDraw, quads - first);
    I.verts.resize(count * 16);
    size_t drawn = 0;
    for (size_t q = first; q < first + count; ++q) {
      float* o = &I.verts[(q - first) * 16];
      if (!validQuad(q)) {  // a bad index draws nothing, but keeps the vertex order
        std::fill(o, o + 16, 0.0f);
        continue;
      }
      size_t r = c.in ? static_cast<size_t>(idx[q]) : q;
      double a = 1, b = 0, cc = 0, d = 1, tx = 0, ty = 0;
      if (stride == 6) {
        const float* t = tr + q * 6;
        a = t[0], b = t[1], cc = t[2], d = t[3], tx = t[4], ty = t[5];
      } else if (stride == 2) {
        tx = tr[q * 2], ty = tr[q * 2 + 1];
      }
      // quad matrix, then the object's
      double A = a * W.a + b * W.c, B = a * W.b + b * W.d;
      double C = cc * W.a + d * W.c, D = cc * W.b + d * W.d;
      double TX = tx * W.a + ty * W.c + W.tx, TY = tx * W.b + ty * W.d + W.ty;
      double rx = rects[r * 4], ry = rects[r * 4 + 1], rw = rects[r * 4 + 2], rh = rects[r * 4 + 3];
      float u0 = float(rx / texW), v0 = float(ry / texH), u1 = float((rx + rw) / texW), v1 = float((ry + rh) / texH);
      const double xs[4] = {0, rw, 0, rw}, ys[4] = {0, 0, rh, rh};
      const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
      for (int k = 0; k < 4; ++k) {
        o[k * 4 + 0] = float(A * xs[k] + C * ys[k] + TX);
        o[k * 4 + 1] = float(B * xs[k] + D * ys[k] + TY);
        o[k * 4 + 2] = us[k];
        o[k * 4 + 3] = vs[k];
      }
      ++drawn;
    }
    if (drawn == 0) continue;
    // Positions and texture coordinates, then each attribute list's slice.
    size_t total = I.verts.size() * sizeof(float);
    for (size_t i = 0; custom && i < params.size() && i < p->paramLocs.size(); ++i)
      if (params[i]->isAttribute() && p->paramLocs[i] >= 0 && (want & bitOf(p->paramLocs[i])))
        total += count * 4 * params[i]->components() * sizeof(float);
    I.vbo.write(total, nullptr);
    glBufferSubData(GL_ARRAY_BUFFER, 0, I.verts.size() * sizeof(float), I.verts.data());
    glVertexAttribPointer(p->aPosition, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    if (p->aTexCoord >= 0)
      glVertexAttribPointer(p->aTexCoord, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    size_t offset = I.verts.size() * sizeof(float);
    for (size_t i = 0; custom && i < params.size() && i < p->paramLocs.size(); ++i) {
      GLint loc = p->paramLocs[i];
      if (!params[i]->isAttribute() || loc < 0 || !(want & bitOf(loc))) continue;
      int comps = params[i]->components();
      size_t bytes = count * 4 * comps * sizeof(float);
      const float* values = g.floats(fillCmd) + fillInts[2 * i] + first * 4 * comps;
      glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, values);
      glVertexAttribPointer(loc, std::min(comps, 4), GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(offset));
      offset += bytes;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    stats_.quads += static_cast<int>(drawn);
  }
  I.verts.clear();
}

void GLRenderer::drawTrianglesCmd(const Graphics& g, const Graphics::Command* fillCmd, const Graphics::Command& c,
                                  const RenderState& state, BlendMode blend) {
  Impl& I = *impl_;
  flush();
  const float* v = g.floats(c);
  size_t vertexCount = c.fn / 2;
  const int* idx = g.ints(c);
  size_t indexCount = c.in;
  int culling = idx[c.in];
  const float* uvt = g.floats2(c);
  size_t uvStride = (c.gn >= vertexCount * 3 && c.gn != vertexCount * 2) ? 3 : 2;
  bool hasUV = c.gn >= vertexCount * 2;
  const Matrix& W = state.matrix;
  size_t triVerts = indexCount ? indexCount : vertexCount;
  triVerts -= triVerts % 3;
  if (triVerts == 0 || !fillCmd) return;

  BitmapData* bmp = nullptr;
  bool smooth = false, repeat = false;
  float r = 1, gg = 1, b = 1, a = 1;
  if (fillCmd->kind == Graphics::Kind::BeginBitmapFill) {
    bmp = static_cast<BitmapData*>(g.ref(*fillCmd, 0));
    repeat = g.ints(*fillCmd)[0] != 0;
    smooth = g.ints(*fillCmd)[1] != 0;
  } else if (fillCmd->kind == Graphics::Kind::BeginShaderFill) {
    auto* shader = static_cast<Shader*>(g.ref(*fillCmd, 0));
    if (shader)
      for (size_t i = 0; i < shader->inputs().size(); ++i)
        if (shader->inputs()[i]->name() == "bitmap") {
          bmp = static_cast<BitmapData*>(g.ref(*fillCmd, 1 + i));
          smooth = g.ints(*fillCmd)[shader->parameters().size() * 2 + 2 * i] == int(ShaderFilterMode::LINEAR);
        }
  } else if (fillCmd->kind == Graphics::Kind::BeginFill) {
    unpackRGB(g.ints(*fillCmd)[0], r, gg, b);
    a = g.floats(*fillCmd)[0];
  } else {
    return;
  }
  // Solid triangles go through the vector program.
  auto vertexAt = [&](size_t k) -> size_t { return indexCount ? static_cast<size_t>(idx[k]) : k; };
  auto culled = [&](size_t t) {
    if (culling == int(TriangleCulling::NONE)) return false;
    size_t i0 = vertexAt(t), i1 = vertexAt(t + 1), i2 = vertexAt(t + 2);
    double x0 = W.transformX(v[2 * i0], v[2 * i0 + 1]), y0 = W.transformY(v[2 * i0], v[2 * i0 + 1]);
    double x1 = W.transformX(v[2 * i1], v[2 * i1 + 1]), y1 = W.transformY(v[2 * i1], v[2 * i1 + 1]);
    double x2 = W.transformX(v[2 * i2], v[2 * i2 + 1]), y2 = W.transformY(v[2 * i2], v[2 * i2 + 1]);
    double cross = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    return culling == int(TriangleCulling::POSITIVE) ? cross > 0 : cross < 0;
  };
  if (!bmp) {
    if (fillCmd->kind != Graphics::Kind::BeginFill) return;
    I.fillVerts.clear();
    for (size_t t = 0; t < triVerts; t += 3) {
      if (culled(t)) continue;
      for (size_t k = t; k < t + 3; ++k) {
        size_t vi = vertexAt(k);
        if (vi >= vertexCount) continue;
        double lx = v[2 * vi], ly = v[2 * vi + 1];
        I.fillVerts.insert(I.fillVerts.end(), {float(W.transformX(lx, ly)), float(W.transformY(lx, ly)), float(lx),
                                               float(ly), r, gg, b, a});
      }
    }
    Program* p = I.fill;
    useProgram(p);
    setFillUniforms(state);
    glUniform1i(p->uMode, 0);
    setBlend(blend);
    drawFillVerts(p, I.fillVerts, I.vbo, I.enabledAttribs, GL_TRIANGLES);
    ++stats_.drawCalls;
    return;
  }
  Texture* tex = textureFor(*bmp);
  if (!tex) return;
  // Textured triangles: the default program, tinted by the object's transform.
  Program* p = I.defaultProgram;
  I.verts.clear();
  const ColorTransform& ct = state.colorTransform;
  const bool hasCT = !ct.isIdentity();
  for (size_t t = 0; t < triVerts; t += 3) {
    if (culled(t)) continue;
    for (size_t k = t; k < t + 3; ++k) {
      size_t vi = vertexAt(k);
      if (vi >= vertexCount) vi = 0;
      double lx = v[2 * vi], ly = v[2 * vi + 1];
      float u = hasUV ? uvt[vi * uvStride] : 0, vv = hasUV ? uvt[vi * uvStride + 1] : 0;
      appendDefaultVertex(I.verts, float(W.transformX(lx, ly)), float(W.transformY(lx, ly)), u, vv,
                          float(state.alpha), ct, hasCT);
    }
  }
  useProgram(p);
  bindDefaultLayout(p, I.verts, hasCT, I.vbo, I.enabledAttribs);
  glUniformMatrix4fv(p->uMatrix, 1, GL_FALSE, I.proj);
  glUniform1i(p->uHasCT, hasCT ? 1 : 0);
  glUniform1i(p->samplerLocs.empty() ? -1 : p->samplerLocs[0], 0);
  bindTexture(0, tex->id, smooth, repeat);
  setBlend(blend);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(I.verts.size() / defaultStride(hasCT)));
  ++stats_.drawCalls;
  I.verts.clear();
}

}  // namespace platform
