// The chart editor's play test on a running game, reached by Escape in the
// chart editor (itself reached from the main menu's editor key and the
// editor menu) and played by real key events with the instrumental mixed in
// step with the hand-stepped clock: which notes a start time keeps, hits,
// misses, ratings and combo against judgements worked out by hand from the
// note times and the press times, the press during the lead-in, the way back
// to the chart editor (Escape, and the instrumental's end) with the chart
// unchanged, the note-type scripts of a test mod folder with their
// callbacks, and hostile or broken ones contained.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxSave.h"
#include "platform/Sound.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/editors/ChartingState.h"
#include "source/editors/EditorLua.h"
#include "source/editors/EditorPlayState.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/StrumNote.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/ScriptSongEnv.h"

namespace editor_play_state_test {

ChartNote entry(double time, int32_t data, double sustain = 0, std::string type = "", int32_t typeIndex = -1) {
  ChartNote n;
  n.time = time;
  n.data = data;
  n.sustain = sustain;
  n.type = std::move(type);
  n.typeIndex = typeIndex;
  return n;
}

ChartSection section(std::vector<ChartNote> notes) {
  ChartSection s;
  s.sectionNotes = std::move(notes);
  s.lengthInSteps = 16;
  s.mustHitSection = true;
  return s;
}

// first-light's audio under a chart at 120 BPM: a beat is 500 ms, a step
// 125 ms, a section 2000 ms; speed 1.
ChartData chartOf(std::vector<ChartSection> sections) {
  ChartData chart;
  chart.song = "first-light";
  chart.bpm = 120;
  chart.speed = 1;
  chart.needsVoices = false;
  chart.player1 = "bf";
  chart.player2 = "dad";
  chart.gfVersion = "gf";
  chart.stage = "stage";
  chart.notes = std::move(sections);
  return chart;
}

std::string chartText(const ChartData& chart) { return Json::stringify(Song::toValue(chart)); }

class EditorPlayStateTest : public ScriptSongEnv {
 protected:
  void TearDown() override {
    ClientPrefs::ghostTapping = true;
    ClientPrefs::middleScroll = false;
    ClientPrefs::downScroll = false;
    ChartingState::curSection = 0;
    ChartingState::lastSong.clear();
    ScriptSongEnv::TearDown();
  }

  // The chart editor on `chart` showing section `shown`, then Escape: the
  // play test that opens. With `asPlayer` the editor is reached as a player
  // reaches it, through the screen fades: the main menu's editor key, the
  // editor menu's last entry ("Chart Editor"), Enter.
  EditorPlayState* playTestFrom(const ChartData& chart, int32_t shown, bool asPlayer = false) {
    PlayState::SONG = chart;
    // Back on the song last edited, the editor opens where it was left.
    ChartingState::lastSong = "first-light";
    ChartingState::curSection = shown;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    if (asPlayer) {
      FlxG::switchState(make<MainMenuState>());
      tick(3);
      press(SDL_SCANCODE_7);
      EXPECT_TRUE(tickUntil([] { return dynamic_cast<MasterEditorMenu*>(FlxG::get_state()) != nullptr; }, 200));
      EXPECT_TRUE(tickUntil([] { return !FlxG::get_state()->subState; }, 200));
      press(SDL_SCANCODE_UP);
      press(SDL_SCANCODE_RETURN);
      EXPECT_TRUE(tickUntil([] { return dynamic_cast<ChartingState*>(FlxG::get_state()) != nullptr; }, 200));
      EXPECT_TRUE(tickUntil([] { return !FlxG::get_state()->subState; }, 200));
    } else {
      FlxG::switchState(make<ChartingState>());
      tick(2);
    }
    auto* editor = dynamic_cast<ChartingState*>(FlxG::get_state());
    EXPECT_TRUE(editor);
    if (!editor) return nullptr;
    EXPECT_EQ(ChartingState::curSection, shown);
    // One backdrop colour and one set of pop-up flights for the picture.
    if (FlxG::random) FlxG::random->set_initialSeed(4242);
    FlxTransitionableState::skipNextTransIn = !asPlayer;
    FlxTransitionableState::skipNextTransOut = !asPlayer;
    push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)});
    tick();
    push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE)});
    // The fade out takes 0.6 s of game time and the switch a step or two.
    for (int i = 0; i < 120 && !dynamic_cast<EditorPlayState*>(FlxG::get_state()); ++i) tick();
    auto* test = dynamic_cast<EditorPlayState*>(FlxG::get_state());
    EXPECT_TRUE(test) << "Escape in the chart editor opens the play test";
    return test;
  }
  // Update steps until `done` holds (at most `limit`); whether it does.
  bool tickUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) tick();
    return done();
  }
  // The instrumental's play position (ms).
  static double musicTime() {
    FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
    return music ? music->get_time() : -1;
  }
  // A lane key pressed (one step) and let go (one step).
  void press(SDL_Scancode key) {
    push({bt_test::keyEvent(SDL_KEYDOWN, key)});
    tick();
    push({bt_test::keyEvent(SDL_KEYUP, key)});
    tick();
  }
  // The picture name of the newest rating pop-up.
  static std::string newestRating(EditorPlayState& test) {
    for (int32_t i = test.comboGroup->length - 1; i >= 0; --i) {
      FlxSprite* sprite = test.comboGroup->member(i);
      if (!sprite || !sprite->get_graphic()) continue;
      const std::string& key = sprite->get_graphic()->assetsKey;
      for (const char* name : {"sick", "good", "bad", "shit"})
        if (key.find(std::string("/") + name + ".png") != std::string::npos) return name;
      return key;
    }
    return "<none>";
  }
};

TEST_F(EditorPlayStateTest, APassagePlayedByKeysCountsHitsMissesRatingsAndComboThenEscapeReturns) {
  const ChartData chart = chartOf({
      section({entry(1999, 1), entry(1500, 2, 1000)}),
      // Player notes (lanes 0-3) and opponent holds (4-7) of the shown section.
      section({entry(2000, 0), entry(2500, 1), entry(3000, 2), entry(3500, 3), entry(3750, 0),
               entry(3800, 2, 0, "Hurt Note"), entry(2200, 4, 250), entry(2600, 5, 249), entry(3000, 6, 100)}),
      // A held note of 500 ms: its head and five pieces, 125 ms apart from 5125.
      section({entry(5000, 1, 500)}),
      section({}),
  });
  EditorPlayState* test = playTestFrom(chart, 1, true);
  ASSERT_TRUE(test);
  ASSERT_TRUE(PlayState::SONG);
  const std::string handed = chartText(*PlayState::SONG);
  const ChartData handedChart = *PlayState::SONG;
  ASSERT_DOUBLE_EQ(test->startPos, 2000) << "the shown section's start";
  EXPECT_DOUBLE_EQ(test->startOffset, 500) << "one beat of lead-in at 120 BPM";

  // What the start time keeps: the note at 2000 and later, no earlier note
  // or piece of an earlier hold; a 250 ms hold at 125 ms a step has three
  // pieces, a 249 ms one two, a 100 ms one none.
  int32_t heads = 0;
  int32_t piecesOfLane[4] = {0, 0, 0, 0};
  double earliest = 1e9;
  auto count = [&](Note* note) {
    if (!note) return;
    earliest = std::min(earliest, note->strumTime);
    if (note->isSustainNote && !note->mustPress) ++piecesOfLane[note->noteData];
    if (!note->isSustainNote) ++heads;
  };
  for (const Ref<Note>& note : test->unspawnNotes) count(note.get());
  for (int32_t i = 0; i < test->notes->length; ++i) count(test->notes->member(i));
  EXPECT_DOUBLE_EQ(earliest, 2000);
  EXPECT_EQ(heads, 10);
  EXPECT_EQ(piecesOfLane[0], 3);
  EXPECT_EQ(piecesOfLane[1], 2);
  EXPECT_EQ(piecesOfLane[2], 0);

  // 1. During the lead-in, 4 ms or so before the note at 2000 (lane 0): the
  // instrumental still stands paused where it was loaded, 2000 ms away, and
  // the press is judged on the lead-in clock: "sick", within 41.67 ms.
  ASSERT_TRUE(tickUntil([] { return Conductor::songPosition >= 1980; }));
  ASSERT_TRUE(test->startingSong) << "still in the lead-in";
  const int32_t receptorsAt = test->indexOf(test->strumLineNotes.get());
  press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(newestRating(*test), "sick");
  EXPECT_EQ(test->songHits, 1);
  EXPECT_EQ(test->combo, 1);
  EXPECT_EQ(test->indexOf(test->strumLineNotes.get()), receptorsAt + 3)
      << "the first hit of a run shows three digits behind the receptors";

  // 2. A tap on an empty lane with ghost tapping on counts nothing.
  ASSERT_TRUE(tickUntil([] { return musicTime() >= 2250; }));
  ASSERT_FALSE(test->startingSong);
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(test->songMisses, 0);
  EXPECT_EQ(test->combo, 1);

  // 3. 50 to 66 ms late on the note at 2500 (lane 1): past 41.67, within 83.33: "good".
  ASSERT_TRUE(tickUntil([] { return musicTime() >= 2550; }));
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(newestRating(*test), "good");
  EXPECT_EQ(test->indexOf(test->strumLineNotes.get()), receptorsAt + 3) << "a combo of 1 shows no digits";
  const Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "editor_play_test", 8, 600));

  // 4. 95 to 111 ms late on the note at 3000 (lane 2): past 83.33, within 125: "bad".
  ASSERT_TRUE(tickUntil([] { return musicTime() >= 3095; }));
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(newestRating(*test), "bad");
  EXPECT_EQ(test->songHits, 3);
  EXPECT_EQ(test->combo, 3);

  // 5. With ghost tapping off, a tap where no note can be hit is a miss and
  // ends the combo (the note at 3500 is not in reach before 3416).
  ClientPrefs::ghostTapping = false;
  ASSERT_TRUE(tickUntil([] { return musicTime() >= 3300; }));
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(test->songMisses, 1);
  EXPECT_EQ(test->combo, 0);
  ClientPrefs::ghostTapping = true;

  // 6. 140 to 156 ms late on the note at 3500 (lane 3): past 125, inside the 166.67
  // ms window: "shit".
  ASSERT_TRUE(tickUntil([] { return musicTime() >= 3640; }));
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(newestRating(*test), "shit");
  EXPECT_EQ(test->songHits, 4);
  EXPECT_EQ(test->combo, 1);

  // 7. The note at 3750 passes unhit: one miss, the combo stays; the hurt
  // note at 3800 passes and counts nothing.
  ASSERT_TRUE(tickUntil([&] { return Conductor::songPosition >= 4400; }));
  EXPECT_EQ(test->songHits, 4);
  EXPECT_EQ(test->songMisses, 2);
  EXPECT_EQ(test->combo, 1);
  EXPECT_EQ(test->scoreTxt->get_text(), "Hits: 4 | Misses: 2");

  // 8. The held note: its head hit on time, the key held to 5200 takes the
  // pieces at 5125 and 5250 (in reach 83 ms ahead) without counting them;
  // let go, the pieces at 5375, 5500 and 5625 scroll past: three misses,
  // the combo kept.
  ASSERT_TRUE(tickUntil([] { return musicTime() >= 5000; }));
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_DOWN)});
  ASSERT_TRUE(tickUntil([] { return musicTime() >= 5200; }));
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_DOWN)});
  tick();
  EXPECT_EQ(newestRating(*test), "sick");
  EXPECT_EQ(test->songHits, 5);
  EXPECT_EQ(test->combo, 2);
  ASSERT_TRUE(tickUntil([&] { return Conductor::songPosition >= 6200; }));
  EXPECT_EQ(test->songHits, 5);
  EXPECT_EQ(test->songMisses, 5);
  EXPECT_EQ(test->combo, 2);

  // Escape: back in a new chart editor on the same chart, unchanged, with
  // the autosave written when the play test opened.
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(chartText(*PlayState::SONG), handed) << "the play test never writes the chart";
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)});
  tick();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE)});
  ASSERT_TRUE(tickUntil([] { return dynamic_cast<ChartingState*>(FlxG::get_state()) != nullptr; }, 20));
  EXPECT_EQ(EditorPlayState::get_instance(), nullptr);
  auto* editor = dynamic_cast<ChartingState*>(FlxG::get_state());
  tick();
  ASSERT_GE(editor->_song.notes.size(), chart.notes.size());
  for (size_t i = 0; i < chart.notes.size(); ++i)
    EXPECT_EQ(Json::stringify(Song::toValue(chartOf({editor->_song.notes[i]}))),
              Json::stringify(Song::toValue(chartOf({chart.notes[i]}))))
        << "section " << i;
  ASSERT_TRUE(FlxG::save);
  const std::optional<std::string> autosave = platform::FileSystem::readText(ChartingState::autosavePath());
  ASSERT_TRUE(autosave);
  Loaded<ChartData> saved = Song::parseJSONshit(*autosave, "autosave");
  ASSERT_TRUE(saved);
  EXPECT_EQ(chartText(*saved), chartText(handedChart)) << "the autosave holds the chart the play test got";
}

TEST_F(EditorPlayStateTest, NoteTypeScriptsRunTheirSetUpAndTheInstrumentalsEndReturnsToTheEditor) {
  // The scripts of the shown section's note types, in the test mod folder.
  write("custom_notetypes/Glow Note.lua",
        "topCrochet = crochet\n"
        "function onCreate()\n"
        "  setProperty('COMBO_X', getProperty('unspawnNotes.length') + getProperty('notes.length'))\n"
        "  if topCrochet == nil and inChartEditor then setProperty('COMBO_Y', crochet) end\n"
        "  setPropertyFromGroup('playerStrums', 2, 'alpha', 0.25)\n"
        "  setProperty('strumLine.color', getColorFromHex('FF0000'))\n"
        "  scaleObject('strumLine', 2, 3)\n"
        "  removeFromGroup('opponentStrums', 3, true)\n"
        "  marker = 'set up'\n"
        "end\n");
  write("custom_notetypes/Evil Note.lua",
        "hasIo = io ~= nil or os.execute ~= nil or require ~= nil\n"
        "function onCreate()\n"
        "  setProperty('startOffset', hasIo and 1 or 2)\n"
        "  while true do end\n"
        "end\n");
  write("custom_notetypes/Broken Note.lua", "function onCreate( this is not Lua\n");
  write("escape.lua", "function onCreate() setProperty('songMisses', 77) end\n");
  TavrelLua::instructionBudget = 2'000'000;

  // The last section the instrumental reaches: the play test runs into its end.
  const Ref<platform::Sound> inst = Paths::inst("first-light");
  ASSERT_TRUE(inst);
  const double length = inst->lengthExact();
  ASSERT_GT(length, 4000);
  const int32_t last = static_cast<int32_t>(std::floor((length - 1) / 2000));
  std::vector<ChartSection> sections(static_cast<size_t>(last + 2), section({}));
  const double start = last * 2000.0;
  sections[static_cast<size_t>(last)] = section({entry(start + 900, 0, 0, "Glow Note"), entry(start + 950, 1, 0, "Evil Note"),
                                                 entry(start + 1000, 2, 0, "Broken Note"),
                                                 entry(start + 1050, 3, 0, "../escape"),
                                                 entry(start + 1100, 0, 0, "", 3), entry(start + 1150, 1, 0, "", 99),
                                                 entry(start + 1200, 7, 1e6)});
  const ChartData chart = chartOf(sections);

  TraceCapture traces;
  EditorPlayState* test = playTestFrom(chart, last);
  ASSERT_TRUE(test);
  EXPECT_DOUBLE_EQ(test->startPos, start);

  // The confined name found nothing; the broken file was reported through
  // the error box's route.
  EXPECT_TRUE(traces.mentions("Lua file loaded succesfully:mods/custom_notetypes/Glow Note.lua"));
  EXPECT_TRUE(traces.mentions("Error on .LUA script!"));
  EXPECT_FALSE(traces.mentions("escape.lua"));
  EXPECT_EQ(test->songMisses, 0) << "the script outside custom_notetypes/ never ran";
  // In name order: the broken one (closed from the start), the hostile one
  // and the good one; the hurt note and the untyped note have no script.
  ASSERT_EQ(test->noteTypeScripts().size(), 3u);
  EXPECT_FALSE(test->noteTypeScripts()[0]->isOpen());
  Ref<EditorLua> evil = test->noteTypeScripts()[1];
  Ref<EditorLua> glow = test->noteTypeScripts()[2];

  // The good script's callbacks reached the play test; its globals came
  // after its top level ran.
  EXPECT_GT(test->COMBO_X, 7) << "the section's seven notes and the hold's pieces, spawned or not";
  EXPECT_DOUBLE_EQ(test->COMBO_Y, 500) << "crochet is nil at the top level and the tempo's in onCreate";
  EXPECT_DOUBLE_EQ(test->playerStrums->member(2)->get_alpha(), 0.25);
  EXPECT_EQ(test->strumLine->get_color(), 0xFFFF0000u);
  EXPECT_DOUBLE_EQ(test->strumLine->scale->get_x(), 2);
  EXPECT_DOUBLE_EQ(test->strumLine->scale->get_y(), 3);
  EXPECT_EQ(test->opponentStrums->length, 3);
  ASSERT_TRUE(glow->isOpen());
  EXPECT_EQ(glow->call("nothingOfThatName"), Dynamic(EditorLua::Function_Continue));
  EXPECT_EQ(glow->getBool("inChartEditor"), true);

  // The hostile script saw no file or process library, and its endless
  // onCreate was stopped; the play test goes on.
  EXPECT_DOUBLE_EQ(test->startOffset, 2);
  EXPECT_FALSE(evil->isOpen());
  EXPECT_TRUE(traces.mentions("Evil Note.lua: stopped"));

  // Closed a tenth of a second later; a closed script answers safely.
  tick(8);
  EXPECT_TRUE(test->noteTypeScripts().empty());
  EXPECT_FALSE(glow->isOpen());
  EXPECT_FALSE(glow->getBool("inChartEditor"));
  EXPECT_EQ(glow->call("onCreate"), Dynamic(EditorLua::Function_Continue));
  glow->set("marker", Dynamic(1));
  glow->stop();

  // The integer type 3 names the hurt note; 99 names none.
  bool hurt = false, untyped = false;
  auto look = [&](Note* note) {
    if (!note || note->isSustainNote) return;
    if (note->strumTime == start + 1100) hurt = note->get_noteType() == std::optional<std::string>("Hurt Note");
    if (note->strumTime == start + 1150) untyped = !note->get_noteType() || note->get_noteType()->empty();
  };
  for (const Ref<Note>& note : test->unspawnNotes) look(note.get());
  for (int32_t i = 0; i < test->notes->length; ++i) look(test->notes->member(i));
  EXPECT_TRUE(hurt);
  EXPECT_TRUE(untyped);

  // A hold of 1 000 000 ms (8000 steps) is cut at the instrumental's end:
  // one piece a step from its note to there, and the first.
  int32_t pieces = 0;
  for (const Ref<Note>& note : test->unspawnNotes) pieces += note->isSustainNote && note->noteData == 3;
  for (int32_t i = 0; i < test->notes->length; ++i)
    if (Note* note = test->notes->member(i)) pieces += note->isSustainNote && note->noteData == 3;
  EXPECT_GE(pieces, 1);
  EXPECT_LE(pieces, std::floor((length - (start + 1200)) / 125) + 1);

  // The instrumental ends: back in a chart editor, the chart as it was.
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  const int limit = static_cast<int>((length - start) / kStepMs) + 120;
  ASSERT_TRUE(PlayState::SONG);
  const std::string handed = chartText(*PlayState::SONG);
  bool unchanged = true;
  ASSERT_TRUE(tickUntil(
      [&] {
        if (dynamic_cast<EditorPlayState*>(FlxG::get_state()))
          unchanged = unchanged && PlayState::SONG && chartText(*PlayState::SONG) == handed;
        return dynamic_cast<ChartingState*>(FlxG::get_state()) != nullptr;
      },
      limit));
  EXPECT_TRUE(unchanged) << "the play test never writes the chart";
}

TEST_F(EditorPlayStateTest, MiddleAndDownScrollPlaceTheRowsASlowChartSpawnsFurtherAheadAndEscapeInTheLeadInStaysSilent) {
  ClientPrefs::middleScroll = true;
  ClientPrefs::downScroll = true;
  ChartData chart = chartOf({section({}), section({entry(2000 + 2450, 0), entry(2000 + 2700, 1)}), section({}),
                             section({}), section({})});
  chart.speed = 0.5;
  EditorPlayState* test = playTestFrom(chart, 1);
  ASSERT_TRUE(test);
  ASSERT_TRUE(test->startingSong);

  // Receptor x: the middle-scroll row's 42 - 320 = -278, then 50 and a note
  // width of 112 per lane, the player's half a screen (640) on; the
  // opponent's 310 on, lanes 2 and 3 another 640 + 25. All 150 above the
  // bottom edge, the opponent's faded to 0.35.
  const double opponentX[4] = {82, 194, 971, 1083};
  for (int32_t lane = 0; lane < 4; ++lane) {
    SCOPED_TRACE(lane);
    StrumNote* mine = test->playerStrums->member(lane);
    StrumNote* theirs = test->opponentStrums->member(lane);
    ASSERT_TRUE(mine && theirs);
    EXPECT_DOUBLE_EQ(mine->get_x(), 412 + 112 * lane);
    EXPECT_DOUBLE_EQ(theirs->get_x(), opponentX[lane]);
    EXPECT_DOUBLE_EQ(mine->get_y(), 570);
    EXPECT_DOUBLE_EQ(theirs->get_y(), 570);
    EXPECT_DOUBLE_EQ(mine->get_alpha(), 1);
    EXPECT_DOUBLE_EQ(theirs->get_alpha(), 0.35);
  }

  // At speed 0.5 notes come on 3000 ms ahead: from the lead-in's start
  // (1500) the note 2950 ms ahead is on screen, the one 3200 ms ahead not.
  bool nearOn = false, farOn = false;
  for (int32_t i = 0; i < test->notes->length; ++i) {
    const Note* note = test->notes->member(i);
    if (!note) continue;
    nearOn = nearOn || note->strumTime == 4450;
    farOn = farOn || note->strumTime == 4700;
  }
  EXPECT_TRUE(nearOn);
  EXPECT_FALSE(farOn);

  // Escape in the lead-in: back in the editor, the instrumental never loud.
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  double loudest = 0;
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)});
  ASSERT_TRUE(tickUntil(
      [&] {
        if (FlxG::sound && FlxG::sound->music && dynamic_cast<EditorPlayState*>(FlxG::get_state()))
          loudest = std::max(loudest, FlxG::sound->music->get_volume());
        return dynamic_cast<ChartingState*>(FlxG::get_state()) != nullptr;
      },
      20));
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE)});
  EXPECT_EQ(loudest, 0);
}

}  // namespace editor_play_state_test
