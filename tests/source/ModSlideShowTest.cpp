// A mod's script showing big pictures one after another over a song, each
// removed before the next: content's memory share holds only a few of them
// at once, and every one is shown all the same, whether or not the script
// clears unused memory after each; what nothing holds is given back, what is
// still drawn is kept.
//
// The budget is sized down to 256 MiB, content's share to its half, 128 MiB
// (the song's own pictures, about 85 MiB, fit in the other half), and the
// pictures are 2048 × 2048 (16 MiB each): twelve of them are half again what
// the share holds, the same proportion as ten of 4096 × 4096 against the
// real 512 MiB share, at a quarter of the decoding (the test runs in
// seconds, not half a minute). Which picture goes when is decided by the
// share's fill, not its size.
//
// On the scripts' clock, a slide show whose every decode holds its frame up
// is shown whole beside a script bursting with work of its own, which is
// stopped (ModSlideShowClockTest, below).

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "engine/graphics/FlxGraphic.h"
#include "platform/BitmapData.h"
#include "platform/MemoryBudget.h"
#include "platform/PngCodec.h"
#include "source/core/DecodeTime.h"
#include "source/core/Paths.h"
#include "source/objects/Boyfriend.h"
#include "source/play/ModchartSprite.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/fixtures/SlideShowScript.h"
#include "tests/source/ScriptWorkClock.h"
#include "tests/source/SongEventsEnv.h"

namespace {

constexpr int kSide = 2048;
constexpr int kSlides = 12;
constexpr size_t kLimit = size_t(256) << 20;
constexpr int kFramesEach = 4;
constexpr size_t kSlideBytes = size_t(kSide) * kSide * 4;

uint32_t slideColour(int i) { return 0xFF000000u | uint32_t(i * 19) << 16 | uint32_t(250 - i * 17) << 8 | 0x40u; }

class ModSlideShowTest : public SongEventsEnv {
 protected:
  void SetUp() override {
    SongEventsEnv::SetUp();
    // The scripts' time is their work, not the machine's: on a slow or busy
    // machine the decodes of big slides would otherwise count against the
    // scripts' time bounds, which this test is not about.
    workClock.emplace(1000);
    platform::MemoryBudget::setLimit(kLimit);
    // As the program sets it at start-up: a graphic no sprite uses stays
    // in the graphic cache until a clearing lets it go.
    FlxGraphic::defaultPersist = true;
  }
  void TearDown() override {
    SongEventsEnv::TearDown();
    workClock.reset();
    platform::MemoryBudget::setLimit(0);
    FlxGraphic::defaultPersist = false;
  }
  void writeSlides() {
    std::filesystem::create_directories(modsRoot / "images" / "slides");
    for (int i = 1; i <= kSlides; ++i) {
      Ref<platform::BitmapData> slide = platform::BitmapData::create(kSide, kSide, false, slideColour(i));
      ASSERT_TRUE(slide);
      const std::string file = (modsRoot / "images" / "slides" / ("p" + std::to_string(i) + ".png")).string();
      ASSERT_TRUE(platform::PngCodec::encodeFile(*slide, file));
    }
  }
  std::optional<ScriptWorkClock> workClock;
  TraceCapture traces;
};

TEST_F(ModSlideShowTest, EverySlideIsShownAndWhatNothingHoldsIsGivenBack) {
  ASSERT_GT(kSlides * kSlideBytes, platform::MemoryBudget::limit(platform::MemoryUse::ContentPixels))
      << "more than the share holds at once";
  writeSlides();
  for (const bool clearing : {false, true}) {
    SCOPED_TRACE(clearing ? "clearUnusedMemory after each" : "no clearing");
    traces.clear();
    writeMod("scripts/slides.lua", slideShowScript(kFramesEach, kSlides, clearing));
    open("first-light");
    std::set<uint32_t> seen;
    for (int i = 0; i < kFramesEach * (kSlides + 1) + kFramesEach / 2; ++i) {
      if (i % kFramesEach != kFramesEach / 2) {
        frame();
        continue;
      }
      Ref<platform::BitmapData> shot = picture();
      if (!shot) GTEST_SKIP() << "no GL";
      seen.insert(shot->getPixel32(640, 360));
    }
    for (int i = 1; i <= kSlides; ++i) EXPECT_TRUE(seen.count(slideColour(i))) << "slide " << i << " was not shown";
    EXPECT_FALSE(traces.mentions("refused")) << "no slide was refused";

    // The last slide is still drawn: a clearing keeps it and gives back the
    // rest, whatever the screen asked for.
    Paths::clearUnusedMemory();
    const size_t held = platform::MemoryBudget::used(platform::MemoryUse::ContentPixels);
    EXPECT_GE(held, kSlideBytes) << "the slide on screen keeps its pixels";
    EXPECT_LT(held, 2 * kSlideBytes) << "the removed slides gave their share back";
    const std::string last = "mods/images/slides/p" + std::to_string(kSlides) + ".png";
    ASSERT_TRUE(Paths::currentTrackedAssets.count(last));
    EXPECT_FALSE(Paths::currentTrackedAssets[last]->isDestroyed);
    for (int i = 1; i < kSlides; ++i)
      EXPECT_FALSE(Paths::currentTrackedAssets.count("mods/images/slides/p" + std::to_string(i) + ".png")) << i;
    Ref<platform::BitmapData> shot = picture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getPixel32(640, 360), slideColour(kSlides)) << "and it is still drawn";
    ASSERT_TRUE(screen->boyfriend && screen->boyfriend->get_graphic());
    EXPECT_FALSE(screen->boyfriend->get_graphic()->isDestroyed) << "the song's own pictures are not content's";
  }
}

// The slide show on the scripts' clock of work (1 µs an instruction), each
// picture's decode taking 150 ms of it, more than a slow frame: a decode of
// a big picture in the frame it is shown. The game's decoding is bounded by
// the memory budget and the picture bounds; it is no burst of the script's,
// so every slide is shown and the script runs on, while a script holding
// frames up with work of its own as often is stopped beside it. A mod
// decoding a new picture in every frame is still stopped, for the time of
// its frames together.
class ModSlideShowClockTest : public SongEventsEnv {
 protected:
  static constexpr int kSmall = 64;
  static constexpr int64_t kDecode = 150'000;
  void SetUp() override {
    SongEventsEnv::SetUp();
    workClock.emplace(1000);
  }
  void TearDown() override {
    DecodeTime::work = nullptr;
    SongEventsEnv::TearDown();
    workClock.reset();
  }
  void writeSmallSlides(int count) {
    std::filesystem::create_directories(modsRoot / "images" / "slides");
    for (int i = 1; i <= count; ++i) {
      Ref<platform::BitmapData> slide = platform::BitmapData::create(kSmall, kSmall, false, slideColour(i % 14));
      ASSERT_TRUE(slide);
      const std::string file = (modsRoot / "images" / "slides" / ("p" + std::to_string(i) + ".png")).string();
      ASSERT_TRUE(platform::PngCodec::encodeFile(*slide, file));
    }
  }
  bool running(const std::string& path) {
    for (const Ref<TavrelLua>& host : screen->luaArray)
      if (host && host->get_scriptName() == path) return host->hasState();
    return false;
  }
  // Whether the sprite of `tag` shows its picture.
  bool slideShown(const std::string& tag) {
    auto it = screen->modchartSprites.find(tag);
    return it != screen->modchartSprites.end() && it->second && it->second->get_graphic() &&
           it->second->get_graphic()->width == kSmall;
  }
  std::optional<ScriptWorkClock> workClock;
  TraceCapture traces;
};

TEST_F(ModSlideShowClockTest, SlidesWhoseDecodesHoldFramesUpAreAllShownWhileABurstingScriptIsStopped) {
  constexpr int kEach = 30;
  constexpr int kCount = 8;
  writeSmallSlides(kCount);
  writeMod("scripts/slides.lua", slideShowScript(kEach, kCount, false));
  // The review's attack: its own work of 400 ms in every 26th frame.
  writeMod("scripts/bursts.lua", "frames = 0\nfunction onUpdate() frames = frames + 1 if frames % 26 == 0 then "
                                 "local x = 0 for i = 1, 200000 do x = x + i end end end\n");
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());
  DecodeTime::work = [] { ScriptWorkClock::advance(kDecode); };
  int seen = 0;
  for (int i = 0; i < kEach * (kCount + 1); ++i) {
    const int64_t before = DecodeTime::spent();
    frame();
    if (seen < kCount && slideShown("slide" + std::to_string(seen + 1))) {
      ++seen;
      EXPECT_GE(DecodeTime::spent() - before, kDecode) << "slide " << seen << "'s decode held its frame up";
    }
  }
  EXPECT_EQ(seen, kCount) << "every slide was shown";
  EXPECT_TRUE(running("mods/scripts/slides.lua"));
  EXPECT_EQ(traces.count("mods/scripts/slides.lua: stopped"), 0);
  EXPECT_FALSE(running("mods/scripts/bursts.lua"));
  EXPECT_EQ(shown("mods/scripts/bursts.lua: stopped: it held the song up for more than 100 ms in 3 frames"), 1);
  EXPECT_TRUE(listener->hasState());
}

TEST_F(ModSlideShowClockTest, AScriptDecodingANewPictureEveryFrameIsStopped) {
  constexpr int kCount = 400;
  writeSmallSlides(kCount);
  writeMod("scripts/flood.lua", slideShowScript(1, kCount, false));
  open("first-light");
  ASSERT_EQ(FlxG::get_state(), screen.get());
  DecodeTime::work = [] { ScriptWorkClock::advance(kDecode); };
  int frames = 0;
  for (; frames < 60 && running("mods/scripts/flood.lua"); ++frames) frame();
  EXPECT_FALSE(running("mods/scripts/flood.lua")) << "stopped within a second of frames";
  EXPECT_EQ(shown("mods/scripts/flood.lua: stopped: the song's scripts took more than 20 ms of frame after frame"), 1);
  EXPECT_LT(frames, 20);
  EXPECT_TRUE(listener->hasState());
}

}  // namespace
