// The GL renderer's frames: set-up and release, the default-program quad
// batch (cut at `kMaxQuadsPerDraw`), stage frames, the walk of the display
// list, and draws into bitmaps. Programs, targets, layers and vector
// drawing live in the GL*.cpp files beside this one.

#include <cmath>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/DisplayObject.h"
#include "platform/Stage.h"
#include "platform/render/GLContext.h"
#include "platform/render/GLInternal.h"
#include "platform/render/PixelCount.h"
#include "runtime/Trace.h"

namespace platform {

using namespace glr;

namespace {
uint64_t gRendererIds = 0;
}  // namespace

uint64_t glr::nextRendererId() { return ++gRendererIds; }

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

  buildPrograms();
  impl_->verts.reserve(4096);
}

GLRenderer::~GLRenderer() {
  for (auto& p : impl_->programs) {
    if (p->id) {
      glDeleteProgram(p->id);
      --live_.programs;
    }
  }
  // Bitmaps whose only copy a texture holds get their pixels back first.
  for (auto& [k, t] : impl_->textures)
    if (BitmapData* bitmap = t.keeper ? t.owner.get() : nullptr) bitmap->detachKeeper(*this);
  for (auto& [k, t] : impl_->textures) deleteObject(glDeleteTextures, live_.textures, t.id);
  for (GLuint& id : impl_->doomedTextures) deleteObject(glDeleteTextures, live_.textures, id);
  for (auto& t : impl_->targets) deleteTarget(*t);
  deleteObject(glDeleteTextures, live_.textures, impl_->transparentTex);
  deleteObject(glDeleteTextures, live_.textures, impl_->rampTex);
  deleteObject(glDeleteBuffers, live_.buffers, impl_->vbo.id);
  deleteObject(glDeleteBuffers, live_.buffers, impl_->quadIbo);
}

GLRenderer* GLRenderer::shared() { return GLContext::sharedRenderer(); }

// ---------------------------------------------------------------- fill counters

bool GLRenderer::notingFills() const { return countPixels_ || !impl_->targetStack.empty(); }

void GLRenderer::noteFill(const double* xy, size_t n) {
  const Impl& I = *impl_;
  Target* t = I.targetStack.empty() ? nullptr : I.targetStack.back();
  pixels::Box box{0, 0, double(t ? t->width : I.windowW), double(t ? t->height : I.windowH)};
  if (I.clip.on) {
    box.x0 = std::max(box.x0, double(I.clip.x));
    box.y0 = std::max(box.y0, double(I.clip.y));
    box.x1 = std::min(box.x1, double(I.clip.x + I.clip.w));
    box.y1 = std::min(box.y1, double(I.clip.y + I.clip.h));
  }
  if (t) {
    // The outline's bounds, whole pixels outwards; corners that are no
    // numbers may land anywhere.
    double x0 = box.x1, y0 = box.y1, x1 = box.x0, y1 = box.y0;
    bool known = true;
    for (size_t i = 0; i < n; ++i) {
      const double x = xy[2 * i], y = xy[2 * i + 1];
      known = known && !std::isnan(x) && !std::isnan(y);
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (!known) x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
    x0 = std::max(x0, box.x0), y0 = std::max(y0, box.y0);
    x1 = std::min(x1, box.x1), y1 = std::min(y1, box.y1);
    if (x1 > x0 && y1 > y0)
      t->markDrawn(int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)), int(std::ceil(y1)));
  }
  if (!countPixels_) return;
  const double area = pixels::clippedArea(xy, n, box);
  stats_.pixels += area;
  if (countingLayer_) stats_.layerPixels += area;
}

void GLRenderer::noteTriangles(const std::vector<float>& v, size_t stride) {
  if (!notingFills() || stride < 2) return;
  for (size_t i = 0; i + 3 * stride <= v.size(); i += 3 * stride) {
    const double xy[6] = {v[i], v[i + 1], v[i + stride], v[i + stride + 1], v[i + 2 * stride], v[i + 2 * stride + 1]};
    noteFill(xy, 3);
  }
}

// ---------------------------------------------------------------- batching

// Uploads `verts` (default layout) and points the default program at it.
void glr::bindDefaultLayout(GLRenderer::Program* p, const std::vector<float>& verts, bool hasCT,
                            VertexStream& vbo, uint32_t& enabled) {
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
void glr::appendDefaultVertex(std::vector<float>& out, float x, float y, float u, float v, float alpha,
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
  // A pass may be cut to a scissor box (`renderLayered`).
  const double shaded = I.clip.on ? double(I.clip.w) * I.clip.h : double(w) * h;
  t->markDrawn(I.clip.on ? I.clip.x : 0, I.clip.on ? I.clip.y : 0, I.clip.on ? I.clip.x + I.clip.w : int(w),
               I.clip.on ? I.clip.y + I.clip.h : int(h));
  if (countPixels_) {
    stats_.pixels += shaded;
    stats_.layerPixels += shaded;
  }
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
  if (I.batchOpaque)
    drawWithoutBlending();
  else
    setBlend(I.batchBlend);
  bindQuadIndices();
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(I.batchQuads * 6), GL_UNSIGNED_SHORT, nullptr);
  ++stats_.drawCalls;
  stats_.quads += static_cast<int>(I.batchQuads);
  I.verts.clear();
  I.batchQuads = 0;
}

void GLRenderer::drawWithoutBlending() {
  glDisable(GL_BLEND);
  ++stats_.unblendedDraws;
  impl_->blendKnown = false;
}

void GLRenderer::addQuadDefault(unsigned texture, int texW, int texH, const Rectangle& src, const Matrix& m,
                                const RenderState& state, bool smooth, bool hasColorTransform, bool opaqueTexture,
                                const Texture* from) {
  // The default program's alpha is the texel's times the object's (its
  // colour transform clamped into it): at most the object's.
  if (leavesPixels(state.alpha, state.blendMode)) return;
  const QuadBatchKey key{texture, texW, texH, smooth, hasColorTransform, opaqueTexture};
  // A transparent texel comes out of the default program transparent,
  // whatever the colour transform, and leaves the target as it is in every
  // mode but darken and alpha: a smoothed quad is drawn over the cells of
  // its texture that can paint. (Unsmoothed, a pixel centre on a texel's
  // edge could pick the texel on the other side in a piece than in the
  // whole quad.)
  if (from && smooth && state.blendMode != BlendMode::DARKEN && state.blendMode != BlendMode::ALPHA &&
      cover::forEachPiece(from->cover, src.x, src.y, src.width, src.height,
                          [&](double x0, double y0, double x1, double y1) {
                            addQuadPiece(key, m, state, x0 - src.x, y0 - src.y, x1 - src.x, y1 - src.y,
                                         float(x0 / texW), float(y0 / texH), float(x1 / texW), float(y1 / texH));
                          }))
    return;
  addQuadPiece(key, m, state, 0, 0, src.width, src.height, float(src.x / texW), float(src.y / texH),
               float((src.x + src.width) / texW), float((src.y + src.height) / texH));
}

void GLRenderer::addQuadPiece(const QuadBatchKey& key, const Matrix& m, const RenderState& state, double x0,
                              double y0, double x1, double y1, float u0, float v0, float u1, float v1) {
  Impl& I = *impl_;
  if (I.batchQuads > 0 && (I.batchTex != key.texture || I.batchSmooth != key.smooth ||
                           I.batchBlend != state.blendMode || I.batchHasCT != key.hasColorTransform ||
                           I.batchQuads == kMaxQuadsPerDraw))
    flush();
  if (I.batchQuads == 0) {
    I.batchTex = key.texture;
    I.batchTexW = key.texW;
    I.batchTexH = key.texH;
    I.batchSmooth = key.smooth;
    I.batchBlend = state.blendMode;
    I.batchHasCT = key.hasColorTransform;
    I.batchOpaque = true;
  }
  // Alpha 1 everywhere: an opaque texture at full opacity, blended normally,
  // with no colour transform (one could lower its alpha).
  I.batchOpaque = I.batchOpaque && key.opaqueTexture && state.alpha == 1 && !key.hasColorTransform &&
                  state.blendMode == BlendMode::NORMAL;
  const ColorTransform& ct = state.colorTransform();
  const double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
  double corners[8];
  for (int k = 0; k < 4; ++k) {
    const float x = float(m.a * xs[k] + m.c * ys[k] + m.tx), y = float(m.b * xs[k] + m.d * ys[k] + m.ty);
    appendDefaultVertex(I.verts, x, y, us[k], vs[k], float(state.alpha), ct, key.hasColorTransform);
    // In order round: top left, top right, bottom right, bottom left.
    const int at = k == 2 ? 3 : (k == 3 ? 2 : k);
    corners[2 * at] = x;
    corners[2 * at + 1] = y;
  }
  if (notingFills()) noteFill(corners, 4);
  ++I.batchQuads;
}

void GLRenderer::drawBitmap(BitmapData& bitmap, const Rectangle& source, const RenderState& state, bool smoothing) {
  Texture* t = textureFor(bitmap);
  if (!t) return;
  addQuadDefault(t->id, t->width, t->height, source, state.matrix, state, smoothing, state.hasColorTransform(),
                 t->opaque, t);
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
  for (GLuint& id : impl_->doomedTextures) deleteObject(glDeleteTextures, live_.textures, id);
  impl_->doomedTextures.clear();
  if (++impl_->frame % 60 == 0) sweepTextures();
}

void GLRenderer::renderStage(Stage& stage, int width, int height) {
  impl_->windowW = std::max(width, 1);
  impl_->windowH = std::max(height, 1);
  impl_->targetStack.clear();
  impl_->clipStack.clear();
  impl_->clip = ClipBox();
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
  if (asRoot) {  // drawn with the caller's state as it is
    renderContentAndChildren(o, parent);
    return;
  }
  if (!o.visible()) return;
  RenderState state;
  concatInto(state.matrix, o.localMatrix(), parent.matrix);
  state.alpha = parent.alpha * o.alpha();
  state.setColorTransform(parent, o.colorTransform(), !o.hasColorTransform());
  state.blendMode = o.blendMode() != BlendMode::NORMAL ? o.blendMode() : parent.blendMode;
  if (o.scrollRect() || needsFilterLayer(o, state) || o.mask()) {
    if (!renderScissored(o, state)) renderLayered(o, state);
    return;
  }
  renderContentAndChildren(o, state);
}

void GLRenderer::renderContentAndChildren(DisplayObject& o, const RenderState& state) {
  // Only a clip changes the state the content and children see: no copy
  // otherwise.
  std::optional<RenderState> scrolled;
  if (o.scrollRect()) {
    scrolled = state;
    Matrix shift(1, 0, 0, 1, -o.scrollRect()->x, -o.scrollRect()->y);
    concatInto(scrolled->matrix, shift, state.matrix);
  }
  const RenderState& inner = scrolled ? *scrolled : state;
  RenderSession session(*this);
  o.renderContent(session, inner);
  DisplayObject* mask = o.mask();
  for (size_t i = 0; i < o.childCount(); ++i) {
    DisplayObject* c = o.childAtIndex(i);
    if (c && c != mask) renderObject(*c, inner);
  }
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
  std::vector<Target*> savedStack = std::move(impl_->spareTargetStack);
  savedStack.clear();
  savedStack.swap(impl_->targetStack);
  std::vector<ClipBox> savedClips = std::move(impl_->spareClipStack);
  savedClips.clear();
  savedClips.swap(impl_->clipStack);
  const ClipBox savedClip = impl_->clip;
  impl_->clip = ClipBox();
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
    impl_->clip = ClipBox{true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    applyClip();
  }
  RenderState state;
  state.matrix = matrix ? *matrix : Matrix();
  if (ct) state.setColorTransform(*ct);
  state.blendMode = blend;
  if (sourceBitmap) {
    if (Texture* st = textureFor(*sourceBitmap))
      addQuadDefault(st->id, st->width, st->height, sourceBitmap->rect(), state.matrix, state, smoothing,
                     state.hasColorTransform(), st->opaque);
  } else if (source) {
    renderObject(*source, state, true);
  }
  flush();
  impl_->pixels.resize(size_t(target.width()) * target.height() * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, impl_->pixels.data());
  popTarget();
  releaseTarget(t);
  target.writePremultipliedRGBA(impl_->pixels.data());
  // A draw into a big bitmap leaves no buffer of its size behind.
  if (impl_->pixels.size() > kUploadBandBytes) std::vector<uint8_t>().swap(impl_->pixels);
  endPass();
  impl_->targetStack.swap(savedStack);
  impl_->spareTargetStack = std::move(savedStack);
  impl_->clipStack.swap(savedClips);
  impl_->spareClipStack = std::move(savedClips);
  impl_->clip = savedClip;
  applyTarget();
}

}  // namespace platform
