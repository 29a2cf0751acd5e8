// Songs started one after another from the main menu: what the menu holds
// after each song (the content memory budget's bitmaps, textures and script
// heaps, and the tracked images and sounds) is what it held after the first.

#include <gtest/gtest.h>

#include <string>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "platform/MemoryBudget.h"
#include "source/core/Paths.h"
#include "source/menus/MainMenuState.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

class MenuMemoryTest : public SongOnWindowEnv {};

TEST_F(MenuMemoryTest, TheMenuAfterEachSongHoldsWhatItHeldAfterTheFirst) {
  using platform::MemoryBudget;
  struct Held {
    size_t content = 0, tracked = 0, sounds = 0;
  };
  auto held = [] {
    return Held{MemoryBudget::used(), Paths::currentTrackedAssets.size(), Paths::currentTrackedSounds.size()};
  };
  Held first;
  const char* songs[] = {"first-light", "brass-lantern", "tallow-run", "cloudline", "first-light"};
  for (size_t i = 0; i < std::size(songs); ++i) {
    SCOPED_TRACE(songs[i]);
    open(chart(songs[i]));
    frames(200);  // through the countdown into the song
    ASSERT_GT(MemoryBudget::used(), 0u);
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<MainMenuState>());
    frames(30);
    const Held now = held();
    if (i == 0) {
      first = now;
      continue;
    }
    // A song's own images differ by a few hundred kilobytes of icons; one
    // song's stage or characters kept would be megabytes.
    EXPECT_LE(now.content, first.content + (size_t(1) << 20));
    EXPECT_LE(now.tracked, first.tracked + 1);
    EXPECT_LE(now.sounds, first.sounds);
  }
}

}  // namespace
