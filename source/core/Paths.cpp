// Path building and the mods-first lookups of `Paths`; the loading caches
// are in PathsCache.cpp. Every file-system test and read here goes through
// `confine`.
#include "source/core/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "platform/Assets.h"
#include "platform/MemoryBudget.h"
#include "platform/Sound.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/VideoContainers.h"

using platform::FileSystem;

// Empty means no mod is chosen; modFolders, fileExists and the video search then skip the step for
// a mod's own folder.
std::string Paths::currentModDirectory;
// While unset, getPath skips the level and shared libraries and goes straight to the preload
// folder.
std::optional<std::string> Paths::currentLevel;
std::vector<std::string> Paths::ignoreModFolders;
std::map<std::string, Ref<FlxGraphic>> Paths::currentTrackedAssets;
std::map<std::string, Ref<platform::Sound>> Paths::currentTrackedSounds;
std::vector<std::string> Paths::localTrackedAssets;
std::vector<std::string> Paths::dumpExclusions;

namespace {

// Folders directly under mods/ that hold content of one kind. getModDirectories leaves them out so
// that they are not listed as mods.
constexpr const char* kIgnoreModFolders[] = {"characters", "custom_events", "custom_notetypes", "data", "songs",
                                             "music",      "sounds",        "shaders",          "videos", "images",
                                             "stages",     "weeks",         "fonts",            "scripts",
                                             "achievements"};

// The path fit for a diagnostic line: control bytes as \xNN.
std::string printable(std::string_view path) {
  // Bytes of 0x80 and above pass unchanged, so UTF-8 names stay readable, while a line feed inside
  // a name shows as \x0A and cannot split the diagnostic line.
  std::string out;
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Why a content path is refused for its characters alone; null when they are
// all safe. UTF-8 text is safe; control characters and the characters that
// systems give a meaning in paths (drive and stream ":", "\", wildcards,
// quotes, redirections) are not.
const char* unsafeCharacter(std::string_view path) {
  for (unsigned char c : path) {
    // NUL has to be tested before the strchr below, which would otherwise match it against the
    // terminator of its own character list.
    if (c == 0) return "it holds a NUL";
    if (c < 0x20 || c == 0x7F) return "it holds a control character";
    if (c == ':') return "it holds a \":\" (a drive letter, a stream or a scheme)";
    if (c == '\\') return "it holds a backslash";
    if (std::strchr("*?\"<>|", c)) return "it holds a character that content names may not use";
  }
  return nullptr;
}

// Compares whole steps between slashes, so "a/../b" and "a/.." are caught while a name such as
// "a..b" passes.
bool hasParentStep(std::string_view path) {
  size_t i = 0;
  // `<=` lets the loop look at the empty step after a final slash; `i` then moves beyond the size
  // and the loop ends.
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    if (path.substr(i, j - i) == "..") return true;
    i = j + 1;
  }
  return false;
}

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

}  // namespace

// Puts the shared state back to its starting point: no mod, no level, empty caches and the
// built-in folder list. It can run again at any time, because every value is assigned afresh and
// nothing is appended.
void Paths::initClass() {
  currentModDirectory.clear();
  currentLevel.reset();
  ignoreModFolders.assign(std::begin(kIgnoreModFolders), std::end(kIgnoreModFolders));
  currentTrackedAssets.clear();
  currentTrackedSounds.clear();
  localTrackedAssets.clear();
  // Remembered image lookups depend on the mod and level just cleared, so they are dropped along
  // with them.
  forgetResolvedImages();
  // Entries are full asset paths with the extension, not the short keys that callers pass to
  // music().
  dumpExclusions = {joined({"assets/music/ombrivo.", SOUND_EXT}), joined({"assets/shared/music/zuzoroder.", SOUND_EXT}),
                    joined({"assets/shared/music/tea-time.", SOUND_EXT})};
  // Lets the memory budget call back into the caches when it needs room.
  platform::MemoryBudget::setReclaim(&Paths::makeRoom);
}

void Paths::shutdownClass() {
  // initClass clears the caches but also refills the two lists and registers the reclaim hook
  // again, so the lines below have to come after it to undo that.
  initClass();
  platform::MemoryBudget::setReclaim(nullptr);
  ignoreModFolders.clear();
  dumpExclusions.clear();
}

// ---- confinement

std::optional<std::string> Paths::confine(std::string_view path) {
  // The empty test comes first because the later ones read the first and last characters. The
  // first reason found is the one reported.
  const char* why = nullptr;
  if (path.empty()) why = "it is empty";
  else if (const char* c = unsafeCharacter(path)) why = c;
  else if (path.front() == '/' || path.find("//") != std::string_view::npos) why = "it holds an absolute path";
  else if (hasParentStep(path)) why = "it holds a \"..\" step";
  if (why) {
    // Every refusal is traced here, so callers can treat nullopt as "no such file" without writing
    // a line of their own.
    BT_TRACE("Paths: refused the content name \"" + printable(path) + "\": " + why);
    return std::nullopt;
  }
  std::string_view folder = path;
  // Makes "mods/" and "mods" the same folder. One slash is enough to remove, since a double slash
  // has been refused above.
  if (folder.back() == '/') folder.remove_suffix(1);
  // The two root folders themselves are answered apart from the paths inside them;
  // getModDirectories needs this to list "mods/".
  if (folder == "assets" || folder == "mods") return platform::ContentPath::gameFolder(folder);
  // The platform keeps the clean form inside the assets or mods folder and
  // refuses a link that leads out of it, naming the path itself.
  return platform::ContentPath::resolveGamePath(path);
}

bool Paths::existsOnDisk(std::string_view path) {
  // A refused name answers false just like a missing file, with the trace from `confine` as the
  // only difference.
  std::optional<std::string> file = confine(path);
  return file && FileSystem::exists(*file);
}

std::optional<std::string> Paths::readDiskText(std::string_view path) {
  std::optional<std::string> file = confine(path);
  if (!file) return std::nullopt;
  platform::FileProblem problem;
  // No content text is larger than the data reader takes: a bigger file is
  // refused before it is held in memory.
  platform::ReadOptions options;
  // The limit is taken from the reader's own default, so the two stay equal if that default
  // changes.
  options.maxSize = Json::ReadOptions{}.maxBytes;
  std::optional<std::string> text = FileSystem::readText(*file, options, &problem);
  // A missing file is an ordinary outcome and stays quiet; other failures, such as a file over the
  // limit, leave a line with the cause.
  if (!text && problem.code != ENOENT) BT_TRACE("Paths: could not read " + std::string(path) + ": " + problem.cause);
  return text;
}

// ---- builders

std::string Paths::getPreloadPath(std::string_view file) { return joined({"assets/", file}); }

std::string Paths::getLibraryPathForce(std::string_view file, std::string_view library) {
  // The library's name appears twice, as the id's prefix and as its folder: "images/a.png" in
  // "shared" gives "shared:assets/shared/images/a.png".
  return joined({library, ":assets/", library, "/", file});
}

std::string Paths::getLibraryPath(std::string_view file, std::string_view library) {
  // Both names stand for the base folder, whose paths carry no library prefix.
  if (library == "preload" || library == "default") return getPreloadPath(file);
  return getLibraryPathForce(file, library);
}

std::string Paths::mods(std::string_view key) { return joined({"mods/", key}); }

std::string Paths::modFolders(std::string_view key) {
  // The chosen mod's copy wins only if it is there; otherwise the path under mods/ is returned
  // without a test. A result is therefore no proof that the file exists, and callers such as font
  // and getTextFromFile test it again.
  if (!currentModDirectory.empty()) {
    std::string inMod = joined({"mods/", currentModDirectory, "/", key});
    if (existsOnDisk(inMod)) return inMod;
  }
  return mods(key);
}

// With mod "Foo" chosen, "bg" gives "mods/Foo/images/bg.png" when that file exists and
// "mods/images/bg.png" when it does not. The builders below differ only in folder and extension.
std::string Paths::modsImages(std::string_view key) { return modFolders(joined({"images/", key, ".png"})); }
std::string Paths::modsXml(std::string_view key) { return modFolders(joined({"images/", key, ".xml"})); }
std::string Paths::modsTxt(std::string_view key) { return modFolders(joined({"images/", key, ".txt"})); }
std::string Paths::modsJson(std::string_view key) { return modFolders(joined({"data/", key, ".json"})); }
std::string Paths::modsSounds(std::string_view folder, std::string_view key) {
  return modFolders(joined({folder, "/", key, ".", SOUND_EXT}));
}
std::string Paths::modsVideo(std::string_view key) { return modFolders(joined({"videos/", key, ".", VIDEO_EXT})); }
std::string Paths::modsFont(std::string_view key) { return modFolders(joined({"fonts/", key})); }
std::string Paths::modsAchievements(std::string_view key) {
  return modFolders(joined({"achievements/", key, ".json"}));
}
// The library argument is accepted but has no effect, as mod folders are not divided into
// libraries.
std::string Paths::modsShaderFragment(std::string_view key, const std::optional<std::string>&) {
  return modFolders(joined({"shaders/", key, ".frag"}));
}
std::string Paths::modsShaderVertex(std::string_view key, const std::optional<std::string>&) {
  return modFolders(joined({"shaders/", key, ".vert"}));
}

// ---- the base tree

std::string Paths::getPath(std::string_view file, std::string_view type, const std::optional<std::string>& library) {
  // A library named by the caller is final: the path is built without testing that the asset
  // exists and without falling back to another place.
  if (library) return getLibraryPath(file, *library);
  if (currentLevel) {
    // When the level is "shared" this step is skipped, since the lookup below asks for the same
    // id.
    if (*currentLevel != "shared") {
      std::string id = getLibraryPathForce(file, *currentLevel);
      if (platform::Assets::exists(id, type)) return id;
    }
    // Shared assets are tried only while a level is set. With level "week6" the order is week6,
    // then shared, then the preload path, which is returned untested.
    std::string id = getLibraryPathForce(file, "shared");
    if (platform::Assets::exists(id, type)) return id;
  }
  return getPreloadPath(file);
}

std::string Paths::file(std::string_view file, std::string_view type, const std::optional<std::string>& library) {
  return getPath(file, type, library);
}
std::string Paths::txt(std::string_view key, const std::optional<std::string>& library) {
  return getPath(joined({"data/", key, ".txt"}), "TEXT", library);
}
std::string Paths::xml(std::string_view key, const std::optional<std::string>& library) {
  return getPath(joined({"data/", key, ".xml"}), "TEXT", library);
}
std::string Paths::json(std::string_view key, const std::optional<std::string>& library) {
  return getPath(joined({"data/", key, ".json"}), "TEXT", library);
}
// Unlike its neighbours this adds no folder, so the key must carry its own path below the asset
// root.
std::string Paths::lua(std::string_view key, const std::optional<std::string>& library) {
  return getPath(joined({key, ".lua"}), "TEXT", library);
}
std::string Paths::shaderFragment(std::string_view key, const std::optional<std::string>& library) {
  return getPath(joined({"shaders/", key, ".frag"}), "TEXT", library);
}
std::string Paths::shaderVertex(std::string_view key, const std::optional<std::string>& library) {
  return getPath(joined({"shaders/", key, ".vert"}), "TEXT", library);
}

// ---- mods first

std::string Paths::font(std::string_view key) {
  std::string p = modFolders(joined({"fonts/", key}));
  // modFolders may have returned an untested path under mods/, so it is checked before the base
  // font is given up. The base path is returned whether or not the file is there.
  if (existsOnDisk(p)) return p;
  return joined({"assets/fonts/", key});
}

namespace {

// Where cut-scenes are looked for, in order.
std::vector<std::string> videoFolders() {
  std::vector<std::string> folders;
  // The order of this list is the search order: the chosen mod, then mods/, then the base game.
  if (!Paths::currentModDirectory.empty()) folders.push_back(joined({"mods/", Paths::currentModDirectory, "/videos/"}));
  folders.push_back("mods/videos/");
  folders.push_back("assets/videos/");
  return folders;
}

}  // namespace

std::optional<std::string> Paths::findVideo(std::string_view key) {
  // One look at the key alone: a name that may not become a path is said
  // once, not once for each place and name tried.
  if (!confine(joined({"assets/videos/", key, ".", VIDEO_EXT}))) return std::nullopt;
  // The folder is the outer loop, so a video in the chosen mod wins over one in a later folder
  // whatever its container. Within a folder the order of videoContainers() decides.
  for (const std::string& folder : videoFolders())
    for (const VideoContainer& container : videoContainers())
      for (std::string_view ext : container.extensions) {
        // An empty extension would build a name ending in a bare dot, so it is passed over here
        // and in videoLookedFor.
        if (ext.empty()) continue;
        std::string p = joined({folder, key, ".", ext});
        if (existsOnDisk(p)) return p;
      }
  return std::nullopt;
}

// Describes the search of findVideo for a message. With extensions x and y, key "intro" and no mod
// chosen, it gives "mods/videos/intro.{x,y} and assets/videos/intro.{x,y}".
std::string Paths::videoLookedFor(std::string_view key) {
  std::string names;
  for (const VideoContainer& container : videoContainers())
    for (std::string_view ext : container.extensions)
      if (!ext.empty()) names += joined({names.empty() ? "" : ",", ext});
  const std::vector<std::string> folders = videoFolders();
  std::string out;
  for (size_t i = 0; i < folders.size(); ++i) {
    // The last folder is joined with " and ", the earlier ones with commas.
    if (i > 0) out += i + 1 == folders.size() ? " and " : ", ";
    out += joined({folders[i], key, ".{", names, "}"});
  }
  return out;
}

std::string Paths::video(std::string_view key) {
  if (std::optional<std::string> found = findVideo(key)) return *found;
  // When nothing is found the caller still gets a usable name, the base path with the usual
  // extension, so a returned path does not mean that the video exists.
  return joined({"assets/videos/", key, ".", VIDEO_EXT});
}

bool Paths::fileExists(std::string_view key, std::string_view type) {
  // The mod's own folder and mods/ are tested on disk before the assets are asked. `type` plays no
  // part in these two tests; it only steers which library getPath picks.
  if (!currentModDirectory.empty() && existsOnDisk(joined({"mods/", currentModDirectory, "/", key}))) return true;
  if (existsOnDisk(mods(key))) return true;
  // The asset is asked for without a type: any kind answers.
  return platform::Assets::exists(getPath(key, type));
}

std::optional<std::string> Paths::getTextFromFile(std::string_view key, bool ignoreMods) {
  if (!ignoreMods) {
    std::string modFile = modFolders(key);
    // Once a mod's file exists its result is final: if it cannot be read the answer is nullopt,
    // not the base game's text.
    if (existsOnDisk(modFile)) return readDiskText(modFile);
  }
  std::string base = getPreloadPath(key);
  if (existsOnDisk(base)) return readDiskText(base);
  // The last resort asks the asset system, which can also find the text in the level's or the
  // shared library.
  return platform::Assets::getText(getPath(key, "TEXT"));
}

std::vector<std::string> Paths::getModDirectories() {
  std::vector<std::string> list;
  std::optional<std::string> root = confine("mods/");
  // Without a mods folder the result is an empty list, not an error.
  if (!root || !FileSystem::isDirectory(*root)) return list;
  for (const std::string& entry : FileSystem::readDirectory(*root)) {
    // Names are compared exactly, so a folder whose name differs in case from an ignored one is
    // listed as a mod.
    if (std::find(ignoreModFolders.begin(), ignoreModFolders.end(), entry) != ignoreModFolders.end()) continue;
    if (std::find(list.begin(), list.end(), entry) != list.end()) continue;
    // Each entry goes through `confine` on its own, so a folder with a refused name or a link
    // leading out of mods/ is left out. Plain files fail the directory test.
    std::optional<std::string> folder = confine(mods(entry));
    if (folder && FileSystem::isDirectory(*folder)) list.push_back(entry);
  }
  return list;
}

// Turns a song's title into its folder name: "Tea Time/2" gives "tea-time2".
std::string Paths::formatToSongPath(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    // Slashes are dropped, not replaced, so that the title stays a single path step.
    if (c == '/' || c == '\\') continue;
    if (c == ' ') out += '-';
    else out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

void Paths::setCurrentLevel(std::string_view name) {
  std::string lower(name);
  // Library ids built by getPath use this name as it stands, so "Week6" and "week6" lead to the
  // same library.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  currentLevel = std::move(lower);
}

// ---- access by name

namespace {

// A tracked cache as scripts read it: a map from key to what it holds.
template <class V>
Dynamic trackedMap(const std::map<std::string, V>& tracked) {
  // A new map is built at each read, so a script that adds or removes keys in it does not change
  // the cache itself.
  Dynamic map = Dynamic::stringMap();
  for (const auto& [key, value] : tracked) map.set(key, Dynamic(value));
  return map;
}

}  // namespace

// Each operation binds with its own parameter types and defaults, so an
// argument of the wrong type is refused with the operation's name.
BT_REFLECT(Paths, "Paths") {
  using Library = std::optional<std::string>;
  // These fields are bound directly, so what a script assigns is what the lookups above use next.
  c.staticField("currentModDirectory", &Paths::currentModDirectory);
  c.staticField("currentLevel", &Paths::currentLevel);
  c.staticField("ignoreModFolders", &Paths::ignoreModFolders);
  c.staticField("localTrackedAssets", &Paths::localTrackedAssets);
  c.staticField("dumpExclusions", &Paths::dumpExclusions);
  // The two caches are offered through a getter only, so scripts can look at them but not replace
  // them.
  c.staticProperty("currentTrackedAssets", [] { return trackedMap(Paths::currentTrackedAssets); });
  c.staticProperty("currentTrackedSounds", [] { return trackedMap(Paths::currentTrackedSounds); });
  // `defaults` fills the trailing arguments that a script leaves out; here a call with none gives
  // "assets/".
  c.staticMethod("getPreloadPath", &Paths::getPreloadPath, defaults(std::string()));
  c.staticMethod("getLibraryPathForce", &Paths::getLibraryPathForce);
  c.staticMethod("getLibraryPath", &Paths::getLibraryPath, defaults(std::string("preload")));
  c.staticMethod("mods", &Paths::mods, defaults(std::string()));
  c.staticMethod("modFolders", &Paths::modFolders);
  c.staticMethod("modsImages", &Paths::modsImages);
  c.staticMethod("modsXml", &Paths::modsXml);
  c.staticMethod("modsTxt", &Paths::modsTxt);
  c.staticMethod("modsJson", &Paths::modsJson);
  c.staticMethod("modsSounds", &Paths::modsSounds);
  c.staticMethod("modsVideo", &Paths::modsVideo);
  c.staticMethod("modsFont", &Paths::modsFont);
  c.staticMethod("modsAchievements", &Paths::modsAchievements);
  c.staticMethod("modsShaderFragment", &Paths::modsShaderFragment, defaults(Library()));
  c.staticMethod("modsShaderVertex", &Paths::modsShaderVertex, defaults(Library()));
  // With both defaults, getPath("x") asks for a "TEXT" asset and, as no library is named, goes
  // through the level, shared and preload search.
  c.staticMethod("getPath", &Paths::getPath, defaults(std::string("TEXT"), Library()));
  c.staticMethod("file", &Paths::file, defaults(std::string("TEXT"), Library()));
  c.staticMethod("txt", &Paths::txt, defaults(Library()));
  c.staticMethod("xml", &Paths::xml, defaults(Library()));
  c.staticMethod("json", &Paths::json, defaults(Library()));
  c.staticMethod("lua", &Paths::lua, defaults(Library()));
  c.staticMethod("shaderFragment", &Paths::shaderFragment, defaults(Library()));
  c.staticMethod("shaderVertex", &Paths::shaderVertex, defaults(Library()));
  c.staticMethod("font", &Paths::font);
  c.staticMethod("video", &Paths::video);
  c.staticMethod("fileExists", &Paths::fileExists, defaults(std::string("TEXT")));
  // Left out, ignoreMods is false, so scripts see a mod's text before the base game's.
  c.staticMethod("getTextFromFile", &Paths::getTextFromFile, defaults(false));
  c.staticMethod("getModDirectories", &Paths::getModDirectories);
  c.staticMethod("formatToSongPath", &Paths::formatToSongPath);
  c.staticMethod("setCurrentLevel", &Paths::setCurrentLevel);
  c.staticMethod("image", &Paths::image, defaults(Library()));
  c.staticMethod("returnGraphic", &Paths::returnGraphic, defaults(Library()));
  c.staticMethod("returnSound", &Paths::returnSound, defaults(Library()));
  c.staticMethod("sound", &Paths::sound, defaults(Library()));
  c.staticMethod("music", &Paths::music, defaults(Library()));
  c.staticMethod("soundRandom", &Paths::soundRandom, defaults(Library()));
  c.staticMethod("inst", &Paths::inst);
  c.staticMethod("voices", &Paths::voices);
  c.staticMethod("getSparrowAtlas", &Paths::getSparrowAtlas, defaults(Library()));
  c.staticMethod("getPackerAtlas", &Paths::getPackerAtlas, defaults(Library()));
  c.staticMethod("excludeAsset", &Paths::excludeAsset);
  c.staticMethod("clearUnusedMemory", &Paths::clearUnusedMemory);
  // The default of false applies when a script calls this without an argument.
  c.staticMethod("clearStoredMemory", &Paths::clearStoredMemory, defaults(false));
}
