#pragma once
// Where the tests find the game's generated content, and small readers of it.

#include <optional>
#include <string>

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
// A sprite with the Sparrow atlas <key>.png + <key>.xml of the images folder
// of `library`, read by the engine's reader as the game reads it; null when
// either file is missing or the reader refuses them. Needs the engine's
// classes initialised.
inline Ref<FlxSprite> sparrowSprite(const std::string& key, kit::Library library = kit::Library::Default) {
  const std::string png = kit::imagePath(key, library);
  Ref<platform::BitmapData> image = platform::BitmapData::fromFile(path(png));
  const std::optional<std::string> xml = text(png.substr(0, png.size() - 4) + ".xml");
  if (!image || !xml) return nullptr;
  Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSparrow(image, *xml);
  if (!frames) return nullptr;
  Ref<FlxSprite> sprite = make<FlxSprite>();
  sprite->set_frames(frames);
  return sprite;
}

}  // namespace content_test
