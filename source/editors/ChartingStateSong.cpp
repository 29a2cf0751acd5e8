// The song tab's actions and the editor's files: the chart and events files
// it saves through the desktop's save dialog, the chart it reloads, the
// autosave it restores and the events file it loads. A file that is missing
// or cannot be read leaves the open chart as it is and says why on screen;
// every ending of a save is said on screen too. Names typed into the song
// tab (song, note and splash textures) reach a path only through the
// song-path form and the content confinement.

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/FlxG.h"
#include "platform/Sound.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Convert.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "source/core/Conductor.h"
#include "source/core/ContentLoad.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/WeekData.h"
#include "source/editors/ChartingState.h"
#include "source/play/PlayState.h"
#include "source/screens/Prompt.h"

namespace {

// The song-path form of a typed name, or none (with a diagnostic) when the
// content confinement refuses the folder it names.
std::optional<std::string> confinedSongName(std::string_view typed) {
  const std::string name = Paths::formatToSongPath(typed);
  if (name.empty() || name == "." || name == ".." || !Paths::confine("assets/songs/" + name)) {
    BT_TRACE("ChartingState: the song name \"" + std::string(typed) + "\" names no song folder; nothing loaded");
    return std::nullopt;
  }
  return name;
}

// A list index from a drop-down item's id; none when the id is no index of
// a list of `size` entries.
std::optional<size_t> listIndex(const std::string& id, size_t size) {
  const int32_t index = parseInt(id).value_or(0);
  if (index < 0 || static_cast<size_t>(index) >= size) return std::nullopt;
  return static_cast<size_t>(index);
}

}  // namespace

void ChartingState::setNeedsVoices(bool value) { _song.needsVoices = value; }

void ChartingState::reloadAudio() {
  const std::string typed = UI_songTitle ? UI_songTitle->get_text() : _song.song.value_or("");
  std::optional<std::string> name = confinedSongName(typed);
  if (!name) return;
  currentSongName = *name;
  loadSong();
  loadAudioBuffer();
  updateWaveform();
}

void ChartingState::askThenRun(std::function<void()> action) {
  openSubState(make<Prompt>(std::string(kProgressWarning), 0, std::move(action), nullptr, ignoreWarnings));
}

void ChartingState::reloadJson() {
  askThenRun([this] { loadJson(_song.song.value_or("")); });
}

void ChartingState::loadJson(const std::string& song) {
  std::optional<std::string> name = confinedSongName(song);
  if (!name) return;
  const int32_t difficulty = PlayState::storyDifficulty;
  std::string file = *name;
  if (difficulty >= 0 && static_cast<size_t>(difficulty) < CoolUtil::difficulties.size()) {
    const std::string d = CoolUtil::difficulties[static_cast<size_t>(difficulty)];
    if (d != "Normal") file += "-" + Paths::formatToSongPath(d);
  }
  Loaded<ChartData> loaded = Song::loadFromJson(file, *name);
  if (!loaded) {
    setFileStatus("Could not reload the chart: " + loaded.failure().message);
    return;
  }
  PlayState::SONG = std::move(*loaded);
  MusicBeatState::resetState();
}

void ChartingState::loadAutosave() {
  // The autosave's own file; an autosave an older version kept in the
  // game's save is read when there is none.
  std::optional<std::string> text;
  const std::string path = autosavePath();
  if (!path.empty() && platform::FileSystem::entryKind(path) != platform::EntryKind::None) {
    platform::ReadOptions options;
    options.maxSize = content::kMaxJsonBytes;
    platform::FileProblem problem;
    text = platform::FileSystem::readText(path, options, &problem);
    if (!text) {
      setFileStatus("The autosave cannot be read: " + problem.message());
      return;
    }
  } else if (const Dynamic stored = FlxG::save ? FlxG::save->data.get("autosave") : Dynamic(); stored.isString()) {
    text = stored.asString();
  }
  if (!text) {
    setFileStatus("There is no autosave to load.");
    return;
  }
  Loaded<ChartData> chart = Song::parseJSONshit(*text, "autosave");
  if (!chart) {
    setFileStatus("The autosave cannot be read: " + chart.failure().message);
    return;
  }
  auto restore = [chart = std::move(*chart)]() mutable {
    PlayState::SONG = std::move(chart);
    MusicBeatState::resetState();
  };
  if (hasUnsavedEdits()) askThenRun(std::move(restore));
  else restore();
}

void ChartingState::loadEvents() {
  const std::string name = Paths::formatToSongPath(_song.song.value_or(""));
  const std::string path = "data/" + name + "/events.json";
  if (!platform::FileSystem::exists(Paths::modFolders(path)) && !Paths::fileExists(path, "TEXT")) return;
  Loaded<ChartData> events = Song::loadFromJson("events", name);
  if (!events) {
    setFileStatus("The events file cannot be read: " + events.failure().message);
    return;
  }
  clearEvents();
  _song.events = events->events ? *events->events : std::vector<ChartEvent>();
  changeSection(curSection);
}

void ChartingState::clearNotes() {
  askThenRun([this] { clearSong(); });
}

void ChartingState::chooseCharacter(int32_t slot, const std::string& id) {
  std::optional<size_t> index = listIndex(id, characterNames.size());
  if (!index) {
    BT_TRACE("ChartingState: no character at list entry " + id + "; the chart keeps its character");
    return;
  }
  const std::string& name = characterNames[*index];
  if (slot == 0) _song.player1 = name;
  else if (slot == 1) _song.gfVersion = name;
  else _song.player2 = name;
  updateHeads();
}

void ChartingState::chooseStage(const std::string& id) {
  std::optional<size_t> index = listIndex(id, stageNames.size());
  if (!index) {
    BT_TRACE("ChartingState: no stage at list entry " + id + "; the chart keeps its stage");
    return;
  }
  _song.stage = stageNames[*index];
}

bool ChartingState::textureNameAllowed(const std::string& name) {
  // An empty name is the default texture.
  return name.empty() || Paths::confine("assets/images/" + name + ".png").has_value();
}

void ChartingState::changeNotes() {
  const std::string typed = noteSkinInputText ? noteSkinInputText->get_text() : std::string();
  if (!textureNameAllowed(typed)) {
    setFileStatus("\"" + typed + "\" names no texture the game may read; the notes keep theirs.");
    return;
  }
  _song.arrowSkin = typed;
  updateGrid();
}

void ChartingState::setSplashSkin(const std::string& typed) {
  if (!textureNameAllowed(typed)) {
    setFileStatus("\"" + typed + "\" names no texture the game may read; the splashes keep theirs.");
    return;
  }
  _song.splashSkin = typed;
}

void ChartingState::setSongBpm(double value) {
  if (!std::isfinite(value) || value < Song::kMinBpm || value > Song::kMaxBpm) {
    BT_TRACE("ChartingState: the song tempo " + floatToText(value) + " is outside the chart's range; it stays");
    return;
  }
  tempBpm = value;
  _song.bpm = value;
  Conductor::mapBPMChanges(value, _song.sectionTempos());
  Conductor::changeBPM(value);
}

// ---- audio

namespace {

// `Paths::currentModDirectory` is `folder` for as long as this lives.
class ModFolderFor {
 public:
  explicit ModFolderFor(const std::string& folder) : kept_(Paths::currentModDirectory) {
    Paths::currentModDirectory = folder;
  }
  ~ModFolderFor() { Paths::currentModDirectory = kept_; }
  ModFolderFor(const ModFolderFor&) = delete;
  ModFolderFor& operator=(const ModFolderFor&) = delete;

 private:
  std::string kept_;
};

}  // namespace

Ref<platform::Sound> ChartingState::songTrack(Track track) const {
  const std::string song = Paths::formatToSongPath(currentSongName);
  if (song.empty()) return nullptr;
  auto load = [&] { return track == Track::Inst ? Paths::inst(song) : Paths::voices(song); };
  // A chart kept from a mod's song while the editor menu chose no mod
  // folder (or another one) came from a folder the look-up does not see:
  // its tracks are looked up in the mod folder that holds its chart.
  const std::string charts = "data/" + song;
  const bool seen = (!Paths::currentModDirectory.empty() &&
                     Paths::existsOnDisk("mods/" + Paths::currentModDirectory + "/" + charts)) ||
                    Paths::existsOnDisk(Paths::mods(charts)) || Paths::existsOnDisk("assets/" + charts);
  const std::optional<std::string> home = seen ? std::nullopt : WeekData::modFolderHolding(charts);
  if (!home) return load();
  const ModFolderFor inHome(*home);
  return load();
}

void ChartingState::loadSong() {
  if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
  if (vocals) {
    vocals->stop();
    if (FlxG::sound) FlxG::sound->list->remove(vocals.get());
  }
  vocals = make<FlxSound>();
  if (Ref<platform::Sound> voices = songTrack(Track::Voices)) {
    vocals->loadEmbedded(FlxSoundAsset(voices));
    if (FlxG::sound) FlxG::sound->list->add(vocals);
  }
  generateSong();
  if (FlxG::sound && FlxG::sound->music) {
    FlxG::sound->music->pause();
    Conductor::songPosition = sectionStartTime();
    FlxG::sound->music->set_time(Conductor::songPosition);
  }
}

void ChartingState::generateSong() {
  if (!FlxG::sound) return;
  Ref<platform::Sound> inst = songTrack(Track::Inst);
  if (!inst) {
    // Nothing plays in the song's place: the music playing before (the
    // menu's) would otherwise stay and pass for the song, its length shown
    // as the song's.
    if (FlxG::sound->music) FlxG::sound->music->stop();
    FlxG::sound->music = make<FlxSound>();
    FlxG::sound->music->persist = true;
    setFileStatus("No instrumental for \"" + currentSongName + "\" was found (songs/" + currentSongName +
                  "/Inst.ogg, in the chosen mod folder, mods/, the mod folder holding its chart or the game's own "
                  "songs): nothing plays.");
    return;
  }
  FlxG::sound->playMusic(FlxSoundAsset(inst), 0.6);
  FlxSound* music = FlxG::sound->music.get();
  if (!music) return;
  if (instVolume) music->set_volume(instVolume->get_value());
  if (check_mute_inst && check_mute_inst->get_checked()) music->set_volume(0);
  Weak<ChartingState> self(this);
  music->onComplete = [self] {
    if (ChartingState* editor = self.get()) editor->onSongEnd();
  };
}

// ---- files

namespace {

// `file` as a file's text: tab-indented, or compact when the indented text
// would pass the bound the game reads a chart within; empty when even the
// compact text passes it.
std::string fileTextWithinBound(const Dynamic& file) {
  std::string text = Json::stringify(file, "\t");
  if (text.size() <= content::kMaxJsonBytes) return text;
  text = Json::stringify(file);
  return text.size() <= content::kMaxJsonBytes ? text : std::string();
}

std::string pastTheBound(const std::string& what) {
  return what + " is larger than the " + std::to_string(content::kMaxJsonBytes) +
         " bytes the game reads a chart within, even without indentation";
}

}  // namespace

std::string ChartingState::chartFileText() const {
  Dynamic file = Dynamic::record();
  file.set("song", Song::toValue(_song));
  return fileTextWithinBound(file);
}

std::string ChartingState::eventsFileText() const {
  Dynamic inner = Dynamic::record();
  const Dynamic chart = Song::toValue(_song);
  inner.set("speed", chart.get("speed"));
  inner.set("stage", chart.get("stage"));
  inner.set("player1", chart.get("player1"));
  inner.set("player2", chart.get("player2"));
  inner.set("player3", Dynamic());
  inner.set("events", chart.get("events"));
  inner.set("notes", Dynamic::array());
  inner.set("splashSkin", chart.get("splashSkin"));
  inner.set("validScore", Dynamic(false));
  inner.set("gfVersion", chart.get("gfVersion"));
  inner.set("bpm", chart.get("bpm"));
  inner.set("arrowSkin", chart.get("arrowSkin"));
  inner.set("needsVoices", chart.get("needsVoices"));
  inner.set("song", chart.get("song"));
  Dynamic file = Dynamic::record();
  file.set("song", inner);
  return fileTextWithinBound(file);
}

int32_t ChartingState::sortByTime(const ChartEvent& a, const ChartEvent& b) {
  if (a.time < b.time) return -1;
  if (a.time > b.time) return 1;
  return 0;
}

std::string ChartingState::saveFolder() {
  const std::string root = FlxSharedObject::applicationStorageDirectory();
  return root.empty() ? std::string() : platform::FileSystem::join(root, "charts");
}

std::string ChartingState::autosavePath() {
  const std::string root = FlxSharedObject::applicationStorageDirectory();
  return root.empty() ? std::string() : platform::FileSystem::join(root, "chart-autosave.json");
}

std::string ChartingState::chartFileName() const {
  std::string name = Paths::formatToSongPath(_song.song.value_or(""));
  if (name.empty() || name == "." || name == "..") name = "chart";
  const int32_t difficulty = PlayState::storyDifficulty;
  if (difficulty >= 0 && static_cast<size_t>(difficulty) < CoolUtil::difficulties.size())
    name += Paths::formatToSongPath(CoolUtil::getDifficultyFilePath(difficulty));
  return name + ".json";
}

namespace {

// The files of the editor's folder this run wrote: a later save of the
// same file replaces them; any other file there is never replaced.
std::set<std::string>& writtenThisRun() {
  static std::set<std::string> paths;
  return paths;
}

// The name of the n-th copy of `name` ("a.json" -> "a (2).json").
std::string numberedName(const std::string& name, int n) {
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  return stem + " (" + std::to_string(n) + ")" + ext;
}
constexpr int kMaxNumberedCopies = 1000;

// Writes `text` as `name` in the editor's folder, or, when a file this run
// did not write is there, as the first free numbered copy of it; the path
// written, or the problem in words. A link at the name chosen is never
// written through, even one put there between the choice and the write.
std::variant<std::string, std::string> writeEditorFile(const std::string& name, const std::string& text) {
  using Result = std::variant<std::string, std::string>;
  const std::string folder = ChartingState::saveFolder();
  if (folder.empty()) return Result(std::in_place_index<1>, "there is no user data folder");
  platform::FileProblem problem;
  if (!platform::FileSystem::createDirectory(folder, &problem)) return Result(std::in_place_index<1>, problem.message());
  std::string path;
  for (int n = 1; n <= kMaxNumberedCopies && path.empty(); ++n) {
    const std::string at = platform::FileSystem::join(folder, n == 1 ? name : numberedName(name, n));
    if (platform::FileSystem::entryKind(at) == platform::EntryKind::None || writtenThisRun().count(at)) path = at;
  }
  if (path.empty())
    return Result(std::in_place_index<1>, std::to_string(kMaxNumberedCopies) + " copies of " + name + " are in " + folder);
  if (!platform::FileSystem::writeText(path, text, platform::WriteOptions{.followLinks = false}, &problem))
    return Result(std::in_place_index<1>, problem.message());
  writtenThisRun().insert(path);
  return Result(std::in_place_index<0>, path);
}

}  // namespace

void ChartingState::saveLevel() {
  if (_song.events)
    std::stable_sort(_song.events->begin(), _song.events->end(),
                     [](const ChartEvent& a, const ChartEvent& b) { return sortByTime(a, b) < 0; });
  std::string text = chartFileText();
  if (text.empty()) {
    setFileStatus("Could not save: " + pastTheBound("the chart"));
    return;
  }
  openSaveDialog(chartFileName(), std::move(text), true);
}

void ChartingState::saveEvents() {
  if (_song.events)
    std::stable_sort(_song.events->begin(), _song.events->end(),
                     [](const ChartEvent& a, const ChartEvent& b) { return sortByTime(a, b) < 0; });
  std::string text = eventsFileText();
  if (text.empty()) {
    setFileStatus("Could not save: " + pastTheBound("the events file"));
    return;
  }
  openSaveDialog("events.json", std::move(text), false);
}

void ChartingState::openSaveDialog(std::string name, std::string text, bool chart) {
  EditorFileDialog::SaveHooks hooks;
  if (chart) hooks.saved = [this](const std::string& written) { savedText_ = written; };
  hooks.withoutChooser = writeEditorFile;
  _file.save(std::move(text), name, std::move(hooks));
}

void ChartingState::destroy() {
  _file.close();
  MusicBeatState::destroy();
}

// A chart no file can hold (its text is empty) was never saved as it is.
bool ChartingState::hasUnsavedEdits() const {
  const std::string text = chartFileText();
  return text.empty() || text != savedText_;
}

bool ChartingState::autosaveSong() {
  Dynamic file = Dynamic::record();
  file.set("song", Song::toValue(_song));
  const std::string text = Json::stringify(file);
  auto refused = [this](const std::string& why) {
    setFileStatus("The autosave is not stored: " + why);
    return false;
  };
  if (text.size() > content::kMaxJsonBytes) return refused(pastTheBound("the chart"));
  const std::string path = autosavePath();
  if (path.empty()) return refused("there is no user data folder");
  platform::FileProblem problem;
  if (!platform::FileSystem::createDirectory(platform::FileSystem::directoryOf(path), &problem) ||
      !platform::FileSystem::writeText(path, text, &problem))
    return refused(problem.message());
  // An autosave an older version kept in the game's save is replaced by
  // this one and leaves the game's save.
  if (FlxG::save && FlxG::save->data.isRecord() && !FlxG::save->data.get("autosave").isNull()) {
    FlxG::save->data.remove("autosave");
    FlxG::save->flush();
  }
  return true;
}

bool ChartingState::autosaveBeforeLeaving() {
  if (autosaveSong() || leaveWithoutAutosave_) return true;
  leaveWithoutAutosave_ = true;
  setFileStatus(fileStatus + "\nPress again to leave without an autosave.");
  return false;
}
