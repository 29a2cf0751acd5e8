#include "platform/fs/ContentPath.h"

#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"

namespace platform {

namespace {

// The key with control characters shown as "?", fit for a trace line.
std::string printable(std::string_view key) {
  std::string s(key);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return s;
}

std::optional<std::string> refuse(std::string_view key, const char* why, bool quiet) {
  if (!quiet) BT_TRACE("Content path \"" + printable(key) + "\" refused: " + why);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ContentPath::normalize(std::string_view key, bool quiet) {
  if (key.empty()) return refuse(key, "empty", quiet);
  if (key.find('\0') != std::string_view::npos) return refuse(key, "holds a NUL", quiet);
  if (key.find('\\') != std::string_view::npos) return refuse(key, "holds a backslash", quiet);
  if (key.find(':') != std::string_view::npos) return refuse(key, "holds a colon", quiet);
  if (key.front() == '/') return refuse(key, "absolute", quiet);
  std::string out;
  size_t i = 0;
  while (i <= key.size()) {
    size_t j = key.find('/', i);
    if (j == std::string_view::npos) j = key.size();
    std::string_view seg = key.substr(i, j - i);
    if (seg == "..") return refuse(key, "leaves its folder", quiet);
    if (!seg.empty() && seg != ".") {
      if (!out.empty()) out += '/';
      out += seg;
    }
    i = j + 1;
  }
  if (out.empty()) return refuse(key, "names no file", quiet);
  return out;
}

std::optional<std::string> ContentPath::resolve(std::string_view root, std::string_view key) {
  auto clean = normalize(key);
  if (!clean) return std::nullopt;
  return FileSystem::join(root, *clean);
}

std::optional<std::string> ContentPath::resolveExisting(const std::vector<std::string>& roots,
                                                        std::string_view key) {
  auto clean = normalize(key);
  if (!clean) return std::nullopt;
  for (const std::string& root : roots) {
    std::string p = FileSystem::join(root, *clean);
    if (FileSystem::exists(p)) return p;
  }
  return std::nullopt;
}

}  // namespace platform
