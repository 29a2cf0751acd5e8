#pragma once
// The best score and rating of every song and difficulty and the best score
// of every week and difficulty. The three maps live in the main save
// (`FlxG.save`) under "songScores", "songRating" and "weekScores"; every
// write stores the whole map there and flushes the save at once, so the file
// follows each change. A score is only ever replaced by a higher one.
//
// Keys are the song's (or week's) folder form and the difficulty's suffix:
// "My Song" at "Hard" is "my-song-hard", so names that differ only in case
// or in spaces versus "-" share a key.
//
// The save is untrusted: `load` takes a stored map only when it is a map,
// and of it only the entries whose value is a finite number in range (one
// diagnostic line tells how many it left out).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class Highscore {
 public:
  static std::map<std::string, int32_t> weekScores;
  static std::map<std::string, int32_t> songScores;
  static std::map<std::string, double> songRating;

  static void load();
  static std::string formatSong(std::string_view name, int32_t difficulty);

  static void saveScore(std::string_view song, int32_t score = 0, int32_t difficulty = 0, double rating = -1);
  static void saveWeekScore(std::string_view week, int32_t score = 0, int32_t difficulty = 0);

  // A key never played reads 0, and that 0 is stored (and flushed).
  static int32_t getScore(std::string_view song, int32_t difficulty);
  static double getRating(std::string_view song, int32_t difficulty);
  static int32_t getWeekScore(std::string_view week, int32_t difficulty);

  static void resetSong(std::string_view song, int32_t difficulty = 0);
  static void resetWeek(std::string_view week, int32_t difficulty = 0);

  static void setScore(const std::string& key, int32_t score);
  static void setRating(const std::string& key, double rating);
  static void setWeekScore(const std::string& key, int32_t score);

  // `value` rounded down to `decimals` places (0 or fewer: to a whole number),
  // in decimal: a value that fifteen significant digits write as a whole
  // number of hundredths is that many hundredths, whatever its binary error.
  static double floorDecimal(double value, int32_t decimals);

  static void initClass();
  static void shutdownClass();
};
