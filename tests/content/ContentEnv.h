#pragma once
// Where the tests find the game's generated content, and small readers of it.

#include <optional>
#include <string>
#include <string_view>

#include "engine/FlxSprite.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "platform/BitmapData.h"
#include "platform/fs/FileSystem.h"
#include "tools/content/kit/Content.h"

namespace content_test {

// The content root the build made (it holds assets/).
inline std::string root() { return BT_CONTENT_ROOT; }
// <root>/<relative>.
inline std::string path(const std::string& relative) { return platform::FileSystem::join(root(), relative); }
inline bool exists(const std::string& relative) { return platform::FileSystem::isFile(path(relative)); }
// The manifest of an asset library ("default", "shared", "songs", "videos").
inline std::string manifest(const std::string& library) {
  return platform::FileSystem::join(BT_MANIFEST_DIR, library + ".json");
}
inline std::optional<std::string> text(const std::string& relative) {
  return platform::FileSystem::readText(path(relative));
}
// The picture <key>.png of the images folder of `library`, where the game
// looks for it; null when it is missing or unreadable.
inline Ref<platform::BitmapData> picture(std::string_view key, kit::Library library = kit::Library::Default) {
  const std::string png = kit::imagePath(key, library);
  if (!exists(png)) return nullptr;
  return platform::BitmapData::fromFile(path(png));
}
// The atlas description <key>.xml beside that picture.
inline std::optional<std::string> atlasXml(std::string_view key, kit::Library library = kit::Library::Default) {
  const std::string png = kit::imagePath(key, library);
  return text(png.substr(0, png.size() - 4) + ".xml");
}
// A sprite with the Sparrow atlas <key>.png + <key>.xml of the images folder
// of `library`, read by the engine's reader as the game reads it; null when
// either file is missing or the reader refuses them. Needs the engine's
// classes initialised.
inline Ref<FlxSprite> sparrowSprite(std::string_view key, kit::Library library = kit::Library::Default) {
  Ref<platform::BitmapData> image = picture(key, library);
  const std::optional<std::string> xml = atlasXml(key, library);
  if (!image || !xml) return nullptr;
  Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSparrow(image, *xml);
  if (!frames) return nullptr;
  Ref<FlxSprite> sprite = make<FlxSprite>();
  sprite->set_frames(frames);
  return sprite;
}

}  // namespace content_test
