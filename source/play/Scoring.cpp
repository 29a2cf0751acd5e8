// The scoring table and the arithmetic of a run's score. The table is built
// on first use; every operation after that reads it and the counts only.

#include "source/play/Scoring.h"

#include <algorithm>
#include <cmath>

#include "runtime/Dynamic.h"
#include "source/core/ClientPrefs.h"

namespace {

// Row order must match the `Judgement` enumerators, because `row` indexes by enum value and
// `judge` turns a window index back into one; `fullComboClass` also relies on best-to-worst order.
const std::array<JudgementRow, 4>& scoringTable() {
  static const std::array<JudgementRow, 4> table = {{
      {Judgement::Sick, "sick", &ClientPrefs::sickWindow, 350, 1.0, &RunScore::sicks, "SFC"},
      {Judgement::Good, "good", &ClientPrefs::goodWindow, 200, 0.75, &RunScore::goods, "GFC"},
      {Judgement::Bad, "bad", &ClientPrefs::badWindow, 100, 0.5, &RunScore::bads, "FC"},
      {Judgement::Shit, "shit", nullptr, 50, 0.0, &RunScore::shits, "FC"},
  }};
  return table;
}

// Row `i` of a band table: its name and threshold (null for a row that is
// not a list).
struct ScoringBand {
  Dynamic name;
  Dynamic threshold;
};

// A row that is not a list yields a threshold that is not a number, so `bandName` passes over it.
ScoringBand scoringBand(const Dynamic& bands, int32_t i) {
  const Dynamic row = bands.at(i);
  if (!row.isArray()) return {};
  return {row.at(0), row.at(1)};
}

// Signed overflow is undefined in C++, and a script may leave a count at the limit, so the
// record's integer counts grow through here.
void scoringBump(int32_t& count, int32_t by) { count = Scoring::saturatingAdd(count, by); }

}  // namespace

std::span<const JudgementRow, 4> Scoring::rows() { return scoringTable(); }

const JudgementRow& Scoring::row(Judgement judgement) {
  return scoringTable()[static_cast<size_t>(judgement)];
}

Scoring::Windows Scoring::settingsWindows() {
  // The settings are read through the table's pointers on each call, so a changed window applies
  // to the next hit. The fourth row's pointer is null and must not be read here.
  const auto& table = scoringTable();
  return {static_cast<double>(*table[0].window), static_cast<double>(*table[1].window),
          static_cast<double>(*table[2].window)};
}

Judgement Scoring::judge(double distance, const Windows& windows) {
  // With windows 45, 90 and 135, a distance of 90 stops at index 1 (Good) and 90.5 at index 2
  // (Bad). NaN fails each comparison and falls through.
  for (size_t i = 0; i < windows.size(); ++i) {
    if (distance <= windows[i]) return static_cast<Judgement>(i);
  }
  return Judgement::Shit;
}

Judgement Scoring::judge(double distance) { return judge(distance, settingsWindows()); }

double Scoring::accuracy(double weightSum, int32_t judged) {
  // Two Sicks, a Good and a miss give 2.75 / 4 = 0.6875.
  const double ratio = weightSum / judged;
  // A sum a script made not a number counts as nothing hit.
  return std::isnan(ratio) ? 0.0 : std::clamp(ratio, 0.0, 1.0);
}

bool Scoring::bandName(const Dynamic& bands, double percent, std::string& name) {
  const int32_t count = bands.isArray() ? bands.length() : 0;
  if (count <= 0) return false;
  if (percent >= 1) {
    name = scoringBand(bands, count - 1).name.toString();
    return true;
  }
  // The last row is left out, so a percent below 1 but not under any earlier threshold returns
  // false with `name` untouched.
  for (int32_t i = 0; i < count - 1; ++i) {
    const ScoringBand band = scoringBand(bands, i);
    if (band.threshold.isNumber() && band.threshold.asNumber() > percent) {
      name = band.name.toString();
      return true;
    }
  }
  return false;
}

const char* Scoring::fullComboClass(const RunScore& score) {
  if (score.songMisses > 0) return score.songMisses < kClearMisses ? "SDCB" : "Clear";
  const char* fc = "";
  for (const JudgementRow& row : scoringTable()) {
    // Later rows overwrite earlier ones: five Sicks and one Good end as "GFC".
    if (score.*row.counter > 0) fc = row.fullComboClass;
  }
  return fc;
}

// ---- the record

int32_t Scoring::comboDigits(int32_t combo, int32_t (&out)[4]) {
  int32_t count = 0;
  // 57 gives 0, 5, 7 and 1234 gives 1, 2, 3, 4.
  if (combo >= 1000) out[count++] = (combo / 1000) % 10;
  out[count++] = (combo / 100) % 10;
  out[count++] = (combo / 10) % 10;
  out[count++] = combo % 10;
  return count;
}

void RunScore::addJudgement(Judgement judgement, bool rated) {
  const JudgementRow& row = Scoring::row(judgement);
  // The weight is added even when `rated` is false; only the counter depends on it.
  totalNotesHit += row.weight;
  if (rated) scoringBump(this->*row.counter, 1);
}

void RunScore::addHitScore(Judgement judgement, bool rated) {
  scoringBump(songScore, Scoring::row(judgement).points);
  if (!rated) return;
  scoringBump(songHits, 1);
  scoringBump(totalPlayed, 1);
}

void RunScore::addMiss(bool counted, bool penalised) {
  if (counted) scoringBump(songMisses, 1);
  if (penalised) scoringBump(songScore, -Scoring::kMissPenalty);
  // Counted whatever the flags, with no weight added, so a miss after three Sicks lowers the
  // accuracy from 1 to 0.75.
  scoringBump(totalPlayed, 1);
}

void RunScore::rate(const Dynamic& bands) {
  if (totalPlayed < 1) {
    ratingName = "?";
  } else {
    ratingPercent = Scoring::accuracy(totalNotesHit, totalPlayed);
    // The result is ignored: when no band fits, the previous name stays.
    Scoring::bandName(bands, ratingPercent, ratingName);
  }
  ratingFC = Scoring::fullComboClass(*this);
}
