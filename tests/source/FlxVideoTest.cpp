// The cut-scene video on a running game: a corrupt, a missing and a
// refused video each hand control back once with a diagnostic and leave
// nothing on the display list; the video's volume follows the game's.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <algorithm>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/BitmapData.h"
#include "platform/Event.h"
#include "platform/Stage.h"
#include "platform/fs/ContentPath.h"
#include "source/vlc/FlxVideo.h"
#include "source/vlc/VlcBitmap.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameScreenEnv.h"
#include "tests/source/VideoWait.h"

namespace flxvideotest {

class FlxVideoTest : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    GameOnPlainScreen::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-video-XXXXXX").string();
    mods_ = ::mkdtemp(pattern.data());
    platform::ContentPath::setGameFolder("mods", mods_.string());
  }
  void TearDown() override {
    FlxVideo::reset();
    platform::ContentPath::setGameFolder("mods", "");
    std::error_code ec;
    std::filesystem::remove_all(mods_, ec);
    GameOnPlainScreen::TearDown();
  }
  void writeMod(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories((mods_ / relative).parent_path());
    std::ofstream(mods_ / relative, std::ios::binary) << bytes;
  }
  // Steps frames until `done`, keeping pace with the decoder. Without the
  // window's focus the game makes no update steps: frames only.
  template <class Done>
  void stepUntil(Done done, int maxFrames, bool focused = true) {
    bt_test::framesWithVideo([&] { focused ? step() : frame(16); }, done, maxFrames);
  }
  std::filesystem::path mods_;
};

TEST_F(FlxVideoTest, AVideoThatCannotPlayHandsControlBackOnceWithADiagnostic) {
  writeMod("videos/corrupt.ogv", std::string("OggS") + std::string(20000, '\x5A'));
  struct Case {
    const char* name;
    const char* diagnostic;
  };
  for (Case c : {Case{"mods/videos/corrupt.ogv", "VLC ERROR"}, Case{"mods/videos/missing.ogv", "no video file"},
                 Case{"https://example.org/cut.mp4", "refused the video"}, Case{"rtsp://10.0.0.1/live", "refused"},
                 Case{"file:///etc/passwd", "refused the video"}, Case{"C:/videos/intro.mp4", "refused the video"},
                 Case{"mods/../../outside.ogv", "refused"}}) {
    SCOPED_TRACE(c.name);
    TraceCapture traces;
    const int childrenBefore = game->numChildren();
    int finished = 0;
    {
      auto video = make<FlxVideo>(std::string(c.name));
      video->finishCallback = [&] { ++finished; };
    }
    EXPECT_EQ(finished, 0) << "the callback runs after the owner has set it";
    stepUntil([&] { return finished > 0; }, 200);
    steps(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(traces.mentions(c.diagnostic));
    EXPECT_TRUE(traces.mentions("An error has occured while trying to load the video."));
    EXPECT_FALSE(FlxVideo::vlcBitmap) << "no video is left playing";
    EXPECT_EQ(game->numChildren(), childrenBefore) << "the video's picture is off the display list";
  }
}

// The bar along the bottom edge of the built-in cut-scene grows as it
// plays: its right end, read from the picture's own pixels (-1 when the
// bottom row is not the bar's colours).
int barEnd(const platform::BitmapData& picture) {
  const int y = picture.height() - 8;
  int end = 0;
  for (int x = 0; x < picture.width(); ++x) {
    const uint32_t p = picture.getPixel32(x, y);
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    if (r > 200 && g > 160 && b < 120) end = x + 1;  // the bar's gold
  }
  return end;
}

TEST_F(FlxVideoTest, TheBuiltInCutScenePlaysToItsEndAndGoesAway) {
  TraceCapture traces;
  const int childrenBefore = game->numChildren();
  int finished = 0;
  auto video = make<FlxVideo>(std::string("assets/videos/lamplight-intro.ogv"));
  video->finishCallback = [&] { ++finished; };
  Ref<VlcBitmap> bitmap = FlxVideo::vlcBitmap;
  ASSERT_TRUE(bitmap);
  const Weak<FlxVideo> videoLeft(video.get());
  video = nullptr;  // it keeps itself alive while it plays
  ASSERT_TRUE(videoLeft.lock());
  EXPECT_EQ(game->numChildren(), childrenBefore + 1);
  EXPECT_EQ(bitmap->get_width(), 1280);
  EXPECT_EQ(bitmap->get_height(), 720);
  std::vector<int> bars;
  double fps = 0, duration = 0;
  stepUntil(
      [&] {
        if (finished) return true;
        if (bitmap->get_initComplete()) fps = bitmap->getFPS(), duration = bitmap->get_duration();
        if (platform::BitmapData* picture = bitmap->bitmapData()) {
          const int end = barEnd(*picture);
          if (end > 0 && (bars.empty() || bars.back() != end)) bars.push_back(end);
        }
        return false;
      },
      3000);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(traces.mentions("VLC ERROR")) << traces.lines().size();
  // The film's own figures: 24 pictures a second for three seconds.
  EXPECT_DOUBLE_EQ(fps, 24);
  EXPECT_NEAR(duration, 3000, 50);
  EXPECT_EQ(bitmap->get_videoWidth(), 1280);
  EXPECT_EQ(bitmap->get_videoHeight(), 720);
  EXPECT_GT(bitmap->get_framesShown(), 10u);
  // The film's bar grew from its first frames to the whole width.
  ASSERT_GE(bars.size(), 5u);
  EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
  EXPECT_LT(bars.front(), 400);
  EXPECT_EQ(bars.back(), 1280);
  // Stopped, released and off the display list, its last picture kept.
  EXPECT_TRUE(bitmap->get_isDisposed());
  EXPECT_FALSE(FlxVideo::vlcBitmap);
  EXPECT_EQ(game->numChildren(), childrenBefore);
  steps(5);
  EXPECT_EQ(finished, 1);
  // Nothing holds the video or its bitmap any more: no stage listener, no
  // display list, no class-level handle.
  EXPECT_FALSE(videoLeft.lock());
  const Weak<VlcBitmap> bitmapLeft(bitmap.get());
  bitmap = nullptr;
  EXPECT_FALSE(bitmapLeft.lock());
}

TEST_F(FlxVideoTest, LosingTheWindowsFocusPausesTheVideoAndRegainingItPlaysOn) {
  int finished = 0;
  auto video = make<FlxVideo>(std::string("assets/videos/lamplight-intro.ogv"));
  video->finishCallback = [&] { ++finished; };
  Ref<VlcBitmap> bitmap = FlxVideo::vlcBitmap;
  ASSERT_TRUE(bitmap);
  stepUntil([&] { return bitmap->get_framesShown() >= 3; }, 600);
  ASSERT_GE(bitmap->get_framesShown(), 3u);
  ASSERT_TRUE(bitmap->get_isPlaying());
  // Twice lost: the video stays paused (the pause is a state, not a toggle).
  for (int i = 0; i < 2; ++i) {
    platform::Event lost(platform::Event::DEACTIVATE);
    FlxG::get_stage()->dispatchEvent(lost);
  }
  EXPECT_FALSE(bitmap->get_isPlaying());
  stepUntil([&] { return bitmap->playerPaused(); }, 200, false);
  EXPECT_TRUE(bitmap->playerPaused()) << "a second pause must not play the video again";
  const uint64_t pausedAt = bitmap->frames()->pictures();
  platform::Event gained(platform::Event::ACTIVATE);
  FlxG::get_stage()->dispatchEvent(gained);
  EXPECT_TRUE(bitmap->get_isPlaying());
  stepUntil([&] { return bitmap->frames()->pictures() > pausedAt + 2; }, 600);
  EXPECT_GT(bitmap->frames()->pictures(), pausedAt + 2);
  EXPECT_EQ(finished, 0);
}

TEST_F(FlxVideoTest, ThePlayersVolumeFollowsTheGamesVolumeAndMuteFrameByFrame) {
  int finished = 0;
  auto video = make<FlxVideo>(std::string("assets/videos/lamplight-intro.ogv"));
  video->finishCallback = [&] { ++finished; };
  Ref<VlcBitmap> bitmap = FlxVideo::vlcBitmap;
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->getVolume(), 0) << "nothing reaches the player before the video is initialised";
  stepUntil([&] { return bitmap->get_initComplete(); }, 300);
  ASSERT_TRUE(bitmap->get_initComplete());
  struct Case {
    double game;
    bool muted;
    double percent;  // the player's volume
  };
  for (Case c : {Case{1, false, 100}, Case{0.5, false, 75}, Case{0.5, true, 0}, Case{0.01, false, 0},
                 Case{0.2, false, 60}}) {
    SCOPED_TRACE(std::to_string(c.game) + (c.muted ? " muted" : ""));
    FlxG::sound->set_volume(c.game);
    FlxG::sound->muted = c.muted;
    // The player applies it to the film's sound (here handed over and
    // dropped: the tests have no sound device).
    stepUntil([&] { return std::abs(bitmap->droppedSoundVolume() * 100 - c.percent) < 0.01; }, 60);
    EXPECT_NEAR(bitmap->droppedSoundVolume() * 100, c.percent, 0.01);
  }
  FlxG::sound->muted = false;
  FlxG::sound->set_volume(1);
  EXPECT_EQ(finished, 0);
}

TEST(FlxVideoVolumeTest, TheVideoPlaysAtHalfTheGameVolumePlusAHalfAndSilentWhenMuted) {
  struct Case {
    double game;
    bool muted;
    double video;
  };
  for (Case c : {Case{1, false, 1}, Case{0.5, false, 0.75}, Case{0.02, false, 0.51}, Case{0.01, false, 0},
                 Case{0, false, 0}, Case{1, true, 0}, Case{0.5, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.game) + (c.muted ? " muted" : ""));
    EXPECT_DOUBLE_EQ(FlxVideo::volumeFor(c.game, c.muted), c.video);
  }
}

TEST(FlxVideoNameTest, NamesWithASchemeOrAColonAreRefusedAndFilePathsAreNot) {
  for (const char* refused : {"http://x/v.mp4", "HTTPS://x/v.mp4", "file:///tmp/v.mp4", "rtsp://h/s", "smb://h/s",
                              "C:/v.mp4", "assets/videos/a:b.mp4", "dvd:///dev/sr0", "v4l2://"})
    EXPECT_FALSE(FlxVideo::refusal(refused).empty()) << refused;
  for (const char* file : {"assets/videos/intro.ogv", "mods/videos/intro.mp4", "mods/my mod/videos/x.mp4"})
    EXPECT_TRUE(FlxVideo::refusal(file).empty()) << file;
}

TEST(FlxVideoNameTest, CheckFileTurnsPathsIntoLocations) {
  const std::string folder = std::filesystem::current_path().string();
  const std::string expectFolder = "file:///" + folder + (folder.back() == '/' ? "" : "/") + "/";
  EXPECT_EQ(FlxVideo::checkFile("assets/videos/intro.mp4"), expectFolder + "assets/videos/intro.mp4");
  EXPECT_EQ(FlxVideo::checkFile("D:/videos/intro.mp4"), "file:///D:/videos/intro.mp4");
  EXPECT_EQ(FlxVideo::checkFile("file:///x/intro.mp4"), "file:///x/intro.mp4");
  EXPECT_EQ(FlxVideo::checkFile("https://example.org/v.mp4"), "https://example.org/v.mp4");
}

}  // namespace flxvideotest
