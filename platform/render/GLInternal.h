#pragma once
// The GL renderer's shared internals, for its own source files only:
// GLRenderer.cpp (frames, batching, the display list, draws into bitmaps),
// GLPrograms.cpp (shader programs), GLTargets.cpp (textures, offscreen
// targets, GL state), GLFilters.cpp (layers and filters) and GLVector.cpp
// (vector drawing). Nothing outside platform/render includes it.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/render/GLRenderer.h"
#include "platform/render/TextureCover.h"

namespace platform {

struct GLRenderer::Program {
  GLuint id = 0;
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
  // The slot of this filter program's form drawn straight onto a target
  // (`GLRenderer::fusedProgramFor`): -2 not tried yet, -1 none.
  int fusedSlot = -2;
};

struct GLRenderer::Texture {
  GLuint id = 0;
  Weak<BitmapData> owner;
  uint64_t version = ~uint64_t(0);
  int width = 0, height = 0;
  bool tooLarge = false;
  // This renderer is the bitmap's keeper (see BitmapData.h) ...
  bool keeper = false;
  // ... and the texture holds the bitmap's only copy of its pixels.
  bool onlyCopy = false;
  // A texture was made from the bitmap before (its next one keeps both
  // copies until the bitmap stands still).
  bool madeBefore = false;
  bool refusalReported = false;
  uint64_t uploadedFrame = 0;  // in stage frames
  // The texture's share of the content memory budget, held while the
  // bitmap keeps its own copy too.
  MemoryCharge charge;
  // Every pixel's alpha is 255 (as last uploaded).
  bool opaque = false;
  // Where the texture can paint (TextureCover.h), for a texture uploaded
  // once; drawn whole when empty.
  cover::TextureCover cover;
};

// An offscreen target. Its texture may be larger than the part in use
// (`width` × `height`, at the texture's origin); the rest stays clear.
struct GLRenderer::Target {
  GLuint fbo = 0, tex = 0, rb = 0;
  int width = 0, height = 0;    // in use
  int texW = 0, texH = 0;       // allocated
  bool inUse = false;
  uint64_t lastUsedFrame = 0;
  // What was drawn into it since it was pushed, in its pixels: the box
  // [drawnX0, drawnX1) x [drawnY0, drawnY1) (empty while drawnX1 <=
  // drawnX0), and the tiles of kTile x kTile pixels that draws touched (row
  // by row, `tilesX` a row; sized with the texture).
  static constexpr int kTile = 64;
  int drawnX0 = 0, drawnY0 = 0, drawnX1 = 0, drawnY1 = 0;
  int tilesX = 0, tilesY = 0;
  std::vector<uint8_t> drawnTiles;
  void clearDrawn() {
    drawnX0 = drawnY0 = drawnX1 = drawnY1 = 0;
    std::fill(drawnTiles.begin(), drawnTiles.end(), 0);
  }
  void markDrawn(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, tilesX * kTile), y1 = std::min(y1, tilesY * kTile);
    if (!(x1 > x0 && y1 > y0)) return;
    if (drawnX1 <= drawnX0) {
      drawnX0 = x0, drawnY0 = y0, drawnX1 = x1, drawnY1 = y1;
    } else {
      drawnX0 = std::min(drawnX0, x0), drawnY0 = std::min(drawnY0, y0);
      drawnX1 = std::max(drawnX1, x1), drawnY1 = std::max(drawnY1, y1);
    }
    for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty)
      std::fill_n(drawnTiles.begin() + ty * tilesX + x0 / kTile, (x1 - 1) / kTile - x0 / kTile + 1, uint8_t(1));
  }
};

namespace glr {

// Vertices of the default program: position, texture coordinate and alpha
// (20 bytes); batches with a colour transform add its multipliers and
// offsets (52 bytes). The batch's `hasCT` says which.
inline constexpr int kPlainStride = 5;   // pos2 uv2 alpha1
inline constexpr int kTintedStride = 13;  // pos2 uv2 alpha1 mult4 offset4
inline int defaultStride(bool hasCT) { return hasCT ? kTintedStride : kPlainStride; }

// A scissor box in a target's pixels (x right, y down from the top row).
struct ClipBox {
  bool on = false;
  int x = 0, y = 0, w = 0, h = 0;
};

// Below this alpha a premultiplied source changes no channel of an 8-bit
// target by half a step or more: every pixel rounds back to what it was.
inline constexpr double kInvisibleAlpha = 1.0 / 510;

// Whether a source of at most `alpha` (colours never above it) drawn with
// `mode` leaves every pixel of an 8-bit target as it was. Darken keeps the
// smaller of source and target, and alpha multiplies the target by the
// source's alpha: a faint source changes the target under both.
inline bool leavesPixels(double alpha, BlendMode mode) {
  return alpha < kInvisibleAlpha && mode != BlendMode::DARKEN && mode != BlendMode::ALPHA;
}

// 16-bit indices reach every vertex of a bounded batch.
inline constexpr size_t kMaxQuadsPerDraw = GLRenderer::kMaxQuadsPerDraw;
static_assert(kMaxQuadsPerDraw * 4 <= 65536);

// Every GL object the renderer makes or deletes goes through these two, with
// the count of its kind, so that `liveObjects()` stays exact.
inline GLuint genObject(void (*gen)(GLsizei, GLuint*), int& count) {
  GLuint id = 0;
  gen(1, &id);
  ++count;
  return id;
}
inline void deleteObject(void (*del)(GLsizei, const GLuint*), int& count, GLuint& id) {
  if (!id) return;
  del(1, &id);
  --count;
  id = 0;
}

// The vertex buffer every draw streams through. Its storage is allocated
// once for the largest batch and rewritten in place, so that a draw does not
// make the driver allocate and free a block the size of its vertices (a
// software driver does that on the main thread; blocks past the C library's
// mapping threshold are mapped and unmapped each time).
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

inline void enableOnly(uint32_t& enabled, uint32_t want) {
  for (int i = 0; i < 16; ++i) {
    uint32_t bit = 1u << i;
    if ((want & bit) && !(enabled & bit)) glEnableVertexAttribArray(i);
    if (!(want & bit) && (enabled & bit)) glDisableVertexAttribArray(i);
  }
  enabled = want;
}

inline uint32_t bitOf(GLint loc) { return loc >= 0 && loc < 16 ? (1u << loc) : 0; }


inline void concatInto(Matrix& out, const Matrix& first, const Matrix& then) {
  out = first;
  out.concat(then);
}

// Uploads `verts` (default layout, with or without the colour transform)
// and points the default program at it.
void bindDefaultLayout(GLRenderer::Program* p, const std::vector<float>& verts, bool hasCT, VertexStream& vbo,
                       uint32_t& enabled);
// Appends one default-program vertex in the layout `hasCT` selects.
void appendDefaultVertex(std::vector<float>& out, float x, float y, float u, float v, float alpha,
                         const ColorTransform& ct, bool hasCT);

// A number for each renderer, so that a shader's cached program slot is
// known to belong to this one.
uint64_t nextRendererId();

// Programs are found by their two sources; a lookup compares views of the
// shader's own texts, so finding a program made before copies nothing.
struct ProgramSources {
  std::string vertex, fragment;
};
struct ProgramSourcesLess {
  using is_transparent = void;
  using Views = std::pair<std::string_view, std::string_view>;
  static Views views(const ProgramSources& s) { return {s.vertex, s.fragment}; }
  static const Views& views(const Views& v) { return v; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return views(a) < views(b);
  }
};

}  // namespace glr

// ---------------------------------------------------------------- state

struct GLRenderer::Impl {
  uint64_t id = glr::nextRendererId();
  std::vector<std::unique_ptr<Program>> programs;
  std::map<glr::ProgramSources, int, glr::ProgramSourcesLess> programBySource;
  Ref<GraphicsShader> defaultShader;
  Program* defaultProgram = nullptr;
  Program* fill = nullptr;
  Program* blur = nullptr;
  Program* mask = nullptr;
  Program* current = nullptr;

  std::unordered_map<const BitmapData*, Texture> textures;
  // Makes the covers of textures as they are uploaded; its storage is reused.
  cover::CoverBuilder coverBuilder;
  // The pieces of the quads of one shader quads command cut by their
  // texture's cover: positions and texture coordinates (16 floats a piece),
  // the quad each was cut from, and one attribute's values for a draw.
  std::vector<float> pieceVerts;
  std::vector<uint32_t> pieceQuads;
  std::vector<float> pieceValues;
  // Textures of bitmaps that went, deleted at the next pass (when the
  // context is current).
  std::vector<GLuint> doomedTextures;
  GLuint transparentTex = 0;
  GLuint rampTex = 0;
  std::vector<std::unique_ptr<Target>> targets;
  std::vector<Target*> targetStack;
  // The stack a draw into a bitmap works on while the caller's waits; kept
  // between draws so that its storage is reused.
  std::vector<Target*> spareTargetStack;
  // The scissor box of the current target, in its pixels (top row first):
  // set by a clip drawn without a layer and by a draw into a bitmap with a
  // clip rectangle. Each target on the stack keeps its own; a layer pushed
  // on top starts unclipped (it clears whole) and the box below comes back
  // when it is popped.
  glr::ClipBox clip;
  std::vector<glr::ClipBox> clipStack;
  std::vector<glr::ClipBox> spareClipStack;  // as `spareTargetStack`
  int windowW = 1, windowH = 1;
  float proj[16];

  glr::VertexStream vbo;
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
  // Every quad of the batch writes alpha 1 (an opaque texture, drawn whole
  // and untinted): it needs no blending.
  bool batchOpaque = false;
  BlendMode batchBlend = BlendMode::NORMAL;

  BlendMode blend = BlendMode::NORMAL;
  bool blendKnown = false;

  // vector scratch
  std::vector<float> path;        // local x, y pairs
  std::vector<uint32_t> contours;  // start index (in points) of each contour
  std::vector<float> strokes;      // line triangles, as fill vertices in world space
  std::vector<float> strokeLine;   // world x, y pairs of the line being drawn
  std::vector<float> ring;         // points around a round cap or joint
  std::vector<float> curve;           // points of one curve
  std::vector<uint32_t> fanIndices;  // triangles over `path`
  std::vector<float> fillVerts;
  std::vector<float> scratch;
  std::vector<uint8_t> pixels;
  uint64_t frame = 0;        // passes: stage frames and draws into bitmaps
  uint64_t stageFrames = 0;  // the clock of the target pool
};

}  // namespace platform
