// The song's dialogue box built from a dialogue record, with no song screen
// around it.
#include "source/DialogueBoxMorva.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/Dynamic.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

Dynamic lineBy(const std::string& portrait) {
  Dynamic line = Dynamic::record();
  line.set("portrait", Dynamic(portrait));
  line.set("text", Dynamic(std::string("hello")));
  line.set("speed", Dynamic(0));
  return line;
}

// A dialogue is content: one naming thousands of speakers would make a
// portrait (a sprite, a file read) for each before the song could start.
// The speakers of its earliest lines get portraits up to the bound; the
// lines of the others are spoken by the first portrait, as the lines of a
// speaker without a portrait always are.
TEST(DialogueBoxPortraits, TheEarliestSpeakersGetPortraitsUpToTheBound) {
  initGameClasses();
  GameFolder folder;
  const int32_t bound = static_cast<int32_t>(DialogueBoxMorva::kMaxPortraits);
  const int32_t speakers = bound + 40;
  Dynamic lines = Dynamic::array();
  // Every speaker twice, the later ones first in the second half, so only
  // the order of first appearance can pick the earliest ones.
  for (int32_t i = 0; i < speakers; ++i) lines.push(lineBy("speaker" + std::to_string(i)));
  for (int32_t i = speakers - 1; i >= 0; --i) lines.push(lineBy("speaker" + std::to_string(i)));
  Dynamic dialogue = Dynamic::record();
  dialogue.set("dialogue", lines);

  TraceCapture traces;
  Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogue);
  ASSERT_EQ(box->arrayCharacters.size(), DialogueBoxMorva::kMaxPortraits);
  std::set<std::string> shown;
  for (const Ref<DialogueCharacter>& c : box->arrayCharacters) shown.insert(c->curCharacter);
  for (int32_t i = 0; i < bound; ++i) EXPECT_EQ(shown.count("speaker" + std::to_string(i)), 1u) << i;
  EXPECT_TRUE(traces.mentions(std::to_string(speakers) + " speakers"));

  // A kept speaker speaks through its own portrait, one past the bound
  // through the first.
  box->currentText = 5;
  box->startNextDialog();
  ASSERT_GE(box->lastCharacter, 0);
  EXPECT_EQ(box->arrayCharacters[static_cast<size_t>(box->lastCharacter)]->curCharacter, "speaker5");
  box->currentText = bound + 3;
  box->startNextDialog();
  EXPECT_EQ(box->lastCharacter, 0);
  box->destroy();
}

}  // namespace
