/*
 * Reads week files into checked records and keeps the ordered registry of weeks that the menus
 * index by number. `reloadWeekFiles` empties the registry, builds the list of directories with
 * help from the mods list, and hands each candidate to `addWeek`, which reads it through
 * `getWeekFile` and `parse` and enters it unless it is refused or hidden. The readers in the
 * unnamed namespace report a bad value by throwing, and `content::parseWith` gives `parse` a
 * `Loaded` result. The registry, the finished weeks and `Paths::currentModDirectory` are shared
 * static state, so a reload changes what each later look-up sees.
 */
#include "source/data/WeekData.h"

#include <algorithm>
#include <cerrno>

#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"

// `weeksList` holds the order and `weeksLoaded` the weeks themselves. `addWeek` enters a name in
// both or in neither, and a clear of one goes with a clear of the other; keep it so, since
// `getCurrentWeek` goes from a position to a name to a week.
std::map<std::string, Ref<WeekData>> WeekData::weeksLoaded;
std::vector<std::string> WeekData::weeksList;
std::map<std::string, bool> WeekData::weekCompleted;

namespace {

using content::element;
using content::refuse;

// Exactly three whole numbers from 0 to 255 are accepted. The braces evaluate them from left to
// right, so with several bad channels the first one is the one reported.
std::array<int32_t, 3> readColor(const Dynamic& v, std::string_view path) {
  if (!v.isArray() || v.length() != 3) refuse(path, "expected a colour [red, green, blue]");
  return {content::whole(v.at(0), element(path, 0), 0, 255), content::whole(v.at(1), element(path, 1), 0, 255),
          content::whole(v.at(2), element(path, 2), 0, 255)};
}

WeekSong readSong(const Dynamic& v, std::string_view path) {
  // Only the name is demanded. A null character becomes an empty text, and a null colour keeps the
  // default of `WeekSong`, 146, 113, 253.
  if (!v.isArray() || v.length() < 1) refuse(path, "expected a song [name, character, [red, green, blue]]");
  WeekSong song;
  song.name = content::text(v.at(0), element(path, 0));
  song.character = content::optText(v.at(1), element(path, 1)).value_or("");
  if (!v.at(2).isNull()) song.color = readColor(v.at(2), element(path, 2));
  return song;
}

std::optional<std::vector<std::string>> optTexts(const Dynamic& v, std::string_view path) {
  // An absent list stays distinct from an empty one: null gives nullopt, while [] gives an empty
  // vector. One element that is not a text refuses the whole list.
  if (v.isNull()) return std::nullopt;
  if (!v.isArray()) refuse(path, "expected a list of texts");
  std::vector<std::string> out;
  for (int32_t i = 0; i < v.length(); ++i) out.push_back(content::text(v.at(i), element(path, i)));
  return out;
}

WeekDefinition readWeek(const Dynamic& root) {
  // Each field is passed with its own path so that a refusal can name the place, such as the
  // second song's colour. One bad field refuses the whole week; no half-read definition gets out.
  if (!root.isRecord()) refuse("(top)", "expected a week object");
  WeekDefinition w;
  const Dynamic songs = root.get("songs");
  if (!songs.isNull()) {
    if (!songs.isArray()) refuse("songs", "expected a list of songs");
    // Made before the loop so that an empty "songs" list is still present in the result, unlike a
    // missing one.
    w.songs.emplace();
    for (int32_t i = 0; i < songs.length(); ++i) w.songs->push_back(readSong(songs.at(i), element("songs", i)));
  }
  w.weekCharacters = optTexts(root.get("weekCharacters"), "weekCharacters");
  w.weekBackground = content::optText(root.get("weekBackground"), "weekBackground");
  w.weekBefore = content::optText(root.get("weekBefore"), "weekBefore");
  w.storyName = content::optText(root.get("storyName"), "storyName");
  w.weekName = content::optText(root.get("weekName"), "weekName");
  const Dynamic color = root.get("freeplayColor");
  if (!color.isNull()) {
    // Read through the fixed array for its length and range checks, then copied to a vector,
    // because the definition's colour is an optional vector. When present it therefore has three
    // entries if it came from a file.
    const std::array<int32_t, 3> c = readColor(color, "freeplayColor");
    w.freeplayColor = std::vector<int32_t>(c.begin(), c.end());
  }
  w.startUnlocked = content::optFlag(root.get("startUnlocked"), "startUnlocked").value_or(false);
  w.hiddenUntilUnlocked = content::optFlag(root.get("hiddenUntilUnlocked"), "hiddenUntilUnlocked").value_or(false);
  w.hideStoryMode = content::optFlag(root.get("hideStoryMode"), "hideStoryMode").value_or(false);
  w.hideFreeplay = content::optFlag(root.get("hideFreeplay"), "hideFreeplay").value_or(false);
  w.difficulties = content::optText(root.get("difficulties"), "difficulties");
  return w;
}

// Whether this reload has already reported the weeks past kMaxWeeks.
bool weeksCut = false;

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The lines of the mods list, or none when there is no list. It lies
// outside the content folders under a fixed name, beside the "mods" folder:
// in the working folder unless the game's mods folder is placed elsewhere.
std::vector<std::string> modsListLines() {
  const std::string folder = platform::FileSystem::directoryOf(platform::ContentPath::gameFolder("mods"));
  const std::string path = platform::FileSystem::join(folder, WeekData::kModsList);
  platform::ReadOptions options;
  // The mods list is held to the same size limit as a JSON content file.
  options.maxSize = content::kMaxJsonBytes;
  platform::FileProblem problem;
  std::optional<std::string> text = platform::FileSystem::readText(path, options, &problem);
  if (!text) {
    // Having no mods list is an ordinary state and stays quiet; other read problems are traced.
    // Both give an empty list, so callers carry on as if nothing were listed.
    if (problem.code != ENOENT) BT_TRACE(std::string("WeekData: could not read ") + WeekData::kModsList + ": " + problem.cause);
    return {};
  }
  return CoolUtil::listFromString(*text);
}

// A mods-list line split at its first "|": the folder and the flag ("" when
// the line has no "|").
std::pair<std::string, std::string> splitLine(const std::string& line) {
  const size_t bar = line.find('|');
  if (bar == std::string::npos) return {line, ""};
  // A second "|" ends the flag and the rest is dropped. For "abc|1|x", bar is 3 and next is 5, so
  // the flag is the 5 - 3 - 1 = 1 character after the bar: "1".
  const size_t next = line.find('|', bar + 1);
  return {line.substr(0, bar), line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1)};
}

// Whether a name from the mods list can be a mod folder: one folder
// directly under "mods/" that the path confinement accepts. A refusal is
// reported (by the confinement for the names it refuses); an empty name is
// passed over quietly.
bool usableModName(const std::string& name) {
  if (name.empty()) return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..") {
    std::string shown;
    // Control characters are shown as "?" so that a name from the list cannot break up the trace
    // line. Where char is signed, bytes from 0x80 up become "?" too.
    for (char c : name) shown += (c >= ' ' && c != 0x7f) ? c : '?';
    BT_TRACE(std::string("WeekData: ") + WeekData::kModsList + " names \"" + shown + "\", which is not a mod folder");
    return false;
  }
  return Paths::confine("mods/" + name).has_value();
}

bool isFolder(const std::string& gamePath) {
  // A path the confinement refuses counts as no folder, so callers need no check of their own.
  std::optional<std::string> file = Paths::confine(gamePath);
  return file && platform::FileSystem::isDirectory(*file);
}

bool hiddenFor(const WeekData& week, bool isStoryMode) {
  return isStoryMode ? week.hideStoryMode : week.hideFreeplay;
}

// "mods/<m>/" -> "<m>".
std::string folderOf(const std::string& directory) {
  // The 6 is the five characters of "mods/" plus the closing slash: "mods/abc/" has 9 characters,
  // so 3 are taken from position 5, giving "abc". A bare "mods/" gives an empty text.
  return directory.size() > 6 ? directory.substr(5, directory.size() - 6) : std::string();
}

}  // namespace

Dynamic DynTraits<WeekSong>::to(const WeekSong& s) {
  // Writes the full three-part form that `readSong` accepts, so a song with valid channels
  // survives the way out and back.
  return Dynamic::array({Dynamic(s.name), Dynamic(s.character),
                         Dynamic::array({Dynamic(s.color[0]), Dynamic(s.color[1]), Dynamic(s.color[2])})});
}

bool DynTraits<WeekSong>::from(const Dynamic& d, WeekSong& out) {
  try {
    // `out` is assigned only once `readSong` has returned, so a refused value leaves the caller's
    // song as it was.
    out = readSong(d, "song");
    return true;
  } catch (const BadContent&) {
    return false;
  }
}

WeekData::WeekData(const WeekDefinition& d, std::string name) : WeekDefinition(d), fileName(std::move(name)) {}

Loaded<WeekDefinition> WeekData::parse(std::string_view text, const std::string& file) {
  return content::parseWith<WeekDefinition>(text, file, &readWeek);
}

Loaded<WeekDefinition> WeekData::getWeekFile(const std::string& path) {
  Loaded<ContentText> text = content::readGameFile(path);
  if (!text) {
    // A refused name was reported by the confinement itself.
    const ContentFault fault = text.failure().fault;
    // Missing files are quiet because `reloadWeekFiles` probes several directories for one name,
    // and most of those probes may find nothing.
    if (fault != ContentFault::Missing && fault != ContentFault::RefusedName) {
      BT_TRACE("Week file passed over: " + text.failure().message);
    }
    return text.failure();
  }
  // An empty file is reported to the caller as Missing, without a trace, before the parser sees
  // it.
  if (text->text.empty()) return content::failure(ContentFault::Missing, path, "the file is empty");
  Loaded<WeekDefinition> week = parse(text->text, path);
  if (!week) BT_TRACE("Week file passed over: " + week.failure().message);
  return week;
}

void WeekData::addWeek(const std::string& name, const std::string& path, const std::string& directory,
                       size_t index, size_t baseCount, bool isStoryMode) {
  // The first file to claim a name keeps it, which is what gives earlier directories their
  // precedence. The tests that need no file come first; the hidden test has to wait, because its
  // flags are in the file.
  if (weeksLoaded.count(name)) return;
  // With 200 weeks loaded the next new name is turned away unread. `weeksCut` holds the trace to
  // one line for each reload.
  if (weeksList.size() >= kMaxWeeks) {
    if (!weeksCut) BT_TRACE("WeekData: more than " + std::to_string(kMaxWeeks) + " weeks; \"" + name +
                             "\" and the weeks after it are not loaded");
    weeksCut = true;
    return;
  }
  Loaded<WeekDefinition> file = getWeekFile(path);
  if (!file) return;
  Ref<WeekData> week = make<WeekData>(*file, name);
  // Indexes below `baseCount` are "mods/" and "assets/", whose weeks keep an empty folder. The
  // test must stay ahead of `folderOf`, which expects a "mods/<m>/" path and would cut "assets/"
  // down to "s".
  if (index >= baseCount) week->folder = folderOf(directory);
  // Returning before the name is entered leaves it free, so a file in a later directory can still
  // supply a visible week under the same name.
  if (hiddenFor(*week, isStoryMode)) return;
  weeksLoaded[name] = week;
  weeksList.push_back(name);
}

std::vector<std::string> WeekData::enabledModFolders() {
  std::vector<std::string> folders;
  std::vector<std::string> disabled;
  for (const std::string& line : modsListLines()) {
    const auto [name, flag] = splitLine(line);
    // Only "0" turns a folder off; a line with another flag, or with none, turns it on. For an
    // existing folder the first line decides: "x|0" then "x|1" leaves it off, since `disabled` is
    // consulted, and "x|1" then "x|0" leaves it on, since it is already in `folders`.
    if (flag == "0") {
      disabled.push_back(name);
      continue;
    }
    if (!usableModName(name)) continue;
    if (isFolder("mods/" + name) && !contains(Paths::ignoreModFolders, name) && !contains(disabled, name) &&
        !contains(folders, name)) {
      folders.push_back(name);
    }
  }
  // Folders the list does not mention count as enabled and go after the listed ones, so a newly
  // added mod works before the list knows of it.
  for (const std::string& name : Paths::getModDirectories())
    if (!contains(disabled, name) && !contains(folders, name)) folders.push_back(name);
  return folders;
}

std::optional<std::string> WeekData::modFolderHolding(const std::string& relative) {
  // The mods list is read and the folders are listed again on each call, so keep this out of
  // per-frame code.
  for (const std::string& name : enabledModFolders())
    if (Paths::existsOnDisk("mods/" + name + "/" + relative)) return name;
  return std::nullopt;
}

void WeekData::reloadWeekFiles(bool isStoryMode) {
  weeksList.clear();
  weeksLoaded.clear();
  weeksCut = false;
  std::vector<std::string> directories = {"mods/", "assets/"};
  // Taken before the mod folders are appended, so it is 2: `addWeek` uses it to tell the base
  // directories from the mods.
  const size_t baseCount = directories.size();
  for (const std::string& name : enabledModFolders()) directories.push_back("mods/" + name + "/");

  // First pass: the base list fixes the order of its names, and each name is tried in the
  // directories in turn until one supplies it. As "mods/" stands before "assets/", a file there
  // replaces the base week without moving it.
  for (const std::string& name : CoolUtil::coolTextFile("assets/weeks/weekList.txt")) {
    // A missing or hidden week leaves the name to the next directory.
    for (size_t i = 0; i < directories.size() && !weeksLoaded.count(name); ++i) {
      addWeek(name, directories[i] + "weeks/" + name + ".json", directories[i], i, baseCount, isStoryMode);
    }
  }

  for (size_t i = 0; i < directories.size(); ++i) {
    const std::string weeks = directories[i] + "weeks/";
    if (!Paths::existsOnDisk(weeks)) continue;
    // The directory's own list goes before the folder listing, so listed weeks keep the order its
    // author gave them and the listing only adds the rest. Names already loaded are dropped by
    // `addWeek`.
    for (const std::string& name : CoolUtil::coolTextFile(weeks + "weekList.txt")) {
      const std::string path = weeks + name + ".json";
      if (Paths::existsOnDisk(path)) addWeek(name, path, directories[i], i, baseCount, isStoryMode);
    }
    // `readDirectory` is given the confined path, while `addWeek` still receives the game path,
    // which its reader resolves itself.
    const std::optional<std::string> folder = Paths::confine(weeks);
    if (!folder) continue;
    for (const std::string& entry : platform::FileSystem::readDirectory(*folder)) {
      const std::string path = weeks + entry;
      // Passes over weekList.txt and other files without the extension, and also a folder whose
      // name happens to end in ".json".
      if (entry.size() < 5 || entry.compare(entry.size() - 5, 5, ".json") != 0 || isFolder(path)) continue;
      addWeek(entry.substr(0, entry.size() - 5), path, directories[i], i, baseCount, isStoryMode);
    }
  }
}

Ref<WeekData> WeekData::getCurrentWeek(int32_t storyWeek) {
  std::optional<std::string> name = getWeekFileName(storyWeek);
  if (!name) return nullptr;
  auto it = weeksLoaded.find(*name);
  return it == weeksLoaded.end() ? nullptr : it->second;
}

std::optional<std::string> WeekData::getWeekFileName(int32_t storyWeek) {
  // A negative number and one past the end both give no name, so menus may ask with an unchecked
  // position.
  if (storyWeek < 0 || static_cast<size_t>(storyWeek) >= weeksList.size()) return std::nullopt;
  return weeksList[static_cast<size_t>(storyWeek)];
}

std::vector<std::string> WeekData::difficultyNames(std::string_view text) {
  const std::string_view whole = CoolUtil::trim(text);
  // A blank text returns here, so the list below starts with at least one name and `size() - 1`
  // cannot wrap.
  if (whole.empty()) return {};
  std::vector<std::string> names;
  for (size_t start = 0;;) {
    const size_t comma = whole.find(',', start);
    names.emplace_back(whole.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // For "Easy, Normal,,Hard" the pieces are "Easy", " Normal", "" and "Hard". At i = 2 the empty
  // piece is erased, and at i = 1 " Normal" is trimmed, giving Easy, Normal, Hard. For ",A," the
  // last empty piece erases the one at the front, then the next step erases the remaining one,
  // giving just A.
  for (size_t i = names.size() - 1; i >= 1; --i) {
    if (i >= names.size()) continue;
    // A new string is built before the assignment because the trimmed view points into the very
    // text being replaced.
    names[i] = std::string(CoolUtil::trim(names[i]));
    if (names[i].empty()) names.erase(std::find(names.begin(), names.end(), std::string()));
  }
  if (names.empty() || names.front().empty()) return {};
  return names;
}

void WeekData::setDirectoryFromWeek(const WeekData* week) {
  // Cleared first, so a null week or one from the base directories leaves no mod folder selected
  // instead of the previous week's.
  Paths::currentModDirectory.clear();
  if (week && !week->folder.empty()) Paths::currentModDirectory = week->folder;
}

void WeekData::loadTheFirstEnabledMod() {
  Paths::currentModDirectory.clear();
  for (const std::string& line : modsListLines()) {
    const auto [name, flag] = splitLine(line);
    // Stricter than `enabledModFolders`: the flag must be exactly "1", so a line without a flag is
    // not picked. Whether the folder exists is not tested here.
    if (flag != "1") continue;
    // A name that cannot be a mod folder would only be refused by every
    // look-up made with it; it is not taken.
    if (!usableModName(name)) continue;
    Paths::currentModDirectory = name;
    return;
  }
}

WeekDefinition WeekData::createWeekFile() {
  // A filled-in starting definition; the caller gets its own copy and nothing is entered in the
  // registry.
  WeekDefinition w;
  const std::array<int32_t, 3> purple{146, 113, 253};
  w.songs = std::vector<WeekSong>{{"First Light", "dad", purple}, {"Brass Lantern", "dad", purple},
                                  {"Tallow Run", "dad", purple}};
  w.weekCharacters = std::vector<std::string>{"dad", "bf", "gf"};
  w.weekBackground = "stage";
  w.weekBefore = "week1";
  w.storyName = "Your New Week";
  w.weekName = "Custom Week";
  w.freeplayColor = std::vector<int32_t>{146, 113, 253};
  w.startUnlocked = true;
  w.hiddenUntilUnlocked = false;
  w.hideStoryMode = false;
  w.hideFreeplay = false;
  w.difficulties = "";
  return w;
}

void WeekData::initClass() {
  weeksLoaded.clear();
  weeksList.clear();
  // The finished weeks are cleared here but not by `reloadWeekFiles`, so progress outlasts a
  // change of menu or mods.
  weekCompleted.clear();
}

void WeekData::shutdownClass() { initClass(); }

BT_REFLECT(WeekData, "WeekData") {
  c.scriptable();
  c.field("folder", &WeekData::folder);
  c.field("songs", &WeekData::songs);
  c.field("weekCharacters", &WeekData::weekCharacters);
  c.field("weekBackground", &WeekData::weekBackground);
  c.field("weekBefore", &WeekData::weekBefore);
  c.field("storyName", &WeekData::storyName);
  c.field("weekName", &WeekData::weekName);
  c.field("freeplayColor", &WeekData::freeplayColor);
  c.field("startUnlocked", &WeekData::startUnlocked);
  c.field("hiddenUntilUnlocked", &WeekData::hiddenUntilUnlocked);
  c.field("hideStoryMode", &WeekData::hideStoryMode);
  c.field("hideFreeplay", &WeekData::hideFreeplay);
  c.field("difficulties", &WeekData::difficulties);
  c.field("fileName", &WeekData::fileName);
  c.staticField("weeksList", &WeekData::weeksList);
  // Scripts get a new map at each read, so adding or removing names in it does not touch the
  // registry.
  c.staticProperty("weeksLoaded", [] {
    Dynamic map = Dynamic::stringMap();
    for (const auto& [name, week] : WeekData::weeksLoaded) map.set(name, Dynamic(week));
    return map;
  });
}

void WeekData::loadWeekCompleted(const Dynamic& data) {
  const Dynamic stored = data.isRecord() ? data.get("weekCompleted") : Dynamic();
  // A save without the record changes nothing; this is not the same as an empty record, which
  // clears the finished weeks below.
  if (stored.isNull()) return;
  if (!stored.isRecord()) {
    BT_TRACE("the save's weekCompleted is not a record of week names; no week counts as finished");
    return;
  }
  // A few bytes of save text can hold a million entries: a line for each
  // would flood the log on every start.
  constexpr int64_t kNamedOneByOne = 8;
  // Counts the entries that are not flags, named or not. With 11 of them, 8 get a line each and
  // the closing line reports 11 - 8 = 3 more.
  int64_t skipped = 0;
  std::map<std::string, bool> weeks;
  for (const std::string& week : stored.keys()) {
    const Dynamic flag = stored.get(week);
    if (flag.isBool()) {
      weeks[week] = flag.boolValue();
    } else if (skipped++ < kNamedOneByOne) {
      BT_TRACE("the save's weekCompleted." + week + " is not true or false; skipped");
    }
  }
  if (skipped > kNamedOneByOne)
    BT_TRACE("the save's weekCompleted: " + std::to_string(skipped - kNamedOneByOne) +
             " more entries that are not true or false skipped");
  // Replaces the map as a whole after the loop, so finished weeks that the save does not name are
  // dropped, not merged.
  weekCompleted = std::move(weeks);
}
