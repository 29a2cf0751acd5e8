#pragma once
// Week files (weeks/<name>.json in the base tree or a mod) and the registry
// of the weeks loaded for the story or the free-play menu.
//
// `reloadWeekFiles` looks in "mods/", "assets/", the enabled mods in the
// order of the mods list ("modsList.txt" in the working folder, lines
// <folder>|<1 or 0>), then the other mod folders in listing order. The base
// week list comes first, then each directory's own week list, then every
// other week file of its weeks folder; a week name is loaded once, and a
// week hidden for the menu's mode does not claim its name.
//
// Week files are untrusted: a file that is not JSON or holds a value of the
// wrong type or range is passed over with a diagnostic naming it. Week and
// mod names reach the file system only through `Paths::confine`.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"
#include "source/core/ContentLoad.h"

// One song of a week: [name, free-play character, [red, green, blue]].
struct WeekSong {
  std::string name;
  std::string character;
  std::array<int32_t, 3> color{146, 113, 253};
  bool operator==(const WeekSong&) const = default;
};

template <>
struct DynTraits<WeekSong> {
  static Dynamic to(const WeekSong& s);
  static bool from(const Dynamic& d, WeekSong& out);
};

// The week file as read. A text or list the file lacks is absent; a flag it
// lacks is false.
struct WeekDefinition {
  std::optional<std::vector<WeekSong>> songs;
  std::optional<std::vector<std::string>> weekCharacters;
  std::optional<std::string> weekBackground;
  std::optional<std::string> weekBefore;
  std::optional<std::string> storyName;
  std::optional<std::string> weekName;
  std::optional<std::vector<int32_t>> freeplayColor;
  bool startUnlocked = false;
  bool hiddenUntilUnlocked = false;
  bool hideStoryMode = false;
  bool hideFreeplay = false;
  std::optional<std::string> difficulties;
};

// A loaded week: the file's fields (read by name, as scripts and the menus
// know them) with the week's name and the mod folder it came from.
class WeekData : public Object, public WeekDefinition {
  BT_CLASS(WeekData, Object)

 public:
  WeekData() = default;
  WeekData(const WeekDefinition& definition, std::string fileName);

  std::string folder;    // the mod folder of the file; "" for the base tree and "mods/"
  std::string fileName;  // the week's name

  static std::map<std::string, Ref<WeekData>> weeksLoaded;
  static std::vector<std::string> weeksList;
  // The weeks the player finished (week file name to flag): the story menu's
  // "weekCompleted" by name, written to the main save when a week ends.
  static std::map<std::string, bool> weekCompleted;
  // Replaces `weekCompleted` with the save's "weekCompleted" record (in the
  // save data `data`): each a week name and a flag. Entries of another kind
  // are left out, the first few named in a diagnostic and the rest counted in
  // one line; anything but a record leaves the finished weeks as they are.
  static void loadWeekCompleted(const Dynamic& data);

  // The mods list, read from the working folder.
  static constexpr const char* kModsList = "modsList.txt";

  // At most this many weeks are loaded (the game's own first, then the
  // mods' in their order); the story menu shows a title per week and free
  // play a row per song, so mods' thousands of week files are cut here,
  // with one diagnostic.
  static constexpr size_t kMaxWeeks = 200;

  static void reloadWeekFiles(bool isStoryMode = false);
  // Loads the week at `path` (a game path) under `name` unless a week of
  // that name is loaded, it is hidden for the mode, or kMaxWeeks are loaded
  // (the file is then not read).
  static void addWeek(const std::string& name, const std::string& path, const std::string& directory,
                      size_t index, size_t baseCount, bool isStoryMode);
  // The week file at a game path. Missing (no diagnostic) when there is no
  // file or it is empty; otherwise a failure with a diagnostic naming it.
  static Loaded<WeekDefinition> getWeekFile(const std::string& path);
  static Loaded<WeekDefinition> parse(std::string_view text, const std::string& file = "week");

  // The week at `storyWeek` in `weeksList`; null outside it.
  static Ref<WeekData> getCurrentWeek(int32_t storyWeek);
  static std::optional<std::string> getWeekFileName(int32_t storyWeek);

  // The difficulty names a week's "difficulties" text gives, or none when
  // it leaves the default list. The text is trimmed and cut at ","; walking
  // back from the last name to the second, each is trimmed and an empty one
  // takes the first empty name out of the list; a list whose first name is
  // then empty gives none. The first name is not trimmed on its own, so a
  // blank before the first "," stays part of it.
  static std::vector<std::string> difficultyNames(std::string_view text);

  static void setDirectoryFromWeek(const WeekData* week = nullptr);
  // The mod folders that are on: those the mods list turns on, in its
  // order, then the other folders under mods/ it does not turn off.
  static std::vector<std::string> enabledModFolders();
  // The first folder of enabledModFolders that holds `relative` (a path in
  // a mod's layout, "data/<song>/<song>.json"), or none.
  static std::optional<std::string> modFolderHolding(const std::string& relative);
  static void loadTheFirstEnabledMod();
  static WeekDefinition createWeekFile();

  static void initClass();
  static void shutdownClass();
};
