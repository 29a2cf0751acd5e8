// The mouse as the program sees it: SDL events through the application's
// event pump, update steps of the game loop, and the cursor drawn into the
// window and read back.

#include "engine/input/mouse/FlxMouse.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../PointerTestEnv.h"
#include "engine/FlxState.h"
#include "engine/input/FlxInputState.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/InputFrontEnd.h"
#include "engine/system/frontEnds/VCRFrontEnd.h"
#include "engine/system/replay/MouseRecord.h"
#include "platform/Bitmap.h"
#include "platform/MouseEvent.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "runtime/Reflect.h"

namespace {

// SetUp starts the game at its default size and runs one step before the test body, so a test's
// first own step already updates a live state.
class FlxMouseTest : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame();
    step();  // the first state is running
  }
  // Looks the mouse up anew on each call, so after set_mouse it gives the new one; a test that
  // needs the replaced mouse must hold its own Ref.
  FlxMouse& mouse() { return *FlxG::get_mouse(); }
};

// One row per button. The pointers to member functions let a single loop body run the same checks
// on three buttons, called as (m.*c.pressed)().
struct ButtonCase {
  const char* name;
  uint8_t sdlButton;
  int32_t id;
  bool (FlxMouse::*pressed)() const;
  bool (FlxMouse::*justPressed)() const;
  bool (FlxMouse::*justReleased)() const;
  bool (FlxMouse::*released)() const;
};

// The SDL number is what goes into the event queue; the negative id is what
// FlxMouseButton::getByID takes. The two must name the same button in a row, or the tick check
// looks at the wrong one.
const ButtonCase kButtons[] = {
    {"left", SDL_BUTTON_LEFT, -1, &FlxMouse::get_pressed, &FlxMouse::get_justPressed, &FlxMouse::get_justReleased,
     &FlxMouse::get_released},
    {"middle", SDL_BUTTON_MIDDLE, -2, &FlxMouse::get_pressedMiddle, &FlxMouse::get_justPressedMiddle,
     &FlxMouse::get_justReleasedMiddle, &FlxMouse::get_releasedMiddle},
    {"right", SDL_BUTTON_RIGHT, -3, &FlxMouse::get_pressedRight, &FlxMouse::get_justPressedRight,
     &FlxMouse::get_justReleasedRight, &FlxMouse::get_releasedRight},
};

}  // namespace

// The three passes share one mouse, so a pass has to end with its button released. Four steps per
// button: just pressed, held, just released, released.
TEST_F(FlxMouseTest, EachButtonIsJustPressedAndJustReleasedForExactlyOneStep) {
  for (const ButtonCase& c : kButtons) {
    SCOPED_TRACE(c.name);
    FlxMouse& m = mouse();
    pushMotion(40, 30);
    pushButton(true, c.sdlButton, 40, 30);
    step();
    EXPECT_TRUE((m.*c.justPressed)());
    EXPECT_TRUE((m.*c.pressed)());
    // The press is stamped with the tick of the step that saw it, which is still the current tick
    // here because no further step has run.
    EXPECT_EQ(FlxMouseButton::getByID(c.id)->justPressedTimeInTicks, game->ticks);
    const int32_t pressTicks = game->ticks;
    step();
    EXPECT_FALSE((m.*c.justPressed)());
    EXPECT_TRUE((m.*c.pressed)());
    // The pointer moves while the button is down, so the release arrives 30 pixels from the press
    // and must still be reported as usual.
    pushMotion(70, 30);
    pushButton(false, c.sdlButton, 70, 30);
    step();
    EXPECT_TRUE((m.*c.justReleased)());
    EXPECT_TRUE((m.*c.released)());
    step();
    EXPECT_FALSE((m.*c.justReleased)());
    EXPECT_TRUE((m.*c.released)());
    EXPECT_GT(game->ticks, pressTicks);
  }
}

TEST_F(FlxMouseTest, TheStepThatSeesAReleaseListsItsSwipe) {
  // A state that copies what it sees of the swipes in each of its updates.
  std::vector<std::string> seen;
  // Being a member of the state, it reads FlxG::swipes during the state's own update, the moment
  // game code would. It stores text, so nothing it keeps depends on how long a swipe lives.
  struct Watcher : FlxBasic {
    std::vector<std::string>* out;
    void update(double) override {
      for (const Ref<FlxSwipe>& s : FlxG::swipes)
        out->push_back(std::to_string(s->ID) + " " + std::to_string(int(s->startPosition->get_x())) + "," +
                       std::to_string(int(s->startPosition->get_y())) + " -> " + std::to_string(int(s->endPosition->get_x())) +
                       "," + std::to_string(int(s->endPosition->get_y())) + " " + std::to_string(s->get_duration()));
    }
  };
  auto w = make<Watcher>();
  // A raw pointer to the local vector: it has to be set before the first step runs update, and the
  // vector must outlive the last step.
  w->out = &seen;
  FlxG::get_state()->add(w);
  pushMotion(10, 20);
  pushButton(true, SDL_BUTTON_LEFT, 10, 20);
  step();
  step();
  pushMotion(110, 20);
  pushButton(false, SDL_BUTTON_LEFT, 110, 20);
  step();
  // An extra step after the release. If the swipe stayed in the list for a second update, the
  // vector would hold two entries and the comparison would fail.
  step();
  // Held two steps of 20 ms; 100 pixels to the right.
  EXPECT_EQ(seen, (std::vector<std::string>{"-1 10,20 -> 110,20 0.040000"}));
}

TEST_F(FlxMouseTest, AClickBetweenTwoStepsIsSeenPressedThenReleased) {
  // A touchpad tap: press and release reach the window before the next step.
  pushMotion(50, 60);
  pushButton(true, SDL_BUTTON_LEFT, 50, 60);
  pushButton(false, SDL_BUTTON_LEFT, 50, 60);
  // Both events are handled in this one step, yet only the press shows. The release is held back
  // to the next step; otherwise a quick tap would never look pressed to game code.
  step();
  EXPECT_TRUE(mouse().get_justPressed());
  EXPECT_FALSE(mouse().get_justReleased());
  const int32_t pressTicks = game->ticks;
  std::vector<Ref<FlxSwipe>> kept;
  // Copies Refs, so the swipe can still be examined after the step has ended. Added only now,
  // between press and release, so what it collects first comes from the release step.
  FlxG::signals->postUpdate->add([&] { kept.insert(kept.end(), FlxG::swipes.begin(), FlxG::swipes.end()); });
  step();
  EXPECT_FALSE(mouse().get_justPressed());
  EXPECT_TRUE(mouse().get_justReleased());
  // The swipe starts at this press, not at an earlier one or at (0, 0).
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->startPosition->get_x(), 50);
  EXPECT_EQ(kept[0]->startPosition->get_y(), 60);
  EXPECT_EQ(kept[0]->_startTimeInTicks(), pressTicks);
  // Press and release came together, but the release is reported one step later, so the swipe
  // lasts exactly one step rather than zero.
  EXPECT_DOUBLE_EQ(kept[0]->get_duration(), kStepMs / 1000.0);
  step();
  EXPECT_TRUE(mouse().get_released());
  EXPECT_FALSE(mouse().get_justReleased());

  // Down, up and down again before a step: one press, held.
  pushButton(true, SDL_BUTTON_LEFT);
  pushButton(false, SDL_BUTTON_LEFT);
  pushButton(true, SDL_BUTTON_LEFT);
  step();
  EXPECT_TRUE(mouse().get_justPressed());
  // The up in the middle leaves no trace. Had it been held back like the release of the single tap
  // above, this step would report a release while the finger is still down.
  step();
  EXPECT_TRUE(mouse().get_pressed());
  EXPECT_FALSE(mouse().get_justPressed());
  pushButton(false, SDL_BUTTON_LEFT);
  step();
  EXPECT_TRUE(mouse().get_justReleased());

  // Two taps in two frames: each is seen pressed.
  pushButton(true, SDL_BUTTON_LEFT);
  pushButton(false, SDL_BUTTON_LEFT);
  step();
  EXPECT_TRUE(mouse().get_justPressed());
  // The second tap arrives while the first one's release is still waiting. The new press wins, so
  // the steps read press, press, release, with one release for two taps.
  pushButton(true, SDL_BUTTON_LEFT);
  pushButton(false, SDL_BUTTON_LEFT);
  step();
  EXPECT_TRUE(mouse().get_justPressed());
  step();
  EXPECT_TRUE(mouse().get_justReleased());
  step();
  EXPECT_TRUE(mouse().get_released());
  EXPECT_FALSE(mouse().get_justReleased());
}

TEST_F(FlxMouseTest, TheWheelKeepsTheLastDeltaForOneStep) {
  pushWheel(3);
  // Deltas within a frame are not added up: 3 followed by -1 gives -1, not 2.
  pushWheel(-1);
  step();
  EXPECT_EQ(mouse().wheel, -1);
  step();
  EXPECT_EQ(mouse().wheel, 0);
  // A sideways scroll in the same frame does not wipe out a turn.
  pushWheel(2);
  // The second argument is the horizontal amount; this event carries a vertical delta of 0, which
  // must not overwrite the 2 before it.
  pushWheel(0, 4);
  step();
  EXPECT_EQ(mouse().wheel, 2);
  mouse().enabled = false;
  pushWheel(5);
  step();
  // The step before left 2 here, so 0 shows two things: the 5 was dropped, and the old delta is
  // cleared even while the mouse is disabled.
  EXPECT_EQ(mouse().wheel, 0);
}

TEST_F(FlxMouseTest, EventsWhileDisabledAreDropped) {
  mouse().enabled = false;
  pushButton(true, SDL_BUTTON_LEFT);
  step();
  EXPECT_EQ(mouse()._leftButton->current, FlxInputState::RELEASED);
  mouse().enabled = true;
  pushButton(true, SDL_BUTTON_LEFT);
  step();
  mouse().enabled = false;
  pushButton(false, SDL_BUTTON_LEFT);
  step();
  step();
  // The press was JUST_PRESSED when the mouse was disabled. It has since aged to PRESSED, so
  // button states go on advancing while disabled; only the release event was lost.
  EXPECT_EQ(mouse()._leftButton->current, FlxInputState::PRESSED);
  mouse().enabled = true;
  // The dropped release is not made up for on enabling. The button stays held until another up
  // event arrives.
  pushButton(false, SDL_BUTTON_LEFT);
  step();
  EXPECT_TRUE(mouse().get_justReleased());
}

TEST_F(FlxMouseTest, LeavingTheWindowReleasesRightAndMiddleButNotLeft) {
  pushButton(true, SDL_BUTTON_LEFT);
  pushButton(true, SDL_BUTTON_RIGHT);
  pushButton(true, SDL_BUTTON_MIDDLE);
  step();
  // Ages the three presses past JUST_PRESSED, so that the left button can be checked below as held
  // without being newly pressed.
  step();
  pushWindow(SDL_WINDOWEVENT_LEAVE);
  step();
  EXPECT_TRUE(mouse().get_justReleasedRight());
  EXPECT_TRUE(mouse().get_justReleasedMiddle());
  EXPECT_TRUE(mouse().get_pressed());
  EXPECT_FALSE(mouse().get_justPressed());
}

// The state must go straight from held to RELEASED. Passing through JUST_RELEASED would show the
// new state a click it never saw begin, and could list a swipe.
TEST_F(FlxMouseTest, AStateSwitchWhileHeldLeavesTheButtonPlainlyReleased) {
  pushButton(true, SDL_BUTTON_LEFT);
  step();
  step();
  FlxG::switchState(make<FlxState>());
  size_t swipesSeen = 0;
  // Added before the step that carries out the switch, so the count covers both that step and the
  // one with the real up event.
  FlxG::signals->postUpdate->add([&] { swipesSeen += FlxG::swipes.size(); });
  step();
  EXPECT_EQ(mouse()._leftButton->current, FlxInputState::RELEASED);
  // The physical release comes after the switch. On a button already RELEASED it must change
  // nothing, so no JUST_RELEASED appears.
  pushButton(false, SDL_BUTTON_LEFT);
  step();
  EXPECT_EQ(mouse()._leftButton->current, FlxInputState::RELEASED);
  EXPECT_EQ(swipesSeen, 0u);
}

TEST_F(FlxMouseTest, PositionIsInGamePixelsAndFollowsTheCamera) {
  pushMotion(101, 51);
  step();
  EXPECT_EQ(mouse()._globalScreenX, 101);
  EXPECT_EQ(mouse().x, 101);
  EXPECT_EQ(mouse().screenY, 51);
  step();
  EXPECT_FALSE(mouse().get_justMoved());
  // The camera scrolls under a still mouse: the world position moves.
  FlxG::camera->scroll->set(30, 0);
  step();
  // World position is screen position plus scroll: 101 + 30 = 131. screenX stays at 101, so
  // get_justMoved follows the world position and turns true though no motion event came.
  EXPECT_EQ(mouse().x, 131);
  EXPECT_EQ(mouse().screenX, 101);
  EXPECT_TRUE(mouse().get_justMoved());
}

namespace {
// Has no SetUp of its own, so the test can choose the sizes it passes to startGame.
class FlxMouseScaledTest : public PointerTestEnv {};
}  // namespace

TEST_F(FlxMouseScaledTest, AWindowTwiceTheGameSizeHalvesThePosition) {
  startGame(640, 360, 320, 180);
  step();
  // Odd numbers, to show the rounding: 201 / 2 = 100.5 becomes 100 and 103 / 2 = 51.5 becomes 51.
  pushMotion(201, 103);
  step();
  EXPECT_EQ(FlxG::get_mouse()->_globalScreenX, 100);
  EXPECT_EQ(FlxG::get_mouse()->_globalScreenY, 51);
  // The drawn cursor sits on the window position, unscaled.
  EXPECT_EQ(FlxG::get_mouse()->cursorContainer->x(), 201);
}

TEST_F(FlxMouseTest, CursorFlagsChooseBetweenTheSystemAndTheDrawnCursor) {
  struct Case {
    bool visible, useSystemCursor;
    bool systemShown, drawnShown;
  } cases[] = {
      {true, false, false, true},
      {true, true, true, false},
      {false, false, false, false},
  };
  platform::Sprite& container = *mouse().cursorContainer;
  for (const Case& c : cases) {
    mouse().set_useSystemCursor(c.useSystemCursor);
    mouse().set_visible(c.visible);
    EXPECT_EQ(platform::Mouse::visible(), c.systemShown) << c.visible << c.useSystemCursor;
    EXPECT_EQ(container.visible(), c.drawnShown) << c.visible << c.useSystemCursor;
  }
  // Invisible, then the system cursor asked for: it shows.
  mouse().set_visible(false);
  // Asking for the system cursor overrides the invisible flag set just before, so the order of the
  // two setters matters.
  mouse().set_useSystemCursor(true);
  EXPECT_TRUE(platform::Mouse::visible());
  EXPECT_FALSE(container.visible());
  // The recorder's pause leaves a system cursor alone and shows it otherwise.
  platform::Mouse::hide();
  FlxG::vcr->pause();
  EXPECT_FALSE(platform::Mouse::visible());
  FlxG::vcr->resume();
  mouse().set_useSystemCursor(false);
  FlxG::vcr->pause();
  EXPECT_TRUE(platform::Mouse::visible());
  FlxG::vcr->resume();
  EXPECT_FALSE(platform::Mouse::visible());
}

TEST_F(FlxMouseTest, FocusLossShowsTheSystemCursorAndFocusBringsTheDrawnOneBack) {
  mouse().set_visible(true);
  pushButton(true, SDL_BUTTON_LEFT);
  step();
  pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  // Only the event pump runs, not a step: the cursor change and the button reset come from the
  // focus events themselves, without waiting for a game update.
  app->pumpEvents();
  EXPECT_TRUE(platform::Mouse::visible());
  // The visible flag itself is cleared on focus loss, so its old value has to be remembered for
  // the focus gain to restore it.
  EXPECT_FALSE(mouse().get_visible());
  EXPECT_FALSE(mouse().cursorContainer->visible());
  pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  app->pumpEvents();
  EXPECT_TRUE(mouse().get_visible());
  EXPECT_TRUE(mouse().cursorContainer->visible());
  EXPECT_FALSE(platform::Mouse::visible());
  // Regaining focus releases the buttons without a release step.
  EXPECT_EQ(mouse()._leftButton->current, FlxInputState::RELEASED);
}

namespace {
// The window's pixel at (x, y) and the pixel a straight ARGB colour gives
// drawn over an opaque background.
uint32_t over(uint32_t argb, uint32_t background) {
  const int a = int(argb >> 24);
  uint32_t out = 0xFF000000;
  for (int s : {16, 8, 0}) {
    const int c = int((argb >> s) & 0xFF), b = int((background >> s) & 0xFF);
    out |= uint32_t((c * a + b * (255 - a) + 127) / 255) << s;
  }
  return out;
}
}  // namespace

TEST_F(FlxMouseTest, TheBuiltInArrowIsDrawnWithItsTipOnTheMouse) {
  // The arguments 5, 5 do not set the size; the bitmap comes out at the picture's own 24 by 32.
  auto arrow = make<GraphicCursor>(5, 5);
  ASSERT_EQ(arrow->width(), 24);
  ASSERT_EQ(arrow->height(), 32);
  // The tip is the top-left pixel; the picture has an opaque body.
  EXPECT_GT(arrow->getPixel32(0, 0) >> 24, 0u);
  // Finds a fully opaque pixel with a high blue value. Opaque means it can be compared without
  // blending, and blue above 0xC0 keeps it apart from the background's 0x80. The break leaves only
  // the inner loop; bodyX no longer being negative ends the outer one.
  int bodyX = -1, bodyY = -1;
  for (int y = 0; y < 32 && bodyX < 0; ++y)
    for (int x = 0; x < 24; ++x)
      if ((arrow->getPixel32(x, y) >> 24) == 255 && (arrow->getPixel32(x, y) & 0xFF) > 0xC0) {
        bodyX = x, bodyY = y;
        break;
      }
  ASSERT_GE(bodyX, 0) << "no light opaque pixel in the arrow";

  const uint32_t background = 0xFF204080;
  FlxG::cameras->set_bgColor(background);
  mouse().set_visible(true);
  pushMotion(100, 60);
  step();
  Ref<platform::BitmapData> shot = bt_test::frame(*app);
  ASSERT_TRUE(shot);
  // The tip may be partly transparent, so it is compared with the blended colour, with a tolerance
  // of 3 for rounding in the renderer.
  EXPECT_TRUE(bt_test::near(shot->getPixel32(100, 60), over(arrow->getPixel32(0, 0), background), 3));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(100 + bodyX, 60 + bodyY), arrow->getPixel32(bodyX, bodyY), 3));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(99, 59), background));
  // Hidden: the background shows where the arrow was.
  mouse().set_visible(false);
  shot = bt_test::frame(*app);
  EXPECT_TRUE(bt_test::near(shot->getPixel32(100 + bodyX, 60 + bodyY), background));
}

TEST_F(FlxMouseTest, ALoadedImageSitsAtItsOffsetsFromTheMouse) {
  auto picture = platform::BitmapData::create(16, 16, true, 0xFFFF0000);
  picture->setPixel32(8, 8, 0xFF00FF00);
  FlxG::cameras->set_bgColor(0xFF000000);
  // Offsets of -8 put the 16 pixel picture on window pixels 42 to 57. Its green pixel (8, 8) lands
  // on 50 - 8 + 8 = 50, under the mouse; 43 is red, and 41 is just outside.
  mouse().load(Dynamic(picture), 1, -8, -8);
  mouse().set_visible(true);
  pushMotion(50, 50);
  step();
  Ref<platform::BitmapData> shot = bt_test::frame(*app);
  EXPECT_TRUE(bt_test::near(shot->getPixel32(50, 50), 0xFF00FF00));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(43, 43), 0xFFFF0000));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(41, 41), 0xFF000000));
  ASSERT_EQ(mouse().cursorContainer->numChildren(), 1) << "the earlier image was removed";
}

TEST_F(FlxMouseTest, CursorImagesThatCannotBeShownGiveTheBuiltInArrow) {
  auto empty = platform::BitmapData::create(0, 0, true, 0);
  auto disposed = platform::BitmapData::create(8, 8, true, 0xFFFFFFFF);
  disposed->dispose();
  const std::vector<std::pair<const char*, Dynamic>> sources = {
      {"no such asset", Dynamic(std::string("assets/images/no-such-cursor.png"))},
      {"empty text", Dynamic(std::string())},
      {"0 x 0 bitmap", Dynamic(empty)},
      {"disposed bitmap", Dynamic(disposed)},
      {"a number", Dynamic(12)},
      {"nothing", Dynamic()},
  };
  for (const auto& [name, source] : sources) {
    // The same mouse takes one bad source after another, so a child count of 1 also shows that
    // fallback arrows do not pile up. Width 24 identifies the arrow, and scaleX shows that the
    // requested scale still applies to it.
    mouse().load(source, 2, 1, 1);
    ASSERT_TRUE(mouse()._cursor) << name;
    ASSERT_TRUE(mouse()._cursor->bitmapData()) << name;
    EXPECT_EQ(mouse()._cursor->bitmapData()->width(), 24) << name;
    EXPECT_EQ(mouse()._cursor->scaleX(), 2) << name;
    EXPECT_EQ(mouse().cursorContainer->numChildren(), 1) << name;
  }
}

TEST_F(FlxMouseTest, UnloadGoesBackToTheArrowOrLeavesTheContainerEmpty) {
  auto picture = platform::BitmapData::create(4, 4, true, 0xFFFF0000);
  mouse().set_visible(true);
  mouse().load(Dynamic(picture));
  mouse().unload();
  ASSERT_TRUE(mouse()._cursor);
  EXPECT_EQ(mouse()._cursor->bitmapData()->width(), 24);
  mouse().load(Dynamic(picture));
  // Hiding has to come before unload: a visible mouse gets the arrow at once, a hidden one is left
  // with no cursor until set_visible(true) builds it.
  mouse().set_visible(false);
  mouse().unload();
  EXPECT_FALSE(mouse()._cursor);
  EXPECT_EQ(mouse().cursorContainer->numChildren(), 0);
  mouse().set_visible(true);
  ASSERT_TRUE(mouse()._cursor);
  EXPECT_EQ(mouse()._cursor->bitmapData()->width(), 24);
}

TEST_F(FlxMouseTest, ButtonsByIdRecordsAndPlayback) {
  EXPECT_EQ(FlxMouseButton::getByID(-2), mouse()._middleButton.get());
  EXPECT_EQ(FlxMouseButton::getByID(0), nullptr);
  pushMotion(12, 34);
  pushButton(true, SDL_BUTTON_LEFT, 12, 34);
  step();
  Ref<MouseRecord> r = mouse().record();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->x, 12);
  EXPECT_EQ(r->y, 34);
  EXPECT_EQ(r->button, FlxInputState::JUST_PRESSED);
  // A second record with no step or event in between gives null, so an unchanged mouse adds
  // nothing to a recording.
  EXPECT_FALSE(mouse().record());
  // Playing back a release after a press tells the stage first.
  int ups = 0, id = 0;
  app->stage().addEventListener(platform::MouseEvent::MOUSE_UP,
                                platform::Listener::fromCallable(&id, [&](platform::Event&) { ++ups; }));
  // The record's arguments are x, y, button state and wheel. Playing back a held button sends no
  // MOUSE_UP; the release that follows sends exactly one.
  mouse().playback(make<MouseRecord>(7, 8, FlxInputState::PRESSED, 0));
  EXPECT_EQ(ups, 0);
  mouse().playback(make<MouseRecord>(9, 10, FlxInputState::JUST_RELEASED, 1));
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(mouse()._leftButton->current, FlxInputState::JUST_RELEASED);
  EXPECT_EQ(mouse().wheel, 1);
  // Position, wheel and button state take effect inside playback itself; no step has run since.
  EXPECT_EQ(mouse().x, 9);
}

TEST_F(FlxMouseTest, ReplacingTheMouseKeepsItsPlaceAndRetiresTheOldOne) {
  // This Ref keeps the old object alive after the swap, so its fields can still be read to see
  // that it was destroyed.
  Ref<FlxMouse> old = FlxG::get_mouse();
  auto& list = FlxG::inputs->list;
  // Gives a manager's index in the list, or the list's size when it is absent, which is why the
  // first result is checked against the size.
  auto at = [&](IFlxInputManager* m) { return std::find_if(list.begin(), list.end(), [&](auto& e) { return e.get() == m; }) - list.begin(); };
  const auto oldPlace = at(old.get());
  ASSERT_LT(oldPlace, std::ptrdiff_t(list.size()));
  EXPECT_LT(oldPlace, at(FlxG::touches.get())) << "the mouse is updated before the touches";
  // Puts a cursor image into the shared container, so that the later count of 0 proves the image
  // was taken out.
  old->set_visible(true);
  const size_t managers = list.size();

  // Without a check for the same object, replacing would destroy the very mouse being set.
  EXPECT_EQ(FlxG::set_mouse(old), old) << "setting the held mouse again changes nothing";
  EXPECT_TRUE(old->_leftButton);

  auto fresh = make<FlxMouse>(game->_inputContainer);
  EXPECT_EQ(FlxG::set_mouse(fresh), fresh);
  EXPECT_EQ(list.size(), managers);
  EXPECT_EQ(at(fresh.get()), oldPlace);
  EXPECT_FALSE(old->_leftButton) << "the old mouse is destroyed";
  EXPECT_EQ(game->_inputContainer->numChildren(), 0) << "its cursor image left the container";
  pushButton(true, SDL_BUTTON_LEFT);
  step();
  EXPECT_TRUE(fresh->get_justPressed());

  // A script's write swaps the mouse the same way.
  auto scripted = make<FlxMouse>(game->_inputContainer);
  // The write has to reach the setter, not just the stored reference; otherwise the input list
  // would keep updating the replaced mouse.
  Reflect::setField(Dynamic(Reflect::resolveClass("engine.FlxG")), "mouse", Dynamic(scripted), Access::Script);
  EXPECT_EQ(FlxG::get_mouse(), scripted);
  EXPECT_EQ(list.size(), managers);
  EXPECT_EQ(at(scripted.get()), oldPlace);
  EXPECT_FALSE(fresh->_leftButton) << "the replaced mouse is destroyed";
}
