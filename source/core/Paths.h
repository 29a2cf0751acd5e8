#pragma once
// Asset and mods paths, and the caches of what they load.
//
// Content lives in two trees: the base tree "assets/" (reached through the
// asset libraries registered at start-up, and as plain files) and the mods
// tree "mods/" (always plain files), where "mods/<kind>/..." is one global
// mod and "mods/<mod>/<kind>/..." one named mod. Mods-first lookups try
// mods/<currentModDirectory>/, then mods/, then the base tree.
//
// Paths are written as the game names them ("assets/images/a.png",
// "mods/m/images/a.png"); where each tree lies on disk is the platform's
// ContentPath game folders. Every path made from a content name (song,
// stage, character, week, mod, script, image, sound keys) reaches the file
// system only through `confine`, which refuses it with a diagnostic naming
// it when it holds an unsafe character, a ".." step, an absolute path, a
// drive letter, a NUL or a ":", or when it would resolve outside assets/ or
// mods/ (a link leading out included).
//
// Images, atlases and sounds load through tracked caches (PathsCache.cpp):
// a key is decoded once, the keys a screen asks for are recorded, and the
// two clearing operations release what the current screen no longer uses.
// Content's pictures (decoded from a mod's files) go as soon as nothing
// holds them: at `clearUnusedMemory`, and when content's memory share is
// full. A graphic that a live sprite still uses is never destroyed.
//
// Everything here is static and main-thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class FlxAtlasFrames;
class FlxGraphic;
namespace platform {
class Sound;
enum class MemoryUse;
}

class Paths : public Object {
  BT_CLASS(Paths, Object)

 public:
  static constexpr const char* SOUND_EXT = "ogg";
  static constexpr const char* VIDEO_EXT = "mp4";

  // Puts every field back to its starting value (program start, tests).
  static void initClass();
  static void shutdownClass();

  // ---- the fields scripts reach by name
  // The active mod folder under "mods/"; empty for none.
  static std::string currentModDirectory;
  // The current level library, lower case; none until `setCurrentLevel`.
  static std::optional<std::string> currentLevel;
  // Folder names under "mods/" that are kind folders, never mods.
  static std::vector<std::string> ignoreModFolders;

  // ---- confinement
  // The file behind a game path ("assets/..." or "mods/..."), or none with a
  // diagnostic naming the path when it is refused (see the file comment).
  // The file need not exist.
  static std::optional<std::string> confine(std::string_view path);
  // Whether a game path names an existing file or folder (refused: false).
  static bool existsOnDisk(std::string_view path);
  // The whole text of the file behind a game path; none when refused or unreadable.
  static std::optional<std::string> readDiskText(std::string_view path);

  // ---- path builders (no existence test)
  static std::string getPreloadPath(std::string_view file = "");
  static std::string getLibraryPathForce(std::string_view file, std::string_view library);
  static std::string getLibraryPath(std::string_view file, std::string_view library = "preload");
  static std::string mods(std::string_view key = "");

  // ---- the mods tree
  // mods/<currentModDirectory>/<key> when that exists, else mods/<key>.
  static std::string modFolders(std::string_view key);
  static std::string modsImages(std::string_view key);
  static std::string modsXml(std::string_view key);
  static std::string modsTxt(std::string_view key);
  static std::string modsJson(std::string_view key);
  static std::string modsSounds(std::string_view folder, std::string_view key);
  static std::string modsVideo(std::string_view key);
  static std::string modsFont(std::string_view key);
  static std::string modsAchievements(std::string_view key);
  static std::string modsShaderFragment(std::string_view key, const std::optional<std::string>& library = {});
  static std::string modsShaderVertex(std::string_view key, const std::optional<std::string>& library = {});

  // ---- the base tree (asset ids, no mods)
  // The id of `file`: in the given library; else in the level library, then
  // "shared", when they hold it with that type; else assets/<file>.
  static std::string getPath(std::string_view file, std::string_view type = "TEXT",
                             const std::optional<std::string>& library = {});
  static std::string file(std::string_view file, std::string_view type = "TEXT",
                          const std::optional<std::string>& library = {});
  static std::string txt(std::string_view key, const std::optional<std::string>& library = {});
  static std::string xml(std::string_view key, const std::optional<std::string>& library = {});
  static std::string json(std::string_view key, const std::optional<std::string>& library = {});
  static std::string lua(std::string_view key, const std::optional<std::string>& library = {});
  static std::string shaderFragment(std::string_view key, const std::optional<std::string>& library = {});
  static std::string shaderVertex(std::string_view key, const std::optional<std::string>& library = {});

  // ---- mods first, plain file paths
  static std::string font(std::string_view key);
  // The file of a cut-scene: "videos/<key>" under each name its container
  // goes by (the names of source/core/VideoContainers.h, in that table's
  // order), in the active mod, then the global mod, then the base tree.
  // None when no such file is anywhere, or when the key may not become a
  // path (said once).
  static std::optional<std::string> findVideo(std::string_view key);
  // What `findVideo` looks for, for the line that says it found nothing.
  static std::string videoLookedFor(std::string_view key);
  // `findVideo`'s file, or the base tree's MP4 name when there is none.
  static std::string video(std::string_view key);
  // In the mods tree on disk, or an asset of the libraries.
  static bool fileExists(std::string_view key, std::string_view type = "TEXT");
  // The whole text: mod file, base file on disk, then the libraries' text
  // asset; none when found nowhere.
  static std::optional<std::string> getTextFromFile(std::string_view key, bool ignoreMods = false);

  // The folders directly under "mods/" that are mods, in listing order.
  static std::vector<std::string> getModDirectories();
  // A song name in folder form: lower case, spaces as "-", and no folder
  // separators ("/" and "\" are dropped), so a name never reaches another folder.
  static std::string formatToSongPath(std::string_view name);
  static void setCurrentLevel(std::string_view name);

  // ---- caches (PathsCache.cpp)
  static std::map<std::string, Ref<FlxGraphic>> currentTrackedAssets;
  static std::map<std::string, Ref<platform::Sound>> currentTrackedSounds;
  static std::vector<std::string> localTrackedAssets;
  static std::vector<std::string> dumpExclusions;

  // The graphic of an image key. Where a key was found (the mods copy or
  // the library's) is remembered per key, with the mod folder and level it
  // was found under, for as long as its graphic stays tracked: asking again
  // builds no path and asks no file system. What is remembered is forgotten
  // by either clearing operation, when the folder or level changes, and all
  // at once past kMaxResolvedImages keys.
  static Ref<FlxGraphic> returnGraphic(std::string_view key, const std::optional<std::string>& library = {});
  static Ref<FlxGraphic> image(std::string_view key, const std::optional<std::string>& library = {});
  static constexpr size_t kMaxResolvedImages = 1024;
  static void forgetResolvedImages();
  // The sound <folder>/<key>.ogg, decoded from its file; null (with a
  // diagnostic) when no file holds it or it does not decode, and then
  // nothing is tracked.
  static Ref<platform::Sound> returnSound(std::string_view folder, std::string_view key,
                                          const std::optional<std::string>& library = {});
  static Ref<platform::Sound> sound(std::string_view key, const std::optional<std::string>& library = {});
  static Ref<platform::Sound> music(std::string_view key, const std::optional<std::string>& library = {});
  static Ref<platform::Sound> soundRandom(std::string_view key, int32_t min, int32_t max,
                                          const std::optional<std::string>& library = {});
  static Ref<platform::Sound> inst(std::string_view song);
  static Ref<platform::Sound> voices(std::string_view song);
  static Ref<FlxAtlasFrames> getSparrowAtlas(std::string_view key, const std::optional<std::string>& library = {});
  static Ref<FlxAtlasFrames> getPackerAtlas(std::string_view key, const std::optional<std::string>& library = {});
  static void excludeAsset(std::string_view key);
  // Releases content's pictures that nothing holds, those unused longest
  // first, until `bytes` more of `use` fit in the memory budget (or none is
  // left to release): the budget calls it when a request does not fit.
  static void makeRoom(platform::MemoryUse use, size_t bytes);
  static void clearUnusedMemory();
  static void clearStoredMemory(bool cleanUnused = false);
};
