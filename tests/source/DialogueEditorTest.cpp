// The dialogue editor on a running game, driven by real key, mouse and text
// events: the starting line and its preview (with a picture), the keys that
// browse, add and remove lines and change the expression, the line fields
// following the selected line, typing that blocks the editor's keys, and a
// dialogue made in the editor, saved through the stand-in portal, read back
// by the dialogue box's own reader and played in a dialogue box.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButton.h"
#include "platform/Clipboard.h"
#include "platform/FileReference.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "source/core/ContentLoad.h"
#include "engine/system/FlxSound.h"
#include "source/editors/DialogueEditorState.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/objects/Alphabet.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/MusicBeatState.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/AssetEditorEnv.h"
#include "tests/source/BubbleTextCheck.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

class DialogueEditorTest : public AssetEditorEnv<SongOnWindowEnv> {
 protected:
  void TearDown() override {
    if (!tempDir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(tempDir_, ec);
    }
    platform::ContentPath::setGameFolder("mods", "");
    AssetEditorEnv<SongOnWindowEnv>::TearDown();
  }
  DialogueEditorState* openEditor() { return AssetEditorEnv::openEditor<DialogueEditorState>(); }
  // A folder of the test's own, removed after it.
  std::string makeTempDir() {
    char dirTemplate[] = "/tmp/bt-dialogue-editor-XXXXXX";
    EXPECT_NE(::mkdtemp(dirTemplate), nullptr);
    return tempDir_ = dirTemplate;
  }
  // A click on the background, which takes the focus from every field.
  void clickAway() { click(500, 300); }

  static std::string lineText(const Dynamic& line, const char* key) {
    const Dynamic v = line.get(key);
    return v.isString() ? v.asString() : std::string("<not text>");
  }

  std::string tempDir_;
};

Dynamic dialogueLineAt(DialogueEditorState* editor, int32_t i) { return editor->dialogueFile.get("dialogue").at(i); }

TEST_F(DialogueEditorTest, TheEditorMenuOpensTheStartingLinePreviewedWithTheDialogueBoxsOwnPieces) {
  DialogueEditorState* editor = openFromEditorMenu<DialogueEditorState>("Dialogue Editor");
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->lineCount(), 1);
  const Dynamic line = dialogueLineAt(editor, 0);
  EXPECT_EQ(lineText(line, "portrait"), "bf");
  EXPECT_EQ(lineText(line, "expression"), "talk");
  EXPECT_EQ(lineText(line, "text"), "coolswag");
  EXPECT_EQ(lineText(line, "boxState"), "normal");
  EXPECT_EQ(line.get("speed").asNumber(), 0.05);
  EXPECT_EQ(lineText(line, "sound"), "");
  EXPECT_EQ(editor->selectedText->get_text(), "Line: (1 / 1) - Press A or D to scroll");
  EXPECT_EQ(editor->animText->get_text(), "Animation: talk (1 / 3) - Press W or S to scroll")
      << "bf's portrait file lists talk, happy and worried";
  // bf's portrait stands on the right: its right edge 100 pixels in from
  // the screen's, at the box's portrait height.
  EXPECT_DOUBLE_EQ(editor->character->get_x() + editor->character->get_width(), 1280 - 100);
  EXPECT_DOUBLE_EQ(editor->character->get_y(), 60);
  EXPECT_FALSE(editor->box->get_flipX()) << "the bubble points right, at a speaker on the right";
  ASSERT_TRUE(editor->box->animation->get_curAnim());
  EXPECT_EQ(editor->box->animation->get_curAnim()->name, std::string("normal"));
  EXPECT_EQ(DiscordClient::lastPresence.get("state").asString(), "Editing a dialogue");

  // Eight letters 0.05 s apart: typed within half a second, after which the
  // portrait waits in its idle form.
  frames(40);
  ASSERT_TRUE(editor->daText);
  EXPECT_TRUE(editor->daText->finishedText);
  ASSERT_TRUE(editor->character->animation->get_curAnim());
  EXPECT_EQ(editor->character->animation->get_curAnim()->name, std::string("talk-IDLE"));

  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  frame();
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "dialogue_editor_start", 8, 400));

  // Escape goes back to the editor menu, its music playing again.
  // Held while it is asked: the screen may be switched away from it by then.
  Ref<DialogueEditorState> leaving(editor);
  pressKey(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(leaving->transitioning);
  leaving = nullptr;
  ASSERT_TRUE(runUntil<MasterEditorMenu>(200)) << "Escape leaves for the editor menu";
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
}

TEST_F(DialogueEditorTest, KeysAddBrowseAndRemoveLinesAndChangeTheExpression) {
  DialogueEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  pressKey(SDL_SCANCODE_P);
  ASSERT_EQ(editor->lineCount(), 2);
  EXPECT_EQ(editor->curSelected, 1) << "the new line follows the current one and is selected";
  EXPECT_EQ(editor->selectedText->get_text(), "Line: (2 / 2) - Press A or D to scroll");
  EXPECT_NE(dialogueLineAt(editor, 0).recordBox(), dialogueLineAt(editor, 1).recordBox()) << "every line is a record of its own";

  typeInto(*editor->lineInputText, "second");
  EXPECT_EQ(lineText(dialogueLineAt(editor, 1), "text"), "second");
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "text"), "coolswag");
  clickAway();

  // The expression keys: S to the next, W to the previous, wrapping.
  pressKey(SDL_SCANCODE_S);
  EXPECT_EQ(lineText(dialogueLineAt(editor, 1), "expression"), "happy");
  EXPECT_EQ(editor->animText->get_text(), "Animation: happy (2 / 3) - Press W or S to scroll");
  pressKey(SDL_SCANCODE_W);
  pressKey(SDL_SCANCODE_W);
  EXPECT_EQ(lineText(dialogueLineAt(editor, 1), "expression"), "worried") << "before the first comes the last";

  // D past the last line wraps to the first, A before the first to the last.
  pressKey(SDL_SCANCODE_D);
  EXPECT_EQ(editor->curSelected, 0);
  EXPECT_EQ(editor->lineInputText->get_text(), "coolswag");
  pressKey(SDL_SCANCODE_A);
  EXPECT_EQ(editor->curSelected, 1);
  EXPECT_EQ(editor->lineInputText->get_text(), "second");
  EXPECT_EQ(editor->animText->get_text(), "Animation: worried (3 / 3) - Press W or S to scroll")
      << "the selected line's expression is shown again";

  // O and P in one frame: only the removal.
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_O), bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_P)});
  frame();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_O), bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_P)});
  frame();
  ASSERT_EQ(editor->lineCount(), 1);
  EXPECT_EQ(editor->curSelected, 0) << "the removed line was the last: the selection is back in the list";
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "text"), "coolswag");

  // Removing the only line leaves one fresh default line.
  dialogueLineAt(editor, 0).set("text", Dynamic("edited"));
  pressKey(SDL_SCANCODE_O);
  ASSERT_EQ(editor->lineCount(), 1);
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "text"), "coolswag");
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "portrait"), "bf");
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "sound"), "");
  EXPECT_EQ(editor->selectedText->get_text(), "Line: (1 / 1) - Press A or D to scroll");
  EXPECT_EQ(lineText(editor->defaultLine, "text"), "coolswag") << "the template is never edited";
}

// While a field has the keyboard, the editor's keys type into it instead;
// Enter in the text field types a line break that the line takes at once.
TEST_F(DialogueEditorTest, TypingTakesTheKeysAndEveryEditReachesTheLineAtOnce) {
  DialogueEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  clickOn(*editor->lineInputText);
  ASSERT_TRUE(editor->lineInputText->get_hasFocus());
  for (SDL_Scancode key : {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_O,
                           SDL_SCANCODE_P, SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE})
    pressKey(key);
  EXPECT_EQ(FlxG::get_state(), editor) << "Escape in a field does not leave";
  EXPECT_FALSE(editor->transitioning);
  EXPECT_EQ(editor->lineCount(), 1) << "O and P typed, no line added or removed";
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "expression"), "talk");
  EXPECT_TRUE(FlxG::sound->muteKeys.empty() && FlxG::sound->volumeUpKeys.empty() &&
              FlxG::sound->volumeDownKeys.empty())
      << "the volume keys are off while typing";

  editor->lineInputText->set_caretIndex(static_cast<int32_t>(editor->lineInputText->get_text().size()));
  const std::string before = editor->lineInputText->get_text();
  pressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(editor->lineInputText->get_text(), before + "\\n");
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "text"), before + "\\n") << "the line break is in the line at once";
  EXPECT_TRUE(editor->lineInputText->get_hasFocus()) << "Enter in the text field keeps typing";

  // Enter in the other fields gives the keys back.
  clickOn(*editor->characterInputText);
  ASSERT_TRUE(editor->characterInputText->get_hasFocus());
  pressKey(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(editor->characterInputText->get_hasFocus());
  frame();
  EXPECT_FALSE(FlxG::sound->muteKeys.empty()) << "the volume keys are back";
  pressKey(SDL_SCANCODE_P);
  EXPECT_EQ(editor->lineCount(), 2);
}

// Every field shows the selected line: a sound typed for one line is never
// shown on (or written into) another.
TEST_F(DialogueEditorTest, TheLineFieldsFollowTheSelectedLine) {
  DialogueEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  typeInto(*editor->soundInputText, "clickText");
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "sound"), "clickText");
  typeInto(*editor->characterInputText, "dad");
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "portrait"), "dad");
  // dad's portrait stands on the left: the bubble is mirrored to point at it.
  EXPECT_TRUE(editor->box->get_flipX());
  clickOn(*editor->angryCheckbox);
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "boxState"), "angry");
  EXPECT_EQ(editor->box->animation->get_curAnim()->name, std::string("angry"));
  clickAway();

  pressKey(SDL_SCANCODE_P);
  ASSERT_EQ(editor->curSelected, 1);
  EXPECT_EQ(editor->soundInputText->get_text(), "") << "the new line has no sound";
  EXPECT_EQ(editor->characterInputText->get_text(), "bf");
  EXPECT_FALSE(editor->angryCheckbox->get_checked());
  typeInto(*editor->lineInputText, "hi");
  EXPECT_EQ(lineText(dialogueLineAt(editor, 1), "sound"), "") << "no sound carried over from the other line";
  clickAway();
  pressKey(SDL_SCANCODE_A);
  EXPECT_EQ(editor->soundInputText->get_text(), "clickText");
  EXPECT_EQ(editor->characterInputText->get_text(), "dad");
  EXPECT_TRUE(editor->angryCheckbox->get_checked());

  // A portrait name without a file shows bf's portrait; the line keeps the
  // typed name.
  TraceCapture traces;
  typeInto(*editor->characterInputText, "nobody");
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "portrait"), "nobody");
  EXPECT_EQ(editor->character->jsonFile.get("image").asString(), "bf");
  // A name that would leave the portrait folder is refused the same way.
  typeInto(*editor->characterInputText, "../../../characters/bf");
  EXPECT_EQ(editor->character->jsonFile.get("image").asString(), "bf");
  clickAway();

  // The typing interval: each step of the stepper reaches the line and the
  // portrait's frame rate (24 frames a second at 0.05, 0.48 fewer per 0.005).
  FlxUINumericStepper& stepper = *editor->speedStepper;
  click(stepper.button_plus->get_x() + 4, stepper.button_plus->get_y() + 4);
  EXPECT_NEAR(dialogueLineAt(editor, 0).get("speed").asNumber(), 0.055, 1e-9);
  ASSERT_TRUE(editor->character->animation->get_curAnim());
  EXPECT_NEAR(editor->character->animation->get_curAnim()->get_frameRate(), 23.52, 1e-9);
  for (int i = 0; i < 11; ++i) click(stepper.button_minus->get_x() + 4, stepper.button_minus->get_y() + 4);
  EXPECT_EQ(dialogueLineAt(editor, 0).get("speed").asNumber(), 0);
  EXPECT_TRUE(editor->daText->finishedText) << "an interval of 0 shows the whole text at once";
  // The rate stays within 12 and 48: 0.5 would give -19.2.
  stepper.set_value(0.5);
  editor->characterAnimSpeed();
  EXPECT_EQ(editor->character->animation->get_curAnim()->get_frameRate(), 12);
  stepper.set_value(0);
  editor->characterAnimSpeed();
  EXPECT_NEAR(editor->character->animation->get_curAnim()->get_frameRate(), 28.8, 1e-9);
}

// The preview keeps the line inside the bubble as the song's box does: the
// first row of three clears the top border of the lower, left-pointing
// bubble (also when the bubble turns under a text already typed), and a
// line of five rows scrolls, its newest three rows shown.
TEST_F(DialogueEditorTest, ThePreviewKeepsTheLineInsideTheBubbleOnEitherSide) {
  DialogueEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  struct Step {
    const char* portrait;  // bf stands on the right, dad on the left
    const char* text;      // typed into the line field first when set
  };
  const Step steps[] = {{"bf", "one\\ntwo\\nthree"},
                        {"dad", nullptr},
                        {"dad", "one\\ntwo\\nthree\\nfour\\nfive"},
                        {"bf", nullptr}};
  for (const Step& s : steps) {
    const std::string where = std::string(s.portrait) + (s.text ? std::string(", typed ") + s.text : ", turned");
    SCOPED_TRACE(where);
    if (s.text) typeInto(*editor->lineInputText, s.text);
    if (editor->characterInputText->get_text() != s.portrait) typeInto(*editor->characterInputText, s.portrait);
    clickAway();
    frames(5);
    ASSERT_TRUE(editor->daText);
    ASSERT_TRUE(editor->daText->finishedText);
    EXPECT_EQ(editor->box->get_flipX(), std::string(s.portrait) == "dad");
    const std::optional<bt_test::BubbleInside> inside = bt_test::bubbleInside(*editor->box, 640);
    ASSERT_TRUE(inside);
    EXPECT_GT(bt_test::expectDrawnLettersInside(*editor->daText, *inside, where), 0);
    EXPECT_TRUE(bt_test::newestLetterDrawn(*editor->daText));
  }
}

TEST_F(DialogueEditorTest, ADialogueMadeAndSavedIsReadBackAndPlayedInADialogueBox) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  // Saved where a mod's song finds its dialogue.
  const std::string dir = makeTempDir();
  platform::ContentPath::setGameFolder("mods", dir + "/mods");
  std::filesystem::create_directories(dir + "/mods/data/first-light");
  const std::string chosen = dir + "/mods/data/first-light/intro.json";

  DialogueEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  typeInto(*editor->characterInputText, "dad");
  typeInto(*editor->lineInputText, "Who goes there");
  clickAway();
  pressKey(SDL_SCANCODE_P);
  typeInto(*editor->lineInputText, "Just me");
  clickOn(*editor->angryCheckbox);
  clickAway();
  pressKey(SDL_SCANCODE_S);  // bf: happy

  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + chosen);
  clickOn(*editor->saveButton);
  ASSERT_TRUE(editor->_file);
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(portal_->lastCurrentName(), "dialogue.json");
  EXPECT_EQ(editor->fileStatusText->get_text(), "Saved " + chosen);

  // The file as the game's dialogue box reads it.
  const Dynamic read = DialogueBoxMorva::parseDialogue("mods/data/first-light/intro.json");
  ASSERT_TRUE(read.isRecord());
  EXPECT_EQ(Json::stringify(read), Json::stringify(editor->dialogueFile)) << "read back unchanged";
  const Dynamic lines = read.get("dialogue");
  ASSERT_EQ(lines.length(), 2);
  EXPECT_EQ(lineText(lines.at(0), "portrait"), "dad");
  EXPECT_EQ(lineText(lines.at(0), "text"), "Who goes there");
  EXPECT_EQ(lineText(lines.at(0), "boxState"), "normal");
  EXPECT_EQ(lineText(lines.at(1), "portrait"), "bf");
  EXPECT_EQ(lineText(lines.at(1), "expression"), "happy");
  EXPECT_EQ(lineText(lines.at(1), "boxState"), "angry");
  std::optional<std::string> text = platform::FileSystem::readText(chosen);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\n\t\"dialogue\": [\n\t\t{\n\t\t\t\""), std::string::npos) << "one tab a level:\n" << *text;

  // Played in a dialogue box on a plain game screen: the first line typed
  // by dad's portrait, Enter, then the second in the angry bubble.
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  Ref<MusicBeatState> screen = make<MusicBeatState>();
  FlxG::switchState(screen);
  frame();
  Ref<DialogueBoxMorva> dialogueBox = make<DialogueBoxMorva>(read);
  screen->add(dialogueBox);
  frames(90);
  ASSERT_TRUE(dialogueBox->daText);
  EXPECT_EQ(dialogueBox->textToType, "Who goes there");
  ASSERT_GE(dialogueBox->lastCharacter, 0);
  EXPECT_EQ(dialogueBox->arrayCharacters[static_cast<size_t>(dialogueBox->lastCharacter)]->curCharacter, "dad");
  EXPECT_TRUE(dialogueBox->daText->finishedText);
  pressKey(SDL_SCANCODE_RETURN);
  frames(10);
  EXPECT_EQ(dialogueBox->textToType, "Just me");
  EXPECT_EQ(dialogueBox->arrayCharacters[static_cast<size_t>(dialogueBox->lastCharacter)]->curCharacter, "bf");
  ASSERT_TRUE(dialogueBox->box->animation->get_curAnim());
  EXPECT_EQ(dialogueBox->box->animation->get_curAnim()->name.value_or("").rfind("angry", 0), 0u)
      << dialogueBox->box->animation->get_curAnim()->name.value_or("");
}

}  // namespace

namespace {

void writeDialogueFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Opening files: what is no dialogue is refused on screen and leaves the
// edited dialogue as it was; a dialogue file loads whole, keys the editor
// does not know included, and saves again unchanged.
TEST_F(DialogueEditorTest, OpeningRefusesWhatIsNoDialogueAndKeepsUnknownKeys) {
  DialogueEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  pressKey(SDL_SCANCODE_P);
  pressKey(SDL_SCANCODE_P);
  pressKey(SDL_SCANCODE_A);
  ASSERT_EQ(editor->curSelected, 1);

  // With no file chooser answering, a save fails on screen and nothing is lost.
  const std::string before = Json::stringify(editor->dialogueFile);
  clickOn(*editor->saveButton);
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(editor->fileStatusText->get_text().rfind("Could not save: ", 0), 0u) << editor->fileStatusText->get_text();
  EXPECT_EQ(Json::stringify(editor->dialogueFile), before);

  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  const std::string dir = makeTempDir();
  struct Refused {
    const char* file;
    const char* text;
  } refused[] = {
      {"broken.json", "{\"dialogue\": [ {\"text\": "},
      {"empty.json", "{\"dialogue\": []}"},
      {"other.json", "{\"lines\": [{\"text\": \"hi\"}]}"},
      {"numbers.json", "{\"dialogue\": [1, 2]}"},
      {"list.json", "[1, 2, 3]"},
  };
  for (const Refused& r : refused) {
    writeDialogueFile(dir + "/" + r.file, r.text);
    portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + dir + "/" + r.file);
    clickOn(*editor->loadButton);
    ASSERT_TRUE(finishDialog(editor)) << r.file;
    EXPECT_EQ(portal_->lastMethod(), "OpenFile");
    EXPECT_EQ(editor->fileStatusText->get_text().rfind("Problem loading file", 0), 0u)
        << r.file << ": " << editor->fileStatusText->get_text();
    EXPECT_EQ(Json::stringify(editor->dialogueFile), before) << r.file;
    EXPECT_EQ(editor->curSelected, 1) << r.file;
  }
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + dir + "/missing.json");
  clickOn(*editor->loadButton);
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(editor->fileStatusText->get_text().rfind("Problem loading file", 0), 0u);
  portal_->answer(testing_portal::StandInPortal::Mode::Cancel);
  clickOn(*editor->loadButton);
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(editor->fileStatusText->get_text(), "Cancelled file loading.");
  EXPECT_EQ(Json::stringify(editor->dialogueFile), before);

  // A file the game plays: its second line has no speed and a key of its
  // own, the record a key at the top.
  const std::string intro =
      "{\"dialogue\": [{\"portrait\": \"dad\", \"expression\": \"talk\", \"text\": \"One\", \"boxState\": \"normal\", "
      "\"speed\": 0.04, \"sound\": \"\"}, {\"portrait\": \"bf\", \"expression\": \"worried\", \"text\": \"Two\", "
      "\"mood\": \"low\"}, {\"portrait\": \"bf\", \"text\": \"" + std::string(3000, 'x') +
      "\"}], \"note\": \"kept\"}";
  writeDialogueFile(dir + "/intro.json", intro);
  TraceCapture traces;
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + dir + "/intro.json");
  clickOn(*editor->loadButton);
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(editor->fileStatusText->get_text(), "Successfully loaded file: intro");
  EXPECT_TRUE(traces.mentions("Successfully loaded file: intro"));
  ASSERT_EQ(editor->lineCount(), 3);
  EXPECT_EQ(editor->curSelected, 1) << "the list reaches the current index: it is kept";
  EXPECT_EQ(editor->lineInputText->get_text(), "Two");
  EXPECT_EQ(editor->speedStepper->get_value(), 0) << "a line without speed shows 0";
  EXPECT_EQ(editor->animText->get_text(), "Animation: worried (3 / 3) - Press W or S to scroll");
  EXPECT_FALSE(dialogueLineAt(editor, 1).has("speed")) << "the line gets a speed only from the stepper";

  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + dir + "/again.json");
  clickOn(*editor->saveButton);
  ASSERT_TRUE(finishDialog(editor));
  Loaded<Dynamic> original = content::parseJson(intro, "intro.json");
  ASSERT_TRUE(original);
  std::optional<std::string> again = platform::FileSystem::readText(dir + "/again.json");
  ASSERT_TRUE(again);
  Loaded<Dynamic> reread = content::parseJson(*again, "again.json");
  ASSERT_TRUE(reread);
  EXPECT_EQ(Json::stringify(*reread), Json::stringify(*original)) << "saved again unchanged, unknown keys included";

  // A field shows a line's first thousand bytes; the line keeps its text
  // until the field is edited.
  pressKey(SDL_SCANCODE_D);
  EXPECT_EQ(editor->lineInputText->get_text(), std::string(1000, 'x'));
  EXPECT_EQ(lineText(dialogueLineAt(editor, 2), "text").size(), 3000u);

  // A shorter list than the current index selects the first line.
  pressKey(SDL_SCANCODE_P);
  ASSERT_EQ(editor->curSelected, 3);
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + dir + "/intro.json");
  clickOn(*editor->loadButton);
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(editor->curSelected, 0);
  EXPECT_EQ(editor->lineInputText->get_text(), "One");

  // One dialog at a time: Save while the open dialog waits is refused.
  portal_->answer(testing_portal::StandInPortal::Mode::RequestOnly);
  clickOn(*editor->loadButton);
  for (int i = 0; i < 20; ++i) {
    portal_->step();
    platform::FileReference::pump();
    frame();
  }
  ASSERT_TRUE(editor->_file);
  // Held, so that the dialog compared is the one still open and not a new
  // one made where a freed one was.
  Ref<platform::FileReference> open(editor->_file.get());
  const int calls = portal_->calls();
  clickOn(*editor->saveButton);
  EXPECT_EQ(editor->fileStatusText->get_text(), "A file dialog is already open.");
  EXPECT_EQ(editor->_file.get(), open.get());
  EXPECT_EQ(portal_->calls(), calls);
  portal_->respondNow(1, {});
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(editor->fileStatusText->get_text(), "Cancelled file loading.");
}

// Control+V pastes the clipboard into the focused field at its caret, line
// feeds left out, and the line takes it at once; a field ending in "v"
// keeps it.
TEST_F(DialogueEditorTest, ControlVPastesIntoTheFieldAtItsCaret) {
  if (!platform::Clipboard::setText("ri\nver")) GTEST_SKIP() << "no clipboard on this machine";
  DialogueEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  typeInto(*editor->lineInputText, "lav");
  editor->lineInputText->set_caretIndex(2);
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL)});
  frame();
  pressKey(SDL_SCANCODE_V, KMOD_LCTRL);
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_LCTRL)});
  frame();
  EXPECT_EQ(editor->lineInputText->get_text(), "lariverv");
  EXPECT_EQ(lineText(dialogueLineAt(editor, 0), "text"), "lariverv");
  EXPECT_EQ(editor->lineInputText->get_caretIndex(), 7) << "the caret after what went in";
}

}  // namespace
