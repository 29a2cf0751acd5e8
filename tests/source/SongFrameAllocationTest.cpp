// The running song screen's warm frames allocate nothing: a built-in chart
// on its stage, played by the bot, so that notes arrive, hits throw their
// rating and combo pop-ups and splashes and hold pieces are trimmed at the
// receptors, each frame updated and drawn into the window; and the
// frame-rate counter showing new figures. Once the count-in and the first seconds have
// run, the pools, the draw batches and the texts have what the chart can
// need. The same with the player's own keys: real SDL key events read by
// the platform, each note pressed at its time and each hold kept down to its
// end. Counted by the benchmarks' allocation counter (bench/
// AllocationCount.h), which the game's tests link.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "engine/FlxCamera.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxRect.h"
#include "engine/text/FlxText.h"
#include "platform/BitmapData.h"
#include "platform/audio/Mixer.h"
#include "platform/geom/ColorTransform.h"
#include "platform/text/FaceLibrary.h"
#include "platform/text/FontFace.h"
#include "source/boot/FPS.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "tests/fixtures/CameraCapture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/SongOnWindowEnv.h"
#include "tests/source/WholeSongRun.h"

namespace {

class SongFrameAllocationTest : public SongOnWindowEnv {
 protected:
  static constexpr int kRate = 44100;

  void SetUp() override {
    // The instrumental is mixed in step with the frames, so that the song
    // clock, which follows it, moves.
    loopback_ = platform::audio::Mixer::openLoopback(kRate);
    // The game's 1280 x 720 area drawn at a quarter of its size: the same
    // draw path (batches, cameras, texts, uploads) for a sixteenth of the
    // software GL driver's pixels; no picture is looked at.
    windowWidth = 320;
    windowHeight = 180;
    SongOnWindowEnv::SetUp();
    if (IsSkipped()) return;
    if (!loopback_) GTEST_SKIP() << "no loopback sound output";
    audio_.assign(2 * kRate / 10, 0.f);
    ClientPrefs::noteSplashes = true;
    ClientPrefs::ghostTapping = true;
    ClientPrefs::scoreZoom = true;
  }

  void TearDown() override {
    SongOnWindowEnv::TearDown();
    PlayState::SONG.reset();
    platform::audio::Mixer::close();
  }

  // What the frames played showed.
  struct Seen {
    int32_t hits = 0;           // notes of the player's judged
    int32_t piecesTrimmed = 0;  // frames that trimmed a hold's piece
    long long allocations = 0;  // in the game's frames and their drawing
  };

  static int32_t judged(const PlayState& screen) {
    const RunScore& r = screen.runScore;
    return r.sicks + r.goods + r.bads + r.shits;
  }

  // A lane key going down or up at a chart time.
  struct KeyAt {
    double time;
    bool down;
    SDL_Scancode key;
  };
  // The player's part of the built-in chart data/<id>/<id>.json as key
  // events: each press at its note, each key up at the end of its hold or
  // tap, in time order.
  void playerKeys(const std::string& id) {
    const bt_test::PlayerPart part = bt_test::readPlayerPart(id);
    for (const bt_test::PlannedPress& p : part.presses) {
      const SDL_Scancode key = bt_test::WholeSongRun::kLaneKeys[p.lane];
      keys_.push_back({p.time, true, key});
      keys_.push_back({p.releaseAt, false, key});
    }
    std::stable_sort(keys_.begin(), keys_.end(), [](const KeyAt& a, const KeyAt& b) { return a.time < b.time; });
  }

  // `n` frames of play, each with its length of sound mixed first and the
  // player's keys due by the middle of the frame put in SDL's queue; the
  // platform reads them in the frame.
  Seen play(PlayState& screen, int n, bool draw) {
    Seen seen;
    const int32_t judgedBefore = judged(screen);
    for (int i = 0; i < n; ++i) {
      for (int32_t k = 0; screen.notes && k < screen.notes->length; ++k) {
        Note* note = screen.notes->member(k);
        if (note && note->get_alive() && note->isSustainNote && note->get_clipRect()) {
          ++seen.piecesTrimmed;
          break;
        }
      }
      // Outside the count, as a sound device's own thread would mix it.
      const int samples = static_cast<int>((frames_ + 1) * 17 * kRate / 1000 - (frames_ * 17 * kRate / 1000));
      ++frames_;
      platform::audio::Mixer::render(audio_.data(), samples);
      platform::audio::Mixer::pump();
      while (nextKey_ < keys_.size() && keys_[nextKey_].time <= Conductor::songPosition + 8.5) {
        const KeyAt& k = keys_[nextKey_++];
        SDL_Event e = bt_test::keyEvent(k.down ? SDL_KEYDOWN : SDL_KEYUP, k.key);
        e.key.timestamp = SDL_GetTicks();
        EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
      }
      const long long before = allocationCount();
      app->pumpEvents();
      frame();
      if (draw) app->drawFrame();
      seen.allocations += allocationCount() - before;
    }
    seen.hits = judged(screen) - judgedBefore;
    return seen;
  }

  bool loopback_ = false;
  int64_t frames_ = 0;
  std::vector<float> audio_;
  std::vector<KeyAt> keys_;
  size_t nextKey_ = 0;
};

TEST_F(SongFrameAllocationTest, WarmFramesOfABotPlayedSongAllocateNothingButTheirFirstDrawnGlyphs) {
#ifndef BT_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "the sanitizers keep their own operator new: nothing counts allocations";
#endif
  // The densest built-in chart, with holds.
  Ref<PlayState> screen = open(chart("brass-lantern", "-hard"));
  ASSERT_TRUE(screen);
  // The bot plays: each note hit at its time, holds through their pieces.
  screen->cpuControlled = true;

  // The count-in and the song's first seconds (its first notes come some
  // ten seconds in), the last of them drawn.
  play(*screen, 60 * 13, false);
  const Seen warm = play(*screen, 60 * 3, true);
  ASSERT_FALSE(screen->startingSong) << "the song is playing";
  ASSERT_GT(warm.hits, 0) << "at " << Conductor::songPosition << " ms";

  if (const char* trace = std::getenv("BT_TRACE_ALLOCS")) traceAllocationStacks(std::atoi(trace));
  const size_t glyphsBefore = platform::text::FaceLibrary::instance().glyphsCached();
  const Seen counted = play(*screen, 60 * 6, true);
  const long long made = counted.allocations;
  // A digit of the clock or a count drawn at a quarter-pixel place it never
  // had is rendered once and kept: its coverage and its entry.
  const long long newGlyphs =
      static_cast<long long>(platform::text::FaceLibrary::instance().glyphsCached() - glyphsBefore);
  traceAllocationStacks(0);

  EXPECT_GE(counted.hits, 5) << "notes arrived and were hit";
  EXPECT_GT(counted.piecesTrimmed, 0) << "a hold was played through its pieces";
  EXPECT_EQ(screen->runScore.songMisses, 0) << "every note was hit";
  EXPECT_LE(made, 2 * newGlyphs) << "allocations over six seconds of warm frames, " << newGlyphs
                                 << " glyphs drawn for the first time";
}

TEST_F(SongFrameAllocationTest, WarmFramesOfASongPlayedByRealKeysAllocateNothingButTheirFirstDrawnGlyphs) {
#ifndef BT_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "the sanitizers keep their own operator new: nothing counts allocations";
#endif
  // A built-in chart with holds, played by the player's keys.
  playerKeys("brass-lantern");
  Ref<PlayState> screen = open(chart("brass-lantern"));
  ASSERT_TRUE(screen);
  ASSERT_FALSE(screen->cpuControlled);

  // The count-in and the song's first notes, the last of them drawn.
  play(*screen, 60 * 13, false);
  const Seen warm = play(*screen, 60 * 4, true);
  ASSERT_FALSE(screen->startingSong) << "the song is playing";
  ASSERT_GT(warm.hits, 0) << "at " << Conductor::songPosition << " ms";

  if (const char* trace = std::getenv("BT_TRACE_ALLOCS")) traceAllocationStacks(std::atoi(trace));
  const size_t glyphsBefore = platform::text::FaceLibrary::instance().glyphsCached();
  const size_t keysBefore = nextKey_;
  const int32_t scoreBefore = screen->runScore.songScore;
  const Seen counted = play(*screen, 60 * 8, true);
  const long long made = counted.allocations;
  const long long newGlyphs =
      static_cast<long long>(platform::text::FaceLibrary::instance().glyphsCached() - glyphsBefore);
  traceAllocationStacks(0);

  EXPECT_GE(nextKey_ - keysBefore, 10u) << "keys went down and up";
  EXPECT_GE(counted.hits, 5) << "notes arrived and were pressed";
  EXPECT_GT(counted.piecesTrimmed, 0) << "a hold was kept down through its pieces";
  EXPECT_GT(screen->runScore.songScore, scoreBefore) << "the score changed";
  EXPECT_EQ(screen->runScore.songMisses, 0) << "every note was pressed on time";
  EXPECT_LE(made, 2 * newGlyphs) << "allocations over eight seconds of warm frames, " << newGlyphs
                                 << " glyphs drawn for the first time";
}

// Batches made ahead have room for a run of coloured quads whatever an
// earlier screen left waiting in the shared list of unused items: ones that
// never drew, or ones that drew uncoloured quads only. A song screen makes
// its batches ahead after other screens (and, in the tests, other tests)
// have used the list, and its busiest frames draw coloured pop-ups.
TEST_F(SongFrameAllocationTest, BatchesMadeAheadDrawColouredQuadsWithoutAllocatingWhateverWasLeftWaiting) {
#ifndef BT_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "the sanitizers keep their own operator new: nothing counts allocations";
#endif
  static constexpr size_t kBatches = 8;
  Ref<FlxCamera> camera = make<FlxCamera>(0, 0, 100, 60);
  std::array<Ref<FlxFrame>, 2> frames;
  std::array<Ref<FlxGraphic>, 2> graphics;
  for (size_t g = 0; g < graphics.size(); ++g) {
    graphics[g] = make<FlxGraphic>(nullptr, platform::BitmapData::create(4, 4, true, g ? 0xFF00FF00u : 0xFFFF0000u));
    frames[g] = make<FlxFrame>(graphics[g]);
    frames[g]->set_frame(FlxRect::get(0, 0, 4, 4));
  }
  const FlxMatrix identity;
  const platform::ColorTransform redHalf(0.5, 1, 1, 1);
  // One quad per batch, the graphics taking turns so that none shares one.
  auto drawBatches = [&](const platform::ColorTransform* transform) {
    for (size_t i = 0; i < kBatches; ++i) camera->drawPixels(frames[i % 2].get(), nullptr, identity, transform);
  };
  // Fresh items at the front of the list, so that no case sees another's.
  auto leaveNew = [] {
    for (size_t i = 0; i < kBatches; ++i) {
      Ref<FlxDrawQuadsItem> item = make<FlxDrawQuadsItem>();
      item->nextTyped = FlxCamera::_storageTilesHead();
      FlxCamera::_storageTilesHead() = item;
    }
  };
  struct Left {
    const char* what;
    bool drewUncoloured;
  };
  const Left cases[] = {{"items that never drew", false}, {"items that drew uncoloured quads", true}};
  for (const Left& c : cases) {
    SCOPED_TRACE(c.what);
    leaveNew();
    if (c.drewUncoloured) {
      drawBatches(nullptr);
      camera->clearDrawStack();
    }
    FlxCamera::makeQuadBatchesAhead(kBatches);
    const long long before = allocationCount();
    drawBatches(&redHalf);
    const long long made = allocationCount() - before;
    ASSERT_EQ(bt_test::queuedQuads(*camera).size(), kBatches);
    camera->clearDrawStack();
    EXPECT_EQ(made, 0) << "allocations drawing " << kBatches << " coloured batches made ahead";
  }
}

// A glyph rendered for the first time allocates its cache entry and its
// coverage and nothing more, however full the cache already is: the cache
// of a face never grows its table, so that the count of a warm frame does
// not depend on how many glyphs earlier screens (or tests) drew.
TEST_F(SongFrameAllocationTest, AGlyphRenderedForTheFirstTimeAllocatesItsEntryAndCoverageAtAnyFillOfTheCache) {
#ifndef BT_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "the sanitizers keep their own operator new: nothing counts allocations";
#endif
  platform::text::FontFace* shared = platform::text::FaceLibrary::instance().bundled("DejaVuSans.ttf");
  ASSERT_TRUE(shared);
  std::string error;
  // A face of its own, its cache empty whatever ran before.
  std::unique_ptr<platform::text::FontFace> face =
      platform::text::FontFace::load(shared->bytes(), "glyph-cache-test", error);
  ASSERT_TRUE(face) << error;
  // Glyphs of the face at each quarter-pixel offset, past several sizes the
  // table of a growing cache would have taken on the way.
  long long most = 0;
  size_t worstAt = 0;
  for (uint32_t id = 1; id <= 1000; ++id) {
    for (int subX = 0; subX < 4; ++subX) {
      const size_t cached = face->glyphCacheCount();
      const long long before = allocationCount();
      face->glyph(id, 11, subX, 0, false, false);
      const long long made = allocationCount() - before;
      ASSERT_EQ(face->glyphCacheCount(), cached + 1) << "glyph " << id;
      if (made > most) {
        most = made;
        worstAt = cached;
      }
    }
  }
  EXPECT_LE(most, 2) << "allocations of one new glyph, with " << worstAt << " already cached";
}

// The frame-rate counter, its memory figure changing every second to
// another of the same number of digits, laid out, drawn and uploaded again
// each time: once each figure has been shown, showing them again allocates
// nothing.
TEST_F(SongFrameAllocationTest, TheFrameRateCounterShowingNewFiguresOfTheSameSizeAllocatesNothing) {
#ifndef BT_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "the sanitizers keep their own operator new: nothing counts allocations";
#endif
  static constexpr double kMegabytes[] = {123.4, 187.9, 150.6, 162.2, 171.8, 135.3, 149.5, 108.7};
  static size_t shown = 0;
  FPS::memoryQuery = [] { return kMegabytes[shown % std::size(kMegabytes)] * 1e6; };
  Ref<FPS> counter = make<FPS>(10, 3, 0xFFFFFF);
  app->root().addChild(counter);
  // Compared as they are held, so that the check allocates nothing.
  std::u16string last;
  last.reserve(64);
  int32_t changes = 0;
  // One second of frames per figure.
  auto figures = [&](size_t count) {
    for (size_t k = 0; k < count; ++k, ++shown) {
      for (int f = 0; f < 60; ++f) {
        counter->onFrame(17);
        app->drawFrame();
      }
      changes += counter->text16() != last;
      last.assign(counter->text16());
    }
  };
  figures(2 * std::size(kMegabytes));
  changes = 0;
  const long long before = allocationCount();
  figures(2 * std::size(kMegabytes));
  const long long made = allocationCount() - before;
  app->root().removeChild(counter.get());
  FPS::memoryQuery = nullptr;
  EXPECT_EQ(changes, static_cast<int32_t>(2 * std::size(kMegabytes))) << "a new figure every second";
  EXPECT_EQ(made, 0) << "allocations over sixteen new figures";
}

}  // namespace
