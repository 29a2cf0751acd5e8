// Each HUD as a player sees it in the middle of a song: the real program's
// start-up on the build's content (see WholeSongRun.h: the song screen
// first, one update step and one step of audio a frame, so a run is the
// same every time) with a song whose stage asks for that HUD, played by key
// events through SDL's queue by a player who lets every fourth press go.
// A frame part-way through is compared with our reference picture
// (tests/fixtures/pictures/song_hud_<look>.png). The frames before it are
// run undrawn: the game's 1280 x 720 area is costly to draw in software.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/RealProgram.h"
#include "tests/source/WholeSongRun.h"

// A namespace of its own: the tests build in batches of files.
namespace hud_song_picture_test {

using bt_test::PlayerPart;
using bt_test::WholeSongRun;

// The modern platform-look player list at the top right: how many players
// it lists and their names are drawn at random on every run.
const platform::Rectangle kRandomPlayerList(1166, 26, 114, 304);

struct HudSong {
  const char* look;
  const char* song;  // its stage asks for the look
  int frame;         // part-way through the song
  bool randomNames;
};
constexpr HudSong kLooks[] = {
    {"ordinary", "first-light", 1200, false},
    {"modern_plazmo", "plazmo-party", 1200, true},
    {"old_plazmo", "tower-climb", 1200, false},
};

// The player's part with every fourth press left out.
PlayerPart missingEveryFourth(PlayerPart part) {
  std::vector<bt_test::PlannedPress> kept;
  for (size_t i = 0; i < part.presses.size(); ++i)
    if (i % 4 != 3) kept.push_back(part.presses[i]);
  part.presses = std::move(kept);
  return part;
}

// Runs `run` to `frame`, drawing only the last few frames.
void runTo(WholeSongRun& run, const PlayerPart& part, int frame) {
  constexpr int kDrawn = 3;
  run.drawFrames = false;
  run.play(&part, [&] { return run.framesRun() >= frame - kDrawn; }, frame);
  run.drawFrames = true;
  run.drawEvery = 1;
  run.play(&part, [&] { return run.framesRun() >= frame; }, frame);
}

TEST(HudSongPictureTest, EachHudMidSongLooksAsItsReferencePicture) {
  for (const HudSong& s : kLooks) {
    SCOPED_TRACE(s.look);
    const PlayerPart part = missingEveryFourth(bt_test::readPlayerPart(s.song));
    WholeSongRun run(s.song, nullptr, 1280, 720);
    ASSERT_TRUE(run.ready());
    if (const char* explore = std::getenv("BT_HUD_SONG_EXPLORE")) {
      for (int f = 600; f <= 2400; f += 300) {
        runTo(run, part, f);
        Ref<platform::BitmapData> shot = run.app->captureFrame();
        platform::PngCodec::encodeFile(*shot, std::string(explore) + "/" + s.look + "_" + std::to_string(f) + ".png");
      }
      continue;
    }
    runTo(run, part, s.frame);
    ASSERT_EQ(run.framesRun(), s.frame);
    PlayState* song = WholeSongRun::song();
    ASSERT_TRUE(song) << "the song screen is still playing";
    EXPECT_GT(song->runScore.songHits, 0);
    EXPECT_GT(song->runScore.songMisses, 0);
    Ref<platform::BitmapData> shot = run.app->captureFrame();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 1280);
    ASSERT_EQ(shot->height(), 720);
    shot->fillRect(bt_test::kCounterArea, 0xFF000000);
    if (s.randomNames) shot->fillRect(kRandomPlayerList, 0xFF000000);
    if (const char* dump = std::getenv("BT_HUD_SONG_DUMP"))
      platform::PngCodec::encodeFile(*shot, std::string(dump) + "/" + s.look + ".png");
    EXPECT_TRUE(bt_test::matchesReference(*shot, std::string("song_hud_") + s.look, 8, 400));
  }
}

}  // namespace hud_song_picture_test
