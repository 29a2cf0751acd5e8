// Script tweens and timers on a running song screen, driven by small scripts
// of our own on the hand-stepped clock: eases by name, tags that replace and
// cancel, receptors by index, colours, timers with their loop counts, and
// the completion events, each heard once.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Reflect.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/notes/StrumNote.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/ScriptSongEnv.h"

namespace {

// Every script below logs the completion events it hears, per tag.
constexpr const char* kLuaTweensLog = R"(
  heard = {}
  function note(tag, text) heard[tag] = (heard[tag] or '') .. text .. ' ' end
  function onTweenCompleted(tag) note(tag, 'done') end
  function onTimerCompleted(tag, loops, left) note(tag, loops .. '/' .. left) end
  function log(tag) return heard[tag] or '' end
)";

class TavrelLuaTweensTest : public ScriptSongEnv {
 protected:
  // Opens the song with the script "tw" (the log and `more`), and steps
  // until the receptors are up and their intro fades are over.
  void openWith(const std::string& more) {
    script("tw", std::string(kLuaTweensLog) + more);
    openSong();
    for (int i = 0; i < 600 && !screen->startedCountdown; ++i) tick();
    ASSERT_TRUE(screen->startedCountdown);
    tick(200);
    ASSERT_EQ(screen->strumLineNotes->slotCount(), 8);
  }
  std::string log(const std::string& tag) {
    return host("tw").call("log", std::vector<Dynamic>{Dynamic(tag)}).asString();
  }
  Dynamic run(const std::string& fn, std::vector<Dynamic> args = {}) { return host("tw").call(fn, args); }
  StrumNote* receptor(int i) { return screen->strumLineNotes->member(i); }
};

TEST_F(TavrelLuaTweensTest, EasesFollowTheirNamesInAnyCaseAndEveryTweenReportsOnce) {
  openWith(R"(
    function receptorTween(i, x, d, ease) noteTweenX('r' .. i, i, x, d, ease) end
    function object(tag, path, x, d, ease) doTweenX(tag, path, x, d, ease) end
  )");
  const double length = seconds(60);
  // The share of the way each ease has gone at half time, from the curves'
  // own definitions: 1-(1-t)^2, t^3, 1-(1-t)^4, 1-2^(-10t), 1-sqrt(1-t^2),
  // the bounce's second arc, 1-cos(t*pi/2).
  struct Case {
    const char* ease;
    double atHalf;
  };
  const Case receptors[8] = {{"quadOut", 0.75},       {"  QUADOUT ", 0.75}, {"cubeIn", 0.125},
                             {"quartOut", 0.9375},    {"expoOut", 0.96875}, {"circIn", 1 - std::sqrt(0.75)},
                             {"bounceOut", 0.765625}, {"quad", 0.5}};
  double from[8];
  for (int i = 0; i < 8; ++i) {
    from[i] = receptor(i)->get_x();
    run("receptorTween", {Dynamic(i), Dynamic(from[i] + 200), Dynamic(length), Dynamic(receptors[i].ease)});
  }
  const double bf = screen->boyfriend->get_x();
  const double dad = screen->dad->get_x();
  run("object", {Dynamic("bf"), Dynamic("boyfriend"), Dynamic(bf - 200), Dynamic(length), Dynamic("sineIn")});
  run("object", {Dynamic("dad"), Dynamic("dad"), Dynamic(dad + 200), Dynamic(length)});  // no ease: linear

  tick(30);
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(receptor(i)->get_x(), from[i] + 200 * receptors[i].atHalf, 1e-3) << receptors[i].ease;
  EXPECT_NEAR(screen->boyfriend->get_x(), bf - 200 * (1 - std::cos(M_PI / 4)), 1e-3);
  EXPECT_NEAR(screen->dad->get_x(), dad + 100, 1e-3);
  EXPECT_EQ(log("bf"), "");

  tick(31);
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(receptor(i)->get_x(), from[i] + 200);
    EXPECT_EQ(log("r" + std::to_string(i)), "done ");
  }
  EXPECT_DOUBLE_EQ(screen->boyfriend->get_x(), bf - 200);
  EXPECT_EQ(log("bf"), "done ");
  for (const char* tag : {"r0", "r7", "bf", "dad"}) EXPECT_FALSE(screen->modchartTweens.count(tag)) << tag;
  tick(60);
  EXPECT_EQ(log("dad"), "done ") << "reported once";
}

TEST_F(TavrelLuaTweensTest, ATagHoldsOneTweenAtATime) {
  openWith(R"(
    function slide(x, d) doTweenX('slide', 'boyfriend', x, d, 'linear') end
    function stop(tag) cancelTween(tag) end
  )");
  const double x = screen->boyfriend->get_x();
  run("slide", {Dynamic(x + 400), Dynamic(seconds(60))});
  tick(15);
  ASSERT_NEAR(screen->boyfriend->get_x(), x + 100, 1e-6);
  // The second tween starts where the first had got to; the first stops
  // there and never reports.
  run("slide", {Dynamic(x), Dynamic(seconds(30))});
  tick(15);
  EXPECT_NEAR(screen->boyfriend->get_x(), x + 50, 1e-6);
  tick(16);
  EXPECT_DOUBLE_EQ(screen->boyfriend->get_x(), x);
  tick(60);
  EXPECT_DOUBLE_EQ(screen->boyfriend->get_x(), x) << "the first tween no longer runs";
  EXPECT_EQ(log("slide"), "done ");

  // Cancelled: it stops where it is, reports nothing and frees the tag;
  // cancelling a free tag does nothing.
  run("slide", {Dynamic(x + 60), Dynamic(seconds(60))});
  tick(30);
  run("stop", {Dynamic("slide")});
  run("stop", {Dynamic("slide")});
  run("stop", {Dynamic("never")});
  EXPECT_FALSE(screen->modchartTweens.count("slide"));
  tick(60);
  EXPECT_NEAR(screen->boyfriend->get_x(), x + 30, 1e-6);
  EXPECT_EQ(log("slide"), "done ");
}

TEST_F(TavrelLuaTweensTest, ATweenStartedUnderItsTagFromItsOwnReportStaysUnderTheTag) {
  // Both kinds of tween restart themselves once from their report; the
  // restarted one must stay reachable by the tag, so that cancelling it
  // stops it before it reports a second time.
  openWith(R"(
    function onTweenCompleted(tag)
      note(tag, 'done')
      if heard[tag] == 'done ' then
        if tag == 'move' then doTweenX('move', 'dad', dadTo, 1, 'linear') end
        if tag == 'tint' then doTweenColor('tint', 'gf', '0000FF', 1, 'linear') end
      end
    end
    function start(to)
      dadTo = to
      doTweenX('move', 'dad', to - 100, 0.25, 'linear')
      doTweenColor('tint', 'gf', 'FF0000', 0.25, 'linear')
    end
    function stop() cancelTween('move') cancelTween('tint') end
  )");
  const double x = screen->dad->get_x();
  run("start", {Dynamic(x + 100)});
  tick(20);
  ASSERT_EQ(log("move"), "done ");
  ASSERT_EQ(log("tint"), "done ");
  ASSERT_TRUE(screen->modchartTweens.count("move"));
  ASSERT_TRUE(screen->modchartTweens.count("tint"));
  tick(6);
  run("stop");
  const double stoppedAt = screen->dad->get_x();
  EXPECT_GT(stoppedAt, x);
  EXPECT_LT(stoppedAt, x + 100);
  tick(90);
  EXPECT_EQ(screen->dad->get_x(), stoppedAt);
  EXPECT_EQ(log("move"), "done ");
  EXPECT_EQ(log("tint"), "done ");
}

TEST_F(TavrelLuaTweensTest, PathsLoseTheirSpacesTagsComeFirstAndAMissingObjectIsTold) {
  script("quiet", "function go(path) doTweenX('q', path, 1, 1) end");
  openWith(R"(
    function onCreate() luaDebugMode = true end
    function go(tag, path, x) doTweenX(tag, path, x, 0.25, 'linear') end
    function fade(tag, path) doTweenAlpha(tag, path, 0, 0.25, 'linear') end
  )");
  auto sprite = make<ModchartSprite>();
  auto text = make<ModchartText>(0, 0, "label", 0);
  screen->modchartSprites["shared"] = sprite;
  screen->modchartTexts["shared"] = text;
  auto lone = make<ModchartSprite>();
  screen->modchartSprites["lone"] = lone;

  run("go", {Dynamic("scale"), Dynamic(" boyfriend . scale "), Dynamic(2.5)});
  run("fade", {Dynamic("shared"), Dynamic("shared")});
  run("go", {Dynamic("lone"), Dynamic("lone"), Dynamic(-40)});
  const double gf = screen->gf->get_x();
  run("go", {Dynamic("held"), Dynamic("gf"), Dynamic(gf + 300)});
  tick(5);
  const double gfStopped = screen->gf->get_x();
  // The lookup fails, and the tag's earlier tween is gone all the same.
  run("go", {Dynamic("held"), Dynamic("gf . nothing here"), Dynamic(5)});
  tick(20);

  EXPECT_DOUBLE_EQ(screen->boyfriend->scale->get_x(), 2.5);
  EXPECT_DOUBLE_EQ(text->get_alpha(), 0) << "a text wins over a sprite of its tag";
  EXPECT_DOUBLE_EQ(sprite->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(lone->get_x(), -40);
  EXPECT_DOUBLE_EQ(screen->gf->get_x(), gfStopped);
  EXPECT_EQ(log("held"), "");
  ASSERT_GE(screen->luaDebugGroup->slotCount(), 1);
  EXPECT_EQ(screen->luaDebugGroup->member(0)->get_text(), "Couldnt find object: gf . nothing here");
  // A save slot is no object scripts may reach, though the screen holds it.
  screen->modchartSaves["slot"] = make<FlxSave>();
  run("go", {Dynamic("save"), Dynamic("modchartSaves.slot"), Dynamic(5)});
  EXPECT_EQ(screen->luaDebugGroup->member(0)->get_text(), "Couldnt find object: modchartSaves.slot");
  // Without debug mode the same failure shows nothing.
  const int32_t lines = screen->luaDebugGroup->slotCount();
  host("quiet").call("go", std::vector<Dynamic>{Dynamic("nobody")});
  EXPECT_EQ(screen->luaDebugGroup->slotCount(), lines);
}

TEST_F(TavrelLuaTweensTest, LengthsAndTargetsThatAreNoNumbersNeverReachTheObject) {
  openWith(R"(
    function go(tag, path, x, d) doTweenX(tag, path, x, d, 'linear') end
  )");
  const double dad = screen->dad->get_x();
  run("go", {Dynamic("target"), Dynamic("dad"), Dynamic(std::nan("")), Dynamic(0.5)});
  EXPECT_FALSE(screen->modchartTweens.count("target"));
  // A length that is no number, negative or endless is none: the tween
  // lands at the next step and reports once.
  struct Case {
    const char* tag;
    double length;
  };
  const Case cases[] = {{"nan", std::nan("")}, {"negative", -3}, {"endless", INFINITY}, {"zero", 0}};
  const char* paths[] = {"boyfriend", "gf", "camHUD", "camOther"};
  auto x = [&](int i) {
    return Reflect::getPath(Dynamic(static_cast<Object*>(screen.get())), std::string(paths[i]) + ".x").asNumber();
  };
  double from[4];
  for (int i = 0; i < 4; ++i) {
    from[i] = x(i);
    run("go", {Dynamic(cases[i].tag), Dynamic(paths[i]), Dynamic(from[i] + 10), Dynamic(cases[i].length)});
  }
  tick(2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(x(i), from[i] + 10) << cases[i].tag;
    EXPECT_EQ(log(cases[i].tag), "done ") << cases[i].tag;
  }
  tick(30);
  EXPECT_DOUBLE_EQ(screen->dad->get_x(), dad);
  EXPECT_TRUE(std::isfinite(screen->dad->get_x()));
  EXPECT_EQ(log("target"), "");
}

TEST_F(TavrelLuaTweensTest, ColourTweensBlendTintAndAlphaFromWhereTheObjectIs) {
  openWith(R"(
    function tint(tag, path, colour, d) doTweenColor(tag, path, colour, d, 'linear') end
  )");
  const Dynamic length(seconds(30));
  screen->boyfriend->set_color(0xFFFFFF);
  screen->dad->set_color(0xFFFFFF);
  screen->gf->set_color(0xFFFFFF);
  screen->gf->set_alpha(0.5);
  const uint32_t cameraColour = screen->camGame->get_color();
  run("tint", {Dynamic("red"), Dynamic("boyfriend"), Dynamic("FF0000"), length});
  run("tint", {Dynamic("blue"), Dynamic("dad"), Dynamic("0x0000FF"), length});
  run("tint", {Dynamic("white"), Dynamic("gf"), Dynamic("FFFFFF"), length});
  run("tint", {Dynamic("camera"), Dynamic("camGame"), Dynamic("FF0000"), length});

  tick(15);
  // Half way: green and blue of white down to half; the spectator's alpha
  // half way from 128/255 (its 0.5, rounded up) to 1.
  EXPECT_NEAR(static_cast<double>((screen->boyfriend->get_color() >> 8) & 0xFF), 127.5, 1);
  EXPECT_NEAR(screen->gf->get_alpha(), (128.0 + 255.0) / 2 / 255, 0.01);
  EXPECT_NEAR(screen->dad->get_alpha(), 0.5, 0.01);

  tick(16);
  EXPECT_EQ(screen->boyfriend->get_color() & 0xFFFFFF, 0xFF0000u);
  EXPECT_DOUBLE_EQ(screen->boyfriend->get_alpha(), 1) << "six digits are opaque";
  EXPECT_EQ(screen->dad->get_color() & 0xFFFFFF, 0x0000FFu);
  EXPECT_DOUBLE_EQ(screen->dad->get_alpha(), 0) << "0x and six digits have alpha 0";
  EXPECT_DOUBLE_EQ(screen->gf->get_alpha(), 1);
  EXPECT_EQ(screen->camGame->get_color(), cameraColour) << "only sprites take the colour";
  for (const char* tag : {"red", "blue", "white", "camera"}) EXPECT_EQ(log(tag), "done ") << tag;
}

TEST_F(TavrelLuaTweensTest, ReceptorTweensWrapTheirIndexAndNeedReceptors) {
  script("early", R"(
    function onCreate() ok, err = pcall(noteTweenX, 'early', 0, 10, 1, '') end
    function result() return tostring(ok) .. ' ' .. tostring(err) end
  )");
  openWith(R"(
    function go()
      noteTweenAlpha('fade', 9, 0.25, 0.25, '')
      noteTweenAngle('turn', -3, 90, 0.25, '')
      noteTweenDirection('aim', 7, 45, 0.25, '')
      noteTweenY('drop', 4, 300, 0.25, '')
    end
  )");
  // Before the countdown there is no receptor to take an index of.
  const std::string early = host("early").call("result").asString();
  EXPECT_EQ(early.rfind("false ", 0), 0u) << early;
  EXPECT_NE(early.find("Mod by 0 Error."), std::string::npos) << early;

  run("go");
  tick(20);
  EXPECT_DOUBLE_EQ(receptor(1)->get_alpha(), 0.25) << "note 9 of 8 receptors";
  EXPECT_DOUBLE_EQ(receptor(0)->get_angle(), 90) << "a negative note";
  EXPECT_DOUBLE_EQ(receptor(7)->direction, 45);
  EXPECT_DOUBLE_EQ(receptor(4)->get_y(), 300);
  for (int i : {2, 3, 5, 6}) EXPECT_NE(receptor(i)->get_alpha(), 0.25) << i;
  for (const char* tag : {"fade", "turn", "aim", "drop"}) EXPECT_EQ(log(tag), "done ") << tag;
}

TEST_F(TavrelLuaTweensTest, TimersReportEachLoopWithWhatIsLeftAndNeverRunAway) {
  openWith(R"(
    function start()
      runTimer('once')
      runTimer('three', 0.25, 3)
      runTimer('sizes', -0.5, -2)
      runTimer('nan', 0/0, 0/0)
    end
    function forever(tag, t) runTimer(tag, t, 0) end
    function stop(tag) cancelTimer(tag) end
  )");
  run("start");
  tick(10);
  EXPECT_EQ(log("three"), "");
  tick(10);  // 0.32 s
  EXPECT_EQ(log("three"), "3/2 ");
  tick(15);  // 0.56 s
  EXPECT_EQ(log("three"), "3/2 3/1 ");
  EXPECT_EQ(log("sizes"), "2/1 ");
  EXPECT_EQ(log("once"), "");
  tick(15);  // 0.8 s
  EXPECT_EQ(log("three"), "3/2 3/1 3/0 ");
  EXPECT_FALSE(screen->modchartTimers.count("three")) << "the last loop frees the tag";
  EXPECT_TRUE(screen->modchartTimers.count("once"));
  tick(20);  // 1.12 s
  EXPECT_EQ(log("once"), "1/0 ");
  EXPECT_EQ(log("sizes"), "2/1 2/0 ");
  EXPECT_EQ(log("nan"), "1/0 ") << "a time and count that are no number count as absent";
  for (const char* tag : {"once", "sizes", "nan"}) EXPECT_FALSE(screen->modchartTimers.count(tag)) << tag;

  // A count of 0 loops until cancelled, counting the loops below zero; one
  // of no length loops once a step instead of without end.
  run("forever", {Dynamic("ever"), Dynamic(0.1)});
  run("forever", {Dynamic("spin"), Dynamic(0.0)});
  tick(4);
  EXPECT_EQ(log("spin"), "0/-1 0/-2 0/-3 0/-4 ");
  run("stop", {Dynamic("spin")});
  tick(29);  // 0.53 s
  EXPECT_EQ(log("ever"), "0/-1 0/-2 0/-3 0/-4 0/-5 ");
  EXPECT_TRUE(screen->modchartTimers.count("ever"));
  run("stop", {Dynamic("ever")});
  run("stop", {Dynamic("ever")});
  tick(60);
  EXPECT_EQ(log("ever"), "0/-1 0/-2 0/-3 0/-4 0/-5 ");
  EXPECT_EQ(log("spin"), "0/-1 0/-2 0/-3 0/-4 ");
  EXPECT_FALSE(screen->modchartTimers.count("ever"));
  EXPECT_FALSE(screen->modchartTimers.count("spin"));
}

TEST_F(TavrelLuaTweensTest, ATimerOrTweenOfALeftSongNeverRunsOn) {
  openWith(R"(
    function start()
      doTweenX('move', 'lone', 500, 1, '')
      runTimer('later', 0.5)
    end
  )");
  auto lone = make<ModchartSprite>();
  screen->modchartSprites["lone"] = lone;
  run("start");
  tick(15);
  const double x = lone->get_x();
  EXPECT_GT(x, 0);
  Ref<FlxTween> tween = screen->modchartTweens["move"];
  Ref<FlxTimer> timer = screen->modchartTimers["later"];
  ASSERT_TRUE(tween && timer);

  Ref<TavrelLua> script(&host("tw"));
  FlxG::switchState(make<MusicBeatState>());
  tick(90);
  EXPECT_NE(FlxG::get_state(), screen.get());
  EXPECT_EQ(lone->get_x(), x);
  EXPECT_FALSE(tween->get_active());
  EXPECT_FALSE(timer->active);
  EXPECT_FALSE(timer->_inManager);
  EXPECT_FALSE(script->hasState()) << "the song's scripts ended with it";
}

}  // namespace
