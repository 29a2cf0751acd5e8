// The dialogue portrait editor on a running game, driven by SDL key and
// mouse events: the preview placed as the song's dialogue box places a
// portrait, the keys (expressions, panning, zoom, offsets, ghosts), the
// tabs' widgets, typing that blocks the keys, the files it saves through the
// stand-in portal (read back by the game's portrait reader and shown in a
// dialogue box), and a picture of the editor.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButton.h"
#include "platform/IOErrorEvent.h"
#include "platform/Clipboard.h"
#include "platform/FileReference.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "source/editors/DialogueCharacterEditorState.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/menus/MainMenuState.h"
#include "source/objects/Alphabet.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/presence/DiscordClient.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/StandInPortal.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/EditorOnWindowEnv.h"

namespace {

using Editor = DialogueCharacterEditorState;
using testing_portal::StandInPortal;

// Fixture for the portrait editor. A test opens the editor with openEditor(), acts on it through
// key and mouse events or direct calls, then compares three things that must agree: the widgets,
// the preview sprites and the JSON record in character->jsonFile. The one thing it adds to the
// base's clean-up is the replaced mods folder, which useOwnMods() sets and TearDown() puts back.
class DialogueCharacterEditorTest : public EditorOnWindowEnv {
 protected:
  // The game's mods folder is static state of ContentPath, so it has to be pointed back here or
  // the next test in the process would read from a deleted folder. An empty mods_ means
  // useOwnMods() was not called and there is nothing to restore.
  void TearDown() override {
    if (!mods_.empty()) {
      platform::ContentPath::setGameFolder("mods", oldMods_);
      std::error_code ec;
      // The overload with an error code does not throw when a file cannot be removed, so the base
      // class's TearDown still runs.
      std::filesystem::remove_all(mods_, ec);
    }
    EditorOnWindowEnv::TearDown();
  }

  // Switches to a new editor with both transitions skipped, so two frames are enough for it to be
  // the current state. The pointer does not own the editor. EXPECT is used because a gtest ASSERT
  // cannot stand in a function that returns a value; callers therefore assert on the result before
  // they use it.
  Editor* openEditor() {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<Editor>());
    frames(2);
    auto* editor = dynamic_cast<Editor*>(FlxG::get_state());
    EXPECT_TRUE(editor);
    return editor;
  }
  // A mods folder of the test's own, which the game's readers look in first.
  std::filesystem::path useOwnMods() {
    // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a string
    // of our own that can be changed. The returned pointer aims into that string, and the
    // assignment to mods_ copies it before the string goes away.
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-portrait-mods-XXXXXX").string();
    mods_ = ::mkdtemp(pattern.data());
    // The old folder has to be read before the next line replaces it, since TearDown() has no
    // other source for it.
    oldMods_ = platform::ContentPath::gameFolder("mods");
    platform::ContentPath::setGameFolder("mods", mods_.string());
    return mods_;
  }
  bool finishDialog(Editor* editor) { return EditorOnWindowEnv::finishDialog(editor->_file); }
  // Clicks the tab's real button and checks that the tab was taken. An ASSERT that fails in here
  // leaves only this helper; the test's body goes on with the failure recorded.
  void clickTab(Editor* editor, const char* tab) {
    FlxUITypedButton* button = editor->UI_mainbox->getTab(std::string(tab));
    ASSERT_TRUE(button) << tab;
    clickOn(*button);
    ASSERT_EQ(editor->UI_mainbox->get_selected_tab_id(), std::string(tab));
  }
  // Opens the expression list and clicks its row `index`.
  void chooseExpression(Editor* editor, int32_t index) {
    // A row can be clicked only while the list is open, so the header comes first. Rows count from
    // 0 in the order of animationArray: with talk, happy, worried, index 1 is "happy". An emptied
    // list still has row 0, the blank one.
    clickOn(*editor->animationDropDown->header->background);
    FlxUIButton* row = editor->animationDropDown->getBtnByIndex(index);
    ASSERT_TRUE(row) << index;
    clickOn(*row);
  }
  // Frames until the sample line is typed out.
  void typeLineOut(Editor* editor) {
    // The limit of 300 frames turns a line that never finishes into a failed assertion instead of
    // a hang. daText is looked at again on each turn, so a null or replaced text is handled too.
    for (int i = 0; i < 300 && !(editor->daText && editor->daText->finishedText); ++i) frame();
    ASSERT_TRUE(editor->daText && editor->daText->finishedText);
  }
  // The record as text is a snapshot: later edits of the live record do not reach it. Tests take
  // one before an action and compare it afterwards to show that the record did or did not change.
  static std::string recordJson(Editor* editor) { return Json::stringify(editor->character->jsonFile); }
  // Gives "(none)" when no animation is current and an empty string when the current one has no
  // name, so a failed comparison tells the two apart.
  static std::string curAnimName(const DialogueCharacter& sprite) {
    const FlxAnimation* current = sprite.animation->get_curAnim();
    return current ? current->name.value_or("") : std::string("(none)");
  }

  // Empty until useOwnMods() runs; TearDown() takes that as its sign to leave the folders alone.
  std::filesystem::path mods_;
  std::string oldMods_;
};

// ---- the screen and its keys

// The default portrait stands where the dialogue box puts a "right"
// portrait (x = 1280 − width − 100, y = 60), the bubble opens unflipped at
// (70, 370) and the sample line types at (90, 430); the portrait talks while
// the line types and settles on its idle form once the line is complete.
TEST_F(DialogueCharacterEditorTest, OpensOnTheDefaultPortraitPlacedAsTheDialogueBoxPlacesIt) {
  Editor* editor = openEditor();
  ASSERT_TRUE(editor);
  DialogueCharacter& portrait = *editor->character;
  EXPECT_EQ(editor->dialoguePos(), "right") << "the built-in default portrait stands on the right";
  EXPECT_EQ(editor->animationCount(), 3);
  const double width = portrait.get_width();
  EXPECT_GT(width, 0);
  EXPECT_DOUBLE_EQ(portrait.get_x(), 1280 - width - 100);
  EXPECT_DOUBLE_EQ(portrait.get_y(), 60);
  EXPECT_TRUE(editor->rightCheckbox->get_checked());
  EXPECT_FALSE(editor->leftCheckbox->get_checked());
  EXPECT_FALSE(editor->centerCheckbox->get_checked());
  // The bubble's form follows the portrait's side: "normal" here, "center" for a centred portrait.
  // A left portrait differs by the flip.
  EXPECT_EQ(editor->box->animation->get_curAnim()->name, std::string("normal"));
  EXPECT_FALSE(editor->box->get_flipX());
  EXPECT_DOUBLE_EQ(editor->box->get_x(), 70);
  EXPECT_DOUBLE_EQ(editor->box->get_y(), 370);
  EXPECT_DOUBLE_EQ(editor->daText->get_x(), 90);
  EXPECT_DOUBLE_EQ(editor->daText->get_y(), 430);
  EXPECT_EQ(editor->animText->get_text(), "Animation: talk (1 / 3) - Press W or S to scroll");
  EXPECT_EQ(editor->UI_mainbox->get_selected_tab_id(), std::string("Character"));
  EXPECT_EQ(editor->imageInputText->get_text(), "bf");
  EXPECT_EQ(editor->animationArray, (std::vector<std::string>{"talk", "happy", "worried"}));
  EXPECT_EQ(curAnimName(portrait), "talk") << "talking while the line types";
  EXPECT_EQ(curAnimName(*editor->ghostIdle), "talk-IDLE");
  EXPECT_EQ(editor->camGame->bgColor, 0xFF808080u);

  // The helper stops as soon as the line is finished. The frame after it gives the editor an
  // update in which to see that and change the portrait from "talk" to "talk-IDLE".
  typeLineOut(editor);
  frame();
  EXPECT_EQ(curAnimName(portrait), "talk-IDLE") << "resting once the line is complete";
  pressKey(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(editor->daText->finishedText) << "Space types the line again";
  EXPECT_EQ(curAnimName(portrait), "talk");

  // This first picture only finds out whether a frame can be read back, and it is taken while the
  // line is still being typed. The one that is compared comes after the line is complete, so that
  // its text does not depend on timing. The skip stands last so that the checks above have run in
  // any case.
  Ref<platform::BitmapData> shot = picture();
  if (!shot) GTEST_SKIP() << "no GL frame to read back";
  typeLineOut(editor);
  shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "portrait_editor_character", 2, 400));
}

TEST_F(DialogueCharacterEditorTest, KeysScrollExpressionsPanZoomAndResetThePreview) {
  Editor* editor = openEditor();
  ASSERT_TRUE(editor);
  // The index counts from 0 and the label from 1. W goes from 0 round to 2, shown as "3 / 3"; the
  // two presses of S below go from 2 round to 0 and on to 1, shown as "2 / 3".
  pressKey(SDL_SCANCODE_W);
  EXPECT_EQ(editor->curAnim, 2) << "W from the first wraps to the last";
  EXPECT_EQ(editor->animText->get_text(), "Animation: worried (3 / 3) - Press W or S to scroll");
  EXPECT_EQ(curAnimName(*editor->character), "worried");
  pressKey(SDL_SCANCODE_S);
  pressKey(SDL_SCANCODE_S);
  EXPECT_EQ(editor->animText->get_text(), "Animation: happy (2 / 3) - Press W or S to scroll");

  // Taken before any panning: the pan is measured against these values, and R has to bring the
  // portrait back to exactly them.
  const double x = editor->character->get_x(), y = editor->character->get_y();
  keyDown(SDL_SCANCODE_J);
  frames(60);
  keyUp(SDL_SCANCODE_J);
  frame();
  // Sixty frames stand for one second, so a frame moves the group by 300 / 60 = 5 pixels. The
  // tolerance of 6 allows for one frame more or less around the key's press and release.
  EXPECT_NEAR(editor->mainGroup->get_x(), 300, 6) << "300 pixels in one second";
  EXPECT_NEAR(editor->character->get_x(), x + editor->mainGroup->get_x(), 1e-9);
  EXPECT_EQ(editor->hudGroup->get_x(), editor->mainGroup->get_x()) << "the bubble follows the portrait";
  keyDown(SDL_SCANCODE_LSHIFT);
  keyDown(SDL_SCANCODE_I);
  frames(30);
  keyUp(SDL_SCANCODE_I);
  keyUp(SDL_SCANCODE_LSHIFT);
  frame();
  EXPECT_NEAR(editor->mainGroup->get_y(), 600, 24) << "1200 pixels a second with Shift";

  // The key is held for far longer than the zoom needs to reach its limit. The result is then
  // compared as an exact value, which shows that the zoom is clamped at 0.1 and does not merely
  // stop near it.
  keyDown(SDL_SCANCODE_Q);
  frames(240);
  keyUp(SDL_SCANCODE_Q);
  frame();
  EXPECT_DOUBLE_EQ(editor->camGame->get_zoom(), 0.1) << "Q stops at 0.1";
  keyDown(SDL_SCANCODE_E);
  frames(240);
  keyUp(SDL_SCANCODE_E);
  frame();
  EXPECT_DOUBLE_EQ(editor->camGame->get_zoom(), 1) << "E stops at 1";

  pressKey(SDL_SCANCODE_H);
  EXPECT_FALSE(editor->hudGroup->get_visible()) << "H hides the bubble and the line";
  // R has to undo both kinds of change made above: the bubble hidden by H and the pan of the two
  // groups. The sprites' own positions are checked as well, because moving a group also moves its
  // members.
  pressKey(SDL_SCANCODE_R);
  EXPECT_TRUE(editor->hudGroup->get_visible());
  EXPECT_EQ(editor->mainGroup->get_x(), 0);
  EXPECT_EQ(editor->mainGroup->get_y(), 0);
  EXPECT_DOUBLE_EQ(editor->character->get_x(), x);
  EXPECT_DOUBLE_EQ(editor->character->get_y(), y);
  EXPECT_DOUBLE_EQ(editor->box->get_x(), 70) << "the bubble is back in its place";
}

// In the "Animations" tab the portrait and bubble vanish and the two ghosts
// show the chosen expression; the offset keys move them.
TEST_F(DialogueCharacterEditorTest, OffsetKeysMoveTheChosenExpressionsGhostsAndHCyclesThem) {
  Editor* editor = openEditor();
  ASSERT_TRUE(editor);
  clickTab(editor, "Animations");
  frame();
  // This tab hides the groups through their alpha and leaves their visible flag alone. That flag
  // belongs to H in the other tab, which is why the bubble still counts as visible further down.
  EXPECT_EQ(editor->mainGroup->get_alpha(), 0);
  EXPECT_EQ(editor->hudGroup->get_alpha(), 0);
  EXPECT_DOUBLE_EQ(editor->ghostLoop->get_alpha(), 0.6);
  EXPECT_DOUBLE_EQ(editor->ghostIdle->get_alpha(), 0.6);
  EXPECT_EQ(editor->tipText->get_text(), Editor::TIP_TEXT_OFFSET);
  EXPECT_TRUE(editor->offsetLoopText->get_visible());
  EXPECT_FALSE(editor->animText->get_visible());

  // Choosing a row has to fill the three text fields from the record and put both ghosts on that
  // expression, the talking form on one and the "-IDLE" form on the other.
  chooseExpression(editor, 1);
  EXPECT_EQ(editor->curSelectedAnim, std::string("happy"));
  EXPECT_EQ(editor->animationInputText->get_text(), "happy");
  EXPECT_EQ(editor->loopInputText->get_text(), "BF Portrait Happy talk");
  EXPECT_EQ(editor->idleInputText->get_text(), "BF Portrait Happy wait");
  EXPECT_EQ(curAnimName(*editor->ghostLoop), "happy");
  EXPECT_EQ(curAnimName(*editor->ghostIdle), "happy-IDLE");

  // Kept to show that the keys change the sprite's offset and leave its x alone.
  const double ghostX = editor->ghostLoop->get_x();
  pressKey(SDL_SCANCODE_A);
  EXPECT_EQ(editor->offsetLoopText->get_text(), "Loop: [1,0]");
  EXPECT_DOUBLE_EQ(editor->ghostLoop->offset->get_x(), 1) << "an offset of 1 draws the ghost a pixel left";
  // A, S, D and W belong to the talking form, the arrows to the idle form; left and up add, right
  // and down subtract, by 1 or by 10 with Shift. Traced from [1,0]: Shift+A gives the loop [11,0],
  // Shift+Up gives the idle [0,10], and the plain Right gives the idle [-1,10].
  keyDown(SDL_SCANCODE_LSHIFT);
  pressKey(SDL_SCANCODE_A);
  pressKey(SDL_SCANCODE_UP);
  // Shift is released and a frame is run before Right is pressed, so that this last step counts as
  // 1 and not as 10.
  keyUp(SDL_SCANCODE_LSHIFT);
  frame();
  pressKey(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(editor->offsetLoopText->get_text(), "Loop: [11,0]");
  EXPECT_EQ(editor->offsetIdleText->get_text(), "Idle: [-1,10]");
  EXPECT_DOUBLE_EQ(editor->ghostIdle->offset->get_y(), 10);
  EXPECT_DOUBLE_EQ(editor->ghostLoop->get_x(), ghostX) << "an offset moves the drawing, not the sprite";
  // The labels could be right while the data is not, so the record is read too. The entry at index
  // 0 shows that the keys touch the chosen expression alone.
  const Dynamic happy = editor->animationAt(1);
  EXPECT_EQ(happy.get("loop_offsets").toString(), "[11,0]") << "the record itself holds the offsets";
  EXPECT_EQ(happy.get("idle_offsets").toString(), "[-1,10]");
  EXPECT_EQ(editor->animationAt(0).get("loop_offsets").toString(), "[0,0]") << "the other expressions keep theirs";

  // What one press of H should leave: whether each ghost is shown and how opaque it is. A hidden
  // ghost goes back to 0.6 all the same.
  struct Mode {
    bool loopShown;
    double loopAlpha;
    bool idleShown;
    double idleAlpha;
  };
  // Three presses go once round the modes: 0 to 1 shows the idle ghost alone at full alpha, 1 to 2
  // the talking ghost alone, and 2 to 0 both at 0.6. The checks below rely on the mode being 0
  // again.
  for (const Mode& m : {Mode{false, 0.6, true, 1}, Mode{true, 1, false, 0.6}, Mode{true, 0.6, true, 0.6}}) {
    pressKey(SDL_SCANCODE_H);
    EXPECT_EQ(editor->ghostLoop->get_visible(), m.loopShown) << editor->currentGhosts;
    EXPECT_DOUBLE_EQ(editor->ghostLoop->get_alpha(), m.loopAlpha) << editor->currentGhosts;
    EXPECT_EQ(editor->ghostIdle->get_visible(), m.idleShown) << editor->currentGhosts;
    EXPECT_DOUBLE_EQ(editor->ghostIdle->get_alpha(), m.idleAlpha) << editor->currentGhosts;
  }
  EXPECT_TRUE(editor->hudGroup->get_visible()) << "H in this tab leaves the bubble alone";

  // Without a picture only this comparison is left out. A skip here would also drop the checks
  // that follow.
  Ref<platform::BitmapData> shot = picture();
  if (shot) {
    EXPECT_TRUE(bt_test::matchesReference(*shot, "portrait_editor_animations", 2, 400));
  }

  // While the expression list is open no key acts.
  clickOn(*editor->animationDropDown->header->background);
  // Has to hold first, otherwise the two keys below would prove nothing. If they got through, H
  // would make the mode 1 and D would turn the loop offset from 11 into 10.
  ASSERT_TRUE(editor->listOpen());
  pressKey(SDL_SCANCODE_H);
  pressKey(SDL_SCANCODE_D);
  EXPECT_EQ(editor->currentGhosts, 0);
  EXPECT_EQ(editor->offsetLoopText->get_text(), "Loop: [11,0]");
  click(600, 300);  // a press outside the list closes it
  ASSERT_FALSE(editor->listOpen());

  // Leaves the tab in mode 1 on purpose. Coming back to the tab has to start from mode 0, or the
  // ghost hidden here would stay missing.
  pressKey(SDL_SCANCODE_H);
  ASSERT_FALSE(editor->ghostLoop->get_visible()) << "left in the mode that hides the red ghost";
  clickTab(editor, "Character");
  frame();
  EXPECT_EQ(editor->mainGroup->get_alpha(), 1);
  EXPECT_EQ(editor->ghostLoop->get_alpha(), 0);
  EXPECT_EQ(editor->tipText->get_text(), Editor::TIP_TEXT_MAIN);
  EXPECT_TRUE(editor->animText->get_visible());
  pressKey(SDL_SCANCODE_A);
  EXPECT_EQ(editor->animationAt(1).get("loop_offsets").toString(), "[11,0]") << "offset keys act in their tab only";
  clickTab(editor, "Animations");
  frame();
  EXPECT_EQ(editor->currentGhosts, 0);
  EXPECT_TRUE(editor->ghostLoop->get_visible() && editor->ghostIdle->get_visible()) << "mode 0 shows both ghosts";
}

// While a text field has the keys, the editor's own keys and the volume keys
// wait; Enter gives the keys back.
TEST_F(DialogueCharacterEditorTest, TypingInAFieldBlocksTheKeysUntilEnter) {
  Editor* editor = openEditor();
  ASSERT_TRUE(editor);
  // The volume keys must be set to begin with; otherwise finding them empty while the field has
  // focus would say nothing.
  ASSERT_FALSE(FlxG::sound->muteKeys.empty());
  clickOn(*editor->imageInputText);
  ASSERT_TRUE(editor->imageInputText->get_hasFocus());
  keyDown(SDL_SCANCODE_J);
  frames(10);
  keyUp(SDL_SCANCODE_J);
  // Each of these keys would leave a trace if it got through: R and H act on the bubble and the
  // pan, Escape starts leaving the editor. The checks below look at those results and not at the
  // keys.
  for (SDL_Scancode key : {SDL_SCANCODE_Q, SDL_SCANCODE_R, SDL_SCANCODE_H, SDL_SCANCODE_ESCAPE}) pressKey(key);
  EXPECT_EQ(editor->mainGroup->get_x(), 0) << "J does not pan while typing";
  EXPECT_TRUE(editor->hudGroup->get_visible());
  EXPECT_FALSE(editor->transitioning) << "Escape does not leave while typing";
  EXPECT_TRUE(FlxG::sound->muteKeys.empty());
  EXPECT_TRUE(FlxG::sound->volumeUpKeys.empty());
  EXPECT_EQ(dynamic_cast<Editor*>(FlxG::get_state()), editor);

  // Control+V pastes the clipboard's line at the caret (between "b" and
  // "f"), keeps a field's own "v", and names the image at once.
  editor->imageInputText->set_text("bv");
  // Home and then one step right put the caret after the "b", at index 1. The paste has to land
  // there: "b" + "OldMan" + "v", with the line break dropped, and the caret ends at 1 + 6 = 7.
  pressKey(SDL_SCANCODE_HOME);
  pressKey(SDL_SCANCODE_RIGHT);
  ASSERT_TRUE(platform::Clipboard::setText("Old\nMan"));
  keyDown(SDL_SCANCODE_LCTRL);
  // The event carries the Control modifier itself, in addition to the Control key held down by the
  // line above.
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_V, KMOD_LCTRL)});
  frame();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_V, KMOD_LCTRL)});
  keyUp(SDL_SCANCODE_LCTRL);
  frame();
  EXPECT_EQ(editor->imageInputText->get_text(), "bOldManv");
  EXPECT_EQ(editor->imageInputText->get_caretIndex(), 7);
  EXPECT_EQ(editor->record().get("image"), Dynamic("bOldManv")) << "a paste acts like typing";
  // The clipboard outlives this test, so the pasted text is taken out again.
  platform::Clipboard::setText("");

  pressKey(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(editor->imageInputText->get_hasFocus());
  // The volume keys are checked one frame after Enter, so that the editor has had an update
  // without a focused field in which to give them back.
  frame();
  EXPECT_FALSE(FlxG::sound->muteKeys.empty()) << "the volume keys are back";
  pressKey(SDL_SCANCODE_H);
  EXPECT_FALSE(editor->hudGroup->get_visible()) << "the keys work again";
}

// ---- the tabs

TEST_F(DialogueCharacterEditorTest, SideBoxesSteppersAndSmoothingEditTheRecordAndThePreview) {
  Editor* editor = openEditor();
  ASSERT_TRUE(editor);
  // The three boxes work as one choice: ticking one sets dialogue_pos, clears the other two and
  // places the portrait and bubble anew. The centre puts the portrait's middle at half of the 1280
  // wide screen, hence 640 - width / 2.
  clickOn(*editor->centerCheckbox->box);
  EXPECT_EQ(editor->dialoguePos(), "center");
  EXPECT_TRUE(editor->centerCheckbox->get_checked());
  EXPECT_FALSE(editor->rightCheckbox->get_checked());
  EXPECT_FALSE(editor->leftCheckbox->get_checked());
  const double width = editor->character->get_width();
  EXPECT_DOUBLE_EQ(editor->character->get_x(), 640 - width / 2);
  EXPECT_EQ(editor->box->animation->get_curAnim()->name, std::string("center"));
  // A plain check box would go off on this second click, which would leave the portrait with no
  // side ticked.
  clickOn(*editor->centerCheckbox->box);
  EXPECT_TRUE(editor->centerCheckbox->get_checked()) << "clicking the ticked side keeps it ticked";
  EXPECT_EQ(editor->dialoguePos(), "center");

  clickOn(*editor->leftCheckbox->box);
  EXPECT_DOUBLE_EQ(editor->character->get_x(), -60);
  EXPECT_TRUE(editor->box->get_flipX()) << "a left portrait's bubble is flipped";

  // One click on these steppers is worth 10. The record holds the distance from the side's own
  // place, not a screen position: with the left side at (-60, 60), the position [10,-10] puts the
  // portrait at (-50, 50).
  clickOn(*editor->xStepper->button_plus);
  clickOn(*editor->yStepper->button_minus);
  EXPECT_EQ(editor->record().get("position").toString(), "[10,-10]");
  EXPECT_DOUBLE_EQ(editor->character->get_x(), -60 + 10);
  EXPECT_DOUBLE_EQ(editor->character->get_y(), 60 - 10);

  // The width before the click is the base for the comparison: the scale goes from 1 to 1.05, and
  // one pixel of tolerance takes up rounding of the size.
  const double before = editor->character->get_width();
  clickOn(*editor->scaleStepper->button_plus);
  EXPECT_DOUBLE_EQ(editor->record().get("scale").asNumber(), 1.05);
  EXPECT_NEAR(editor->character->get_width(), before * 1.05, 1.0) << "a scale change resizes at once";
  EXPECT_DOUBLE_EQ(editor->ghostLoop->get_width(), editor->character->get_width()) << "the ghosts follow";

  clickOn(*editor->noAntialiasingCheckbox->box);
  EXPECT_EQ(editor->record().get("no_antialiasing"), Dynamic(true));
  EXPECT_FALSE(editor->character->get_antialiasing());
  clickOn(*editor->noAntialiasingCheckbox->box);
  EXPECT_EQ(editor->record().get("no_antialiasing"), Dynamic(false));

  // A typed image name takes effect on "Reload Image"; a name that climbs
  // out of the dialogue folder never becomes a path.
  clickOn(*editor->imageInputText);
  // The caret goes behind the "bf" already in the field, so the typed text makes "bf/../../x".
  pressKey(SDL_SCANCODE_END);
  push({bt_test::textEvent("/../../x")});
  frame();
  pressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(editor->record().get("image"), Dynamic("bf/../../x"));
  EXPECT_TRUE(editor->character->get_frames()) << "nothing changes before the reload";
  // Set up before the reload so that the refusal traced during it is caught.
  TraceCapture traces;
  editor->reloadCharacter();
  // A refused name leaves the portrait without frames. Keeping the old picture would make the
  // preview show an image that the record no longer names.
  EXPECT_FALSE(editor->character->get_frames());
  EXPECT_TRUE(traces.mentions("refused the content name")) << "the name is not used as a path";
  EXPECT_NE(editor->statusText->get_text().find("bf/../../x"), std::string::npos) << editor->statusText->get_text();
  // Rich presence names the editor, never what is typed into it.
  EXPECT_EQ(DiscordClient::lastPresence.get("details"), Dynamic("Dialogue Character Editor"));
  EXPECT_EQ(DiscordClient::lastPresence.get("state"), Dynamic("Editing a dialogue portrait"));
}

TEST_F(DialogueCharacterEditorTest, AddUpdateAndRemoveEditTheExpressionListDownToEmpty) {
  Editor* editor = openEditor();
  ASSERT_TRUE(editor);
  clickTab(editor, "Animations");
  chooseExpression(editor, 0);
  // Replaces a field's text the way a user does: click for focus, empty it, send the text as an
  // event, press Enter. Enter matters for what follows, because the offset keys do not act while a
  // field has focus.
  auto type = [&](FlxUIInputText& field, const char* text) {
    clickOn(field);
    field.set_text("");
    pressKey(SDL_SCANCODE_END);
    push({bt_test::textEvent(text)});
    frame();
    pressKey(SDL_SCANCODE_RETURN);
  };
  type(*editor->animationInputText, "shout");
  type(*editor->loopInputText, "BF Portrait Happy talk");
  type(*editor->idleInputText, "BF Portrait Happy wait");
  FlxUIGroup* tab = editor->UI_mainbox->getTabGroup(std::string("Animations"));
  ASSERT_TRUE(tab);
  // Finds a button of the tab by its label. Members that are not buttons fail the cast and are
  // passed over; a label that is not there gives null.
  auto button = [&](const char* label) -> FlxSprite* {
    for (const Ref<FlxBasic>& member : tab->group->members)
      if (auto* b = dynamic_cast<FlxButton*>(member.get()); b && b->get_text() == std::string(label)) return b;
    return nullptr;
  };
  ASSERT_TRUE(button("Add/Update"));
  clickOn(*button("Add/Update"));
  EXPECT_EQ(editor->animationCount(), 4);
  EXPECT_EQ(editor->animationArray.back(), "shout");
  // A new expression starts with zero offsets; an update, checked next, keeps the ones it has.
  EXPECT_EQ(editor->animationAt(3).get("loop_offsets").toString(), "[0,0]");
  EXPECT_EQ(editor->animationDropDown->get_selectedLabel(), std::string("talk")) << "the list still shows its row";
  EXPECT_TRUE(editor->character->dialogueAnimations.count("shout"));

  // An existing name with blanks round it gets new prefixes and keeps its
  // offsets.
  pressKey(SDL_SCANCODE_A);
  // The blanks have to be trimmed before the name is looked up. Taken as typed, "  talk " would
  // match nothing and become a fifth entry. The [1,0] expected below comes from the A pressed just
  // before, while "talk" was the chosen row.
  type(*editor->animationInputText, "  talk ");
  type(*editor->loopInputText, "BF Portrait Worried talk");
  clickOn(*button("Add/Update"));
  EXPECT_EQ(editor->animationCount(), 4);
  EXPECT_EQ(editor->animationAt(0).get("loop_name"), Dynamic("BF Portrait Worried talk"));
  EXPECT_EQ(editor->animationAt(0).get("loop_offsets").toString(), "[1,0]");

  // An empty name is refused: the game would leave such an expression out.
  type(*editor->animationInputText, "   ");
  clickOn(*button("Add/Update"));
  EXPECT_EQ(editor->animationCount(), 4);
  EXPECT_NE(editor->statusText->get_text().find("needs a name"), std::string::npos);

  // Removing the shown expression: the ghosts go to the first, the fields
  // empty.
  chooseExpression(editor, 0);
  // The chosen row is "talk", at index 0. With it gone the rest move up by one, so the first
  // entry, which the ghosts fall back to, is now "happy".
  clickOn(*button("Remove"));
  EXPECT_EQ(editor->animationArray, (std::vector<std::string>{"happy", "worried", "shout"}));
  EXPECT_EQ(curAnimName(*editor->ghostLoop), "happy");
  EXPECT_EQ(editor->animationInputText->get_text(), "");
  type(*editor->animationInputText, "nobody");
  clickOn(*button("Remove"));
  EXPECT_EQ(editor->animationCount(), 3) << "a name that matches nothing removes nothing";
  // The name stays in the field when nothing was removed; a removal that worked empties it, as
  // seen above.
  EXPECT_EQ(editor->animationInputText->get_text(), "nobody");

  // Removes the rest by typed name, without choosing a row first, until the record's list is
  // empty.
  for (const char* name : {"happy", "worried", "shout"}) {
    type(*editor->animationInputText, name);
    clickOn(*button("Remove"));
  }
  EXPECT_EQ(editor->animationCount(), 0);
  EXPECT_EQ(editor->animationArray, std::vector<std::string>{""}) << "the list keeps one empty row";
  {
    // The portrait still talking in a removed expression when the line
    // ends is left as it is, not asked every frame for one it lacks.
    ASSERT_TRUE(editor->character->animation->getByName("talk"));
    editor->character->animation->play("talk", true);
    TraceCapture traces;
    typeLineOut(editor);
    // Several frames after the end of the line, because a request for a missing idle form would be
    // repeated on each of them.
    frames(5);
    EXPECT_FALSE(traces.mentions("Offsets not found"));
  }
  // With no expression left nothing reads past the list's end.
  for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_LEFT, SDL_SCANCODE_H}) pressKey(key);
  // The row chosen is the blank one that an empty list keeps; there is no expression behind it.
  chooseExpression(editor, 0);
  clickTab(editor, "Character");
  for (SDL_Scancode key : {SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_SPACE}) pressKey(key);
  editor->reloadCharacter();
  EXPECT_EQ(editor->animText->get_text(), "Animation: none (0 / 0) - Add one in the Animations tab");
  EXPECT_EQ(dynamic_cast<Editor*>(FlxG::get_state()), editor);
}

// ---- files

TEST_F(DialogueCharacterEditorTest, ProposedNamesArePlainFileNames) {
  struct Case {
    const char* image;
    const char* name;
  } cases[] = {{"bf_Dialogue", "bf.json"},  {"  Old Man_talk  ", "oldman.json"}, {"Sun Dial", "sundial.json"},
               {"", "portrait.json"},       {"_talk", "portrait.json"},       {"../../up_x", "up.json"},
               {"a/b\\c:d", "abcd.json"}, {".json", "json.json"}};
  // The name is the part before the underscore, in lower case and without blanks, dots, slashes,
  // backslashes or colons, plus ".json". So "../../up_x" becomes "up.json" and ".json" becomes
  // "json.json". When nothing is left, as with "_talk", it is "portrait.json".
  for (const Case& c : cases) EXPECT_EQ(Editor::suggestedFileName(c.image), c.name) << c.image;
}

// A portrait edited by clicks and keys, saved through the portal, reads back
// through the game's own portrait reader as the same record and stands in a
// dialogue box where the editor showed it.
TEST_F(DialogueCharacterEditorTest, ASavedPortraitReadsBackUnchangedAndShowsInADialogueBox) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  // Set before the editor opens, so that the editor and the portrait reader further down look in
  // the same folder.
  const std::filesystem::path mods = useOwnMods();
  // The folder has to exist beforehand, since saving does not create missing folders.
  std::filesystem::create_directories(mods / "images/dialogue");
  Editor* editor = openEditor();
  ASSERT_TRUE(editor);
  clickOn(*editor->centerCheckbox->box);
  clickOn(*editor->yStepper->button_plus);
  clickTab(editor, "Animations");
  chooseExpression(editor, 2);
  // Shift+S takes the talking form of "worried" from [0,0] to [0,-10]. Shift is up again before
  // Left, so the idle form gets [1,0] and not [10,0].
  keyDown(SDL_SCANCODE_LSHIFT);
  pressKey(SDL_SCANCODE_S);
  keyUp(SDL_SCANCODE_LSHIFT);
  pressKey(SDL_SCANCODE_LEFT);
  clickTab(editor, "Character");
  // Kept as plain numbers for the comparison with the dialogue box at the end.
  const double shownX = editor->character->get_x();
  const double shownY = editor->character->get_y();

  const std::filesystem::path file = mods / "images/dialogue/mine.json";
  // The portal's answer has to be in place before the click that opens the dialog.
  portal_->answer(StandInPortal::Mode::Choose, "file://" + file.string());
  FlxUIGroup* tab = editor->UI_mainbox->getTabGroup(std::string("Character"));
  FlxSprite* save = nullptr;
  for (const Ref<FlxBasic>& member : tab->group->members)
    if (auto* b = dynamic_cast<FlxButton*>(member.get()); b && b->get_text() == std::string("Save Character")) save = b;
  ASSERT_TRUE(save);
  clickOn(*save);
  ASSERT_TRUE(finishDialog(editor));
  // The proposed name comes from the image "bf" and is independent of "mine.json", the name the
  // portal answers with.
  EXPECT_EQ(portal_->lastCurrentName(), "bf.json");
  EXPECT_EQ(editor->statusText->get_text(), "Saved " + file.string());
  std::optional<std::string> text = platform::FileSystem::readText(file.string());
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\n\t\"dialogue_pos\": \"center\""), std::string::npos) << "one tab per level:\n" << *text;
  EXPECT_NE(text->find("\n\t\t\t\"anim\": \"worried\""), std::string::npos) << *text;

  // Built from the bare name, so the file is found and parsed the way the game does it. Comparing
  // the whole record as text catches a key lost or changed on the way; the three checks after it
  // spell out the edited values.
  Ref<DialogueCharacter> read = make<DialogueCharacter>(0, 0, std::string("mine"));
  EXPECT_EQ(Json::stringify(read->jsonFile), recordJson(editor)) << "the game reads the record as edited";
  EXPECT_EQ(read->jsonFile.get("animations").at(2).get("loop_offsets").toString(), "[0,-10]");
  EXPECT_EQ(read->jsonFile.get("animations").at(2).get("idle_offsets").toString(), "[1,0]");
  EXPECT_EQ(read->jsonFile.get("position").toString(), "[0,10]");

  Dynamic dialogue = Dynamic::record();
  dialogue.set("dialogue", Dynamic::array({Dynamic::record({{"portrait", Dynamic("mine")},
                                                             {"expression", Dynamic("worried")},
                                                             {"text", Dynamic("Hello")}})}));
  Ref<DialogueBoxMorva> boxOnScreen = make<DialogueBoxMorva>(dialogue);
  ASSERT_EQ(boxOnScreen->arrayCharacters.size(), 1u);
  DialogueCharacter& shown = *boxOnScreen->arrayCharacters[0];
  EXPECT_EQ(shown.dialoguePos(), "center");
  EXPECT_DOUBLE_EQ(shown.get_x(), shownX) << "the box stands the portrait where the editor showed it";
  // For a centred portrait startingPos is its resting y. For a left one it is the resting x, as
  // the player's test below relies on.
  EXPECT_DOUBLE_EQ(shown.startingPos, shownY);
  EXPECT_EQ(curAnimName(shown), "worried");
  EXPECT_DOUBLE_EQ(shown.offset->get_x(), 0);
  EXPECT_DOUBLE_EQ(shown.offset->get_y(), -10) << "the edited talking offset";
  boxOnScreen->destroy();
}

TEST_F(DialogueCharacterEditorTest, SaveOutcomesAreSaidOnScreenAndASecondDialogWaits) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  const std::filesystem::path mods = useOwnMods();
  Editor* editor = openEditor();
  ASSERT_TRUE(editor);
  const std::string before = recordJson(editor);
  struct Case {
    StandInPortal::Mode mode;
    std::string uri;
    const char* status;
  };
  // Three ways for a save to end without a file: the dialog is cancelled, the folder does not
  // exist, or the address is not a file. Only the start of each message is given, because what
  // follows the colon depends on the failure.
  const Case cases[] = {
      {StandInPortal::Mode::Cancel, "", "Save cancelled."},
      {StandInPortal::Mode::Choose, "file://" + (mods / "missing/folder/bf.json").string(), "Could not save: "},
      {StandInPortal::Mode::Choose, "http://example.com/bf.json", "Could not save: "},
  };
  for (const Case& c : cases) {
    portal_->answer(c.mode, c.uri);
    editor->saveCharacter();
    ASSERT_TRUE(finishDialog(editor)) << c.status;
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(editor->statusText->get_text().rfind(c.status, 0), 0u) << editor->statusText->get_text();
  }
  EXPECT_FALSE(std::filesystem::exists(mods / "missing")) << "a failed save writes nothing";
  EXPECT_EQ(recordJson(editor), before) << "the record stays as edited";

  // In this mode the request stays without an outcome, so the dialog is still open when the second
  // save is asked for.
  portal_->answer(StandInPortal::Mode::RequestOnly);
  editor->saveCharacter();
  // Held here: the editor lets its dialog go when it leaves the screen, and
  // the test still asks the dialog afterwards.
  Ref<platform::FileReference> first(editor->_file.get());
  ASSERT_TRUE(first);
  editor->saveCharacter();
  EXPECT_EQ(editor->_file.get(), first.get()) << "a second dialog while one is open is not opened";
  EXPECT_EQ(editor->statusText->get_text(), "A file dialog is already open.");
  // Gives a second request, had one been sent, the time to reach the portal before the calls are
  // counted. The 4 are the three cases above and the one dialog that is still open.
  for (int i = 0; i < 20; ++i) {
    portal_->step();
    platform::FileReference::pump();
    frame();
  }
  EXPECT_EQ(portal_->calls(), 4);
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  // Leaves the editor with the dialog still open. Its listeners must be gone by then, or a late
  // answer would call into an editor that is no longer there.
  FlxG::switchState(make<FlxState>());
  frames(2);
  for (const char* type : {platform::Event::COMPLETE, platform::FileReference::CANCEL, platform::IOErrorEvent::IO_ERROR})
    EXPECT_FALSE(first->hasEventListener(type)) << type << ": a dialog left open reaches no editor";
}

// The open dialog's choice becomes the record only when it is a portrait
// file; every other outcome leaves the record as it was and says why.
TEST_F(DialogueCharacterEditorTest, LoadTakesPortraitFilesWithTheirUnknownKeysAndRefusesTheRest) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  const std::filesystem::path dir = useOwnMods();
  // Writes a file into the test's folder and returns its address, so the tables below create their
  // files while they are being built. The stream is a temporary: it is closed, and its text
  // written out, at the end of that statement.
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return "file://" + (dir / name).string();
  };
  Editor* editor = openEditor();
  ASSERT_TRUE(editor);
  // One complete load: set the answer, open the dialog, wait for its end. The method name shows
  // that the portal was asked to open a file and not to save one.
  auto load = [&](StandInPortal::Mode mode, const std::string& uri) {
    portal_->answer(mode, uri);
    editor->loadCharacter();
    EXPECT_TRUE(finishDialog(editor));
    EXPECT_EQ(portal_->lastMethod(), "OpenFile");
  };
  const std::string before = recordJson(editor);
  struct Refusal {
    StandInPortal::Mode mode;
    std::string uri;
    const char* status;
  };
  // The cases stop at different points: text that is not JSON, JSON without dialogue_pos,
  // dialogue_pos set to null, a file over the size limit, a file that is not there, and a
  // cancelled dialog. The large file has kMaxFileBytes letters in one value, so the text around
  // them takes it past the limit.
  const Refusal refusals[] = {
      {StandInPortal::Mode::Choose, write("broken.json", "{\"dialogue_pos\": \"left\", \"image\": "),
       "Problem loading file: "},
      {StandInPortal::Mode::Choose, write("dialogue.json", "{\"dialogue\": [{\"portrait\": \"bf\"}]}"),
       "Problem loading file: dialogue.json is not a portrait file"},
      {StandInPortal::Mode::Choose, write("null.json", "{\"dialogue_pos\": null}"),
       "Problem loading file: null.json is not a portrait file"},
      {StandInPortal::Mode::Choose, write("huge.json", "{\"dialogue_pos\": \"left\", \"x\": \"" +
                                                           std::string(Editor::kMaxFileBytes, 'x') + "\"}"),
       "Problem loading file: "},
      {StandInPortal::Mode::Choose, "file://" + (dir / "gone.json").string(), "Problem loading file: "},
      {StandInPortal::Mode::Cancel, "", "Cancelled file loading."},
  };
  for (const Refusal& r : refusals) {
    // A new capture for each case, so that a message from the case before cannot satisfy the
    // check.
    TraceCapture traces;
    load(r.mode, r.uri);
    EXPECT_EQ(editor->statusText->get_text().rfind(r.status, 0), 0u) << r.uri << ": " << editor->statusText->get_text();
    EXPECT_TRUE(traces.mentions(r.mode == StandInPortal::Mode::Cancel ? "Cancelled file loading." : "Problem loading file"))
        << r.uri;
    EXPECT_EQ(recordJson(editor), before) << r.uri << ": the record stays as it was";
    EXPECT_TRUE(editor->rightCheckbox->get_checked());
  }

  // A portrait file the game's content holds loads as it is.
  const std::filesystem::path dad = std::filesystem::path(BT_CONTENT_DIR) / "assets/images/dialogue/dad.json";
  std::optional<std::string> dadText = platform::FileSystem::readText(dad.string());
  ASSERT_TRUE(dadText) << dad;
  load(StandInPortal::Mode::Choose, "file://" + dad.string());
  // Both sides pass through the same writer, so differences in spacing between the file and the
  // record do not count.
  EXPECT_EQ(recordJson(editor), Json::stringify(Json::parse(*dadText)));
  EXPECT_EQ(editor->animationArray, (std::vector<std::string>{"talk", "angry"}));

  // A portrait file with keys the editor does not know: taken whole.
  const std::string other =
      "{\"author\": \"someone\", \"dialogue_pos\": \"left\", \"image\": \"dad\", \"no_antialiasing\": true,"
      " \"position\": [20, -30], \"scale\": 0.5, \"animations\": ["
      "{\"anim\": \"talk\", \"loop_name\": \"Dad Portrait Talk\", \"loop_offsets\": [3, 4],"
      " \"idle_name\": \"Dad Portrait Idle\", \"idle_offsets\": [0, 0], \"mood\": 7},"
      "{\"anim\": \"angry\", \"loop_name\": \"Dad Portrait Angry talk\", \"loop_offsets\": [0, 0],"
      " \"idle_name\": \"Dad Portrait Angry wait\", \"idle_offsets\": [0, 0]}]}";
  {
    TraceCapture traces;
    load(StandInPortal::Mode::Choose, write("other.json", other));
    EXPECT_TRUE(traces.mentions("Successfully loaded file: other"));
  }
  EXPECT_EQ(editor->statusText->get_text(), "Loaded other.json");
  EXPECT_EQ(recordJson(editor), Json::stringify(Json::parse(other)));
  // This asks for the same object, not for equal contents. The offset keys change the record, and
  // the ghosts would miss those edits if they held a copy.
  EXPECT_TRUE(editor->ghostLoop->jsonFile.same(editor->character->jsonFile)) << "the ghosts hold the same record";
  EXPECT_TRUE(editor->leftCheckbox->get_checked());
  EXPECT_FALSE(editor->rightCheckbox->get_checked());
  EXPECT_TRUE(editor->box->get_flipX());
  // The file's position is added to the left side's place: -60 + 20 = -40 across and 60 - 30 = 30
  // down.
  EXPECT_DOUBLE_EQ(editor->character->get_x(), -60 + 20);
  EXPECT_DOUBLE_EQ(editor->character->get_y(), 60 - 30);
  EXPECT_EQ(editor->imageInputText->get_text(), "dad");
  EXPECT_EQ(editor->xStepper->get_value(), 20);
  EXPECT_EQ(editor->yStepper->get_value(), -30);
  EXPECT_EQ(editor->scaleStepper->get_value(), 0.5);
  EXPECT_TRUE(editor->noAntialiasingCheckbox->get_checked()) << "the smoothing box follows the file";
  EXPECT_FALSE(editor->character->get_antialiasing());
  EXPECT_EQ(editor->animationArray, (std::vector<std::string>{"talk", "angry"}));
  EXPECT_EQ(editor->animationDropDown->get_selectedLabel(), std::string("talk"));
  EXPECT_EQ(editor->animText->get_text(), "Animation: talk (1 / 2) - Press W or S to scroll");

  // Saved again, the keys the editor does not know are in the file.
  const std::filesystem::path again = dir / "again.json";
  portal_->answer(StandInPortal::Mode::Choose, "file://" + again.string());
  editor->saveCharacter();
  ASSERT_TRUE(finishDialog(editor));
  // The proposal follows the record's image, "dad", and not the name of the file that was loaded,
  // other.json.
  EXPECT_EQ(portal_->lastCurrentName(), "dad.json");
  std::optional<std::string> saved = platform::FileSystem::readText(again.string());
  ASSERT_TRUE(saved);
  // Covers "author" at the top and "mood" inside an expression: unknown keys have to survive at
  // both levels.
  EXPECT_EQ(Json::stringify(Json::parse(*saved)), Json::stringify(Json::parse(other)));

  // A portrait with no expressions at all opens, and nothing reads past the
  // end of its empty list.
  load(StandInPortal::Mode::Choose,
       write("bare.json", "{\"dialogue_pos\": \"center\", \"image\": \"nobody\", \"animations\": []}"));
  // A missing picture does not refuse the file, since the record itself is valid; the status line
  // reports it. This file also has no position or scale.
  EXPECT_EQ(editor->statusText->get_text(), "Loaded bare.json; its image \"nobody\" has no picture in images/dialogue/.");
  EXPECT_EQ(editor->animationCount(), 0);
  EXPECT_EQ(editor->animationArray, std::vector<std::string>{""});
  for (SDL_Scancode key : {SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_SPACE}) pressKey(key);
  clickTab(editor, "Animations");
  for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_DOWN}) pressKey(key);
  clickTab(editor, "Character");
  EXPECT_EQ(editor->animText->get_text(), "Animation: none (0 / 0) - Add one in the Animations tab");
}

// The way a player meets the editor: the main menu's editor key, the editor
// menu's entry, a portrait changed by clicks and keys and saved into the
// global mod over the default portrait, Escape back to the menu; the game's
// dialogue box then shows the saved portrait, and the editor opened again
// starts from it.
TEST_F(DialogueCharacterEditorTest, APlayerEditsThePortraitFromTheEditorMenuAndTheGameShowsIt) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  const std::filesystem::path mods = useOwnMods();
  std::filesystem::create_directories(mods / "images/dialogue");
  // Runs frames until the sub-state on top of the screen has closed, for at most 200 frames. Here
  // the transitions are not skipped for the editor, and its keys are wanted only once the fade is
  // over.
  auto settle = [&] {
    for (int i = 0; i < 200 && FlxG::get_state() && FlxG::get_state()->subState; ++i) frame();
    ASSERT_FALSE(FlxG::get_state()->subState) << "the fade-in ends";
  };
  // Goes from the menu into the editor and is used twice: after the main menu's key, and after
  // Escape has led back. It waits for the menu itself, and moves down until the entry's text
  // matches, so the order of the entries does not matter.
  auto fromTheMenu = [&]() -> Editor* {
    auto* hub = runUntil<MasterEditorMenu>(200);
    EXPECT_TRUE(hub);
    if (!hub) return nullptr;
    settle();
    while (hub->options[static_cast<size_t>(hub->curSelected)] != "Dialogue Portrait Editor") pressKey(SDL_SCANCODE_DOWN);
    pressKey(SDL_SCANCODE_RETURN);
    Editor* editor = runUntil<Editor>(400);
    EXPECT_TRUE(editor) << "the entry opens the portrait editor";
    if (editor) settle();
    return editor;
  };
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<MainMenuState>());
  frames(3);
  pressKey(SDL_SCANCODE_7);
  Editor* editor = fromTheMenu();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(FlxG::get_mouse()->get_visible());

  // The edits whose results are looked for later: the left side, x moved by 10, and two presses of
  // D on "happy", which take its talking offset from 0 to -2.
  clickOn(*editor->leftCheckbox->box);
  clickOn(*editor->xStepper->button_plus);
  clickTab(editor, "Animations");
  chooseExpression(editor, 1);
  pressKey(SDL_SCANCODE_D);
  pressKey(SDL_SCANCODE_D);
  clickTab(editor, "Character");
  // Taken as text before the editor goes away; the dialogue box and the reopened editor are both
  // compared with it.
  const std::string edited = recordJson(editor);
  portal_->answer(StandInPortal::Mode::Choose, "file://" + (mods / "images/dialogue/bf.json").string());
  editor->saveCharacter();
  ASSERT_TRUE(finishDialog(editor));
  ASSERT_EQ(editor->statusText->get_text(), "Saved " + (mods / "images/dialogue/bf.json").string());

  // Held while it is asked: the screen may be switched away from it by then.
  Ref<Editor> leaving(editor);
  pressKey(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(leaving->transitioning);
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing()) << "the menu music plays";
  // The switch may already have happened within the key press. Only while the editor is still the
  // current state does H reach it, so only then is there something to check.
  if (dynamic_cast<Editor*>(FlxG::get_state()) == leaving.get()) {
    const bool shown = leaving->hudGroup->get_visible();
    pressKey(SDL_SCANCODE_H);
    EXPECT_EQ(leaving->hudGroup->get_visible(), shown) << "after Escape no key acts";
  }
  // Lets go of the old editor before another one is opened.
  leaving = nullptr;

  // The song's dialogue box shows the saved portrait.
  Dynamic dialogue = Dynamic::record();
  dialogue.set("dialogue", Dynamic::array({Dynamic::record({{"portrait", Dynamic("bf")},
                                                             {"expression", Dynamic("happy")},
                                                             {"text", Dynamic("Hello")}})}));
  Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogue);
  ASSERT_EQ(box->arrayCharacters.size(), 1u);
  DialogueCharacter& speaker = *box->arrayCharacters[0];
  EXPECT_EQ(Json::stringify(speaker.jsonFile), edited);
  EXPECT_EQ(speaker.dialoguePos(), "left");
  // The left side's place plus the saved x, -60 + 10 = -50.
  EXPECT_DOUBLE_EQ(speaker.startingPos, -60 + 10) << "a left portrait rests at its offset from the left";
  EXPECT_TRUE(box->box->get_flipX()) << "the bubble points to the left speaker";
  EXPECT_DOUBLE_EQ(speaker.offset->get_x(), -2) << "the edited talking offset";
  box->destroy();

  // Opened again, the editor starts from the saved portrait.
  editor = fromTheMenu();
  ASSERT_TRUE(editor);
  // The editor's default portrait is looked up by name like any other, so the "bf.json" saved in
  // the mods folder is now found ahead of the game's own.
  EXPECT_EQ(recordJson(editor), edited);
  EXPECT_TRUE(editor->leftCheckbox->get_checked());
  EXPECT_EQ(editor->xStepper->get_value(), 10);
  // The line has to be complete before the picture is taken, so that the text and the portrait's
  // form are the same on every run.
  typeLineOut(editor);
  Ref<platform::BitmapData> shot = picture();
  if (shot) {
    EXPECT_TRUE(bt_test::matchesReference(*shot, "portrait_editor_left_mod", 2, 400));
  }
}

}  // namespace
