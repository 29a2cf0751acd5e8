#pragma once
// A vector drawing surface: a list of commands drawn in order (fills,
// lines, shapes, shader-filled quads and bitmap-filled triangles). The
// renderer walks the list every frame; `clear` keeps the storage, so a
// surface redrawn every frame allocates nothing once warm.
//
// Numbers are stored as floats in the surface's pools, except the quads of
// a `QuadNumbers` block: those stay in the block, at full precision, and
// every reader takes them narrowed to floats, so a quad reads the same
// whichever way it was given.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/QuadNumbers.h"
#include "platform/geom/BlendMode.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"

namespace platform {

class Shader;

enum class GradientType { LINEAR, RADIAL };
enum class SpreadMethod { PAD, REFLECT, REPEAT };
enum class InterpolationMethod { RGB, LINEAR_RGB };
enum class TriangleCulling { NONE, POSITIVE, NEGATIVE };
enum class LineScaleMode { NORMAL, NONE, VERTICAL, HORIZONTAL };
enum class CapsStyle { ROUND, NONE, SQUARE };
enum class JointStyle { ROUND, MITER, BEVEL };

class Graphics : public Object {
 public:
  enum class Kind : uint8_t {
    BeginFill,
    BeginGradientFill,
    BeginBitmapFill,
    BeginShaderFill,
    EndFill,
    LineStyle,
    MoveTo,
    LineTo,
    CurveTo,
    DrawRect,
    DrawCircle,
    DrawEllipse,
    DrawRoundRect,
    DrawRoundRectComplex,
    DrawQuads,
    DrawTriangles,
    OverrideBlendMode,
  };
  // One recorded command; its numbers live in the surface's pools, or for
  // quads `held` in a `QuadNumbers` block (its `ref` 0, the runs' offsets
  // and lengths counted in its lists).
  struct Command {
    Kind kind;
    bool held = false;
    uint32_t f0 = 0, fn = 0;  // floats
    uint32_t g0 = 0, gn = 0;  // second float run (quad transforms, uvt)
    uint32_t i0 = 0, in = 0;  // ints
    uint32_t r0 = 0, rn = 0;  // object references
  };

  Graphics();
  ~Graphics() override;

  // Drops every command, the fill and the line style.
  void clear();
  // Room now for `batches` more shader fills of `quads` more quads in all
  // than it has held at most, and as much again: for a display whose later
  // frames draw more than its first ones (a song screen as its chart
  // thickens), so that those frames grow nothing.
  void reserveAhead(size_t batches, size_t quads);

  void beginFill(uint32_t rgb = 0, double alpha = 1);
  // Ratios 0..255 place the colours along the gradient; the matrix maps
  // gradient space (-819.2..819.2) into the object's space (identity when
  // null). Lists of different lengths use the shortest.
  void beginGradientFill(GradientType type, std::span<const uint32_t> colors, std::span<const double> alphas,
                         std::span<const double> ratios, const Matrix* matrix = nullptr,
                         SpreadMethod spread = SpreadMethod::PAD,
                         InterpolationMethod interpolation = InterpolationMethod::RGB,
                         double focalPointRatio = 0);
  void beginBitmapFill(const Ref<BitmapData>& bitmap, const Matrix* matrix = nullptr, bool repeat = true,
                       bool smooth = false);
  // Records the shader's parameter values and inputs as they are now.
  void beginShaderFill(const Ref<Shader>& shader, const Matrix* matrix = nullptr);
  void endFill();

  // A NaN thickness turns lines off; 0 draws hairlines.
  void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), uint32_t rgb = 0,
                 double alpha = 1, bool pixelHinting = false, LineScaleMode scaleMode = LineScaleMode::NORMAL,
                 CapsStyle caps = CapsStyle::ROUND, JointStyle joints = JointStyle::ROUND,
                 double miterLimit = 3);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // Quadratic curve through control point (cx, cy) to (ax, ay).
  void curveTo(double cx, double cy, double ax, double ay);

  void drawRect(double x, double y, double w, double h);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double w, double h);
  // Corner ellipse width/height; a NaN height uses the width.
  void drawRoundRect(double x, double y, double w, double h, double ellipseWidth,
                     double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
  void drawRoundRectComplex(double x, double y, double w, double h, double topLeft, double topRight,
                            double bottomLeft, double bottomRight);

  // Quads filled by the current bitmap or shader fill. `rects` holds four
  // numbers per quad (x, y, width, height of the source rectangle in the
  // fill's bitmap); `transforms` six per quad (a, b, c, d, tx, ty) or two
  // (tx, ty), or nothing; `indices` picks a rectangle per quad.
  void drawQuads(std::span<const float> rects, std::span<const int> indices = {},
                 std::span<const float> transforms = {});
  // The same from numbers at full precision, narrowed to floats as they are
  // stored (no copy in between).
  void drawQuads(std::span<const double> rects, std::span<const int> indices, std::span<const double> transforms);
  // The first `count` quads of the block, each with its own placement, held
  // rather than copied (see `QuadNumbers`).
  void drawQuads(const Ref<QuadNumbers>& quads, size_t count);
  // Triangles filled by the current fill. `vertices` holds x, y pairs;
  // `uvt` u, v pairs (or u, v, t triples) in 0..1 of the fill's bitmap.
  void drawTriangles(std::span<const float> vertices, std::span<const int> indices = {},
                     std::span<const float> uvtData = {}, TriangleCulling culling = TriangleCulling::NONE);

  // Blend mode for the commands that follow (none means normal).
  void overrideBlendMode(std::optional<BlendMode> mode);

  // Extent of everything drawn, in the object's space (lines included).
  Rectangle bounds() const;
  // Whether the local point lies in a filled area (bounds of each shape).
  bool hitTest(double x, double y) const;

  // ---- read by the renderer
  const std::vector<Command>& commands() const { return commands_; }
  // The runs of the pool (a held quads command's are read with `withQuads`).
  const float* floats(const Command& c) const { return floats_.data() + c.f0; }
  const float* floats2(const Command& c) const { return floats_.data() + c.g0; }
  // Calls `f(rects, transforms)` with a quads command's two runs: spans of
  // floats from the pool, or of doubles from a held block (to be read
  // narrowed, see `stored`).
  template <class F>
  decltype(auto) withQuads(const Command& c, F&& f) const {
    if (c.held) {
      const auto& q = static_cast<const QuadNumbers&>(*refs_[c.r0]);
      return f(std::span<const double>(q.rects.data() + c.f0, c.fn),
               std::span<const double>(q.transforms.data() + c.g0, c.gn));
    }
    return f(std::span<const float>(floats_.data() + c.f0, c.fn), std::span<const float>(floats_.data() + c.g0, c.gn));
  }
  // A quad's number as the surface stores it.
  static double stored(float v) { return v; }
  static double stored(double v) { return static_cast<float>(v); }
  const int* ints(const Command& c) const { return ints_.data() + c.i0; }
  Object* ref(const Command& c, uint32_t i) const { return refs_[c.r0 + i].get(); }
  bool empty() const { return commands_.empty(); }
  // Counts changes, for cached renderings.
  uint64_t version() const { return version_; }

 private:
  Command& push(Kind k);
  uint32_t addFloats(std::span<const float> v);
  uint32_t addFloats(std::span<const double> v);
  // Records a quads command from float or double numbers (both drawQuads).
  template <class Number>
  void recordQuads(std::span<const Number> rects, std::span<const int> indices, std::span<const Number> transforms);
  // Quads' corners join the bounds when the bounds are next needed (asked
  // for, or grown by another shape first, so the order of growth stays that
  // of the commands): a frame that never asks pays nothing for them.
  void foldQuadBounds() const;
  void growQuadBounds(const Command& c) const;
  template <class Number>
  void growQuadBounds(std::span<const Number> rects, std::span<const Number> transforms,
                      std::span<const int> indices) const;
  void addToBounds(double x, double y, double pad = 0) const;
  uint32_t addFloat(double v);
  uint32_t addInt(int v);
  void growBounds(double x, double y, double pad = 0);

  std::vector<Command> commands_;
  std::vector<float> floats_;
  std::vector<int> ints_;
  std::vector<Ref<Object>> refs_;
  std::vector<Rectangle> fillBoxes_;
  double lineThickness_ = std::numeric_limits<double>::quiet_NaN();
  double penX_ = 0, penY_ = 0;
  mutable bool haveBounds_ = false;
  mutable double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
  // Commands (by index) of quads not yet in the bounds.
  mutable std::vector<uint32_t> unfoldedQuads_;
  uint64_t version_ = 0;
};

}  // namespace platform
