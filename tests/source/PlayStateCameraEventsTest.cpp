// Chart events that steer the cameras, the scroll speed and the screen
// shaders, fired on the real song screen of built-in songs: zoom bumps and
// their limits, the warp shader's pulses, a fixed camera target, shakes,
// scroll-speed changes (one after another, and with durations that are not
// numbers), the tweens of the zoom and the shader amounts, the per-side
// zoom, the lean, the switches, the camera lock and the camera filters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SongEventsEnv.h"
#include "engine/FlxCamera.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/tweens/FlxEase.h"
#include "platform/BitmapFilter.h"
#include "platform/BlurFilter.h"
#include "platform/ShaderParameter.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/objects/Character.h"
#include "source/shaders/ChromAbberationShader.h"

namespace {

// The tests share one pattern: open a built-in song, fire an event by name with one or two text
// values, let game time pass with run where a tween or a shake needs it, then read the screen's
// own fields. Values go in as raw text, so stray spaces, letters and empty strings are part of
// what is tested.
class PlayStateCameraEventsTest : public SongEventsEnv {
 protected:
  // The base set-up runs first, then come the settings that the expected numbers rest on. They are
  // shared statics, and two tests below change one of them, so every test begins by setting them
  // again. With a scroll setting of 0.5 left over, a factor of 1.5 on a chart speed of 2 would
  // give 1.5 instead of 3.
  void SetUp() override {
    SongEventsEnv::SetUp();
    ClientPrefs::camZooms = true;
    ClientPrefs::filtersEnabled = true;
    ClientPrefs::gameplaySettings.set("scrollspeed", Dynamic(1.0));
  }
  // Reads the first component of a warp parameter; one that is absent or has no value yet counts
  // as 0, so a reading taken before the first pulse works. The shader itself is dereferenced
  // unchecked, so a test must first assert that it exists.
  double uniform(const char* name) const {
    platform::ShaderParameter* p = screen->invCurveShader->parameter(name);
    return p && !p->value.empty() ? p->value[0] : 0.0;
  }
  // A camera whose filter list was never set and one whose list is empty both give an empty
  // vector, so the comparisons need not tell them apart.
  static std::vector<Ref<platform::BitmapFilter>> filtersOf(const FlxCamera& camera) {
    return camera._filters.value_or(std::vector<Ref<platform::BitmapFilter>>{});
  }
  // stepCrochet is the length of one step in milliseconds, so 4 steps of 100 ms give 0.4 s. It is
  // read at the moment of the call, which must therefore come after the song is open and its tempo
  // is in force.
  double seconds(double steps) const { return steps * Conductor::stepCrochet / 1000; }
};

TEST_F(PlayStateCameraEventsTest, ZoomBumpsAddTheirStepsBelowTheLimitsAndPulseTheWarp) {
  // The four numbers are the amounts an event adds, not the values it ends on.
  struct Case {
    const char* event;
    const char* value1;
    const char* value2;
    double game, hud, chrom, scary;
  };
  // Text that is no finite number falls back to the default step, 0.015 for the game and 0.03 for
  // the HUD. A written "0" is a number and is kept, so the last row moves no camera while both
  // shader pulses still come.
  const Case cases[] = {
      {"Add Camera Zoom", "", "", 0.015, 0.03, 0, 0},
      {"Add Camera Zoom", "0.1", "0.2", 0.1, 0.2, 0, 0},
      {"Add Camera Zoom", "big", "inf", 0.015, 0.03, 0, 0},
      {"Chrom Add Camera Zoom", "", "", 0.015, 0.03, 0.15, 0},
      {"Curve Add Camera Zoom", "", "", 0.015, 0.03, 0, 0.1},
      {"Chrom Curve Add Camera Zoom", "0", "0", 0, 0, 0.15, 0.1},
  };
  open("hollow-strings");
  ASSERT_TRUE(screen->invCurveShader) << "the void stage has the warp while filters are on";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " " + c.value1 + "/" + c.value2);
    // Both zooms go back to 1 before each row, so that every row starts below the limits and the
    // bumps of earlier rows do not add up.
    screen->camGame->set_zoom(1);
    screen->camHUD->set_zoom(1);
    // The shader amounts are not reset but measured before the event, because pulses pile up from
    // row to row and only the increase is checked.
    const double chrom = uniform("chromAmount"), scary = uniform("scary");
    fire(c.event, c.value1, c.value2);
    EXPECT_NEAR(screen->camGame->get_zoom(), 1 + c.game, 1e-12);
    EXPECT_NEAR(screen->camHUD->get_zoom(), 1 + c.hud, 1e-12);
    EXPECT_NEAR(uniform("chromAmount"), chrom + c.chrom, 1e-6);
    EXPECT_NEAR(uniform("scary"), scary + c.scary, 1e-6);
  }

  // No bump from the limits up; a bump just below them may end above.
  screen->camGame->set_zoom(2);
  // The cameras stand on opposite sides of their limits, so a single event checks both cases: the
  // game camera stays at 2, while the HUD goes from 1.34 to 1.34 + 0.5 = 1.84. The limit is
  // compared with the zoom before the bump, not with the result.
  screen->camHUD->set_zoom(1.34);
  fire("Add Camera Zoom", "0.5", "0.5");
  EXPECT_DOUBLE_EQ(screen->camGame->get_zoom(), 2);
  EXPECT_DOUBLE_EQ(screen->camHUD->get_zoom(), 1.84);
  // The HUD now starts from 1.84, above its limit, so the same event adds nothing.
  fire("Add Camera Zoom", "0.5", "0.5");
  EXPECT_DOUBLE_EQ(screen->camHUD->get_zoom(), 1.84);

  // With the zoom setting off the warp still pulses, the cameras stay.
  ClientPrefs::camZooms = false;
  screen->camGame->set_zoom(1);
  const double chrom = uniform("chromAmount");
  fire("Chrom Add Camera Zoom");
  EXPECT_DOUBLE_EQ(screen->camGame->get_zoom(), 1);
  EXPECT_NEAR(uniform("chromAmount"), chrom + 0.15, 1e-6);
}

TEST_F(PlayStateCameraEventsTest, OnAStageWithoutTheWarpTheWarpedBumpOnlyZooms) {
  open("first-light");
  // Without the shader the event must skip the pulses and still add the default 0.015 to the game
  // camera.
  ASSERT_FALSE(screen->invCurveShader);
  screen->camGame->set_zoom(1);
  fire("Chrom Curve Add Camera Zoom");
  EXPECT_DOUBLE_EQ(screen->camGame->get_zoom(), 1.015);
}

TEST_F(PlayStateCameraEventsTest, FollowPosFixesTheTargetUntilTwoEmptyValuesHandItBack) {
  open("first-light");
  // A start other than zero makes the next result meaningful: an empty value beside a filled one
  // becomes 0, it does not keep the 8 that was there.
  screen->camFollow->setBoth(7, 8);
  fire("Camera Follow Pos", "100", "");
  EXPECT_TRUE(screen->isCameraOnForcedPos);
  EXPECT_DOUBLE_EQ(screen->camFollow->get_x(), 100);
  EXPECT_DOUBLE_EQ(screen->camFollow->get_y(), 0);
  // Leading spaces and trailing letters are ignored, so "  -20.5px" reads as -20.5.
  fire("Camera Follow Pos", "  -20.5px", "300");
  EXPECT_DOUBLE_EQ(screen->camFollow->get_x(), -20.5);
  EXPECT_DOUBLE_EQ(screen->camFollow->get_y(), 300);
  fire("Camera Follow Pos", "", "");
  EXPECT_FALSE(screen->isCameraOnForcedPos);
  EXPECT_DOUBLE_EQ(screen->camFollow->get_x(), -20.5) << "left where it was for the sections to move";
  // A value that is no finite number is no place for a camera.
  fire("Camera Follow Pos", "inf", "nan");
  // The flag was already cleared by the two empty values, so this shows that the event did not set
  // it again.
  EXPECT_FALSE(screen->isCameraOnForcedPos);
}

TEST_F(PlayStateCameraEventsTest, ScreenShakeShakesEachCameraForItsOwnTimeAndStrength) {
  open("first-light");
  // The first value is for the game camera and the second for the HUD, each written as seconds,
  // then strength.
  fire("Screen Shake", "0.5, 0.02", "");
  EXPECT_DOUBLE_EQ(screen->camGame->_fxShakeDuration, 0.5);
  EXPECT_DOUBLE_EQ(screen->camGame->_fxShakeIntensity, 0.02);
  EXPECT_DOUBLE_EQ(screen->camHUD->_fxShakeDuration, 0) << "an empty value shakes nothing";
  run(0.6);
  EXPECT_LE(screen->camGame->_fxShakeDuration, 0) << "over after half a second";

  // In order: no time, no strength, strength left out, no numbers, and an endless time. Each must
  // leave the HUD's duration at the 0 it had, which means that no shake was started.
  for (const char* nothing : {"0, 0.02", "1, 0", "1", "x, y", "inf, 0.1"}) {
    fire("Screen Shake", "", nothing);
    EXPECT_DOUBLE_EQ(screen->camHUD->_fxShakeDuration, 0) << nothing;
  }
  // Only a strength of 0 counts as none; a negative one is taken as it is. The space after the
  // comma is optional.
  fire("Screen Shake", "", "2,-0.01");
  EXPECT_DOUBLE_EQ(screen->camHUD->_fxShakeDuration, 2);
  EXPECT_DOUBLE_EQ(screen->camHUD->_fxShakeIntensity, -0.01);
}

TEST_F(PlayStateCameraEventsTest, ScrollSpeedChangesAtOnceOrOverItsSecondsAndTheNewestChangeWins) {
  open("brass-lantern");
  // Every speed below is this chart speed times the gameplay setting times the event's factor, for
  // example 2 * 1 * 1.5 = 3, so the test stops here if the chart differs.
  ASSERT_DOUBLE_EQ(*PlayState::SONG->speed, 2.0);
  fire("Change Scroll Speed", "1.5", "");
  EXPECT_DOUBLE_EQ(screen->get_songSpeed(), 3);
  EXPECT_FALSE(screen->songSpeedTween);
  // The factor applies to the chart's speed and not to the current one: starting from 3, a factor
  // of 1 gives 2.
  fire("Change Scroll Speed", "", "");
  EXPECT_DOUBLE_EQ(screen->get_songSpeed(), 2) << "factor 1 by default";

  fire("Change Scroll Speed", "1.5", "2");
  run(1);
  EXPECT_GT(screen->get_songSpeed(), 2);
  EXPECT_LT(screen->get_songSpeed(), 3);
  // 2.05 s have passed by now. The extra 0.05 s covers the rounding to whole frames, so the
  // two-second tween has surely ended.
  run(1.05);
  EXPECT_DOUBLE_EQ(screen->get_songSpeed(), 3);
  EXPECT_FALSE(screen->songSpeedTween);

  // A change while another runs takes over from it: the speed ends where
  // the newer one goes and stays there.
  fire("Change Scroll Speed", "2", "3");
  // The first change heads for 4 over 3 s. It is cut off after one second by a change that heads
  // for 2 * 0.5 = 1.
  run(1);
  fire("Change Scroll Speed", "0.5", "1");
  run(1.05);
  EXPECT_DOUBLE_EQ(screen->get_songSpeed(), 1);
  // 3.55 s have now passed since the first change, more than its 3 s. Had its tween survived, it
  // would have pulled the speed to 4.
  run(1.5);
  EXPECT_DOUBLE_EQ(screen->get_songSpeed(), 1) << "the older change does not come back";
  EXPECT_FALSE(screen->songSpeedTween);

  // A duration that is no number, or no finite one, changes at once.
  for (const char* duration : {"soon", "inf", "-3"}) {
    fire("Change Scroll Speed", "1.25", duration);
    EXPECT_DOUBLE_EQ(screen->get_songSpeed(), 2.5) << duration;
    EXPECT_FALSE(screen->songSpeedTween) << duration;
    // Puts the speed back to 2 before the next duration. Otherwise the next pass would start at
    // the expected 2.5 and would pass even if its event did nothing.
    fire("Change Scroll Speed", "1", "0");
  }
  // The gameplay setting scales the chart's speed too.
  ClientPrefs::gameplaySettings.set("scrollspeed", Dynamic(0.5));
  // 2 * 0.5 * 3 = 3.
  fire("Change Scroll Speed", "3", "0");
  EXPECT_DOUBLE_EQ(screen->get_songSpeed(), 3);
}

TEST_F(PlayStateCameraEventsTest, AConstantScrollSpeedIgnoresTheEvent) {
  open("brass-lantern");
  screen->songSpeedType = "constant";
  const double speed = screen->get_songSpeed();
  fire("Change Scroll Speed", "3", "0");
  EXPECT_DOUBLE_EQ(screen->get_songSpeed(), speed);
}

TEST_F(PlayStateCameraEventsTest, ScrollSpeedTowardsASpeedNotesCannotMoveAtIsRefusedOnce) {
  open("brass-lantern");
  // A factor of 0 makes the target speed 0. The refusal comes when the event fires, so the speed
  // stays at 2 and no tween is left behind.
  fire("Change Scroll Speed", "0", "2");
  EXPECT_DOUBLE_EQ(screen->get_songSpeed(), 2);
  EXPECT_FALSE(screen->songSpeedTween) << "no tween that would be refused on every frame";
}

TEST_F(PlayStateCameraEventsTest, ZoomAndShaderTweensEaseToTheirTargetOverTheirSteps) {
  open("plazmo-party");
  ASSERT_TRUE(screen->blurFilter);
  // The first value holds the target and the length in steps, the second the name of the ease.
  // After two of four steps quadOut(0.5) = 0.75, so the blur is near 7.5; the tolerance of 0.6
  // allows for whole frames.
  fire("Blur Tween", "10,4", "quadout");
  EXPECT_TRUE(screen->modchartTweens.contains("blurTween"));
  run(seconds(2));
  // Half-way through a quadratic ease-out: three quarters of the way there.
  EXPECT_NEAR(screen->get_blurAmt(), 10 * FlxEase::quadOut(0.5), 0.6);
  run(seconds(2) + 0.05);
  EXPECT_DOUBLE_EQ(screen->get_blurAmt(), 10);

  fire("Chromatic Shader Tween", "0.5,0", "");
  EXPECT_DOUBLE_EQ(screen->get_chromAmt(), 0.5) << "0 steps: at once";
  fire("Curve Shader Tween", "0.25,2", "linear");
  run(seconds(2) + 0.05);
  EXPECT_DOUBLE_EQ(screen->get_curveAmt(), 0.25);

  // An empty ease name still gives a running tween, found under its tag until it ends.
  fire("Camera Zoom Tween", "1.3,4", "");
  EXPECT_TRUE(screen->modchartTweens.contains("cameraZoomTween"));
  run(seconds(4) + 0.05);
  EXPECT_DOUBLE_EQ(screen->camGame->get_zoom(), 1.3);
  EXPECT_DOUBLE_EQ(screen->defaultCamZoom, 1.3) << "the zoom reached is the new rest zoom";
  EXPECT_FALSE(screen->modchartTweens.contains("cameraZoomTween"));
}

TEST_F(PlayStateCameraEventsTest, TweenEventsWithoutADurationThatIsANumberNeverMakeAnEndlessTween) {
  open("plazmo-party");
  for (const char* value1 : {"6", "6,", "6,later", "6,inf"}) {
    SCOPED_TRACE(value1);
    // Starting from 0 makes each row reach 6 by itself. The half second after the event leaves
    // room for a change at once as well as for a short tween.
    screen->set_blurAmt(0);
    fire("Blur Tween", value1, "");
    run(0.5);
    EXPECT_DOUBLE_EQ(screen->get_blurAmt(), 6);
    EXPECT_FALSE(screen->modchartTweens.contains("blurTween"));
  }
}

TEST_F(PlayStateCameraEventsTest, LeanZoomsAndSwitchesTakeTheirValues) {
  open("first-light");
  fire("Set CamDirectionOffset", "40");
  EXPECT_DOUBLE_EQ(screen->camAmount, 40);
  // Text that is no number puts back 25 and does not keep the 40 set before.
  fire("Set CamDirectionOffset", "far");
  EXPECT_DOUBLE_EQ(screen->camAmount, 25);

  // A rest zoom of 0.9 differs from every zoom in the table and from the 1 both sides start at, so
  // the "?" row can show that an unreadable zoom falls back to it.
  screen->defaultCamZoom = 0.9;
  struct ZoomCase {
    const char* zoom;
    const char* who;
    double bf, dad;
  };
  // The name is trimmed and its case ignored; "bf" and "boyfriend" mean the player, while "dad"
  // and an empty name reach the opponent. The side not named must keep its 1.
  for (const ZoomCase& c : {ZoomCase{"1.2", " BoyFriend ", 1.2, 1}, ZoomCase{"0.8", "bf", 0.8, 1},
                            ZoomCase{"0.7", "dad", 1, 0.7}, ZoomCase{"0.6", "", 1, 0.6},
                            ZoomCase{"?", "BF", 0.9, 1}}) {
    screen->bfZoom = 1;
    screen->dadZoom = 1;
    fire("Set Character Zoom", c.zoom, c.who);
    EXPECT_DOUBLE_EQ(screen->bfZoom, c.bf) << c.zoom << " " << c.who;
    EXPECT_DOUBLE_EQ(screen->dadZoom, c.dad) << c.zoom << " " << c.who;
  }

  struct SwitchCase {
    const char* event;
    bool PlayState::*member;
  };
  for (const SwitchCase& c : {SwitchCase{"Set Is Cam Zoom", &PlayState::isCamZoom},
                              SwitchCase{"Set IsCamTweened", &PlayState::isCamTweened},
                              SwitchCase{"Set Section Zoom Value", &PlayState::customSectionZoom}}) {
    // Only "true", in any case, switches on. The values alternate so that each false follows a
    // true and is a real change, not a flag that was off all along.
    fire(c.event, "TRUE");
    EXPECT_TRUE(screen.get()->*c.member) << c.event;
    fire(c.event, "yes");
    EXPECT_FALSE(screen.get()->*c.member) << c.event;
    fire(c.event, "true");
    EXPECT_TRUE(screen.get()->*c.member) << c.event;
    fire(c.event, "");
    EXPECT_FALSE(screen.get()->*c.member) << c.event;
  }
}

TEST_F(PlayStateCameraEventsTest, ToggleCamLockFlipsTheLockAndMovesTheCameraForTheSectionAtOnce) {
  open("first-light");
  ASSERT_FALSE(screen->camLocked);
  screen->curStep = 20;  // in the second section
  // No section move puts the target this far out, so -5000 still being there means that nothing
  // moved it.
  screen->camFollow->setBoth(-5000, -5000);
  fire("Toggle Cam Lock");
  EXPECT_TRUE(screen->camLocked);
  EXPECT_DOUBLE_EQ(screen->camFollow->get_x(), -5000) << "locked: the section move leaves the target";
  fire("Toggle Cam Lock");
  EXPECT_FALSE(screen->camLocked);
  const double x = screen->camFollow->get_x(), y = screen->camFollow->get_y();
  EXPECT_NE(x, -5000) << "unlocked: the target moved at once";
  // Where the second section's own move puts it.
  screen->camFollow->setBoth(-5000, -5000);
  // Sections count from 0, so 1 is the second. The target was put back to the marker first, so the
  // match with x and y comes from this call and not from the unlocking.
  screen->moveCameraSection(1);
  EXPECT_DOUBLE_EQ(screen->camFollow->get_x(), x);
  EXPECT_DOUBLE_EQ(screen->camFollow->get_y(), y);

  // Not while the song ends.
  screen->endingSong = true;
  screen->camFollow->setBoth(-5000, -5000);
  // The first event locks and the second unlocks. The unlocking moved the target above, so only
  // endingSong can have held it back here.
  fire("Toggle Cam Lock");
  fire("Toggle Cam Lock");
  EXPECT_DOUBLE_EQ(screen->camFollow->get_x(), -5000);
}

TEST_F(PlayStateCameraEventsTest, ResetKeepsOnlyTheBlurAndReApplyRestoresTheStageFilters) {
  open("obby-dash");
  ASSERT_TRUE(screen->blurFilter);
  // Copied before the reset, to compare with what the cameras get back.
  const auto stageFilters = screen->targetFilters;
  ASSERT_GE(stageFilters.size(), 1u);
  // Held as the base type so that it can be compared with the entries of the filter lists.
  const Ref<platform::BitmapFilter> blur(screen->blurFilter.get());

  fire("Reset Camera Filters");
  EXPECT_EQ(filtersOf(*screen->camGame), std::vector<Ref<platform::BitmapFilter>>{blur});
  EXPECT_EQ(filtersOf(*screen->camHUD), std::vector<Ref<platform::BitmapFilter>>{blur});
  EXPECT_TRUE(filtersOf(*screen->camOther).empty());

  fire("Re-apply Camera Filters");
  EXPECT_EQ(filtersOf(*screen->camGame), stageFilters);
  EXPECT_EQ(filtersOf(*screen->camHUD), stageFilters);
  std::vector<Ref<platform::BitmapFilter>> withoutBlur;
  for (const auto& f : stageFilters)
    if (f != blur) withoutBlur.push_back(f);
  EXPECT_EQ(filtersOf(*screen->camOther), withoutBlur) << "the overlay camera never gets the blur";
}

TEST_F(PlayStateCameraEventsTest, ResetOnAStageWithoutBlurClearsEveryCamera) {
  open("static-signal");
  ASSERT_FALSE(screen->blurFilter);
  // With an empty stage list the reset would have nothing to clear and the checks below would
  // prove nothing.
  ASSERT_FALSE(screen->targetFilters.empty());
  fire("Reset Camera Filters");
  for (FlxCamera* camera : {screen->camGame.get(), screen->camHUD.get(), screen->camOther.get()})
    EXPECT_TRUE(filtersOf(*camera).empty());
  fire("Re-apply Camera Filters");
  EXPECT_EQ(filtersOf(*screen->camGame), screen->targetFilters);
  // With no blur to leave out, the overlay camera gets the whole list, unlike on the stage of the
  // test above.
  EXPECT_EQ(filtersOf(*screen->camOther), screen->targetFilters);
}

}  // namespace
