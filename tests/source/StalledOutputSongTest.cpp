// A song whose sound output stops mixing for a while (its sound server
// stalls): the run's stand-in output mixes nothing for a stretch, on the
// stepped clock, while the player goes on pressing where the song stands on
// that clock. The song clock keeps running through the silence, so each
// press is judged as it was made and no note is lost. A stall longer than
// an output is waited for is a loss: the song goes on unheard without a
// jump. A shorter one (a sound server's hiccup) is not: when the output
// mixes again the music is brought to where the song stands, so the song
// clock never steps back and stays on the clock for the rest of the song.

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
// A key's stamp is to the millisecond, and a millisecond may pass between
// stamping and pumping.
constexpr double kStampMs = 2;
constexpr int kMaxFrames = 60 * 240;

TEST(StalledOutputSongTest, PressesWhileTheOutputIsSilentAreJudgedAsTheyWereMadeAndTheSongStaysOnTheClock) {
  struct Case {
    const char* name;
    double stallMs;
    bool lost;           // long enough to be taken as a lost output
    double afterMs;      // how long the song is played on after the stall
    size_t pressesInStall;  // a stretch of the chart with this many presses within the stall
  };
  const Case cases[] = {
      // Longer than a stall is waited out before it is taken as a loss,
      // shorter than that and the try to take the output back.
      {"a stall of 650 ms, a lost output", 650, true, 2000, 3},
      // A hiccup: and then a good stretch of the song, on the clock.
      {"a stall of 300 ms, a hiccup", 300, false, 20000, 2},
  };
  const PlayerPart part = bt_test::readPlayerPart(kSong);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stall starts just before a press at least three seconds in that
    // has more presses within the stall.
    const size_t more = c.pressesInStall - 1;
    double stallFrom = -1;
    for (size_t i = 0; i + more < part.presses.size() && stallFrom < 0; ++i)
      if (part.presses[i].time > 3000 && part.presses[i + more].time < part.presses[i].time + c.stallMs - 100)
        stallFrom = part.presses[i].time - 30;
    ASSERT_GT(stallFrom, 0) << "no stretch of the chart with enough presses within the stall";

    TraceCapture traces;
    WholeSongRun run(kSong);
    ASSERT_TRUE(run.ready());
    run.drawFrames = false;
    ASSERT_TRUE(run.useStandInOutput());
    run.play(&part, [&] { return run.heard() >= stallFrom; }, kMaxFrames);
    ASSERT_TRUE(WholeSongRun::song());
    const size_t madeBefore = run.made.size();
    run.outputStalled = true;
    run.play(&part, [&] { return run.heard() >= stallFrom + c.stallMs; }, kMaxFrames);
    run.outputStalled = false;
    const size_t madeInStall = run.made.size() - madeBefore;
    // On, for the notes of the stall to be judged or missed, and the song
    // to show that it stays on the clock.
    run.play(&part, [&] { return run.heard() >= stallFrom + c.stallMs + c.afterMs; }, kMaxFrames);

    EXPECT_EQ(traces.mentions("stopped mixing"), c.lost) << "the output's stall was taken as a loss: " << !c.lost;
    EXPECT_GE(madeInStall, c.pressesInStall);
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
    // The song clock never strayed from the song's place on the clock by
    // more than a re-synchronisation lets it, nor stepped back.
    EXPECT_LT(run.clockDrift.worst, 20.0);
    EXPECT_LT(run.worstStepBack, 1.0);
  }
}

}  // namespace stalled_output_song_test
