// The game's data files, written from the catalogue: one week file per
// catalogue week (weeks/<file>.json) and the week list that names them in
// order, the character and stage lists the chart editor offers, and the
// intro lines the title screen picks from ("first--second" per line).
//
// A week's song entry is [title, free-play character, [r, g, b]]: the game
// turns the title into the song's folder (lower case, blanks as dashes),
// which is the catalogue id, and shows the opponent's health icon in the
// free-play list, tinted with that opponent's health bar colour.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Json.h"
#include "tools/content/characters/Cast.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Content.h"
#include "tools/content/kit/Style.h"

namespace {

namespace cat = kit::catalogue;
namespace st = kit::style;

std::string quoted(std::string_view s) {
  std::string out;
  Json::quote(out, s);
  return out;
}

std::string rgbList(uint32_t rgb) {
  return "[" + std::to_string((rgb >> 16) & 0xFF) + ", " + std::to_string((rgb >> 8) & 0xFF) + ", " +
         std::to_string(rgb & 0xFF) + "]";
}

// The colour the free-play list takes behind a song of this opponent: the
// opponent's health bar colour, from the cast (an opponent missing from it
// is a failure).
uint32_t opponentColour(kit::Content& out, const std::vector<characters::Character>& cast, std::string_view id) {
  for (const auto& c : cast)
    if (c.id == id) return c.healthColour;
  out.fail("a song's opponent is missing from the cast: " + std::string(id));
  return st::kPlayerBlue;
}

const cat::Song* findSong(std::string_view id) {
  for (const auto& song : cat::kSongs)
    if (song.id == id) return &song;
  return nullptr;
}

std::string weekFile(kit::Content& out, const std::vector<characters::Character>& cast, const cat::Week& week,
                     std::string_view before) {
  std::string songs;
  uint32_t firstColour = st::kPlayerBlue;
  bool first = true;
  for (std::string_view id : week.songs) {
    if (id.empty()) break;
    const cat::Song* song = findSong(id);
    if (!song) {
      out.fail("week " + std::string(week.file) + " names a song missing from the catalogue: " + std::string(id));
      continue;
    }
    const uint32_t colour = opponentColour(out, cast, song->opponent);
    if (first) firstColour = colour;
    songs += std::string(first ? "" : ",\n") + "\t\t[" + quoted(song->title) + ", " + quoted(song->opponent) + ", " +
             rgbList(colour) + "]";
    first = false;
  }
  std::string characters;
  for (size_t i = 0; i < week.weekCharacters.size(); ++i)
    characters += (i ? ", " : "") + quoted(week.weekCharacters[i]);
  std::string text = "{\n";
  text += "\t\"songs\": [\n" + songs + "\n\t],\n";
  text += "\t\"weekCharacters\": [" + characters + "],\n";
  text += "\t\"weekBackground\": " + quoted(week.background) + ",\n";
  text += "\t\"weekBefore\": " + quoted(before) + ",\n";
  text += "\t\"storyName\": " + quoted(week.storyName) + ",\n";
  text += "\t\"weekName\": " + quoted(week.weekName) + ",\n";
  text += "\t\"freeplayColor\": " + rgbList(firstColour) + ",\n";
  text += "\t\"startUnlocked\": true,\n";
  text += "\t\"hiddenUntilUnlocked\": false,\n";
  text += std::string("\t\"hideStoryMode\": ") + (week.hideStoryMode ? "true" : "false") + ",\n";
  text += "\t\"hideFreeplay\": false,\n";
  text += "\t\"difficulties\": " + quoted(week.difficulties) + "\n";
  text += "}\n";
  return text;
}

// Our own pairs for the title screen's intro: the first half shows on one
// beat, the second two beats later.
constexpr std::array<std::string_view, 12> kIntroLines{
    "lamps lit--feet ready",      "brass and--tallow",          "one more song--one more try",
    "hold the note--hold it",     "left down up right--repeat", "keep the beat--keep the peace",
    "clouds above--arrows below", "static on the line--sing anyway", "tower climbing--tempo rising",
    "the stage is set--so are you", "no skips--no regrets",     "first light--last call",
};

}  // namespace

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_data", argc, argv);
  const std::vector<characters::Character> cast = characters::cast();

  std::string weekList;
  std::string_view before;
  for (const auto& week : cat::kWeeks) {
    out.writeText("assets/weeks/" + std::string(week.file) + ".json", weekFile(out, cast, week, before));
    weekList += std::string(week.file) + "\n";
    before = week.file;
  }
  out.writeText("assets/weeks/weekList.txt", weekList);

  std::string characters;
  for (const auto& character : cat::kCast) characters += std::string(character.id) + "\n";
  out.writeText("assets/data/characterList.txt", characters);

  std::string stages;
  for (const auto& stage : cat::kStages) stages += std::string(stage.id) + "\n";
  out.writeText("assets/data/stageList.txt", stages);

  std::string intro;
  for (std::string_view line : kIntroLines) intro += std::string(line) + "\n";
  out.writeText("assets/data/introText.txt", intro);

  return out.finish();
}
