/*
 * Checks the engine's graphic cache through FlxG::bitmap: how keys are formed, when a cached
 * graphic is shared or copied, and which clearing calls drop it. Each test gets freshly
 * initialised engine objects and shuts them down afterwards. Most checks create a graphic under a
 * known key, change its use count or flags, then ask the cache whether that key is still held.
 */
#include "engine/system/frontEnds/BitmapFrontEnd.h"

#include <gtest/gtest.h>

#include "../EngineObjectsEnv.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Reflect.h"

namespace {
class BitmapFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    // This is class-wide state that would carry over between tests, and the clearing checks count
    // on graphics that start out not persistent.
    FlxGraphic::defaultPersist = false;
    b = FlxG::bitmap.get();
  }
  void TearDown() override { FlxG::shutdown(); }
  // Not owned: it points at the front end held by FlxG, so it must not be used after the shutdown
  // in TearDown.
  BitmapFrontEnd* b = nullptr;
  std::string s(const char* t) { return t; }
};
}  // namespace

TEST_F(BitmapFrontEndTest, UniqueKeysShareOneIndex) {
  EXPECT_EQ(b->getUniqueKey(), "pixels");
  b->create(1, 1, 0xffffffffu, false, &(const std::string&)std::string("pixels"));
  EXPECT_EQ(b->getUniqueKey(), "pixels1");
  EXPECT_EQ(b->_lastUniqueKeyIndex, 1);
  std::string a = "a";
  b->create(1, 1, 0xffffffffu, false, &a);
  // One counter serves every base key. "pixels1" moved it to 1, so a taken "a" gets 2, although
  // "a1" is free.
  EXPECT_EQ(b->getUniqueKey(&a), "a2");
  b->reset();
  std::string p = "pixels";
  b->create(1, 1, 0xffffffffu, false, &p);
  EXPECT_EQ(b->getUniqueKey(), "pixels3");  // numbering goes on after a reset
}

TEST_F(BitmapFrontEndTest, GenerateKeyAndLayoutKeys) {
  std::string sys = "sys", user = "user";
  EXPECT_EQ(b->generateKey(&sys, nullptr), "sys");
  b->create(1, 1, 0, false, &user);
  // The user's key wins and comes back unnumbered even though it is already cached. With neither
  // key given, a unique key is made.
  EXPECT_EQ(b->generateKey(&sys, &user), "user");
  EXPECT_EQ(b->generateKey(nullptr, nullptr), "pixels");
  auto size = FlxPoint::get(16, 16), border = FlxPoint::get(2, 2);
  auto region = FlxRect::get(0, 0, 32, 48);
  EXPECT_EQ(b->getKeyWithSpacesAndBorders("tiles", size.get(), nullptr, border.get()),
            "tiles_FrameSize:16_16_Border:2_2");
  // Null parts are left out of the key, and the rest follow in a fixed order: region, frame size,
  // border.
  EXPECT_EQ(b->getKeyWithSpacesAndBorders("tiles", size.get(), nullptr, border.get(), region.get()),
            "tiles_Region:0_0_32_48_FrameSize:16_16_Border:2_2");
  region->x = 0.5;
  EXPECT_EQ(b->getKeyWithSpacesAndBorders("t", nullptr, nullptr, nullptr, region.get()), "t_Region:0.5_0_32_48");
}

TEST_F(BitmapFrontEndTest, CreateCachesBySizeAndColour) {
  auto g = b->create(10, 20, 0xFFFFFFFFu);
  ASSERT_TRUE(g);
  // The colour is written as a signed 32-bit number, so 0xFFFFFFFF becomes -1.
  EXPECT_EQ(g->key, "10x20:-1");
  EXPECT_EQ(g->get_bitmap()->getPixel32(9, 19), 0xFFFFFFFFu);
  EXPECT_EQ(b->create(10, 20, 0xFFFFFFFFu), g);
  auto u = b->create(10, 20, 0xFFFFFFFFu, true);
  EXPECT_NE(u, g);
  // Not a colour of -11: the plain key "10x20:-1" is taken, so the counter's 1 is appended without
  // a separator.
  EXPECT_EQ(u->key, "10x20:-11");
  // Sizes the bitmap refuses give no graphic.
  EXPECT_EQ(b->create(-5, 3, 0), nullptr);
}

TEST_F(BitmapFrontEndTest, ClearingRules) {
  std::string k1 = "loose", k2 = "used", k3 = "kept", k4 = "negative";
  auto loose = b->create(1, 1, 0, false, &k1);
  auto used = b->create(1, 1, 0, false, &k2);
  used->set_useCount(1);
  auto kept = b->create(1, 1, 0, false, &k3);
  kept->persist = true;
  auto negative = b->create(1, 1, 0, false, &k4);
  // Switched off before the count changes, because the count's setter can remove a graphic by
  // itself, and the check is about removeIfNoUse.
  negative->set_destroyOnNoUse(false);
  negative->set_useCount(-1);
  b->removeIfNoUse(negative);  // exactly 0 is required
  EXPECT_TRUE(b->checkCache(k4));
  loose->set_destroyOnNoUse(false);
  b->clearUnused();
  EXPECT_TRUE(b->checkCache(k1));  // destroyOnNoUse off: stays
  // Spares graphics that are persistent or have a positive use count. Having destroyOnNoUse off
  // protects "loose" from clearUnused but not from this call.
  b->clearCache();
  EXPECT_FALSE(b->checkCache(k1));
  EXPECT_TRUE(loose->isDestroyed);
  EXPECT_TRUE(b->checkCache(k2));
  EXPECT_TRUE(b->checkCache(k3));
  b->reset();
  EXPECT_FALSE(b->checkCache(k3));
  EXPECT_TRUE(kept->isDestroyed);
}

TEST_F(BitmapFrontEndTest, UseCountDropRemovesGraphic) {
  std::string k = "g";
  auto g = b->create(2, 2, 0, false, &k);
  g->set_useCount(1);
  // The drop to 0 removes and destroys the graphic at once, with no clearing call.
  g->set_useCount(0);
  EXPECT_FALSE(b->checkCache(k));
  EXPECT_TRUE(g->isDestroyed);
}

TEST_F(BitmapFrontEndTest, BitmapsAndGraphicsAsSources) {
  auto bmp = platform::BitmapData::create(3, 3, true, 0xff123456u);
  auto g1 = b->add(bmp);
  ASSERT_TRUE(g1);
  std::string found;
  EXPECT_TRUE(b->findKeyForBitmap(bmp.get(), found));
  EXPECT_EQ(found, g1->key);
  EXPECT_EQ(b->add(bmp), g1);  // same bitmap, same graphic
  auto other = platform::BitmapData::create(1, 1);
  EXPECT_FALSE(b->findKeyForBitmap(other.get(), found));
  EXPECT_EQ(b->add(g1), g1);
  // Asking for a unique graphic copies the pixels into a new bitmap instead of sharing the
  // source's.
  auto copy = b->add(g1, true);
  EXPECT_NE(copy, g1);
  EXPECT_NE(copy->get_bitmap(), g1->get_bitmap());
  EXPECT_EQ(copy->get_bitmap()->getPixel32(1, 1), 0xff123456u);
  EXPECT_EQ(b->add(std::string("no/such/image.png")), nullptr);
}

TEST_F(BitmapFrontEndTest, WhitePixelIsPersistentAndRebuiltAfterReset) {
  auto w = b->get_whitePixel();
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->parent);
  EXPECT_TRUE(w->parent->persist);
  EXPECT_EQ(w->parent->key, "whitePixels");
  EXPECT_TRUE(w->get_frame()->equals(FlxRect::weak(0, 0, 10, 10)));
  auto pixels = w->paint();
  EXPECT_EQ(pixels->getPixel32(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(b->get_whitePixel(), w);
  b->clearCache();
  EXPECT_EQ(b->get_whitePixel(), w);  // persistent
  b->reset();
  auto again = b->get_whitePixel();
  ASSERT_TRUE(again);
  EXPECT_NE(again, w);
  EXPECT_FALSE(again->parent->isDestroyed);
  // The white pixel must still paint after its graphic has been through a dump and restore.
  b->dumpCache();
  b->undumpCache();
  EXPECT_EQ(again->paint()->getPixel32(0, 0), 0xFFFFFFFFu);
}

TEST_F(BitmapFrontEndTest, OperationsByName) {
  Dynamic front{Ref<Object>(Ref<BitmapFrontEnd>(b))};
  auto bmp = platform::BitmapData::create(2, 2, true, 0xff00ff00u);
  Dynamic bitmapValue{Ref<Object>(bmp)};
  Dynamic g = Reflect::callMethod(front, "add", Args(&bitmapValue, 1));
  ASSERT_TRUE(g.isObject());
  std::string key = Reflect::field(g, "key").toString();
  const Dynamic keyValue(key);
  EXPECT_EQ(Reflect::callMethod(front, "get", Args(&keyValue, 1)).object(), g.object());
  EXPECT_EQ(Reflect::callMethod(front, "findKeyForBitmap", Args(&bitmapValue, 1)).toString(), key);
  const Dynamic missing("no/such.png");
  EXPECT_TRUE(Reflect::callMethod(front, "add", Args(&missing, 1)).isNull());
  Reflect::callMethod(front, "removeByKey", Args(&keyValue, 1));
  EXPECT_FALSE(b->checkCache(key));
  // Removing the graphic disposes its bitmap too, even though the test still holds a reference to
  // it.
  EXPECT_TRUE(bmp->disposed());
}

TEST_F(BitmapFrontEndTest, UniqueKeyCounterAtTheTopStartsOver) {
  std::string k = "top";
  // The key has to be taken first, since a free key is returned as it is and leaves the counter
  // alone.
  b->create(1, 1, 0, false, &k);
  b->_lastUniqueKeyIndex = INT32_MAX;
  // One more step would overflow the signed counter, so numbering restarts at 0 rather than going
  // negative.
  EXPECT_EQ(b->getUniqueKey(&k), "top0");
  EXPECT_EQ(b->_lastUniqueKeyIndex, 0);
}
