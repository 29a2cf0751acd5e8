// The week editor's files: the open dialog and the chosen week file, read
// with a bound on its size and nesting and taken only when the game's own
// week reader takes it; the save dialog for the record, printed with one
// tab per level. Both views of the editor share these class-level
// operations; every outcome is said on the screen in front.

#include <string>

#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "source/core/ContentLoad.h"
#include "source/data/WeekData.h"
#include "source/editors/WeekEditorState.h"
#include "source/menus/FreeplayState.h"

namespace {

// Said on the screen in front (whichever view it is) and as a diagnostic line.
void say(const std::string& words) {
  BT_TRACE(words);
  WeekEditorState::fileStatus = words;
  ++WeekEditorState::fileStatusSerial;
}

}  // namespace

EditorFileDialog WeekEditorState::_file{say};

std::string WeekEditorState::weekNameOfFile(const std::string& fileName) {
  constexpr std::string_view kSuffix = ".json";
  if (fileName.size() > kSuffix.size() && fileName.compare(fileName.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
    return fileName.substr(0, fileName.size() - kSuffix.size());
  return fileName;
}

std::string WeekEditorState::proposedFileName(const std::string& weekName) {
  std::string plain;
  for (char c : weekName)
    if (c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) plain += c;
  plain = trimmed(plain);
  if (plain.empty() || plain == "." || plain == "..") plain = "week";
  return plain + ".json";
}

std::string WeekEditorState::keepListedSongs(Dynamic& week) {
  const Dynamic songs = week.isRecord() ? week.get("songs") : Dynamic();
  if (!songs.isArray() || static_cast<size_t>(songs.length()) <= FreeplayState::kMaxSongs) return std::string();
  const std::string all = std::to_string(songs.length());
  songs.arrayBox()->items.resize(FreeplayState::kMaxSongs);
  const std::string line = "; it lists " + all + " songs, of which the editor keeps the first " +
                           std::to_string(FreeplayState::kMaxSongs) + " (as many as free play shows)";
  BT_TRACE("WeekEditorState: the week" + line);
  return line;
}

Dynamic WeekEditorState::acceptWeekText(std::string_view text, const std::string& file, std::string& why) {
  Loaded<Dynamic> root = content::parseJson(text, file);
  if (!root) {
    why = root.failure().message;
    return Dynamic();
  }
  // The game's own reader decides which values a week file may hold: a file
  // it would pass over is no week the editor may take.
  Loaded<WeekDefinition> week = WeekData::parse(text, file);
  if (!week) {
    why = week.failure().message;
    return Dynamic();
  }
  if (!week->weekCharacters || !week->weekName) {
    why = file + ": it names no week characters or no week name";
    return Dynamic();
  }
  return *root;
}

bool WeekEditorState::loadWeek() {
  return _file.load("a week file", [](const Dynamic&, const std::string& name, std::string_view text) {
    std::string why;
    Dynamic week = acceptWeekText(text, name, why);
    if (!week.isRecord()) {
      say("Problem loading file: " + why);
      return;
    }
    const std::string cut = keepListedSongs(week);
    weekFileName = weekNameOfFile(name);
    loadedWeek = week;
    BT_TRACE("Successfully loaded file: " + weekFileName);
    say("Loaded " + name + cut);
  });
}

bool WeekEditorState::saveWeek(const Dynamic& week) {
  const std::string text = Json::stringify(week, "\t");
  if (text.empty()) return false;
  return _file.save(text, proposedFileName(weekFileName));
}

void WeekEditorState::dropDialog() { _file.close(); }
