// Vector drawing of the GL renderer: `Graphics` command lists become
// outlines (points from the tessellator), filled with the fill program
// (solid, gradient or bitmap; convex outlines as fans, others through an
// even-odd stencil; an opaque solid rectangle by clearing its pixels), lines
// as quads, and quads and triangles of bitmaps and shaders.

#include <algorithm>
#include <cmath>

#include "platform/render/GLInternal.h"
#include "platform/render/Tessellator.h"

namespace platform {

using namespace glr;

namespace {

constexpr int kFillStride = 8;  // pos2 local2 color4

struct FillState {
  enum Kind { None, Solid, Gradient, Bitmap, Shader } kind = None;
  const Graphics::Command* cmd = nullptr;
  float r = 0, g = 0, b = 0, a = 1;
};

struct LineState {
  bool on = false;
  float halfWidth = 0.5f;
  float r = 0, g = 0, b = 0, a = 1;
  CapsStyle caps = CapsStyle::ROUND;
  JointStyle joints = JointStyle::ROUND;
  double miterLimit = 3;
  bool scaled = true;
};

void unpackRGB(int rgb, float& r, float& g, float& b) {
  r = ((rgb >> 16) & 0xFF) / 255.0f;
  g = ((rgb >> 8) & 0xFF) / 255.0f;
  b = (rgb & 0xFF) / 255.0f;
}

// Target pixels per unit of the shape's space, along its longer axis.
double pixelScale(const Matrix& m) {
  return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

// The quads of a `drawQuads` command: the rectangle each draws (by index,
// or in order) and its own transform (six values, a translation, or none),
// over the command's numbers as they are kept (floats of the pool, or the
// doubles of a held block, read narrowed as stored).
template <class Number>
struct QuadList {
  const Number* rects;
  size_t rectCount;
  const int* indices;  // null: quad q draws rectangle q
  size_t count;
  const Number* transforms;
  size_t stride;
  QuadList(std::span<const Number> r, std::span<const Number> t, const int* idx, size_t in)
      : rects(r.data()), rectCount(r.size() / 4), indices(in ? idx : nullptr), count(in ? in : rectCount),
        transforms(t.data()), stride(t.size() >= count * 6 ? 6 : (t.size() >= count * 2 ? 2 : 0)) {}
  // The rectangle of quad q, or null for an index out of range.
  const Number* rect(size_t q) const {
    size_t r = indices ? static_cast<size_t>(indices[q]) : q;
    return r < rectCount ? rects + r * 4 : nullptr;
  }
  Matrix transform(size_t q) const {
    const Number* t = transforms + q * stride;
    if (stride == 6)
      return Matrix(Graphics::stored(t[0]), Graphics::stored(t[1]), Graphics::stored(t[2]), Graphics::stored(t[3]),
                    Graphics::stored(t[4]), Graphics::stored(t[5]));
    if (stride == 2) return Matrix(1, 0, 0, 1, Graphics::stored(t[0]), Graphics::stored(t[1]));
    return Matrix();
  }
};

// Calls `f` with the quad list of a quads command.
template <class F>
decltype(auto) withQuadList(const Graphics& g, const Graphics::Command& c, F&& f) {
  return g.withQuads(c, [&](auto rects, auto transforms) {
    using Number = typename decltype(rects)::value_type;
    return f(QuadList<Number>(rects, transforms, c.in ? g.ints(c) : nullptr, c.in));
  });
}

// Positions and texture coordinates (x, y, u, v per corner) of quads
// [first, first + count) of the list through `W`, 16 floats per quad from
// `out`; a quad of a bad index is zeros, to keep the vertex order. Returns
// the quads drawn.
template <class Number>
size_t quadVertices(const QuadList<Number>& list, size_t first, size_t count, const Matrix& W, float texW,
                    float texH, float* out) {
  size_t drawn = 0;
  for (size_t q = first; q < first + count; ++q) {
    float* o = out + (q - first) * 16;
    const Number* r = list.rect(q);
    if (!r) {
      std::fill(o, o + 16, 0.0f);
      continue;
    }
    // quad matrix, then the object's
    Matrix m = list.transform(q);
    m.concat(W);
    const double A = m.a, B = m.b, C = m.c, D = m.d, TX = m.tx, TY = m.ty;
    const double rx = Graphics::stored(r[0]), ry = Graphics::stored(r[1]), rw = Graphics::stored(r[2]),
                 rh = Graphics::stored(r[3]);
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
  return drawn;
}

// What a shader's alpha rule (`Shader::alphaRule`) says of one quads
// command, from the parameter values the command recorded: `factors` are
// the per-vertex alpha factors of every quad's four corners (null when the
// rule does not hold for the command, or does not give one per vertex);
// `exact` says the output alpha is the texel's times them and the object's.
struct ShaderAlpha {
  const float* factors = nullptr;
  bool exact = false;
};

ShaderAlpha shaderAlpha(const Shader& shader, const Graphics& g, const Graphics::Command& fill, size_t quads,
                        const ShaderInput* mainInput) {
  ShaderAlpha out;
  const Shader::AlphaRule& rule = shader.alphaRule();
  // The rule speaks of the input the quads' texture coordinates sample.
  if (!rule.known() || !mainInput || mainInput->name() != rule.input) return out;
  const auto& params = shader.parameters();
  const int* ints = g.ints(fill);
  const float* floats = g.floats(fill);
  const float* factors = nullptr;
  int whenOn = rule.whenOn.empty() ? 1 : -1, exactWhenOff = rule.exactWhenOff.empty() ? 0 : -1;
  for (size_t i = 0; i < params.size(); ++i) {
    const ShaderParameter& p = *params[i];
    const size_t given = static_cast<size_t>(ints[2 * i + 1]);
    const float* values = floats + ints[2 * i];
    if (p.name() == rule.factor) {
      if (p.isAttribute() && p.components() == 1 && given >= quads * 4) factors = values;
    } else if (p.name() == rule.whenOn) {
      whenOn = p.isBool() && given > 0 ? (values[0] != 0 ? 1 : 0) : 0;
    } else if (p.name() == rule.exactWhenOff) {
      exactWhenOff = p.isBool() && given > 0 ? (values[0] != 0 ? 1 : 0) : 1;
    }
  }
  if (!factors || whenOn != 1) return out;
  out.factors = factors;
  out.exact = exactWhenOff == 0;
  return out;
}

// A quad whose every corner's alpha (its factor times the object's) is too
// faint to change an 8-bit pixel.
inline bool quadFaint(const float* factors, double objectAlpha) {
  const float most = std::max(std::max(factors[0], factors[1]), std::max(factors[2], factors[3]));
  return !(double(most) * objectAlpha >= kInvisibleAlpha);
}

// Closed outlines are listed once around: a contour's last point that
// repeats its first (a path closed by drawing back to its start) is
// dropped, so that the corner at the start counts as one.
void dropClosingPoints(std::vector<float>& path, std::vector<uint32_t>& contours) {
  const size_t points = path.size() / 2;
  size_t w = 0;
  for (size_t ci = 0; ci < contours.size(); ++ci) {
    size_t b = contours[ci], e = ci + 1 < contours.size() ? contours[ci + 1] : points;
    if (e > b + 1 && path[2 * b] == path[2 * (e - 1)] && path[2 * b + 1] == path[2 * (e - 1) + 1]) --e;
    contours[ci] = static_cast<uint32_t>(w);
    for (size_t k = b; k < e; ++k, ++w) {
      path[2 * w] = path[2 * k];
      path[2 * w + 1] = path[2 * k + 1];
    }
  }
  path.resize(2 * w);
}

// Triangles of a line through `pts` (world x, y pairs, no point repeated
// next to itself) of half width `hw`, appended to `out` as fill vertices:
// a quad along each segment, the style's joint where two meet and its cap
// at each end of an open line. `ring` is scratch for round pieces.
void strokeTriangles(std::vector<float>& out, std::vector<float>& ring, const std::vector<float>& pts, bool closed,
                     float hw, const LineState& line) {
  size_t n = pts.size() / 2;
  if (n == 0) return;
  auto vertex = [&](double x, double y) {
    out.insert(out.end(), {float(x), float(y), 0, 0, line.r, line.g, line.b, line.a});
  };
  auto disc = [&](float cx, float cy) {
    ring.clear();
    tess::ellipse(ring, cx, cy, hw, hw, 1);
    size_t m = ring.size() / 2;
    for (size_t k = 0; k < m; ++k) {
      size_t j = (k + 1) % m;
      vertex(cx, cy), vertex(ring[2 * k], ring[2 * k + 1]), vertex(ring[2 * j], ring[2 * j + 1]);
    }
  };
  auto quad = [&](size_t a, size_t b, float startExtend, float endExtend) {
    float q[12];
    if (!tess::lineQuad(pts[2 * a], pts[2 * a + 1], pts[2 * b], pts[2 * b + 1], hw, startExtend, endExtend, q)) return;
    for (int k = 0; k < 6; ++k) vertex(q[2 * k], q[2 * k + 1]);
  };
  // The corner at point `b`, reached from `a` and left towards `c`.
  auto joint = [&](size_t a, size_t b, size_t c) {
    const double px = pts[2 * b], py = pts[2 * b + 1];
    if (line.joints == JointStyle::ROUND) {
      disc(float(px), float(py));
      return;
    }
    double ux = px - pts[2 * a], uy = py - pts[2 * a + 1], vx = pts[2 * c] - px, vy = pts[2 * c + 1] - py;
    double ul = std::hypot(ux, uy), vl = std::hypot(vx, vy);
    double cross = ux * vy - uy * vx;
    if (ul <= 0 || vl <= 0 || cross == 0) return;  // straight on, or turning back
    // The outer side is away from the turn; o1 and o2 reach it from each segment.
    double side = cross > 0 ? -1 : 1;
    double o1x = side * -uy / ul * hw, o1y = side * ux / ul * hw;
    double o2x = side * -vy / vl * hw, o2y = side * vx / vl * hw;
    vertex(px, py), vertex(px + o1x, py + o1y), vertex(px + o2x, py + o2y);  // the bevel
    if (line.joints != JointStyle::MITER) return;
    // The miter's tip lies past the bevel, along the middle of o1 and o2,
    // at hw / cos(half the turn); past the limit the corner stays bevelled.
    double mx = (o1x + o2x) / 2, my = (o1y + o2y) / 2, m2 = mx * mx + my * my;
    if (m2 <= 0 || hw / std::sqrt(m2) > line.miterLimit) return;
    double tx = px + mx * hw * hw / m2, ty = py + my * hw * hw / m2;
    vertex(px + o1x, py + o1y), vertex(tx, ty), vertex(px + o2x, py + o2y);
  };
  if (n >= 3 && pts[0] == pts[2 * n - 2] && pts[1] == pts[2 * n - 1]) closed = true, --n;
  if (n == 1) {  // a line of no length: a dot as wide as the line, if capped
    if (line.caps == CapsStyle::ROUND) disc(pts[0], pts[1]);
    if (line.caps == CapsStyle::SQUARE) quad(0, 0, 1, 1);
    return;
  }
  closed = closed && n >= 3;
  const float capReach = line.caps == CapsStyle::SQUARE ? 1.0f : 0.0f;
  for (size_t k = 0; k + 1 < n; ++k) quad(k, k + 1, k == 0 && !closed ? capReach : 0, k + 2 == n && !closed ? capReach : 0);
  for (size_t k = 1; k + 1 < n; ++k) joint(k - 1, k, k + 1);
  if (closed) {
    quad(n - 1, 0, 0, 0);
    joint(n - 2, n - 1, 0);
    joint(n - 1, 0, 1);
  } else if (line.caps == CapsStyle::ROUND) {
    disc(pts[0], pts[1]);
    disc(pts[2 * n - 2], pts[2 * n - 1]);
  }
}

// sRGB <-> linear light, for gradients interpolated in linear RGB.
double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double fromLinear(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

}  // namespace

void GLRenderer::setFillUniforms(const RenderState& state) {
  Program* p = impl_->fill;
  const ColorTransform& ct = state.colorTransform();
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

namespace {
// The pixels in [from, to) whose centres lie in [lo, hi), as [first, end);
// false when an edge lies on one of those centres (or is no number), where
// the rasteriser's tie rule and the snapping of its vertices decide.
bool coveredPixels(double lo, double hi, int from, int to, int& first, int& end) {
  if (std::isnan(lo) || std::isnan(hi)) return false;
  constexpr double kTie = 1.0 / 64;  // well past the rasteriser's sub-pixel steps
  for (double e : {lo, hi}) {
    const double centre = std::floor(e) + 0.5;
    if (std::abs(e - centre) < kTie && centre > from && centre < to) return false;
  }
  lo = std::clamp(lo, from - 1.0, to + 1.0);
  hi = std::clamp(hi, from - 1.0, to + 1.0);
  first = std::max(from, static_cast<int>(std::ceil(lo - 0.5)));
  end = std::min(to, static_cast<int>(std::ceil(hi - 0.5)));
  return true;
}
}  // namespace

bool GLRenderer::clearRectFill(const RenderState& state, BlendMode blend, float r, float g, float b, float a) {
  Impl& I = *impl_;
  // Opaque and blended normally, the fill replaces what it covers: so does
  // a clear of the same pixels, without shading them.
  if (blend != BlendMode::NORMAL || !(a >= 1) || state.alpha != 1 || state.hasColorTransform()) return false;
  const Matrix& W = state.matrix;
  if (W.b != 0 || W.c != 0) return false;
  if (I.contours.size() != 1 || I.contours[0] != 0) return false;
  const float* P = I.path.data();
  size_t n = I.path.size() / 2;
  if (n == 5 && P[8] == P[0] && P[9] == P[1]) n = 4;  // drawn back to its start
  if (n != 4) return false;
  // Four corners in order round, the sides alternately level and upright.
  const bool levelFirst = P[1] == P[3] && P[2] == P[4] && P[5] == P[7] && P[6] == P[0];
  const bool uprightFirst = P[0] == P[2] && P[3] == P[5] && P[4] == P[6] && P[7] == P[1];
  if (!levelFirst && !uprightFirst) return false;
  // Opposite corners where the fill's vertices would put them.
  const double xa = float(W.transformX(P[0], P[1])), xb = float(W.transformX(P[4], P[5]));
  const double ya = float(W.transformY(P[0], P[1])), yb = float(W.transformY(P[4], P[5]));
  const ClipBox saved = I.clip;
  const Target* t = I.targetStack.empty() ? nullptr : I.targetStack.back();
  const int tw = t ? t->width : I.windowW, th = t ? t->height : I.windowH;
  const int rx0 = saved.on ? saved.x : 0, ry0 = saved.on ? saved.y : 0;
  const int rx1 = saved.on ? saved.x + saved.w : tw, ry1 = saved.on ? saved.y + saved.h : th;
  int x0, x1, y0, y1;
  if (!coveredPixels(std::min(xa, xb), std::max(xa, xb), rx0, rx1, x0, x1) ||
      !coveredPixels(std::min(ya, yb), std::max(ya, yb), ry0, ry1, y0, y1))
    return false;
  ++stats_.clearedRects;
  if (x1 <= x0 || y1 <= y0) return true;  // it covers no pixel that can change
  flush();
  if (t) impl_->targetStack.back()->markDrawn(x0, y0, x1, y1);
  const bool whole = x0 == 0 && y0 == 0 && x1 == tw && y1 == th;
  I.clip = whole ? ClipBox() : ClipBox{true, x0, y0, x1 - x0, y1 - y0};
  applyClip();
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  I.clip = saved;
  applyClip();
  return true;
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
  // The segments, caps and joints of a line overlap: a stencil bit lets each
  // pixel take the line once, so that a translucent line is as see-through
  // at its ends and corners as along its length. A second pass clears the
  // bits again, leaving the stencil as the fills expect it.
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0x01);
  glStencilFunc(GL_EQUAL, 0, 0x01);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
  noteTriangles(I.strokes, kFillStride);
  drawFillVerts(p, I.strokes, I.vbo, I.enabledAttribs, GL_TRIANGLES);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_ALWAYS, 0, 0x01);
  glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
  drawFillVerts(p, I.strokes, I.vbo, I.enabledAttribs, GL_TRIANGLES);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  stats_.drawCalls += 2;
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
  // The line being drawn: its points in world space (repeats left out)
  // and how many segments were asked for (a line of no length is a dot).
  std::vector<float>& strokeLine = I.strokeLine;
  strokeLine.clear();
  size_t strokeSegmentCount = 0;
  auto addStrokePoint = [&](double x, double y) {
    float wx = float(W.transformX(x, y)), wy = float(W.transformY(x, y));
    size_t n = strokeLine.size();
    if (n >= 2 && strokeLine[n - 2] == wx && strokeLine[n - 1] == wy) return;
    strokeLine.push_back(wx);
    strokeLine.push_back(wy);
  };
  auto addStroke = [&](double x0, double y0, double x1, double y1) {
    if (!line.on) return;
    if (strokeLine.empty()) addStrokePoint(x0, y0);
    addStrokePoint(x1, y1);
    ++strokeSegmentCount;
  };
  // Turns the line gathered so far into triangles with the current style:
  // segments, the joints between them and the caps of an open line. A line
  // that ends where it began (or `closed`) has a joint there instead.
  auto endStroke = [&](bool closed) {
    if (line.on && strokeSegmentCount > 0) {
      float hw = line.halfWidth;
      if (line.scaled) {
        double s = std::sqrt(std::abs(W.a * W.d - W.b * W.c));
        hw = float(std::max(0.5, hw * s));
      }
      strokeTriangles(I.strokes, I.ring, strokeLine, closed, hw, line);
    }
    strokeLine.clear();
    strokeSegmentCount = 0;
  };
  auto lineToPt = [&](double x, double y) {
    if (!open) {
      newContour();
      addPoint(penX, penY);
      startX = penX, startY = penY;
      open = true;
    }
    // A segment of no length adds no corner to the filled outline (a
    // repeated point would give the fan triangles of no area).
    if (x != penX || y != penY) addPoint(x, y);
    addStroke(penX, penY, x, y);
    penX = x, penY = y;
  };
  auto closedShape = [&](auto&& emit) {
    open = false;
    newContour();
    size_t first = I.path.size();
    emit();
    // Outline of the shape for the line style.
    endStroke(false);
    size_t n = (I.path.size() - first) / 2;
    for (size_t k = 0; k + 1 < n && line.on; ++k) {
      size_t a = first + 2 * k;
      addStroke(I.path[a], I.path[a + 1], I.path[a + 2], I.path[a + 3]);
    }
    endStroke(true);
  };
  const double scale = pixelScale(W);

  // Draws the contours gathered so far with the current fill, then the lines.
  auto flushShapes = [&]() {
    endStroke(false);
    const bool cleared = fill.kind == FillState::Solid && !I.contours.empty() &&
                         clearRectFill(state, blend, fill.r, fill.g, fill.b, fill.a);
    if (!cleared && fill.kind != FillState::None && fill.kind != FillState::Shader && !I.contours.empty()) {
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
      dropClosingPoints(I.path, I.contours);
      // One convex contour: its fan covers it exactly.
      size_t points = I.path.size() / 2;
      bool convex = I.contours.size() == 1 && tess::isConvex(I.path.data(), points);
      auto emitVertex = [&](size_t idx) {
        double lx = I.path[2 * idx], ly = I.path[2 * idx + 1];
        I.fillVerts.insert(I.fillVerts.end(), {float(W.transformX(lx, ly)), float(W.transformY(lx, ly)), float(lx),
                                               float(ly), fill.r, fill.g, fill.b, fill.a});
      };
      auto emitFans = [&]() {
        tess::fans(I.contours, points, I.fanIndices);
        I.fillVerts.clear();
        // A triangle of no area covers nothing under either fill rule; some
        // drivers drop the whole draw over one whose corners repeat.
        const float* P = I.path.data();
        for (size_t t = 0; t + 2 < I.fanIndices.size(); t += 3) {
          const uint32_t a = I.fanIndices[t], b = I.fanIndices[t + 1], c = I.fanIndices[t + 2];
          double cross = (double(P[2 * b]) - P[2 * a]) * (double(P[2 * c + 1]) - P[2 * a + 1]) -
                         (double(P[2 * b + 1]) - P[2 * a + 1]) * (double(P[2 * c]) - P[2 * a]);
          if (cross == 0) continue;
          emitVertex(a), emitVertex(b), emitVertex(c);
        }
      };
      if (convex) {
        emitFans();
        noteTriangles(I.fillVerts, kFillStride);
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
        noteTriangles(I.fillVerts, kFillStride);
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
        // An open path is closed (with a line) only when it is filled.
        if (open && fill.kind != FillState::None) lineToPt(startX, startY);
        open = false;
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
        endStroke(false);
        line.on = !std::isnan(f[0]);
        line.halfWidth = float(std::max(0.5, double(f[0]) / 2));
        line.scaled = g.ints(c)[3] == int(LineScaleMode::NORMAL) && f[0] > 0;
        unpackRGB(g.ints(c)[0], line.r, line.g, line.b);
        line.a = f[1];
        line.caps = static_cast<CapsStyle>(g.ints(c)[1]);
        line.joints = static_cast<JointStyle>(g.ints(c)[2]);
        line.miterLimit = std::max(1.0, double(f[2]));
        break;
      }
      case Graphics::Kind::MoveTo:
        endStroke(false);
        open = false;
        penX = startX = f[0];
        penY = startY = f[1];
        break;
      case Graphics::Kind::LineTo:
        lineToPt(f[0], f[1]);
        break;
      case Graphics::Kind::CurveTo: {
        I.curve.clear();
        tess::quadCurve(I.curve, penX, penY, f[0], f[1], f[2], f[3]);
        for (size_t k = 0; k + 1 < I.curve.size(); k += 2) lineToPt(I.curve[k], I.curve[k + 1]);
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
        closedShape([&] { tess::ellipse(I.path, f[0], f[1], f[2], f[2], scale); });
        break;
      case Graphics::Kind::DrawEllipse:
        closedShape([&] { tess::ellipse(I.path, f[0] + f[2] / 2, f[1] + f[3] / 2, f[2] / 2, f[3] / 2, scale); });
        break;
      case Graphics::Kind::DrawRoundRect:
        closedShape([&] {
          double rx = f[4] / 2, ry = f[5] / 2;
          if (rx <= 0 || ry <= 0)
            tess::roundRect(I.path, f[0], f[1], f[2], f[3], 0, 0, 0, 0, 1, scale);
          else
            tess::roundRect(I.path, f[0], f[1], f[2], f[3], rx, rx, rx, rx, ry / rx, scale);
        });
        break;
      case Graphics::Kind::DrawRoundRectComplex:
        closedShape([&] { tess::roundRect(I.path, f[0], f[1], f[2], f[3], f[4], f[5], f[7], f[6], 1, scale); });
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
  RenderState s = state;
  s.blendMode = blend;
  bool hasCT = state.hasColorTransform();
  withQuadList(g, c, [&](const auto& list) {
    for (size_t q = 0; q < list.count; ++q) {
      const auto* r = list.rect(q);
      if (!r) continue;
      Matrix m = list.transform(q);
      m.concat(state.matrix);
      const Rectangle source(Graphics::stored(r[0]), Graphics::stored(r[1]), Graphics::stored(r[2]),
                             Graphics::stored(r[3]));
      addQuadDefault(tex->id, tex->width, tex->height, source, m, s, smooth, hasCT, tex->opaque, tex);
    }
  });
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
  const ShaderInput* mainInput = nullptr;
  for (size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i]->name() == "bitmap" || (!main && i == 0)) {
      main = static_cast<BitmapData*>(g.ref(fillCmd, 1 + i));
      mainInput = inputs[i].get();
    }
  Texture* mainTex = main ? textureFor(*main) : nullptr;
  if (main && !mainTex) return;  // too large: refused with a trace
  float texW = mainTex ? float(mainTex->width) : 1, texH = mainTex ? float(mainTex->height) : 1;

  const Matrix& W = state.matrix;
  size_t quads = 0, written = 0;
  withQuadList(g, c, [&](const auto& list) {
    quads = list.count;
    for (size_t q = 0; q < quads; ++q) written += list.rect(q) ? 1 : 0;
  });
  if (written == 0) return;
  const ShaderAlpha known = mainTex ? shaderAlpha(*shader, g, fillCmd, quads, mainInput) : ShaderAlpha();
  // Quads too faint to change a pixel are left out (their corners are
  // zeros, like those of a bad index); a command that draws none is skipped.
  const bool cutFaint = known.factors && blend != BlendMode::DARKEN && blend != BlendMode::ALPHA;
  if (cutFaint) {
    size_t seen = 0;
    for (size_t q = 0; q < quads && seen == 0; ++q)
      if (!quadFaint(known.factors + 4 * q, state.alpha)) ++seen;
    if (seen == 0) return;
  }
  // Alpha 1 on every pixel drawn: no blending.
  const bool opaque = known.exact && mainTex && mainTex->opaque && state.alpha == 1 && !state.hasColorTransform() &&
                      blend == BlendMode::NORMAL &&
                      std::all_of(known.factors, known.factors + 4 * quads, [](float f) { return f == 1.0f; });

  // State shared by every draw call of the command.
  useProgram(p);
  const ColorTransform& ct = state.colorTransform();
  if (p->aAlpha >= 0) glVertexAttrib1f(p->aAlpha, float(state.alpha));
  if (p->aMult >= 0)
    glVertexAttrib4f(p->aMult, float(ct.redMultiplier), float(ct.greenMultiplier), float(ct.blueMultiplier),
                     float(ct.alphaMultiplier));
  if (p->aOffset >= 0)
    glVertexAttrib4f(p->aOffset, float(ct.redOffset), float(ct.greenOffset), float(ct.blueOffset),
                     float(ct.alphaOffset));
  glUniformMatrix4fv(p->uMatrix, 1, GL_FALSE, I.proj);
  if (p->uHasCT >= 0) glUniform1i(p->uHasCT, state.hasColorTransform() ? 1 : 0);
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
  if (opaque)
    drawWithoutBlending();
  else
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

  // A texture with a cover (TextureCover.h), smoothed, under a shader whose
  // alpha rule holds: a transparent texel comes out transparent and changes
  // nothing in these modes, so its quads are drawn over the parts that can
  // paint. (Unsmoothed, a pixel centre on a texel's edge could pick the
  // texel on the other side in a piece than in the whole quad.)
  bool mainSmooth = false;
  for (size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i].get() == mainInput) mainSmooth = fillInts[paramInts + 2 * i] == int(ShaderFilterMode::LINEAR);
  if (mainTex && mainSmooth && !mainTex->cover.drawsWhole() && known.factors && blend != BlendMode::DARKEN &&
      blend != BlendMode::ALPHA) {
    static const std::vector<Ref<ShaderParameter>> none;
    drawShaderQuadPieces(g, fillCmd, c, state, *mainTex, *p, custom ? params : none, want,
                         cutFaint ? known.factors : nullptr);
    return;
  }

  // Bounded draw calls, each with its slice of every vertex list.
  for (size_t first = 0; first < quads; first += kMaxQuadsPerDraw) {
    const size_t count = std::min(kMaxQuadsPerDraw, quads - first);
    I.verts.resize(count * 16);
    const size_t drawn = withQuadList(
        g, c, [&](const auto& list) { return quadVertices(list, first, count, W, texW, texH, I.verts.data()); });
    if (drawn == 0) continue;
    if (cutFaint)
      for (size_t q = 0; q < count; ++q)
        if (quadFaint(known.factors + 4 * (first + q), state.alpha)) {
          float* o = I.verts.data() + q * 16;
          std::fill(o, o + 16, 0.0f);
        }
    if (notingFills())
      for (size_t q = 0; q < count; ++q) {
        const float* o = I.verts.data() + q * 16;
        const double corners[8] = {o[0], o[1], o[4], o[5], o[12], o[13], o[8], o[9]};
        noteFill(corners, 4);
      }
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

void GLRenderer::drawShaderQuadPieces(const Graphics& g, const Graphics::Command& fillCmd, const Graphics::Command& c,
                                      const RenderState& state, const Texture& tex, const Program& p,
                                      const std::vector<Ref<ShaderParameter>>& params, uint32_t want,
                                      const float* faintFactors) {
  Impl& I = *impl_;
  const int* fillInts = g.ints(fillCmd);
  const float* fillFloats = g.floats(fillCmd);
  // The per-vertex values the draw reads, for each attribute parameter.
  auto attributeRead = [&](size_t i) {
    const GLint loc = i < p.paramLocs.size() ? p.paramLocs[i] : -1;
    return params[i]->isAttribute() && loc >= 0 && (want & bitOf(loc));
  };
  // A quad whose four corners carry the same values is cut: its pieces take
  // the values as they are.
  auto cornersAgree = [&](size_t q) {
    for (size_t i = 0; i < params.size(); ++i) {
      if (!attributeRead(i)) continue;
      const size_t comps = size_t(params[i]->components());
      const float* v = fillFloats + fillInts[2 * i] + q * 4 * comps;
      for (size_t k = 1; k < 4; ++k)
        if (!std::equal(v, v + comps, v + k * comps)) return false;
    }
    return true;
  };
  const double texW = tex.width, texH = tex.height;
  std::vector<float>& verts = I.pieceVerts;
  std::vector<uint32_t>& from = I.pieceQuads;
  verts.clear();
  from.clear();
  withQuadList(g, c, [&](const auto& list) {
    for (size_t q = 0; q < list.count; ++q) {
      const auto* r = list.rect(q);
      if (!r || (faintFactors && quadFaint(faintFactors + 4 * q, state.alpha))) continue;
      Matrix m = list.transform(q);
      m.concat(state.matrix);
      const double rx = Graphics::stored(r[0]), ry = Graphics::stored(r[1]), rw = Graphics::stored(r[2]),
                   rh = Graphics::stored(r[3]);
      auto put = [&](double x0, double y0, double x1, double y1, float u0, float v0, float u1, float v1) {
        const double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
        for (int k = 0; k < 4; ++k) {
          verts.push_back(float(m.a * xs[k] + m.c * ys[k] + m.tx));
          verts.push_back(float(m.b * xs[k] + m.d * ys[k] + m.ty));
          verts.push_back(us[k]);
          verts.push_back(vs[k]);
        }
        from.push_back(static_cast<uint32_t>(q));
      };
      const bool cut = cornersAgree(q) &&
                       cover::forEachPiece(tex.cover, rx, ry, rw, rh, [&](double x0, double y0, double x1, double y1) {
                         put(x0 - rx, y0 - ry, x1 - rx, y1 - ry, float(x0 / texW), float(y0 / texH),
                             float(x1 / texW), float(y1 / texH));
                       });
      if (!cut)
        put(0, 0, rw, rh, float(rx / texW), float(ry / texH), float((rx + rw) / texW), float((ry + rh) / texH));
    }
  });
  const size_t pieces = from.size();
  for (size_t first = 0; first < pieces; first += kMaxQuadsPerDraw) {
    const size_t count = std::min(kMaxQuadsPerDraw, pieces - first);
    const float* slice = verts.data() + first * 16;
    if (notingFills())
      for (size_t k = 0; k < count; ++k) {
        const float* o = slice + k * 16;
        const double corners[8] = {o[0], o[1], o[4], o[5], o[12], o[13], o[8], o[9]};
        noteFill(corners, 4);
      }
    size_t total = count * 16 * sizeof(float);
    for (size_t i = 0; i < params.size(); ++i)
      if (attributeRead(i)) total += count * 4 * size_t(params[i]->components()) * sizeof(float);
    I.vbo.write(total, nullptr);
    glBufferSubData(GL_ARRAY_BUFFER, 0, count * 16 * sizeof(float), slice);
    glVertexAttribPointer(p.aPosition, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    if (p.aTexCoord >= 0) glVertexAttribPointer(p.aTexCoord, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    size_t offset = count * 16 * sizeof(float);
    for (size_t i = 0; i < params.size(); ++i) {
      if (!attributeRead(i)) continue;
      const size_t comps = size_t(params[i]->components());
      // Each piece takes the values of the quad it was cut from.
      std::vector<float>& values = I.pieceValues;
      values.resize(count * 4 * comps);
      for (size_t k = 0; k < count; ++k) {
        const float* v = fillFloats + fillInts[2 * i] + size_t(from[first + k]) * 4 * comps;
        std::copy(v, v + 4 * comps, values.begin() + std::ptrdiff_t(k * 4 * comps));
      }
      const size_t bytes = values.size() * sizeof(float);
      glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, values.data());
      glVertexAttribPointer(p.paramLocs[i], std::min(int(comps), 4), GL_FLOAT, GL_FALSE, 0,
                            reinterpret_cast<const void*>(offset));
      offset += bytes;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    stats_.quads += static_cast<int>(count);
  }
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
  // A triangle naming a vertex that is not there is skipped whole.
  auto culled = [&](size_t t) {
    size_t i0 = vertexAt(t), i1 = vertexAt(t + 1), i2 = vertexAt(t + 2);
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) return true;
    if (culling == int(TriangleCulling::NONE)) return false;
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
    noteTriangles(I.fillVerts, kFillStride);
    drawFillVerts(p, I.fillVerts, I.vbo, I.enabledAttribs, GL_TRIANGLES);
    ++stats_.drawCalls;
    return;
  }
  Texture* tex = textureFor(*bmp);
  if (!tex) return;
  // Textured triangles: the default program, tinted by the object's transform.
  Program* p = I.defaultProgram;
  I.verts.clear();
  const ColorTransform& ct = state.colorTransform();
  const bool hasCT = state.hasColorTransform();
  for (size_t t = 0; t < triVerts; t += 3) {
    if (culled(t)) continue;
    for (size_t k = t; k < t + 3; ++k) {
      size_t vi = vertexAt(k);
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
  noteTriangles(I.verts, defaultStride(hasCT));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(I.verts.size() / defaultStride(hasCT)));
  ++stats_.drawCalls;
  I.verts.clear();
}

}  // namespace platform
