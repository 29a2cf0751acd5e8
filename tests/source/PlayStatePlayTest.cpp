// The song screen while a chart plays: key presses on the stage judged
// against the notes, ghost presses, the frame's song clock, note spawning and
// health cap, the camera lean and the control operations. A small screen
// stands up the parts the tests need (receptors, notes, key lists) on the
// running game; key events go through the stage as the platform delivers
// them, so the engine keyboard sees them too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/AllocationCount.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "platform/KeyboardEvent.h"
#include "platform/Stage.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteSplash.h"
#include "source/play/notes/StrumNote.h"
#include "source/presence/DiscordClient.h"
#include "tests/source/GameScreenEnv.h"

namespace {

constexpr int32_t kLeft = 65;   // A, first key of the left lane
constexpr int32_t kDown = 83;   // S
constexpr int32_t kRight = 68;  // D

// A song screen with receptors, an empty note group and the key lists, as
// far as the tests below need them; nothing is loaded from a chart.
class PlayingScreen : public PlayState {
 public:
  void create() override {
    MusicBeatState::create();
    strumLine = make<FlxSprite>(0, 50);
    strumLineNotes = make<FlxTypedGroup<StrumNote>>();
    opponentStrums = make<FlxTypedGroup<StrumNote>>();
    playerStrums = make<FlxTypedGroup<StrumNote>>();
    add(strumLineNotes);
    for (int32_t player = 0; player < 2; ++player) {
      for (int32_t lane = 0; lane < 4; ++lane) {
        auto strum = make<StrumNote>(42, 50, lane, player);
        (player == 0 ? opponentStrums : playerStrums)->add(strum);
        strumLineNotes->add(strum);
        strum->postAddedToGroup();
      }
    }
    notes = make<FlxTypedGroup<Note>>();
    add(notes);
    grpNoteSplashes = make<FlxTypedGroup<NoteSplash>>();
    add(grpNoteSplashes);
    keysArray = {{kLeft, 37}, {kDown, 40}, {87, 38}, {kRight, 39}};
    keysPressed.assign(4, false);
    camFollow = FlxPoint::get(0, 0);
    camFollowPos = make<FlxObject>(0, 0, 1, 1);
    generatedMusic = true;
    startedCountdown = true;
  }

  // A player note of `lane` at `time` ms, spawned.
  Note* addNote(double time, int32_t lane, bool player = true) {
    auto note = make<Note>(time, lane);
    note->mustPress = player;
    notes->insert(0, note);
    return note.get();
  }
};

class PlayStatePlayTest : public GameScreenEnv {
 protected:
  void SetUp() override {
    GameScreenEnv::SetUp();
    ClientPrefs::ghostTapping = false;
    Conductor::changeBPM(100);
    Conductor::safeZoneOffset = ClientPrefs::safeFrames / 60 * 1000;
    PlayState::SONG = ChartData{};
    PlayState::SONG->song = "Test Song";
    PlayState::SONG->notes.resize(4);
    screen = make<PlayingScreen>();
    // The screen runs at once, not behind its opening fade.
    FlxTransitionableState::skipNextTransOut = true;
    startWith(screen);
    ASSERT_EQ(screen->subState, nullptr);
    // The listeners the song screen's set-up puts on the stage.
    Ref<PlayingScreen> s = screen;
    stage->addEventListener(platform::KeyboardEvent::KEY_DOWN,
                            platform::Listener::fromCallable(s.get(), [s](platform::Event& e) {
                              s->onKeyPress(static_cast<platform::KeyboardEvent*>(&e));
                            }));
    stage->addEventListener(platform::KeyboardEvent::KEY_UP,
                            platform::Listener::fromCallable(s.get() + 1, [s](platform::Event& e) {
                              s->onKeyRelease(static_cast<platform::KeyboardEvent*>(&e));
                            }));
  }
  void TearDown() override {
    screen = nullptr;
    PlayState::SONG.reset();
    GameScreenEnv::TearDown();
  }

  void key(const char* type, int32_t code) {
    // A letter key carries its typed character, as the platform sends it.
    const int charCode = code >= 65 && code <= 90 ? code + 32 : 0;
    platform::KeyboardEvent event(type, true, false, charCode, code);
    stage->dispatchEvent(event);
  }
  void press(int32_t code) { key(platform::KeyboardEvent::KEY_DOWN, code); }
  void release(int32_t code) { key(platform::KeyboardEvent::KEY_UP, code); }
  // Sets the clock and lets every note work out whether it can be hit.
  void at(double ms) {
    Conductor::songPosition = ms;
    for (int32_t i = 0; i < screen->notes->length; ++i) {
      if (Note* n = screen->notes->member(i)) n->update(0);
    }
  }
  int32_t hitCount(const std::vector<Note*>& list) {
    int32_t n = 0;
    for (Note* note : list) n += note->wasGoodHit ? 1 : 0;
    return n;
  }

  Ref<PlayingScreen> screen;
};

TEST_F(PlayStatePlayTest, OnePressHitsTheEarliestNoteAndItsStackWithinOneMillisecond) {
  struct Case {
    const char* name;
    std::vector<double> times;
    int32_t hits;
  };
  const Case cases[] = {
      {"half a millisecond apart", {1000, 1000.5}, 2},
      {"two milliseconds apart", {1000, 1002}, 1},
      {"second 0.4 ms and third 5 ms after the first", {1000, 1000.4, 1005}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Note*> made;
    std::vector<Ref<Note>> held;
    for (double t : c.times) {
      made.push_back(screen->addNote(t, 0));
      held.emplace_back(made.back());
    }
    at(1000);
    const int32_t combo = screen->combo;
    press(kLeft);
    release(kLeft);
    step();
    EXPECT_EQ(hitCount(made), c.hits);
    EXPECT_EQ(screen->combo - combo, c.hits);
    EXPECT_TRUE(made.front()->wasGoodHit) << "the earliest note is always hit";
    screen->notes->clear();
  }
}

TEST_F(PlayStatePlayTest, AHeldKeyJudgesOnceAndItsRepeatsNothing) {
  Ref<Note> first(screen->addNote(1000, 1));
  Ref<Note> second(screen->addNote(1060, 1));
  at(1000);
  press(kDown);
  EXPECT_TRUE(first->wasGoodHit);
  // The system's key repeat: more key-downs of the key still held.
  press(kDown);
  press(kDown);
  EXPECT_FALSE(second->wasGoodHit);
  EXPECT_EQ(screen->runScore.songMisses, 0);
  step();
  release(kDown);
  step();
  press(kDown);
  EXPECT_TRUE(second->wasGoodHit) << "a new press after the release is judged";
}

TEST_F(PlayStatePlayTest, GhostPressesCostAsTheGhostTappingSettingSays) {
  struct Case {
    const char* name;
    bool ghostTapping;
    bool noteInOtherLane;
    double healthLost;
    int32_t misses;
  };
  const Case cases[] = {
      {"ghost tapping off", false, false, 0.05, 1},
      {"ghost tapping on, nothing to hit anywhere", true, false, 0, 0},
      {"ghost tapping on, a note waits in another lane", true, true, 0.05, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientPrefs::ghostTapping = c.ghostTapping;
    screen->notes->clear();
    screen->health = 1;
    screen->runScore.songMisses = 0;
    if (c.noteInOtherLane) screen->addNote(2000, 3);
    at(2000);
    press(kLeft);
    release(kLeft);
    step();
    EXPECT_NEAR(1 - screen->health, c.healthLost, 1e-9);
    EXPECT_EQ(screen->runScore.songMisses, c.misses);
    EXPECT_EQ(screen->playerStrums->member(0)->animation->get_curAnim()->name, std::optional<std::string>("static"));
  }
}

TEST_F(PlayStatePlayTest, PressesDuringTheCountdownAreJudgedOnTheSongClockNotOnOtherMusic) {
  // The menu's music may still be the engine's music while the countdown
  // runs: its position says nothing about the chart.
  screen->startingSong = true;
  Ref<Note> note(screen->addNote(-200, 0));
  at(-200);
  press(kLeft);
  EXPECT_TRUE(note->wasGoodHit);
  EXPECT_EQ(Conductor::songPosition, -200) << "the clock is left as it was";
}

TEST_F(PlayStatePlayTest, AnUnboundKeyOrBotPlayChangesNothing) {
  Ref<Note> note(screen->addNote(1000, 0));
  at(1000);
  press(90);  // Z: bound to no lane
  EXPECT_FALSE(note->wasGoodHit);
  EXPECT_EQ(screen->runScore.songMisses, 0);
  screen->cpuControlled = true;
  press(kLeft);
  EXPECT_FALSE(note->wasGoodHit);
  EXPECT_EQ(screen->getKeyFromEvent(-1), -1);
  EXPECT_EQ(screen->getKeyFromEvent(39), 3);
}

TEST_F(PlayStatePlayTest, TheCountdownClockRunsOnFrameTimeAndStartsTheSongAtZero) {
  screen->startingSong = true;
  Conductor::songPosition = -50;
  step();
  EXPECT_NEAR(Conductor::songPosition, -50 + 1000.0 / 60, 0.5);
  EXPECT_TRUE(screen->startingSong);
  steps(3);
  EXPECT_FALSE(screen->startingSong) << "the song starts once the clock reaches 0";
}

TEST_F(PlayStatePlayTest, NotesSpawnAheadOfTheirTimeByTheScrollSpeed) {
  struct Case {
    double speed;
    double window;
  };
  for (const Case& c : {Case{1, 3000}, Case{2.5, 3000}, Case{0.5, 6000}}) {
    SCOPED_TRACE(c.speed);
    screen->notes->clear();
    screen->unspawnNotes.clear();
    screen->set_songSpeed(c.speed);
    Conductor::songPosition = 0;
    screen->unspawnNotes.push_back(make<Note>(c.window - 30, 0));
    screen->unspawnNotes.push_back(make<Note>(c.window + 30, 0));
    step();  // the clock is near 17 ms: the first is due, the second not
    EXPECT_EQ(screen->notes->length, 1);
    EXPECT_EQ(screen->unspawnNotes.size(), 1u);
  }
}

TEST_F(PlayStatePlayTest, HealthAboveTwoIsCutBackInTheFrame) {
  screen->health = 2.4;
  step();
  EXPECT_EQ(screen->health, 2);
}

TEST_F(PlayStatePlayTest, AScrollSpeedThatCannotMoveNotesIsRefused) {
  screen->set_songSpeed(2);
  EXPECT_EQ(screen->noteKillOffset, 175);
  for (double bad : {0.0, 0.001, -1.0, std::nan(""), static_cast<double>(INFINITY)}) {
    screen->set_songSpeed(bad);
    EXPECT_EQ(screen->get_songSpeed(), 2);
    EXPECT_EQ(screen->noteKillOffset, 175);
  }
}

TEST_F(PlayStatePlayTest, SongTimeIsNeverBeforeTheStart) {
  screen->setSongTime(-300);
  EXPECT_EQ(Conductor::songPosition, 0);
  screen->setSongTime(std::nan(""));
  EXPECT_EQ(Conductor::songPosition, 0);
}

TEST_F(PlayStatePlayTest, AGhostPressLeansThePlayerSideLikeAHit) {
  PlayState::SONG->notes[0].mustHitSection = true;
  screen->noteMissPress(0);
  EXPECT_EQ(screen->bfCamX, -25);
  EXPECT_EQ(screen->bfCamY, 0);
  screen->setDirection(true, 2);
  EXPECT_EQ(screen->dadCamY, -25);
  screen->setDirection(true, 7);  // not a direction: the lean stays
  EXPECT_EQ(screen->dadCamY, -25);
}

TEST_F(PlayStatePlayTest, MissedStackedNotesCountAsOneMissAndComboStopsAt9999) {
  Note* a = screen->addNote(1000, 2);
  screen->addNote(1000.5, 2);
  Ref<Note> held(a);
  screen->noteMiss(a);
  EXPECT_EQ(screen->runScore.songMisses, 1);
  // The duplicate goes at once; the missed note itself is left to the frame.
  EXPECT_EQ(screen->notes->countLiving(), 1);
  EXPECT_EQ(screen->notes->member(0), a);

  screen->combo = 9999;
  Ref<Note> note(screen->addNote(1000, 1));
  Conductor::songPosition = 1000;
  screen->goodNoteHit(note.get());
  EXPECT_EQ(screen->combo, 9999);
}

TEST_F(PlayStatePlayTest, RatingsFollowTheJudgementWindowsAndTheRatingOffset) {
  struct Case {
    double late;  // ms after the note's time
    int32_t offset;
    const char* rating;
  };
  const Case cases[] = {
      {static_cast<double>(ClientPrefs::sickWindow), 0, "sick"},
      {ClientPrefs::sickWindow + 1.0, 0, "good"},
      {20, 20, "sick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.late);
    ClientPrefs::ratingOffset = c.offset;
    Ref<Note> note(screen->addNote(1000, 0));
    Conductor::songPosition = 1000 + c.late;
    screen->popUpScore(note.get());
    EXPECT_EQ(note->rating, c.rating);
  }
  ClientPrefs::ratingOffset = 0;
}

TEST_F(PlayStatePlayTest, AHitShowsItsRatingAndAtLeastThreeComboDigitsBelowTheReceptors) {
  struct Case {
    int32_t comboBefore;
    int32_t digits;
  };
  for (const Case& c : {Case{11, 3}, Case{0, 3}, Case{999, 4}}) {
    SCOPED_TRACE(c.comboBefore);
    screen->combo = c.comboBefore;
    const int32_t receptorsAt = screen->indexOf(screen->strumLineNotes.get());
    Ref<Note> note(screen->addNote(1000, 0));
    Conductor::songPosition = 1000;
    screen->goodNoteHit(note.get());
    // The rating and the digits go in front of the receptors in the list.
    EXPECT_EQ(screen->indexOf(screen->strumLineNotes.get()) - receptorsAt, 1 + c.digits);
  }
}

// The pop-ups of a hit whose fades have ended are taken again by a later
// hit, looking as new ones do: opaque, at their pictures' sizes, thrown up
// afresh; nothing of the first hit is left on the screen.
TEST_F(PlayStatePlayTest, APopUpWhoseFadeEndedIsTakenAgainAsIfNew) {
  struct Seen {
    FlxSprite* sprite;
    double width, height;
  };
  auto hit = [&](double at) {
    screen->combo = 11;
    const int32_t receptorsAt = screen->indexOf(screen->strumLineNotes.get());
    Ref<Note> note(screen->addNote(at, 0));
    Conductor::songPosition = at;
    screen->goodNoteHit(note.get());
    std::vector<Seen> shown;
    for (int32_t i = receptorsAt; i < screen->indexOf(screen->strumLineNotes.get()); ++i) {
      auto* sprite = dynamic_cast<FlxSprite*>(screen->members[static_cast<size_t>(i)].get());
      if (sprite) shown.push_back({sprite, sprite->get_width(), sprite->get_height()});
    }
    return shown;
  };
  const std::vector<Seen> first = hit(1000);
  ASSERT_EQ(first.size(), 4u);  // the rating and three digits
  for (const Seen& s : first) ASSERT_TRUE(s.sprite->get_graphic()) << "the build's pictures";
  steps(150);  // past every fade
  for (const Seen& s : first)
    EXPECT_LT(screen->indexOf(s.sprite), 0) << "off the screen once faded";
  const std::vector<Seen> second = hit(3500);
  ASSERT_EQ(second.size(), first.size());
  // The first hit's hidden combo label, kept with the rest, may stand in for
  // one of them.
  size_t reused = 0;
  for (const Seen& now : second)
    reused += std::any_of(first.begin(), first.end(), [&](const Seen& s) { return s.sprite == now.sprite; });
  EXPECT_GE(reused, first.size() - 1);
  for (size_t i = 0; i < second.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(second[i].sprite->get_alpha(), 1);
    EXPECT_DOUBLE_EQ(second[i].width, first[i].width);
    EXPECT_DOUBLE_EQ(second[i].height, first[i].height);
    EXPECT_LT(second[i].sprite->velocity->get_y(), 0) << "thrown up again";
  }
}

// Hits once warm: each one's rating, combo digits and splash come from the
// pools, and their fades are the ones kept with them, run again. The hits
// and the frames their fades run through allocate nothing, counted by the
// benchmarks' allocation counter (bench/AllocationCount.h), which the game's
// tests link.
TEST_F(PlayStatePlayTest, HitsOnceWarmAndTheFramesOfTheirFadesAllocateNothing) {
#ifndef BT_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "the sanitizers keep their own operator new: nothing counts allocations";
#endif
  ClientPrefs::noteSplashes = true;
  // Made before anything is counted: the notes are the chart's, made when
  // it is read.
  std::vector<Ref<Note>> chart;
  for (int32_t i = 0; i < 24; ++i) chart.push_back(make<Note>(1000.0 * (i + 1), i % 4));
  screen->makeRoomForRetiredNotes(chart.size());
  auto hit = [&](int32_t i, int32_t comboBefore) {
    Note* note = chart[static_cast<size_t>(i)].get();
    note->mustPress = true;
    screen->notes->insert(0, chart[static_cast<size_t>(i)]);
    screen->combo = comboBefore;
    Conductor::songPosition = note->strumTime;
    screen->goodNoteHit(note);
  };
  // Pairs of hits in the four lanes, the second while the first's pop-ups
  // are still up, then both faded; their combos show every digit, three or
  // four of them. `count` pairs from note `first` on; how many showed a
  // splash.
  auto pairs = [&](int32_t first, int32_t count) {
    int32_t shown = 0;
    for (int32_t k = 0; k < count; ++k) {
      const int32_t i = first + 2 * k;
      hit(i, 100 + 1234 * k);
      steps(20);
      hit(i + 1, 567 + 1111 * k);
      shown += screen->grpNoteSplashes->countLiving() > 0;
      steps(150);
    }
    return shown;
  };
  // Once to warm: the pictures loaded, the pools and the draw lists grown.
  ASSERT_EQ(pairs(0, 6), 6);
  // BT_TRACE_ALLOCS=N prints where the first N counted allocations come from.
  if (const char* trace = std::getenv("BT_TRACE_ALLOCS")) traceAllocationStacks(std::atoi(trace));
  const long long before = allocationCount();
  const int32_t shown = pairs(12, 6);
  const long long made = allocationCount() - before;
  traceAllocationStacks(0);
  EXPECT_EQ(shown, 6) << "each pair showed its splashes";
  EXPECT_EQ(screen->combo, 567 + 1111 * 5 + 1);
  EXPECT_EQ(made, 0) << "allocations over twelve hits and their fades";
}

TEST_F(PlayStatePlayTest, ASplashForALaneOutsideTheRowsReadsNoColourRow) {
  screen->spawnNoteSplash(100, 100, -1);
  screen->spawnNoteSplash(100, 100, 7);
  EXPECT_EQ(screen->grpNoteSplashes->countLiving(), 2);
}

TEST_F(PlayStatePlayTest, ASickHitOnAChartWithABlankSplashSkinShowsTheDefaultSplash) {
  // Built-in charts carry "splashSkin": "", and the chart's notes copy it
  // when their type is set.
  ClientPrefs::noteSplashes = true;
  PlayState::SONG->splashSkin = std::string();
  Ref<Note> note(screen->addNote(1000, 1));
  note->set_noteType(std::string("Alt Animation"));
  note->set_noteType(std::string());
  ASSERT_EQ(note->noteSplashTexture, std::optional<std::string>(""));
  screen->spawnNoteSplashOnNote(note.get());
  ASSERT_EQ(screen->grpNoteSplashes->countLiving(), 1);
  bool shown = false;
  screen->grpNoteSplashes->forEachAlive([&](NoteSplash* s) {
    if (s->textureLoaded == std::optional<std::string>("noteSplashes") && s->animation->get_curAnim()) shown = true;
  });
  EXPECT_TRUE(shown) << "the splash plays from the default atlas";
}

TEST_F(PlayStatePlayTest, LosingFocusShowsThePausedPresenceUnlessTheSongIsPaused) {
  screen->detailsPausedText = "Paused - Test Song";
  screen->curSong = "Test Song";
  screen->storyDifficultyText = "Hard";
  screen->paused = true;
  DiscordClient::lastPresence = Dynamic();
  screen->onFocusLost();
  EXPECT_TRUE(DiscordClient::lastPresence.isNull()) << "a paused song leaves the presence alone";
  screen->paused = false;
  screen->onFocusLost();
  EXPECT_EQ(DiscordClient::lastPresence.get("details").asString(), "Paused - Test Song");
  EXPECT_EQ(DiscordClient::lastPresence.get("state").asString(), "Test Song (Hard)");
}

}  // namespace
