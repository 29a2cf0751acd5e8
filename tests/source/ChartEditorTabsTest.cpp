// The chart editor's tabs driven as a modder drives them: clicks on the tab
// buttons, check boxes, steppers, lists and buttons, typing into the fields
// and the Tab key, each change read in the chart; its files saved through
// the stand-in portal and read back by the song screen's reader; every
// refusal said on screen with the chart unchanged; the game's drop-down
// header and the waveform.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/FlxG.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/group/FlxTypedSpriteGroup.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/ui/FlxButton.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxSave.h"
#include "platform/BitmapData.h"
#include "platform/FileReference.h"
#include "platform/TextField.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/editors/ChartingState.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/screens/Prompt.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/StandInPortal.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

// Builds a note from its three numbers. The type is set to empty, meaning no special kind, and
// fields not named here keep ChartNote's own defaults.
ChartNote chartNote(double time, int32_t data, double sustain = 0) {
  ChartNote n;
  n.time = time;
  n.data = data;
  n.sustain = sustain;
  n.type = "";
  return n;
}

// One event entry is a time plus a list of calls, so a single entry can fire several events at
// once. The list is taken by value and moved in, which leaves a caller's own vector alone.
ChartEvent chartEvent(double time, std::vector<ChartEventCall> calls) {
  ChartEvent e;
  e.time = time;
  e.calls = std::move(calls);
  return e;
}

// first-light's audio under a chart at 120 BPM: a 16-step section is
// 2000 ms, a step 125 ms.
ChartData tabsChart() {
  // Sections start at 0, 2000, 4000 and 6000 ms. The tests below work out their expected times
  // from these numbers, so a change of tempo, length or note here changes what they must expect.
  ChartData chart;
  chart.song = "first-light";
  chart.bpm = 120;
  chart.speed = 1.5;
  chart.player1 = "bf";
  chart.player2 = "dad";
  chart.gfVersion = "gf";
  chart.stage = "stage";
  chart.needsVoices = true;
  // Four sections, of which the last two stay empty. The clearing test counts on the chart ending
  // in an empty section: the editor then adds no spare one and the count stays at 4.
  for (int i = 0; i < 4; ++i) {
    ChartSection s;
    s.lengthInSteps = 16;
    s.mustHitSection = true;
    chart.notes.push_back(s);
  }
  // Section 0 holds lanes 0 and 5, one from each group of four, so swapping, mirroring and
  // duetting give a different result for each note. The note at 2250 ms falls in section 1, 250 ms
  // after its start.
  chart.notes[0].sectionNotes = {chartNote(0, 0), chartNote(500, 5, 250)};
  chart.notes[1].sectionNotes = {chartNote(2250, 1)};
  // The entries are not in time order: index 0 is "Hey!" at 2000 ms and index 1 the nameless one
  // at 1000 ms. Tests that select an event or read the list go by these indexes, not by time.
  chart.events = std::vector<ChartEvent>{chartEvent(2000, {{"Hey!", "BF", "0.6"}}), chartEvent(1000, {{"", "", ""}})};
  return chart;
}

// Turns a whole chart into text, so two charts compare with one == and a failed check prints both.
// Fields that Song::toValue does not write take no part in the comparison.
std::string asJson(const ChartData& chart) { return Json::stringify(Song::toValue(chart)); }

// The button labelled `label` among the members of `group` and of the
// groups inside it.
FlxUIButton* findButton(FlxTypedSpriteGroupBase& group, const std::string& label) {
  // A sprite group without its inner group has no members to search, so it counts as holding no
  // such button.
  if (!group.group) return nullptr;
  // The search runs depth first in member order and returns the first match, so of two buttons
  // with one label the earlier wins. The whole label must be equal: "Clear" does not find "Clear
  // notes".
  for (const Ref<FlxBasic>& member : group.group->members) {
    if (auto* b = dynamic_cast<FlxUIButton*>(member.get())) {
      if (auto* words = dynamic_cast<FlxText*>(b->get_label().get()); words && words->get_text() == label) return b;
    } else if (dynamic_cast<FlxUINumericStepper*>(member.get())) {
      // The skip has to come before the general group case. The Events tab has its own "+" and "-"
      // buttons, and a search for those labels could otherwise end in a stepper that comes
      // earlier.
      continue;  // its + and - are the stepper's own
    } else if (auto* inner = dynamic_cast<FlxTypedSpriteGroupBase*>(member.get())) {
      if (FlxUIButton* found = findButton(*inner, label)) return found;
    }
  }
  return nullptr;
}
// Searches the tab box across its tabs and does not look at visibility. A test must bring the
// button's tab to the front before clicking, since a click goes to a place on screen. The result
// is null when no label matches.
FlxUIButton* buttonIn(ChartingState* editor, const std::string& label) { return findButton(*editor->UI_box, label); }

// A negative y turns the wheel towards the user, which moves a list on to its later entries. The
// event is zeroed first so the fields not set here hold no stray values.
SDL_Event wheelEvent(int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// The chart without the empty sections at its end (the editor keeps one
// spare section to draw the next one into).
ChartData withoutTrailingEmpty(ChartData chart) {
  while (!chart.notes.empty() && chart.notes.back().sectionNotes.empty()) chart.notes.pop_back();
  // The chart came in by value, so the caller's is untouched. Sections are dropped from the end
  // until one has notes, so an empty section between full ones stays, and a chart without notes
  // comes back with no sections.
  return chart;
}

// Fixture that opens the editor on a chart and drives it with real input events. Much of what it
// touches outlives one test (the save data, the autosave file, the mods folder, the bus address,
// the static section and song), so SetUp clears what an earlier test may have left and TearDown
// puts the rest back.
class ChartEditorTabsTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    // The base class may have skipped the test, and a skip does not leave this function by itself.
    // Without the return, the lines below would run on an environment that was not set up.
    if (IsSkipped()) return;
    // The editor's settings live in the save, so a box ticked by one test would still be ticked
    // when the next one opens the editor. The save itself can be missing, hence the check.
    for (const char* key : ChartingState::kSettingKeys)
      if (FlxG::save) FlxG::save->data.remove(key);
    // An autosave can be in the save data or in a file of its own. Both are removed, so "Load
    // Autosave" finds just what a test has written.
    if (FlxG::save) FlxG::save->data.remove("autosave");
    platform::FileSystem::deleteFile(ChartingState::autosavePath());
    // Set before an editor exists, so a test that never calls startPortal() does not reach the
    // desktop's own file dialog.
    platform::FileReference::setSessionBusAddress(testing_portal::PortalSession::kNoBus);
    // The section is static and survives the editor that set it. Without the reset, a test could
    // open on the section where the one before it ended, while the checks index section 0.
    ChartingState::curSection = 0;
  }
  // GoogleTest calls this even after SetUp skipped or failed, so each step must cope with helpers
  // that never ran: null portals, an empty list of folders, an empty old mods path.
  void TearDown() override {
    // portal_ points into the session that portals_ owns, so it is cleared before the session goes
    // and is not left dangling.
    portal_ = nullptr;
    portals_.reset();
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // stop the restoring steps after it.
    for (const std::filesystem::path& dir : dirs_) std::filesystem::remove_all(dir, ec);
    if (!oldMods_.empty()) platform::ContentPath::setGameFolder("mods", oldMods_);
    platform::FileReference::setSessionBusAddress({});
    PlayState::SONG.reset();
    SongOnWindowEnv::TearDown();
  }

  // Opens the editor on a copy of `chart`. With ignoreWarnings left true, buttons that would ask
  // first act at once. The result is null if another state is showing; the function returns a
  // value, so it can only EXPECT, and the caller has to ASSERT on the pointer.
  ChartingState* openEditor(const ChartData& chart, bool ignoreWarnings = true) {
    // The editor takes its chart from this static, so it has to be set before the switch.
    PlayState::SONG = chart;
    // Both transitions are skipped, and the flags must be set before switchState(). Otherwise two
    // frames might not be enough for the editor to be the running state.
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<ChartingState>());
    frames(2);
    auto* editor = dynamic_cast<ChartingState*>(FlxG::get_state());
    EXPECT_TRUE(editor);
    if (editor) editor->ignoreWarnings = ignoreWarnings;
    return editor;
  }
  // Asks the game afresh for the running state. Comparing the result with an earlier pointer shows
  // whether the editor was restarted; it is null when the state is not a chart editor.
  ChartingState* editorNow() { return dynamic_cast<ChartingState*>(FlxG::get_state()); }

  std::filesystem::path tempDir(const char* stem) {
    // mkdtemp writes the unique ending over the six X's in place, so the pattern has to be a
    // string of our own that can be changed.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    std::filesystem::path dir = ::mkdtemp(pattern.data());
    // Noted here so that TearDown deletes the folder even when an ASSERT ends the test early.
    dirs_.push_back(dir);
    return dir;
  }
  // An empty mods folder of the test's own; `write` puts files in it.
  std::filesystem::path useOwnMods() {
    // To be called before the editor opens, so that its lists are made from this folder. The
    // former path is kept in oldMods_, from which TearDown restores it.
    mods_ = tempDir("bt-chart-tabs-mods");
    oldMods_ = platform::ContentPath::gameFolder("mods");
    platform::ContentPath::setGameFolder("mods", mods_.string());
    return mods_;
  }
  void write(const std::string& relative, const std::string& text) {
    // Needs useOwnMods() first: with mods_ still empty, the path would be relative to the working
    // directory. Missing parent folders are made here, since opening a stream does not create
    // them.
    std::filesystem::create_directories((mods_ / relative).parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line runs. Binary mode keeps the bytes as given.
    std::ofstream(mods_ / relative, std::ios::binary) << text;
  }
  bool startPortal() {
    portals_ = std::make_unique<testing_portal::PortalSession>();
    portal_ = portals_->start();
    return portal_ != nullptr;
  }
  // The editor holds _file while a save is under way. Each round lets the portal work, hands its
  // answer to the file code and runs a frame, so request and reply both move on. After 600 rounds
  // it gives up and returns false. A cancelled save counts as finished too.
  bool finishSave(ChartingState* editor) {
    for (int i = 0; i < 600 && editor->_file; ++i) {
      if (portal_) portal_->step();
      platform::FileReference::pump();
      frame();
    }
    return !editor->_file;
  }

  // ---- input
  void clickOn(FlxObject* widget) {
    // An ASSERT inside a helper ends the helper, not the test. A null widget is recorded as a
    // failure without a crash, and the test goes on with its next line.
    ASSERT_TRUE(widget);
    click(widget->get_x() + widget->get_width() / 2, widget->get_y() + widget->get_height() / 2);
  }
  // A check box is clicked on its box, at its left end.
  void tick(FlxUICheckBox* box) {
    ASSERT_TRUE(box);
    click(box->get_x() + 6, box->get_y() + 6);
  }
  // The tab box keeps its tabs in the order of their names (Charting,
  // Events, Note, Section, Song), left to right.
  static int tabIndex(ChartingState* editor, const std::string& name) {
    for (size_t i = 0; i < editor->UI_box->_tabs.size(); ++i)
      if (editor->UI_box->_tabs[i]->name == name) return static_cast<int>(i);
    // An unknown name gives -1, which showTab() turns into a failure that names the tab.
    return -1;
  }
  void showTab(ChartingState* editor, const std::string& name) {
    const int index = tabIndex(editor, name);
    ASSERT_GE(index, 0) << name;
    clickOn(editor->UI_box->_tabs[static_cast<size_t>(index)].get());
    // Checked at once, so that a click that missed fails here and not later as a puzzling failure
    // of some widget on the tab.
    ASSERT_EQ(editor->UI_box->get_selected_tab_id(), name);
  }
  // Focuses a field, puts the caret at its end and types `words`; then
  // Enter gives the focus back.
  void typeInto(FlxUIInputText* field, const char* words, bool clearFirst = false) {
    ASSERT_TRUE(field);
    // The click gives the field focus near its right edge. It may also move the caret into the
    // text, which is why End follows before anything is typed.
    click(field->get_x() + field->get_width() - 2, field->get_y() + field->get_height() / 2);
    pressKey(SDL_SCANCODE_END);
    if (clearFirst)
      for (size_t i = field->get_text().size(); i > 0; --i) pressKey(SDL_SCANCODE_BACKSPACE);
    // The words go in as a single text event, as an input method would send them, so the field
    // sees one change. An empty string adds nothing, which with clearFirst is how a test empties a
    // field.
    push({bt_test::textEvent(words)});
    frame();
    pressKey(SDL_SCANCODE_RETURN);
  }
  // The list's entry labelled `label` chosen: the header clicked open, the
  // entry scrolled to with the wheel when it is out of sight, then clicked.
  void choose(FlxUIDropDownMenuCustom* list, const std::string& label) {
    // Chooses by the label on show, not by index, so a test does not depend on how many entries
    // stand before the one it wants. The list must be closed when this is called, because the
    // click on the header would close an open one.
    ASSERT_TRUE(list);
    clickOn(list->header->button.get());
    ASSERT_TRUE(list->dropPanel->get_visible()) << "the list opened";
    for (int i = 0; i < static_cast<int>(list->list.size()); ++i) {
      FlxUIButton* entry = list->list[static_cast<size_t>(i)].get();
      // Entries without a button or label cannot be matched and are passed over.
      if (!entry || entry->get_label() == nullptr) continue;
      auto* words = dynamic_cast<FlxText*>(entry->get_label().get());
      if (!words || words->get_text() != label) continue;
      // Scroll until the entry lies on screen.
      for (int guard = 0; guard < 400 && (entry->get_y() < 0 || entry->get_y() + entry->get_height() > FlxG::height);
           ++guard) {
        // Entries out of view can lie above the window as well as below it, and the loop condition
        // covers both. The guard ends the loop after 400 notches if the entry never comes into
        // view; the click then misses and the caller's next check fails.
        push({wheelEvent(-1)});
        frame();
      }
      clickOn(entry);
      return;
    }
    FAIL() << "no entry labelled " << label;
  }

  // Owns the bus session; portal_ below is a borrowed pointer into it and is null until
  // startPortal() succeeds.
  std::unique_ptr<testing_portal::PortalSession> portals_;
  testing_portal::StandInPortal* portal_ = nullptr;
  std::vector<std::filesystem::path> dirs_;
  std::filesystem::path mods_;
  // The mods folder before useOwnMods(). Empty means there is nothing for TearDown to restore.
  std::string oldMods_;
};

// ---- song tab

TEST_F(ChartEditorTabsTest, SongTabWidgetsSetTheChartAndTypedTexturesAreConfined) {
  ChartingState* editor = openEditor(tabsChart());
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->UI_box->get_selected_tab_id(), "Song") << "the song tab shows first";

  // Ticked twice, which tests both directions and leaves the chart as it was for the steps that
  // follow.
  tick(editor->check_voices.get());
  EXPECT_FALSE(editor->_song.needsVoices);
  tick(editor->check_voices.get());
  EXPECT_TRUE(editor->_song.needsVoices);

  clickOn(editor->stepperBPM->button_plus.get());
  EXPECT_EQ(editor->tempBpm, 121);
  EXPECT_DOUBLE_EQ(Conductor::bpm, 121) << "the song clock takes the tempo at once";
  EXPECT_EQ(editor->_song.bpm, 121) << "and the frame copies it into the chart";
  // One click takes 0.1 off 1.5. Tenths are not exact in binary, hence the comparison within a
  // small margin.
  clickOn(editor->stepperSpeed->button_minus.get());
  EXPECT_NEAR(editor->_song.speed.value_or(0), 1.4, 1e-9);

  // The four lists, in the order they were made: boyfriend, girlfriend,
  // opponent, stage.
  ASSERT_GE(editor->blockPressWhileScrolling.size(), 4u);
  // Lists 0 and 2 are driven and list 1, the girlfriend's, is left alone. The check on gfVersion
  // further down then shows that one list does not write into another's field.
  choose(editor->blockPressWhileScrolling[0].get(), "dad");
  EXPECT_EQ(editor->_song.player1, "dad");
  choose(editor->blockPressWhileScrolling[2].get(), "bf");
  EXPECT_EQ(editor->_song.player2, "bf");
  EXPECT_EQ(editor->_song.gfVersion, "gf") << "the other lists leave their fields";
  ASSERT_FALSE(editor->stageNames.empty());
  choose(editor->stageDropDown.get(), editor->stageNames.back());
  EXPECT_EQ(editor->_song.stage, editor->stageNames.back());

  typeInto(editor->noteSplashesInputText.get(), "mySplashes");
  EXPECT_EQ(editor->_song.splashSkin, "mySplashes");
  typeInto(editor->noteSplashesInputText.get(), "/etc/x", true);
  // Each keystroke is a change: the field emptied (the default texture) is
  // stored, the typed absolute path never.
  EXPECT_EQ(editor->_song.splashSkin, "") << "a name leading out of the content is never stored";
  EXPECT_NE(editor->fileStatus.find("names no texture"), std::string::npos)
      << editor->fileStatus;

  FlxUIButton* changeNotes = buttonIn(editor, "Change Notes");
  ASSERT_TRUE(changeNotes);
  // Unlike the splash field, this one takes effect when "Change Notes" is clicked, so the refusal
  // is looked for after the click.
  typeInto(editor->noteSkinInputText.get(), "../../../etc/passwd");
  clickOn(changeNotes);
  EXPECT_EQ(editor->_song.arrowSkin.value_or(""), "") << "refused, the notes keep their texture";
  EXPECT_NE(editor->fileStatus.find("names no texture"), std::string::npos);
  // The refused path is still in the field, so it is cleared first; otherwise the new name would
  // be added to its end.
  typeInto(editor->noteSkinInputText.get(), "NOTE_assets", true);
  clickOn(changeNotes);
  EXPECT_EQ(editor->_song.arrowSkin, "NOTE_assets");

  // The caret is at the end, so the words are appended, leading blank included: "first-light" + "
  // Night Drive".
  typeInto(editor->UI_songTitle.get(), " Night Drive");
  EXPECT_EQ(editor->_song.song, "first-light Night Drive") << "the frame copies the typed name into the chart";

  // The tab as a modder sees it, the opponent's list open over the rest.
  clickOn(editor->blockPressWhileScrolling[2]->header->button.get());
  // The pointer is hidden so the picture does not depend on where the last click left it. The
  // frame after it draws the editor without the pointer before the picture is taken.
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  frame();
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "chart_editor_song_tab", 8, 400));
}

// A chart whose characters and stage come from another mod folder than the
// editor's: the lists show the chart's own names (the file keeps them), and
// each can be chosen again after another one.
TEST_F(ChartEditorTabsTest, TheListsShowTheChartsOwnCharactersAndStageFromAnotherModFolder) {
  // The folder and its files have to be there before openEditor(), which is when the lists are
  // filled.
  useOwnMods();
  write("lanterns/characters/keeper.json", "{}");
  write("lanterns/stages/loft.json", "{}");
  write("other/characters/stranger.json", "{}");
  // Restores the mod directory in its destructor, so the static is put back even when an ASSERT
  // returns from the test early.
  struct EditorsMod {
    std::string old = Paths::currentModDirectory;
    EditorsMod() { Paths::currentModDirectory = "other"; }
    ~EditorsMod() { Paths::currentModDirectory = old; }
  } editorsMod;
  ChartData chart = tabsChart();
  // The same outside name goes into two fields. That is what makes the count of 1 below
  // meaningful: adding the name once for each field would list it twice.
  chart.player2 = "keeper";
  chart.gfVersion = "keeper";
  chart.stage = "loft";
  ChartingState* editor = openEditor(chart);
  ASSERT_TRUE(editor);
  ASSERT_GE(editor->blockPressWhileScrolling.size(), 4u);
  FlxUIDropDownMenuCustom* boyfriend = editor->blockPressWhileScrolling[0].get();
  FlxUIDropDownMenuCustom* girlfriend = editor->blockPressWhileScrolling[1].get();
  FlxUIDropDownMenuCustom* opponent = editor->blockPressWhileScrolling[2].get();
  EXPECT_EQ(opponent->header->text->get_text(), "keeper");
  EXPECT_EQ(girlfriend->header->text->get_text(), "keeper");
  EXPECT_EQ(boyfriend->header->text->get_text(), "bf");
  EXPECT_EQ(editor->stageDropDown->header->text->get_text(), "loft");
  EXPECT_EQ(std::count(editor->characterNames.begin(), editor->characterNames.end(), "keeper"), 1)
      << "listed once for both lists";
  EXPECT_EQ(std::count(editor->characterNames.begin(), editor->characterNames.end(), "stranger"), 1)
      << "the editor's own mod folder is still listed";

  // Another name is chosen first so that going back to "keeper" is a real change. It shows that
  // the added name stays in the list once the chart no longer uses it.
  choose(opponent, "bf");
  EXPECT_EQ(editor->_song.player2, "bf");
  choose(opponent, "keeper");
  EXPECT_EQ(editor->_song.player2, "keeper");
  EXPECT_EQ(opponent->header->text->get_text(), "keeper");
  EXPECT_EQ(editor->_song.stage, "loft");
}

// The status line stands clear of the key help, of every other text of the
// editor and of the buttons below it, inside the window, and breaks between
// words; a word wider than its rows (a path) breaks after one of its
// separators. A message of more rows than it has ends in "...".
TEST_F(ChartEditorTabsTest, TheStatusLineStandsClearOfTheKeyHelpAndBreaksBetweenWords) {
  // The piece is 21 characters long, so the loop stops at 29 of them, 609 characters: far more
  // than the status line has rows for.
  std::string longPath;
  while (longPath.size() < 600) longPath += "lantern-keepers-pack/";
  const struct {
    std::string typed;
    bool whole;  // the message fits the rows
  } cases[] = {
      {"../../mods/lantern-keepers-pack/images/notes/custom/NOTE_assets_lantern", true},
      {"../" + longPath, false},
  };
  // Two boxes overlap when each begins before the other ends, on both axes. The comparisons are
  // strict, so boxes that merely touch at an edge do not count.
  auto overlap = [](FlxObject& a, FlxObject& b) {
    return a.get_x() < b.get_x() + b.get_width() && b.get_x() < a.get_x() + a.get_width() &&
           a.get_y() < b.get_y() + b.get_height() && b.get_y() < a.get_y() + a.get_height();
  };
  // Each case opens a new editor, so the second begins with an empty field and without the first
  // one's message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ChartingState* editor = openEditor(tabsChart());
    ASSERT_TRUE(editor);
    // Typed in pieces: one text event carries at most 31 bytes.
    for (size_t at = 0; at < c.typed.size(); at += 24)
      typeInto(editor->noteSkinInputText.get(), c.typed.substr(at, 24).c_str());
    // Each call of typeInto() goes to the end of the field before typing, so the pieces join up in
    // order. This check makes sure none was lost before the message is compared.
    ASSERT_EQ(editor->noteSkinInputText->get_text(), c.typed);
    FlxUIButton* changeNotes = buttonIn(editor, "Change Notes");
    ASSERT_TRUE(changeNotes);
    clickOn(changeNotes);
    frame();
    // Two things are compared from here on: fileStatus holds the message in full, while this text
    // holds the rows it was broken into, possibly cut short.
    FlxText& status = *editor->fileStatusText;
    const std::string message = "\"" + c.typed + "\" names no texture the game may read; the notes keep theirs.";
    ASSERT_EQ(editor->fileStatus, message);

    // Where it stands.
    EXPECT_GE(status.get_x(), 0);
    EXPECT_GE(status.get_y(), 0);
    EXPECT_LE(status.get_x() + status.get_width(), FlxG::width);
    EXPECT_LE(status.get_y() + status.get_height(), FlxG::height);
    EXPECT_FALSE(overlap(status, *editor->UI_box)) << "beside the tab box, not over it";
    ASSERT_TRUE(editor->clearEventsButton);
    EXPECT_FALSE(overlap(status, *editor->clearEventsButton)) << "above the buttons right of the box";
    bool helpSeen = false;
    for (const Ref<FlxBasic>& member : editor->members) {
      auto* text = dynamic_cast<FlxText*>(member.get());
      // Texts of nothing but blanks are passed over, since they have a box but show nothing to
      // cover.
      if (!text || text == &status || text->get_text().find_first_not_of(" \t") == std::string::npos) continue;
      // Remembers that a line of the key help was really met. Without it the overlap checks would
      // still pass if the help were no longer among the editor's members.
      helpSeen = helpSeen || text->get_text().find("Zoom in/out") != std::string::npos;
      EXPECT_FALSE(overlap(status, *text)) << "over \"" << text->get_text() << "\"";
    }
    EXPECT_TRUE(helpSeen) << "the key help's lines are texts of the editor";

    // How it breaks: the rows shown are the rows of its text, each within
    // the field, and each row ends where the message has a space or after a
    // separator of the path.
    const std::string shown = status.get_text();
    std::vector<std::string> rows;
    // Splits the shown text at its line breaks. The last row has no break after it, so it is taken
    // up to the end and the loop stops there.
    for (size_t at = 0;;) {
      const size_t end = shown.find('\n', at);
      rows.push_back(shown.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    ASSERT_GE(rows.size(), 3u) << shown;
    // The text has its own line breaks. If the field counted more lines than that, a row would
    // have been too wide and been wrapped a second time.
    EXPECT_EQ(status.textField->numLines(), static_cast<int>(rows.size())) << "no row breaks again in the field";
    if (!c.whole) {
      ASSERT_GE(rows.back().size(), 3u);
      EXPECT_EQ(rows.back().substr(rows.back().size() - 3), "...") << "the rows left out are marked";
      // The dots are not part of the message, so they come off before the rows are matched against
      // it.
      rows.back().resize(rows.back().size() - 3);
    }
    // For a message "ab cd" in rows "ab" and "cd", `at` goes from 0 to 2, steps over the blank to
    // 3 and ends at 5, the message's length. A row that loses, repeats or reorders a character
    // fails the comparison at its start.
    size_t at = 0;  // where the next row starts in the message
    for (size_t r = 0; r < rows.size(); ++r) {
      SCOPED_TRACE("row " + std::to_string(r) + ": " + rows[r]);
      EXPECT_LE(status.textField->getLineMetrics(static_cast<int>(r)).width, status.get_fieldWidth());
      ASSERT_EQ(message.compare(at, rows[r].size(), rows[r]), 0) << "the rows are the message in order";
      at += rows[r].size();
      if (r + 1 == rows.size()) {
        if (c.whole) {
          EXPECT_EQ(at, message.size()) << "the whole message is shown";
        }
      } else if (at < message.size() && message[at] == ' ') {
        ++at;  // between words
      } else {
        const char last = rows[r].back();
        EXPECT_NE(std::string("/-_.,:\\").find(last), std::string::npos) << "a word broken after no separator";
      }
    }
    if (!c.whole) {
      // The dots promise that something was left out, so the rows must stop short of the message's
      // end.
      EXPECT_LT(at, message.size());
    }
  }
}

// The Events list opens inside the window, as many entries as fit below it,
// and the wheel brings up the rest down to the last.
TEST_F(ChartEditorTabsTest, TheEventsListStaysInsideTheWindowAndScrollsToItsLastEntry) {
  ChartingState* editor = openEditor(tabsChart());
  ASSERT_TRUE(editor);
  showTab(editor, "Events");
  FlxUIDropDownMenuCustom& list = *editor->eventDropDown;
  // A condition for the rest of the test: if every entry fitted, there would be nothing to scroll
  // and the checks below would prove little.
  ASSERT_GT(list.list.size() * list.header->get_height(), static_cast<double>(FlxG::height))
      << "more entries than the window has room for";
  clickOn(list.header->button.get());
  ASSERT_TRUE(list.dropPanel->get_visible());
  auto onScreen = [&] {
    int shown = 0;
    for (const Ref<FlxUIButton>& entry : list.list) {
      // The list moves entries it does not show far above the window. They are not counted, and
      // their position is not held against them.
      if (entry->get_y() < -1000) continue;  // parked out of sight
      ++shown;
      EXPECT_GE(entry->get_y(), list.header->get_y() + list.header->get_height());
      EXPECT_LE(entry->get_y() + entry->get_height(), FlxG::height);
    }
    EXPECT_LE(list.dropPanel->get_y() + list.dropPanel->get_height(), FlxG::height);
    return shown;
  };
  const int shown = onScreen();
  // Of the three header heights taken off, one is the header itself, so at most two rows of room
  // may go unused. With a header 20 high at y 100 in a window 720 high, the entries would have to
  // cover 560 of the 600 pixels below it.
  EXPECT_GE(shown * list.header->get_height(), FlxG::height - list.header->get_y() - 3 * list.header->get_height())
      << "the list fills the room below it";
  for (int i = 0; i < 5; ++i) {
    push({wheelEvent(-1)});
    frame();
  }
  // One notch moves the list by one entry. The window stays just as full afterwards: an entry
  // leaves at the top and another comes in at the bottom.
  EXPECT_EQ(list.currentScroll, 5);
  EXPECT_EQ(onScreen(), shown);
  // Closed again because choose() starts with a click on the header, which has to find the list
  // closed.
  clickOn(list.header->button.get());
  ASSERT_FALSE(list.dropPanel->get_visible()) << "the header closes it again";

  auto* lastLabel = dynamic_cast<FlxText*>(list.list.back()->get_label().get());
  ASSERT_TRUE(lastLabel);
  const std::string last = lastLabel->get_text();
  choose(&list, last);
  EXPECT_EQ(list.get_selectedLabel(), last);
  EXPECT_FALSE(list.dropPanel->get_visible());
}

// ---- files

TEST_F(ChartEditorTabsTest, SavedFilesReadBackUnchangedAndAGameChartLoadsUnchanged) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  const std::filesystem::path dir = tempDir("bt-chart-tabs-save");

  // A chart the game ships, opened in the editor, is the chart the song
  // screen's reader gives (the editor's spare empty section aside).
  const ChartData shipped = chart("first-light");
  // The chart is compared right after opening, before any edit, so a difference can only come from
  // the editor taking it over. The spare section is trimmed from both sides, since the shipped
  // chart may end in empty sections of its own.
  ChartingState* editor = openEditor(shipped);
  ASSERT_TRUE(editor);
  EXPECT_EQ(asJson(withoutTrailingEmpty(editor->_song)), asJson(withoutTrailingEmpty(shipped)));

  // A song named with capitals and blanks proposes its song-path name.
  typeInto(editor->UI_songTitle.get(), "Zuvez Drive", true);
  ASSERT_EQ(editor->_song.song, "Zuvez Drive");
  // Put straight into the chart, out of order (2000, 500, 1000 ms), so that the sorting done by
  // the save can be seen.
  editor->_song.events = std::vector<ChartEvent>{chartEvent(2000, {{"Hey!", "BF", ""}}), chartEvent(500, {{"", "", ""}}),
                                                 chartEvent(1000, {{"Add Camera Zoom", "", ""}})};
  FlxUIButton* save = buttonIn(editor, "Save");
  FlxUIButton* saveEvents = buttonIn(editor, "Save Events");
  ASSERT_TRUE(save && saveEvents);
  // The answer is set before the click, so it is ready when finishSave() lets the portal work. It
  // is a file URI, the form in which a portal hands over a chosen file.
  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + dir.string() + "/chart.json");
  clickOn(save);
  ASSERT_TRUE(finishSave(editor));
  EXPECT_EQ(portal_->lastCurrentName(), "zuvez-drive.json");
  EXPECT_EQ(portal_->lastFilters(), std::vector<std::string>{"JSON 0:*.json"}) << "the one type offered";
  ASSERT_EQ(editor->_song.events->size(), 3u);
  EXPECT_EQ((*editor->_song.events)[0].time, 500) << "saving sorts the open chart's events";
  EXPECT_EQ((*editor->_song.events)[2].time, 2000);
  std::optional<std::string> text = platform::FileSystem::readText((dir / "chart.json").string());
  ASSERT_TRUE(text);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text->rfind("{\n\t\"song\": {", 0), 0u) << "tab-indented: " << text->substr(0, 40);
  Loaded<ChartData> read = Song::parseJSONshit(*text, "chart.json");
  ASSERT_TRUE(read) << read.failure().message;
  // Compared with the chart as it is after the save, whose events are sorted by now; the list as
  // it was set above would differ in order.
  EXPECT_EQ(asJson(*read), asJson(editor->_song));
  EXPECT_EQ(editor->fileStatus, "Saved " + (dir / "chart.json").string());

  portal_->answer(testing_portal::StandInPortal::Mode::Choose, "file://" + dir.string() + "/events.json");
  clickOn(saveEvents);
  ASSERT_TRUE(finishSave(editor));
  EXPECT_EQ(portal_->lastCurrentName(), "events.json");
  text = platform::FileSystem::readText((dir / "events.json").string());
  ASSERT_TRUE(text);
  Loaded<ChartData> events = Song::parseEventsFile(*text);
  ASSERT_TRUE(events) << events.failure().message;
  EXPECT_TRUE(events->notes.empty());
  ASSERT_TRUE(events->events);
  // Just the events are compared, because the events file carries no notes and the rest of the two
  // charts need not agree.
  EXPECT_EQ(Json::stringify(Song::toValue(*events).get("events")), Json::stringify(Song::toValue(editor->_song).get("events")));

  // A song with no name at all still proposes a file name.
  typeInto(editor->UI_songTitle.get(), "", true);
  portal_->answer(testing_portal::StandInPortal::Mode::Cancel);
  clickOn(save);
  ASSERT_TRUE(finishSave(editor));
  EXPECT_EQ(portal_->lastCurrentName(), "chart.json") << "never \".json\" alone";
  EXPECT_EQ(editor->fileStatus, "Save cancelled.");
}

TEST_F(ChartEditorTabsTest, FilesThatCannotBeReadAreRefusedOnScreenAndTheChartStays) {
  useOwnMods();
  // The text breaks off inside a string, so it cannot be parsed as JSON. The events file after it
  // is complete and serves the last part of the test.
  write("data/bt-bad-events/events.json", "{\"song\": {\"events\": [[1000, [[\"Hey!\", \"");
  write("data/bt-good-events/events.json",
        "{\"song\": {\"events\": [[3000, [[\"Hey!\", \"GF\", \"1\"]]]], \"notes\": [], \"bpm\": 120}}");
  // The folder may not exist yet, and the write needs it. The broken autosave is put there after
  // SetUp has removed any older one.
  platform::FileSystem::createDirectory(platform::FileSystem::directoryOf(ChartingState::autosavePath()));
  ASSERT_TRUE(platform::FileSystem::writeText(ChartingState::autosavePath(), "{\"song\": {\"notes\": [[["));
  ChartingState* editor = openEditor(tabsChart());
  ASSERT_TRUE(editor);
  const std::string before = asJson(editor->_song);
  // One button to press and the start of the message it must give. The message is matched by its
  // beginning, so the reader may add its own reason after it.
  struct Case {
    const char* title;  // typed into the song name first (none: left as it is)
    const char* button;
    const char* said;
  };
  const Case cases[] = {
      {nullptr, "Load Autosave", "The autosave cannot be read"},
      {"bt-bad-events", "Load Events", "The events file cannot be read"},
      {"bt-no-such-song", "Reload JSON", "Could not reload the chart"},
  };
  // The cases share one editor, which also shows that a refusal leaves it usable for the next
  // button.
  for (const Case& c : cases) {
    if (c.title) typeInto(editor->UI_songTitle.get(), c.title, true);
    FlxUIButton* b = buttonIn(editor, c.button);
    ASSERT_TRUE(b) << c.button;
    clickOn(b);
    frames(2);
    // The same pointer means the same editor. A load that had been accepted could replace the
    // state, and the checks after this one would then read a dead object.
    ASSERT_EQ(editorNow(), editor) << c.button << ": the editor was not restarted";
    EXPECT_EQ(editor->fileStatus.rfind(c.said, 0), 0u) << c.button << ": " << editor->fileStatus;
    // Typing the title has changed the song's name, which is no part of the refusal. The name is
    // put back in a copy, so the comparison covers everything else.
    ChartData now = editor->_song;
    now.song = "first-light";
    EXPECT_EQ(asJson(now), before) << c.button;
  }
  // With the file gone the same button must give a different message: a missing autosave is told
  // apart from an unreadable one.
  platform::FileSystem::deleteFile(ChartingState::autosavePath());
  clickOn(buttonIn(editor, "Load Autosave"));
  EXPECT_EQ(editor->fileStatus, "There is no autosave to load.");

  // A readable events file replaces the chart's events.
  typeInto(editor->UI_songTitle.get(), "bt-good-events", true);
  clickOn(buttonIn(editor, "Load Events"));
  ASSERT_TRUE(editor->_song.events);
  // The chart had two events and the file has one. A count of 1 shows that the events were
  // replaced and not added to.
  ASSERT_EQ(editor->_song.events->size(), 1u);
  EXPECT_EQ((*editor->_song.events)[0].time, 3000);
  EXPECT_EQ((*editor->_song.events)[0].calls[0].value1, "GF");
}

TEST_F(ChartEditorTabsTest, ClearingWaitsForTheWarningsOkAndCancelKeepsTheChart) {
  // The false turns the warnings on, which the other tests here leave off.
  ChartingState* editor = openEditor(tabsChart(), false);
  ASSERT_TRUE(editor);
  // Looks up the sub-state at each call, because the prompt comes and goes between the checks. It
  // gives null when no prompt is open.
  auto prompt = [&]() { return dynamic_cast<Prompt*>(editor->subState.get()); };
  const std::string before = asJson(editor->_song);

  clickOn(buttonIn(editor, "Clear notes"));
  frames(1);
  ASSERT_TRUE(prompt()) << "the warning is shown";
  EXPECT_EQ(prompt()->messageText->get_text(), ChartingState::kProgressWarning);
  clickOn(prompt()->buttonNo.get());
  frames(1);
  EXPECT_FALSE(prompt());
  EXPECT_EQ(asJson(editor->_song), before) << "CANCEL keeps the notes";

  clickOn(buttonIn(editor, "Clear notes"));
  frames(1);
  ASSERT_TRUE(prompt());
  clickOn(prompt()->buttonAccept.get());
  frames(1);
  for (const ChartSection& s : editor->_song.notes) EXPECT_TRUE(s.sectionNotes.empty());
  EXPECT_EQ(editor->_song.events->size(), 2u) << "the events stay";

  // Clearing the events asks again by itself; the OK given for the notes does not carry over.
  clickOn(buttonIn(editor, "Clear events"));
  frames(1);
  ASSERT_TRUE(prompt());
  clickOn(prompt()->buttonAccept.get());
  frames(1);
  EXPECT_TRUE(editor->_song.events->empty());
  EXPECT_EQ(editor->_song.notes.size(), 4u) << "the sections stay (the chart ends in an empty one: opening added none)";
}

// ---- section tab

TEST_F(ChartEditorTabsTest, SectionTabButtonsAndBoxesEditTheShownSection) {
  ChartingState* editor = openEditor(tabsChart());
  ASSERT_TRUE(editor);
  showTab(editor, "Section");
  // A reference into the vector of sections, which would dangle if the vector grew. It is
  // therefore not used after changeSection(), and the tests below take a new reference for each
  // section shown.
  ChartSection& first = editor->_song.notes[0];

  tick(editor->check_mustHitSection.get());
  EXPECT_FALSE(first.mustHitSection);
  tick(editor->check_gfSection.get());
  EXPECT_TRUE(first.gfSection);
  tick(editor->check_altAnim.get());
  EXPECT_TRUE(first.altAnim);
  tick(editor->check_changeBPM.get());
  EXPECT_TRUE(first.changeBPM);
  clickOn(editor->stepperSectionBPM->button_plus.get());
  // The section's tempo starts from the song's 120, so one click gives 121. The length stepper
  // below moves by a beat of 4 steps: 16 becomes 12.
  EXPECT_EQ(first.bpm.value_or(0), 121);
  clickOn(editor->stepperLength->button_minus.get());
  EXPECT_EQ(first.lengthInSteps.value_or(0), 12);
  // Length and tempo are put back to 16 steps and 120 BPM. The paste below expects section 2 to
  // start at 4000 ms, which holds only with a first section of 2000 ms.
  clickOn(editor->stepperLength->button_plus.get());
  clickOn(editor->stepperSectionBPM->button_minus.get());
  tick(editor->check_changeBPM.get());
  EXPECT_FALSE(first.changeBPM);

  // Section 0: a note on lane 0 at 0 ms and one on lane 5 at 500 ms.
  clickOn(buttonIn(editor, "Swap section"));
  // Swapping moves a note by four lanes to the other side: 0 becomes 4 and 5 becomes 1. Mirroring
  // then reverses the order within each group of four: 4 becomes 7 and 1 becomes 2.
  EXPECT_EQ(first.sectionNotes[0].data, 4);
  EXPECT_EQ(first.sectionNotes[1].data, 1);
  clickOn(buttonIn(editor, "Mirror Notes"));
  EXPECT_EQ(first.sectionNotes[0].data, 7);
  EXPECT_EQ(first.sectionNotes[1].data, 2);
  clickOn(buttonIn(editor, "Mirror Notes"));
  clickOn(buttonIn(editor, "Swap section"));
  EXPECT_EQ(first.sectionNotes[0].data, 0) << "twice each gives the first lanes back";
  EXPECT_EQ(first.sectionNotes[1].data, 5);

  clickOn(buttonIn(editor, "Copy Section"));
  editor->changeSection(2);
  clickOn(buttonIn(editor, "Paste Section"));
  ChartSection& third = editor->_song.notes[2];
  ASSERT_EQ(third.sectionNotes.size(), 2u);
  EXPECT_EQ(third.sectionNotes[0].time, 4000) << "two 2000 ms sections later";
  EXPECT_EQ(third.sectionNotes[1].time, 4500);
  EXPECT_EQ(third.sectionNotes[1].sustain, 250);
  // Counted after the paste, so it is 3: the two events of the chart and the copy at 5000 ms. The
  // check on "Copy last section" builds on it.
  const size_t eventsBefore = editor->_song.events->size();
  EXPECT_EQ(std::count_if(editor->_song.events->begin(), editor->_song.events->end(),
                          [](const ChartEvent& e) { return e.time == 5000; }),
            1) << "the event at 1000 ms came along";

  clickOn(buttonIn(editor, "Duet Notes"));
  ASSERT_EQ(third.sectionNotes.size(), 4u);
  // The duet notes are added behind the originals, each in the matching lane of the other side: 0
  // gives 4 and 5 gives 1. Times stay the same.
  EXPECT_EQ(third.sectionNotes[2].data, 4);
  EXPECT_EQ(third.sectionNotes[3].data, 1);
  EXPECT_EQ(third.sectionNotes[2].time, 4000);

  // Copy last section: distance 0 does nothing; distance 1 copies the
  // section before into the shown one, events too, once.
  for (int i = 0; i < 1; ++i) clickOn(editor->stepperCopy->button_minus.get());
  ASSERT_EQ(editor->stepperCopy->get_value(), 0);
  const std::string unchanged = asJson(editor->_song);
  clickOn(buttonIn(editor, "Copy last section"));
  EXPECT_EQ(asJson(editor->_song), unchanged);
  clickOn(editor->stepperCopy->button_plus.get());
  editor->changeSection(1);
  clickOn(buttonIn(editor, "Copy last section"));
  ChartSection& second = editor->_song.notes[1];
  // The section's own note at 2250 ms stays first and the two copies follow it, 2000 ms later than
  // in section 0. They stand in the order they were added, not by time.
  ASSERT_EQ(second.sectionNotes.size(), 3u);
  EXPECT_EQ(second.sectionNotes[1].time, 2000);
  EXPECT_EQ(second.sectionNotes[2].time, 2500);
  EXPECT_EQ(editor->_song.events->size(), eventsBefore + 1) << "section 0's one event, copied once";

  // Clear takes the shown section's notes and its events, nothing around.
  clickOn(buttonIn(editor, "Clear"));
  EXPECT_TRUE(second.sectionNotes.empty());
  // The section runs from 2000 up to but not including 4000 ms. The events at 2000 and 3000 ms
  // must go, while those at 1000 and 5000 ms lie outside it.
  for (const ChartEvent& e : *editor->_song.events) EXPECT_FALSE(e.time >= 2000 && e.time < 4000) << e.time;
  EXPECT_EQ(editor->_song.notes[2].sectionNotes.size(), 4u);

  // Refused on screen, the chart unchanged: a source section 0 steps long
  // (every copy would land on its original), and a target past the chart.
  editor->changeSection(0);
  // Four clicks of 4 steps each bring the length from 16 down to 0.
  for (int i = 0; i < 4; ++i) clickOn(editor->stepperLength->button_minus.get());
  ASSERT_EQ(editor->_song.notes[0].lengthInSteps.value_or(-1), 0);
  editor->changeSection(1);
  const std::string beforeRefusals = asJson(editor->_song);
  clickOn(buttonIn(editor, "Copy last section"));
  EXPECT_EQ(editor->fileStatus, "Section 0 is 0 steps long; nothing copied.");
  EXPECT_EQ(asJson(editor->_song), beforeRefusals);
  // Eight clicks on top of 1 make a distance of 9. The message names section 9, the distance
  // itself, although section 1 is on show.
  for (int i = 0; i < 8; ++i) clickOn(editor->stepperCopy->button_plus.get());
  ASSERT_EQ(editor->stepperCopy->get_value(), 9);
  clickOn(buttonIn(editor, "Copy last section"));
  EXPECT_EQ(editor->fileStatus, "No section 9 to copy into; nothing copied.");
  EXPECT_EQ(asJson(editor->_song), beforeRefusals);
}

// ---- note and events tabs, Tab key

// Ticking Change BPM on a section and typing its tempo key by key rebuild
// the clock's tempo map at once, and the Beat/Step readout counts by that
// map at every position, whichever section the grid shows.
TEST_F(ChartEditorTabsTest, TheStepReadoutFollowsTheTempoMapAcrossATempoChange) {
  ChartingState* editor = openEditor(tabsChart());
  ASSERT_TRUE(editor);
  editor->changeSection(2);
  showTab(editor, "Section");
  tick(editor->check_changeBPM.get());
  ASSERT_TRUE(editor->_song.notes[2].changeBPM);
  EXPECT_TRUE(Conductor::bpmChangeMap.empty()) << "no tempo of its own yet";

  // The stepper's field is handed out as its base type. The cast is not checked, so it relies on
  // the stepper having been made with an input field.
  FlxUIInputText& field = static_cast<FlxUIInputText&>(*editor->stepperSectionBPM->text_field);
  click(field.get_x() + field.get_width() - 2, field.get_y() + field.get_height() / 2);
  ASSERT_TRUE(field.get_hasFocus());
  pressKey(SDL_SCANCODE_END);
  for (size_t i = field.get_text().size(); i > 0; --i) pressKey(SDL_SCANCODE_BACKSPACE);
  const std::string typed = "240";
  // Typed one key at a time with a frame after each, because a stepper could write its own number
  // back into the field between keys. The field has to read "2", "24" and "240" in turn, which
  // typeInto() would not show.
  for (size_t i = 0; i < typed.size(); ++i) {
    push({bt_test::textEvent(typed.substr(i, 1).c_str())});
    frame();
    EXPECT_EQ(field.get_text(), typed.substr(0, i + 1)) << "the field shows what was typed";
  }
  pressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(editor->_song.notes[2].bpm.value_or(0), 240);
  // The three numbers are the step, the time and the new tempo: two sections of 16 steps make 32,
  // at 125 ms each 4000 ms.
  EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BpmChangeEvent>{{32, 4000, 240}}));

  // 120 BPM (125 ms a step) for two sections, then 240 (62.5 ms).
  struct At {
    double ms;
    int32_t step;
  };
  // Before 4000 ms the step is the time divided by 125, rounded down: 3990 gives 31. After it,
  // steps of 62.5 ms are added to 32: 4990 gives 32 + 15.84, so 47, and 6010 gives 32 + 32.16, so
  // 64.
  const At positions[] = {{3990, 31}, {4000, 32}, {4100, 33}, {4990, 47}, {5000, 48}, {6010, 64}};
  for (int32_t shown : {1, 2, 3}) {
    for (const At& at : positions) {
      SCOPED_TRACE("section " + std::to_string(shown) + " shown, " + std::to_string(at.ms) + " ms");
      editor->changeSection(shown, false);
      // The time is set after the section is changed, so that the two can disagree, such as 6010
      // ms while section 1 is on show. The frame after it brings the readout up to date.
      FlxG::sound->music->set_time(at.ms);
      frame();
      const std::string text = editor->bpmTxt->get_text();
      EXPECT_EQ(text.substr(text.rfind("Step: ") + 6), std::to_string(at.step));
      // A beat is four steps, rounded down: step 47 is beat 11. The line break is part of what is
      // looked for, so that beat 1 is not found in "Beat: 11".
      EXPECT_NE(text.find("Beat: " + std::to_string(at.step / 4) + "\n"), std::string::npos) << text;
    }
  }

  // Shorter sections before it move the change; unticked, it is gone.
  editor->changeSection(0);
  clickOn(editor->stepperLength->button_minus.get());
  EXPECT_EQ(editor->_song.notes[0].lengthInSteps.value_or(-1), 12);
  // The first section is now 12 steps long, so the change moves to step 12 + 16 = 28, at 28 x 125
  // = 3500 ms.
  EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BpmChangeEvent>{{28, 3500, 240}}));
  editor->changeSection(2);
  // Unticking takes the change out of the map but leaves 240 stored in the section, so ticking the
  // box again needs no typing.
  tick(editor->check_changeBPM.get());
  EXPECT_TRUE(Conductor::bpmChangeMap.empty());
  tick(editor->check_changeBPM.get());
  EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BpmChangeEvent>{{28, 3500, 240}})) << "ticked again, it is back";
}

TEST_F(ChartEditorTabsTest, NoteAndEventsTabsEditTheSelectionAndTabWrapsRound) {
  ChartingState* editor = openEditor(tabsChart());
  ASSERT_TRUE(editor);
  // Tab goes round all five tabs left to right, Shift+Tab back.
  const char* order[] = {"Charting", "Events", "Note", "Section", "Song", "Charting"};
  // The editor opens on Song, the last tab, so the first press already wraps round to Charting,
  // and six presses end there.
  for (const char* expected : order) {
    pressKey(SDL_SCANCODE_TAB);
    EXPECT_EQ(editor->UI_box->get_selected_tab_id(), expected);
  }
  // Shift goes down as a key of its own and is also flagged on the Tab events, as a keyboard would
  // do it. It is released afterwards so that later keys come without it.
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT)});
  frame();
  pressKey(SDL_SCANCODE_TAB, KMOD_NUM | KMOD_LSHIFT);
  EXPECT_EQ(editor->UI_box->get_selected_tab_id(), "Song");
  pressKey(SDL_SCANCODE_TAB, KMOD_NUM | KMOD_LSHIFT);
  EXPECT_EQ(editor->UI_box->get_selected_tab_id(), "Section");
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT)});
  frame();

  showTab(editor, "Note");
  // Nothing selected: the sustain stepper goes back to 0.
  editor->curSelectedNote.reset();
  clickOn(editor->stepperSusLength->button_plus.get());
  EXPECT_EQ(editor->stepperSusLength->get_value(), 0);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].sustain, 0);

  editor->selectEntry({ChartingState::EntryRef::Kind::Note, 0, 0});
  clickOn(editor->stepperSusLength->button_plus.get());
  // The step at 120 BPM is 125 ms, so one click adds 62.5 ms to the selected note.
  EXPECT_DOUBLE_EQ(editor->_song.notes[0].sectionNotes[0].sustain, 125.0 / 2) << "half a step";
  typeInto(editor->strumTimeInputText.get(), "5");  // "0" becomes "05"
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].time, 5);
  choose(editor->noteTypeDropDown.get(), "2. Hey!");
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].type, "Hey!") << "the name, without its number";
  EXPECT_EQ(editor->currentType, 2);
  // Without a selection a choice only types the next notes.
  editor->curSelectedNote.reset();
  choose(editor->noteTypeDropDown.get(), "3. Hurt Note");
  EXPECT_EQ(editor->currentType, 3);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].type, "Hey!");
  // The tab says that a choice retypes the selected note.
  bool said = false;
  // `said` is joined with or, so one matching text among the tab's members is enough, wherever it
  // stands.
  if (FlxUIGroup* noteTab = editor->UI_box->getTabGroup("Note"); noteTab && noteTab->group)
    for (const Ref<FlxBasic>& member : noteTab->group->members)
      if (auto* words = dynamic_cast<FlxText*>(member.get()))
        said = said || words->get_text().find("selected note") != std::string::npos;
  EXPECT_TRUE(said) << "the Note tab explains the note-type list";

  // The events tab on the event entry at 2000 ms (Hey!), then on the one
  // at 1000 ms whose kind is the list's first: its own help text shows.
  showTab(editor, "Events");
  const std::vector<ChartEventKind>& kinds = builtInChartEventKinds();
  editor->selectEntry({ChartingState::EntryRef::Kind::Event, 0, 0});
  EXPECT_EQ(editor->value1InputText->get_text(), "BF");
  const std::string heyHelp = editor->descText->get_text();
  // The two help texts must differ, or the next check could not tell a fresh text from one left
  // over.
  ASSERT_NE(heyHelp, kinds[0].description);
  editor->selectEntry({ChartingState::EntryRef::Kind::Event, 0, 1});
  EXPECT_EQ(editor->descText->get_text(), kinds[0].description) << "no help text left from the entry before";
  // The entry's event has an empty name, and the list shows its first kind for it.
  EXPECT_EQ(editor->eventDropDown->get_selectedLabel(), kinds[0].name);

  choose(editor->eventDropDown.get(), "Hey!");
  EXPECT_EQ((*editor->_song.events)[1].calls[0].name, "Hey!");
  EXPECT_EQ(editor->descText->get_text(), heyHelp);
  typeInto(editor->value1InputText.get(), "GF");
  typeInto(editor->value2InputText.get(), "2");
  EXPECT_EQ((*editor->_song.events)[1].calls[0].value1, "GF");
  EXPECT_EQ((*editor->_song.events)[1].calls[0].value2, "2");

  // "+" adds a second event to the same entry and selects it. "<" then goes back from 2 to 1, and
  // from 1 it wraps round to 2.
  clickOn(buttonIn(editor, "+"));
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: 2 / 2");
  EXPECT_EQ((*editor->_song.events)[1].calls.size(), 2u);
  clickOn(buttonIn(editor, "<"));
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: 1 / 2");
  clickOn(buttonIn(editor, "<"));
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: 2 / 2");
  clickOn(buttonIn(editor, "-"));
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: 1 / 1");
  // This removes the one event left in the entry at 1000 ms. The entry goes from the chart with
  // it, and nothing stays selected.
  clickOn(buttonIn(editor, "-"));
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: None");
  EXPECT_EQ(editor->_song.events->size(), 1u) << "the entry went with its last event";
}

// ---- the drop-down's header and direction

TEST_F(ChartEditorTabsTest, DropDownHeaderSpansItsWidthAndTheListOpensWhereThereIsRoom) {
  Ref<FlxUIDropDownHeader> wide = make<FlxUIDropDownHeader>(200);
  EXPECT_EQ(wide->background->get_width(), 200);
  EXPECT_EQ(wide->background->get_height(), 20);
  EXPECT_EQ(wide->button->get_width(), 200) << "the click area is the whole header";
  EXPECT_EQ(wide->button->get_x(), wide->get_x());
  EXPECT_EQ(wide->text->get_x(), 2);
  EXPECT_EQ(wide->text->get_y(), 4);
  EXPECT_EQ(wide->text->get_color(), 0xFF000000);

  // The background is 90 x 30 while the header asks for a width of 120, so a button 30 high shows
  // that the height comes from the background and not from the usual 20.
  Ref<FlxUI9SliceSprite> own = make<FlxUI9SliceSprite>(0, 0, FlxGraphicSource(), platform::Rectangle(0, 0, 90, 30));
  Ref<FlxUIDropDownHeader> given = make<FlxUIDropDownHeader>(120, own);
  EXPECT_EQ(given->background.get(), own.get());
  EXPECT_EQ(given->button->get_height(), 30) << "sized from the background given";
  // destroy() lets go of the three parts. `own` is still held by this test, so the background
  // object itself lives on.
  given->destroy();
  EXPECT_FALSE(given->background);
  EXPECT_FALSE(given->text);
  EXPECT_FALSE(given->button);

  // With the second argument true an entry is named by its index, so the third one is "2" while
  // its label stays "c".
  const auto items = FlxUIDropDownMenuCustom::makeStrIdLabelArray({"a", "b", "c", "d"}, true);
  EXPECT_EQ(items[2]->name, "2");
  // The header starts 60 pixels above the window's bottom and is 20 high. That leaves 40 below it,
  // while four entries of 20 need 80.
  Ref<FlxUIDropDownMenuCustom> low = make<FlxUIDropDownMenuCustom>(10, FlxG::height - 60, items);
  EXPECT_EQ(low->get_dropDirection(), FlxUIDropDownMenuDropDirection::Down);
  EXPECT_GT(low->dropPanel->get_y(), low->header->get_y()) << "down, as it starts";
  low->set_dropDirection(FlxUIDropDownMenuDropDirection::Automatic);
  EXPECT_LT(low->dropPanel->get_y(), low->header->get_y()) << "no room below for four entries";
  Ref<FlxUIDropDownMenuCustom> high = make<FlxUIDropDownMenuCustom>(10, 100, items);
  high->set_dropDirection(FlxUIDropDownMenuDropDirection::Automatic);
  EXPECT_GT(high->dropPanel->get_y(), high->header->get_y());
  high->set_dropDirection(FlxUIDropDownMenuDropDirection::Up);
  EXPECT_EQ(high->dropPanel->get_y(), 100 - 4 * 20);
}

// ---- waveform

TEST_F(ChartEditorTabsTest, TheWaveformIsDrawnFromTheTracksDecodedOnce) {
  ChartingState* editor = openEditor(tabsChart());
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->waveformSprite);
  EXPECT_EQ(editor->waveformRows, 0) << "off until asked for";
  // Decoding a whole track is costly, so it waits until a waveform is asked for.
  EXPECT_FALSE(editor->audioBuffers[0]) << "nothing decoded before a waveform is wanted";

  showTab(editor, "Charting");
  tick(editor->waveformUseInstrumental.get());
  tick(editor->waveformEnabled.get());
  ASSERT_TRUE(editor->waveformEnabled->get_checked());
  ASSERT_TRUE(editor->audioBuffers[0]) << "first-light has an instrumental";
  EXPECT_GT(editor->waveformRows, 0);
  // Kept just to compare addresses: a second decoding would make a new object. The bitmap's
  // version below serves the same purpose for drawing, since it changes when the pixels do.
  const platform::audio::PcmData* decoded = editor->audioBuffers[0].get();
  Ref<platform::BitmapData> pixels = editor->waveformSprite->get_pixels();
  ASSERT_TRUE(pixels);
  const uint64_t drawn = pixels->version();
  frames(30);
  EXPECT_EQ(editor->audioBuffers[0].get(), decoded) << "never decoded again";
  EXPECT_EQ(editor->waveformSprite->get_pixels()->version(), drawn) << "never redrawn while nothing changes";
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  frame();
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "chart_editor_waveform", 8, 400));

  // A known track: 137 samples a row at 120 BPM, 44100 Hz and zoom 1
  // (16 steps x 125 ms x 1.1 / 16); a full-scale negative sample reaches the
  // left edge, a quarter-scale positive one 80 pixels right of the centre.
  auto pcm = std::make_shared<platform::audio::PcmData>();
  pcm->channels = 2;
  pcm->rate = 44100;
  // One sample more than ten full rows, so an eleventh row begins at sample 1370, the last one.
  // From here on this name hides the fixture's frames(), so the rest of the test cannot call it.
  const int64_t frames = 137 * 10 + 1;
  for (int64_t i = 0; i < frames; ++i) {
    // Rows 0 to 4 read the positive value and rows 5 to 10 the negative one. The checks below look
    // at row 2 for the first and row 8 for the second.
    const int16_t first = i < 137 * 5 ? int16_t(16384) : int16_t(-32768);
    pcm->samples.push_back(first);
    pcm->samples.push_back(int16_t(32767));  // the second channel is never read
  }
  // Because a decoded track is kept, the editor draws from whatever stands in this slot. Changing
  // the section makes it draw again.
  editor->audioBuffers[0] = pcm;
  editor->changeSection(0);
  EXPECT_EQ(editor->waveformRows, 11) << "rows at samples 0, 137, ..., 1370";
  // Fetched again, since the redraw may have given the sprite another bitmap.
  pixels = editor->waveformSprite->get_pixels();
  const int32_t centre = 4 * 40;
  // 16384 / 32767 of 160 pixels is just over 80. The pixels at 79 and 81 lie on either side of
  // that edge, so the check does not hang on how 80 itself is rounded.
  EXPECT_EQ(pixels->getPixel32(centre + 79, 2), 0xFF0000FF);
  EXPECT_EQ(pixels->getPixel32(centre + 81, 2), 0x00FFFFFFu);
  EXPECT_EQ(pixels->getPixel32(centre - 1, 2), 0x00FFFFFFu) << "nothing left of the centre for positive samples";
  EXPECT_EQ(pixels->getPixel32(0, 8), 0xFF0000FF) << "-32768 reads as -32767: the left edge";
  EXPECT_EQ(pixels->getPixel32(0, 12), 0x00FFFFFFu) << "no rows past the data";

  // Zoomed in four times, a row holds a quarter of the samples (34).
  editor->curZoom = 3;
  // Setting the zoom field does not draw anything by itself; the grid has to be rebuilt for the
  // waveform to follow. The next row would begin at sample 1394, past the 1371 there are, so 41
  // rows remain.
  editor->reloadGridLayer();
  EXPECT_EQ(editor->waveformRows, 41) << "rows at samples 0, 34, ..., 1360";

  tick(editor->waveformEnabled.get());
  EXPECT_EQ(editor->waveformRows, 0);
  // This pixel is 40 right of the centre in a row of positive samples, so it was lit until now.
  // Finding it clear shows that the old picture was wiped and not just left undrawn.
  EXPECT_EQ(editor->waveformSprite->get_pixels()->getPixel32(centre + 40, 2), 0x00FFFFFFu) << "cleared when turned off";
}

}  // namespace
