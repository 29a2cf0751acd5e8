// Textures, offscreen targets and GL state of the GL renderer: bitmap
// textures follow their bitmap's version and keep the pixels of bitmaps that
// stand still (GLRenderer.h); offscreen targets come from a
// pool that reuses them by size class and deletes what stays unused; the
// current target sets viewport, projection and its scissor box; blend modes
// map to GL blend functions.

#include <bit>

#include "platform/render/GLContext.h"
#include "platform/render/GLInternal.h"
#include "runtime/Trace.h"

namespace platform {

using namespace glr;

namespace {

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

// Whether every pixel of RGBA bytes has alpha 255.
bool allOpaque(const uint8_t* rgba, size_t bytes) {
  uint8_t all = 0xFF;
  for (size_t i = 3; i < bytes; i += 4) all &= rgba[i];
  return all == 0xFF;
}

void projection(float* m, int w, int h, bool window) {
  std::fill(m, m + 16, 0.0f);
  m[0] = 2.0f / float(w);
  m[5] = window ? -2.0f / float(h) : 2.0f / float(h);
  m[10] = -1;
  m[12] = -1;
  m[13] = window ? 1.0f : -1.0f;
  m[15] = 1;
}

}  // namespace

// ---------------------------------------------------------------- textures and targets

GLRenderer::Texture* GLRenderer::textureFor(BitmapData& bitmap) {
  Texture& t = impl_->textures[&bitmap];
  if (t.owner.get() != &bitmap) {  // new entry, or an address reused by a new bitmap
    t.owner = &bitmap;
    t.version = ~uint64_t(0);
    t.tooLarge = false;
    t.onlyCopy = false;
    t.madeBefore = false;
    t.refusalReported = false;
    t.keeper = bitmap.attachKeeper(*this);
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
  // A bitmap's first texture replaces its main-memory copy at once, so it
  // needs no share of its own; any other is a second copy for now.
  const size_t bytes = size_t(bitmap.width()) * size_t(bitmap.height()) * 4;
  const bool replacesPixels = t.keeper && !t.madeBefore && !bitmap.locked();
  const MemoryUse use = MemoryBudget::textureUse(bitmap.memoryUse());
  if (!replacesPixels && (t.charge.bytes() != bytes || t.charge.use() != use) && !t.charge.take(use, bytes, {})) {
    if (!t.refusalReported)
      BT_TRACE(MemoryBudget::refusal(use, bytes, "the texture of a bitmap of " + std::to_string(bitmap.width()) +
                                                     " x " + std::to_string(bitmap.height())) +
               "; the bitmap is not drawn");
    t.refusalReported = true;
    if (t.id) {
      flush();
      deleteObject(glDeleteTextures, live_.textures, t.id);
      t.width = t.height = 0;
    }
    return nullptr;
  }
  flush();
  const bool resize = !t.id || t.width != bitmap.width() || t.height != bitmap.height();
  if (!t.id) t.id = genObject(glGenTextures, live_.textures);
  uploadTexture(t, bitmap, resize);
  t.width = bitmap.width();
  t.height = bitmap.height();
  t.version = bitmap.version();
  t.uploadedFrame = impl_->stageFrames;
  t.madeBefore = true;
  ++stats_.textureUploads;
  if (replacesPixels) {
    if (bitmap.releasePixels()) {
      t.onlyCopy = true;
      t.charge.release();
    } else {
      t.charge.take(use, bytes, {});
    }
  }
  return &t;
}

void GLRenderer::uploadTexture(Texture& t, BitmapData& bitmap, bool resize) {
  const int w = bitmap.width(), h = bitmap.height();
  const size_t rowBytes = size_t(w) * 4;
  const int band = static_cast<int>(std::clamp<size_t>(kUploadBandBytes / rowBytes, 1, size_t(h)));
  impl_->pixels.resize(size_t(band) * rowBytes);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (resize) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  t.opaque = true;
  // A bitmap uploaded again is one that changes (a text, a video, a canvas):
  // its cover would be made on every change, so it is drawn whole.
  cover::CoverBuilder& builder = impl_->coverBuilder;
  const bool covering = !t.madeBefore && builder.begin(w, h);
  for (int y = 0; y < h; y += band) {
    const int rows = std::min(band, h - y);
    bitmap.readPremultipliedRGBA(impl_->pixels.data(), y, rows);
    t.opaque = t.opaque && allOpaque(impl_->pixels.data(), size_t(rows) * rowBytes);
    if (covering) builder.addRows(impl_->pixels.data(), y, rows);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, impl_->pixels.data());
  }
  if (covering) builder.finish(t.cover);
  // An opaque texture paints everywhere.
  if (!covering || t.opaque) t.cover.clear();
}

bool GLRenderer::givePixelsBack(const BitmapData& bitmap, uint32_t* out) {
  auto it = impl_->textures.find(&bitmap);
  if (it == impl_->textures.end() || !it->second.onlyCopy || !it->second.id) return false;
  Texture& t = it->second;
  GLContext::Current current(context_);
  flush();
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out);
  // Premultiplied R, G, B, A bytes become straight ARGB words, in place.
  auto* bytes = reinterpret_cast<const uint8_t*>(out);
  const size_t count = size_t(t.width) * size_t(t.height);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes + i * 4;
    const uint32_t a = p[3];
    uint32_t word = 0;
    if (a == 255) {
      word = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    } else if (a != 0) {
      auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      word = a << 24 | straight(p[0]) << 16 | straight(p[1]) << 8 | straight(p[2]);
    }
    out[i] = word;
  }
  // The bitmap has its pixels again and will change them: the texture goes,
  // and is made again (beside them) when the bitmap is next drawn.
  deleteObject(glDeleteTextures, live_.textures, t.id);
  t.width = t.height = 0;
  t.version = ~uint64_t(0);
  t.onlyCopy = false;
  return true;
}

void GLRenderer::forgetPixels(const BitmapData& bitmap) {
  auto it = impl_->textures.find(&bitmap);
  if (it == impl_->textures.end()) return;
  if (it->second.id) impl_->doomedTextures.push_back(it->second.id);
  impl_->textures.erase(it);
}

void GLRenderer::sweepTextures() {
  for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
    Texture& t = it->second;
    BitmapData* bitmap = t.owner.get();
    if (!bitmap) {
      deleteObject(glDeleteTextures, live_.textures, t.id);
      it = impl_->textures.erase(it);
      continue;
    }
    const bool still = t.id && !t.onlyCopy && t.version == bitmap->version() &&
                       impl_->stageFrames - t.uploadedFrame >= kStillFrames;
    if (still && t.keeper && bitmap->releasePixels()) {
      t.onlyCopy = true;
      t.charge.release();
    }
    ++it;
  }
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
  t->tilesX = (w + Target::kTile - 1) / Target::kTile;
  t->tilesY = (h + Target::kTile - 1) / Target::kTile;
  t->drawnTiles.assign(size_t(t->tilesX) * size_t(t->tilesY), 0);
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
  impl_->clipStack.push_back(impl_->clip);
  impl_->clip = ClipBox();
  applyTarget();
  clearAll(0, 0, 0, 0);
  t->clearDrawn();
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
  if (!impl_->clipStack.empty()) {
    impl_->clip = impl_->clipStack.back();
    impl_->clipStack.pop_back();
  }
  applyTarget();
}

void GLRenderer::applyTarget() {
  Target* t = impl_->targetStack.empty() ? nullptr : impl_->targetStack.back();
  int w = t ? t->width : impl_->windowW, h = t ? t->height : impl_->windowH;
  glBindFramebuffer(GL_FRAMEBUFFER, t ? t->fbo : 0);
  glViewport(0, 0, w, h);
  projection(impl_->proj, w, h, t == nullptr);
  applyClip();
}

void GLRenderer::applyClip() {
  const ClipBox& c = impl_->clip;
  if (!c.on) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Targets keep their top row at GL's row 0; the window has it at the top.
  const bool window = impl_->targetStack.empty();
  glScissor(c.x, window ? impl_->windowH - c.y - c.h : c.y, c.w, c.h);
}

// ---------------------------------------------------------------- blending

void GLRenderer::setBlend(BlendMode m) {
  if (impl_->blendKnown && impl_->blend == m) return;
  impl_->blendKnown = true;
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

}  // namespace platform
