// Script tweens and timers: property tweens of objects found by path, colour
// tweens, receptor tweens and countdown timers, each held under a tag of the
// script's choosing in the song screen's maps (one per song, shared by all of
// its scripts), and their ends reported to every loaded script.
//
// Invariants:
// - Starting under a tag cancels and destroys what the tag held first; that
//   one reports nothing.
// - A completion takes its tag out only while the tag still names its own
//   tween or timer, so a newer one started under the tag (from the very
//   event handler the completion raised, say) stays reachable by the tag.
// - Completions hold the song screen weakly and do nothing once it is torn
//   down; the tear-down cancels whatever the maps still hold.
// - No tween runs for a length that is not a number or towards a target
//   that is not one, and no timer loops without end unless the script asked
//   for it with a loop count of 0.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/ColorTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Error.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/play/events/EventValues.h"
#include "source/play/notes/StrumNote.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "source/script/callbacks/ScriptSong.h"
#include "source/script/callbacks/TavrelLuaObjects.h"

namespace {

PlayState* luaTweensSong(const TavrelLua& host) {
  PlayState* song = songOf(host);
  return song && song->isRunning() ? song : nullptr;
}

// A length in seconds a tween can run through: one that is not a finite
// number, or is negative, is no length (the tween ends at the next frame).
double luaTweensLength(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// ---- tags

// Cancels and destroys what a tag holds (no completion runs) and frees the
// tag; a free tag is left alone.
template <class T>
void luaCancelTagged(std::map<std::string, Ref<T>>& tags, const std::string& tag) {
  auto it = tags.find(tag);
  if (it == tags.end()) return;
  Ref<T> held = it->second;
  tags.erase(it);
  if (held) {
    held->cancel();
    held->destroy();
  }
}

void luaCancelTween(const TavrelLua& host, const std::string& tag) {
  if (PlayState* song = luaTweensSong(host)) luaCancelTagged(song->modchartTweens, tag);
}

void luaCancelTimer(const TavrelLua& host, const std::string& tag) {
  if (PlayState* song = luaTweensSong(host)) luaCancelTagged(song->modchartTimers, tag);
}

// The end of a property tween: every script hears "onTweenCompleted", then
// the tag is freed (while it still names this tween).
TweenCallback luaTweenReported(PlayState& song, const std::string& tag) {
  return [screen = Weak<PlayState>(&song), tag, freeTag = song.tweenTagRemover(tag)](FlxTween* tween) {
    Ref<PlayState> s(screen.get());
    if (!s || !s->isRunning()) return;
    s->callOnLuas("onTweenCompleted", std::vector<Dynamic>{Dynamic(tag)});
    freeTag(tween);
  };
}

// The end of a colour tween: the tag is freed first, then the event.
TweenCallback luaColourTweenReported(PlayState& song, const std::string& tag) {
  return [screen = Weak<PlayState>(&song), tag, freeTag = song.tweenTagRemover(tag)](FlxTween* tween) {
    Ref<PlayState> s(screen.get());
    if (!s || !s->isRunning()) return;
    freeTag(tween);
    s->callOnLuas("onTweenCompleted", std::vector<Dynamic>{Dynamic(tag)});
  };
}

// The end of each loop of a timer: the last loop frees the tag, then every
// script hears the tag, the loop count and the loops still to come.
FlxTimer::Callback luaTimerReported(PlayState& song, const std::string& tag) {
  return [screen = Weak<PlayState>(&song), tag, freeTag = song.timerTagRemover(tag)](FlxTimer* timer) {
    Ref<PlayState> s(screen.get());
    if (!s || !s->isRunning() || !timer) return;
    if (timer->finished) freeTag(timer);
    const int32_t loops = timer->get_loops();
    s->callOnLuas("onTimerCompleted",
                  std::vector<Dynamic>{Dynamic(tag), Dynamic(loops), Dynamic(loops - timer->get_elapsedLoops())});
  };
}

// Keeps a started tween under its tag; a tween the engine refused (its
// object lacks the property) never runs, so it keeps no tag either.
void luaKeepTween(PlayState& song, const std::string& tag, const Ref<FlxTween>& tween) {
  if (!tween) return;
  if (auto* var = dynamic_cast<VarTween*>(tween.get()); var && var->faulted()) return;
  song.setModchartTween(tag, tween);
}

// ---- the host's look-ups

// The object at the end of a path, after freeing the tag: the path without
// its spaces, the first part read from the script root unless a script
// sprite (then a script text) holds that tag, every further part read from
// what was reached.
Dynamic tweenShit(const TavrelLua& host, const std::string& tag, const std::string& path) {
  luaCancelTween(host, tag);
  PlayState* song = luaTweensSong(host);
  if (!song) return Dynamic();
  std::string clean;
  for (char c : path)
    if (c != ' ') clean += c;
  const std::vector<std::string> parts = TavrelLuaObjects::splitPath(clean);
  if (parts.empty()) return Dynamic();
  Dynamic object = TavrelLuaObjects::rootField(host, parts[0]);
  if (auto it = song->modchartSprites.find(parts[0]); it != song->modchartSprites.end())
    object = Dynamic(static_cast<Object*>(it->second.get()));
  if (auto it = song->modchartTexts.find(parts[0]); it != song->modchartTexts.end())
    object = Dynamic(static_cast<Object*>(it->second.get()));
  for (size_t i = 1; i < parts.size() && !object.isNull(); ++i) object = TavrelLuaObjects::read(object, parts[i]);
  return object.isObject() ? object : Dynamic();
}

std::function<double(double)> getFlxEaseByString(const std::string& name) {
  return PlayState::easeNamed(EventValue::lowerTrimmed(name), true);
}

// ---- the callbacks

void luaDoTweenProperty(TavrelLua& host, const char* property, const std::string& tag, const std::string& path,
                        double value, double duration, const std::string& ease) {
  Dynamic object = tweenShit(host, tag, path);
  PlayState* song = luaTweensSong(host);
  if (object.isNull() || !song) {
    host.luaTrace("Couldnt find object: " + path);
    return;
  }
  if (!std::isfinite(value)) {
    host.luaTrace(std::string("doTween: the ") + property + " of " + path + " cannot go to " +
                  Dynamic(value).toString());
    return;
  }
  luaKeepTween(*song, tag,
               FlxTween::tween(object, Dynamic::record({{property, Dynamic(value)}}), luaTweensLength(duration),
                               {.onComplete = luaTweenReported(*song, tag), .ease = getFlxEaseByString(ease)}));
}

void luaDoTweenColor(TavrelLua& host, const std::string& tag, const std::string& path, const std::string& colour,
                     double duration, const std::string& ease) {
  Dynamic object = tweenShit(host, tag, path);
  PlayState* song = luaTweensSong(host);
  if (object.isNull() || !song) {
    host.luaTrace("Couldnt find object: " + path);
    return;
  }
  const Dynamic tint = TavrelLuaObjects::read(object, "color");
  const Dynamic alpha = TavrelLuaObjects::read(object, "alpha");
  const double a = alpha.isNumber() ? alpha.asNumber() * 255 : 255;
  const uint32_t alphaByte = std::isnan(a) ? 0u : static_cast<uint32_t>(std::clamp(std::floor(a + 0.5), 0.0, 255.0));
  const uint32_t rgb = tint.isNumber() ? static_cast<uint32_t>(static_cast<int64_t>(tint.asNumber())) : 0xFFFFFFu;
  const uint32_t from = (alphaByte << 24) | (rgb & 0xFFFFFFu);
  // Only a sprite takes the colour; for anything else the tween runs its
  // length without changing a thing and still reports its end.
  luaKeepTween(*song, tag,
               FlxTween::color(object.objectAs<FlxSprite>(), luaTweensLength(duration), from,
                               TavrelLuaObjects::colorFromText(colour).value_or(0),
                               {.onComplete = luaColourTweenReported(*song, tag), .ease = getFlxEaseByString(ease)}));
}

void luaNoteTweenProperty(const TavrelLua& host, const char* property, const std::string& tag, int32_t note, double value, double duration,
                          const std::string& ease) {
  luaCancelTween(host, tag);
  PlayState* song = luaTweensSong(host);
  if (!song) return;
  const int32_t count = song->strumLineNotes ? song->strumLineNotes->slotCount() : 0;
  if (count == 0) throw Error("Mod by 0 Error.");
  Ref<FlxBasic> receptor = song->strumLineNotes->held(std::max(note, 0) % count);
  if (!receptor || !std::isfinite(value)) return;
  luaKeepTween(*song, tag,
               FlxTween::tween(Dynamic(static_cast<Object*>(receptor.get())),
                               Dynamic::record({{property, Dynamic(value)}}), luaTweensLength(duration),
                               {.onComplete = luaTweenReported(*song, tag), .ease = getFlxEaseByString(ease)}));
}

void luaRunTimer(TavrelLua& host, const std::string& tag, double time, double loops) {
  luaCancelTimer(host, tag);
  PlayState* song = luaTweensSong(host);
  if (!song || !FlxTimer::globalManager) return;
  // A time or count that is not a number is the script's mistake: it gets
  // the default rather than a timer of no length (or a count of 0, which
  // would loop for ever).
  if (std::isnan(time)) time = 1;
  if (std::isnan(loops)) loops = 1;
  loops = std::min(std::trunc(std::fabs(loops)), static_cast<double>(std::numeric_limits<int32_t>::max()));
  Ref<FlxTimer> timer = make<FlxTimer>();
  timer->start(std::fabs(time), luaTimerReported(*song, tag), static_cast<int32_t>(loops));
  song->setModchartTimer(tag, timer);
}

template <const char* Property>
void luaDoTween(TavrelLua& host, std::string tag, std::string path, double value, double duration, std::string ease) {
  luaDoTweenProperty(host, Property, tag, path, value, duration, ease);
}

template <const char* Property>
void luaNoteTween(TavrelLua& host, std::string tag, int32_t note, double value, double duration, std::string ease) {
  luaNoteTweenProperty(host, Property, tag, note, value, duration, ease);
}

constexpr char kLuaTweensX[] = "x";
constexpr char kLuaTweensY[] = "y";
constexpr char kLuaTweensAngle[] = "angle";
constexpr char kLuaTweensAlpha[] = "alpha";
constexpr char kLuaTweensZoom[] = "zoom";
constexpr char kLuaTweensDirection[] = "direction";

}  // namespace

void registerTweenCallbacks(TavrelLuaCallbacks& cb) {
  cb.add("doTweenX", &luaDoTween<kLuaTweensX>);
  cb.add("doTweenY", &luaDoTween<kLuaTweensY>);
  cb.add("doTweenAngle", &luaDoTween<kLuaTweensAngle>);
  cb.add("doTweenAlpha", &luaDoTween<kLuaTweensAlpha>);
  cb.add("doTweenZoom", &luaDoTween<kLuaTweensZoom>);
  cb.add("doTweenColor", &luaDoTweenColor);
  cb.add("noteTweenX", &luaNoteTween<kLuaTweensX>);
  cb.add("noteTweenY", &luaNoteTween<kLuaTweensY>);
  cb.add("noteTweenAngle", &luaNoteTween<kLuaTweensAngle>);
  cb.add("noteTweenDirection", &luaNoteTween<kLuaTweensDirection>);
  cb.add("noteTweenAlpha", &luaNoteTween<kLuaTweensAlpha>);
  cb.add("cancelTween", [](TavrelLua& host, std::string tag) { luaCancelTween(host, tag); });
  cb.add("runTimer", &luaRunTimer, defaults(1.0, 1.0));
  cb.add("cancelTimer", [](TavrelLua& host, std::string tag) { luaCancelTimer(host, tag); });
  for (const char* name : {"doTweenX", "doTweenY", "doTweenAngle", "doTweenAlpha", "doTweenZoom", "doTweenColor"})
    cb.markPaths(name, {2});
}
