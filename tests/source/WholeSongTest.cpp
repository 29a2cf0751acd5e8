// Whole built-in songs played through the real program as a player plays
// them, by key events in SDL's queue alone (see WholeSongRun.h): every note
// hit ends the song with a full combo, the score the rating rules give,
// the score saved and the main menu up with the menu music; pressing
// nothing ends in the game-over screen. The same runs measure the timing
// through the real audio path: how far the song clock strays from the
// instrumental's real position, and how far a press's judged time lies
// from where the instrumental was when the key event was made.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "source/menus/IconHolder.h"
#include "source/menus/MainMenuState.h"
#include "source/core/Conductor.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/GameOverSubstate.h"
#include "tests/source/WholeSongRun.h"

// A namespace of its own: the tests build in batches of files.
namespace whole_song_test {

using bt_test::PlayerPart;
using bt_test::WholeSongRun;

// Judgement windows of the default settings (ms) and what each rating is
// worth: points and accuracy weight.
struct RatingRule {
  const char* name;
  double window;
  int points;
  double weight;
};
constexpr RatingRule kRatings[] = {
    {"sick", 45, 350, 1}, {"good", 90, 200, 0.75}, {"bad", 135, 100, 0.5}, {"shit", 1e300, 50, 0}};

const RatingRule& ratingFor(double distance) {
  for (const RatingRule& r : kRatings)
    if (distance <= r.window) return r;
  return kRatings[3];
}

// The song screen of the run, kept after it has been left.
void keepSong(Ref<PlayState>& song) {
  if (PlayState* s = WholeSongRun::song()) song = Ref<PlayState>(s);
}

// The saved score of a song, read back from the save file on disk.
Dynamic savedScores(const char* key) {
  FlxSharedObject::closeAll();
  Ref<FlxSave> save = make<FlxSave>();
  if (!save->bind(std::string("tavrel"))) return Dynamic();
  return save->data.get(key);
}

// The chart file name of a song at the default difficulty: its name in
// lower case with blanks as "-".
std::string scoreKey(std::string name) {
  for (char& c : name) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Not a first-week song: played outside story mode, the content's script
// ends those in the story menu without saving their score.
constexpr const char* kSong = "cloudline";
// Longer than any built-in song, with its count-in and the way out.
constexpr int kMaxFrames = 60 * 240;

// How far a key's stamp may lie from the moment it was made: the system
// stamps to the millisecond, and a millisecond may pass between stamping and
// pumping.
constexpr double kStampMs = 2;

// Plays the whole part through `run` and checks the song's end: every note
// hit, a full combo, the score and accuracy the rating rules give for how
// late each press reached the game, that score on disk, and the main
// menu up with the menu music. Adds each hit's judged time less the time
// its key event was made to `judged`.
void playsThroughToTheEnd(WholeSongRun& run, const PlayerPart& part, bt_test::Spread& judged) {
  Ref<PlayState> end;
  bool mainMenu = false;
  run.play(
      &part,
      [&] {
        keepSong(end);
        mainMenu = end && dynamic_cast<MainMenuState*>(FlxG::get_state()) != nullptr;
        return mainMenu;
      },
      kMaxFrames);

  // Every press was made, each key came up again.
  int downs = 0, ups = 0;
  for (const bt_test::KeyMade& k : run.made) (k.down ? downs : ups) += 1;
  ASSERT_EQ(downs, static_cast<int>(part.presses.size()));
  EXPECT_EQ(ups, downs);

  // The expected result from the chart and the rating rules: each press is
  // rated by how far its key went down from its note (the player presses as
  // the instrumental reaches it), however late the frame that took it came;
  // its stamp is to the millisecond.
  int expectedScore = 0, expectedSicks = 0;
  double weights = 0;
  size_t press = 0;
  for (const bt_test::KeyMade& k : run.made) {
    if (!k.down) continue;
    const RatingRule& rule = ratingFor(std::fabs(k.madeAt - part.presses[press].time) + kStampMs + k.pumpMs);
    const int notes = part.presses[press++].notes;
    expectedScore += rule.points * notes;
    weights += rule.weight * notes;
    if (std::string(rule.name) == "sick") expectedSicks += notes;
  }
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->endingSong);
  EXPECT_EQ(end->runScore.songMisses, 0);
  EXPECT_EQ(run.hud->misses, 0);
  EXPECT_EQ(end->runScore.songHits, part.headNotes);
  EXPECT_EQ(end->combo, part.headNotes);  // never broken
  EXPECT_EQ(end->runScore.sicks, expectedSicks);
  EXPECT_EQ(end->runScore.songScore, expectedScore);
  EXPECT_NEAR(end->runScore.ratingPercent, weights / part.headNotes, 1e-12);
  if (expectedSicks == part.headNotes) {
    EXPECT_EQ(end->runScore.ratingFC.value_or(""), "SFC");
    EXPECT_EQ(end->runScore.ratingName, "Perfect!!");
  }
  EXPECT_GT(end->health, 1);  // every hit and hold piece gave some back

  // The song went back to the main menu, which plays the menu music.
  EXPECT_TRUE(mainMenu);
  ASSERT_TRUE(FlxG::sound && FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing());

  // The score and its accuracy are on disk.
  const std::string key = scoreKey(part.songName);
  EXPECT_EQ(savedScores("songScores").get(key).asNumber(), expectedScore);
  EXPECT_NEAR(savedScores("songRating").get(key).asNumber(), weights / part.headNotes, 1e-12);

  // Each hit's judged time (the song clock inside the press) against the
  // time its key event was made; the hits come in the order of the presses.
  ASSERT_EQ(static_cast<int>(run.hud->hits.size()), part.headNotes);
  size_t hit = 0;
  press = 0;
  for (const bt_test::KeyMade& k : run.made) {
    if (!k.down) continue;
    for (int n = 0; n < part.presses[press].notes; ++n, ++hit) {
      const double error = run.hud->hits[hit].judgedAt - k.madeAt;
      judged.add(error);
      // Where the instrumental stood when the key went down: to the stamp's
      // millisecond, and the real time the pump spent on the keys ahead.
      EXPECT_LE(std::fabs(error), kStampMs + k.pumpMs) << "press at " << k.madeAt;
    }
    ++press;
  }
}

void report(const char* how, const WholeSongRun& run, const bt_test::Spread& judged) {
  std::printf("[ figures  ] %s, %s: song clock against the instrumental over %d frames: mean |drift| %.2f ms "
              "(signed %.2f), worst %.2f ms\n",
              kSong, how, run.clockDrift.count, run.clockDrift.mean(), run.meanSignedDrift(), run.clockDrift.worst);
  std::printf("[ figures  ] %s, %s: judged time against the key event over %d hits: mean %.2f ms, worst %.2f ms\n",
              kSong, how, judged.count, judged.mean(), judged.worst);
  ::testing::Test::RecordProperty("clockDriftMeanMs", std::to_string(run.clockDrift.mean()));
  ::testing::Test::RecordProperty("clockDriftWorstMs", std::to_string(run.clockDrift.worst));
  ::testing::Test::RecordProperty("judgedMeanMs", std::to_string(judged.mean()));
  ::testing::Test::RecordProperty("judgedWorstMs", std::to_string(judged.worst));
}

PlayerPart songPart(const char* id = kSong) {
  PlayerPart part = bt_test::readPlayerPart(id);
  EXPECT_GT(part.headNotes, 20);
  EXPECT_GT(part.holdPieces, 0);  // the song has holds to keep down
  // Nothing to press before the song starts.
  EXPECT_TRUE(!part.presses.empty() && part.presses.front().time > 100);
  return part;
}

TEST(WholeSongTest, EveryNoteHitByKeysEndsWithAFullComboTheRulesScoreSavedAndTheMainMenu) {
  const PlayerPart part = songPart();
  ASSERT_FALSE(part.presses.empty());
  WholeSongRun run(kSong);
  ASSERT_TRUE(run.ready());
  bt_test::Spread judged;
  playsThroughToTheEnd(run, part, judged);
  report("stepped clock", run, judged);
  // Bounds a fault would break, not this machine's figures (the run's clock
  // is its own): the song clock is pulled back to the instrumental whenever
  // they are 20 ms apart at a step, so it never strays by a step's length,
  // as a clock that ran at the wrong rate or was never re-synchronised
  // would; a key event waits up to a frame (1/60 s here) in the queue and
  // is judged where the instrumental stood when its key went down.
  EXPECT_GT(run.clockDrift.count, 60 * 30);
  EXPECT_LT(run.clockDrift.worst, 60000 / part.bpm / 4);
}

// Frames of 10 to 24 ms, and every 300th frame a 70 ms stall: the song clock
// moves by whole update steps while the audio keeps its own pace.
double unevenFrame(int64_t frame) {
  if (frame % 300 == 299) return 70;
  uint32_t x = static_cast<uint32_t>(frame) * 2654435761u;
  x ^= x >> 15;
  return 10 + x % 15;
}

// A suite of its own: each whole song takes a while in a debug build.
TEST(WholeSongTimingTest, UnevenFramesStillHitEveryNoteAndJudgeEachPressWhereTheInstrumentalIs) {
  const PlayerPart part = songPart();
  ASSERT_FALSE(part.presses.empty());
  WholeSongRun run(kSong, unevenFrame);
  ASSERT_TRUE(run.ready());
  bt_test::Spread judged;
  playsThroughToTheEnd(run, part, judged);
  report("uneven frames", run, judged);
  // A press waits in the queue up to the longest frame (70 ms) but is
  // judged where the instrumental stood when its key went down. Between two
  // re-synchronisations the song clock moves by each frame's time as the
  // audio does, so it keeps the place the instrumental gave it: it neither
  // runs a frame ahead after being set from the instrumental (the clock was
  // then advanced by the frame's time a second time, and a frame is less
  // than the 20 ms that would pull it back) nor jumps by a stall.
  EXPECT_GT(run.clockDrift.count, 60 * 30);
  EXPECT_LT(run.clockDrift.mean(), 2);
  EXPECT_LT(run.clockDrift.worst, 20);
}

// A hold whose pieces are drawn more than half the early window after the
// moments they stand for (the first week's opening song: 150 ms steps at a
// scroll speed of 1.6) still takes its last piece when the player lets go at
// its charted end.
TEST(WholeSongHoldTest, HoldsLetGoAtTheirChartedEndMissNothing) {
  const PlayerPart part = bt_test::readPlayerPart("first-light");
  ASSERT_GT(part.holdPieces, 0);
  const double step = 60000 / part.bpm / 4;
  ASSERT_GT(step / part.speed, 166.0 / 2) << "the case: a last piece drawn after the key comes up";
  WholeSongRun run("first-light");
  ASSERT_TRUE(run.ready());
  Ref<PlayState> end;
  run.play(&part, [&] {
    keepSong(end);
    return end && end->endingSong;
  }, kMaxFrames);
  ASSERT_TRUE(end && end->endingSong);
  EXPECT_EQ(end->runScore.songMisses, 0);
  EXPECT_EQ(run.hud->misses, 0);
  EXPECT_EQ(end->runScore.songHits, part.headNotes);
}

// A sound device whose clock runs 2 % fast against the frames' clock: the
// song clock, which moves by frame time, walks away from the instrumental by
// a third of a millisecond a frame until it is pulled back (6 ms at worst,
// left alone). It is kept within 2 ms of the instrumental as read at every
// frame: what a reading of a real device is off by itself (a few
// milliseconds, bench_song_clock) then still leaves every step within 5 ms.
TEST(WholeSongTimingTest, AFastSoundDeviceLeavesTheSongClockWithinTwoMillisecondsOfTheInstrumental) {
  const PlayerPart part = songPart();
  ASSERT_FALSE(part.presses.empty());
  WholeSongRun run(kSong);
  ASSERT_TRUE(run.ready());
  run.audioSkew = 0.02;
  bt_test::Spread judged;
  playsThroughToTheEnd(run, part, judged);
  report("sound device 2 % fast", run, judged);
  EXPECT_GT(run.clockDrift.count, 60 * 30);
  EXPECT_LE(run.clockDrift.worst, 2);
}

// The window losing its focus mid-song and getting it back: while it is
// away nothing runs and the instrumental is paused; when it is back the song
// goes on at once from where it was (no pause menu, no count-in), the song
// clock with the instrumental, and the player still hits every note.
TEST(WholeSongFocusTest, FocusLostMidSongPausesEverythingAndFocusRegainedGoesOnAtOnce) {
  const PlayerPart part = songPart();
  ASSERT_FALSE(part.presses.empty());
  WholeSongRun run(kSong);
  ASSERT_TRUE(run.ready());
  // Into the song, between two presses with no key held.
  run.play(&part, [&] { return run.framesRun() > 60 * 20 && !run.holding(); }, 60 * 30);
  PlayState* song = WholeSongRun::song();
  ASSERT_TRUE(song && !song->startingSong);
  const double clockBefore = Conductor::songPosition;
  const double heardBefore = run.heard();
  auto windowEvent = [](Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
  };
  SDL_Event lost = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_EQ(SDL_PushEvent(&lost), 1);
  run.frames(300);  // five seconds away
  EXPECT_EQ(Conductor::songPosition, clockBefore) << "no update while the window is away";
  EXPECT_NEAR(run.heard(), heardBefore, 1000.0 / 60 + 0.1) << "the instrumental paused within a frame";
  ASSERT_TRUE(FlxG::sound && FlxG::sound->music);
  EXPECT_FALSE(FlxG::sound->music->get_playing());
  SDL_Event gained = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_EQ(SDL_PushEvent(&gained), 1);
  run.frames(2);
  EXPECT_TRUE(FlxG::sound->music->get_playing()) << "going on at once";
  ASSERT_EQ(WholeSongRun::song(), song);
  EXPECT_EQ(song->subState, nullptr) << "no pause menu";
  EXPECT_FALSE(song->paused);
  EXPECT_LT(std::fabs(Conductor::songPosition - run.heard()), 20) << "the clock with the instrumental";
  bt_test::Spread judged;
  playsThroughToTheEnd(run, part, judged);
}

// A song of the main menu that is not part of the story week (a song of
// the week, started from the main menu, leads to the story menu when it ends).
constexpr const char* kMenuSong = "cloudline";

// A suite of its own: each whole song takes a while in a debug build.
TEST(WholeSongFromMenuTest, TheProgramOpensAtTheMainMenuWhoseSongIsPlayedByKeysToItsResultAndBackToTheMenu) {
  const PlayerPart part = songPart(kMenuSong);
  ASSERT_FALSE(part.presses.empty());
  WholeSongRun run([] { return make<MainMenuState>(); }, {});
  ASSERT_TRUE(run.ready());
  // The first screen is the main menu; a fresh save has no recent songs, so
  // the built-in "Featured" row leads the page.
  run.frames(1);
  Ref<MainMenuState> menu(dynamic_cast<MainMenuState*>(FlxG::get_state()));
  ASSERT_TRUE(menu);
  ASSERT_FALSE(menu->categories.empty());
  EXPECT_EQ(menu->categories.front().title, "Featured");
  ASSERT_GE(menu->songItems->length, 4);
  IconHolder* icon = menu->songItems->member(3);
  ASSERT_EQ(icon->songID, kMenuSong);
  run.frames(60);  // the screen's fade-in

  // The pointer rests above the song's icon (the fourth of the row: x 528
  // to 608, y 371 to 451 on the unscrolled page); four presses of the down
  // key scroll the page by 4 × 35 pixels, which brings the icon under it.
  run.pointAt(568, 270);
  for (int i = 0; i < 4; ++i) run.pressKey(SDL_SCANCODE_DOWN);
  run.frames(90);
  EXPECT_EQ(menu->scrollYOffset, 140);
  EXPECT_EQ(MainMenuState::curSelected, icon->ID) << "the icon under the pointer is hovered";
  run.sendKey(true, SDL_SCANCODE_RETURN);
  run.frames(1);
  run.sendKey(false, SDL_SCANCODE_RETURN);
  EXPECT_TRUE(menu->selectedSomethin);
  menu = nullptr;

  bt_test::Spread judged;
  playsThroughToTheEnd(run, part, judged);
  EXPECT_FALSE(PlayState::isStoryMode);

  // Back at a new main menu, whose "Continue" row now holds the song.
  auto* back = dynamic_cast<MainMenuState*>(FlxG::get_state());
  ASSERT_TRUE(back);
  ASSERT_FALSE(back->categories.empty());
  EXPECT_EQ(back->categories.front().title, "Continue");
  EXPECT_EQ(back->categories.front().songs, std::vector<std::string>{kMenuSong});
  EXPECT_FALSE(back->selectedSomethin);
}

TEST(WholeSongTest, PressingNothingEndsInTheGameOverScreenWithNothingSaved) {
  const PlayerPart part = bt_test::readPlayerPart(kSong);
  WholeSongRun run(kSong);
  ASSERT_TRUE(run.ready());
  Ref<PlayState> end;
  bool gameOver = false;
  run.play(
      nullptr,
      [&] {
        keepSong(end);
        PlayState* s = WholeSongRun::song();
        gameOver = s && dynamic_cast<GameOverSubstate*>(s->subState.get()) != nullptr;
        return gameOver;
      },
      kMaxFrames);
  ASSERT_TRUE(gameOver);
  ASSERT_TRUE(end);
  EXPECT_LE(end->health, 0);
  EXPECT_GT(end->runScore.songMisses, 0);
  EXPECT_EQ(end->runScore.songHits, 0);
  EXPECT_EQ(end->combo, 0);
  EXPECT_FALSE(end->endingSong);
  EXPECT_EQ(PlayState::deathCounter, 1);
  EXPECT_TRUE(savedScores("songScores").get(scoreKey(part.songName)).isNull());
}

}  // namespace whole_song_test
