// The story week's opening dialogue as the player sees it: the real
// program's start-up on the build's content (see WholeSongRun.h), the story
// menu, accept to start the week, and the first song's talk before its
// count-in, driven by accept key events in SDL's queue alone. Each line is
// typed letter by letter while its speaker slides in from its side; accept
// completes a line still typing, starts the next, and after the last one
// closes the box, and only then does the count-in start. Two moments are
// compared with our references (tests/fixtures/pictures/dialogue_*.png).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/Alphabet.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/vlc/FlxVideo.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/RealProgram.h"
#include "tests/source/WholeSongRun.h"

namespace dialogue_view_test {

using bt_test::WholeSongRun;

Ref<FlxState> storyMenuFirst() {
  MainMenuState::loadSettings();
  return make<StoryMenuState>();
}

StoryMenuState* storyMenu() { return dynamic_cast<StoryMenuState*>(FlxG::get_state()); }

DialogueBoxMorva* box() {
  PlayState* song = WholeSongRun::song();
  return song ? song->morvaDialogue.get() : nullptr;
}

// The portrait of a speaker by its name.
DialogueCharacter* portrait(const std::string& name) {
  if (!box()) return nullptr;
  for (const Ref<DialogueCharacter>& c : box()->arrayCharacters)
    if (c && c->curCharacter == name) return c.get();
  return nullptr;
}

bool lineTyped() { return box() && box()->daText && box()->daText->finishedText; }

class DialoguePlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-dialogue-view-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // The frame drawn now, as the window shows it.
  static Ref<platform::BitmapData> picture(WholeSongRun& run) {
    run.drawFrames = true;
    run.drawEvery = 1;
    run.frames(1);
    run.drawFrames = false;
    Ref<platform::BitmapData> shot = run.app->captureFrame();
    if (shot) shot->fillRect(bt_test::kCounterArea, 0xFF000000);
    return shot;
  }
  std::filesystem::path folder_;
};

TEST_F(DialoguePlayerViewTest, TheStoryWeekOpensWithItsDialoguePlayedByAcceptToItsEnd) {
  WholeSongRun run(&storyMenuFirst, folder_, nullptr, 1280, 720);
  if (!run.ready()) GTEST_SKIP() << "no window or no loopback sound device";
  run.drawFrames = false;
  int shown = 0;
  run.play(nullptr, [&] { return storyMenu() && ++shown > 90; }, 600);
  ASSERT_TRUE(storyMenu());
  run.pressKey(SDL_SCANCODE_RETURN);
  run.play(nullptr, [] { return box() != nullptr; }, 900);
  PlayState* song = WholeSongRun::song();
  ASSERT_TRUE(song) << "the week's first song did not open";
  ASSERT_TRUE(box()) << "the week's first song opened without its dialogue";
  Ref<DialogueBoxMorva> dialogue(box());
  EXPECT_TRUE(song->inCutscene);
  EXPECT_FALSE(song->startedCountdown) << "the count-in waits for the talk";
  const int32_t lines = dialogue->dialogueList.get("dialogue").length();
  ASSERT_EQ(lines, 4);

  // The first line, the opponent's, is typed a letter at a time while its
  // portrait slides in from the left; the player's waits off screen.
  ASSERT_TRUE(dialogue->daText);
  EXPECT_FALSE(dialogue->daText->finishedText);
  const std::string first = dialogue->textToType;
  EXPECT_EQ(first, "So you want to sing on my stage?");
  run.frames(20);
  EXPECT_FALSE(lineTyped()) << "32 letters at 0.05 s take 1.6 s";
  run.play(nullptr, lineTyped, 240);
  ASSERT_TRUE(lineTyped());
  ASSERT_TRUE(portrait("dad") && portrait("bf"));
  EXPECT_EQ(portrait("dad")->get_x(), portrait("dad")->startingPos) << "the speaker rests on its side";
  EXPECT_EQ(portrait("dad")->get_alpha(), 1);
  EXPECT_GT(portrait("bf")->get_x(), 1280) << "the other portrait waits off screen";
  run.frames(30);  // the talking animation has ended: the idle one shows
  EXPECT_FALSE(portrait("dad")->animationIsLoop());
  Ref<platform::BitmapData> opening = picture(run);
  ASSERT_TRUE(opening);
  EXPECT_TRUE(bt_test::matchesReference(*opening, "dialogue_first_line", 8, 600));

  // Accept: the player's line; accept again while it types completes it.
  run.pressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(dialogue->textToType, "One song. Then we see.");
  EXPECT_EQ(song->dialogueCount, 1);
  EXPECT_FALSE(lineTyped());
  run.pressKey(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(lineTyped()) << "accept shows the rest of the line at once";
  EXPECT_EQ(dialogue->textToType, "One song. Then we see.") << "completing is not advancing";
  run.frames(30);
  EXPECT_EQ(portrait("bf")->get_x(), portrait("bf")->startingPos);
  EXPECT_LT(portrait("dad")->get_x() + portrait("dad")->get_width(), 0) << "the opponent has slid away";

  // The opponent again, angry: the loud bubble.
  run.pressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(dialogue->lastBoxType, "angry");
  run.play(nullptr, lineTyped, 240);
  run.frames(30);
  Ref<platform::BitmapData> angry = picture(run);
  ASSERT_TRUE(angry);
  EXPECT_TRUE(bt_test::matchesReference(*angry, "dialogue_angry_line", 8, 600));

  run.pressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(dialogue->textToType, "Lamps lit, feet ready!");
  EXPECT_EQ(song->dialogueCount, 3) << "one line start for each line after the first";
  run.play(nullptr, lineTyped, 240);
  EXPECT_FALSE(song->startedCountdown);

  // Accept after the last line closes the box; the week's film follows, and
  // the count-in after its end.
  run.pressKey(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(dialogue->dialogueEnded);
  run.play(nullptr, [&] { return song->morvaDialogue == nullptr; }, 300);
  EXPECT_FALSE(song->morvaDialogue) << "the box has let go of itself";
  EXPECT_FALSE(dialogue->get_alive());
  // The film's own run to the count-in is the cut-scene test's.
  EXPECT_TRUE(FlxVideo::vlcBitmap) << "the film follows the talk";
  EXPECT_FALSE(song->startedCountdown);
  EXPECT_TRUE(song->inCutscene);
  EXPECT_EQ(song->dialogueCount, 3);
  EXPECT_EQ(WholeSongRun::song(), song) << "still the same song";
}

}  // namespace dialogue_view_test
