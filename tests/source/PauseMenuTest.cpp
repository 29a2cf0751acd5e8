// Pausing the song screen, driven as a player does it: a running game on a
// hidden window with the build's content, keys as real SDL events through
// the platform's event pump, the hand-stepped clock. The pause key opens
// the menu of the song's HUD (the ordinary list, or the platform-look panel
// in its old or modern look); arrows and confirm choose; resume continues
// the song where it stopped, restart and a difficulty change start a new
// song screen, leaving returns to the first screen. Each menu is also
// compared with a reference picture (tests/fixtures/pictures/pause_*.png).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxTimer.h"
#include "platform/BitmapData.h"
#include "platform/Sound.h"
#include "platform/fs/ContentPath.h"
#include "source/core/Conductor.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/menus/MainMenuState.h"
#include "source/objects/Alphabet.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/overlays/CustomPauseMenu.h"
#include "source/play/overlays/PauseSubState.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

class PauseMenuTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
    PlayState::storyDifficulty = 1;
    PlayState::deathCounter = 0;
    PlayState::chartingMode = false;
  }
  void TearDown() override {
    screen = nullptr;
    PlayState::chartingMode = false;
    PlayState::deathCounter = 0;
    SongOnWindowEnv::TearDown();
  }

  // A new song screen for the chart `id` named `name`, with the song's
  // credits as the menus hand them over. Songs whose name has a loading card
  // of its own are given another name, so the countdown runs.
  void open(const std::string& id, const std::string& name) {
    ChartData song = chart(id);
    song.song = name;
    PlayState::songCredits.reset();
    if (Loaded<SongCredits> credits = Song::loadSongCreditJSON("songCredits", id)) PlayState::songCredits = *credits;
    screen = SongOnWindowEnv::open(song);
  }
  // Frames until the instrumental has started and played `ms` more.
  void playUntil(double ms) {
    for (int i = 0; i < 60 * 20 && (screen->startingSong || Conductor::songPosition < ms); ++i) frame();
    ASSERT_FALSE(screen->startingSong);
  }
  // One press of a key: down, a frame, up.
  void press(SDL_Scancode key) {
    push({bt_test::keyEvent(SDL_KEYDOWN, key)});
    frame();
    push({bt_test::keyEvent(SDL_KEYUP, key)});
  }
  template <class Menu>
  Menu* pause() {
    press(SDL_SCANCODE_RETURN);
    return dynamic_cast<Menu*>(screen->subState.get());
  }
  // Frames until the running song screen is another than `old`.
  PlayState* runUntilNewSongScreen(PlayState* old, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      auto* now = dynamic_cast<PlayState*>(FlxG::get_state());
      if (now && now != old) return now;
      frame();
    }
    return nullptr;
  }
  static std::vector<std::string> rowTexts(PauseSubState& menu) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < menu.grpMenuShit->length; ++i)
      if (Alphabet* row = menu.grpMenuShit->member(i)) out.push_back(row->text);
    return out;
  }
  // The credit lines of a platform-look menu, top to bottom (the old look's
  // button labels are texts of the same kind, after them).
  static std::vector<std::string> creditLines(CustomPauseMenu& menu) {
    std::vector<std::string> out;
    for (const Ref<FlxBasic>& member : menu.members)
      if (auto* text = dynamic_cast<TrackerFlxText*>(member.get()); text && out.size() < 4)
        out.push_back(text->get_text());
    return out;
  }
  static bool listed(const Ref<FlxSound>& sound) {
    const auto& members = FlxG::sound->list->members;
    return std::find(members.begin(), members.end(), Ref<FlxBasic>(sound)) != members.end();
  }
  Ref<platform::BitmapData> picture() {
    frame();
    app->drawFrame();
    return app->captureFrame();
  }

  Ref<PlayState> screen;
};

TEST_F(PauseMenuTest, PauseStopsTheSongAndResumeContinuesItWhereItStopped) {
  open("first-light", "First Light");
  playUntil(2000);
  // A script's tween and timer, running with the song.
  Ref<FlxSprite> scripted = make<FlxSprite>();
  screen->setModchartTween("script", FlxTween::tween(Dynamic(scripted), Dynamic::record({{"alpha", 0}}), 30));
  Ref<FlxTimer> scriptTimer = make<FlxTimer>();
  scriptTimer->start(20, nullptr);
  screen->setModchartTimer("script", scriptTimer);
  frames(3);

  auto* menu = pause<PauseSubState>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(screen->paused);
  ASSERT_TRUE(FlxG::sound->music && screen->vocals);
  EXPECT_FALSE(FlxG::sound->music->get_playing());
  EXPECT_FALSE(screen->vocals->get_playing());
  EXPECT_FALSE(screen->modchartTweens["script"]->get_active());
  EXPECT_FALSE(scriptTimer->active);
  // The menu draws on the top camera only.
  ASSERT_TRUE(menu->get_cameras());
  ASSERT_EQ(menu->get_cameras()->size(), 1u);
  EXPECT_EQ(menu->get_cameras()->front(), screen->camOther);
  EXPECT_EQ(rowTexts(*menu), (std::vector<std::string>{"Resume", "Restart Song", "Change Difficulty", "Exit to menu"}));
  ASSERT_TRUE(menu->pauseMusic);
  EXPECT_TRUE(menu->pauseMusic->get_playing());

  // Two seconds of pause: nothing of the song moves.
  const double stoppedAt = FlxG::sound->music->get_time();
  const double clock = Conductor::songPosition;
  const double alpha = scripted->get_alpha();
  const double timeLeft = scriptTimer->get_timeLeft();
  frames(120);
  EXPECT_EQ(FlxG::sound->music->get_time(), stoppedAt);
  EXPECT_EQ(Conductor::songPosition, clock);
  EXPECT_EQ(scripted->get_alpha(), alpha);
  EXPECT_EQ(scriptTimer->get_timeLeft(), timeLeft);
  // The pause music fades in at 0.01 a second.
  EXPECT_NEAR(menu->pauseMusic->get_volume(), 0.01 * 121 * FlxG::elapsed, 1e-9);

  // Up from the first row wraps to the last, down from the last to the first.
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(menu->curSelected, 3);
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu->curSelected, 0);
  Ref<FlxSound> pauseMusic = menu->pauseMusic;
  press(SDL_SCANCODE_RETURN);
  // The song goes on from the instrumental's stopped place, with the clock.
  EXPECT_FALSE(screen->paused);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
  EXPECT_TRUE(screen->vocals->get_playing());
  EXPECT_NEAR(Conductor::songPosition, stoppedAt, 0.05);
  EXPECT_TRUE(screen->modchartTweens["script"]->get_active());
  EXPECT_TRUE(scriptTimer->active);
  frame();
  EXPECT_EQ(screen->subState, nullptr);
  // The menu's music ends with it.
  EXPECT_FALSE(pauseMusic->get_playing());
  EXPECT_FALSE(listed(pauseMusic));
  // From there the clock runs forward again.
  frames(30);
  EXPECT_GE(Conductor::songPosition, stoppedAt);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
}

TEST_F(PauseMenuTest, PauseWaitsForTheCountdownAndAScriptCanRefuseIt) {
  open("first-light", "First Light");
  // Before the countdown starts the key does nothing.
  screen->startedCountdown = false;
  press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(screen->subState, nullptr);
  EXPECT_FALSE(screen->paused);
  screen->startedCountdown = true;

  // A script in a mods folder of the test's own.
  std::string pattern = (std::filesystem::temp_directory_path() / "bt-pause-mods-XXXXXX").string();
  const std::filesystem::path mods = ::mkdtemp(pattern.data());
  std::filesystem::create_directories(mods / "scripts");
  std::ofstream(mods / "scripts" / "nopause.lua")
      << "asked = 0\nfunction onPause() asked = asked + 1\nreturn Function_Stop end\n"
         "function count() return asked end\n";
  const std::string modsBefore = platform::ContentPath::gameFolder("mods");
  platform::ContentPath::setGameFolder("mods", mods.string());
  Ref<TavrelLua> host = TavrelLua::create("mods/scripts/nopause.lua", screen->scriptOwner());
  platform::ContentPath::setGameFolder("mods", modsBefore);
  std::filesystem::remove_all(mods);
  ASSERT_TRUE(host->hasState());
  screen->luaArray.push_back(host);
  press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(host->call("count").asInt(), 1);
  EXPECT_EQ(screen->subState, nullptr);
  EXPECT_FALSE(screen->paused);
}

TEST_F(PauseMenuTest, RestartStartsTheSongAgain) {
  open("first-light", "First Light");
  playUntil(1000);
  PlayState::deathCounter = 2;
  auto* menu = pause<PauseSubState>();
  ASSERT_NE(menu, nullptr);
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(FlxG::sound->music->get_volume(), 0);
  PlayState* old = screen.get();
  screen = nullptr;
  PlayState* again = runUntilNewSongScreen(old);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->startingSong);
  EXPECT_FALSE(again->paused);
  EXPECT_EQ(PlayState::deathCounter, 2) << "a restart is no new attempt at the menus";
}

TEST_F(PauseMenuTest, LeavingResetsTheAttemptAndGoesToTheFirstScreenWithTheMenuMusic) {
  open("first-light", "First Light");
  playUntil(500);
  PlayState::deathCounter = 3;
  PlayState::seenCutscene = true;
  PlayState::chartingMode = false;
  auto* menu = pause<PauseSubState>();
  ASSERT_NE(menu, nullptr);
  // The death count is shown under the difficulty.
  bool shownDeaths = false;
  for (const Ref<FlxBasic>& member : menu->members)
    if (auto* text = dynamic_cast<FlxText*>(member.get()))
      shownDeaths = shownDeaths || text->get_text() == "Blueballed: 3";
  EXPECT_TRUE(shownDeaths);
  Ref<FlxSound> pauseMusic = menu->pauseMusic;
  press(SDL_SCANCODE_UP);  // "Exit to menu"
  press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(PlayState::deathCounter, 0);
  EXPECT_FALSE(PlayState::seenCutscene);
  EXPECT_TRUE(screen->paused) << "the song stays stopped under the fade";
  screen = nullptr;
  EXPECT_NE(runUntil<MainMenuState>(), nullptr);
  EXPECT_FALSE(pauseMusic->get_playing());
  EXPECT_FALSE(listed(pauseMusic));
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
  Ref<platform::Sound> menuMusic = Paths::music("ombrivo");
  ASSERT_TRUE(menuMusic);
  EXPECT_NEAR(FlxG::sound->music->get_length(), menuMusic->length(), 1);
}

// The difficulty list holds the difficulties the song has a chart for:
// "Insane" has none and is not offered; "Nightmare" has one (in a scratch
// global mod) that cannot be read, and choosing it keeps the song.
TEST_F(PauseMenuTest, DifficultyChangeOffersTheSongsChartsReloadsOneAndAnUnreadableOneKeepsTheSong) {
  const std::string oldMods = platform::ContentPath::gameFolder("mods");
  std::string pattern = (std::filesystem::temp_directory_path() / "bt-pause-mods-XXXXXX").string();
  const std::filesystem::path mods = ::mkdtemp(pattern.data());
  std::filesystem::create_directories(mods / "data/first-light");
  std::ofstream(mods / "data/first-light/first-light-nightmare.json") << "not a chart";
  platform::ContentPath::setGameFolder("mods", mods.string());
  struct Restore {
    std::string folder;
    std::filesystem::path scratch;
    ~Restore() {
      platform::ContentPath::setGameFolder("mods", folder);
      std::error_code ec;
      std::filesystem::remove_all(scratch, ec);
    }
  } restore{oldMods, mods};
  CoolUtil::difficulties = {"Easy", "Normal", "Hard", "Nightmare", "Insane"};
  open("first-light", "first-light");
  playUntil(500);
  const ChartData before = *PlayState::SONG;
  auto* menu = pause<PauseSubState>();
  ASSERT_NE(menu, nullptr);
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RETURN);  // "Change Difficulty"
  EXPECT_TRUE(menu->showingDifficulties());
  EXPECT_EQ(rowTexts(*menu), (std::vector<std::string>{"Easy", "Normal", "Hard", "Nightmare", "BACK"}));
  EXPECT_EQ(menu->curSelected, 0);

  // An unreadable chart: the song and its difficulty stay, the menu too.
  {
    TraceCapture traces;
    for (int i = 0; i < 3; ++i) press(SDL_SCANCODE_DOWN);
    press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(traces.mentions("first-light-nightmare"));
    EXPECT_TRUE(traces.mentions("keeps its difficulty"));
  }
  frames(60);
  EXPECT_EQ(screen->subState.get(), menu);
  EXPECT_EQ(FlxG::get_state(), screen.get());
  EXPECT_EQ(PlayState::storyDifficulty, 1);
  EXPECT_EQ(PlayState::SONG->notes.size(), before.notes.size());
  EXPECT_TRUE(menu->showingDifficulties());

  // "BACK" returns to the main list with the first row chosen.
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(menu->showingDifficulties());
  EXPECT_EQ(menu->curSelected, 0);
  EXPECT_EQ(rowTexts(*menu).front(), "Resume");
  EXPECT_EQ(screen->subState.get(), menu) << "BACK is no action of the main list";

  // "Hard" loads the hard chart and starts the song screen again on it.
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_DOWN);
  PlayState::chartingMode = true;
  press(SDL_SCANCODE_RETURN);
  const ChartData hard = chart("first-light", "-hard");
  EXPECT_EQ(PlayState::storyDifficulty, 2);
  EXPECT_TRUE(PlayState::changedDifficulty);
  EXPECT_FALSE(PlayState::chartingMode);
  ASSERT_EQ(PlayState::SONG->notes.size(), hard.notes.size());
  size_t hardNotes = 0, notesNow = 0, normalNotes = 0;
  for (size_t i = 0; i < hard.notes.size(); ++i) {
    hardNotes += hard.notes[i].sectionNotes.size();
    notesNow += PlayState::SONG->notes[i].sectionNotes.size();
    normalNotes += before.notes[i].sectionNotes.size();
  }
  EXPECT_EQ(notesNow, hardNotes);
  EXPECT_NE(hardNotes, normalNotes) << "the two charts differ, so the test can tell them apart";
  PlayState* old = screen.get();
  screen = nullptr;
  EXPECT_NE(runUntilNewSongScreen(old), nullptr);
}

TEST_F(PauseMenuTest, ChartTestListSkipsInTimeAndTogglesPracticeAndBotPlay) {
  PlayState::chartingMode = true;
  open("first-light", "First Light");
  playUntil(3000);
  auto* menu = pause<PauseSubState>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(rowTexts(*menu),
            (std::vector<std::string>{"Resume", "Restart Song", "Leave Charting Mode", "Skip Time", "End Song",
                                      "Toggle Practice Mode", "Toggle Botplay", "Change Difficulty", "Exit to menu"}));

  // Practice mode and bot play flip, with their labels.
  for (int i = 0; i < 5; ++i) press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(screen->practiceMode);
  EXPECT_TRUE(menu->practiceText->get_visible());
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(screen->cpuControlled);
  EXPECT_TRUE(screen->normalHud->botplayTxt->get_visible());
  press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(screen->cpuControlled);

  // "Skip Time": a press moves a second; held past half a second it runs
  // 45 s of song per second.
  for (int i = 0; i < 3; ++i) press(SDL_SCANCODE_UP);
  ASSERT_EQ(menu->curSelected, 3);
  ASSERT_TRUE(menu->skipTimeText);
  frame();  // its text shows from the next frame on, beside the chosen row
  EXPECT_TRUE(menu->skipTimeText->get_visible());
  const double start = menu->curTime;
  EXPECT_DOUBLE_EQ(start, std::max(0.0, Conductor::songPosition));
  press(SDL_SCANCODE_RIGHT);
  EXPECT_DOUBLE_EQ(menu->curTime, start + 1000);
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)});
  frames(40);
  const double at40 = menu->curTime;
  frames(10);
  EXPECT_NEAR(menu->curTime - at40, 45000 * 10 * FlxG::elapsed, 1e-6);
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT)});
  frame();
  // The display: 65 s of a song reads "1:05".
  menu->curTime = 65400;
  menu->updateSkipTimeText();
  const std::string shown = menu->skipTimeText->get_text();
  EXPECT_EQ(shown.substr(0, 7), "1:05 / ");

  // Forward: the notes before the time go and the song jumps there.
  menu->curTime = Conductor::songPosition + 5000;
  const double target = menu->curTime;
  press(SDL_SCANCODE_RETURN);
  EXPECT_DOUBLE_EQ(Conductor::songPosition, target);
  EXPECT_FALSE(screen->paused);
  for (const Ref<Note>& note : screen->unspawnNotes) EXPECT_GE(note->strumTime - 500, target);
  frame();
  EXPECT_EQ(screen->subState, nullptr);

  // Backward: the song screen starts again at once (no fade) at that time.
  frames(30);
  menu = pause<PauseSubState>();
  ASSERT_NE(menu, nullptr);
  for (int i = 0; i < 3; ++i) press(SDL_SCANCODE_DOWN);
  frame();
  const double back = Conductor::songPosition - 4000;
  ASSERT_GT(back, 500);
  menu->curTime = back;
  press(SDL_SCANCODE_RETURN);
  EXPECT_DOUBLE_EQ(PlayState::startOnTime, back);
  PlayState* old = screen.get();
  screen = nullptr;
  PlayState* again = runUntilNewSongScreen(old, 3);
  ASSERT_NE(again, nullptr) << "no fade before the new screen";
  EXPECT_EQ(PlayState::startOnTime, 0) << "the new screen took the time";
  EXPECT_NEAR(Conductor::songPosition, back - 500, 50);
}

// ---- the platform-look menu

TEST_F(PauseMenuTest, ModernPlatformLookDropsInWithTheCreditsAndChoosesLeftAndRight) {
  open("plazmo-party", "plazmo-party");
  frames(10);
  ASSERT_TRUE(screen->isPlazmoHUD);
  auto* menu = pause<CustomPauseMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->isOld);
  EXPECT_EQ(menu->menuItems, (std::vector<std::string>{"Leave Game", "Reset Character", "Resume Game"}));
  EXPECT_EQ(menu->curSelected, 2);
  frames(60);  // the panel has dropped in
  ASSERT_EQ(menu->itemGroup->length, 3);
  for (int32_t i = 0; i < 3; ++i) {
    FlxSprite* button = menu->itemGroup->member(i);
    EXPECT_EQ(button->get_color(), i == 2 ? 0xFFFFFFFFu : 0xFF979797u) << i;
  }
  // The panel is centred; the buttons sit 13, 194 and 375 px in, 450 down.
  FlxSprite* panel = dynamic_cast<FlxSprite*>(menu->members.front().get());
  ASSERT_NE(panel, nullptr);
  EXPECT_NEAR(panel->get_y(), (720 - panel->get_height()) / 2, 0.5);
  const double xs[] = {13, 194, 375};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(menu->itemGroup->member(i)->get_x(), panel->get_x() + xs[i], 1e-6) << i;
    EXPECT_NEAR(menu->itemGroup->member(i)->get_y(), panel->get_y() + 450, 1e-6) << i;
  }
  // The credits' lines follow the panel.
  ASSERT_TRUE(PlayState::songCredits);
  ASSERT_NE(PlayState::songCredits->composer, "???");
  const std::vector<std::string> lines = creditLines(*menu);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], PlayState::songCredits->songName);
  EXPECT_EQ(lines[1], "COMPOSERS: " + PlayState::songCredits->composer);
  EXPECT_EQ(lines[3], "CHARTERS: " + PlayState::songCredits->charter);

  press(SDL_SCANCODE_UP);
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu->curSelected, 2) << "up and down do nothing in this look";
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(menu->curSelected, 0);
  press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(menu->curSelected, 2);
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(menu->selectedSome);
  EXPECT_FALSE(screen->paused);
  frame();
  EXPECT_EQ(screen->subState, nullptr);
}

TEST_F(PauseMenuTest, OldPlatformLookStacksItsButtonsAndPausesTheHud) {
  open("tower-climb", "tower-climb");
  frames(10);
  ASSERT_TRUE(screen->oldHud);
  // Without a credits record the chart's name heads lines of "???".
  PlayState::songCredits.reset();
  auto* menu = pause<CustomPauseMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isOld);
  EXPECT_EQ(creditLines(*menu),
            (std::vector<std::string>{"tower-climb", "COMPOSERS: ???", "ARTISTS: ???", "CHARTERS: ???"}));
  EXPECT_EQ(menu->menuItems, (std::vector<std::string>{"Resume Game", "Reset Character", "Leave Game"}));
  EXPECT_EQ(menu->curSelected, 0);
  if (screen->oldHud->timer) {
    EXPECT_FALSE(screen->oldHud->timer->active);
  }
  frame();
  FlxSprite* resume = menu->itemGroup->member(0);
  FlxSprite* reset = menu->itemGroup->member(1);
  FlxSprite* leave = menu->itemGroup->member(2);
  EXPECT_DOUBLE_EQ(resume->get_x(), 463);
  EXPECT_DOUBLE_EQ(resume->get_y(), 206);
  EXPECT_DOUBLE_EQ(reset->get_y(), 206 + resume->get_height() + 5);
  EXPECT_DOUBLE_EQ(leave->get_x(), 463);
  EXPECT_DOUBLE_EQ(leave->get_y(), 510);
  EXPECT_EQ(resume->animation->get_curAnim()->name, "select");
  EXPECT_EQ(reset->animation->get_curAnim()->name, "normal");

  press(SDL_SCANCODE_LEFT);
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(menu->curSelected, 0) << "left and right do nothing in this look";
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(menu->curSelected, 2);
  EXPECT_EQ(leave->animation->get_curAnim()->name, "select");
  press(SDL_SCANCODE_DOWN);
  // Back closes the menu and the song goes on.
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(screen->paused);
  if (screen->oldHud->timer) {
    EXPECT_TRUE(screen->oldHud->timer->active);
  }
}

TEST_F(PauseMenuTest, PlatformLookLeaveWithBackInTheSameFrameStillLeaves) {
  open("plazmo-party", "plazmo-party");
  frames(10);
  PlayState::deathCounter = 1;
  auto* menu = pause<CustomPauseMenu>();
  ASSERT_NE(menu, nullptr);
  press(SDL_SCANCODE_RIGHT);  // "Leave Game"
  ASSERT_EQ(menu->curSelected, 0);
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN), bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)});
  frame();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN), bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE)});
  EXPECT_EQ(PlayState::deathCounter, 0);
  EXPECT_TRUE(screen->paused) << "back did not resume the song under the fade";
  EXPECT_FALSE(screen->vocals && screen->vocals->get_playing());
  screen = nullptr;
  EXPECT_NE(runUntil<MainMenuState>(), nullptr);
}

TEST_F(PauseMenuTest, AMenuClosedAtOnceLeavesNoTweenAndNoMusicBehind) {
  open("first-light", "First Light");
  playUntil(500);
  const int32_t tweensBefore = liveTweens();
  auto* menu = pause<PauseSubState>();
  ASSERT_NE(menu, nullptr);
  EXPECT_GT(liveTweens(), tweensBefore);
  Ref<FlxSound> music = menu->pauseMusic;
  // Resumed before the texts' delayed fades have even started.
  press(SDL_SCANCODE_RETURN);
  frame();
  EXPECT_EQ(screen->subState, nullptr);
  EXPECT_EQ(liveTweens(), tweensBefore);
  EXPECT_FALSE(music->get_playing());
  frames(90);
}

// ---- pictures

class PausePictureTest : public PauseMenuTest {};

TEST_F(PausePictureTest, EachPauseMenuAsThePlayerSeesIt) {
  struct Look {
    const char* song;
    const char* picture;
  };
  const Look looks[] = {
      {"first-light", "pause_ordinary"}, {"plazmo-party", "pause_modern_plazmo"}, {"tower-climb", "pause_old_plazmo"}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.picture);
    FlxG::random->set_initialSeed(7);
    open(look.song, look.song == std::string("first-light") ? "First Light" : look.song);
    frames(5);
    Ref<platform::BitmapData> before = picture();
    press(SDL_SCANCODE_RETURN);
    ASSERT_NE(screen->subState, nullptr);
    frames(120);  // every opening tween has ended
    Ref<platform::BitmapData> shot = picture();
    ASSERT_TRUE(shot && before);
    if (look.song == std::string("first-light")) {
      // The ordinary menu lays black at 0.6 over the stopped song: the
      // stage shows at 0.4 of its brightness where no text covers it.
      for (const auto& [x, y] : {std::pair{640, 250}, std::pair{1200, 500}}) {
        const uint32_t was = before->getPixel32(x, y), now = shot->getPixel32(x, y);
        for (int shift : {16, 8, 0})
          EXPECT_NEAR(static_cast<double>(now >> shift & 0xFF), 0.4 * (was >> shift & 0xFF), 3)
              << x << "," << y << " channel " << shift;
      }
    }
    // The modern HUD's player list names are drawn at random.
    if (look.song == std::string("plazmo-party")) shot->fillRect(platform::Rectangle(1160, 0, 120, 330), 0xFF000000);
    EXPECT_TRUE(bt_test::matchesReference(*shot, look.picture, 8, 400));
  }
}

}  // namespace
