// The character editor on a running game, driven by real key and mouse
// events: offsets moved by the arrow keys, animations chosen, added,
// updated and removed through the Animations tab, colours and flags set
// through the Character tab, names refused on the status line, typing
// holding the editor's keys; the file it saves through the stand-in portal
// read back by the game's character reader and sung in a song from a test
// mod folder; and the way a player reaches it from the song screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "platform/Clipboard.h"
#include "platform/BitmapData.h"
#include "platform/FileReference.h"
#include "platform/IOErrorEvent.h"
#include "platform/PngCodec.h"
#include "platform/geom/Rectangle.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/data/CharacterFile.h"
#include "source/editors/CharacterEditorState.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/menus/MainMenuState.h"
#include "source/objects/Character.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/StandInPortal.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

using Mode = testing_portal::StandInPortal::Mode;

// Fixture that opens the editor on the real window and works it through pushed input events. The
// mods folder, the session bus address and the chart in PlayState::SONG are global to the program,
// so whatever a test changes there has to be put back in TearDown or it would reach the next test.
class CharacterEditorTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    // The base may skip the test, for instance by GTEST_SKIP. Returning here keeps a skipped test
    // from making a temporary folder; gtest still runs TearDown, so tempDir_ and oldMods_ may be
    // empty there.
    if (IsSkipped()) return;
    // No session bus unless a test starts the stand-in portal.
    platform::FileReference::setSessionBusAddress(testing_portal::PortalSession::kNoBus);
    // mkdtemp writes the chosen name over the six X characters in place, so this has to be a
    // writable array and not a pointer to a literal.
    char dirTemplate[] = "/tmp/bt-char-editor-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
    tempDir_ = dirTemplate;
  }
  void TearDown() override {
    // portal_ only points at an object handed out by portals_, so it is cleared before the session
    // that owns that object goes.
    portal_ = nullptr;
    portals_.reset();
    // oldMods_ is filled by useTestMods alone; empty means the test kept the game's own folder.
    // The folder is put back before the temporary one is deleted, so the game is never left
    // pointing at a directory that is gone.
    if (!oldMods_.empty()) platform::ContentPath::setGameFolder("mods", oldMods_);
    std::error_code ec;
    // With an error_code remove_all reports a failed deletion there instead of by a filesystem
    // exception, so a leftover file does not fail a test that passed.
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_, ec);
    platform::FileReference::setSessionBusAddress({});
    PlayState::SONG.reset();
    // The base is torn down last, the reverse of SetUp, because the steps above still belong to a
    // running game.
    SongOnWindowEnv::TearDown();
  }

  // The editor opened on `id` as the editor menu opens it, set up and shown.
  CharacterEditorState* openEditor(const std::string& id, bool backToSong = false) {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<CharacterEditorState>(id, backToSong));
    frames(2);
    auto* editor = dynamic_cast<CharacterEditorState*>(FlxG::get_state());
    // A fatal assertion needs a function returning void, so this one only records the failure and
    // null is returned. Callers therefore repeat ASSERT_TRUE(editor) before they use the pointer.
    EXPECT_TRUE(editor);
    return editor;
  }
  bool startPortal() {
    portals_ = std::make_unique<testing_portal::PortalSession>();
    portal_ = portals_->start();
    return portal_ != nullptr;
  }
  // Drives a save to its end: each round lets the portal act, hands what arrived to the file
  // dialog, then runs a game frame. The editor drops _file when the dialog is over, whether saved,
  // cancelled or failed, so the result tells only that it ended; the status line tells how. After
  // 600 rounds it gives up and returns false.
  bool finishSave(CharacterEditorState* editor) {
    for (int i = 0; i < 600 && editor->_file; ++i) {
      if (portal_) portal_->step();
      platform::FileReference::pump();
      frame();
    }
    return !editor->_file;
  }
  // A mods folder of the test's own (the game looks there first).
  std::string useTestMods() {
    const std::string mods = platform::FileSystem::join(tempDir_, "mods");
    std::filesystem::create_directories(std::filesystem::path(mods) / "characters");
    // The old folder is noted before it is replaced, as TearDown needs it. Call this once per
    // test: a second call would note the test's own folder as the one to go back to.
    oldMods_ = platform::ContentPath::gameFolder("mods");
    platform::ContentPath::setGameFolder("mods", mods);
    return mods;
  }

  // Sends one half of a key press and runs no frame itself. That lets a test hold Shift around
  // another key, or hold several keys together, and choose how many frames they stay down; each
  // key put down has to be released again by the caller.
  void key(SDL_Scancode code, bool down) {
    push({bt_test::keyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, code)});
  }
  void clickTab(FlxUITabMenu& box, const std::string& id) {
    FlxUITypedButton* tab = box.getTab(id);
    // A fatal assertion in a helper leaves only the helper. The test goes on after a missing tab,
    // and its next check is what stops it.
    ASSERT_TRUE(tab) << id;
    clickOn(*tab);
  }
  // The field takes the focus by a click, its text is rubbed out from the
  // end and the new text typed (one text event may carry many characters).
  void typeInto(FlxUIInputText& field, const std::string& text) {
    clickOn(field);
    ASSERT_TRUE(field.get_hasFocus());
    // The caret goes behind the last character first, since Backspace only removes what stands
    // before it.
    pressKey(SDL_SCANCODE_END);
    // The length is read once, before the first press, because the text shrinks while the loop
    // runs. It counts bytes, so it is never fewer presses than there are characters.
    for (size_t i = field.get_text().size(); i > 0; --i) pressKey(SDL_SCANCODE_BACKSPACE);
    ASSERT_EQ(field.get_text(), "");
    // An empty text sends no event at all: the field is simply left rubbed out, which is how a
    // test clears the indices.
    if (!text.empty()) {
      push({bt_test::textEvent(text.c_str())});
      frame();
    }
    EXPECT_EQ(field.get_text(), text);
    // A field that keeps the focus holds the editor's keys, so a test that pressed an arrow or
    // Escape afterwards would find nothing happening.
    pressKey(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(field.get_hasFocus()) << "Enter gives the focus up";
  }
  // Finds a button by the words on it, so a test clicks what a user reads. Only the direct members
  // of the tab's group are searched and the first match wins; null comes back for an unknown tab
  // or label, and callers assert on it before clicking.
  FlxUIButton* buttonLabelled(FlxUITabMenu& box, const std::string& tab, const std::string& label) {
    FlxUIGroup* group = box.getTabGroup(tab);
    if (!group || !group->group) return nullptr;
    for (const Ref<FlxBasic>& member : group->group->members)
      if (auto* b = dynamic_cast<FlxUIButton*>(member.get()))
        if (b->getLabel() && b->getLabel()->get_text() == label) return b;
    return nullptr;
  }
  std::string status(const CharacterEditorState* editor) { return editor->statusText->get_text(); }
  // Frames until the editor's fade-in is over (it holds the editor's keys).
  void settle(CharacterEditorState* editor) {
    // The count is a limit, so a fade that never ends fails the assertion below instead of hanging
    // the test.
    for (int i = 0; i < 200 && editor->subState; ++i) frame();
    ASSERT_FALSE(editor->subState);
  }

  std::unique_ptr<testing_portal::PortalSession> portals_;
  testing_portal::StandInPortal* portal_ = nullptr;
  std::string tempDir_;
  std::string oldMods_;
};

// An entry without offsets gives -1e9 twice, a value no pose uses, so that a comparison with real
// offsets fails plainly instead of passing as 0, 0. An index past the list throws from at().
std::array<double, 2> offsetsOf(const Character& c, size_t i) {
  return c.animationsArray.at(i).offsets.value_or(std::array<double, 2>{-1e9, -1e9});
}

// ---- keys

TEST_F(CharacterEditorTest, KeysMoveOffsetsStepThroughAnimationsAndMoveTheCamera) {
  CharacterEditorState* editor = openEditor("dad");
  ASSERT_TRUE(editor);
  Character& dad = *editor->char_;
  EXPECT_FALSE(dad.isPlayer) << "an id not starting with bf opens as the opponent";
  ASSERT_GE(dad.animationsArray.size(), 3u);
  const std::array<double, 2> start = offsetsOf(dad, 0);

  pressKey(SDL_SCANCODE_LEFT);
  // An offset grows against the direction the picture moves: Left adds to x and Up adds to y,
  // Right and Down take away.
  EXPECT_EQ(offsetsOf(dad, 0)[0], start[0] + 1);
  key(SDL_SCANCODE_LSHIFT, true);
  pressKey(SDL_SCANCODE_UP);
  key(SDL_SCANCODE_LSHIFT, false);
  // This frame lets the release of Shift be seen before the next arrows, which have to count as
  // single steps.
  frame();
  EXPECT_EQ(offsetsOf(dad, 0)[1], start[1] + 10) << "Shift moves ten pixels";
  // Traced from the start: x went up 1 by Left and comes down 1 by Right, so it is back where it
  // was; y went up 10 by Shift and Up and comes down 1, which leaves 9.
  pressKey(SDL_SCANCODE_DOWN);
  pressKey(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(offsetsOf(dad, 0), (std::array<double, 2>{start[0], start[1] + 9}));
  // A reference into the list's first entry. It holds because this test neither adds nor removes
  // animations; an added one could move the entries.
  const std::string& first = dad.animationsArray[0].anim;
  // The same offsets are kept in two places: in the entry, which is what a save writes, and in
  // animOffsets, which playing a pose reads. An edit has to reach both, and the ghost's map as
  // well, or the picture and the file would differ.
  EXPECT_EQ(dad.animOffsets.at(first), (std::array<double, 2>{start[0], start[1] + 9}));
  EXPECT_EQ(editor->ghostChar->animOffsets.at(first), dad.animOffsets.at(first)) << "the ghost keeps the same offsets";
  EXPECT_EQ(editor->dumbTexts->members.front().get() != nullptr, true);

  pressKey(SDL_SCANCODE_T);
  EXPECT_EQ(offsetsOf(dad, 0), (std::array<double, 2>{0, 0}));
  EXPECT_EQ(dad.animOffsets.at(first), (std::array<double, 2>{0, 0}));
  EXPECT_EQ(editor->ghostChar->animOffsets.at(first), (std::array<double, 2>{0, 0}));

  const int32_t last = static_cast<int32_t>(dad.animationsArray.size()) - 1;
  pressKey(SDL_SCANCODE_W);
  EXPECT_EQ(editor->curAnim, last) << "W on the first animation wraps to the last";
  EXPECT_EQ(dad.currentAnimName(), dad.animationsArray.back().anim);
  EXPECT_EQ(editor->textAnim->get_text(), dad.animationsArray.back().anim);
  pressKey(SDL_SCANCODE_S);
  EXPECT_EQ(editor->curAnim, 0) << "S on the last wraps to the first";

  // Zoom: E stops at 3, Q at 0.1, R gives 1.
  editor->camEditor->set_zoom(2.9);
  // The key is held for several frames so that the zoom runs into its limit from 2.9. The check is
  // for exactly 3, which a zoom that stopped one step short or beyond would miss.
  key(SDL_SCANCODE_E, true);
  frames(6);
  key(SDL_SCANCODE_E, false);
  frame();
  EXPECT_EQ(editor->camEditor->get_zoom(), 3);
  editor->camEditor->set_zoom(0.11);
  // The same at the lower end: from 0.11 the zoom may fall by only 0.01 before it has to stop at
  // 0.1.
  key(SDL_SCANCODE_Q, true);
  frames(6);
  key(SDL_SCANCODE_Q, false);
  frame();
  EXPECT_EQ(editor->camEditor->get_zoom(), 0.1);
  pressKey(SDL_SCANCODE_R);
  EXPECT_EQ(editor->camEditor->get_zoom(), 1);

  // J and L together move the camera left only; I and K up only.
  const double x = editor->camFollow->get_x(), y = editor->camFollow->get_y();
  key(SDL_SCANCODE_J, true);
  key(SDL_SCANCODE_L, true);
  key(SDL_SCANCODE_I, true);
  key(SDL_SCANCODE_K, true);
  frames(3);
  // All four are released before the test ends, so no key is left down.
  for (SDL_Scancode code : {SDL_SCANCODE_J, SDL_SCANCODE_L, SDL_SCANCODE_I, SDL_SCANCODE_K}) key(code, false);
  frame();
  // Strictly less on both axes: if opposite keys cancelled each other the camera would stand still
  // and both checks would fail.
  EXPECT_LT(editor->camFollow->get_x(), x);
  EXPECT_LT(editor->camFollow->get_y(), y);
}

TEST_F(CharacterEditorTest, TypingHoldsTheEditorsKeysUntilEnter) {
  CharacterEditorState* editor = openEditor("dad");
  ASSERT_TRUE(editor);
  clickOn(*editor->imageInputText);
  ASSERT_TRUE(editor->imageInputText->get_hasFocus());
  // Taken once the field has the focus and compared again at the end of the test, after a second
  // Left pressed with a list open. A single arrow leaking through would change x by 1.
  const std::array<double, 2> before = offsetsOf(*editor->char_, 0);
  pressKey(SDL_SCANCODE_ESCAPE);
  pressKey(SDL_SCANCODE_LEFT);
  EXPECT_EQ(FlxG::get_state(), editor) << "Escape typed into a field does not leave";
  EXPECT_EQ(offsetsOf(*editor->char_, 0), before);
  EXPECT_TRUE(FlxG::sound->muteKeys.empty()) << "typing never changes the volume";

  // Control+V pastes at the caret and the character takes the name at once.
  editor->imageInputText->set_text("characters/");
  // The text was set from code, so the caret is sent to its end; the paste then follows the slash
  // and gives the whole path.
  pressKey(SDL_SCANCODE_END);
  // The clipboard text ends in a line break on purpose, as copied lines often do. The field has
  // one line, and the break must not end up in the file name.
  ASSERT_TRUE(platform::Clipboard::setText("MONO\n"));
  key(SDL_SCANCODE_LCTRL, true);
  pressKey(SDL_SCANCODE_V);
  key(SDL_SCANCODE_LCTRL, false);
  frame();
  EXPECT_EQ(editor->imageInputText->get_text(), "characters/MONO");
  EXPECT_EQ(editor->char_->imageFile, "characters/MONO");

  pressKey(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(editor->imageInputText->get_hasFocus());
  frame();
  EXPECT_FALSE(FlxG::sound->muteKeys.empty()) << "the volume keys come back";

  // An open character list holds the keys too.
  clickOn(*editor->charDropDown->header->button);
  ASSERT_TRUE(editor->charDropDown->dropPanel->get_visible());
  pressKey(SDL_SCANCODE_LEFT);
  pressKey(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(FlxG::get_state(), editor);
  EXPECT_EQ(offsetsOf(*editor->char_, 0), before);
}

// ---- the tabs

TEST_F(CharacterEditorTest, TheAnimationsTabAddsUpdatesAndRemovesAnimations) {
  CharacterEditorState* editor = openEditor("dad");
  ASSERT_TRUE(editor);
  Character& dad = *editor->char_;
  clickTab(*editor->UI_characterbox, "Animations");
  ASSERT_EQ(editor->UI_characterbox->get_selected_tab_id(), std::optional<std::string>("Animations"));

  const size_t count = dad.animationsArray.size();
  // A copy, not a reference: updating an animation takes its entry out and adds a new one, and the
  // old offsets are needed to compare with.
  const std::array<double, 2> idleOffsets = dad.animOffsets.at("idle");
  typeInto(*editor->animationInputText, "wave");
  typeInto(*editor->animationNameInputText, "Dad idle dance");
  typeInto(*editor->animationIndicesInputText, "0, 1,2");
  // Unchecked from code first, so that the loop flag found below can only come from the click on
  // the box.
  editor->animationLoopCheckBox->set_checked(false);
  clickOn(*editor->animationLoopCheckBox->box);
  FlxUIButton* addUpdate = buttonLabelled(*editor->UI_characterbox, "Animations", "Add/Update");
  ASSERT_TRUE(addUpdate);
  clickOn(*addUpdate);
  ASSERT_EQ(dad.animationsArray.size(), count + 1);
  // Refers to the last entry and is used only up to the next add, which may move the list's
  // storage.
  const CharacterAnimationEntry& wave = dad.animationsArray.back();
  EXPECT_EQ(wave.anim, "wave");
  EXPECT_EQ(wave.name, "Dad idle dance");
  EXPECT_EQ(wave.indices, (std::vector<int32_t>{0, 1, 2}));
  // No step here touches the frame rate, so this is the rate the editor gives when the user leaves
  // it alone.
  EXPECT_EQ(wave.fps, 24);
  EXPECT_TRUE(wave.loop);
  EXPECT_EQ(wave.offsets, (std::array<double, 2>{0, 0}));
  EXPECT_TRUE(dad.animation->exists("wave"));

  // Updating "idle" keeps its offsets and moves it to the end.
  typeInto(*editor->animationInputText, "idle");
  // The indices left from "wave" would otherwise go into "idle" too. The name field is not
  // retyped: it still holds "Dad idle dance", and without a name the update would be refused.
  typeInto(*editor->animationIndicesInputText, "");
  clickOn(*addUpdate);
  EXPECT_EQ(dad.animationsArray.back().anim, "idle");
  EXPECT_EQ(dad.animationsArray.back().offsets, idleOffsets);
  // The count is the one reached after adding "wave": an update replaces an entry and adds none.
  EXPECT_EQ(dad.animationsArray.size(), count + 1);

  // How the indices field reads.
  struct Case {
    // The rows show the rules one by one. A lone number with no comma gives no indices at all; a
    // part that is no number reads as 0, so "3,x,4" becomes 3, 0, 4; a negative one is dropped, as
    // is one as large as 200000; spaces around numbers do not matter.
    const char* text;
    std::vector<int32_t> indices;
  } cases[] = {{"0,1,2", {0, 1, 2}}, {"5", {}}, {"3,x,4", {3, 0, 4}}, {"-1,2", {2}}, {" 0, 1 ", {0, 1}},
               {"1,200000", {1}}};
  for (const Case& c : cases) {
    // The same name every round, so each update replaces the last probe and back() is the entry
    // just written.
    editor->animationInputText->set_text("probe");
    editor->animationIndicesInputText->set_text(c.text);
    editor->addUpdateAnimation();
    EXPECT_EQ(dad.animationsArray.back().indices, c.indices) << c.text;
  }

  // An animation whose prefix matches no frame is kept and marked.
  editor->animationInputText->set_text("broken");
  editor->animationNameInputText->set_text("no frame is called this");
  editor->animationIndicesInputText->set_text("");
  editor->addUpdateAnimation();
  // The last entry is made the current one by hand, and the frame after it lets the label catch
  // up. The mark stands only in the label: the entry's own name stays "broken", so a save would
  // not carry it.
  editor->curAnim = static_cast<int32_t>(dad.animationsArray.size()) - 1;
  frame();
  EXPECT_EQ(editor->textAnim->get_text(), "broken (ERROR!)");
  EXPECT_EQ(dad.animationsArray.back().anim, "broken");

  // Two entries of one name next to each other: one update leaves one.
  CharacterAnimationEntry twin = dad.animationsArray.back();
  twin.anim = "twin";
  // Offsets unlike the default 0, 0, so that the check below can tell offsets carried over from
  // offsets started afresh.
  twin.offsets = std::array<double, 2>{7, -3};
  // Two neighbours are the hard case for removing by name: a loop that steps on after taking one
  // out passes over the entry that slid into its place, and the second twin would stay.
  dad.animationsArray.insert(dad.animationsArray.begin(), {twin, twin});
  editor->animationInputText->set_text("twin");
  editor->addUpdateAnimation();
  int twins = 0;
  for (const CharacterAnimationEntry& e : dad.animationsArray) twins += e.anim == "twin";
  EXPECT_EQ(twins, 1) << "no duplicate is left behind";
  EXPECT_EQ(dad.animationsArray.back().offsets, (std::array<double, 2>{7, -3}));

  // Choosing an animation fills the fields; Remove takes it out.
  FlxUIButton* remove = buttonLabelled(*editor->UI_characterbox, "Animations", "Remove");
  ASSERT_TRUE(remove);
  // The update put the twin at the end, so the last index is the one to choose.
  editor->chooseAnimation(static_cast<int32_t>(dad.animationsArray.size()) - 1);
  EXPECT_EQ(editor->animationInputText->get_text(), "twin");
  clickOn(*remove);
  EXPECT_EQ(editor->findAnimationByName("twin"), nullptr);
  EXPECT_FALSE(dad.animOffsets.count("twin"));
  EXPECT_EQ(status(editor), "Removed animation: twin");

  // The ghost shows the chosen animation behind a dimmed character.
  editor->chooseGhost(2);
  EXPECT_TRUE(editor->ghostChar->get_visible());
  // Choices in the ghost list count from one, because 0 stands for no ghost: choice 2 shows entry
  // 1 of the animations.
  EXPECT_EQ(editor->ghostChar->currentAnimName(), dad.animationsArray[1].anim);
  EXPECT_EQ(dad.get_alpha(), 0.85);
  editor->chooseGhost(0);
  EXPECT_FALSE(editor->ghostChar->get_visible());
  EXPECT_EQ(dad.get_alpha(), 1);
}

TEST_F(CharacterEditorTest, EscapeClosesWhicheverListIsOpenAndOnlyThenLeaves) {
  CharacterEditorState* editor = openEditor("dad");
  ASSERT_TRUE(editor);
  // During the fade-in the editor's keys are held anyway, so without this wait the arrow checks
  // would pass for the wrong reason and Escape would do nothing.
  settle(editor);
  clickTab(*editor->UI_characterbox, "Animations");
  const std::array<double, 2> before = offsetsOf(*editor->char_, 0);
  struct Case {
    const char* what;
    FlxUIDropDownMenuCustom* list;
  } cases[] = {{"animations", editor->animationDropDown.get()},
               {"ghost", editor->ghostDropDown.get()},
               {"characters", editor->charDropDown.get()}};
  for (const Case& c : cases) {
    ASSERT_TRUE(c.list) << c.what;
    clickOn(*c.list->header->button);
    ASSERT_TRUE(c.list->dropPanel->get_visible()) << c.what;
    // Left comes first, while the list is still open; after Escape has closed it the arrow would
    // rightly move the offset by 1.
    pressKey(SDL_SCANCODE_LEFT);
    pressKey(SDL_SCANCODE_ESCAPE);
    frames(3);
    EXPECT_EQ(FlxG::get_state(), editor) << "Escape with the " << c.what << " list open stays in the editor";
    EXPECT_FALSE(c.list->dropPanel->get_visible()) << "and closes the " << c.what << " list";
    EXPECT_EQ(offsetsOf(*editor->char_, 0), before) << "the editor's keys wait while the " << c.what << " list is open";
  }
  pressKey(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(runUntil<MasterEditorMenu>(200)) << "with every list closed Escape leaves";
}

TEST_F(CharacterEditorTest, AddUpdateRefusesAnAnimationWithoutANameAndSaysSo) {
  CharacterEditorState* editor = openEditor("dad");
  ASSERT_TRUE(editor);
  Character& dad = *editor->char_;
  clickTab(*editor->UI_characterbox, "Animations");
  FlxUIButton* addUpdate = buttonLabelled(*editor->UI_characterbox, "Animations", "Add/Update");
  ASSERT_TRUE(addUpdate);
  // A full copy from before the refusals. The names are compared with it place by place at the
  // end, which also catches an entry that was taken out and added again in another place.
  const std::vector<CharacterAnimationEntry> kept = dad.animationsArray;
  struct Case {
    const char* anim;
    const char* name;
    // A part of the status line, looked for anywhere in it. With both fields empty the animation's
    // own name is asked for first, and a name of spaces alone counts as no name.
    const char* said;
  } cases[] = {{"", "", "type the animation's name first"},
               {"  ", "Dad idle dance", "type the animation's name first"},
               {"wave", "", "type the animation's name in the .XML/.TXT file first"}};
  for (const Case& c : cases) {
    editor->animationInputText->set_text(c.anim);
    editor->animationNameInputText->set_text(c.name);
    clickOn(*addUpdate);
    EXPECT_EQ(dad.animationsArray.size(), kept.size()) << "\"" << c.anim << "\" / \"" << c.name << "\"";
    EXPECT_EQ(editor->findAnimationByName(c.anim), nullptr) << c.anim;
    EXPECT_NE(status(editor).find(c.said), std::string::npos) << status(editor);
  }
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(dad.animationsArray[i].anim, kept[i].anim);
}

TEST_F(CharacterEditorTest, ColoursFlagsAndTheTemplateReachTheCharacterAndItsBoxes) {
  // An icon of two faces, mostly red 51, green 102, blue 204, with a band
  // of another colour and a transparent corner.
  const std::string mods = useTestMods();
  std::filesystem::create_directories(std::filesystem::path(mods) / "images" / "icons");
  platform::BitmapData icon(300, 150, true, 0xFF3366CC);
  // The picture has 300 x 150 = 45000 pixels. The band covers 12000 and the clear corner 6000,
  // which leaves 27000 of the main colour, so that one wins the count by far.
  icon.fillRect(platform::Rectangle(0, 0, 300, 40), 0xFF00FF00);
  icon.fillRect(platform::Rectangle(0, 100, 120, 50), 0x00000000);
  ASSERT_TRUE(platform::PngCodec::encodeFile(icon, mods + "/images/icons/swatch.png"));

  CharacterEditorState* editor = openEditor("bf");
  ASSERT_TRUE(editor);
  Character& bf = *editor->char_;
  EXPECT_TRUE(bf.isPlayer) << "an id starting with bf opens as the player";
  EXPECT_EQ(editor->flipXCheckBox->get_checked(), bf.originalFlipX) << "the flip box shows the file's flip";
  EXPECT_LT(editor->cameraFollowPointer->get_x() + 20, bf.getMidpoint()->get_x()) << "the marker is left of a player";

  // The template: both boxes show its values and the sprite agrees with
  // them, whatever the character loaded before showed.
  ASSERT_TRUE(ClientPrefs::globalAntialiasing);
  // originalFlipX is the flip as the file has it and get_flipX the flip as drawn. For a player the
  // second is the opposite of the first: true here is drawn unflipped, and the template's false
  // further down is drawn flipped.
  ASSERT_TRUE(bf.originalFlipX) << "bf's file mirrors it";
  EXPECT_FALSE(bf.get_flipX()) << "a mirrored player is drawn unmirrored";
  // Smoothing is switched off beforehand so that the template has something to undo. Were it on
  // already, a template that forgot to restore it would go unnoticed.
  clickOn(*editor->noAntialiasingCheckBox->box);
  ASSERT_FALSE(bf.get_antialiasing());
  FlxUIButton* templateButton = buttonLabelled(*editor->UI_box, "Settings", "Load Template");
  ASSERT_TRUE(templateButton);
  clickOn(*templateButton);
  EXPECT_EQ(bf.animationsArray.size(), 5u);
  EXPECT_EQ(bf.healthColorArray, (std::array<int32_t, 3>{161, 161, 161}));
  EXPECT_EQ(bf.singDuration, 6.1);
  EXPECT_FALSE(editor->flipXCheckBox->get_checked());
  EXPECT_FALSE(editor->noAntialiasingCheckBox->get_checked());
  EXPECT_EQ(bf.get_flipX(), true) << "a player with the template's flip off is drawn mirrored";
  EXPECT_EQ(bf.get_antialiasing(), ClientPrefs::globalAntialiasing) << "smoothing follows the unchecked box";
  EXPECT_EQ(editor->daAnim, "bf") << "a save still proposes the loaded id";
  EXPECT_EQ(editor->proposedFileName(), "bf.json");

  // Scale: the plus button adds 0.1; the image is reloaded at that size and
  // the animation shown plays on.
  const std::string playing = bf.currentAnimName();
  ASSERT_FALSE(playing.empty());
  clickOn(*editor->scaleStepper->button_plus);
  EXPECT_DOUBLE_EQ(bf.jsonScale, 1.1);
  // The width is rounded down to whole pixels: a frame 105 wide at scale 1.1 gives 115.5 and so
  // 115.
  EXPECT_NEAR(bf.get_width(), std::floor(bf.frameWidth * 1.1), 1e-6);
  EXPECT_EQ(bf.currentAnimName(), playing);

  // Colours: the plus button of R adds its step of 20.
  const int32_t red = bf.healthColorArray[0];
  // Leaves room for the whole step, as a channel ends at 255. From the template's 161 the click
  // gives 181.
  ASSERT_LE(red, 235);
  clickOn(*editor->healthColorStepperR->button_plus);
  EXPECT_EQ(bf.healthColorArray[0], red + 20);
  // A reference to the live array, so the colour below is built from the values after the click:
  // 181, 161, 161 packs into 0xFFB5A1A1, opaque, with red in the high byte and blue in the low
  // one.
  const std::array<int32_t, 3>& c = bf.healthColorArray;
  EXPECT_EQ(editor->healthBarBG->get_color(),
            0xFF000000u + static_cast<uint32_t>(c[0]) * 65536u + static_cast<uint32_t>(c[1]) * 256u + static_cast<uint32_t>(c[2]));

  // The icon's most frequent opaque colour becomes the bar's.
  typeInto(*editor->healthIconInputText, "swatch");
  ASSERT_EQ(bf.healthIcon, "swatch");
  FlxUIButton* iconColour = buttonLabelled(*editor->UI_characterbox, "Character", "Get Icon Color");
  ASSERT_TRUE(iconColour);
  clickOn(*iconColour);
  EXPECT_EQ(bf.healthColorArray, (std::array<int32_t, 3>{51, 102, 204}));
  // The steppers have to follow the colour that was picked; if they kept the old numbers, the next
  // click on one would start from a stale value.
  EXPECT_EQ(editor->healthColorStepperB->get_value(), 204);
  EXPECT_EQ(editor->healthBarBG->get_color(), 0xFF3366CCu);

  // Position: the plus button moves the file's x by its step of 10 and the
  // character stands 400 pixels right of it (the editor's base offset).
  const double posX = bf.positionArray[0];
  clickOn(*editor->positionXStepper->button_plus);
  EXPECT_EQ(bf.positionArray[0], posX + 10);
  EXPECT_EQ(bf.get_x(), posX + 10 + 400);
  EXPECT_EQ(editor->ghostChar->get_x(), bf.get_x()) << "the ghost follows";

  // Flip X and No Antialiasing.
  const bool flip = bf.originalFlipX, shown = bf.get_flipX();
  clickOn(*editor->flipXCheckBox->box);
  // The file's flip and the drawn one turn over together, whatever they were before, which is why
  // the test noted both instead of expecting fixed values.
  EXPECT_EQ(bf.originalFlipX, !flip);
  EXPECT_EQ(bf.get_flipX(), !shown);
  EXPECT_EQ(editor->ghostChar->get_flipX(), bf.get_flipX());
  clickOn(*editor->noAntialiasingCheckBox->box);
  EXPECT_TRUE(bf.noAntialiasing);
  EXPECT_FALSE(bf.get_antialiasing());
  EXPECT_FALSE(editor->ghostChar->get_antialiasing());

  // The player box twice puts everything back.
  const double markerX = editor->cameraFollowPointer->get_x();
  clickOn(*editor->check_player->box);
  EXPECT_FALSE(bf.isPlayer);
  clickOn(*editor->check_player->box);
  EXPECT_TRUE(bf.isPlayer);
  EXPECT_EQ(editor->cameraFollowPointer->get_x(), markerX);
  // Still the opposite of `shown`, because the click on the flip box stands; the two clicks on the
  // player box must cancel out and leave that edit alone.
  EXPECT_EQ(bf.get_flipX(), !shown);

  // The backdrop button toggles the pixel stage and back.
  clickOn(*editor->changeBGbutton);
  EXPECT_TRUE(editor->onPixelBG);
  EXPECT_EQ(editor->changeBGbutton->getLabel()->get_text(), "Regular BG");
  // Four pieces live in the pixel stage and two in the regular one. Counting the living ones also
  // shows that the pieces of the backdrop before do not stay in the layer.
  EXPECT_EQ(editor->bgLayer->countLiving(), 4);
  auto* sky = dynamic_cast<FlxSprite*>(editor->bgLayer->members.at(0).get());
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->get_y(), -220) << "a player's pixel backdrop is raised by 220";
  // Worked out, 300 - 435 - 300 puts the left edge at -435.
  EXPECT_EQ(sky->get_x(), 300 - 870 / 2.0 - 300);
  clickOn(*editor->changeBGbutton);
  EXPECT_EQ(editor->changeBGbutton->getLabel()->get_text(), "Pixel BG");
  EXPECT_EQ(editor->bgLayer->countLiving(), 2);
  auto* back = dynamic_cast<FlxSprite*>(editor->bgLayer->members.at(0).get());
  ASSERT_TRUE(back);
  // Worked out, the left edge stands at -970.
  EXPECT_EQ(back->get_x(), 300 - 600 - 670) << "a player's backdrop is shifted by 670";
}

// A colour typed key by key into the three colour steppers, as a user types
// it, fills the health bar on screen: the middle of the bar shows it.
TEST_F(CharacterEditorTest, ATypedHealthColourFillsTheBarOnScreen) {
  CharacterEditorState* editor = openEditor("dad");
  ASSERT_TRUE(editor);
  settle(editor);
  struct Typed {
    FlxUINumericStepper* stepper;
    const char* text;
  };
  const Typed typed[] = {{editor->healthColorStepperR.get(), "200"},
                         {editor->healthColorStepperG.get(), "40"},
                         {editor->healthColorStepperB.get(), "120"}};
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    // The stepper holds its field under a plainer type. The cast is unchecked and relies on this
    // editor's steppers being made with a FlxUIInputText, which is what has the focus.
    auto& field = static_cast<FlxUIInputText&>(*t.stepper->text_field);
    clickOn(field);
    ASSERT_TRUE(field.get_hasFocus());
    pressKey(SDL_SCANCODE_END);
    for (size_t i = field.get_text().size(); i > 0; --i) pressKey(SDL_SCANCODE_BACKSPACE);
    const std::string text = t.text;
    for (size_t i = 0; i < text.size(); ++i) {
      // One event per character, unlike typeInto, with a frame after each. A stepper that rewrote
      // its field while the user types would spoil the text between the keys; for the first one
      // the field has to read 2, then 20, then 200.
      push({bt_test::textEvent(text.substr(i, 1).c_str())});
      frame();
      EXPECT_EQ(field.get_text(), text.substr(0, i + 1)) << "the field keeps what was typed";
    }
    pressKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(t.stepper->get_value(), std::stoi(text));
  }
  EXPECT_EQ(editor->char_->healthColorArray, (std::array<int32_t, 3>{200, 40, 120}));

  Ref<platform::BitmapData> shot = picture();
  // The checks on the stored values have already run by now, so a machine that cannot draw skips
  // the look at the pixels only.
  if (!shot) GTEST_SKIP() << "no picture without GL";
  const FlxSprite& bar = *editor->healthBarBG;
  // Points along the bar's middle row, clear of the icon at its left end.
  const int y = static_cast<int>(bar.get_y() + bar.get_height() / 2);
  for (double along : {0.4, 0.6, 0.8}) {
    const int x = static_cast<int>(bar.get_x() + bar.get_width() * along);
    const uint32_t px = shot->getPixel32(x, y);
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    // Red, green and blue are taken out of the packed pixel by shifting 16, 8 and 0 bits. Two
    // levels of difference per channel are allowed, since a drawn colour may be rounded.
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), 200, 2);
    EXPECT_NEAR(static_cast<int>((px >> 8) & 0xFF), 40, 2);
    EXPECT_NEAR(static_cast<int>(px & 0xFF), 120, 2);
  }
}

TEST_F(CharacterEditorTest, RefusedNamesAndEmptyListsKeepTheCharacterAndSaySo) {
  const std::string mods = useTestMods();
  // Written for the last part of this test, which opens a character with no animations. The stream
  // is a temporary, so the file is closed and complete at the end of this statement, before the
  // editor looks at the folder.
  std::ofstream(std::filesystem::path(mods) / "characters" / "blank.json")
      << R"({"image": "characters/DAD", "animations": []})";
  CharacterEditorState* editor = openEditor("dad");
  ASSERT_TRUE(editor);
  Character& dad = *editor->char_;
  const std::string image = dad.imageFile;
  const std::string icon = dad.healthIcon;
  // The Ref keeps these frames alive, so the comparisons below ask for the very same object and
  // cannot be fooled by a new one at the same address.
  Ref<FlxFramesCollection> frames = dad.get_frames();

  // Typing stores each name as it grows, but never one that may not be a path.
  typeInto(*editor->imageInputText, "../../etc/x");
  EXPECT_NE(dad.imageFile, "../../etc/x");
  // The name kept is not the original one: rubbing out the field stored shorter names on the way.
  // So the test asks only that whatever was stored last stays inside the assets, and then puts the
  // original back for the next steps.
  EXPECT_TRUE(Paths::confine("assets/images/" + dad.imageFile + ".png")) << dad.imageFile;
  EXPECT_NE(status(editor).find("may not be a path"), std::string::npos) << status(editor);
  dad.imageFile = image;

  editor->imageInputText->set_text("characters/NOSUCH");
  FlxUIButton* reloadImage = buttonLabelled(*editor->UI_characterbox, "Character", "Reload Image");
  ASSERT_TRUE(reloadImage);
  clickOn(*reloadImage);
  // The reload takes the name from the field only when an image is found for it; otherwise both
  // the name and the frames stay as they were.
  EXPECT_EQ(dad.imageFile, image);
  EXPECT_EQ(dad.get_frames(), frames) << "a missing image keeps the frames shown";
  EXPECT_NE(status(editor).find("no usable image"), std::string::npos) << status(editor);
  // A scale change reloads the image: a missing one keeps the frames shown.
  dad.imageFile = "characters/NOSUCH";
  clickOn(*editor->scaleStepper->button_plus);
  EXPECT_EQ(dad.get_frames(), frames);
  // The animations have to survive as well: frames kept without them would leave the character
  // with nothing to play.
  EXPECT_TRUE(dad.animation->exists(dad.animationsArray[0].anim));
  dad.imageFile = image;

  typeInto(*editor->healthIconInputText, "nosuch");
  // The last icon that has an image stays while the field holds a name without one, so rubbing out
  // and retyping does not lose it.
  EXPECT_EQ(dad.healthIcon, icon);
  EXPECT_EQ(editor->leHealthIcon->getCharacter(), icon);
  EXPECT_NE(status(editor).find("no icon image"), std::string::npos) << status(editor);
  typeInto(*editor->healthIconInputText, "../bf");
  EXPECT_EQ(dad.healthIcon, icon);
  typeInto(*editor->healthIconInputText, "bf");
  EXPECT_EQ(dad.healthIcon, "bf") << "a name with an icon is taken";

  // The character list: the mods folder's files first, an id once.
  std::filesystem::copy_file(std::filesystem::path(BT_CONTENT_DIR) / "assets/characters/bf.json",
                             std::filesystem::path(mods) / "characters" / "bf.json");
  // The list is asked for again because the copy of bf came into the mods folder after the editor
  // was opened.
  editor->reloadCharacterDropDown();
  const std::vector<std::string>& list = editor->characterList;
  EXPECT_EQ(std::count(list.begin(), list.end(), "bf"), 1);
  // Turned into a plain index, because the same position picks bf's button out of the open list
  // further down.
  const auto bfAt = std::find(list.begin(), list.end(), "bf") - list.begin();
  const auto dadAt = std::find(list.begin(), list.end(), "dad") - list.begin();
  EXPECT_LT(bfAt, dadAt) << "bf is listed where its mods copy stands";
  EXPECT_LT(std::find(list.begin(), list.end(), "blank") - list.begin(), dadAt);
  // Chosen in the list, bf opens as the player.
  clickOn(*editor->charDropDown->header->button);
  ASSERT_TRUE(editor->charDropDown->dropPanel->get_visible());
  // Checked before the index is used, as operator[] past the end is undefined behaviour and might
  // crash the run instead of failing it.
  ASSERT_LT(static_cast<size_t>(bfAt), editor->charDropDown->list.size());
  clickOn(*editor->charDropDown->list[static_cast<size_t>(bfAt)]);
  EXPECT_EQ(editor->daAnim, "bf");
  EXPECT_TRUE(editor->check_player->get_checked());
  // From here on the test asks editor->char_ and not the reference taken at the start, which was
  // bound to the character loaded then.
  EXPECT_TRUE(editor->char_->isPlayer);
  EXPECT_EQ(editor->charDropDown->get_selectedLabel(), std::optional<std::string>("bf"));

  // A save proposes a plain file name, whatever the id holds.
  const std::string id = editor->daAnim;
  editor->daAnim = "../evil";
  EXPECT_EQ(editor->proposedFileName(), "character.json");
  // The id is put back, as the bad one was only there to try the name proposed for a save.
  editor->daAnim = id;

  // A file with no animations: the keys that need one do nothing.
  editor->daAnim = "blank";
  editor->loadChar(true);
  frame();
  ASSERT_TRUE(editor->char_->animationsArray.empty());
  // Each of these keys works on the current animation or steps to another one, and here there is
  // no entry for any index, not even 0.
  for (SDL_Scancode code : {SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_SPACE, SDL_SCANCODE_T, SDL_SCANCODE_LEFT})
    pressKey(code);
  EXPECT_TRUE(editor->char_->animationsArray.empty());
  EXPECT_EQ(editor->textAnim->get_text(), "");
  EXPECT_FALSE(editor->textAnim->get_visible());
  editor->chooseAnimation(0);
  // 1 would be the first animation, which this file does not have, so no ghost may appear.
  editor->chooseGhost(1);
  EXPECT_FALSE(editor->ghostChar->get_visible());
}

// ---- files

TEST_F(CharacterEditorTest, TheSavedFileIsReadBackByTheGameAndSungInASong) {
  ASSERT_TRUE(startPortal()) << "dbus-daemon is needed for the stand-in portal";
  CharacterEditorState* editor = openEditor("dad");
  ASSERT_TRUE(editor);

  // Unchanged, the file the editor writes is the file the game shipped.
  const std::string unchanged = platform::FileSystem::join(tempDir_, "unchanged.json");
  // The answer is laid down before the save asks for it, and the address stands for the file a
  // user would pick.
  portal_->answer(Mode::Choose, "file://" + unchanged);
  editor->saveCharacter();
  ASSERT_TRUE(finishSave(editor));
  EXPECT_EQ(portal_->lastCurrentName(), "dad.json");
  EXPECT_EQ(status(editor), "Saved " + unchanged);
  std::optional<std::string> text = platform::FileSystem::readText(unchanged);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\n\t\"animations\": [\n\t\t{"), std::string::npos) << "one tab per level";
  // Read while the test's mods folder is not in use yet. Later, with an edited dad.json in that
  // folder, the same call would find the edited file first.
  Loaded<CharacterFileRecord> shipped = CharacterFile::load("dad");
  Loaded<CharacterFileRecord> written = CharacterFile::parse(*text);
  ASSERT_TRUE(shipped && written) << (written ? "" : written.failure().message);
  EXPECT_EQ(written->animations, shipped->animations);
  EXPECT_EQ(written->healthbar_colors, shipped->healthbar_colors);
  EXPECT_EQ(written->position, shipped->position);
  EXPECT_EQ(written->camera_position, shipped->camera_position);
  EXPECT_EQ(written->image, shipped->image);

  // Edited: an offset by key, a colour, a new animation.
  pressKey(SDL_SCANCODE_LEFT);
  editor->healthColorStepperG->set_value(12);
  // The change event is sent by hand after set_value, in place of the click that would raise it,
  // so that the editor copies the number from the stepper into the character.
  editor->getEvent(FlxUINumericStepper::CHANGE_EVENT, Dynamic(Ref<Object>(editor->healthColorStepperG)), Dynamic(), nullptr);
  editor->animationInputText->set_text("hey");
  editor->animationNameInputText->set_text("Dad idle dance");
  editor->addUpdateAnimation();
  const std::string chosen = platform::FileSystem::join(tempDir_, "mods/characters/dad.json");
  // Creates the folder that `chosen` lies in, so it has to come before the save; it also makes the
  // game look there when the song is opened at the end.
  useTestMods();
  portal_->answer(Mode::Choose, "file://" + chosen);
  editor->saveCharacter();
  ASSERT_TRUE(finishSave(editor));
  text = platform::FileSystem::readText(chosen);
  ASSERT_TRUE(text) << status(editor);
  written = CharacterFile::parse(*text);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->animations, editor->char_->animationsArray);
  EXPECT_EQ(written->healthbar_colors->at(1), 12);
  EXPECT_EQ(written->animations.back().anim, "hey");

  // Failures are said on screen; the character stays open.
  struct Case {
    Mode mode;
    std::string uri;
    // The start of the status line: rfind from position 0 matches there or not at all. The second
    // row fails because its folder does not exist.
    const char* said;
  } cases[] = {{Mode::Cancel, "", "Save cancelled."},
               {Mode::Choose, "file://" + tempDir_ + "/missing/dad.json", "Could not save: "}};
  for (const Case& c : cases) {
    portal_->answer(c.mode, c.uri);
    editor->saveCharacter();
    ASSERT_TRUE(finishSave(editor));
    EXPECT_EQ(status(editor).rfind(c.said, 0), 0u) << status(editor);
  }
  EXPECT_EQ(editor->findAnimationByName("hey") != nullptr, true);

  // Left with its dialog open, the editor gives the dialog up.
  portal_->answer(Mode::RequestOnly);
  editor->saveCharacter();
  // A reference of the test's own keeps the dialog alive after the editor has let it go, so its
  // listeners can still be asked about below.
  Ref<platform::FileReference> dialog(editor->_file.get());
  ASSERT_TRUE(dialog);
  editor->saveCharacter();
  EXPECT_EQ(status(editor), "A file dialog is already open.") << "said as every editor says it";
  EXPECT_EQ(editor->_file.get(), dialog.get()) << "the open dialog still decides";

  // The saved file, in the mods folder, is the opponent of a song.
  Ref<PlayState> song = open(chart("first-light"));
  frames(3);
  // These three are how a dialog ends. A listener left behind could call into an editor that is no
  // longer on screen when the answer comes late.
  for (const char* type : {platform::Event::COMPLETE, platform::FileReference::CANCEL, platform::IOErrorEvent::IO_ERROR})
    EXPECT_FALSE(dialog->hasEventListener(type)) << type << ": nothing of the editor listens any more";
  ASSERT_TRUE(song->dad);
  // The edited green shows that the song took the file from the mods folder and not the shipped
  // one.
  EXPECT_EQ(song->dad->healthColorArray[1], 12);
  EXPECT_TRUE(song->dad->animation->exists("hey"));
  EXPECT_EQ(song->dad->animationsArray, written->animations);
}

TEST_F(CharacterEditorTest, WithNoFileChooserTheSaveSaysSo) {
  CharacterEditorState* editor = openEditor("dad");
  ASSERT_TRUE(editor);
  editor->saveCharacter();
  // No portal was started and SetUp set the address to no bus, so the save has to end by itself;
  // an editor still waiting for an answer would fail here after the last round.
  ASSERT_TRUE(finishSave(editor));
  EXPECT_EQ(status(editor).rfind("Could not save: ", 0), 0u) << status(editor);
}

// ---- reached as a player reaches it

TEST_F(CharacterEditorTest, TheSongScreensCharacterKeyOpensTheOpponentAndEscapeComesBack) {
  Ref<PlayState> screen = open(chart("first-light"));
  frames(5);
  pressKey(SDL_SCANCODE_8);
  auto* editor = runUntil<CharacterEditorState>(200);
  ASSERT_TRUE(editor);
  // Escape is pressed below, and the editor does not take it before the fade-in is over.
  settle(editor);
  EXPECT_EQ(editor->daAnim, "dad");
  // Decides where Escape leads: true goes back to the song, false to the editor menu, as the next
  // test shows.
  EXPECT_TRUE(editor->goToPlayState);
  EXPECT_FALSE(editor->char_->isPlayer);
  pressKey(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(runUntil<PlayState>(200)) << "Escape goes back to the song";
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(PlayState::SONG->song, "first-light") << "on the same chart";
}

// From the main menu through the editor menu, as a modder goes: bf posed by
// the keys, saved into a mod through the file chooser, and sung in a song.
TEST_F(CharacterEditorTest, FromTheEditorMenuAPosedCharacterIsSavedIntoAModAndSung) {
  ASSERT_TRUE(startPortal()) << "dbus-daemon is needed for the stand-in portal";
  const std::string mods = useTestMods();
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<MainMenuState>());
  frames(3);
  pressKey(SDL_SCANCODE_7);
  MasterEditorMenu* hub = runUntil<MasterEditorMenu>(200);
  ASSERT_TRUE(hub);
  while (hub->options[static_cast<size_t>(hub->curSelected)] != "Character Editor") pressKey(SDL_SCANCODE_DOWN);
  pressKey(SDL_SCANCODE_RETURN);
  auto* editor = runUntil<CharacterEditorState>(300);
  ASSERT_TRUE(editor);
  settle(editor);
  EXPECT_EQ(editor->daAnim, "bf");
  EXPECT_FALSE(editor->goToPlayState);
  ASSERT_TRUE(editor->char_->isPlayer);

  // The idle pose moved 3 left and 10 up.
  ASSERT_EQ(editor->char_->currentAnimName(), editor->char_->animationsArray[0].anim);
  // A copy of the name, since it is used again at the very end, long after this editor has been
  // left.
  const std::string idle = editor->char_->animationsArray[0].anim;
  const std::array<double, 2> start = offsetsOf(*editor->char_, 0);
  for (int i = 0; i < 3; ++i) pressKey(SDL_SCANCODE_LEFT);
  key(SDL_SCANCODE_LSHIFT, true);
  pressKey(SDL_SCANCODE_UP);
  key(SDL_SCANCODE_LSHIFT, false);
  frame();
  // Three single steps to the left and one step of ten up, added to what the file gave.
  const std::array<double, 2> posed{start[0] + 3, start[1] + 10};
  ASSERT_EQ(offsetsOf(*editor->char_, 0), posed);

  // The pointer is hidden so that it is not in the picture that is compared, and shown again
  // before the next click.
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "character_editor_bf", 8, 400));
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(true);

  const std::string chosen = platform::FileSystem::join(mods, "characters/bf.json");
  portal_->answer(Mode::Choose, "file://" + chosen);
  FlxUIButton* save = buttonLabelled(*editor->UI_characterbox, "Character", "Save Character");
  ASSERT_TRUE(save);
  clickOn(*save);
  // Waits for the file to be written: Escape pressed earlier would leave with the dialog still
  // open.
  ASSERT_TRUE(finishSave(editor));
  EXPECT_EQ(portal_->lastCurrentName(), "bf.json");
  EXPECT_EQ(status(editor), "Saved " + chosen);

  pressKey(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(runUntil<MasterEditorMenu>(200)) << "Escape goes back to the editor menu";
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing()) << "with the menu music";

  Ref<PlayState> song = open(chart("first-light"));
  frames(3);
  ASSERT_TRUE(song->boyfriend);
  // The end of the whole way: the offsets moved by the arrow keys went through the saved file and
  // the character reader, and are what the song uses to place the pose.
  EXPECT_EQ(song->boyfriend->animOffsets.at(idle), posed) << "the song's player stands in the saved pose";
}

}  // namespace
