// Scripts of our own on a real song screen reading the player's keys and the
// mouse by real SDL events, changing the score, misses, health and rating,
// steering and decorating the cameras, and restarting or leaving the song.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Sound.h"
#include "source/core/Conductor.h"
#include "source/menus/FreeplayState.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/SongEventsEnv.h"

namespace {

using bt_test::keyEvent;

// Each test writes a script into the mods folder, opens a song that loads it, and then works from
// both sides: SDL events and frames come from outside, while calls to the script's own global
// functions make it act or report. Results are read from the fields of the shared `screen` or from
// what those functions return. The script has to be on disk before the song opens, and checks made
// before the next frame() see a callback's immediate effect.
class TavrelLuaGameTest : public SongEventsEnv {
 protected:
  // A script the song screen loads with its global scripts.
  Ref<TavrelLua> songWithScript(const std::string& source, const std::string& song = "first-light") {
    writeMod("scripts/game.lua", source);
    open(song);
    // Matched by path and not by position, so other scripts in the array do not matter.
    for (const Ref<TavrelLua>& host : screen->luaArray)
      if (host->get_scriptName() == "mods/scripts/game.lua") return host;
    // ASSERT_* needs a function returning void, so the failure is recorded without leaving; the
    // host made below gives the caller something to dereference.
    ADD_FAILURE() << "the song screen did not load the script";
    return TavrelLua::create("mods/scripts/game.lua");
  }
  // Runs frames until the countdown has started (the song screen accepts
  // pausing and its camera has its targets).
  void untilCountdown() {
    // The cap of 200 frames turns a countdown that never starts into a failure instead of a hang.
    for (int i = 0; i < 200 && !screen->startedCountdown; ++i) frame();
    ASSERT_TRUE(screen->startedCountdown);
  }
  static std::string text(const Dynamic& v) { return v.toString(); }
  static Dynamic call(TavrelLua& host, const char* function, const Dynamic& argument) {
    const std::vector<Dynamic> args{argument};
    return host.call(function, args);
  }
};

// ---- keys and the mouse

TEST_F(TavrelLuaGameTest, KeysAreReadByExactNameFromTheControlsAndTheSpaceBarFromTheKeyboard) {
  // Each frame the script writes, for each name, J (just pressed), P
  // (pressed) and R (just released), or '.' for none of them.
  auto host = songWithScript(R"(
    log = ''
    local names = {'left', 'Left', 'space', 'accept'}
    function onPause() return Function_Stop end
    function onUpdate()
      local frame = ''
      for _, n in ipairs(names) do
        local s = (keyJustPressed(n) and 'J' or '') .. (keyPressed(n) and 'P' or '') .. (keyReleased(n) and 'R' or '')
        frame = frame .. n .. '=' .. (s == '' and '.' or s) .. ' '
      end
      log = log .. frame .. '\n'
    end
    function take() local l = log log = '' return l end
  )");
  untilCountdown();
  // Drops what was logged while waiting, so that the log read at the end holds exactly one line
  // for each of the six frames below.
  host->call("take");
  push({keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT), keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
  frame();
  // No new event comes before this frame: the keys are still down, so "just pressed" goes and
  // "pressed" stays, turning left=JP into left=P.
  frame();
  push({keyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT), keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE)});
  frame();
  // Return is an accept key and also asks for the pause; the script's onPause answers
  // Function_Stop, so onUpdate keeps running and logging.
  push({keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});
  frame();
  // Return is still down here, yet accept reads as '.', and its release in the next frame gives no
  // R either.
  frame();
  push({keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN)});
  frame();
  // Space is also an accept key: the control reads it too, but never as held.
  EXPECT_EQ(text(host->call("take")),
            "left=JP Left=. space=JP accept=J \n"
            "left=P Left=. space=P accept=. \n"
            "left=R Left=. space=R accept=. \n"
            "left=. Left=. space=. accept=J \n"
            "left=. Left=. space=. accept=. \n"
            "left=. Left=. space=. accept=. \n");
}

TEST_F(TavrelLuaGameTest, MouseButtonsAndPositionAreReadByName) {
  auto host = songWithScript(R"(
    log = ''
    function onUpdate()
      log = log .. (mouseClicked('right') and 'c' or '.') .. (mousePressed('right') and 'p' or '.')
                .. (mouseReleased('right') and 'r' or '.') .. (mouseClicked('RIGHT') and 'L' or '.')
                .. (mousePressed() and 'l' or '.') .. ' '
    end
    function take() local l = log log = '' return l end
    function mouseX(camera) return getMouseX(camera) end
    function mouseY(camera) return getMouseY(camera) end
  )");
  untilCountdown();
  // Starts the log afresh: each of the five frames below adds one group of five marks, in the
  // order right clicked, right held, right released, 'RIGHT' clicked, default button held.
  host->call("take");
  // Button events carry the same position as the motion event, so clicking leaves the pointer at
  // 320, 180 for the coordinate checks.
  auto button = [](Uint32 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 320;
    e.button.y = 180;
    return e;
  };
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 320;
  move.motion.y = 180;
  push({move, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT)});
  frame();
  frame();
  push({button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)});
  frame();
  push({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)});
  frame();
  // The script asks only about the release of the right button, so letting go of the left one logs
  // an empty group.
  push({button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)});
  frame();
  // "RIGHT" is not a button name: it reads the left button.
  EXPECT_EQ(text(host->call("take")), "cp... .p... ..r.. ...Ll ..... ");

  // The HUD camera covers the window unzoomed: the window's pixel, whatever
  // the letter case of its name.
  auto at = [&](const char* camera) {
    return std::make_pair(call(*host, "mouseX", Dynamic(camera)).asNumber(),
                          call(*host, "mouseY", Dynamic(camera)).asNumber());
  };
  // The fixed numbers below hold only at zoom 1, where a HUD coordinate equals the window's pixel.
  ASSERT_EQ(screen->camHUD->get_zoom(), 1);
  EXPECT_EQ(at("hud"), std::make_pair(320.0, 180.0));
  EXPECT_EQ(at("CamHUD"), std::make_pair(320.0, 180.0));
  // Any other name is the game camera, zoomed on the stage.
  ASSERT_NE(screen->camGame->get_zoom(), 1);
  // The expected point comes from the engine's own conversion, as it depends on the stage's zoom.
  Ref<FlxPoint> onStage = FlxG::get_mouse()->getScreenPosition(screen->camGame.get());
  // Shows that the two cameras give different answers; otherwise the next checks could not tell
  // which one was read.
  EXPECT_NE(onStage->get_x(), 320);
  EXPECT_EQ(at("nothing"), std::make_pair(onStage->get_x(), onStage->get_y()));
  EXPECT_EQ(at("camGame"), std::make_pair(onStage->get_x(), onStage->get_y()));
}

// ---- score, misses, hits, health and rating

TEST_F(TavrelLuaGameTest, CountsAreChangedAndTheRatingRecalculatedUnlessAScriptStopsIt) {
  auto host = songWithScript(R"(
    recalculated = 0
    stopRating = false
    function onRecalculateRating() recalculated = recalculated + 1 if stopRating then return Function_Stop end end
    function run(code) return loadstring(code)() end
  )");
  // Each piece of code is compiled and run in the same script state, so globals such as stopRating
  // last from one call to the next.
  auto run = [&](const std::string& code) { return call(*host, "run", Dynamic(code)); };
  struct Case {
    const char* code;
    int32_t score, misses, hits;
    const char* fc;
  };
  // The rows build on each other and must stay in order: 1500 and then -200 gives 1300, and five
  // misses plus five give ten, moving the rating from "SDCB" to "Clear". A left out argument
  // counts as 0, so addHits(3) addHits() makes 3 and setScore() makes 0.
  const std::vector<Case> cases = {
      {"setScore(1500) setMisses(0) setHits(0)", 1500, 0, 0, ""},
      {"addScore(-200)", 1300, 0, 0, ""},
      {"setMisses(5)", 1300, 5, 0, "SDCB"},
      {"addMisses(5)", 1300, 10, 0, "Clear"},
      {"addHits(3) addHits()", 1300, 10, 3, "Clear"},
      {"setMisses(0) setScore()", 0, 0, 3, ""},
      // Counts saturate instead of wrapping.
      {"setScore(2147483647) addScore(10)", 2147483647, 0, 3, ""},
      {"setScore(-2147483648) addScore(-10)", -2147483647 - 1, 0, 3, ""},
  };
  for (const Case& c : cases) {
    run(c.code);
    EXPECT_EQ(screen->runScore.songScore, c.score) << c.code;
    EXPECT_EQ(screen->runScore.songMisses, c.misses) << c.code;
    EXPECT_EQ(screen->runScore.songHits, c.hits) << c.code;
    // An unset rating reads as "none", which no row expects, so it fails the comparison.
    EXPECT_EQ(screen->runScore.ratingFC.value_or("none"), c.fc) << c.code;
    // Every script hears the new counts before the recalculation.
    EXPECT_EQ(run("return score .. '/' .. misses .. '/' .. hits"),
              Dynamic(std::to_string(c.score) + "/" + std::to_string(c.misses) + "/" + std::to_string(c.hits)))
        << c.code;
  }
  // Read after the table has run, so that only the three calls below are counted.
  const int before = run("return recalculated").asInt();
  run("setScore(5) setMisses(5) setHits(5)");
  EXPECT_EQ(run("return recalculated").asInt(), before + 3) << "one recalculation per call";

  // A rating field a script writes stays until the next recalculation, which
  // replaces it; the scripts' globals keep the last published values.
  run("setRatingName('Custom') setRatingFC('Mine') setRatingPercent(0.25)");
  EXPECT_EQ(screen->runScore.ratingName, "Custom");
  EXPECT_EQ(screen->runScore.ratingFC.value_or(""), "Mine");
  EXPECT_EQ(screen->runScore.ratingPercent, 0.25);
  // The setters write the screen's field alone; the global still holds what the recalculation at
  // five misses published.
  EXPECT_EQ(run("return ratingFC"), Dynamic("SDCB"));
  // Adding nothing leaves the score at 5 but still triggers a recalculation, which brings back
  // "SDCB" for the five misses.
  run("addScore(0)");
  EXPECT_NE(screen->runScore.ratingName, "Custom");
  EXPECT_EQ(screen->runScore.ratingFC.value_or(""), "SDCB");
  // With the recalculation stopped the fields keep what the script wrote.
  run("setRatingName('Kept') stopRating = true addScore(0)");
  EXPECT_EQ(screen->runScore.ratingName, "Kept");
  // Unlike after the setters alone, the global has followed: a stopped recalculation still
  // publishes the fields to the scripts.
  EXPECT_EQ(run("return ratingName"), Dynamic("Kept"));
}

TEST_F(TavrelLuaGameTest, HealthIsWrittenAsGivenAndTheScreensUpdateCapsIt) {
  auto host = songWithScript(R"(
    function run(code) return loadstring(code)() end
  )");
  untilCountdown();
  auto run = [&](const std::string& code) { return call(*host, "run", Dynamic(code)); };
  run("setHealth(5)");
  // No frame has run since the write, so the value is still above the cap of 2.
  EXPECT_EQ(run("return getHealth()"), Dynamic(5.0));
  frame();
  EXPECT_EQ(run("return getHealth()"), Dynamic(2.0));
  // 1 - 0.25 + 0 = 0.75, as addHealth without an argument adds nothing; these values are exact in
  // binary, so plain equality works.
  run("setHealth(1) addHealth(-0.25) addHealth()");
  EXPECT_EQ(screen->health, 0.75);
  EXPECT_EQ(run("return getSongPosition()"), Dynamic(Conductor::songPosition));
}

// ---- cameras

TEST_F(TavrelLuaGameTest, CamerasAreAimedShakenFlashedAndFadedByName) {
  auto host = songWithScript(R"(
    function run(code) return loadstring(code)() end
  )");
  untilCountdown();
  auto run = [&](const std::string& code) { call(*host, "run", Dynamic(code)); };
  // Reads the follow point straight after a call, with no frame between, so it shows the target
  // the callback set.
  auto follow = [&] { return std::make_pair(screen->camFollow->get_x(), screen->camFollow->get_y()); };
  run("cameraSetTarget('dad')");
  const auto onOpponent = follow();
  run("cameraSetTarget('boyfriend')");
  const auto onPlayer = follow();
  // The two targets must differ, or the check of 'Dad' would prove nothing.
  EXPECT_NE(onOpponent, onPlayer);
  run("cameraSetTarget('Dad')");
  EXPECT_EQ(follow(), onPlayer) << "only 'dad' aims at the opponent";
  run("cameraSetTarget('dad')");
  EXPECT_EQ(follow(), onOpponent);

  // No frame runs in the rest of this test, so the effects stay at their starting values and each
  // one started is still running when the next is asked for.
  FlxCamera& hud = *screen->camHUD;
  run("cameraFlash('hud', 'FF0000', 0.5)");
  EXPECT_EQ(hud._fxFlashColor, 0xFFFF0000u) << "six digits without 0x are opaque";
  EXPECT_EQ(hud._fxFlashAlpha, 1);
  EXPECT_EQ(hud._fxFlashDuration, 0.5);
  run("cameraFlash('HUD', '00FF00', 2)");
  EXPECT_EQ(hud._fxFlashColor, 0xFFFF0000u) << "an unforced flash waits for the running one";
  // The fourth argument forces the flash, replacing the red one that the call before it could not.
  run("cameraFlash('camhud', '0x8000FF00', 2, true)");
  EXPECT_EQ(hud._fxFlashColor, 0x8000FF00u) << "0x colours are taken as written";
  EXPECT_EQ(hud._fxFlashDuration, 2);

  FlxCamera& top = *screen->camOther;
  run("cameraFade('other', '0xnot a colour', 0, true)");
  // Text after 0x that is not a number gives colour 0, with no opaque alpha added.
  EXPECT_EQ(top._fxFadeColor, 0u);
  EXPECT_FALSE(top._fxFadeIn);
  EXPECT_GT(top._fxFadeDuration, 0) << "a zero duration becomes a very short one";
  // Even the very short fade above is still running, as no frame has passed to finish it.
  run("cameraFade('camOther', '123456', 3)");
  EXPECT_EQ(top._fxFadeColor, 0u) << "an unforced fade waits for the running one";
  run("cameraFade('camOther', '123456', 3, true)");
  EXPECT_EQ(top._fxFadeColor, 0xFF123456u);

  FlxCamera& world = *screen->camGame;
  run("cameraShake('game', 0.02, 0.3)");
  EXPECT_EQ(world._fxShakeIntensity, 0.02);
  EXPECT_EQ(world._fxShakeDuration, 0.3);
  // A name that matches no camera falls back to the game camera, as it does for the mouse
  // position.
  run("cameraShake('anything', 0.05, 1)");
  EXPECT_EQ(world._fxShakeIntensity, 0.05) << "a shake replaces the running one";
  // The HUD was never named in a shake, so its duration shows that only the chosen camera is
  // touched.
  EXPECT_EQ(hud._fxShakeDuration, 0);
}

// ---- restarting and leaving the song

TEST_F(TavrelLuaGameTest, RestartingTheSongOpensAFreshSongScreen) {
  auto host = songWithScript("function restart() restartSong(true) end");
  untilCountdown();
  // A score other than zero, so that the 0 found at the end can only come from a new screen.
  screen->runScore.songScore = 500;
  host->call("restart");
  EXPECT_FALSE(screen->persistentUpdate);
  // Holding the old screen keeps its address from being reused, so comparing pointers reliably
  // tells old from new.
  Ref<PlayState> old = screen;
  // The switch takes some frames; the limit of 60 makes a restart that never happens fail below.
  for (int i = 0; i < 60 && FlxG::get_state() == old.get(); ++i) frame();
  auto* fresh = dynamic_cast<PlayState*>(FlxG::get_state());
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old.get());
  EXPECT_EQ(PlayState::current(), fresh);
  EXPECT_EQ(fresh->runScore.songScore, 0);
}

TEST_F(TavrelLuaGameTest, LeavingTheSongGoesToTheMenuWithItsMusicAtOnce) {
  auto host = songWithScript("function leave() exitSong(true) end");
  untilCountdown();
  // These are static and outlive a screen, so the test sets them itself: story mode off leads to
  // the freeplay menu, and the other two start true so that clearing them can be seen.
  PlayState::isStoryMode = false;
  PlayState::chartingMode = true;
  PlayState::changedDifficulty = true;
  host->call("leave");
  // Everything up to the loop is checked before any frame runs, so it must have happened inside
  // the callback itself.
  EXPECT_TRUE(screen->transitioning);
  EXPECT_FALSE(PlayState::chartingMode);
  EXPECT_FALSE(PlayState::changedDifficulty);
  // Fatal on failure, because the next lines dereference the music.
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
  EXPECT_EQ(FlxG::sound->music->_sound, Paths::music("ombrivo")) << "the menu music starts during the switch";
  for (int i = 0; i < 60 && FlxG::get_state() == screen.get(); ++i) frame();
  EXPECT_NE(dynamic_cast<FreeplayState*>(FlxG::get_state()), nullptr);
}

}  // namespace
