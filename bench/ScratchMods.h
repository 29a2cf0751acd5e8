#pragma once
// A mods folder of a benchmark's own: made under the temporary folder with
// its "scripts" folder, the game's "mods" while it lives, and removed (and
// the game's "mods" forgotten) when it goes, however the benchmark ends.
//
//   const ScratchMods scratch("bt-bench-texts");
//   std::ofstream(scratch.mods() / "scripts" / "texts.lua") << script;

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/fs/ContentPath.h"

class ScratchMods {
 public:
  explicit ScratchMods(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) root_ = pattern;
    std::error_code ec;
    std::filesystem::create_directories(mods() / "scripts", ec);
    platform::ContentPath::setGameFolder("mods", mods().string());
  }
  ~ScratchMods() {
    platform::ContentPath::setGameFolder("mods", "");
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  ScratchMods(const ScratchMods&) = delete;
  ScratchMods& operator=(const ScratchMods&) = delete;

  // The folder that holds "mods".
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path mods() const { return root_ / "mods"; }

 private:
  std::filesystem::path root_;
};
