// Buttons driven as the program drives them: SDL mouse and finger events go
// through the application's event pump and the stage, and the game loop
// updates the button in its state.

#include "engine/ui/FlxTypedButton.h"

#include <string>
#include <vector>

#include "../input/PointerTestEnv.h"
#include "engine/FlxState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/atlas/FlxAtlas.h"
#include "engine/input/mouse/FlxMouseButton.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/ui/FlxButtonEvent.h"
#include "engine/ui/FlxSpriteButton.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/CameraCapture.h"
#include "tests/fixtures/LoopbackTone.h"

namespace {

// The button's area: [100, 180) × [50, 70) on a 320 × 180 game.
constexpr int kInX = 110, kInY = 55, kOutX = 10, kOutY = 10;

class FlxTypedButtonTest : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame();
    step();  // the first state is running
  }

  Ref<FlxTypedButton> addButton(FlxTypedButton::Callback onClick = nullptr) {
    auto b = make<FlxTypedButton>(100, 50, std::move(onClick));
    FlxG::get_state()->add(b);
    return b;
  }

  // Every event of the button appended to `log` by name.
  void record(FlxTypedButton& b) {
    b.onDown->callback = [this] { log.push_back("down"); };
    b.onUp->callback = [this] { log.push_back("up"); };
    b.onOver->callback = [this] { log.push_back("over"); };
    b.onOut->callback = [this] { log.push_back("out"); };
  }

  // One frame: the mouse moved to (x, y), the left button pressed (+1),
  // released (-1) or left as it is (0) there, then one update step.
  struct Frame {
    int x, y, button;
  };
  void play(const std::vector<Frame>& frames) {
    for (const Frame& f : frames) {
      pushMotion(f.x, f.y);
      if (f.button) pushButton(f.button > 0, SDL_BUTTON_LEFT, f.x, f.y);
      step();
    }
  }

  static std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& e : v) s += (s.empty() ? "" : " ") + e;
    return s;
  }
  static std::string animationOf(FlxTypedButton& b) {
    FlxAnimation* a = b.animation->get_curAnim();
    return a && a->name ? *a->name : "";
  }

  std::vector<std::string> log;
};

}  // namespace

TEST_F(FlxTypedButtonTest, ANewButtonShowsTheDefaultGraphicAndStartsNormal) {
  auto b = addButton();
  EXPECT_EQ(b->frameWidth, 80);
  EXPECT_EQ(b->frameHeight, 20);
  EXPECT_EQ(b->numFrames, 3);
  EXPECT_DOUBLE_EQ(b->get_width(), 80);
  EXPECT_DOUBLE_EQ(b->scrollFactor->get_x(), 0);
  EXPECT_DOUBLE_EQ(b->scrollFactor->get_y(), 0);
  EXPECT_EQ(b->get_status(), FlxTypedButton::NORMAL);
  EXPECT_EQ(b->lastStatus, -1);
  step();  // the first update starts the animation of NORMAL
  EXPECT_EQ(b->lastStatus, FlxTypedButton::NORMAL);
  EXPECT_EQ(animationOf(*b), "normal");
}

TEST_F(FlxTypedButtonTest, EachStatusShowsItsFrameOfTheDefaultImage) {
  // Face level, top line and bottom line of each frame, from the image's
  // description: raised faces are light on top and dark at the bottom, the
  // pressed one is dark on top.
  struct Case {
    int32_t status;
    const char* animation;
    uint32_t face;
    bool topLighter, bottomDarker, topDarker;
  };
  const Case cases[] = {{FlxTypedButton::NORMAL, "normal", 192, true, true, false},
                        {FlxTypedButton::HIGHLIGHT, "highlight", 211, true, true, false},
                        {FlxTypedButton::PRESSED, "pressed", 161, false, false, true}};
  bt_test::useUnitScaleMode();
  FlxCamera& cam = *FlxG::camera;
  cam.bgColor = 0xFF0000FFu;
  auto b = make<FlxTypedButton>(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    b->set_status(c.status);
    b->updateStatusAnimation();
    EXPECT_EQ(animationOf(*b), c.animation);
    bt_test::beginCameraFrame(cam);
    b->draw();
    auto px = bt_test::captureCamera(cam);
    ASSERT_TRUE(px);
    auto grey = [&](int x, int y) { return px->getPixel32(x, y) & 0xFFFFFFu; };
    const uint32_t face = c.face * 0x010101u;
    EXPECT_EQ(grey(40, 10), face);
    EXPECT_EQ(px->getPixel32(0, 0), 0xFF0000FFu);  // a transparent corner shows the background
    EXPECT_EQ(px->getPixel32(79, 19), 0xFF0000FFu);
    EXPECT_EQ(grey(40, 0), 0u);  // black outline
    EXPECT_EQ(grey(0, 10), 0u);
    EXPECT_EQ(grey(40, 2), 0u);  // the second outline inside the rim
    const uint32_t top = grey(40, 3) & 0xFF, bottom = grey(40, 16) & 0xFF;
    EXPECT_EQ(top > c.face, c.topLighter);
    EXPECT_EQ(top < c.face, c.topDarker);
    EXPECT_EQ(bottom < c.face, c.bottomDarker);
    EXPECT_EQ(grey(81, 10), 0x0000FFu);  // nothing beyond the frame
  }
}

TEST_F(FlxTypedButtonTest, OneFrameGraphicsShowTheSameFrameInEveryStatus) {
  auto b = addButton();
  auto single = make<platform::BitmapData>(30, 10, true, 0xFF00FF00u);
  b->loadGraphic(Ref<platform::BitmapData>(single), true, 30, 10);
  EXPECT_EQ(b->numFrames, 1);
  for (int32_t s : {FlxTypedButton::NORMAL, FlxTypedButton::HIGHLIGHT, FlxTypedButton::PRESSED}) {
    b->set_status(s);
    b->updateStatusAnimation();
    EXPECT_EQ(b->animation->get_frameIndex(), 0) << s;
  }
  // Another sheet while hovered: frame 0 until the status changes again.
  b->set_status(FlxTypedButton::NORMAL);
  play({{kInX, kInY, 0}});
  EXPECT_EQ(b->get_status(), FlxTypedButton::HIGHLIGHT);
  auto sheet = make<platform::BitmapData>(30, 30, true, 0xFF00FF00u);
  b->loadGraphic(Ref<platform::BitmapData>(sheet), true, 30, 10);
  EXPECT_EQ(b->animation->get_frameIndex(), 0);
  play({{kInX + 1, kInY, 0}});
  EXPECT_EQ(b->animation->get_frameIndex(), 0);
  play({{kInX + 1, kInY, +1}});
  EXPECT_EQ(b->animation->get_frameIndex(), 2);
}

TEST_F(FlxTypedButtonTest, ClicksNeedAPressAndAReleaseOverTheButton) {
  struct Case {
    const char* name;
    bool allowSwiping;
    std::vector<Frame> frames;
    const char* events;
    int32_t finalStatus;
  };
  const Case cases[] = {
      {"press and release over", true,
       {{kInX, kInY, 0}, {kInX, kInY, +1}, {kInX, kInY, 0}, {kInX, kInY, -1}, {kInX, kInY, 0}},
       "over down up",
       FlxTypedButton::HIGHLIGHT},
      {"press over, leave, release outside", true,
       {{kInX, kInY, 0}, {kInX, kInY, +1}, {kOutX, kOutY, 0}, {kOutX, kOutY, -1}, {kOutX, kOutY, 0}},
       "over down out",
       FlxTypedButton::NORMAL},
      {"press outside, swipe on, release over", true,
       {{kOutX, kOutY, +1}, {kInX, kInY, 0}, {kInX, kInY, 0}, {kInX, kInY, -1}, {kInX, kInY, 0}, {kInX, kInY, 0}},
       "down out over",
       FlxTypedButton::HIGHLIGHT},
      {"press outside, move on without swiping, release over", false,
       {{kOutX, kOutY, +1}, {kInX, kInY, 0}, {kInX, kInY, -1}, {kInX, kInY, 0}},
       "over",
       FlxTypedButton::HIGHLIGHT},
      {"press over, leave, come back, release over", true,
       {{kInX, kInY, +1}, {kOutX, kOutY, 0}, {kInX, kInY, 0}, {kInX, kInY, -1}, {kInX, kInY, 0}, {kInX, kInY, 0}},
       "down out down out over",
       FlxTypedButton::HIGHLIGHT},
      {"leave without pressing", true,
       {{kInX, kInY, 0}, {kOutX, kOutY, 0}, {kOutX, kOutY, 0}},
       "over out",
       FlxTypedButton::NORMAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    play({{kOutX + 1, kOutY + 1, 0}});
    int clicks = 0;
    auto b = addButton([&] { ++clicks; });
    record(*b);
    b->allowSwiping = c.allowSwiping;
    play(c.frames);
    EXPECT_EQ(joined(log), c.events);
    EXPECT_EQ(clicks, 0);  // the recording replaced the click callback
    EXPECT_EQ(b->get_status(), c.finalStatus);
    EXPECT_EQ(animationOf(*b), b->statusAnimations[size_t(c.finalStatus)]);
    EXPECT_EQ(b->get_currentInput(), nullptr);
    EXPECT_TRUE(b->get_released());
    FlxG::get_state()->remove(b.get());
    b->destroy();
  }
}

TEST_F(FlxTypedButtonTest, TheReleaseClicksBeforeTheNextUpdateAndOnlyOnce) {
  auto b = addButton();
  record(*b);
  play({{kInX, kInY, 0}, {kInX, kInY, +1}});
  EXPECT_EQ(joined(log), "over down");
  EXPECT_EQ(b->get_status(), FlxTypedButton::PRESSED);
  EXPECT_EQ(animationOf(*b), "pressed");
  EXPECT_EQ(b->get_currentInput(), static_cast<IFlxInput*>(FlxMouseButton::getByID(-1)));
  // The button's own press record answers as an input does.
  EXPECT_TRUE(b->get_justPressed());
  step();
  EXPECT_TRUE(b->get_pressed());
  EXPECT_FALSE(b->get_justPressed());

  pushButton(false, SDL_BUTTON_LEFT, kInX, kInY);
  app->pumpEvents();  // the stage's "mouseUp", no update yet
  EXPECT_EQ(joined(log), "over down up");
  EXPECT_EQ(b->get_status(), FlxTypedButton::HIGHLIGHT);
  EXPECT_TRUE(b->get_justReleased());
  clock += kStepMs;
  app->stage().broadcastEnterFrame();
  step();
  EXPECT_EQ(joined(log), "over down up");
  EXPECT_EQ(b->get_status(), FlxTypedButton::HIGHLIGHT);
  EXPECT_EQ(animationOf(*b), "highlight");
  EXPECT_TRUE(b->get_released());
  EXPECT_FALSE(b->get_justReleased());

  // A release that the stage reports away from the button is no click,
  // even when the mouse was over it at the last update.
  log.clear();
  play({{kInX, kInY, +1}});
  pushMotion(kOutX, kOutY);
  pushButton(false, SDL_BUTTON_LEFT, kOutX, kOutY);
  step();
  EXPECT_EQ(joined(log), "down out");

  // A tap (press and release between two updates) clicks too.
  log.clear();
  play({{kInX, kInY, 0}});
  pushButton(true, SDL_BUTTON_LEFT, kInX, kInY);
  pushButton(false, SDL_BUTTON_LEFT, kInX, kInY);
  step();
  step();
  step();
  EXPECT_EQ(joined(log), "over down up");
}

TEST_F(FlxTypedButtonTest, EachEventPlaysItsOwnSoundAfterItsCallback) {
  ASSERT_TRUE(platform::audio::Mixer::openLoopback(bt_test::kLoopbackRate));
  auto b = addButton();
  record(*b);
  for (FlxButtonEvent* e : {b->onOver.get(), b->onDown.get(), b->onUp.get(), b->onOut.get()}) e->sound = bt_test::toneSound(1.0);
  auto playing = [&] {
    std::string s;
    for (auto [name, e] : {std::pair{"over", b->onOver.get()}, std::pair{"down", b->onDown.get()},
                           std::pair{"up", b->onUp.get()}, std::pair{"out", b->onOut.get()}})
      if (e->sound->get_playing()) s += (s.empty() ? "" : " ") + std::string(name);
    return s;
  };
  // Callbacks see their own sound still silent.
  std::vector<bool> silentInCallback;
  b->onDown->callback = [&] {
    log.push_back("down");
    silentInCallback.push_back(!b->onDown->sound->get_playing());
  };
  play({{kInX, kInY, 0}});
  EXPECT_EQ(playing(), "over");
  play({{kInX, kInY, +1}});
  EXPECT_EQ(playing(), "over down");
  play({{kInX, kInY, -1}});
  EXPECT_EQ(playing(), "over down up");
  play({{kOutX, kOutY, 0}});
  EXPECT_EQ(playing(), "over down up out");
  EXPECT_EQ(joined(log), "over down up out");
  EXPECT_EQ(silentInCallback, std::vector<bool>{true});
  // The button's sounds go with it.
  Ref<FlxSound> upSound = b->onUp->sound;
  FlxG::get_state()->remove(b.get());
  b->destroy();
  EXPECT_FALSE(upSound->get_exists());
  platform::audio::Mixer::close();
}

TEST_F(FlxTypedButtonTest, TouchesPressAndClickLikeTheMouse) {
  auto b = addButton();
  record(*b);
  // Shares of the window: (110, 55) and (10, 10) on 320 × 180.
  const float inX = kInX / 320.f, inY = kInY / 180.f, outX = kOutX / 320.f, outY = kOutY / 180.f;
  pushFinger(SDL_FINGERDOWN, 7, inX, inY);
  step();
  EXPECT_EQ(joined(log), "down");
  EXPECT_EQ(b->get_status(), FlxTypedButton::PRESSED);
  ASSERT_FALSE(FlxG::touches->list.empty());
  EXPECT_EQ(b->get_currentInput(), static_cast<IFlxInput*>(FlxG::touches->list[0].get()));
  step();
  pushFinger(SDL_FINGERUP, 7, inX, inY);
  step();
  EXPECT_EQ(joined(log), "down up");
  EXPECT_EQ(b->get_status(), FlxTypedButton::HIGHLIGHT);
  step();  // the finger is lifted: nothing is over the button
  EXPECT_EQ(joined(log), "down up out");
  EXPECT_EQ(b->get_status(), FlxTypedButton::NORMAL);

  // A finger put down elsewhere and slid onto the button presses it, and
  // lifting it there is no click.
  log.clear();
  pushFinger(SDL_FINGERDOWN, 8, outX, outY);
  step();
  pushFinger(SDL_FINGERMOTION, 8, inX, inY);
  step();
  pushFinger(SDL_FINGERUP, 8, inX, inY);
  step();
  step();
  step();
  EXPECT_EQ(joined(log), "down out");
  EXPECT_EQ(b->get_status(), FlxTypedButton::NORMAL);
}

TEST_F(FlxTypedButtonTest, ASecondFingerTakesThePressOverWithoutASecondDown) {
  auto b = addButton();
  record(*b);
  const float y = kInY / 180.f;
  pushFinger(SDL_FINGERDOWN, 1, kInX / 320.f, y);
  step();
  pushFinger(SDL_FINGERDOWN, 2, (kInX + 20) / 320.f, y);
  step();
  EXPECT_EQ(joined(log), "down");
  ASSERT_EQ(FlxG::touches->list.size(), 2u);
  EXPECT_EQ(b->get_currentInput(), static_cast<IFlxInput*>(FlxG::touches->list[1].get()));
  // The first finger's release is not the press's; the second's clicks.
  pushFinger(SDL_FINGERUP, 1, kInX / 320.f, y);
  step();
  EXPECT_EQ(joined(log), "down");
  EXPECT_EQ(b->get_status(), FlxTypedButton::PRESSED);
  pushFinger(SDL_FINGERUP, 2, (kInX + 20) / 320.f, y);
  step();
  step();
  EXPECT_EQ(joined(log), "down up out");
}

TEST_F(FlxTypedButtonTest, OneUpdateFiresOneDownWhateverTheCamerasAndButtons) {
  // A second camera over the same view, and the right button listed too.
  auto second = make<FlxCamera>(0, 0, 320, 180);
  FlxG::cameras->add(second, true);
  auto b = addButton();
  record(*b);
  b->mouseButtons = {-1, -3, -7};  // -7 names no button and is skipped
  pushMotion(kInX, kInY);
  pushButton(true, SDL_BUTTON_LEFT, kInX, kInY);
  pushButton(true, SDL_BUTTON_RIGHT, kInX, kInY);
  step();
  EXPECT_EQ(joined(log), "down");
  // The first input tested that was just pressed is the one recorded.
  EXPECT_EQ(b->get_currentInput(), static_cast<IFlxInput*>(FlxMouseButton::getByID(-1)));
  pushButton(false, SDL_BUTTON_RIGHT, kInX, kInY);
  step();
  pushButton(false, SDL_BUTTON_LEFT, kInX, kInY);
  step();
  step();
  EXPECT_EQ(joined(log), "down up");
}

TEST_F(FlxTypedButtonTest, MovingTooFarAbandonsThePress) {
  for (bool swiping : {true, false}) {
    SCOPED_TRACE(swiping ? "swiping" : "not swiping");
    log.clear();
    play({{kOutX, kOutY, 0}});
    auto b = addButton();
    record(*b);
    b->maxInputMovement = 10;
    b->allowSwiping = swiping;
    play({{kInX, kInY, +1}, {kInX + 10, kInY, 0}});
    EXPECT_EQ(joined(log), "down");  // 10 pixels are allowed
    play({{kInX + 11, kInY, 0}});
    EXPECT_EQ(joined(log), "down out");
    EXPECT_EQ(b->get_status(), FlxTypedButton::NORMAL);
    play({{kInX + 11, kInY, 0}});
    EXPECT_EQ(joined(log), swiping ? "down out down" : "down out over");
    play({{kInX + 11, kInY, -1}, {kInX + 11, kInY, 0}});
    // The release is no click either way.
    EXPECT_EQ(joined(log), swiping ? "down out down out over" : "down out over");
    FlxG::get_state()->remove(b.get());
    b->destroy();
  }
}

TEST_F(FlxTypedButtonTest, HoveringWithTheMouseDisabledChangesNothing) {
  auto b = addButton();
  record(*b);
  play({{kInX, kInY, 0}});
  FlxG::get_mouse()->enabled = false;
  b->set_status(FlxTypedButton::NORMAL);
  log.clear();
  play({{kInX + 1, kInY, 0}, {kInX + 2, kInY, 0}});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(b->get_status(), FlxTypedButton::NORMAL);
}

TEST_F(FlxTypedButtonTest, AnInvisibleButtonChecksNoInputButItsRecordStillAges) {
  auto b = addButton();
  record(*b);
  play({{kInX, kInY, +1}});
  EXPECT_EQ(joined(log), "down");
  b->set_visible(false);
  pushButton(false, SDL_BUTTON_LEFT, kInX, kInY);
  step();  // the stage's release is ignored, and so is the update's
  EXPECT_EQ(joined(log), "down");
  EXPECT_EQ(b->get_status(), FlxTypedButton::PRESSED);
  EXPECT_TRUE(b->get_pressed());
  EXPECT_FALSE(b->get_justPressed());  // aged by the update
  play({{kInX, kInY, +1}, {kInX, kInY, -1}});
  EXPECT_EQ(joined(log), "down");
}

TEST_F(FlxTypedButtonTest, TheLabelFollowsTheButtonWithTheOffsetAndAlphaOfItsStatus) {
  auto b = addButton();
  auto l = make<FlxSprite>();
  l->makeGraphic(10, 10);
  l->set_alpha(0.3);
  b->set_label(l);
  EXPECT_EQ(l->scrollFactor, b->scrollFactor);  // one point: they scroll alike
  EXPECT_DOUBLE_EQ(l->get_x(), 100);
  EXPECT_DOUBLE_EQ(l->get_y(), 50);
  EXPECT_DOUBLE_EQ(l->get_alpha(), 0.3);  // kept until the status or alpha changes
  b->set_alpha(0.5);
  EXPECT_DOUBLE_EQ(l->get_alpha(), 0.5 * 0.8);
  play({{kInX, kInY, 0}});
  EXPECT_DOUBLE_EQ(l->get_alpha(), 0.5);  // HIGHLIGHT: the button's alpha
  play({{kInX, kInY, +1}});
  EXPECT_DOUBLE_EQ(l->get_alpha(), 0.25);  // PRESSED: at once
  EXPECT_DOUBLE_EQ(l->get_y(), 50);        // the offset follows at the next update
  step();
  EXPECT_DOUBLE_EQ(l->get_y(), 51);
  b->set_x(120.7);  // at once, floored with pixel-perfect positions
  EXPECT_DOUBLE_EQ(l->get_x(), (b->pixelPerfectPosition ? 120 : 120.7));
  EXPECT_DOUBLE_EQ(l->get_y(), 51);

  // The button draws its label on its own cameras and never updates it.
  bt_test::beginCameraFrame(*FlxG::camera);
  const int before = bt_test::drawCount(*FlxG::camera);
  b->draw();
  EXPECT_EQ(bt_test::drawCount(*FlxG::camera), before + 2);

  // A replaced label keeps a point of its own; the new one shares.
  auto other = make<FlxSprite>();
  b->set_label(other);
  EXPECT_NE(l->scrollFactor, b->scrollFactor);
  EXPECT_EQ(other->scrollFactor, b->scrollFactor);
  EXPECT_FALSE(l->scrollFactor->_inPool);
}

TEST_F(FlxTypedButtonTest, DestroyedFromItsOwnUpCallbackTheButtonLeavesNothingBehind) {
  // Once from the stage's release, once from a finger's in an update.
  for (bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    Weak<FlxTypedButton> weak;
    {
      auto b = addButton();
      weak = b;
      auto l = make<FlxSprite>();
      b->set_label(l);
      b->onUp->sound = make<FlxSound>();
      b->onUp->callback = [this, &weak] {
        log.push_back("up");
        Ref<FlxTypedButton> self = weak.lock();
        FlxG::get_state()->remove(self.get());
        self->destroy();
      };
    }
    log.clear();
    if (mouse) {
      play({{kInX, kInY, +1}, {kInX, kInY, -1}});
    } else {
      pushFinger(SDL_FINGERDOWN, 3, kInX / 320.f, kInY / 180.f);
      step();
      pushFinger(SDL_FINGERUP, 3, kInX / 320.f, kInY / 180.f);
      step();
    }
    EXPECT_EQ(joined(log), "up");
    EXPECT_TRUE(weak.expired());  // nothing, the stage included, holds it
    play({{kInX, kInY, +1}, {kInX, kInY, -1}, {kInX, kInY, 0}});
    EXPECT_EQ(joined(log), "up");
  }
}

TEST_F(FlxTypedButtonTest, ADestroyedButtonNoLongerHearsTheStage) {
  auto b = addButton();
  FlxG::get_state()->remove(b.get());
  b->destroy();
  EXPECT_FALSE(b->onUp);
  EXPECT_FALSE(b->input);
  EXPECT_TRUE(b->labelOffsets.empty());
  // Even put back into a pressed state by hand, a release does nothing.
  int calls = 0;
  b->onUp = make<FlxButtonEvent>([&] { ++calls; });
  b->set_status(FlxTypedButton::PRESSED);
  b->set_currentInput(FlxMouseButton::getByID(-1));
  pushMotion(kInX, kInY);
  pushButton(true, SDL_BUTTON_LEFT, kInX, kInY);
  pushButton(false, SDL_BUTTON_LEFT, kInX, kInY);
  app->pumpEvents();
  EXPECT_EQ(calls, 0);
}

TEST_F(FlxTypedButtonTest, FieldsAreReachableByName) {
  const Dynamic args[] = {Dynamic(5.0), Dynamic(6.0)};
  Ref<Object> o = Reflect::createInstance("engine.ui.FlxTypedButton", args);
  auto* b = dynamic_cast<FlxTypedButton*>(o.get());
  ASSERT_TRUE(b);
  const Dynamic d(o);
  EXPECT_DOUBLE_EQ(Reflect::field(d, "x").asNumber(), 5);
  EXPECT_EQ(Reflect::field(d, "status").asInt(), 0);
  auto l = make<FlxSprite>();
  l->set_alpha(1);
  Reflect::setField(d, "label", Dynamic(Ref<Object>(l)));
  Reflect::setField(d, "status", Dynamic(2));  // through set_status: the label's alpha follows
  EXPECT_DOUBLE_EQ(l->get_alpha(), 0.5);
  EXPECT_EQ(Reflect::field(d, "pressed").asBool(), false);
  EXPECT_ANY_THROW(Reflect::setField(d, "pressed", Dynamic(true)));
  EXPECT_ANY_THROW(Reflect::setField(d, "label", Dynamic(3)));
  EXPECT_ANY_THROW(Reflect::setField(d, "currentInput", Dynamic(Ref<Object>(l))));
  EXPECT_TRUE(Reflect::field(d, "onUp").isObject());
  Reflect::callMethod(d, "onDownHandler");
  EXPECT_TRUE(b->get_justPressed());
  b->destroy();
}

TEST_F(FlxTypedButtonTest, ASpriteButtonPlacesItsIconBelowAndLeftOfItsCorner) {
  auto icon = make<FlxSprite>();
  icon->makeGraphic(8, 8);
  icon->set_alpha(0.9);
  int clicks = 0;
  auto b = make<FlxSpriteButton>(100, 50, icon, [&] { ++clicks; });
  FlxG::get_state()->add(b);
  EXPECT_EQ(b->get_label(), icon);
  EXPECT_DOUBLE_EQ(icon->get_x(), 99);
  EXPECT_DOUBLE_EQ(icon->get_y(), 54);
  EXPECT_DOUBLE_EQ(icon->get_alpha(), 0.9);  // until the first status change
  play({{kInX, kInY, +1}});
  EXPECT_DOUBLE_EQ(icon->get_alpha(), 0.5);
  step();
  EXPECT_DOUBLE_EQ(icon->get_y(), 55);
  play({{kInX, kInY, -1}, {kInX, kInY, 0}});
  EXPECT_EQ(clicks, 1);

  // By class name, with the four arguments in order; a label that is no
  // sprite is refused.
  const Dynamic args[] = {Dynamic(3.0), Dynamic(4.0), Dynamic(Ref<Object>(make<FlxSprite>()))};
  auto byName = Ref<FlxSpriteButton>(
      dynamic_cast<FlxSpriteButton*>(Reflect::createInstance("engine.ui.FlxSpriteButton", args).get()));
  ASSERT_TRUE(byName);
  EXPECT_DOUBLE_EQ(byName->get_label()->get_x(), 2);
  EXPECT_DOUBLE_EQ(byName->get_label()->get_y(), 8);
  const Dynamic bad[] = {Dynamic(0.0), Dynamic(0.0), Dynamic(std::string("icon"))};
  EXPECT_ANY_THROW(Reflect::createInstance("engine.ui.FlxSpriteButton", bad));
  // Without a label there is none.
  EXPECT_FALSE(make<FlxSpriteButton>()->get_label());
}

TEST_F(FlxTypedButtonTest, StampingOnAnAtlasMovesTheButtonAndItsLabelThere) {
  bt_test::useUnitScaleMode();
  auto icon = make<FlxSprite>();
  const std::string iconKey = "button-test-icon";
  icon->makeGraphic(8, 8, 0xFFFF0000u, true, &iconKey);
  auto b = make<FlxSpriteButton>(0, 0, icon);
  auto atlas = make<FlxAtlas>("buttons");
  ASSERT_TRUE(b->stampOnAtlas(atlas.get()));
  Ref<FlxGraphic> atlasGraphic = atlas->get_graphic();
  EXPECT_EQ(b->get_graphic(), atlasGraphic);
  EXPECT_EQ(icon->get_graphic(), atlasGraphic);
  EXPECT_EQ(b->numFrames, 3);
  EXPECT_EQ(b->frameWidth, 80);
  EXPECT_EQ(b->frameHeight, 20);
  // The pressed frame drawn from the atlas is the pressed face.
  FlxCamera& cam = *FlxG::camera;
  b->set_status(FlxTypedButton::PRESSED);
  b->updateStatusAnimation();
  bt_test::beginCameraFrame(cam);
  b->draw();
  auto px = bt_test::captureCamera(cam);
  ASSERT_TRUE(px);
  EXPECT_EQ(px->getPixel32(40, 10) & 0xFFFFFFu, 161u * 0x010101u);

  // An atlas too small for the button's sheet takes nothing.
  auto small = make<FlxSpriteButton>();
  auto tiny = make<FlxAtlas>("tiny", false, 1, false, FlxPoint::get(16, 16), FlxPoint::get(32, 32));
  Ref<FlxGraphic> own = small->get_graphic();
  EXPECT_FALSE(small->stampOnAtlas(tiny.get()));
  EXPECT_EQ(small->get_graphic(), own);
  // A button whose frames are not cut into tiles has no tile size to keep.
  auto whole = make<FlxTypedButton>();
  whole->loadGraphic(Ref<platform::BitmapData>(make<platform::BitmapData>(10, 10, true, 0xFFFFFFFFu)));
  EXPECT_FALSE(whole->stampOnAtlas(atlas.get()));
}

TEST_F(FlxTypedButtonTest, TheButtonIsHitWhereTheCameraShowsIt) {
  // Fixed on the screen by default: the camera's scroll does not move it.
  FlxG::camera->scroll->set(500, 300);
  auto fixed = addButton();
  record(*fixed);
  play({{kInX, kInY, 0}});
  EXPECT_EQ(joined(log), "over");
  FlxG::get_state()->remove(fixed.get());
  fixed->destroy();

  // Scrolling with the world: at scroll (50, 0) it shows at (50, 50).
  log.clear();
  FlxG::camera->scroll->set(50, 0);
  play({{kOutX, kOutY, 0}});
  auto scrolling = addButton();
  scrolling->scrollFactor->set(1, 1);
  record(*scrolling);
  play({{kInX + 65, kInY, 0}});  // x 175: under the button's world place only
  EXPECT_EQ(joined(log), "");
  play({{60, kInY, 0}});
  EXPECT_EQ(joined(log), "over");
}
