#include "engine/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FlxG.h"
#include "engine/util/FlxSave.h"
#include "platform/Assets.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"

BT_REFLECT(SoundFrontEnd, "engine.system.frontEnds.SoundFrontEnd") {
  c.field("music", &SoundFrontEnd::music);
  c.field("muted", &SoundFrontEnd::muted);
  c.field("soundTrayEnabled", &SoundFrontEnd::soundTrayEnabled);
  c.property("volume", [](SoundFrontEnd& s) { return s.volume; },
             [](SoundFrontEnd& s, double v) { s.set_volume(v); });
  c.method("pause", &SoundFrontEnd::pause);
  c.method("resume", &SoundFrontEnd::resume);
  c.method("toggleMuted", &SoundFrontEnd::toggleMuted);
  c.method("changeVolume", &SoundFrontEnd::changeVolume);
}

SoundFrontEnd::SoundFrontEnd() {
  list = make<FlxTypedGroup<FlxSound>>();
  loadSavedPrefs();
}

template <class F>
void SoundFrontEnd::forEachSound(F&& f) {
  if (Ref<FlxSound> m = music) f(*m);
  if (!list) return;
  const std::vector<Ref<FlxBasic>> walk = list->members;
  for (const Ref<FlxBasic>& b : walk)
    if (b) f(static_cast<FlxSound&>(*b));
}

Ref<platform::Sound> SoundFrontEnd::cache(const std::string& assetKey) {
  if (platform::Assets::exists(assetKey, platform::AssetType::SOUND) ||
      platform::Assets::exists(assetKey, platform::AssetType::MUSIC))
    return platform::Assets::getSound(assetKey, true);
  return nullptr;
}

void SoundFrontEnd::playMusic(const Ref<platform::Sound>& sound, double vol, bool looped) {
  if (!music)
    music = make<FlxSound>();
  else if (music->active)
    music->stop();
  music->loadEmbedded(sound, looped, false);
  music->set_volume(vol);
  music->persist = true;
  music->play();
}

void SoundFrontEnd::playMusic(const std::string& assetKey, double vol, bool looped) {
  playMusic(cache(assetKey), vol, looped);
}

Ref<FlxSound> SoundFrontEnd::recycleSound() {
  return list->recycle(&FlxSound::staticClass(), [] { return make<FlxSound>(); });
}

Ref<FlxSound> SoundFrontEnd::play(const Ref<platform::Sound>& sound, double vol, bool looped, bool autoDestroy,
                                  std::function<void()> onComplete) {
  Ref<FlxSound> s = recycleSound();
  s->loadEmbedded(sound, looped, autoDestroy, std::move(onComplete));
  s->set_volume(vol);
  s->play();
  return s;
}

Ref<FlxSound> SoundFrontEnd::play(const std::string& assetKey, double vol, bool looped, bool autoDestroy,
                                  std::function<void()> onComplete) {
  return play(cache(assetKey), vol, looped, autoDestroy, std::move(onComplete));
}

Ref<FlxSound> SoundFrontEnd::load(const Ref<platform::Sound>& sound, double vol, bool looped, bool autoDestroy,
                                  bool autoPlay, std::function<void()> onComplete) {
  if (!sound) return nullptr;
  Ref<FlxSound> s = recycleSound();
  s->loadEmbedded(sound, looped, autoDestroy, std::move(onComplete));
  s->set_volume(vol);
  if (autoPlay) s->play();
  return s;
}

void SoundFrontEnd::destroySound(FlxSound* sound) {
  if (sound) sound->destroy();
}

void SoundFrontEnd::pause() {
  forEachSound([](FlxSound& s) {
    if (s.exists && s.active) s.pause();
  });
}

void SoundFrontEnd::resume() {
  forEachSound([](FlxSound& s) {
    if (s.exists) s.resume();
  });
}

void SoundFrontEnd::onFocusLost() {
  forEachSound([](FlxSound& s) { s.onFocusLost(); });
}

void SoundFrontEnd::onFocus() {
  forEachSound([](FlxSound& s) { s.onFocus(); });
}

void SoundFrontEnd::destroy(bool force) {
  if (music && (force || !music->persist)) {
    destroySound(music.get());
    music = nullptr;
  }
  if (!list) return;
  const std::vector<Ref<FlxBasic>> walk = list->members;
  for (const Ref<FlxBasic>& b : walk) {
    auto* s = static_cast<FlxSound*>(b.get());
    if (s && (force || !s->persist)) destroySound(s);
  }
}

void SoundFrontEnd::update(double elapsed) {
  if (Ref<FlxSound> m = music; m && m->active) m->update(elapsed);
  if (list && list->active) list->update(elapsed);
}

double SoundFrontEnd::set_volume(double value) {
  value = std::min(1.0, std::max(0.0, value));
  if (volumeHandler) volumeHandler(muted ? 0 : value);
  return volume = value;
}

void SoundFrontEnd::changeVolume(double amount) {
  muted = false;
  set_volume(volume + amount);
}

void SoundFrontEnd::toggleMuted() {
  muted = !muted;
  if (volumeHandler) volumeHandler(muted ? 0 : volume);
}

void SoundFrontEnd::loadSavedPrefs() {
  const Ref<FlxSave>& save = FlxG::save;
  if (!save || !save->get_isBound()) return;
  // A value of another type, or a volume that is no finite number, is
  // passed over.
  const Dynamic v = save->data.get("volume");
  if (v.isNumber() && std::isfinite(v.asNumber())) set_volume(v.asNumber());
  const Dynamic m = save->data.get("mute");
  if (m.isBool()) muted = m.asBool();
}
