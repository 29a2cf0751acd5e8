// What sprites do with content that would otherwise break them: frames of
// size 0, graphics destroyed while shown, missing images and sizes that
// cannot be allocated.

#include <gtest/gtest.h>

#include "SpriteTestEnv.h"
#include "tests/fixtures/TraceCapture.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"

namespace {

class FlxSpriteMendsTest : public SpriteTestEnv {};

}  // namespace

TEST_F(FlxSpriteMendsTest, FrameOfSizeZeroDrawsAndReadsNothing) {
  const int sizes[][2] = {{0, 0}, {0, 5}, {5, 0}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
    TraceCapture traces;
    camera->clearDrawStack();
    auto s = make<FlxSprite>(10, 10);
    s->makeGraphic(size[0], size[1]);
    ASSERT_NE(s->get_graphic(), nullptr);
    EXPECT_EQ(s->frameWidth, size[0]);
    EXPECT_EQ(s->frameHeight, size[1]);
    s->draw();
    EXPECT_EQ(bt_test::drawCount(*camera), 0);
    EXPECT_EQ(s->get_graphic()->get_bitmap()->width(), size[0]);  // no placeholder took its place

    s->updateHitbox();
    EXPECT_EQ(s->get_width(), size[0]);
    EXPECT_EQ(s->origin->get_x(), size[0] * 0.5);
    // Scaling a sizeless frame to a size would make the scale infinite.
    s->setGraphicSize(20, 20);
    EXPECT_EQ(s->scale->get_x(), 1);
    EXPECT_EQ(s->scale->get_y(), 1);
    EXPECT_TRUE(traces.mentions("no size"));

    // Reads on its corner find no pixel to read.
    std::optional<uint32_t> corner = s->getPixelAt(FlxPoint::weak(10, 10));
    EXPECT_TRUE(!corner || *corner == 0u);
    EXPECT_FALSE(s->pixelsOverlapPoint(FlxPoint::weak(10, 10), 1));
    FlxPointList hits = s->replaceColor(0xFFFFFFFFu, 0xFF000000u, true);
    ASSERT_NE(hits, nullptr);
    EXPECT_TRUE(hits->empty());
    Ref<FlxRect> bounds = s->getScreenBounds();
    EXPECT_EQ(bounds->width, size[0]);
    bounds->put();
  }
}

TEST_F(FlxSpriteMendsTest, SetGraphicSizeKeepsTheAspectFromTheSizedSide) {
  // Only the side that is asked for needs a frame size.
  auto s = make<FlxSprite>();
  s->makeGraphic(0, 20);
  s->setGraphicSize(0, 40);
  EXPECT_EQ(s->scale->get_x(), 2);
  EXPECT_EQ(s->scale->get_y(), 2);
}

TEST_F(FlxSpriteMendsTest, GraphicDestroyedWhileShownIsLetGoAndThePlaceholderShows) {
  struct Case {
    const char* what;
    void (*evict)(const Ref<FlxGraphic>& g);
  };
  const Case cases[] = {
      {"removed by key", [](const Ref<FlxGraphic>& g) { FlxG::bitmap->removeByKey(&g->key); }},
      {"cache reset", [](const Ref<FlxGraphic>&) { FlxG::bitmap->reset(); }},
      {"destroyed directly", [](const Ref<FlxGraphic>& g) { g->destroy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh pixels each time: destroying a graphic disposes its bitmap.
    addAsset(FlxSprite::DEFAULT_GRAPHIC, 12, 6, 0xFF808080u);
    TraceCapture traces;
    camera->clearDrawStack();
    auto s = make<FlxSprite>(10, 10);
    s->makeGraphic(8, 8, 0xFFFF0000u);
    Ref<FlxGraphic> old = s->get_graphic();
    old->persist = true;  // a cache reset drops it even so
    c.evict(old);
    ASSERT_TRUE(old->isDestroyed);
    EXPECT_EQ(s->getPixelAt(FlxPoint::weak(11, 11)), std::nullopt);
    s->draw();
    EXPECT_TRUE(traces.mentions("destroyed"));
    ASSERT_NE(s->get_graphic(), nullptr);
    EXPECT_EQ(s->get_graphic()->key, FlxSprite::DEFAULT_GRAPHIC);
    ASSERT_EQ(bt_test::drawCount(*camera), 1);
    EXPECT_EQ(bt_test::lastDraw(*camera).graphic, s->get_graphic().get());
    EXPECT_EQ(s->frameWidth, 12);
    EXPECT_EQ(s->getPixelAt(FlxPoint::weak(11, 11)), std::optional<uint32_t>(0xFF808080u));
  }
}

TEST_F(FlxSpriteMendsTest, MissingImageIsToldAndTheSpriteShowsThePlaceholder) {
  TraceCapture traces;
  auto s = FlxSprite::create(0, 0, "no/such.png");
  EXPECT_EQ(s->get_graphic(), nullptr);
  EXPECT_TRUE(traces.mentions("no/such.png"));
  addAsset(FlxSprite::DEFAULT_GRAPHIC, 12, 6);
  s->draw();
  ASSERT_NE(s->get_graphic(), nullptr);
  EXPECT_EQ(s->get_graphic()->key, FlxSprite::DEFAULT_GRAPHIC);
  EXPECT_EQ(bt_test::drawCount(*camera), 1);
}

TEST_F(FlxSpriteMendsTest, MissingPlaceholderIsToldOnceNotEveryFrame) {
  TraceCapture traces;
  auto s = make<FlxSprite>();
  for (int i = 0; i < 5; ++i) s->draw();
  EXPECT_EQ(bt_test::drawCount(*camera), 0);
  EXPECT_LE(traces.count(FlxSprite::DEFAULT_GRAPHIC), 1);
}

TEST_F(FlxSpriteMendsTest, MakeGraphicRefusesSizesThatCannotBeAllocated) {
  const int sizes[][2] = {{-1, 10}, {10, -5}, {1 << 20, 1 << 20}, {200000, 1}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
    TraceCapture traces;
    auto s = make<FlxSprite>();
    EXPECT_EQ(s->makeGraphic(size[0], size[1]), s.get());
    EXPECT_EQ(s->get_graphic(), nullptr);
    EXPECT_FALSE(traces.empty());
    // A sprite that had a graphic keeps it.
    s->makeGraphic(3, 3);
    Ref<FlxGraphic> kept = s->get_graphic();
    s->makeGraphic(size[0], size[1]);
    EXPECT_EQ(s->get_graphic(), kept);
    EXPECT_EQ(s->frameWidth, 3);
  }
}

namespace {

// A strip of `count` 4 × 4 frames cut from one bitmap, frame i filled with
// the colour 0xFF0000i0 + i.
Ref<FlxFramesCollection> strip(int count) {
  auto bitmap = platform::BitmapData::create(4 * count, 4, true, 0);
  for (int i = 0; i < count; ++i)
    bitmap->fillRect(platform::Rectangle(4 * i, 0, 4, 4), 0xFF000000u | static_cast<uint32_t>(i * 16 + 1));
  Ref<FlxGraphic> g = FlxG::bitmap->add(bitmap);
  auto frames = make<FlxFramesCollection>(g, FlxFrameCollectionType::USER("strip"));
  for (int i = 0; i < count; ++i) frames->addSpriteSheetFrame(FlxRect::get(4 * i, 0, 4, 4));
  return frames;
}

}  // namespace

TEST_F(FlxSpriteMendsTest, FramesReplacedWhileAnAnimationPlays) {
  auto s = make<FlxSprite>();
  s->set_frames(strip(6));
  s->animation->add("run", std::vector<int32_t>{0, 1, 2, 3, 4, 5}, 10);
  s->animation->play("run", false, true, 4);
  s->update(0.1);  // one step on, backwards
  const int32_t shown = s->animation->get_frameIndex();
  const int32_t position = s->animation->get_curAnim()->get_curFrame();

  // Kept: the same animation plays on, reversed, from the same position.
  Ref<FlxFramesCollection> same = strip(6);
  s->setFrames(same);
  ASSERT_NE(s->animation->get_curAnim(), nullptr);
  EXPECT_EQ(s->animation->get_curAnim()->name, std::optional<std::string>("run"));
  EXPECT_TRUE(s->animation->get_curAnim()->reversed);
  EXPECT_EQ(s->animation->get_curAnim()->get_curFrame(), position);
  EXPECT_EQ(s->animation->get_frameIndex(), shown);
  EXPECT_EQ(s->get_frame(), same->getByIndex(shown));

  // A shorter collection under the playing animation: every frame it
  // shows is one of the new collection's, and it draws.
  Ref<FlxFramesCollection> shorter = strip(2);
  s->setFrames(shorter);
  for (int step = 0; step < 12; ++step) {
    s->update(0.1);
    ASSERT_NE(s->get_frame(), nullptr);
    EXPECT_TRUE(s->get_frame() == shorter->getByIndex(0) || s->get_frame() == shorter->getByIndex(1)) << step;
    EXPECT_EQ(s->drawnFrame()->parent, shorter->parent);
    s->draw();
  }
  EXPECT_EQ(bt_test::drawCount(*camera), 12);

  // Installed directly, frames drop every animation.
  s->set_frames(strip(3));
  EXPECT_EQ(s->animation->get_curAnim(), nullptr);
  EXPECT_TRUE(s->animation->getNameList().empty());
  EXPECT_EQ(s->animation->get_frameIndex(), 0);
}

TEST_F(FlxSpriteMendsTest, CollectionDestroyedUnderAPlayingAnimation) {
  auto s = make<FlxSprite>();
  Ref<FlxFramesCollection> frames = strip(4);
  s->set_frames(frames);
  s->animation->add("loop", std::vector<int32_t>{0, 1, 2, 3}, 10);
  s->animation->play("loop");
  frames->destroy();
  for (int step = 0; step < 6; ++step) {
    s->update(0.1);
    const int32_t before = bt_test::drawCount(*camera);
    s->draw();
    // Whatever is drawn comes from a live graphic.
    if (bt_test::drawCount(*camera) > before) {
      ASSERT_NE(bt_test::lastDraw(*camera).graphic, nullptr) << step;
      EXPECT_FALSE(bt_test::lastDraw(*camera).graphic->isDestroyed) << step;
    }
  }
}

TEST_F(FlxSpriteMendsTest, CloneCopiesTheAnimationsOverTheSharedFrames) {
  auto s = make<FlxSprite>();
  s->set_frames(strip(3));
  s->animation->add("blink", std::vector<int32_t>{2, 1}, 5);
  s->animation->set_frameIndex(2);
  Ref<FlxSprite> c = s->clone();
  EXPECT_EQ(c->get_frames(), s->get_frames());
  EXPECT_TRUE(c->animation->exists("blink"));
  EXPECT_EQ(c->animation->get_frameIndex(), 2);
  EXPECT_EQ(c->get_frame(), s->get_frames()->getByIndex(2));
}
