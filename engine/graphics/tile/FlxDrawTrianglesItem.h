#pragma once
// A batch of textured triangle meshes that sample one graphic with one
// smoothing setting and one colour flag, drawn into the camera's canvas as
// one bitmap-filled triangle command. Meshes come whole through
// `addTriangles` (culled as a whole against the camera rectangle before
// anything but their positions is copied) or as sprite frames through
// `addQuad` (two triangles each).
//
// Meshes come from content (scripts, strips), so `addTriangles` checks them
// first: an odd number of position values, an index count that is not a
// multiple of 3, an index outside the mesh, texture coordinates that are not
// one pair per vertex, or a colour list of another length than one per
// vertex drops the mesh with a trace line; nothing is read past a list.
//
// The lists are emptied by `reset`, never dropped, so a warm item
// allocates nothing.

#include <span>
#include <string_view>
#include <vector>

#include "engine/graphics/tile/FlxDrawBaseItem.h"

class FlxPoint;
class FlxRect;

class FlxDrawTrianglesItem : public FlxDrawBaseItem {
 public:
  // Shared stand-ins for an absent position ((0, 0)) and absent camera
  // bounds (the game area). Made on first use, never freed.
  static FlxPoint& point();
  static FlxRect& rect();
  // Grows `bounds` to hold (x, y); returns it.
  static FlxRect& inflateBounds(FlxRect& bounds, double x, double y);
  // What is wrong with a mesh (empty when nothing is): see the file comment.
  // `colored` says the batch needs one colour per vertex.
  static std::string_view meshProblem(std::span<const double> vertices, std::span<const int32_t> indices,
                                      std::span<const double> uvtData, std::span<const int32_t> colors,
                                      bool colored);
  // True for a sound mesh; otherwise traces why it is dropped.
  static bool acceptMesh(std::span<const double> vertices, std::span<const int32_t> indices,
                         std::span<const double> uvtData, std::span<const int32_t> colors, bool colored);

  FlxDrawTrianglesItem();
  ~FlxDrawTrianglesItem() override;

  std::vector<double> vertices;   // x, y per vertex, camera coordinates
  std::vector<int32_t> indices;   // three per triangle, from the batch's first vertex
  std::vector<double> uvtData;    // u, v per vertex, 0..1 of the bitmap
  std::vector<int32_t> colors;    // ARGB per vertex, coloured batches only
  int32_t verticesPosition = 0;
  int32_t indicesPosition = 0;
  int32_t colorsPosition = 0;
  // Bounding box of the last mesh given to `addTriangles`.
  Ref<FlxRect> bounds;

  // Appends a mesh: positions local to it (moved by `position`, (0, 0) when
  // null), indices numbering its own vertices, one u, v pair per vertex, and
  // (coloured batches) one colour per vertex. Nothing is added when the
  // mesh's box does not overlap `cameraBounds` (the game area when null),
  // edges that only touch counting as outside. Weak arguments go back to
  // their pools.
  void addTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                    std::span<const double> uvtData, std::span<const int32_t> colors = {},
                    FlxPoint* position = nullptr, FlxRect* cameraBounds = nullptr);

  void reset() override;
  void dispose() override;
  void render(FlxCamera* camera) override;
  void addQuad(const FlxFrame& frame, const FlxMatrix& matrix, const platform::ColorTransform* transform) override;
  int32_t get_numVertices() const override { return static_cast<int32_t>(vertices.size() / 2); }
  int32_t get_numTriangles() const override { return static_cast<int32_t>(indices.size() / 3); }
};
