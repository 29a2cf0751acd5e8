// Clips, layers and filters of the GL renderer: an object with a clip
// (`scrollRect`) is drawn inside a scissor box where that gives the picture
// a layer would; otherwise, and with filters or a mask, it is drawn into an
// offscreen layer sized to what can reach the current target, filtered pass
// by pass (each pass reads one target and writes another of the same
// allocation), masked, and then composited as one quad. When every filter
// leaves transparent black beyond a known spread of what was drawn, the
// passes and the composite run inside the parts of the layer (tiles) that
// draws touched, so spread, only.

#include <algorithm>
#include <cmath>

#include "platform/BlurFilter.h"
#include "platform/DisplayObject.h"
#include "platform/ShaderFilter.h"
#include "platform/render/GLInternal.h"

namespace platform {

using namespace glr;

namespace {

constexpr int kMaxCutBoxes = 32;

// The parts of `layer` that the filters of `o` can paint, as disjoint
// scissor boxes put in `out` (their count returned): the tiles that draws
// touched, widened by the filters' spreads in whole tiles, each cut to the
// drawn box widened by the spreads in pixels. 0 (shade the layer whole)
// without filters, when some filter may paint anywhere, under a mask, and
// when the boxes take more than seven eighths of the layer (a cut would
// save little) or are more than kMaxCutBoxes.
int paintedParts(const DisplayObject& o, const GLRenderer::Target& layer, ClipBox* out) {
  const int w = layer.width, h = layer.height;
  int x0 = layer.drawnX0, y0 = layer.drawnY0, x1 = layer.drawnX1, y1 = layer.drawnY1;
  if (o.filters().empty() || o.mask() || !(x1 > x0 && y1 > y0)) return 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  for (const Ref<BitmapFilter>& f : o.filters()) {
    int l = 0, t = 0, r = 0, b = 0;
    if (!f || !f->keepsTransparentEmpty() || !f->spread(l, t, r, b)) return 0;
    // Spreads past the layer's size cover it whole.
    left = std::min(left + std::clamp(l, 0, w), w), top = std::min(top + std::clamp(t, 0, h), h);
    right = std::min(right + std::clamp(r, 0, w), w), bottom = std::min(bottom + std::clamp(b, 0, h), h);
  }
  x0 = std::max(x0 - left, 0), y0 = std::max(y0 - top, 0);
  x1 = std::min(x1 + right, w), y1 = std::min(y1 + bottom, h);
  constexpr int kTile = GLRenderer::Target::kTile;
  const int tilesX = std::min(layer.tilesX, (w + kTile - 1) / kTile);
  const int tilesY = std::min(layer.tilesY, (h + kTile - 1) / kTile);
  const int wideL = (left + kTile - 1) / kTile, wideT = (top + kTile - 1) / kTile;
  const int wideR = (right + kTile - 1) / kTile, wideB = (bottom + kTile - 1) / kTile;
  // A tile is painted when a drawn tile lies within the spreads of it.
  auto painted = [&](int tx, int ty) {
    for (int y = std::max(ty - wideB, 0); y <= std::min(ty + wideT, tilesY - 1); ++y)
      for (int x = std::max(tx - wideR, 0); x <= std::min(tx + wideL, tilesX - 1); ++x)
        if (layer.drawnTiles[size_t(y) * layer.tilesX + x]) return true;
    return false;
  };
  // Runs of painted tiles row by row; a run the same as one ending on the
  // row above grows that box downwards.
  int count = 0;
  double area = 0;
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX;) {
      if (!painted(tx, ty)) {
        ++tx;
        continue;
      }
      int end = tx + 1;
      while (end < tilesX && painted(end, ty)) ++end;
      const int bx0 = std::max(tx * kTile, x0), bx1 = std::min(end * kTile, x1);
      const int by0 = std::max(ty * kTile, y0), by1 = std::min((ty + 1) * kTile, y1);
      tx = end;
      if (!(bx1 > bx0 && by1 > by0)) continue;
      area += double(bx1 - bx0) * (by1 - by0);
      ClipBox* above = nullptr;
      for (int i = 0; i < count && !above; ++i)
        if (out[i].x == bx0 && out[i].w == bx1 - bx0 && out[i].y + out[i].h == by0) above = &out[i];
      if (above) {
        above->h = by1 - above->y;
        continue;
      }
      if (count == kMaxCutBoxes) return 0;
      out[count++] = ClipBox{true, bx0, by0, bx1 - bx0, by1 - by0};
    }
  }
  if (count == 0 || area > double(w) * h * 7 / 8) return 0;
  return count;
}

}  // namespace

void GLRenderer::drawTargetQuad(Target* t, const Matrix& toTarget, const RenderState& state, BlendMode blend,
                                bool smooth) {
  RenderState s = state;
  s.blendMode = blend;
  countingLayer_ = true;
  addQuadDefault(t->tex, t->texW, t->texH, Rectangle(0, 0, t->width, t->height), toTarget, s, smooth,
                 state.hasColorTransform());
  countingLayer_ = false;
  flush();
}

bool GLRenderer::renderScissored(DisplayObject& o, const RenderState& state) {
  if (!o.scrollRect() || needsFilterLayer(o, state) || o.mask()) return false;
  const Rectangle& r = *o.scrollRect();
  // A layer is drawn at the object's opacity, tint and blend mode as one
  // picture, and turned, scaled back or moved by part of a pixel as a
  // picture: any of these needs it. Otherwise its pixels land one to one on
  // the target's, and a scissor box cuts the same picture out of a direct
  // draw.
  const Matrix& W = state.matrix;
  if (W.b != 0 || W.c != 0 || !(W.a > 0) || !(W.d > 0)) return false;
  if (state.alpha != 1 || state.hasColorTransform() || state.blendMode != BlendMode::NORMAL) return false;
  constexpr double kFar = 1 << 24;  // whole pixels of a float, and of an int
  if (!(std::abs(W.tx) < kFar && std::abs(W.ty) < kFar) || W.tx != std::floor(W.tx) || W.ty != std::floor(W.ty))
    return false;
  Impl& I = *impl_;
  // The layer's size: whole pixels, rounded up.
  double x0 = W.tx, y0 = W.ty;
  double x1 = x0 + std::ceil(std::min(r.width * W.a, kFar)), y1 = y0 + std::ceil(std::min(r.height * W.d, kFar));
  const ClipBox outer = I.clip;
  const Target* t = I.targetStack.empty() ? nullptr : I.targetStack.back();
  const double tw = t ? t->width : I.windowW, th = t ? t->height : I.windowH;
  x0 = std::max(x0, outer.on ? double(outer.x) : 0.0);
  y0 = std::max(y0, outer.on ? double(outer.y) : 0.0);
  x1 = std::min(x1, outer.on ? double(outer.x + outer.w) : tw);
  y1 = std::min(y1, outer.on ? double(outer.y + outer.h) : th);
  ++stats_.scissorClips;
  if (!(x1 > x0 && y1 > y0)) return true;  // nothing of it shows
  flush();
  I.clip = ClipBox{true, int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
  applyClip();
  renderContentAndChildren(o, state);
  flush();
  I.clip = outer;
  applyClip();
  return true;
}

void GLRenderer::renderLayered(DisplayObject& o, const RenderState& state) {
  // The layer is put on the target at the object's alpha, whatever its
  // filters make of it: too faint, nothing of it shows.
  if (leavesPixels(state.alpha, state.blendMode)) return;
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
  const int drawsBefore = stats_.drawCalls + stats_.clearedRects;
  // With a clip, its origin is the object's origin; content scrolls by (x, y).
  renderContentAndChildren(o, inner);
  popTarget();
  // Nothing drawn into the layer (a camera whose sprites are all hidden or
  // too faint): filters that make nothing of nothing need no pass, and the
  // layer no composite.
  if (stats_.drawCalls + stats_.clearedRects == drawsBefore &&
      std::all_of(o.filters().begin(), o.filters().end(),
                  [](const Ref<BitmapFilter>& f) { return f && f->keepsTransparentEmpty(); })) {
    releaseTarget(layer);
    return;
  }

  // Every pass shades the parts the whole chain can paint (a pass's own
  // parts lie inside them, and beyond its own it makes transparent black
  // anyway).
  ClipBox cut[kMaxCutBoxes];
  const int cuts = paintedParts(o, *layer, cut);
  if (cuts > 0) ++stats_.cutLayers;
  constexpr double kFar = 1 << 24;
  const bool smooth = !(composite.b == 0 && composite.c == 0 && composite.a == 1 && composite.d == 1 &&
                        composite.tx == std::floor(composite.tx) && composite.ty == std::floor(composite.ty));
  // A layer put on one to one, opaque, untinted and in the normal blend
  // after a last shader pass: that pass draws straight onto the target
  // instead of into one more layer that a composite then copies.
  const int onto[2] = {int(composite.tx), int(composite.ty)};
  const auto* lastShader =
      o.filters().empty() ? nullptr : dynamic_cast<const ShaderFilter*>(o.filters().back().get());
  const bool fuse = lastShader && !o.mask() && !smooth && state.alpha == 1 && !state.hasColorTransform() &&
                    state.blendMode == BlendMode::NORMAL && std::abs(composite.tx) < kFar &&
                    std::abs(composite.ty) < kFar && fusesOnto(*lastShader);
  for (size_t i = 0; i < o.filters().size(); ++i) {
    BitmapFilter* f = o.filters()[i].get();
    if (auto* blur = dynamic_cast<BlurFilter*>(f)) {
      layer = applyBlur(layer, *blur);
    } else if (auto* sf = dynamic_cast<ShaderFilter*>(f)) {
      const bool last = i + 1 == o.filters().size();
      Target* out = applyShaderFilter(layer, *sf, cut, cuts, fuse && last ? onto : nullptr);
      if (!out) return;  // drawn onto the target
      layer = out;
    }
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

  RenderState comp;
  comp.alpha = state.alpha;
  comp.setColorTransform(state.colorTransform());
  // Beyond the cut the layer is transparent black: put on one to one, with
  // no colour transform, in a blend mode it leaves as it is, it changes
  // nothing there.
  Impl& I = *impl_;
  if (cuts == 0 || smooth || state.hasColorTransform() || !leavesPixels(0, state.blendMode) ||
      !(std::abs(composite.tx) < kFar && std::abs(composite.ty) < kFar)) {
    drawTargetQuad(layer, composite, comp, state.blendMode, smooth);
    releaseTarget(layer);
    return;
  }
  const ClipBox outer = I.clip;
  for (int i = 0; i < cuts; ++i) {
    int x0 = cut[i].x + int(composite.tx), y0 = cut[i].y + int(composite.ty);
    int x1 = x0 + cut[i].w, y1 = y0 + cut[i].h;
    if (outer.on) {
      x0 = std::max(x0, outer.x), y0 = std::max(y0, outer.y);
      x1 = std::min(x1, outer.x + outer.w), y1 = std::min(y1, outer.y + outer.h);
    }
    if (!(x1 > x0 && y1 > y0)) continue;
    flush();
    I.clip = ClipBox{true, x0, y0, x1 - x0, y1 - y0};
    applyClip();
    drawTargetQuad(layer, composite, comp, state.blendMode, smooth);
  }
  I.clip = outer;
  applyClip();
  releaseTarget(layer);
}

bool GLRenderer::needsFilterLayer(const DisplayObject& o, const RenderState& state) {
  const auto& filters = o.filters();
  if (filters.empty()) return false;
  // The layer of filters that give back what they are handed changes the
  // picture only through its own opacity, tint and blend mode (a blur of
  // zero, the song screen's cameras' filter while nothing blurs them).
  if (state.alpha != 1 || state.hasColorTransform() || state.blendMode != BlendMode::NORMAL) return true;
  return !std::all_of(filters.begin(), filters.end(),
                      [](const Ref<BitmapFilter>& f) { return f && f->leavesPictureAsIs(); });
}

GLRenderer::Target* GLRenderer::applyBlur(Target* src, const BlurFilter& f) {
  if (f.leavesPictureAsIs()) return src;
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

bool GLRenderer::fusesOnto(const ShaderFilter& f) {
  // A pass drawn onto the target sees the target's pixel positions; one
  // that reads them would change.
  const Shader* shader = f.shader.get();
  return shader && shader->glFragmentSource().find("gl_FragCoord") == std::string::npos &&
         shader->glVertexSource().find("gl_FragCoord") == std::string::npos;
}

GLRenderer::Target* GLRenderer::applyShaderFilter(Target* src, const ShaderFilter& f, const ClipBox* cut,
                                                  int cuts, const int* onto) {
  Shader* shader = f.shader ? f.shader->drawnAs() : nullptr;
  if (!shader) return src;
  Program* p = programFor(shader);
  if (!p) return src;
  // Without its onto-the-target form the pass makes a layer as ever, which
  // the caller composites.
  if (Program* fused = onto ? fusedProgramFor(p, shader) : nullptr)
    p = fused;
  else
    onto = nullptr;
  Target* dst = nullptr;
  if (onto) {
    flush();
  } else {
    dst = acquireTargetLike(src);
    pushTarget(dst);
  }
  useProgram(p);
  float w = float(src->width), h = float(src->height);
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
  if (onto) {
    drawPassOnto(p, *src, cut, cuts, onto[0], onto[1]);
    releaseTarget(src);
    return nullptr;
  }
  // The same quad over each part: every pixel shaded is shaded as it would
  // be by one draw over the whole target. popTarget brings back the box of
  // the target below.
  for (int i = 0; i < cuts; ++i) {
    impl_->clip = cut[i];
    applyClip();
    drawFullTarget(p, p->aTexCoord);
  }
  if (cuts == 0) drawFullTarget(p, p->aTexCoord);
  popTarget();
  releaseTarget(src);
  return dst;
}

void GLRenderer::drawPassOnto(Program* p, const Target& src, const ClipBox* cut, int cuts, int x, int y) {
  Impl& I = *impl_;
  Target* t = I.targetStack.empty() ? nullptr : I.targetStack.back();
  const int tw = t ? t->width : I.windowW, th = t ? t->height : I.windowH;
  const float w = float(src.width), h = float(src.height);
  const float u = w / float(src.texW), v = h / float(src.texH);
  const float x0 = float(x), y0 = float(y), x1 = x0 + w, y1 = y0 + h;
  I.fillVerts.assign({x0, y0, 0, 0, x1, y0, u, 0, x0, y1, 0, v, x1, y1, u, v});
  I.vbo.write(I.fillVerts.size() * sizeof(float), I.fillVerts.data());
  enableOnly(I.enabledAttribs, bitOf(p->aPosition) | bitOf(p->aTexCoord));
  glVertexAttribPointer(p->aPosition, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
  if (p->aTexCoord >= 0)
    glVertexAttribPointer(p->aTexCoord, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
  glUniformMatrix4fv(p->uMatrix, 1, GL_FALSE, I.proj);
  setBlend(BlendMode::NORMAL);
  // The parts of the layer that can paint (all of it without a cut), moved
  // to its place and kept inside the target's own clip.
  const ClipBox outer = I.clip;
  const ClipBox whole{true, 0, 0, src.width, src.height};
  for (int i = 0; i < std::max(cuts, 1); ++i) {
    const ClipBox& part = cuts > 0 ? cut[i] : whole;
    int bx0 = std::max(part.x + x, 0), by0 = std::max(part.y + y, 0);
    int bx1 = std::min(part.x + part.w + x, tw), by1 = std::min(part.y + part.h + y, th);
    if (outer.on) {
      bx0 = std::max(bx0, outer.x), by0 = std::max(by0, outer.y);
      bx1 = std::min(bx1, outer.x + outer.w), by1 = std::min(by1, outer.y + outer.h);
    }
    if (!(bx1 > bx0 && by1 > by0)) continue;
    I.clip = ClipBox{true, bx0, by0, bx1 - bx0, by1 - by0};
    applyClip();
    if (t) t->markDrawn(bx0, by0, bx1, by1);
    if (countPixels_) {
      const double shaded = double(bx1 - bx0) * (by1 - by0);
      stats_.pixels += shaded;
      stats_.layerPixels += shaded;
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.drawCalls;
  }
  I.clip = outer;
  applyClip();
}

}  // namespace platform
