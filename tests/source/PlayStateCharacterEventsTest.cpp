// The character events on the real song screen, fired by name as a chart or
// a script fires them: cheers, animations, idle suffixes, character swaps
// (icons, script globals, health-bar colours, the spectator standing in as
// the opponent, files that are missing or refused), the spectator's dance
// rate, alpha, scroll factor and the tagged alpha and scale tweens.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/ui/FlxBar.h"
#include "platform/BitmapData.h"
#include "source/core/Conductor.h"
#include "source/hud/BaseGameHud.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongEventsEnv.h"

namespace {

// Each test opens a song, hands triggerEventNote an event name with its two text values, and reads
// the state that the call left in the characters, the HUD and the script globals. Most effects are
// there as soon as the call returns; time has to pass only for the tweens and for the check that
// the song goes on.
class CharacterEventsTest : public SongEventsEnv {
 protected:
  // A character without a current animation gives an empty string, so the result can be compared
  // directly.
  static std::string animName(Character* c) { return c->animation->get_name().value_or(""); }
  // The colours the ordinary HUD's health bar shows: the opponent's side, the player's side.
  std::pair<uint32_t, uint32_t> barColours() {
    // Each side of the bar has its own bitmap, and one pixel inside it is enough to tell its
    // colour. The result is 0xAARRGGBB, so an opaque 42, 157, 143 reads as 0xFF2A9D8F.
    FlxBar& bar = *screen->normalHud->healthBar;
    return {bar.get_backFrames()->parent->get_bitmap()->getPixel32(1, 1),
            bar.get_frontFrames()->parent->get_bitmap()->getPixel32(1, 1)};
  }
  // Frames of the game until `seconds` of game time have passed.
  void play(double seconds) {
    // Counts 60 frames to the second, so 0.2 s is 12 frames. Rounding instead of cutting off keeps
    // a product that lands just under a whole number from losing a frame.
    for (int i = 0; i < std::lround(seconds * 60); ++i) frame();
  }
};

TEST_F(CharacterEventsTest, HeyPicksWhoCheersAndForHowLong) {
  struct Case {
    const char* who;
    const char* time;
    bool spectatorCheers, playerSaysHey;
    double expectedTime;
  };
  // Names are trimmed and their case ignored. "gf", "girlfriend" and "1" pick the spectator, "bf",
  // "boyfriend" and "0" the player, and anything else, "dad" or nothing included, picks both. A
  // time that is no number or not above 0 becomes 0.6, while "1.5s" still reads as 1.5.
  const Case cases[] = {
      {"", "", true, true, 0.6},        {" GF ", "2", true, false, 2},  {"girlfriend", "0", true, false, 0.6},
      {"1", "1.5s", true, false, 1.5},  {"BF", "-1", false, true, 0.6}, {"0", "abc", false, true, 0.6},
      {"boyfriend", "3", false, true, 3}, {"dad", "0.25", true, true, 0.25},
  };
  open("first-light");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.who + "\", \"" + c.time + "\"");
    for (Character* ch : {screen->gf.get(), static_cast<Character*>(screen->boyfriend.get()), screen->dad.get()}) {
      // Cleared for all three before each row, because a cheer left from the row before would look
      // like one from this event.
      ch->specialAnim = false;
      ch->heyTimer = 0;
    }
    screen->triggerEventNote("Hey!", c.who, c.time);
    EXPECT_EQ(screen->gf->specialAnim, c.spectatorCheers);
    EXPECT_DOUBLE_EQ(screen->gf->heyTimer, c.spectatorCheers ? c.expectedTime : 0);
    if (c.spectatorCheers) {
      EXPECT_EQ(animName(screen->gf.get()), "cheer");
    }
    EXPECT_EQ(screen->boyfriend->specialAnim, c.playerSaysHey);
    EXPECT_DOUBLE_EQ(screen->boyfriend->heyTimer, c.playerSaysHey ? c.expectedTime : 0);
    if (c.playerSaysHey) {
      EXPECT_EQ(animName(screen->boyfriend.get()), "hey");
    }
    EXPECT_FALSE(screen->dad->specialAnim) << "an ordinary opponent never cheers";
  }
}

TEST_F(CharacterEventsTest, AnOpponentWhoIsASpectatorCheersInsteadOfTheSpectator) {
  open("first-light");
  // For this event "1" is the opponent's role. Giving the opponent a spectator's id also hides the
  // spectator, which the visibility check below relies on.
  screen->triggerEventNote("Change Character", "1", "gf");
  ASSERT_EQ(screen->dad->curCharacter, "gf");
  EXPECT_FALSE(screen->gf->get_visible()) << "the spectator stands in as the opponent";
  screen->gf->specialAnim = false;
  // The event names the spectator, yet the cheer goes to the opponent who has taken her place,
  // with the default time of 0.6.
  screen->triggerEventNote("Hey!", "gf", "");
  EXPECT_TRUE(screen->dad->specialAnim);
  EXPECT_DOUBLE_EQ(screen->dad->heyTimer, 0.6);
  EXPECT_FALSE(screen->gf->specialAnim);
  // Back to an ordinary opponent: the spectator shows again.
  screen->triggerEventNote("Change Character", "dad", "mono");
  EXPECT_TRUE(screen->gf->get_visible());
}

TEST_F(CharacterEventsTest, PlayAnimationAndAltIdlePickTheirCharacterPlayerFirst) {
  open("first-light");
  // Here 0 is the opponent, 1 the player and 2 the spectator, whereas Change Character and Set
  // Character Alpha take 1 for the opponent. A name that fits nobody falls to the opponent.
  const std::pair<const char*, const char*> playCases[] = {
      {"0", "dad"}, {"1", "bf"}, {" BF ", "bf"}, {"2", "gf"}, {"nobody", "dad"}, {"Girlfriend", "gf"}};
  for (const auto& [who, expected] : playCases) {
    SCOPED_TRACE(who);
    for (Character* ch : {screen->gf.get(), static_cast<Character*>(screen->boyfriend.get()), screen->dad.get()})
      ch->specialAnim = false;
    // The animation comes first and the character second, the other way round from the idle event
    // below.
    screen->triggerEventNote("Play Animation", "singUP", who);
    Character* chosen = std::string(expected) == "bf"    ? static_cast<Character*>(screen->boyfriend.get())
                        : std::string(expected) == "dad" ? screen->dad.get()
                                                         : screen->gf.get();
    EXPECT_TRUE(chosen->specialAnim);
    EXPECT_EQ(animName(chosen), "singUP");
    // Counting the flags shows that the chosen character was the only one animated.
    int special = 0;
    for (Character* ch : {screen->gf.get(), static_cast<Character*>(screen->boyfriend.get()), screen->dad.get()})
      special += ch->specialAnim ? 1 : 0;
    EXPECT_EQ(special, 1);
  }
  // The idle event lower-cases but does not trim: " gf" names nobody, so the opponent.
  screen->triggerEventNote("Alt Idle Animation", "GF", "-alt");
  EXPECT_EQ(screen->gf->idleSuffix, "-alt");
  screen->triggerEventNote("Alt Idle Animation", " gf", "-alt");
  EXPECT_EQ(screen->dad->idleSuffix, "-alt");
  EXPECT_EQ(screen->boyfriend->idleSuffix, "");
}

TEST_F(CharacterEventsTest, ChangeCharacterSwapsTheRoleItsValueNamesAndRecoloursTheBars) {
  open("first-light");
  // Keeps the first opponent within reach after the swap, so that its alpha can still be read.
  const Ref<Character> firstDad = screen->dad;
  const double dadAlpha = 0.75;
  // An alpha other than 1 is needed here: with 1 the check could not tell a value carried over
  // from a new character's default.
  firstDad->set_alpha(dadAlpha);

  screen->triggerEventNote("Change Character", "1", "mono");
  ASSERT_EQ(screen->dad->curCharacter, "mono");
  EXPECT_DOUBLE_EQ(screen->dad->get_alpha(), dadAlpha) << "the new one takes the old one's alpha";
  EXPECT_DOUBLE_EQ(firstDad->get_alpha(), 0.00001) << "the old one stays, hidden";
  EXPECT_EQ(screen->normalHud->iconP2->getCharacter(), "mono");
  EXPECT_EQ(scriptGlobal("dadName"), Dynamic("mono"));
  // mono's file gives the bar colour 42, 157, 143 to the opponent's side.
  EXPECT_EQ(barColours().first, 0xFF2A9D8Fu);

  screen->triggerEventNote("Change Character", "bf", "tuskel");  // "bf" reads as 0: the player
  ASSERT_EQ(screen->boyfriend->curCharacter, "tuskel");
  EXPECT_EQ(screen->normalHud->iconP1->getCharacter(), "tuskel");
  EXPECT_EQ(scriptGlobal("boyfriendName"), Dynamic("tuskel"));
  EXPECT_EQ(barColours().second, 0xFF6A8D3Au);  // tuskel: 106, 141, 58

  screen->triggerEventNote("Change Character", "2", "puppeteer");
  EXPECT_EQ(screen->gf->curCharacter, "puppeteer");
  EXPECT_EQ(scriptGlobal("gfName"), Dynamic("puppeteer"));

  // Role 3 is nobody, and a swap to the id in use changes nobody: both still
  // re-colour the bars (here from a colour changed behind the HUD's back).
  const Ref<Character> mono = screen->dad;
  // Changing the array alone does not repaint the bar; the colour shows only once an event has
  // run. 1, 2, 3 then reads as 0xFF010203.
  mono->healthColorArray = {1, 2, 3};
  screen->triggerEventNote("Change Character", "3", "dad");
  EXPECT_EQ(barColours().first, 0xFF010203u);
  mono->healthColorArray = {4, 5, 6};
  screen->triggerEventNote("Change Character", "dad", "mono");
  // The same object, not just the same id: asking for the character in use builds nothing new.
  EXPECT_EQ(screen->dad, mono);
  EXPECT_EQ(barColours().first, 0xFF040506u);

  // Swapping back reuses the character the map holds.
  screen->triggerEventNote("Change Character", "1", "tuskel");
  const Ref<Character> tuskelOpponent = screen->dad;
  screen->triggerEventNote("Change Character", "1", "mono");
  screen->triggerEventNote("Change Character", "1", "tuskel");
  EXPECT_EQ(screen->dad, tuskelOpponent);
  // Four swaps between two ids leave two entries, so going back to an id adds none.
  EXPECT_EQ(screen->dadMap.size(), 2u);
}

TEST_F(CharacterEventsTest, ASwapToACharacterWithoutAUsableFileFallsBackAndTheSongGoesOn) {
  // The files are written before the song opens. The first is not valid JSON at all; the second
  // parses, but its fields hold values of the wrong type, so it gets past the parser and has to be
  // caught later.
  writeMod("characters/broken.json", "{\"animations\": [ not json");
  writeMod("characters/wrongtypes.json", R"({"animations": "none", "scale": "big", "healthicon": 5})");
  open("first-light");
  struct Case {
    const char* id;
    const char* diagnostic;  // text the diagnostic line names, or "" for none expected
  };
  // One row for each way to fail: no such file, a file that cannot be parsed, fields of the wrong
  // type, and an id that climbs out of its folder.
  const Case cases[] = {{"nosuchchar", ""}, {"broken", "broken.json"}, {"wrongtypes", "wrongtypes.json"},
                        {"../../secret", "../../secret"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A new capture for each row, so that a line traced for an earlier id cannot satisfy this one.
    TraceCapture traces;
    screen->triggerEventNote("Change Character", "1", c.id);
    ASSERT_TRUE(screen->dad);
    // The id stays the one asked for although the content comes from the default file, so code
    // that compares curCharacter sees the requested name.
    EXPECT_EQ(screen->dad->curCharacter, c.id) << "switched, under the id asked for";
    EXPECT_FALSE(screen->dad->animationsArray.empty()) << "built from the default character's file";
    // An empty text only skips this check; it does not demand that nothing was traced.
    if (*c.diagnostic) {
      EXPECT_TRUE(traces.mentions(c.diagnostic));
    }
  }
  // The song keeps running.
  play(0.2);
  // After 12 more frames the song screen is still the current state, so none of the failed swaps
  // made the game leave it.
  EXPECT_EQ(FlxG::get_state(), screen.get());
}

TEST_F(CharacterEventsTest, SpectatorSpeedAlphaAndScrollFactorTakeTheirDefaults) {
  open("first-light");
  // The result is a whole number of at least 1: 0, a negative or unreadable text gives 1, "2.9" is
  // cut to 2 and "0x2" is read as hexadecimal.
  const std::pair<const char*, int32_t> speeds[] = {{"3", 3}, {"0", 1}, {"abc", 1}, {"-4", 1}, {"0x2", 2}, {"2.9", 2}};
  for (const auto& [text, expected] : speeds) {
    screen->triggerEventNote("Set GF Speed", text, "");
    EXPECT_EQ(screen->gfSpeed, expected) << text;
  }

  screen->triggerEventNote("Set Character Alpha", "gf", "0.5");
  EXPECT_DOUBLE_EQ(screen->gf->get_alpha(), 0.5);
  // Starts away from 1 so that falling back to 1 is a visible change.
  screen->dad->set_alpha(0.3);
  screen->triggerEventNote("Set Character Alpha", "1", "");
  EXPECT_DOUBLE_EQ(screen->dad->get_alpha(), 1) << "no number: 1";
  screen->triggerEventNote("Set Character Alpha", "3", "0.2");  // nobody
  EXPECT_DOUBLE_EQ(screen->boyfriend->get_alpha(), 1);

  struct Factor {
    const char* value;
    double x, y;
  };
  // The two parts are read separately, and one that is left out or unreadable becomes 1: "0.25"
  // sets x and gives y 1. Spaces around the numbers do not matter.
  const Factor factors[] = {{"0.5,2", 0.5, 2}, {"0.25", 0.25, 1}, {"x,y", 1, 1}, {" 0.75 , 0.1", 0.75, 0.1}};
  for (const Factor& f : factors) {
    // Role 0 is the player for this event.
    screen->triggerEventNote("Set Character ScrollFactor", "0", f.value);
    EXPECT_DOUBLE_EQ(screen->boyfriend->scrollFactor->get_x(), f.x) << f.value;
    EXPECT_DOUBLE_EQ(screen->boyfriend->scrollFactor->get_y(), f.y) << f.value;
  }
}

TEST_F(CharacterEventsTest, AlphaAndScaleTweensRunInStepsUnderTheirRolesTags) {
  open("first-light");
  // One step is a quarter of a beat: 15000 / bpm ms.
  const double step = 15.0 / Conductor::bpm;
  // The value holds the target alpha, then the length in steps. From 1 down to 0.2 over four
  // steps, two steps cover half of the 0.8 between them and give 0.6.
  screen->triggerEventNote("Tween Character Alpha", "dad", "0.2,4");
  ASSERT_TRUE(screen->modchartTweens.count("dadGroupTweenAlpha"));
  play(2 * step);
  EXPECT_NEAR(screen->dad->get_alpha(), 0.6, 0.05) << "halfway after two of four steps";
  // Together four steps and 0.05 s, so the end is reached in spite of whole frames.
  play(2 * step + 0.05);
  EXPECT_DOUBLE_EQ(screen->dad->get_alpha(), 0.2);
  EXPECT_FALSE(screen->modchartTweens.count("dadGroupTweenAlpha")) << "the tag goes with the tween";

  // No duration: at once. No alpha: 1.
  screen->triggerEventNote("Tween Character Alpha", "gf", "0.3");
  // Read without a frame in between, which shows that no tween was needed.
  EXPECT_DOUBLE_EQ(screen->gf->get_alpha(), 0.3);
  // Nothing before the comma means alpha 1, and 0 steps apply it at once. The alpha was 0.3, so
  // the 1 is a real change.
  screen->triggerEventNote("Tween Character Alpha", "gf", ",0");
  EXPECT_DOUBLE_EQ(screen->gf->get_alpha(), 1);

  // Scale x only: y and the duration default to 1 (one step).
  screen->triggerEventNote("Tween Character Scale", "opponent", "1.5");
  ASSERT_TRUE(screen->modchartTweens.count("dadScaleTween"));
  play(step + 0.05);
  EXPECT_DOUBLE_EQ(screen->dad->scale->get_x(), 1.5);
  EXPECT_DOUBLE_EQ(screen->dad->scale->get_y(), 1);
  // Anything but a spectator or opponent name scales the player.
  screen->triggerEventNote("Tween Character Scale", "1", "0.5,0.5,0");
  // Needs no frames, because the third part, a duration of 0, applies the scale at once. "1" is
  // the player here, although other events take it for the opponent.
  EXPECT_DOUBLE_EQ(screen->boyfriend->scale->get_x(), 0.5);
}

TEST_F(CharacterEventsTest, EventsForAnAbsentSpectatorDoNothingButReachTheScripts) {
  open("static-signal");  // the TV stage has no spectator
  ASSERT_FALSE(screen->gf);
  screen->triggerEventNote("Change Character", "2", "puppeteer");
  screen->triggerEventNote("Set Character Alpha", "gf", "0.5");
  screen->triggerEventNote("Tween Character Alpha", "2", "0.5,4");
  screen->triggerEventNote("Play Animation", "singUP", "gf");
  screen->triggerEventNote("Hey!", "gf", "");
  EXPECT_FALSE(screen->gf);
  // The swap must not build a spectator on the side: neither the role nor its map gets one.
  EXPECT_TRUE(screen->gfMap.empty());
  EXPECT_FALSE(screen->modchartTweens.count("gfGroupTweenAlpha"));
  // The record holds name, first value and second value of each event in the order fired, so an
  // event without an effect is still passed on, with its text unchanged.
  EXPECT_EQ(heard(),
            "Change Character|2|puppeteer;Set Character Alpha|gf|0.5;Tween Character Alpha|2|0.5,4;"
            "Play Animation|singUP|gf;Hey!|gf|;");
}

TEST_F(CharacterEventsTest, TheScriptsHearAnEventAfterItsEffect) {
  // The script notes the global dadName at the moment it hears the event. Called before the swap,
  // it would have noted the opponent the song started with.
  writeMod("scripts/after.lua", R"(
    seen = ''
    function onEvent(name) if name == 'Change Character' then seen = dadName end end
    function seenName() return seen end
  )");
  open("first-light");
  screen->triggerEventNote("Change Character", "1", "mono");
  Ref<TavrelLua> after;
  // The script is looked up by its path because the list may hold others besides it.
  for (const Ref<TavrelLua>& lua : screen->luaArray)
    if (lua->get_scriptName() == "mods/scripts/after.lua") after = lua;
  ASSERT_TRUE(after);
  EXPECT_EQ(after->call("seenName"), Dynamic("mono")) << "the swap had happened";
}

}  // namespace
