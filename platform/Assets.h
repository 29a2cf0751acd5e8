#pragma once
// The asset registry: libraries by name and lookups by asset id.
//
// An id is "<library>:<path>" or a plain path for the default library (the
// library names "default" and "preload" both mean it). An id whose library
// is not registered does not exist. Libraries are registered from their
// manifests at start-up (`setLibraryPath` + `loadLibrary`), and decoded
// bitmaps, sounds and fonts are kept in `cache()` unless a lookup asks not to.
// The program's own assets (the engine's default images and sounds) are
// compiled in and added with `addEmbedded`: plain ids of the default library
// that the default library answers for when its manifest does not hold them.
//
// Everything here runs on the main thread. Missing assets give nothing (null
// or an empty optional) and a diagnostic, except `exists`, which only answers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AssetCache.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetType.h"
#include "platform/EventDispatcher.h"

namespace platform {

class BitmapData;
class Font;
class Sound;

class Assets {
 public:
  // Where each library's manifest lies, in registration order, and the
  // content root its paths are relative to (empty: the folder above the
  // manifest's own; the build writes manifests into its own folder, apart
  // from the content).
  static void setLibraryPath(const std::string& name, const std::string& manifestPath,
                             const std::string& contentRoot = "");
  static const std::vector<std::pair<std::string, std::string>>& libraryPaths();
  // Reads the library's manifest from its registered path and registers the
  // library. Raises a PlatformError naming the library when there is no path
  // or the manifest is missing or unreadable.
  static Ref<AssetLibrary> loadLibrary(const std::string& name);
  // Registers (or replaces) a library under a name; "change" follows.
  static void registerLibrary(const std::string& name, const Ref<AssetLibrary>& library);
  static void unloadLibrary(const std::string& name);
  // The library of a name (null or "" = default); null when not registered.
  static Ref<AssetLibrary> getLibrary(std::string_view name);
  static bool hasLibrary(std::string_view name);
  // Forgets every library, path and cached asset (shutdown and tests); the
  // embedded assets stay, as the program's resources do.
  static void reset();
  // Makes the embedded resource `resourceName` the asset `id` of the default
  // library (replacing an earlier one of that id).
  static void addEmbedded(const std::string& id, AssetType type, const std::string& resourceName);

  static bool exists(std::string_view id, std::optional<AssetType> type = std::nullopt);
  static bool exists(std::string_view id, std::string_view typeName);
  // The file behind an id, or nothing.
  static std::optional<std::string> getPath(std::string_view id);
  static std::optional<std::string> getText(std::string_view id);
  static std::optional<std::vector<uint8_t>> getBytes(std::string_view id);
  static Ref<BitmapData> getBitmapData(std::string_view id, bool useCache = true);
  static Ref<Sound> getSound(std::string_view id, bool useCache = true);
  static Ref<Sound> getMusic(std::string_view id, bool useCache = true);
  static Ref<Font> getFont(std::string_view id, bool useCache = true);
  // Ids of every registered library whose type answers `type` (all without
  // one); ids outside the default library carry their library prefix.
  static std::vector<std::string> list(std::optional<AssetType> type = std::nullopt);

  static AssetCache& cache();

  // The registry's own events ("change" when the set of libraries changes).
  static EventDispatcher& events();
  static void addEventListener(std::string_view type, const Listener& listener, bool useCapture = false,
                               int priority = 0, bool useWeakReference = false) {
    events().addEventListener(type, listener, useCapture, priority, useWeakReference);
  }
  static void removeEventListener(std::string_view type, const Listener& listener) {
    events().removeEventListener(type, listener);
  }

 private:
  // The library and path of an id; null library when it is not registered.
  static std::pair<AssetLibrary*, std::string_view> resolve(std::string_view id);
  static Ref<Sound> loadSound(std::string_view id, bool useCache, AssetType type);
};

}  // namespace platform
