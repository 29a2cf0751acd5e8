// The run-time atlas: placement, growth, limits, sizes through the
// properties, the graphic and its frames, and lifetime. Pixels are read back
// from the atlas bitmap at each node's rectangle.

#include "engine/graphics/atlas/FlxAtlas.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "AtlasTestEnv.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Reflect.h"

using platform::BitmapData;

namespace {

using FlxAtlasTest = AtlasTestEnv;

// Sizes left out reach the constructor as null, and the atlas then starts at its own defaults: a
// 128 × 128 minimum and a 1024 maximum per axis. Tests that depend on an exact root size therefore
// pass a minimum of their own.
Ref<FlxAtlas> atlas(const std::string& name, bool pot = false, int border = 1, bool rotate = false,
                    Ref<FlxPoint> minSize = nullptr, Ref<FlxPoint> maxSize = nullptr) {
  return make<FlxAtlas>(name, pot, border, rotate, minSize, maxSize);
}

// The image is found at the node (turned a quarter clockwise when the node
// says so: source (x, y) at (node.x + h - 1 - y, node.y + x)).
::testing::AssertionResult imageAt(FlxAtlas& a, const FlxNode& node, const BitmapData& src) {
  // The raw pointer is only good until the atlas swaps its bitmap, which growing or clearing it
  // does, so nothing may be added while this helper runs.
  const BitmapData* atlasBitmap = a.get_bitmapData().get();
  if (!atlasBitmap) return ::testing::AssertionFailure() << "no atlas bitmap";
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      // For a turned 12 × 2 image at (12, 0), source pixel (11, 1) is looked up at x = 12 + 2 - 1
      // - 1 = 12 and y = 0 + 11 = 11. The node's own width is not used because it also counts the
      // border.
      const int ax = node.rotated ? node.get_x() + src.height() - 1 - y : node.get_x() + x;
      const int ay = node.rotated ? node.get_y() + x : node.get_y() + y;
      if (atlasBitmap->getPixel32(ax, ay) != src.getPixel32(x, y)) {
        // The first differing pixel ends the search, and its source and atlas positions go into
        // the message. A source without pixels would pass without any comparison.
        return ::testing::AssertionFailure() << node.key << ": source (" << x << ", " << y << ") not at (" << ax
                                             << ", " << ay << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

bool overlap(const FlxNode& a, const FlxNode& b) {
  // Both axes are compared as half-open ranges, so nodes that merely share an edge do not overlap:
  // a node ending at x = 128 and one starting at 128 fail the strict comparison. Node sizes
  // include the border, so one image's border may not lie under another image either.
  return a.get_x() < b.get_x() + b.get_width() && b.get_x() < a.get_x() + a.get_width() &&
         a.get_y() < b.get_y() + b.get_height() && b.get_y() < a.get_y() + a.get_height();
}

}  // namespace

TEST_F(FlxAtlasTest, ANewAtlasIsEmptyUntilItsFirstImage) {
  auto a = atlas("fresh");
  EXPECT_EQ(a->get_width(), 128);
  EXPECT_EQ(a->get_height(), 128);
  EXPECT_EQ(a->get_bitmapData(), nullptr);
  EXPECT_TRUE(a->nodes.empty());
  EXPECT_EQ(a->get_graphic(), nullptr);  // nothing to show yet
  EXPECT_EQ(a->getAtlasFrames(), nullptr);
  // Construction alone must not put a graphic into the global cache; that happens once there is an
  // image to show.
  EXPECT_FALSE(FlxG::bitmap->checkCache(std::string("fresh")));

  auto src = image(10, 20);
  Ref<FlxNode> n = a->addNode(Dynamic(src), std::string("k"));
  ASSERT_TRUE(n);
  EXPECT_EQ(n->get_x(), 0);
  EXPECT_EQ(n->get_y(), 0);
  EXPECT_EQ(n->get_width(), 11);  // border 1 to the right and below
  EXPECT_EQ(n->get_height(), 21);
  EXPECT_TRUE(imageAt(*a, *n, *src));
  // Columns 0 to 9 hold the image, so x = 10 is the first column that belongs only to the border.
  EXPECT_EQ(a->get_bitmapData()->getPixel32(10, 0), 0u);  // the border stays empty
  Ref<FlxGraphic> g = a->get_graphic();
  ASSERT_TRUE(g);
  // The graphic is cached under the atlas name and wraps the very bitmap the atlas paints into,
  // not a copy of it.
  EXPECT_EQ(FlxG::bitmap->get(std::string("fresh")), g);
  EXPECT_EQ(g->get_bitmap(), a->get_bitmapData());
}

// The root takes the larger of the minimum and the image plus border on each axis, and is then
// rounded up if powers of two are asked for. In the last case 99 × 59 becomes 100 × 60 with the
// border, then 128 × 64.
TEST_F(FlxAtlasTest, TheFirstImageSizesTheRoot) {
  struct Case {
    bool pot;
    Ref<FlxPoint> minSize;
    int w, h;
    int rootW, rootH;
  } cases[] = {
      {true, make<FlxPoint>(100, 100), 100, 60, 128, 128},
      {false, make<FlxPoint>(100, 100), 100, 60, 101, 100},  // max(100, 101) × max(100, 61)
      {false, make<FlxPoint>(1, 1), 99, 59, 100, 60},
      {true, make<FlxPoint>(1, 1), 99, 59, 128, 64},
  };
  for (const Case& c : cases) {
    auto a = atlas("first", c.pot, 1, false, c.minSize);
    Ref<FlxNode> n = a->addNode(Dynamic(image(c.w, c.h)), std::string("k"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->get_x(), 0);
    EXPECT_EQ(n->get_y(), 0);
    EXPECT_EQ(a->get_width(), c.rootW) << c.pot << " " << c.w;
    EXPECT_EQ(a->get_height(), c.rootH) << c.pot << " " << c.w;
    // The bitmap is created at the size of the whole root, not at the size of the image.
    EXPECT_EQ(a->get_bitmapData()->width(), c.rootW);
    // All cases use the same atlas name, so each atlas gives up its cache entry before the next
    // one is built.
    a->destroy();
  }
}

// With no maximum given, the default of 1024 is compared with the requested minimum of 2048.
// Neither is accepted, so minimum and maximum both stay at 128 and this atlas does not get the
// usual 1024 either.
TEST_F(FlxAtlasTest, MinimaAboveTheDefaultMaximaAreRefusedAtConstruction) {
  auto a = atlas("big", false, 1, false, make<FlxPoint>(2048, 2048));
  EXPECT_EQ(a->get_minWidth(), 128);
  EXPECT_EQ(a->get_minHeight(), 128);
  EXPECT_EQ(a->get_maxWidth(), 128);  // the maximum is not above the given minimum
  EXPECT_EQ(a->get_maxHeight(), 128);
}

TEST_F(FlxAtlasTest, ImagesThatCannotBePlacedAreRefused) {
  auto a = atlas("refuse");
  EXPECT_EQ(a->addNode(Dynamic(image(2000, 10)), std::string("wide")), nullptr);  // beyond 1024
  // A refusal must leave the tree undivided. A split made before the failure was noticed would
  // leave a slot that no key owns.
  EXPECT_EQ(a->root->left, nullptr);
  EXPECT_EQ(a->get_bitmapData(), nullptr);
  EXPECT_EQ(a->addNode(Dynamic(image(10, 10))), nullptr);  // a bitmap without a key
  EXPECT_EQ(a->addNode(Dynamic(image(0, 0)), std::string("empty")), nullptr);
  EXPECT_EQ(a->addNode(Dynamic(image(0, 5)), std::string("thin")), nullptr);
  auto gone = image(4, 4);
  // A disposed bitmap is still a valid object, so the atlas has to look at its state and not just
  // at the reference.
  gone->dispose();
  EXPECT_EQ(a->addNode(Dynamic(gone), std::string("gone")), nullptr);
  // A number is neither a bitmap nor an asset id; it is refused even though a key is given.
  EXPECT_EQ(a->addNode(Dynamic(3.5), std::string("number")), nullptr);
  EXPECT_TRUE(a->nodes.empty());
  EXPECT_EQ(a->get_width(), 128);
}

// A string passed without a key is used as the key as well as the asset to load, whereas a bitmap
// without a key is refused.
TEST_F(FlxAtlasTest, AnAssetIdIsItsOwnKey) {
  auto a = atlas("assets", false, 1, false, make<FlxPoint>(1, 1), make<FlxPoint>(1024, 1024));
  Ref<FlxNode> n = a->addNode(Dynamic(std::string("engine/images/logo/default.png")));
  ASSERT_TRUE(n);
  EXPECT_EQ(n->key, "engine/images/logo/default.png");
  EXPECT_EQ(a->getNode("engine/images/logo/default.png"), n);
  EXPECT_TRUE(a->hasNodeWithName("engine/images/logo/default.png"));
  // The border alone makes the node 1 wide, so only a larger width shows that the asset really
  // brought pixels.
  EXPECT_GT(n->get_width(), 1);
}

TEST_F(FlxAtlasTest, OneSlotPerKeyWhicheverWayItIsAdded) {
  auto a = atlas("twice");
  auto first = image(8, 8, 1);
  Ref<FlxNode> n = a->addNode(Dynamic(first), std::string("k"));
  ASSERT_TRUE(n);
  // A key that is already known wins over the new image: the caller gets the existing node back,
  // with its old size and pixels.
  EXPECT_EQ(a->addNode(Dynamic(image(20, 20, 2)), std::string("k")), n);  // the first slot, nothing painted
  EXPECT_TRUE(imageAt(*a, *n, *first));
  // The first slot covers 9 × 9, while a 20 × 20 image painted at the corner would have reached
  // (10, 10). An empty pixel there shows that the second image was not drawn.
  EXPECT_EQ(a->get_bitmapData()->getPixel32(10, 10), 0u);
  // The packing steps called directly refuse a key that has its slot already.
  auto other = image(4, 4, 3);
  // addNode looks the key up first, so these calls bypass that lookup and show that each packing
  // step guards the key itself. Otherwise a second slot could replace the first in the node map.
  EXPECT_EQ(a->tryInsert(other.get(), "k"), nullptr);
  EXPECT_EQ(a->expand(other.get(), "k"), nullptr);
  EXPECT_EQ(a->divideNode(a->findNodeToInsert(5, 5), 5, 5, false, other.get(), std::string("k")), nullptr);
  EXPECT_EQ(a->nodes.size(), 1u);
  EXPECT_EQ(a->getNode("k"), n);
  EXPECT_TRUE(imageAt(*a, *n, *first));
}

TEST_F(FlxAtlasTest, AFullRootGrowsToTheRightOnATie) {
  auto a = atlas("grow");
  // With its border the image measures 128 × 128, the size of the default root, so no free leaf
  // remains and the next image forces growth.
  Ref<FlxNode> big = a->addNode(Dynamic(image(127, 127)), std::string("big"));
  ASSERT_TRUE(big);
  EXPECT_EQ(a->root->right, nullptr);  // 128 × 128 filled exactly
  auto small = image(10, 10, 5);
  Ref<FlxNode> n = a->addNode(Dynamic(small), std::string("small"));
  ASSERT_TRUE(n);
  // Right (139, 128) and bottom (128, 139) have the same area: to the right.
  EXPECT_EQ(a->get_width(), 139);
  EXPECT_EQ(a->get_height(), 128);
  // The new node starts where the old root ended, in the column of 11 (10 plus border) that was
  // added.
  EXPECT_EQ(n->get_x(), 128);
  EXPECT_EQ(n->get_y(), 0);
  EXPECT_EQ(a->get_bitmapData()->width(), 139);
  // The comparison image is generated anew, so this relies on image() giving the same pixels for
  // the same arguments.
  EXPECT_TRUE(imageAt(*a, *big, *image(127, 127)));  // the old pixels moved into the grown bitmap
  EXPECT_TRUE(imageAt(*a, *n, *small));
}

// Turning is tried before growing: the maximum would allow a larger atlas, yet the 12 × 2 bar goes
// into the 2 × 12 leaf on its side. The border is 0 so that the bar fills that leaf exactly.
TEST_F(FlxAtlasTest, AnImageIsTurnedIntoTheOnlyLeafThatHoldsItTurned) {
  auto a = atlas("turn", false, 0, true, make<FlxPoint>(14, 12));
  ASSERT_TRUE(a->addNode(Dynamic(image(12, 12, 1)), std::string("square")));
  // The free leaf left is (12, 0, 2, 12).
  auto bar = image(12, 2, 2);
  Ref<FlxNode> n = a->addNode(Dynamic(bar), std::string("bar"));
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->rotated);
  EXPECT_EQ(n->get_x(), 12);
  EXPECT_EQ(n->get_width(), 2);
  EXPECT_EQ(n->get_height(), 12);
  // Source (0, 0) lands at x = 12 + 2 - 1 - 0 = 13, the top right of the slot, which is what a
  // clockwise quarter turn gives. The next check takes the opposite corner, so a turn the other
  // way would fail.
  EXPECT_EQ(a->get_bitmapData()->getPixel32(13, 0), bar->getPixel32(0, 0));  // (leaf.x + 1, leaf.y)
  EXPECT_EQ(a->get_bitmapData()->getPixel32(12, 11), bar->getPixel32(11, 1));
  EXPECT_TRUE(imageAt(*a, *n, *bar));

  Ref<FlxFramesCollection> frames = a->getAtlasFrames();
  ASSERT_TRUE(frames);
  Ref<FlxFrame> f = frames->getByName("bar");
  ASSERT_TRUE(f);
  // The frame carries the angle that tells drawing code the picture is stored on its side.
  EXPECT_EQ(f->angle, FlxFrameAngle::ANGLE_NEG_90);
  EXPECT_EQ(f->get_frame()->x, 12);
  EXPECT_EQ(f->get_frame()->y, 0);
  // The frame rectangle describes the region as stored, 2 wide and 12 high, while sourceSize keeps
  // the image's own 12 × 2. Code that lays out the sprite needs the second and code that samples
  // the bitmap needs the first.
  EXPECT_EQ(f->get_frame()->width, 2);
  EXPECT_EQ(f->get_frame()->height, 12);
  EXPECT_EQ(f->sourceSize->get_x(), 12);
  EXPECT_EQ(f->sourceSize->get_y(), 2);
}

TEST_F(FlxAtlasTest, WithoutAMaximumEveryLaterImageGrowsTheAtlas) {
  // A maximum of 0 stands for no limit. The minimum is 0 as well, so the first image alone decides
  // the starting size.
  auto a = atlas("unbounded", false, 1, false, make<FlxPoint>(0, 0), make<FlxPoint>(0, 0));
  EXPECT_EQ(a->get_maxWidth(), 0);
  int64_t area = 0;
  // The images shrink from 10 × 10 to 6 × 6, yet each has to raise the area. The comparison is
  // strict and starts from 0, so the first image is covered too.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(a->addNode(Dynamic(image(10 - i, 10 - i, i)), "n" + std::to_string(i)));
    const int64_t now = int64_t(a->get_width()) * a->get_height();
    EXPECT_GT(now, area) << i;
    area = now;
  }
}

// Checks the packing by its invariants instead of fixed positions, so the placement strategy may
// change as long as these hold: node size is image plus border, nodes stay inside the root, none
// overlap, and the pixels read back unchanged.
TEST_F(FlxAtlasTest, PackedImagesKeepTheirPixelsAndNeverOverlap) {
  struct Case {
    bool pot, rotate;
    int border;
  } cases[] = {{false, false, 1}, {true, false, 1}, {false, true, 0}, {true, true, 2}, {false, false, 0}};
  for (const Case& c : cases) {
    auto a = atlas("packed", c.pot, c.border, c.rotate, make<FlxPoint>(16, 16), make<FlxPoint>(512, 512));
    // The generator is seeded afresh for each case, so the five settings draw from the same number
    // sequence, with image sides from 1 to 40.
    std::mt19937 rng(7);
    std::vector<Ref<BitmapData>> sources;
    int rotated = 0;
    for (int i = 0; i < 60; ++i) {
      sources.push_back(image(1 + int(rng() % 40), 1 + int(rng() % 40), i));
      ASSERT_TRUE(a->addNode(Dynamic(sources.back()), "img" + std::to_string(i))) << i;
    }
    ASSERT_EQ(a->nodes.size(), sources.size());
    // Growth has to enlarge the tree and the bitmap together; if they drifted apart, later nodes
    // could lie outside the pixels.
    EXPECT_EQ(a->get_bitmapData()->width(), a->get_width());
    EXPECT_EQ(a->get_bitmapData()->height(), a->get_height());
    if (c.pot) {
      // A power of two has a single bit set, so clearing the lowest set bit leaves 0: 128 & 127 is
      // 0, while 96 & 95 is 64.
      EXPECT_EQ(a->get_width() & (a->get_width() - 1), 0);
      EXPECT_EQ(a->get_height() & (a->get_height() - 1), 0);
    }
    std::vector<Ref<FlxNode>> all;
    for (size_t i = 0; i < sources.size(); ++i) {
      Ref<FlxNode> n = a->getNode("img" + std::to_string(i));
      ASSERT_TRUE(n);
      // The border is added before the sides are swapped, so a turned 10 × 20 image with border 2
      // needs a node of 22 × 12.
      const int w = sources[i]->width() + c.border, h = sources[i]->height() + c.border;
      EXPECT_EQ(n->get_width(), n->rotated ? h : w);
      EXPECT_EQ(n->get_height(), n->rotated ? w : h);
      EXPECT_LE(n->get_x() + n->get_width(), a->get_width());
      EXPECT_LE(n->get_y() + n->get_height(), a->get_height());
      // Pixels are read only after all 60 images are in, so those placed early must also have
      // survived each later growth.
      ASSERT_TRUE(imageAt(*a, *n, *sources[i]));
      rotated += n->rotated;
      all.push_back(n);
    }
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) ASSERT_FALSE(overlap(*all[i], *all[j])) << all[i]->key << all[j]->key;
    // With turning allowed, the number of turned images is left open, since it depends on how the
    // sizes happen to fit. Without it, none may be turned.
    if (!c.rotate) {
      EXPECT_EQ(rotated, 0);
    }

    // One frame per image, at the image's pixels (border excluded).
    Ref<FlxFramesCollection> frames = a->getAtlasFrames();
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->get_numFrames(), int(sources.size()));
    for (const Ref<FlxNode>& n : all) {
      Ref<FlxFrame> f = frames->getByName(n->key);
      ASSERT_TRUE(f);
      EXPECT_EQ(f->get_frame()->x, n->get_x());
      // The border is taken off the frame so that a sprite does not show the empty strip beside
      // its image.
      EXPECT_EQ(f->get_frame()->width, n->get_width() - c.border);
    }
    a->destroy();
  }
}

TEST_F(FlxAtlasTest, AFullAtlasRefusesWithoutLosingItsImages) {
  auto a = atlas("full", false, 1, false, make<FlxPoint>(16, 16), make<FlxPoint>(64, 64));
  std::vector<std::pair<Ref<BitmapData>, Ref<FlxNode>>> placed;
  int refused = 0;
  for (int i = 0; i < 50; ++i) {
    // Each image needs a 12 × 8 slot with its border, and 50 of them are more than the 64 × 64
    // maximum can hold.
    auto src = image(11, 7, i);
    Ref<FlxNode> n = a->addNode(Dynamic(src), "n" + std::to_string(i));
    if (n) {
      placed.push_back({src, n});
    } else {
      // Adding goes on after a refusal, so the size checks below also cover attempts made while
      // the atlas is full.
      ++refused;
    }
    EXPECT_LE(a->get_width(), 64);
    EXPECT_LE(a->get_height(), 64);
  }
  // 12 × 8 slots: at most 5 × 8 fit in 64 × 64.
  EXPECT_GE(refused, 10);
  EXPECT_LE(placed.size(), 40u);
  // A refused image must not leave its key behind in the node map.
  EXPECT_EQ(a->nodes.size(), placed.size());
  // Checked at the end and not on placement, because growth copies the pixels and a refused image
  // could have damaged an earlier one.
  for (auto& [src, n] : placed) EXPECT_TRUE(imageAt(*a, *n, *src));
}

TEST_F(FlxAtlasTest, SizesBeyondTheTextureLimitAreRefusedBeforeAllocating) {
  auto a = atlas("huge", false, 1, false, make<FlxPoint>(0, 0), make<FlxPoint>(0, 0));
  const int side = FlxG::bitmap->get_maxTextureSize();
  // The image itself fits a bitmap; with its border it would not.
  EXPECT_EQ(a->addNode(Dynamic(BitmapData::create(side, 1)), std::string("edge")), nullptr);
  EXPECT_EQ(a->get_bitmapData(), nullptr);
  // The node is side - 99 wide. Putting the next one, 201 wide, beside it would need side + 102,
  // so it has to go below, at y = 2 + 1 = 3.
  ASSERT_TRUE(a->addNode(Dynamic(image(side - 100, 2)), std::string("long")));
  // To the right would pass the limit; downwards fits.
  Ref<FlxNode> n = a->addNode(Dynamic(image(200, 2, 1)), std::string("next"));
  ASSERT_TRUE(n);
  EXPECT_EQ(n->get_x(), 0);
  EXPECT_EQ(n->get_y(), 3);
  EXPECT_LE(a->get_width(), side);
  // Growth asked for directly is refused too.
  a->expandRoot(1e9, 10, true);
  // Lifts the atlas's own maximum out of the way, so that only the texture limit can stop the next
  // request.
  a->set_maxWidth(1 << 30);
  // The setter hands back the value asked for even when it is not applied, so callers must read
  // get_width() to learn the real size.
  EXPECT_EQ(a->set_width(int64_t(1) << 30), int64_t(1) << 30);
  EXPECT_LE(a->get_width(), side);
  // Neither NaN nor infinity is a usable size. NaN compares false with everything, so a plain
  // "greater than the limit" test would let it through.
  a->expandRoot(NAN, INFINITY, false);
  EXPECT_LE(a->get_height(), side);
}

TEST_F(FlxAtlasTest, PowerOfTwoOnAFilledAtlasKeepsTheOldTreeInside) {
  auto a = atlas("pot", false, 1, false, make<FlxPoint>(1, 1));
  Ref<FlxNode> n = a->addNode(Dynamic(image(99, 59)), std::string("k"));
  ASSERT_TRUE(n);
  // Held so that the test can show the old tree is wrapped as it is and not rebuilt; existing
  // nodes keep their places.
  Ref<FlxNode> oldRoot = a->root;
  EXPECT_TRUE(a->set_powerOfTwo(true));
  EXPECT_EQ(a->get_width(), 128);
  EXPECT_EQ(a->get_height(), 64);
  // Growing from 100 × 60 to 128 × 64 adds two levels. The root splits into a left part 100 wide
  // and a free column of 28, and that left part splits into the old root and a free strip of 64 -
  // 60 = 4 rows.
  ASSERT_TRUE(a->root->left);
  EXPECT_EQ(a->root->left->left, oldRoot);
  ASSERT_TRUE(a->root->right);
  EXPECT_EQ(a->root->right->rect->x, 100);
  EXPECT_EQ(a->root->right->rect->width, 28);
  EXPECT_EQ(a->root->right->rect->height, 64);
  ASSERT_TRUE(a->root->left->right);
  EXPECT_EQ(a->root->left->right->rect->y, 60);
  EXPECT_EQ(a->root->left->right->rect->height, 4);

  auto capped = atlas("pot2", false, 1, false, make<FlxPoint>(1, 1), make<FlxPoint>(1024, 60));
  ASSERT_TRUE(capped->addNode(Dynamic(image(99, 59)), std::string("k")));
  // The height of 60 would have to become 64, above its maximum of 60. The whole change is
  // refused, though the width alone could have grown to 128.
  EXPECT_FALSE(capped->set_powerOfTwo(true));
  EXPECT_FALSE(capped->get_powerOfTwo());
  EXPECT_EQ(capped->get_height(), 60);
}

TEST_F(FlxAtlasTest, SizeSettersGrowTheTreeWithinTheMaxima) {
  auto a = atlas("sizes", true);
  EXPECT_EQ(a->set_width(200), 256);
  EXPECT_EQ(a->get_width(), 256);
  auto capped = atlas("sizes2", true, 1, false, nullptr, make<FlxPoint>(200, 1024));
  // 200 rounds up to 256, which is above the maximum of 200. The setter still returns the rounded
  // request, and only get_width() shows that nothing changed.
  EXPECT_EQ(capped->set_width(200), 256);
  EXPECT_EQ(capped->get_width(), 128);

  // Widened after an image: no right part, so the next image grows the atlas.
  auto wide = atlas("wide", false, 1, false, make<FlxPoint>(16, 16));
  ASSERT_TRUE(wide->addNode(Dynamic(image(15, 15)), std::string("a")));
  wide->set_width(64);
  EXPECT_EQ(wide->root->right, nullptr);
  Ref<FlxNode> b = wide->addNode(Dynamic(image(15, 15, 1)), std::string("b"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->get_x(), 64);
  // Made taller instead: the new row is searched first.
  auto tall = atlas("tall", false, 1, false, make<FlxPoint>(16, 16));
  ASSERT_TRUE(tall->addNode(Dynamic(image(15, 15)), std::string("a")));
  tall->set_height(64);
  // Growing downwards leaves the added 16 × 48 area as a free leaf, so the next image fits at y =
  // 16 without further growth.
  ASSERT_TRUE(tall->root->right);
  Ref<FlxNode> c = tall->addNode(Dynamic(image(15, 15, 1)), std::string("b"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->get_y(), 16);
  EXPECT_EQ(tall->get_height(), 64);

  // Maxima below the current size or the minimum are ignored.
  EXPECT_EQ(tall->set_maxHeight(32), 1024);
  EXPECT_EQ(tall->set_maxWidth(8), 1024);
  // The same holds for a minimum above the maximum: 2000 exceeds 1024, so the old value of 16 is
  // kept and returned.
  EXPECT_EQ(tall->set_minWidth(2000), 16);
}

TEST_F(FlxAtlasTest, FramesFollowTheBitmapWhenItGrows) {
  auto a = atlas("uv", false, 1, false, make<FlxPoint>(16, 16));
  ASSERT_TRUE(a->addNode(Dynamic(image(15, 15)), std::string("a")));
  Ref<FlxFramesCollection> frames = a->getAtlasFrames();
  ASSERT_TRUE(frames);
  // The frame is fetched once and kept, so the later check shows that growth updates existing
  // frames in place. Sprites holding a frame need not ask for it again.
  Ref<FlxFrame> f = frames->getByName("a");
  ASSERT_TRUE(f);
  EXPECT_DOUBLE_EQ(f->uv->width, 15.0 / 16.0);  // the right edge over the width
  ASSERT_TRUE(a->addNode(Dynamic(image(15, 15, 1)), std::string("b")));
  ASSERT_EQ(a->get_bitmapData()->width(), 32);
  // The frame's pixels have not moved, but the bitmap is now twice as wide, so the same edge at 15
  // falls at half the former fraction.
  EXPECT_DOUBLE_EQ(f->uv->width, 15.0 / 32.0);
  EXPECT_EQ(a->get_graphic()->width, 32);
  // Painted after the collection exists: registered at once.
  Ref<FlxFrame> b = frames->getByName("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->get_frame()->x, 16);
}

TEST_F(FlxAtlasTest, LostPixelsEmptyTheAtlasInsteadOfHandingOutBlankSlots) {
  auto a = atlas("lost");
  a->set_persist(true);
  ASSERT_TRUE(a->addNode(Dynamic(image(10, 10)), std::string("a")));
  Ref<FlxGraphic> g = a->get_graphic();
  ASSERT_TRUE(g);
  // The atlas passes its persist flag on to the graphic it creates.
  EXPECT_TRUE(g->persist);
  FlxG::bitmap->reset();  // a game reset destroys even persistent graphics
  EXPECT_TRUE(g->isDestroyed);
  auto next = image(6, 6, 3);
  // This add notices that the bitmap went with the graphic and starts from an empty tree. Keeping
  // the old nodes would hand out slots whose pixels no longer exist.
  Ref<FlxNode> n = a->addNode(Dynamic(next), std::string("b"));
  ASSERT_TRUE(n);
  EXPECT_EQ(a->getNode("a"), nullptr);  // its pixels are gone
  EXPECT_EQ(n->get_x(), 0);
  EXPECT_TRUE(imageAt(*a, *n, *next));
  // The destroyed graphic is not handed out again; a new one is made around the new bitmap.
  Ref<FlxGraphic> again = a->get_graphic();
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->isDestroyed);
  EXPECT_EQ(again->get_bitmap(), a->get_bitmapData());
}

TEST_F(FlxAtlasTest, ClearEmptiesAndKeepsOtherGraphicsOfTheSameName) {
  auto a = atlas("same");
  ASSERT_TRUE(a->addNode(Dynamic(image(10, 10)), std::string("a")));
  Ref<FlxGraphic> g = a->get_graphic();
  a->clear();
  EXPECT_TRUE(g->isDestroyed);
  EXPECT_FALSE(FlxG::bitmap->checkCache(std::string("same")));
  EXPECT_TRUE(a->nodes.empty());
  EXPECT_EQ(a->get_bitmapData(), nullptr);
  // Clearing also drops the size back to the minimum, not only the nodes.
  EXPECT_EQ(a->get_width(), 128);
  ASSERT_TRUE(a->addNode(Dynamic(image(10, 10)), std::string("a")));  // still usable

  auto first = atlas("shared");
  auto second = atlas("shared");
  ASSERT_TRUE(first->addNode(Dynamic(image(4, 4)), std::string("x")));
  // Asking for the graphic is what fills the cache entry "shared", so from here on the entry
  // belongs to the first atlas.
  Ref<FlxGraphic> firstGraphic = first->get_graphic();
  second->clear();  // nothing of its own in the cache
  EXPECT_FALSE(firstGraphic->isDestroyed);
  // Atlases may share a name, so clearing or destroying one must compare the graphic itself.
  // Removing by name alone would take away the pixels the other atlas still shows.
  second->destroy();
  EXPECT_FALSE(firstGraphic->isDestroyed);
}

TEST_F(FlxAtlasTest, ADestroyedAtlasAnswersWithNone) {
  auto a = atlas("gone");
  ASSERT_TRUE(a->addNode(Dynamic(image(10, 10)), std::string("a")));
  // The test's own reference keeps the node object alive past the atlas, which makes it possible
  // to see that destroy() has emptied the node too.
  Ref<FlxNode> n = a->getNode("a");
  a->destroy();
  EXPECT_EQ(a->root, nullptr);
  EXPECT_EQ(a->addNode(Dynamic(image(4, 4)), std::string("b")), nullptr);
  EXPECT_EQ(a->getAtlasFrames(), nullptr);
  EXPECT_EQ(a->get_width(), 0);
  EXPECT_EQ(n->rect, nullptr);
  EXPECT_EQ(n->getImageFrame(), nullptr);
  // Repeated teardown has to be harmless, since an owner and the state change may both destroy the
  // same atlas.
  a->clear();
  a->destroy();
  EXPECT_FALSE(FlxG::bitmap->checkCache(std::string("gone")));
}

TEST_F(FlxAtlasTest, StateCreationDestroysAtlasesThatDoNotPersistOrAreUnused) {
  auto plain = atlas("plain");
  auto kept = atlas("kept");
  kept->set_persist(true);
  auto used = atlas("used");
  used->set_persist(true);
  ASSERT_TRUE(used->addNode(Dynamic(image(4, 4)), std::string("u")));
  // The use count stands in for a sprite that shows the graphic. A persistent atlas with a graphic
  // survives only while this is above 0.
  used->get_graphic()->set_useCount(1);
  // Atlases listen to this signal, so dispatching it by hand runs the same cleanup as a state
  // change, without building a state.
  FlxG::signals->preStateCreate->dispatch(nullptr);
  EXPECT_TRUE(plain->isDestroyed());
  EXPECT_FALSE(kept->isDestroyed());  // no graphic yet
  EXPECT_FALSE(used->isDestroyed());
  used->get_graphic()->set_useCount(0);
  FlxG::signals->preStateCreate->dispatch(nullptr);
  EXPECT_TRUE(used->isDestroyed());
  // An atlas let go without destroy leaves no listener that reaches it.
  { auto temporary = atlas("temporary"); }
  // There is nothing to compare here: the test passes if the dispatch does not reach the atlas
  // that has already been released.
  FlxG::signals->preStateCreate->dispatch(nullptr);
}

TEST_F(FlxAtlasTest, NodeImageFrameShowsTheNodesPixels) {
  auto a = atlas("frames");
  ASSERT_TRUE(a->addNode(Dynamic(image(10, 6)), std::string("a")));
  Ref<FlxNode> b = a->addNode(Dynamic(image(5, 7, 1)), std::string("b"));
  ASSERT_TRUE(b);
  Ref<FlxImageFrame> frame = b->getImageFrame();
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->get_numFrames(), 1);
  Ref<FlxFrame> f = frame->getByIndex(0);
  EXPECT_EQ(f->get_frame()->x, b->get_x());
  EXPECT_EQ(f->get_frame()->y, b->get_y());
  // The node is 6 × 8 with its border; the frame shows only the 5 × 7 image.
  EXPECT_EQ(f->get_frame()->width, 5);
  EXPECT_EQ(f->get_frame()->height, 7);
  // The frame points at the shared atlas graphic, so sprites using different nodes draw from one
  // texture.
  EXPECT_EQ(f->parent, a->get_graphic());

  // The node names this atlas as its owner, but its key was never added there, so there is no
  // image to make a frame of.
  auto loose = make<FlxNode>(FlxRect::get(0, 0, 4, 4), a.get(), true, "nowhere");
  EXPECT_EQ(loose->getImageFrame(), nullptr);
}

TEST_F(FlxAtlasTest, ByNameTheAtlasIsMadeAndFilled) {
  const Class* cls = Class::byName("engine.graphics.atlas.FlxAtlas");
  ASSERT_NE(cls, nullptr);
  // Only the name and the power-of-two flag are given; the remaining constructor parameters must
  // fall back to their defaults.
  std::vector<Dynamic> args{Dynamic(std::string("scripted")), Dynamic(true)};
  Ref<Object> made = cls->create(args);
  // A borrowed pointer: `made` owns the atlas and has to outlive it.
  auto* a = dynamic_cast<FlxAtlas*>(made.get());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->get_powerOfTwo());
  Dynamic self(made);
  std::vector<Dynamic> add{Dynamic(image(3, 3)), Dynamic(std::string("k"))};
  Dynamic node = Reflect::callMethod(self, "addNode", add);
  ASSERT_TRUE(node.isObject());
  // Reading the field by name gives the same node size as the getter, 3 plus the border of 1.
  EXPECT_EQ(Reflect::field(node, "width").asInt(), 4);
  EXPECT_EQ(Reflect::field(self, "width").asInt(), 128);
  Reflect::setField(self, "maxWidth", Dynamic(64));  // below the size: ignored by the setter
  EXPECT_EQ(a->get_maxWidth(), 1024);
}
