#pragma once
// Draws the display list with OpenGL 2.1 (compatibility) into the window or
// into offscreen targets. Textures hold premultiplied pixels and follow
// their bitmap's changes lazily; blending works on premultiplied colour.
//
// Textures and the content memory budget: a bitmap's texture is the keeper
// of its pixels (see BitmapData.h). A bitmap's first texture takes its place
// in main memory at once (most bitmaps are drawn as they were made), and a
// texture whose bitmap has stood still for `kStillFrames` frames does the
// same; a bitmap that is read or written again gets its pixels back and its
// texture is made again from them. A texture beside a bitmap that keeps its
// own pixels is a second copy and is taken from the budget; one the budget
// cannot hold is not made and its bitmap is not drawn (with a diagnostic).
// Pixels go up through a buffer of at most `kUploadBandBytes`.
//
// Textured quads that share program, textures, blend mode and smoothing go
// into one draw call of at most `kMaxQuadsPerDraw` quads. An object with
// filters or a mask is drawn into an offscreen layer first, and so is one
// with a clip (`scrollRect`) unless a scissor box gives the same picture
// (unturned, unfaded, untinted, blended normally, on whole pixels); layers
// come from a pool bounded in count and bytes whose unused targets are
// deleted after a few frames. An opaque solid rectangle is filled by
// clearing its pixels.
//
// One renderer per GL context; everything runs on the main thread with the
// context current. Steady-state frames allocate nothing: vertex storage,
// layers and textures are kept and reused. Every GL object the renderer
// holds is released with it.
//
// Sources: GLRenderer.cpp (frames, batching, display list), GLPrograms.cpp,
// GLTargets.cpp (textures, targets, GL state), GLFilters.cpp (layers and
// filters), GLVector.cpp (vector drawing), Tessellator.cpp (shape points,
// free of GL); GLInternal.h holds what they share.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Graphics.h"
#include "platform/Shader.h"
#include "platform/geom/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/RenderSession.h"

namespace platform {

class DisplayObject;
class Stage;
class BlurFilter;
class ShaderFilter;

class GLContext;
namespace glr {
struct ClipBox;
}

class GLRenderer final : public PixelKeeper {
 public:
  // Needs a current GL context.
  GLRenderer();
  ~GLRenderer();
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // The context this renderer draws with, made current (for the time of the
  // call) when a bitmap asks for its pixels back while another one is.
  void setContext(GLContext* context) { context_ = context; }

  // Frames a bitmap's texture must stay unchanged before its main-memory
  // copy goes (two seconds at 60 frames a second).
  static constexpr uint64_t kStillFrames = 120;
  // The most the upload buffer holds; larger bitmaps go up in bands of rows.
  static constexpr size_t kUploadBandBytes = size_t(1) << 20;

  // ---- PixelKeeper
  bool givePixelsBack(const BitmapData& bitmap, uint32_t* out) override;
  void forgetPixels(const BitmapData& bitmap) override;

  // The renderer of the running application, or of a hidden offscreen
  // context made on first use (for drawing into bitmaps without a window).
  // Null when no GL context can be had.
  static GLRenderer* shared();

  // Renders the stage into the window's framebuffer (size w × h).
  void renderStage(Stage& stage, int width, int height);
  // Renders `source` into `target`'s pixels (see `BitmapData::draw`).
  void drawToBitmap(BitmapData& target, DisplayObject* source, BitmapData* sourceBitmap, const Matrix* matrix,
                    const ColorTransform* ct, BlendMode blend, const Rectangle* clip, bool smoothing);
  // Reads the window framebuffer (w × h) as premultiplied RGBA, top row first.
  void readFramebuffer(int width, int height, std::vector<uint8_t>& out);

  // Quads per draw call at most; a longer run is cut. Measured on Mesa
  // llvmpipe (1280 × 720, 16 × 16 quads from one bitmap-filled command, the
  // main thread's CPU time per frame): one call of up to 3 500 quads of
  // 52-byte vertices costs under 1 ms, 4 000 cost 6 ms; with 20-byte
  // vertices the step comes between 2 500 (0.6 ms) and 2 750 (3.7 ms).
  // 20 000 quads in calls of 256 to 8 192 cost the same (about 5 ms) once
  // the driver's memory stays in the process (see the constructor), so the
  // bound sits at less than half the smallest step.
  static constexpr size_t kMaxQuadsPerDraw = 1024;

  int maxTextureSize() const { return maxTextureSize_; }
  // Lowers the texture size accepted below what the GL allows (0 restores).
  void setTextureLimit(int n) { maxTextureSize_ = n > 0 && n < hardwareMax_ ? n : hardwareMax_; }

  // Counters of the last finished frame (or draw into a bitmap).
  struct Stats {
    int drawCalls = 0;
    int quads = 0;
    int textureUploads = 0;
    int layers = 0;
    // Clips drawn with a scissor box instead of a layer, and opaque
    // rectangles filled by clearing their pixels.
    int scissorClips = 0;
    int clearedRects = 0;
    // Draws made without blending: every pixel they write is opaque.
    int unblendedDraws = 0;
    // Filtered layers whose passes and composite ran over only the part of
    // the layer their filters could paint (see `renderLayered`).
    int cutLayers = 0;
    // Pixels filled, in every target (counted only while `countPixels` is
    // on): each draw's area inside its target and clip box. Of them,
    // `layerPixels` are the offscreen layers' own: their filter passes and
    // the quads that composite them. Clears are not counted.
    double pixels = 0;
    double layerPixels = 0;
  };
  const Stats& lastStats() const { return last_; }
  const Stats& currentStats() const { return stats_; }
  // Counting the pixels filled costs a little per draw: off by default, on
  // for the benchmarks and tests that read `pixels`.
  void setCountPixels(bool on) { countPixels_ = on; }
  bool countPixels() const { return countPixels_; }

  // GL objects this renderer has made and not yet deleted, counted where
  // they are generated and deleted (shader stages live only while a program
  // links and are not counted).
  struct LiveObjects {
    int textures = 0;
    int framebuffers = 0;
    int renderbuffers = 0;
    int buffers = 0;
    int programs = 0;
    int total() const { return textures + framebuffers + renderbuffers + buffers + programs; }
  };
  const LiveObjects& liveObjects() const { return live_; }

  // ---- called through RenderSession
  void drawBitmap(BitmapData& bitmap, const Rectangle& source, const RenderState& state, bool smoothing);
  void drawGraphics(const Graphics& g, const RenderState& state);

  // Renders one display object (and children) with the parent's state.
  void renderObject(DisplayObject& o, const RenderState& parent, bool asRoot = false);

  struct Program;
  struct Texture;
  struct Target;

 private:
  // ---- programs
  void buildPrograms();
  Program* programFor(Shader* shader);
  Program* build(const std::string& vs, const std::string& fs, std::string& log, bool internalFill);
  void useProgram(Program* p);
  void uploadParameters(Program* p, Shader* shader, const Graphics* g, const Graphics::Command* snapshot);

  // ---- textures and targets
  Texture* textureFor(BitmapData& bitmap);
  // Writes the bitmap's pixels into its texture (made or resized first).
  void uploadTexture(Texture& t, BitmapData& bitmap, bool resize);
  // Deletes textures of bitmaps that are gone, and lets the bitmaps whose
  // textures stood still give their main-memory copies up.
  void sweepTextures();
  void bindTexture(int unit, unsigned id, bool smooth, bool repeat);
  // A free target of at least w × h from the pool, or a new one; with
  // `exactSize` its texture is exactly w × h.
  Target* acquireTarget(int w, int h, bool exactSize = false);
  // A free target of `t`'s size whose texture is allocated like `t`'s.
  Target* acquireTargetLike(const Target* t);
  Target* obtainTarget(int w, int h, int texW, int texH);
  Target* makeTarget(int w, int h);
  void releaseTarget(Target* t);
  void deleteTarget(Target& t);
  // Deletes free targets past the pool's idle, count and byte bounds.
  void evictTargets();
  void pushTarget(Target* t);
  void popTarget();
  void applyTarget();
  // Sets GL's scissor from the current target's clip box.
  void applyClip();

  // ---- what each draw fills
  // A fill of the convex outline `xy` (n corners, target pixels): added to
  // the box of what was drawn into the current offscreen target and, while
  // `countPixels_`, its area inside the target and clip box counted.
  void noteFill(const double* xy, size_t n);
  // The same for the triangles of `v` (x, y first in every `stride` floats).
  void noteTriangles(const std::vector<float>& v, size_t stride);
  // Whether draws need `noteFill`: pixels are counted, or the current target
  // is an offscreen one (whose drawn box a layer's filters may use).
  bool notingFills() const;

  // ---- batching
  void flush();
  void bindQuadIndices();
  void clearAll(float r, float g, float b, float a);
  void drawFullTarget(Program* p, int texCoordAttribute);
  void setBlend(BlendMode m);
  // One quad of the default program into the open batch; `opaqueTexture`
  // says every pixel of the texture has alpha 1. A quad too faint to change
  // a pixel is left out. With `from`, the bitmap texture sampled, the quad
  // is drawn only over the parts of it that can paint (its cover).
  void addQuadDefault(unsigned texture, int texW, int texH, const Rectangle& src, const Matrix& m,
                      const RenderState& state, bool smooth, bool hasColorTransform, bool opaqueTexture = false,
                      const Texture* from = nullptr);
  // What a quad needs of the batch it joins.
  struct QuadBatchKey {
    unsigned texture;
    int texW, texH;
    bool smooth, hasColorTransform, opaqueTexture;
  };
  // The part (x0, y0)-(x1, y1) of a quad's source, in the quad's own
  // coordinates, with its texture coordinates.
  void addQuadPiece(const QuadBatchKey& key, const Matrix& m, const RenderState& state, double x0, double y0,
                    double x1, double y1, float u0, float v0, float u1, float v1);
  // Blending off for one draw (on again at the next `setBlend`).
  void drawWithoutBlending();

  // ---- graphics helpers
  void strokeSegments(const RenderState& state, BlendMode blend);
  void setFillUniforms(const RenderState& state);
  void drawShaderQuads(const Graphics& g, const Graphics::Command& fill, const Graphics::Command& quads,
                       const RenderState& state, BlendMode blend);
  // The quads of a shader quads command whose texture has a cover, cut into
  // the pieces that can paint; the command's program and state are set.
  void drawShaderQuadPieces(const Graphics& g, const Graphics::Command& fill, const Graphics::Command& quads,
                            const RenderState& state, const Texture& tex, const Program& program,
                            const std::vector<Ref<ShaderParameter>>& params, uint32_t attributes,
                            const float* faintFactors);
  void drawBitmapQuads(const Graphics& g, const Graphics::Command& fill, const Graphics::Command& quads,
                       const RenderState& state, BlendMode blend);
  void drawTrianglesCmd(const Graphics& g, const Graphics::Command* fill, const Graphics::Command& tris,
                        const RenderState& state, BlendMode blend);

  // ---- clips, layers and filters
  // Draws an object with a clip (`scrollRect`) straight into the current
  // target inside a scissor box, when that gives the picture its layer
  // would; false (nothing drawn) when it needs the layer.
  bool renderScissored(DisplayObject& o, const RenderState& state);
  // Whether the object's filters need it drawn into a layer: false with no
  // filters, and with filters that leave the picture as it is while the
  // object is drawn at full opacity, untinted, in the normal blend.
  static bool needsFilterLayer(const DisplayObject& o, const RenderState& state);
  // Fills the current contour (a rectangle, solid and opaque) by clearing
  // the pixels it covers; false (nothing drawn) when the fill is not one
  // a clear reproduces exactly.
  bool clearRectFill(const RenderState& state, BlendMode blend, float r, float g, float b, float a);
  void renderLayered(DisplayObject& o, const RenderState& state);
  void renderContentAndChildren(DisplayObject& o, const RenderState& state);
  Target* applyBlur(Target* src, const BlurFilter& f);
  // `cut`: the `cuts` disjoint parts of the layer the pass needs to shade
  // (none: all of it).
  // With `onto` (the layer's whole-pixel place on the current target), the
  // pass draws straight onto the current target in the normal blend, as the
  // layer's composite would put its result there (within the rounding of
  // the one 8-bit target it saves), and gives back null; false from
  // `fusesOnto` when the shader cannot be drawn so.
  Target* applyShaderFilter(Target* src, const ShaderFilter& f, const glr::ClipBox* cut, int cuts,
                            const int* onto = nullptr);
  static bool fusesOnto(const ShaderFilter& f);
  // The form of `plain` (the program of `shader`) whose pass is drawn onto a
  // target: what the composite of its layer would put there, so a pixel
  // whose alpha an 8-bit layer rounds to 0 comes out transparent black.
  // Null when it cannot be made.
  Program* fusedProgramFor(Program* plain, Shader* shader);
  // Draws the pass program `p` (set up, reading `src`) over the parts of
  // `src` (`cut`, or all of it) placed at (x, y) on the current target.
  void drawPassOnto(Program* p, const Target& src, const glr::ClipBox* cut, int cuts, int x, int y);
  void drawTargetQuad(Target* t, const Matrix& toTarget, const RenderState& state, BlendMode blend, bool smooth);

  void beginPass();
  void endPass();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  int maxTextureSize_ = 0;
  int hardwareMax_ = 0;
  Stats stats_;
  Stats last_;
  bool countPixels_ = false;
  // Fills counted while set are a layer's own (see `Stats::layerPixels`).
  bool countingLayer_ = false;
  LiveObjects live_;
  GLContext* context_ = nullptr;
};

}  // namespace platform
