// The song screen as the player sees it: the real program, started on the
// build's content as scripts/run.sh starts it but straight into the song
// screen (--song), headless, every frame one update step of its clock
// (--step-clock), saves the song screen's opening frame, for one song of
// every built-in stage; each picture is compared with our reference
// (tests/fixtures/pictures/song_stage_<stage>.png). The opening frame shows
// the song's loading card over the stage.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/RealProgram.h"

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
        runGame(folder_, std::string("--song ") + s.song + " --step-clock --screenshot " + shotName + " --frames " +
                             std::to_string(kFrame));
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

}  // namespace
