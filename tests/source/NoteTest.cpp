// Notes and hold pieces made from the build's note atlas (NOTE_assets and
// its hurt version) on a running game: where a note stands and what it plays
// when it is made, how a hold is chained and stretched, what a note type
// does, where the hit window opens and closes, and that a note of lane -1
// or a user colour table that holds junk reads no table out of range.

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/shaders/ColorSwap.h"

namespace notetest {

std::string animName(const Note& n) {
  const FlxAnimation* cur = n.animation->get_curAnim();
  return cur && cur->name ? *cur->name : std::string();
}

std::string graphicKey(const Note& n) { return n.get_graphic() ? n.get_graphic()->key : std::string(); }

class NoteTest : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    GameOnPlainScreen::SetUp();
    Conductor::changeBPM(100);  // 150 ms steps
    Conductor::songPosition = 0;
  }
  void TearDown() override {
    PlayState::isPixelStage = false;
    PlayState::songSkin.clear();
    GameOnPlainScreen::TearDown();
  }
  // A head note and `pieces` hold pieces chained to it, as the chart loader
  // makes them.
  std::vector<Ref<Note>> hold(double time, int32_t lane, int pieces) {
    std::vector<Ref<Note>> out{make<Note>(time, lane)};
    for (int k = 0; k < pieces; ++k) out.push_back(make<Note>(time + 150 * (k + 1), lane, out.back(), true));
    return out;
  }
};

TEST_F(NoteTest, HeadNoteStandsInItsLaneOffScreenAndScrolls) {
  struct Case {
    int32_t lane;
    double x;
    const char* anim;
  };
  // x = receptor row 42 + 50 + 112 per lane.
  for (const Case& c : {Case{0, 92, "purpleScroll"}, Case{1, 204, "blueScroll"}, Case{2, 316, "greenScroll"},
                        Case{3, 428, "redScroll"}, Case{6, 316, "greenScroll"}}) {
    Ref<Note> n = make<Note>(500, c.lane);
    EXPECT_DOUBLE_EQ(n->get_x(), c.x) << c.lane;
    EXPECT_DOUBLE_EQ(n->get_y(), -2000) << c.lane;
    EXPECT_EQ(animName(*n), c.anim) << c.lane;
    EXPECT_EQ(n->earlyHitMult, 1) << c.lane;
    EXPECT_EQ(n->get_prevNote(), n.get()) << "made without a previous note, it is its own";
    ASSERT_TRUE(n->colorSwap);
    EXPECT_EQ(n->shader.get(), n->colorSwap->shader.get());
    EXPECT_NE(graphicKey(*n).find("NOTE_assets"), std::string::npos) << graphicKey(*n);
  }
}

TEST_F(NoteTest, NoteOffsetShiftsSongNotesButNotEditorNotes) {
  ClientPrefs::noteOffset = 25;
  EXPECT_DOUBLE_EQ(make<Note>(1000, 0)->strumTime, 1025);
  Ref<Note> editor = make<Note>(1000, 0, nullptr, false, true);
  EXPECT_DOUBLE_EQ(editor->strumTime, 1000);
  // Every reload sizes an editor note to one 40 x 40 cell of the grid.
  EXPECT_DOUBLE_EQ(editor->get_width(), 40);
  EXPECT_DOUBLE_EQ(editor->get_height(), 40);
  editor->set_texture(std::string("HURTNOTE_assets"));
  EXPECT_DOUBLE_EQ(editor->get_width(), 40);
}

TEST_F(NoteTest, HoldIsStretchedOverEveryPieceButTheLast) {
  std::vector<Ref<Note>> h = hold(1000, 1, 3);
  const Note& end = *h[3];
  EXPECT_EQ(animName(*h[0]), "blueScroll");
  EXPECT_EQ(animName(*h[1]), "bluehold");
  EXPECT_EQ(animName(*h[2]), "bluehold");
  EXPECT_EQ(animName(end), "blueholdend");
  // Each piece but the last spans one 150 ms step: 150 / 100 x 1.05 of the
  // end piece's height; the head note is never stretched.
  EXPECT_NEAR(h[1]->scale->get_y() / end.scale->get_y(), 1.575, 1e-12);
  EXPECT_NEAR(h[2]->scale->get_y() / end.scale->get_y(), 1.575, 1e-12);
  EXPECT_DOUBLE_EQ(h[0]->scale->get_y(), h[0]->scale->get_x());
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(h[k]->get_prevNote(), h[k - 1].get());
    EXPECT_DOUBLE_EQ(h[k]->get_alpha(), 0.6);
    EXPECT_DOUBLE_EQ(h[k]->multAlpha, 0.6);
    EXPECT_TRUE(h[k]->hitsoundDisabled);
    EXPECT_FALSE(h[k]->copyAngle);
    EXPECT_EQ(h[k]->earlyHitMult, 0.5);
    // Centred on the head's column.
    EXPECT_NEAR(h[k]->get_x() + h[k]->get_width() / 2, h[0]->get_x() + h[0]->get_width() / 2, 1e-9);
  }
  // A reload keeps a piece's stretch and restarts what it played.
  const double stretched = h[1]->scale->get_y();
  h[1]->set_texture(std::string("HURTNOTE_assets"));
  EXPECT_DOUBLE_EQ(h[1]->scale->get_y(), stretched);
  EXPECT_EQ(animName(*h[1]), "bluehold");
  EXPECT_NE(graphicKey(*h[1]).find("HURTNOTE_assets"), std::string::npos);
}

TEST_F(NoteTest, DownscrollFlipsHoldPieces) {
  ClientPrefs::downScroll = true;
  std::vector<Ref<Note>> h = hold(0, 0, 1);
  EXPECT_FALSE(h[0]->get_flipY());
  EXPECT_TRUE(h[1]->get_flipY());
}

TEST_F(NoteTest, HoldPieceOfAnOddLanePlaysNothingAndBreaksNothing) {
  Ref<Note> head = make<Note>(0, 2);
  Ref<Note> odd = make<Note>(150, 9, head, true);
  Ref<Note> next = make<Note>(300, 9, odd, true);
  EXPECT_EQ(animName(*odd), "");
  EXPECT_EQ(animName(*next), "");
}

TEST_F(NoteTest, LaneMinusOneGetsNoTextureColourOrAnimation) {
  ClientPrefs::arrowHSV.at(3).setAt(0, Dynamic(120));  // what a wrapped -1 would read
  Ref<Note> marker = make<Note>(0, -1);
  EXPECT_FALSE(marker->colorSwap);
  EXPECT_FALSE(marker->get_texture().has_value());
  EXPECT_FALSE(marker->get_graphic());
  EXPECT_DOUBLE_EQ(marker->get_x(), 92);
  EXPECT_EQ(animName(*marker), "");
  marker->set_noteType(std::string("Hurt Note"));
  EXPECT_FALSE(marker->get_noteType().has_value()) << "types apply only to lanes 0 and above";
  EXPECT_EQ(marker->noteSplashHue, 0);
}

TEST_F(NoteTest, HitWindowBoundsAreStrict) {
  Conductor::songPosition = 1000;
  Conductor::safeZoneOffset = 100;
  struct Case {
    double time;
    bool sustain;
    bool canBeHit;
    bool tooLate;
  };
  // A head note from S before its time to S after it; a hold piece from S/2 before.
  for (const Case& c : {Case{901, false, true, false}, Case{1099, false, true, false},
                        Case{900, false, false, false}, Case{1100, false, false, false},
                        Case{899, false, false, true}, Case{1049, true, true, false},
                        Case{1050, true, false, false}}) {
    Ref<Note> head = make<Note>(c.time, 0);
    Ref<Note> n = c.sustain ? make<Note>(c.time, 0, head, true) : head;
    n->mustPress = true;
    n->update(0);
    EXPECT_EQ(n->canBeHit, c.canBeHit) << c.time << (c.sustain ? " hold" : " head");
    EXPECT_EQ(n->tooLate, c.tooLate) << c.time;
  }
}

TEST_F(NoteTest, TooLateFadesOnceAndNeverInTheEditor) {
  Conductor::songPosition = 1000;
  Conductor::safeZoneOffset = 100;
  Ref<Note> late = make<Note>(800, 0);
  late->mustPress = true;
  late->update(0);
  EXPECT_DOUBLE_EQ(late->get_alpha(), 0.3);
  Ref<Note> faint = make<Note>(800, 0);
  faint->mustPress = true;
  faint->set_alpha(0.2);
  faint->update(0);
  EXPECT_DOUBLE_EQ(faint->get_alpha(), 0.2);
  Ref<Note> editor = make<Note>(800, 0, nullptr, false, true);
  editor->mustPress = true;
  editor->update(0);
  EXPECT_TRUE(editor->tooLate);
  EXPECT_DOUBLE_EQ(editor->get_alpha(), 1);
  // A hit note never becomes too late.
  Ref<Note> hit = make<Note>(800, 0);
  hit->mustPress = true;
  hit->wasGoodHit = true;
  hit->update(0);
  EXPECT_FALSE(hit->tooLate);
}

TEST_F(NoteTest, OpponentNotesPlayThemselvesWhenTheirTimeComes) {
  Conductor::safeZoneOffset = 100;
  Conductor::songPosition = 1000;
  Ref<Note> due = make<Note>(1000, 1);
  Ref<Note> early = make<Note>(1001, 1);
  due->update(0);
  early->update(0);
  EXPECT_TRUE(due->wasGoodHit);
  EXPECT_FALSE(early->wasGoodHit);
  EXPECT_FALSE(due->canBeHit);
  // A hold piece goes with the piece before it, less than S/2 ahead.
  Ref<Note> head = make<Note>(900, 1);
  head->wasGoodHit = true;
  Ref<Note> piece = make<Note>(1049, 1, head, true);
  Ref<Note> far = make<Note>(1050, 1, head, true);
  piece->update(0);
  far->update(0);
  EXPECT_TRUE(piece->wasGoodHit);
  EXPECT_FALSE(far->wasGoodHit);
  // A piece made without a previous note waits for its own time.
  Ref<Note> alone = make<Note>(1049, 1, nullptr, true);
  alone->update(0);
  EXPECT_FALSE(alone->wasGoodHit);
  Conductor::songPosition = 1049;
  alone->update(0);
  EXPECT_TRUE(alone->wasGoodHit);
}

TEST_F(NoteTest, PreviousNoteStaysReadableAfterItIsDestroyed) {
  Ref<Note> head = make<Note>(0, 0);
  Ref<Note> piece = make<Note>(150, 0, head, true);
  head->wasGoodHit = true;
  Weak<Note> headWeak(head);
  head->destroy();
  head = nullptr;
  ASSERT_TRUE(headWeak.get()) << "the piece shares the head";
  EXPECT_TRUE(piece->get_prevNote()->wasGoodHit);
  piece->destroy();
  EXPECT_FALSE(headWeak.get()) << "destroying the piece lets the head go";
}

TEST_F(NoteTest, NoteThatIsItsOwnPreviousIsFreed) {
  Weak<Note> weak;
  {
    Ref<Note> n = make<Note>(0, 0);
    weak = Weak<Note>(n);
    EXPECT_EQ(n->get_prevNote(), n.get());
  }
  EXPECT_FALSE(weak.get());
}

// A chart's notes are chained, each to the one before it. Letting go of the
// last one frees the whole chain; it must not take one nested call per note
// (a chart of 400 000 notes overflowed the stack at the song's end). The
// chain is let go of on a thread with a small stack, which the nested frees
// of a few thousand notes would overflow.
TEST_F(NoteTest, AChainOfNotesIsFreedInConstantStack) {
  constexpr int kNotes = 5000;
  Ref<Note> last;
  for (int i = 0; i < kNotes; ++i) last = make<Note>(i * 10.0, i % 4, last, i % 3 == 1);
  Weak<Note> first(last.get());
  while (Note* before = first.get()->get_prevNote()) {
    if (before == first.get()) break;
    first = before;
  }
  ASSERT_EQ(first.get()->strumTime, 0);

  struct Hand {
    Ref<Note> note;
  } hand{std::move(last)};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* arg) -> void* {
                  static_cast<Hand*>(arg)->note = nullptr;
                  return nullptr;
                },
                &hand),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_FALSE(first.get()) << "the whole chain is freed";
}

TEST_F(NoteTest, HurtNoteTakesItsSideSkinAndHealth) {
  ClientPrefs::arrowHSV.at(0).setAt(0, Dynamic(90));
  struct Case {
    bool mustPress;
    bool sustain;
    bool ignore;
    double missHealth;
  };
  for (const Case& c : {Case{true, false, true, 0.3}, Case{false, false, false, 0.3}, Case{true, true, true, 0.1}}) {
    Ref<Note> head = make<Note>(0, 0);
    Ref<Note> n = c.sustain ? make<Note>(150, 0, head, true) : head;
    n->mustPress = c.mustPress;
    n->set_noteType(std::string("Hurt Note"));
    EXPECT_EQ(n->ignoreNote, c.ignore);
    EXPECT_DOUBLE_EQ(n->missHealth, c.missHealth);
    EXPECT_TRUE(n->hitCausesMiss);
    EXPECT_EQ(n->noteSplashTexture, std::optional<std::string>("HURTnoteSplashes"));
    EXPECT_EQ(n->noteSplashHue, 0);
    EXPECT_EQ(n->colorSwap->get_hue(), 0);
    EXPECT_NE(graphicKey(*n).find("HURTNOTE_assets"), std::string::npos) << graphicKey(*n);
  }
  // The same type again applies nothing but the user's colours.
  Ref<Note> twice = make<Note>(0, 0);
  twice->set_noteType(std::string("Hurt Note"));
  twice->set_noteType(std::string("Hurt Note"));
  EXPECT_DOUBLE_EQ(twice->colorSwap->get_hue(), 0.25);
  EXPECT_DOUBLE_EQ(twice->noteSplashHue, 0.25);
}

TEST_F(NoteTest, OtherTypesSetTheirFlags) {
  Ref<Note> gf = make<Note>(0, 0);
  gf->set_noteType(std::string("GF Sing"));
  EXPECT_TRUE(gf->gfNote);
  Ref<Note> quiet = make<Note>(0, 0);
  quiet->set_noteType(std::string("No Animation"));
  EXPECT_TRUE(quiet->noAnimation);
  Ref<Note> alt = make<Note>(0, 0);
  alt->set_noteType(std::string("Alt Animation"));
  EXPECT_EQ(alt->get_noteType(), std::optional<std::string>("Alt Animation"));
  EXPECT_FALSE(alt->gfNote || alt->noAnimation || alt->hitCausesMiss);
}

TEST_F(NoteTest, UserColoursAreReadAsNumbersOrZero) {
  ClientPrefs::arrowHSV.at(1).setAt(0, Dynamic(-36));
  ClientPrefs::arrowHSV.at(1).setAt(1, Dynamic(50));
  ClientPrefs::arrowHSV.at(1).setAt(2, Dynamic(-20));
  Ref<Note> n = make<Note>(0, 5);  // lane 5 is lane 1
  n->set_noteType(std::string());
  EXPECT_DOUBLE_EQ(n->colorSwap->get_hue(), -0.1);
  EXPECT_DOUBLE_EQ(n->colorSwap->get_saturation(), 0.5);
  EXPECT_DOUBLE_EQ(n->colorSwap->get_brightness(), -0.2);
  EXPECT_DOUBLE_EQ(n->noteSplashSat, 0.5);

  // Text, a NaN, a short row and a row that is no list all read as 0.
  ClientPrefs::arrowHSV.setAt(0, Dynamic::array({Dynamic("90"), Dynamic(std::numeric_limits<double>::quiet_NaN())}));
  ClientPrefs::arrowHSV.setAt(1, Dynamic("red"));
  for (int32_t lane : {0, 1}) {
    Ref<Note> junk = make<Note>(0, lane);
    junk->set_noteType(std::string());
    EXPECT_EQ(junk->colorSwap->get_hue(), 0) << lane;
    EXPECT_EQ(junk->colorSwap->get_saturation(), 0) << lane;
    EXPECT_EQ(junk->colorSwap->get_brightness(), 0) << lane;
  }
}

TEST_F(NoteTest, TextureWritesReloadOnlyOnChange) {
  Ref<Note> n = make<Note>(0, 3);
  Ref<FlxAnimation> before = n->animation->getByName("redScroll");
  n->set_texture(std::string());
  EXPECT_EQ(n->animation->getByName("redScroll"), before) << "same value: no reload";
  n->set_texture(std::string("HURTNOTE_assets"));
  EXPECT_NE(n->animation->getByName("redScroll"), before);
  EXPECT_EQ(animName(*n), "redScroll");
  // A skin in a folder takes a prefix on its file name only.
  n->set_texture(std::string("no/such/skin"));
  EXPECT_EQ(n->get_texture(), std::optional<std::string>("no/such/skin"));
}

TEST_F(NoteTest, PixelStageNotesUseThePixelSheets) {
  PlayState::isPixelStage = true;
  // Heads: cells of 17 x 17 in a sheet of 4 x 5, drawn six times as large.
  Ref<Note> head = make<Note>(0, 2);
  EXPECT_NE(graphicKey(*head).find("pixelUI/NOTE_assets"), std::string::npos) << graphicKey(*head);
  EXPECT_DOUBLE_EQ(head->get_width(), 102);
  EXPECT_EQ(animName(*head), "greenScroll");
  EXPECT_EQ(head->animation->get_frameIndex(), 6) << "the second row holds the heads";
  EXPECT_FALSE(head->get_antialiasing());
  // Hold pieces: tiles of 7 x 6 in a sheet of 4 x 2, drawn 42 wide and six
  // times as tall, moved 30 px to the right.
  Ref<Note> end = make<Note>(150, 2, head, true);
  EXPECT_NE(graphicKey(*end).find("pixelUI/NOTE_assetsENDS"), std::string::npos) << graphicKey(*end);
  EXPECT_DOUBLE_EQ(end->originalHeightForCalcs, 6);
  EXPECT_DOUBLE_EQ(end->get_width(), 42);
  EXPECT_DOUBLE_EQ(end->get_height(), 36);
  EXPECT_EQ(animName(*end), "greenholdend");
  EXPECT_EQ(end->animation->get_frameIndex(), 6);
  EXPECT_DOUBLE_EQ(end->offsetX, 30);
  EXPECT_DOUBLE_EQ(end->get_x(), 92 + 2 * 112 + 30);
  // The chart's skin names the sheets on pixel stages too.
  PlayState::songSkin = "HURTNOTE_assets";
  Ref<Note> skinned = make<Note>(0, 0);
  EXPECT_NE(graphicKey(*skinned).find("pixelUI/HURTNOTE_assets"), std::string::npos) << graphicKey(*skinned);
}

TEST_F(NoteTest, ChartSkinIsTheDefaultTexture) {
  PlayState::songSkin = "HURTNOTE_assets";
  EXPECT_NE(graphicKey(*make<Note>(0, 1)).find("HURTNOTE_assets"), std::string::npos);
  PlayState::songSkin.clear();
  EXPECT_EQ(graphicKey(*make<Note>(0, 1)).find("HURT"), std::string::npos);
}

TEST_F(NoteTest, ReachableByName) {
  const std::vector<Dynamic> args{Dynamic(250.0), Dynamic(2)};
  Ref<Object> made = Reflect::createInstance("Note", args);
  Note* n = dynamic_cast<Note*>(made.get());
  ASSERT_TRUE(n);
  EXPECT_DOUBLE_EQ(n->strumTime, 250);
  EXPECT_EQ(Reflect::field(Dynamic(made), "prevNote").object(), made.get());
  Reflect::setField(Dynamic(made), "prevNote", Dynamic("not a note"));
  EXPECT_EQ(n->get_prevNote(), nullptr);
  Reflect::setField(Dynamic(made), "noteType", Dynamic("GF Sing"));
  EXPECT_TRUE(n->gfNote) << "a write by name runs the setter";
  EXPECT_DOUBLE_EQ(Reflect::field(Dynamic(Reflect::resolveClass("Note")), "swagWidth").asNumber(), 112);
}

}  // namespace notetest
