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

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "engine/graphics/FlxGraphic.h"
#include "platform/BitmapData.h"
#include "platform/MemoryBudget.h"
#include "platform/PngCodec.h"
#include "source/core/Paths.h"
#include "source/objects/Boyfriend.h"
#include "tests/fixtures/TraceCapture.h"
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
    platform::MemoryBudget::setLimit(kLimit);
    // As the program sets it at start-up: a graphic no sprite uses stays
    // in the graphic cache until a clearing lets it go.
    FlxGraphic::defaultPersist = true;
  }
  void TearDown() override {
    SongEventsEnv::TearDown();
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
  TraceCapture traces;
};

TEST_F(ModSlideShowTest, EverySlideIsShownAndWhatNothingHoldsIsGivenBack) {
  ASSERT_GT(kSlides * kSlideBytes, platform::MemoryBudget::limit(platform::MemoryUse::ContentPixels))
      << "more than the share holds at once";
  writeSlides();
  for (const bool clearing : {false, true}) {
    SCOPED_TRACE(clearing ? "clearUnusedMemory after each" : "no clearing");
    traces.clear();
    writeMod("scripts/slides.lua", std::string("local clearing = ") + (clearing ? "true" : "false") +
                                       "\nlocal each, slides = " + std::to_string(kFramesEach) + ", " +
                                       std::to_string(kSlides) + R"(
      local at, shown, current = 0, 0, nil
      function onUpdatePost(elapsed)
        at = at + 1
        if at % each ~= 0 or shown == slides then return end
        if current then
          removeLuaSprite(current, true)
          if clearing then clearUnusedMemory() end
        end
        shown = shown + 1
        current = 'slide' .. shown
        makeLuaSprite(current, 'slides/p' .. shown, 0, 0)
        setGraphicSize(current, screenWidth, screenHeight)
        updateHitbox(current)
        setObjectCamera(current, 'other')
        addLuaSprite(current, true)
      end
    )");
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

}  // namespace
