// A small screen written the way game code writes one: a state with a sprite,
// a text, a tween and a sound, each package reached through its one package
// header, and a table of its own bound without a lambda. The test runs it a
// few frames on the hand-stepped clock with the mixer's loopback output and
// checks what it shows and plays.

#include "engine/package.h"
#include "engine/system/package.h"
#include "engine/text/package.h"
#include "engine/tweens/package.h"
#include "runtime/Reflect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "EngineObjectsEnv.h"
#include "GameOnStage.h"
#include "platform/BitmapData.h"
#include "platform/audio/Mixer.h"
#include "platform/fs/StorageFolder.h"
#include "tests/fixtures/LoopbackTone.h"

namespace {

class DemoScreen : public FlxState {
  BT_CLASS(DemoScreen, FlxState)

 public:
  explicit DemoScreen(Ref<platform::Sound> chime) : _chime(std::move(chime)) {}

  void create() override {
    hero = make<FlxSprite>(0, 300);
    hero->makeGraphic(20, 20, 0xFF3080FFu);
    add(hero);
    title = make<FlxText>(40, 40, 0, std::string("Ready"), 24);
    add(title);
    slide = FlxTween::tween(Dynamic(hero), Dynamic::record({{"x", 400.0}}), 1.0,
                            {.onComplete = [this](FlxTween*) { setTitle("Go!"); }, .ease = &FlxEase::quadOut});
    chime = FlxG::sound->play(_chime, 0.5);
  }
  FlxText* setTitle(const std::string& text, int32_t size = 24) {
    title->set_text(text);
    title->set_size(size);
    return title.get();
  }

  Ref<FlxSprite> hero;
  Ref<FlxText> title;
  Ref<VarTween> slide;
  Ref<FlxSound> chime;

 private:
  Ref<platform::Sound> _chime;
};

BT_REFLECT(DemoScreen, "engine.test.DemoScreen") {
  c.field("hero", &DemoScreen::hero);
  c.field("title", &DemoScreen::title);
  c.method("setTitle", &DemoScreen::setTitle, defaults(24));
}

// Pixels of the bitmap with any ink.
int inkedPixels(platform::BitmapData& bitmap) {
  int n = 0;
  for (int32_t y = 0; y < bitmap.height(); ++y)
    for (int32_t x = 0; x < bitmap.width(); ++x) n += (bitmap.getPixel32(x, y) >> 24) != 0;
  return n;
}

class GameScreenTest : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override {
    platform::StorageFolder::setUserDataRootOverride(std::string(BT_BINARY_DIR) + "/gamescreen-home");
    initEngineObjects();
    FlxTween::initClass();
    ASSERT_TRUE(platform::audio::Mixer::openLoopback(bt_test::kLoopbackRate));
  }
  void TearDown() override {
    dropGame();
    FlxG::shutdown();
    platform::audio::Mixer::close();
    platform::audio::Mixer::pump();
  }
  // One frame of the game after `ms` milliseconds, with that much audio.
  bt_test::Frames frameWithAudio(int ms) {
    bt_test::Frames out = bt_test::renderAudio(ms);
    frame(ms);
    return out;
  }
};

}  // namespace

TEST_F(GameScreenTest, TheScreenSlidesItsSpriteShowsItsTextAndPlaysItsSound) {
  Ref<DemoScreen> screen = make<DemoScreen>(bt_test::tone(3.0));
  makeGame([screen] { return Ref<FlxState>(screen); });
  start();
  frame(17);
  ASSERT_EQ(FlxG::get_state(), screen.get());
  ASSERT_TRUE(screen->hero && screen->title && screen->slide && screen->chime);

  // Half a second in: an ease-out has covered more than half the way.
  double peakSoFar = 0;
  for (int i = 0; i < 30; ++i)
    for (float s : frameWithAudio(17)) peakSoFar = std::max(peakSoFar, static_cast<double>(std::fabs(s)));
  const double halfway = screen->hero->get_x();
  EXPECT_GT(halfway, 200.0);
  EXPECT_LT(halfway, 400.0);
  EXPECT_EQ(screen->title->get_text(), "Ready");
  // The chime sounds: the loopback output carries it, its position moves.
  EXPECT_GT(peakSoFar, 0.01);
  EXPECT_TRUE(screen->chime->get_playing());
  EXPECT_GT(screen->chime->get_time(), 300.0);

  // Past the end: the sprite rests at its goal and the completion retitled.
  for (int i = 0; i < 40; ++i) frameWithAudio(17);
  EXPECT_EQ(screen->hero->get_x(), 400.0);
  EXPECT_EQ(screen->title->get_text(), "Go!");
  FlxG::game->draw();
  Ref<platform::BitmapData> shown = screen->title->get_pixels();
  ASSERT_TRUE(shown);
  EXPECT_GT(inkedPixels(*shown), 20) << "the text is drawn into its graphic";

  // By name, the one-line binding fills the size from its default.
  Dynamic self(screen);
  Dynamic args[] = {Dynamic("Again"), Dynamic(40)};
  Reflect::callMethod(self, "setTitle", Args(args, 2));
  EXPECT_EQ(screen->title->get_size(), 40);
  Reflect::callMethod(self, "setTitle", Args(args, 1));
  EXPECT_EQ(screen->title->get_text(), "Again");
  EXPECT_EQ(screen->title->get_size(), 24);
}
