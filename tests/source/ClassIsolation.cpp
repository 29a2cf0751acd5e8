// After each game test the engine's, the add-ons' and the game's class lists
// are torn down, so the tests pass in any order in one process.

#include "tests/fixtures/ClassIsolation.h"

#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "source/Achievements.h"
#include "source/GameClasses.h"

namespace {
const bool kIsolated = installClassIsolation({engineClasses(), addonClasses(), gameClasses()});
}  // namespace

// The two tests run in this order unless shuffled: the first leaves class
// state of every layer changed, the second finds the starting values.
TEST(GameClassIsolation, ATestChangesClassStateOfEveryLayer) {
  initClasses(engineClasses());
  initClasses(gameClasses());
  FlxG::timeScale = 3;
  Achievements::henchmenDeath = 7;
  EXPECT_FALSE(Achievements::achievementsStuff.isNull());
}

TEST(GameClassIsolation, TheNextTestFindsTheStartingValues) {
  EXPECT_EQ(FlxG::timeScale, 1.0);
  EXPECT_EQ(Achievements::henchmenDeath, 0);
  EXPECT_TRUE(Achievements::achievementsStuff.isNull());
  EXPECT_TRUE(Achievements::achievementsMap.isNull());
}
