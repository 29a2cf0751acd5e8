// The rating beside the score: the accuracy (the judgement weights over the
// notes judged), the name of the band it falls in and the full-combo class,
// recomputed after every judged hit and miss and published to the scripts.
// A script may take the computation over by answering
// "onRecalculateRating" with Function_Stop; the results then keep their
// values and are published as they are.
//
// The bands come from `PlayState.ratingStuff`, which scripts may replace: it
// is read afresh on every call and every row is checked, so a row that is
// not [name, threshold] never matches.

#include <algorithm>
#include <cmath>

#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"

namespace {

// The name of row `i` of the rating table and its threshold (null: none).
struct RatingRow {
  Dynamic name;
  Dynamic threshold;
};

RatingRow ratingRow(const Dynamic& table, int32_t i) {
  const Dynamic row = table.at(i);
  if (!row.isArray()) return {};
  return {row.at(0), row.at(1)};
}

}  // namespace

void PlayState::RecalculateRating() {
  setOnLuas("score", Dynamic(songScore));
  setOnLuas("misses", Dynamic(songMisses));
  setOnLuas("hits", Dynamic(songHits));

  const Dynamic answer = callOnLuas("onRecalculateRating");
  const bool stopped = answer.isNumber() && answer.asNumber() == TavrelLua::Function_Stop;
  if (!stopped) {
    if (totalPlayed < 1) {
      ratingName = "?";
    } else {
      // A sum a script made not a number counts as nothing hit.
      const double ratio = totalNotesHit / totalPlayed;
      const double p = std::isnan(ratio) ? 0.0 : std::clamp(ratio, 0.0, 1.0);
      ratingPercent = p;
      const Dynamic table = ratingStuff;
      const int32_t rows = table.isArray() ? table.length() : 0;
      if (p >= 1) {
        // A table without rows keeps the name it had.
        if (rows > 0) ratingName = ratingRow(table, rows - 1).name.toString();
      } else {
        for (int32_t i = 0; i < rows - 1; ++i) {
          const RatingRow row = ratingRow(table, i);
          if (row.threshold.isNumber() && row.threshold.asNumber() > p) {
            ratingName = row.name.toString();
            break;
          }
        }
      }
    }
    ratingFC = "";
    if (sicks > 0) ratingFC = "SFC";
    if (goods > 0) ratingFC = "GFC";
    if (bads > 0 || shits > 0) ratingFC = "FC";
    if (songMisses > 0) ratingFC = songMisses < 10 ? "SDCB" : "Clear";
  }

  setOnLuas("rating", Dynamic(ratingPercent));
  setOnLuas("ratingName", Dynamic(ratingName));
  setOnLuas("ratingFC", ratingFC ? Dynamic(*ratingFC) : Dynamic());
}
