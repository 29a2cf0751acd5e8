// The chart editor on a running game: its defaults and event list, the
// song, section, note, events and charting tabs' actions on a small chart
// (each change checked in the chart), note clicks and the playback pass,
// the files it writes (read back by the song screen's own reader), and the
// way a player reaches it from the song screen's chart key.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <span>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/ui/FlxButton.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/FileReference.h"
#include "platform/IOErrorEvent.h"
#include "platform/Sound.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "source/core/Conductor.h"
#include "source/core/ContentLoad.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/editors/ChartingState.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "source/play/events/EventTable.h"
#include "source/play/notes/Note.h"
#include "source/screens/Prompt.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/StandInPortal.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/ChartEditorEnv.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

// Builds one chart note. In these charts `data` is a lane from 0 to 7, four lanes to a side, so
// lane 5 is direction 1 of the second side. The defaults give a tap with no hold and the plain
// type, whose name is the empty string.
ChartNote note(double time, int32_t data, double sustain = 0, const std::string& type = "") {
  ChartNote n;
  n.time = time;
  n.data = data;
  n.sustain = sustain;
  n.type = type;
  return n;
}

// An event entry is one time with a list of calls under it, so several events can share a time.
// The list may be empty when a test needs the time alone, as the sorting test does.
ChartEvent event(double time, std::vector<ChartEventCall> calls) {
  ChartEvent e;
  e.time = time;
  e.calls = std::move(calls);
  return e;
}

// The default of 16 steps is what gives the round section starts the tests rely on: at 120 BPM a
// beat is 500 ms and a step 125 ms, so 16 steps last 2000 ms. Fewer steps or another tempo move
// the start of each section that follows.
ChartSection section(std::vector<ChartNote> notes, int32_t steps = 16, bool mustHit = true) {
  ChartSection s;
  s.sectionNotes = std::move(notes);
  s.lengthInSteps = steps;
  s.mustHitSection = mustHit;
  return s;
}

// first-light's audio under a small chart at 120 BPM: a section is 2000 ms.
ChartData smallChart() {
  // Many tests hold numbers worked out from this chart, such as times, note counts and entry
  // indices, so a change to a value here has to be followed through them.
  ChartData chart;
  chart.song = "first-light";
  chart.bpm = 120;
  chart.speed = 1.5;
  chart.player1 = "bf";
  chart.player2 = "dad";
  chart.gfVersion = "gf";
  chart.stage = "stage";
  // The sections start at 0, 2000, 4000 and 6000 ms. The last one stays empty on purpose: the
  // paste and vortex tests need a section with no notes of its own, and reopening a chart that
  // ends in an empty section adds no further one, which keeps section counts comparable.
  chart.notes = {section({note(0, 0), note(500, 5, 250, "Hurt Note")}), section({note(2250, 1)}),
                 section({note(4000, 2), note(4500, 7)}), section({})};
  // Both events lie exactly on a section start, 2000 and 4000. That makes them edge cases for copy
  // and clear, which take a section from its start up to, but not including, the next section's
  // start.
  chart.events = std::vector<ChartEvent>{event(2000, {{"Hey!", "BF", "0.6"}}), event(4000, {{"Add Camera Zoom", "", ""}})};
  return chart;
}

// Two charts are compared as text, so one string comparison covers whatever fields Song::toValue
// writes, and a failing test prints both charts.
std::string chartJson(const ChartData& chart) { return Json::stringify(Song::toValue(chart)); }

// Fixture for an editor running in a window. It keeps the process-wide settings that editors and
// saves read from leaking between tests, and it owns what a test may leave behind: a private
// session bus and a temporary folder. Tests open an editor through openEditor or openSmall, act on
// its members or send input, and step frames. After a save they call finishSave before they look
// at the file or the status line.
class ChartingStateTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    // A skip raised in the base's SetUp only returns from that function, so it has to be asked for
    // here. Without the check the lines below would run with no window set up.
    if (IsSkipped()) return;
    bt_test::forgetChartEditorSettings();
    // No session bus: the editor's saves fall back to its own folder.
    platform::FileReference::setSessionBusAddress(testing_portal::PortalSession::kNoBus);
  }
  void TearDown() override {
    // The raw pointer came from the session that `portals_` owns, so it is cleared before the
    // session is destroyed. TearDown also runs after a test that ended early or was skipped, so
    // the session may be null and the folder name empty here.
    portal_ = nullptr;
    portals_.reset();
    if (!tempDir_.empty()) {
      std::error_code ec;
      // The error_code form reports a failed removal in `ec` instead of throwing, so the resets
      // below still run when the folder is already gone or cannot be deleted.
      std::filesystem::remove_all(tempDir_, ec);
    }
    // The bus address and the fault hook belong to the whole process, not to the editor. Left set,
    // they would make a later test's saves go to a dead bus or fail with a made-up disk error.
    platform::FileReference::setSessionBusAddress({});
    platform::FileSystem::setFaultHook(nullptr);
    PlayState::SONG.reset();
    SongOnWindowEnv::TearDown();
  }
  // The editor opened on `chart` (none: a new chart), set up and shown.
  ChartingState* openEditor(const std::optional<ChartData>& chart) {
    return bt_test::openChartEditor(chart, [this] { frames(2); });
  }
  // Warnings are ignored by default so that clearing notes or loading an autosave acts at once.
  // Pass false to get the prompt that otherwise comes first. The result can be null, which is why
  // callers assert it before use.
  ChartingState* openSmall(bool ignoreWarnings = true) {
    ChartingState* editor = openEditor(smallChart());
    if (editor) editor->ignoreWarnings = ignoreWarnings;
    return editor;
  }
  // A private session bus with the stand-in portal on it, which the
  // editor's save dialogs then ask.
  bool startPortal() {
    // The session is kept in the fixture because the editor talks to it for the rest of the test.
    // A null result from start() becomes false here, and the test asserts on it before it uses
    // `portal_`.
    portals_ = std::make_unique<testing_portal::PortalSession>();
    portal_ = portals_->start();
    return portal_ != nullptr;
  }
  std::unique_ptr<testing_portal::PortalSession> portals_;
  // Borrowed from `portals_`, not owned; null until startPortal succeeds.
  testing_portal::StandInPortal* portal_ = nullptr;
  std::string tempDir_;  // a test's own folder, removed after it

  // Frames (the stand-in portal stepped before each, when there is one)
  // until the editor's save dialog has ended.
  bool finishSave(ChartingState* editor, testing_portal::StandInPortal* portal = nullptr) {
    // The editor holds `_file` while a save dialog is open and drops it when the dialog completes,
    // is cancelled or fails. The 600 frames are a limit against hanging: false means the dialog
    // never ended. True says nothing about success, and it also comes back at once when no dialog
    // was opened, so callers check the file or `fileStatus` as well.
    for (int i = 0; i < 600 && editor->_file; ++i) {
      // The order within a frame matters: the portal answers first, pump() then delivers that
      // answer to the editor's handlers, and the frame lets the editor act on it. Tests that use
      // the fallback folder pass no portal.
      if (portal) portal->step();
      // Save dialogs deliver their events, as the program's frame does.
      platform::FileReference::pump();
      frame();
    }
    return !editor->_file;
  }
};

// ---- data and defaults, built-in event list

TEST_F(ChartingStateTest, ANewChartStartsAsTheTestChartWithItsDefaults) {
  // curQuant is static and keeps its value from one editor to the next, so it is set before
  // opening. The later check then shows that opening an editor leaves it at 0.
  ChartingState::curQuant = 0;
  ChartingState* editor = openEditor(std::nullopt);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->_song.song, "Test");
  EXPECT_EQ(editor->_song.bpm, 150);
  EXPECT_EQ(editor->_song.notes.size(), 1u) << "one empty section made with the chart; opening adds no second";
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(PlayState::SONG->song, "Test");
  EXPECT_EQ(editor->curZoom, 1);
  EXPECT_EQ(editor->zoomList, (std::vector<double>{0.5, 1, 2, 4, 8, 12, 16, 24}));
  EXPECT_EQ(editor->quants, (std::vector<double>{4, 2, 1.3333333333333333, 1, 0.5}));
  EXPECT_EQ(ChartingState::curQuant, 0);
  EXPECT_EQ(editor->noteTypeIntMap.at(0), "") << "type 0 is the plain type";
  EXPECT_EQ(editor->noteTypeIntMap.at(3), "Hurt Note");
}

// The editor's list is the song screen's event table behind the "no event"
// row: every event the song screen runs is offered, in the table's order,
// with the table's help text, and nothing else is.
TEST_F(ChartingStateTest, TheEventListIsTheEventTableBehindTheNoEventRow) {
  const std::vector<ChartEventKind>& kinds = builtInChartEventKinds();
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds[0].name, "");
  EXPECT_EQ(kinds[0].description, "Nothing. Yep, that's right.");
  const std::span<const EventTableEntry> table = EventTable::all();
  // The sizes are compared with ASSERT because the loop below indexes `kinds` by the table's
  // length. Row 0 is the "no event" row, so table entry i sits at row i + 1.
  ASSERT_EQ(kinds.size(), table.size() + 1);
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(std::string(table[i].name));
    EXPECT_EQ(kinds[i + 1].name, table[i].name);
    EXPECT_EQ(kinds[i + 1].description, table[i].help);
  }
}

TEST_F(ChartingStateTest, TheEventListKeepsItsRowsAndSharedHelpTexts) {
  const std::vector<ChartEventKind>& kinds = builtInChartEventKinds();
  // Looks a row up by its name. It returns a reference, and gtest's ASSERT macros work only in
  // functions returning void, so a missing name is recorded with ADD_FAILURE and row 0 stands in
  // to let the remaining checks run.
  auto row = [&](const std::string& name) -> const ChartEventKind& {
    for (const ChartEventKind& kind : kinds)
      if (kind.name == name) return kind;
    ADD_FAILURE() << name << " is not listed";
    return kinds[0];
  };
  // Rows are pinned by number because a choice from the list reaches the editor as a row index:
  // choosing "68" has to give "Screen Shake". An event inserted in the middle of the table would
  // shift the rows after it.
  const struct {
    size_t row;
    const char* name;
  } placed[] = {{1, "Puppets Intro"}, {5, "Chat Character Message"}, {59, "Hey!"}, {68, "Screen Shake"},
                {70, "Change Scroll Speed"}};
  for (const auto& p : placed) {
    ASSERT_LT(p.row, kinds.size());
    EXPECT_EQ(kinds[p.row].name, p.name) << "row " << p.row;
  }
  std::set<std::string> names;
  // insert() returns false in `second` when the name was there before, so a duplicate fails and is
  // printed. Unique names matter because the lookup above stops at its first match.
  for (const ChartEventKind& kind : kinds) EXPECT_TRUE(names.insert(kind.name).second) << kind.name;
  EXPECT_NE(row("Set Is Cam Zoom").name, row("Set IsCamTweened").name);
  // Each group lists events that must show the same help text. Every name is compared with the
  // first of its group, so one that drifts away is reported by name.
  const std::vector<std::vector<const char*>> sharing = {
      {"Add Camera Zoom", "Chrom Add Camera Zoom", "Curve Add Camera Zoom", "Chrom Curve Add Camera Zoom"},
      {"Set IsCamTweened", "Set Is Cam Zoom", "Set Section Zoom Value"},
      {"Set Hint Text", "Set WhiteScreen Text"},
  };
  for (const std::vector<const char*>& group : sharing)
    for (const char* name : group) EXPECT_EQ(row(name).description, row(group[0]).description) << name;
  EXPECT_EQ(row("Mono Punch Event 2").description, "Calls the Mono Punch Event 2");
}

TEST_F(ChartingStateTest, TheModsNoteTypesAndEventsFollowTheBuiltInOnes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "bt-chart-mods-XXXXXX").string();
  // mkdtemp replaces the X characters inside the buffer it is given, which is why the pattern is a
  // mutable string and is passed through data().
  const std::filesystem::path mods = ::mkdtemp(pattern.data());
  const std::string oldMods = platform::ContentPath::gameFolder("mods");
  platform::ContentPath::setGameFolder("mods", mods.string());
  auto write = [&](const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((mods / relative).parent_path());
    std::ofstream(mods / relative, std::ios::binary) << text;
  };
  // The files are chosen to separate what is listed from what is passed over. Ghost.lua becomes a
  // type, while Ghost.txt does not and a script named like a built-in type adds no second entry.
  // Flash.txt and Hey!.txt become events, the latter although the name is taken; readme.txt and a
  // folder whose name ends in .txt do not.
  write("custom_notetypes/Ghost.lua", "-- a ghost note");
  write("custom_notetypes/Ghost.txt", "not a script");
  write("custom_notetypes/Hurt Note.lua", "-- named like a built-in type");
  write("custom_events/Flash.txt", "Value 1: colour");
  write("custom_events/readme.txt", "how to write events");
  write("custom_events/Hey!.txt", "a custom event may share a built-in name");
  std::filesystem::create_directories(mods / "custom_events/Folder.txt");
  ChartingState* editor = openEditor(smallChart());
  // The game folder setting is restored and the files are deleted before the first assertion, so a
  // failure below cannot leave later tests with a mods folder that no longer exists. The editor
  // has built its lists by then.
  platform::ContentPath::setGameFolder("mods", oldMods);
  std::error_code ec;
  std::filesystem::remove_all(mods, ec);
  ASSERT_TRUE(editor);
  // Six built-in types plus Ghost make 7. The built-in events take rows 0 to 70, so the two from
  // the mod land at 71 and 72 and the total is 73.
  EXPECT_EQ(editor->noteTypeIntMap.size(), 7u);
  EXPECT_EQ(editor->noteTypeIntMap.at(6), "Ghost") << "after the six built-in types";
  ASSERT_EQ(editor->eventStuff.size(), 73u);
  EXPECT_EQ(editor->eventStuff[71].name, "Flash");
  EXPECT_EQ(editor->eventStuff[71].description, "Value 1: colour");
  EXPECT_EQ(editor->eventStuff[72].name, "Hey!");
}

// A mod's chart the editor is handed while the editor menu chose no mod
// folder (as after a song of that mod): its tracks are the mod's, and
// without them nothing plays and the status line says so.
TEST_F(ChartingStateTest, AModsChartFindsItsModsTracksOrSaysThereAreNone) {
  std::string pattern = (std::filesystem::temp_directory_path() / "bt-chart-tracks-XXXXXX").string();
  const std::filesystem::path mods = ::mkdtemp(pattern.data());
  // Handing the path to the fixture gets the folder removed in TearDown, also when an ASSERT below
  // returns early.
  tempDir_ = mods.string();
  const std::string oldMods = platform::ContentPath::gameFolder("mods");
  platform::ContentPath::setGameFolder("mods", mods.string());
  const std::string oldFolder = Paths::currentModDirectory;
  const std::filesystem::path inst = std::filesystem::path(BT_CONTENT_DIR) / "assets/songs/first-light/Inst.ogg";
  // A data folder named after the song is what ties each song to its mod here. hollowmod also gets
  // tracks for its song further down; silentmod gets none, which makes it the case with nothing to
  // play.
  for (const char* mod : {"hollowmod", "silentmod"})
    std::filesystem::create_directories(mods / mod / "data" / (std::string(mod) == "hollowmod" ? "hollow-jig" : "mute-reel"));
  std::filesystem::create_directories(mods / "hollowmod/songs/hollow-jig");
  std::filesystem::copy_file(inst, mods / "hollowmod/songs/hollow-jig/Inst.ogg");
  std::filesystem::copy_file(inst, mods / "hollowmod/songs/hollow-jig/Voices.ogg");
  // Loaded straight from the file, without the editor, to have an independent length to compare
  // the editor's music with.
  Ref<platform::Sound> own = platform::Sound::fromFile((mods / "hollowmod/songs/hollow-jig/Inst.ogg").string());
  ASSERT_TRUE(own);

  struct Case {
    const char* song;
    bool found;
  } cases[] = {{"hollow-jig", true}, {"mute-reel", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    Paths::currentModDirectory.clear();
    // Menu music has to be playing when the editor opens. Otherwise the silent case would find a
    // length of 0 and a stopped track whether or not the editor had replaced the music.
    FlxG::sound->playMusic(FlxSoundAsset(Paths::music("ombrivo")), 1);
    ASSERT_TRUE(FlxG::sound->music->get_playing());
    const double menuLength = FlxG::sound->music->get_length();
    ChartData chart = smallChart();
    chart.song = c.song;
    ChartingState* editor = openEditor(chart);
    ASSERT_TRUE(editor);
    EXPECT_EQ(Paths::currentModDirectory, "") << "the editor menu's choice stays";
    FlxSound* music = FlxG::sound->music.get();
    ASSERT_TRUE(music);
    if (c.found) {
      // The engine's sound gives its length in whole milliseconds here, so the length read from
      // the file is rounded down before the two are compared.
      EXPECT_EQ(music->get_length(), std::floor(static_cast<double>(own->length())));
      EXPECT_NE(music->get_length(), menuLength);
      EXPECT_TRUE(editor->vocals && editor->vocals->get_length() > 0) << "the voices come from the mod too";
      EXPECT_EQ(editor->fileStatus.find("No instrumental"), std::string::npos) << editor->fileStatus;
      editor->loadAudioBuffer();
      EXPECT_TRUE(editor->audioBuffers[0]) << "the waveform reads the mod's instrumental";
    } else {
      EXPECT_EQ(music->get_length(), 0) << "the menu music does not stand in for the song";
      EXPECT_FALSE(music->get_playing());
      pressKey(SDL_SCANCODE_SPACE);
      frames(3);
      EXPECT_FALSE(FlxG::sound->music->get_playing()) << "Space plays nothing";
      EXPECT_NE(editor->fileStatusText->get_text().find("No instrumental"), std::string::npos)
          << editor->fileStatusText->get_text();
      EXPECT_NE(editor->fileStatus.find("mute-reel"), std::string::npos) << editor->fileStatus;
    }
  }
  Paths::currentModDirectory = oldFolder;
  platform::ContentPath::setGameFolder("mods", oldMods);
}

TEST_F(ChartingStateTest, EntriesSortByTimeAndEqualTimesCompareEqual) {
  struct Case {
    double a, b;
    int32_t want;
  } cases[] = {{1, 2, -1}, {2, 1, 1}, {5, 5, 0}, {0, 0, 0}};
  // The entries have no calls, so the time is the only thing that differs between them. The
  // comparison answers -1, 1 or 0, as a three-way sort callback does.
  for (const Case& c : cases)
    EXPECT_EQ(ChartingState::sortByTime(event(c.a, {}), event(c.b, {})), c.want) << c.a << " vs " << c.b;
}

TEST_F(ChartingStateTest, SectionStartsFollowTempoChangesAndSectionLengths) {
  ChartData chart = smallChart();
  chart.notes[1].changeBPM = true;
  chart.notes[1].bpm = 60;       // section 1 lasts 4000 ms
  chart.notes[2].lengthInSteps = 8;  // section 2 is half a section at 60 BPM: 2000 ms
  ChartingState* editor = openEditor(chart);
  ASSERT_TRUE(editor);
  EXPECT_DOUBLE_EQ(editor->sectionStartOf(0), 0);
  EXPECT_DOUBLE_EQ(editor->sectionStartOf(1), 2000);
  // Section 2 has no tempo change of its own and inherits 60 BPM from section 1. A step is then
  // 250 ms, so 16 steps take section 1 from 2000 to 6000 and 8 steps take section 2 to 8000. With
  // the chart's 120 BPM in section 2, section 3 would start at 7000 instead.
  EXPECT_DOUBLE_EQ(editor->sectionStartOf(2), 6000);
  EXPECT_DOUBLE_EQ(editor->sectionStartOf(3), 8000);
}

// ---- song tab

TEST_F(ChartingStateTest, ClearNotesEmptiesEverySectionButKeepsSectionsAndEvents) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  const size_t sections = editor->_song.notes.size();
  // gfSection is set as a mark that is not a note. It shows that the section objects are kept and
  // emptied rather than replaced by fresh ones.
  editor->_song.notes[2].gfSection = true;
  editor->clearNotes();
  frames(2);
  ASSERT_EQ(editor->_song.notes.size(), sections);
  for (const ChartSection& s : editor->_song.notes) EXPECT_TRUE(s.sectionNotes.empty());
  EXPECT_TRUE(editor->_song.notes[2].gfSection);
  EXPECT_EQ(editor->_song.events->size(), 2u);
}

TEST_F(ChartingStateTest, WithWarningsOnClearNotesWaitsForOkAndCancelKeepsTheNotes) {
  // The cancel pass runs first, then the accept pass, each on a newly opened editor. The last
  // check compares "notes are empty" with `accept`, so one line covers both answers.
  for (bool accept : {false, true}) {
    ChartingState* editor = openSmall(false);
    ASSERT_TRUE(editor);
    editor->clearNotes();
    frames(2);
    auto* prompt = dynamic_cast<Prompt*>(editor->subState.get());
    ASSERT_TRUE(prompt) << "the progress warning is asked first";
    EXPECT_EQ(prompt->theText, ChartingState::kProgressWarning);
    EXPECT_EQ(editor->_song.notes[0].sectionNotes.size(), 2u) << "nothing cleared while the prompt waits";
    FlxButton& answer = accept ? *prompt->buttonAccept : *prompt->buttonNo;
    click(answer.get_x() + answer.get_width() / 2, answer.get_y() + answer.get_height() / 2);
    frames(2);
    EXPECT_FALSE(editor->subState) << "either button closes the prompt";
    EXPECT_EQ(editor->_song.notes[0].sectionNotes.empty(), accept);
  }
}

TEST_F(ChartingStateTest, ListChoicesStoreNamesFromTheListsAndRefuseOtherIndices) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  // The lists found on disk are replaced by fixed ones, so the indices below mean the same names
  // whatever characters and stages are installed.
  editor->characterNames = {"bf", "dad", "gf", "tuskel"};
  editor->stageNames = {"stage", "clouds"};
  // The first argument picks the field: 0 is player1, 1 is gfVersion and 2 is player2. The second
  // is the chosen row as text, the form in which the drop-down lists hand it over, so "3" is
  // "tuskel".
  editor->chooseCharacter(2, "3");
  EXPECT_EQ(editor->_song.player2, "tuskel");
  EXPECT_EQ(editor->rightIcon->getCharacter(), "tuskel") << "the opponent's icon follows at once";
  editor->chooseCharacter(0, "1");
  EXPECT_EQ(editor->_song.player1, "dad");
  editor->chooseStage("1");
  EXPECT_EQ(editor->_song.stage, "clouds");
  // The capture starts just before the refused choices and counts their traces. "9" is past the
  // four characters and "-1" lies before the first stage; both leave the chart as it was, while
  // text that is no number counts as 0 and so picks "stage".
  TraceCapture traces;
  editor->chooseCharacter(1, "9");
  editor->chooseStage("-1");
  EXPECT_EQ(editor->_song.gfVersion, "gf") << "an index outside the list keeps the name";
  EXPECT_EQ(editor->_song.stage, "clouds");
  EXPECT_EQ(traces.count("no character at list entry 9"), 1);
  EXPECT_EQ(traces.count("no stage at list entry -1"), 1);
  editor->chooseStage("x");  // no number: entry 0
  EXPECT_EQ(editor->_song.stage, "stage");
}

TEST_F(ChartingStateTest, ChoosingAStageFromItsListStoresItsName) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->stageDropDown);
  const std::vector<std::string>& stages = editor->stageNames;
  ASSERT_GE(stages.size(), 2u) << "the built-in stages are listed";
  EXPECT_EQ(editor->stageDropDown->header->text->get_text(), "stage") << "the list shows the chart's stage";
  FlxSprite& head = *editor->stageDropDown->header->background;
  // The first click opens the list at its header. The second row's position is read only after
  // that, so the second click goes to where the row lies in the opened list.
  click(head.get_x() + head.get_width() / 2, head.get_y() + head.get_height() / 2);
  FlxUIButton* second = editor->stageDropDown->getBtnByIndex(1);
  ASSERT_TRUE(second);
  click(second->get_x() + second->get_width() / 2, second->get_y() + second->get_height() / 2);
  EXPECT_EQ(editor->_song.stage, stages[1]);
}

TEST_F(ChartingStateTest, SongTabFieldsSetTheChart) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->setNeedsVoices(false);
  EXPECT_FALSE(editor->_song.needsVoices);
  editor->noteSkinInputText->set_text("");
  editor->changeNotes();
  EXPECT_EQ(editor->_song.arrowSkin, "") << "an empty field stores the empty texture";
  // A tempo is held in two places that must agree: the editor's own `tempBpm` and the Conductor,
  // which turns times into beats.
  editor->setSongBpm(90);
  EXPECT_EQ(editor->tempBpm, 90);
  EXPECT_EQ(Conductor::bpm, 90);
  TraceCapture traces;
  editor->setSongBpm(0);
  EXPECT_EQ(editor->tempBpm, 90) << "a tempo the chart cannot hold is refused";
}

TEST_F(ChartingStateTest, TheSavedChartReadsBackThroughTheSongReaderUnchanged) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  // The event at 500 ms is appended behind those at 2000 and 4000, so the list is out of order
  // until saveLevel sorts it. Finding it at index 0 shows that the open chart was sorted, not just
  // the text written to the file.
  editor->_song.events->push_back(event(500, {{"Screen Shake", "1, 0.05", ""}}));
  editor->saveLevel();
  EXPECT_EQ((*editor->_song.events)[0].time, 500) << "saving sorts the open chart's events";
  ASSERT_TRUE(finishSave(editor));
  const std::string path = platform::FileSystem::join(ChartingState::saveFolder(), "first-light.json");
  std::optional<std::string> text = platform::FileSystem::readText(path);
  ASSERT_TRUE(text) << path;
  EXPECT_NE(text->find("\n\t"), std::string::npos) << "indented with tabs";
  // The text goes back through the reader the song screen uses, and the result is compared with
  // the open chart as a whole. A field that the writer drops or the reader changes shows up as a
  // difference.
  Loaded<ChartData> read = Song::parseJSONshit(*text, path);
  ASSERT_TRUE(read) << read.failure().message;
  EXPECT_EQ(chartJson(*read), chartJson(editor->_song));
  EXPECT_NE(editor->fileStatus.find("Saved " + path), std::string::npos);
  EXPECT_NE(editor->fileStatus.find("no file chooser answered"), std::string::npos)
      << "the fallback is said on screen";
  EXPECT_FALSE(editor->hasUnsavedEdits());
}

TEST_F(ChartingStateTest, TheEventsFileHoldsTheEventsWithNoNotes) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->saveEvents();
  ASSERT_TRUE(finishSave(editor));
  std::optional<std::string> text =
      platform::FileSystem::readText(platform::FileSystem::join(ChartingState::saveFolder(), "events.json"));
  ASSERT_TRUE(text);
  Loaded<ChartData> read = Song::parseEventsFile(*text);
  ASSERT_TRUE(read) << read.failure().message;
  EXPECT_TRUE(read->notes.empty());
  // The raw JSON is looked at as well because these two fields are about what the file itself
  // says: validScore must be present as a Boolean false, and player3 must come out as null.
  const Dynamic inner = Json::parse(*text).get("song");
  EXPECT_TRUE(inner.get("validScore").isBool() && !inner.get("validScore").boolValue());
  EXPECT_TRUE(inner.get("player3").isNull());
  ASSERT_TRUE(read->events);
  EXPECT_EQ(read->events->size(), 2u);
}

TEST_F(ChartingStateTest, ASaveThatCannotBeWrittenSaysSoOnScreenAndKeepsTheOldFile) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->saveLevel();
  ASSERT_TRUE(finishSave(editor));
  const std::string path = platform::FileSystem::join(ChartingState::saveFolder(), "first-light.json");
  const std::optional<std::string> before = platform::FileSystem::readText(path);
  // The chart has to differ from the file just saved. Without this edit the failed save would have
  // nothing to lose, and both the unchanged file and the unsaved-edits check would pass for the
  // wrong reason.
  editor->_song.notes[0].sectionNotes.clear();
  // The hook is asked before a file operation and returns an errno value, where 0 lets the
  // operation go on. Only writes fail, as on a full disk, so reading the old file still works.
  platform::FileSystem::setFaultHook([](platform::FileOp op, const std::string&) { return op == platform::FileOp::Write ? ENOSPC : 0; });
  TraceCapture traces;
  editor->saveLevel();
  ASSERT_TRUE(finishSave(editor));
  platform::FileSystem::setFaultHook(nullptr);
  EXPECT_NE(editor->fileStatus.find("Could not save"), std::string::npos)
      << editor->fileStatus;
  EXPECT_EQ(platform::FileSystem::readText(path), before);
  EXPECT_TRUE(editor->hasUnsavedEdits());
}

TEST_F(ChartingStateTest, SavesGoWhereTheFileChooserSaysAndEachEndingIsSaidOnScreen) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  testing_portal::StandInPortal& portal = *portal_;
  char dirTemplate[] = "/tmp/bt-chart-save-XXXXXX";
  ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
  const std::string dir = tempDir_ = dirTemplate;
  const std::string chosen = platform::FileSystem::join(dir, "my chart.json");
  // Left in place, a file from an earlier save would fail the later checks that nothing was
  // written to the fallback folder.
  for (const char* name : {"first-light.json", "events.json"})  // left by earlier saves
    platform::FileSystem::deleteFile(platform::FileSystem::join(ChartingState::saveFolder(), name));

  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->_song.notes[0].sectionNotes.clear();
  ASSERT_TRUE(editor->hasUnsavedEdits());
  // The chooser answers with a file URI, in which the space is written as %20. The file must
  // appear on disk as "my chart.json", so the editor's side has to decode the URI before writing.
  portal.answer(testing_portal::StandInPortal::Mode::Choose, "file://" + dir + "/my%20chart.json");
  editor->saveLevel();
  ASSERT_TRUE(editor->_file) << "the dialog is open";
  ASSERT_TRUE(finishSave(editor, &portal));
  EXPECT_EQ(portal.lastCurrentName(), "first-light.json");
  std::optional<std::string> text = platform::FileSystem::readText(chosen);
  ASSERT_TRUE(text) << chosen;
  Loaded<ChartData> read = Song::parseJSONshit(*text, chosen);
  ASSERT_TRUE(read) << read.failure().message;
  EXPECT_EQ(chartJson(*read), chartJson(editor->_song));
  EXPECT_EQ(editor->fileStatus, "Saved " + chosen);
  EXPECT_FALSE(editor->hasUnsavedEdits());
  EXPECT_FALSE(platform::FileSystem::exists(platform::FileSystem::join(ChartingState::saveFolder(), "first-light.json")))
      << "nothing goes to the fallback folder when the chooser answered";

  struct Case {
    testing_portal::StandInPortal::Mode mode;
    std::string uri;
    const char* status;
  };
  // Three endings without a saved file: the player cancels, the chooser names something that is
  // not a local file, and it names a folder that does not exist. The last text is just a prefix,
  // because the rest of that message depends on the system's own error.
  const Case cases[] = {
      {testing_portal::StandInPortal::Mode::Cancel, "", "Save cancelled."},
      {testing_portal::StandInPortal::Mode::Choose, "http://example.com/events.json", "Could not save: the file chooser named a place that is not a local file"},
      {testing_portal::StandInPortal::Mode::Choose, "file://" + dir + "/missing/events.json", "Could not save: "},
  };
  for (const Case& c : cases) {
    portal.answer(c.mode, c.uri);
    editor->saveEvents();
    ASSERT_TRUE(finishSave(editor, &portal)) << c.status;
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // "begins with". The same form is used below for other status lines.
    EXPECT_EQ(editor->fileStatus.rfind(c.status, 0), 0u) << editor->fileStatus;
    EXPECT_FALSE(platform::FileSystem::exists(platform::FileSystem::join(ChartingState::saveFolder(), "events.json")));
  }
  // The folder still holds just the chart saved at the beginning. The failed saves left no partial
  // or temporary file and did not create the missing folder.
  EXPECT_EQ(platform::FileSystem::readDirectory(dir), std::vector<std::string>{"my chart.json"});
}

TEST_F(ChartingStateTest, ASecondSaveWhileTheDialogIsOpenWaitsForIt) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  testing_portal::StandInPortal& portal = *portal_;
  portal.answer(testing_portal::StandInPortal::Mode::Cancel);
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->saveLevel();
  // This reference keeps the dialog object alive after the editor has dropped it, so its listeners
  // can still be examined at the end.
  Ref<platform::FileReference> first(editor->_file.get());
  ASSERT_TRUE(first);
  editor->saveEvents();
  EXPECT_EQ(editor->_file.get(), first.get());
  EXPECT_EQ(editor->fileStatus, "A file dialog is already open.");
  ASSERT_TRUE(finishSave(editor, &portal));
  // One call means the second save was turned away by the editor itself and did not reach the file
  // chooser.
  EXPECT_EQ(portal.calls(), 1);
  for (const char* type : {platform::Event::COMPLETE, platform::FileReference::CANCEL, platform::IOErrorEvent::IO_ERROR})
    EXPECT_FALSE(first->hasEventListener(type)) << type << ": the handlers are removed";
}

// An editor left while its save dialog is still open gives the dialog up:
// the dialog's answer, whenever it comes, reaches no editor.
TEST_F(ChartingStateTest, LeavingTheEditorWithItsSaveDialogOpenGivesTheDialogUp) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_TRUE(startPortal());
  portal_->answer(testing_portal::StandInPortal::Mode::RequestOnly);
  // The editor is held by a reference because switching the state lets go of it. Without one,
  // reading `_file` afterwards could touch a destroyed object.
  Ref<ChartingState> editor(openSmall());
  ASSERT_TRUE(editor);
  editor->saveLevel();
  Ref<platform::FileReference> dialog(editor->_file.get());
  ASSERT_TRUE(dialog);
  // With both fades skipped, the switch to the empty state is through within the two frames
  // stepped below.
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<FlxState>());
  frames(2);
  EXPECT_FALSE(editor->_file);
  for (const char* type : {platform::Event::COMPLETE, platform::FileReference::CANCEL, platform::IOErrorEvent::IO_ERROR})
    EXPECT_FALSE(dialog->hasEventListener(type)) << type << ": nothing of the editor listens any more";
}

TEST_F(ChartingStateTest, LoadAutosaveWithoutOneSaysSoAndKeepsTheChart) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  const std::string before = chartJson(editor->_song);
  editor->loadAutosave();
  frames(2);
  // The state is compared by pointer. A restart would put a different editor object here, even if
  // its chart were equal.
  EXPECT_EQ(FlxG::get_state(), editor) << "the editor goes on";
  EXPECT_EQ(chartJson(editor->_song), before);
  EXPECT_EQ(editor->fileStatus, "There is no autosave to load.");
}

TEST_F(ChartingStateTest, LoadAutosaveOverUnsavedEditsAsksFirst) {
  ChartingState* editor = openSmall(false);
  ASSERT_TRUE(editor);
  // An autosave must exist first, or the editor would have nothing to load and no reason to ask.
  // The clearing that follows is the unsaved edit, and it must still be there while the prompt
  // waits.
  ASSERT_TRUE(editor->autosaveSong());
  editor->_song.notes[0].sectionNotes.clear();
  editor->loadAutosave();
  frames(2);
  EXPECT_TRUE(dynamic_cast<Prompt*>(editor->subState.get()));
  EXPECT_TRUE(editor->_song.notes[0].sectionNotes.empty());
}

TEST_F(ChartingStateTest, LoadAutosaveRestartsTheEditorOnTheAutosavedChart) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->_song.notes[1].sectionNotes.push_back(note(3000, 3));
  ASSERT_TRUE(editor->autosaveSong());
  const std::string saved = chartJson(editor->_song);
  editor->loadAutosave();  // warnings off: no prompt
  // The reload builds a new editor through a state switch that takes some frames. Waiting for "a
  // ChartingState" would be satisfied at once by the old one, so the loop waits for a different
  // pointer. If some other screen is showing, the cast gives null, which ends the loop and fails
  // the assertion after it.
  ChartingState* reopened = editor;
  for (int i = 0; i < 200 && reopened == editor; ++i) {
    frame();
    reopened = dynamic_cast<ChartingState*>(FlxG::get_state());
  }
  ASSERT_TRUE(reopened && reopened != editor);
  ChartData expected = *Song::parseJSONshit(bt_test::storedAutosave().value());
  EXPECT_EQ(reopened->_song.notes.size(), expected.notes.size()) << "it ends in an empty section: none is added";
  EXPECT_EQ(reopened->_song.notes[1].sectionNotes.size(), 2u) << saved;
}

// A chart with one event whose value is `bytes` long: its file text is
// about that large whatever the indentation.
ChartData chartOfSize(size_t bytes) {
  ChartData chart = smallChart();
  chart.events->push_back(event(6000, {{"Hey!", std::string(bytes, 'x'), ""}}));
  return chart;
}

// The game's own save file as it is on disk now.
std::optional<std::string> gameSaveOnDisk() {
  // The save is read from its file rather than from FlxG::save, so the tests see what a flush
  // really put on disk.
  return platform::FileSystem::readText(FlxSharedObject::getPath(FlxG::save->get_path().value_or(""), "tavrel"));
}

// A chart larger than the game's save slot holds is autosaved to a file of
// its own; the game's save goes on being written, settings included.
TEST_F(ChartingStateTest, AnAutosavePastTheGameSavesBoundLeavesTheGameSaveWorking) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  const size_t slotBound = FlxSharedObject::kMaxFileSize;
  // The chart goes 1 MiB past the slot's limit, so its text cannot fit in the game's save whatever
  // else that save holds.
  editor->_song = chartOfSize(slotBound + (1 << 20));
  ASSERT_TRUE(editor->autosaveSong()) << editor->fileStatus;
  const std::optional<std::string> stored = bt_test::storedAutosave();
  ASSERT_TRUE(stored);
  EXPECT_GT(stored->size(), slotBound);
  Loaded<ChartData> read = Song::parseJSONshit(*stored, "autosave");
  ASSERT_TRUE(read) << read.failure().message;
  EXPECT_EQ(read->events->back().calls[0].value1.size(), slotBound + (1 << 20));
  EXPECT_TRUE(FlxG::save->data.get("autosave").isNull()) << "nothing of the chart is in the game's save";

  // A settings change after it lands on disk.
  FlxG::save->data.set("bt-after-autosave", Dynamic(std::string("landed")));
  EXPECT_TRUE(FlxG::save->flush());
  // A save that hit its limit could stop being written altogether. These checks ask for the
  // opposite: the flush succeeds, the slot is still bound, the new setting is in the file, and the
  // file stays under 1 MiB although the chart is larger than the whole slot.
  EXPECT_TRUE(FlxG::save->get_isBound());
  const std::optional<std::string> game = gameSaveOnDisk();
  ASSERT_TRUE(game);
  EXPECT_NE(game->find("landed"), std::string::npos);
  EXPECT_LT(game->size(), size_t(1) << 20);
  // The game's save is shared by the tests that follow, so the extra key is taken out again and
  // the file written once more.
  FlxG::save->data.remove("bt-after-autosave");
  FlxG::save->flush();
}

// An autosave an older version kept in the game's save still loads; the
// next autosave takes its place and takes it out of the game's save.
TEST_F(ChartingStateTest, AnAutosaveKeptInTheGameSaveStillLoadsAndMovesOut) {
  ChartData older = smallChart();
  older.notes[1].sectionNotes.push_back(note(3000, 3));
  // The stored form is JSON text held as a string, with the chart under a "song" key, not a
  // structured value. It is put into the save's memory before the editor opens, as a save read
  // from disk would have it.
  Dynamic file = Dynamic::record();
  file.set("song", Song::toValue(older));
  FlxG::save->data.set("autosave", Dynamic(Json::stringify(file)));
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->loadAutosave();
  ChartingState* reopened = editor;
  for (int i = 0; i < 200 && reopened == editor; ++i) {
    frame();
    reopened = dynamic_cast<ChartingState*>(FlxG::get_state());
  }
  ASSERT_TRUE(reopened && reopened != editor) << editor->fileStatus;
  EXPECT_EQ(reopened->_song.notes[1].sectionNotes.size(), 2u);

  ASSERT_TRUE(reopened->autosaveSong());
  EXPECT_TRUE(FlxG::save->data.get("autosave").isNull());
  const std::optional<std::string> game = gameSaveOnDisk();
  ASSERT_TRUE(game);
  // In the save's serialised form a key is written as y, its length, a colon and its name;
  // "autosave" has 8 letters. Searching for that form finds the field itself and not the word
  // inside some other text.
  EXPECT_EQ(game->find("y8:autosave"), std::string::npos) << "the field is gone from the file too";
  ASSERT_TRUE(bt_test::storedAutosave());
}

// A chart no file the game reads can hold: the autosave says so on screen
// and the first press of Escape stays in the editor; the next one goes.
TEST_F(ChartingStateTest, AnAutosaveThatCannotBeStoredIsSaidAndTheNextPressLeaves) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  // A single value longer than the limit makes the chart too large in any layout, since leaving
  // out indentation cannot shorten it.
  editor->_song = chartOfSize(content::kMaxJsonBytes + 1);
  TraceCapture traces;
  editor->openPlayTest();
  frames(2);
  ASSERT_EQ(FlxG::get_state(), editor) << "the first press stays";
  EXPECT_EQ(editor->fileStatus.rfind("The autosave is not stored: the chart is larger than", 0), 0u)
      << editor->fileStatus;
  EXPECT_NE(editor->fileStatus.find("Press again"), std::string::npos);
  // Both places an autosave can live in are checked: its own file and the field in the game's
  // save. Neither may hold anything after the refusal.
  EXPECT_FALSE(bt_test::storedAutosave());
  EXPECT_TRUE(FlxG::save->data.get("autosave").isNull());
  editor->openPlayTest();
  bool left = false;
  for (int i = 0; i < 200 && !left; ++i) {
    frame();
    left = FlxG::get_state() != editor;
  }
  EXPECT_TRUE(left) << "the second press goes on without an autosave";
}

// The chart file is always one the game reads back: indented while that
// fits its bound, compact past it, and refused when even that does not fit.
TEST_F(ChartingStateTest, TheChartFileStaysWithinTheBoundTheGameReads) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  platform::FileSystem::deleteFile(platform::FileSystem::join(ChartingState::saveFolder(), "first-light.json"));
  // Many notes: indentation makes the text several times larger.
  ChartData big = smallChart();
  // This makes 6000 sections of 100 notes, 600,000 in all. They begin at 8000 ms, where the small
  // chart ends, and 100 notes 20 ms apart span 1980 ms, so each batch stays inside its 2000 ms
  // section. Every third note has a fractional hold, so the text also carries numbers that are not
  // whole.
  for (int s = 0; s < 6000; ++s) {
    std::vector<ChartNote> notes;
    for (int n = 0; n < 100; ++n) notes.push_back(note(8000.0 + s * 2000 + n * 20, n % 8, n % 3 ? 0 : 125.5));
    big.notes.push_back(section(std::move(notes)));
  }
  editor->_song = big;
  Dynamic whole = Dynamic::record();
  whole.set("song", Song::toValue(big));
  // Checks the premise before the behaviour. If the limit were raised or notes took less text, the
  // indented form might fit and the compact branch would go untested without anyone noticing.
  ASSERT_GT(Json::stringify(whole, "\t").size(), content::kMaxJsonBytes) << "the case needs a chart past the bound";
  editor->saveLevel();
  ASSERT_TRUE(finishSave(editor));
  const std::string path = platform::FileSystem::join(ChartingState::saveFolder(), "first-light.json");
  platform::ReadOptions within;
  // The file is read under the size limit that applies to the game's chart files, so a file that
  // is too large gives no text and fails here. Checking the text alone would not show that the
  // game could open it.
  within.maxSize = content::kMaxJsonBytes;
  platform::FileProblem problem;
  std::optional<std::string> text = platform::FileSystem::readText(path, within, &problem);
  ASSERT_TRUE(text) << problem.message();
  EXPECT_EQ(text->find("\n\t"), std::string::npos) << "written compact";
  Loaded<ChartData> read = Song::parseJSONshit(*text, path);
  ASSERT_TRUE(read) << read.failure().message;
  EXPECT_EQ(read->notes.size(), big.notes.size());
  EXPECT_FALSE(editor->hasUnsavedEdits());

  // Past the bound even without indentation: refused with a line, nothing written.
  editor->_song = chartOfSize(content::kMaxJsonBytes + 1);
  editor->saveLevel();
  EXPECT_FALSE(editor->_file) << "no dialog is opened";
  EXPECT_EQ(editor->fileStatus.rfind("Could not save: the chart is larger than", 0), 0u)
      << editor->fileStatus;
  // `text` was read after the first save, so equality shows that the refusal came before the file
  // was touched.
  EXPECT_EQ(platform::FileSystem::readText(path), text) << "the file saved before stays";
  editor->saveEvents();
  EXPECT_FALSE(editor->_file);
  EXPECT_EQ(editor->fileStatus.rfind("Could not save: the events file is larger than", 0), 0u)
      << editor->fileStatus;
}

// A chart no file the game reads can hold is never saved: opened that
// large, edited, and refused on save, its edits still count as unsaved.
TEST_F(ChartingStateTest, AChartPastTheBoundKeepsItsEditsUnsaved) {
  ChartingState* editor = openEditor(chartOfSize(content::kMaxJsonBytes + 1));
  ASSERT_TRUE(editor);
  editor->ignoreWarnings = true;
  // The chart was too large when it was opened, so this one note is the difference that counts as
  // unsaved. A refused save must not record the present chart as the saved one.
  editor->_song.notes[0].sectionNotes.push_back(note(10, 1));
  editor->saveLevel();
  EXPECT_FALSE(editor->_file) << "no dialog is opened";
  EXPECT_EQ(editor->fileStatus.rfind("Could not save: the chart is larger than", 0), 0u)
      << editor->fileStatus;
  EXPECT_TRUE(editor->hasUnsavedEdits());
}

// Without a file chooser each difficulty is saved under its own name, as
// the game's chart files are, and a file there that this run did not write
// is never replaced: the save becomes a numbered copy beside it.
TEST_F(ChartingStateTest, SavesWithoutAChooserKeepEveryDifficultyAndEveryFileThere) {
  const std::vector<std::string> oldDifficulties = CoolUtil::difficulties;
  const int32_t oldDifficulty = PlayState::storyDifficulty;
  CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
  // The difficulty list and the chosen difficulty are static members used across the program.
  // Restoring them in a destructor covers the early returns of the ASSERT lines as well as the
  // normal end.
  struct Restore {
    std::vector<std::string> difficulties;
    int32_t difficulty;
    ~Restore() {
      CoolUtil::difficulties = difficulties;
      PlayState::storyDifficulty = difficulty;
    }
  } restore{oldDifficulties, oldDifficulty};
  const std::string folder = ChartingState::saveFolder();
  // A file already present under one of these names would count as somebody else's and push the
  // save to a numbered copy, so the names are cleared before the first save.
  for (const char* name : {"first-light.json", "first-light-hard.json", "first-light-easy.json",
                           "first-light-easy (2).json"})
    platform::FileSystem::deleteFile(platform::FileSystem::join(folder, name));

  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  // Each save writes a different number of notes, which serves as its signature: the count read
  // back from a file tells which save wrote it. Difficulty 1, Normal, gets the bare song name,
  // while 0 and 2 add "-easy" and "-hard".
  auto saveAs = [&](int32_t difficulty, size_t notes) {
    PlayState::storyDifficulty = difficulty;
    editor->_song.notes[0].sectionNotes.clear();
    for (size_t i = 0; i < notes; ++i) editor->_song.notes[0].sectionNotes.push_back(note(double(i), int32_t(i % 8)));
    editor->saveLevel();
    return finishSave(editor);
  };
  // A missing or unreadable file counts as 0 notes. None of the saves below uses 0, so that result
  // cannot be mistaken for a correct file.
  auto notesIn = [&](const std::string& name) -> size_t {
    const std::optional<std::string> text = platform::FileSystem::readText(platform::FileSystem::join(folder, name));
    if (!text) return 0;
    Loaded<ChartData> read = Song::parseJSONshit(*text, name);
    return read ? read->notes[0].sectionNotes.size() : 0;
  };
  ASSERT_TRUE(saveAs(1, 250));
  ASSERT_TRUE(saveAs(2, 40));
  EXPECT_EQ(notesIn("first-light.json"), 250u) << "the Normal chart stays";
  EXPECT_EQ(notesIn("first-light-hard.json"), 40u);
  EXPECT_NE(editor->fileStatus.find("first-light-hard.json"), std::string::npos);
  ASSERT_TRUE(saveAs(2, 41));
  EXPECT_EQ(notesIn("first-light-hard.json"), 41u) << "a file this run saved is saved again in place";

  // A file put there by someone else is kept; the save goes beside it.
  const std::string planted = platform::FileSystem::join(folder, "first-light-easy.json");
  ASSERT_TRUE(platform::FileSystem::writeText(planted, "someone's chart"));
  ASSERT_TRUE(saveAs(0, 7));
  EXPECT_EQ(platform::FileSystem::readText(planted), std::optional<std::string>("someone's chart"));
  EXPECT_EQ(notesIn("first-light-easy (2).json"), 7u);
  EXPECT_NE(editor->fileStatus.find("first-light-easy (2).json"), std::string::npos)
      << editor->fileStatus;
  // The numbered copy now belongs to this run, so the second Easy save replaces it in place. If
  // the editor went by the plain name alone, it would find the planted file again and start a
  // third name.
  ASSERT_TRUE(saveAs(0, 8));
  EXPECT_EQ(notesIn("first-light-easy (2).json"), 8u);
  EXPECT_FALSE(platform::FileSystem::exists(platform::FileSystem::join(folder, "first-light-easy (3).json")));
}

// A file this run saved is saved again in place, but never through a link
// put at its name since: the file the link names keeps its text.
TEST_F(ChartingStateTest, ASaveAgainInPlaceIsNotWrittenThroughALinkPutAtItsName) {
  const std::string folder = ChartingState::saveFolder();
  const std::string path = platform::FileSystem::join(folder, "first-light.json");
  platform::FileSystem::deleteFile(path);
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->saveLevel();
  ASSERT_TRUE(finishSave(editor));
  ASSERT_TRUE(platform::FileSystem::isFile(path));
  // The link's target lies beside the save folder, not in it, so writing through the link would
  // change a file the editor has no business with.
  const std::string outside = folder + "-outside.txt";
  ASSERT_TRUE(platform::FileSystem::writeText(outside, "not a chart"));
  platform::FileSystem::deleteFile(path);
  std::filesystem::create_symlink(outside, path);
  editor->_song.notes[0].sectionNotes.clear();
  editor->saveLevel();
  ASSERT_TRUE(finishSave(editor));
  // Three things are checked: the target keeps its text, the link is still a link rather than
  // replaced by a chart, and the player is told. The editor saved to this name earlier in the run,
  // so having written there before is not enough to write there again.
  EXPECT_EQ(platform::FileSystem::readText(outside), std::optional<std::string>("not a chart"));
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_NE(editor->fileStatusText->get_text().find("Could not save"), std::string::npos)
      << editor->fileStatusText->get_text();
  EXPECT_NE(editor->fileStatusText->get_text().find("link"), std::string::npos) << editor->fileStatusText->get_text();
  EXPECT_TRUE(editor->hasUnsavedEdits());
  platform::FileSystem::deleteFile(path);
  platform::FileSystem::deleteFile(outside);
}

TEST_F(ChartingStateTest, LoadEventsWithoutAnEventsFileKeepsTheEvents) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->loadEvents();
  EXPECT_EQ(editor->_song.events->size(), 2u);
}

TEST_F(ChartingStateTest, ATypedSongNameIsConfinedBeforeItBecomesAPath) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  const std::string before = editor->currentSongName;
  TraceCapture traces;
  // As part of a path ".." would mean the parent folder, so it is refused and the current song
  // stays. An ordinary title is turned into its folder name instead: "First Light" becomes
  // "first-light".
  editor->UI_songTitle->set_text("..");
  editor->reloadAudio();
  EXPECT_EQ(editor->currentSongName, before);
  EXPECT_EQ(traces.count("names no song folder"), 1);
  editor->UI_songTitle->set_text("First Light");
  editor->reloadAudio();
  EXPECT_EQ(editor->currentSongName, "first-light");
}

// ---- section tab

TEST_F(ChartingStateTest, PasteShiftsByTheDifferenceOfSectionStartsAcrossATempoChange) {
  ChartData chart = smallChart();
  chart.notes[1].changeBPM = true;
  chart.notes[1].bpm = 60;  // section 1: 2000..6000, section 2 from 6000
  ChartingState* editor = openEditor(chart);
  ASSERT_TRUE(editor);
  // curSection is static and is set directly here, which picks the section to copy from without
  // moving the view or the song position.
  ChartingState::curSection = 0;
  editor->copySection();
  ASSERT_TRUE(editor->notesCopied);
  EXPECT_EQ(editor->notesCopied->size(), 2u) << "the event at 2000 starts the next section and is not copied";
  ChartingState::curSection = 2;
  editor->pasteSection();
  const auto& pasted = editor->_song.notes[2].sectionNotes;
  ASSERT_EQ(pasted.size(), 4u);
  // The shift is the target section's start minus the source's, 6000 - 0, so the notes at 0 and
  // 500 land at 6000 and 6500. At an unchanged 120 BPM section 2 would start at 4000, and a shift
  // counted in equal sections would be 2000 ms short. Indices 0 and 1 are the section's own notes,
  // and the pasted ones follow them.
  EXPECT_EQ(pasted[2].time, 6000);
  EXPECT_EQ(pasted[3].time, 6500);
  EXPECT_EQ(pasted[3].data, 5);
  EXPECT_EQ(pasted[3].sustain, 250);
  EXPECT_EQ(pasted[3].type, "Hurt Note");
  editor->pasteSection();
  EXPECT_EQ(editor->_song.notes[2].sectionNotes.size(), 6u) << "pasting twice adds the entries twice";
}

TEST_F(ChartingStateTest, CopyCarriesEventsFromTheSectionStartButNotTheNextOne) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  ChartingState::curSection = 1;  // 2000..4000: the event at 2000 is in, the one at 4000 is not
  editor->copySection();
  ChartingState::curSection = 3;
  editor->pasteSection();
  ASSERT_EQ(editor->_song.events->size(), 3u);
  // Section 1 starts at 2000 and section 3 at 6000, so both the event and the note move by 4000:
  // 2000 becomes 6000 and 2250 becomes 6250. Notes go into the target section, while events go
  // into the song's one shared list.
  EXPECT_EQ(editor->_song.events->back().time, 6000);
  EXPECT_EQ(editor->_song.events->back().calls[0].name, "Hey!");
  EXPECT_EQ(editor->_song.notes[3].sectionNotes.at(0).time, 6250);
}

TEST_F(ChartingStateTest, ClearRemovesTheSectionsNotesAndTheEventsInsideIt) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  ChartingState::curSection = 1;
  editor->clearSection();
  EXPECT_TRUE(editor->_song.notes[1].sectionNotes.empty());
  // Events are not stored per section, so clearing has to pick them by time. The range 2000 to
  // 4000 includes its start and excludes its end: the event at 2000 goes and the one at 4000
  // stays.
  ASSERT_EQ(editor->_song.events->size(), 1u);
  EXPECT_EQ(editor->_song.events->front().time, 4000);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes.size(), 2u);
}

TEST_F(ChartingStateTest, SwapMirrorAndDuetMoveLanesAsTheSidesSay) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  ChartingState::curSection = 2;  // lanes 2 and 7
  auto lanes = [&] {
    std::vector<int32_t> out;
    for (const ChartNote& n : editor->_song.notes[2].sectionNotes) out.push_back(n.data);
    return out;
  };
  editor->swapSection();
  // A swap moves a note to the same direction on the other side, four lanes away: 2 becomes 6 and
  // 7 becomes 3. A mirror reverses the directions within a side: 2 becomes 1 and 7 becomes 4.
  // Either one done twice restores the lanes. A duet keeps the notes and appends swapped copies
  // behind them, giving 2, 7, 6, 3.
  EXPECT_EQ(lanes(), (std::vector<int32_t>{6, 3}));
  editor->swapSection();
  EXPECT_EQ(lanes(), (std::vector<int32_t>{2, 7}));
  editor->mirrorNotes();
  EXPECT_EQ(lanes(), (std::vector<int32_t>{1, 4}));
  editor->mirrorNotes();
  EXPECT_EQ(lanes(), (std::vector<int32_t>{2, 7}));
  editor->duetNotes();
  EXPECT_EQ(lanes(), (std::vector<int32_t>{2, 7, 6, 3}));
}

TEST_F(ChartingStateTest, CopyLastSectionCopiesAnEarlierSectionForwardAndRefusesMissingOnes) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  ChartingState::curSection = 2;
  editor->copyLastSection(0);
  EXPECT_EQ(editor->_song.notes[2].sectionNotes.size(), 2u) << "0 does nothing";
  // The argument counts sections back from the current one, so 1 from section 2 means section 1.
  // The shift is 2000 ms: the note at 2250 becomes 4250 and the event at 2000 becomes 4000.
  editor->copyLastSection(1);  // section 1's note at 2250 and its event at 2000 move one section on
  ASSERT_EQ(editor->_song.notes[2].sectionNotes.size(), 3u);
  EXPECT_EQ(editor->_song.notes[2].sectionNotes[2].time, 4250);
  EXPECT_EQ(editor->_song.events->back().time, 4000);
  EXPECT_EQ(editor->_song.events->back().calls[0].name, "Hey!");
  const std::string before = chartJson(editor->_song);
  TraceCapture traces;
  // Counting back -40 from section 2 points at section 42 and counting back 400 at section -398.
  // The chart has sections 0 to 3, so both are refused, one past each end.
  editor->copyLastSection(-40);
  editor->copyLastSection(400);
  EXPECT_EQ(chartJson(editor->_song), before) << "a section that is not there changes nothing";
  EXPECT_EQ(traces.count("nothing copied"), 2);
}

TEST_F(ChartingStateTest, SectionCheckBoxesAndSteppersSetTheSection) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->changeSection(1);
  // The click goes to the box's own position while another tab is in front. A hidden tab's
  // controls must not react, although they have a place on the screen.
  click(editor->check_gfSection->box->get_x() + 5, editor->check_gfSection->box->get_y() + 5);
  EXPECT_FALSE(editor->_song.notes[1].gfSection) << "the section tab is not shown yet";
  editor->UI_box->showTabId(std::string("Section"));
  frame();
  click(editor->check_gfSection->box->get_x() + 5, editor->check_gfSection->box->get_y() + 5);
  EXPECT_TRUE(editor->_song.notes[1].gfSection);
  click(editor->check_altAnim->box->get_x() + 5, editor->check_altAnim->box->get_y() + 5);
  EXPECT_TRUE(editor->_song.notes[1].altAnim);
  TraceCapture traces;
  editor->setSectionLength(2000);
  EXPECT_EQ(editor->_song.notes[1].lengthInSteps, 16) << "a length past the chart's bound is refused";
  // The stepper hands over a decimal number while a section's length is a whole number of steps;
  // the fraction is dropped, so 12.7 gives 12 and not 13.
  editor->setSectionLength(12.7);
  EXPECT_EQ(editor->_song.notes[1].lengthInSteps, 12);
}

// ---- note and events tabs

TEST_F(ChartingStateTest, TheStrumTimeFieldIgnoresTextThatIsNoTime) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->changeSection(0, false);
  // An entry is named by its kind, its section and its index there, so this is the note at 500 ms
  // on lane 5. The reference holds a position, not a pointer, and adding or deleting entries can
  // change what it points at.
  editor->selectEntry({ChartingState::EntryRef::Kind::Note, 0, 1});
  editor->setSelectedStrumTime("abc");
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[1].time, 500) << "letters leave the note where it is";
  editor->setSelectedStrumTime("");
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[1].time, 500);
  editor->setSelectedStrumTime("750.5");
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[1].time, 750.5);
  // This is a valid number, unlike the texts above, so it tests the range check and not the
  // parsing. A time the chart reader would refuse must not get into the chart.
  editor->setSelectedStrumTime("1e12");
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[1].time, 750.5) << "past what the chart reader takes back";
}

TEST_F(ChartingStateTest, ValueFieldsLeaveASelectedNoteAsItIs) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->selectEntry({ChartingState::EntryRef::Kind::Note, 0, 1});
  const std::string before = chartJson(editor->_song);
  // The value fields belong to events: 1 stands for value1 and 2 for value2. With a note selected
  // they have nothing to write to, and the whole chart is compared to show that nothing else was
  // changed in its place.
  editor->setEventValue(1, "5");
  editor->setEventValue(2, "x");
  EXPECT_EQ(chartJson(editor->_song), before);
  editor->selectEntry({ChartingState::EntryRef::Kind::Event, 0, 0});
  editor->setEventValue(2, "1.2");
  EXPECT_EQ((*editor->_song.events)[0].calls[0].value2, "1.2");
}

TEST_F(ChartingStateTest, NoteTypeAndSustainActOnTheSelectedNote) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->selectEntry({ChartingState::EntryRef::Kind::Note, 0, 0});
  editor->chooseNoteType("2");
  EXPECT_EQ(editor->currentType, 2);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].type, "Hey!");
  editor->setSelectedSustain(375);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].sustain, 375);
  TraceCapture traces;
  editor->chooseNoteType("40");
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].type, "Hey!") << "an index with no type keeps the type";
  EXPECT_EQ(editor->currentType, 2);
  // With an event selected the choice still becomes the current type, which notes retyped later
  // will get, but it must not be written into the event. Searching the chart's text for the type's
  // name covers the whole chart at once.
  editor->selectEntry({ChartingState::EntryRef::Kind::Event, 0, 0});
  editor->chooseNoteType("1");
  EXPECT_EQ(editor->currentType, 1);
  EXPECT_EQ(chartJson(editor->_song).find("Alt Animation"), std::string::npos) << "an event entry is not retyped";
}

TEST_F(ChartingStateTest, EventButtonsAddRemoveAndStepThroughAnEntrysEvents) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  (*editor->_song.events)[0].calls = {{"Hey!", "", ""}, {"Screen Shake", "", ""}};
  editor->selectEntry({ChartingState::EntryRef::Kind::Event, 0, 0});
  EXPECT_EQ(editor->curEventSelected, 1) << "selecting an entry edits its last event";
  // The trace starts from two calls with the second selected. Adding selects the third, and
  // stepping on wraps to the first. Adding again gives 2 / 4, and two steps back from there go
  // below the first and wrap to the last. Removing the last of four leaves the third selected. The
  // text counts from 1, the index from 0.
  editor->addEventToEntry();
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: 3 / 3");
  editor->changeEventSelected(1);
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: 1 / 3") << "past the last wraps to the first";
  editor->addEventToEntry();
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: 2 / 4");
  editor->changeEventSelected(-2);
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: 4 / 4");
  editor->removeEvent();
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: 3 / 3");
  editor->chooseEventKind("68");
  EXPECT_EQ((*editor->_song.events)[0].calls[2].name, "Screen Shake");
  EXPECT_EQ(editor->descText->get_text(), builtInChartEventKinds()[68].description);
  (*editor->_song.events)[1].calls.resize(1);
  editor->selectEntry({ChartingState::EntryRef::Kind::Event, 0, 1});
  editor->removeEvent();
  EXPECT_EQ(editor->_song.events->size(), 1u) << "removing an entry's only event removes the entry";
  EXPECT_FALSE(editor->curSelectedNote);
  EXPECT_EQ(editor->selectedEventText->get_text(), "Selected Event: None");
}

// ---- charting tab

TEST_F(ChartingStateTest, EditorSettingsStartFalseAndAClickIsWrittenToDisk) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  for (const char* key : ChartingState::kSettingKeys) {
    EXPECT_TRUE(FlxG::save->data.get(key).isBool()) << key;
    EXPECT_FALSE(FlxG::save->data.get(key).boolValue()) << key;
  }
  EXPECT_FALSE(editor->playSoundBf->get_checked());
  // With the unchecked state on disk before the click, a true value found in the file afterwards
  // must come from the click itself.
  ASSERT_TRUE(FlxG::save->flush());  // the file starts with the box off
  editor->UI_box->showTabId(std::string("Charting"));
  frame();
  click(editor->check_warnings->box->get_x() + 5, editor->check_warnings->box->get_y() + 5);
  EXPECT_TRUE(editor->ignoreWarnings);
  // The save file itself holds the choice (the slot's serialised form
  // writes a true Boolean as "t" after its key).
  const std::string file = FlxSharedObject::getPath(FlxG::save->get_path().value_or(""), "tavrel");
  const std::optional<std::string> stored = platform::FileSystem::readText(file);
  ASSERT_TRUE(stored) << file;
  EXPECT_NE(stored->find("y14:ignoreWarningst"), std::string::npos)
      << "the choice is on disk without waiting for another flush";
}

TEST_F(ChartingStateTest, MutingAndUnmutingTheInstrumentalGoesBackToFullVolume) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->UI_box->showTabId(std::string("Charting"));
  frame();
  FlxUICheckBox& mute = *editor->check_mute_inst;
  click(mute.box->get_x() + 5, mute.box->get_y() + 5);
  EXPECT_EQ(FlxG::sound->music->get_volume(), 0);
  click(mute.box->get_x() + 5, mute.box->get_y() + 5);
  EXPECT_EQ(FlxG::sound->music->get_volume(), 1);
}

TEST_F(ChartingStateTest, TheMetronomeTicksWhenABeatIsCrossed) {
  // 1500 BPM with no offset: a beat every 40 ms, 25 a second.
  struct Case {
    double from, to;
    bool ticks;
  } cases[] = {{30, 41, true}, {41, 79, false}, {79, 80, true}, {80, 80, false}, {120, 90, true}};
  for (const Case& c : cases)
    EXPECT_EQ(ChartingState::metronomeCrossed(c.from, c.to, 1500, 0), c.ticks) << c.from << " -> " << c.to;
  int ticks = 0;
  // One-millisecond steps cover the second without gaps. The beats at 40, 80 and so on up to 1000
  // are each reached by exactly one step, which gives 25; a count above that would mean a beat
  // ticking twice.
  for (int ms = 0; ms < 1000; ++ms) ticks += ChartingState::metronomeCrossed(ms, ms + 1, 1500, 0) ? 1 : 0;
  EXPECT_EQ(ticks, 25);
  // There is no multiple of 40 between 10 and 20, so this tick can come only from the offset.
  EXPECT_TRUE(ChartingState::metronomeCrossed(10, 20, 1500, 25)) << "the offset moves the beats";
}

TEST_F(ChartingStateTest, ReloadJsonRestartsTheEditorOnTheChartFile) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->reloadJson();
  // The editor on show is already a ChartingState, so this may return the old one; the loop after
  // it waits for a different object.
  auto* reopened = runUntil<ChartingState>(5);
  for (int i = 0; i < 200 && reopened == editor; ++i) {
    frame();
    reopened = dynamic_cast<ChartingState*>(FlxG::get_state());
  }
  ASSERT_TRUE(reopened);
  ASSERT_NE(reopened, editor) << "a new editor object";
  ChartData file = chart("first-light");
  ASSERT_TRUE(file.notes.back().sectionNotes.empty());
  EXPECT_EQ(reopened->_song.notes.size(), file.notes.size()) << "the file ends in an empty section: none is added";
  EXPECT_EQ(reopened->_song.bpm, file.bpm);
}

TEST_F(ChartingStateTest, TheVolumeSteppersSetTheTracksEvenWhileMuted) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->UI_box->showTabId(std::string("Charting"));
  frame();
  click(editor->check_mute_inst->box->get_x() + 5, editor->check_mute_inst->box->get_y() + 5);
  ASSERT_EQ(FlxG::sound->music->get_volume(), 0);
  editor->instVolume->set_value(0.4);
  FlxSprite& minus = *editor->instVolume->button_minus;
  // The click has to go through the stepper's own button, since that is what passes the new value
  // on to the track: 0.4 less one step of 0.1 gives 0.3. The comparison allows a tiny difference
  // because neither number is exact in binary.
  click(minus.get_x() + minus.get_width() / 2, minus.get_y() + minus.get_height() / 2);
  EXPECT_NEAR(FlxG::sound->music->get_volume(), 0.3, 1e-9) << "the stepper's value, though the box stays checked";
  EXPECT_TRUE(editor->check_mute_inst->get_checked());
}

// ---- note clicks, the vortex toggle and playback

TEST_F(ChartingStateTest, ClicksSelectRetypeOrDeleteAndAltLeavesEventsAlone) {
  ChartData chart = smallChart();
  // A step is 125 ms and 40 px high, so 100 ms lies 100 / 125 * 40 = 32 px down. The event is
  // appended as the third in the list, which is why the marker's reference below has index 2.
  chart.events->push_back(event(100, {{"Hey!", "", ""}}));  // a marker in the event column, 32 px down
  ChartingState* editor = openEditor(chart);
  ASSERT_TRUE(editor);
  editor->changeSection(0, false);
  editor->currentType = 4;
  // Held modifier keys around a click on the grid (a cell is 40 px; the
  // first section starts at the top of the grid).
  auto clickWith = [&](SDL_Scancode key, double x, double y) {
    if (key != SDL_SCANCODE_UNKNOWN) push({bt_test::keyEvent(SDL_KEYDOWN, key)});
    // The grid scrolls with the camera: world to window.
    click(x - FlxG::camera->scroll->get_x(), y - FlxG::camera->scroll->get_y());
    if (key != SDL_SCANCODE_UNKNOWN) push({bt_test::keyEvent(SDL_KEYUP, key)});
    frame();
  };
  clickWith(SDL_SCANCODE_LCTRL, 60, 10);  // the note at 0 ms on lane 0
  EXPECT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{ChartingState::EntryRef::Kind::Note, 0, 0}));
  EXPECT_EQ(editor->_song.notes[0].sectionNotes.size(), 2u) << "CONTROL-click selects without deleting";

  const std::string before = chartJson(editor->_song);
  clickWith(SDL_SCANCODE_LALT, 20, 50);  // the event marker
  EXPECT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{ChartingState::EntryRef::Kind::Event, 0, 2}));
  EXPECT_EQ(chartJson(editor->_song), before) << "ALT on an event marker only selects it";

  clickWith(SDL_SCANCODE_LALT, 260, 180);  // the note at 500 ms on lane 5
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[1].type, "GF Sing") << "ALT-click gives a note the current type";

  clickWith(SDL_SCANCODE_UNKNOWN, 60, 10);
  ASSERT_EQ(editor->_song.notes[0].sectionNotes.size(), 1u) << "a plain click deletes";
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].time, 500);
}

TEST_F(ChartingStateTest, VortexKeysToggleANoteOnTheStrumLine) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  editor->changeSection(3, false);
  ASSERT_TRUE(editor->_song.notes[3].sectionNotes.empty());
  // The strum line is put at the top of the grid, which is the start of section 3 at 6000 ms. The
  // toggle looks for a note at the line, so the line and the time passed below have to agree.
  editor->strumLine->set_y(0);
  editor->doANoteThing(6000, 6, 0);
  ASSERT_EQ(editor->_song.notes[3].sectionNotes.size(), 1u);
  EXPECT_EQ(editor->_song.notes[3].sectionNotes[0].data, 6);
  EXPECT_EQ(editor->_song.notes[3].sectionNotes[0].time, 6000);
  editor->doANoteThing(6000, 6, 0);
  EXPECT_TRUE(editor->_song.notes[3].sectionNotes.empty()) << "the second press deletes the note on the line";
}

TEST_F(ChartingStateTest, InVortexModeANumberKeyPlacesANoteOnItsLane) {
  // `vortex` is static and could still be true from another editor. Turned off here, it can become
  // true only through the saved setting read when the editor opens.
  ChartingState::vortex = false;
  FlxG::save->data.set("chart_vortex", Dynamic(true));
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(ChartingState::vortex) << "vortex mode comes from the save data";
  editor->changeSection(3);
  frame();
  pressKey(SDL_SCANCODE_3);
  ASSERT_EQ(editor->_song.notes[3].sectionNotes.size(), 1u);
  // The number keys count from 1 and the lanes from 0, so key 3 gives lane 2.
  EXPECT_EQ(editor->_song.notes[3].sectionNotes[0].data, 2);
  EXPECT_EQ(editor->_song.notes[3].sectionNotes[0].time, 6000) << "at the song position, the section's start";
  // While a drop-down list is open (or a field has the keyboard) the
  // number keys belong to it.
  editor->stageDropDown->showList(true);
  pressKey(SDL_SCANCODE_5);
  editor->stageDropDown->showList(false);
  editor->UI_songTitle->set_hasFocus(true);
  pressKey(SDL_SCANCODE_6);
  editor->UI_songTitle->set_hasFocus(false);
  EXPECT_EQ(editor->_song.notes[3].sectionNotes.size(), 1u);
  // Turned off again because the static would otherwise carry vortex mode into the next test's
  // editor.
  ChartingState::vortex = false;
}

TEST_F(ChartingStateTest, HitSoundsPanToTheirSideOncePerDirectionAndNeverForEvents) {
  ChartData chart = smallChart();
  // Three notes at one time on lanes 2, 6 and 4. Lanes 2 and 6 share direction 2, so the second of
  // them stays silent; lane 4 is direction 0 and sounds on its own. That leaves two sounds, the
  // first from the left lanes and the second from the right.
  chart.notes[0].sectionNotes = {note(100, 2), note(100, 6), note(100, 4)};
  chart.events->push_back(event(100, {{"Hey!", "", ""}}));
  ChartingState* editor = openEditor(chart);
  ASSERT_TRUE(editor);
  editor->changeSection(0, false);
  editor->playSoundBf->set_checked(true);
  editor->playSoundDad->set_checked(true);
  FlxG::sound->music->play();
  // A pass handles what lies between the last position and the present one. The window from 50 to
  // 150 contains the entries at 100 ms, and the later passes set the last position back to 50 to
  // cover the same window again.
  editor->lastConductorPos = 50;
  Conductor::songPosition = 150;
  editor->notePass(1.0 / 60);
  ASSERT_EQ(editor->lastHitSounds.size(), 2u) << "directions 2 and 0 sound once each";
  EXPECT_EQ(editor->lastHitSounds[0].key, "hitsound");
  EXPECT_EQ(editor->lastHitSounds[0].pan, -0.3) << "a note on the left lanes";
  EXPECT_EQ(editor->lastHitSounds[1].pan, 0.3) << "a note on the right lanes";
  int dimmed = 0;
  editor->curRenderedNotes->forEachAlive([&](Note* n) { dimmed += n->get_alpha() == 0.4 ? 1 : 0; });
  // Three notes and one event marker make 4. The silent note and the marker are dimmed too, so
  // dimming does not depend on having made a sound.
  EXPECT_EQ(dimmed, 4) << "every passed note and marker is dimmed";
  editor->_song.player1 = "gf";
  editor->lastConductorPos = 50;
  editor->notePass(1.0 / 60);
  ASSERT_FALSE(editor->lastHitSounds.empty());
  // The player's character chooses the set of sounds, and within this set the name ends in the
  // direction counted from 1, so direction 2 gives "GF_3".
  EXPECT_EQ(editor->lastHitSounds[0].key, "GF_3");
  FlxG::sound->music->pause();
  editor->lastConductorPos = 50;
  editor->notePass(1.0 / 60);
  EXPECT_TRUE(editor->lastHitSounds.empty()) << "nothing sounds while the song is paused";
}

TEST_F(ChartingStateTest, WhenTheSongEndsBothTracksWaitAtTheStartOfTheFirstSection) {
  ChartingState* editor = openSmall();
  ASSERT_TRUE(editor);
  // The editor is moved away from the first section beforehand, so that ending up in section 0 is
  // a real change. The voices are optional here, which is why both uses of them test the pointer.
  editor->changeSection(2, false);
  FlxG::sound->music->play();
  if (editor->vocals) editor->vocals->play();
  editor->onSongEnd();
  EXPECT_EQ(ChartingState::curSection, 0);
  EXPECT_FALSE(FlxG::sound->music->get_playing());
  EXPECT_FALSE(editor->vocals && editor->vocals->get_playing()) << "the voice track does not play on alone";
  EXPECT_EQ(Conductor::songPosition, 0);
}

// ---- reached as a player reaches it

TEST_F(ChartingStateTest, TheSongScreensChartKeyOpensTheEditorOnTheSongsChart) {
  // The reference keeps the song screen's object alive for the length of the test, although the
  // editor takes its place as the running state.
  Ref<PlayState> screen = open(chart("first-light"));
  frames(5);
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_7)});
  frame();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_7)});
  auto* editor = runUntil<ChartingState>(200);
  ASSERT_TRUE(editor);
  frames(60);
  // The screen fade in ends before the editor's frames run.
  for (int i = 0; i < 300 && editor->subState; ++i) frame();
  EXPECT_EQ(editor->_song.song, "first-light");
  EXPECT_EQ(editor->currentSongName, "first-light");
  EXPECT_EQ(ChartingState::curSection, 0);
  editor->changeSection(2);  // the first section the singers have notes in
  frames(2);
  EXPECT_EQ(editor->curRenderedNotes->countLiving(), 5) << "the section's five notes are on the grid";
  // The pointer is hidden so that its place on the window cannot change the picture. The frame
  // after it redraws the screen before the picture is taken.
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  frame();
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "chart_editor_first_light", 8, 400));
}

}  // namespace
