#pragma once
// Kinds of assets in the libraries, with their names in manifests and
// lookups ("TEXT", "IMAGE", "SOUND", "MUSIC", "FONT", "BINARY").

#include <optional>
#include <string_view>

namespace platform {

enum class AssetType { BINARY, FONT, IMAGE, MUSIC, SOUND, TEXT };

struct AssetTypes {
  static const char* name(AssetType type);
  // The type of a name (upper case as written above); nothing for others.
  static std::optional<AssetType> parse(std::string_view name);
  // Whether an asset stored as `stored` answers a request for `requested`:
  // BINARY answers to any request and any asset to BINARY, SOUND and MUSIC
  // answer for each other, and TEXT answers for BINARY-stored data files.
  static bool matches(AssetType stored, AssetType requested);
  // The type a content file gets by its extension (relative path, "/"
  // separators); sound files under a "music" folder or "assets/songs/" are MUSIC.
  static AssetType ofPath(std::string_view path);
};

}  // namespace platform
