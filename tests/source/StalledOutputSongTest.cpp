// A song whose sound output stops mixing for a while (its sound server
// stalls): the run's stand-in output mixes nothing for most of a second,
// on the stepped clock, while the player goes on pressing where the song
// stands on that clock. The song clock keeps running through the silence,
// so each press is judged as it was made and no note is lost; the output
// is taken as lost and the song goes on unheard without a jump.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "source/play/PlayState.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/WholeSongRun.h"

// A namespace of its own: the tests build in batches of files.
namespace stalled_output_song_test {

using bt_test::PlayerPart;
using bt_test::WholeSongRun;

constexpr const char* kSong = "cloudline";
// Longer than the output's stall is waited out before it is taken as lost,
// shorter than that and the try to take it back.
constexpr double kStallMs = 650;
// A key's stamp is to the millisecond, and a millisecond may pass between
// stamping and pumping.
constexpr double kStampMs = 2;
constexpr int kMaxFrames = 60 * 240;

TEST(StalledOutputSongTest, PressesWhileTheOutputIsSilentAreJudgedAsTheyWereMade) {
  const PlayerPart part = bt_test::readPlayerPart(kSong);
  // The stall starts just before a press at least three seconds in that has
  // two more presses within the stall.
  double stallFrom = -1;
  for (size_t i = 0; i + 2 < part.presses.size() && stallFrom < 0; ++i)
    if (part.presses[i].time > 3000 && part.presses[i + 2].time < part.presses[i].time + kStallMs - 100)
      stallFrom = part.presses[i].time - 30;
  ASSERT_GT(stallFrom, 0) << "no stretch of the chart with three presses within the stall";

  TraceCapture traces;
  WholeSongRun run(kSong);
  ASSERT_TRUE(run.ready());
  run.drawFrames = false;
  ASSERT_TRUE(run.useStandInOutput());
  run.play(&part, [&] { return run.heard() >= stallFrom; }, kMaxFrames);
  ASSERT_TRUE(WholeSongRun::song());
  const size_t madeBefore = run.made.size();
  run.outputStalled = true;
  run.play(&part, [&] { return run.heard() >= stallFrom + kStallMs; }, kMaxFrames);
  run.outputStalled = false;
  const size_t madeInStall = run.made.size() - madeBefore;
  // Two seconds on, for the notes of the stall to be judged or missed.
  run.play(&part, [&] { return run.heard() >= stallFrom + kStallMs + 2000; }, kMaxFrames);

  EXPECT_TRUE(traces.mentions("stopped mixing")) << "the output's stall was not taken as a loss";
  EXPECT_GE(madeInStall, 3u);
  PlayState* song = WholeSongRun::song();
  ASSERT_TRUE(song);
  ASSERT_TRUE(run.hud);
  EXPECT_EQ(run.hud->misses, 0);
  EXPECT_EQ(song->runScore.songMisses, 0);
  // Every press so far took its notes, each judged where the song stood on
  // the clock when its key went down (the silence included).
  size_t hit = 0, press = 0;
  for (const bt_test::KeyMade& k : run.made) {
    if (!k.down) continue;
    const int notes = part.presses[press++].notes;
    for (int n = 0; n < notes; ++n, ++hit) {
      ASSERT_LT(hit, run.hud->hits.size()) << "the press at " << k.madeAt << " took no note";
      EXPECT_LE(std::fabs(run.hud->hits[hit].judgedAt - k.madeAt), kStampMs + k.pumpMs)
          << "press at " << k.madeAt << " (the stall from " << stallFrom << ")";
    }
  }
  EXPECT_EQ(hit, run.hud->hits.size());
  // The song clock never strayed from the song's place on the clock by more
  // than a re-synchronisation lets it.
  EXPECT_LT(run.clockDrift.worst, 20.0);
}

}  // namespace stalled_output_song_test
