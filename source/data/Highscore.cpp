/*
 * Keeps the best scores and ratings in three static maps and mirrors them into the main save. The
 * public calls turn a name and difficulty into a key with `formatSong`, then go through a setter,
 * which changes the map in memory and has `store` write that whole map and flush. `load` fills the
 * maps from the save, so it has to run once `FlxG::save` exists and before scores are read or
 * written, or a setter would replace the stored map with a nearly empty one. Even the getters can
 * write, because a key not yet known is stored as 0.
 */
#include "source/data/Highscore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/FlxG.h"
#include "engine/util/FlxSave.h"
#include "runtime/Trace.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"

std::map<std::string, int32_t> Highscore::weekScores;
std::map<std::string, int32_t> Highscore::songScores;
std::map<std::string, double> Highscore::songRating;

namespace {

template <class V>
void store(const char* saveKey, const std::map<std::string, V>& map) {
  // With no save, or with save data that can't take keys, the write is silently dropped; the map
  // in memory keeps the change and later reads see it.
  if (!FlxG::save) return;
  if (!FlxG::save->data.isRecord() && !FlxG::save->data.isMap()) return;
  Dynamic stored = Dynamic::stringMap();
  for (const auto& [key, value] : map) stored.set(key, Dynamic(value));
  FlxG::save->data.set(saveKey, stored);
  FlxG::save->flush();
}

// Accepts a float as well as an int and cuts its fraction: 1500.9 gives 1500.
bool wholeScore(const Dynamic& v, int32_t& out) {
  if (v.isInt()) {
    out = v.intValue();
    return true;
  }
  if (!v.isFloat()) return false;
  const double d = v.floatValue();
  // The range test comes before the cast, as casting an out-of-range double to int32_t is
  // undefined. It is written as a negated "inside" test so that NaN, for which both comparisons
  // are false, is rejected too.
  if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())) return false;
  out = static_cast<int32_t>(d);
  return true;
}

bool finiteNumber(const Dynamic& v, double& out) {
  if (!v.isNumber() || !std::isfinite(v.asNumber())) return false;
  out = v.asNumber();
  return true;
}

// The stored map under `saveKey` into `map` when it is a map; entries of
// another kind are left out.
template <class V>
void take(const Dynamic& data, const char* saveKey, std::map<std::string, V>& map,
          bool (*read)(const Dynamic&, V&)) {
  // An absent key or a value that is not a map leaves `map` untouched. Otherwise the entries are
  // gathered in `loaded` and replace the map as a whole, so scores held only in memory are gone
  // afterwards.
  const Dynamic stored = data.get(saveKey);
  if (stored.isNull()) return;
  if (!stored.isRecord() && !stored.stringMapBox()) {
    BT_TRACE(std::string("Highscore: the saved \"") + saveKey + "\" is not a map of scores; it is not loaded");
    return;
  }
  std::map<std::string, V> loaded;
  int skipped = 0;
  for (const std::string& key : stored.keys()) {
    V value{};
    if (read(stored.get(key), value)) loaded[key] = value;
    else ++skipped;
  }
  if (skipped) {
    BT_TRACE(std::string("Highscore: left out ") + std::to_string(skipped) + " saved \"" + saveKey +
             "\" entries that are not numbers in range");
  }
  map = std::move(loaded);
}

}  // namespace

// Each map is taken on its own, so an unusable "songScores" doesn't stop the ratings or week
// scores from loading.
void Highscore::load() {
  if (!FlxG::save) return;
  const Dynamic& data = FlxG::save->data;
  if (data.isNull()) return;
  take<int32_t>(data, "weekScores", weekScores, &wholeScore);
  take<int32_t>(data, "songScores", songScores, &wholeScore);
  take<double>(data, "songRating", songRating, &finiteNumber);
}

std::string Highscore::formatSong(std::string_view name, int32_t difficulty) {
  return Paths::formatToSongPath(name) + CoolUtil::getDifficultyFilePath(difficulty);
}

// A score equal to the stored one counts as no improvement. The rating belongs to the best score,
// not to the best rating: it is skipped when the score is not beaten, and replaces a higher rating
// when it is. A negative rating, the default, means none was given and leaves the old one in
// place.
void Highscore::saveScore(std::string_view song, int32_t score, int32_t difficulty, double rating) {
  const std::string key = formatSong(song, difficulty);
  auto it = songScores.find(key);
  if (it != songScores.end() && it->second >= score) return;
  setScore(key, score);
  if (rating >= 0) setRating(key, rating);
}

// A week not yet in the map stores whatever score is given, even 0; after that only a strictly
// higher one replaces it.
void Highscore::saveWeekScore(std::string_view week, int32_t score, int32_t difficulty) {
  const std::string key = formatSong(week, difficulty);
  auto it = weekScores.find(key);
  if (it == weekScores.end() || it->second < score) setWeekScore(key, score);
}

namespace {

// The entry of a key; a missing one is first stored (and saved) as 0.
template <class V>
V readOrStoreZero(std::map<std::string, V>& map, const std::string& key, void (*set)(const std::string&, V)) {
  // The setter adds the key to the same map that is passed in, so the lookup below finds it. Only
  // the first read of a key costs a flush.
  if (!map.count(key)) set(key, 0);
  return map[key];
}

}  // namespace

int32_t Highscore::getScore(std::string_view song, int32_t difficulty) {
  return readOrStoreZero(songScores, formatSong(song, difficulty), &setScore);
}

double Highscore::getRating(std::string_view song, int32_t difficulty) {
  return readOrStoreZero(songRating, formatSong(song, difficulty), &setRating);
}

int32_t Highscore::getWeekScore(std::string_view week, int32_t difficulty) {
  return readOrStoreZero(weekScores, formatSong(week, difficulty), &setWeekScore);
}

// The keys are kept with the value 0 rather than erased. This goes straight to the setters, which
// don't compare, since `saveScore` would refuse to lower a score.
void Highscore::resetSong(std::string_view song, int32_t difficulty) {
  const std::string key = formatSong(song, difficulty);
  setScore(key, 0);
  setRating(key, 0);
}

void Highscore::resetWeek(std::string_view week, int32_t difficulty) { setWeekScore(formatSong(week, difficulty), 0); }

void Highscore::setScore(const std::string& key, int32_t score) {
  songScores[key] = score;
  store("songScores", songScores);
}

void Highscore::setRating(const std::string& key, double rating) {
  songRating[key] = rating;
  store("songRating", songRating);
}

void Highscore::setWeekScore(const std::string& key, int32_t score) {
  weekScores[key] = score;
  store("weekScores", weekScores);
}

double Highscore::floorDecimal(double value, int32_t decimals) {
  if (!std::isfinite(value)) return value;
  // Rounded down in decimal, on the value as fifteen significant digits
  // write it (all a double is sure to hold): 0.57 * 100 is a hair under 57
  // in binary, and rounding that down would show 56.99.
  char text[32];
  // The absolute value keeps a sign out of `text`, so text[0] is the first digit and the other 14
  // start at text + 2. The longest result, with a three-digit exponent, has 21 characters and fits
  // the buffer.
  std::snprintf(text, sizeof text, "%.14e", std::fabs(value));  // d.dddddddddddddde±x
  std::string digits(1, text[0]);
  digits.append(text + 2, 14);
  const int64_t exponent = std::strtol(std::strchr(text, 'e') + 1, nullptr, 10);
  const int64_t places = std::max<int32_t>(decimals, 0);
  // The digits that stay, counted from the first; the value is 0.digits
  // times ten to the power exponent + 1.
  const int64_t kept = exponent + 1 + places;
  // When all fifteen digits stay there is nothing to cut, so the value goes back unchanged. For
  // 12.345 at 2 places the exponent is 1 and `kept` is 4: "1234" stays and the result is 12.34.
  if (kept >= static_cast<int64_t>(digits.size())) return value;
  std::string whole = kept > 0 ? digits.substr(0, static_cast<size_t>(kept)) : std::string("0");
  // True when a non-zero digit is dropped. With `kept` at 0 or below every digit counts as
  // dropped: -0.001 at 2 places has `kept` 0, so "0" is raised to "1" and gives -0.01. -1.234
  // becomes "123", then "124", so -1.24; -9.999 carries through all its nines to "1000", so -10.
  const bool cut = digits.find_first_not_of('0', static_cast<size_t>(std::max<int64_t>(kept, 0))) != std::string::npos;
  const bool negative = std::signbit(value);
  if (negative && cut) {
    // Down is away from zero: one more in the last place kept.
    size_t at = whole.size();
    while (at > 0 && whole[at - 1] == '9') whole[--at] = '0';
    if (at == 0) whole.insert(whole.begin(), '1');
    else ++whole[at - 1];
  }
  // The digits go back through `strtod` as text such as "57e-2", which gives the double nearest to
  // 0.57 without the error a division or multiplication could add.
  const std::string shown = (negative ? "-" : "") + whole + "e-" + std::to_string(places);
  return std::strtod(shown.c_str(), nullptr);
}

void Highscore::initClass() {
  weekScores.clear();
  songScores.clear();
  songRating.clear();
}

// Empties only the maps in memory; `store` is not called, so the saved scores stay as they are.
void Highscore::shutdownClass() { initClass(); }
