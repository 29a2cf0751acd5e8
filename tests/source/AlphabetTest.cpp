// Letter-sprite text on a running game with the build's alphabet atlas:
// where letters stand in both styles (widths read from the atlas file, the
// baseline 110 px down, spaces, dropped characters), typed text with its
// timing, sound, line breaks, wrapping and lift, menu items gliding into
// their slots, and typing that stops with the text it writes into.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameScreenEnv.h"
#include "engine/FlxG.h"
#include "engine/FlxSubState.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxTimer.h"
#include "platform/Sound.h"
#include "source/core/Paths.h"
#include "source/objects/AlphaCharacter.h"
#include "source/objects/Alphabet.h"
#include "source/screens/MusicBeatState.h"

namespace {

class AlphabetTest : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    GameOnPlainScreen::SetUp();
    atlas = Paths::getSparrowAtlas("alphabet");
    ASSERT_TRUE(atlas) << "the alphabet atlas of the build's content";
  }
  void TearDown() override {
    atlas = nullptr;
    GameOnPlainScreen::TearDown();
  }
  // The width of a character's frames in the atlas (all its frames share it).
  double frameWidth(const std::string& frameName) {
    Ref<FlxFrame> f = atlas->getByName(frameName + "0000");
    EXPECT_TRUE(f) << frameName;
    return f ? f->sourceSize->get_x() : 0;
  }
  AlphaCharacter* letter(Alphabet& text, int32_t i) { return static_cast<AlphaCharacter*>(text.member(i)); }
  // Letters in the group (a removed letter leaves an empty slot).
  static int letters(Alphabet& text) {
    int n = 0;
    for (int32_t i = 0; i < text.get_length(); ++i) n += text.member(i) != nullptr;
    return n;
  }
  static int playingSounds() {
    int n = 0;
    for (const Ref<FlxBasic>& m : FlxG::sound->list->members) {
      auto* s = static_cast<FlxSound*>(m.get());
      if (s && s->get_exists() && s->get_playing()) ++n;
    }
    return n;
  }
  Ref<FlxAtlasFrames> atlas;
};

TEST_F(AlphabetTest, BoldLettersStandSideBySideAtTheirFrameWidths) {
  auto text = shown(make<Alphabet>(100, 50, "Ab1", true));
  ASSERT_EQ(text->get_length(), 3);
  // Lower and upper case share the capital's frames; the first frame of the
  // atlas sets the scale (1 at text size 1).
  EXPECT_EQ(letter(*text, 0)->get_x(), 100);
  EXPECT_EQ(letter(*text, 1)->get_x(), 100 + frameWidth("A bold"));
  EXPECT_EQ(letter(*text, 2)->get_x(), 100 + frameWidth("A bold") + frameWidth("B bold"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(letter(*text, i)->get_y(), 50) << i;
  EXPECT_EQ(letter(*text, 0)->animation->get_name(), std::optional<std::string>("A"));
  EXPECT_EQ(letter(*text, 1)->animation->get_name(), std::optional<std::string>("b"));
  EXPECT_FALSE(text->finishedText);
}

TEST_F(AlphabetTest, SpacesUnderscoresAndCharactersOfNoKind) {
  const double a = frameWidth("A bold");
  struct Case {
    std::string text;
    bool bold;
    int32_t letters;
    double secondX;  // from the text's x
  };
  for (const Case& c : {Case{"a  b", true, 2, a + 80},       // two spaces: 2 × 40
                        Case{"a_b", true, 2, a + 40},        // a bold underscore is a space
                        Case{"a&b", true, 2, a},             // dropped, the letters touch
                        Case{"a\xC3\xA9" "b", true, 2, a},   // so is an accented letter
                        Case{"a_b", false, 3, 0}}) {         // drawn as a symbol in normal text
    auto text = shown(make<Alphabet>(0, 0, c.text, c.bold));
    ASSERT_EQ(text->get_length(), c.letters) << c.text;
    if (c.letters == 2) {
      EXPECT_EQ(letter(*text, 1)->get_x(), c.secondX) << c.text;
    }
  }
  // Twice the size: spaces 80 each, letters twice as wide.
  auto big = shown(make<Alphabet>(0, 0, "a b", true, false, 0.05, 2));
  EXPECT_EQ(letter(*big, 1)->get_x(), 2 * a + 80);
}

TEST_F(AlphabetTest, NormalCharactersStandOnTheBaseline) {
  auto text = shown(make<Alphabet>(20, 300, "Qq-'gj.7", false));
  ASSERT_EQ(text->get_length(), 8);
  const char* expectedAnims[] = {"Q", "q", "-", "'", "g", "j", ".", "7"};
  for (int i = 0; i < 8; ++i) {
    AlphaCharacter* l = letter(*text, i);
    EXPECT_EQ(l->animation->get_name(), std::optional<std::string>(expectedAnims[i]));
    const double bottom = l->get_y() + l->get_height();
    if (i == 2)
      EXPECT_EQ(bottom, 300 + 110 - 16) << "the dash is lifted";
    else if (i == 3)
      EXPECT_EQ(bottom, 300 + 110 - 20) << "the apostrophe is lifted";
    else
      EXPECT_EQ(bottom, 300 + 110) << expectedAnims[i];
  }
  // The rule does not scale: half-size letters end on the same line.
  auto small = shown(make<Alphabet>(0, 0, "xy", false, false, 0.05, 0.5));
  EXPECT_EQ(letter(*small, 1)->get_y() + letter(*small, 1)->get_height(), 110);
}

TEST_F(AlphabetTest, BoldBracketsAndPeriodAreMovedByScaledAmounts) {
  // A bold ")" at size 2: 10 px left (20 / 2), 10 px up, drawn 24 px left.
  auto text = shown(make<Alphabet>(0, 0, ")", true, false, 0.05, 2));
  AlphaCharacter* paren = letter(*text, 0);
  EXPECT_EQ(paren->get_x(), -10);
  EXPECT_EQ(paren->get_y(), -10);
  EXPECT_EQ(paren->offset->get_x(), 24);
  auto open = shown(make<Alphabet>(0, 0, "(", true));
  EXPECT_EQ(letter(*open, 0)->get_x(), -65);
  EXPECT_EQ(letter(*open, 0)->get_y(), -5);
  EXPECT_EQ(letter(*open, 0)->offset->get_x(), -58);
  // The next letter starts at the bracket's hitbox edge.
  auto pair = shown(make<Alphabet>(0, 0, "(a", true));
  EXPECT_EQ(letter(*pair, 1)->get_x(), -65 + frameWidth("bold ("));
}

TEST_F(AlphabetTest, TypedTextAppearsOneCharacterPerTickWithItsSound) {
  Alphabet::setDialogueSound("");
  ASSERT_TRUE(Alphabet::soundDialog) << "the build's dialogue sound";
  // 0.1 s of waiting, then one character every 0.05 s (3 steps).
  auto text = shown(make<Alphabet>(0, 0, "abc", true, true, 0.05));
  steps(6);
  EXPECT_EQ(text->get_length(), 0);
  // The first at 0.15 s (the ninth step, or the tenth when the sum of the
  // steps' lengths falls a hair short of 0.1 s).
  int first = 6;
  while (text->get_length() == 0 && first < 20) {
    step();
    ++first;
  }
  EXPECT_GE(first, 9);
  EXPECT_LE(first, 10);
  ASSERT_EQ(text->get_length(), 1);
  ASSERT_TRUE(text->dialogueSound);
  EXPECT_TRUE(text->dialogueSound->get_playing());
  steps(2);
  EXPECT_EQ(text->get_length(), 1);
  step();
  EXPECT_EQ(text->get_length(), 2);
  EXPECT_FALSE(text->finishedText);
  steps(3);
  EXPECT_EQ(text->get_length(), 3);
  EXPECT_TRUE(text->finishedText);
  EXPECT_FALSE(text->typeTimer);
  // Each letter restarts the sound: one effect plays, the others stopped.
  EXPECT_EQ(playingSounds(), 1);
  // Typed spacing: 90 px in, 3 px between letters, rows 55 px apart.
  EXPECT_EQ(letter(*text, 0)->get_x(), 90);
  EXPECT_EQ(letter(*text, 1)->get_x(), 90 + frameWidth("A bold") + 3);
  EXPECT_EQ(letter(*text, 0)->get_y(), 55);
}

TEST_F(AlphabetTest, TypingFasterThanAFrameStillTypesOnePerFrame) {
  auto text = shown(make<Alphabet>(0, 0, "abcdef", false, true, 0.001));
  steps(6);
  EXPECT_EQ(text->get_length(), 0);
  for (int i = 0; i < 10 && text->get_length() == 0; ++i) step();
  for (int expected = 1; expected <= 6; ++expected) {
    EXPECT_EQ(text->get_length(), expected);
    step();
  }
  EXPECT_TRUE(text->finishedText);
}

TEST_F(AlphabetTest, SpeedZeroTypesAtOnceAndSoundsOnce) {
  Alphabet::setDialogueSound("");
  auto text = shown(make<Alphabet>(0, 0, "hi there", false, true, 0));
  EXPECT_TRUE(text->finishedText);
  EXPECT_EQ(text->get_length(), 7);
  ASSERT_TRUE(text->dialogueSound);
  EXPECT_EQ(playingSounds(), 1);
}

TEST_F(AlphabetTest, TypedLineBreaksRowsAndTheLift) {
  // "\n" (backslash, n) breaks the row; a real newline is skipped.
  auto text = shown(make<Alphabet>(0, 0, "ab\\ncd\ne\\nf\\ng", true, true, 0));
  ASSERT_EQ(text->get_length(), 7);
  EXPECT_EQ(letter(*text, 2)->get_x(), 90);  // c: back at the row's start
  EXPECT_EQ(letter(*text, 2)->get_y(), 110 - 24);  // row 2 (55 × 2), lifted with the text
  EXPECT_EQ(letter(*text, 5)->get_x(), 90);  // f: the third row
  EXPECT_EQ(letter(*text, 5)->get_y(), 165 - 24);
  EXPECT_EQ(text->curRow, 3);
  // The third row lifted the whole text by 24 px, once.
  EXPECT_EQ(text->get_y(), -24);
  EXPECT_EQ(letter(*text, 6)->get_y(), 55 * 4 - 24);

  // Normal rows are 60 px apart on their baselines.
  auto normal = shown(make<Alphabet>(0, 0, "a\\nb", false, true, 0));
  EXPECT_EQ(letter(*normal, 0)->get_y() + letter(*normal, 0)->get_height(), 110);
  EXPECT_EQ(letter(*normal, 1)->get_y() + letter(*normal, 1)->get_height(), 170);
}

TEST_F(AlphabetTest, ALongTypedRowWrapsAtTheFirstSpacePastTheLimit) {
  // Bold "w" repeated until a letter stands at 832 px or more (before the
  // 90 px shift), then a space and one more word.
  std::string line;
  const double w = frameWidth("W bold") + 3;
  const int count = static_cast<int>(std::ceil(832 / w)) + 1;
  for (int i = 0; i < count; ++i) line += 'w';
  auto text = shown(make<Alphabet>(0, 0, line + " xy", true, true, 0));
  ASSERT_EQ(text->get_length(), count + 2);
  AlphaCharacter* x = letter(*text, count);
  EXPECT_EQ(x->get_x(), 90) << "the row broke at the space";
  EXPECT_EQ(x->get_y(), 110);
  EXPECT_EQ(text->consecutiveSpaces, 0) << "the space was used up by the break";
  EXPECT_EQ(letter(*text, count + 1)->get_x(), 90 + frameWidth("X bold") + 3);
}

// Typed text is the dialogue bubble's (placed and sized as the bubble's
// line is): a word longer than a row breaks inside itself, and every letter
// ends inside the bubble; ordinary words still break only at spaces.
TEST_F(AlphabetTest, ATypedWordTooLongForARowBreaksInsideItAndStaysInTheBubble) {
  Ref<FlxAtlasFrames> bubble = Paths::getSparrowAtlas("speech_bubble");
  ASSERT_TRUE(bubble);
  Ref<FlxFrame> frame = bubble->getByName("speech bubble normal0000");
  ASSERT_TRUE(frame);
  // The bubble stands at x 70, shown at 0.9 of its frame's width.
  const double bubbleRight = 70 + 0.9 * frame->sourceSize->get_x();
  struct Case {
    const char* what;
    std::string text;
  };
  std::string sentence;
  for (int i = 0; i < 12; ++i) sentence += "wave them all ";
  const Case cases[] = {
      {"one long word", std::string(90, 'm')},
      {"a long word after short ones", "so this is " + std::string(70, 'w') + " ok"},
      {"short words only", sentence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto text = shown(make<Alphabet>(90, 430, c.text, false, true, 0, 0.7));
    std::string drawn;  // the characters the letters stand for, in order
    for (char ch : c.text)
      if (ch != ' ') drawn += ch;
    ASSERT_EQ(letters(*text), static_cast<int>(drawn.size()));
    int rows = 1;
    size_t at = 0;  // index of the letter's character in the text
    for (int32_t i = 0; i < text->get_length(); ++i) {
      AlphaCharacter* l = letter(*text, i);
      at = c.text.find_first_not_of(' ', i == 0 ? 0 : at + 1);
      EXPECT_LE(l->get_x() + l->get_width(), bubbleRight) << "letter " << i << " runs past the bubble";
      if (i > 0 && l->row != letter(*text, i - 1)->row) {
        ++rows;
        // A short word is never split: the row starts with a word.
        if (c.what == std::string("short words only")) {
          EXPECT_EQ(c.text[at - 1], ' ') << "letter " << i;
        }
      }
    }
    EXPECT_GE(rows, 2);
  }
}

TEST_F(AlphabetTest, MenuItemsGlideIntoTheirSlots) {
  auto selected = shown(make<Alphabet>(0, 0, "play", true));
  auto below = shown(make<Alphabet>(0, 0, "options", true));
  auto pinned = shown(make<Alphabet>(0, 0, "quit", true));
  for (auto* item : {selected.get(), below.get(), pinned.get()}) item->isMenuItem = true;
  below->targetY = 1;
  pinned->targetY = 2;
  pinned->forceX = 50;
  step();
  // One step: 0.16 of the way (9.6 × 1/60), the pinned item at its x at once.
  EXPECT_NEAR(selected->get_y(), 0.16 * 345.6, 1e-9);
  EXPECT_NEAR(selected->get_x(), 0.16 * 90, 1e-9);
  EXPECT_EQ(pinned->get_x(), 50);
  steps(120);
  // Settled: the selected item at 0.48 of the height, 156 px per slot below.
  EXPECT_NEAR(selected->get_y(), 345.6, 1e-6);
  EXPECT_NEAR(selected->get_x(), 90, 1e-6);
  EXPECT_NEAR(below->get_y(), 345.6 + 156, 1e-6);
  EXPECT_NEAR(below->get_x(), 110, 1e-6);
  EXPECT_NEAR(pinned->get_y(), 345.6 + 312, 1e-6);
  EXPECT_EQ(pinned->get_x(), 50);
  // The letters moved with their item.
  EXPECT_NEAR(letter(*below, 0)->get_x(), 110, 1e-6);
}

TEST_F(AlphabetTest, ChangeTextKeepsTheXAndEmptyTextFinishes) {
  auto text = shown(make<Alphabet>(200, 10, "old words", true));
  text->changeText("new");
  ASSERT_EQ(letters(*text), 3);
  EXPECT_EQ(letter(*text, 0)->get_x(), 200);
  EXPECT_EQ(text->text, "new");
  text->changeText("");
  EXPECT_EQ(letters(*text), 0);
  EXPECT_TRUE(text->finishedText);
  EXPECT_TRUE(text->lettersArray.empty());
}

TEST_F(AlphabetTest, BlankSoundNameChoosesTheDialogueSound) {
  Alphabet::setDialogueSound("   ");
  EXPECT_EQ(Alphabet::soundDialog, Paths::sound("dialogue"));
  Alphabet::setDialogueSound("no-such-sound");
  EXPECT_EQ(Alphabet::soundDialog, Paths::sound("dialogue"));
}

TEST_F(AlphabetTest, KillingTheTimerEarlyTypesNothing) {
  auto text = shown(make<Alphabet>(0, 0, "abc", true, true, 0.05));
  steps(3);
  text->killTheTimer();
  steps(30);
  EXPECT_EQ(text->get_length(), 0);
  EXPECT_FALSE(text->finishedText);
}

// A typed text in an overlay that closes while it types: the overlay and
// the text are destroyed; typing stops with them, and its timer leaves the
// timer manager instead of writing into the destroyed text.
TEST_F(AlphabetTest, TypingStopsWithTheOverlayItWritesInto) {
  auto overlay = make<FlxSubState>();
  screen->openSubState(overlay);
  step();
  auto text = make<Alphabet>(0, 0, "a long line of dialogue", false, true, 0.05);
  overlay->add(text);
  steps(12);  // a few letters typed
  ASSERT_GT(text->get_length(), 0);
  ASSERT_TRUE(text->typeTimer);
  Ref<FlxTimer> timer = text->typeTimer;
  // Closed: the timers run before the screen drops the overlay, so the
  // closing step may still type; after it, nothing more.
  overlay->close();
  step();
  const int32_t handled = text->loopNum;
  EXPECT_EQ(screen->subState, nullptr);
  EXPECT_FALSE(text->typeTimer);
  EXPECT_TRUE(timer->finished);
  EXPECT_FALSE(timer->active);
  size_t running = 0;
  FlxTimer::globalManager->forEach([&](FlxTimer* t) { running += t == timer.get(); });
  EXPECT_EQ(running, 0u);
  steps(60);
  EXPECT_FALSE(text->finishedText);
  EXPECT_EQ(text->loopNum, handled);

  // Dropped without being destroyed (nothing holds it): the timer's
  // callback finds no text.
  auto loose = make<Alphabet>(0, 0, "abc", true, true, 0.05);
  Ref<FlxTimer> looseTimer = loose->typeTimer;
  loose = nullptr;
  steps(30);
  EXPECT_FALSE(looseTimer->active);
}

}  // namespace
