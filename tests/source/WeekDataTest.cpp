/*
 * Builds a small game tree on disk and checks which weeks are loaded from it, in what order and
 * from which folder. The fixture writes the tree before a test body runs; the body then changes
 * files or the mods list, reloads and reads the result. Results live in static members of WeekData
 * and in Paths::currentModDirectory, so they outlast a call, and a changed file shows only after a
 * reload. weeksList gives the order and weeksLoaded the week behind a name, so the two are read
 * together.
 */
#include "source/data/WeekData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/core/Paths.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

// Builds a week with one song; week("b1") gives the song "Song of b1" and the week name "b1". Both
// arguments go into the JSON unescaped, so name must need no escaping and extra must be complete
// members without a leading comma.
std::string week(const std::string& name, const std::string& extra = "") {
  return R"({"songs": [["Song of )" + name + R"(", "dad", [10, 20, 30]]], "weekName": ")" + name + "\"" +
         (extra.empty() ? "" : ", " + extra) + "}";
}

// A base tree and four folders under "mods/": alpha and beta enabled by the
// mods list (beta first), gamma disabled, and "images", a kind folder.
class WeekDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    // Leaves zeta out, so that week can only be found by listing the directory, and mixes line
    // endings so that a stray carriage return would show up in a name.
    game.write("assets/weeks/weekList.txt", "w\r\nbase\nhidden\n");
    game.write("assets/weeks/w.json", week("w from assets"));
    game.write("assets/weeks/base.json", week("base"));
    game.write("assets/weeks/hidden.json", week("hidden from assets", R"("hideFreeplay": true)"));
    game.write("assets/weeks/zeta.json", week("zeta"));
    // The same file name as in assets but another weekName, which tells the tests which of the two
    // was loaded.
    game.write("mods/weeks/w.json", week("w from mods"));
    // Lists a2 before a1, against the alphabet, so the order of the list can be told from that of
    // a sorted directory.
    game.write("mods/alpha/weeks/weekList.txt", "a2\r\na1\r\n");
    game.write("mods/alpha/weeks/a1.json", week("a1"));
    game.write("mods/alpha/weeks/a2.json", week("a2"));
    game.write("mods/alpha/weeks/hidden.json", week("hidden from alpha"));
    game.write("mods/beta/weeks/b1.json", week("b1"));
    game.write("mods/gamma/weeks/g1.json", week("g1"));
    game.write("mods/images/weeks/i1.json", week("i1"));
    game.write("modsList.txt", "beta|1\nalpha|1\ngamma|0\n");
  }
  // Gives the folders in the order of weeksList, ready to compare side by side. at() throws if the
  // list names a week that was not loaded.
  std::vector<std::string> folders() {
    std::vector<std::string> out;
    for (const std::string& name : WeekData::weeksList) out.push_back(WeekData::weeksLoaded.at(name)->folder);
    return out;
  }

  GameFolder game;
};

TEST_F(WeekDataTest, WeeksComeFromTheBaseListThenEachDirectoryInModsListOrder) {
  WeekData::reloadWeekFiles(false);
  // Listed base weeks come first, then the unlisted zeta, then beta's b1 ahead of alpha's a2 and
  // a1, as in the mods list. g1 is missing because gamma is disabled, and i1 because "images" is
  // not a mod.
  EXPECT_EQ(WeekData::weeksList, (std::vector<std::string>{"w", "base", "hidden", "zeta", "b1", "a2", "a1"}));
  // "w" has an empty folder although its file lies under mods: the global mods folder is not a
  // mod. "hidden" keeps its third place from the base list while its content comes from alpha.
  EXPECT_EQ(folders(), (std::vector<std::string>{"", "", "alpha", "", "beta", "alpha", "alpha"}));
  EXPECT_EQ(WeekData::weeksLoaded.at("w")->weekName, "w from mods") << "the global mods folder comes first";
  EXPECT_EQ(WeekData::weeksLoaded.at("hidden")->weekName, "hidden from alpha")
      << "a week hidden in free play does not claim its name";
  // Equal sizes show that no name is listed twice.
  EXPECT_EQ(WeekData::weeksLoaded.size(), WeekData::weeksList.size());
  const Ref<WeekData> b1 = WeekData::weeksLoaded.at("b1");
  ASSERT_TRUE(b1->songs.has_value());
  EXPECT_EQ(b1->songs->at(0), (WeekSong{"Song of b1", "dad", {10, 20, 30}}));
  EXPECT_EQ(b1->fileName, "b1");

  // In story mode the base tree's "hidden" is visible and wins.
  WeekData::reloadWeekFiles(true);
  // The same tree gives a different week for the same name, so the mode passed to the reload
  // decides who claims it.
  EXPECT_EQ(WeekData::weeksLoaded.at("hidden")->weekName, "hidden from assets");
  EXPECT_EQ(WeekData::weeksLoaded.at("hidden")->folder, "");
}

// A mod of 3 000 week files: the game's own weeks and the first mods' stay,
// the loaded weeks stop at the bound with one line, and a reload starts
// over.
TEST_F(WeekDataTest, ThousandsOfWeekFilesStopAtTheBoundWithOneLine) {
  // beta stands first in the mods list, so its files reach the bound before alpha is looked at.
  for (int i = 0; i < 3000; ++i) game.write("mods/beta/weeks/many" + std::to_string(i) + ".json", week("many"));
  // The second pass runs on lists that are already full; if the reload did not empty them, the
  // counts or the first four names would go wrong.
  for (int pass = 0; pass < 2; ++pass) {
    TraceCapture traces;
    WeekData::reloadWeekFiles(false);
    // Four of the 200 places belong to the base tree, which leaves 196 for mods.
    EXPECT_EQ(WeekData::weeksList.size(), 200u);
    EXPECT_EQ(WeekData::weeksLoaded.size(), 200u);
    EXPECT_EQ(std::vector<std::string>(WeekData::weeksList.begin(), WeekData::weeksList.begin() + 4),
              (std::vector<std::string>{"w", "base", "hidden", "zeta"}));
    // The capture is new in each pass, so the line has to come once per reload, not once per
    // process.
    EXPECT_EQ(traces.count("more than 200 weeks"), 1) << pass;
  }
}

TEST_F(WeekDataTest, TheModsListOrdersAndDisablesMods) {
  struct Case {
    std::string list;
    std::vector<std::string> weeks;
  };
  const std::vector<std::string> base = {"w", "base", "hidden", "zeta"};
  // Puts the base weeks in front of the given mod weeks, for the cases in which all four base
  // names load.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = base;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // Mods missing from the list are added after the listed ones: "gamma|1, beta|1" gives g1, b1 and
  // then alpha's a2, a1. With alpha disabled, "hidden" disappears as well, since the base version
  // is hidden in free play and alpha's is not loaded; that row therefore spells its weeks out
  // instead of using with().
  for (const Case& c : std::vector<Case>{
           // No list: every mod folder in listing order, kind folders never.
           {"", with({"a2", "a1", "b1", "g1"})},
           {"alpha|1\nbeta|1", with({"a2", "a1", "b1", "g1"})},
           {"gamma|1\r\nbeta|1\r\n", with({"g1", "b1", "a2", "a1"})},
           // Disabled before it is added: never loaded, though it is a folder.
           {"alpha|0\nalpha|1", {"w", "base", "zeta", "b1", "g1"}},
           // Disabled after it was added: still loaded.
           {"alpha|1\nalpha|0", with({"a2", "a1", "b1", "g1"})},
           // A line without "|" counts as enabled; a kind folder never is a mod.
           {"beta\nimages|1", with({"b1", "a2", "a1", "g1"})},
           // Names that are not mod folders are passed over.
           {"../assets|1\nnothing|1\n|1\nc:drive|1", with({"a2", "a1", "b1", "g1"})},
       }) {
    // An empty text stands for no file at all, not for an empty one.
    if (c.list.empty()) std::filesystem::remove(game.path("modsList.txt"));
    else game.write("modsList.txt", c.list);
    WeekData::reloadWeekFiles(false);
    EXPECT_EQ(WeekData::weeksList, c.weeks) << c.list;
  }
}

TEST_F(WeekDataTest, TheFirstEnabledModBecomesTheCurrentModDirectory) {
  struct Case {
    std::string list;
    std::string mod;
  };
  // The tree has no folders with these names, so the choice rests on the text of the list. A line
  // without "|" does not count as enabled here, unlike in a reload: "plain" is passed over for
  // "q". In "a|1|extra" the further field is ignored, and names that could lead out of the mods
  // folder give way to "ok".
  for (const Case& c : std::vector<Case>{{"x|0\ny|1\nz|1", "y"},
                                         {"x|0\nz|0", ""},
                                         {"plain\nq|1", "q"},
                                         {"a|1|extra", "a"},
                                         {"../../etc|1\nok|1", "ok"},
                                         {"c:drive|1\nok|1", "ok"},
                                         {"", ""}}) {
    // A value that no case expects, so an empty result proves that the directory was reset and not
    // just left alone.
    Paths::currentModDirectory = "before";
    game.write("modsList.txt", c.list);
    WeekData::loadTheFirstEnabledMod();
    EXPECT_EQ(Paths::currentModDirectory, c.mod) << c.list;
  }
  std::filesystem::remove(game.path("modsList.txt"));
  WeekData::loadTheFirstEnabledMod();
  EXPECT_EQ(Paths::currentModDirectory, "");
}

TEST_F(WeekDataTest, TheCurrentWeekAndTheDirectoryOfAWeek) {
  WeekData::reloadWeekFiles(false);
  // The number is a place in weeksList, which runs w, base, hidden, zeta, b1, a2, a1: 4 is b1 and
  // 6 the last.
  EXPECT_EQ(WeekData::getCurrentWeek(4)->fileName, "b1");
  EXPECT_EQ(WeekData::getWeekFileName(6), "a1");
  // 7 equals the size of the list and is the first place past its end; like -1 it gives no week
  // instead of failing.
  EXPECT_FALSE(WeekData::getCurrentWeek(7));
  EXPECT_FALSE(WeekData::getCurrentWeek(-1));
  EXPECT_FALSE(WeekData::getWeekFileName(100).has_value());

  WeekData::setDirectoryFromWeek(WeekData::getCurrentWeek(4).get());
  EXPECT_EQ(Paths::currentModDirectory, "beta");
  // "w" has an empty folder, so choosing it has to clear the "beta" set just before.
  WeekData::setDirectoryFromWeek(WeekData::getCurrentWeek(0).get());
  EXPECT_EQ(Paths::currentModDirectory, "");
  // Set again first, since the directory is already empty and a null week that changed nothing
  // would go unnoticed.
  Paths::currentModDirectory = "beta";
  WeekData::setDirectoryFromWeek(nullptr);
  EXPECT_EQ(Paths::currentModDirectory, "");
}

TEST_F(WeekDataTest, HostileWeekFilesArePassedOverWithALineNamingThem) {
  struct Case {
    std::string text;
    std::string mentions;  // empty: passed over silently
  };
  for (const Case& c : std::vector<Case>{
           {"", ""},
           {"{\"songs\": [[\"x\"", "not valid JSON"},
           {R"({"songs": "Song"})", "songs: expected a list of songs"},
           {R"({"songs": [[7, "dad", [1, 2, 3]]]})", "songs[0][0]"},
           {R"({"songs": [["x", "dad", [1, 2, 300]]]})", "songs[0][2][2]"},
           {R"({"songs": [["x", "dad", [1, 2]]]})", "songs[0][2]"},
           {R"({"hideFreeplay": "yes"})", "hideFreeplay"},
           {R"({"weekCharacters": ["dad", 3]})", "weekCharacters[1]"},
           {R"({"freeplayColor": [0, 0, -1]})", "freeplayColor[2]"},
           {"[]", "expected a week object"},
       }) {
    // Replaces the fixture's valid b1, so its absence after the reload is due to the new text.
    game.write("mods/beta/weeks/b1.json", c.text);
    TraceCapture traces;
    WeekData::reloadWeekFiles(false);
    EXPECT_FALSE(WeekData::weeksLoaded.count("b1")) << c.text;
    // alpha comes after beta, so finding a1 shows that a bad file does not end the loading.
    EXPECT_TRUE(WeekData::weeksLoaded.count("a1")) << "the other weeks still load";
    if (c.mentions.empty()) {
      EXPECT_TRUE(traces.empty()) << c.text;
    } else {
      EXPECT_EQ(traces.count("mods/beta/weeks/b1.json"), 1) << c.text;
      // The line points to the exact element: in [1, 2, 300] it is songs[0][2][2], the first
      // song's third entry and its third colour part, which is out of range. With two parts the
      // whole colour, songs[0][2], is named.
      EXPECT_TRUE(traces.mentions(c.mentions)) << c.text << "\n  " << (traces.empty() ? "" : traces.lines()[0]);
    }
  }
  // A week name that may not become a path is refused, and nothing else is lost.
  game.write("assets/weeks/weekList.txt", "../../escape\nbase\n");
  TraceCapture traces;
  WeekData::reloadWeekFiles(false);
  EXPECT_TRUE(traces.mentions("../../escape"));
  // The refused name leaves no gap: base moves up to the front.
  EXPECT_EQ(WeekData::weeksList.front(), "base");
}

TEST_F(WeekDataTest, TheTemplateWeekAndAccessByName) {
  const WeekDefinition t = WeekData::createWeekFile();
  ASSERT_TRUE(t.songs.has_value());
  EXPECT_EQ(t.songs->size(), 3u);
  for (const WeekSong& s : *t.songs) {
    EXPECT_EQ(s.character, "dad");
    EXPECT_EQ(s.color, (std::array<int32_t, 3>{146, 113, 253}));
  }
  EXPECT_EQ(t.weekCharacters, (std::vector<std::string>{"dad", "bf", "gf"}));
  EXPECT_EQ(t.storyName, "Your New Week");
  EXPECT_EQ(t.weekName, "Custom Week");
  EXPECT_TRUE(t.startUnlocked);
  EXPECT_FALSE(t.hideFreeplay);
  EXPECT_EQ(t.difficulties, "");

  WeekData::reloadWeekFiles(false);
  // Reaches the class by its name, the way code that knows no C++ types would.
  const Dynamic cls(Reflect::resolveClass("WeekData"));
  ASSERT_FALSE(cls.isNull());
  EXPECT_EQ(Reflect::field(cls, "weeksList").length(), 7);
  const Dynamic b1 = Reflect::field(cls, "weeksLoaded").get("b1");
  EXPECT_EQ(Reflect::field(b1, "folder").asString(), "beta");
  // Song 0, its entry 2 (the colour) and the middle part of {10, 20, 30}.
  EXPECT_EQ(Reflect::field(b1, "songs").at(0).at(2).at(1).asInt(), 20);
  Reflect::setField(b1, "weekName", Dynamic(std::string("Renamed")));
  // The write through Reflect reaches the loaded week itself and not a copy.
  EXPECT_EQ(WeekData::weeksLoaded.at("b1")->weekName, "Renamed");
  // A text is not a list of songs, so the assignment throws instead of storing it.
  EXPECT_THROW(Reflect::setField(b1, "songs", Dynamic(std::string("none"))), Error);
}

TEST(WeekDifficulties, AWeeksDifficultyTextGivesItsNamesTheSameForBothMenus) {
  struct Case {
    const char* text;
    std::vector<std::string> names;  // empty: the week's text is not used
  };
  const Case cases[] = {
      {"Easy, Normal, Hard", {"Easy", "Normal", "Hard"}},
      {"  Easy,Normal,Hard  ", {"Easy", "Normal", "Hard"}},
      {"Easy ,Normal", {"Easy ", "Normal"}},  // only the later names are trimmed
      {",Easy,Hard", {}},                     // an empty first name: not used
      {"Easy,,Hard", {"Easy", "Hard"}},       // no empty name between two commas
      {"Easy,Hard,", {"Easy", "Hard"}},
      {"", {}},
      {"   ", {}},
      {"Nightmare", {"Nightmare"}},
      // Every kind of blank is one: the story and free-play menus once
      // disagreed on form feeds and vertical tabs.
      {"\fEasy,\vHard\f", {"Easy", "Hard"}},
      {"Easy,\f,Hard", {"Easy", "Hard"}},
      {"\v", {}},
  };
  // The whole text is trimmed before it is split, and the later pieces are trimmed again: "
  // Easy,Normal,Hard  " loses its outer blanks, while "Easy ,Normal" keeps the blank after Easy.
  // An empty first piece rejects the whole text; an empty later one is just dropped.
  for (const Case& c : cases) EXPECT_EQ(WeekData::difficultyNames(c.text), c.names) << '"' << c.text << '"';
}

}  // namespace
