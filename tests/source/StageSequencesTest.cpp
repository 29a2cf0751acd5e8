// The built-in stages' scripted sequences, fired by their chart events on
// the real song screen (a hidden window, the build's content, the
// hand-stepped clock): on its own stage each sequence shows, hides, plays and
// tweens what it should, with its durations counted in the song's steps; on
// any other stage it changes nothing. The second phase of the computer stage
// is a state entered once; a vote run twice starts over; nothing a sequence
// started runs on after the song screen is left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/ui/FlxBar.h"
#include "engine/util/FlxTimer.h"
#include "source/core/Conductor.h"
#include "source/data/Song.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/HudBase.h"
#include "source/menus/MainMenuState.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/notes/StrumNote.h"
#include "source/play/stages/ComputerStage.h"
#include "source/play/stages/KillerStage.h"
#include "source/play/stages/ObbyStage.h"
#include "source/play/stages/PlazmoStage.h"
#include "source/play/stages/TowerStage.h"
#include "source/play/stages/TvStage.h"
#include "source/play/stages/VoidStage.h"
#include "tests/engine/GameOnWindow.h"
#include "tests/source/SongOnWindowEnv.h"
#include "tests/source/StageOf.h"

namespace stagesequencestest {

// Exact value the stages write, not an approximation: most checks compare with EXPECT_EQ, so the
// literal must stay the same double. Some layers are put at 0.0000001 or 0.00001 instead, and
// those literals are not interchangeable with this one.
constexpr double kHidden = 0.000001;

// Every sequence's event with the values that show what it can show.
struct Fired {
  const char* event;
  // "true" for the two flag events, since any other value means hide and could leave an already
  // hidden layer as it was; the remaining events are fired with an empty value.
  const char* value1;
};
// A new sequence has to be added here and under its stage in kStages. Left out here, it is not
// tried on the other stages; left out there, the first test treats its rightful effect as a
// failure.
const Fired kEverySequence[] = {
    {"Tuskel Intro Event", ""},      {"Tuskel Intro Finish Event", ""}, {"Tuskel Running Event", ""},
    {"IWRF Event", "true"},          {"Mod Freak Event", "true"},       {"Girl Killed Event 1", ""},
    {"Girl Killed Event 2", ""},     {"Girl Killed Event 3", ""},       {"Killer End Event 1", ""},
    {"Mono Punch Event", ""},        {"Mono Punch Event 2", ""},        {"Mono Second Phase Event", ""},
    {"Moonlight End Event 1", ""},   {"Moonlight End Event 2", ""},     {"Moonlight End Event 3", ""},
    {"WR Event 1", ""},              {"Puppets Intro", ""},             {"Puppets Dance", ""},
    {"Player Votes", ""},
};

// The stage each event belongs to and a built-in song played on it.
struct StageSong {
  const char* stage;
  const char* song;
  // Events that may change this stage, spelled exactly as in kEverySequence because they are
  // matched by string. An empty list, as for "stage", means that the whole table is fired there.
  std::vector<std::string> events;
};
const StageSong kStages[] = {
    {"obby", "obby-dash",
     {"Tuskel Intro Event", "Tuskel Intro Finish Event", "Tuskel Running Event", "IWRF Event", "Mod Freak Event"}},
    {"killer", "last-call",
     {"Girl Killed Event 1", "Girl Killed Event 2", "Girl Killed Event 3", "Killer End Event 1"}},
    {"computer", "bitrate", {"Mono Punch Event", "Mono Punch Event 2", "Mono Second Phase Event"}},
    {"tv", "static-signal", {"Moonlight End Event 1", "Moonlight End Event 2", "Moonlight End Event 3"}},
    {"tower", "tower-climb", {"WR Event 1"}},
    {"void", "hollow-strings", {"Puppets Intro", "Puppets Dance"}},
    {"plazmo", "plazmo-party", {"Player Votes"}},
    {"stage", "first-light", {}},
};

// Gives an empty string when there is no animation controller, no current animation or no name, so
// a comparison with an expected name fails instead of dereferencing null.
std::string animOf(const FlxSprite& s) {
  const FlxAnimation* a = s.animation ? s.animation->get_curAnim() : nullptr;
  return a ? a->name.value_or("") : std::string();
}

// What a sequence could change, read without advancing anything.
struct Snapshot {
  // In order: the member's address, alpha, visibility, x, y, vertical offset, vertical velocity
  // and animation name. The address makes a replaced or reordered layer count as a change, even if
  // the new one looks the same.
  std::vector<std::tuple<const FlxBasic*, double, bool, double, double, double, double, std::string>> members;
  double hudAlpha = 0, dadAlpha = 0, shake = 0;
  std::vector<std::pair<const HudBase*, bool>> huds;
  std::vector<std::string> tweenTags, timerTags;
  bool camLocked = false, isCamTweened = false, isPlazmoHUD = false;
  // Compares the doubles exactly, which works because no frame is run between two snapshots that
  // are compared. A change that only comes later is caught by the tween or timer tag it leaves.
  bool operator==(const Snapshot&) const = default;
};

// Shares one open song screen between the helpers. Events are fired directly and time moves only
// through frames(), so a check right after fire() sees what the sequence did at once, and a check
// after steps() sees where its tweens have got to.
class StageSequencesTest : public SongOnWindowEnv {
 protected:
  void TearDown() override {
    // The fixture's own reference goes first, so that it does not keep the screen alive through
    // the environment's teardown. The stage name is static and would otherwise carry over into the
    // next test.
    screen = nullptr;
    SongOnWindowEnv::TearDown();
    PlayState::curStage = "";
  }
  // Opens the built-in song (no fades), its notes played by the bot, and lets
  // the opening run for a beat.
  void open(const std::string& song) {
    // The qualified call is needed because this method hides the base one of the same name. The
    // ASSERT_ macros return without a value, so the method must stay void and hands the screen
    // over through the member.
    screen = SongOnWindowEnv::open(chart(song));
    ASSERT_EQ(FlxG::get_state(), screen.get());
    screen->cpuControlled = true;
    frames(30);
  }
  // Whether a tween runs under the tag.
  bool running(const std::string& tag) const {
    // Looks the tag up with find, since operator[] would insert an empty entry and spoil the later
    // checks that the map is empty or lacks a tag. A missing tag, a null tween and an inactive
    // tween all count as not running.
    auto it = screen->modchartTweens.find(tag);
    return it != screen->modchartTweens.end() && it->second && it->second->get_active();
  }
  // Goes straight to the event handler instead of waiting for the chart, so the sequence starts
  // before this returns.
  void fire(const std::string& event, const std::string& value1 = "") { screen->triggerEventNote(event, value1, ""); }
  // Frames covering `steps` song steps, and one more.
  void steps(double n) { frames(static_cast<int>(std::ceil(n * Conductor::stepCrochet / 1000 * 60)) + 2); }

  Snapshot snapshot() const {
    Snapshot s;
    for (const Ref<FlxBasic>& m : screen->members) {
      const auto* sprite = dynamic_cast<const FlxSprite*>(m.get());
      // Null entries land here too, because the cast of a null pointer is null. For a member that
      // is not a sprite just the address and visibility are kept, so changes inside a plain group
      // do not show.
      if (!sprite) {
        s.members.emplace_back(m.get(), 0, m && m->get_visible(), 0, 0, 0, 0, "");
        continue;
      }
      s.members.emplace_back(m.get(), sprite->get_alpha(), sprite->get_visible(), sprite->get_x(), sprite->get_y(),
                             sprite->offset->get_y(), sprite->velocity->get_y(), animOf(*sprite));
    }
    s.hudAlpha = screen->camHUD->get_alpha();
    // No alpha is negative, so -1 tells a missing opponent from a hidden one.
    s.dadAlpha = screen->dad ? screen->dad->get_alpha() : -1;
    s.shake = screen->camGame->_fxShakeDuration;
    for (const Ref<HudBase>& h : screen->cur_huds) s.huds.emplace_back(h.get(), h && h->get_visible());
    // The tags alone are recorded: a sequence that starts a tween or timer under a new tag is
    // noticed before it has moved anything.
    for (const auto& [tag, tween] : screen->modchartTweens) s.tweenTags.push_back(tag);
    for (const auto& [tag, timer] : screen->modchartTimers) s.timerTags.push_back(tag);
    s.camLocked = screen->camLocked;
    s.isCamTweened = screen->isCamTweened;
    s.isPlazmoHUD = screen->isPlazmoHUD;
    return s;
  }

  Ref<PlayState> screen;
};

TEST_F(StageSequencesTest, EverySequenceFiredOnAnotherStageChangesNothing) {
  for (const StageSong& stage : kStages) {
    SCOPED_TRACE(stage.stage);
    open(stage.song);
    ASSERT_EQ(PlayState::curStage, stage.stage);
    // Taken once for each stage and compared after each event. Once one event has changed
    // something, the later ones on that stage are reported as well, so the first failure names the
    // culprit.
    const Snapshot before = snapshot();
    for (const Fired& f : kEverySequence) {
      if (std::find(stage.events.begin(), stage.events.end(), f.event) != stage.events.end()) continue;
      fire(f.event, f.value1);
      EXPECT_TRUE(snapshot() == before) << f.event << " changed the stage \"" << stage.stage << "\"";
    }
  }
}

TEST_F(StageSequencesTest, ObbyStageIntroRunningCharacterAndOverlays) {
  open("obby-dash");
  ObbyStage* obby = stageOf<ObbyStage>(*screen);
  ASSERT_TRUE(obby);
  // Later lines dereference these layers without a check, so a missing one has to end the test
  // here.
  ASSERT_TRUE(obby->tuskelIntro && obby->tuskelRunning && obby->deadCharacter && obby->modFreak);
  fire("Tuskel Intro Event");
  EXPECT_EQ(screen->dad->get_alpha(), kHidden);
  EXPECT_EQ(obby->tuskelIntro->get_alpha(), 1);
  EXPECT_EQ(animOf(*obby->tuskelIntro), "intro");
  fire("Tuskel Intro Finish Event");
  EXPECT_EQ(screen->dad->get_alpha(), 1);
  EXPECT_EQ(obby->tuskelIntro->get_alpha(), kHidden);

  // The runner shows, runs its animation once from the start and hides when it ends.
  frames(5);
  fire("Tuskel Running Event");
  EXPECT_EQ(obby->tuskelRunning->get_alpha(), 1);
  EXPECT_EQ(animOf(*obby->tuskelRunning), "idle");
  EXPECT_EQ(obby->tuskelRunning->animation->get_curAnim()->get_curFrame(), 0);
  const int runFrames = obby->tuskelRunning->animation->get_curAnim()->get_numFrames();
  ASSERT_GT(runFrames, 1);
  // The animation plays at 24 frames a second against the clock's 60. A run of 24 frames takes 60
  // clock frames: this stops at 50, with the runner still shown, and the next 20 go past the end
  // to 70.
  frames(runFrames * 60 / 24 - 10);
  EXPECT_EQ(obby->tuskelRunning->get_alpha(), 1) << "still running";
  frames(20);
  EXPECT_EQ(obby->tuskelRunning->get_alpha(), kHidden);

  // Flags: value 1 in any case "true" shows; anything else hides.
  const struct {
    // The " true" entry pins down that the value is not trimmed: with its leading space it hides
    // the layers.
    const char* value;
    bool shown;
  } flags[] = {{"TRUE", true}, {"true", true}, {"false", false}, {"yes", false}, {"", false}, {" true", false}};
  for (const auto& f : flags) {
    SCOPED_TRACE(f.value);
    fire("IWRF Event", f.value);
    // This layer's hidden alpha is a tenth of kHidden, and the comparison is exact, so the literal
    // is written out.
    EXPECT_EQ(obby->deadCharacter->get_alpha(), f.shown ? 1 : 0.0000001);
    fire("Mod Freak Event", f.value);
    EXPECT_EQ(obby->modFreak->get_alpha(), f.shown ? 1 : kHidden);
    EXPECT_EQ(obby->blackScreen->get_alpha(), f.shown ? 1 : kHidden);
  }
}

TEST_F(StageSequencesTest, StranglingStageVictimTweensStrangleAndBelongingsFlyOff) {
  open("last-call");
  KillerStage* killer = stageOf<KillerStage>(*screen);
  ASSERT_TRUE(killer);
  Ref<FlxSprite> victim = killer->gfkiller;
  ASSERT_TRUE(victim && killer->strangler && killer->endScreen);
  // The movement is relative to where the victim stands, by 100 to the right and 125 down, so the
  // start must be read before the event.
  const double x0 = victim->get_x(), y0 = victim->get_y();
  // The scale tween ends at 1; starting there it would prove nothing.
  ASSERT_LT(victim->scale->get_x(), 1);
  fire("Girl Killed Event 1");
  for (const char* tag : {"girlKilledScale", "girlKilledPos", "girlKilledAlpha"}) EXPECT_TRUE(running(tag)) << tag;
  steps(16);
  EXPECT_NEAR(victim->scale->get_x(), 1, 1e-9);
  EXPECT_NEAR(victim->get_x(), x0 + 100, 1e-9);
  EXPECT_NEAR(victim->get_y(), y0 + 125, 1e-9);
  EXPECT_NEAR(victim->get_alpha(), 1, 1e-9);
  // Looks at the whole map, so a tween left under any other tag fails this as well.
  EXPECT_TRUE(screen->modchartTweens.empty()) << "each tag is let go when its tween completes";

  // Event 2 halfway through event 1: the scale is 1 at once, the movement
  // stops, the fade goes on.
  victim->scale->set(0.3, 0.3);
  // The first run left the victim at full size and opacity. Scale and alpha are put back low so
  // that the second run has something to change when it is cut short.
  victim->set_alpha(0.00001);
  fire("Girl Killed Event 1");
  // Half of the sixteen steps the tweens take, so they are still under way when the second event
  // arrives.
  steps(8);
  fire("Girl Killed Event 2");
  EXPECT_EQ(victim->scale->get_x(), 1);
  EXPECT_FALSE(running("girlKilledScale"));
  EXPECT_FALSE(running("girlKilledPos"));
  EXPECT_TRUE(running("girlKilledAlpha"));
  EXPECT_EQ(animOf(*killer->strangler), "strangle");
  EXPECT_EQ(animOf(*victim), "idle");
  EXPECT_EQ(victim->animation->get_curAnim()->get_frameRate(), 0) << "held on its first frame";

  fire("Girl Killed Event 3");
  EXPECT_EQ(animOf(*killer->strangler), "idle");
  EXPECT_EQ(victim->get_alpha(), kHidden);
  // The fade that event 2 let run must be stopped here, or it would bring the victim back into
  // view after the alpha was set.
  EXPECT_FALSE(running("girlKilledAlpha"));
  ASSERT_FALSE(killer->gfkilledObjects.empty());
  for (size_t i = 0; i < killer->gfkilledObjects.size(); ++i) {
    SCOPED_TRACE(i);
    const FlxSprite& piece = *killer->gfkilledObjects[i];
    EXPECT_EQ(piece.get_alpha(), 1);
    EXPECT_TRUE(running("girlObjAlpha" + std::to_string(i)));
    // Sideways speed and spin may go either way, hence the absolute values. Negative y velocity is
    // upwards and positive acceleration pulls down. They are read before a frame passes, so
    // gravity has not yet altered the throw.
    EXPECT_GE(std::abs(piece.velocity->get_x()), 80);
    EXPECT_LE(std::abs(piece.velocity->get_x()), 140);
    EXPECT_GE(piece.velocity->get_y(), -280);
    EXPECT_LE(piece.velocity->get_y(), -90);
    EXPECT_GE(piece.acceleration->get_y(), 600);
    EXPECT_LE(piece.acceleration->get_y(), 800);
    EXPECT_GE(std::abs(piece.angularAcceleration), 80);
    EXPECT_LE(std::abs(piece.angularAcceleration), 270);
  }
  const double startY = killer->gfkilledObjects[0]->get_y();
  steps(16);
  EXPECT_NEAR(killer->gfkilledObjects[0]->get_alpha(), kHidden, 1e-12);
  // The strongest throw, 280 up against the weakest pull of 600, rises about 280 * 280 / (2 * 600)
  // = 65 pixels, well within this limit.
  EXPECT_GT(killer->gfkilledObjects[0]->get_y(), startY - 280) << "thrown up, then falling";

  // The end screen fades in over twelve beats behind the black cover.
  fire("Killer End Event 1");
  EXPECT_EQ(killer->blackScreen->get_alpha(), 1);
  // Half of the 48 steps that make twelve beats. The two spare frames of steps() push the fade
  // slightly past 0.5, so a band is checked instead of one value.
  steps(24);
  EXPECT_GT(killer->endScreen->get_alpha(), 0.4);
  EXPECT_LT(killer->endScreen->get_alpha(), 0.6);
  steps(24);
  EXPECT_NEAR(killer->endScreen->get_alpha(), 1, 1e-9);
}

TEST_F(StageSequencesTest, ComputerStagePunchGlassAndASecondPhaseEnteredOnce) {
  open("bitrate");
  ComputerStage* computer = stageOf<ComputerStage>(*screen);
  ASSERT_TRUE(computer);
  ASSERT_TRUE(computer->monoPunch && computer->monoGlass && computer->monoBG && computer->monoBG2 && computer->monoFG);
  fire("Mono Punch Event");
  EXPECT_EQ(computer->monoPunch->get_alpha(), 1);
  EXPECT_EQ(animOf(*computer->monoPunch), "idle");
  EXPECT_EQ(screen->camHUD->get_alpha(), kHidden);
  fire("Mono Punch Event 2");
  EXPECT_EQ(computer->monoGlass->get_alpha(), 1);
  EXPECT_EQ(screen->camGame->_fxShakeIntensity, 0.0075);
  EXPECT_NEAR(screen->camGame->_fxShakeDuration, 0.1, 1e-9);

  // Positions in the screen's member list, which is also the drawing order: a later member is
  // drawn over an earlier one. They are noted before the swap, as the loop checks both runs
  // against them.
  const int32_t dadAt = screen->indexOf(screen->dadGroup.get());
  const int32_t bfAt = screen->indexOf(screen->boyfriendGroup.get());
  ASSERT_LT(dadAt, bfAt);
  // Both start out clear so that the first run's fade to full alpha can be seen.
  screen->normalHud->timeTxt->set_alpha(0);
  screen->normalHud->timeBar->set_alpha(0);
  const size_t hudsBefore = screen->cur_huds.size();
  // The second run must find the phase already entered. If it swapped the two groups again, they
  // would be back in their old places and the index checks would fail.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    fire("Mono Second Phase Event");
    for (FlxSprite* gone :
         {computer->monoPunch.get(), static_cast<FlxSprite*>(computer->monoBG.get()), computer->monoGlass.get()})
      EXPECT_EQ(gone->get_alpha(), kHidden);
    EXPECT_EQ(computer->monoBG2->get_alpha(), 1);
    EXPECT_EQ(computer->monoFG->get_alpha(), 1);
    EXPECT_EQ(screen->camHUD->get_alpha(), 1);
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(screen->playerStrums->member(i)->get_texture(), "NOTE_assets");
      EXPECT_EQ(screen->opponentStrums->member(i)->get_texture(), "NOTE_assets");
    }
    // The player's group where the opponent's was and the other way round.
    EXPECT_EQ(screen->indexOf(screen->boyfriendGroup.get()), dadAt);
    EXPECT_EQ(screen->indexOf(screen->dadGroup.get()), bfAt);
    auto cams = computer->blackScreen->get_cameras();
    ASSERT_TRUE(cams && cams->size() == 1);
    EXPECT_EQ((*cams)[0], screen->camHUD);
    EXPECT_FALSE(screen->camLocked);
    EXPECT_TRUE(screen->isCamTweened);
    EXPECT_FALSE(screen->isPlazmoHUD);
    // The ordinary HUD is the only one shown, and it is fed the song's hooks once.
    EXPECT_EQ(std::count(screen->cur_huds.begin(), screen->cur_huds.end(), Ref<HudBase>(screen->normalHud)), 1);
    // With the count of one above, an unchanged size shows that the second run did not append the
    // ordinary HUD again.
    EXPECT_EQ(screen->cur_huds.size(), hudsBefore);
    for (const Ref<HudBase>& hud : screen->cur_huds) EXPECT_EQ(hud->get_visible(), hud == screen->normalHud);
    // A little over half a second, by which time both fades must have ended.
    frames(32);
    EXPECT_NEAR(screen->normalHud->timeTxt->get_alpha(), 1, 1e-9);
    EXPECT_NEAR(screen->normalHud->timeBar->get_alpha(), 1, 1e-9);
  }
}

TEST_F(StageSequencesTest, TelevisionStageEndingFadesAndResets) {
  open("static-signal");
  TvStage* tv = stageOf<TvStage>(*screen);
  ASSERT_TRUE(tv);
  ASSERT_TRUE(tv->screenBG && tv->scrollText && tv->sun && tv->moon && tv->thanksforplaying &&
              tv->memeSprite && tv->screenStatic);
  // Made fully visible first, so that the check below proves the event hid it.
  tv->moon->set_alpha(1);
  fire("Moonlight End Event 1");
  // The mask drops the alpha byte and leaves red, green and blue: opaque black, 0xFF000000, gives
  // 0.
  EXPECT_EQ(tv->screenBG->get_color() & 0xFFFFFFu, 0u);
  for (FlxSprite* gone : {static_cast<FlxSprite*>(tv->scrollText.get()), static_cast<FlxSprite*>(tv->sun.get()),
                          static_cast<FlxSprite*>(tv->moon.get()), static_cast<FlxSprite*>(screen->dad.get())})
    EXPECT_EQ(gone->get_alpha(), kHidden);
  // operator[] yields a null entry for an unknown tag, which the next line catches. Holding the
  // reference keeps the old tween available for inspection after another has taken its tag.
  Ref<FlxTween> fade = screen->modchartTweens["camHUDTween"];
  ASSERT_TRUE(fade);
  steps(8);
  // Fired again: the running fade stops and a new one takes the tag.
  fire("Moonlight End Event 1");
  Ref<FlxTween> again = screen->modchartTweens["camHUDTween"];
  EXPECT_NE(again, fade);
  EXPECT_FALSE(fade->get_active());
  steps(16);
  EXPECT_NEAR(screen->camHUD->get_alpha(), 0.00001, 1e-12);
  // Asks whether the tag itself is gone, which is stricter than the tween having finished.
  EXPECT_FALSE(screen->modchartTweens.contains("camHUDTween"));

  fire("Moonlight End Event 2");
  // Two fades start together with different lengths: 64 steps complete the first and bring the
  // other, of 128, to about one half.
  steps(64);
  EXPECT_NEAR(tv->thanksforplaying->get_alpha(), 1, 1e-9) << "64 steps";
  EXPECT_GT(tv->memeSprite->get_alpha(), 0.4) << "halfway through its 128 steps";
  EXPECT_LT(tv->memeSprite->get_alpha(), 0.6);
  fire("Moonlight End Event 3");
  EXPECT_EQ(tv->thanksforplaying->get_alpha(), 0.00001);
  EXPECT_EQ(tv->memeSprite->get_alpha(), 0.00001);
  EXPECT_EQ(tv->screenStatic->get_alpha(), kHidden);
  EXPECT_FALSE(running("endTween2")) << "the running fade is stopped";
  // Time for a fade that was not stopped to lift the alpha again.
  steps(4);
  EXPECT_EQ(tv->memeSprite->get_alpha(), 0.00001);
}

TEST_F(StageSequencesTest, TowerAndVoidStagesShowTheirLayersAndPuppets) {
  open("tower-climb");
  TowerStage* tower = stageOf<TowerStage>(*screen);
  ASSERT_TRUE(tower);
  ASSERT_TRUE(tower->towerSky && tower->towerBG && tower->towerScroll);
  fire("WR Event 1");
  EXPECT_EQ(tower->towerSky->get_alpha(), 1);
  EXPECT_EQ(tower->towerBG->get_alpha(), 1);
  EXPECT_EQ(tower->towerScroll->get_alpha(), 0.00001);

  // Opening a second song replaces the screen, so the tower pointer belongs to the previous one
  // and must not be used from here on.
  open("hollow-strings");
  VoidStage* voidStage = stageOf<VoidStage>(*screen);
  ASSERT_TRUE(voidStage);
  Ref<FlxSprite> puppets = voidStage->puppets;
  ASSERT_TRUE(puppets);
  const double y0 = puppets->get_y();
  fire("Puppets Intro");
  EXPECT_EQ(puppets->get_y(), y0 - 100) << "up at once";
  EXPECT_EQ(puppets->get_alpha(), kHidden);
  // Half of the 32 steps. The checks ask just that the puppets have left the top and are not yet
  // opaque, so they do not depend on the easing.
  steps(16);
  EXPECT_GT(puppets->get_y(), y0 - 100);
  EXPECT_LT(puppets->get_alpha(), 1);
  steps(16);
  EXPECT_NEAR(puppets->get_y(), y0, 1e-9) << "back where they were";
  EXPECT_NEAR(puppets->get_alpha(), 1, 1e-9);
  fire("Puppets Dance");
  EXPECT_EQ(animOf(*puppets), "dance");
}

TEST_F(StageSequencesTest, TheVoteRevealsCardsAQuarterSecondApartAndStartsOverWhenRunAgain) {
  open("plazmo-party");
  ASSERT_TRUE(stageOf<PlazmoStage>(*screen));
  // A copy of the list with its own references, so the cards can be followed without going through
  // the stage again.
  const std::vector<Ref<FlxSprite>> cards = stageOf<PlazmoStage>(*screen)->sketchPicks;
  // The checks below index the first three cards.
  ASSERT_GE(cards.size(), 3u);
  fire("Player Votes");
  for (const Ref<FlxSprite>& card : cards) {
    EXPECT_FALSE(card->get_visible());
    // The offset is subtracted when drawing, so -10 places the card ten pixels below its resting
    // place, to which it then slides up.
    EXPECT_EQ(card->offset->get_y(), -10);
  }
  frames(1);
  EXPECT_TRUE(cards[0]->get_visible()) << "the first card on the next update";
  EXPECT_FALSE(cards[1]->get_visible());
  // Sixteen frames since the event are about 0.27 s: past the second card's 0.25 s and short of
  // the third's 0.5 s.
  frames(15);  // 0.27 s
  EXPECT_TRUE(cards[1]->get_visible());
  EXPECT_FALSE(cards[2]->get_visible());

  // Again, before the first run is over: every card is reset and revealed anew.
  fire("Player Votes");
  for (const Ref<FlxSprite>& card : cards) {
    EXPECT_FALSE(card->get_visible());
    EXPECT_EQ(card->offset->get_y(), -10);
  }
  for (size_t i = 0; i < cards.size(); ++i) {
    // Both runs use the same tags, one timer and one tween for each card, so the new run's entries
    // take the place of the old ones.
    EXPECT_TRUE(screen->modchartTimers.contains("sketchDelay" + std::to_string(i)));
    EXPECT_TRUE(screen->modchartTweens.contains("sketchTween" + std::to_string(i)));
  }
  // Fifteen frames are a quarter of a second. With three cards this runs 85 frames, while the last
  // is revealed after about 30, which leaves its slide ample time to reach 0.
  frames(static_cast<int>(cards.size() * 15 + 40));
  for (size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(cards[i]->get_visible());
    EXPECT_NEAR(cards[i]->offset->get_y(), 0, 1e-9);
    EXPECT_FALSE(screen->modchartTimers.contains("sketchDelay" + std::to_string(i)));
    EXPECT_FALSE(screen->modchartTweens.contains("sketchTween" + std::to_string(i)));
  }
}

TEST_F(StageSequencesTest, NothingASequenceStartedRunsOnAfterTheSongIsLeft) {
  open("plazmo-party");
  ASSERT_TRUE(stageOf<PlazmoStage>(*screen));
  // These references keep the cards alive through the teardown, so they can still be read at the
  // end.
  const std::vector<Ref<FlxSprite>> cards = stageOf<PlazmoStage>(*screen)->sketchPicks;
  ASSERT_FALSE(cards.empty());
  fire("Player Votes");
  // Torn down before a frame has passed, when no card has been revealed and the timers are still
  // pending.
  Ref<PlayState> left = screen;
  // Torn down while the game's timers and tweens keep running (no switch
  // clears them).
  left->tearDownModel();
  // A full second, in which the cards due at 0, 0.25, 0.5 and 0.75 s would have appeared had their
  // timers survived.
  frames(60);
  EXPECT_FALSE(left->isRunning());
  EXPECT_TRUE(left->modchartTimers.empty());
  EXPECT_TRUE(left->modchartTweens.empty());
  for (const Ref<FlxSprite>& card : cards) EXPECT_FALSE(card->get_visible()) << "no reveal after the screen is gone";
}

}  // namespace stagesequencestest
