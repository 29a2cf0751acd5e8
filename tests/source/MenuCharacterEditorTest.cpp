// The menu character editor on a running game, driven by real key, mouse
// and text events: the story menu's character row with the start record on
// the opponent slot (with a picture), the offset keys, the character types
// and the confirm animation, typing that blocks the keys, the proposed save
// names, and a menu character edited, saved through the stand-in portal into
// the test's mods folder, read back by the story menu's own reader and shown
// in the story menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButton.h"
#include "platform/FileReference.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "source/core/ContentLoad.h"
#include "engine/system/FlxSound.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/editors/MenuCharacterEditorState.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/MenuCharacter.h"
#include "source/presence/DiscordClient.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/AssetEditorEnv.h"
#include "tests/source/StoryMenuEnv.h"

namespace {

// The cases pin down how a proposed name is formed: the text after the last "_" (the whole name if
// there is none), in lower case, without spaces or slashes. "  Story_Menu_BF Pixel  " leaves "BF
// Pixel  " and so "bfpixel"; "dir/sub_Gf" leaves "gf". A result that is empty or nothing but dots
// falls back to "menucharacter", so the save dialog gets a usable name.
TEST(MenuCharacterEditorNames, TheProposedNameIsAPlainFileNameFromTheImageName) {
  struct Case {
    const char* image;
    const char* proposed;
  } cases[] = {
      {"Menu_Dad", "dad"},
      {"  Story_Menu_BF Pixel  ", "bfpixel"},
      {" Big Tusk ", "bigtusk"},
      {"Menu_", "menucharacter"},      // nothing after the last "_"
      {"", "menucharacter"},
      {"   ", "menucharacter"},
      {"x_..", "menucharacter"},       // never a folder step
      {"a_../../evil", "....evil"},    // the slashes go: one plain name
      {"dir/sub_Gf", "gf"},
  };
  for (const Case& c : cases) EXPECT_EQ(MenuCharacterEditorState::proposedFileName(c.image), c.proposed) << c.image;
}

// Layers the shared asset editor helpers over the story menu's environment, so one test can edit a
// character and then open the real story menu on the same mods folder.
class MenuCharacterEditorTest : public AssetEditorEnv<StoryMenuEnv> {
 protected:
  // The base class name is needed: this method hides the base template of the same name, and an
  // unqualified call would find only this one.
  MenuCharacterEditorState* openEditor() { return AssetEditorEnv::openEditor<MenuCharacterEditorState>(); }
  void clickAway() { click(640, 300); }
  // The index is also the character type: 0 opponent, 1 boyfriend, 2 girlfriend. The group owns
  // the character, so the pointer is only good while the editor is the live screen.
  static MenuCharacter* slot(MenuCharacterEditorState* editor, int32_t i) {
    return editor->grpWeekCharacters->member(i);
  }
  // A file under the test's mods folder, written now; its full path.
  std::string writeChosen(const std::string& name, const std::string& text) {
    // writeMod takes a path relative to the mods folder, and the line below rebuilds the same
    // place as a full path. The two must change together, or the portal would hand the editor a
    // file that was not written.
    writeMod("chosen/" + name, text);
    return (root_ / "mods" / "chosen" / name).string();
  }
};

TEST_F(MenuCharacterEditorTest, TheEditorMenuOpensTheRowWithTheStartRecordOnTheOpponentSlot) {
  MenuCharacterEditorState* editor = openFromEditorMenu<MenuCharacterEditorState>("Menu Character Editor");
  ASSERT_TRUE(editor);
  // The slots stand 320 apart, starting at 170. Only the slot of the selected type is opaque; the
  // other two are dimmed to 0.2.
  const double xs[] = {170, 490, 810};
  const double alphas[] = {1, 0.2, 0.2};
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(slot(editor, i));
    EXPECT_DOUBLE_EQ(slot(editor, i)->get_x(), xs[i]) << i;
    EXPECT_DOUBLE_EQ(slot(editor, i)->get_y(), 70) << i;
    EXPECT_DOUBLE_EQ(slot(editor, i)->get_alpha(), alphas[i]) << i;
  }
  EXPECT_EQ(editor->txtOffsets->get_text(), "[0,0]");
  EXPECT_TRUE(editor->opponentCheckbox->get_checked());
  EXPECT_FALSE(editor->boyfriendCheckbox->get_checked() || editor->girlfriendCheckbox->get_checked());
  EXPECT_FALSE(editor->confirmInputText->get_visible()) << "the confirm field is the boyfriend's only";
  EXPECT_EQ(editor->imageInputText->get_text(), "Menu_Dad");
  EXPECT_EQ(editor->idleInputText->get_text(), "M Dad Idle");
  // The start record: unscaled (the dad file's own look has 0.6) and at no
  // offset (the file has 60, 1).
  EXPECT_DOUBLE_EQ(slot(editor, 0)->scale->get_x(), 1);
  EXPECT_DOUBLE_EQ(slot(editor, 0)->offset->get_x(), 0);
  // curAnim can be null when no animation plays, so it is asserted before its name is read;
  // otherwise a failure here would crash the whole test run.
  ASSERT_TRUE(slot(editor, 0)->animation->get_curAnim());
  EXPECT_EQ(slot(editor, 0)->animation->get_curAnim()->name, std::string("idle"));
  EXPECT_EQ(DiscordClient::lastPresence.get("state").asString(), "Editing a menu character");

  // The pointer would be drawn into the picture. It is hidden first, and one more frame is run so
  // that the picture is taken from a screen without it.
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  frame();
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "menu_character_editor_start", 8, 400));

  // Escape goes back to the editor menu, its music playing again.
  press(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(runUntil<MasterEditorMenu>(200)) << "Escape leaves for the editor menu";
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
}

TEST_F(MenuCharacterEditorTest, OffsetKeysTypesAndTheConfirmAnimation) {
  MenuCharacterEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  // Shift and Left: ten to the left; the drawing offset moves the slot.
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT)});
  // Shift gets a frame of its own so that it already counts as held when Left arrives; the step
  // size depends on it.
  frame();
  pressKey(SDL_SCANCODE_LEFT, KMOD_LSHIFT);
  // Shift must be let go before the next moves, which expect steps of one and not ten.
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT)});
  frame();
  EXPECT_EQ(editor->txtOffsets->get_text(), "[10,0]");
  EXPECT_DOUBLE_EQ(slot(editor, 0)->offset->get_x(), 10);
  // Held for many frames, a key moves once.
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)});
  // Only one key-down event is sent for these ten frames, so a handler reacting to the held state
  // and not to the fresh press would move x ten times, from 10 to 0.
  frames(10);
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT)});
  frame();
  press(SDL_SCANCODE_UP);
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_DOWN);
  // From [10,0]: Right takes x to 9, Up takes y to 1, and two Downs take it to -1. Left and Up
  // raise the values because a drawing offset is subtracted from the position, which shifts the
  // sprite left and up.
  EXPECT_EQ(editor->txtOffsets->get_text(), "[9,-1]");
  // The label and the record are checked apart, since it is the record that gets saved.
  EXPECT_EQ(Json::stringify(editor->characterFile.get("position")), "[9,-1]");

  // Typing: the arrows type, the volume keys are off; Enter gives the keys
  // back from the next frame.
  clickOn(*editor->idleInputText);
  ASSERT_TRUE(editor->idleInputText->get_hasFocus());
  press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(editor->txtOffsets->get_text(), "[9,-1]");
  // An empty muteKeys list means a typed character cannot change the sound. The list has to be
  // filled again once the field loses focus, which is checked after Enter.
  EXPECT_TRUE(FlxG::sound->muteKeys.empty());
  press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(editor->idleInputText->get_hasFocus());
  press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(editor->txtOffsets->get_text(), "[10,-1]");
  EXPECT_FALSE(FlxG::sound->muteKeys.empty());

  // Space plays the confirm animation only for the boyfriend type.
  press(SDL_SCANCODE_SPACE);
  // The opponent type is still selected here, so Space must leave the boyfriend's slot alone.
  ASSERT_TRUE(slot(editor, 1)->animation->get_curAnim());
  EXPECT_NE(slot(editor, 1)->animation->get_curAnim()->name, std::string("confirm"));
  clickOn(*editor->boyfriendCheckbox);
  EXPECT_EQ(editor->curTypeSelected, 1);
  EXPECT_TRUE(editor->boyfriendCheckbox->get_checked());
  EXPECT_FALSE(editor->opponentCheckbox->get_checked());
  EXPECT_TRUE(editor->confirmInputText->get_visible() && editor->confirmDescText->get_visible());
  EXPECT_DOUBLE_EQ(slot(editor, 1)->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(slot(editor, 0)->get_alpha(), 1) << "the opponent slot keeps the edited look";
  EXPECT_DOUBLE_EQ(slot(editor, 1)->offset->get_x(), 10) << "the record's offset is on the boyfriend now";
  press(SDL_SCANCODE_SPACE);
  ASSERT_TRUE(slot(editor, 1)->animation->get_curAnim());
  EXPECT_EQ(slot(editor, 1)->animation->get_curAnim()->name, std::string("confirm"));
  // Long enough for the confirm animation to run out, after which the editor itself has to start
  // idle again.
  frames(120);
  EXPECT_EQ(slot(editor, 1)->animation->get_curAnim()->name, std::string("idle")) << "back to idle once it ends";
  clickOn(*editor->girlfriendCheckbox);
  EXPECT_FALSE(editor->confirmInputText->get_visible());

  // A typed image shows only on a reload.
  const Ref<FlxGraphic> before = slot(editor, 2)->get_graphic();
  typeInto(*editor->imageInputText, "Menu_GF");
  // The record follows the field as it is typed, while the slot waits for the reload button.
  EXPECT_EQ(editor->characterFile.get("image").asString(), "Menu_GF");
  clickAway();
  EXPECT_EQ(slot(editor, 2)->get_graphic(), before) << "typing alone changes nothing on screen";
  clickOn(*editor->reloadButton);
  // Graphics are compared by identity. Since before still holds a reference to the old one, the
  // new graphic cannot turn up at the same address and pass for it.
  EXPECT_NE(slot(editor, 2)->get_graphic(), before) << "the slot shows the typed atlas after Reload Char";
}

TEST_F(MenuCharacterEditorTest, AnEditedCharacterIsSavedReadBackAndShownInTheStoryMenu) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  // The file is saved where the story menu looks up its characters, under the name dad, so that
  // the last part of the test finds it with no further setup.
  const std::filesystem::path folder = root_ / "mods" / "images" / "menucharacters";
  std::filesystem::create_directories(folder);
  const std::string chosen = (folder / "dad.json").string();

  MenuCharacterEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  // The start record saved unchanged: eleven lines, one tab a level.
  EXPECT_EQ(editor->characterFileText(),
            "{\n\t\"image\": \"Menu_Dad\",\n\t\"scale\": 1,\n\t\"position\": [\n\t\t0,\n\t\t0\n\t],\n"
            "\t\"idle_anim\": \"M Dad Idle\",\n\t\"confirm_anim\": \"M Dad Idle\",\n\t\"flipX\": false\n}");

  // Each click adds 0.05, so four take the scale from 1 to 1.2. The checks use a tolerance because
  // repeated additions of 0.05 are not exact in binary.
  for (int i = 0; i < 4; ++i) clickOn(*editor->scaleStepper->button_plus);
  EXPECT_NEAR(editor->characterFile.get("scale").asNumber(), 1.2, 1e-9);
  EXPECT_NEAR(slot(editor, 0)->scale->get_x(), 1.2, 1e-9);
  clickOn(*editor->flipXCheckbox);
  EXPECT_TRUE(slot(editor, 0)->get_flipX());
  press(SDL_SCANCODE_UP);
  press(SDL_SCANCODE_UP);
  press(SDL_SCANCODE_RIGHT);
  // Two Ups give y 2 and one Right gives x -1; negative offsets are valid and have to survive the
  // save.
  EXPECT_EQ(editor->txtOffsets->get_text(), "[-1,2]");

  // The answer is set before the click so that it is in place when the dialog request reaches the
  // portal.
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + chosen);
  clickOn(*editor->saveButton);
  // _file is set while a dialog is under way; finishDialog then runs the game until that dialog is
  // over.
  ASSERT_TRUE(editor->_file);
  ASSERT_TRUE(finishDialog(editor));
  // The name comes from the image, "Menu_Dad" giving "dad", and not from the path the portal
  // answers with.
  EXPECT_EQ(portal_->lastCurrentName(), "dad.json");
  EXPECT_EQ(editor->fileStatusText->get_text(), "Saved " + chosen);

  std::optional<std::string> text = platform::FileSystem::readText(chosen);
  ASSERT_TRUE(text);
  Loaded<MenuCharacterInfo> read = MenuCharacter::parse(*text, chosen);
  ASSERT_TRUE(read) << read.failure().message;
  EXPECT_EQ(read->image, "Menu_Dad");
  EXPECT_NEAR(read->scale, 1.2, 1e-9);
  EXPECT_EQ(read->positionX, -1);
  EXPECT_EQ(read->positionY, 2);
  EXPECT_TRUE(read->flipX);
  EXPECT_EQ(read->idle_anim, "M Dad Idle");

  // The story menu's opponent of the first week is dad: the mods file wins.
  FlxTransitionableState::skipNextTransIn = true;
  // With both transitions skipped the switch needs no fade, so three frames are enough to reach
  // the story menu.
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<StoryMenuState>());
  frames(3);
  auto* menu = dynamic_cast<StoryMenuState*>(FlxG::get_state());
  ASSERT_TRUE(menu);
  MenuCharacter* dad = menu->grpWeekCharacters->member(0);
  ASSERT_TRUE(dad);
  EXPECT_EQ(dad->character, std::optional<std::string>("dad"));
  EXPECT_TRUE(dad->get_flipX());
  // Dad's own file has scale 0.6 and offset 60, 1, so 1.2 and -1, 2 show that the saved file was
  // the one read.
  EXPECT_NEAR(dad->scale->get_x(), 1.2, 1e-9);
  EXPECT_DOUBLE_EQ(dad->offset->get_x(), -1);
  EXPECT_DOUBLE_EQ(dad->offset->get_y(), 2);
  EXPECT_TRUE(dad->get_visible());
}

}  // namespace

namespace {

// Opening files: what is no menu-character file is refused on screen and
// leaves the record as it was; a file loads whole, keys the editor does not
// know included, a short position list reads as 0 and grows when moved.
TEST_F(MenuCharacterEditorTest, OpeningRefusesWhatIsNoMenuCharacterAndKeepsUnknownKeys) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  MenuCharacterEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  // The boyfriend type is selected first, so loaded files show on slot 1 and the confirm field is
  // in play. The record is copied only after this click, to compare each refusal against.
  clickOn(*editor->boyfriendCheckbox);
  const std::string before = Json::stringify(editor->characterFile);
  // One way to fail each: JSON cut short, a missing confirm_anim, an idle_anim that is null, and a
  // list that merely contains the right words. Both animation names must be present and not null.
  struct Refused {
    const char* file;
    const char* text;
  } refused[] = {
      {"broken.json", "{\"idle_anim\": "},
      {"noconfirm.json", "{\"image\": \"Menu_BF\", \"idle_anim\": \"BF idle\"}"},
      {"nullidle.json", "{\"idle_anim\": null, \"confirm_anim\": \"BF HEY\"}"},
      {"list.json", "[\"idle_anim\", \"confirm_anim\"]"},
  };
  for (const Refused& r : refused) {
    portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + writeChosen(r.file, r.text));
    clickOn(*editor->loadButton);
    ASSERT_TRUE(finishDialog(editor)) << r.file;
    // rfind with position 0 can only match at the very start, so this is a starts-with test; the
    // rest of the message may vary.
    EXPECT_EQ(editor->fileStatusText->get_text().rfind("Problem loading file", 0), 0u)
        << r.file << ": " << editor->fileStatusText->get_text();
    EXPECT_EQ(Json::stringify(editor->characterFile), before) << r.file;
  }
  portal_->answer(testing_portal::StandInPortal::Mode::Cancel);
  clickOn(*editor->loadButton);
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(editor->fileStatusText->get_text(), "Cancelled file loading.");

  // Each value probes one rule: a scale beyond the stepper's range, a position with only x, an
  // empty confirm animation, a flip already on, and a key the editor has no field for.
  const std::string gf = writeChosen(
      "gf.json",
      "{\"image\": \"Menu_BF\", \"scale\": 50, \"position\": [3], \"idle_anim\": \"BF idle\", \"confirm_anim\": \"\", "
      "\"flipX\": true, \"extra\": {\"kept\": [1, 2]}}");
  TraceCapture traces;
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + gf);
  clickOn(*editor->loadButton);
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(editor->fileStatusText->get_text(), "Successfully loaded file: gf");
  EXPECT_TRUE(traces.mentions("Successfully loaded file: gf"));
  EXPECT_EQ(editor->imageInputText->get_text(), "Menu_BF");
  EXPECT_EQ(editor->confirmInputText->get_text(), "") << "an empty confirm animation is a value";
  // The stepper clamps 50 to 30 for display only. Were the clamped value written back to the
  // record, the 50 expected in the saved file below would be lost.
  EXPECT_EQ(editor->scaleStepper->get_value(), 30) << "the stepper keeps its range";
  EXPECT_EQ(editor->characterFile.get("scale").asNumber(), 50) << "the record keeps the value read";
  EXPECT_TRUE(slot(editor, 1)->get_flipX());
  EXPECT_TRUE(editor->flipXCheckbox->get_checked()) << "the box shows the loaded flipX";
  // The click toggles what the box shows. Had the box stayed unchecked after loading a flipped
  // character, this click would set flipX to true again and the preview would not change.
  clickOn(*editor->flipXCheckbox);
  EXPECT_FALSE(slot(editor, 1)->get_flipX()) << "one click unflips the preview";
  EXPECT_FALSE(editor->characterFile.get("flipX").asBool());
  EXPECT_EQ(editor->txtOffsets->get_text(), "[3,0]") << "a missing y reads as 0";
  pressKey(SDL_SCANCODE_DOWN);
  // The list [3] has no second entry to change, so moving down has to add one: y goes from the
  // assumed 0 to -1.
  EXPECT_EQ(Json::stringify(editor->characterFile.get("position")), "[3,-1]");

  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + (root_ / "mods" / "out.json").string());
  clickOn(*editor->saveButton);
  ASSERT_TRUE(finishDialog(editor));
  // The proposal follows the image "Menu_BF", although the file loaded was gf.json.
  EXPECT_EQ(portal_->lastCurrentName(), "bf.json");
  std::optional<std::string> text = platform::FileSystem::readText((root_ / "mods" / "out.json").string());
  ASSERT_TRUE(text);
  // Read as plain JSON and not through MenuCharacter::parse, because the point is the key that the
  // typed record has no field for.
  Loaded<Dynamic> read = content::parseJson(*text, "out.json");
  ASSERT_TRUE(read);
  EXPECT_EQ(Json::stringify(read->get("extra")), "{\"kept\":[1,2]}");
  EXPECT_EQ(read->get("scale").asNumber(), 50);

  // A file the game ships loads and saves again unchanged.
  const std::string shipped = std::string(BT_CONTENT_DIR) + "/assets/images/menucharacters/bf.json";
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + shipped);
  clickOn(*editor->loadButton);
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(editor->fileStatusText->get_text(), "Successfully loaded file: bf");
  // Saved to a separate path so that the shipped file is only ever read.
  const std::string copy = (root_ / "mods" / "copy.json").string();
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + copy);
  clickOn(*editor->saveButton);
  ASSERT_TRUE(finishDialog(editor));
  std::optional<std::string> shippedText = platform::FileSystem::readText(shipped);
  std::optional<std::string> copyText = platform::FileSystem::readText(copy);
  ASSERT_TRUE(shippedText && copyText);
  Loaded<Dynamic> shippedRecord = content::parseJson(*shippedText, shipped);
  Loaded<Dynamic> copyRecord = content::parseJson(*copyText, copy);
  ASSERT_TRUE(shippedRecord && copyRecord);
  // Both sides are parsed and written out again by the same writer, so differences in spacing
  // between the two files do not count, only their content.
  EXPECT_EQ(Json::stringify(*copyRecord), Json::stringify(*shippedRecord));

  // With no file chooser answering, a save fails on screen.
  portal_ = nullptr;
  portals_.reset();
  clickOn(*editor->saveButton);
  ASSERT_TRUE(finishDialog(editor));
  EXPECT_EQ(editor->fileStatusText->get_text().rfind("Could not save: ", 0), 0u) << editor->fileStatusText->get_text();
}

}  // namespace
