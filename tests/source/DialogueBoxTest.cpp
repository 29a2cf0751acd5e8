// The song's dialogue box built from a dialogue record, with no song screen
// around it.
#include "source/play/overlays/DialogueBoxMorva.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

#include "runtime/Dynamic.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

Dynamic lineBy(const std::string& portrait, const std::string& text = "hello") {
  Dynamic line = Dynamic::record();
  line.set("portrait", Dynamic(portrait));
  line.set("text", Dynamic(text));
  line.set("speed", Dynamic(0));
  return line;
}

Dynamic dialogueOf(std::initializer_list<Dynamic> lines) {
  Dynamic dialogue = Dynamic::record();
  dialogue.set("dialogue", Dynamic::array(lines));
  return dialogue;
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

// A line's text is typed letter by letter into sprites: a text of a
// hundred thousand letters held the song for minutes. What the bubble can
// show is kept, cut where a character begins, and the cut is reported.
TEST(DialogueBoxText, ALineLongerThanTheBubbleCanShowIsCutAtACharacter) {
  initGameClasses();
  GameFolder folder;
  const size_t bound = DialogueBoxMorva::kMaxLineBytes;
  std::string accented = "a";
  while (accented.size() <= bound) accented += "\xC3\xA9";  // e acute, two bytes
  struct Case {
    const char* name;
    std::string text, shown;
    bool reported;
  };
  const Case cases[] = {
      {"short", "hello there", "hello there", false},
      {"exactly the bound", std::string(bound, 'W'), std::string(bound, 'W'), false},
      {"one letter over", std::string(bound + 1, 'W'), std::string(bound, 'W'), true},
      // The bound falls on the first byte of a character: that character goes.
      {"a character across the bound", accented, accented.substr(0, bound - 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceCapture traces;
    Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogueOf({lineBy("bf", "first"), lineBy("bf", c.text)}));
    box->startNextDialog();
    EXPECT_EQ(box->textToType.size(), c.shown.size());
    EXPECT_TRUE(box->textToType == c.shown);
    EXPECT_EQ(traces.mentions("line 2"), c.reported);
    box->destroy();
  }
}

}  // namespace
