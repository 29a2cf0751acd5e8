// The song's dialogue box keeps each line's typed text inside its bubble,
// on the build's bubble and portraits: a line of more rows than the bubble
// holds scrolls up as it is typed, the newest rows shown, and the first row
// of a three-row text clears the top border of the bubble on either side.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "runtime/Dynamic.h"
#include "source/objects/AlphaCharacter.h"
#include "source/objects/Alphabet.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "tests/source/BubbleTextCheck.h"
#include "tests/source/GameScreenEnv.h"

namespace {

class DialogueBubbleText : public GameOnPlainScreen {
 protected:
  Ref<DialogueBoxMorva> boxOf(const std::string& portrait, const std::string& text, const std::string& boxState,
                              double speed) {
    Dynamic line = Dynamic::record();
    line.set("portrait", Dynamic(portrait));
    line.set("expression", Dynamic("talk"));
    line.set("text", Dynamic(text));
    line.set("boxState", Dynamic(boxState));
    line.set("speed", Dynamic(speed));
    Dynamic dialogue = Dynamic::record();
    dialogue.set("dialogue", Dynamic::array({line}));
    return shown(make<DialogueBoxMorva>(dialogue));
  }
  static bool opening(FlxSprite& bubble) {
    const FlxAnimation* a = bubble.animation->get_curAnim();
    const std::string name = a && a->name ? *a->name : std::string();
    return name.find("Open") != std::string::npos;
  }
};

std::string sentence(int words) {
  static const char* const kWords[] = {"the", "lantern", "swings", "over", "our", "heads", "as", "we", "sing"};
  std::string s;
  for (int i = 0; i < words; ++i) s += std::string(i ? " " : "") + kWords[i % 9];
  return s;
}

TEST_F(DialogueBubbleText, EveryRowDrawnStaysInsideTheBubbleAndTheNewestRowsAreShown) {
  struct Text {
    const char* what;
    std::string text;
    int rows;  // rows it takes at least
  };
  const Text texts[] = {
      {"three rows", "first row\\nsecond row\\nthird row", 3},
      {"six broken rows", "one\\ntwo\\nthree\\nfour\\nfive\\nsix", 6},
      {"a long sentence", sentence(60), 5},
      {"one word longer than two rows", std::string(110, 'm'), 3},
  };
  struct Speaker {
    const char* portrait;  // dad stands on the left, bf on the right
    const char* boxState;
  };
  const Speaker speakers[] = {{"dad", "normal"}, {"bf", "normal"}, {"dad", "angry"}, {"bf", "angry"}};
  for (const Speaker& who : speakers)
    for (const Text& t : texts)
      for (double speed : {0.0, 0.01}) {
        const std::string where = std::string(who.portrait) + " " + who.boxState + ", " + t.what +
                                  (speed > 0 ? ", typed" : ", at once");
        SCOPED_TRACE(where);
        Ref<DialogueBoxMorva> box = boxOf(who.portrait, t.text, who.boxState, speed);
        ASSERT_TRUE(box->daText);
        FlxSprite& bubble = *box->box;
        int guard = 0;
        while (opening(bubble) && ++guard < 120) step();
        ASSERT_FALSE(opening(bubble)) << "the bubble opened";
        EXPECT_EQ(bubble.get_flipX(), std::string(who.portrait) == "dad");
        const std::optional<bt_test::BubbleInside> inside = bt_test::bubbleInside(bubble, 640);
        ASSERT_TRUE(inside) << "column 640 crosses the bubble";
        // Each frame while it types, and once it is done.
        int maxDrawnRow = 0;
        for (int frame = 0; frame < 600; ++frame) {
          Alphabet& text = *box->daText;
          bt_test::expectDrawnLettersInside(text, *inside, where + ", frame " + std::to_string(frame));
          EXPECT_TRUE(bt_test::newestLetterDrawn(text)) << "frame " << frame;
          maxDrawnRow = std::max(maxDrawnRow, text.curRow);
          if (text.finishedText || HasFailure()) break;
          step();
        }
        Alphabet& text = *box->daText;
        EXPECT_TRUE(text.finishedText);
        EXPECT_GE(text.curRow + 1, t.rows);
        // The bubble shows its three rows at the end: the last three.
        int shownRows = 0;
        for (int row = 0; row <= text.curRow; ++row) {
          bool shown = false;
          for (int32_t i = 0; i < text.get_length(); ++i) {
            auto* l = dynamic_cast<AlphaCharacter*>(text.member(i));
            shown = shown || (l && l->row == row && l->get_exists() && l->get_visible());
          }
          shownRows += shown;
          if (row > text.curRow - DialogueBoxMorva::kBubbleRows) {
            EXPECT_TRUE(shown) << "row " << row;
          }
        }
        EXPECT_LE(shownRows, DialogueBoxMorva::kBubbleRows);
        box->destroy();
        screen->remove(box.get(), true);
      }
}

// A line that follows a longer one starts at the top of the bubble again.
TEST_F(DialogueBubbleText, ChangingTheTextStartsAgainFromTheFirstRow) {
  Ref<DialogueBoxMorva> box = boxOf("bf", sentence(60), "normal", 0);
  Alphabet& text = *box->daText;
  ASSERT_GE(text.curRow, 3);
  Ref<DialogueBoxMorva> fresh = boxOf("bf", "short", "normal", 0);
  text.changeText("short", 0);
  ASSERT_TRUE(text.finishedText);
  EXPECT_DOUBLE_EQ(text.get_y(), fresh->daText->get_y());
  auto firstLetterY = [](Alphabet& t) -> double {
    for (int32_t i = 0; i < t.get_length(); ++i)
      if (FlxSprite* l = t.member(i)) return l->get_y();
    ADD_FAILURE() << "no letter";
    return 0;
  };
  EXPECT_DOUBLE_EQ(firstLetterY(text), firstLetterY(*fresh->daText));
  box->destroy();
  fresh->destroy();
}

}  // namespace
