/*
 * Works out the per-user storage path in steps: pick a root folder, vet the company and
 * application names, join them, and create the folder if asked. The root comes from the override
 * when one is set, otherwise from the environment. An empty string means failure and is passed up
 * through the steps, so callers must test for it before using a path.
 */
#include "platform/fs/StorageFolder.h"

#include <cstdlib>

#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Held in a function so that it is built on first use; setUserDataRootOverride writes it and
// userDataRoot reads it.
std::string& rootOverride() {
  static std::string path;
  return path;
}

// A lone separator is kept, so "/" stays the root while "/data//" becomes "/data".
std::string withoutTrailingSeparators(std::string s) {
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  return s;
}

}  // namespace

// Anything that would leave the user data folder is replaced.
std::string StorageFolder::checkedFolderName(std::string_view name) {
  bool bad = name.empty() || name == "." || name == "..";
  // The cast matters where char is signed: bytes of 0x80 and above would be negative, fall below
  // 0x20 and get UTF-8 names refused.
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) bad = true;
  if (!bad) return std::string(name);
  // Said once per name: the same configured name is checked on every path.
  static std::string lastRefused;
  if (lastRefused != name) {
    lastRefused = std::string(name);
    BT_TRACE("Storage folder name \"" + lastRefused + "\" refused; using \"_\"");
  }
  return "_";
}

void StorageFolder::setUserDataRootOverride(const std::string& path) { rootOverride() = path; }

std::string StorageFolder::userDataRoot() {
  if (!rootOverride().empty()) return withoutTrailingSeparators(rootOverride());
#ifdef _WIN32
  const char* appData = std::getenv("APPDATA");
  if (appData && *appData) return withoutTrailingSeparators(appData);
  return std::string();
#else
  // Only an absolute XDG_DATA_HOME counts; a relative one is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return withoutTrailingSeparators(xdg);
  const char* home = std::getenv("HOME");
  std::string h = home && home[0] == '/' ? home : "";
  if (h.empty()) {
    // Reached when HOME is unset, empty or relative. The path is copied at once because later
    // calls may overwrite the storage getpwuid returns.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') h = pw->pw_dir;
  }
  if (h.empty()) return std::string();
  return FileSystem::join(withoutTrailingSeparators(h), ".local/share");
#endif
}

std::string StorageFolder::applicationStorageDirectory(std::string_view company,
                                                       std::string_view application) {
  std::string root = userDataRoot();
  if (root.empty()) {
    BT_TRACE("No user data folder: saving is not possible");
    return std::string();
  }
  return FileSystem::join(FileSystem::join(root, checkedFolderName(company)), checkedFolderName(application)) + "/";
}

std::string StorageFolder::ensureApplicationStorageDirectory(std::string_view company,
                                                             std::string_view application) {
  std::string dir = applicationStorageDirectory(company, application);
  if (dir.empty() || !FileSystem::createDirectory(dir)) return std::string();
  return dir;
}

}  // namespace platform
