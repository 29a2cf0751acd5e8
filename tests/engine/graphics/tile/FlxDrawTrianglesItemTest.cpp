// Triangle batches without GL: what a mesh or a frame adds to the batch's
// lists, whole-mesh culling against the camera rectangle, the checks that
// drop malformed meshes, and which requests a camera merges into one batch.

#include <gtest/gtest.h>

#include "../../camera/CameraTestEnv.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/graphics/tile/FlxDrawTrianglesItem.h"
#include "engine/math/FlxPoint.h"
#include "platform/geom/ColorTransform.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

// A right triangle with its right angle at (0, 0), legs of 10.
const std::vector<double> kTriangle = {0, 0, 10, 0, 0, 10};
// Indices count the mesh's own vertices from 0; the batch shifts them when the mesh is appended.
const std::vector<int32_t> kTriangleIndices = {0, 1, 2};
const std::vector<double> kTriangleUv = {0, 0, 1, 0, 0, 1};

// Gives each test a new, uncoloured batch and a view of 0..100 × 0..50. The tests fill the batch
// directly through addTriangles or addQuad, or let a camera build its own.
class FlxDrawTrianglesItemTest : public CameraTestEnv {
 protected:
  void SetUp() override {
    CameraTestEnv::SetUp();
    item = make<FlxDrawTrianglesItem>();
    view = FlxRect::get(0, 0, 100, 50);
  }
  void TearDown() override {
    // The rectangle is let go while the environment still stands. The item is only released later,
    // when the fixture object itself is destroyed.
    view = nullptr;
    CameraTestEnv::TearDown();
  }
  // Adds the shared triangle moved by (x, y). The colours are empty, so this helper suits plain
  // batches only: a batch with colored set drops such a mesh.
  void addTriangle(double x, double y) {
    FlxPoint at(x, y);
    item->addTriangles(kTriangle, kTriangleIndices, kTriangleUv, {}, &at, view.get());
  }
  // Counts the items linked through nextTyped. A null head gives 0, and the chain has to end in
  // null or the loop would never stop.
  static int chainLength(FlxDrawBaseItem* head) {
    int n = 0;
    for (FlxDrawBaseItem* it = head; it; it = it->nextTyped.get()) ++n;
    return n;
  }
  Ref<FlxDrawTrianglesItem> item;
  Ref<FlxRect> view;
};

}  // namespace

// Each mesh arrives with indices 0, 1, 2. The batch adds the number of vertices it already holds,
// so the second mesh is stored as 3, 4, 5; without that shift it would draw the first triangle
// again.
TEST_F(FlxDrawTrianglesItemTest, MeshesAppendWithIndicesCountedFromTheBatchStart) {
  addTriangle(1, 2);
  addTriangle(30, 5);
  EXPECT_EQ(item->vertices, (std::vector<double>{1, 2, 11, 2, 1, 12, 30, 5, 40, 5, 30, 15}));
  EXPECT_EQ(item->indices, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(item->uvtData.size(), 12u);
  EXPECT_EQ(item->get_numVertices(), 6);
  EXPECT_EQ(item->get_numTriangles(), 2);
  // The position counters count stored numbers and not vertices: 6 vertices of two coordinates
  // each make 12.
  EXPECT_EQ(item->verticesPosition, 12);
  EXPECT_EQ(item->indicesPosition, 6);
  EXPECT_TRUE(item->colors.empty());
  // The box of the last mesh only: (30, 5) to (40, 15).
  EXPECT_EQ(item->bounds->x, 30);
  EXPECT_EQ(item->bounds->y, 5);
  EXPECT_EQ(item->bounds->width, 10);
  EXPECT_EQ(item->bounds->height, 10);
}

// A mesh is kept only when its box overlaps the view by more than an edge. At x = -10 the box ends
// exactly at 0 and is culled; at x = -9 one unit reaches in and the whole mesh is kept, uncut.
TEST_F(FlxDrawTrianglesItemTest, AMeshWhollyOutsideTheCameraIsCulled) {
  struct Case {
    const char* what;
    double x, y;
    bool kept;
  };
  // The triangle spans (x, y) to (x + 10, y + 10); the camera 0..100 × 0..50.
  const Case cases[] = {
      {"inside", 40, 20, true},
      {"right edge on the left edge", -10, 20, false},
      {"one unit over the left edge", -9, 20, true},
      {"left edge on the right edge", 100, 20, false},
      {"top edge on the bottom edge", 40, 50, false},
      {"bottom edge on the top edge", 40, -10, false},
      {"over the bottom-right corner", 95, 45, true},
      {"far away", 1e6, -1e6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    item->reset();
    addTriangle(1, 1);  // one mesh already in the batch
    // A copy, not a reference, so that anything a culled mesh leaves behind shows up in the
    // comparison below.
    const auto vertices = item->vertices;
    addTriangle(c.x, c.y);
    if (c.kept) {
      EXPECT_EQ(item->get_numTriangles(), 2);
      EXPECT_EQ(item->indices.back(), 5);
      EXPECT_EQ(item->verticesPosition, 12);
    } else {
      // A culled mesh has to leave all lists and counters as they were. Vertices left behind
      // without their indices would shift the numbering of the next mesh.
      EXPECT_EQ(item->vertices, vertices);
      EXPECT_EQ(item->indices, (std::vector<int32_t>{0, 1, 2}));
      EXPECT_EQ(item->uvtData.size(), 6u);
      EXPECT_EQ(item->verticesPosition, 6);
      EXPECT_EQ(item->indicesPosition, 3);
    }
  }
  // Without camera bounds the game area is the view.
  item->reset();
  // With its left edge at FlxG::width the triangle only touches the game area, which counts as
  // outside, as it does with an explicit view.
  FlxPoint at(FlxG::width, 0);
  item->addTriangles(kTriangle, kTriangleIndices, kTriangleUv, {}, &at);
  EXPECT_EQ(item->get_numTriangles(), 0);
  // Five units in from the bottom-right corner, so part of the triangle lies inside.
  at.set(FlxG::width - 5, FlxG::height - 5);
  item->addTriangles(kTriangle, kTriangleIndices, kTriangleUv, {}, &at);
  EXPECT_EQ(item->get_numTriangles(), 1);
}

TEST_F(FlxDrawTrianglesItemTest, BoundsGrowToEveryPointInAnyOrder) {
  // Points around (5, 5): the box ends as (1, 2) to (9, 8) whatever comes first.
  const std::vector<std::pair<double, double>> points = {{5, 5}, {9, 2}, {1, 8}, {3, 3}};
  // Each point takes one turn as the start and the rest follow in a ring: first = 2 gives (1, 8),
  // (3, 3), (5, 5), (9, 2).
  for (size_t first = 0; first < points.size(); ++first) {
    // The box starts with no size at a real point. Started at (0, 0) it would keep the origin
    // inside and never shrink to the points.
    FlxRect box(points[first].first, points[first].second, 0, 0);
    for (size_t k = 1; k < points.size(); ++k) {
      auto [x, y] = points[(first + k) % points.size()];
      // Growing left or up must move the edge and widen the box together. From (5, 5), the point
      // (9, 2) gives x 5, y 2, width 4, height 3; then (1, 8) gives x 1, y 2, width 8, height 6,
      // with the right edge still at 9.
      FlxDrawTrianglesItem::inflateBounds(box, x, y);
    }
    EXPECT_EQ(box.x, 1);
    EXPECT_EQ(box.y, 2);
    EXPECT_EQ(box.width, 8);
    EXPECT_EQ(box.height, 6);
  }
}

TEST_F(FlxDrawTrianglesItemTest, ColoursAreKeptOnePerVertexInColouredBatches) {
  item->colored = true;
  // The casts are needed because these values exceed the int32_t range, and a braced list refuses
  // such a narrowing. The third colour has alpha 0x80 and must be stored as it is given.
  const std::vector<int32_t> colours = {int32_t(0xFFFF0000u), int32_t(0xFF00FF00u), int32_t(0x800000FFu)};
  item->addTriangles(kTriangle, kTriangleIndices, kTriangleUv, colours, nullptr, view.get());
  EXPECT_EQ(item->colors, colours);
  // Colours advance by one per vertex, while verticesPosition advances by two.
  EXPECT_EQ(item->colorsPosition, 3);
}

// Every case goes into a batch that already holds one good mesh, so the test shows both that the
// bad mesh is refused and that the earlier one survives untouched.
TEST_F(FlxDrawTrianglesItemTest, MalformedMeshesAreDroppedWithATraceLine) {
  struct Case {
    const char* what;
    std::vector<double> vertices;
    std::vector<int32_t> indices;
    std::vector<double> uv;
    std::vector<int32_t> colours;
    bool colored;
  };
  // Four vertices, so 0 to 3 are the valid indices and 4 is the first one too high. Most cases
  // spoil just one list of this square and leave the others fitting.
  const std::vector<double> square = {0, 0, 10, 0, 10, 10, 0, 10};
  const std::vector<double> squareUv = {0, 0, 1, 0, 1, 1, 0, 1};
  const Case cases[] = {
      {"odd position count", {0, 0, 10, 0, 10}, {0, 1, 2}, {0, 0, 1, 0, 1}, {}, false},
      {"indices not in threes", square, {0, 1, 2, 2}, squareUv, {}, false},
      {"index past the last vertex", square, {0, 1, 4}, squareUv, {}, false},
      {"huge index", square, {0, 1, 2147483647}, squareUv, {}, false},
      {"negative index", square, {0, -1, 2}, squareUv, {}, false},
      {"too few texture coordinates", square, {0, 1, 2}, {0, 0, 1, 0}, {}, false},
      {"too many texture coordinates", square, {0, 1, 2}, {0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, {}, false},
      {"colours short of the vertices", square, {0, 1, 2}, squareUv, {1, 2, 3}, true},
      {"coloured batch without colours", square, {0, 1, 2}, squareUv, {}, true},
      {"colours of another length in a plain batch", square, {0, 1, 2}, squareUv, {1, 2, 3, 4, 5}, false},
      {"indices with no vertices", {}, {0, 1, 2}, {}, {}, false},
  };
  addTriangle(1, 1);
  const auto vertices = item->vertices;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so the count of one below belongs to this mesh alone.
    TraceCapture traces;
    item->colored = c.colored;
    item->addTriangles(c.vertices, c.indices, c.uv, c.colours, nullptr, view.get());
    EXPECT_EQ(traces.count("mesh dropped"), 1);
    EXPECT_EQ(item->vertices, vertices);
    EXPECT_EQ(item->indices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(item->uvtData.size(), 6u);
    EXPECT_TRUE(item->colors.empty());
    EXPECT_EQ(item->verticesPosition, 6);
  }
  // A sound mesh of no triangles is no fault.
  TraceCapture traces;
  item->colored = false;
  // Empty lists pass all the checks: zero positions are an even count, zero indices are a multiple
  // of three, and the texture coordinates match the vertices.
  item->addTriangles({}, {}, {}, {}, nullptr, view.get());
  EXPECT_TRUE(traces.empty());
}

// A weak point or rectangle is handed over with the call, and addTriangles returns it to its pool
// on every way out. The test keeps its own references only to read the _inPool flag afterwards.
TEST_F(FlxDrawTrianglesItemTest, WeakArgumentsGoBackToTheirPools) {
  Ref<FlxPoint> at = FlxPoint::weak(1, 1);
  Ref<FlxRect> bounds = FlxRect::weak(0, 0, 100, 100);
  item->addTriangles(kTriangle, kTriangleIndices, kTriangleUv, {}, at.get(), bounds.get());
  EXPECT_TRUE(at->_inPool);
  EXPECT_TRUE(bounds->_inPool);
  // Given back also when the mesh is dropped.
  at = FlxPoint::weak(1, 1);
  TraceCapture traces;
  // Three numbers cannot form x, y pairs, so this mesh is dropped before anything is stored.
  const std::vector<double> odd = {0, 0, 1};
  item->addTriangles(odd, {}, {}, {}, at.get());
  EXPECT_TRUE(at->_inPool);
}

TEST_F(FlxDrawTrianglesItemTest, AFrameBecomesTwoTrianglesOfItsCorners) {
  // A 10 × 20 frame at (8, 4) of a 40 × 40 graphic: texture coordinates
  // 0.2..0.45 across and 0.1..0.6 down.
  auto g = solid(40, 40, 0xFFFFFFFFu);
  auto frame = frameOf(g, 8, 4, 10, 20);
  addTriangle(1, 1);  // three vertices before the quad: n = 3
  item->addQuad(*frame, FlxMatrix(), nullptr);
  EXPECT_EQ(std::vector<double>(item->vertices.begin() + 6, item->vertices.end()),
            (std::vector<double>{0, 0, 10, 0, 10, 20, 0, 20}));
  // The left edge is 8 / 40 = 0.2 and the right (8 + 10) / 40 = 0.45; the top is 4 / 40 = 0.1 and
  // the bottom (4 + 20) / 40 = 0.6. The order must match the corners above: top-left, top-right,
  // bottom-right, bottom-left.
  EXPECT_EQ(std::vector<double>(item->uvtData.begin() + 6, item->uvtData.end()),
            (std::vector<double>{0.2, 0.1, 0.45, 0.1, 0.45, 0.6, 0.2, 0.6}));
  // The pattern is n, n+1, n+2 and n+2, n+3, n: the two triangles share the diagonal between the
  // first and third corners.
  EXPECT_EQ(std::vector<int32_t>(item->indices.begin() + 3, item->indices.end()),
            (std::vector<int32_t>{3, 4, 5, 5, 6, 3}));
  EXPECT_EQ(item->verticesPosition, 14);
  EXPECT_EQ(item->indicesPosition, 9);

  // Turned a quarter and moved: (x, y) lands on (-y + 100, x + 50).
  item->reset();
  item->addQuad(*frame, FlxMatrix(0, 1, -1, 0, 100, 50), nullptr);
  // The corner (10, 20) becomes (-20 + 100, 10 + 50) = (80, 60). The corners keep their order, so
  // the same index pattern still fits.
  EXPECT_EQ(item->vertices, (std::vector<double>{100, 50, 100, 60, 80, 60, 80, 50}));

  // A coloured batch keeps the multipliers as one colour per corner; the
  // offsets are not used.
  item->reset();
  item->colored = true;
  const platform::ColorTransform ct(1, 0, 0, 0.5, 40, 40, 40, 40);
  item->addQuad(*frame, FlxMatrix(), &ct);
  // Alpha 0.5 × 255 = 127.5 is stored as 0x80, red 1 as 0xFF, green and blue 0 as 0. Had the
  // offsets of 40 been used, green and blue would not be 0.
  EXPECT_EQ(item->colors, std::vector<int32_t>(4, int32_t(0x80FF0000u)));
  EXPECT_EQ(item->colorsPosition, 4);
}

TEST_F(FlxDrawTrianglesItemTest, ResetEmptiesTheListsButKeepsTheirStorage) {
  addTriangle(1, 1);
  addTriangle(2, 2);
  const double* storage = item->vertices.data();
  item->reset();
  EXPECT_TRUE(item->vertices.empty() && item->indices.empty() && item->uvtData.empty() && item->colors.empty());
  EXPECT_EQ(item->verticesPosition + item->indicesPosition + item->colorsPosition, 0);
  addTriangle(3, 3);
  // The list had grown to hold 12 numbers and one mesh needs 6, so an unchanged address shows that
  // reset kept the memory and nothing was allocated again.
  EXPECT_EQ(item->vertices.data(), storage);
}

// A request joins the camera's current item only if that item is of the same kind and agrees in
// graphic, smoothing and being coloured. Earlier items are not searched, since joining one would
// change the drawing order: A B A stays three items.
TEST_F(FlxDrawTrianglesItemTest, CameraMergesOnlyConsecutiveMeshesOfEqualState) {
  auto camera = make<FlxCamera>(0, 0, 100, 50);
  auto a = solid(4, 4, 0xFFFF0000u), b = solid(4, 4, 0xFF00FF00u);
  const std::vector<int32_t> noColours, colours = {1, 2, 3};
  struct Request {
    FlxGraphic* graphic;
    bool smooth;
    // Null and an empty list both reach the camera as an empty span, and so both mean uncoloured.
    const std::vector<int32_t>* colours;
    bool quad;  // a quad of graphic a instead of a mesh
  };
  struct Case {
    const char* what;
    std::vector<Request> requests;
    int items;
  };
  const Case cases[] = {
      {"same graphic twice", {{a.get(), false, &noColours, false}, {a.get(), false, &noColours, false}}, 1},
      {"empty colours are uncoloured",
       {{a.get(), false, nullptr, false}, {a.get(), false, &noColours, false}}, 1},
      {"colours split", {{a.get(), false, &noColours, false}, {a.get(), false, &colours, false}}, 2},
      {"smoothing splits", {{a.get(), false, &noColours, false}, {a.get(), true, &noColours, false}}, 2},
      {"graphics A B A",
       {{a.get(), false, &noColours, false}, {b.get(), false, &noColours, false}, {a.get(), false, &noColours, false}},
       3},
      {"a quad between meshes", {{a.get(), false, nullptr, false}, {a.get(), false, nullptr, true},
                                 {a.get(), false, nullptr, false}}, 3},
      {"a mesh between quads", {{a.get(), false, nullptr, true}, {a.get(), false, nullptr, false},
                                {a.get(), false, nullptr, true}}, 3},
  };
  auto fa = frameOf(a);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera->clearDrawStack();
    for (const Request& r : c.requests) {
      if (r.quad) {
        camera->drawPixels(fa.get(), nullptr, FlxMatrix());
        continue;
      }
      camera->drawTriangles(r.graphic, kTriangle, kTriangleIndices, kTriangleUv,
                            r.colours ? std::span<const int32_t>(*r.colours) : std::span<const int32_t>(), nullptr,
                            std::nullopt, false, r.smooth);
    }
    EXPECT_EQ(bt_test::drawItemCount(*camera), c.items);
  }

  // A blend mode alone does not split triangle batches.
  camera->clearDrawStack();
  camera->drawTriangles(a.get(), kTriangle, kTriangleIndices, kTriangleUv);
  camera->drawTriangles(a.get(), kTriangle, kTriangleIndices, kTriangleUv, {}, nullptr, platform::BlendMode::ADD);
  EXPECT_EQ(bt_test::drawItemCount(*camera), 1);

  // A malformed mesh starts no batch and breaks none.
  camera->clearDrawStack();
  TraceCapture traces;
  // Quad, bad mesh, quad must stay one item. The mesh therefore has to be checked before a batch
  // is opened for it; otherwise the second quad would find a triangle batch as the current item
  // and start another.
  camera->drawPixels(fa.get(), nullptr, FlxMatrix());
  const std::vector<double> odd = {0, 0, 1};
  camera->drawTriangles(a.get(), odd, kTriangleIndices, kTriangleUv);
  camera->drawPixels(fa.get(), nullptr, FlxMatrix());
  EXPECT_EQ(bt_test::drawItemCount(*camera), 1);
  EXPECT_EQ(traces.count("mesh dropped"), 1);

  // The camera culls against its own rectangle, wherever it sits on screen.
  camera->clearDrawStack();
  // Moving the camera to x = 500 must not move the culling rectangle, which stays 0..100 × 0..50.
  // Tested against 500..600, the first mesh would be lost too.
  camera->set_x(500);
  FlxPoint inside(95, 45), outside(100, 0);
  camera->drawTriangles(a.get(), kTriangle, kTriangleIndices, kTriangleUv, {}, &inside);
  camera->drawTriangles(a.get(), kTriangle, kTriangleIndices, kTriangleUv, {}, &outside);
  ASSERT_NE(camera->_headTriangles, nullptr);
  EXPECT_EQ(camera->_headTriangles->get_numTriangles(), 1);
}

TEST_F(FlxDrawTrianglesItemTest, ClearingTheStackRecyclesBothKinds) {
  auto camera = make<FlxCamera>(0, 0, 100, 50);
  auto a = solid(4, 4, 0xFFFF0000u), b = solid(4, 4, 0xFF00FF00u);
  auto fa = frameOf(a), fb = frameOf(b);
  camera->drawPixels(fa.get(), nullptr, FlxMatrix());
  camera->drawPixels(fb.get(), nullptr, FlxMatrix());
  camera->drawTriangles(a.get(), kTriangle, kTriangleIndices, kTriangleUv);
  camera->drawPixels(fa.get(), nullptr, FlxMatrix());
  // The storage chains are static and may hold items from earlier cameras, so the test compares
  // growth and not totals. They are measured after drawing, because drawing takes items out of
  // them. The stack now holds three quad items and one mesh item.
  const int tiles = chainLength(FlxCamera::_storageTilesHead().get());
  const int triangles = chainLength(FlxCamera::_storageTrianglesHead().get());
  FlxDrawBaseItem* mesh = camera->_headTriangles.get();

  camera->clearDrawStack();
  EXPECT_EQ(camera->_headOfDrawStack, nullptr);
  EXPECT_EQ(camera->_currentDrawItem, nullptr);
  EXPECT_EQ(camera->_headTriangles, nullptr);
  EXPECT_EQ(chainLength(FlxCamera::_storageTilesHead().get()), tiles + 3);
  EXPECT_EQ(chainLength(FlxCamera::_storageTrianglesHead().get()), triangles + 1);
  EXPECT_EQ(mesh->graphics, nullptr);
  EXPECT_EQ(mesh->get_numVertices(), 0);

  // The next frame's first mesh reuses the recycled item.
  camera->drawTriangles(b.get(), kTriangle, kTriangleIndices, kTriangleUv);
  // The same address shows that the item recycled last is the one handed out first, even if older
  // ones wait behind it.
  EXPECT_EQ(camera->_headTriangles.get(), mesh);
}

TEST_F(FlxDrawTrianglesItemTest, NothingToDrawCountsNoDrawCall) {
  auto camera = make<FlxCamera>(0, 0, 100, 50);
  item->graphics = solid(4, 4, 0xFFFF0000u);
  // Two vertices and no indices: no complete triangle.
  item->vertices = {0, 0, 1, 1};
  // The counter is static and shared by all draw items, so it is zeroed before it is read.
  FlxDrawBaseItem::drawCalls = 0;
  item->render(camera.get());
  EXPECT_EQ(FlxDrawBaseItem::drawCalls, 0);
  EXPECT_TRUE(camera->canvas->graphics().empty());

  addTriangle(1, 1);
  item->render(camera.get());
  EXPECT_EQ(FlxDrawBaseItem::drawCalls, 1);
  using K = platform::Graphics::Kind;
  std::vector<K> kinds;
  for (const auto& c : camera->canvas->graphics().commands()) kinds.push_back(c.kind);
  // The blend mode is set before the fill opens, and the triangles lie between the fill's begin
  // and end.
  EXPECT_EQ(kinds, (std::vector<K>{K::OverrideBlendMode, K::BeginBitmapFill, K::DrawTriangles, K::EndFill}));
}
