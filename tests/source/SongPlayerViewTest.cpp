// The song screen as the player sees it: the real program, started on the
// build's content as scripts/run.sh starts it but straight into the song
// screen (--song), headless, every frame one update step of its clock
// (--step-clock), saves the song screen's opening frame, for one song of
// every built-in stage; each picture is compared with our reference
// (tests/fixtures/pictures/song_stage_<stage>.png). The opening frame shows
// the song's loading card over the stage.
//
// Once the card has gone, every built-in stage shows its scenery: with the
// characters and the HUD hidden, a frame of the song mostly black (a stage
// drawn black, or covered by one of its layers left showing) fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/hud/OldPlazmoPlayerList.h"
#include "source/hud/PlazmoHealthBar.h"
#include "source/hud/PlazmoPlayerList.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteSplash.h"
#include "source/play/notes/StrumNote.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/RealProgram.h"
#include "tests/source/WholeSongRun.h"

namespace {

using bt_test::GameRun;
using bt_test::runGame;

// The platform-look HUD's player list at the top right: its names are drawn
// at random on every run.
const platform::Rectangle kPlayerList(1060, 0, 220, 330);
// The first frames are the start-up's; the song screen draws from the third.
constexpr int kFrame = 3;

struct StageSong {
  const char* stage;
  const char* song;
};
constexpr StageSong kStages[] = {
    {"stage", "first-light"},     {"clouds", "cloudline"}, {"computer", "bitrate"},
    {"plazmo", "plazmo-party"},   {"tower", "tower-climb"}, {"void", "hollow-strings"},
    {"killer", "last-call"},      {"obby", "obby-dash"},   {"tv", "static-signal"},
};

class SongPlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-song-view-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
};

TEST_F(SongPlayerViewTest, EveryBuiltInStageOpensAsItsReferencePicture) {
  for (const StageSong& s : kStages) {
    SCOPED_TRACE(s.stage);
    const std::string shotName = std::string("song-") + s.stage + ".png";
    const GameRun run =
        runGame(folder_, {"--song", s.song, "--step-clock", "--screenshot", shotName, "--frames", std::to_string(kFrame)});
    ASSERT_EQ(run.status, 0) << run.output;
    // The built-in content names nothing that is refused.
    EXPECT_EQ(run.output.find("refused"), std::string::npos) << run.output;
    Ref<platform::BitmapData> shot = platform::PngCodec::decodeFile((folder_ / shotName).string());
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 1280);
    ASSERT_EQ(shot->height(), 720);
    shot->fillRect(bt_test::kCounterArea, 0xFF000000);
    shot->fillRect(kPlayerList, 0xFF000000);
    EXPECT_TRUE(bt_test::matchesReference(*shot, std::string("song_stage_") + s.stage, 8, 400));
  }
}

// The share of a picture's pixels that are black or nearly so (no channel
// above 24 of 255).
double blackShare(const platform::BitmapData& picture) {
  int black = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const uint32_t c = picture.getPixel32(x, y);
      if (((c >> 16) & 0xFF) <= 24 && ((c >> 8) & 0xFF) <= 24 && (c & 0xFF) <= 24) ++black;
    }
  return double(black) / (double(picture.width()) * picture.height());
}

TEST(SongStageSceneryTest, EveryBuiltInStageShowsItsSceneryOnceTheLoadingCardHasGone) {
  // The card leaves four seconds into the count-in and is gone 1.6 s later.
  constexpr int kAfterTheCard = 6 * 60 + 30;
  for (const StageSong& s : kStages) {
    SCOPED_TRACE(s.stage);
    bt_test::WholeSongRun run(s.song, nullptr, 1280, 720);
    ASSERT_TRUE(run.ready());
    run.drawFrames = false;
    run.frames(kAfterTheCard);
    PlayState* song = bt_test::WholeSongRun::song();
    ASSERT_TRUE(song);
    EXPECT_FALSE(song->loadingScreen) << "the card is still up";
    // The stage alone: its layers on every camera, without the characters
    // and the HUD (receptors, notes, splashes and the HUD look's parts).
    std::vector<FlxBasic*> hidden = {song->boyfriend.get(),      song->dad.get(),          song->gf.get(),
                                     song->strumLineNotes.get(), song->playerStrums.get(), song->opponentStrums.get(),
                                     song->grpNoteSplashes.get(), song->notes.get(),       song->normalHud.get()};
    if (song->plazmoHud)
      hidden.insert(hidden.end(), {song->plazmoHud.get(), song->plazmoHud->newHPBar.get(),
                                   song->plazmoHud->playerList.get(), song->plazmoHud->dmgVignette.get()});
    if (song->oldHud)
      hidden.insert(hidden.end(),
                    {song->oldHud.get(), song->oldHud->playerList.get(), song->oldHud->dmgVignette.get()});
    for (FlxBasic* b : hidden)
      if (b) b->set_visible(false);
    run.drawFrames = true;
    run.drawEvery = 1;
    run.frames(1);
    Ref<platform::BitmapData> shot = run.app->captureFrame();
    ASSERT_TRUE(shot);
    if (const char* dump = std::getenv("BT_STAGE_SCENERY_DUMP"))
      platform::PngCodec::encodeFile(*shot, std::string(dump) + "/" + s.stage + ".png");
    EXPECT_LT(blackShare(*shot), 0.9) << "the stage is (nearly) all black";
  }
}

}  // namespace
