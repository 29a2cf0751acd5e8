// The song screen's tagged tweens on the real song screen: durations in
// steps at the song's tempo, tags that replace each other (and completions
// that never take a newer tween's tag), instant changes for durations that
// are zero, negative or not numbers, the ease names, the camera zoom and
// shader amounts, the shaking eyes and the camera filters.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "platform/BitmapFilter.h"
#include "platform/BlurFilter.h"
#include "runtime/Reflect.h"
#include "source/core/Conductor.h"
#include "source/objects/ShakySprite.h"
#include "source/play/PlayState.h"
#include "source/screens/MusicBeatState.h"
#include "tests/source/SongEventsEnv.h"

namespace {

// Opens a song screen, asks it for tweens by tag, steps the game and reads back what changed.
// SetUp opens the song and adds a small sprite to the screen. Each test then calls the screen's
// tween or filter operations and looks at the sprite, the cameras or the shader amounts. A running
// tween is found in modchartTweens under its tag, and its entry going away is how the tests see
// that it has ended. Durations are given in steps, and a step lasts 15 / bpm seconds, so the tests
// convert them before they call play().
class SongTweensTest : public SongEventsEnv {
 protected:
  void SetUp() override {
    SongEventsEnv::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so it has to be asked for
    // here; otherwise the song would be opened in an environment that was not set up.
    if (IsSkipped()) return;
    open("first-light");
    sprite = make<FlxSprite>(0, 0);
    sprite->makeGraphic(4, 4);
    screen->add(sprite);
  }
  void TearDown() override {
    // The sprite is let go before the base class takes down the game it belongs to.
    sprite = nullptr;
    SongEventsEnv::TearDown();
  }
  // Frames of the game until `seconds` of game time have passed.
  void play(double seconds) {
    // A frame counts as a sixtieth of a second, and the time is rounded to whole frames: 0.55 s is
    // 33 frames and 0.05 s is 3.
    for (int i = 0; i < std::lround(seconds * 60); ++i) frame();
  }
  // Counts the tweens the global manager holds, whoever started them, so it is useful as a before
  // and after comparison. Without a manager the count is 0.
  static int32_t liveTweens() {
    return FlxTween::globalManager ? static_cast<int32_t>(FlxTween::globalManager->_tweens.size()) : 0;
  }
  Ref<FlxSprite> sprite;
};

TEST_F(SongTweensTest, FourStepsLastTheirTimeAtTheSongsTempo) {
  for (double bpm : {100.0, 200.0}) {
    SCOPED_TRACE(bpm);
    // The tempo is changed before the tween is asked for, since its length in seconds comes from
    // the tempo: four steps are 0.6 s at 100 bpm and 0.3 s at 200.
    Conductor::changeBPM(bpm);
    const double fourSteps = 60.0 / bpm;  // a beat
    sprite->set_alpha(1);
    screen->tweenAlpha("fade", sprite.get(), 0, 4, "");
    // Stops three frames short of the end and then runs six more, so the end must fall in between.
    // At 100 bpm that is frame 33, then frame 39, around an end at frame 36.
    play(fourSteps - 0.05);
    EXPECT_GT(sprite->get_alpha(), 0.01);
    EXPECT_TRUE(screen->modchartTweens.count("fade"));
    play(0.1);
    EXPECT_DOUBLE_EQ(sprite->get_alpha(), 0);
    EXPECT_FALSE(screen->modchartTweens.count("fade"));
  }
}

TEST_F(SongTweensTest, ANewTweenUnderATagStopsTheOldOneWhereItIsAndKeepsTheTag) {
  // A step is a quarter of a beat: 60 / bpm / 4 = 15 / bpm seconds.
  const double step = 15.0 / Conductor::bpm;
  sprite->set_x(0);
  screen->tweenPosition("move", sprite.get(), 100, 0, 8, "");
  // Half of the eight steps, so a linear move from 0 to 100 should be near 50; the 5 allows for
  // whole frames.
  play(4 * step);
  const double halfway = sprite->get_x();
  EXPECT_NEAR(halfway, 50, 5);
  // The second runs from where the first stopped, and is longer than what
  // was left of the first: when the first would have ended the tag is
  // still the second's.
  screen->tweenPosition("move", sprite.get(), 0, 0, 16, "");
  // Keeps a reference to the second tween itself, so that the check below compares tweens and not
  // merely whether the tag is in use.
  const Ref<FlxTween> second = screen->modchartTweens["move"];
  // Four steps and five make nine, one past the eight the first tween would have taken, while the
  // second still has eleven of its sixteen to go.
  play(5 * step);
  EXPECT_LT(sprite->get_x(), halfway);
  ASSERT_TRUE(screen->modchartTweens.count("move"));
  EXPECT_EQ(screen->modchartTweens["move"], second);
  // Seventeen steps since the second tween began, one more than its length, so it has ended and
  // given up the tag.
  play(12 * step);
  EXPECT_DOUBLE_EQ(sprite->get_x(), 0);
  EXPECT_FALSE(screen->modchartTweens.count("move"));
}

TEST_F(SongTweensTest, DurationsThatAreZeroNegativeOrNotNumbersChangeAtOnce) {
  const double nan = std::nan("");
  // Infinity belongs with the others: a tween that long would never end, so the value is set at
  // once here too.
  const double durations[] = {0, -3, nan, INFINITY};
  for (double d : durations) {
    SCOPED_TRACE(d);
    // Taken before the first call of the round, so that a tween started by any of the calls below
    // would show as a higher count at its end.
    const int32_t before = liveTweens();
    sprite->set_alpha(1);
    screen->tweenAlpha("a", sprite.get(), 0.25, d, "");
    EXPECT_DOUBLE_EQ(sprite->get_alpha(), 0.25);
    screen->tweenColour("c", sprite.get(), 0xFF336699u, d, "");
    // The colour is passed with a full alpha byte, and the comparison masks it off to look at red,
    // green and blue alone.
    EXPECT_EQ(sprite->get_color() & 0xFFFFFFu, 0x336699u);
    screen->tweenPosition("p", sprite.get(), 7, 9, d, "");
    EXPECT_DOUBLE_EQ(sprite->get_x(), 7);
    EXPECT_DOUBLE_EQ(sprite->get_y(), 9);
    screen->tweenScale("s", sprite.get(), 2, 3, d, "");
    EXPECT_DOUBLE_EQ(sprite->scale->get_x(), 2);
    EXPECT_DOUBLE_EQ(sprite->scale->get_y(), 3);
    screen->tween_camerazoom(1.3, d, "quadOut");
    EXPECT_DOUBLE_EQ(screen->camGame->get_zoom(), 1.3);
    // An instant zoom moves the rest zoom along with the camera's, just as a tween does when it
    // ends.
    EXPECT_DOUBLE_EQ(screen->defaultCamZoom, 1.3);
    screen->chrom_shaderTween(0.4, d, "");
    EXPECT_DOUBLE_EQ(screen->get_chromAmt(), 0.4);
    EXPECT_EQ(liveTweens(), before) << "no tween was started";
  }
  // No sprite or no tag: nothing at all.
  screen->tweenAlpha("", sprite.get(), 0.9, 0, "");
  screen->tweenAlpha("a", nullptr, 0.9, 4, "");
  EXPECT_DOUBLE_EQ(sprite->get_alpha(), 0.25);
}

TEST_F(SongTweensTest, EaseNamesIgnoreCaseAndAnythingElseIsLinear) {
  struct Case {
    const char* name;
    double (*expected)(double);
  };
  // The names that fall back to linear include a curve without its direction, "quad", and a known
  // name with a trailing space, which shows that names are not trimmed before they are compared.
  const Case cases[] = {
      {"quadInOut", &FlxEase::quadInOut}, {"QUADIN", &FlxEase::quadIn},   {"cubeout", &FlxEase::cubeOut},
      {"BackInOut", &FlxEase::backInOut}, {"elasticOut", &FlxEase::elasticOut}, {"quintin", &FlxEase::quintIn},
      {"quad", &FlxEase::linear},         {"sineIn", &FlxEase::linear},   {"", &FlxEase::linear},
      {"quadinout ", &FlxEase::linear},
  };
  for (const Case& c : cases) {
    const auto ease = PlayState::getEasingStyle(c.name);
    // One point would not do: at 0.5 quadInOut gives 0.5, the same as linear, so 0.2 and 0.9 are
    // what tell such curves apart.
    for (double t : {0.2, 0.5, 0.9}) EXPECT_DOUBLE_EQ(ease(t), c.expected(t)) << c.name << " at " << t;
  }
  // Independent values: quadIn(0.3) = 0.09, linear(0.3) = 0.3.
  EXPECT_DOUBLE_EQ(PlayState::getEasingStyle("QuadIn")(0.3), 0.09);
  EXPECT_DOUBLE_EQ(PlayState::getEasingStyle("nonsense")(0.3), 0.3);
}

TEST_F(SongTweensTest, CameraZoomTweensToTheRestZoomWithoutATargetAndKeepsWhereItEnds) {
  const double step = 15.0 / Conductor::bpm;
  screen->defaultCamZoom = 0.8;
  screen->camGame->set_zoom(1.2);
  // Not a number stands for "no target" here, and the zoom then heads for defaultCamZoom, from 1.2
  // to 0.8.
  screen->tween_camerazoom(std::nan(""), 4, "linear");
  ASSERT_TRUE(screen->modchartTweens.count("cameraZoomTween"));
  // The extra 0.05 s is three frames past the end, so that rounding to whole frames cannot leave
  // the tween unfinished.
  play(4 * step + 0.05);
  EXPECT_FALSE(screen->modchartTweens.count("cameraZoomTween"));
  EXPECT_NEAR(screen->camGame->get_zoom(), 0.8, 0.02);
  // The rest zoom must equal the camera's own zoom exactly, while the line above holds that zoom
  // to the target within 0.02: what is kept is where the camera ended.
  EXPECT_DOUBLE_EQ(screen->defaultCamZoom, screen->camGame->get_zoom());

  screen->tween_camerazoom(1.5, 8, "cubeIn");
  const Ref<FlxTween> first = screen->modchartTweens["cameraZoomTween"];
  // All camera zooms share one tag, so this shorter one replaces the eight-step zoom to 1.5. Had
  // the first gone on, the zoom would not rest near 0.9 two steps later.
  screen->tween_camerazoom(0.9, 2, "");
  EXPECT_NE(screen->modchartTweens["cameraZoomTween"], first);
  play(2 * step + 0.05);
  EXPECT_DOUBLE_EQ(screen->defaultCamZoom, screen->camGame->get_zoom());
  EXPECT_NEAR(screen->defaultCamZoom, 0.9, 0.02);
}

TEST_F(SongTweensTest, ShaderAmountsTweenUnderTheirTagsAndWithoutATargetGoToZero) {
  const double step = 15.0 / Conductor::bpm;
  // Gives the blur somewhere to come down from; starting at 0, the tween without a target would
  // have nothing to show.
  screen->set_blurAmt(3);
  screen->blur_shaderTween(std::nan(""), 2, "");
  screen->chrom_shaderTween(0.5, 2, "quadOut");
  screen->curve_shaderTween(2, 2, "");
  for (const char* tag : {"blurTween", "chromTween", "curveTween"}) EXPECT_TRUE(screen->modchartTweens.count(tag));
  play(2 * step + 0.05);
  EXPECT_DOUBLE_EQ(screen->get_blurAmt(), 0);
  EXPECT_DOUBLE_EQ(screen->get_chromAmt(), 0.5);
  EXPECT_DOUBLE_EQ(screen->get_curveAmt(), 2);
  for (const char* tag : {"blurTween", "chromTween", "curveTween"}) EXPECT_FALSE(screen->modchartTweens.count(tag));
}

TEST_F(SongTweensTest, EyesShakeAtOnceOrTowardsTheAmountAndOnlyWhenBothExist) {
  const double step = 15.0 / Conductor::bpm;
  // The eyes are the stage's layers, written by their names on any stage.
  const Dynamic self(screen.get());
  Ref<ShakySprite> leftEye = make<ShakySprite>();
  Ref<ShakySprite> rightEye = make<ShakySprite>();
  // The screen finds the eyes by field name, so they are written through reflection. The right one
  // is left out at first to check that a lone eye is not touched.
  Reflect::setField(self, "leftEye", Dynamic(leftEye.get()));
  screen->eyeShakeTween(5, 0);
  EXPECT_DOUBLE_EQ(leftEye->shakeXAmt, 0) << "one eye alone does nothing";
  Reflect::setField(self, "rightEye", Dynamic(rightEye.get()));
  screen->eyeShakeTween(5, 0);
  EXPECT_DOUBLE_EQ(leftEye->shakeXAmt, 5);
  EXPECT_DOUBLE_EQ(rightEye->shakeYAmt, 5);
  // Each eye gets a tween and a tag of its own, going from the 5 set above down to 1 over four
  // steps.
  screen->eyeShakeTween(1, 4);
  ASSERT_TRUE(screen->modchartTweens.count("leftShakeTween") && screen->modchartTweens.count("rightShakeTween"));
  play(4 * step + 0.05);
  EXPECT_DOUBLE_EQ(leftEye->shakeXAmt, 1);
  EXPECT_DOUBLE_EQ(rightEye->shakeYAmt, 1);
  EXPECT_FALSE(screen->modchartTweens.count("leftShakeTween"));
}

TEST_F(SongTweensTest, ResetKeepsOnlyTheBlurAndReApplyRestoresTheStagesFilters) {
  using Filters = std::vector<Ref<platform::BitmapFilter>>;
  screen->blurFilter = make<platform::BlurFilter>();
  // This is a BlurFilter too, but a separate object. Its staying on camOther below shows that what
  // is left out there is the screen's own blurFilter and not every filter of that class.
  const Ref<platform::BitmapFilter> other = make<platform::BlurFilter>(2, 2);
  screen->targetFilters = {other, screen->blurFilter};
  screen->leftBar = make<FlxSprite>();
  screen->rightBar = make<FlxSprite>();

  screen->resetFilters();
  EXPECT_EQ(screen->camGame->_filters, Filters{screen->blurFilter});
  EXPECT_EQ(screen->camHUD->_filters, Filters{screen->blurFilter});
  EXPECT_EQ(screen->camOther->_filters, Filters{});
  // The bars are made all but invisible instead of being given an alpha of exactly 0.
  EXPECT_DOUBLE_EQ(screen->leftBar->get_alpha(), 0.000001);

  screen->reApplyFilters();
  EXPECT_EQ(screen->camGame->_filters, screen->targetFilters);
  EXPECT_EQ(screen->camHUD->_filters, screen->targetFilters);
  EXPECT_EQ(screen->camOther->_filters, Filters{other}) << "the top camera never gets the blur";
  EXPECT_DOUBLE_EQ(screen->rightBar->get_alpha(), 1);

  // Without stage filters only the bars come back.
  screen->resetFilters();
  // With the list empty, camGame must keep the blur that the reset gave it and not take over an
  // empty list.
  screen->targetFilters.clear();
  screen->reApplyFilters();
  EXPECT_EQ(screen->camGame->_filters, Filters{screen->blurFilter});
  EXPECT_DOUBLE_EQ(screen->leftBar->get_alpha(), 1);
}

}  // namespace

namespace {

TEST_F(SongTweensTest, TheOperationsAreReachableByName) {
  const Dynamic self(static_cast<Object*>(screen.get()));
  // The ease is left out here, and in the zoom call below, so calls by name must also work without
  // their last argument. The duration of 0 lets the result be read without running a frame.
  Reflect::callMethod(self, "tweenAlpha", std::vector<Dynamic>{Dynamic("byName"), Dynamic(sprite), Dynamic(0.5), Dynamic(0)});
  EXPECT_DOUBLE_EQ(sprite->get_alpha(), 0.5);
  Reflect::callMethod(self, "tween_camerazoom", std::vector<Dynamic>{Dynamic(0.7), Dynamic(0)});
  EXPECT_DOUBLE_EQ(screen->defaultCamZoom, 0.7);
}

}  // namespace

namespace {

TEST_F(SongTweensTest, AFinishingTweenLeavesATagThatNamesANewerTween) {
  const double step = 15.0 / Conductor::bpm;
  screen->tweenAlpha("shared", sprite.get(), 0, 2, "");
  // Something else takes the tag without stopping the first tween (as a
  // holder of the same map may): the first one's end must leave it alone.
  const Ref<FlxSprite> other = make<FlxSprite>();
  // Ten seconds is far longer than the two steps played below, so this tween is still running when
  // the first one ends.
  const Ref<FlxTween> newer = FlxTween::tween(Dynamic(other), Dynamic::record({{"alpha", Dynamic(0.5)}}), 10);
  screen->modchartTweens["shared"] = newer;
  play(2 * step + 0.05);
  EXPECT_DOUBLE_EQ(sprite->get_alpha(), 0) << "the first tween ran to its end";
  ASSERT_TRUE(screen->modchartTweens.count("shared"));
  EXPECT_EQ(screen->modchartTweens["shared"], newer);
  // The newer tween is still live at this point and is stopped by hand, so it does not outlast the
  // test.
  newer->cancel();
}

}  // namespace

namespace {

TEST_F(SongTweensTest, LeavingTheSongStopsItsTweens) {
  const double step = 15.0 / Conductor::bpm;
  screen->blur_shaderTween(5, 8, "");
  screen->tweenAlpha("leaving", sprite.get(), 0, 8, "");
  // Held separately so that the tween can still be asked whether it is active after the screen has
  // been left.
  const Ref<FlxTween> blur = screen->modchartTweens["blurTween"];
  play(2 * step);
  // With both transitions skipped the switch is done within the single frame below, which the
  // check on the current state relies on.
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<MusicBeatState>());
  frame();
  ASSERT_NE(FlxG::get_state(), screen.get());
  const double blurAtLeave = screen->get_blurAmt();
  const double alphaAtLeave = sprite->get_alpha();
  // Shows that the blur had really begun to move; a tween that never started would pass the
  // comparisons below as well.
  EXPECT_GT(blurAtLeave, 0);
  // Two steps before leaving and eight after make ten, beyond the eight both tweens were given, so
  // any that still ran would have reached its target by now.
  play(8 * step);
  EXPECT_DOUBLE_EQ(screen->get_blurAmt(), blurAtLeave);
  EXPECT_DOUBLE_EQ(sprite->get_alpha(), alphaAtLeave);
  EXPECT_FALSE(blur->get_active());
}

}  // namespace
