// The week editor's files: the open dialog and the chosen week file, read
// with a bound on its size and nesting and taken only when the game's own
// week reader takes it; the save dialog for the record, printed with one
// tab per level. Both views of the editor share these class-level
// operations; every outcome is said on the screen in front.

#include <string>

#include "platform/FileReference.h"
#include "platform/IOErrorEvent.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "source/core/ContentLoad.h"
#include "source/data/WeekData.h"
#include "source/editors/WeekEditorState.h"
#include "source/menus/FreeplayState.h"

namespace {

const std::vector<platform::FileFilter>& jsonFilter() {
  static const std::vector<platform::FileFilter> filters{{"JSON", "json"}};
  return filters;
}

void say(const std::string& words) {
  WeekEditorState::fileStatus = words;
  ++WeekEditorState::fileStatusSerial;
}

bool dialogOpen() {
  if (!WeekEditorState::_file) return false;
  say("A file dialog is already open.");
  return true;
}

void detach() {
  Ref<platform::FileReference>& file = WeekEditorState::_file;
  if (!file) return;
  file->removeEventListener(platform::FileReference::SELECT, platform::Listener(&WeekEditorState::onLoadComplete));
  file->removeEventListener(platform::FileReference::CANCEL, platform::Listener(&WeekEditorState::onLoadCancel));
  file->removeEventListener(platform::IOErrorEvent::IO_ERROR, platform::Listener(&WeekEditorState::onLoadError));
  file->removeEventListener(platform::Event::COMPLETE, platform::Listener(&WeekEditorState::onSaveComplete));
  file->removeEventListener(platform::FileReference::CANCEL, platform::Listener(&WeekEditorState::onSaveCancel));
  file->removeEventListener(platform::IOErrorEvent::IO_ERROR, platform::Listener(&WeekEditorState::onSaveError));
  file = nullptr;
}

std::string reasonOf(platform::Event& event, const char* fallback) {
  auto* io = dynamic_cast<platform::IOErrorEvent*>(&event);
  return io && !io->text.empty() ? io->text : std::string(fallback);
}

}  // namespace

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
  if (dialogOpen()) return false;
  _file = make<platform::FileReference>();
  _file->addEventListener(platform::FileReference::SELECT, platform::Listener(&WeekEditorState::onLoadComplete));
  _file->addEventListener(platform::FileReference::CANCEL, platform::Listener(&WeekEditorState::onLoadCancel));
  _file->addEventListener(platform::IOErrorEvent::IO_ERROR, platform::Listener(&WeekEditorState::onLoadError));
  _file->browse(jsonFilter());
  say("Choose a week file to load...");
  return true;
}

void WeekEditorState::onLoadComplete(platform::Event&) {
  const std::string path = _file ? _file->path() : std::string();
  const std::string name = _file ? _file->name() : std::string();
  detach();
  loadedWeek = Dynamic();
  platform::ReadOptions options;
  options.maxSize = content::kMaxJsonBytes;
  platform::FileProblem problem;
  const std::optional<std::string> text =
      path.empty() ? std::nullopt : platform::FileSystem::readText(path, options, &problem);
  std::string why;
  Dynamic week;
  if (!text) why = path.empty() ? std::string("the dialog named no file") : problem.message();
  else week = acceptWeekText(*text, name, why);
  if (!week.isRecord()) {
    BT_TRACE("Problem loading file");
    say("Problem loading file: " + why);
    return;
  }
  const std::string cut = keepListedSongs(week);
  weekFileName = weekNameOfFile(name);
  loadedWeek = week;
  BT_TRACE("Successfully loaded file: " + weekFileName);
  say("Loaded " + name + cut);
}

void WeekEditorState::onLoadCancel(platform::Event&) {
  detach();
  BT_TRACE("Cancelled file loading.");
  say("Loading cancelled.");
}

void WeekEditorState::onLoadError(platform::Event& event) {
  const std::string reason = reasonOf(event, "the open dialog failed");
  detach();
  BT_TRACE("Problem loading file");
  say("Problem loading file: " + reason);
}

bool WeekEditorState::saveWeek(const Dynamic& week) {
  if (dialogOpen()) return false;
  const std::string text = Json::stringify(week, "\t");
  if (text.empty()) return false;
  const std::string proposed = proposedFileName(weekFileName);
  _file = make<platform::FileReference>();
  _file->addEventListener(platform::Event::COMPLETE, platform::Listener(&WeekEditorState::onSaveComplete));
  _file->addEventListener(platform::FileReference::CANCEL, platform::Listener(&WeekEditorState::onSaveCancel));
  _file->addEventListener(platform::IOErrorEvent::IO_ERROR, platform::Listener(&WeekEditorState::onSaveError));
  _file->save(text, proposed, jsonFilter());
  say("Choose where to save " + proposed + "...");
  return true;
}

void WeekEditorState::onSaveComplete(platform::Event&) {
  const std::string path = _file ? _file->path() : std::string();
  detach();
  say("Saved " + path);
}

void WeekEditorState::onSaveCancel(platform::Event&) {
  detach();
  say("Save cancelled.");
}

void WeekEditorState::onSaveError(platform::Event& event) {
  const std::string reason = reasonOf(event, "the save dialog failed");
  detach();
  // The record stays in memory and can be saved again.
  say("Could not save: " + reason);
}

void WeekEditorState::dropDialog() { detach(); }
