/*
 * Gathers meshes and sprite quads into lists of positions, texture coordinates, indices and
 * optional colours, then submits them as one triangle command. `addTriangles` appends at the ends
 * of the lists while `addQuad` writes at the position counters, so counters and list sizes must
 * stay in step for the two to mix in one batch. `render` leaves the lists filled; `reset` has to
 * run before the item starts another batch.
 */
#include "engine/graphics/tile/FlxDrawTrianglesItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxMatrix.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"
#include "platform/geom/ColorTransform.h"
#include "runtime/Trace.h"

// The object is shared and mutable, so its value holds only until the next caller sets it;
// `addTriangles` sets it afresh each time it needs it.
FlxPoint& FlxDrawTrianglesItem::point() {
  static auto* p = new Ref<FlxPoint>(make<FlxPoint>());
  return **p;
}

FlxRect& FlxDrawTrianglesItem::rect() {
  static auto* r = new Ref<FlxRect>(make<FlxRect>());
  return **r;
}

FlxRect& FlxDrawTrianglesItem::inflateBounds(FlxRect& b, double x, double y) {
  if (x < b.x) {
    // The width grows before the left edge moves, which keeps the right edge in place: a box at 10
    // of width 5 given x = 4 becomes 4 with width 11, still ending at 15.
    b.width += b.x - x;
    b.x = x;
  }
  if (y < b.y) {
    b.height += b.y - y;
    b.y = y;
  }
  if (x > b.x + b.width) b.width = x - b.x;
  if (y > b.y + b.height) b.height = y - b.y;
  return b;
}

std::string_view FlxDrawTrianglesItem::meshProblem(std::span<const double> verts, std::span<const int32_t> idx,
                                                   std::span<const double> uvt, std::span<const int32_t> cols,
                                                   bool isColored) {
  if (verts.size() % 2 != 0) return "an odd number of position values";
  if (idx.size() % 3 != 0) return "an index count that is not a multiple of 3";
  const size_t n = verts.size() / 2;
  if (uvt.size() != verts.size()) return "texture coordinates that are not one u, v pair per vertex";
  // Colours handed to an uncoloured batch are checked too, though `addTriangles` then leaves them
  // out.
  if ((isColored || !cols.empty()) && cols.size() != n) return "a colour list that is not one colour per vertex";
  // With 4 vertices the indices 0 to 3 pass. A mesh without vertices accepts no index at all.
  for (int32_t i : idx)
    if (i < 0 || static_cast<size_t>(i) >= n) return "an index outside the mesh";
  return {};
}

bool FlxDrawTrianglesItem::acceptMesh(std::span<const double> verts, std::span<const int32_t> idx,
                                      std::span<const double> uvt, std::span<const int32_t> cols, bool isColored) {
  const std::string_view problem = meshProblem(verts, idx, uvt, cols, isColored);
  if (problem.empty()) return true;
  BT_TRACE("mesh dropped (" + std::to_string(verts.size()) + " position values, " + std::to_string(idx.size()) +
           " indices, " + std::to_string(uvt.size()) + " texture coordinates, " + std::to_string(cols.size()) +
           " colours): it has " + std::string(problem));
  return false;
}

FlxDrawTrianglesItem::FlxDrawTrianglesItem() : bounds(make<FlxRect>()) { type = FlxDrawItemType::TRIANGLES; }

FlxDrawTrianglesItem::~FlxDrawTrianglesItem() = default;

void FlxDrawTrianglesItem::addTriangles(std::span<const double> meshVertices, std::span<const int32_t> meshIndices,
                                        std::span<const double> meshUvt, std::span<const int32_t> meshColors,
                                        FlxPoint* position, FlxRect* cameraBounds) {
  if (acceptMesh(meshVertices, meshIndices, meshUvt, meshColors, colored)) {
    if (!position) point().set(0, 0);
    if (!cameraBounds) rect().set(0, 0, FlxG::width, FlxG::height);
    const FlxPoint& at = position ? *position : point();
    const FlxRect& view = cameraBounds ? *cameraBounds : rect();
    const size_t length = meshVertices.size();
    const size_t count = length / 2;
    const size_t oldVertices = vertices.size();
    // Taken before the list grows, since the mesh's own indices start at 0: in a batch already
    // holding 4 vertices, index 2 is stored as 6.
    const auto firstVertex = static_cast<int32_t>(get_numVertices());
    vertices.resize(oldVertices + length);
    for (size_t i = 0; i < length; i += 2) {
      const double x = at.get_x() + meshVertices[i], y = at.get_y() + meshVertices[i + 1];
      vertices[oldVertices + i] = x;
      vertices[oldVertices + i + 1] = y;
      // The first vertex restarts the box at zero size; otherwise it would still include the
      // previous mesh.
      if (i == 0)
        bounds->set(x, y, 0, 0);
      else
        inflateBounds(*bounds, x, y);
    }
    // Only the box is tested, so a mesh whose box overlaps the view is kept even if no triangle
    // does. A box of zero width strictly inside the view also passes.
    const bool visible = bounds->x + bounds->width > view.x && bounds->x < view.x + view.width &&
                         bounds->y + bounds->height > view.y && bounds->y < view.y + view.height;
    if (!visible) {
      // Positions are the only thing written so far, so cutting them back restores the batch as it
      // was.
      vertices.resize(oldVertices);
    } else {
      uvtData.insert(uvtData.end(), meshUvt.begin(), meshUvt.end());
      for (int32_t i : meshIndices) indices.push_back(i + firstVertex);
      if (colored) {
        // `acceptMesh` has already made sure that a coloured batch gets exactly `count` colours,
        // so this range stays inside the list.
        colors.insert(colors.end(), meshColors.begin(), meshColors.begin() + static_cast<std::ptrdiff_t>(count));
        colorsPosition += static_cast<int32_t>(count);
      }
      // The counters count stored values, not vertices: a mesh of 4 vertices adds 8 here and, when
      // coloured, 4 to `colorsPosition`.
      verticesPosition += static_cast<int32_t>(length);
      indicesPosition += static_cast<int32_t>(meshIndices.size());
    }
  }
  // Done outside the check so that a dropped or culled mesh gives its weak arguments back too, and
  // last because `at` and `view` may refer to them.
  if (position) position->putWeak();
  if (cameraBounds) cameraBounds->putWeak();
}

void FlxDrawTrianglesItem::reset() {
  FlxDrawBaseItem::reset();
  vertices.clear();
  indices.clear();
  uvtData.clear();
  colors.clear();
  // The counters must fall with the lists, or the next `addQuad` would write past a gap of zeros.
  verticesPosition = indicesPosition = colorsPosition = 0;
}

void FlxDrawTrianglesItem::dispose() {
  FlxDrawBaseItem::dispose();
  vertices = {};
  indices = {};
  uvtData = {};
  colors = {};
  // The constructor makes this box and `addTriangles` writes through it, so a disposed item can
  // take no more meshes that way.
  bounds = nullptr;
}

namespace {
// A colour multiplier as a channel byte, rounded half up.
uint32_t channel(double multiplier) {
  // Clamped before the cast because a negative double has no defined unsigned value. 0.5 gives
  // floor(128.0) = 128, and 2.0 gives 510, held to 255.
  return static_cast<uint32_t>(std::clamp(std::floor(multiplier * 255 + 0.5), 0.0, 255.0));
}

// Room for `count` values at `at`, so that writes by position never fall
// outside the list.
template <class T>
T* slot(std::vector<T>& list, size_t at, size_t count) {
  if (list.size() < at + count) list.resize(at + count);
  return list.data() + at;
}
}  // namespace

void FlxDrawTrianglesItem::addQuad(const FlxFrame& frame, const FlxMatrix& m,
                                   const platform::ColorTransform* transform) {
  const size_t vp = static_cast<size_t>(verticesPosition), ip = static_cast<size_t>(indicesPosition),
               cp = static_cast<size_t>(colorsPosition);
  // Read before `slot` lengthens `vertices`, so that it is the number of the quad's first corner.
  const auto n = get_numVertices();
  // A frame without a rectangle still adds a quad, with all four corners at (tx, ty).
  const double w = frame.get_frame() ? frame.get_frame()->width : 0, h = frame.get_frame() ? frame.get_frame()->height : 0;
  const double cornersX[4] = {0, w, w, 0}, cornersY[4] = {0, 0, h, h};
  double* v = slot(vertices, vp, 8);
  for (int k = 0; k < 4; ++k) {
    // With a = d = 2, b = c = 0, tx = 5 and ty = 7, the far corner of a 10 by 20 frame lands at
    // (25, 47).
    v[2 * k] = cornersX[k] * m.a + cornersY[k] * m.c + m.tx;
    v[2 * k + 1] = cornersX[k] * m.b + cornersY[k] * m.d + m.ty;
  }
  const FlxRect* uv = frame.uv.get();
  // The uv rectangle's width and height are used as the right and bottom edges, not as sizes: x =
  // 0.25 with width 0.5 samples u from 0.25 to 0.5.
  const double left = uv ? uv->x : 0, top = uv ? uv->y : 0, right = uv ? uv->width : 0, bottom = uv ? uv->height : 0;
  double* t = slot(uvtData, vp, 8);
  const double us[4] = {left, right, right, left}, vs[4] = {top, top, bottom, bottom};
  for (int k = 0; k < 4; ++k) {
    t[2 * k] = us[k];
    t[2 * k + 1] = vs[k];
  }
  int32_t* i = slot(indices, ip, 6);
  // Both triangles share the diagonal from the first corner to the third: n = 4 gives 4, 5, 6 and
  // 6, 7, 4.
  const int32_t quad[6] = {n, n + 1, n + 2, n + 2, n + 3, n};
  std::copy(quad, quad + 6, i);
  if (colored) {
    // Only the multipliers go into the vertex colour; offsets are not used. Without a transform
    // the colour is opaque white, and alpha 0.5 with red 1 and the rest 0 packs to 0x80FF0000.
    const double r = transform ? transform->redMultiplier : 1, g = transform ? transform->greenMultiplier : 1,
                 b = transform ? transform->blueMultiplier : 1, a = transform ? transform->alphaMultiplier : 1;
    const auto argb =
        static_cast<int32_t>(channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b));
    std::fill_n(slot(colors, cp, 4), 4, argb);
    colorsPosition += 4;
  }
  verticesPosition += 8;
  indicesPosition += 6;
}

void FlxDrawTrianglesItem::render(FlxCamera* camera) {
  if (!FlxG::renderTile || get_numTriangles() <= 0) return;
  if (!camera || !camera->canvas || !drawable()) return;
  platform::Graphics& g = camera->canvas->graphics();
  // Triangle batches carry no blend mode: they draw normally whatever the
  // quad batch before them set.
  g.overrideBlendMode(std::nullopt);
  // Either the camera or the batch can turn smoothing on.
  g.beginBitmapFill(graphics->get_bitmap(), nullptr, true, camera->get_antialiasing() || antialiasing);
  // Two lists, because both views are in use during the same call. They are shared by all triangle
  // items, which keeps their storage warm but means that renders must not overlap.
  static std::vector<float> verticesF, uvtF;
  g.drawTriangles(narrowed(verticesF, vertices), indices, narrowed(uvtF, uvtData), platform::TriangleCulling::NONE);
  g.endFill();
  FlxDrawBaseItem::render(camera);
}
