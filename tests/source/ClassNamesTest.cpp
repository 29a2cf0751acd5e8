// Names scripts and stored files use on the game's classes, read and written
// by name where their storage now lives in a lower folder: a write by the
// old name reaches the storage the game's code reads, and the code's value
// reads back by the old name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/system/FlxSound.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/GameVersion.h"
#include "source/data/WeekData.h"
#include "source/play/notes/NoteTypes.h"
#include "source/screens/MenuPreview.h"
#include "tests/source/GameTestEnv.h"

namespace {

class ClassNamesTest : public ::testing::Test {
 protected:
  // Runs before each test, so the names looked up through `cls` find the game's classes set up.
  void SetUp() override { initGameClasses(); }
  // Looks the class up by name on each call and wraps the pointer for the Reflect calls. A name
  // that does not resolve is recorded as a failure, but EXPECT does not end the test, so the null
  // pointer is still wrapped and passed on.
  static Dynamic cls(const char* name) {
    const Class* c = Reflect::resolveClass(name);
    EXPECT_TRUE(c) << name;
    return Dynamic(c);
  }
};

TEST_F(ClassNamesTest, ListsOfTheTitleScreenAndTheEditorAreTheGamesOwn) {
  // Each row pairs a class and field name with the address of the vector the game's code reads, so
  // one loop can check both directions for each list.
  struct Case {
    const char* cls;
    const char* field;
    std::vector<int32_t>* storage;
  } lists[] = {{"TitleState", "muteKeys", &ClientPrefs::muteKeys},
               {"TitleState", "volumeDownKeys", &ClientPrefs::volumeDownKeys},
               {"TitleState", "volumeUpKeys", &ClientPrefs::volumeUpKeys}};
  for (const Case& c : lists) {
    SCOPED_TRACE(c.field);
    // By name first: the dynamic list [65, 66] has to arrive as int32_t elements in the typed
    // vector.
    Reflect::setField(cls(c.cls), c.field, Dynamic::array({Dynamic(65), Dynamic(66)}));
    EXPECT_EQ(*c.storage, (std::vector<int32_t>{65, 66}));
    // Then the other way: {7} goes straight into the storage. The length is asserted because the
    // element read after it needs an item 0.
    c.storage->assign({7});
    const Dynamic read = Reflect::field(cls(c.cls), c.field);
    ASSERT_EQ(read.length(), 1);
    EXPECT_EQ(read.at(0).asInt(), 7);
  }

  Reflect::setField(cls("editors.ChartingState"), "noteTypeList",
                    Dynamic::array({Dynamic(std::string("")), Dynamic(std::string("Mine"))}));
  EXPECT_EQ(NoteTypes::noteTypeList, (std::vector<std::string>{"", "Mine"}));
  Reflect::setField(cls("editors.ChartingState"), "GRID_SIZE", Dynamic(32));
  EXPECT_EQ(NoteTypes::GRID_SIZE, 32);
  EXPECT_EQ(Reflect::field(cls("editors.ChartingState"), "GRID_SIZE").asInt(), 32);
}

TEST_F(ClassNamesTest, TheVersionTheFinishedWeeksAndThePreviewVoiceReadWhereTheGameKeepsThem) {
  EXPECT_EQ(Reflect::field(cls("MainMenuState"), "morvaEngineVersion").asString(), "0.2.7h");
  Reflect::setField(cls("MainMenuState"), "morvaEngineVersion", Dynamic(std::string("9.1")));
  EXPECT_EQ(GameVersion::engineText, "9.1");

  Reflect::setField(cls("StoryMenuState"), "weekCompleted", Dynamic::record({{"week1", Dynamic(true)}}));
  EXPECT_EQ(WeekData::weekCompleted, (std::map<std::string, bool>{{"week1", true}}));
  // week2 goes in through the C++ map after the write by name, so the reads below must work on the
  // map itself.
  WeekData::weekCompleted["week2"] = false;
  EXPECT_FALSE(Reflect::field(cls("StoryMenuState"), "weekCompleted").get("week2").truthy());
  EXPECT_TRUE(Reflect::field(cls("StoryMenuState"), "weekCompleted").get("week1").truthy());

  EXPECT_TRUE(Reflect::field(cls("FreeplayState"), "vocals").isNull());
  MenuPreview::vocals = make<FlxSound>();
  // Raw pointers are compared: the name must give the very same sound object, not an equal one.
  EXPECT_EQ(Reflect::field(cls("FreeplayState"), "vocals").objectAs<FlxSound>(), MenuPreview::vocals.get());
  // The method called by name has to clear the shared reference itself, so the check looks at
  // MenuPreview::vocals directly.
  Reflect::callMethod(cls("FreeplayState"), "destroyFreeplayVocals", {});
  EXPECT_FALSE(MenuPreview::vocals);
}

}  // namespace
