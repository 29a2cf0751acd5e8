// A film a song's script starts once the countdown has begun (from
// "onCreatePost") plays over the running song, as a player meets it: keys
// are real SDL events, the sound is mixed in step with the hand-stepped
// clock. Once the film has ended, or has been refused, the song is the
// player's again: a press on a note hits it and a long note held through
// takes its whole tail, whether the presses come through the key listeners
// or are read as controls each frame (controller mode).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/ScriptSongEnv.h"
#include "tests/source/VideoWait.h"

namespace {

class FilmOverTheSongTest : public ScriptSongEnv {
 protected:
  void TearDown() override {
    ClientPrefs::controllerMode = false;
    ScriptSongEnv::TearDown();
  }
  // The film's black backdrop (three screens wide and high around the view).
  bool backdropShown() const {
    for (const Ref<FlxBasic>& m : screen->members)
      if (auto* s = dynamic_cast<FlxSprite*>(m.get()); s && s->get_x() == -1280 && s->get_y() == -720) return true;
    return false;
  }
  // The player's first note (a tap, or the head of a long note) at least
  // half a second ahead, and the pieces of its tail.
  Ref<Note> nextNote(bool longNote, std::vector<Ref<Note>>& tail) const {
    std::vector<Ref<Note>> all(screen->unspawnNotes.begin(), screen->unspawnNotes.end());
    for (int32_t i = 0; i < screen->notes->slotCount(); ++i)
      if (Note* n = screen->notes->member(i); n && n->get_alive()) all.emplace_back(n);
    Ref<Note> head;
    for (const Ref<Note>& n : all)
      if (n->mustPress && !n->isSustainNote && (n->sustainLength > 0) == longNote &&
          n->strumTime > Conductor::songPosition + 500 && (!head || n->strumTime < head->strumTime))
        head = n;
    if (!head) return head;
    for (const Ref<Note>& n : all)
      if (n->mustPress && n->isSustainNote && n->noteData == head->noteData && n->strumTime > head->strumTime &&
          n->strumTime <= head->strumTime + head->sustainLength + 1)
        tail.push_back(n);
    return head;
  }
  void untilSongAt(double ms) {
    for (int i = 0; i < 3000 && Conductor::songPosition < ms && screen->isRunning(); ++i) tick();
  }
};

TEST_F(FilmOverTheSongTest, OnceAFilmStartedAfterTheCountdownEndsOrIsRefusedThePlayersPressesCount) {
  const std::string fifo = (modsFolder() / "videos/pipe.ogv").string();
  write("videos/.keep", "");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const SDL_Scancode laneKeys[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_D};
  struct Case {
    const char* film;
    bool controllerMode;  // the presses read as controls each frame, not by the key listeners
  };
  for (const Case& c : {Case{"lamplight-intro", false}, Case{"pipe", false}, Case{"lamplight-intro", true}}) {
    const std::string film = c.film;
    SCOPED_TRACE(film + (c.controllerMode ? " (controller mode)" : ""));
    ClientPrefs::controllerMode = c.controllerMode;
    bt_test::PipeWatchdog watchdog(fifo);
    script("film", "function onCreatePost() startVideo('" + film + "') end\n");
    screen = open(chart("first-light"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->startedCountdown) << "the countdown began before the film";
    EXPECT_TRUE(backdropShown()) << "the film is on";
    screen->practiceMode = true;  // the notes the film covers cost no run
    bt_test::framesWithVideo([&] { tick(); }, [&] { return !backdropShown(); }, 3000);
    watchdog.stop();
    ASSERT_FALSE(backdropShown()) << "the film has ended";

    std::vector<Ref<Note>> none, tail;
    Ref<Note> tap = nextNote(false, none);
    ASSERT_TRUE(tap);
    untilSongAt(tap->strumTime);
    push({bt_test::keyEvent(SDL_KEYDOWN, laneKeys[tap->noteData])});
    tick();
    push({bt_test::keyEvent(SDL_KEYUP, laneKeys[tap->noteData])});
    tick();
    EXPECT_TRUE(tap->wasGoodHit) << "the press hits the note at " << tap->strumTime << " ms";

    Ref<Note> held = nextNote(true, tail);
    ASSERT_TRUE(held);
    ASSERT_FALSE(tail.empty());
    untilSongAt(held->strumTime);
    push({bt_test::keyEvent(SDL_KEYDOWN, laneKeys[held->noteData])});
    untilSongAt(held->strumTime + held->sustainLength + 200);
    push({bt_test::keyEvent(SDL_KEYUP, laneKeys[held->noteData])});
    tick();
    EXPECT_TRUE(held->wasGoodHit) << "the press hits the long note at " << held->strumTime << " ms";
    const auto taken = std::count_if(tail.begin(), tail.end(), [](const Ref<Note>& n) { return n->wasGoodHit; });
    EXPECT_EQ(taken, static_cast<std::ptrdiff_t>(tail.size())) << "the tail held through is taken";
  }
}

}  // namespace
