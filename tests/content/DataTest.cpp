// The data files the game's menus read: week files with every field the
// week reader takes, the week list, the editors' lists and the title
// screen's intro lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "runtime/Json.h"
#include "tests/content/ContentEnv.h"
#include "tools/content/kit/Catalogue.h"

namespace {

namespace cat = kit::catalogue;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (!line.empty()) out.push_back(line);
    start = end + 1;
  }
  return out;
}

// A song name as the game turns it into a folder: lower case, blanks as dashes.
std::string songPath(std::string name) {
  for (char& c : name) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool inCatalogue(const std::string& id) {
  return std::any_of(cat::kSongs.begin(), cat::kSongs.end(), [&](const cat::Song& s) { return s.id == id; });
}

std::vector<std::string> weekNames() {
  auto list = content_test::text("assets/weeks/weekList.txt");
  return list ? lines(*list) : std::vector<std::string>{};
}

TEST(DataWeeks, EveryListedWeekHasAFileWithEveryFieldOfItsType) {
  const auto names = weekNames();
  ASSERT_FALSE(names.empty()) << "assets/weeks/weekList.txt is missing or empty";
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    auto text = content_test::text("assets/weeks/" + name + ".json");
    ASSERT_TRUE(text) << "no week file for a listed week";
    const Dynamic week = Json::parse(*text);
    ASSERT_TRUE(week.isRecord());
    for (const char* key : {"storyName", "weekName", "weekBackground", "weekBefore", "difficulties"})
      EXPECT_TRUE(week.get(key).isString()) << key;
    for (const char* key : {"startUnlocked", "hiddenUntilUnlocked", "hideStoryMode", "hideFreeplay"})
      EXPECT_TRUE(week.get(key).isBool()) << key;
    const Dynamic characters = week.get("weekCharacters");
    ASSERT_TRUE(characters.isArray());
    EXPECT_EQ(characters.length(), 3);
    const Dynamic colour = week.get("freeplayColor");
    ASSERT_TRUE(colour.isArray());
    EXPECT_EQ(colour.length(), 3);

    const Dynamic songs = week.get("songs");
    ASSERT_TRUE(songs.isArray());
    EXPECT_GT(songs.length(), 0);
    for (int i = 0; i < songs.length(); ++i) {
      const Dynamic entry = songs.at(i);
      ASSERT_TRUE(entry.isArray());
      ASSERT_EQ(entry.length(), 3);
      ASSERT_TRUE(entry.at(0).isString());
      EXPECT_TRUE(inCatalogue(songPath(entry.at(0).asString())))
          << "\"" << entry.at(0).asString() << "\" names no built-in song";
      EXPECT_TRUE(entry.at(1).isString());
      const Dynamic rgb = entry.at(2);
      ASSERT_TRUE(rgb.isArray());
      ASSERT_EQ(rgb.length(), 3);
      for (int c = 0; c < 3; ++c) {
        ASSERT_TRUE(rgb.at(c).isInt());
        EXPECT_GE(rgb.at(c).asInt(), 0);
        EXPECT_LE(rgb.at(c).asInt(), 255);
      }
    }
  }
}

// Free play lists only the songs of weeks; a song in no week can be played
// from the main menu but never found in free play.
TEST(DataWeeks, EveryBuiltInSongIsInAFreePlayWeek) {
  std::vector<std::string> listed;
  for (const auto& name : weekNames()) {
    auto text = content_test::text("assets/weeks/" + name + ".json");
    ASSERT_TRUE(text) << name;
    const Dynamic week = Json::parse(*text);
    if (week.get("hideFreeplay").truthy()) continue;
    const Dynamic songs = week.get("songs");
    for (int i = 0; i < songs.length(); ++i) listed.push_back(songPath(songs.at(i).at(0).asString()));
  }
  for (const auto& song : cat::kSongs)
    EXPECT_NE(std::find(listed.begin(), listed.end(), std::string(song.id)), listed.end()) << song.id;
}

// A song's free-play colour is its opponent's own colour, the health bar
// colour of the opponent's character file.
TEST(DataWeeks, ASongsColourIsItsOpponentsHealthBarColour) {
  for (const auto& name : weekNames()) {
    const Dynamic songs = Json::parse(content_test::text("assets/weeks/" + name + ".json").value_or("{}")).get("songs");
    for (int i = 0; i < songs.length(); ++i) {
      const std::string opponent = songs.at(i).at(1).asString();
      SCOPED_TRACE(name + ": " + songs.at(i).at(0).asString() + " against " + opponent);
      const auto character = content_test::text("assets/characters/" + opponent + ".json");
      ASSERT_TRUE(character);
      const Dynamic health = Json::parse(*character).get("healthbar_colors");
      ASSERT_TRUE(health.isArray());
      ASSERT_EQ(health.length(), 3);
      for (int c = 0; c < 3; ++c) EXPECT_EQ(songs.at(i).at(2).at(c).asInt(), health.at(c).asInt()) << c;
    }
  }
}

// The story menu needs at least one week it may show; its difficulty text,
// when present, splits into names with no empty first piece.
TEST(DataWeeks, AStoryWeekExistsAndItsDifficultiesSplitIntoNames) {
  int storyWeeks = 0;
  for (const auto& name : weekNames()) {
    const Dynamic week = Json::parse(*content_test::text("assets/weeks/" + name + ".json"));
    if (week.get("hideStoryMode").truthy()) continue;
    ++storyWeeks;
    const std::string difficulties = week.get("difficulties").asString();
    if (difficulties.empty()) continue;
    size_t start = 0;
    while (start <= difficulties.size()) {
      size_t end = difficulties.find(',', start);
      if (end == std::string::npos) end = difficulties.size();
      EXPECT_GT(end, start) << name << ": empty difficulty name in \"" << difficulties << "\"";
      start = end + 1;
    }
  }
  EXPECT_GE(storyWeeks, 1);
}

TEST(DataLists, EditorListsNameTheBuiltInCharactersAndStages) {
  const auto characters = lines(content_test::text("assets/data/characterList.txt").value_or(""));
  for (const auto& character : cat::kCast)
    EXPECT_NE(std::find(characters.begin(), characters.end(), std::string(character.id)), characters.end())
        << character.id;
  const auto stages = lines(content_test::text("assets/data/stageList.txt").value_or(""));
  ASSERT_FALSE(stages.empty());
  EXPECT_NE(std::find(stages.begin(), stages.end(), "stage"), stages.end()) << "the fallback stage is missing";
  for (const auto& stage : cat::kStages)
    EXPECT_NE(std::find(stages.begin(), stages.end(), std::string(stage.id)), stages.end()) << stage.id;
}

// Each intro line is a pair: the title screen shows the part before "--"
// on one beat and the part after it two beats later.
TEST(DataLists, IntroLinesArePairs) {
  const auto intro = lines(content_test::text("assets/data/introText.txt").value_or(""));
  ASSERT_FALSE(intro.empty());
  for (const auto& line : intro) {
    const size_t cut = line.find("--");
    ASSERT_NE(cut, std::string::npos) << line;
    EXPECT_GT(cut, 0u) << line;
    EXPECT_LT(cut + 2, line.size()) << line;
    EXPECT_EQ(line.find("--", cut + 2), std::string::npos) << line;
  }
}

// The story week opens with a dialogue and then its film: its first song's
// folder holds the dialogue file and the script that opens both, in that
// order, before the count-in. Every
// line is spoken by a portrait the game has, in one of that portrait's
// expressions, with a bubble type the box knows and a typing speed.
TEST(DataDialogue, TheStoryWeeksFirstSongOpensWithADialogueOfKnownPortraitsAndExpressions) {
  const Dynamic week = Json::parse(content_test::text("assets/weeks/week1.json").value_or("{}"));
  ASSERT_GT(week.get("songs").length(), 0);
  const std::string song = songPath(week.get("songs").at(0).at(0).asString());
  const auto script = content_test::text("assets/data/" + song + "/script.lua");
  ASSERT_TRUE(script) << "no song script opens the dialogue";
  EXPECT_NE(script->find("startDialogue('dialogue')"), std::string::npos);
  EXPECT_LT(script->find("startDialogue('dialogue')"), script->find("startVideo('lamplight-intro')"))
      << "the talk comes before the film";
  EXPECT_NE(script->find("isStoryMode"), std::string::npos) << "free play goes straight to the count-in";

  const auto text = content_test::text("assets/data/" + song + "/dialogue.json");
  ASSERT_TRUE(text);
  const Dynamic lines = Json::parse(*text).get("dialogue");
  ASSERT_TRUE(lines.isArray());
  ASSERT_GE(lines.length(), 2);
  std::set<std::string> speakers;
  for (int i = 0; i < lines.length(); ++i) {
    SCOPED_TRACE(i);
    const Dynamic line = lines.at(i);
    ASSERT_TRUE(line.get("portrait").isString());
    const std::string portrait = line.get("portrait").asString();
    speakers.insert(portrait);
    const auto file = content_test::text("assets/images/dialogue/" + portrait + ".json");
    ASSERT_TRUE(file) << portrait << " has no portrait file";
    const Dynamic anims = Json::parse(*file).get("animations");
    std::set<std::string> expressions;
    for (int a = 0; a < anims.length(); ++a) expressions.insert(anims.at(a).get("anim").asString());
    EXPECT_TRUE(expressions.count(line.get("expression").asString())) << line.get("expression").asString();
    ASSERT_TRUE(line.get("text").isString());
    EXPECT_FALSE(line.get("text").asString().empty());
    EXPECT_TRUE(line.get("boxState").asString() == "normal" || line.get("boxState").asString() == "angry");
    ASSERT_TRUE(line.get("speed").isNumber());
    EXPECT_GT(line.get("speed").asNumber(), 0) << "each line is typed";
  }
  EXPECT_EQ(speakers, (std::set<std::string>{"bf", "dad"})) << "the player and the week's opponent talk";
}

}  // namespace
