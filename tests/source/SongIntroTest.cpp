// The song screen held back by a dialogue box or a cut-scene video before its
// countdown or after its last note, on a running game (a hidden window, the
// build's content, the hand-stepped clock, keys as real SDL events). A mod
// script in a scratch mods folder does what a song's script does: it stops
// the countdown once, opens the dialogue or the video through the scripting
// interface, and records the events the screen raises.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "platform/BitmapData.h"
#include "platform/fs/ContentPath.h"
#include "source/data/Song.h"
#include "source/menus/MainMenuState.h"
#include "source/objects/Alphabet.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/DialogueBox.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/script/TavrelLua.h"
#include "source/vlc/FlxVideo.h"
#include "source/vlc/VlcBitmap.h"
#include "tests/engine/GameOnWindow.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/VideoWait.h"

namespace songintrotest {

// The mod script: the first "onStartCountdown" is stopped and runs `opening`;
// "onEndSong" is stopped and counted; the dialogue events are recorded.
std::string introScript(const std::string& opening) {
  return "stopped = false\nstarts = 0\nends = 0\nnext = ''\nskipped = ''\n"
         "function onStartCountdown()\n  starts = starts + 1\n"
         "  if not stopped then stopped = true\n    " + opening + "\n    return Function_Stop\n  end\n"
         "  return Function_Continue\nend\n"
         "function onEndSong() ends = ends + 1\n return Function_Stop end\n"
         "function onNextDialogue(n) next = next .. n .. ',' end\n"
         "function onSkipDialogue(n) skipped = skipped .. n .. ',' end\n"
         "function report(what) return _G[what] end\n";
}

// Three lines by the player's portrait: the first and third shown whole at
// once, the second typed slowly enough to be skipped.
constexpr const char* kThreeLines = R"({"dialogue": [
  {"portrait": "bf", "expression": "talk", "text": "first", "speed": 0},
  {"portrait": "bf", "expression": "happy", "text": "a second line that types for a while", "speed": 0.05},
  {"portrait": "bf", "text": "third", "speed": 0}
]})";

class SongIntroTest : public ::testing::Test, public GameOnWindow {
 protected:
  void SetUp() override {
    setUpGameClassesAndContent();
    oldMods_ = platform::ContentPath::gameFolder("mods");
    mods_ = std::filesystem::temp_directory_path() / ("bt-intro-mods-" + std::to_string(::getpid()));
    std::filesystem::remove_all(mods_);
    std::filesystem::create_directories(mods_);
    platform::ContentPath::setGameFolder("mods", mods_.string());
    if (!openWindow(1280, 720)) GTEST_SKIP() << "no window available";
    if (game->soundTray) game->soundTray->setVisible(false);
    MainMenuState::loadSettings();
  }
  void TearDown() override {
    screen = nullptr;
    dropGame();
    FlxG::shutdown();
    app = nullptr;
    platform::ContentPath::setGameFolder("mods", oldMods_);
    std::filesystem::remove_all(mods_);
    unregisterContentLibraries();
  }
  void write(const std::string& relative, const std::string& text) {
    const std::filesystem::path p = mods_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // Opens "first-light" (no fades) with the mod script in place.
  void open(const std::string& opening) {
    write("scripts/intro.lua", introScript(opening));
    Loaded<ChartData> chart = Song::loadFromJson("first-light", "first-light");
    ASSERT_TRUE(chart);
    PlayState::SONG = *chart;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    screen = make<PlayState>();
    FlxG::switchState(screen);
    frame();
    ASSERT_EQ(FlxG::get_state(), screen.get());
  }
  Dynamic report(const char* what) {
    for (const Ref<TavrelLua>& host : screen->luaArray)
      if (host && host->get_scriptName().find("intro.lua") != std::string::npos)
        return host->call("report", std::vector<Dynamic>{Dynamic(what)});
    ADD_FAILURE() << "the mod script is not loaded";
    return Dynamic();
  }
  void accept() {
    push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});
    frame();
    push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN)});
    frame();
  }

 public:
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  static std::string animOf(const FlxSprite& s) {
    const FlxAnimation* a = s.animation->get_curAnim();
    return a ? a->name.value_or("") : std::string();
  }
  static bool onlyOn(const FlxBasic& b, const Ref<FlxCamera>& camera) {
    auto list = b.get_cameras();
    return list && list->size() == 1 && (*list)[0] == camera;
  }

  Ref<PlayState> screen;
  std::filesystem::path mods_;
  std::string oldMods_;
};

TEST_F(SongIntroTest, ADialogueBeforeTheCountdownCountsItsLinesAndStartsTheCountdownOnceClosed) {
  write("data/first-light/intro.json", kThreeLines);
  open("startDialogue('intro')");
  Ref<DialogueBoxMorva> box = screen->morvaDialogue;
  ASSERT_TRUE(box);
  EXPECT_TRUE(screen->inCutscene);
  EXPECT_FALSE(screen->startedCountdown);
  EXPECT_TRUE(onlyOn(*box, screen->camHUD));
  EXPECT_EQ(box->scrollFactor->get_x(), 0);
  EXPECT_EQ(box->scrollFactor->get_y(), 0);
  EXPECT_NE(screen->indexOf(box.get()), -1);
  ASSERT_TRUE(box->daText);
  EXPECT_EQ(box->daText->text, "first");
  EXPECT_EQ(report("next").asString(), "") << "the first line starts before the callbacks are set";

  frame();
  accept();  // the first line is whole: the second starts
  EXPECT_EQ(box->daText->text, "a second line that types for a while");
  EXPECT_FALSE(box->daText->finishedText);
  accept();  // typing: the line is completed at once
  EXPECT_TRUE(box->daText->finishedText);
  EXPECT_EQ(report("skipped").asString(), "1,");
  accept();  // the third line
  EXPECT_EQ(box->daText->text, "third");
  EXPECT_EQ(report("next").asString(), "1,2,");
  EXPECT_EQ(screen->dialogueCount, 2);
  EXPECT_FALSE(screen->startedCountdown);

  accept();  // closes
  EXPECT_TRUE(box->dialogueEnded);
  EXPECT_EQ(report("starts").asInt(), 1);
  for (int i = 0; i < 180 && screen->morvaDialogue; ++i) frame();
  EXPECT_FALSE(screen->morvaDialogue) << "the box lets go of itself when it has closed";
  EXPECT_FALSE(box->get_alive());
  EXPECT_TRUE(screen->startedCountdown);
  EXPECT_FALSE(screen->inCutscene);
  EXPECT_EQ(report("starts").asInt(), 2);
  frames(30);
  EXPECT_EQ(report("starts").asInt(), 2) << "the box calls its owner back once";
  EXPECT_EQ(report("ends").asInt(), 0);

  // A second dialogue on the same screen goes on counting; opened now that
  // the countdown runs, its close starts nothing new.
  screen->startDialogue(DialogueBoxMorva::parseDialogue("mods/data/first-light/intro.json"), "");
  ASSERT_TRUE(screen->morvaDialogue);
  screen->canPause = false;  // accept is also the pause key once the countdown runs
  frame();
  accept();
  EXPECT_EQ(screen->dialogueCount, 3);
  // While one is open another is ignored.
  Ref<DialogueBoxMorva> second = screen->morvaDialogue;
  screen->startDialogue(second->dialogueList, "");
  EXPECT_EQ(screen->morvaDialogue, second);
}

TEST_F(SongIntroTest, ADialogueOpenedAtTheSongsEndEndsTheSongWhenItCloses) {
  write("data/first-light/outro.json", R"({"dialogue": [{"portrait": "bf", "text": "bye", "speed": 0}]})");
  open("");
  screen->endingSong = true;
  Dynamic record = DialogueBoxMorva::parseDialogue("mods/data/first-light/outro.json");
  screen->startDialogue(record, "");
  ASSERT_TRUE(screen->morvaDialogue);
  // The choice is made when the box opens: clearing the flag later changes nothing.
  screen->endingSong = false;
  frame();
  accept();
  for (int i = 0; i < 180 && screen->morvaDialogue; ++i) frame();
  EXPECT_FALSE(screen->morvaDialogue);
  EXPECT_EQ(report("ends").asInt(), 1);
}

TEST_F(SongIntroTest, AnEmptyOrMissingListOfLinesContinuesTheSongAtOnce) {
  for (const char* text : {R"({"dialogue": []})", R"({"lines": 3})", "[]"}) {
    SCOPED_TRACE(text);
    write("data/first-light/intro.json", text);
    open("startDialogue('intro')");
    EXPECT_FALSE(screen->morvaDialogue);
    EXPECT_TRUE(screen->startedCountdown);
    EXPECT_EQ(report("starts").asInt(), 2);
  }
}

TEST_F(SongIntroTest, AVideoFoundInTheModsFolderCoversTheStageThenTheSongGoesOnOnce) {
  write("videos/opening.mp4", "not a video this build can decode");
  TraceCapture traces;
  open("startVideo('opening')");
  EXPECT_TRUE(screen->inCutscene);
  EXPECT_FALSE(screen->startedCountdown);
  // The black backdrop: three screens wide and high around the view, on the HUD camera.
  Ref<FlxSprite> backdrop;
  for (const Ref<FlxBasic>& m : screen->members)
    if (auto* s = dynamic_cast<FlxSprite*>(m.get()); s && s->get_x() == -1280 && s->get_y() == -720) backdrop = s;
  ASSERT_TRUE(backdrop);
  EXPECT_EQ(backdrop->get_width(), 3 * 1280);
  EXPECT_EQ(backdrop->get_height(), 3 * 720);
  EXPECT_EQ(backdrop->get_pixels()->getPixel32(1280, 720), 0xFF000000u);
  EXPECT_EQ(backdrop->scrollFactor->get_x(), 0);
  EXPECT_TRUE(onlyOn(*backdrop, screen->camHUD));

  bt_test::framesWithVideo([&] { frame(); }, [&] { return screen->startedCountdown; }, 100);
  frames(3);
  EXPECT_TRUE(traces.mentions("An error has occured while trying to load the video."));
  EXPECT_EQ(screen->indexOf(backdrop.get()), -1) << "its slot is emptied";
  EXPECT_TRUE(screen->startedCountdown);
  frames(30);
  EXPECT_EQ(report("starts").asInt(), 2);
}

TEST_F(SongIntroTest, AVideoFoundNowhereOrRefusedContinuesTheSongOnceWithNoBackdrop) {
  for (const char* name : {"no-such-video", "../../../etc/passwd", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    open(std::string("startVideo('") + name + "')");
    const int32_t members = screen->length;
    screen->startVideo(name);  // by the screen's own call as well
    EXPECT_EQ(screen->length, members);
    EXPECT_TRUE(screen->startedCountdown);
    frames(5);
    EXPECT_EQ(report("starts").asInt(), 3) << "the script's stop, its own continue, the screen's call";
  }
}

// The song's debug list says what became of a film that does not play: one
// found nowhere is named with where it was looked for; one found under a
// name its container goes by (.webm here) but not playable, or a pipe that
// would hold up a plain open, says what is wrong with the file. The song
// goes on after each, and nothing waits on the pipe.
TEST_F(SongIntroTest, AFilmThatDoesNotPlayIsSaidOnTheDebugListAndTheSongGoesOn) {
  write("videos/words.webm", "these are words, not pictures, in a file named as a film");
  std::filesystem::create_directories(mods_ / "videos");
  const std::string fifo = (mods_ / "videos/f.ogv").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    const char* name;
    std::vector<std::string> said;  // all on one line of the list
  };
  const Case cases[] = {
      {"nothing", {"Video file not found: nothing", "videos/nothing.", "webm", "mkv"}},
      {"words", {"Video not played", "words.webm", "it is not a video in a container that plays here"}},
      {"f", {"Video not played", "f.ogv", "it is a pipe, not a regular file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bt_test::PipeWatchdog watchdog(fifo);
    open(std::string("startVideo('") + c.name + "')");
    bt_test::framesWithVideo([&] { frame(); }, [&] { return screen->startedCountdown; }, 100);
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired()) << "the film's file was waited on";
    EXPECT_TRUE(screen->startedCountdown);
    bool said = false;
    std::string lines;
    for (int32_t i = 0; i < screen->luaDebugGroup->slotCount(); ++i) {
      const DebugLuaText* line = screen->luaDebugGroup->member(i);
      if (!line) continue;
      const std::string text = line->get_text();
      lines += text + "\n";
      said = said || std::all_of(c.said.begin(), c.said.end(),
                                 [&](const std::string& part) { return text.find(part) != std::string::npos; });
    }
    EXPECT_TRUE(said) << lines;
    frames(5);
    EXPECT_EQ(report("starts").asInt(), 2) << "the script's stop, then the song going on";
  }
}

TEST_F(SongIntroTest, LeavingTheSongDuringADialogueOrAVideoLeavesNothingToCallBack) {
  write("data/first-light/intro.json", kThreeLines);
  write("videos/opening.mp4", "x");
  open("startDialogue('intro')");
  Ref<DialogueBoxMorva> box = screen->morvaDialogue;
  ASSERT_TRUE(box);
  screen->startVideo("opening");
  Ref<PlayState> left = screen;
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<MainMenuState>());
  frames(5);
  EXPECT_FALSE(left->isRunning());
  EXPECT_FALSE(box->finishThing) << "the box was destroyed with its screen";
  EXPECT_FALSE(left->startedCountdown) << "the video's end did not reach the left screen";
}

// A script that starts a video many times in one call gets one: the others
// are refused with a line, and the one film continues the song once.
TEST_F(SongIntroTest, AScriptStartingAVideoTwoHundredTimesPlaysOneThatContinuesTheSongOnce) {
  TraceCapture traces;
  open("for i = 1, 200 do startVideo('lamplight-intro') end");
  Ref<VlcBitmap> film = FlxVideo::vlcBitmap;
  ASSERT_TRUE(film) << "the first start plays";
  int backdrops = 0;
  for (const Ref<FlxBasic>& m : screen->members)
    if (auto* s = dynamic_cast<FlxSprite*>(m.get()); s && s->get_x() == -1280 && s->get_y() == -720) ++backdrops;
  EXPECT_EQ(backdrops, 1);
  EXPECT_TRUE(traces.mentions("a video is playing already"));
  EXPECT_FALSE(screen->startedCountdown);
  bt_test::framesWithVideo([&] { frame(); }, [&] { return screen->startedCountdown; }, 3000);
  frames(5);
  EXPECT_TRUE(screen->startedCountdown);
  EXPECT_TRUE(film->get_isDisposed());
  EXPECT_FALSE(film->parent());
  EXPECT_FALSE(traces.mentions("VLC ERROR"));
  EXPECT_EQ(report("starts").asInt(), 2) << "the script's stop, then the film's end";
}

// A film that is still playing when its song is left stops with the song:
// its picture leaves the screen and nothing of it plays over the next one.
TEST_F(SongIntroTest, LeavingTheSongWhileItsFilmPlaysStopsTheFilm) {
  open("");
  screen->startVideo("lamplight-intro");
  Ref<VlcBitmap> film = FlxVideo::vlcBitmap;
  ASSERT_TRUE(film) << "the built-in film starts";
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<MainMenuState>());
  frames(5);
  EXPECT_FALSE(FlxVideo::vlcBitmap);
  EXPECT_TRUE(film->get_isDisposed());
  EXPECT_FALSE(film->parent()) << "the film's picture left the screen";
}

// ---- the pixel week's intro

// The full-screen plain sprite of `colour` at (-100, -100) among the screen's
// members, or null.
FlxSprite* coverOf(PlayState& screen, uint32_t colour) {
  for (const Ref<FlxBasic>& m : screen.members) {
    auto* s = dynamic_cast<FlxSprite*>(m.get());
    if (s && s->get_x() == -100 && s->get_y() == -100 && s->get_width() == 2560 && s->get_height() == 1440 &&
        s->get_pixels() && s->get_pixels()->getPixel32(10, 10) == colour)
      return s;
  }
  return nullptr;
}

TEST_F(SongIntroTest, PixelIntroRevealsTheStageInSevenStepsThenShowsTheBoxOrStartsTheCountdown) {
  const struct {
    const char* song;
    bool withBox;
    bool blackAtFirst;
  } cases[] = {{"Paper Lanes", true, true}, {"Paper Lanes", false, true}, {"Brambleway", true, false},
               {"Brambleway", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.song) + (c.withBox ? " with a box" : " without a box"));
    open("");
    PlayState::SONG->song = c.song;
    Ref<DialogueBox> box = c.withBox ? make<DialogueBox>(false, std::vector<std::string>{":dad:hello"}) : nullptr;
    screen->schoolIntro(box);
    EXPECT_TRUE(screen->inCutscene);
    FlxSprite* black = coverOf(*screen, 0xFF000000u);
    EXPECT_EQ(black != nullptr, c.blackAtFirst);
    EXPECT_FALSE(coverOf(*screen, 0xFFFF1B31u)) << "the red screen is the third song's";
    frames(6 * 18 + 6);  // six steps of 0.3 s: 1.9 s
    EXPECT_EQ(coverOf(*screen, 0xFF000000u) != nullptr, c.blackAtFirst);
    if (black) {
      EXPECT_NEAR(black->get_alpha(), 0.1, 1e-9);
    }
    if (box) {
      EXPECT_EQ(screen->indexOf(box.get()), -1);
    }
    EXPECT_EQ(report("starts").asInt(), 1);
    frames(18);  // the seventh step: 2.2 s
    EXPECT_FALSE(coverOf(*screen, 0xFF000000u));
    if (box) {
      EXPECT_NE(screen->indexOf(box.get()), -1);
      EXPECT_EQ(report("starts").asInt(), 1);
    } else {
      EXPECT_EQ(report("starts").asInt(), 2);
      EXPECT_TRUE(screen->startedCountdown);
    }
  }
}

// The third song up to the crazy form's burst; returns the form.
Ref<FlxSprite> thirdSongUpToTheBurst(SongIntroTest& t, PlayState& screen, const Ref<DialogueBox>& box) {
  PlayState::SONG->song = "Ashen Hedge";
  screen.schoolIntro(box);
  EXPECT_FALSE(coverOf(screen, 0xFF000000u));
  EXPECT_TRUE(coverOf(screen, 0xFFFF1B31u));
  EXPECT_FALSE(screen.camHUD->get_visible());
  t.frames(7 * 18 + 4);
  // The crazy form: six times its frame's size, centred and 300 px right.
  Ref<FlxSprite> crazy;
  for (const Ref<FlxBasic>& m : screen.members)
    if (auto* s = dynamic_cast<FlxSprite*>(m.get()); s && s->animation && s->animation->exists("idle") &&
                                                     s->scrollFactor->get_x() == 0 && s->get_alpha() < 0.2 &&
                                                     s->frameWidth > 0 && s->get_width() == 6 * s->frameWidth)
      crazy = s;
  if (!crazy) {
    ADD_FAILURE() << "no crazy form";
    return nullptr;
  }
  EXPECT_NEAR(crazy->get_x(), (1280 - crazy->get_width()) / 2 + 300, 1e-9);
  EXPECT_NEAR(crazy->get_y(), (720 - crazy->get_height()) / 2, 1e-9);
  EXPECT_EQ(screen.indexOf(box.get()), -1);
  t.frames(6 * 18);
  EXPECT_NEAR(crazy->get_alpha(), 0.9, 1e-9);
  EXPECT_NE(screen.indexOf(crazy.get()), -1);
  t.frames(18);  // the seventh step: the burst
  EXPECT_EQ(SongIntroTest::animOf(*crazy), "idle");
  return crazy;
}

TEST_F(SongIntroTest, PixelIntroOfTheThirdSongWhitensTheScreenWhileTheBurstSounds) {
  open("");
  Ref<DialogueBox> box = make<DialogueBox>(false, std::vector<std::string>{":dad:hello"});
  Ref<FlxSprite> crazy = thirdSongUpToTheBurst(*this, *screen, box);
  ASSERT_TRUE(crazy);
  if (screen->indexOf(crazy.get()) == -1) GTEST_SKIP() << "no sound device here: the burst cannot sound";
  EXPECT_TRUE(coverOf(*screen, 0xFFFF1B31u));
  EXPECT_FALSE(screen->camHUD->get_visible());
  frames(3 * 60);
  EXPECT_EQ(screen->camGame->_fxFadeAlpha, 0) << "3 s: not yet";
  frames(15);
  EXPECT_EQ(screen->camGame->_fxFadeColor, 0xFFFFFFFFu);
  EXPECT_FALSE(screen->camGame->_fxFadeIn);
  EXPECT_NEAR(screen->camGame->_fxFadeDuration, 1.6, 1e-9);
  EXPECT_EQ(screen->indexOf(box.get()), -1) << "the dialogue waits for the sound's end";
}

TEST_F(SongIntroTest, PixelIntroOfTheThirdSongBringsTheDialogueBackAtOnceWhenTheBurstCannotSound) {
  // A death sound that does not decode: the intro must not wait for its end.
  write("sounds/Shadow_Dies.ogg", "not a sound");
  open("");
  Ref<DialogueBox> box = make<DialogueBox>(false, std::vector<std::string>{":dad:hello"});
  Ref<FlxSprite> crazy = thirdSongUpToTheBurst(*this, *screen, box);
  ASSERT_TRUE(crazy);
  EXPECT_EQ(screen->indexOf(crazy.get()), -1);
  EXPECT_FALSE(coverOf(*screen, 0xFFFF1B31u));
  frames(3);
  EXPECT_TRUE(screen->camHUD->get_visible());
  EXPECT_NE(screen->indexOf(box.get()), -1);
  frames(5 * 60);
  EXPECT_EQ(screen->camGame->_fxFadeAlpha, 0) << "no white-out left over the dialogue";
}

TEST_F(SongIntroTest, PixelIntroLeftHalfwayNeverReachesTheOldScreen) {
  open("");
  PlayState::SONG->song = "Ashen Hedge";
  Ref<DialogueBox> box = make<DialogueBox>(false, std::vector<std::string>{":dad:hello"});
  screen->schoolIntro(box);
  frames(60);
  Ref<PlayState> left = screen;
  // Torn down without a switch (the global timers keep running).
  left->tearDownModel();
  frames(7 * 18 * 2 + 60);
  EXPECT_EQ(left->indexOf(box.get()), -1);
  EXPECT_FALSE(left->camHUD->get_visible());
}

class DialogueCharacterTest : public GameOnPlainScreen {};

TEST_F(DialogueCharacterTest, AnUnknownOrRefusedPortraitNameDrawsTheDefaultPortraitUnderItsOwnName) {
  for (const char* name : {"nobody", "../../secret", "bf"}) {
    SCOPED_TRACE(name);
    auto portrait = make<DialogueCharacter>(0, 0, std::string(name));
    EXPECT_EQ(portrait->curCharacter, name);
    EXPECT_EQ(portrait->jsonFile.get("image").asString(), "bf");
    EXPECT_EQ(portrait->dialoguePos(), "right");
    // Each expression has its talking and its idle animation.
    for (const char* anim : {"talk", "talk-IDLE", "happy", "happy-IDLE"})
      EXPECT_TRUE(portrait->animation->exists(anim)) << anim;
    portrait->playAnim(std::string("happy"));
    EXPECT_TRUE(portrait->animationIsLoop());
    portrait->playAnim(std::string("happy"), true);
    EXPECT_FALSE(portrait->animationIsLoop());
    EXPECT_EQ(portrait->animation->get_curAnim()->name.value_or(""), "happy-IDLE");
  }
}


}  // namespace songintrotest
