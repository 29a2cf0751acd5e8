// Script-level callbacks: managing scripts, steering the song as a whole,
// preloading, events, diagnostics, save data and text files. Every path a
// script names goes through `Paths`, whose look-ups confine it to assets/
// and mods/.

#include <algorithm>
#include <cctype>

#include "engine/util/FlxSave.h"
#include "source/CoolUtil.h"
#include "source/Paths.h"
#include "source/PlayState.h"
#include "source/TavrelLuaCallbacks.h"

namespace {

// ---- managing scripts

// The file of a script named without ".lua": the mods folders first, then
// the assets; none when neither holds it (a name that may not become a path
// is refused by `Paths` with a diagnostic naming it).
std::optional<std::string> scriptPath(const std::string& name) {
  // The ending is added without a check, so "scripts/rain" looks for "scripts/rain.lua" while
  // "scripts/rain.lua" would look for "scripts/rain.lua.lua".
  const std::string file = name + ".lua";
  std::string path = Paths::modFolders(file);
  if (Paths::existsOnDisk(path)) return path;
  path = "assets/" + file;
  if (Paths::existsOnDisk(path)) return path;
  return std::nullopt;
}

// Scripts are told apart by the path they were found at, the same string that is handed to
// `create` below, so two spellings that lead to different path strings count as different scripts.
// With the flag set, the check is skipped and a second copy may run beside the first.
void addLuaScript(TavrelLua& host, std::string name, bool ignoreAlreadyRunning) {
  std::optional<std::string> path = scriptPath(name);
  if (!path) {
    host.luaTrace("Script doesn't exist!");
    return;
  }
  PlayState* song = PlayState::instance;
  if (!song) return;
  if (!ignoreAlreadyRunning) {
    for (const Ref<TavrelLua>& other : song->luaArray) {
      if (other && other->get_scriptName() == *path) {
        host.luaTrace("The script \"" + *path + "\" is already running!");
        return;
      }
    }
  }
  Ref<TavrelLua> added = TavrelLua::create(*path);
  // The new script's onCreate may have ended the song screen.
  if (PlayState::instance == song) song->luaArray.push_back(added);
}

void removeLuaScript(TavrelLua& host, std::string name, bool ignoreAlreadyRunning) {
  std::optional<std::string> path = scriptPath(name);
  if (!path) {
    host.luaTrace("Script doesn't exist!");
    return;
  }
  // What the flag would mean here is open; with it set nothing is removed.
  if (ignoreAlreadyRunning) return;
  PlayState* song = PlayState::instance;
  if (!song) return;
  for (const Ref<TavrelLua>& other : song->luaArray) {
    if (other && other->get_scriptName() == *path) {
      // The loop must end here: removing a script may change the array it is walking. With several
      // copies running, one call therefore removes the first match.
      song->removeLua(other.get());
      return;
    }
  }
}

// Only queues the script in `closeLuas`, since it is still running this very call. The flag is set
// last and guards the queue, so a second call neither prints nor queues the script again.
void close(TavrelLua& host, bool printMessage) {
  if (!host.get_gonnaClose()) {
    if (printMessage) host.luaTrace("Stopping lua script: " + host.get_scriptName());
    if (PlayState* song = PlayState::instance) song->closeLuas.push_back(Ref<TavrelLua>(&host));
  }
  host.set_gonnaClose(true);
}

// ---- the song as a whole

void startCountdown(TavrelLua&, Dynamic) {
  if (PlayState* song = PlayState::instance) song->startCountdown();
}

void endSong(TavrelLua&) {
  if (PlayState* song = PlayState::instance) {
    // The notes go first, so that none is left in play when the song's end is handled.
    song->KillNotes();
    song->endSong();
  }
}

void triggerEvent(TavrelLua&, std::string name, Dynamic value1, Dynamic value2) {
  // A null value becomes an empty text here, so the event never receives the text form of null.
  auto text = [](const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); };
  if (PlayState* song = PlayState::instance) song->triggerEventNote(name, text(value1), text(value2));
}

// The kind is compared in lower case: "GF" and "Girlfriend" give 2, "Dad" gives 1, and whatever
// else, a misspelling included, gives 0. The lambda takes an unsigned char because `tolower` is
// undefined for negative values.
void addCharacterToList(TavrelLua&, std::string name, std::string kind) {
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char ch) { return std::tolower(ch); });
  const int32_t type = kind == "dad" ? 1 : (kind == "gf" || kind == "girlfriend") ? 2 : 0;
  if (PlayState* song = PlayState::instance) song->addCharacterToList(name, type);
}

void startVideo(TavrelLua& host, std::string name) {
  if (!Paths::existsOnDisk(Paths::video(name))) {
    host.luaTrace("Video file not found: " + name);
    return;
  }
  if (PlayState* song = PlayState::instance) song->startVideo(name);
}

// ---- save data

FlxSave* saveSlot(TavrelLua& host, const std::string& name) {
  // The pointer returned is borrowed: the song's `modchartSaves` keeps the save alive, so callers
  // use it at once and do not store it. Without a song the answer is the same trace and null as
  // for an unknown name.
  if (PlayState* song = PlayState::instance) {
    auto it = song->modchartSaves.find(name);
    if (it != song->modchartSaves.end() && it->second) return it->second.get();
  }
  host.luaTrace("Save file not initialized: " + name);
  return nullptr;
}

// A name is bound once per song screen. A second call with the same name but another folder keeps
// the first binding and only leaves a trace.
void initSaveData(TavrelLua& host, std::string name, std::string folder) {
  PlayState* song = PlayState::instance;
  if (!song) return;
  if (song->modchartSaves.count(name)) {
    host.luaTrace("Save file already initialized: " + name);
    return;
  }
  auto save = make<FlxSave>();
  save->bind(name, folder);
  song->modchartSaves[name] = save;
}

void flushSaveData(TavrelLua& host, std::string name) {
  if (FlxSave* save = saveSlot(host, name)) save->flush();
}

// An unopened save answers null after a trace, so a script that needs to tell it from an empty
// field must look at the trace.
Dynamic getDataFromSave(TavrelLua& host, std::string name, std::string field) {
  FlxSave* save = saveSlot(host, name);
  return save ? Reflect::field(save->data, field) : Dynamic();
}

void setDataFromSave(TavrelLua& host, std::string name, std::string field, Dynamic value) {
  // This changes the data held in memory; `flushSaveData` is the separate call that asks for it to
  // be written.
  if (FlxSave* save = saveSlot(host, name)) Reflect::setField(save->data, field, value);
}

// ---- preloading, text files and diagnostics

void precacheImage(TavrelLua&, std::string key) { Paths::returnGraphic(key); }
void precacheSound(TavrelLua&, std::string key) { CoolUtil::precacheSound(key); }
void precacheMusic(TavrelLua&, std::string key) { CoolUtil::precacheMusic(key); }

bool clearUnusedMemory(TavrelLua&) {
  Paths::clearUnusedMemory();
  return true;
}

std::optional<std::string> getTextFromFile(TavrelLua&, std::string path, bool ignoreModFolders) {
  return Paths::getTextFromFile(path, ignoreModFolders);
}

// Null arguments are left out and the rest are joined without a separator, so "a", null, "b"
// prints "ab".
void debugPrint(TavrelLua& host, Dynamic a, Dynamic b, Dynamic c, Dynamic d, Dynamic e) {
  std::string line;
  for (const Dynamic* v : {&a, &b, &c, &d, &e})
    if (!v->isNull()) line += v->toString();
  host.luaTrace(line, true);
}

}  // namespace

// The texts are the names scripts call, so renaming one breaks the scripts that use it. A value in
// `defaults` stands for the trailing parameter when a script leaves it out.
void registerScriptCallbacks(TavrelLuaCallbacks& cb) {
  cb.add("addLuaScript", &addLuaScript, defaults(false));
  cb.add("removeLuaScript", &removeLuaScript, defaults(false));
  cb.add("clearUnusedMemory", &clearUnusedMemory);
  cb.add("addCharacterToList", &addCharacterToList);
  cb.add("precacheImage", &precacheImage);
  cb.add("precacheSound", &precacheSound);
  cb.add("precacheMusic", &precacheMusic);
  cb.add("triggerEvent", &triggerEvent);
  cb.add("startCountdown", &startCountdown);
  cb.add("endSong", &endSong);
  cb.add("startVideo", &startVideo);
  cb.add("debugPrint", &debugPrint);
  cb.add("close", &close, defaults(false));
  cb.add("initSaveData", &initSaveData, defaults(std::string("dorereviredaved")));
  cb.add("flushSaveData", &flushSaveData);
  cb.add("getDataFromSave", &getDataFromSave);
  cb.add("setDataFromSave", &setDataFromSave);
  cb.add("getTextFromFile", &getTextFromFile, defaults(false));
}
