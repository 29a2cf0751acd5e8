#pragma once
// Where the tests find the game's generated content, and small readers of it.

#include <optional>
#include <string>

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

}  // namespace content_test
