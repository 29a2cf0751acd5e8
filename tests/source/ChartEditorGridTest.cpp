// The chart editor's grid, frame loop and note editing driven as a modder
// drives them: real SDL mouse, key and wheel events on the running game.
// A chart is made from nothing (placed, held, retyped and deleted notes, an
// event, a tempo change), grid heights and song times are checked against
// values worked out by hand (150 BPM: a step is 100 ms; a cell is 40 px),
// the keys scroll, zoom and turn sections and tabs, a chart made in the
// editor is played in the song screen by the bot, and the grid is pictured.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxSave.h"
#include "runtime/Convert.h"
#include "runtime/Json.h"
#include "source/core/Conductor.h"
#include "source/editors/AttachedFlxText.h"
#include "source/editors/ChartingState.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/menus/MainMenuState.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/ChartEditorEnv.h"
#include "tests/source/ScriptSongEnv.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

using Kind = ChartingState::EntryRef::Kind;

class ChartEditorGridTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    if (IsSkipped()) return;
    bt_test::forgetChartEditorSettings();
    ChartingState::curSection = 0;
    ChartingState::lastSong.clear();
  }
  void TearDown() override {
    PlayState::SONG.reset();
    ChartingState::vortex = false;
    SongOnWindowEnv::TearDown();
  }
  ChartingState* openEditor(const std::optional<ChartData>& chart) {
    ChartingState* editor = bt_test::openChartEditor(chart, [this] { frames(2); });
    if (editor) editor->ignoreWarnings = true;
    return editor;
  }
  // A key held over one frame with the modifier `mod` (none: SDL_SCANCODE_UNKNOWN) around it.
  void tap(SDL_Scancode key, SDL_Scancode mod = SDL_SCANCODE_UNKNOWN) {
    if (mod != SDL_SCANCODE_UNKNOWN) push({bt_test::keyEvent(SDL_KEYDOWN, mod)});
    push({bt_test::keyEvent(SDL_KEYDOWN, key)});
    frame();
    push({bt_test::keyEvent(SDL_KEYUP, key)});
    if (mod != SDL_SCANCODE_UNKNOWN) push({bt_test::keyEvent(SDL_KEYUP, mod)});
    frame();
  }
  // A left click on the grid cell (column, row) of the upper half, a few
  // pixels inside its top-left corner; the grid scrolls with the camera.
  void clickCell(int column, int row, SDL_Scancode mod = SDL_SCANCODE_UNKNOWN) {
    const int x = static_cast<int>(column * 40 + 5 - FlxG::camera->scroll->get_x());
    const int y = static_cast<int>(row * 40 + 5 - FlxG::camera->scroll->get_y());
    if (mod != SDL_SCANCODE_UNKNOWN) push({bt_test::keyEvent(SDL_KEYDOWN, mod)});
    push({bt_test::mouseMotionEvent(x, y)});
    frame();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y)});
    frame();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y)});
    if (mod != SDL_SCANCODE_UNKNOWN) push({bt_test::keyEvent(SDL_KEYUP, mod)});
    frame();
  }
  void wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push({e});
    frame();
  }
  static double musicTime() { return FlxG::sound->music->get_time(); }
  // The rendered note of the shown section at `time` in grid lane `lane`.
  static Note* renderedAt(ChartingState& editor, double time, int lane) {
    Note* found = nullptr;
    editor.curRenderedNotes->forEachAlive([&](Note* n) {
      if (n->strumTime == time && editor.gridLaneOf(*n) == lane) found = n;
    });
    return found;
  }
};

ChartData chartOf(const std::string& song, double bpm, std::vector<ChartSection> sections) {
  ChartData chart;
  chart.song = song;
  chart.bpm = bpm;
  chart.speed = 1;
  chart.player1 = "bf";
  chart.player2 = "dad";
  chart.gfVersion = "gf";
  chart.stage = "stage";
  chart.notes = std::move(sections);
  chart.events = std::vector<ChartEvent>();
  return chart;
}

ChartSection sectionOf(std::vector<ChartNote> notes, bool mustHit = true) {
  ChartSection s;
  s.sectionNotes = std::move(notes);
  s.mustHitSection = mustHit;
  return s;
}

ChartNote noteOf(double time, int32_t data, double sustain = 0, std::string type = "") {
  ChartNote n;
  n.time = time;
  n.data = data;
  n.sustain = sustain;
  n.type = std::move(type);
  return n;
}

// ---- a chart made from nothing

TEST_F(ChartEditorGridTest, AChartIsMadeFromNothingByClicksAndKeys) {
  ChartingState* editor = openEditor(std::nullopt);
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->_song.bpm, 150);
  EXPECT_EQ(editor->_song.notes.size(), 1u) << "the new chart's one empty section leaves room; none is added";

  // Column 2 is lane 1; row 4 is 4 steps of 100 ms.
  clickCell(2, 4);
  ASSERT_EQ(editor->_song.notes[0].sectionNotes.size(), 1u);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].time, 400);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].data, 1);
  EXPECT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{Kind::Note, 0, 0}));
  // E twice lengthens the hold by two steps, Q once shortens it by one;
  // three more Q stop at 0.
  tap(SDL_SCANCODE_E);
  tap(SDL_SCANCODE_E);
  tap(SDL_SCANCODE_Q);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].sustain, 100);
  for (int i = 0; i < 3; ++i) tap(SDL_SCANCODE_Q);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].sustain, 0);
  tap(SDL_SCANCODE_E);
  tap(SDL_SCANCODE_E);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].sustain, 200);

  // CONTROL places the same direction for the other singer: lane 2 and 6.
  clickCell(3, 8, SDL_SCANCODE_LCTRL);
  ASSERT_EQ(editor->_song.notes[0].sectionNotes.size(), 3u);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[1].data, 2);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[2].data, 6);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[2].time, 800);
  EXPECT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{Kind::Note, 0, 1})) << "the first stays selected";

  // The note tab's type list retypes the selected note; ALT retypes the
  // note under the pointer with that type and selects it.
  editor->chooseNoteType("4");
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[1].type, "GF Sing");
  clickCell(7, 8, SDL_SCANCODE_LALT);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[2].type, "GF Sing");
  EXPECT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{Kind::Note, 0, 2}));
  ASSERT_EQ(editor->_song.notes[0].sectionNotes.size(), 3u) << "ALT never deletes";
  // A plain click on a note deletes it, and the selection follows its entry.
  clickCell(3, 8);
  ASSERT_EQ(editor->_song.notes[0].sectionNotes.size(), 2u);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[1].data, 6);
  EXPECT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{Kind::Note, 0, 1}));
  editor->chooseNoteType("0");

  // The event column takes the events tab's kind and values.
  editor->eventDropDown->set_selectedLabel(std::string("Hey!"));
  editor->value1InputText->set_text("BF");
  clickCell(0, 12);
  ASSERT_EQ(editor->_song.events->size(), 1u);
  EXPECT_EQ((*editor->_song.events)[0].time, 1200);
  EXPECT_EQ((*editor->_song.events)[0].calls[0].name, "Hey!");
  EXPECT_EQ((*editor->_song.events)[0].calls[0].value1, "BF");
  EXPECT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{Kind::Event, 0, 0}));

  // CONTROL+Z takes the edits back one by one, selection and all: the
  // event, then the deletion.
  tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
  EXPECT_TRUE(editor->_song.events->empty());
  EXPECT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{Kind::Note, 0, 1}));
  tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
  ASSERT_EQ(editor->_song.notes[0].sectionNotes.size(), 3u);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[1].data, 2) << "the deleted note is back in its place";
  EXPECT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{Kind::Note, 0, 2}));
  EXPECT_EQ(editor->curZoom, 1) << "CONTROL+Z does not zoom";

  // Without a section 1, D shows section 0; with one, D shows it even
  // though the new chart's song has no audio to run in.
  tap(SDL_SCANCODE_D);
  EXPECT_EQ(ChartingState::curSection, 0);
  editor->addSection();
  tap(SDL_SCANCODE_D);
  EXPECT_EQ(ChartingState::curSection, 1);
  frames(2);
  EXPECT_EQ(ChartingState::curSection, 1) << "a song without audio has no end to send it back from";
  tap(SDL_SCANCODE_A);

  // Named after a song with audio (the song tab's title and Reload Audio),
  // a second section and a tempo change of 200 BPM there: it lasts 1200 ms,
  // so the next one starts at 1600 + 1200 ms.
  editor->UI_songTitle->set_text("first-light");
  editor->reloadAudio();
  tap(SDL_SCANCODE_D);
  ASSERT_EQ(ChartingState::curSection, 1);
  EXPECT_EQ(musicTime(), 1600) << "the music moves to the section's start";
  editor->check_changeBPM->set_checked(true);
  editor->getEvent(FlxUICheckBox::CLICK_EVENT, Dynamic(static_cast<Object*>(editor->check_changeBPM.get())), Dynamic(),
                   nullptr);
  editor->stepperSectionBPM->set_value(200);
  editor->getEvent(FlxUINumericStepper::CHANGE_EVENT,
                   Dynamic(static_cast<Object*>(editor->stepperSectionBPM.get())), Dynamic(), nullptr);
  editor->addSection();
  EXPECT_DOUBLE_EQ(editor->sectionStartOf(2), 2800);
  frame();
  EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 75) << "the clock runs at the shown section's tempo";
  clickCell(1, 4);  // 4 steps of 75 ms into section 1
  ASSERT_EQ(editor->_song.notes[1].sectionNotes.size(), 1u);
  EXPECT_DOUBLE_EQ(editor->_song.notes[1].sectionNotes[0].time, 1900);
  tap(SDL_SCANCODE_D);
  EXPECT_EQ(musicTime(), 2800) << "section 2 starts after the faster section";

  // Reopening the chart (as the play test's return does) adds no further
  // empty section once the chart ends in one.
  const size_t sections = editor->_song.notes.size();
  ChartingState* again = openEditor(editor->_song);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->_song.notes.size(), sections);
  again = openEditor(again->_song);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->_song.notes.size(), sections);
}

// ---- grid heights, note sprites and the next section

TEST_F(ChartEditorGridTest, GridHeightsAndNoteSpritesMatchHandWorkedValues) {
  ChartData chart = chartOf("first-light", 150,
                            {sectionOf({noteOf(400, 1, 200), noteOf(500, 4, 30, "Hurt Note"), noteOf(600, 2, 0, "Mod")}),
                             sectionOf({noteOf(2000, 0), noteOf(2100, 4)}, false), sectionOf({})});
  ChartNote numbered = noteOf(700, 3);
  numbered.typeIndex = 1;  // "Alt Animation" by number
  chart.notes[0].sectionNotes.push_back(numbered);
  ChartNote unknown = noteOf(800, 3);
  unknown.typeIndex = 99;
  chart.notes[0].sectionNotes.push_back(unknown);
  chart.events = std::vector<ChartEvent>{
      ChartEvent{300, {{"Hey!", "BF", "0.6"}}},
      ChartEvent{900, {{"Hey!", "", ""}, {"Add Camera Zoom", "", ""}, {"Play Animation", "", ""}}},
      ChartEvent{1700, {{"Hey!", "", ""}}}};
  ChartingState* editor = openEditor(chart);
  ASSERT_TRUE(editor);
  ASSERT_DOUBLE_EQ(Conductor::stepCrochet, 100);

  // Zoom 1: 40 px a step either way.
  EXPECT_DOUBLE_EQ(editor->getYfromStrum(400), 160);
  EXPECT_DOUBLE_EQ(editor->getStrumTime(160), 400);
  Note* held = renderedAt(*editor, 400, 1);
  ASSERT_TRUE(held);
  EXPECT_DOUBLE_EQ(held->get_x(), 80);
  EXPECT_DOUBLE_EQ(held->get_y(), 160);
  // The trail starts mid-cell and runs a step plus 200 ms (80 px) from the
  // note's top: 40 + 80 - 20 = 100 px; a 30 ms hold still gets 40 px.
  ASSERT_EQ(editor->curRenderedSustains->countLiving(), 2);
  FlxSprite* trail = editor->curRenderedSustains->member(0);
  EXPECT_DOUBLE_EQ(trail->get_x(), 80 + 20 - 4);
  EXPECT_DOUBLE_EQ(trail->get_y(), 160 + 20);
  EXPECT_DOUBLE_EQ(trail->get_height(), 100);
  EXPECT_DOUBLE_EQ(editor->curRenderedSustains->member(1)->get_height(), 40);

  // Note types are numbered by the note tab's list; a name it lacks is "?";
  // a number becomes its name in the chart, an unknown number no type.
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[3].type, "Alt Animation");
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[4].type, "");
  std::vector<std::string> labels;
  editor->curRenderedNoteType->forEachAlive([&](AttachedFlxText* t) { labels.push_back(t->get_text()); });
  ASSERT_EQ(labels.size(), 5u) << "three typed notes and two events";
  EXPECT_EQ(labels[0], "3");
  EXPECT_EQ(labels[1], "?");
  EXPECT_EQ(labels[2], "1");
  EXPECT_EQ(labels[3], "Event: Hey! (300 ms)\nValue 1: BF\nValue 2: 0.6");
  EXPECT_EQ(labels[4], "3 Events:\nHey!, Add Camera Zoom, Play Animation");
  frame();
  AttachedFlxText* eventLabel = editor->curRenderedNoteType->member(3);
  EXPECT_DOUBLE_EQ(eventLabel->get_x() + eventLabel->get_fieldWidth(), 0 - 10)
      << "the description ends 10 px left of its marker";
  EXPECT_NEAR(eventLabel->get_x() - FlxG::camera->scroll->get_x(), 4, 1) << "and starts on the window";
  EXPECT_DOUBLE_EQ(eventLabel->get_y(), 120);
  EXPECT_DOUBLE_EQ(editor->curRenderedNoteType->member(4)->get_y(), 360 + 8);

  // The next section, 16 steps lower and faint; its must-hit differs, so
  // lane 0 is drawn in column 5 and lane 4 in column 1; its event too.
  ASSERT_EQ(editor->nextRenderedNotes->countLiving(), 3);
  Note* next0 = editor->nextRenderedNotes->member(0);
  EXPECT_DOUBLE_EQ(next0->get_y(), 640 + 160);
  EXPECT_DOUBLE_EQ(next0->get_x(), 200);
  EXPECT_DOUBLE_EQ(next0->get_alpha(), 0.6);
  EXPECT_DOUBLE_EQ(editor->nextRenderedNotes->member(1)->get_x(), 40);
  EXPECT_DOUBLE_EQ(editor->nextRenderedNotes->member(2)->get_y(), 640 + 40);

  // Zoom 2 (X): 80 px a step for the sprites, 160 with the zoom applied.
  tap(SDL_SCANCODE_X);
  ASSERT_EQ(editor->curZoom, 2);
  EXPECT_EQ(editor->zoomTxt->get_text(), "Zoom: 2x");
  EXPECT_DOUBLE_EQ(editor->gridBG->get_height(), 2560);
  EXPECT_DOUBLE_EQ(editor->getYfromStrum(100, false), 80);
  EXPECT_DOUBLE_EQ(editor->getYfromStrum(100), 160);
  EXPECT_DOUBLE_EQ(renderedAt(*editor, 400, 1)->get_y(), 320);
  EXPECT_DOUBLE_EQ(editor->curRenderedSustains->member(0)->get_height(), std::floor(160 + 80 - 20.0));
  // CONTROL+Z does not zoom; Z twice goes to 0.5, and a third stays there.
  tap(SDL_SCANCODE_Z, SDL_SCANCODE_LCTRL);
  EXPECT_EQ(editor->curZoom, 2);
  for (int i = 0; i < 3; ++i) tap(SDL_SCANCODE_Z);
  EXPECT_EQ(editor->curZoom, 0);
  EXPECT_EQ(editor->zoomTxt->get_text(), "Zoom: 0.5x");
  EXPECT_DOUBLE_EQ(renderedAt(*editor, 400, 1)->get_y(), 80);

  // At the last zoom, 24, the grid is 32 × 40 × 24 px tall; every bitmap
  // of it stays within a texture size any machine gives (4096).
  for (int i = 0; i < 8; ++i) tap(SDL_SCANCODE_X);
  ASSERT_EQ(editor->curZoom, 7);
  EXPECT_EQ(editor->zoomTxt->get_text(), "Zoom: 24x");
  EXPECT_DOUBLE_EQ(editor->gridBG->get_height(), 30720);
  double covered = 0;
  editor->gridLayer->forEachAlive([&](FlxSprite* part) {
    EXPECT_LE(part->frameHeight, 4096);
    if (part->frameWidth == 360 && part->frameHeight > 1) covered += part->get_height();
  });
  EXPECT_DOUBLE_EQ(covered, 30720) << "the checkerboard's bands cover the grid";
  for (int i = 0; i < 7; ++i) tap(SDL_SCANCODE_Z);
  ASSERT_EQ(editor->curZoom, 0);

  // The strum line follows the song position: 20 px a step at zoom 0.5.
  FlxG::sound->music->set_time(300);
  frame();
  EXPECT_DOUBLE_EQ(editor->strumLine->get_y(), 60);
}

// ---- scrolling, sections, tabs and the typing guard

TEST_F(ChartEditorGridTest, KeysAndTheWheelScrollTurnSectionsAndTabs) {
  ChartingState* editor = openEditor(chartOf("first-light", 150, {sectionOf({}), sectionOf({}), sectionOf({})}));
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->_song.notes.size(), 3u) << "the chart ends in an empty section: none is added";
  // The wheel: a notch towards the user moves 0.8 step (80 ms) later.
  wheel(-1);
  EXPECT_DOUBLE_EQ(musicTime(), 80);
  wheel(1);
  EXPECT_DOUBLE_EQ(musicTime(), 0);
  // An update step is 1/60 s. S with SHIFT: 2800 ms a second, 46.67 ms a
  // step; W with CONTROL: 175 ms a second, 2.917 ms; W and S together go
  // back at 700 ms a second, 11.67 ms.
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_S)});
  frame();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_S), bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT)});
  EXPECT_NEAR(musicTime(), 2800.0 / 60, 1e-9);
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LCTRL), bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W)});
  frame();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_W), bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_LCTRL)});
  EXPECT_NEAR(musicTime(), 2800.0 / 60 - 175.0 / 60, 1e-9);
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_S)});
  frame();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_W), bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_S)});
  EXPECT_NEAR(musicTime(), 2800.0 / 60 - 175.0 / 60 - 700.0 / 60, 1e-9);
  EXPECT_FALSE(FlxG::sound->music->get_playing()) << "scrubbing pauses";

  // D and A turn sections, wrapping at both ends; SHIFT turns four.
  tap(SDL_SCANCODE_D);
  EXPECT_EQ(ChartingState::curSection, 1);
  EXPECT_DOUBLE_EQ(musicTime(), 1600);
  tap(SDL_SCANCODE_RIGHT);
  tap(SDL_SCANCODE_D);
  EXPECT_EQ(ChartingState::curSection, 0) << "past the last section: the first";
  EXPECT_DOUBLE_EQ(musicTime(), 0);
  tap(SDL_SCANCODE_A);
  EXPECT_EQ(ChartingState::curSection, 2) << "before the first: the last";
  tap(SDL_SCANCODE_A, SDL_SCANCODE_LSHIFT);
  EXPECT_EQ(ChartingState::curSection, 0) << "section -2 shows the first";
  // R goes back to the section's start, SHIFT+R to the song's.
  tap(SDL_SCANCODE_D);
  wheel(-3);
  tap(SDL_SCANCODE_R);
  EXPECT_DOUBLE_EQ(musicTime(), 1600);
  tap(SDL_SCANCODE_R, SDL_SCANCODE_LSHIFT);
  EXPECT_DOUBLE_EQ(musicTime(), 0);
  EXPECT_EQ(ChartingState::curSection, 0);

  // Tab visits every tab and wraps, both ways.
  std::vector<std::string> visited{*editor->UI_box->get_selected_tab_id()};
  for (int i = 0; i < 5; ++i) {
    tap(SDL_SCANCODE_TAB);
    visited.push_back(editor->UI_box->get_selected_tab_id().value_or("none"));
  }
  EXPECT_EQ(visited.front(), "Song");
  EXPECT_EQ(visited.back(), "Song") << "five presses come round";
  EXPECT_EQ(std::set<std::string>(visited.begin(), visited.end()),
            (std::set<std::string>{"Song", "Section", "Note", "Events", "Charting"}));
  tap(SDL_SCANCODE_TAB, SDL_SCANCODE_LSHIFT);
  EXPECT_EQ(editor->UI_box->get_selected_tab_id(), visited[4]) << "SHIFT goes back";

  // Typing in a field: Space, D and the volume keys wait; Enter ends the
  // typing and does not leave for the song screen.
  editor->UI_songTitle->set_hasFocus(true);
  tap(SDL_SCANCODE_SPACE);
  tap(SDL_SCANCODE_D);
  EXPECT_FALSE(FlxG::sound->music->get_playing());
  EXPECT_EQ(ChartingState::curSection, 0);
  EXPECT_TRUE(FlxG::sound->muteKeys.empty());
  tap(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(editor->UI_songTitle->get_hasFocus());
  frames(3);
  EXPECT_EQ(FlxG::get_state(), editor);
  EXPECT_FALSE(FlxG::sound->muteKeys.empty());

  // Space plays; at the last section's end an empty section is appended
  // and shown while the song goes on.
  tap(SDL_SCANCODE_A);
  ASSERT_EQ(ChartingState::curSection, 2);
  FlxG::sound->music->set_time(4780);
  tap(SDL_SCANCODE_SPACE);
  ASSERT_TRUE(FlxG::sound->music->get_playing());
  // The track plays on the audio device's own time: it is put just past the
  // section's end rather than waited for, so a slow machine sees the same.
  FlxG::sound->music->set_time(4805);
  for (int i = 0; i < 5 && ChartingState::curSection == 2; ++i) frame();
  EXPECT_EQ(ChartingState::curSection, 3);
  EXPECT_EQ(editor->_song.notes.size(), 4u);
  EXPECT_TRUE(FlxG::sound->music->get_playing()) << "the song goes on";
  tap(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(FlxG::sound->music->get_playing());

  // Escape, on its way to the play test, autosaves the chart.
  ASSERT_FALSE(bt_test::storedAutosave());
  tap(SDL_SCANCODE_ESCAPE);
  const std::optional<std::string> stored = bt_test::storedAutosave();
  ASSERT_TRUE(stored);
  Loaded<ChartData> autosaved = Song::parseJSONshit(*stored, "autosave");
  ASSERT_TRUE(autosaved);
  EXPECT_EQ(autosaved->notes.size(), 4u);
}

// ---- stacked entries, events, the heads and the vortex keys

TEST_F(ChartEditorGridTest, StackedNotesEventEntriesHeadsAndTheVortexKeys) {
  FlxG::save->data.set("chart_vortex", Dynamic(true));
  ChartData chart = chartOf("first-light", 150, {sectionOf({noteOf(400, 1), noteOf(400, 1, 100)}), sectionOf({})});
  chart.player1.reset();  // absent names read as the defaults
  chart.player2.reset();
  chart.speed.reset();
  chart.stage.reset();
  ChartSection empty = sectionOf({noteOf(3300, 0)});
  empty.lengthInSteps.reset();  // a section of no steps (null in its file)
  chart.notes.push_back(empty);
  chart.notes.push_back(sectionOf({}));
  chart.events = std::vector<ChartEvent>{ChartEvent{800, {{"Hey!", "", ""}, {"Add Camera Zoom", "", ""}}}};
  ChartingState* editor = openEditor(chart);
  ASSERT_TRUE(editor);
  ASSERT_TRUE(ChartingState::vortex);
  EXPECT_EQ(editor->leftIcon->getCharacter(), "bf");
  EXPECT_EQ(editor->rightIcon->getCharacter(), "dad");

  // The section of no steps shows, takes no clicks and adds no time.
  tap(SDL_SCANCODE_D);
  tap(SDL_SCANCODE_D);
  ASSERT_EQ(ChartingState::curSection, 2);
  EXPECT_DOUBLE_EQ(editor->sectionStartOf(3), 3200);
  clickCell(3, 2);
  EXPECT_EQ(editor->_song.notes[2].sectionNotes.size(), 1u);
  tap(SDL_SCANCODE_A);
  tap(SDL_SCANCODE_A);
  ASSERT_EQ(ChartingState::curSection, 0);

  // A click acts on every note under the pointer: on two at one time and
  // lane, CONTROL selects the first, then the other (never the selection
  // twice); a plain click deletes both.
  clickCell(2, 4, SDL_SCANCODE_LCTRL);
  EXPECT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{Kind::Note, 0, 1}));
  clickCell(2, 4);
  EXPECT_TRUE(editor->_song.notes[0].sectionNotes.empty());
  EXPECT_FALSE(editor->curSelectedNote) << "the deleted entry was selected";

  // A selected event entry is left alone by the hold keys; a click on its
  // marker deletes all its events.
  clickCell(0, 8, SDL_SCANCODE_LCTRL);
  ASSERT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{Kind::Event, 0, 0}));
  EXPECT_EQ(editor->curEventSelected, 1) << "its last event is shown";
  tap(SDL_SCANCODE_E);
  ASSERT_EQ(editor->_song.events->size(), 1u);
  EXPECT_EQ((*editor->_song.events)[0].calls.size(), 2u);
  clickCell(0, 8);
  EXPECT_TRUE(editor->_song.events->empty());

  // The focus of a section with both flags: GF on the left.
  editor->_song.notes[0].gfSection = true;
  editor->_song.notes[0].mustHitSection = true;
  editor->updateHeads();
  EXPECT_EQ(editor->leftIcon->getCharacter(), "gf");
  EXPECT_EQ(editor->rightIcon->getCharacter(), "dad");

  // Vortex: SHIFT+2 places a note of type 3 on lane 1 at the strum line;
  // the same key again takes it away.
  FlxG::sound->music->set_time(200);
  frame();
  tap(SDL_SCANCODE_2, SDL_SCANCODE_LSHIFT);
  ASSERT_EQ(editor->_song.notes[0].sectionNotes.size(), 1u);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].time, 200);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].data, 1);
  EXPECT_EQ(editor->_song.notes[0].sectionNotes[0].type, "Hurt Note");
  tap(SDL_SCANCODE_2);
  EXPECT_TRUE(editor->_song.notes[0].sectionNotes.empty());
  // RIGHT picks the next snap (2 steps, 200 ms) and stops at the last.
  ChartingState::curQuant = 0;
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(ChartingState::curQuant, 1);
  EXPECT_EQ(ChartingState::curSection, 0) << "in vortex mode RIGHT does not turn the section";
  for (int i = 0; i < 6; ++i) tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(ChartingState::curQuant, 4);
  tap(SDL_SCANCODE_LEFT);
  tap(SDL_SCANCODE_LEFT);
  tap(SDL_SCANCODE_LEFT);
  ASSERT_EQ(ChartingState::curQuant, 1);
  // Key 2 at 250 ms places a note there and selects it; held, DOWN snaps
  // the song to 400 ms, glides it to 600 ms and draws the note's hold to
  // there: 600 - 250 - one step of 100 = 250 ms.
  FlxG::sound->music->set_time(250);
  frame();
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_2)});
  frame();
  ASSERT_EQ(editor->_song.notes[0].sectionNotes.size(), 1u);
  ASSERT_EQ(editor->curSelectedNote, (ChartingState::EntryRef{Kind::Note, 0, 0}));
  tap(SDL_SCANCODE_DOWN);
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_2)});
  frames(10);
  EXPECT_DOUBLE_EQ(musicTime(), 600);
  EXPECT_DOUBLE_EQ(editor->_song.notes[0].sectionNotes[0].sustain, 250);
  ChartingState::curQuant = 0;
}

// ---- the chart played in the song screen

// The editor over the loopback sound output, so that the song screen's
// music keeps pace with the update steps.
class ChartEditorSongTest : public ScriptSongEnv {
 protected:
  void SetUp() override {
    ScriptSongEnv::SetUp();
    if (IsSkipped()) return;
    bt_test::forgetChartEditorSettings();
  }
  void TearDown() override {
    ChartingState::curSection = 0;
    ChartingState::lastSong.clear();
    ScriptSongEnv::TearDown();
  }
  ChartingState* openEditor(const ChartData& chart) {
    return bt_test::openChartEditor(chart, [this] { tick(2); });
  }
  void clickCell(int column, int row) {
    clickAt(static_cast<int>(column * 40 + 5 - FlxG::camera->scroll->get_x()),
            static_cast<int>(row * 40 + 5 - FlxG::camera->scroll->get_y()));
  }
  void tap(SDL_Scancode key) {
    push({bt_test::keyEvent(SDL_KEYDOWN, key)});
    tick();
    push({bt_test::keyEvent(SDL_KEYUP, key)});
    tick();
  }
  // A click at a window position.
  void clickAt(int x, int y) {
    push({bt_test::mouseMotionEvent(x, y)});
    tick();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y)});
    tick();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y)});
    tick();
  }
  // Ticks until the screen's fade-in has uncovered it.
  void settle() {
    for (int i = 0; i < 300 && FlxG::get_state() && FlxG::get_state()->subState; ++i) tick();
    ASSERT_FALSE(FlxG::get_state()->subState) << "the fade-in ends";
  }
};

TEST_F(ChartEditorSongTest, AChartMadeInTheEditorFromTheMenusPlaysInTheSongScreenWhereTheBotHitsEveryNote) {
  // The main menu's editor key, then the editor menu's chart editor entry.
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<MainMenuState>());
  tick(3);
  tap(SDL_SCANCODE_7);
  MasterEditorMenu* hub = nullptr;
  for (int i = 0; i < 200 && !hub; ++i, tick()) hub = dynamic_cast<MasterEditorMenu*>(FlxG::get_state());
  ASSERT_TRUE(hub) << "the editor key opens the editor menu";
  settle();
  for (int i = 0; i < 6 && hub->options[static_cast<size_t>(hub->curSelected)] != "Chart Editor"; ++i)
    tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_RETURN);
  ChartingState* editor = nullptr;
  for (int i = 0; i < 200 && !editor; ++i, tick()) editor = dynamic_cast<ChartingState*>(FlxG::get_state());
  ASSERT_TRUE(editor) << "the chart editor's entry opens it";
  settle();
  ASSERT_EQ(editor->_song.song, "Test") << "a new chart";

  // The song's name typed over the title and its audio loaded.
  clickAt(740, 59);  // the end of the title field
  ASSERT_TRUE(editor->UI_songTitle->get_hasFocus());
  for (int i = 0; i < 4; ++i) tap(SDL_SCANCODE_BACKSPACE);
  push({bt_test::textEvent("first-light")});
  tick();
  tap(SDL_SCANCODE_RETURN);
  ASSERT_FALSE(editor->UI_songTitle->get_hasFocus());
  ASSERT_EQ(FlxG::get_state(), editor) << "Enter ends the typing only";
  EXPECT_EQ(editor->_song.song, "first-light");
  clickAt(898, 60);  // Reload Audio
  ASSERT_GT(FlxG::sound->music->get_length(), 0);

  // The player's four directions and an opponent note, placed by clicks.
  for (int column = 1; column <= 4; ++column) clickCell(column, 2 + 3 * column);
  clickCell(6, 14);
  ASSERT_EQ(editor->_song.notes[0].sectionNotes.size(), 5u);
  tap(SDL_SCANCODE_E);  // the opponent note holds a step
  ChartData expected = editor->_song;
  expected.validScore = true;  // the reader marks every chart it reads so
  const std::string edited = Json::stringify(Song::toValue(expected));
  tap(SDL_SCANCODE_RETURN);
  // The chart is autosaved on the way and reads back as it was edited.
  const std::optional<std::string> stored = bt_test::storedAutosave();
  ASSERT_TRUE(stored);
  Loaded<ChartData> autosaved = Song::parseJSONshit(*stored, "autosave");
  ASSERT_TRUE(autosaved);
  EXPECT_EQ(Json::stringify(Song::toValue(*autosaved)), edited);

  PlayState* song = nullptr;
  for (int i = 0; i < 200 && !song; ++i, tick()) song = dynamic_cast<PlayState*>(FlxG::get_state());
  ASSERT_TRUE(song);
  song->cpuControlled = true;
  // The last note is at 1400 ms: the count-in and the notes in frames.
  for (int i = 0; i < 600 && Conductor::songPosition < 2000; ++i) tick();
  ASSERT_GE(Conductor::songPosition, 2000);
  const RunScore& score = song->runScore;
  EXPECT_EQ(score.sicks + score.goods + score.bads + score.shits, 4) << "every player note is hit";
  EXPECT_EQ(score.songMisses, 0);
}

// ---- the picture

namespace {

// What the grid shows, sprite by sprite (times relative to `start`), in an
// order that does not depend on the groups' order.
std::multiset<std::string> gridShown(ChartingState& editor, double start) {
  std::multiset<std::string> shown;
  auto describeNotes = [&](FlxTypedGroup<Note>& group, const char* half) {
    group.forEachAlive([&](Note* n) {
      shown.insert(std::string(half) + " note t" + floatToText(n->strumTime - start) + " d" +
                   std::to_string(n->noteData) + " x" + floatToText(n->get_x()) + " y" + floatToText(n->get_y()) +
                   " w" + floatToText(n->get_width()) + " a" + floatToText(n->get_alpha()) + " c" +
                   std::to_string(n->get_color()) + " type " + n->get_noteType().value_or("-") + " hit" +
                   std::to_string(n->mustPress) + " sus" + floatToText(n->sustainLength) + " ev " + n->eventName +
                   "|" + n->eventVal1 + "|" + n->eventVal2 + " visible" + std::to_string(n->get_visible()));
    });
  };
  auto describeTrails = [&](FlxTypedGroup<FlxSprite>& group, const char* half) {
    group.forEachAlive([&](FlxSprite* t) {
      shown.insert(std::string(half) + " trail x" + floatToText(t->get_x()) + " y" + floatToText(t->get_y()) + " h" +
                   floatToText(t->get_height()));
    });
  };
  describeNotes(*editor.curRenderedNotes, "shown");
  describeNotes(*editor.nextRenderedNotes, "next");
  describeTrails(*editor.curRenderedSustains, "shown");
  describeTrails(*editor.nextRenderedSustains, "next");
  editor.curRenderedNoteType->forEachAlive([&](AttachedFlxText* label) {
    auto* tracked = dynamic_cast<Note*>(label->sprTracker.get());
    const bool event = tracked && tracked->noteData < 0;
    shown.insert("label of t" + (tracked ? floatToText(tracked->strumTime - start) : std::string("none")) + " " +
                 (event ? std::string("event") : label->get_text()) + " x" + floatToText(label->get_x()) + " y" +
                 floatToText(label->get_y()) + " add" + floatToText(label->xAdd) + "," + floatToText(label->yAdd));
  });
  return shown;
}

std::set<const FlxBasic*> gridSprites(ChartingState& editor) {
  std::set<const FlxBasic*> sprites;
  for (FlxTypedGroupBase* group :
       std::initializer_list<FlxTypedGroupBase*>{editor.curRenderedNotes.get(), editor.nextRenderedNotes.get(),
                                                  editor.curRenderedSustains.get(), editor.nextRenderedSustains.get(),
                                                  editor.curRenderedNoteType.get()})
    for (const Ref<FlxBasic>& member : group->members)
      if (member) sprites.insert(member.get());
  return sprites;
}

}  // namespace

// A section change hands the sprites of the section left to the section
// shown (none made while the kinds of notes match), and the grid shows the
// new section as it showed the old one: same places, looks, types, holds and
// labels, the pulse of a selection left behind gone.
TEST_F(ChartEditorGridTest, ASectionChangeReusesTheGridSpritesAndShowsTheNewSection) {
  std::vector<ChartSection> sections;
  std::vector<ChartEvent> events;
  for (int k = 0; k < 4; ++k) {
    const double t = 2000.0 * k;
    sections.push_back(sectionOf({noteOf(t, 0), noteOf(t + 250, 5, 500), noteOf(t + 500, 2, 0, "Hurt Note"),
                                  noteOf(t + 750, 6, 0, "GF Sing"), noteOf(t + 1250, 3, 250, "Hurt Note")}));
    events.push_back(ChartEvent{t + 1000, {{"Hey!", "BF", "0.6"}}});
    events.push_back(ChartEvent{t + 1500, {{"Add Camera Zoom", "", ""}, {"Hey!", "", ""}}});
  }
  ChartData chart = chartOf("first-light", 120, sections);
  chart.events = events;
  ChartingState* editor = openEditor(chart);
  ASSERT_TRUE(editor);
  editor->changeSection(0);
  frames(2);
  const std::multiset<std::string> first = gridShown(*editor, 0);
  const std::set<const FlxBasic*> firstSprites = gridSprites(*editor);
  ASSERT_EQ(editor->curRenderedNotes->countLiving(), 7) << "five notes and two events";
  ASSERT_EQ(editor->curRenderedNoteType->countLiving(), 5) << "three type numbers and two event labels";

  // A note of section 0 selected pulses; then section 1 is shown.
  editor->selectEntry({ChartingState::EntryRef::Kind::Note, 0, 1});
  frames(3);
  editor->changeSection(1);
  frames(2);
  EXPECT_EQ(gridSprites(*editor), firstSprites) << "every sprite shown is one the grid had";
  EXPECT_EQ(gridShown(*editor, 2000), first);
  bool eventLabel = false;
  editor->curRenderedNoteType->forEachAlive([&](AttachedFlxText* label) {
    eventLabel = eventLabel || label->get_text() == "Event: Hey! (3000 ms)\nValue 1: BF\nValue 2: 0.6";
  });
  EXPECT_TRUE(eventLabel) << "an event's label says the shown section's event";

  // Back to a section holding the selection: it pulses again.
  editor->changeSection(0);
  frames(2);
  Note* selected = renderedAt(*editor, 250, 5);
  ASSERT_TRUE(selected);
  EXPECT_NE(selected->get_color(), 0xFFFFFFFFu) << "the selected note pulses";
}

TEST_F(ChartEditorGridTest, TheGridShowsNotesHoldsTypesEventsAndTheNextSectionFaintly) {
  ChartData chart = chartOf("first-light", 150,
                            {sectionOf({noteOf(0, 0), noteOf(200, 5, 300), noteOf(600, 2, 0, "Hurt Note"),
                                        noteOf(900, 7, 0, "GF Sing"), noteOf(1200, 1, 250)}),
                             sectionOf({noteOf(1700, 3, 200), noteOf(2000, 4), noteOf(2400, 6, 0, "Hurt Note")}),
                             sectionOf({})});
  chart.events = std::vector<ChartEvent>{ChartEvent{400, {{"Hey!", "BF", "0.6"}}},
                                         ChartEvent{1000, {{"Add Camera Zoom", "", ""}, {"Hey!", "", ""}}},
                                         ChartEvent{2200, {{"Hey!", "", ""}}}};
  ChartingState* editor = openEditor(chart);
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->curRenderedNotes);
  // The song at 1300 ms: the view centres on the strum line, 13 steps down,
  // so the lower rows of the section and the top of the next one show.
  FlxG::sound->music->set_time(1300);
  frames(2);
  ASSERT_EQ(ChartingState::curSection, 0);
  ASSERT_EQ(editor->nextRenderedNotes->countLiving(), 4) << "three notes and an event";
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "chart_editor_grid", 8, 400));
}

}  // namespace
