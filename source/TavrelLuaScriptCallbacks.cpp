// Script-level callbacks: managing scripts, steering the song as a whole,
// preloading, events, diagnostics, save data and text files. Every path a
// script names goes through `Paths`, whose look-ups confine it to assets/
// and mods/.

#include "source/CoolUtil.h"
#include "source/Paths.h"
#include "source/TavrelLuaCallbacks.h"

namespace {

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

void debugPrint(TavrelLua& host, Dynamic a, Dynamic b, Dynamic c, Dynamic d, Dynamic e) {
  std::string line;
  for (const Dynamic* v : {&a, &b, &c, &d, &e})
    if (!v->isNull()) line += v->toString();
  host.luaTrace(line, true);
}

}  // namespace

void registerScriptCallbacks(TavrelLuaCallbacks& cb) {
  cb.add("clearUnusedMemory", &clearUnusedMemory);
  cb.add("precacheImage", &precacheImage);
  cb.add("precacheSound", &precacheSound);
  cb.add("precacheMusic", &precacheMusic);
  cb.add("debugPrint", &debugPrint);
  cb.add("getTextFromFile", &getTextFromFile, defaults(false));
}
