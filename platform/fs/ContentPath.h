#pragma once
// Resolves keys that come from content (asset ids, mod files, script
// arguments) to paths that stay inside the given roots. A key is a
// relative path with "/" separators; "." segments and repeated "/" are
// dropped. A key that is empty, absolute, holds a ".." segment, a "\", a
// ":" (drive letters, streams) or a NUL is refused with a diagnostic.
//
// Content folders may hold symbolic links. A key is resolved only when every
// link on its way down leads to a place inside the root (the root's own real
// path); a link leading out, a dangling link and a link loop refuse the key
// with a diagnostic. Links that stay inside keep working.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ContentPath {
 public:
  // The key in its clean form ("./a//b" -> "a/b"), or nothing when refused.
  // Refusals trace a diagnostic unless `quiet`.
  static std::optional<std::string> normalize(std::string_view key, bool quiet = false);
  // root + "/" + the clean key, or nothing when the key is refused or a link
  // on its way leads outside the root. The file need not exist.
  static std::optional<std::string> resolve(std::string_view root, std::string_view key);
  // The first root under which the clean key names an existing file or
  // folder; nothing when the key is refused or found nowhere, or when what
  // it finds first lies outside its root through a link.
  static std::optional<std::string> resolveExisting(const std::vector<std::string>& roots,
                                                    std::string_view key);
  // A path into the game's own content folders, "assets/..." or "mods/...",
  // resolved under that folder (see `setGameFolder`) as `resolve` does;
  // nothing (with a diagnostic) for any other path.
  static std::optional<std::string> resolveGamePath(std::string_view path);
  // Where the game's folder "assets" or "mods" lies on disk: by default the
  // folder of that name in the working directory. The program points
  // "assets" at the content the build makes; an empty path restores the
  // default. Other names are ignored.
  static void setGameFolder(std::string_view name, std::string path);
  static std::string gameFolder(std::string_view name);
};

}  // namespace platform
