// The cut-scene video on a running game: a corrupt, a missing and a
// refused video each hand control back once with a diagnostic and leave
// nothing on the display list; the built-in Ogg film and the same film as
// H.264 in MP4 (as a mod ships it) play to their ends; one video plays at a
// time, on the program's one libvlc instance, and what its decoder holds
// counts against the content's memory budget; the video's volume follows
// the game's.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "platform/MemoryBudget.h"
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
  // The build's H.264 film in MP4, put where a mod ships its videos.
  void shipMp4Film() {
    std::filesystem::create_directories(mods_ / "videos");
    std::filesystem::copy_file(std::filesystem::path(BT_CONTENT_DIR) / "test-content/mods/videos/lamplight-intro.mp4",
                               mods_ / "videos/lamplight-intro.mp4");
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
  // Files in no container a cut-scene comes in: a playlist and a script
  // named as videos reach no demuxer at all.
  writeMod("videos/playlist.mp4", "#EXTM3U\nhttp://example.org/cut.mp4\n");
  writeMod("videos/script.ogv", "local x = 1\n" + std::string(4000, ' '));
  struct Case {
    const char* name;
    const char* diagnostic;
  };
  for (Case c : {Case{"mods/videos/corrupt.ogv", "corrupt.ogv: the video player could not read it as Ogg"},
                 Case{"mods/videos/missing.ogv", "no video file"},
                 Case{"mods/videos/playlist.mp4", "not a video in a container that plays here"},
                 Case{"mods/videos/script.ogv", "not a video in a container that plays here"},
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

// The built-in Ogg film, and the same pictures at half the size as H.264 in
// MP4 from a mod folder: each plays all its pictures in order to its end.
TEST_F(FlxVideoTest, TheCutSceneFilmsPlayToTheirEndsAndGoAway) {
  shipMp4Film();
  struct Case {
    const char* name;
    int width, height;
    double fpsWithin;  // libvlc reckons an MP4 track's rate from its 72 pictures' times
    int padding;       // rows libvlc's H.264 decoder adds below the picture (which it scales to fill them)
  };
  for (Case c : {Case{"assets/videos/lamplight-intro.ogv", 1280, 720, 0, 0},
                 Case{"mods/videos/lamplight-intro.mp4", 640, 360, 0.5, 32}}) {
    SCOPED_TRACE(c.name);
    TraceCapture traces;
    const int childrenBefore = game->numChildren();
    int finished = 0;
    auto video = make<FlxVideo>(std::string(c.name));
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
    EXPECT_NEAR(fps, 24, c.fpsWithin);
    EXPECT_NEAR(duration, 3000, 50);
    EXPECT_EQ(bitmap->get_videoWidth(), c.width);
    EXPECT_GE(bitmap->get_videoHeight(), c.height);
    EXPECT_LE(bitmap->get_videoHeight(), c.height + c.padding);
    EXPECT_GT(bitmap->get_framesShown(), 10u);
    // The film's bar grew from its first frames to the whole width.
    ASSERT_GE(bars.size(), 5u);
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    EXPECT_LT(bars.front(), c.width * 5 / 16);
    EXPECT_EQ(bars.back(), c.width);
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
}

// A second video while one plays is refused and fails on its own, the first
// playing on undisturbed; the next video after the first has ended plays,
// and every one of them is served by the same libvlc instance.
TEST_F(FlxVideoTest, OneVideoPlaysAtATimeOnTheProgramsOneLibvlcInstance) {
  TraceCapture traces;
  int firstDone = 0, secondDone = 0, thirdDone = 0;
  auto first = make<FlxVideo>(std::string("assets/videos/lamplight-intro.ogv"));
  first->finishCallback = [&] { ++firstDone; };
  Ref<VlcBitmap> playing = FlxVideo::vlcBitmap;
  ASSERT_TRUE(playing);
  const uint32_t instances = VlcBitmap::instancesMade();
  EXPECT_GE(instances, 1u);
  const int children = game->numChildren();
  auto second = make<FlxVideo>(std::string("assets/videos/lamplight-intro.ogv"));
  second->finishCallback = [&] { ++secondDone; };
  EXPECT_TRUE(second->file().empty()) << "the second is not opened";
  EXPECT_EQ(FlxVideo::vlcBitmap, playing);
  EXPECT_EQ(game->numChildren(), children);
  EXPECT_TRUE(traces.mentions("a video is playing already; one plays at a time"));
  stepUntil([&] { return secondDone > 0 && playing->get_framesShown() >= 3; }, 600);
  EXPECT_EQ(secondDone, 1) << "the refused one hands control back";
  EXPECT_EQ(firstDone, 0);
  EXPECT_TRUE(playing->get_isPlaying()) << "the first plays on";
  EXPECT_EQ(FlxVideo::vlcBitmap, playing);
  EXPECT_GE(playing->get_framesShown(), 3u);

  first->skip();
  EXPECT_EQ(firstDone, 1);
  EXPECT_FALSE(FlxVideo::anyPlaying());
  auto third = make<FlxVideo>(std::string("assets/videos/lamplight-intro.ogv"));
  third->finishCallback = [&] { ++thirdDone; };
  Ref<VlcBitmap> next = FlxVideo::vlcBitmap;
  ASSERT_TRUE(next);
  EXPECT_NE(next, playing);
  stepUntil([&] { return next->get_framesShown() >= 3; }, 600);
  EXPECT_GE(next->get_framesShown(), 3u) << "the next video plays once the first has ended";
  EXPECT_EQ(VlcBitmap::instancesMade(), instances) << "no libvlc instance of its own";
  EXPECT_EQ(thirdDone, 0);
}

// While a video plays its decoder's pictures are taken from the content's
// memory budget and given back when it ends; a video whose pictures do not
// fit is refused with the budget's diagnostic and hands control back.
TEST_F(FlxVideoTest, WhatTheDecoderHoldsCountsAgainstTheContentsMemoryBudget) {
  using platform::MemoryBudget;
  const size_t before = MemoryBudget::used();
  int finished = 0;
  auto video = make<FlxVideo>(std::string("assets/videos/lamplight-intro.ogv"));
  video->finishCallback = [&] { ++finished; };
  Ref<VlcBitmap> bitmap = FlxVideo::vlcBitmap;
  ASSERT_TRUE(bitmap);
  stepUntil([&] { return bitmap->get_framesShown() >= 2; }, 600);
  ASSERT_GE(bitmap->get_framesShown(), 2u);
  const size_t decoder = VlcFrames::heldFor(1280, 720);
  EXPECT_EQ(bitmap->frames()->held(), decoder);
  // Three of our own pictures at 4 bytes a pixel, and libvlc's own pictures.
  EXPECT_GT(decoder, size_t(3) * 1280 * 720 * 4);
  EXPECT_GE(MemoryBudget::used(), before + decoder);
  video->skip();
  EXPECT_EQ(bitmap->frames()->held(), 0u);
  // What stays is the last picture in the bitmap, which the bitmap counts.
  EXPECT_LE(MemoryBudget::used(), before + size_t(1280) * 720 * 4);

  TraceCapture traces;
  MemoryBudget::setLimit(MemoryBudget::used() + decoder / 2);
  int refused = 0;
  auto tooLarge = make<FlxVideo>(std::string("assets/videos/lamplight-intro.ogv"));
  tooLarge->finishCallback = [&] { ++refused; };
  stepUntil([&] { return refused > 0; }, 600);
  MemoryBudget::setLimit(0);
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(traces.mentions("for a cut-scene's pictures: content may hold"));
  EXPECT_FALSE(FlxVideo::anyPlaying());
}

// The first bytes of a file tell its container; anything else is no video.
TEST_F(FlxVideoTest, AFilesFirstBytesTellItsContainer) {
  using namespace std::string_literals;
  struct Case {
    const char* file;
    std::string head;
    const char* container;
  };
  const std::string ts = "\x47" + std::string(187, '\xFF') + "\x47" + std::string(187, '\xFF') + "\x47" +
                         std::string(200, '\xFF');
  const Case cases[] = {
      {"a.ogv", "OggS" + std::string(60, '\0'), "Ogg"},
      {"a.mp4", std::string("\0\0\0\x20", 4) + "ftypisom" + std::string(60, '\0'), "MP4"},
      {"b.mp4", std::string("\0\0\0\x08", 4) + "free" + std::string(60, '\0'), "MP4"},
      {"a.webm", "\x1A\x45\xDF\xA3" + std::string(60, '\x01'), "Matroska or WebM"},
      {"a.avi", "RIFF\x10\0\0\0AVI LIST"s + std::string(60, '\0'), "AVI"},
      {"a.ts", ts, "MPEG transport stream"},
      {"a.mpg", std::string("\0\0\x01\xBA", 4) + std::string(60, '\x44'), "MPEG program stream"},
      {"list.mp4", "#EXTM3U\nhttp://example.org/a.mp4\n", ""},
      {"page.mp4", "<?xml version=\"1.0\"?><playlist/>", ""},
      {"short.ts", "\x47" + std::string(100, '\xFF'), ""},
      {"wave.avi", "RIFF\x10\0\0\0WAVEfmt "s + std::string(60, '\0'), ""},
      {"tiny.ogv", "Ogg", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writeMod(std::string("videos/") + c.file, c.head);
    EXPECT_EQ(VlcBitmap::containerOfFile((mods_ / "videos" / c.file).string()), c.container);
  }
  EXPECT_EQ(VlcBitmap::containerOfFile((mods_ / "videos/none.mp4").string()), "");
}

// A film that cannot play is refused at once, saying what is wrong with the
// file: a pipe nothing writes (which a plain open would wait on for good),
// an empty file or one in no container. Nothing waits on the pipe.
TEST_F(FlxVideoTest, AFilmThatIsNoRegularFileIsRefusedAtOnceSayingWhatIsWrong) {
  std::filesystem::create_directories(mods_ / "videos");
  const std::string fifo = (mods_ / "videos/f.ogv").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  writeMod("videos/empty.mp4", "");
  writeMod("videos/words.webm", "these are words, not pictures, in a file named as a film");
  struct Case {
    const char* name;
    const char* why;
  };
  for (Case c : {Case{"f.ogv", "it is a pipe, not a regular file"}, Case{"empty.mp4", "it is empty"},
                 Case{"words.webm", "it is not a video in a container that plays here"}}) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("mods/videos/") + c.name;
    bt_test::PipeWatchdog watchdog(fifo);
    EXPECT_EQ(VlcBitmap::containerOfFile((mods_ / "videos" / c.name).string()), "");
    TraceCapture traces;
    int finished = 0;
    auto video = make<FlxVideo>(name);
    video->finishCallback = [&] { ++finished; };
    stepUntil([&] { return finished > 0; }, 200);
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired()) << "the film's file was waited on";
    EXPECT_EQ(finished, 1);
    EXPECT_NE(video->problem().find(c.name), std::string::npos) << video->problem();
    EXPECT_NE(video->problem().find(c.why), std::string::npos) << video->problem();
    EXPECT_TRUE(traces.mentions(c.why));
    EXPECT_FALSE(traces.mentions("check if the file you're loading exists"));
    EXPECT_FALSE(FlxVideo::vlcBitmap);
  }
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

// A video file's location: the absolute path of a file under the asset or
// mods folders, percent-encoded after "file://"; nothing for anything else.
TEST_F(FlxVideoTest, CheckFileGivesTheLocationOfAFileUnderTheAssetOrModsFolders) {
  writeMod("videos/intro.mp4", "x");
  writeMod("my mod/videos/a#b%c&d\xC3\xA9.mp4", "x");
  const std::string mods = "file://" + mods_.string();
  struct Case {
    const char* name;
    std::string location;
  };
  const Case cases[] = {
      {"mods/videos/intro.mp4", mods + "/videos/intro.mp4"},
      {"mods/my mod/videos/a#b%c&d\xC3\xA9.mp4", mods + "/my%20mod/videos/a%23b%25c%26d%C3%A9.mp4"},
      {"mods/videos/../videos/intro.mp4", ""},
      {"mods/videos/missing.mp4", ""},
      {"D:/videos/intro.mp4", ""},
      {"file:///x/intro.mp4", ""},
      {"https://example.org/v.mp4", ""},
      {"/etc/passwd", ""},
      {"videos/intro.mp4", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FlxVideo::checkFile(c.name), c.location);
  }
  // A built-in film's location ends in its path under the content root.
  const std::string builtIn = FlxVideo::checkFile("assets/videos/lamplight-intro.ogv");
  EXPECT_EQ(builtIn.rfind("file:///", 0), 0u) << builtIn;
  EXPECT_TRUE(builtIn.ends_with("/assets/videos/lamplight-intro.ogv")) << builtIn;
}

}  // namespace flxvideotest
