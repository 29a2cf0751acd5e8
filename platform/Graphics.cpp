/*
 * Records drawing calls as commands whose floats, integers and object references sit in shared
 * pools, and keeps the extent and shape boxes that bounds and hitTest answer from. A recording
 * method calls push, which notes where the pools end, then appends its data and sets the run
 * lengths by which readers find it. Lines and shapes grow the extent at once, padded by half the
 * current line thickness. Quads are queued by command index and folded in later, even from const
 * methods. Offsets and queued indices refer to the pools and the command list, so clear empties
 * them all together.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Shader.h"

namespace platform {

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

void Graphics::clear() {
  commands_.clear();
  floats_.clear();
  ints_.clear();
  refs_.clear();
  fillBoxes_.clear();
  unfoldedQuads_.clear();
  lineThickness_ = std::numeric_limits<double>::quiet_NaN();
  penX_ = penY_ = 0;
  haveBounds_ = false;
  // Counts on instead of restarting, so a cached rendering does not take the emptied surface for
  // one it has already seen.
  ++version_;
}

void Graphics::reserveAhead(size_t batches, size_t quads) {
  // A fill: its command, the matrix, a shader's flags and per-quad values (an
  // alpha and a colour multiplier and offset per vertex), its offsets and
  // sampler settings, the shader and its inputs; the quads' own command.
  constexpr size_t kFloatsPerFill = 6 + 8, kFloatsPerQuad = 4 * (1 + 4 + 4);
  constexpr size_t kIntsPerFill = 32, kRefsPerFill = 4;
  // Starts from the capacity already held: a pool with room for 100 that is asked for 20 more
  // reserves 240. A repeated call starts from the enlarged capacity and at least doubles it again,
  // so this does not belong in per-frame code.
  auto more = [](auto& v, size_t extra) { v.reserve(2 * (std::max(v.capacity(), v.size()) + extra)); };
  more(commands_, 2 * batches);
  more(floats_, batches * kFloatsPerFill + quads * kFloatsPerQuad);
  more(ints_, batches * kIntsPerFill);
  more(refs_, batches * kRefsPerFill);
}

// Opens a command at the current ends of the pools, so it must run before the command's data is
// appended. The returned reference points into commands_ and holds only until the next push;
// growing the other pools leaves it valid.
Graphics::Command& Graphics::push(Kind k) {
  ++version_;
  commands_.push_back(Command{k});
  Command& c = commands_.back();
  c.f0 = c.g0 = static_cast<uint32_t>(floats_.size());
  c.i0 = static_cast<uint32_t>(ints_.size());
  c.r0 = static_cast<uint32_t>(refs_.size());
  return c;
}

// Returns how many values were appended, which callers store as a run length or sum into one.
uint32_t Graphics::addFloats(std::span<const float> v) {
  floats_.insert(floats_.end(), v.begin(), v.end());
  return static_cast<uint32_t>(v.size());
}

uint32_t Graphics::addFloats(std::span<const double> v) {
  floats_.insert(floats_.end(), v.begin(), v.end());  // each narrowed as it is stored
  return static_cast<uint32_t>(v.size());
}

uint32_t Graphics::addFloat(double v) {
  floats_.push_back(static_cast<float>(v));
  return 1;
}

uint32_t Graphics::addInt(int v) {
  ints_.push_back(v);
  return 1;
}

void Graphics::growBounds(double x, double y, double pad) {
  foldQuadBounds();
  addToBounds(x, y, pad);
}

// Const because bounds and hitTest fold quads through it; it writes mutable members only. A point
// with a NaN or infinite coordinate is dropped whole, since it would spoil the extent for good.
void Graphics::addToBounds(double x, double y, double pad) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // The first point sets all four edges; taking the minimum with their initial zeros would pull
  // the origin into the extent.
  if (!haveBounds_) {
    minX_ = x - pad;
    maxX_ = x + pad;
    minY_ = y - pad;
    maxY_ = y + pad;
    haveBounds_ = true;
    return;
  }
  minX_ = std::min(minX_, x - pad);
  maxX_ = std::max(maxX_, x + pad);
  minY_ = std::min(minY_, y - pad);
  maxY_ = std::max(maxY_, y + pad);
}

// Appends exactly six floats, a number the fills' run lengths and parameter offsets count on.
static void putMatrix(std::vector<float>& out, const Matrix* m) {
  Matrix v = m ? *m : Matrix();
  out.insert(out.end(), {float(v.a), float(v.b), float(v.c), float(v.d), float(v.tx), float(v.ty)});
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
  Command& c = push(Kind::BeginFill);
  c.in = addInt(static_cast<int>(rgb & 0xFFFFFF));
  // NaN is tested first because the comparisons inside clamp would let it through.
  c.fn = addFloat(std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0));
}

void Graphics::beginGradientFill(GradientType type, std::span<const uint32_t> colors,
                                 std::span<const double> alphas, std::span<const double> ratios,
                                 const Matrix* matrix, SpreadMethod spread, InterpolationMethod interpolation,
                                 double focalPointRatio) {
  size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
  Command& c = push(Kind::BeginGradientFill);
  // The integers are type, spread, interpolation and stop count, then the colours; the floats are
  // the matrix, the focal ratio, all alphas, then all ratios. Three stops give 7 integers and 13
  // floats.
  ints_.insert(ints_.end(), {int(type), int(spread), int(interpolation), int(n)});
  for (size_t i = 0; i < n; ++i) ints_.push_back(static_cast<int>(colors[i] & 0xFFFFFF));
  c.in = static_cast<uint32_t>(4 + n);
  putMatrix(floats_, matrix);
  floats_.push_back(static_cast<float>(focalPointRatio));
  for (size_t i = 0; i < n; ++i) floats_.push_back(static_cast<float>(std::clamp(alphas[i], 0.0, 1.0)));
  for (size_t i = 0; i < n; ++i) floats_.push_back(static_cast<float>(std::clamp(ratios[i], 0.0, 255.0)));
  c.fn = static_cast<uint32_t>(7 + 2 * n);
}

void Graphics::beginBitmapFill(const Ref<BitmapData>& bitmap, const Matrix* matrix, bool repeat, bool smooth) {
  Command& c = push(Kind::BeginBitmapFill);
  // The slot is taken even for a null bitmap, so reference 0 of this command stays within its own
  // run.
  refs_.emplace_back(bitmap.get());
  c.rn = 1;
  putMatrix(floats_, matrix);
  c.fn = 6;
  ints_.insert(ints_.end(), {repeat ? 1 : 0, smooth ? 1 : 0});
  c.in = 2;
}

void Graphics::beginShaderFill(const Ref<Shader>& shader, const Matrix* matrix) {
  Command& c = push(Kind::BeginShaderFill);
  // refs: the shader, then one input bitmap per sampler (may be null).
  // floats: the fill matrix, then every parameter's values in order.
  // ints: per parameter (offset from f0, count); per input (filter, wrap).
  refs_.emplace_back(shader.get());
  putMatrix(floats_, matrix);
  if (shader) {
    // Must come before the parameters and inputs are walked, so that the recorded lists are those
    // that hold after init.
    if (shader->glSourcesChanged()) shader->init();
    for (const auto& p : shader->parameters()) {
      // Offsets count from the command's own first float, so the matrix puts the first parameter
      // at 6. Parameters of 4 and 1 values record (6, 4) and (10, 1).
      ints_.push_back(static_cast<int>(floats_.size() - c.f0));
      ints_.push_back(static_cast<int>(p->value.size()));
      floats_.insert(floats_.end(), p->value.begin(), p->value.end());
    }
    for (const auto& in : shader->inputs()) {
      refs_.emplace_back(in->input.get());
      ints_.push_back(static_cast<int>(in->filter));
      ints_.push_back(static_cast<int>(in->wrap));
    }
  }
  c.rn = static_cast<uint32_t>(refs_.size() - c.r0);
  c.fn = static_cast<uint32_t>(floats_.size() - c.f0);
  c.in = static_cast<uint32_t>(ints_.size() - c.i0);
}

void Graphics::endFill() { push(Kind::EndFill); }

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha, bool pixelHinting, LineScaleMode scaleMode,
                         CapsStyle caps, JointStyle joints, double miterLimit) {
  Command& c = push(Kind::LineStyle);
  floats_.insert(floats_.end(), {float(thickness), float(std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0)),
                                 float(miterLimit)});
  c.fn = 3;
  ints_.insert(ints_.end(), {int(rgb & 0xFFFFFF), int(caps), int(joints), int(scaleMode), pixelHinting ? 1 : 0});
  c.in = 5;
  // Kept at full precision for the padding of later shapes; what is already in the extent keeps
  // its old padding.
  lineThickness_ = thickness;
}

// Leaves the extent alone: a move that draws nothing must not enlarge it. The next line or curve
// adds the pen position itself.
void Graphics::moveTo(double x, double y) {
  Command& c = push(Kind::MoveTo);
  c.fn = addFloat(x) + addFloat(y);
  penX_ = x;
  penY_ = y;
}

void Graphics::lineTo(double x, double y) {
  Command& c = push(Kind::LineTo);
  c.fn = addFloat(x) + addFloat(y);
  double pad = std::isnan(lineThickness_) ? 0 : lineThickness_ / 2;
  growBounds(penX_, penY_, pad);
  growBounds(x, y, pad);
  // The box of the single segment, without line padding; a horizontal or vertical segment gives a
  // box of zero height or width.
  fillBoxes_.push_back(Rectangle(std::min(penX_, x), std::min(penY_, y), std::abs(x - penX_), std::abs(y - penY_)));
  penX_ = x;
  penY_ = y;
}

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
  Command& c = push(Kind::CurveTo);
  c.fn = addFloat(cx) + addFloat(cy) + addFloat(ax) + addFloat(ay);
  double pad = std::isnan(lineThickness_) ? 0 : lineThickness_ / 2;
  growBounds(penX_, penY_, pad);
  // A quadratic curve stays within the triangle of its two ends and control point, so these three
  // points enclose it, though the extent may be larger than the curve. No fill box is recorded.
  growBounds(cx, cy, pad);
  growBounds(ax, ay, pad);
  penX_ = ax;
  penY_ = ay;
}

// Shared by the shapes that fit a rectangle. The callers pass growBounds as a member pointer
// because it is private and this free function cannot name it.
static void shapeBox(Graphics& g, double x, double y, double w, double h, double line,
                     std::vector<Rectangle>& boxes, void (Graphics::*grow)(double, double, double)) {
  double pad = std::isnan(line) ? 0 : line / 2;
  (g.*grow)(x, y, pad);
  (g.*grow)(x + w, y + h, pad);
  // Normalised for negative sizes: x = 5 with w = -10 gives a box from -5, 10 wide. Line padding
  // is left out, so hitTest ignores the outline.
  boxes.push_back(Rectangle(std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h)));
}

void Graphics::drawRect(double x, double y, double w, double h) {
  Command& c = push(Kind::DrawRect);
  c.fn = addFloat(x) + addFloat(y) + addFloat(w) + addFloat(h);
  shapeBox(*this, x, y, w, h, lineThickness_, fillBoxes_, &Graphics::growBounds);
}

void Graphics::drawCircle(double x, double y, double r) {
  Command& c = push(Kind::DrawCircle);
  c.fn = addFloat(x) + addFloat(y) + addFloat(r);
  // The box is the enclosing square, so hitTest also accepts points in its corners outside the
  // circle.
  shapeBox(*this, x - r, y - r, 2 * r, 2 * r, lineThickness_, fillBoxes_, &Graphics::growBounds);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  Command& c = push(Kind::DrawEllipse);
  c.fn = addFloat(x) + addFloat(y) + addFloat(w) + addFloat(h);
  shapeBox(*this, x, y, w, h, lineThickness_, fillBoxes_, &Graphics::growBounds);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  if (std::isnan(eh)) eh = ew;
  Command& c = push(Kind::DrawRoundRect);
  c.fn = addFloat(x) + addFloat(y) + addFloat(w) + addFloat(h) + addFloat(ew) + addFloat(eh);
  shapeBox(*this, x, y, w, h, lineThickness_, fillBoxes_, &Graphics::growBounds);
}

void Graphics::drawRoundRectComplex(double x, double y, double w, double h, double tl, double tr, double bl,
                                    double br) {
  Command& c = push(Kind::DrawRoundRectComplex);
  c.fn = addFloat(x) + addFloat(y) + addFloat(w) + addFloat(h) + addFloat(tl) + addFloat(tr) + addFloat(bl) +
         addFloat(br);
  shapeBox(*this, x, y, w, h, lineThickness_, fillBoxes_, &Graphics::growBounds);
}

template <class Number>
void Graphics::recordQuads(std::span<const Number> rects, std::span<const int> indices,
                           std::span<const Number> transforms) {
  Command& c = push(Kind::DrawQuads);
  const size_t rectCount = rects.size() / 4;
  // Leftover numbers that do not fill a rectangle are dropped: 9 numbers store 8, for two
  // rectangles.
  c.fn = addFloats(rects.first(rectCount * 4));
  // push set g0 to the start of the rectangles; the transforms begin only after them.
  c.g0 = static_cast<uint32_t>(floats_.size());
  c.gn = addFloats(transforms);
  ints_.insert(ints_.end(), indices.begin(), indices.end());
  c.in = static_cast<uint32_t>(indices.size());
  unfoldedQuads_.push_back(static_cast<uint32_t>(commands_.size() - 1));
}

void Graphics::drawQuads(std::span<const float> rects, std::span<const int> indices,
                         std::span<const float> transforms) {
  recordQuads(rects, indices, transforms);
}

void Graphics::drawQuads(std::span<const double> rects, std::span<const int> indices,
                         std::span<const double> transforms) {
  recordQuads(rects, indices, transforms);
}

void Graphics::drawQuads(const Ref<QuadNumbers>& quads, size_t count) {
  if (!quads) return;
  const size_t most = std::numeric_limits<uint32_t>::max() / 6;  // the counts are 32 bits
  // Clamped to the complete quads in both lists. The recorded lengths are later used without
  // checking the block again, so its lists must not become shorter while this command exists.
  count = std::min({count, quads->rects.size() / 4, quads->transforms.size() / 6, most});
  Command& c = push(Kind::DrawQuads);
  c.held = true;
  // These offsets count within the block's own lists, not in floats_, so both runs start at 0.
  c.f0 = c.g0 = 0;
  c.fn = static_cast<uint32_t>(count * 4);
  c.gn = static_cast<uint32_t>(count * 6);
  refs_.emplace_back(quads.get());
  c.rn = 1;
  unfoldedQuads_.push_back(static_cast<uint32_t>(commands_.size() - 1));
}

void Graphics::foldQuadBounds() const {
  for (uint32_t i : unfoldedQuads_) growQuadBounds(commands_[i]);
  unfoldedQuads_.clear();
}

void Graphics::growQuadBounds(const Command& c) const {
  // Empty for a held block, which records no integers; its quads then take their rectangles in
  // order.
  const std::span<const int> indices(ints_.data() + c.i0, c.in);
  withQuads(c, [&](auto rects, auto transforms) { growQuadBounds(rects, transforms, indices); });
}

template <class Number>
void Graphics::growQuadBounds(std::span<const Number> rects, std::span<const Number> transforms,
                              std::span<const int> indices) const {
  // The numbers as stored: the same bounds from float and from double input.
  // Bounds of the placed quads: their corners (those that are numbers),
  // gathered here and added as one box.
  const size_t rectCount = rects.size() / 4;
  size_t quads = indices.empty() ? rectCount : indices.size();
  // The layout is inferred from the length. For 3 quads, 18 numbers or more mean full matrices, 6
  // to 17 mean offsets only, and fewer than 6 leave every quad untransformed at the origin.
  size_t stride = transforms.size() >= quads * 6 ? 6 : (transforms.size() >= quads * 2 ? 2 : 0);
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
  bool any = false;
  for (size_t q = 0; q < quads; ++q) {
    size_t r = indices.empty() ? q : static_cast<size_t>(indices[q]);
    // A negative index becomes a huge unsigned value in the cast, so this one test skips it as
    // well.
    if (r >= rectCount) continue;
    double w = stored(rects[r * 4 + 2]), h = stored(rects[r * 4 + 3]);
    double a = 1, b = 0, cc = 0, d = 1, tx = 0, ty = 0;
    if (stride == 6) {
      const Number* t = &transforms[q * 6];
      a = stored(t[0]), b = stored(t[1]), cc = stored(t[2]), d = stored(t[3]), tx = stored(t[4]), ty = stored(t[5]);
    } else if (stride == 2) {
      tx = stored(transforms[q * 2]), ty = stored(transforms[q * 2 + 1]);
    }
    // The source rectangle's x and y do not place the quad; its corners run from (0, 0) to (w, h)
    // before the transform. With w = 10, h = 20, a = 2, d = 1, b = c = 0, tx = 5, ty = 7, it
    // covers x 5 to 25 and y 7 to 27.
    const double xs[2] = {0, w}, ys[2] = {0, h};
    for (double px : xs)
      for (double py : ys) {
        const double x = a * px + cc * py + tx, y = b * px + d * py + ty;
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        any = true;
      }
  }
  // Without one finite corner the edges are still infinite and there is nothing to add.
  if (any) {
    addToBounds(minX, minY);
    addToBounds(maxX, maxY);
  }
}

void Graphics::drawTriangles(std::span<const float> vertices, std::span<const int> indices,
                             std::span<const float> uvtData, TriangleCulling culling) {
  Command& c = push(Kind::DrawTriangles);
  c.fn = addFloats(vertices.first(vertices.size() / 2 * 2));
  c.g0 = static_cast<uint32_t>(floats_.size());
  c.gn = addFloats(uvtData);
  ints_.insert(ints_.end(), indices.begin(), indices.end());
  // Stored just past the indices and not counted in the run length, so a reader finds the culling
  // at ints(c)[c.in].
  ints_.push_back(static_cast<int>(culling));
  c.in = static_cast<uint32_t>(indices.size());
  // Every complete vertex pair counts, whether or not an index uses it.
  for (size_t i = 0; i + 1 < vertices.size(); i += 2) growBounds(vertices[i], vertices[i + 1]);
}

void Graphics::overrideBlendMode(std::optional<BlendMode> mode) {
  Command& c = push(Kind::OverrideBlendMode);
  // -1 stands for no mode, to keep it apart from the enumerators.
  c.in = addInt(mode ? static_cast<int>(*mode) : -1);
}

Rectangle Graphics::bounds() const {
  foldQuadBounds();
  if (!haveBounds_) return Rectangle();
  return Rectangle(minX_, minY_, maxX_ - minX_, maxY_ - minY_);
}

bool Graphics::hitTest(double x, double y) const {
  foldQuadBounds();
  for (const auto& b : fillBoxes_)
    if (x >= b.x && y >= b.y && x <= b.right() && y <= b.bottom()) return true;
  // The overall extent is only a fallback for surfaces without any fill box, such as those holding
  // just quads, triangles or curves. Once one box exists, a point in none of them misses, even if
  // it lies on a quad.
  if (!fillBoxes_.empty()) return false;
  return haveBounds_ && bounds().contains(x, y);
}

}  // namespace platform
