// The week editor and its free-play view as a modder uses them, by real key,
// text and mouse events on a hidden window with a stand-in file chooser on a
// private session bus: a week made from the placeholder, its songs' icons
// and colours set in the free-play view, saved, loaded back and played in
// story mode from the story menu once copied into a mod; the files the
// editor refuses (the week left as it was, the reason on screen); and the
// free-play view's colour rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButton.h"
#include "platform/Clipboard.h"
#include "platform/FileReference.h"
#include "runtime/Json.h"
#include "source/core/ContentLoad.h"
#include "source/data/WeekData.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/editors/WeekEditorFreeplayState.h"
#include "source/editors/WeekEditorState.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/MenuItem.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/HealthIcon.h"
#include "source/objects/MenuCharacter.h"
#include "source/play/PlayState.h"
#include "source/presence/DiscordClient.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/StandInPortal.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/StoryMenuEnv.h"

namespace {

// Binary mode keeps the bytes as they are on disk, so the check on the saved text sees its real
// tabs and newlines. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Drives the editor by input events and reads its public fields for the result. A test that needs
// a file dialog calls startPortal first, then sets the portal's answer, clicks the button and runs
// finishDialog, in that order. The helpers that use ASSERT return void or leave the check to the
// caller: a fatal failure ends only the helper it is in, and the test goes on after it. Screen
// pointers returned here own nothing and hold only until the next switch of screen.
class WeekEditorTest : public StoryMenuEnv {
 protected:
  void SetUp() override {
    StoryMenuEnv::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to look for it
    // before it uses root_.
    if (IsSkipped()) return;
    files_ = root_ / "chosen";
    std::filesystem::create_directories(files_);
  }
  void TearDown() override {
    // The plain pointer goes first, as it came from the session that is destroyed next.
    portal_ = nullptr;
    portals_.reset();
    // This address, the editor's file name and dialog, the current mod and the loaded song are
    // static and outlive the screen. Left alone they would reach the next test: the first test
    // ends with the file name "my-week", while the refusal test expects "week1".
    platform::FileReference::setSessionBusAddress({});
    WeekEditorState::initClass();
    Paths::currentModDirectory.clear();
    PlayState::SONG.reset();
    StoryMenuEnv::TearDown();
  }

  bool startPortal() {
    // The result has to be asserted, since a session that does not start leaves portal_ null and
    // later calls go straight through it.
    portals_ = std::make_unique<testing_portal::PortalSession>();
    portal_ = portals_->start();
    return portal_ != nullptr;
  }
  // The path is joined as it stands, with no percent-encoding, so the names given here must hold
  // no character that a URI has to escape.
  std::string uriOf(const std::string& name) const { return "file://" + (files_ / name).string(); }
  // Frames, the portal stepped and the dialogs' events delivered before
  // each, until the editor's dialog has ended.
  bool finishDialog() {
    // _file is set while a dialog is open, which makes it the end condition; 600 frames bound the
    // wait if no answer comes. The portal steps first so that its reply can be pumped and seen
    // within the same turn. If the click opened no dialog the loop is skipped and the result is
    // still true, so callers also check the status text or what the portal received.
    for (int i = 0; i < 600 && WeekEditorState::_file; ++i) {
      portal_->step();
      platform::FileReference::pump();
      frame();
    }
    frame();  // the screen in front takes what the dialog gave
    return !WeekEditorState::_file;
  }

  void settle() {
    // A fade runs as a substate over the new screen. Tests wait for it to go before they send
    // clicks and keys meant for the screen itself.
    for (int i = 0; i < 200 && FlxG::get_state() && FlxG::get_state()->subState; ++i) frame();
    ASSERT_FALSE(FlxG::get_state()->subState) << "the fade-in ends";
  }
  // The button of the screen labelled `label`.
  static FlxButton* button(const std::string& label) {
    FlxState* screen = FlxG::get_state();
    // Only the screen's direct members are searched, not what lies inside a tab box or group, and
    // the first button with exactly this label wins.
    for (const Ref<FlxBasic>& member : screen->members)
      if (auto* b = dynamic_cast<FlxButton*>(member.get()); b && b->get_text() == label) return b;
    return nullptr;
  }
  void clickTab(FlxUITabMenu& box, const char* id) {
    FlxUITypedButton* tab = box.getTab(std::string(id));
    ASSERT_TRUE(tab) << id;
    clickOn(*tab);
  }
  void clickButton(const std::string& label) {
    FlxButton* b = button(label);
    ASSERT_TRUE(b) << label;
    clickOn(*b);
  }
  // The field emptied and `text` typed into it, as a user does it: a click
  // into it, End, Backspace until it is empty, then the text.
  void typeInto(FlxUIInputText& field, const std::string& text) {
    // Four pixels in from the corner lands inside the field but puts the caret near the start of
    // the text, which is why End has to follow: Backspace removes only what is left of the caret.
    click(field.get_x() + 4, field.get_y() + 4);
    ASSERT_TRUE(field.get_hasFocus());
    press(SDL_SCANCODE_END);
    // The cap of 200 presses stops an endless loop if the field does not react; text left over
    // then shows up in the last check.
    for (int i = 0; i < 200 && !field.get_text().empty(); ++i) press(SDL_SCANCODE_BACKSPACE);
    // Each event carries at most 16 bytes and gets a frame of its own: the 24 bytes of " Tallow
    // Run ,First Light" go in as 16 and then 8. The cut is by bytes, so a multi-byte character
    // could be split; the texts typed here are plain ASCII. An empty text sends nothing and simply
    // leaves the field cleared.
    for (size_t at = 0; at < text.size(); at += 16) {
      push({bt_test::textEvent(text.substr(at, 16).c_str())});
      frame();
    }
    ASSERT_EQ(field.get_text(), text);
  }
  // A week editor opened straight on `week` (none: the placeholder).
  WeekEditorState* openEditor(const Dynamic& week = Dynamic()) {
    // With both fades skipped the screen is ready after the two frames below, and no settle is
    // needed. A test that walks through the menus instead meets the fades and calls settle after
    // each switch.
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<WeekEditorState>(week));
    frames(2);
    return dynamic_cast<WeekEditorState*>(FlxG::get_state());
  }
  // Null when another kind of screen is in front, so comparing it with a known pointer also proves
  // that the screen was not left.
  static WeekEditorState* storyView() { return dynamic_cast<WeekEditorState*>(FlxG::get_state()); }
  static WeekEditorFreeplayState* freeplayView() { return dynamic_cast<WeekEditorFreeplayState*>(FlxG::get_state()); }
  Ref<platform::BitmapData> shot() {
    // The pointer stays where the last click left it and would be part of the picture, so it is
    // hidden for the capture and shown again afterwards for the next clicks.
    if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
    Ref<platform::BitmapData> picture = this->picture();
    if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(true);
    return picture;
  }

  std::filesystem::path files_;
  std::unique_ptr<testing_portal::PortalSession> portals_;
  // Not owned; it is the session in portals_ that keeps it usable.
  testing_portal::StandInPortal* portal_ = nullptr;
};

double rightEdge(const FlxText& text) { return text.get_x() + text.get_width(); }

// ---- the whole road: made, saved, loaded back, played

TEST_F(WeekEditorTest, AWeekMadeInTheEditorIsSavedLoadedBackAndPlayedFromTheStoryMenu) {
  ASSERT_TRUE(startPortal());
  // This skips the fades for the first switch only. The switches after it come from the program
  // itself.
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<MainMenuState>());
  frames(3);
  press(SDL_SCANCODE_7);
  ASSERT_TRUE(runUntil<MasterEditorMenu>(200));
  settle();
  press(SDL_SCANCODE_RETURN);  // the first entry: the week editor
  WeekEditorState* editor = runUntil<WeekEditorState>(200);
  ASSERT_TRUE(editor) << "the editor menu's first entry opens the week editor";
  settle();

  // The placeholder week.
  EXPECT_EQ(editor->weekFileInputText->get_text(), "week1");
  EXPECT_EQ(editor->songsInputText->get_text(), "First Light, Brass Lantern, Tallow Run");
  EXPECT_EQ(editor->opponentInputText->get_text(), "dad");
  EXPECT_EQ(editor->txtWeekTitle->get_text(), "YOUR NEW WEEK");
  EXPECT_NEAR(rightEdge(*editor->txtWeekTitle), 1270, 1) << "the title ends 10 pixels from the right edge";
  EXPECT_TRUE(editor->weekThing->get_visible()) << "week1 has a title picture";

  // Songs renamed and cut to two: the first two entries keep their icon and colour.
  typeInto(*editor->songsInputText, " Tallow Run ,First Light");
  ASSERT_EQ(WeekEditorState::songCount(editor->weekFile), 2);
  EXPECT_EQ(editor->weekFile.get("songs").at(0).toString(), "[Tallow Run,dad,[146,113,253]]");
  EXPECT_EQ(editor->txtTracklist->get_text(), "TALLOW RUN\nFIRST LIGHT\n");
  typeInto(*editor->displayNameInputText, "My Test Week");
  EXPECT_EQ(editor->txtWeekTitle->get_text(), "MY TEST WEEK");
  EXPECT_NEAR(rightEdge(*editor->txtWeekTitle), 1270, 1);
  // The boyfriend is the middle of the three names, so both the record and the character group
  // show the change at index 1.
  typeInto(*editor->boyfriendInputText, "gf");
  EXPECT_EQ(editor->weekFile.get("weekCharacters").toString(), "[dad,gf,gf]") << "all three names are written";
  EXPECT_EQ(editor->grpWeekCharacters->member(1)->character.value_or(""), "gf");
  // The typed name is also the name of the title picture. No picture exists for "my-week", so the
  // notice takes the picture's place.
  typeInto(*editor->weekFileInputText, "my-week");
  EXPECT_EQ(WeekEditorState::weekFileName, "my-week");
  EXPECT_FALSE(editor->weekThing->get_visible());
  EXPECT_TRUE(editor->missingFileText->get_visible());
  EXPECT_EQ(editor->missingFileText->get_text(), "MISSING FILE: images/storymenu/my-week.png");
  EXPECT_EQ(DiscordClient::lastPresence.get("state").toString(), "Editing a week") << "never the typed text";

  // While a field has the focus Escape stays and the volume keys are off;
  // Enter ends the focus.
  press(SDL_SCANCODE_ESCAPE);
  ASSERT_EQ(storyView(), editor);
  EXPECT_TRUE(FlxG::sound->muteKeys.empty());
  press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(editor->weekFileInputText->get_hasFocus());

  // "Week starts Locked" on and off again.
  clickTab(*editor->UI_box, "Other");
  // The box says the opposite of the stored key: ticking it writes startUnlocked as false. "Hidden
  // until unlocked" has a meaning only for a locked week, so it is drawn at full strength then and
  // at 0.4 otherwise.
  clickOn(*editor->lockedCheckbox);
  EXPECT_FALSE(WeekEditorState::flagOf(editor->weekFile, "startUnlocked"));
  EXPECT_TRUE(editor->lock->get_visible());
  EXPECT_EQ(editor->hiddenUntilUnlockCheckbox->get_alpha(), 1);
  clickOn(*editor->lockedCheckbox);
  EXPECT_TRUE(WeekEditorState::flagOf(editor->weekFile, "startUnlocked"));
  EXPECT_FALSE(editor->lock->get_visible());
  EXPECT_EQ(editor->hiddenUntilUnlockCheckbox->get_alpha(), 0.4);
  clickTab(*editor->UI_box, "Week");
  frames(120);  // the title picture and its notice glide all the way to their row
  Ref<platform::BitmapData> storyShot = shot();
  ASSERT_TRUE(storyShot);
  EXPECT_TRUE(bt_test::matchesReference(*storyShot, "week_editor_story", 8, 400));

  // The free-play view edits the same record.
  const Dynamic record = editor->weekFile;
  clickButton("Freeplay");
  WeekEditorFreeplayState* freeplay = runUntil<WeekEditorFreeplayState>(200);
  ASSERT_TRUE(freeplay);
  settle();
  EXPECT_TRUE(freeplay->weekFile.same(record));
  EXPECT_EQ(freeplay->iconInputText->get_text(), "dad");
  typeInto(*freeplay->iconInputText, "bf");
  EXPECT_EQ(record.get("songs").at(0).at(1).asString(), "bf");
  EXPECT_EQ(freeplay->iconArray[0]->getCharacter(), "bf");
  // Enter gives up the field's focus first; otherwise Down would belong to the field and the
  // selection would not move.
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(freeplay->curSelected, 1);
  // Traced by channel: 10 stays, "x" is no number and becomes 0, 500 is cut to 255, and the fourth
  // part is ignored. That makes [10,0,255], or 0xFF0A00FF with full alpha on the background.
  ASSERT_TRUE(platform::Clipboard::setText("10,x,500,7"));
  clickOn(*freeplay->pasteButton);
  EXPECT_EQ(freeplay->bgColorStepperR->get_value(), 10);
  EXPECT_EQ(freeplay->bgColorStepperG->get_value(), 0);
  EXPECT_EQ(freeplay->bgColorStepperB->get_value(), 255);
  EXPECT_EQ(record.get("songs").at(1).at(2).toString(), "[10,0,255]");
  EXPECT_EQ(freeplay->bg->get_color(), 0xFF0A00FFu);
  // Back on the first song, the copied text is that song's own colour, which shows that the paste
  // touched the second entry only.
  press(SDL_SCANCODE_UP);
  clickOn(*freeplay->copyButton);
  EXPECT_EQ(platform::Clipboard::text(), "146,113,253");
  clickOn(*freeplay->hideCheckbox);
  EXPECT_TRUE(WeekEditorState::flagOf(record, "hideFreeplay"));
  clickOn(*freeplay->hideCheckbox);
  EXPECT_FALSE(WeekEditorState::flagOf(record, "hideFreeplay"));
  frames(120);  // the rows glide all the way into their slots
  Ref<platform::BitmapData> freeplayShot = shot();
  ASSERT_TRUE(freeplayShot);
  EXPECT_TRUE(bt_test::matchesReference(*freeplayShot, "week_editor_freeplay", 8, 400));

  clickButton("Story Mode");
  // The earlier editor screen was left for the free-play view, so the pointer has to be fetched
  // again. The record and the typed file name outlive the switch.
  editor = runUntil<WeekEditorState>(200);
  ASSERT_TRUE(editor);
  settle();
  EXPECT_TRUE(editor->weekFile.same(record));
  EXPECT_EQ(editor->weekFileInputText->get_text(), "my-week");

  // Saved where the file chooser says, with the week's name proposed.
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, uriOf("my-week.json"));
  clickButton("Save Week");
  ASSERT_TRUE(finishDialog());
  EXPECT_EQ(portal_->lastMethod(), "SaveFile");
  EXPECT_EQ(portal_->lastCurrentName(), "my-week.json");
  EXPECT_EQ(portal_->lastFilters(), std::vector<std::string>{"JSON 0:*.json"});
  EXPECT_EQ(editor->fileStatusText->get_text(), "Saved " + (files_ / "my-week.json").string());
  const std::string saved = readFile(files_ / "my-week.json");
  // rfind with position 0 matches only at the start, so this is a prefix test. It fixes both the
  // tab indentation and "songs" as the first key.
  EXPECT_EQ(saved.rfind("{\n\t\"songs\": [\n\t\t[\n\t\t\t\"Tallow Run\",", 0), 0u) << saved.substr(0, 80);
  // Reading the text with the game's own week parser shows that the file is a usable week and not
  // just valid JSON.
  Loaded<WeekDefinition> read = WeekData::parse(saved, "my-week.json");
  ASSERT_TRUE(read) << read.failure().message;
  ASSERT_EQ(read->songs->size(), 2u);
  EXPECT_EQ((*read->songs)[0], (WeekSong{"Tallow Run", "bf", {146, 113, 253}}));
  EXPECT_EQ((*read->songs)[1], (WeekSong{"First Light", "dad", {10, 0, 255}}));
  EXPECT_EQ(read->storyName, "My Test Week");
  EXPECT_EQ(read->freeplayColor, (std::vector<int32_t>{146, 113, 253})) << "keys the editor does not edit stay";

  // Loaded back over an edit: every field shows the file again.
  typeInto(*editor->displayNameInputText, "Something Else");
  press(SDL_SCANCODE_RETURN);
  // The display name and the file name are both changed before loading. Without that, a load that
  // did nothing would pass the checks below.
  WeekEditorState::weekFileName = "other";
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, uriOf("my-week.json"));
  clickButton("Load Week");
  ASSERT_TRUE(finishDialog());
  EXPECT_EQ(portal_->lastMethod(), "OpenFile");
  EXPECT_EQ(WeekEditorState::weekFileName, "my-week");
  EXPECT_EQ(editor->weekFileInputText->get_text(), "my-week");
  EXPECT_EQ(editor->displayNameInputText->get_text(), "My Test Week");
  EXPECT_EQ(editor->songsInputText->get_text(), "Tallow Run, First Light");
  // The texts are compared in full, including key order and indentation, so saving the loaded week
  // again would give the same file.
  EXPECT_EQ(Json::stringify(editor->weekFile, "\t"), saved) << "the file loads into the editor unchanged";

  // The week in a mod, played from the story menu.
  writeMod("testmod/weeks/my-week.json", saved);
  press(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(runUntil<MasterEditorMenu>(200)) << "Escape leaves for the editor menu";
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
  settle();
  press(SDL_SCANCODE_ESCAPE);
  auto* mainMenu = runUntil<MainMenuState>(200);
  ASSERT_TRUE(mainMenu);
  settle();
  FlxText* story = nullptr;
  // The entry is found by its text, so its place in the menu may change. A slot may be empty,
  // hence the null check.
  for (int32_t i = 0; i < mainMenu->menuItems->slotCount(); ++i)
    if (FlxText* entry = mainMenu->menuItems->member(i); entry && entry->get_text() == "Story") story = entry;
  ASSERT_TRUE(story);
  click(story->get_x() + 20, story->get_y() + 10);
  auto* storyMenu = runUntil<StoryMenuState>(300);
  ASSERT_TRUE(storyMenu) << "the main menu's Story entry opens the story menu";
  settle();
  int32_t index = -1;
  for (size_t i = 0; i < storyMenu->loadedWeeks.size(); ++i)
    if (storyMenu->loadedWeeks[i]->fileName == "my-week") index = static_cast<int32_t>(i);
  ASSERT_GE(index, 0) << "the mod's week is in the story menu";
  // The week's place depends on the others loaded, so Down is pressed until it is selected, at
  // most ten times. More weeks than that before it would fail the next assertion.
  for (int i = 0; i < 10 && StoryMenuState::curWeek != index; ++i) press(SDL_SCANCODE_DOWN);
  ASSERT_EQ(StoryMenuState::curWeek, index);
  EXPECT_EQ(storyMenu->txtWeekTitle->get_text(), "MY TEST WEEK");
  press(SDL_SCANCODE_RETURN);
  auto* song = runUntil<PlayState>(400);
  ASSERT_TRUE(song) << "the week starts";
  EXPECT_TRUE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Tallow Run", "First Light"}));
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(Paths::formatToSongPath(PlayState::SONG->song.value_or("")), "tallow-run");
}

// ---- what the editor refuses, and what it keeps

// A week file of 1 048 576 songs, under the file bound, loads with its song
// list cut to what free play shows, and a line saying so; the free-play
// view then makes a row and an icon for each song kept only.
TEST_F(WeekEditorTest, AWeekOfAMillionSongsIsCutToTheSongsFreePlayShows) {
  ASSERT_TRUE(startPortal());
  WeekEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  constexpr int kSongs = 1 << 20;
  {
    // The inner scope closes the stream, so the whole file is on disk before its size is taken and
    // the editor opens it.
    std::ofstream out(files_ / "huge.json", std::ios::binary);
    out << R"({"weekCharacters": ["dad", "bf", "gf"], "weekName": "huge", "songs": [)";
    for (int i = 0; i < kSongs; ++i) out << (i ? "," : "") << "[\"s" << i << "\",\"dad\",[0,0,0]]";
    out << "]}";
  }
  // If the file were over the byte bound, it would be refused outright and the cut of the song
  // list would not be reached.
  ASSERT_LT(std::filesystem::file_size(files_ / "huge.json"), content::kMaxJsonBytes) << "a file the editor reads";
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, uriOf("huge.json"));
  clickButton("Load Week");
  ASSERT_TRUE(finishDialog());
  const std::string said = editor->fileStatusText->get_text();
  ASSERT_EQ(WeekEditorState::songCount(editor->weekFile), static_cast<int32_t>(FreeplayState::kMaxSongs)) << said;
  EXPECT_EQ(said.rfind("Loaded huge.json", 0), 0u) << said;
  EXPECT_NE(said.find(std::to_string(kSongs) + " songs"), std::string::npos) << said;
  EXPECT_NE(said.find("first " + std::to_string(FreeplayState::kMaxSongs)), std::string::npos) << said;
  EXPECT_EQ(WeekEditorState::songName(editor->weekFile, 0), "s0");
  // The first and the last kept names together show that the front of the list is kept, in its
  // order.
  EXPECT_EQ(WeekEditorState::songName(editor->weekFile, static_cast<int32_t>(FreeplayState::kMaxSongs) - 1),
            "s" + std::to_string(FreeplayState::kMaxSongs - 1));

  clickButton("Freeplay");
  WeekEditorFreeplayState* freeplay = runUntil<WeekEditorFreeplayState>(200);
  ASSERT_TRUE(freeplay);
  EXPECT_EQ(static_cast<size_t>(freeplay->grpSongs->length), FreeplayState::kMaxSongs);
  EXPECT_EQ(freeplay->iconArray.size(), FreeplayState::kMaxSongs);

  // A record handed to either view with more songs is cut the same way.
  auto many = [] {
    Dynamic week = WeekEditorState::newWeekRecord();
    Dynamic songs = Dynamic::array();
    // Five songs over the limit is enough to need a cut. Each call builds a fresh record, because
    // a view works on the record it is given and a shared one would reach the second view already
    // cut.
    for (size_t i = 0; i < FreeplayState::kMaxSongs + 5; ++i)
      songs.push(Dynamic::array({Dynamic("s" + std::to_string(i)), Dynamic(std::string("dad")), Dynamic::array()}));
    week.set("songs", songs);
    return week;
  };
  // The view is only constructed and never shown, so the cut must already have happened in its
  // constructor.
  EXPECT_EQ(WeekEditorState::songCount(make<WeekEditorFreeplayState>(many())->weekFile),
            static_cast<int32_t>(FreeplayState::kMaxSongs));
  EXPECT_EQ(WeekEditorState::songCount(make<WeekEditorState>(many())->weekFile),
            static_cast<int32_t>(FreeplayState::kMaxSongs));
}

TEST_F(WeekEditorTest, RefusedFilesAndFailedDialogsLeaveTheWeekAsItWasAndSaySo) {
  ASSERT_TRUE(startPortal());
  WeekEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  // Two checks work together later: same() finds a record that was replaced by an equal one, and
  // the text finds one that was changed in place.
  const Dynamic record = editor->weekFile;
  const std::string before = Json::stringify(record);

  // The brackets are balanced, so this is valid JSON and only the depth of its nesting can be the
  // reason for refusal.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // Apart from the truncated first row, each row is readable JSON with one thing wrong: no name,
  // characters that are no list, songs or a title of the wrong type, a colour given as text, or
  // too much nesting. A single week character is not the reason, since a week with one loads in
  // the next test.
  const struct {
    const char* file;
    std::string text;
    const char* said;
  } refused[] = {
      {"broken.json", "{ \"weekName\": ", "Problem loading file: "},
      {"nameless.json", R"({"weekCharacters": ["dad", "bf", "gf"]})", "Problem loading file: "},
      {"characters-number.json", R"({"weekCharacters": 5, "weekName": "w"})", "Problem loading file: "},
      {"songs-text.json", R"({"weekCharacters": ["dad"], "weekName": "w", "songs": "abc"})", "Problem loading file: "},
      {"title-number.json", R"({"weekCharacters": ["dad"], "weekName": "w", "storyName": 12})", "Problem loading file: "},
      {"colour-text.json", R"({"weekCharacters": ["dad"], "weekName": "w", "songs": [["a", "b", "red"]]})",
       "Problem loading file: "},
      {"deep.json", R"({"weekCharacters": ["dad"], "weekName": "w", "extra": )" + deep + "}", "Problem loading file: "},
  };
  for (const auto& file : refused) {
    SCOPED_TRACE(file.file);
    // The unnamed stream is destroyed at the end of this statement, so the file is written out and
    // closed before the dialog hands it over.
    std::ofstream(files_ / file.file, std::ios::binary) << file.text;
    portal_->answer(testing_portal::StandInPortal::Mode::Choose, uriOf(file.file));
    clickButton("Load Week");
    ASSERT_TRUE(finishDialog());
    EXPECT_EQ(editor->fileStatusText->get_text().rfind(file.said, 0), 0u) << editor->fileStatusText->get_text();
    EXPECT_TRUE(editor->weekFile.same(record));
    EXPECT_EQ(Json::stringify(editor->weekFile), before);
    EXPECT_EQ(WeekEditorState::weekFileName, "week1");
    EXPECT_EQ(editor->displayNameInputText->get_text(), "Your New Week");
  }

  // A file past the size bound is refused before it is read.
  {
    std::ofstream big(files_ / "big.json", std::ios::binary);
    big << R"({"weekCharacters": ["dad"], "weekName": "w", "pad": ")";
    const std::string block(1 << 20, 'x');
    // The condition is "not yet past the bound", so even a bound of exactly n blocks gets n + 1 of
    // them and the file always ends up too large.
    for (size_t written = 0; written <= content::kMaxJsonBytes; written += block.size()) big << block;
    big << "\"}";
  }
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, uriOf("big.json"));
  clickButton("Load Week");
  ASSERT_TRUE(finishDialog());
  EXPECT_EQ(editor->fileStatusText->get_text().rfind("Problem loading file: ", 0), 0u);
  // The wording tells the size refusal from a parse error, which starts with the same prefix.
  EXPECT_NE(editor->fileStatusText->get_text().find("larger than"), std::string::npos);
  EXPECT_EQ(Json::stringify(editor->weekFile), before);
  std::filesystem::remove(files_ / "big.json");

  // A cancel, and a choice that is no local file.
  portal_->answer(testing_portal::StandInPortal::Mode::Cancel);
  clickButton("Load Week");
  ASSERT_TRUE(finishDialog());
  EXPECT_EQ(editor->fileStatusText->get_text(), "Cancelled file loading.");
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "http://example.com/week.json");
  clickButton("Load Week");
  ASSERT_TRUE(finishDialog());
  EXPECT_EQ(editor->fileStatusText->get_text().rfind("Problem loading file: ", 0), 0u);
  EXPECT_EQ(Json::stringify(editor->weekFile), before);

  // A second dialog while one is open is refused; the open one still ends.
  portal_->answer(testing_portal::StandInPortal::Mode::RequestOnly);
  clickButton("Load Week");
  // finishDialog would wait for an end that does not come yet. These frames let the first request
  // arrive, so that the call count taken next already includes it.
  for (int i = 0; i < 20; ++i) {
    portal_->step();
    platform::FileReference::pump();
    frame();
  }
  const int calls = portal_->calls();
  clickButton("Save Week");
  EXPECT_EQ(editor->fileStatusText->get_text(), "A file dialog is already open.");
  clickButton("Load Week");
  EXPECT_EQ(portal_->calls(), calls) << "no second dialog is asked for";
  // Response 1 is the portal's code for a dialog the user cancelled. The status then belongs to
  // the first dialog again, replacing the notice about the second.
  portal_->respondNow(1, "");
  ASSERT_TRUE(finishDialog());
  EXPECT_EQ(editor->fileStatusText->get_text(), "Cancelled file loading.");

  // A save that cannot be written says so; the week stays to be saved again.
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, uriOf("missing/week1.json"));
  clickButton("Save Week");
  ASSERT_TRUE(finishDialog());
  EXPECT_EQ(editor->fileStatusText->get_text().rfind("Could not save: ", 0), 0u) << editor->fileStatusText->get_text();
  EXPECT_EQ(Json::stringify(editor->weekFile), before);

  // A typed file name with folders in it is proposed as a plain file name.
  typeInto(*editor->weekFileInputText, "../x/week");
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(editor->missingFileText->get_visible());
  portal_->answer(testing_portal::StandInPortal::Mode::Cancel);
  clickButton("Save Week");
  ASSERT_TRUE(finishDialog());
  EXPECT_EQ(portal_->lastCurrentName(), "..xweek.json");
}

TEST_F(WeekEditorTest, OddButReadableWeeksShowAsEmptyFieldsAndKeepNumberedIcons) {
  ASSERT_TRUE(startPortal());
  WeekEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  // Only ".json" at the end is taken off the name.
  const char* odd = R"({"weekCharacters": ["dad"], "weekName": "w", "songs": [["A", "2", [1, 2, 3]], ["B"]], "mine": 7})";
  std::ofstream(files_ / "odd.json.txt", std::ios::binary) << odd;
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, uriOf("odd.json.txt"));
  clickButton("Load Week");
  ASSERT_TRUE(finishDialog());
  EXPECT_EQ(WeekEditorState::weekFileName, "odd.json.txt");
  EXPECT_EQ(editor->weekFileInputText->get_text(), "odd.json.txt");
  EXPECT_EQ(editor->songsInputText->get_text(), "A, B");
  EXPECT_EQ(editor->opponentInputText->get_text(), "dad");
  EXPECT_EQ(editor->boyfriendInputText->get_text(), "");
  EXPECT_EQ(editor->backgroundInputText->get_text(), "");
  EXPECT_EQ(editor->displayNameInputText->get_text(), "");
  EXPECT_FALSE(editor->bgSprite->get_visible()) << "no background named: the yellow band shows";
  EXPECT_TRUE(editor->lockedCheckbox->get_checked()) << "a week without startUnlocked starts locked";
  EXPECT_EQ(editor->txtTracklist->get_text(), "A\nB\n");

  // Renaming the songs keeps an icon named by a number; an entry with no
  // icon takes the default one, and a new name a new entry.
  typeInto(*editor->songsInputText, "A2, B2, C2");
  EXPECT_EQ(editor->weekFile.get("songs").toString(), "[[A2,2,[1,2,3]],[B2,dad,[146,113,253]],[C2,dad,[146,113,253]]]");
  // Empty text still counts as one name, an empty one, so the first entry stays with its icon and
  // colour and the others go.
  typeInto(*editor->songsInputText, "");
  EXPECT_EQ(editor->weekFile.get("songs").toString(), "[[,2,[1,2,3]]]") << "an empty field leaves one nameless song";
  EXPECT_EQ(editor->weekFile.get("mine").asInt(), 7) << "keys the editor does not know stay";

  // A record with no songs at all opens in the free-play view.
  Dynamic empty = Dynamic::record({{"songs", Dynamic::array()}, {"weekName", Dynamic("w")}});
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<WeekEditorFreeplayState>(empty));
  frames(2);
  WeekEditorFreeplayState* freeplay = freeplayView();
  ASSERT_TRUE(freeplay);
  // With an empty list there is no selected song, yet typing an icon and moving the selection must
  // neither fail nor add an entry. The view shares the record, so the length can be read from the
  // local handle.
  typeInto(*freeplay->iconInputText, "bf");
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(empty.get("songs").length(), 0) << "nothing is written for a song that is not there";
}

// ---- week characters the editor cannot show

TEST_F(WeekEditorTest, AWeekCharacterWithoutAMenuCharacterFileIsSaidOnScreenAndInTheLog) {
  WeekEditorState* editor = openEditor();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->characterStatusText);
  EXPECT_EQ(editor->characterStatusText->get_text(), "") << "the placeholder's characters all have files";
  // Capturing starts once the editor is open, so the message looked for below comes from the
  // typing and not from loading the placeholder.
  TraceCapture traces;
  typeInto(*editor->boyfriendInputText, "nobody");
  press(SDL_SCANCODE_RETURN);
  MenuCharacter* boyfriend = editor->grpWeekCharacters->member(1);
  ASSERT_TRUE(boyfriend);
  // The character keeps the name that was asked for although the default is drawn, so the record
  // is not quietly changed to "bf".
  EXPECT_EQ(boyfriend->character, std::optional<std::string>("nobody"));
  EXPECT_TRUE(boyfriend->get_visible()) << "the default character stands in";
  const std::string shown = editor->characterStatusText->get_text();
  EXPECT_NE(shown.find("The boyfriend \"nobody\" shows as bf"), std::string::npos) << shown;
  EXPECT_NE(shown.find("images/menucharacters/nobody.json"), std::string::npos) << shown;
  EXPECT_TRUE(editor->characterStatusText->get_visible());
  EXPECT_TRUE(traces.mentions("Menu character \"nobody\" not loaded")) << "and the log says so";

  // A name that may not be a path is said too; an empty one hides on purpose.
  typeInto(*editor->opponentInputText, "../x");
  press(SDL_SCANCODE_RETURN);
  EXPECT_NE(editor->characterStatusText->get_text().find("The opponent \"../x\""), std::string::npos)
      << editor->characterStatusText->get_text();
  // The empty opponent is hidden without a complaint, but the boyfriend "nobody" would still be
  // reported. Both have to be put right before the line can become empty.
  typeInto(*editor->opponentInputText, "");
  typeInto(*editor->boyfriendInputText, "bf");
  press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(editor->characterStatusText->get_text(), "") << "once every character shows as asked the line goes";
}

// ---- the free-play view's colours and keys

TEST_F(WeekEditorTest, FreeplayColoursAreWholeChannelsAndPastesNeedThreeNumbers) {
  // The first colour covers the three repairs: 300 is cut to 255, -20 is raised to 0, and 12.6 is
  // rounded to 13. They are written back on opening, because the view starts by selecting the
  // first song.
  Dynamic week = Dynamic::record(
      {{"songs", Json::parse(R"([["A", "bf", [300, -20, 12.6]], ["B", "dad", [1, 2, 3]], ["C", "gf", [4, 5, 6]]])")},
       {"hideFreeplay", Dynamic(true)}});
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<WeekEditorFreeplayState>(week));
  frames(2);
  WeekEditorFreeplayState* view = freeplayView();
  ASSERT_TRUE(view);
  // The text has the form of the record's colour without its brackets, so one expected string
  // serves for both the steppers and the stored value.
  auto steppers = [view] {
    return std::to_string(static_cast<int>(view->bgColorStepperR->get_value())) + "," +
           std::to_string(static_cast<int>(view->bgColorStepperG->get_value())) + "," +
           std::to_string(static_cast<int>(view->bgColorStepperB->get_value()));
  };
  EXPECT_EQ(steppers(), "255,0,13");
  EXPECT_EQ(week.get("songs").at(0).at(2).toString(), "[255,0,13]") << "selecting stores the whole channels";
  EXPECT_TRUE(view->hideCheckbox->get_checked());

  press(SDL_SCANCODE_UP);
  EXPECT_EQ(view->curSelected, 2) << "up from the first song selects the last";
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(view->curSelected, 0);

  // The rows run in order on the same song, and a refused paste shows the colour left by the row
  // before: "10,20" leaves 255,0,13 and the empty text leaves 7,8,9. A pasted minus sign is
  // dropped, so "-40" gives 40, unlike the stored -20 above, which became 0. Spaces around the
  // numbers do not matter.
  const struct {
    const char* pasted;
    const char* shown;
  } pastes[] = {{"10,20", "255,0,13"},       {"10,x,500,7", "10,0,255"}, {"-40,0,0", "40,0,0"},
                {"  7, 8 ,9  ", "7,8,9"},   {"", "7,8,9"}};
  for (const auto& paste : pastes) {
    SCOPED_TRACE(paste.pasted);
    platform::Clipboard::setText(paste.pasted);
    clickOn(*view->pasteButton);
    EXPECT_EQ(steppers(), paste.shown);
    EXPECT_EQ(week.get("songs").at(0).at(2).toString(), std::string("[") + paste.shown + "]");
  }

  // While the icon field has the focus the keys are the field's.
  click(view->iconInputText->get_x() + 4, view->iconInputText->get_y() + 4);
  ASSERT_TRUE(view->iconInputText->get_hasFocus());
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(freeplayView(), view);
  EXPECT_EQ(view->curSelected, 0);
  EXPECT_TRUE(FlxG::sound->volumeUpKeys.empty());
  press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(view->iconInputText->get_hasFocus());
  // The volume keys come back on a screen update after the focus is gone, so one more frame is run
  // before they are checked.
  frame();
  EXPECT_FALSE(FlxG::sound->volumeUpKeys.empty());

  // The same key that the field held back a moment ago now leaves the view, as nothing has the
  // focus any more.
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(runUntil<MasterEditorMenu>(200)) << "Escape leaves for the editor menu";
}

}  // namespace
