// The story week's cut-scene as a player sees it: the real program's
// start-up on the build's content (see WholeSongRun.h) in a 1280 × 720
// window drawn at a quarter of its size, the story menu opened and the week started by key events; the
// week's first song plays its film after its talk and before the count-in. Its pictures are
// read back from the window: the first one against our reference picture,
// a later one against the video's own picture, and the song's start once the
// film has ended.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <string>

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/StoryMenuState.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/vlc/FlxVideo.h"
#include "source/vlc/VlcBitmap.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/RealProgram.h"
#include "tests/source/VideoWait.h"
#include "tests/source/WholeSongRun.h"

namespace cutscene_view_test {

using bt_test::WholeSongRun;

Ref<FlxState> storyMenuFirst() {
  MainMenuState::loadSettings();
  return make<StoryMenuState>();
}

// The right end of the film's gold progress bar along the bottom edge, 8
// rows above it (0 when there is no bar).
int barEnd(const platform::BitmapData& picture) {
  const int y = picture.height() - 8;
  int end = 0;
  for (int x = 0; x < picture.width(); ++x) {
    const uint32_t p = picture.getPixel32(x, y);
    if ((p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 160 && (p & 0xFF) < 120) end = x + 1;
  }
  return end;
}

class CutScenePlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-cutscene-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    FlxVideo::reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
};

// The window (the game's area drawn at a quarter of its size) against the
// video's own picture: the share of the window's pixels whose colour is
// within `tolerance` of the picture's pixel at the middle of their 4 × 4
// block, leaving out the frame-rate counter (drawn at its own size).
double shareShowing(const platform::BitmapData& window, const platform::BitmapData& picture, int tolerance) {
  int same = 0, looked = 0;
  for (int y = 0; y < window.height(); ++y)
    for (int x = 0; x < window.width(); ++x) {
      if (x < bt_test::kCounterArea.width && y < bt_test::kCounterArea.height) continue;
      ++looked;
      const uint32_t p = window.getPixel32(x, y), q = picture.getPixel32(x * 4 + 2, y * 4 + 2);
      bool close = true;
      for (int shift = 0; shift <= 16; shift += 8)
        close = close && std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)) <= tolerance;
      same += close;
    }
  return double(same) / looked;
}

TEST_F(CutScenePlayerViewTest, TheWeeksFilmPlaysAfterItsTalkAndHandsOverToTheCountIn) {
  TraceCapture traces;
  WholeSongRun run(&storyMenuFirst, folder_);
  if (!run.ready()) GTEST_SKIP() << "no window or no loopback sound device";
  run.drawFrames = false;
  int shownMenu = 0;
  run.play(nullptr, [&] { return dynamic_cast<StoryMenuState*>(FlxG::get_state()) && ++shownMenu > 90; }, 600);
  ASSERT_TRUE(dynamic_cast<StoryMenuState*>(FlxG::get_state()));
  run.pressKey(SDL_SCANCODE_RETURN);
  // The week's talk comes first: accept completes and closes each line.
  run.play(nullptr, [] { return WholeSongRun::song() && WholeSongRun::song()->morvaDialogue; }, 900);
  for (int presses = 0; presses < 40 && WholeSongRun::song() && WholeSongRun::song()->morvaDialogue &&
                        !WholeSongRun::song()->morvaDialogue->dialogueEnded;
       ++presses)
    run.pressKey(SDL_SCANCODE_RETURN);
  run.play(nullptr, [] { return FlxVideo::vlcBitmap != nullptr; }, 900);
  Ref<VlcBitmap> video = FlxVideo::vlcBitmap;
  ASSERT_TRUE(video) << "the week's first song starts its film";
  Ref<PlayState> song(WholeSongRun::song());
  ASSERT_TRUE(song);
  EXPECT_TRUE(PlayState::isStoryMode);
  EXPECT_TRUE(song->inCutscene);
  EXPECT_FALSE(song->startedCountdown) << "the count-in waits for the film";

  // Every frame drawn while the film plays; the window read back at the
  // first picture shown and at the film's middle shows the video's picture.
  run.drawFrames = true;
  run.drawEvery = 1;
  std::vector<int> bars;
  auto lookAtScreen = [&] {
    Ref<platform::BitmapData> window = run.app->captureFrame();
    ASSERT_TRUE(window && video->bitmapData());
    if (const char* dump = std::getenv("BT_CUTSCENE_DUMP"))
      platform::PngCodec::encodeFile(*window, std::string(dump) + "/window-" + std::to_string(bars.size()) + ".png");
    SCOPED_TRACE("bar at " + std::to_string(barEnd(*video->bitmapData())));
    EXPECT_GT(shareShowing(*window, *video->bitmapData(), 16), 0.97);
    EXPECT_FALSE(song->startedCountdown);
  };
  bool lookedAtMiddle = false;
  bt_test::framesWithVideo(
      [&] { run.frames(1); },
      [&] {
        if (song->startedCountdown || !video->bitmapData()) return song->startedCountdown;
        const int end = barEnd(*video->bitmapData());
        if (end > 0 && (bars.empty() || bars.back() != end)) {
          bars.push_back(end);
          if (bars.size() == 1 || (!lookedAtMiddle && end >= 640)) {
            lookedAtMiddle = bars.size() > 1;
            lookAtScreen();
          }
        }
        return false;
      },
      1500);
  EXPECT_TRUE(lookedAtMiddle);

  // The film's pictures came in its order, its bar growing to the whole width.
  ASSERT_GE(bars.size(), 10u);
  EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
  EXPECT_LT(bars.front(), 640);
  EXPECT_EQ(bars.back(), 1280);
  // Its last picture, as the decoder gave it, against our reference.
  ASSERT_TRUE(video->bitmapData());
  EXPECT_TRUE(bt_test::matchesReference(*video->bitmapData(), "cutscene_last_picture", 12, 2000));

  // The end: the film is gone and the count-in has begun.
  EXPECT_TRUE(song->startedCountdown);
  EXPECT_FALSE(FlxVideo::vlcBitmap);
  EXPECT_TRUE(video->get_isDisposed());
  EXPECT_FALSE(video->parent()) << "the film's picture left the display list";
  EXPECT_FALSE(traces.mentions("VLC ERROR"));
  EXPECT_FALSE(traces.mentions("An error has occured"));
  run.frames(2);
  Ref<platform::BitmapData> after = run.app->captureFrame();
  ASSERT_TRUE(after);
  EXPECT_LT(shareShowing(*after, *video->bitmapData(), 16), 0.5) << "nothing of the film is left on screen";
}

}  // namespace cutscene_view_test
