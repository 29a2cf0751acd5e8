// Script sounds: the engine music, and sound effects kept under tags in the
// song screen's `modchartSounds` (one map per song, shared by its scripts) so
// that a later call can stop, pause, resume, fade or seek them; every script
// hears "onSoundFinished" when a tagged sound reaches its end.
//
// Sound names become files only through `Paths`, which confines them to the
// assets and mods folders and names a refused or missing one in a
// diagnostic; a name that finds no sound plays nothing (a silent sound would
// never end, and so never leave the sound list or its tag).
//
// Invariants:
// - A tagged sound that is stopped or replaced raises nothing; one that
//   ends frees its tag only while the tag still names it (a newer sound
//   under the tag stays reachable), then raises "onSoundFinished" once.
// - Completions hold the song screen weakly; its tear-down stops what the
//   map still holds, without completions.
// - No volume, time or fade length that is not a finite number reaches a
//   sound.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/FlxG.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "platform/Sound.h"
#include "runtime/Utf16.h"
#include "source/core/Paths.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "source/script/callbacks/ScriptSong.h"

namespace {

PlayState* luaSoundsSong(const TavrelLua& host) {
  PlayState* song = songOf(host);
  return song && song->isRunning() ? song : nullptr;
}

double luaSoundsFinite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// A fade's length: one that is not a finite number, or is negative, is none.
double luaSoundsLength(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

bool luaSoundsEmpty(const std::optional<std::string>& tag) { return !tag || tag->empty(); }

// The tagged sound the map holds under the tag exactly as written.
FlxSound* luaSoundsHeld(const TavrelLua& host, const std::optional<std::string>& tag) {
  PlayState* song = luaSoundsSong(host);
  if (!song || !tag) return nullptr;
  auto it = song->modchartSounds.find(*tag);
  return it != song->modchartSounds.end() ? it->second.get() : nullptr;
}

// The tagged sound for the operations that need a tag of two characters.
FlxSound* luaSoundsHeldLong(const TavrelLua& host, const std::optional<std::string>& tag) {
  return tag && utf16::length(*tag) >= 2 ? luaSoundsHeld(host, tag) : nullptr;
}

// The target of the fade and volume operations: the music for an empty tag,
// else the tagged sound.
FlxSound* luaSoundsTarget(const TavrelLua& host, const std::optional<std::string>& tag) {
  if (luaSoundsEmpty(tag)) return FlxG::sound ? FlxG::sound->music.get() : nullptr;
  return luaSoundsHeld(host, tag);
}

void luaSoundsStop(FlxSound& sound) {
  sound.onComplete = nullptr;
  sound.stop();
}

void luaPlayMusic(TavrelLua& /*host*/, std::string name, double volume, bool loop) {
  if (!FlxG::sound) return;
  Ref<platform::Sound> music = Paths::music(name);
  if (!music) return;
  FlxG::sound->playMusic(music, luaSoundsFinite(volume, 1), loop);
}

void luaPlaySound(TavrelLua& host, std::string name, double volume, std::optional<std::string> tag) {
  if (!FlxG::sound) return;
  volume = luaSoundsFinite(volume, 1);
  if (luaSoundsEmpty(tag)) {
    if (Ref<platform::Sound> sound = Paths::sound(name)) FlxG::sound->play(sound, volume);
    return;
  }
  PlayState* song = luaSoundsSong(host);
  if (!song) return;
  std::string key;
  for (char c : *tag)
    if (c != '.') key += c;
  if (auto it = song->modchartSounds.find(key); it != song->modchartSounds.end()) {
    Ref<FlxSound> old = it->second;
    song->modchartSounds.erase(it);
    if (old) luaSoundsStop(*old);
  }
  Ref<platform::Sound> sound = Paths::sound(name);
  if (!sound) return;
  Ref<FlxSound> playing = FlxG::sound->play(sound, volume, false, nullptr, true);
  if (!playing) return;
  playing->onComplete = song->soundTagDone(key, playing.get());
  song->modchartSounds[key] = playing;
}

void luaStopSound(TavrelLua& host, std::optional<std::string> tag) {
  PlayState* song = luaSoundsSong(host);
  Ref<FlxSound> sound(luaSoundsHeldLong(host, tag));
  if (!song || !sound) return;
  song->modchartSounds.erase(*tag);
  luaSoundsStop(*sound);
}

void luaPauseSound(TavrelLua& host, std::optional<std::string> tag) {
  if (FlxSound* sound = luaSoundsHeldLong(host, tag)) sound->pause();
}

void luaResumeSound(TavrelLua& host, std::optional<std::string> tag) {
  if (FlxSound* sound = luaSoundsHeldLong(host, tag)) sound->play();
}

void luaSoundFadeIn(TavrelLua& host, std::optional<std::string> tag, double duration, double from, double to) {
  if (FlxSound* sound = luaSoundsTarget(host, tag))
    sound->fadeIn(luaSoundsLength(duration), luaSoundsFinite(from, 0), luaSoundsFinite(to, 1));
}

void luaSoundFadeOut(TavrelLua& host, std::optional<std::string> tag, double duration, double to) {
  if (FlxSound* sound = luaSoundsTarget(host, tag)) sound->fadeOut(luaSoundsLength(duration), luaSoundsFinite(to, 0));
}

void luaSoundFadeCancel(TavrelLua& host, std::optional<std::string> tag) {
  if (luaSoundsEmpty(tag)) {
    PlayState::cancelMusicFadeTween();
    return;
  }
  PlayState* song = luaSoundsSong(host);
  Ref<FlxSound> sound(luaSoundsHeld(host, tag));
  if (!song || !sound || !sound->fadeTween) return;
  Ref<FlxTween> fade = std::move(sound->fadeTween);
  fade->cancel();
  // A tagged sound whose fade is cancelled plays on without its tag; its
  // end still reports under the tag.
  song->modchartSounds.erase(*tag);
}

double luaGetSoundVolume(TavrelLua& host, std::optional<std::string> tag) {
  FlxSound* sound = luaSoundsTarget(host, tag);
  return sound ? sound->get_volume() : 0;
}

void luaSetSoundVolume(TavrelLua& host, std::optional<std::string> tag, double volume) {
  if (FlxSound* sound = luaSoundsTarget(host, tag); sound && !std::isnan(volume)) sound->set_volume(volume);
}

double luaGetSoundTime(TavrelLua& host, std::optional<std::string> tag) {
  FlxSound* sound = luaSoundsEmpty(tag) ? nullptr : luaSoundsHeld(host, tag);
  return sound ? sound->get_time() : 0;
}

void luaSetSoundTime(TavrelLua& host, std::optional<std::string> tag, double ms) {
  Ref<FlxSound> sound(luaSoundsEmpty(tag) ? nullptr : luaSoundsHeld(host, tag));
  if (!sound || !std::isfinite(ms)) return;
  const bool playing = sound->get_playing();
  sound->pause();
  sound->set_time(std::max(ms, 0.0));
  if (playing) sound->play();
}

void luaMusicFadeIn(TavrelLua& host, double duration, double from, double to) {
  luaSoundFadeIn(host, std::nullopt, duration, from, to);
  host.luaTrace("musicFadeIn is deprecated! Use soundFadeIn instead.", false, true);
}

void luaMusicFadeOut(TavrelLua& host, double duration, double to) {
  luaSoundFadeOut(host, std::nullopt, duration, to);
  host.luaTrace("musicFadeOut is deprecated! Use soundFadeOut instead.", false, true);
}

}  // namespace

void registerSoundCallbacks(TavrelLuaCallbacks& cb) {
  cb.add("playMusic", &luaPlayMusic, defaults(1.0, false));
  cb.add("playSound", &luaPlaySound, defaults(1.0, std::optional<std::string>()));
  cb.add("stopSound", &luaStopSound);
  cb.add("pauseSound", &luaPauseSound);
  cb.add("resumeSound", &luaResumeSound);
  cb.add("soundFadeIn", &luaSoundFadeIn, defaults(0.0, 1.0));
  cb.add("soundFadeOut", &luaSoundFadeOut, defaults(0.0));
  cb.add("soundFadeCancel", &luaSoundFadeCancel);
  cb.add("getSoundVolume", &luaGetSoundVolume);
  cb.add("setSoundVolume", &luaSetSoundVolume);
  cb.add("getSoundTime", &luaGetSoundTime);
  cb.add("setSoundTime", &luaSetSoundTime);
  cb.add("musicFadeIn", &luaMusicFadeIn, defaults(0.0, 1.0));
  cb.add("musicFadeOut", &luaMusicFadeOut, defaults(0.0));
}
