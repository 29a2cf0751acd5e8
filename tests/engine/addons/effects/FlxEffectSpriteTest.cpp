// Effect sprites: the target's frame passed through the chain in list order
// and drawn shifted by the summed offsets (rendered headless and read back),
// switching effects and the chain off, bitmaps that change size, the
// target's animation, destruction, and targets or effects that go missing.
#include "engine/addons/effects/chainable/FlxEffectSprite.h"
#include "engine/addons/effects/chainable/FlxWaveEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsTestEnv.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

using bt_test::near;

namespace {

// An effect that paints a rectangle of its colour over what it gets (or
// hands back a bigger copy, or nothing) and notes what is done to it.
class PaintEffect : public IFlxEffect {
 public:
  PaintEffect(std::string name_, std::vector<std::string>* log_, uint32_t color_, platform::Rectangle area_,
              double dx = 0, double dy = 0)
      : name(std::move(name_)), log(log_), color(color_), area(area_) {
    offset = FlxPoint::get(dx, dy);
  }
  void destroy() override { destroyed = true; }
  void update(double elapsed) override {
    updated += elapsed;
    log->push_back(name + " update");
  }
  Ref<platform::BitmapData> apply(Ref<platform::BitmapData> bitmap) override {
    log->push_back(name + " apply");
    if (returnNothing) return nullptr;
    if (replaceWith) return replaceWith;
    if (growTo > 0) {
      auto bigger = platform::BitmapData::create(growTo, bitmap->height(), true, color);
      bigger->copyPixels(*bitmap, bitmap->rect(), platform::Point(0, 0));
      lastMade = bigger;
      return bigger;
    }
    bitmap->fillRect(area, color);
    return bitmap;
  }

  std::string name;
  std::vector<std::string>* log;
  uint32_t color;
  platform::Rectangle area;
  double updated = 0;
  bool destroyed = false;
  bool returnNothing = false;
  int growTo = 0;
  Ref<platform::BitmapData> replaceWith;
  Ref<platform::BitmapData> lastMade;
};

class FlxEffectSpriteTest : public EffectsTestEnv {
 protected:
  void SetUp() override {
    EffectsTestEnv::SetUp();
    if (!canRender()) GTEST_SKIP() << "no GL context";
  }
  Ref<PaintEffect> paint(const char* name, uint32_t color, platform::Rectangle area, double dx = 0, double dy = 0) {
    return make<PaintEffect>(name, &log, color, area, dx, dy);
  }
  // A 4 × 4 target (red left half, blue right half) far off the camera.
  static Ref<FlxSprite> target() { return twoColumns(100, 100, 4, 4, 2, RED, BLUE); }
  static Ref<FlxEffectSprite> at(double x, double y, Ref<FlxSprite> t, std::vector<Ref<IFlxEffect>> effects = {}) {
    auto s = make<FlxEffectSprite>(std::move(t), std::move(effects));
    s->set_x(x);
    s->set_y(y);
    return s;
  }

  std::vector<std::string> log;
};

TEST_F(FlxEffectSpriteTest, AnEmptyChainShowsTheTargetsFrameAtItsOwnPlace) {
  auto s = at(5, 6, target());
  auto px = picture([&] { s->draw(); });
  ASSERT_NE(px, nullptr);
  expectPixels(*px, {{5, 6, RED}, {6, 9, RED}, {7, 6, BLUE}, {8, 9, BLUE},
                     {9, 6, BLACK}, {4, 6, BLACK}, {5, 10, BLACK}});
  EXPECT_EQ(s->_effectOffset->get_x(), 0);
  EXPECT_EQ(s->_effectOffset->get_y(), 0);
}

TEST_F(FlxEffectSpriteTest, EffectsApplyInListOrderAndTheirOffsetsShiftTheDrawing) {
  // Green over everything, then blue over column 0: in the other order the
  // whole picture would be green.
  auto green = paint("green", GREEN, platform::Rectangle(0, 0, 4, 4), -10, 0);
  auto off = paint("off", RED, platform::Rectangle(0, 0, 4, 4), 100, 100);
  off->active = false;
  auto blue = paint("blue", BLUE, platform::Rectangle(0, 0, 1, 4), 0, -4);
  auto s = at(20, 20, target(), {green, off, blue});
  s->update(0.5);
  EXPECT_EQ(green->updated, 0.5);
  EXPECT_EQ(off->updated, 0);
  EXPECT_EQ(blue->updated, 0.5);
  log.clear();
  auto px = picture([&] { s->draw(); });
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"green apply", "blue apply"}));
  EXPECT_EQ(s->_effectOffset->get_x(), -10);
  EXPECT_EQ(s->_effectOffset->get_y(), -4);
  // Drawn 10 left of and 4 above (20, 20).
  expectPixels(*px, {{10, 16, BLUE}, {11, 16, GREEN}, {13, 19, GREEN}, {14, 16, BLACK},
                     {9, 16, BLACK}, {10, 15, BLACK}});
  // With the chain switched off: no effect runs, the frame is still copied.
  s->effectsEnabled = false;
  log.clear();
  s->update(0.5);
  px = picture([&] { s->draw(); });
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(s->_effectOffset->get_x(), 0);
  expectPixels(*px, {{20, 20, RED}, {23, 23, BLUE}});
}

TEST_F(FlxEffectSpriteTest, ABitmapOfAnotherSizeIsReplacedAndTheGrownOneDropped) {
  auto grow = paint("grow", GREEN, platform::Rectangle());
  grow->growTo = 8;
  auto t = target();
  auto s = at(0, 0, t, {grow});
  auto px = picture([&] { s->draw(); });
  ASSERT_EQ(s->get_pixels()->width(), 8);
  Ref<platform::BitmapData> first = grow->lastMade;
  expectPixels(*px, {{1, 1, RED}, {6, 1, GREEN}});
  picture([&] { s->draw(); });
  EXPECT_TRUE(first->disposed());  // the sprite's own earlier output
  EXPECT_NE(s->get_pixels(), first);
  // The target's frame grows: the sprite follows it.
  s->effects.clear();
  t->makeGraphic(6, 5, GREEN, true);
  px = picture([&] { s->draw(); });
  EXPECT_EQ(s->get_pixels()->width(), 6);
  EXPECT_EQ(s->get_pixels()->height(), 5);
  expectPixels(*px, {{5, 4, GREEN}, {6, 4, BLACK}});
}

TEST_F(FlxEffectSpriteTest, TheTargetsAnimationAdvancesWithTheSpriteWhenAsked) {
  // Frames of 4 × 4: red, green, blue, red.
  auto sheet = platform::BitmapData::create(16, 4, true, RED);
  sheet->fillRect(platform::Rectangle(4, 0, 4, 4), GREEN);
  sheet->fillRect(platform::Rectangle(8, 0, 4, 4), BLUE);
  auto strip = make<FlxSprite>(0, 0);
  strip->loadGraphic(sheet, true, 4, 4);
  strip->animation->add("run", std::vector<int32_t>{0, 1, 2, 3}, 10);
  strip->animation->play("run");
  auto s = at(3, 3, strip);
  auto px = picture([&] { s->draw(); });
  EXPECT_TRUE(near(px->getPixel32(4, 4), RED, 0));
  s->update(0.15);  // past one frame of 0.1 s
  EXPECT_EQ(strip->animation->get_frameIndex(), 1);
  px = picture([&] { s->draw(); });
  EXPECT_TRUE(near(px->getPixel32(4, 4), GREEN, 0));  // the sprite shows the new frame
  s->updateTargetAnimation = false;
  s->update(0.15);
  EXPECT_EQ(strip->animation->get_frameIndex(), 1);
}

TEST_F(FlxEffectSpriteTest, DestroyTakesTheEffectsButLeavesTheTarget) {
  auto a = paint("a", GREEN, platform::Rectangle(0, 0, 1, 1));
  auto t = target();
  auto s = at(0, 0, t, {a, nullptr});
  s->draw();
  s->destroy();
  EXPECT_TRUE(a->destroyed);
  EXPECT_TRUE(s->effects.empty());
  EXPECT_EQ(s->target, nullptr);
  EXPECT_TRUE(t->get_exists());
  EXPECT_NE(t->scale, nullptr);
}

TEST_F(FlxEffectSpriteTest, AWaveSharedByTwoSpritesOutlivesTheFirstDestroyed) {
  // One wave swaying two sprites: destroying the first destroys the wave; the
  // second then shows its target's frame as it is, at its own place.
  auto wave = make<FlxWaveEffect>();
  auto first = at(0, 0, target(), {wave});
  auto second = at(20, 20, target(), {wave});
  first->draw();
  second->draw();
  first->destroy();
  second->update(0.1);
  auto px = picture([&] { second->draw(); });
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(second->_effectOffset->get_x(), 0);
  EXPECT_EQ(second->_effectOffset->get_y(), 0);
  expectPixels(*px, {{20, 20, RED}, {23, 23, BLUE}, {19, 20, BLACK}, {24, 20, BLACK}});
}

TEST_F(FlxEffectSpriteTest, MissingTargetsAndResultsDrawNothingAndSharedGraphicsStayIntact) {
  auto orphan = at(0, 0, nullptr);
  orphan->update(0.1);
  orphan->draw();
  auto t = target();
  auto s = at(0, 0, t);
  t->destroy();
  s->update(0.1);
  s->draw();

  // An effect that returns no bitmap: nothing of the chain is drawn.
  auto none = paint("none", GREEN, platform::Rectangle());
  none->returnNothing = true;
  auto broken = at(2, 2, target(), {none});
  auto px = picture([&] { broken->draw(); });
  EXPECT_TRUE(near(px->getPixel32(2, 2), BLACK, 0));

  // A graphic loaded from the cache is shared: it is neither painted over
  // nor disposed.
  auto shared = addAsset("shared", 4, 4, GREEN);
  auto other = make<FlxSprite>(0, 0);
  other->loadGraphic(FlxGraphicSource("shared"));
  auto loaded = at(30, 30, target());
  loaded->loadGraphic(FlxGraphicSource("shared"));
  px = picture([&] {
    loaded->draw();
    loaded->draw();
  });
  EXPECT_FALSE(shared->disposed());
  EXPECT_EQ(shared->getPixel32(0, 0), GREEN);
  EXPECT_TRUE(near(px->getPixel32(30, 30), RED, 0));

  // Nor when an effect hands back the cached bitmap as its result: the
  // sprite shows its picture, and the next draw copies the target's frame
  // into a bitmap of its own, not over the shared one.
  auto overlay = paint("overlay", BLUE, platform::Rectangle());
  overlay->replaceWith = other->get_pixels();
  auto replaced = at(40, 30, target(), {overlay});
  for (int i = 0; i < 2; ++i) {
    px = picture([&] { replaced->draw(); });
    EXPECT_FALSE(shared->disposed());
    EXPECT_EQ(shared->getPixel32(0, 0), GREEN);
    EXPECT_TRUE(near(px->getPixel32(40, 30), GREEN, 0));
  }
  // A wave after it disposes what it gets: never the shared bitmap.
  replaced->effects.push_back(make<FlxWaveEffect>());
  picture([&] { replaced->draw(); });
  EXPECT_FALSE(shared->disposed());
  replaced->effects.clear();
  px = picture([&] { replaced->draw(); });
  EXPECT_EQ(shared->getPixel32(0, 0), GREEN);
  EXPECT_TRUE(near(px->getPixel32(40, 30), RED, 0));
  EXPECT_TRUE(FlxG::bitmap->checkCache(other->get_graphic()->key));
}

TEST_F(FlxEffectSpriteTest, MadeByNameWithItsChain) {
  auto t = target();
  const Class* effect = Reflect::resolveClass("engine.addons.effects.chainable.IFlxEffect");
  ASSERT_NE(effect, nullptr);
  Ref<Object> wave = Reflect::createInstance("engine.addons.effects.chainable.FlxWaveEffect");
  Ref<Object> made = Reflect::createInstance("engine.addons.effects.chainable.FlxEffectSprite",
                                             std::vector<Dynamic>{Dynamic(t.get()), Dynamic::array({Dynamic(wave.get())})});
  auto* s = dynamic_cast<FlxEffectSprite*>(made.get());
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->effects.size(), 1u);
  EXPECT_TRUE(Reflect::isInstance(Dynamic(wave.get()), *effect));
  EXPECT_TRUE(Reflect::field(Dynamic(made.get()), "updateTargetAnimation").asBool());
  Ref<Object> bare = Reflect::createInstance("engine.addons.effects.chainable.FlxEffectSprite",
                                             std::vector<Dynamic>{Dynamic(t.get())});
  EXPECT_TRUE(dynamic_cast<FlxEffectSprite*>(bare.get())->effects.empty());
  EXPECT_THROW(Reflect::createInstance("engine.addons.effects.chainable.FlxEffectSprite",
                                       std::vector<Dynamic>{Dynamic(t.get()), Dynamic(3)}),
               Error);
}

}  // namespace
