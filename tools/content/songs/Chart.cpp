#include "tools/content/songs/Chart.h"

#include <cmath>
#include <string_view>

#include "runtime/Json.h"

namespace songs {

namespace {

using kit::score::Singer;

std::string quoted(std::string_view s) {
  std::string out;
  Json::quote(out, s);
  return out;
}

// Times to the microsecond: whole milliseconds where the tempo gives them,
// without a binary fraction's tail.
std::string number(double v) {
  std::string out;
  Json::writeNumber(out, std::round(v * 1000.0) / 1000.0);
  return out;
}

}  // namespace

std::string chartJson(const kit::catalogue::Song& song, const kit::compose::SongScore& composed, Difficulty difficulty) {
  const kit::score::Score& score = composed.score;
  const size_t sections = composed.sections.size();
  std::vector<std::string> rows(sections);
  for (const kit::score::Note& note : score.notes) {
    if (note.singer == Singer::None || note.direction < 0 || note.tier > int(difficulty)) continue;
    const size_t section = size_t(note.beat / kit::compose::kBeatsPerBar);
    if (section >= sections) continue;
    // Rows 0-3 belong to the side the section follows, 4-7 to the other.
    const bool playerSection = composed.sections[section] == Singer::Player;
    const bool player = note.singer == Singer::Player;
    const int side = player == playerSection ? 0 : 4;
    const double ms = score.tempo.ms(note.beat);
    const double sustain = note.length >= kSustainBeats ? score.tempo.ms(note.beat + note.length) - ms : 0.0;
    std::string& r = rows[section];
    auto row = [&](int direction) {
      r += std::string(r.empty() ? "" : ",\n") + "\t\t\t\t[" + number(ms) + ", " + std::to_string(direction + side) +
           ", " + number(sustain) + ", \"\"]";
    };
    row(note.direction);
    // An accent the chart doubles: the same note on a second lane.
    if (note.chord >= 0 && note.chord != note.direction && note.chordTier <= int(difficulty)) row(note.chord);
  }
  std::string notes;
  double bpm = song.bpm;
  for (size_t i = 0; i < sections; ++i) {
    const double beat = double(i) * kit::compose::kBeatsPerBar;
    const bool change = score.tempo.bpmAt(beat) != bpm;
    bpm = score.tempo.bpmAt(beat);
    notes += std::string(i ? ",\n" : "") + "\t\t\t{\n";
    notes += "\t\t\t\t\"sectionNotes\": [" + (rows[i].empty() ? "" : "\n" + rows[i] + "\n\t\t\t") + "],\n";
    notes += "\t\t\t\t\"lengthInSteps\": 16,\n";
    notes += "\t\t\t\t\"typeOfSection\": 0,\n";
    notes += std::string("\t\t\t\t\"mustHitSection\": ") +
             (composed.sections[i] == Singer::Player ? "true" : "false") + ",\n";
    notes += "\t\t\t\t\"gfSection\": false,\n";
    notes += "\t\t\t\t\"bpm\": " + number(bpm) + ",\n";
    notes += std::string("\t\t\t\t\"changeBPM\": ") + (change ? "true" : "false") + ",\n";
    notes += "\t\t\t\t\"altAnim\": false\n\t\t\t}";
  }
  std::string text = "{\n\t\"song\": {\n";
  // The song's id, not its title: the game looks up the song's icon by this
  // name in lower case with its blanks kept. The title reaches the screen
  // through songcredits.json.
  text += "\t\t\"song\": " + quoted(song.id) + ",\n";
  text += "\t\t\"notes\": [\n" + notes + "\n\t\t],\n";
  text += "\t\t\"events\": [],\n";
  text += "\t\t\"bpm\": " + number(song.bpm) + ",\n";
  text += "\t\t\"needsVoices\": true,\n";
  text += "\t\t\"speed\": " + number(song.speed) + ",\n";
  text += "\t\t\"arrowSkin\": \"\",\n";
  text += "\t\t\"splashSkin\": \"\",\n";
  text += "\t\t\"stage\": " + quoted(song.stage) + ",\n";
  text += "\t\t\"player1\": \"bf\",\n";
  text += "\t\t\"player2\": " + quoted(song.opponent) + ",\n";
  text += "\t\t\"gfVersion\": " + quoted(kit::catalogue::kSpectator) + ",\n";
  text += "\t\t\"validScore\": true\n";
  text += "\t}\n}\n";
  return text;
}

}  // namespace songs
