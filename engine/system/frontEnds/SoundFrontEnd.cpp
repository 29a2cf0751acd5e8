/*
 * Keeps one music sound and a recycled list of effects, and turns the game's calls into loads,
 * volumes and group membership on them. Effects come from recycleSound, are loaded, given a volume
 * and a group, and then started, except that a stream is started by its load callback. Pausing,
 * resuming and focus changes reach the music and the list through forEachSound. The stored volume
 * and the mute flag are separate state; what volumeHandler receives is worked out from both, so
 * muting keeps the volume for later.
 */
#include "engine/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "engine/util/FlxSave.h"
#include "platform/Assets.h"
#include "platform/Sound.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

BT_REFLECT(SoundFrontEnd, "engine.system.frontEnds.SoundFrontEnd") {
  c.scriptable();
  c.field("music", &SoundFrontEnd::music);
  c.field("muted", &SoundFrontEnd::muted);
  c.field("volumeUpKeys", &SoundFrontEnd::volumeUpKeys);
  c.field("volumeDownKeys", &SoundFrontEnd::volumeDownKeys);
  c.field("muteKeys", &SoundFrontEnd::muteKeys);
  c.field("soundTrayEnabled", &SoundFrontEnd::soundTrayEnabled);
  c.field("defaultMusicGroup", &SoundFrontEnd::defaultMusicGroup);
  c.field("defaultSoundGroup", &SoundFrontEnd::defaultSoundGroup);
  c.property("list", [](SoundFrontEnd& s) { return Ref<FlxTypedGroupBase>(s.list); });
  // Scripts write the volume through set_volume, so their values are clamped and reported to the
  // handler too.
  c.property("volume", [](SoundFrontEnd& s) { return s.get_volume(); },
             [](SoundFrontEnd& s, double v) { s.set_volume(v); });
  // The defaults fill the trailing parameters and repeat those in the header, because a member
  // function pointer carries no default arguments. Change both places together.
  c.method("playMusic", &SoundFrontEnd::playMusic, defaults(1.0, true, nullptr));
  c.method("play", &SoundFrontEnd::play, defaults(1.0, false, nullptr, true, nullptr));
  c.method("load", &SoundFrontEnd::load, defaults(1.0, false, nullptr, false, false, std::nullopt, nullptr, nullptr));
  c.method("stream", &SoundFrontEnd::stream, defaults(1.0, false, nullptr, true, nullptr, nullptr));
  c.method("destroySound", &SoundFrontEnd::destroySound);
  c.method("pause", &SoundFrontEnd::pause);
  c.method("resume", &SoundFrontEnd::resume);
  c.method("onFocus", &SoundFrontEnd::onFocus);
  c.method("onFocusLost", &SoundFrontEnd::onFocusLost);
  c.method("destroy", &SoundFrontEnd::destroy);
  c.method("update", &SoundFrontEnd::update);
  c.method("toggleMuted", &SoundFrontEnd::toggleMuted);
  c.method("changeVolume", &SoundFrontEnd::changeVolume);
  c.property("soundTray", [](SoundFrontEnd& s) { return Ref<FlxSoundTray>(s.get_soundTray()); });
  c.method("showSoundTray", &SoundFrontEnd::showSoundTray);
  c.method("cache", +[](SoundFrontEnd&, const std::string& assetKey) { return SoundFrontEnd::cache(assetKey); });
  c.method("cacheAll", [](SoundFrontEnd&, Args) -> Dynamic {
    SoundFrontEnd::cacheAll();
    return Dynamic();
  });
  c.method("loadSavedPrefs", &SoundFrontEnd::loadSavedPrefs);
}

SoundFrontEnd::SoundFrontEnd() {
  list = make<FlxTypedGroup<FlxSound>>();
  defaultSoundGroup = make<FlxSoundGroup>(1.0);
  defaultMusicGroup = make<FlxSoundGroup>(1.0);
  // volumeHandler is still empty here, so the saved values are only stored and nobody is notified.
  loadSavedPrefs();
}

template <class F>
void SoundFrontEnd::forEachSound(F&& f) {
  // The local reference keeps the track alive even if `f` replaces or clears `music`.
  if (Ref<FlxSound> m = music) f(*m);
  if (!list) return;
  // The cast below relies on the list holding nothing but FlxSound objects; empty slots are
  // skipped.
  const std::vector<Ref<FlxBasic>> walk = list->members;
  for (const Ref<FlxBasic>& b : walk)
    if (b) f(static_cast<FlxSound&>(*b));
}

// SOUND is tried first, so a key registered under both types gives the sound asset.
Ref<platform::Sound> SoundFrontEnd::cache(const std::string& assetKey) {
  if (platform::Assets::exists(assetKey, platform::AssetType::SOUND))
    return platform::Assets::getSound(assetKey, true);
  if (platform::Assets::exists(assetKey, platform::AssetType::MUSIC))
    return platform::Assets::getMusic(assetKey, true);
  return nullptr;
}

void SoundFrontEnd::cacheAll() {
  for (const std::string& key : platform::Assets::list(platform::AssetType::SOUND)) cache(key);
}

void SoundFrontEnd::playMusic(const FlxSoundAsset& asset, double vol, bool looped, FlxSoundGroup* group) {
  // The one music object is reused from track to track. After destroy has cleared `music`, the
  // next call makes a new one.
  if (!music)
    music = make<FlxSound>();
  else if (music->get_active())
    music->stop();
  Ref<FlxSound> m = music;
  m->loadEmbedded(asset, looped, false);
  m->set_volume(vol);
  // The mark lets the track survive destroy(false); only a forced destroy releases it.
  m->persist = true;
  m->set_group(group ? group : defaultMusicGroup.get());
  m->play();
}

Ref<FlxSound> SoundFrontEnd::recycleSound() {
  return list->recycle(&FlxSound::staticClass(), [] { return make<FlxSound>(); });
}

Ref<FlxSound> SoundFrontEnd::play(const FlxSoundAsset& asset, double vol, bool looped, FlxSoundGroup* group,
                                  bool autoDestroy, FlxSound::Callback onComplete) {
  // A recycled sound may still hold what it played last: every call loads
  // afresh, and a key that names no sound (or no asset at all) leaves it
  // silent rather than playing the old sound with its old callback.
  const FlxSoundAsset source = asset.empty() ? FlxSoundAsset(std::string()) : asset;
  Ref<FlxSound> s = recycleSound();
  s->loadEmbedded(source, looped, autoDestroy, std::move(onComplete));
  s->set_volume(vol);
  // In its group before it starts, so the group's volume applies at once.
  s->set_group(group ? group : defaultSoundGroup.get());
  s->play();
  return s;
}

FlxSound* SoundFrontEnd::loadHelper(FlxSound* sound, double vol, FlxSoundGroup* group, bool autoPlay) {
  if (!sound) return sound;
  sound->set_volume(vol);
  sound->set_group(group ? group : defaultSoundGroup.get());
  if (autoPlay) sound->play();
  return sound;
}

// An asset wins over a URL when both are given. The asset branch finishes loading before it
// returns, so `onLoad` runs inside this call, after any autoplay and only if the sound has data.
// The stream branch leaves both to the load callback.
Ref<FlxSound> SoundFrontEnd::load(const FlxSoundAsset& asset, double vol, bool looped, FlxSoundGroup* group,
                                  bool autoDestroy, bool autoPlay, const std::optional<std::string>& url,
                                  FlxSound::Callback onComplete, FlxSound::Callback onLoad) {
  if (asset.empty() && !url) return nullptr;
  Ref<FlxSound> s = recycleSound();
  if (!asset.empty()) {
    s->loadEmbedded(asset, looped, autoDestroy, std::move(onComplete));
    loadHelper(s.get(), vol, group, autoPlay);
    if (onLoad && s->_sound && s->_sound->hasData()) onLoad();
    return s;
  }
  FlxSound::Callback loaded = std::move(onLoad);
  if (autoPlay) {
    // The callback is handed to the sound itself, so a strong reference in it could keep the sound
    // alive through its own callback. If the sound is gone by the time the stream loads, play is
    // skipped but the caller's `onLoad` still runs.
    Weak<FlxSound> weak(s);
    loaded = [weak, then = std::move(loaded)] {
      if (FlxSound* played = weak.get()) played->play();
      if (then) then();
    };
  }
  s->loadStream(*url, looped, autoDestroy, std::move(onComplete), std::move(loaded));
  // Autoplay is off here because the callback above starts the stream once it has loaded.
  loadHelper(s.get(), vol, group, false);
  return s;
}

Ref<FlxSound> SoundFrontEnd::stream(const std::optional<std::string>& url, double vol, bool looped,
                                    FlxSoundGroup* group, bool autoDestroy, FlxSound::Callback onComplete,
                                    FlxSound::Callback onLoad) {
  if (!url) return nullptr;
  // The null asset is what steers load into its URL branch.
  return load(nullptr, vol, looped, group, autoDestroy, true, url, std::move(onComplete), std::move(onLoad));
}

void SoundFrontEnd::destroySound(FlxSound* sound) {
  if (!sound) return;
  // Holds the sound until the end of the call, so that letting go of it in the groups cannot free
  // it before destroy runs.
  Ref<FlxSound> keep(sound);
  if (defaultMusicGroup) defaultMusicGroup->remove(sound);
  if (defaultSoundGroup) defaultSoundGroup->remove(sound);
  // A group of the caller's own lets go of it too.
  sound->set_group(nullptr);
  sound->destroy();
}

void SoundFrontEnd::pause() {
  forEachSound([](FlxSound& s) {
    if (s.get_exists() && s.get_active()) s.pause();
  });
}

// Unlike pause, this does not ask whether a sound is active; FlxSound::resume is left to decide
// what to do with each existing one.
void SoundFrontEnd::resume() {
  forEachSound([](FlxSound& s) {
    if (s.get_exists()) s.resume();
  });
}

void SoundFrontEnd::onFocusLost() {
  forEachSound([](FlxSound& s) { s.onFocusLost(); });
}

void SoundFrontEnd::onFocus() {
  forEachSound([](FlxSound& s) { s.onFocus(); });
}

void SoundFrontEnd::destroy(bool force) {
  // The music goes through destroySound before the reference is cleared, since the pointer passed
  // is the one `music` holds.
  if (music && (force || !music->persist)) {
    destroySound(music.get());
    music = nullptr;
  }
  if (!list) return;
  // Walks a copy, so the loop stays valid if destroying a sound changes the member list.
  const std::vector<Ref<FlxBasic>> walk = list->members;
  for (const Ref<FlxBasic>& b : walk) {
    auto* s = static_cast<FlxSound*>(b.get());
    if (s && (force || !s->persist)) destroySound(s);
  }
}

void SoundFrontEnd::update(double elapsed) {
  // The local reference keeps the track alive through its own update, even if that update leads to
  // `music` being replaced.
  if (Ref<FlxSound> m = music; m && m->get_active()) m->update(elapsed);
  if (list && list->get_active()) list->update(elapsed);
  const FlxKeyboard* keys = FlxG::keys.get();
  if (!keys) return;
  constexpr int32_t released = FlxInputState::JUST_RELEASED;
  if (keys->checkKeyArrayState(muteKeys, released))
    toggleMuted();
  else if (keys->checkKeyArrayState(volumeUpKeys, released))
    changeVolume(0.1);
  else if (keys->checkKeyArrayState(volumeDownKeys, released))
    changeVolume(-0.1);
}

// A NaN becomes 0, because std::max(0.0, NaN) returns its first argument. The handler runs before
// the new value is stored, so a handler that calls get_volume still sees the old one.
double SoundFrontEnd::set_volume(double value) {
  value = std::min(1.0, std::max(0.0, value));
  if (volumeHandler) volumeHandler(muted ? 0 : value);
  return volume_ = value;
}

void SoundFrontEnd::changeVolume(double amount) {
  // Must come before set_volume, which would otherwise report 0 to the handler. From a muted 0.95,
  // a step of 0.1 unmutes, computes 1.05 and stores 1.
  muted = false;
  set_volume(volume_ + amount);
  showSoundTray(amount > 0);
}

void SoundFrontEnd::toggleMuted() {
  muted = !muted;
  // Only the reported volume drops to 0; `volume_` is untouched, so the second toggle brings back
  // the same level.
  if (volumeHandler) volumeHandler(muted ? 0 : volume_);
  showSoundTray(true);
}

FlxSoundTray* SoundFrontEnd::get_soundTray() const { return FlxG::game ? FlxG::game->soundTray.get() : nullptr; }

void SoundFrontEnd::showSoundTray(bool up) {
  if (!soundTrayEnabled) return;
  if (Ref<FlxSoundTray> tray = Ref<FlxSoundTray>(get_soundTray())) tray->show(up);
}

void SoundFrontEnd::loadSavedPrefs() {
  const Ref<FlxSave>& save = FlxG::save;
  if (!save || !save->get_isBound()) return;
  // The file is outside input: a value of another type, or a volume that is
  // NaN, is passed over rather than applied; other numbers go through the
  // volume's own clamp to 0 ... 1.
  const Dynamic v = save->data.get("volume");
  // NaN has to be caught here, since the clamp in set_volume would turn it into 0 and silence the
  // game.
  if (v.isNumber() && !std::isnan(v.asNumber())) set_volume(v.asNumber());
  const Dynamic m = save->data.get("mute");
  if (m.isBool()) muted = m.asBool();
}
