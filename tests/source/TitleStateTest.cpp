// The title screen and its two notices, driven by real key events on the
// hand-stepped clock: the intro's lines on the beats of the menu music, a
// press that skips and one that confirms, the hue keys, a second entry, the
// first-run flashing-lights warning and the outdated-version notice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/BitmapData.h"
#include "platform/GameInput.h"
#include "source/core/ClientPrefs.h"
#include "source/data/WeekData.h"
#include "source/menus/FlashingState.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/OutdatedState.h"
#include "source/menus/StoryMenuState.h"
#include "source/menus/TitleState.h"
#include "source/objects/Alphabet.h"
#include "source/presence/DiscordClient.h"
#include "source/shaders/ColorSwap.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/fixtures/VirtualController.h"
#include "tests/source/GameTestEnv.h"
#include "tests/source/TitleOnWindowEnv.h"

namespace {

// The defaulted equality compares y exactly, with no tolerance, so expected places have to be the
// very numbers the layout produces.
struct ShownLine {
  std::string text;
  double y;
  bool operator==(const ShownLine&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShownLine; without it a failed comparison prints raw bytes instead of the text and its place.
std::ostream& operator<<(std::ostream& os, const ShownLine& l) { return os << '"' << l.text << "\" at " << l.y; }

class TitleStateTest : public TitleOnWindowEnv {
 protected:
  // A title screen whose flashing-lights warning was answered before.
  Ref<TitleState> openTitle() {
    // Stored before the state is opened: with no saved answer the title hands over to the
    // flashing-lights warning and the intro is not reached.
    storeInSave("flashing", Dynamic(true));
    return open(make<TitleState>());
  }
  // Frames until the intro has been built (the one-second wait).
  void untilIntro(TitleState& title) {
    // The hand-stepped clock runs 60 frames a second, so 120 frames are two seconds, twice the
    // expected wait. The bound turns an intro that does not come into a failure instead of an
    // endless loop.
    for (int i = 0; i < 120 && !title.credGroup; ++i) frame();
    ASSERT_TRUE(title.credGroup) << "the intro did not start";
  }
  // Collects the lines in the order the group holds them, which callers compare as top to bottom.
  // The centring check is made here, so each call covers it for the lines then on screen.
  static std::vector<ShownLine> lines(TitleState& title) {
    std::vector<ShownLine> out;
    // Members that are not an Alphabet make the cast null and are passed over.
    for (const Ref<FlxBasic>& m : title.textGroup->members)
      if (auto* a = dynamic_cast<Alphabet*>(m.get())) {
        out.push_back({a->text, a->get_y()});
        EXPECT_NEAR(a->get_x(), (1280 - a->get_width()) / 2, 0.5) << a->text << " is centred";
      }
    return out;
  }
  // Looks for the very object, by address, among the direct members of the screen. Something
  // nested inside a group is not found, so this suits objects that were added to the state itself.
  static bool shows(FlxState& screen, FlxBasic* object) {
    for (const Ref<FlxBasic>& m : screen.members)
      if (m.get() == object) return true;
    return false;
  }
};

TEST_F(TitleStateTest, IntroLinesFollowTheBeatsEachBelowTheLast) {
  Ref<TitleState> title = openTitle();
  untilIntro(*title);
  ASSERT_FALSE(title->skippedIntro);
  // Fatal, because the next line indexes both halves of the pair.
  ASSERT_EQ(title->curWacky.size(), 2u) << "every line of the built-in file is a pair";
  // The pair is read from the running title, so the expectations hold whichever pair of the file
  // it picked.
  const std::string first = title->curWacky[0], second = title->curWacky[1];

  // Where each beat leaves the intro: y = 200 + 60 × (line's place) + the
  // beat's offset (15 for the credits, -40 for the portal, 0 otherwise).
  struct Beat {
    // The value of sickBeats at which the row is checked. Beats without a row, such as 2 and 6,
    // are passed through unchecked.
    int beat;
    // Lines pile up until a beat clears them, and the place count then starts again at 0. On beat
    // 7 the third line stands at 200 + 60 × 2 - 40 = 280; after the clearing on beat 8 the first
    // line of beat 9 is back at 200.
    std::vector<ShownLine> shown;
    bool portal;
  };
  const std::vector<Beat> beats = {
      {1, {{"Morva Engine by", 215}}, false},
      {3,
       {{"Morva Engine by", 215}, {"Quindi Arrow", 275}, {"Zuvez Linden", 335}, {"Tavrel Moss", 395}},
       false},
      {4, {}, false},
      {5, {{"Not associated", 160}, {"with", 220}}, false},
      {7, {{"Not associated", 160}, {"with", 220}, {"inkgrove", 280}}, true},
      {8, {}, false},
      {9, {{first, 200}}, false},
      {11, {{first, 200}, {second, 260}}, false},
      {12, {}, false},
      {13, {{"Quindi", 200}}, false},
      {15, {{"Quindi", 200}, {"Zuvez", 260}, {"Tavrel", 320}}, false},
  };
  for (const Beat& b : beats) {
    SCOPED_TRACE("beat " + std::to_string(b.beat));
    // Stops on the first frame that reaches the beat, so the checks below see the screen before
    // the next beat changes it. The rows must therefore stay in rising order.
    for (int i = 0; i < 200 && title->sickBeats < b.beat; ++i) frame();
    // Tests for equality, so a counter that jumps past the beat ends the test just as one that
    // stalls does.
    ASSERT_EQ(title->sickBeats, b.beat) << "the beats stopped coming";
    EXPECT_EQ(lines(*title), b.shown);
    // Visible in the row for beat 7 and hidden again by beat 8, together with the lines.
    EXPECT_EQ(title->igSpr->get_visible(), b.portal);
    EXPECT_FALSE(title->skippedIntro);
  }
  for (int i = 0; i < 200 && title->sickBeats < 16; ++i) frame();
  EXPECT_TRUE(title->skippedIntro) << "beat 16 ends the intro";
  EXPECT_FALSE(shows(*title, title->credGroup.get()));
  EXPECT_FALSE(shows(*title, title->igSpr.get()));
  EXPECT_TRUE(dynamic_cast<TitleState*>(FlxG::get_state())) << "the title waits for a press";
}

TEST_F(TitleStateTest, APressDuringTheIntroSkipsItAndTheNextConfirms) {
  Ref<TitleState> title = openTitle();
  // credGroup is what marks the intro as built, and it is still unset here, so this press falls
  // into the opening wait.
  tap(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(title->skippedIntro) << "before the intro a press does nothing";
  untilIntro(*title);

  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(title->skippedIntro);
  EXPECT_FALSE(title->transitioning) << "the skipping press does not confirm";
  EXPECT_FALSE(shows(*title, title->credGroup.get()));
  // The logo being on the screen shows that skipping put the title up, not merely that it took the
  // credits away.
  EXPECT_TRUE(shows(*title, title->logoBl.get()));

  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(title->transitioning);
  EXPECT_EQ(title->titleText->animation->get_name().value_or(""), "press");
  // One second, then the fade out to the main menu.
  frames(55);
  // 55 frames are about 0.92 seconds, just short of the one-second wait, so the title must still
  // be current and closedState still false.
  EXPECT_EQ(FlxG::get_state(), title.get());
  EXPECT_FALSE(TitleState::closedState);
  tap(SDL_SCANCODE_RETURN);  // pressed again while leaving: nothing new
  EXPECT_TRUE(runUntil<MainMenuState>(120));
  // The flag is false during the wait and true once the main menu has taken over; a later title
  // reads as a second entry.
  EXPECT_TRUE(TitleState::closedState);
}

TEST_F(TitleStateTest, ConfirmWithAnUpdateWaitingLeadsToTheOutdatedNotice) {
  Ref<TitleState> title = openTitle();
  untilIntro(*title);
  tap(SDL_SCANCODE_RETURN);
  // Set by hand between the press that skips and the one that confirms. Without it the same two
  // presses lead to the main menu, as the test before shows, so the flag alone accounts for the
  // different target.
  title->mustUpdate = true;
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(runUntil<OutdatedState>(200));
}

TEST_F(TitleStateTest, HoldingLeftOrRightShiftsTheHueByATenthPerSecond) {
  Ref<TitleState> title = openTitle();
  untilIntro(*title);
  tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(title->skippedIntro);
  // The shift is measured from here, so the test does not depend on the hue the title starts with.
  const double start = title->swagShader->get_hue();
  // No release is sent with the press, so the key counts as held through the following frames.
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
  frames(60);
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT)});
  frame();
  // 60 frames at a tenth per second give -0.1. One frame moves the hue by 0.1 / 60, about 0.0017,
  // and the tolerance allows one such step for the frame in which the release arrives, plus
  // rounding.
  EXPECT_NEAR(title->swagShader->get_hue() - start, -0.1, 0.1 / 60 + 1e-9);
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)});
  frames(30);
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT)});
  frame();
  // Half a second to the right gives back 0.05, so -0.1 + 0.05 = -0.05 remains. Two key releases
  // lie behind this value, hence a tolerance of two frame steps.
  EXPECT_NEAR(title->swagShader->get_hue() - start, -0.05, 2 * 0.1 / 60 + 1e-9);
  // Logo and dancer hold the same shader object, so one change of hue colours both.
  EXPECT_EQ(title->logoBl->shader, title->swagShader->shader);
  EXPECT_EQ(title->gfDance->shader, title->swagShader->shader);
}

TEST_F(TitleStateTest, ASecondEntryShowsTheTitleAtOnceAndKeepsTheMusic) {
  Ref<TitleState> title = openTitle();
  untilIntro(*title);
  ASSERT_TRUE(FlxG::sound->music);
  // Holding a reference keeps the sound alive, so the later comparison by identity cannot match a
  // new sound placed at the same address.
  Ref<FlxSound> music = FlxG::sound->music;
  // The first press skips the intro and the second confirms.
  tap(SDL_SCANCODE_RETURN);
  tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(runUntil<MainMenuState>(200));
  // Read after the main menu has arrived, so the comparison below covers the second entry and not
  // the way out of the first.
  const double leftAt = music->get_time();

  Ref<TitleState> again = open(make<TitleState>());
  untilIntro(*again);
  EXPECT_TRUE(again->skippedIntro) << "no intro the second time";
  EXPECT_FALSE(shows(*again, again->credGroup.get()));
  EXPECT_EQ(FlxG::sound->music, music);
  EXPECT_TRUE(music->get_playing());
  EXPECT_GT(music->get_time(), leftAt) << "the music went on instead of starting over";
  // Two seconds with the music playing give the counter time to move; staying at 0 shows that no
  // intro line can turn up over the title.
  frames(120);
  EXPECT_EQ(again->sickBeats, 0) << "the intro table has stopped for good";
}

TEST_F(TitleStateTest, TheTitleLoadsTheSavedWeeksAndStartsThePresenceClientOnce) {
  Dynamic weeks = Dynamic::record();
  weeks.set("tutorial", Dynamic(true));
  weeks.set("week9", Dynamic(std::string("yes")));  // not a flag: left out
  storeInSave("weekCompleted", weeks);
  // The map is static and may hold entries from earlier; emptied here, whatever it holds
  // afterwards came out of the save.
  WeekData::weekCompleted.clear();
  Ref<TitleState> title = openTitle();
  // Comparing whole maps also proves that the text under "week9" was dropped and not turned into a
  // flag. The check comes before the wait for the intro, so the loading must not depend on it.
  EXPECT_EQ(WeekData::weekCompleted, (std::map<std::string, bool>{{"tutorial", true}}));
  EXPECT_TRUE(DiscordClient::isInitialized);
  untilIntro(*title);
}

// The title as a player sees it once the intro is skipped: the logo and the
// companion in their layout places over the black background, the prompt
// below. Flashing lights are off, so no white flash covers it.
TEST_F(TitleStateTest, TitlePicture) {
  // openTitle() would store true, so the save is written and the state opened directly here.
  storeInSave("flashing", Dynamic(false));
  Ref<TitleState> title = open(make<TitleState>());
  untilIntro(*title);
  ASSERT_FALSE(ClientPrefs::flashing);
  tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(title->skippedIntro);
  // Two beats on, a little after the second: the dancer mid-sway.
  const int beats = title->curBeat + 2;
  for (int i = 0; i < 200 && title->curBeat < beats; ++i) frame();
  frames(6);
  // Drawn explicitly so that the capture holds the state after the last step.
  app->drawFrame();
  Ref<platform::BitmapData> shot = app->captureFrame();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "title_screen", 2, 400));
}

// The Start button of the gamepad used last skips the intro and confirms,
// as the Enter key does.
class TitleGamepadTest : public TitleStateTest {
 protected:
  // The hint is set ahead of the base set-up so that it is in place before the window environment
  // starts. A skip in the base only leaves the base's own function, so IsSkipped() has to be asked
  // before going on. autoPause is turned off because a game without focus would otherwise stand
  // still and miss the button.
  void SetUp() override {
    // A hidden window never has the focus; the pad's input must still come.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    TitleStateTest::SetUp();
    if (IsSkipped()) return;
    FlxG::autoPause = false;
  }
  void TearDown() override {
    // Detaching goes through app, so it comes before the base takes its environment down; the
    // input system is shut down last.
    bt_test::detachAllVirtualControllers(app.get());
    TitleStateTest::TearDown();
    platform::GameInput::shutdown();
  }
  // Pumping events carries the changed button into the game's input, and the frame after it lets
  // the title see the press. The release gets its own pump and frame; without it a second call
  // would find the button already down and produce no new press.
  void pressStart(SDL_Joystick* pad) {
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    app->pumpEvents();
    frame();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
    app->pumpEvents();
    frame();
  }
};

TEST_F(TitleGamepadTest, StartSkipsTheIntroThenConfirms) {
  SDL_Joystick* pad = bt_test::attachVirtualController(*app);
  ASSERT_NE(pad, nullptr);
  Ref<TitleState> title = openTitle();
  untilIntro(*title);
  pressStart(pad);
  EXPECT_TRUE(title->skippedIntro);
  EXPECT_FALSE(title->transitioning);
  pressStart(pad);
  EXPECT_TRUE(title->transitioning);
  EXPECT_TRUE(runUntil<MainMenuState>(200));
}

class FlashingWarningTest : public TitleOnWindowEnv {
 protected:
  // Whether the save on disk holds "flashing", and its value.
  static Dynamic savedFlashing() {
    // Closing the open shared objects makes the bind below read the file again instead of getting
    // the copy in memory. A value that was set but not written to disk therefore shows up as
    // missing.
    FlxSharedObject::closeAll();
    Ref<FlxSave> fresh = make<FlxSave>();
    fresh->bind(std::string("tavrel"));
    return fresh->data.get("flashing");
  }
};

TEST_F(FlashingWarningTest, AFirstRunIsWarnedAndConfirmTurnsFlashingLightsOff) {
  // Guards the premise: an answer already in the save would keep the title from showing the
  // warning.
  ASSERT_TRUE(savedFlashing().isNull());
  open(make<TitleState>());
  auto* warning = runUntil<FlashingState>(5);
  ASSERT_TRUE(warning) << "the title sends a first run to the warning";
  EXPECT_EQ(warning->warnText->get_text(), FlashingState::kNotice);
  // The setting starts out on, so finding it off after the press is the work of the confirm.
  ASSERT_TRUE(ClientPrefs::flashing);

  tap(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(ClientPrefs::flashing);
  // Tells a stored false apart from a missing value, which would be null.
  EXPECT_TRUE(savedFlashing().isBool());
  EXPECT_FALSE(savedFlashing().boolValue());
  // The text flickers for a second, then half a second passes.
  frames(80);
  // 80 frames are about 1.33 seconds, inside the 1.5 seconds of flicker and pause, so the warning
  // is still up.
  EXPECT_EQ(FlxG::get_state(), warning);
  tap(SDL_SCANCODE_ESCAPE);  // answered already: ignored
  TitleState* title = runUntil<TitleState>(60);
  ASSERT_TRUE(title);
  for (int i = 0; i < 120 && !title->credGroup; ++i) frame();
  EXPECT_TRUE(title->credGroup) << "the new title goes on to its intro";

  // A later run (a new process) finds the answer in the save.
  FlashingState::leftState = false;
  // With leftState cleared, only the saved answer can keep this title from the warning.
  Ref<TitleState> later = open(make<TitleState>());
  frames(3);
  EXPECT_EQ(FlxG::get_state(), later.get());
}

TEST_F(FlashingWarningTest, BackWithConfirmInOneFrameFadesOutAndSavesNothing) {
  open(make<TitleState>());
  auto* warning = runUntil<FlashingState>(5);
  ASSERT_TRUE(warning);
  // Both presses go in with one push so that the same frame sees them, which makes the order of
  // the checks matter: back has to win over confirm.
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});
  frame();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE), bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN)});
  frames(30);
  EXPECT_TRUE(FlashingState::leftState);
  EXPECT_TRUE(ClientPrefs::flashing);
  EXPECT_TRUE(savedFlashing().isNull()) << "the back answer stores nothing";
  // 30 frames are half of the second. The tolerance of 0.05 is worth three frames.
  EXPECT_NEAR(warning->warnText->get_alpha(), 0.5, 0.05) << "half way through a one-second fade";
  // Confirm makes the text flicker while back fades it, so a text still visible at half strength
  // points to the back answer.
  EXPECT_TRUE(warning->warnText->get_visible());
  tap(SDL_SCANCODE_RETURN);  // ignored: the answer was given
  EXPECT_TRUE(ClientPrefs::flashing);
  TitleState* title = runUntil<TitleState>(60);
  ASSERT_TRUE(title);
  for (int i = 0; i < 120 && !title->credGroup; ++i) frame();
  EXPECT_TRUE(title->credGroup) << "within the process the warning stays answered";
}

TEST_F(FlashingWarningTest, OutdatedNoticeNamesTheVersionsAndAnswersOnce) {
  struct Case {
    SDL_Scancode key;
    size_t pagesOpened;
  };
  for (const Case& c : {Case{SDL_SCANCODE_RETURN, 1}, Case{SDL_SCANCODE_ESCAPE, 0}}) {
    SCOPED_TRACE(c.pagesOpened ? "confirm" : "back");
    // Both are shared between the rounds: an answer left over from the first would make the second
    // notice ignore its key, and a page already recorded would spoil the count.
    OutdatedState::leftState = false;
    opened.clear();
    Ref<OutdatedState> notice = open(make<OutdatedState>());
    const std::string text = notice->warnText->get_text();
    EXPECT_NE(text.find("outdated version of Morva Engine ("), std::string::npos);
    EXPECT_NE(text.find("),\n\n\t\t\tplease update to !\n\n\t\t\tPress ESCAPE"), std::string::npos)
        << "no newer version is known: none is named";
    tap(c.key);
    // A second press must do nothing. If it counted, the confirm round would open 2 pages instead
    // of 1 and the back round 1 instead of 0.
    tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(opened.size(), c.pagesOpened);
    if (c.pagesOpened) {
      EXPECT_EQ(opened[0], OutdatedState::kReleasePage);
    }
    // Either answer goes on to the main menu.
    EXPECT_TRUE(runUntil<MainMenuState>(150));
  }
}

// The layout file is content: whatever it holds, the title gets numbers
// for its places and a usable tempo, and says what it replaced.
TEST(TitleLayout, EveryValueIsCheckedWithAFallback) {
  initGameClasses();
  struct Case {
    const char* name;
    const char* file;  // null: no file
    double titlex, gfy, bpm;
    const char* background;
    const char* diagnostic;
  };
  const Case cases[] = {
      {"whole", R"({"titlex":-12.5,"gfy":40,"bpm":120,"backgroundSprite":"menuBG"})", -12.5, 40, 120, "menuBG",
       nullptr},
      {"missing", nullptr, 0, 0, TitleState::kDefaultBpm, "", "images/gfDanceTitle.json: missing"},
      {"not JSON", "{\"titlex\": ", 0, 0, TitleState::kDefaultBpm, "", "images/gfDanceTitle.json"},
      {"a list", "[1,2]", 0, 0, TitleState::kDefaultBpm, "", "not a JSON object"},
      {"texts for numbers", R"({"titlex":"12","gfy":true,"bpm":"104"})", 0, 0, TitleState::kDefaultBpm, "",
       "titlex is not a number"},
      {"no tempo", R"({"bpm":0,"backgroundSprite":7})", 0, 0, TitleState::kDefaultBpm, "",
       "bpm is missing or not a usable tempo"},
      {"a negative tempo", R"({"bpm":-90})", 0, 0, TitleState::kDefaultBpm, "", "bpm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for every case, so the "missing" case does not find a file written by the case
    // before it.
    GameFolder folder;
    if (c.file) folder.write("assets/images/gfDanceTitle.json", c.file);
    // Begins to listen after the file is written and before it is read, so the lines it holds
    // belong to the reading.
    TraceCapture traces;
    const Dynamic layout = TitleState::readTitleLayout();
    // Text is not converted: "12" for titlex gives 0, not 12.
    EXPECT_EQ(layout.get("titlex").asNumber(), c.titlex);
    EXPECT_EQ(layout.get("gfy").asNumber(), c.gfy);
    // No case sets startx, so even the whole file takes this fallback.
    EXPECT_EQ(layout.get("startx").asNumber(), 0) << "a missing place is 0";
    EXPECT_EQ(layout.get("bpm").asNumber(), c.bpm);
    EXPECT_EQ(layout.get("backgroundSprite").asString(), c.background);
    if (c.diagnostic) {
      EXPECT_TRUE(traces.mentions(c.diagnostic));
    } else {
      // A file with nothing to replace must not produce a line, although it leaves some places
      // out.
      EXPECT_TRUE(traces.empty());
    }
  }
}

TEST(TitleIntroText, EachNonBlankLineIsOnePair) {
  initGameClasses();
  GameFolder folder;
  // Mixes line endings and piece counts: the carriage return must not stick to "feet ready", the
  // empty line gives no entry, and "--" splits a line into as many pieces as it has, from one to
  // three here.
  folder.write("assets/data/introText.txt", "lamps lit--feet ready\r\n\nalone\na--b--c\n");
  // The title is made but not opened; reading the text needs no running state.
  Ref<TitleState> title = make<TitleState>();
  EXPECT_EQ(title->getIntroTextShit(), (std::vector<std::vector<std::string>>{
                                           {"lamps lit", "feet ready"}, {"alone"}, {"a", "b", "c"}}));
}

}  // namespace
