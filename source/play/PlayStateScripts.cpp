// The song screen's side of its scripts: delivering script events and
// combining their answers, publishing globals, taking scripts out, the
// on-screen debug lines, the bot's receptor flash, and the completions the
// screen hands to tweens, timers and sounds.
//
// Completions hold the screen weakly and do nothing once it is torn down,
// so a tween or timer that outlives the screen never reaches it. A
// completion kept under a tag removes the tag only while the tag still names
// the tween, timer or sound that completed: a newer one started under the
// same tag keeps it.

#include <algorithm>
#include <string>
#include <utility>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxSprite.h"
#include "engine/system/FlxSound.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Trace.h"
#include "source/objects/DebugLuaText.h"
#include "source/play/PlayState.h"
#include "source/play/notes/StrumNote.h"
#include "source/play/stages/Stage.h"
#include "source/script/TavrelLua.h"

namespace {

// Alphas of sprites hidden so that they stay in the draw list.
constexpr double kHiddenAlpha = 0.000001;
constexpr double kHiddenTextAlpha = 0.0000001;

// A callback that runs `fn(screen, args...)` while the screen runs.
template <class F>
auto whileScreenRuns(PlayState* screen, F fn) {
  return [weak = Weak<PlayState>(screen), fn = std::move(fn)](auto&&... args) {
    PlayState* s = weak.get();
    if (s && s->isRunning()) fn(*s, std::forward<decltype(args)>(args)...);
  };
}

template <class Map, class V>
void eraseIfNames(Map& map, const std::string& tag, const V* value) {
  auto it = map.find(tag);
  if (it != map.end() && it->second.get() == value) map.erase(it);
}

// The song screen as its scripts' owner: their hosts read the song's values
// among the globals from it and show their diagnostic lines through it.
class SongAsScriptOwner final : public ScriptOwner {
 public:
  explicit SongAsScriptOwner(PlayState& song) : song_(song) {}

  Object& scriptOwnerObject() override { return song_; }

  SongGlobals songGlobals() override {
    SongGlobals g;
    const std::optional<ChartData>& chart = PlayState::SONG;
    auto text = [](const std::optional<std::string>& t) { return t ? Dynamic(*t) : Dynamic(); };
    if (chart) {
      g.bpm = chart->bpm;
      g.scrollSpeed = chart->speed ? Dynamic(*chart->speed) : Dynamic();
      g.songName = text(chart->song);
      g.boyfriendName = text(chart->player1);
      g.dadName = text(chart->player2);
      g.gfName = text(chart->player3);
    }
    g.isStoryMode = PlayState::isStoryMode;
    g.difficulty = PlayState::storyDifficulty;
    g.week = PlayState::storyWeek;
    g.seenCutscene = PlayState::seenCutscene;
    g.healthGainMult = song_.healthGain;
    g.healthLossMult = song_.healthLoss;
    g.instakillOnMiss = song_.instakillOnMiss;
    g.botPlay = song_.cpuControlled;
    g.practice = song_.practiceMode;
    g.defaultBoyfriendX = song_.BF_X;
    g.defaultBoyfriendY = song_.BF_Y;
    g.defaultOpponentX = song_.DAD_X;
    g.defaultOpponentY = song_.DAD_Y;
    g.defaultGirlfriendX = song_.GF_X;
    g.defaultGirlfriendY = song_.GF_Y;
    return g;
  }

  void showScriptLine(const std::string& line) override { song_.addTextToDebug(line); }

 private:
  PlayState& song_;
};

}  // namespace

ScriptOwner* PlayState::scriptOwner() {
  if (!scriptOwner_) scriptOwner_ = std::make_unique<SongAsScriptOwner>(*this);
  return scriptOwner_.get();
}

// ---- script events

// The host's delivery keeps the screen's rules in one place: every script
// loaded when the event starts hears it, the last answer other than
// Continue wins (a script that returns nothing never undoes another's
// Stop), and the scripts that asked to close leave when the outermost
// event ends.
Dynamic PlayState::callOnLuas(std::string_view event, Args args) {
  Ref<PlayState> hold(this);
  return TavrelLua::callOnHosts(luaArray, closeLuas, event, args);
}

void PlayState::setOnLuas(std::string_view variable, const Dynamic& value) {
  const std::string name(variable);
  for (size_t i = 0; i < luaArray.size(); ++i)
    if (Ref<TavrelLua> script = luaArray[i]) script->set(name, value);
}

void PlayState::removeLua(TavrelLua* lua) {
  if (preventLuaRemove) return;
  auto it = std::find(luaArray.begin(), luaArray.end(), lua);
  if (it != luaArray.end()) luaArray.erase(it);
}

// The line's own class keeps the group's slots and the flow of lines
// bounded, on the game's clock.
void PlayState::addTextToDebug(const std::string& text) {
  if (luaDebugGroup) DebugLuaText::show(*luaDebugGroup, text, FlxG::game ? FlxG::game->ticks : 0);
}

void PlayState::StrumPlayAnim(bool isDad, int32_t id, double time) {
  FlxTypedGroup<StrumNote>* group = isDad ? strumLineNotes.get() : playerStrums.get();
  StrumNote* receptor = group ? group->member(id) : nullptr;
  if (!receptor) return;
  receptor->playAnim("confirm", true);
  receptor->resetAnim = time;
}

// ---- tags

void PlayState::setModchartTween(const std::string& tag, const Ref<FlxTween>& tween) {
  auto it = modchartTweens.find(tag);
  if (it != modchartTweens.end() && it->second && it->second != tween) it->second->cancel();
  modchartTweens[tag] = tween;
}

void PlayState::setModchartTimer(const std::string& tag, const Ref<FlxTimer>& timer) {
  auto it = modchartTimers.find(tag);
  if (it != modchartTimers.end() && it->second && it->second != timer) it->second->cancel();
  modchartTimers[tag] = timer;
}

std::function<void(FlxTween*)> PlayState::tweenTagRemover(const std::string& tag) {
  return whileScreenRuns(this, [tag](PlayState& s, FlxTween* tween) { eraseIfNames(s.modchartTweens, tag, tween); });
}

std::function<void(FlxTimer*)> PlayState::timerTagRemover(const std::string& tag) {
  return whileScreenRuns(this, [tag](PlayState& s, FlxTimer* timer) { eraseIfNames(s.modchartTimers, tag, timer); });
}

std::function<void()> PlayState::soundTagDone(const std::string& tag, FlxSound* sound) {
  return whileScreenRuns(this, [tag, weakSound = Weak<FlxSound>(sound)](PlayState& s) {
    eraseIfNames(s.modchartSounds, tag, weakSound.get());
    s.callOnLuas("onSoundFinished", std::vector<Dynamic>{Dynamic(tag)});
  });
}

// ---- completions of the intro and event operations

std::function<void(FlxTween*)> PlayState::cameraZoomTweenDone() {
  return whileScreenRuns(this, [](PlayState& s, FlxTween* tween) {
    if (s.camGame) s.defaultCamZoom = s.camGame->get_zoom();
    eraseIfNames(s.modchartTweens, "cameraZoomTween", tween);
  });
}

std::function<void(FlxTween*)> PlayState::camInTweenDone() {
  return whileScreenRuns(this, [](PlayState& s, FlxTween* tween) {
    if (s.cameraTwn.get() == tween) s.cameraTwn = nullptr;
  });
}

std::function<void(FlxTween*)> PlayState::songSpeedTweenDone() {
  return whileScreenRuns(this, [](PlayState& s, FlxTween* tween) {
    if (s.songSpeedTween.get() == tween) s.songSpeedTween = nullptr;
  });
}

std::function<void(FlxTimer*)> PlayState::hintTimerDone(bool whiteScreenText) {
  return whileScreenRuns(this, [whiteScreenText](PlayState& s, FlxTimer* timer) {
    FlxSprite* box = whiteScreenText ? s.whiteScreen.get() : s.hintBG.get();
    FlxText* text = whiteScreenText ? s.whiteScreenText.get() : s.hintText.get();
    if (box) box->set_alpha(kHiddenAlpha);
    if (text) text->set_alpha(kHiddenTextAlpha);
    eraseIfNames(s.modchartTimers, whiteScreenText ? "whiteScreenTimer" : "hintTimer", timer);
  });
}

std::function<void(FlxTimer*)> PlayState::sketchDelayDone(int32_t index, const Ref<FlxSprite>& sprite) {
  return whileScreenRuns(this, [index, sprite](PlayState& s, FlxTimer* timer) {
    if (sprite) sprite->set_visible(true);
    eraseIfNames(s.modchartTimers, "sketchDelay" + std::to_string(index), timer);
  });
}

std::function<void(FlxTween*)> PlayState::chatMessageGone(const Ref<FlxSprite>& message, const std::string& tag) {
  return whileScreenRuns(this, [message, tag](PlayState& s, FlxTween* tween) {
    // Out with its slot and destroyed: a song posts many bubbles, and the
    // screen's member list must not grow by one per bubble.
    if (message && message->get_alive()) {
      message->kill();
      s.remove(message.get(), true);
      message->destroy();
    }
    eraseIfNames(s.modchartTweens, tag, tween);
  });
}

std::function<void(FlxTween*)> PlayState::chatMessageShown(const Ref<FlxSprite>& message, const std::string& tag) {
  return whileScreenRuns(this, [message, tag](PlayState& s, FlxTween* shown) {
    if (!message) return;
    Ref<FlxTween> fade = FlxTween::tween(toDynamic(message), Dynamic::record({{"alpha", Dynamic(kHiddenAlpha)}}), 1,
                                         {.onComplete = s.chatMessageGone(message, tag), .startDelay = 4.0});
    // The fade takes the tag over from the fade-in; a newer message that
    // took the tag meanwhile keeps it.
    auto it = s.modchartTweens.find(tag);
    if (it == s.modchartTweens.end() || it->second.get() == shown) s.modchartTweens[tag] = fade;
  });
}

std::function<void(const std::string&)> PlayState::tuskelRunningFinished() {
  return whileScreenRuns(this, [](PlayState& s, const std::string& name) {
    if (name != "idle") return;
    if (FlxSprite* runner = s.stage().layer<FlxSprite>("tuskelRunning")) runner->set_alpha(kHiddenAlpha);
  });
}

// ---- the intro's and the song's own follow-ups

void PlayState::startAndEnd() {
  if (endingSong) endSong();
  else startCountdown();
}

void PlayState::onSongComplete() { finishSong(false); }

// Whether the closed dialogue ends the song is decided when the dialogue
// opens: one shown at the song's end ends it.
std::function<void()> PlayState::dialogueFinished() {
  return whileScreenRuns(this, [ending = endingSong](PlayState& s) {
    s.morvaDialogue = nullptr;
    if (ending) s.endSong();
    else s.startCountdown();
  });
}

std::function<void()> PlayState::dialogueLineStarted() {
  return whileScreenRuns(this, [](PlayState& s) { s.startNextDialogue(); });
}

std::function<void()> PlayState::dialogueLineSkipped() {
  return whileScreenRuns(this, [](PlayState& s) { s.skipDialogue(); });
}

std::function<void()> PlayState::videoFinished(const Ref<FlxSprite>& backdrop) {
  return whileScreenRuns(this, [backdrop](PlayState& s) {
    if (backdrop) s.remove(backdrop.get());
    // The player's keys count again, also for a film started once the
    // countdown had begun (the countdown, begun already, does not clear it).
    s.inCutscene = false;
    s.startAndEnd();
  });
}
