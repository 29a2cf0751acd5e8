/*
 * Exercises FlxGraphic's factories together with the bitmap cache that keys, shares and destroys
 * what they make. The fixture installs an asset loader backed by a map, so a test can count reads,
 * replace an asset or make it vanish while the engine keeps asking by id. A typical test makes a
 * graphic, asks for it again by id, bitmap, frame or class, and compares references to see whether
 * the cached object came back. Other tests drive use counts, persistence and cache clearing, then
 * look at what a destroyed graphic still answers.
 */
#include "engine/graphics/FlxGraphic.h"

#include <map>

#include "GraphicsTestEnv.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/system/GraphicLogo.h"
#include "runtime/Reflect.h"

namespace {

// Image assets served from a map, counting every read.
class FlxGraphicTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    FlxGraphic::assetLoader = [this](const std::string& id) -> Ref<platform::BitmapData> {
      auto it = assets.find(id);
      // An unknown id returns before the counter moves, so `loads` counts successful reads only.
      if (it == assets.end()) return nullptr;
      ++loads;
      // Hand out a clone, so that a graphic never shares its bitmap with the map and two reads of
      // one id give two separate bitmaps.
      return it->second->clone();
    };
  }
  void TearDown() override {
    // The loader is static and its lambda captures this fixture, so it has to be cleared before
    // the fixture goes away.
    FlxGraphic::assetLoader = nullptr;
    GraphicsTest::TearDown();
  }
  std::map<std::string, Ref<platform::BitmapData>> assets{{"images/hero.png", markedBitmap(64, 48)}};
  int loads = 0;
  const std::string hero = "images/hero.png";
};

}  // namespace

TEST_F(FlxGraphicTest, RectanglesAreCachedBySizeAndColour) {
  auto g = FlxGraphic::fromRectangle(16, 16, 0xFFFFFFFFu);
  ASSERT_TRUE(g);
  // The key is the size followed by the colour printed as a signed 32-bit number: 0xFFFFFFFF gives
  // -1, and 0xFFFF0000 below gives -65536.
  EXPECT_EQ(g->key, "16x16:-1");
  EXPECT_EQ(FlxGraphic::fromRectangle(16, 16, 0xFFFFFFFFu), g);
  EXPECT_EQ(FlxGraphic::fromRectangle(2, 2, 0xFFFF0000u)->key, "2x2:-65536");
  // Fix the counter so that the next unique key is predictable: 12 moves on to 13, which is
  // appended straight to "16x16:-1" and gives "16x16:-113".
  cache->_lastUniqueKeyIndex = 12;
  auto u = FlxGraphic::fromRectangle(16, 16, 0xFFFFFFFFu, true);
  EXPECT_NE(u, g);
  EXPECT_EQ(u->key, "16x16:-113");
  // Asking for a unique rectangle changes the key only; the graphic's own `unique` flag stays off,
  // unlike that of the copy made by fromGraphic in a later test.
  EXPECT_FALSE(u->unique);
  EXPECT_EQ(cache->get(u->key), u);
}

TEST_F(FlxGraphicTest, AssetsAreReadOnceAndFoundByTheirId) {
  auto first = FlxGraphic::fromAssetKey(hero, true);  // a free key is used as it is
  ASSERT_TRUE(first);
  EXPECT_EQ(first->key, hero);
  EXPECT_EQ(first->assetsKey, hero);
  EXPECT_EQ(FlxGraphic::fromAssetKey(hero), first);
  // The cache's own add takes an asset id too and finds the same entry, so the count stays at one
  // read.
  EXPECT_EQ(cache->add(hero), first);
  EXPECT_EQ(loads, 1);
  // Missing: none, and the cache does not change.
  EXPECT_EQ(FlxGraphic::fromAssetKey("images/none.png"), nullptr);
  EXPECT_FALSE(cache->checkCache(std::string("images/none.png")));
  // Not cached: a new graphic each time, with no key and no asset id.
  const std::string userKey = "mine";
  auto a = FlxGraphic::fromAssetKey(hero, false, &userKey, false);
  auto b = FlxGraphic::fromAssetKey(hero, false, nullptr, false);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_FALSE(a->hasKey);
  EXPECT_TRUE(a->assetsKey.empty());
  EXPECT_FALSE(cache->checkCache(userKey));
  // One read for the cached graphic and one for each of the two uncached ones; the missing id
  // added nothing.
  EXPECT_EQ(loads, 3);
}

TEST_F(FlxGraphicTest, BitmapsAreFoundByIdentityAndCopiedWhenUnique) {
  auto asset = FlxGraphic::fromAssetKey(hero);
  auto same = FlxGraphic::fromBitmapData(asset->get_bitmap());
  // No key is passed here: the cache recognises the bitmap object itself and returns the graphic
  // that already holds it.
  EXPECT_EQ(same, asset);
  auto copy = FlxGraphic::fromBitmapData(asset->get_bitmap(), true);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, asset);
  // `rfind(hero, 0)` can match only at position 0, so this asks whether the copy's key starts with
  // the asset id; the check below shows that something was added to it.
  EXPECT_EQ(copy->key.rfind(hero, 0), 0u);
  EXPECT_NE(copy->key, hero);
  EXPECT_NE(copy->get_bitmap(), asset->get_bitmap());
  EXPECT_EQ(copy->get_bitmap()->getPixel32(5, 6), marker(5, 6));
  EXPECT_EQ(copy->assetsKey, hero);  // can still be read again from its source
  auto graphicCopy = FlxGraphic::fromGraphic(asset, true);
  EXPECT_NE(graphicCopy, asset);
  EXPECT_TRUE(graphicCopy->unique);
  EXPECT_EQ(graphicCopy->assetsKey, hero);
  EXPECT_EQ(FlxGraphic::fromGraphic(asset), asset);
}

TEST_F(FlxGraphicTest, GraphicsOfFramesAreKeyedByNameOrRectangle) {
  auto sheet = FlxGraphic::fromAssetKey(hero);
  auto atlas = make<FlxFramesCollection>(sheet, FlxFrameCollectionType::ATLAS);
  // A 16 × 12 region at (8, 4), so pixel (0, 0) of the graphic cut from it has to carry the marker
  // of (8, 4).
  auto named = atlas->addAtlasFrame(FlxRect::get(8, 4, 16, 12), FlxPoint::get(16, 12), FlxPoint::get(0, 0),
                                    std::string("idle0000"));
  auto g = FlxGraphic::fromFrame(named);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->key, "images/hero.png:idle0000");
  EXPECT_EQ(g->width, 16);
  EXPECT_EQ(g->get_bitmap()->getPixel32(0, 0), marker(8, 4));
  EXPECT_EQ(*g->get_imageFrame()->get_frame()->name, "idle0000");
  EXPECT_EQ(FlxGraphic::fromFrame(named), g);
  auto unnamed = atlas->addAtlasFrame(FlxRect::get(0, 0, 32, 48), FlxPoint::get(32, 48), FlxPoint::get(0, 0));
  EXPECT_EQ(FlxGraphic::fromFrame(unnamed)->key, "images/hero.png:(x: 0 | y: 0 | w: 32 | h: 48)");
  // Going from a collection back to a graphic makes nothing new; it gives the sheet that the
  // frames were cut from.
  EXPECT_EQ(FlxGraphic::fromFrames(atlas), sheet);
}

TEST_F(FlxGraphicTest, BitmapClassesAreKeyedByTheirName) {
  auto logo = FlxGraphic::fromClass(&GraphicLogo::staticClass());
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->key, "engine.system.GraphicLogo");
  EXPECT_EQ(logo->assetsClass, &GraphicLogo::staticClass());
  EXPECT_TRUE(logo->get_canBeDumped());
  EXPECT_EQ(FlxGraphic::fromClass(&GraphicLogo::staticClass()), logo);
  // A class that makes no bitmaps gives none.
  EXPECT_EQ(FlxGraphic::fromClass(&FlxGraphic::staticClass()), nullptr);
}

TEST_F(FlxGraphicTest, UseCountsDropGraphicsUnlessPersistent) {
  const std::string k1 = "loose", k2 = "kept";
  auto loose = cache->create(4, 4, 0, false, &k1);
  // Raise the count first, so that the drop to 0 is the last user letting go. The local reference
  // keeps the object readable after the cache has dropped it.
  loose->set_useCount(1);
  loose->set_useCount(0);
  EXPECT_TRUE(loose->isDestroyed);
  EXPECT_FALSE(cache->checkCache(k1));
  EXPECT_EQ(loose->get_useCount(), 0);
  auto kept = cache->create(4, 4, 0, false, &k2);
  // Set before the count falls to 0, because that is the moment at which the graphic would be
  // removed.
  kept->persist = true;
  kept->set_useCount(1);
  kept->set_useCount(0);
  EXPECT_FALSE(kept->isDestroyed);
  EXPECT_TRUE(cache->checkCache(k2));
  // Uncached, count 0: turning destroyOnNoUse on leaves it, a count of 0 destroys it.
  auto uncached = FlxGraphic::fromBitmapData(platform::BitmapData::create(2, 2), false, nullptr, false);
  uncached->set_destroyOnNoUse(true);
  EXPECT_FALSE(uncached->isDestroyed);
  // The count was 0 already, so it is the call with 0 that destroys the graphic, not a change from
  // a higher value.
  uncached->set_useCount(0);
  EXPECT_TRUE(uncached->isDestroyed);
}

TEST_F(FlxGraphicTest, PersistenceAcrossStateSwitchesAndResets) {
  FlxGraphic::defaultPersist = true;
  const std::string p = "persistent", u = "used", l = "loose";
  auto persistent = cache->create(2, 2, 0, false, &p);
  // The default is read when a graphic is created: the first one keeps `persist` on although the
  // default is switched off right after it.
  FlxGraphic::defaultPersist = false;
  auto used = cache->create(2, 2, 0, false, &u);
  used->set_useCount(2);
  auto loose = cache->create(2, 2, 0, false, &l);
  EXPECT_TRUE(persistent->persist);
  // Clearing spares graphics that are persistent or in use (count 2 here) and destroys the rest.
  // The reset further down spares neither kind.
  cache->clearCache();
  EXPECT_TRUE(cache->checkCache(p));
  EXPECT_TRUE(cache->checkCache(u));
  EXPECT_FALSE(cache->checkCache(l));
  EXPECT_TRUE(loose->isDestroyed);
  cache->reset();
  EXPECT_FALSE(cache->checkCache(p));
  EXPECT_TRUE(persistent->isDestroyed);
  EXPECT_TRUE(used->isDestroyed);
  // Keys go on counting after a reset.
  cache->create(1, 1, 0, false, &p);
  // The second create meets a key that is taken, and the next free variant of that key gets the
  // suffix 1.
  cache->create(1, 1, 0, false, &p);
  EXPECT_EQ(cache->getUniqueKey(&p), "persistent1");
}

TEST_F(FlxGraphicTest, DestroyedGraphicsKeepTheirCollectionsButMakeNoNewOnes) {
  auto g = FlxGraphic::fromAssetKey(hero);
  auto image = g->get_imageFrame();
  auto tiles = FlxTileFrames::fromGraphic(g, FlxPoint::get(16, 16));
  ASSERT_TRUE(image && tiles);
  // Removal destroys the graphic. The local references to it and to its collections are what let
  // the checks below still look at them.
  cache->remove(g);
  EXPECT_TRUE(g->isDestroyed);
  EXPECT_FALSE(g->get_isLoaded());
  EXPECT_FALSE(g->hasKey);
  EXPECT_EQ(g->width, 64);  // the size it had
  EXPECT_FALSE(image->isDestroyed());
  EXPECT_EQ(image->get_numFrames(), 1);
  // 64 / 16 = 4 columns times 48 / 16 = 3 rows.
  EXPECT_EQ(tiles->get_numFrames(), 12);
  EXPECT_TRUE(g->getFramesCollections(FlxFrameCollectionType::TILES).empty());
  auto late = make<FlxImageFrame>(g);
  EXPECT_TRUE(g->getFramesCollections(FlxFrameCollectionType::IMAGE).empty());  // not registered
  // The same asset asked for again is read again, as a new graphic.
  auto again = FlxGraphic::fromAssetKey(hero);
  EXPECT_NE(again, g);
  EXPECT_TRUE(again->get_isLoaded());
}

TEST_F(FlxGraphicTest, ReadingAgainFromTheSource) {
  auto g = FlxGraphic::fromAssetKey(hero);
  auto old = g->get_bitmap();
  // Same id, different size and colour, so a reload shows in the width as well as in the pixels.
  assets[hero] = platform::BitmapData::create(8, 8, true, 0xFF0000FFu);
  g->onAssetsReload();
  EXPECT_NE(g->get_bitmap(), old);
  EXPECT_EQ(g->width, 8);
  EXPECT_EQ(g->get_bitmap()->getPixel32(1, 1), 0xFF0000FFu);
  // The asset gone: the bitmap stays and the graphic is no longer dumped.
  assets.clear();
  // Set by hand, so that undumpCache has a graphic to restore while its asset can no longer be
  // read.
  g->isDumped = true;
  auto kept = g->get_bitmap();
  cache->undumpCache();
  EXPECT_EQ(g->get_bitmap(), kept);
  EXPECT_FALSE(g->isDumped);
  // A graphic with no source is left alone by a reload.
  auto plain = cache->create(3, 3, 0xFF00FF00u);
  auto plainBitmap = plain->get_bitmap();
  cache->onAssetsReload();
  EXPECT_EQ(plain->get_bitmap(), plainBitmap);
}

TEST_F(FlxGraphicTest, EmptyFramesOfAGraphic) {
  auto g = cache->create(4, 4, 0);
  auto size = FlxPoint::weak(7, 9);
  auto f = g->getEmptyFrame(size);
  EXPECT_EQ(f->type, FlxFrameType::EMPTY);
  EXPECT_EQ(f->sourceSize->get_x(), 7);
  EXPECT_EQ(f->sourceSize->get_y(), 9);
  EXPECT_TRUE(size->_inPool);  // the weak size went back
}

TEST_F(FlxGraphicTest, FieldsByName) {
  auto g = cache->create(5, 6, 0);
  Dynamic d{Ref<Object>(g)};
  EXPECT_EQ(Reflect::field(d, "width").toString(), "5");
  EXPECT_EQ(Reflect::field(d, "isLoaded").toString(), "true");
  EXPECT_EQ(Reflect::field(d, "key").toString(), "5x6:0");
  // The count is 0 already, and writing 0 by name still runs the setter and destroys the graphic,
  // after which `key` reads as null.
  Reflect::setField(d, "useCount", Dynamic(0));  // through the setter: not persistent, so removed
  EXPECT_TRUE(g->isDestroyed);
  EXPECT_TRUE(Reflect::field(d, "key").isNull());
}
