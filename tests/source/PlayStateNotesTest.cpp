// The song screen's notes on a running game with the build's note atlas:
// charts turned into notes, hold pieces and events (times, sides, lanes,
// types, hold lengths, stable order), and the notes moved every frame
// towards their receptors in both scroll directions, trimmed where they pass
// the receptor's centre and retired once they are past.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/fs/ContentPath.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/data/Song.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/StrumNote.h"
#include "tests/fixtures/TraceCapture.h"

namespace playnotestest {

ChartNote row(double time, int32_t data, double sustain = 0, std::string type = "", int32_t typeIndex = -1) {
  ChartNote n;
  n.time = time;
  n.data = data;
  n.sustain = sustain;
  n.type = std::move(type);
  n.typeIndex = typeIndex;
  return n;
}

ChartSection section(std::vector<ChartNote> notes, bool mustHit = true, bool gf = false) {
  ChartSection s;
  s.sectionNotes = std::move(notes);
  s.mustHitSection = mustHit;
  s.gfSection = gf;
  return s;
}

// A chart at 100 beats a minute (150 ms steps) of a song that has no audio.
ChartData chartOf(std::vector<ChartSection> sections, double speed = 1) {
  ChartData c;
  c.song = "No Such Song";
  c.bpm = 100;
  c.speed = speed;
  c.needsVoices = false;
  c.notes = std::move(sections);
  c.events = std::vector<ChartEvent>{};
  return c;
}

class PlayStateNotesTest : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    GameOnPlainScreen::SetUp();
    // A mods folder of the test's own, for the songs' events files.
    modsDir = std::filesystem::temp_directory_path() / ("bt-notes-mods-" + std::to_string(::getpid()));
    std::filesystem::create_directories(modsDir);
    oldMods = platform::ContentPath::gameFolder("mods");
    platform::ContentPath::setGameFolder("mods", modsDir.string());
  }
  void TearDown() override {
    if (play) play->destroy();
    play = nullptr;
    PlayState::SONG.reset();
    PlayState::songSkin.clear();
    platform::ContentPath::setGameFolder("mods", oldMods);
    std::error_code ec;
    std::filesystem::remove_all(modsDir, ec);
    GameOnPlainScreen::TearDown();
  }
  // A song screen (not set up) with both rows of receptors at y 50, then the
  // chart turned into notes.
  PlayState& generate(ChartData chart) {
    if (play) play->destroy();
    PlayState::SONG = std::move(chart);
    play = make<PlayState>();
    PlayState::setCurrent(play.get());
    play->opponentStrums = make<FlxTypedGroup<StrumNote>>();
    play->playerStrums = make<FlxTypedGroup<StrumNote>>();
    for (int32_t side = 0; side < 2; ++side) {
      for (int32_t lane = 0; lane < 4; ++lane) {
        Ref<StrumNote> s = make<StrumNote>(PlayState::STRUM_X, 50, lane, side);
        (side ? play->playerStrums : play->opponentStrums)->add(s);
        s->postAddedToGroup();
      }
    }
    play->generateSong("No Such Song");
    return *play;
  }
  void writeMod(const std::string& relative, const std::string& text) {
    const std::filesystem::path p = modsDir / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  std::vector<double> times() const {
    std::vector<double> out;
    for (const Ref<Note>& n : play->unspawnNotes) out.push_back(n->strumTime);
    return out;
  }

  Ref<PlayState> play;
  std::filesystem::path modsDir;
  std::string oldMods;
};

TEST_F(PlayStateNotesTest, HoldPiecesFollowTheHeadOneStepApart) {
  struct Case {
    double speed;
    double sustain;
    std::vector<double> times;
  };
  // At speed 2 the first piece lies one step / 2 after the head.
  const Case cases[] = {
      {2, 300, {1000, 1075, 1225, 1375}},
      {2, 149, {1000}},
      {1, 450, {1000, 1150, 1300, 1450, 1600}},
      {1, 0, {1000}},
  };
  for (const Case& c : cases) {
    generate(chartOf({section({row(1000, 0, c.sustain), row(5000, 1)})}, c.speed));
    std::vector<double> got = times();
    got.pop_back();  // the note at 5000
    EXPECT_EQ(got, c.times) << "speed " << c.speed << ", sustain " << c.sustain;
    for (size_t k = 1; k < play->unspawnNotes.size() - 1; ++k) {
      const Note& piece = *play->unspawnNotes[k];
      EXPECT_TRUE(piece.isSustainNote);
      EXPECT_EQ(piece.get_prevNote(), play->unspawnNotes[k - 1].get());
    }
  }
}

TEST_F(PlayStateNotesTest, NoteOffsetMovesNotesAndEvents) {
  ClientPrefs::noteOffset = 20;
  ChartData chart = chartOf({section({row(1000, 0, 150)})});
  chart.events->push_back({2000, {{"Hey!", "BF", "0.6"}}});
  generate(std::move(chart));
  EXPECT_EQ(times(), (std::vector<double>{1020, 1170, 1320}));
  ASSERT_EQ(play->eventNotes.size(), 1u);
  EXPECT_DOUBLE_EQ(play->eventNotes[0].strumTime, 2020);
  EXPECT_EQ(play->eventNotes[0].event, "Hey!");
  EXPECT_EQ(play->eventNotes[0].value1, "BF");
  EXPECT_EQ(play->eventNotes[0].value2, "0.6");
}

TEST_F(PlayStateNotesTest, SectionSidesAndLanes) {
  generate(chartOf({section({row(100, 5), row(200, 2)}, true), section({row(300, 1), row(400, 7)}, false)}));
  struct Want {
    int32_t lane;
    bool mustPress;
    double x;
  };
  // Opponent lanes from x 92, the player's half a screen (640) further.
  const Want want[] = {{1, false, 204}, {2, true, 956}, {1, false, 204}, {3, true, 1068}};
  ASSERT_EQ(play->unspawnNotes.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const Note& n = *play->unspawnNotes[i];
    EXPECT_EQ(n.noteData, want[i].lane) << i;
    EXPECT_EQ(n.mustPress, want[i].mustPress) << i;
    EXPECT_DOUBLE_EQ(n.get_x(), want[i].x) << i;
    EXPECT_DOUBLE_EQ(n.scrollFactor->get_x(), 0);
  }
}

TEST_F(PlayStateNotesTest, MiddleScrollMovesOnlyTheOpponent) {
  ClientPrefs::middleScroll = true;
  generate(chartOf({section({row(100, 4), row(200, 7), row(300, 0)}, true)}));
  // The rows start at -278 + 50 in middle-scroll.
  EXPECT_DOUBLE_EQ(play->unspawnNotes[0]->get_x(), -228 + 310);
  EXPECT_DOUBLE_EQ(play->unspawnNotes[1]->get_x(), -228 + 3 * 112 + 975);
  EXPECT_DOUBLE_EQ(play->unspawnNotes[2]->get_x(), -228 + 640);
}

TEST_F(PlayStateNotesTest, NoteTypesByNameOrNumber) {
  generate(chartOf({section({row(100, 0, 0, "", 3), row(200, 0, 0, "Hurt Note"), row(300, 0, 0, "", 9),
                             row(400, 0), row(500, 0, 0, "", 1), row(600, 0, 0, "Custom Kind")})}));
  auto type = [this](size_t i) { return play->unspawnNotes[i]->get_noteType(); };
  EXPECT_EQ(type(0), std::optional<std::string>("Hurt Note"));
  EXPECT_EQ(type(1), std::optional<std::string>("Hurt Note"));
  EXPECT_EQ(type(2), std::nullopt);
  EXPECT_EQ(type(3), std::optional<std::string>(""));
  EXPECT_EQ(type(4), std::optional<std::string>("Alt Animation"));
  EXPECT_EQ(type(5), std::optional<std::string>("Custom Kind"));
  EXPECT_TRUE(play->unspawnNotes[0]->hitCausesMiss);
  EXPECT_EQ(play->noteTypeMap.size(), 4u);
  EXPECT_TRUE(play->noteTypeMap.count("Custom Kind"));
}

TEST_F(PlayStateNotesTest, HoldPiecesCopyTheHeadsSideTypeAndSpectator) {
  generate(chartOf({section({row(0, 6, 300, "", 3), row(0, 1, 300)}, true, true)}));
  // Head and three pieces of each hold, both heads first at time 0.
  ASSERT_EQ(play->unspawnNotes.size(), 8u);
  for (const Ref<Note>& n : play->unspawnNotes) {
    if (n->noteData == 2) {
      EXPECT_FALSE(n->mustPress);
      EXPECT_FALSE(n->gfNote) << "values above 3 are never the spectator's";
      EXPECT_EQ(n->get_noteType(), std::optional<std::string>("Hurt Note"));
    } else {
      EXPECT_TRUE(n->mustPress);
      EXPECT_TRUE(n->gfNote);
    }
  }
}

TEST_F(PlayStateNotesTest, EqualTimesKeepChartOrder) {
  generate(chartOf({section({row(500, 3), row(100, 0), row(500, 1)}), section({row(500, 2), row(100, 3)})}));
  std::vector<int32_t> lanes;
  for (const Ref<Note>& n : play->unspawnNotes) lanes.push_back(n->noteData);
  EXPECT_EQ(lanes, (std::vector<int32_t>{0, 3, 3, 1, 2}));
  EXPECT_EQ(times(), (std::vector<double>{100, 100, 500, 500, 500}));
}

TEST_F(PlayStateNotesTest, EventsFileComesFirstAndEventsSortStably) {
  writeMod("data/no-such-song/events.json",
           R"({"song": {"song": "events", "bpm": 100, "notes": [],
                "events": [[800, [["File B", "1", ""]]], [300, [["File A", "", ""], ["File A2", "x", "y"]]]]}})");
  ChartData chart = chartOf({section({})});
  chart.events->push_back({800, {{"Chart B", "", ""}}});
  chart.events->push_back({300, {{"Chart A", "", ""}}});
  generate(std::move(chart));
  std::vector<std::string> names;
  for (const EventNote& e : play->eventNotes) names.push_back(e.event);
  EXPECT_EQ(names, (std::vector<std::string>{"File A", "File A2", "Chart A", "File B", "Chart B"}));
  EXPECT_EQ(play->eventNotes[1].value1, "x");
  EXPECT_EQ(play->eventNotes[1].value2, "y");
}

TEST_F(PlayStateNotesTest, ScrollSpeedTypes) {
  struct Case {
    const char* type;
    double setting;
    double chartSpeed;
    double speed;
  };
  for (const Case& c : {Case{"constant", 2.5, 3, 2.5}, Case{"multiplicative", 2.5, 2, 5},
                        Case{"multiplicative", 1, 0, 1}, Case{"sideways", 2, 3, 1}}) {
    ClientPrefs::gameplaySettings.set("scrolltype", Dynamic(c.type));
    ClientPrefs::gameplaySettings.set("scrollspeed", Dynamic(c.setting));
    generate(chartOf({section({row(0, 0)})}, c.chartSpeed));
    EXPECT_DOUBLE_EQ(play->get_songSpeed(), c.speed) << c.type << " " << c.chartSpeed;
    EXPECT_EQ(play->songSpeedType, c.type);
    EXPECT_TRUE(play->generatedMusic);
  }
}

TEST_F(PlayStateNotesTest, ChartFromTextWithShortRowsAndEventRows) {
  // Rows of two and three values, a row with a negative lane left among the
  // notes (an older chart's event row, the chart has its own events list),
  // and a speed of 0.
  Loaded<ChartData> chart = Song::parseJSONshit(R"({"song": {"song": "No Such Song", "bpm": 150, "speed": 0,
      "needsVoices": false, "events": [],
      "notes": [{"mustHitSection": false, "sectionNotes": [[400, 1], [100, 6, 500], [200, -1, "Hey!", "", ""]]}]}})");
  ASSERT_TRUE(chart);
  generate(std::move(*chart));
  // 100 ms steps at 150 beats a minute: 5 steps of hold make 6 pieces; the
  // speed stays 1, so the first piece is one step after its head.
  EXPECT_EQ(times(), (std::vector<double>{100, 200, 300, 400, 400, 500, 600, 700}));
  EXPECT_DOUBLE_EQ(play->get_songSpeed(), 1);
  for (const Ref<Note>& n : play->unspawnNotes) {
    EXPECT_GE(n->noteData, 0);
    EXPECT_EQ(n->mustPress, n->noteData == 2) << "value 6 is the player's lane 2 in an opponent section";
  }
  EXPECT_EQ(play->unspawnNotes[3]->get_noteType(), std::optional<std::string>(""));
}

TEST_F(PlayStateNotesTest, HugeHoldsStopAtTheSongsEnd) {
  // No audio: the song ends with its last note, at 3 000 ms (20 steps; its
  // one section covers 16).
  generate(chartOf({section({row(0, 0, 1e8), row(3000, 1)})}));
  EXPECT_EQ(play->unspawnNotes.size(), 1u + 21u + 1u);
  EXPECT_LE(play->unspawnNotes[21]->strumTime, 3000 + 150);
  // Or with its sections, here two of 16 steps (4 800 ms, 32 steps).
  generate(chartOf({section({row(0, 0, 1e8), row(1000, 1)}), section({})}));
  EXPECT_EQ(play->unspawnNotes.size(), 1u + 33u + 1u);
}

// With an instrumental the song ends when it does: no hold outlasts it,
// however long the chart's sections say the song is.
TEST_F(PlayStateNotesTest, HoldsStopWithTheInstrumental) {
  ChartData chart = chartOf({section({row(0, 0, 1e8)})});
  chart.song = "First Light";
  for (int i = 0; i < 200; ++i) chart.notes.push_back(section({}));
  for (ChartSection& s : chart.notes) s.lengthInSteps = 1024;
  generate(std::move(chart));
  const double length = FlxG::sound->list->member(FlxG::sound->list->length - 1)->get_length();
  ASSERT_GT(length, 10000) << "the built-in song has its instrumental";
  ASSERT_GE(play->unspawnNotes.size(), 2u);
  EXPECT_LE(play->unspawnNotes.back()->strumTime, length + 150);
  EXPECT_EQ(play->unspawnNotes.size(), 1u + std::floor(length / 150) + 1u);
}

// A chart of 400 000 notes took 3.7 GB: the first 20 000 are made, in
// chart order, and the rest are left out with one line.
TEST_F(PlayStateNotesTest, AChartsNotesStopAtTheBound) {
  ChartData chart = chartOf({});
  for (int s = 0; s < 25; ++s) {
    std::vector<ChartNote> rows;
    for (int i = 0; i < 1000; ++i) rows.push_back(row((s * 1000 + i) * 5.0, i % 4));
    chart.notes.push_back(section(rows));
  }
  TraceCapture traces;
  generate(std::move(chart));
  ASSERT_EQ(play->unspawnNotes.size(), 20000u);
  EXPECT_EQ(play->unspawnNotes.back()->strumTime, 19999 * 5.0);
  EXPECT_EQ(traces.count("more than 20000 notes"), 1);
}

// A chart of three holds of 10^8 ms at 10 000 beats a minute (1.5 ms steps)
// in sections that run for minutes took 60 000 pieces, 640 MB.
TEST_F(PlayStateNotesTest, FastTempoHoldsStayWithinTheBudget) {
  ChartData chart = chartOf({});
  chart.bpm = 10000;
  std::vector<ChartNote> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(row(0, i, 1e8));
  chart.notes.push_back(section(rows));
  for (int i = 0; i < 200; ++i) chart.notes.push_back(section({}));
  for (ChartSection& s : chart.notes) s.lengthInSteps = 1024;
  TraceCapture traces;
  generate(std::move(chart));
  EXPECT_EQ(play->unspawnNotes.size(), 3u + 10000u);
  EXPECT_EQ(play->unspawnNotes[3]->get_prevNote(), play->unspawnNotes[0].get()) << "the first hold is kept whole";
  EXPECT_TRUE(traces.mentions("hold pieces"));
}

TEST_F(PlayStateNotesTest, OneSongTurnsBackToTheDefaultSkinHalfWay) {
  PlayState::songSkin = "pixelNotes";
  ChartData chart = chartOf({section({row(100, 0), row(764 * 150, 1), row(764 * 150 + 10, 2)})});
  chart.song = "Mono";
  generate(std::move(chart));
  EXPECT_EQ(PlayState::songSkin, "NOTE_assets");
  EXPECT_NE(play->unspawnNotes[2]->get_graphic()->key.find("NOTE_assets"), std::string::npos);
}

// ---- movement

class NoteMovementTest : public PlayStateNotesTest {
 protected:
  // A screen with no chart notes and the given notes active.
  Note& active(double time, int32_t lane, bool player, const Ref<Note>& prev = nullptr, bool sustain = false) {
    if (!play) generate(chartOf({}));
    Ref<Note> n = make<Note>(time, lane, prev, sustain);
    n->mustPress = player;
    n->ignoreNote = true;  // no hit or miss handling unless a test asks
    play->notes->add(n);
    return *n;
  }
  StrumNote& strum(bool player, int32_t lane) {
    return *(player ? play->playerStrums : play->opponentStrums)->member(lane);
  }
};

TEST_F(NoteMovementTest, NoteSitsOnItsReceptorAtItsTimeInBothDirections) {
  Note& up = active(1000, 1, true);
  Note& down = active(1000, 2, false);
  strum(false, 2).downScroll = true;
  for (double position : {0.0, 1000.0}) {
    Conductor::songPosition = position;
    play->moveNotes();
    const double ahead = (1000 - position) * 0.45;
    EXPECT_NEAR(up.get_y(), 50 + ahead, 1e-9) << position;
    EXPECT_NEAR(down.get_y(), 50 - ahead, 1e-9) << position;
    EXPECT_NEAR(up.get_x(), strum(true, 1).get_x(), 1e-9);
    EXPECT_NEAR(up.distance, ahead, 1e-9);
    EXPECT_NEAR(down.distance, -ahead, 1e-9);
  }
}

TEST_F(NoteMovementTest, SpeedAndDirectionShapeThePath) {
  Note& n = active(1000, 0, true);
  play->set_songSpeed(2);
  strum(true, 0).direction = 0;
  strum(true, 0).set_angle(10);
  Conductor::songPosition = 500;
  play->moveNotes();
  // 500 ms ahead at 0.45 px/ms x 2, along the screen's x axis.
  EXPECT_NEAR(n.get_x(), strum(true, 0).get_x() + 450, 1e-9);
  EXPECT_NEAR(n.get_y(), 50, 1e-9);
  EXPECT_DOUBLE_EQ(n.get_angle(), -90 + 10);
  // The receptor's alpha times the note's factor.
  strum(true, 0).set_alpha(0.5);
  n.multAlpha = 0.5;
  n.copyX = false;
  const double x = n.get_x();
  play->moveNotes();
  EXPECT_DOUBLE_EQ(n.get_alpha(), 0.25);
  EXPECT_DOUBLE_EQ(n.get_x(), x);
}

TEST_F(NoteMovementTest, HoldPiecesAreTrimmedAtTheReceptorsCentre) {
  const double center = 50 + 56;  // the receptor's y + half a lane
  // An opponent hold passing its receptor on upscroll: the part above the
  // centre is cut away, so what is drawn starts at the centre.
  Note& head = active(0, 3, false);
  Note& piece = active(100, 3, false, Ref<Note>(&head), true);
  piece.ignoreNote = false;
  Conductor::songPosition = 150;
  play->moveNotes();
  ASSERT_NEAR(piece.get_y(), 50 - 50 * 0.45, 1e-9);
  ASSERT_TRUE(piece.get_clipRect());
  EXPECT_NEAR(piece.get_y() + piece.get_clipRect()->y * piece.scale->get_y(), center, piece.scale->get_y());
  // The same rectangle is reused the next frame.
  FlxRect* first = piece.get_clipRect().get();
  Conductor::songPosition = 160;
  play->moveNotes();
  EXPECT_EQ(piece.get_clipRect().get(), first);

  // On downscroll the part kept runs from the piece's top to the centre.
  Note& head2 = active(0, 1, false);
  Note& piece2 = active(100, 1, false, Ref<Note>(&head2), true);
  piece2.ignoreNote = false;
  strum(false, 1).downScroll = true;
  Conductor::songPosition = 60;
  play->moveNotes();
  ASSERT_LT(piece2.get_y(), center);
  ASSERT_TRUE(piece2.get_clipRect());
  EXPECT_NEAR(piece2.get_y() + piece2.get_clipRect()->height * piece2.scale->get_y(), center, piece2.scale->get_y());
  EXPECT_NEAR(piece2.get_clipRect()->y + piece2.get_clipRect()->height, piece2.frameHeight, 1.0);

  // A receptor that does not reduce holds leaves them whole.
  Note& head3 = active(0, 0, false);
  Note& piece3 = active(100, 0, false, Ref<Note>(&head3), true);
  piece3.ignoreNote = false;
  strum(false, 0).sustainReduce = false;
  Conductor::songPosition = 150;
  play->moveNotes();
  EXPECT_FALSE(piece3.get_clipRect());
  // Nor is a player's piece that was neither hit nor follows a hit.
  Note& head4 = active(0, 2, true);
  Note& piece4 = active(100, 2, true, Ref<Note>(&head4), true);
  play->moveNotes();
  EXPECT_FALSE(piece4.get_clipRect());
}

TEST_F(NoteMovementTest, PastNotesAreRetiredAllInTheSameFrame) {
  std::vector<Weak<Note>> past;
  for (int i = 0; i < 5; ++i) past.emplace_back(Ref<Note>(&active(100 + i, i % 4, i % 2 == 0)));
  Note& kept = active(450, 0, true);
  Conductor::songPosition = 450;  // 350 ms after the first, the kill offset: that one stays
  play->moveNotes();
  EXPECT_EQ(play->notes->length, 6) << "a note exactly at its kill time stays one more frame";
  Conductor::songPosition = 460;
  play->moveNotes();
  // Every past note goes in this one frame, none skipped behind a spliced one.
  EXPECT_EQ(play->notes->length, 1);
  EXPECT_EQ(play->notes->member(0), &kept);
  for (const Weak<Note>& w : past) EXPECT_FALSE(w.get() && w.get()->scale) << "retired notes are destroyed";
}

TEST_F(NoteMovementTest, OpponentPlaysEachNoteOnceWhenItsTimeComes) {
  Note& n = active(1000, 1, false);
  n.ignoreNote = false;
  Weak<Note> weak{Ref<Note>(&n)};
  Conductor::songPosition = 999;
  play->notes->update(0);
  play->moveNotes();
  EXPECT_FALSE(n.hitByOpponent);
  Conductor::songPosition = 1000;
  play->notes->update(0);
  play->moveNotes();
  EXPECT_FALSE(weak.get() && weak.get()->scale) << "a played head note leaves play";
  EXPECT_EQ(play->notes->length, 0);
  EXPECT_EQ(play->runScore.songMisses, 0);
}

TEST_F(NoteMovementTest, BotPlaysPlayerNotesAtTheirTime) {
  generate(chartOf({}));
  play->cpuControlled = true;
  Note& head = active(1000, 0, true);
  head.ignoreNote = false;
  Conductor::songPosition = 999;
  play->moveNotes();
  EXPECT_FALSE(head.wasGoodHit);
  Conductor::songPosition = 1000;
  play->moveNotes();
  EXPECT_EQ(play->notes->length, 0);
  // Notes the bot must not hit pass without a miss.
  Note& hurt = active(1100, 1, true);
  hurt.ignoreNote = true;
  hurt.hitCausesMiss = true;
  Conductor::songPosition = 1500;
  play->moveNotes();
  EXPECT_EQ(play->notes->length, 0);
  EXPECT_EQ(play->runScore.songMisses, 0);
}

TEST_F(NoteMovementTest, UnplayedPlayerNoteIsAMissWhenRetired) {
  struct Case {
    bool ignore, hit, tooLate, ending;
    int misses;
  };
  for (const Case& c : {Case{false, false, false, false, 1}, Case{false, true, false, false, 0},
                        Case{false, true, true, false, 1}, Case{true, false, false, false, 0},
                        Case{false, false, false, true, 0}}) {
    generate(chartOf({}));
    play->endingSong = c.ending;
    Note& n = active(0, 2, true);
    n.ignoreNote = c.ignore;
    n.wasGoodHit = c.hit;
    n.tooLate = c.tooLate;
    Conductor::songPosition = 400;
    play->moveNotes();
    EXPECT_EQ(play->runScore.songMisses, c.misses) << c.ignore << c.hit << c.tooLate << c.ending;
    EXPECT_EQ(play->notes->length, 0);
  }
}

TEST_F(NoteMovementTest, NoteWithoutReceptorIsOnlyRetired) {
  Note& odd = active(1000, 2, true);
  odd.noteData = -1;
  const double y = odd.get_y();
  Conductor::songPosition = 900;
  play->moveNotes();
  EXPECT_DOUBLE_EQ(odd.get_y(), y);
  Conductor::songPosition = 2000;
  play->moveNotes();
  EXPECT_EQ(play->notes->length, 0);
}

}  // namespace playnotestest
