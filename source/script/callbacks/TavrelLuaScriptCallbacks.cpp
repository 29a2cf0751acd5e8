// Script-level callbacks: managing scripts, steering the song as a whole,
// preloading, events, diagnostics, save data and text files. Every path a
// script names goes through `Paths`, whose look-ups confine it to assets/
// and mods/.

#include <algorithm>
#include <cctype>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/Sound.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ContentLoad.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/Song.h"
#include "source/play/LoadingState.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/CustomPauseMenu.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/CustomFadeTransition.h"
#include "source/screens/ScreenDirectory.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "source/script/callbacks/ScriptSong.h"

namespace {

// ---- managing scripts

// Whether `path` is a file a script can be read from: a folder, a pipe or a
// device of that name is not.
bool isScriptFile(const std::string& path) {
  const std::optional<std::string> disk = Paths::confine(path);
  return disk && platform::FileSystem::isFile(*disk);
}

// The file of a script named without ".lua": the mods folders first, then
// the assets; none when neither holds it (a name that may not become a path
// is refused by `Paths` with a diagnostic naming it).
std::optional<std::string> scriptPath(const std::string& name) {
  const std::string file = name + ".lua";
  std::string path = Paths::modFolders(file);
  if (isScriptFile(path)) return path;
  path = "assets/" + file;
  if (isScriptFile(path)) return path;
  return std::nullopt;
}

void addLuaScript(TavrelLua& host, std::string name, bool ignoreAlreadyRunning) {
  std::optional<std::string> path = scriptPath(name);
  if (!path) {
    host.luaTrace("Script doesn't exist!");
    return;
  }
  PlayState* song = songOf(host);
  if (!song) return;
  if (!ignoreAlreadyRunning) {
    for (const Ref<TavrelLua>& other : song->luaArray) {
      if (other && other->get_scriptName() == *path) {
        host.luaTrace("The script \"" + *path + "\" is already running!");
        return;
      }
    }
  }
  // Each copy is one more script of the song's budget, and a script stopped
  // earlier in the song, or that did not load, is not started again: the
  // budget refuses both (saying so once). Only a script that runs is kept.
  Ref<TavrelLua> added = TavrelLua::create(*path, host.owner());
  // The new script's onCreate may have ended the song screen.
  if (added && added->hasState() && songOf(host) == song) song->luaArray.push_back(added);
}

void removeLuaScript(TavrelLua& host, std::string name, bool ignoreAlreadyRunning) {
  std::optional<std::string> path = scriptPath(name);
  if (!path) {
    host.luaTrace("Script doesn't exist!");
    return;
  }
  // What the flag would mean here is open; with it set nothing is removed.
  if (ignoreAlreadyRunning) return;
  PlayState* song = songOf(host);
  if (!song) return;
  for (const Ref<TavrelLua>& other : song->luaArray) {
    if (other && other->get_scriptName() == *path) {
      song->removeLua(other.get());
      return;
    }
  }
}

void close(TavrelLua& host, bool printMessage) {
  if (!host.get_gonnaClose()) {
    if (printMessage) host.luaTrace("Stopping lua script: " + host.get_scriptName());
    if (PlayState* song = songOf(host)) song->closeLuas.push_back(Ref<TavrelLua>(&host));
  }
  host.set_gonnaClose(true);
}

// ---- the song as a whole

void startCountdown(TavrelLua& host, Dynamic) {
  if (PlayState* song = songOf(host)) song->startCountdown();
}

void endSong(TavrelLua& host) {
  if (PlayState* song = songOf(host)) {
    song->KillNotes();
    song->endSong();
  }
}

void restartSong(TavrelLua& host, bool skipTransition) {
  if (PlayState* song = songOf(host)) song->persistentUpdate = false;
  CustomPauseMenu::restartSong(skipTransition);
}


// Leaves the song for the menu it was chosen from, with the menu music
// playing at once while the fade runs.
void exitSong(TavrelLua& host, bool skipTransition) {
  if (skipTransition) {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
  }
  PlayState::cancelMusicFadeTween();
  PlayState* song = songOf(host);
  CustomFadeTransition::nextCamera =
      FlxTransitionableState::skipNextTransIn || !song ? Ref<FlxCamera>() : song->camOther;
  ScreenDirectory::switchTo(PlayState::isStoryMode ? ScreenId::StoryMenu : ScreenId::Freeplay);
  if (Ref<platform::Sound> menu = Paths::music("ombrivo"); menu && FlxG::sound) FlxG::sound->playMusic(menu);
  PlayState::changedDifficulty = false;
  PlayState::chartingMode = false;
  if (song) song->transitioning = true;
}

void triggerEvent(TavrelLua& host, std::string name, Dynamic value1, Dynamic value2) {
  auto text = [](const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); };
  if (PlayState* song = songOf(host)) song->triggerEventNote(name, text(value1), text(value2));
}

void addCharacterToList(TavrelLua& host, std::string name, std::string kind) {
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char ch) { return std::tolower(ch); });
  const int32_t type = kind == "dad" ? 1 : (kind == "gf" || kind == "girlfriend") ? 2 : 0;
  if (PlayState* song = songOf(host)) song->addCharacterToList(name, type);
}

// The song screen looks the video up: one that is not there is said on its
// list and goes on with the song, as a missing dialogue does, instead of
// leaving it waiting. Without a song there is only the warning.
void startVideo(TavrelLua& host, std::string name) {
  if (PlayState* song = songOf(host)) {
    song->startVideo(name);
  } else if (!Paths::findVideo(name)) {
    host.luaTrace("Video file not found: " + name);
  }
}

void loadSong(TavrelLua& host, std::optional<std::string> name, int32_t difficulty) {
  PlayState* song = songOf(host);
  if (!name || name->empty()) name = PlayState::SONG ? PlayState::SONG->song.value_or("") : std::string();
  if (difficulty == -1) difficulty = PlayState::storyDifficulty;
  Loaded<ChartData> chart = Song::loadFromJson(Highscore::formatSong(*name, difficulty), *name);
  // A chart that does not load leaves the song playing as it is.
  if (!chart) throw Error(chart.failure().message);
  PlayState::SONG = *chart;
  PlayState::storyDifficulty = difficulty;
  if (song) song->persistentUpdate = false;
  MusicBeatState::switchState(LoadingState::getNextState(make<PlayState>()));
  if (FlxG::sound && FlxG::sound->music) {
    FlxG::sound->music->pause();
    FlxG::sound->music->set_volume(0);
  }
  if (song && song->vocals) {
    song->vocals->pause();
    song->vocals->set_volume(0);
  }
}

// Opens the dialogue file data/<song>/<name>.json (a mod's first); a
// missing file goes on with the song instead of leaving it waiting.
void startDialogue(TavrelLua& host, std::string name, std::optional<std::string> music) {
  PlayState* song = songOf(host);
  if (!song) return;
  const std::string folder = Paths::formatToSongPath(PlayState::SONG ? PlayState::SONG->song.value_or("") : "");
  const std::string file = "data/" + folder + "/" + name + ".json";
  std::string path = Paths::modFolders(file);
  const bool fromMods = Paths::existsOnDisk(path);
  if (!fromMods) path = Paths::getPath(file, "TEXT");
  host.luaTrace("Trying to load dialogue: " + path);
  if (!Paths::existsOnDisk(path)) {
    host.luaTrace("Dialogue file not found");
    song->startAndEnd();
    return;
  }
  Dynamic dialogue;
  if (!fromMods) {
    dialogue = DialogueBoxMorva::parseDialogue(path);
  } else if (std::optional<std::string> text = Paths::readDiskText(path)) {
    Loaded<Dynamic> read = content::parseJson(*text, path);
    if (read) dialogue = *read;
    else BT_TRACE(read.failure().message);
  }
  // The screen goes on with the song itself when the record has no lines; a
  // file that is no record at all goes on here, so the song never waits.
  if (dialogue.isRecord()) {
    song->startDialogue(dialogue, music.value_or(""));
    host.luaTrace("Successfully loaded dialogue");
  } else {
    host.luaTrace("Your dialogue file is badly formatted!");
    song->startAndEnd();
  }
}

void changePresence(TavrelLua& /*host*/, std::string details, std::optional<std::string> state,
                    std::optional<std::string> smallImageKey, Dynamic hasStartTimestamp, Dynamic endTimestamp) {
  DiscordClient::changePresence(details, state, smallImageKey, hasStartTimestamp.truthy(),
                                endTimestamp.isNumber() ? std::optional<double>(endTimestamp.asNumber()) : std::nullopt);
}

// ---- save data
//
// Script slots live apart from the game's own: in the folder "scripts"
// below the game's save folder, in a folder of the script's naming there
// ("dorereviredaved" unless it names one; an empty name is the scripts
// folder itself). A slot name and a folder name are each one path element
// (no separator, no "." or "..", no ":" or control character, at most
// kMaxSaveNameBytes bytes), so a script slot can never be one of the game's
// slots ("tavrel", "controls_v2", the engine's own) nor reach a file of
// another program. A slot that cannot be bound is not kept, and the script
// is told: initSaveData and flushSaveData answer whether they succeeded.

constexpr size_t kMaxSaveNameBytes = 64;
constexpr const char* kScriptSavesFolder = "scripts";
// A song's scripts keep at most this many slots open, and the scripts'
// folder holds at most this many files and folders for a slot with no file
// yet: a script that binds a new name on every call cannot fill the disk.
constexpr size_t kMaxSongSaveSlots = 16;
constexpr size_t kMaxScriptSaveEntries = 256;

// The files and folders in the scripts' folder and its folders, counted up
// to the limit.
size_t scriptSaveEntries(const std::string& root) {
  size_t count = 0;
  for (const std::string& entry : platform::FileSystem::readDirectory(root)) {
    if (++count >= kMaxScriptSaveEntries) break;
    const std::string path = root + "/" + entry;
    if (platform::FileSystem::isDirectory(path)) count += platform::FileSystem::readDirectory(path).size();
    if (count >= kMaxScriptSaveEntries) break;
  }
  return count;
}

// Why a slot or folder name from a script is refused; empty when it is
// taken.
std::string saveNameProblem(const std::string& text, bool emptyAllowed) {
  if (text.empty()) return emptyAllowed ? std::string() : "it is empty";
  if (text.size() > kMaxSaveNameBytes) return "it is longer than " + std::to_string(kMaxSaveNameBytes) + " bytes";
  if (text == "." || text == "..") return "it names a folder above or in place";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '/' || ch == '\\') return "it holds a folder separator";
    if (ch == ':' || c < 0x20 || c == 0x7f) return "it holds a character a file name may not have";
  }
  return std::string();
}

FlxSave* saveSlot(TavrelLua& host, const std::string& name) {
  if (PlayState* song = songOf(host)) {
    auto it = song->modchartSaves.find(name);
    if (it != song->modchartSaves.end() && it->second) return it->second.get();
  }
  host.luaTrace("Save file not initialized: " + name);
  return nullptr;
}

bool initSaveData(TavrelLua& host, std::string name, std::string folder) {
  PlayState* song = songOf(host);
  if (!song) return false;
  if (song->modchartSaves.count(name)) {
    host.luaTrace("Save file already initialized: " + name);
    return true;
  }
  std::string problem = saveNameProblem(name, false);
  if (problem.empty()) {
    problem = saveNameProblem(folder, true);
    if (!problem.empty()) problem = "its folder \"" + folder + "\" is refused: " + problem;
  } else {
    problem = "the name is refused: " + problem;
  }
  if (!problem.empty()) {
    host.luaTrace("Save file not initialized: " + name + " (" + problem + ")");
    return false;
  }
  const std::string root = FlxSharedObject::getDefaultLocalPath() + "/" + kScriptSavesFolder;
  const std::string path = folder.empty() ? root : root + "/" + folder;
  if (song->modchartSaves.size() >= kMaxSongSaveSlots) {
    host.luaTrace("Save file not initialized: " + name + " (a song's scripts keep at most " +
                  std::to_string(kMaxSongSaveSlots) + " save files open)");
    return false;
  }
  // The scripts' folder on disk: the folder a slot of that local path lies in.
  const std::string slotFile = FlxSharedObject::getPath(root, name);
  const std::string rootOnDisk = slotFile.substr(0, std::min(slotFile.size(), slotFile.rfind('/')));
  if (!FlxSharedObject::exists(path, name) && scriptSaveEntries(rootOnDisk) >= kMaxScriptSaveEntries) {
    host.luaTrace("Save file not initialized: " + name + " (the scripts' save folder holds " +
                  std::to_string(kMaxScriptSaveEntries) + " files and folders already)");
    return false;
  }
  auto save = make<FlxSave>();
  if (!save->bind(name, path)) {
    host.luaTrace("Save file not initialized: " + name + " (it could not be opened)");
    return false;
  }
  if (!save->get_bindWarning().empty()) host.luaTrace("Save file " + name + " opens empty: " + save->get_bindWarning());
  song->modchartSaves[name] = save;
  return true;
}

bool flushSaveData(TavrelLua& host, std::string name) {
  FlxSave* save = saveSlot(host, name);
  if (!save) return false;
  if (save->flush()) return true;
  host.luaTrace("Save file not written: " + name + " (" + save->status.message + ")");
  return false;
}

Dynamic getDataFromSave(TavrelLua& host, std::string name, std::string field) {
  FlxSave* save = saveSlot(host, name);
  return save ? Reflect::field(save->data, field) : Dynamic();
}

void setDataFromSave(TavrelLua& host, std::string name, std::string field, Dynamic value) {
  if (FlxSave* save = saveSlot(host, name)) Reflect::setField(save->data, field, value);
}

// ---- preloading, text files and diagnostics

void precacheImage(TavrelLua& /*host*/, std::string key) { Paths::returnGraphic(key); }
void precacheSound(TavrelLua& /*host*/, std::string key) { CoolUtil::precacheSound(key); }
void precacheMusic(TavrelLua& /*host*/, std::string key) { CoolUtil::precacheMusic(key); }

bool clearUnusedMemory(TavrelLua& /*host*/) {
  Paths::clearUnusedMemory();
  return true;
}

std::optional<std::string> getTextFromFile(TavrelLua& /*host*/, std::string path, bool ignoreModFolders) {
  return Paths::getTextFromFile(path, ignoreModFolders);
}

void debugPrint(TavrelLua& host, Dynamic a, Dynamic b, Dynamic c, Dynamic d, Dynamic e) {
  std::string line;
  for (const Dynamic* v : {&a, &b, &c, &d, &e})
    if (!v->isNull()) line += v->toString();
  host.luaTrace(line, true);
}

}  // namespace

void registerScriptCallbacks(TavrelLuaCallbacks& cb) {
  cb.add("addLuaScript", &addLuaScript, defaults(false));
  cb.add("removeLuaScript", &removeLuaScript, defaults(false));
  cb.add("loadSong", &loadSong, defaults(-1));
  cb.add("clearUnusedMemory", &clearUnusedMemory);
  cb.add("addCharacterToList", &addCharacterToList);
  cb.add("precacheImage", &precacheImage);
  cb.add("precacheSound", &precacheSound);
  cb.add("precacheMusic", &precacheMusic);
  cb.add("triggerEvent", &triggerEvent);
  cb.add("startCountdown", &startCountdown);
  cb.add("endSong", &endSong);
  cb.add("restartSong", &restartSong, defaults(false));
  cb.add("exitSong", &exitSong, defaults(false));
  cb.add("startDialogue", &startDialogue);
  cb.add("startVideo", &startVideo);
  cb.add("debugPrint", &debugPrint);
  cb.add("close", &close, defaults(false));
  cb.add("changePresence", &changePresence);
  cb.add("initSaveData", &initSaveData, defaults(std::string("dorereviredaved")));
  cb.add("flushSaveData", &flushSaveData);
  cb.add("getDataFromSave", &getDataFromSave);
  cb.add("setDataFromSave", &setDataFromSave);
  cb.add("getTextFromFile", &getTextFromFile, defaults(false));
}
