// The player's view: the real program, started as scripts/run.sh starts it
// (the built game on the content and manifests the build made), headless,
// reaches its first screen, the main menu, and saves a frame once the
// screen's fade-in is over. The two adverts are drawn at random from the
// adverts folder on every start, so pictures are compared without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/util/SaveTextWriter.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/RealProgram.h"

namespace {

// Where the main menu shows its two adverts (165 × 450 pictures).
const platform::Rectangle kAdverts[2] = {platform::Rectangle(49, 133, 165, 450),
                                         platform::Rectangle(1066, 133, 165, 450)};

bool inAdvert(int x, int y) {
  for (const platform::Rectangle& r : kAdverts)
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
  return false;
}

using bt_test::GameRun;
using bt_test::runGame;

class PlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-player-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
};

TEST_F(PlayerViewTest, TheProgramReachesItsFirstScreen) {
  const GameRun run = runGame(folder_, {"--step-clock", "--screenshot", "first.png", "--frames", "60"});
  ASSERT_EQ(run.status, 0) << run.output;
  // A clean start: no content name refused, no image or sound missing.
  EXPECT_EQ(run.output.find("refused"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("returning null"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("could not"), std::string::npos) << run.output;

  Ref<platform::BitmapData> shot = platform::PngCodec::decodeFile((folder_ / "first.png").string());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 1280);
  ASSERT_EQ(shot->height(), 720);
  // The frame-rate counter at the top left shows this run's rate and memory:
  // it is there (light text over the backdrop), and left out of the picture.
  int counterPixels = 0;
  for (int y = 0; y < static_cast<int>(bt_test::kCounterArea.height); ++y)
    for (int x = 0; x < static_cast<int>(bt_test::kCounterArea.width); ++x) counterPixels += (shot->getPixel32(x, y) >> 16 & 0xFF) > 0xC0;
  EXPECT_GT(counterPixels, 40) << "the counter's text";
  shot->fillRect(bt_test::kCounterArea, 0xFF000000);
  // Each advert place shows a picture of its own, not the page's backdrop.
  for (const platform::Rectangle& r : kAdverts) {
    int backdrop = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 5)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 5)
        backdrop += (shot->getPixel32(x, y) & 0xFFFFFF) == 0x232527;
    EXPECT_LT(backdrop, 50) << "advert at x " << r.x;
    shot->fillRect(r, 0xFF000000);
  }
  // The main menu: the top bar with its two entries, the friends banner and
  // the rows of song icons with their names.
  EXPECT_TRUE(bt_test::matchesReference(*shot, "main_menu_first_start", 8, 200));

  // The first start wrote no settings; the save folder holds the main save
  // only once something saves, and the program left the working folder alone
  // but for its screenshot.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "first.png" || name == "save") << name;
  }
}

TEST_F(PlayerViewTest, StoredSettingsApplyAtTheFirstFrame) {
  // The counter hidden by an earlier run's settings: the top-left corner
  // shows the backdrop only.
  std::filesystem::create_directories(folder_ / "save" / "Brindlecast");
  const GameRun first = runGame(folder_, {"--step-clock", "--screenshot", "with-counter.png", "--frames", "60"});
  ASSERT_EQ(first.status, 0) << first.output;
  std::ofstream(folder_ / "save" / "Brindlecast" / "tavrel.sol")
      << SaveTextWriter::run(Dynamic::record({{"showFPS", Dynamic(false)}}));
  const GameRun second = runGame(folder_, {"--step-clock", "--screenshot", "without-counter.png", "--frames", "60"});
  ASSERT_EQ(second.status, 0) << second.output;
  Ref<platform::BitmapData> with = platform::PngCodec::decodeFile((folder_ / "with-counter.png").string());
  Ref<platform::BitmapData> without = platform::PngCodec::decodeFile((folder_ / "without-counter.png").string());
  ASSERT_TRUE(with && without);
  int differing = 0, differingElsewhere = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      if (inAdvert(x, y) || with->getPixel32(x, y) == without->getPixel32(x, y)) continue;
      if (x < 200 && y < 60) ++differing;
      else ++differingElsewhere;
    }
  EXPECT_GT(differing, 50) << "the counter's text is gone";
  EXPECT_EQ(differingElsewhere, 0);
}

}  // namespace
