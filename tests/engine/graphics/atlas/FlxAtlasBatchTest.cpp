// Atlas batches and queues, node tile frames, tile sets with spaces and
// borders, and the LibGDX text export (read back by the LibGDX reader).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AtlasTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/atlas/FlxAtlas.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"

using platform::BitmapData;

namespace {

using FlxAtlasBatchTest = AtlasTestEnv;

std::vector<std::string> keysOf(const std::vector<FlxAtlasEntry>& entries) {
  std::vector<std::string> keys;
  for (const FlxAtlasEntry& e : entries) keys.push_back(e.keyStr);
  return keys;
}

// The frame shows the source's w × h block at (sx, sy).
::testing::AssertionResult shows(const BitmapData& atlasBitmap, const FlxFrame& f, const BitmapData& src, int sx,
                                 int sy, int w, int h) {
  if (f.get_frame()->width != w || f.get_frame()->height != h)
    return ::testing::AssertionFailure() << "frame " << f.get_frame()->width << "x" << f.get_frame()->height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (atlasBitmap.getPixel32(int(f.get_frame()->x) + x, int(f.get_frame()->y) + y) != src.getPixel32(sx + x, sy + y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(FlxAtlasBatchTest, BatchesAreAddedWiderFirstOrLargerFirstWhenTurning) {
  struct Case {
    bool rotate;
    std::vector<std::string> order;
  } cases[] = {
      {false, {"30x30", "30x20", "10x100"}},  // wider first, then taller first
      {true, {"10x100", "30x30", "30x20"}},   // areas 1000, 900, 600
  };
  for (const Case& c : cases) {
    auto a = make<FlxAtlas>("batch", false, 1, c.rotate);
    std::vector<FlxAtlasEntry> entries{{image(10, 100), "10x100"}, {image(30, 20), "30x20"}, {image(30, 30), "30x30"}};
    a->addFromAtlasObjects(entries);
    EXPECT_EQ(keysOf(entries), c.order);
    EXPECT_EQ(a->nodes.size(), 3u);
    EXPECT_FALSE(a->_tempStorage);
    // The first added sits at the corner.
    EXPECT_EQ(a->getNode(c.order[0])->get_x(), 0);
    EXPECT_EQ(a->getNode(c.order[0])->get_y(), 0);
    a->destroy();
  }
}

TEST_F(FlxAtlasBatchTest, AddNodesNeedsAKeyPerBitmap) {
  auto a = make<FlxAtlas>("pairs");
  EXPECT_EQ(a->addNodes({image(4, 4), image(5, 5)}, {"one"}), nullptr);
  EXPECT_TRUE(a->nodes.empty());
  EXPECT_EQ(a->addNodes({image(4, 4), image(5, 5)}, {"one", "two"}), a.get());
  EXPECT_EQ(a->nodes.size(), 2u);
  // A refused image is skipped; the rest go in.
  EXPECT_EQ(a->addNodes({image(2000, 4), image(0, 0), image(6, 6)}, {"wide", "empty", "three"}), a.get());
  EXPECT_EQ(a->nodes.size(), 3u);
  EXPECT_TRUE(a->hasNodeWithName("three"));
}

TEST_F(FlxAtlasBatchTest, TheQueueIsUsedOnce) {
  auto a = make<FlxAtlas>("queue");
  EXPECT_EQ(a->createQueue(), a.get());
  a->addToQueue(image(4, 4), "q1")->addToQueue(image(8, 8), "q2");
  ASSERT_TRUE(a->_tempStorage);
  EXPECT_EQ(a->_tempStorage->size(), 2u);
  EXPECT_EQ(a->generateFromQueue(), a.get());
  EXPECT_FALSE(a->_tempStorage);
  EXPECT_EQ(a->nodes.size(), 2u);
  a->generateFromQueue();  // nothing queued: nothing added
  EXPECT_EQ(a->nodes.size(), 2u);

  // Queued, then replaced by a batch: the queued image is never added.
  a->addToQueue(image(4, 4), "dropped");
  a->addNodes({image(3, 3)}, {"batch"});
  a->generateFromQueue();
  EXPECT_TRUE(a->hasNodeWithName("batch"));
  EXPECT_FALSE(a->hasNodeWithName("dropped"));
}

TEST_F(FlxAtlasBatchTest, LibGdxTextListsEveryNode) {
  auto empty = make<FlxAtlas>("a");
  EXPECT_EQ(empty->getLibGdxData(), "\na\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n");

  const std::string header = "\nat\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  auto plain = make<FlxAtlas>("at");
  ASSERT_TRUE(plain->addNode(Dynamic(image(10, 20)), std::string("k")));
  // The size is the image's, without the border beside it in the node.
  EXPECT_EQ(plain->getLibGdxData(), header +
                                        "k\n  rotate: false\n  xy: 0, 0\nsize: 10, 20\norig: 10, 20\n"
                                        "  offset: 0, 0\n  index: -1\n");
  // An atlas that may turn images writes an unturned node as it is.
  auto turning = make<FlxAtlas>("at", false, 1, true);
  ASSERT_TRUE(turning->addNode(Dynamic(image(10, 20)), std::string("k")));
  EXPECT_EQ(turning->getLibGdxData(), header +
                                          "k\n  rotate: false\n  xy: 0, 0\nsize: 10, 20\norig: 10, 20\n"
                                          "  offset: 0, 0\n  index: -1\n");
}

// Every node's size line gives the image as it was added, turned or not, and
// with any border.
TEST_F(FlxAtlasBatchTest, LibGdxSizesAreTheImagesOwnWhetherTurnedOrNot) {
  for (int32_t border : {0, 1, 3}) {
    SCOPED_TRACE(border);
    // In a 32 × 32 atlas the tall image fits only on its side below the
    // wide one.
    auto a = make<FlxAtlas>("turns", false, border, true, make<FlxPoint>(32, 32));
    std::map<std::string, std::pair<int, int>> given = {{"wide", {30, 10}}, {"tall", {8, 24}}};
    int colour = 1;
    for (const std::string key : {"wide", "tall"})
      ASSERT_TRUE(a->addNode(Dynamic(image(given[key].first, given[key].second, colour++)), key)) << key;
    ASSERT_TRUE(a->getNode("tall")->rotated);
    const std::string text = a->getLibGdxData();
    int turned = 0;
    for (const auto& [key, size] : given) {
      const Ref<FlxNode> node = a->getNode(key);
      ASSERT_TRUE(node) << key;
      turned += node->rotated;
      const std::string expected = key + "\n  rotate: " + (node->rotated ? "true" : "false") + "\n  xy: " +
                                   std::to_string(node->get_x()) + ", " + std::to_string(node->get_y()) +
                                   "\nsize: " + std::to_string(size.first) + ", " + std::to_string(size.second) +
                                   "\norig: " + std::to_string(size.first) + ", " + std::to_string(size.second) + "\n";
      EXPECT_NE(text.find(expected), std::string::npos) << key << " in\n" << text;
    }
    EXPECT_EQ(turned, 1);
  }
}

TEST_F(FlxAtlasBatchTest, LibGdxTextReadsBackToTheNodeRectangles) {
  auto a = make<FlxAtlas>("roundtrip", false, 1, false, make<FlxPoint>(16, 16));
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(a->addNode(Dynamic(image(3 + i * 2, 20 - i, i)), "img" + std::to_string(i)));
  const std::string text = a->getLibGdxData();
  Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromLibGdx(a->get_bitmapData()->clone(), text);
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->get_numFrames(), 12);
  for (const auto& [key, node] : a->nodes) {
    Ref<FlxFrame> f = frames->getByName(key);
    ASSERT_TRUE(f) << key;
    EXPECT_EQ(f->get_frame()->x, node->get_x()) << key;
    EXPECT_EQ(f->get_frame()->y, node->get_y()) << key;
    EXPECT_EQ(f->get_frame()->width, node->get_width() - 1) << key;  // the image, without the border
    EXPECT_EQ(f->get_frame()->height, node->get_height() - 1) << key;
  }
}

TEST_F(FlxAtlasBatchTest, NodeTileFramesCutTheNodesImage) {
  auto a = make<FlxAtlas>("tiles");
  ASSERT_TRUE(a->addNode(Dynamic(image(7, 7, 9)), std::string("first")));
  auto strip = image(30, 10, 1);
  Ref<FlxNode> n = a->addNode(Dynamic(strip), std::string("strip"));
  ASSERT_TRUE(n);
  Ref<FlxTileFrames> tiles = n->getTileFrames(FlxPoint::get(10, 10));
  ASSERT_TRUE(tiles);
  ASSERT_EQ(tiles->get_numFrames(), 3);
  for (int t = 0; t < 3; ++t) EXPECT_TRUE(shows(*a->get_bitmapData(), *tiles->getByIndex(t), *strip, t * 10, 0, 10, 10));
  auto loose = make<FlxNode>(FlxRect::get(0, 0, 4, 4), a.get(), true, "nowhere");
  EXPECT_EQ(loose->getTileFrames(FlxPoint::get(2, 2)), nullptr);
}

TEST_F(FlxAtlasBatchTest, TileSetsWithBordersShowTheSameTilesEveryTime) {
  auto a = make<FlxAtlas>("bordered", false, 1, false, make<FlxPoint>(16, 16));
  auto src = image(32, 16, 4);
  Ref<FlxPoint> size = FlxPoint::get(16, 16);
  Ref<FlxTileFrames> tiles = a->addNodeWithSpacesAndBorders(Dynamic(src), std::string("set"), size,
                                                            FlxPoint::get(0, 0), FlxPoint::get(2, 2));
  ASSERT_TRUE(tiles);
  EXPECT_EQ(size->get_x(), 20);  // the caller's size grew by twice the border
  EXPECT_EQ(size->get_y(), 20);
  ASSERT_EQ(tiles->get_numFrames(), 2);
  for (int t = 0; t < 2; ++t) EXPECT_TRUE(shows(*a->get_bitmapData(), *tiles->getByIndex(t), *src, t * 16, 0, 16, 16));
  // The node holds the spread copy: 2 tiles of 20 plus the atlas border.
  EXPECT_EQ(a->nodes.size(), 1u);
  EXPECT_EQ(a->nodes.begin()->second->get_width(), 41);

  Ref<FlxPoint> again = FlxPoint::get(16, 16);
  Ref<FlxTileFrames> second = a->addNodeWithSpacesAndBorders(Dynamic(src), std::string("set"), again,
                                                             FlxPoint::get(0, 0), FlxPoint::get(2, 2));
  ASSERT_TRUE(second);
  EXPECT_EQ(again->get_x(), 16);  // the node existed: the caller's size stays
  EXPECT_EQ(a->nodes.size(), 1u);
  ASSERT_EQ(second->get_numFrames(), 2);
  for (int t = 0; t < 2; ++t) EXPECT_TRUE(shows(*a->get_bitmapData(), *second->getByIndex(t), *src, t * 16, 0, 16, 16));

  // Refusals: no key for a bitmap, a tile size that cuts nothing.
  EXPECT_EQ(a->addNodeWithSpacesAndBorders(Dynamic(src), std::nullopt, FlxPoint::get(16, 16), FlxPoint::get(0, 0)),
            nullptr);
  EXPECT_EQ(a->addNodeWithSpacesAndBorders(Dynamic(src), std::string("zero"), FlxPoint::get(0, 16), FlxPoint::get(0, 0)),
            nullptr);
  EXPECT_EQ(a->nodes.size(), 1u);
}
