/*
 * Keeps the difficulty names that menus and scripts share, and offers small helpers for text,
 * numbers, colours, links and sounds. The difficulty operations read one another: storyDifficulty
 * supplies the index, difficulties turns it into a name, and comparing that name with
 * defaultDifficulty decides whether a chart file gets a suffix. initClass fills the defaults and
 * must run before that comparison means anything. File reads and sound loads pass through Paths or
 * the platform assets. The reflection block at the end checks or fills in script arguments before
 * it calls the same functions.
 */
#include "source/core/CoolUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/Paths.h"

std::vector<std::string> CoolUtil::defaultDifficulties;
std::string CoolUtil::defaultDifficulty;
std::vector<std::string> CoolUtil::difficulties;

namespace {

// The result is a view into the caller's text, so it must not outlive that text. Input of nothing
// but white space gives an empty view.
std::string_view trimmed(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

void CoolUtil::initClass() {
  defaultDifficulties = {"Normal"};
  defaultDifficulty = "Normal";
  // The list starts empty, so until a menu fills it every index is out of range and the default
  // chart is used.
  difficulties.clear();
}

void CoolUtil::shutdownClass() {
  defaultDifficulties.clear();
  defaultDifficulty.clear();
  difficulties.clear();
}

int32_t CoolUtil::storyDifficulty() {
  // The song screen is a later layer of the game: its chosen difficulty is
  // read by name when it is there.
  if (const Class* playState = Reflect::resolveClass("PlayState")) {
    const Dynamic index = Reflect::field(Dynamic(playState), "storyDifficulty");
    // A field that is absent or holds something other than an integer falls through to 0, the
    // first difficulty.
    if (index.isInt()) return index.intValue();
  }
  return 0;
}

std::string CoolUtil::difficultyString() {
  const int32_t index = storyDifficulty();
  // The index and the list are set separately and may disagree, so the range is tested before
  // indexing.
  if (index < 0 || index >= static_cast<int32_t>(difficulties.size())) return "";
  std::string name = difficulties[static_cast<size_t>(index)];
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string CoolUtil::getDifficultyFilePath(std::optional<int32_t> index) {
  // An explicit index overrides the chosen one; without it the current story difficulty is looked
  // up at each call.
  const int32_t i = index.value_or(storyDifficulty());
  if (i < 0 || i >= static_cast<int32_t>(difficulties.size())) {
    BT_TRACE("CoolUtil: no difficulty at index " + std::to_string(i) + " of " + std::to_string(difficulties.size()) +
             "; using the default chart");
    return "";
  }
  const std::string& name = difficulties[static_cast<size_t>(i)];
  // The comparison is exact, case included: "Normal" gives no suffix, while "normal" would give
  // "-normal".
  if (name == defaultDifficulty) return "";
  std::string suffix = "-" + name;
  // Spaces become dashes and the rest is lower-cased byte by byte, so "Very Hard" gives
  // "-very-hard".
  for (char& c : suffix) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return suffix;
}

std::vector<std::string> CoolUtil::listFromString(std::string_view text) {
  std::vector<std::string> lines;
  // Trimming the whole text first drops blank lines at both ends, while those in the middle stay
  // as empty entries: "a\r\n\r\nb\n" gives "a", "" and "b". Empty text still gives one empty
  // entry, not an empty list.
  const std::string_view whole = trimmed(text);
  size_t start = 0;
  while (true) {
    const size_t end = whole.find('\n', start);
    // The second trim takes off the "\r" of Windows line ends as well as indentation.
    lines.emplace_back(trimmed(whole.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> CoolUtil::coolTextFile(std::string_view path) {
  std::string plain(path);
  // "shared:assets/shared/data/x.txt" becomes "assets/shared/data/x.txt". Any other colon is left
  // in place, and the path check in Paths then refuses the name.
  if (const size_t colon = plain.find(':'); colon != std::string::npos && plain.compare(colon + 1, 7, "assets/") == 0)
    plain = plain.substr(colon + 1);  // a library id names its file after the prefix
  if (!Paths::existsOnDisk(plain)) return {};
  std::optional<std::string> text = Paths::readDiskText(plain);
  if (!text) return {};
  return listFromString(*text);
}

std::vector<int32_t> CoolUtil::numberArray(int32_t max, int32_t min) {
  std::vector<int32_t> out;
  // `min` is included and `max` is not: numberArray(5, 2) gives 2, 3, 4. When `min` is not below
  // `max` the list is empty.
  for (int32_t i = min; i < max; ++i) out.push_back(i);
  return out;
}

double CoolUtil::boundTo(double value, double min, double max) {
  // The upper bound is applied first, so the lower one wins if the two are crossed: boundTo(5, 10,
  // 0) gives 10. A NaN value comes back as NaN instead of being clamped.
  const double m = std::isnan(value) ? value : std::min(max, value);
  return std::isnan(m) ? m : std::max(min, m);
}

int32_t CoolUtil::indexOf(const std::vector<std::string>& list, std::string_view name) {
  const auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

int32_t CoolUtil::wrapSelection(int64_t index, int32_t count) {
  if (count <= 0 || index >= count) return 0;
  // A step beyond the list lands on an end row and the excess is not carried over: with 5 rows, 7
  // gives 0 and -3 gives 4.
  return index < 0 ? count - 1 : static_cast<int32_t>(index);
}

uint32_t CoolUtil::dominantColor(FlxSprite& sprite) {
  std::map<uint32_t, int32_t> counts;
  Ref<platform::BitmapData> pixels = sprite.get_pixels();
  if (pixels) {
    // The scan covers one frame's size from the top left corner, cut to the bitmap so that no read
    // falls outside it.
    const int32_t width = std::min(sprite.frameWidth, pixels->width());
    const int32_t height = std::min(sprite.frameHeight, pixels->height());
    for (int32_t x = 0; x < width; ++x)
      for (int32_t y = 0; y < height; ++y) {
        const uint32_t colour = pixels->getPixel32(x, y);
        // Fully transparent pixels with the value 0 do not count, or an empty background would
        // win.
        if (colour != 0) ++counts[colour];
      }
  }
  // Opaque black is set to zero after counting, so outlines cannot win over another colour. The
  // entry also keeps the map from being empty: a sprite that is all black, all transparent or
  // without pixels gives 0xFF000000.
  counts[0xFF000000u] = 0;
  int32_t bestCount = 0;
  uint32_t best = 0;
  // The map runs in ascending colour order and `>=` lets a later entry replace an equal one, so a
  // tie goes to the larger value: 0xFF0000FF and 0xFFFF0000 with 10 pixels each give 0xFFFF0000.
  for (const auto& [colour, count] : counts)
    if (count >= bestCount) {
      bestCount = count;
      best = colour;
    }
  return best;
}

bool CoolUtil::browserLoad(std::string_view site) {
  if (site.empty()) return false;
  return FlxG::openURL(std::string(site));
}

void CoolUtil::precacheSound(std::string_view key, const std::optional<std::string>& library) {
  // The returned sound is dropped; the call is made only for the loading it causes.
  Paths::sound(key, library);
}

void CoolUtil::precacheMusic(std::string_view key, const std::optional<std::string>& library) {
  Paths::music(key, library);
}

void CoolUtil::precacheSoundFile(std::string_view id) {
  // The id is used as given, without the mod lookups, and may be listed as either sound or music.
  // An id listed as neither is skipped silently.
  if (platform::Assets::exists(id, platform::AssetType::SOUND) || platform::Assets::exists(id, platform::AssetType::MUSIC))
    platform::Assets::getSound(id, true);
}

namespace {
std::string textArg(Args a, size_t i) { return a.size() > i && !a[i].isNull() ? a[i].toString() : std::string(); }
// Keeps "no library given" apart from a library's name, since Paths searches differently in the
// two cases.
std::optional<std::string> libraryArg(Args a, size_t i) {
  if (a.size() <= i || a[i].isNull()) return std::nullopt;
  return a[i].toString();
}
}  // namespace

BT_REFLECT(CoolUtil, "CoolUtil") {
  c.scriptable();
  c.staticField("defaultDifficulties", &CoolUtil::defaultDifficulties);
  c.staticField("defaultDifficulty", &CoolUtil::defaultDifficulty);
  c.staticField("difficulties", &CoolUtil::difficulties);
  c.staticMethod("difficultyString", &CoolUtil::difficultyString);
  c.staticMethod("getDifficultyFilePath", [](Args a) -> Dynamic {
    // A missing or null argument means the current difficulty; anything else that is not a number
    // throws, so a mistyped call does not pick a chart by accident.
    if (a.empty() || a[0].isNull()) return CoolUtil::getDifficultyFilePath();
    if (!a[0].isNumber()) throw Error("getDifficultyFilePath: expected Int, got " + a[0].toString());
    return CoolUtil::getDifficultyFilePath(a[0].asInt());
  });
  c.staticMethod("coolTextFile", [](Args a) -> Dynamic { return toDynamic(CoolUtil::coolTextFile(textArg(a, 0))); });
  c.staticMethod("listFromString", [](Args a) -> Dynamic { return toDynamic(CoolUtil::listFromString(textArg(a, 0))); });
  c.staticMethod("numberArray", [](Args a) -> Dynamic {
    // Missing bounds count as 0, so numberArray(3) from a script gives 0, 1, 2.
    return toDynamic(CoolUtil::numberArray(a.size() > 0 ? a[0].asInt() : 0, a.size() > 1 ? a[1].asInt() : 0));
  });
  c.staticMethod("boundTo", &CoolUtil::boundTo);
  c.staticMethod("dominantColor", [](Args a) -> Dynamic {
    FlxSprite* sprite = a.empty() ? nullptr : a[0].objectAs<FlxSprite>();
    if (!sprite) throw Error("dominantColor: expected a sprite");
    // Scripts get the colour as a signed integer with the same bits, so opaque colours are
    // negative: 0xFF000000 reads as -16777216.
    return Dynamic(static_cast<int32_t>(CoolUtil::dominantColor(*sprite)));
  });
  c.staticMethod("browserLoad", [](Args a) -> Dynamic {
    CoolUtil::browserLoad(textArg(a, 0));
    return Dynamic();
  });
  c.staticMethod("precacheSound", [](Args a) -> Dynamic {
    CoolUtil::precacheSound(textArg(a, 0), libraryArg(a, 1));
    return Dynamic();
  });
  c.staticMethod("precacheMusic", [](Args a) -> Dynamic {
    CoolUtil::precacheMusic(textArg(a, 0), libraryArg(a, 1));
    return Dynamic();
  });
  c.staticMethod("precacheSoundFile", [](Args a) -> Dynamic {
    CoolUtil::precacheSoundFile(textArg(a, 0));
    return Dynamic();
  });
}

std::string_view CoolUtil::trim(std::string_view s) { return trimmed(s); }
