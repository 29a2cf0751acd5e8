// The game's data files, written from the catalogue: one week file per
// catalogue week (weeks/<file>.json) and the week list that names them in
// order, the character and stage lists the chart editor offers, and the
// intro lines the title screen picks from ("first--second" per line), and
// the story week's opening dialogue with the song script that opens it.
//
// A week's song entry is [title, free-play character, [r, g, b]]: the game
// turns the title into the song's folder (lower case, blanks as dashes),
// which is the catalogue id, and shows the opponent's health icon in the
// free-play list, tinted with that opponent's health bar colour.

#include <array>
#include <cstdint>
#include <cstdio>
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

// The dialogue the story week opens with, spoken before the count-in of
// its first song (data/<song>/dialogue.json, portraits from
// images/dialogue/). Each line: speaker, expression, bubble, seconds per
// letter, text.
struct DialogueLine {
  std::string_view portrait, expression, boxState;
  double speed;
  std::string_view text;
};
constexpr std::string_view kDialogueSong = "first-light";
constexpr std::array<DialogueLine, 4> kDialogue{{
    {"dad", "talk", "normal", 0.05, "So you want to sing on my stage?"},
    {"bf", "talk", "normal", 0.04, "One song. Then we see."},
    {"dad", "angry", "angry", 0.06, "Then keep up with the beat, kid!"},
    {"bf", "happy", "normal", 0.04, "Lamps lit, feet ready!"},
}};

std::string dialogueFile() {
  std::string text = "{\n\t\"dialogue\": [\n";
  for (size_t i = 0; i < kDialogue.size(); ++i) {
    const DialogueLine& l = kDialogue[i];
    char speed[32];
    std::snprintf(speed, sizeof speed, "%g", l.speed);
    text += "\t\t{\n\t\t\t\"portrait\": " + quoted(l.portrait) + ",\n\t\t\t\"expression\": " + quoted(l.expression) +
            ",\n\t\t\t\"text\": " + quoted(l.text) + ",\n\t\t\t\"boxState\": " + quoted(l.boxState) +
            ",\n\t\t\t\"speed\": " + speed + "\n\t\t}" + (i + 1 < kDialogue.size() ? "," : "") + "\n";
  }
  return text + "\t]\n}\n";
}

// The song's script: in story mode the first count-in waits for the
// dialogue; once it has closed (or on a restart of the song) the count-in
// goes on.
constexpr std::string_view kDialogueScript =
    "-- The story week opens with a talk and then its cut-scene, before the\n"
    "-- first count-in. The talk's end asks for the count-in again, and the\n"
    "-- film's end (or its failure) once more.\n"
    "local opened = 0\n"
    "\n"
    "function onStartCountdown()\n"
    "\tif isStoryMode and not seenCutscene and opened < 2 then\n"
    "\t\topened = opened + 1\n"
    "\t\tif opened == 1 then\n"
    "\t\t\tstartDialogue('dialogue')\n"
    "\t\telse\n"
    "\t\t\tstartVideo('lamplight-intro')\n"
    "\t\tend\n"
    "\t\treturn Function_Stop\n"
    "\tend\n"
    "\treturn Function_Continue\n"
    "end\n";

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

  if (!findSong(kDialogueSong)) out.fail("the dialogue's song is missing from the catalogue");
  out.writeText("assets/data/" + std::string(kDialogueSong) + "/dialogue.json", dialogueFile());
  out.writeText("assets/data/" + std::string(kDialogueSong) + "/script.lua", std::string(kDialogueScript));

  return out.finish();
}
