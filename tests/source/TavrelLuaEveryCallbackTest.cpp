// Every callback of the scripting interface called once, with arguments a
// modder would give, from a script on a real song: none may fail. A
// callback that reaches for an operation the song screen does not offer
// ("No method ...") or errs on sane arguments fails here by name, and a
// callback added later without a case here fails too. The callbacks that
// end or leave the song each run on a song of their own.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongEventsEnv.h"

namespace {

struct CallCase {
  const char* name;
  const char* args;  // the Lua argument list
};

// In order: later cases use what earlier ones made ("probe", "probeText",
// the sound "snd", the save "probeSave", the tween and timer tags).
const std::vector<CallCase> kStaying = {
    // Scripts and the song's resources.
    {"debugPrint", "'every callback', 1, true"},
    {"precacheImage", "'modFreak'"},
    {"precacheSound", "'cancelMenu'"},
    {"precacheMusic", "'offsetSong'"},
    {"clearUnusedMemory", ""},
    {"addCharacterToList", "'gf', 'gf'"},
    {"triggerEvent", "'Hey!', 'BF', '0.6'"},
    {"startDialogue", "'probe'"},
    {"startVideo", "'no-such-video'"},
    {"changePresence", "'Playing', 'a song'"},
    {"addLuaScript", "'scripts/other'"},
    {"removeLuaScript", "'scripts/other'"},
    {"getTextFromFile", "'data/first-light/songcredits.json'"},
    {"initSaveData", "'probeSave'"},
    {"setDataFromSave", "'probeSave', 'best', 3"},
    {"getDataFromSave", "'probeSave', 'best'"},
    {"flushSaveData", "'probeSave'"},
    // Sprites.
    {"makeLuaSprite", "'probe', 'modFreak', 10, 20"},
    {"addLuaSprite", "'probe', true"},
    {"makeAnimatedLuaSprite", "'dancer', 'stages/killer/strangler', 0, 0"},
    {"addAnimationByPrefix", "'dancer', 'idle', 'idle', 24, true"},
    {"addAnimationByIndices", "'dancer', 'some', 'idle', '0,1,2', 24"},
    {"objectPlayAnimation", "'dancer', 'idle', true"},
    {"luaSpriteAddAnimationByPrefix", "'dancer', 'again', 'idle', 24, true"},
    {"luaSpriteAddAnimationByIndices", "'dancer', 'againSome', 'idle', '0,1', 24"},
    {"luaSpritePlayAnimation", "'dancer', 'again', true"},
    {"loadFrames", "'dancer', 'stages/killer/strangler'"},
    {"loadGraphic", "'probe', 'modFreak'"},
    {"makeGraphic", "'probe', 64, 32, 'FF0000'"},
    {"luaSpriteMakeGraphic", "'probe', 32, 32, '00FF00'"},
    {"setScrollFactor", "'probe', 0.5, 0.5"},
    {"setLuaSpriteScrollFactor", "'probe', 1, 1"},
    {"scaleObject", "'probe', 2, 2"},
    {"scaleLuaSprite", "'probe', 1, 1"},
    {"setGraphicSize", "'probe', 40, 40"},
    {"updateHitbox", "'probe'"},
    {"getPropertyLuaSprite", "'probe', 'x'"},
    {"setPropertyLuaSprite", "'probe', 'alpha', 0.5"},
    {"setObjectCamera", "'probe', 'hud'"},
    {"setLuaSpriteCamera", "'probe', 'game'"},
    {"setBlendMode", "'probe', 'add'"},
    {"screenCenter", "'probe', 'xy'"},
    {"getObjectOrder", "'probe'"},
    {"setObjectOrder", "'probe', 1"},
    {"objectsOverlap", "'probe', 'boyfriend'"},
    {"getPixelColor", "'probe', 1, 1"},
    {"getMidpointX", "'boyfriend'"},
    {"getMidpointY", "'boyfriend'"},
    {"getGraphicMidpointX", "'probe'"},
    {"getGraphicMidpointY", "'probe'"},
    {"getScreenPositionX", "'probe'"},
    {"getScreenPositionY", "'probe'"},
    // Texts.
    {"makeLuaText", "'probeText', 'hello', 200, 10, 10"},
    {"addLuaText", "'probeText'"},
    {"setTextString", "'probeText', 'hello again'"},
    {"setTextSize", "'probeText', 24"},
    {"setTextWidth", "'probeText', 300"},
    {"setTextBorder", "'probeText', 2, '000000'"},
    {"setTextColor", "'probeText', 'FFFFFF'"},
    {"setTextFont", "'probeText', 'vcr.ttf'"},
    {"setTextItalic", "'probeText', true"},
    {"setTextAlignment", "'probeText', 'center'"},
    {"getTextString", "'probeText'"},
    {"getTextSize", "'probeText'"},
    {"getTextFont", "'probeText'"},
    {"getTextWidth", "'probeText'"},
    {"removeLuaText", "'probeText', true"},
    // Objects by name.
    {"getProperty", "'health'"},
    {"setProperty", "'health', 1.5"},
    {"getPropertyFromGroup", "'playerStrums', 0, 'x'"},
    {"setPropertyFromGroup", "'playerStrums', 0, 'alpha', 0.9"},
    {"updateHitboxFromGroup", "'playerStrums', 0"},
    {"getPropertyFromClass", "'ClientPrefs', 'downScroll'"},
    {"setPropertyFromClass", "'ClientPrefs', 'noteOffset', 5"},
    {"removeFromGroup", "'unspawnNotes', 0"},
    // Characters and the camera.
    {"getCharacterX", "'boyfriend'"},
    {"setCharacterX", "'boyfriend', 700"},
    {"getCharacterY", "'dad'"},
    {"setCharacterY", "'dad', 100"},
    {"characterPlayAnim", "'boyfriend', 'idle', true"},
    {"characterDance", "'dad'"},
    {"cameraSetTarget", "'dad'"},
    {"cameraShake", "'game', 0.01, 0.2"},
    {"cameraFlash", "'hud', 'FFFFFF', 0.2, true"},
    {"cameraFade", "'other', '000000', 0.2, true"},
    // The score and the input.
    {"addScore", "10"},
    {"addMisses", "1"},
    {"addHits", "1"},
    {"setScore", "100"},
    {"setMisses", "0"},
    {"setHits", "2"},
    {"setHealth", "1"},
    {"addHealth", "0.1"},
    {"getHealth", ""},
    {"setRatingPercent", "0.9"},
    {"setRatingName", "'Great'"},
    {"setRatingFC", "'FC'"},
    {"getSongPosition", ""},
    {"keyJustPressed", "'left'"},
    {"keyPressed", "'down'"},
    {"keyReleased", "'up'"},
    {"mouseClicked", "'left'"},
    {"mousePressed", "'right'"},
    {"mouseReleased", "'middle'"},
    {"getMouseX", "'hud'"},
    {"getMouseY", "'game'"},
    // Utilities.
    {"getColorFromHex", "'FF8800'"},
    {"getRandomInt", "1, 10, '3, 4'"},
    {"getRandomFloat", "0, 1"},
    {"getRandomBool", "50"},
    // Tweens and timers.
    {"doTweenX", "'tx', 'probe', 100, 0.5, 'linear'"},
    {"doTweenY", "'ty', 'probe', 100, 0.5, 'quadOut'"},
    {"doTweenAngle", "'ta', 'probe', 90, 0.5, 'linear'"},
    {"doTweenAlpha", "'tal', 'probe', 0.2, 0.5, 'linear'"},
    {"doTweenZoom", "'tz', 'camGame', 1.1, 0.5, 'linear'"},
    {"doTweenColor", "'tc', 'probe', 'FF0000', 0.5, 'linear'"},
    {"noteTweenX", "'nx', 4, 600, 0.5, 'linear'"},
    {"noteTweenY", "'ny', 4, 60, 0.5, 'linear'"},
    {"noteTweenAngle", "'na', 4, 45, 0.5, 'linear'"},
    {"noteTweenDirection", "'nd', 4, 90, 0.5, 'linear'"},
    {"noteTweenAlpha", "'nal', 4, 0.5, 0.5, 'linear'"},
    {"cancelTween", "'tx'"},
    {"runTimer", "'timer', 0.5, 1"},
    {"cancelTimer", "'timer'"},
    // Sounds.
    {"playSound", "'cancelMenu', 0.5, 'snd'"},
    {"pauseSound", "'snd'"},
    {"resumeSound", "'snd'"},
    {"soundFadeIn", "'snd', 0.2, 0, 1"},
    {"soundFadeCancel", "'snd'"},
    {"soundFadeOut", "'snd', 0.2, 0"},
    {"getSoundVolume", "'snd'"},
    {"setSoundVolume", "'snd', 0.4"},
    {"getSoundTime", "'snd'"},
    {"setSoundTime", "'snd', 10"},
    {"stopSound", "'snd'"},
    {"musicFadeIn", "0.2, 0, 1"},
    {"musicFadeOut", "0.2, 0.5"},
    {"playMusic", "'offsetSong', 0.5, true"},
    // Last of the staying ones: the sprite goes.
    {"removeLuaSprite", "'probe', true"},
    {"startCountdown", ""},
};

// Each ends or leaves the song, so each runs on a song of its own; the
// script is left (close) or the screen is.
const std::vector<CallCase> kLeaving = {
    {"close", "false"},
    {"endSong", ""},
    {"restartSong", "true"},
    {"exitSong", "true"},
    {"loadSong", "'first-light', 1"},
};

class TavrelLuaEveryCallbackTest : public SongEventsEnv {
 protected:
  // A script with one function per case, and `try(name)` answering "ok" or
  // the error the call raised.
  void writeCaller(const std::vector<CallCase>& cases) {
    std::string source = "calls = {}\n";
    for (const CallCase& c : cases)
      source += "calls['" + std::string(c.name) + "'] = function() return " + c.name + "(" + c.args + ") end\n";
    source += R"(
      function try(name)
        local ok, e = pcall(calls[name])
        if ok then return 'ok' end
        return tostring(e)
      end)";
    writeMod("scripts/caller.lua", source);
    writeMod("scripts/other.lua", "function onCreate() end");
    // A dialogue of no lines: the song goes on at once.
    writeMod("data/first-light/probe.json", R"({"dialogue": []})");
  }
  Ref<TavrelLua> caller() {
    for (const Ref<TavrelLua>& host : screen->luaArray)
      if (host->get_scriptName() == "mods/scripts/caller.lua") return host;
    return nullptr;
  }
  std::string attempt(TavrelLua& host, const char* name) {
    const std::vector<Dynamic> args{Dynamic(name)};
    return host.call("try", args).toString();
  }
  TraceCapture traces;
};

TEST_F(TavrelLuaEveryCallbackTest, EveryCallbackHasACase) {
  std::set<std::string> covered;
  for (const auto* list : {&kStaying, &kLeaving})
    for (const CallCase& c : *list) EXPECT_TRUE(covered.insert(c.name).second) << "two cases for " << c.name;
  for (const auto& [name, fn] : TavrelLuaCallbacks::all().entries())
    EXPECT_TRUE(covered.count(name)) << "no case calls " << name;
}

TEST_F(TavrelLuaEveryCallbackTest, EveryCallbackRunsOnASongWithSaneArguments) {
  writeCaller(kStaying);
  open("first-light");
  run(0.1);
  Ref<TavrelLua> host = caller();
  ASSERT_TRUE(host && host->hasState());
  for (const CallCase& c : kStaying) {
    const std::string answer = attempt(*host, c.name);
    EXPECT_EQ(answer, "ok") << c.name << "(" << c.args << ")";
    EXPECT_EQ(answer.find("No method"), std::string::npos) << c.name;
    ASSERT_TRUE(host->hasState()) << c.name;
    frame();
    ASSERT_EQ(FlxG::get_state(), screen.get()) << c.name << " left the song";
  }
  EXPECT_TRUE(screen->startedCountdown);
  EXPECT_FALSE(traces.mentions("No method"));
}

TEST_F(TavrelLuaEveryCallbackTest, CallbacksThatEndOrLeaveTheSongRunOnASongOfTheirOwn) {
  for (const CallCase& c : kLeaving) {
    SCOPED_TRACE(c.name);
    writeCaller({c});
    open("first-light");
    Ref<TavrelLua> host = caller();
    ASSERT_TRUE(host && host->hasState());
    traces.clear();
    EXPECT_EQ(attempt(*host, c.name), "ok") << c.name << "(" << c.args << ")";
    EXPECT_FALSE(traces.mentions("No method"));
    run(0.5);
    if (std::string(c.name) == "close") {
      EXPECT_FALSE(host->hasState()) << "closed once its event returned";
    } else {
      EXPECT_NE(FlxG::get_state(), screen.get()) << "the song was left";
    }
    screen = nullptr;
    listener = nullptr;
  }
}

}  // namespace
