// The start-up splash inside a running game on a stage, driven frame by
// frame with a hand-stepped clock: the pieces at their times, the name's
// colours, the fades, the hand-over to the first state, and what the splash
// leaves behind when it ends or is cut short.
#include "engine/system/FlxSplash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../state/StateTestEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxGame.h"
#include "engine/system/FlxAssets.h"
#include "engine/system/GraphicLogo.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxTimer.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"
#include "platform/audio/Mixer.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "runtime/Reflect.h"

using namespace statetest;

namespace {

constexpr double kTimes[] = {0.041, 0.184, 0.334, 0.495, 0.636};
constexpr uint32_t kColors[] = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};

class FlxSplashTest : public FlxStateTest {
 protected:
  void SetUp() override {
    FlxStateTest::SetUp();
    useScratchHome();
    savedMaker = PluginFrontEnd::makeTweenManager;
    FlxTween::initClass();
    FlxSplash::nextState = nullptr;
    FlxSplash::muted = false;
    stage = make<platform::Stage>(1280, 720);
    // Sound is heard through OpenAL's loopback device, rendered by the test.
    ASSERT_TRUE(platform::audio::Mixer::openLoopback(44100));
  }
  void TearDown() override {
    platform::audio::Mixer::close();
    platform::audio::Mixer::pump();
    game = nullptr;
    stage = nullptr;
    FlxSplash::nextState = nullptr;
    FlxSplash::muted = false;
    PluginFrontEnd::makeTweenManager = savedMaker;
    FlxTween::globalManager = nullptr;
    FlxTimer::globalManager = nullptr;
    FlxStateTest::TearDown();
  }
  // A game that shows the splash (or skips it) before the state "first",
  // with a camera whose background colour the splash must give back.
  void startGame(bool skipSplash = false) {
    game = make<FlxGame>(1280, 720, [] { return Ref<FlxState>(make<Screen>("first")); }, 60, 60, skipSplash);
    game->getTimer = [this] { return clock; };
    // The cameras' colour as the game had it before the splash was made.
    // (Only at the first reset: later ones must find it given back.)
    FlxG::signals->postGameReset->add(FlxSignalListener<>([this] {
      if (resets++ > 0) return;
      if (!FlxG::camera) {
        FlxG::camera = make<FlxCamera>(1280, 720);
        FlxG::cameras->add(FlxG::camera);
      }
      FlxG::cameras->set_bgColor(0xFF336699);
    }));
    FlxG::signals->postGameStart->add(FlxSignalListener<>([this] { log.push_back("game started"); }));
    stage->addChild(game);
  }
  // One "enterFrame", `ms` after the last; returns the seconds of game time
  // the frame's step added.
  double frame(int32_t ms) {
    clock += ms;
    stage->broadcastEnterFrame();
    return FlxG::elapsed;
  }
  FlxSplash* splash() { return dynamic_cast<FlxSplash*>(FlxG::get_state()); }
  // Pieces drawn so far into the splash's graphics.
  static int pieces(const platform::Graphics& g) {
    int n = 0;
    for (const auto& c : g.commands()) n += c.kind == platform::Graphics::Kind::BeginFill;
    return n;
  }

  PluginFrontEnd::PluginMaker savedMaker = nullptr;
  Ref<platform::Stage> stage;
  Ref<FlxGame> game;
  int32_t clock = 1000;
  int resets = 0;
};

TEST_F(FlxSplashTest, ShownFirstWithBlackCamerasNoFixedStepNoAutoPause) {
  startGame();
  FlxSplash* s = splash();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(log.empty());  // the first state waits; no start signal yet
  EXPECT_TRUE(FlxSplash::nextState != nullptr);
  EXPECT_EQ(FlxG::cameras->get_bgColor(), 0xFF000000u);
  EXPECT_FALSE(FlxG::fixedTimestep);
  EXPECT_FALSE(FlxG::autoPause);
  // Logo and name stand on the stage above the game, the name below the logo.
  ASSERT_NE(s->_sprite, nullptr);
  ASSERT_NE(s->_text, nullptr);
  EXPECT_EQ(s->_sprite->parent(), stage.get());
  EXPECT_EQ(s->_text->parent(), stage.get());
  EXPECT_GT(stage->getChildIndex(s->_sprite.get()), stage->getChildIndex(game.get()));
  EXPECT_GT(stage->getChildIndex(s->_text.get()), stage->getChildIndex(s->_sprite.get()));
  EXPECT_EQ(s->_sprite->x(), 640);
  EXPECT_EQ(s->_sprite->y(), 340);
  EXPECT_EQ(s->_text->y(), 420);
  EXPECT_EQ(s->_text->width(), 1280);
  EXPECT_EQ(s->_text->text(), FlxSplash::TEXT);
  EXPECT_EQ(s->_text->textColor(), 0xFFFFFFu);
  EXPECT_FALSE(s->_text->selectable());
  EXPECT_TRUE(s->_text->embedFonts());
  auto format = s->_text->defaultTextFormat();
  EXPECT_EQ(format->font, FlxAssets::FONT_DEFAULT);
  EXPECT_EQ(format->size, 16);
  EXPECT_EQ(format->align, platform::TextFormatAlign::CENTER);
  EXPECT_EQ(pieces(*s->_gfx), 0);
  EXPECT_EQ(s->_times, std::vector<double>(std::begin(kTimes), std::end(kTimes)));
  // The intro sound plays: the engine's chime, heard from its first note.
  ASSERT_EQ(FlxG::sound->list->length, 1);
  auto* chime = dynamic_cast<FlxSound*>(FlxG::sound->list->members[0].get());
  ASSERT_NE(chime, nullptr);
  EXPECT_TRUE(chime->get_playing());
  ASSERT_NE(chime->_sound, nullptr);
  EXPECT_EQ(chime->_sound->length(), 2000);
  std::vector<float> out(size_t(4410) * 2);  // 0.1 s
  platform::audio::Mixer::render(out.data(), 4410);
  float peak = 0;
  for (size_t i = 1800 * 2; i < out.size(); ++i) peak = std::max(peak, std::abs(out[i]));
  EXPECT_GT(peak, 0.05f);
}

TEST_F(FlxSplashTest, MutedSplashRunsTheSameWithoutSound) {
  FlxSplash::muted = true;
  startGame();
  FlxSplash* s = splash();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FlxG::sound->list->length, 0);
  for (int i = 0; i < 50; ++i) frame(16);
  EXPECT_EQ(s->_curPart, 5);
}

TEST_F(FlxSplashTest, PiecesAppearAtTheirTimesAndTheNameTakesTheirColours) {
  startGame();
  FlxSplash* s = splash();
  ASSERT_NE(s, nullptr);
  Ref<platform::Graphics> gfx = s->_gfx;
  double time = 0;
  int frames = 0;
  std::vector<double> appeared;  // game time at which each piece showed
  std::vector<uint32_t> colours;
  while (appeared.size() < 5 && ++frames < 200) {
    time += frame(16);
    while (int(appeared.size()) < pieces(*gfx)) {
      appeared.push_back(time);
      colours.push_back(s->_text->textColor());
    }
  }
  ASSERT_EQ(appeared.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_GE(appeared[i], kTimes[i] - 1e-9) << i;  // not before its time
    EXPECT_LT(appeared[i], kTimes[i] + 0.017) << i;  // within the frame that reached it
  }
  EXPECT_EQ(colours, std::vector<uint32_t>(std::begin(kColors), std::end(kColors)));
  EXPECT_EQ(s->_curPart, 5);
  EXPECT_EQ(s->_text->text(), FlxSplash::TEXT);
  // The pieces are the logo centred on the sprite's origin: drawn with the
  // origin moved to (50, 50) they give the logo picture.
  auto drawn = make<platform::BitmapData>(100, 100, true, 0);
  platform::Matrix m(1, 0, 0, 1, 50, 50);
  double alpha = s->_sprite->alpha();
  s->_sprite->setAlpha(1);
  drawn->draw(*s->_sprite, &m);
  s->_sprite->setAlpha(alpha);
  auto logo = make<GraphicLogo>();
  for (auto [x, y] : {std::pair{50, 50}, {5, 5}, {94, 5}, {5, 94}, {94, 94}})
    EXPECT_EQ(drawn->getPixel32(x, y), logo->getPixel32(x, y)) << x << "," << y;
  EXPECT_EQ(drawn->getPixel32(50, 2) >> 24, 0u);
}

TEST_F(FlxSplashTest, FadesOutThenHandsOverToTheFirstStateAndGivesSettingsBack) {
  startGame();
  Ref<FlxSplash> s(splash());
  ASSERT_NE(s, nullptr);
  Ref<platform::Sprite> sprite = s->_sprite;
  Ref<platform::TextField> text = s->_text;
  double time = 0;
  double lastAlpha = 1;
  bool fadeSeen = false;
  while (FlxG::get_state() == s.get() && time < 5) {
    time += frame(16);
    if (FlxG::get_state() != s.get()) break;
    double a = sprite->alpha();
    EXPECT_LE(a, lastAlpha);
    EXPECT_EQ(text->alpha(), a);
    lastAlpha = a;
    // Half way through the fade (quadratic ease-out: 3/4 of the way).
    if (!fadeSeen && time >= kTimes[4] + 1.5) {
      fadeSeen = true;
      EXPECT_NEAR(a, 0.25, 0.02);
    }
  }
  EXPECT_TRUE(fadeSeen);
  EXPECT_NEAR(time, kTimes[4] + 3.0, 0.05);
  // The hand-over: first state made at the step after the fade's end, the
  // start signal around it.
  EXPECT_EQ(log, (std::vector<std::string>{"create first", "game started", "update first"}));
  EXPECT_TRUE(s->_sprite == nullptr);  // the splash was destroyed by the switch
  EXPECT_EQ(sprite->parent(), nullptr);
  EXPECT_EQ(text->parent(), nullptr);
  EXPECT_EQ(sprite->alpha(), 0);
  EXPECT_EQ(FlxG::cameras->get_bgColor(), 0xFF336699u);
  EXPECT_TRUE(FlxG::fixedTimestep);
  EXPECT_TRUE(FlxG::autoPause);
  EXPECT_TRUE(FlxTween::globalManager->_tweens.empty());
  // Shown once: a later reset goes straight to the first state, without
  // firing the start signals again.
  log.clear();
  FlxG::resetGame();
  frame(16);
  EXPECT_EQ(log, (std::vector<std::string>{"destroy first", "create first", "update first"}));
}

TEST_F(FlxSplashTest, SkippedSplashStartsWithTheFirstState) {
  startGame(true);
  EXPECT_EQ(log, (std::vector<std::string>{"create first", "game started"}));
  EXPECT_FALSE(FlxSplash::nextState);
  EXPECT_EQ(stage->numChildren(), 1);
}

TEST_F(FlxSplashTest, ResizeRecentresLogoAndNameWithTheGameScale) {
  startGame();
  FlxSplash* s = splash();
  ASSERT_NE(s, nullptr);
  stage->resize(800, 600);
  EXPECT_EQ(s->_sprite->x(), 400);
  EXPECT_EQ(s->_sprite->y(), 280);
  EXPECT_EQ(s->_text->y(), 360);
  game->setScaleX(2);
  game->setScaleY(0.5);
  s->onResize(800, 600);
  EXPECT_EQ(s->_sprite->y(), 290);  // 300 − 20 × 0.5
  EXPECT_EQ(s->_text->y(), 330);    // + 80 × 0.5
  EXPECT_EQ(s->_sprite->scaleX(), 2);
  EXPECT_EQ(s->_text->scaleX(), 2);
  EXPECT_EQ(s->_sprite->scaleY(), 0.5);
  EXPECT_EQ(s->_text->scaleY(), 0.5);
  EXPECT_EQ(s->_text->width(), 800);  // 400 wide before its scale of 2
}

TEST_F(FlxSplashTest, ResetDuringTheSplashLeavesNothingBehind) {
  startGame();
  Ref<FlxSplash> s(splash());
  ASSERT_NE(s, nullptr);
  Ref<platform::Sprite> sprite = s->_sprite;
  Ref<platform::TextField> text = s->_text;
  for (int i = 0; i < 20; ++i) frame(16);  // some pieces drawn
  const int drawn = s->_curPart;
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 5);
  FlxG::resetGame();
  frame(16);
  EXPECT_EQ(sprite->parent(), nullptr);
  EXPECT_EQ(text->parent(), nullptr);
  EXPECT_EQ(FlxG::cameras->get_bgColor(), 0xFF336699u);
  EXPECT_EQ(log, (std::vector<std::string>{"create first", "update first"}));
  // The timers and tweens went with the switch: nothing fires into the old splash.
  for (int i = 0; i < 300; ++i) frame(16);
  EXPECT_EQ(s->_curPart, drawn);
  EXPECT_EQ(sprite->alpha(), 1);
}

TEST_F(FlxSplashTest, ReachableByNameAndSafeBeyondItsPieces) {
  const Dynamic cls(&FlxSplash::staticClass());
  Reflect::setField(cls, "muted", Dynamic(true));
  EXPECT_TRUE(FlxSplash::muted);
  Reflect::setField(cls, "nextState", Dynamic(&FlxState::staticClass()));
  ASSERT_TRUE(FlxSplash::nextState);
  EXPECT_NE(FlxSplash::nextState(), nullptr);
  Reflect::setField(cls, "nextState", Dynamic(&GraphicLogo::staticClass()));  // not a state: none
  EXPECT_EQ(FlxSplash::nextState(), nullptr);
  EXPECT_THROW(Reflect::setField(cls, "nextState", Dynamic(3)), Error);
  FlxSplash::nextState = nullptr;
  startGame();
  Ref<FlxSplash> s(splash());
  ASSERT_NE(s, nullptr);
  for (int i = 0; i < 6; ++i) Reflect::callMethod(Dynamic(s.get()), "timerCallback");
  EXPECT_EQ(s->_curPart, 5);
  EXPECT_EQ(pieces(*s->_gfx), 5);
  EXPECT_EQ(Reflect::field(Dynamic(s.get()), "_colors").length(), 5);
}

}  // namespace
