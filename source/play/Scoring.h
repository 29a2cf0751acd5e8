#pragma once
// The scoring of a run, in one place: the four judgements of a hit, one table
// row each (its name, the setting its window comes from, its points, its
// accuracy weight, the counter it adds to and the full-combo class it
// leaves), what a miss costs, the accuracy over the judged notes, the rating
// band that accuracy falls in, and `RunScore`, the record of one run's counts
// and results that the song screen holds.
//
// The caller decides *whether* something counts (practice mode, bot play, a
// note whose rating is disabled, the end of the song); this file decides
// *what* it is worth. Judging, counting and rating compare no text and
// allocate nothing. Counts saturate at the ends of the integer range instead
// of wrapping: scripts may set any of them to any integer.
//
// It sits beside the song screen, not lower: the song screen and the chart
// play test of the editors above it judge and count with it, while the HUDs
// below are told plain numbers and texts through HudSong and never need it.
// The song clock's `Conductor.judgeNote`, which scripts call by name, answers
// the same names from the same three settings (the scoring test holds the
// two together).

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

class Dynamic;

enum class Judgement : uint8_t { Sick, Good, Bad, Shit };

// One run's score. The field names are the song screen's names for them,
// which scripts read and write by name.
struct RunScore {
  int32_t songScore = 0;
  int32_t songHits = 0;    // hits that count for accuracy
  int32_t songMisses = 0;
  int32_t sicks = 0;       // hits of each judgement whose rating counts
  int32_t goods = 0;
  int32_t bads = 0;
  int32_t shits = 0;
  int32_t totalPlayed = 0;   // notes judged for accuracy (hits and misses)
  double totalNotesHit = 0;  // the sum of the judgement weights
  std::string ratingName = "?";          // the band of the accuracy; "?" while nothing is judged
  double ratingPercent = 0;              // the accuracy, 0 to 1
  std::optional<std::string> ratingFC;   // full-combo class; null until first rated

  // A hit judged `judgement`: its weight joins the accuracy sum and, when the
  // note's rating counts (`rated`), the judgement's counter grows.
  void addJudgement(Judgement judgement, bool rated);
  // The hit's points join the score and, when `rated`, it is a hit and a
  // judged note (the accuracy is due to be rated again).
  void addHitScore(Judgement judgement, bool rated);
  // A miss: a judged note that costs the miss penalty when `penalised`, and
  // counts as a miss when `counted`.
  void addMiss(bool counted, bool penalised);
  // The accuracy, its band name in `bands` (rows [name, threshold], as scripts
  // keep them) and the full-combo class, from the counts. With nothing judged
  // the name is "?" and the accuracy keeps its value.
  void rate(const Dynamic& bands);
};

struct JudgementRow {
  Judgement judgement;
  std::string name;            // the rating's text ("sick"), also its picture's name
  const int32_t* window;       // the setting (ms) a hit's distance may reach to earn it; null: any distance
  int32_t points;              // added to the score
  double weight;               // added to the accuracy sum
  int32_t RunScore::*counter;  // the count of these judgements
  const char* fullComboClass;  // the class while this is the worst judgement and nothing was missed
};

namespace Scoring {

// What a miss takes off the score.
inline constexpr int32_t kMissPenalty = 10;
// From this many misses on the full-combo class is "Clear"; below it "SDCB".
inline constexpr int32_t kClearMisses = 10;
// A combo never goes past this.
inline constexpr int32_t kMaxCombo = 9999;

// The table, in the order a hit is judged (best first).
std::span<const JudgementRow, 4> rows();
const JudgementRow& row(Judgement judgement);

// The upper bounds (ms) of Sick, Good and Bad, in that order.
using Windows = std::array<double, 3>;
// The bounds the song screen judges by: the settings named in the table.
Windows settingsWindows();

// The judgement of a hit `distance` ms from its note: the first whose bound
// the distance does not pass (a distance on a bound earns it, a negative one
// is Sick), else Shit; a distance that is not a number is Shit.
Judgement judge(double distance, const Windows& windows);
Judgement judge(double distance);  // by the settings' windows

// The share of the judged notes' weight: `weightSum` / `judged` held to 0
// to 1, 0 when that is not a number. `judged` is at least 1.
double accuracy(double weightSum, int32_t judged);

// The name of the band `percent` falls in: the last row's name from 1 up,
// below it the first row but the last whose threshold is a number above the
// percent (so a percent on a threshold belongs to the band above). Writes
// `name` and answers true when a band fits; a row that is not [name,
// threshold] never fits, and a table without rows fits nothing.
bool bandName(const Dynamic& bands, double percent, std::string& name);

// The full-combo class of the counts: the class of the worst judgement
// counted ("" for none), or with misses "SDCB", from `kClearMisses` "Clear".
const char* fullComboClass(const RunScore& score);

// The digits a combo is shown with, most significant first, into `out`:
// at least three (leading zeros), four from 1000 on; answers how many.
int32_t comboDigits(int32_t combo, int32_t (&out)[4]);

// a + b held within the integer range.
inline int32_t saturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

}  // namespace Scoring
