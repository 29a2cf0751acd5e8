#pragma once
// Files and folders. Paths are UTF-8 text with "/" separators (a "\" is
// accepted where the system takes it). Nothing here throws: failures are
// reported by the result (false, empty, nothing) and, where the caller
// cannot tell why, a diagnostic line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileSystem {
 public:
  static bool exists(const std::string& path);
  static bool isDirectory(const std::string& path);
  static bool isFile(const std::string& path);

  // The names in a folder (no "." or ".."), sorted by their bytes so that
  // every system lists in the same order. Empty when the folder cannot be
  // read.
  static std::vector<std::string> readDirectory(const std::string& path);

  // The whole file; nothing when it cannot be read.
  static std::optional<std::vector<uint8_t>> readBytes(const std::string& path);
  static std::optional<std::string> readText(const std::string& path);

  // Writes the whole file atomically: the data goes to a temporary file in
  // the same folder, is flushed to disk and renamed over `path`, so a crash
  // leaves either the old file or the new one, never a part. The folder
  // must exist. False (with a diagnostic) on failure; the old file stays.
  static bool writeBytes(const std::string& path, const void* data, size_t size);
  static bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeBytes(path, bytes.data(), bytes.size());
  }
  static bool writeText(const std::string& path, std::string_view text) {
    return writeBytes(path, text.data(), text.size());
  }
  // The temporary file `writeBytes` uses for `path`. A leftover one (from a
  // crash) is simply replaced by the next write.
  static std::string tempPathFor(const std::string& path);

  // Deletes a file (not a folder). True when it is gone afterwards.
  static bool deleteFile(const std::string& path);
  // Creates the folder and any missing parents. True when it exists after.
  static bool createDirectory(const std::string& path);

  // "a" + "b" -> "a/b", with exactly one "/" between them; an empty side
  // gives the other one.
  static std::string join(std::string_view a, std::string_view b);
  // The folder part ("a/b/c.txt" -> "a/b"; "c.txt" -> "").
  static std::string directoryOf(std::string_view path);
  // The last part ("a/b/c.txt" -> "c.txt").
  static std::string fileNameOf(std::string_view path);

  // Test seam: called by `writeBytes` after the temporary file is complete
  // and synced, just before the rename. Null (the default) for none.
  using BeforeRenameHook = void (*)(const std::string& tempPath);
  static void setBeforeRenameHook(BeforeRenameHook hook);
};

}  // namespace platform
