/*
 * Converts between asset types and their manifest names, decides whether a stored type satisfies a
 * requested one, and derives a type from a path. The functions hold no state. The parser compares
 * against the strings the naming function returns, so a new type has to join both the switch and
 * the parser's list.
 */
#include "platform/AssetType.h"

#include <cctype>
#include <string>

namespace platform {

const char* AssetTypes::name(AssetType type) {
  switch (type) {
    case AssetType::BINARY: return "BINARY";
    case AssetType::FONT: return "FONT";
    case AssetType::IMAGE: return "IMAGE";
    case AssetType::MUSIC: return "MUSIC";
    case AssetType::SOUND: return "SOUND";
    case AssetType::TEXT: return "TEXT";
  }
  // Reached only for a value outside the enum, such as one made by a cast.
  return "BINARY";
}

std::optional<AssetType> AssetTypes::parse(std::string_view name) {
  for (AssetType t : {AssetType::BINARY, AssetType::FONT, AssetType::IMAGE, AssetType::MUSIC, AssetType::SOUND,
                      AssetType::TEXT})
    if (name == AssetTypes::name(t)) return t;
  return std::nullopt;
}

bool AssetTypes::matches(AssetType stored, AssetType requested) {
  if (stored == requested || requested == AssetType::BINARY || stored == AssetType::BINARY) return true;
  bool storedAudio = stored == AssetType::SOUND || stored == AssetType::MUSIC;
  bool requestedAudio = requested == AssetType::SOUND || requested == AssetType::MUSIC;
  return storedAudio && requestedAudio;
}

AssetType AssetTypes::ofPath(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  std::string ext;
  // The dot must follow the last slash: in "a.b/readme" it belongs to the folder, so the extension
  // stays empty and the result is BINARY.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
    for (char c : path.substr(dot)) ext += char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".bmp") return AssetType::IMAGE;
  if (ext == ".ogg" || ext == ".wav" || ext == ".mp3") {
    // Searching backwards from position 0 tests for a prefix, so "music/a.ogg" counts although no
    // slash precedes the folder.
    bool music = path.find("/music/") != std::string_view::npos || path.rfind("music/", 0) == 0 ||
                 path.rfind("assets/songs/", 0) == 0;
    return music ? AssetType::MUSIC : AssetType::SOUND;
  }
  if (ext == ".ttf" || ext == ".otf") return AssetType::FONT;
  static const char* const text[] = {".txt", ".json", ".xml", ".lua", ".frag", ".vert", ".csv", ".hx",
                                     ".hscript", ".fnt", ".ini", ".md", ".yaml", ".yml", ".glsl"};
  for (const char* t : text)
    if (ext == t) return AssetType::TEXT;
  return AssetType::BINARY;
}

}  // namespace platform
