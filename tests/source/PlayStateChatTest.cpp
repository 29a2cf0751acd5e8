// Chat bubbles over the characters and the TV stage's choice pictures on the
// real song screen: a bubble's place, fade-in, stay and fade-out; the second
// message lifting the first and the third removing it; that bubbles leave
// the screen for good (however many a song posts, the screen's member list
// comes back to its length); that each character keeps its own bubbles; and
// the choices sliding in and out from beside the TV screen.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SongEventsEnv.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Character.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/stages/TvStage.h"
#include "tests/source/StageOf.h"

namespace chat_events_test {

// The near-zero alpha a bubble starts from. An alpha above it and below 1 means that a fade is
// under way.
constexpr double kChatHidden = 0.000001;

// A bubble is a pair of sprites, the box and then its text, kept in messageSprites under the
// role's name: "dadchatMessage" for the newest one and "dadprevChatMessage" for the one lifted
// above it. The tests follow a bubble through these two keys and compare slotCount with its value
// before the first message.
class PlayStateChatTest : public SongEventsEnv {
 protected:
  // Returns a copy, so a test can go on examining the sprites after the screen has dropped them. A
  // key that is not there gives an empty list.
  std::vector<Ref<FlxSprite>> bubble(const std::string& key) const {
    auto it = screen->messageSprites.find(key);
    return it == screen->messageSprites.end() ? std::vector<Ref<FlxSprite>>{} : it->second;
  }
  bool onScreen(const Ref<FlxSprite>& s) const { return screen->indexOf(s.get()) >= 0; }
  int32_t bubbleSpritesOnScreen() const {
    int32_t n = 0;
    for (int32_t i = 0; i < screen->slotCount(); ++i) {
      FlxBasic* m = screen->member(i);
      // Adds 1 for a text or a box and 0 for anything else; a null slot counts as 0 too, because
      // dynamic_cast of a null pointer gives null.
      n += dynamic_cast<TrackerFlxText*>(m) || dynamic_cast<AttachedSprite*>(m);
    }
    return n;
  }
  // Gives null unless the bubble has both its sprites, so a missing bubble has to be ruled out
  // before the result is used.
  static TrackerFlxText* textOf(const std::vector<Ref<FlxSprite>>& b) {
    return b.size() == 2 ? dynamic_cast<TrackerFlxText*>(b[1].get()) : nullptr;
  }
};

TEST_F(PlayStateChatTest, ABubbleStandsAboveItsCharacterFadesInStaysFourSecondsAndGoes) {
  open("first-light");
  const int32_t before = screen->slotCount();
  Character* dad = screen->dad.get();
  fire("Chat Character Message", "dad", "hello there");
  const std::vector<Ref<FlxSprite>> b = bubble("dadchatMessage");
  ASSERT_EQ(b.size(), 2u);
  auto* box = dynamic_cast<AttachedSprite*>(b[0].get());
  TrackerFlxText* text = textOf(b);
  ASSERT_TRUE(box && text);
  EXPECT_EQ(text->get_text(), "hello there");
  EXPECT_EQ(text->get_size(), 14);
  EXPECT_EQ(text->get_alignment(), "center");
  EXPECT_EQ(text->get_color() & 0xFFFFFFu, 0u) << "black text";
  EXPECT_EQ(screen->slotCount(), before + 2);
  // Members are drawn in list order, so the lower index puts the box behind the text.
  EXPECT_LT(screen->indexOf(box), screen->indexOf(text)) << "the box under its text";
  EXPECT_DOUBLE_EQ(text->get_alpha(), kChatHidden);

  // The bubble takes its place during an update, so one frame has to pass before its position is
  // checked.
  frame();
  // The text's bottom edge 10 px above the character's top edge, both less
  // the character's draw offset; centred on the character.
  EXPECT_NEAR(text->get_y() + text->get_height(), dad->get_y() - 10 - dad->offset->get_y(), 1e-9);
  EXPECT_NEAR(text->get_x() + text->get_width() / 2, dad->get_x() + dad->get_width() / 2 - dad->offset->get_x(), 1e-9);
  // The box covers the text exactly.
  ASSERT_GT(box->frameWidth, 0) << "the chat box picture is in the content";
  // The picture is stretched to the size of the text: a box 100 px wide under a text of 150 px
  // gets a scale of 1.5.
  EXPECT_NEAR(box->frameWidth * box->scale->get_x(), text->get_width(), 1e-9);
  EXPECT_NEAR(box->frameHeight * box->scale->get_y(), text->get_height(), 1e-9);
  frame();
  EXPECT_NEAR(box->get_x() + box->get_width() / 2, text->get_x() + text->get_width() / 2, 1e-9)
      << "the box follows its text a step later";
  EXPECT_NEAR(box->get_y() + box->get_height() / 2, text->get_y() + text->get_height() / 2, 1e-9);

  run(0.2);
  EXPECT_DOUBLE_EQ(text->get_alpha(), 1) << "faded in over 0.1 s";
  run(3.7);
  EXPECT_DOUBLE_EQ(text->get_alpha(), 1) << "still fully shown 4 s after it came";
  // About 4.5 s after the message. The fade-in takes 0.1 s and the stay 4 s, so the fade-out began
  // at about 4.1 s.
  run(0.6);
  EXPECT_GT(text->get_alpha(), kChatHidden);
  EXPECT_LT(text->get_alpha(), 1) << "fading out";
  run(0.7);
  EXPECT_FALSE(onScreen(b[0]));
  EXPECT_FALSE(onScreen(b[1]));
  // The length is compared as well as the membership, because a removed sprite could otherwise
  // leave an empty slot behind.
  EXPECT_EQ(screen->slotCount(), before) << "gone with its slots";
  EXPECT_FALSE(screen->modchartTweens.contains("dadchatMSGAlphaTween0"));
  EXPECT_FALSE(screen->modchartTweens.contains("dadchatMSGAlphaTween1"));
}

TEST_F(PlayStateChatTest, ASecondMessageLiftsTheFirstAndAThirdRemovesIt) {
  open("first-light");
  const int32_t before = screen->slotCount();
  fire("Chat Character Message", "dad", "one");
  const std::vector<Ref<FlxSprite>> first = bubble("dadchatMessage");
  run(0.5);
  // Read before the second message, as the lift is measured from here.
  const double lowered = textOf(first)->offset_y;
  fire("Chat Character Message", "dad", "two");
  const std::vector<Ref<FlxSprite>> second = bubble("dadchatMessage");
  EXPECT_EQ(bubble("dadprevChatMessage"), first);
  // Up is negative, so the lift is subtracted: the height of the first text plus a gap of 5 px.
  EXPECT_DOUBLE_EQ(textOf(first)->offset_y, lowered - (textOf(first)->get_height() + 5)) << "lifted above the new one";
  EXPECT_TRUE(screen->modchartTweens.contains("dadprevChatMSGAlphaTween1"));

  run(0.5);
  fire("Chat Character Message", "dad", "three");
  const std::vector<Ref<FlxSprite>> third = bubble("dadchatMessage");
  for (const Ref<FlxSprite>& s : first) {
    EXPECT_FALSE(onScreen(s)) << "the first goes at once";
    EXPECT_FALSE(s->get_exists());
  }
  EXPECT_EQ(bubble("dadprevChatMessage"), second);
  // Two bubbles of two sprites are left, the lifted second and the new third.
  EXPECT_EQ(screen->slotCount(), before + 4);
  EXPECT_DOUBLE_EQ(textOf(second)->get_alpha(), 1) << "the lifted one waits a second before fading";
  // The lifted bubble waits 1 s and fades for 0.75 s, so it is gone after 1.75 s.
  run(1.85);
  EXPECT_FALSE(onScreen(second[1])) << "faded out over 0.75 s after that second";
  EXPECT_EQ(screen->slotCount(), before + 2);
  run(2.2);
  EXPECT_DOUBLE_EQ(textOf(third)->get_alpha(), 1) << "4.05 s after it was posted";
  // 1.85 + 2.2 + 0.15 = 4.2 s since the third message, just past the start of its fade at 4.1 s.
  run(0.15);
  EXPECT_LT(textOf(third)->get_alpha(), 1) << "the third starts fading 4.1 s after it was posted";
  run(1.0);
  EXPECT_EQ(screen->slotCount(), before);
}

TEST_F(PlayStateChatTest, ASongFullOfMessagesLeavesTheScreenAsLongAsItWas) {
  open("first-light");
  const int32_t before = screen->slotCount();
  const char* const speakers[] = {"opponent", "bf", "girlfriend"};
  for (int i = 0; i < 120; ++i) {
    const char* tag = speakers[i % 3];
    fire("Chat Character Message", tag, "message " + std::to_string(i));
    // The same speaker's messages come 0.75 s or 2.5 s apart. After the short gap the next message
    // removes a lifted bubble before its 1.75 s are over; after the long one it has faded by
    // itself. Both ways of leaving are covered.
    run(i % 7 == 0 ? 2.0 : 0.25);
    // At most two bubbles of two sprites for each of the three.
    ASSERT_LE(screen->slotCount(), before + 12) << "after message " << i;
  }
  // Longer than the whole life of the last bubble.
  run(6);
  EXPECT_EQ(bubbleSpritesOnScreen(), 0);
  // The countdown's own pictures leave meanwhile, so the list may be shorter.
  EXPECT_LE(screen->slotCount(), before);
}

TEST_F(PlayStateChatTest, EachCharacterKeepsItsOwnBubbles) {
  open("first-light");
  fire("Chat Character Message", "gf", "from her");
  const std::vector<Ref<FlxSprite>> hers = bubble("gfchatMessage");
  const double herLift = textOf(hers)->offset_y;
  fire("Chat Character Message", "bf", "from him");
  // Role names are matched as written: anyone else is the player.
  fire("Chat Character Message", "GF", "him again");
  EXPECT_EQ(bubble("gfchatMessage"), hers);
  EXPECT_TRUE(bubble("gfprevChatMessage").empty());
  EXPECT_DOUBLE_EQ(textOf(hers)->offset_y, herLift) << "not lifted by his messages";
  // "GF" went to the player as a second message, so his first one was lifted while hers stayed
  // put.
  EXPECT_EQ(textOf(bubble("bfprevChatMessage"))->get_text(), "from him");
  EXPECT_EQ(textOf(hers)->sprTracker.get(), screen->gf.get());
  EXPECT_EQ(textOf(bubble("bfchatMessage"))->sprTracker.get(), screen->boyfriend.get());
}

TEST_F(PlayStateChatTest, TheChoicesSlideInBesideTheScreenAndOutAgain) {
  open("static-signal");
  TvStage* stage = stageOf<TvStage>(*screen);
  ASSERT_TRUE(stage);
  ASSERT_TRUE(stage->leftChoice && stage->rightChoice && stage->screenBG);
  const FlxSprite& tv = *stage->screenBG;
  FlxSprite& left = *stage->leftChoice;
  FlxSprite& right = *stage->rightChoice;
  // Outside, a picture stands 30 px clear of the TV's edge. Inside, it is centred on the TV and
  // then moved 75 px to its own side. For a TV 600 px wide at x = 0 and a picture of 200 px, the
  // left one goes from -230 to 200 - 75 = 125.
  const double leftOut = tv.get_x() - (left.get_width() + 30);
  const double leftIn = tv.get_x() + (tv.get_width() - left.get_width()) / 2 - 75;
  const double rightOut = tv.get_x() + tv.get_width() + 30;
  const double rightIn = tv.get_x() + (tv.get_width() - right.get_width()) / 2 + 75;

  // The first value asks for hiding and the second for the evil pictures, in any case. "false"
  // therefore shows them, and they stand outside until time passes.
  fire("RPS Choice", "false", "TRUE");
  EXPECT_DOUBLE_EQ(left.get_x(), leftOut);
  EXPECT_DOUBLE_EQ(right.get_x(), rightOut);
  EXPECT_DOUBLE_EQ(left.get_y(), tv.get_y() + (tv.get_height() - left.get_height()) / 2 + 100);
  const std::set<std::string> evil{"rock-evil", "paper-evil", "scissors-evil"};
  for (FlxSprite* choice : {&left, &right}) {
    ASSERT_TRUE(choice->animation->get_curAnim());
    EXPECT_TRUE(evil.contains(choice->animation->get_name().value_or(""))) << choice->animation->get_name().value_or("");
    EXPECT_GT(choice->animation->get_curAnim()->get_numFrames(), 0) << "the picture is in the content";
  }
  // At 0.4 s the slide is still under way; at 0.8 s it has ended and its tag is gone.
  run(0.4);
  EXPECT_GT(left.get_x(), leftOut);
  EXPECT_LT(left.get_x(), leftIn);
  run(0.4);
  EXPECT_DOUBLE_EQ(left.get_x(), leftIn);
  EXPECT_DOUBLE_EQ(right.get_x(), rightIn);
  EXPECT_FALSE(screen->modchartTweens.contains("leftChoiceTween"));

  const std::optional<std::string> shown = left.animation->get_name();
  fire("RPS Choice", "true", "");
  EXPECT_EQ(left.animation->get_name(), shown) << "hiding keeps the pictures";
  // Sliding out is done within the 0.4 s that were not enough for sliding in.
  run(0.4);
  EXPECT_DOUBLE_EQ(left.get_x(), leftOut);
  EXPECT_DOUBLE_EQ(right.get_x(), rightOut);
}

TEST_F(PlayStateChatTest, EveryShowDrawsNewPicturesAndRestartsFromOutside) {
  open("static-signal");
  TvStage* stage = stageOf<TvStage>(*screen);
  ASSERT_TRUE(stage && stage->leftChoice && stage->rightChoice);
  FlxSprite& left = *stage->leftChoice;
  FlxSprite& right = *stage->rightChoice;
  const double leftOut = left.get_x();
  std::set<std::string> leftPicks, rightPicks;
  // Enough rounds to see all three pictures: if they are drawn evenly, one of them stays away from
  // a side for 30 rounds in about 1.6 of 100000 runs.
  for (int i = 0; i < 30; ++i) {
    fire("RPS Choice", "", "");
    EXPECT_DOUBLE_EQ(left.get_x(), leftOut) << "a show starts outside, wherever the last one left it";
    leftPicks.insert(left.animation->get_name().value_or(""));
    rightPicks.insert(right.animation->get_name().value_or(""));
    // Too short for the slide to finish, so the next show always interrupts one that is under way.
    run(0.1);
  }
  const std::set<std::string> plain{"rock", "paper", "scissors"};
  EXPECT_EQ(leftPicks, plain);
  EXPECT_EQ(rightPicks, plain);
}

TEST_F(PlayStateChatTest, WithoutTheChoicesOrTheCharacterNothingHappensButTheScriptsHearIt) {
  open("first-light");
  const int32_t before = screen->slotCount();
  fire("RPS Choice", "false", "false");
  EXPECT_EQ(screen->slotCount(), before);
  // Without the choices no tween may be started either.
  EXPECT_TRUE(screen->modchartTweens.empty());

  open("static-signal");
  ASSERT_FALSE(screen->gf) << "the TV stage has no spectator";
  const int32_t tvBefore = screen->slotCount();
  fire("Chat Character Message", "gf", "nobody");
  EXPECT_EQ(screen->slotCount(), tvBefore);
  // Just the chat event is recorded, not the RPS Choice fired in the song opened before.
  EXPECT_EQ(heard(), "Chat Character Message|gf|nobody;");
}

}  // namespace chat_events_test
