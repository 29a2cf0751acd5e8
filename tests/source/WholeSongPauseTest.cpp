// A song paused, resumed and restarted through the real program by key
// events alone (see WholeSongRun.h): the pause key stops the song where it
// stands and its menu takes the keys; "Resume" carries on with no note lost;
// "Restart Song" starts the song screen anew, counted in from the top with a
// clean score, and the player hits its notes again.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/FlxG.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "source/core/Conductor.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/PauseSubState.h"
#include "tests/source/WholeSongRun.h"

namespace whole_song_pause_test {

using bt_test::PlayerPart;
using bt_test::WholeSongRun;

constexpr const char* kSong = "first-light";
constexpr int kMaxFrames = 60 * 120;

int hits(const WholeSongRun& run) { return run.hud ? static_cast<int>(run.hud->hits.size()) : 0; }

PauseSubState* pauseMenu() {
  PlayState* s = WholeSongRun::song();
  return s ? dynamic_cast<PauseSubState*>(s->subState.get()) : nullptr;
}

bool instrumentalPlaying() { return FlxG::sound && FlxG::sound->music && FlxG::sound->music->get_playing(); }

TEST(WholeSongPauseTest, PausingResumingAndRestartingByKeysLoseNoNoteAndStartTheSongAgain) {
  const PlayerPart part = bt_test::readPlayerPart(kSong);
  ASSERT_GT(part.headNotes, 40);
  WholeSongRun run(kSong);
  ASSERT_TRUE(run.ready());

  // Into the song, between two notes.
  run.play(&part, [&] { return hits(run) >= 12 && !run.holding(); }, kMaxFrames);
  ASSERT_EQ(hits(run), 12);
  Ref<PlayState> first(WholeSongRun::song());
  ASSERT_TRUE(first);
  ASSERT_TRUE(instrumentalPlaying());

  // The pause key: the menu opens over the song, which stands still however
  // long the player stays there.
  run.pressKey(SDL_SCANCODE_RETURN);
  ASSERT_NE(pauseMenu(), nullptr);
  EXPECT_TRUE(first->paused);
  EXPECT_FALSE(instrumentalPlaying());
  EXPECT_EQ(pauseMenu()->menuItems().front(), "Resume");
  const double pausedAt = Conductor::songPosition;
  const double heardAt = run.heard();
  run.frames(120);
  EXPECT_EQ(Conductor::songPosition, pausedAt);
  EXPECT_EQ(run.heard(), heardAt);
  EXPECT_EQ(first->runScore.songMisses, 0) << "no note passes while the song stands";

  // "Resume" is the first item: accept carries on where the song stopped.
  run.pressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(pauseMenu(), nullptr);
  EXPECT_FALSE(first->paused);
  EXPECT_TRUE(instrumentalPlaying());
  EXPECT_NEAR(Conductor::songPosition, pausedAt, 1000.0 / 60 * 3);
  run.play(&part, [&] { return hits(run) >= 30 && !run.holding(); }, kMaxFrames);
  ASSERT_EQ(hits(run), 30);
  EXPECT_EQ(first->runScore.songMisses, 0);
  EXPECT_EQ(first->runScore.songHits, 30);
  EXPECT_EQ(first->combo, 30);
  const int32_t scoreBeforeRestart = first->runScore.songScore;
  EXPECT_GT(scoreBeforeRestart, 0);

  // Pause again and take "Restart Song", one below "Resume".
  run.pressKey(SDL_SCANCODE_RETURN);
  ASSERT_NE(pauseMenu(), nullptr);
  ASSERT_GT(pauseMenu()->menuItems().size(), 1u);
  EXPECT_EQ(pauseMenu()->menuItems()[1], "Restart Song");
  run.pressKey(SDL_SCANCODE_DOWN);
  EXPECT_EQ(pauseMenu()->curSelected, 1);
  run.pressKey(SDL_SCANCODE_RETURN);

  // A new song screen, counted in from the top with nothing carried over.
  run.play(nullptr, [&] {
    PlayState* s = WholeSongRun::song();
    return s && s != first.get() && s->startedCountdown;
  }, 60 * 10);
  PlayState* again = WholeSongRun::song();
  ASSERT_TRUE(again);
  ASSERT_NE(again, first.get());
  EXPECT_LT(Conductor::songPosition, 0) << "the count-in again";
  EXPECT_EQ(again->runScore.songScore, 0);
  EXPECT_EQ(again->runScore.songHits, 0);
  EXPECT_EQ(again->combo, 0);
  EXPECT_FALSE(again->paused);

  // The player plays the chart from its first note again, and hits it all.
  run.play(&part, [&] { return hits(run) >= 20 && !run.holding(); }, kMaxFrames);
  ASSERT_EQ(hits(run), 20);
  EXPECT_EQ(again->runScore.songMisses, 0);
  EXPECT_EQ(again->runScore.songHits, 20);
  EXPECT_EQ(again->combo, 20);
  EXPECT_GT(again->runScore.songScore, 0);
  EXPECT_FALSE(again->endingSong);
}

}  // namespace whole_song_pause_test
