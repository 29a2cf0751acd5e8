// The rating beside the score: the accuracy, the name of the band it falls
// in and the full-combo class (their rules are Scoring's), recomputed after
// every judged hit and miss and published to the scripts. A script may take
// the computation over by answering "onRecalculateRating" with
// Function_Stop; the results then keep their values and are published as
// they are.
//
// The bands come from `PlayState.ratingStuff`, which scripts may replace: it
// is read afresh on every call and every row is checked, so a row that is
// not [name, threshold] never matches.

#include "source/play/PlayState.h"
#include "source/play/Scoring.h"
#include "source/script/TavrelLua.h"

void PlayState::RecalculateRating() {
  setOnLuas("score", Dynamic(runScore.songScore));
  setOnLuas("misses", Dynamic(runScore.songMisses));
  setOnLuas("hits", Dynamic(runScore.songHits));

  const Dynamic answer = callOnLuas("onRecalculateRating");
  const bool stopped = answer.isNumber() && answer.asNumber() == TavrelLua::Function_Stop;
  if (!stopped) {
    const Dynamic bands = ratingStuff;
    runScore.rate(bands);
  }

  setOnLuas("rating", Dynamic(runScore.ratingPercent));
  setOnLuas("ratingName", keptText(ratingNameValue_, runScore.ratingName));
  setOnLuas("ratingFC", runScore.ratingFC ? keptText(ratingFCValue_, *runScore.ratingFC) : Dynamic());
}
