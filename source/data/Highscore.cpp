#include "source/data/Highscore.h"

#include <cmath>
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
  if (!FlxG::save) return;
  if (!FlxG::save->data.isRecord() && !FlxG::save->data.isMap()) return;
  Dynamic stored = Dynamic::stringMap();
  for (const auto& [key, value] : map) stored.set(key, Dynamic(value));
  FlxG::save->data.set(saveKey, stored);
  FlxG::save->flush();
}

bool wholeScore(const Dynamic& v, int32_t& out) {
  if (v.isInt()) {
    out = v.intValue();
    return true;
  }
  if (!v.isFloat()) return false;
  const double d = v.floatValue();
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

void Highscore::saveScore(std::string_view song, int32_t score, int32_t difficulty, double rating) {
  const std::string key = formatSong(song, difficulty);
  auto it = songScores.find(key);
  if (it != songScores.end() && it->second >= score) return;
  setScore(key, score);
  if (rating >= 0) setRating(key, rating);
}

void Highscore::saveWeekScore(std::string_view week, int32_t score, int32_t difficulty) {
  const std::string key = formatSong(week, difficulty);
  auto it = weekScores.find(key);
  if (it == weekScores.end() || it->second < score) setWeekScore(key, score);
}

namespace {

// The entry of a key; a missing one is first stored (and saved) as 0.
template <class V>
V readOrStoreZero(std::map<std::string, V>& map, const std::string& key, void (*set)(const std::string&, V)) {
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
  if (decimals <= 0) return std::floor(value);
  double factor = 1;
  for (int32_t i = 0; i < decimals && i < 308; ++i) factor *= 10;
  // Rounded down to a whole number; past 32 bits the whole number is kept
  // as a double instead of wrapping, and a value the factor would carry to
  // infinity is kept as it is.
  const double scaled = value * factor;
  if (!std::isfinite(scaled)) return value;
  return std::floor(scaled) / factor;
}

void Highscore::initClass() {
  weekScores.clear();
  songScores.clear();
  songRating.clear();
}

void Highscore::shutdownClass() { initClass(); }
