// The week lists read from hostile text: the input is the mods list
// (modsList.txt beside the mods folder) and, after its first NUL byte, the
// week list of the global mods folder and of each mod (weekList.txt). The
// weeks are loaded for both menus: every listed week is loaded once, at most
// WeekData::kMaxWeeks of them, each from one folder directly under mods/
// (or the base tree), and the mod made current is such a folder too.
#include <filesystem>
#include <set>
#include <string>

#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "source/core/Paths.h"
#include "source/data/WeekData.h"
#include "tests/fuzz/Fuzz.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWeek = R"({"songs": [["Tune", "dad", [1, 2, 3]]], "weekName": "w"})";

// A game folder of this process's own, removed at exit: a base tree with
// its week list, and mods "alpha" and "beta" with weeks of their own.
struct Folders : fuzz::ScratchFolder {
  Folders() : ScratchFolder("weeklists") {
    write("assets/weeks/weekList.txt", "base\n");
    write("assets/weeks/base.json", kWeek);
    for (const char* mod : {"alpha", "beta"})
      for (const char* week : {"a", "b", "base"}) write(std::string("mods/") + mod + "/weeks/" + week + ".json", kWeek);
    write("mods/weeks/g.json", kWeek);
    platform::ContentPath::setGameFolder("assets", root + "/assets");
    platform::ContentPath::setGameFolder("mods", root + "/mods");
  }
  void write(const std::string& relative, std::string_view text) const {
    const fs::path path = fs::path(root) / relative;
    fs::create_directories(path.parent_path());
    fuzz::check(platform::FileSystem::writeText(path.string(), std::string(text)), "a game file is written");
  }
};

bool oneFolder(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." && name != "..";
}

void checkLoaded() {
  fuzz::check(WeekData::weeksList.size() == WeekData::weeksLoaded.size(), "every listed week is loaded once");
  fuzz::check(WeekData::weeksList.size() <= WeekData::kMaxWeeks, "the weeks are bounded");
  std::set<std::string> seen;
  for (const std::string& name : WeekData::weeksList) {
    fuzz::check(seen.insert(name).second, "a week is listed once");
    auto found = WeekData::weeksLoaded.find(name);
    fuzz::check(found != WeekData::weeksLoaded.end() && found->second, "a listed week is loaded");
    fuzz::check(oneFolder(found->second->folder), "a week's folder is one folder under mods/");
  }
  WeekData::loadTheFirstEnabledMod();
  fuzz::check(oneFolder(Paths::currentModDirectory), "the current mod is one folder under mods/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static Folders folders;
  const std::string_view text = fuzz::text(data, size);
  const size_t nul = text.find('\0');
  const std::string_view modsList = text.substr(0, nul);
  const std::string_view weekList = nul == std::string_view::npos ? std::string_view() : text.substr(nul + 1);
  folders.write("modsList.txt", modsList);
  for (const char* folder : {"mods/weeks/", "mods/alpha/weeks/", "mods/beta/weeks/"})
    folders.write(std::string(folder) + "weekList.txt", weekList);
  for (bool storyMode : {false, true}) {
    WeekData::reloadWeekFiles(storyMode);
    checkLoaded();
  }
  Paths::currentModDirectory.clear();
  return 0;
}
