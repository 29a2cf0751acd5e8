// The song screen's side of its scripts, with real script hosts of small
// scripts of our own: script events reach every host and come back as one
// combined answer, closing hosts leave after the event, tear-down keeps the
// list, the debug lines stay bounded, the bot's receptor flash; and the
// screen's deferred completions, which act on their own tag only and never
// on a screen that is gone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

class PlayStateScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    // What a running game's plug-in list makes: tweens and timers advance
    // only when the test steps these.
    FlxTween::globalManager = make<FlxTweenManager>();
    FlxTimer::globalManager = make<FlxTimerManager>();
    screen = make<PlayState>();
    PlayState::setCurrent(screen.get());
  }
  void TearDown() override {
    screen->tearDownModel();
    screen = nullptr;
  }

  // A host for a script written to mods/scripts/<name>.lua, in the screen's list.
  Ref<TavrelLua> script(const std::string& name, const std::string& source) {
    folder.write("mods/scripts/" + name + ".lua", source);
    Ref<TavrelLua> host = TavrelLua::create("mods/scripts/" + name + ".lua", screen->scriptOwner());
    EXPECT_TRUE(host->hasState()) << name;
    screen->luaArray.push_back(host);
    return host;
  }
  // A script answering "onTest" with `answer` (Lua source of the value) and
  // counting the events it received in `received`.
  Ref<TavrelLua> answering(const std::string& name, const std::string& answer) {
    return script(name, "received = 0\nfunction onTest() received = received + 1\n" + answer +
                            " end\nfunction count() return received end\n");
  }
  static int received(TavrelLua& host) { return host.call("count").asInt(); }
  // Game time in frames of 1/60 s, as a running game advances its tweens
  // and timers.
  static void advance(double seconds) {
    for (int frames = static_cast<int>(std::lround(seconds * 60)); frames > 0; --frames) {
      FlxTween::globalManager->update(1.0 / 60);
      FlxTimer::globalManager->update(1.0 / 60);
    }
  }

  GameFolder folder;
  TraceCapture traces;
  Ref<PlayState> screen;
};

// ---- combined answers

TEST_F(PlayStateScriptsTest, NoScriptsAnswerContinue) {
  const Dynamic answer = screen->callOnLuas("onTest");
  EXPECT_TRUE(answer.isNumber());
  EXPECT_EQ(answer.asNumber(), TavrelLua::Function_Continue);
}

TEST_F(PlayStateScriptsTest, TheLastAnswerOtherThanContinueInScriptOrderWins) {
  struct Case {
    std::vector<std::string> answers;  // Lua statements, one script each
    Dynamic expected;
  };
  const std::vector<Case> cases = {
      {{"return 1", "return 0", "return 'text'"}, Dynamic("text")},
      {{"return 1", "return 0", "return 0"}, Dynamic(1.0)},
      {{"return 0", "return 0"}, Dynamic(0.0)},
      // A script that returns nothing never undoes another's Stop.
      {{"return 1", ""}, Dynamic(1.0)},
      {{"", "return 1"}, Dynamic(1.0)},
      {{"", ""}, Dynamic(0.0)},
      {{"return true", "return 0"}, Dynamic(true)},
  };
  int n = 0;
  for (const Case& c : cases) {
    screen->luaArray.clear();
    std::vector<Ref<TavrelLua>> hosts;
    for (const std::string& a : c.answers) hosts.push_back(answering("s" + std::to_string(n++), a));
    const Dynamic answer = screen->callOnLuas("onTest");
    EXPECT_TRUE(answer == c.expected) << "answers " << testing::PrintToString(c.answers) << " gave "
                                      << answer.toString();
    // Every script heard the event, also after one answered Stop.
    for (const Ref<TavrelLua>& h : hosts) EXPECT_EQ(received(*h), 1);
  }
}

TEST_F(PlayStateScriptsTest, ArgumentsReachEveryScript) {
  auto a = script("a", "function onTest(x, y) got = x .. ':' .. y end\nfunction seen() return got end");
  auto b = script("b", "function onTest(x, y) got = y .. ':' .. x end\nfunction seen() return got end");
  screen->callOnLuas("onTest", std::vector<Dynamic>{Dynamic("left"), Dynamic(3)});
  EXPECT_EQ(a->call("seen").asString(), "left:3");
  EXPECT_EQ(b->call("seen").asString(), "3:left");
}

TEST_F(PlayStateScriptsTest, AClosingScriptLeavesAfterTheEventItAskedDuring) {
  auto first = answering("first", "return 0");
  auto closing = answering("closing", "return 0");
  auto last = answering("last", "return 0");
  // What a script's close() does while it answers.
  screen->closeLuas.push_back(closing);
  screen->callOnLuas("onTest");
  // It heard this event, then left and stopped.
  EXPECT_EQ(screen->luaArray.size(), 2u);
  EXPECT_FALSE(closing->hasState());
  EXPECT_EQ(received(*first), 1);
  EXPECT_EQ(received(*last), 1);
  EXPECT_TRUE(screen->closeLuas.empty());
  screen->callOnLuas("onTest");
  EXPECT_EQ(received(*first), 2);
  EXPECT_EQ(received(*last), 2);
}

TEST_F(PlayStateScriptsTest, GlobalsAreSetInEveryScript) {
  auto a = script("a", "function read() return shared end");
  auto b = script("b", "function read() return shared end");
  screen->setOnLuas("shared", Dynamic(42));
  EXPECT_EQ(a->call("read").asNumber(), 42);
  EXPECT_EQ(b->call("read").asNumber(), 42);
}

TEST_F(PlayStateScriptsTest, RemovingAScriptDuringTearDownKeepsTheList) {
  auto a = script("a", "");
  auto b = script("b", "");
  screen->preventLuaRemove = true;
  screen->removeLua(a.get());
  EXPECT_EQ(screen->luaArray.size(), 2u);
  screen->preventLuaRemove = false;
  screen->removeLua(a.get());
  ASSERT_EQ(screen->luaArray.size(), 1u);
  EXPECT_EQ(screen->luaArray[0], b);
  // Taken out, not stopped.
  EXPECT_TRUE(a->hasState());
}

// ---- beats and resuming, as the scripts see them

TEST_F(PlayStateScriptsTest, ABeatHandsTheSectionAndTheBeatToTheScriptsOnce) {
  ChartData chart;
  chart.bpm = 100;
  chart.notes.resize(2);
  chart.notes[0].mustHitSection = false;
  chart.notes[1].mustHitSection = true;
  chart.notes[1].changeBPM = true;
  chart.notes[1].bpm = 150;
  PlayState::SONG = chart;
  auto host = script("beat", R"(
    beats = 0
    function onBeatHit() beats = beats + 1 end
    function read() return beats .. '|' .. curBeat .. '|' .. tostring(mustHitSection) .. '|' .. tostring(curBpm) end
    function tempo() return tostring(curBpm) end)");
  // (Not named "bpm": the host publishes a global of that name after the
  // script's top level has run, which would replace the function.)
  const std::string bpmBefore = host->call("tempo").asString();
  screen->curStep = 8;
  screen->curBeat = 2;
  screen->beatHit();
  // A section without a tempo change leaves the tempo globals alone.
  EXPECT_EQ(host->call("read").asString(), "1|2|false|" + bpmBefore);
  screen->curStep = 16;
  screen->curBeat = 4;
  screen->beatHit();
  EXPECT_EQ(host->call("read").asString(), "2|4|true|150");
  // The same beat again, or an older one, is not an event.
  screen->beatHit();
  screen->curBeat = 3;
  screen->beatHit();
  EXPECT_EQ(host->call("read").asString(), "2|4|true|150");
}

TEST_F(PlayStateScriptsTest, ResumingTellsTheScriptsOnceAndOnlyAfterAPause) {
  auto host = script("resume", R"(
    resumes = 0
    function onResume() resumes = resumes + 1 end
    function count() return resumes end)");
  screen->closeSubState();
  EXPECT_EQ(host->call("count").asInt(), 0);
  screen->paused = true;
  screen->closeSubState();
  EXPECT_EQ(host->call("count").asInt(), 1);
  EXPECT_FALSE(screen->paused);
}

// ---- debug lines

TEST_F(PlayStateScriptsTest, FortyDebugLinesLeaveTheNewest35TwentyPixelsApart) {
  screen->luaDebugGroup = make<FlxTypedGroup<DebugLuaText>>();
  for (int i = 0; i < 40; ++i) screen->addTextToDebug("line " + std::to_string(i));
  FlxTypedGroup<DebugLuaText>& group = *screen->luaDebugGroup;
  EXPECT_EQ(group.slotCount(), 35);
  for (int32_t slot = 0; slot < 35; ++slot) {
    DebugLuaText* line = group.member(slot);
    ASSERT_NE(line, nullptr) << slot;
    EXPECT_EQ(line->get_text(), "line " + std::to_string(39 - slot));
    EXPECT_EQ(line->get_y(), 10 + 20 * slot);
  }
  // A script printing every frame never grows the group.
  for (int i = 0; i < 500; ++i) screen->addTextToDebug("more");
  EXPECT_EQ(group.slotCount(), 35);
}

// ---- deferred completions

TEST_F(PlayStateScriptsTest, ATweenCompletionRemovesOnlyItsOwnTag) {
  Ref<FlxSprite> sprite = make<FlxSprite>();
  Ref<FlxTween> first = FlxTween::tween(Dynamic(sprite.get()), Dynamic::record({{"alpha", Dynamic(0.5)}}), 1,
                                        {.onComplete = screen->tweenTagRemover("fade")});
  screen->setModchartTween("fade", first);
  Ref<FlxTween> second = FlxTween::tween(Dynamic(sprite.get()), Dynamic::record({{"alpha", Dynamic(0.0)}}), 2,
                                         {.onComplete = screen->tweenTagRemover("fade")});
  // A new tween under the tag cancels the one it replaces.
  screen->setModchartTween("fade", second);
  EXPECT_TRUE(first->finished || !first->get_active());
  // The old one's completion, if it still came, leaves the newer tween its tag.
  screen->tweenTagRemover("fade")(first.get());
  ASSERT_TRUE(screen->modchartTweens.contains("fade"));
  EXPECT_EQ(screen->modchartTweens.at("fade"), second);
  advance(2.5);
  EXPECT_FALSE(screen->modchartTweens.contains("fade"));
}

TEST_F(PlayStateScriptsTest, ATimerCompletionRemovesOnlyItsOwnTag) {
  Ref<FlxTimer> older = make<FlxTimer>();
  Ref<FlxTimer> newer = make<FlxTimer>();
  screen->modchartTimers["wait"] = newer;
  screen->timerTagRemover("wait")(older.get());
  EXPECT_TRUE(screen->modchartTimers.contains("wait"));
  screen->timerTagRemover("wait")(newer.get());
  EXPECT_FALSE(screen->modchartTimers.contains("wait"));
}

TEST_F(PlayStateScriptsTest, TearDownCancelsWhatTheTagsHoldSoNothingCompletesAfterwards) {
  Ref<FlxSprite> sprite = make<FlxSprite>();
  bool tweenDone = false;
  bool timerDone = false;
  Ref<FlxTween> tween = FlxTween::tween(Dynamic(sprite.get()), Dynamic::record({{"alpha", Dynamic(0.0)}}), 1,
                                        {.onComplete = [&tweenDone](FlxTween*) { tweenDone = true; }});
  screen->setModchartTween("t", tween);
  Ref<FlxTimer> timer = make<FlxTimer>();
  timer->start(1, [&timerDone](FlxTimer*) { timerDone = true; });
  screen->setModchartTimer("w", timer);
  screen->tearDownModel();
  EXPECT_TRUE(screen->modchartTweens.empty());
  EXPECT_TRUE(screen->modchartTimers.empty());
  advance(2);
  EXPECT_FALSE(tweenDone);
  EXPECT_FALSE(timerDone);
  EXPECT_EQ(sprite->get_alpha(), 1);
}

TEST_F(PlayStateScriptsTest, CompletionsDoNothingOnceTheScreenIsTornDownOrGone) {
  Ref<FlxSprite> hint = make<FlxSprite>();
  screen->hintBG = hint;
  Ref<FlxTimer> timer = make<FlxTimer>();
  screen->modchartTimers["hintTimer"] = timer;
  auto hide = screen->hintTimerDone(false);
  auto zoomDone = screen->cameraZoomTweenDone();
  screen->defaultCamZoom = 0.9;
  screen->tearDownModel();
  hide(timer.get());
  zoomDone(nullptr);
  EXPECT_EQ(hint->get_alpha(), 1);
  EXPECT_EQ(screen->defaultCamZoom, 0.9);

  // A screen that is gone entirely: the completion holds it weakly.
  Ref<PlayState> other = make<PlayState>();
  auto speedDone = other->songSpeedTweenDone();
  other = nullptr;
  speedDone(nullptr);  // nothing to reach, nothing happens
}

TEST_F(PlayStateScriptsTest, IntroFollowUpsDoNothingOnceTheScreenIsTornDown) {
  Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>();
  screen->morvaDialogue = box;
  Ref<FlxSprite> backdrop = make<FlxSprite>();
  screen->add(backdrop);
  auto closed = screen->dialogueFinished();
  auto played = screen->videoFinished(backdrop);
  screen->tearDownModel();
  closed();
  played();
  EXPECT_EQ(screen->morvaDialogue, box);
  EXPECT_NE(screen->indexOf(backdrop.get()), -1);
  EXPECT_FALSE(screen->startedCountdown);
}

TEST_F(PlayStateScriptsTest, EventCompletionsActOnTheirOwnSpritesAndTags) {
  screen->hintBG = make<FlxSprite>();
  screen->whiteScreen = make<FlxSprite>();
  Ref<FlxTimer> timer = make<FlxTimer>();
  Ref<FlxTimer> hint = make<FlxTimer>();
  screen->modchartTimers["whiteScreenTimer"] = timer;
  screen->modchartTimers["hintTimer"] = hint;
  screen->hintTimerDone(true)(timer.get());
  EXPECT_EQ(screen->whiteScreen->get_alpha(), 0.000001);
  EXPECT_EQ(screen->hintBG->get_alpha(), 1);
  EXPECT_FALSE(screen->modchartTimers.contains("whiteScreenTimer"));
  EXPECT_TRUE(screen->modchartTimers.contains("hintTimer")) << "the hint keeps its own timer";

  Ref<FlxSprite> sketch = make<FlxSprite>();
  sketch->set_visible(false);
  Ref<FlxTimer> delay = make<FlxTimer>();
  screen->modchartTimers["sketchDelay2"] = delay;
  screen->sketchDelayDone(2, sketch)(delay.get());
  EXPECT_TRUE(sketch->get_visible());
  EXPECT_FALSE(screen->modchartTimers.contains("sketchDelay2"));

  // The runner is the stage's layer, reached by its name on any stage.
  Ref<FlxSprite> runner = make<FlxSprite>();
  Reflect::setField(Dynamic(screen.get()), "tuskelRunning", Dynamic(runner.get()));
  screen->tuskelRunningFinished()("run");
  EXPECT_EQ(runner->get_alpha(), 1);
  screen->tuskelRunningFinished()("idle");
  EXPECT_EQ(runner->get_alpha(), 0.000001);
}

TEST_F(PlayStateScriptsTest, AChatMessageStaysFourSecondsThenFadesOverOneAndLeaves) {
  Ref<FlxSprite> message = make<FlxSprite>();
  screen->add(message);
  Ref<FlxTween> fadeIn = FlxTween::tween(Dynamic(message.get()), Dynamic::record({{"alpha", Dynamic(1.0)}}), 0.5,
                                         {.onComplete = screen->chatMessageShown(message, "chat")});
  screen->setModchartTween("chat", fadeIn);
  advance(0.55);
  ASSERT_TRUE(screen->modchartTweens.contains("chat"));
  EXPECT_NE(screen->modchartTweens.at("chat"), fadeIn);
  advance(3.9);
  EXPECT_EQ(message->get_alpha(), 1);
  advance(0.6);
  EXPECT_LT(message->get_alpha(), 1);
  advance(0.6);
  EXPECT_FALSE(message->get_alive());
  EXPECT_EQ(screen->indexOf(message.get()), -1);
  EXPECT_FALSE(screen->modchartTweens.contains("chat"));
}

}  // namespace
