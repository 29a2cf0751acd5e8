#include "platform/fs/ContentPath.h"

#include <sys/stat.h>

#include <cstdlib>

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

// Whether `real` (a resolved path) is `root` or lies below it.
bool isUnder(const std::string& real, const std::string& root) {
  if (root == "/") return true;
  return real.size() >= root.size() && real.compare(0, root.size(), root) == 0 &&
         (real.size() == root.size() || real[root.size()] == '/');
}

std::optional<std::string> realPath(const std::string& path) {
  char* r = ::realpath(path.c_str(), nullptr);
  if (!r) return std::nullopt;
  std::string out(r);
  std::free(r);
  return out;
}

// root/clean when every link met on the way down resolves inside the root
// (or the root does not exist, so there is nothing below it to follow). A
// link that leads out, dangles (a write would create its target) or loops
// refuses the key. What does not exist yet follows no link.
std::optional<std::string> confine(std::string_view root, const std::string& clean, std::string_view key) {
  const std::string joined = FileSystem::join(root, clean);
  const auto realRoot = realPath(std::string(root.empty() ? "." : root));
  if (!realRoot) return joined;
  std::string path(root);
  for (size_t i = 0; i <= clean.size();) {
    size_t j = clean.find('/', i);
    if (j == std::string::npos) j = clean.size();
    path = FileSystem::join(path, std::string_view(clean).substr(i, j - i));
    i = j + 1;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) break;
    if (!S_ISLNK(st.st_mode)) continue;
    auto real = realPath(path);
    if (!real) return refuse(key, "is a link that leads nowhere", false);
    if (!isUnder(*real, *realRoot)) return refuse(key, "is a link that leads outside its folder", false);
  }
  return joined;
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
  return confine(root, *clean, key);
}

std::optional<std::string> ContentPath::resolveExisting(const std::vector<std::string>& roots,
                                                        std::string_view key) {
  auto clean = normalize(key);
  if (!clean) return std::nullopt;
  for (const std::string& root : roots) {
    std::string p = FileSystem::join(root, *clean);
    if (!FileSystem::exists(p)) continue;
    return confine(root, *clean, key);  // refused: a mod does not fall back to the game's copy
  }
  return std::nullopt;
}

namespace {
std::string& assetsFolder() {
  static std::string folder = "assets";
  return folder;
}
std::string& modsFolder() {
  static std::string folder = "mods";
  return folder;
}
}  // namespace

void ContentPath::setGameFolder(std::string_view name, std::string path) {
  if (name == "assets") assetsFolder() = path.empty() ? "assets" : std::move(path);
  else if (name == "mods") modsFolder() = path.empty() ? "mods" : std::move(path);
}

std::string ContentPath::gameFolder(std::string_view name) {
  if (name == "assets") return assetsFolder();
  if (name == "mods") return modsFolder();
  return std::string(name);
}

std::optional<std::string> ContentPath::resolveGamePath(std::string_view path) {
  auto clean = normalize(path);
  if (!clean) return std::nullopt;
  const size_t slash = clean->find('/');
  const std::string_view folder = std::string_view(*clean).substr(0, slash);
  if (slash == std::string::npos || (folder != "assets" && folder != "mods"))
    return refuse(path, "lies outside the game's assets and mods folders", false);
  return confine(gameFolder(folder), clean->substr(slash + 1), path);
}

}  // namespace platform
