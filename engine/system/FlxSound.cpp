/*
 * Drives a platform sound through one channel at a time and keeps volume, position and completion
 * in step with it. Loading resets the object, stores the platform sound and goes through `init`;
 * play, resume, a seek and a loop all start a channel in `startSound`, and `cleanup` is the common
 * way back to silence. While a channel exists, `update` reads its position, recomputes the volume
 * and checks the end time. Both the channel's completion event and a reached end time lead to
 * `stopped`, which runs the callback before it loops or cleans up. The platform objects hold
 * closures over this sound, so the listeners have to come off before the sound goes away or lets
 * go of them.
 */
#include "engine/system/FlxSound.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSoundGroup.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/NumTween.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"
#include "platform/SoundTransform.h"
#include "platform/fs/ContentPath.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

// Listener identities: one per event this sound listens to.
const char kChannelComplete = 0;
// Only the address counts: the constants hold the same value but are separate objects, so each
// gives its listener a different identity.
const char kSoundId3 = 0;
const char kSoundLoaded = 0;

bool isSoundAsset(const std::string& key) {
  return platform::Assets::exists(key, platform::AssetType::SOUND) ||
         platform::Assets::exists(key, platform::AssetType::MUSIC);
}

}  // namespace

FlxSoundAsset::FlxSoundAsset() = default;
FlxSoundAsset::FlxSoundAsset(std::nullptr_t) {}
FlxSoundAsset::FlxSoundAsset(Ref<platform::Sound> s) : sound(std::move(s)) {}
FlxSoundAsset::FlxSoundAsset(std::string k) : key(std::move(k)) {}
FlxSoundAsset::FlxSoundAsset(const char* k) {
  if (k) key = k;
}
FlxSoundAsset::~FlxSoundAsset() = default;
FlxSoundAsset::FlxSoundAsset(const FlxSoundAsset&) = default;
FlxSoundAsset& FlxSoundAsset::operator=(const FlxSoundAsset&) = default;

bool FlxSoundAsset::fromDynamic(const Dynamic& value, FlxSoundAsset& out) {
  // Cleared first, so a reused `out` keeps nothing from before and is empty when the value is
  // refused.
  out = FlxSoundAsset();
  if (value.isNull()) return true;
  if (value.isString()) {
    out.key = value.asString();
    return true;
  }
  if (auto* sound = value.objectAs<platform::Sound>()) {
    out.sound = sound;
    return true;
  }
  return false;
}

FlxSoundAsset FlxSoundAsset::fromArg(Args a, size_t i, const char* op) {
  FlxSoundAsset asset;
  // An absent argument leaves the asset empty, just as null does. The message counts from 1, so
  // index 0 is reported as argument 1.
  if (i < a.size() && !fromDynamic(a[i], asset))
    throw Error(std::string(op) + ": argument " + std::to_string(i + 1) + " must be an asset key or a sound");
  return asset;
}

BT_REFLECT(FlxSound, "engine.system.FlxSound") {
  c.scriptable();
  c.ctor<>();
  c.field("x", &FlxSound::x);
  c.field("y", &FlxSound::y);
  c.field("persist", &FlxSound::persist);
  c.field("name", &FlxSound::name);
  c.field("artist", &FlxSound::artist);
  c.field("amplitude", &FlxSound::amplitude);
  c.field("amplitudeLeft", &FlxSound::amplitudeLeft);
  c.field("amplitudeRight", &FlxSound::amplitudeRight);
  c.field("autoDestroy", &FlxSound::autoDestroy);
  c.field("onComplete", &FlxSound::onComplete);
  c.property("pan", &FlxSound::get_pan, &FlxSound::set_pan);
  c.property("playing", &FlxSound::get_playing);
  c.property("volume", &FlxSound::get_volume, &FlxSound::set_volume);
  c.property("pitch", &FlxSound::get_pitch, &FlxSound::set_pitch);
  c.property("time", &FlxSound::get_time, &FlxSound::set_time);
  c.property("length", &FlxSound::get_length);
  c.property("group", &FlxSound::get_group, &FlxSound::set_group);
  c.field("looped", &FlxSound::looped);
  c.field("loopTime", &FlxSound::loopTime);
  c.field("endTime", &FlxSound::endTime);
  c.field("fadeTween", &FlxSound::fadeTween);
  c.field("_sound", &FlxSound::_sound);
  c.field("_channel", &FlxSound::_channel);
  c.field("_transform", &FlxSound::_transform);
  c.field("_paused", &FlxSound::_paused);
  c.field("_volume", &FlxSound::_volume);
  c.field("_time", &FlxSound::_time);
  c.field("_length", &FlxSound::_length);
  c.field("_pitch", &FlxSound::_pitch);
  c.field("_volumeAdjust", &FlxSound::_volumeAdjust);
  c.field("_target", &FlxSound::_target);
  c.field("_radius", &FlxSound::_radius);
  c.field("_proximityPan", &FlxSound::_proximityPan);
  c.field("_alreadyPaused", &FlxSound::_alreadyPaused);

  c.method("loadEmbedded", &FlxSound::loadEmbedded);
  c.method("loadStream", &FlxSound::loadStream);
  c.method("init", &FlxSound::init);
  c.method("play", &FlxSound::play);
  c.method("pause", &FlxSound::pause);
  c.method("resume", &FlxSound::resume);
  c.method("stop", &FlxSound::stop);
  // A member function pointer carries no default arguments, so the header's defaults are repeated
  // here and have to be changed together with them.
  c.method("fadeIn", &FlxSound::fadeIn, defaults(1.0, 0.0, 1.0, nullptr));
  c.method("fadeOut", &FlxSound::fadeOut, defaults(1.0, std::nullopt, nullptr));
  // Wrapped by hand because the target has to be an object and is checked, while the other
  // arguments fall back to 0, 0, 0 and true.
  c.method("proximity", [](FlxSound& s, Args a) -> Dynamic {
    Ref<FlxObject> target = requiredObjectArg<FlxObject>(a, 2, "FlxSound.proximity");
    return Dynamic(s.proximity(argOr(a, 0, 0.0), argOr(a, 1, 0.0), target.get(), argOr(a, 3, 0.0), argOr(a, 4, true)));
  });
  c.method("setPosition", &FlxSound::setPosition);
  c.method("getActualVolume", &FlxSound::getActualVolume);
  c.method("reset", &FlxSound::reset);
  c.method("onFocusLost", &FlxSound::onFocusLost);
  c.method("onFocus", &FlxSound::onFocus);
  c.method("updateTransform", &FlxSound::updateTransform);
  c.method("get_volume", &FlxSound::get_volume);
  c.method("set_volume", &FlxSound::set_volume);
  c.method("get_pan", &FlxSound::get_pan);
  c.method("set_pan", &FlxSound::set_pan);
  c.method("get_pitch", &FlxSound::get_pitch);
  c.method("set_pitch", &FlxSound::set_pitch);
  c.method("get_time", &FlxSound::get_time);
  c.method("set_time", &FlxSound::set_time);
  c.method("get_length", &FlxSound::get_length);
  c.method("get_playing", &FlxSound::get_playing);
  c.method("set_group", &FlxSound::set_group);
  c.method("toString", &FlxSound::toString);
}

// Inside the constructor the virtual destroy() that reset() calls is this class's own, even when a
// subclass is being built.
FlxSound::FlxSound() { reset(); }

// The listeners capture a plain `this`, so an event arriving after destruction would call into
// freed memory if they stayed registered.
FlxSound::~FlxSound() {
  dropChannel();
  releaseSound();
}

void FlxSound::dropChannel() {
  if (!_channel) return;
  // Moved out first, so `_channel` is already null and get_playing() false while the calls below
  // run.
  Ref<platform::SoundChannel> channel = std::move(_channel);
  // The empty closure is never meant to run: owner and identity are what match it to the listener
  // added in startSound. It comes off before stop(), so that stopping cannot be taken for a
  // completion.
  channel->removeEventListener(platform::Event::SOUND_COMPLETE,
                               platform::Listener::fromCallable(this, &kChannelComplete, [](platform::Event&) {}));
  channel->stop();
}

void FlxSound::releaseSound() {
  if (!_sound) return;
  Ref<platform::Sound> sound = std::move(_sound);
  sound->removeEventListener(platform::Sound::ID3,
                             platform::Listener::fromCallable(this, &kSoundId3, [](platform::Event&) {}));
  sound->removeEventListener(platform::Event::COMPLETE,
                             platform::Listener::fromCallable(this, &kSoundLoaded, [](platform::Event&) {}));
}

void FlxSound::cancelFade() {
  // The member is emptied before cancel() runs, so nothing called from there finds the old fade
  // still in place.
  Ref<FlxTween> fade = std::move(fadeTween);
  // A fade that has reached its end is finishing on its own (its callback
  // may be what destroys this sound).
  if (fade && fade->get_active() && !fade->finished) fade->cancel();
}

// Builds on destroy(), which also drops the transform, the channel and the platform sound, and
// then restores the defaults. The sound does not exist afterwards, so play() does nothing until it
// is loaded or revived. `_pitch`, `persist` and the group are left as they were; init() sets the
// pitch.
void FlxSound::reset() {
  destroy();
  x = y = 0;
  _time = 0;
  _paused = false;
  _volume = 1;
  _volumeAdjust = 1;
  looped = false;
  loopTime = 0;
  endTime = 0.0;
  _target = nullptr;
  _radius = 0;
  _proximityPan = false;
  set_visible(false);
  amplitude = amplitudeLeft = amplitudeRight = 0;
  autoDestroy = false;
  if (!_transform)
    _transform = make<platform::SoundTransform>();
  else
    _transform->pan = 0;
}

void FlxSound::destroy() {
  // From here until reset() makes a new transform there is none, which is why the volume and pan
  // code tests for null.
  _transform = nullptr;
  set_exists(false);
  set_active(false);
  _target = nullptr;
  name.reset();
  artist.reset();
  dropChannel();
  releaseSound();
  onComplete = nullptr;
  // A fade would otherwise go on changing the volume of whatever this sound
  // is loaded with next.
  cancelFade();
  FlxBasic::destroy();
}

// Keeps the platform sound loaded, so that a revived sound can be played again without loading.
void FlxSound::kill() {
  FlxBasic::kill();
  cleanup(false, true);
}

FlxSound* FlxSound::loadEmbedded(const FlxSoundAsset& source, bool loop, bool autoDestroySound,
                                 Callback complete) {
  // Returns before the reset, so an empty source leaves even a playing sound running.
  if (source.empty()) return this;
  // Held: the reset below drops the sound the source may be read from.
  const FlxSoundAsset held = source;
  cleanup(true);
  if (held.sound) {
    // A platform sound wins over a key. When the key names no asset `_sound` stays null, and
    // startSound later returns without a channel.
    _sound = held.sound;
  } else if (platform::Assets::exists(*held.key, platform::AssetType::SOUND)) {
    _sound = platform::Assets::getSound(*held.key, true);
  } else if (platform::Assets::exists(*held.key, platform::AssetType::MUSIC)) {
    _sound = platform::Assets::getMusic(*held.key, true);
  }
  return init(loop, autoDestroySound, std::move(complete));
}

FlxSound* FlxSound::loadStream(const std::string& url, bool loop, bool autoDestroySound, Callback complete,
                               Callback onLoad) {
  cleanup(true);
  // Both listeners are added before any load call below, so an event raised during loading finds
  // them.
  Ref<platform::Sound> sound = make<platform::Sound>();
  _sound = sound;
  sound->addEventListener(platform::Sound::ID3,
                          platform::Listener::fromCallable(this, &kSoundId3, [this](platform::Event&) { gotID3(); }),
                          false, 0, true);
  // A plain pointer, because the closure is stored with this very sound; a counted reference would
  // make the two keep each other alive.
  platform::Sound* loading = sound.get();
  sound->addEventListener(
      platform::Event::COMPLETE,
      platform::Listener::fromCallable(this, &kSoundLoaded,
                                       [this, loading, onLoad = std::move(onLoad)](platform::Event& e) {
                                         Ref<FlxSound> self(this);
                                         Callback call = onLoad;  // the removal below drops this closure
                                         loading->removeEventListener(
                                             e.type(), platform::Listener::fromCallable(this, &kSoundLoaded,
                                                                                        [](platform::Event&) {}));
                                         // The object may have been loaded with something else by
                                         // now; a late arrival must not overwrite that sound's
                                         // length or run `onLoad`.
                                         if (_sound.get() != loading) return;
                                         // Read again here, since init() below took the length
                                         // before the data was complete.
                                         _length = std::floor(static_cast<double>(loading->length()));
                                         if (call) call();
                                       }),
      false, 0, true);
  // Only the game's own content streams: a sound or music asset, or a path
  // into the assets or mods folder. Anything else reads as a failed load.
  if (isSoundAsset(url)) {
    // A file path is preferred; the asset's bytes are used only when the library gives no path.
    if (auto path = platform::Assets::getPath(url))
      sound->load(*path, platform::MemoryUse::Sounds);
    else if (auto bytes = platform::Assets::getBytes(url))
      sound->loadStreamed(std::move(*bytes), url, platform::MemoryUse::Sounds);
  } else if (auto path = platform::ContentPath::resolveGamePath(url)) {
    // A file of the mods folder is content's.
    sound->load(*path, url.rfind("mods/", 0) == 0 ? platform::MemoryUse::ContentSounds : platform::MemoryUse::Sounds);
  } else {
    BT_TRACE("FlxSound: \"" + url + "\" is neither a sound asset nor a path into the game's folders; nothing streams");
  }
  return init(loop, autoDestroySound, std::move(complete));
}

// Expects `_sound` to be set already, as the length is read from it, and a reset to have gone
// before, since it does not touch volume or position. It makes the sound exist, which play()
// requires.
FlxSound* FlxSound::init(bool loop, bool autoDestroySound, Callback complete) {
  looped = loop;
  autoDestroy = autoDestroySound;
  updateTransform();
  set_exists(true);
  onComplete = std::move(complete);
  set_pitch(1);
  _length = _sound ? std::floor(static_cast<double>(_sound->length())) : 0;
  // Only a starting value: play() replaces it, and without an `end` argument completion is then
  // left to the channel's own event.
  endTime = _length;
  return this;
}

// A restart clears the paused state first and so begins at `startTime`. Without it, a sound paused
// at 1500 continues at 1500 and `startTime` is ignored.
FlxSound* FlxSound::play(bool forceRestart, double startTime, std::optional<double> end) {
  if (!get_exists()) return this;
  if (forceRestart)
    cleanup(false, true);
  else if (_channel)
    return this;
  startSound(_paused ? _time : startTime);
  endTime = end;
  return this;
}

FlxSound* FlxSound::pause() {
  if (!_channel) return this;
  // The position has to be read before cleanup drops the channel. Passing false for resetPosition
  // then keeps both it and the paused flag for resume().
  _time = _channel->position();
  _paused = true;
  cleanup(false, false);
  return this;
}

FlxSound* FlxSound::resume() {
  if (_paused) startSound(_time);
  return this;
}

FlxSound* FlxSound::stop() {
  // With `autoDestroy` this is a full reset that also lets go of the platform sound; otherwise the
  // sound stays loaded at position 0.
  cleanup(autoDestroy, true);
  return this;
}

FlxSound* FlxSound::fadeIn(double duration, double from, double to, FadeCallback complete) {
  if (!get_playing()) play();
  cancelFade();
  TweenOptions options;
  options.onComplete = std::move(complete);
  // Weak, because this sound holds the tween: a strong reference in the step function would form a
  // cycle that keeps both alive.
  Weak<FlxSound> self(this);
  fadeTween = FlxTween::num(from, to, duration, options, [self](double v) {
    if (FlxSound* s = self.get()) s->volumeTween(v);
  });
  return this;
}

FlxSound* FlxSound::fadeOut(double duration, std::optional<double> to, FadeCallback complete) {
  cancelFade();
  TweenOptions options;
  options.onComplete = std::move(complete);
  Weak<FlxSound> self(this);
  // Starts from the own volume, not the applied one, so mute, group and distance do not alter the
  // fade's range.
  fadeTween = FlxTween::num(_volume, to.value_or(0.0), duration, options, [self](double v) {
    if (FlxSound* s = self.get()) s->volumeTween(v);
  });
  return this;
}

void FlxSound::volumeTween(double value) { set_volume(value); }

FlxSound* FlxSound::proximity(double px, double py, FlxObject* target, double radius, bool pan) {
  x = px;
  y = py;
  _target = target;
  _radius = radius;
  _proximityPan = pan;
  return this;
}

void FlxSound::setPosition(double px, double py) {
  x = px;
  y = py;
}

void FlxSound::onFocusLost() {
  // pause() does nothing without a channel, so a stopped sound keeps `_paused` false and resume()
  // leaves it silent when focus returns. Only a sound that was playing starts again.
  _alreadyPaused = _paused;
  pause();
}

void FlxSound::onFocus() {
  if (!_alreadyPaused) resume();
}

// Either a full reset, or just the end of the channel. With `resetPosition` false, `_time` and
// `_paused` survive, which pause() relies on.
void FlxSound::cleanup(bool destroySound, bool resetPosition) {
  if (destroySound) {
    reset();
    return;
  }
  dropChannel();
  set_active(false);
  if (resetPosition) {
    _time = 0;
    _paused = false;
  }
}

// The caller has to have dropped any earlier channel: `_channel` is simply replaced here, without
// taking off its listener. `endTime` is untouched, so a loop, a resume or a seek keeps the one
// given to play().
void FlxSound::startSound(double startTime) {
  if (!_sound) return;
  _time = startTime;
  _paused = false;
  _channel = _sound->play(_time, 0, _transform);
  if (_channel) {
    // Pitch is set on the channel, so each new one has to be given the stored value.
    set_pitch(_pitch);
    _channel->addEventListener(
        platform::Event::SOUND_COMPLETE,
        platform::Listener::fromCallable(this, &kChannelComplete, [this](platform::Event&) { stopped(); }), false, 0,
        true);
    set_active(true);
  } else {
    BT_TRACE("FlxSound: \"" + _sound->origin() +
             "\" could not start; the sound stays silent until it is loaded again or revived");
    // Not existing makes play() return at once, so a refused start is not tried again on every
    // call.
    set_exists(false);
    set_active(false);
  }
}

void FlxSound::stopped() {
  // Held: the callback may drop the last other handle to this sound.
  Ref<FlxSound> self(this);
  if (onComplete) {
    Callback call = onComplete;  // the callback may load or destroy this sound
    call();
  }
  // Read after the callback, which may therefore still switch looping on or off for this round.
  if (looped) {
    cleanup(false, true);
    // The callback may have destroyed the sound without clearing `looped`; it no longer exists
    // then and must not start again.
    if (get_exists() && !_channel) startSound(loopTime);
  } else {
    cleanup(autoDestroy, true);
  }
}

void FlxSound::gotID3() {
  if (_sound) {
    Ref<platform::ID3Info> id3 = _sound->id3();
    // Tags without data give an empty text, so an unset name still means that nothing has been
    // reported.
    name = id3 ? id3->songName : std::string();
    artist = id3 ? id3->artist : std::string();
    _sound->removeEventListener(platform::Sound::ID3,
                                platform::Listener::fromCallable(this, &kSoundId3, [](platform::Event&) {}));
  }
}

// Returns 1 at the sound, falling evenly to 0 at the radius, and sets the pan as a side effect.
// With the sound at x 100, the target at x 40 on the same height and a radius of 200, the pan is
// 60 / 200 = 0.3 and the factor 1 - 0.3 = 0.7. A sound to the right of its target gets a positive
// pan.
double FlxSound::proximityFactor(FlxObject& target) {
  Ref<FlxPoint> at = target.getPosition();
  const double targetX = at->get_x();
  const double distance = at->distanceTo(FlxPoint::weak(x, y));
  at->put();
  // Written as a negation so that a NaN radius lands here too; it also keeps a radius of 0 out of
  // the divisions below.
  if (!(_radius > 0)) {
    // No radius: full volume at the sound itself, silence anywhere else.
    if (_proximityPan && _transform) _transform->pan = x > targetX ? 1 : (x < targetX ? -1 : 0);
    return distance == 0 ? 1 : 0;
  }
  if (_proximityPan && _transform) _transform->pan = std::min(1.0, std::max(-1.0, (x - targetX) / _radius));
  return 1 - std::min(1.0, std::max(0.0, distance / _radius));
}

void FlxSound::update(double) {
  if (!_channel) return;
  // Held, because stopped() at the end may run a callback that drops the last other handle.
  Ref<FlxSound> self(this);
  _time = _channel->position();
  // Without a target, or once it is gone, the factor returns to 1, so the sound goes back to full
  // volume instead of keeping its last distance.
  double factor = 1;
  if (Ref<FlxObject> target = _target.lock()) factor = proximityFactor(*target);
  _volumeAdjust = factor;
  updateTransform();
  if (!_channel) return;
  // Dividing the peaks by the applied volume makes the amplitudes independent of it: a peak of 0.2
  // at volume 0.5 gives 0.4. At volume 0 there is nothing to divide by, so they are cleared.
  const double applied = _transform ? _transform->volume : 0;
  if (applied > 0) {
    amplitudeLeft = _channel->leftPeak() / applied;
    amplitudeRight = _channel->rightPeak() / applied;
    amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
  } else {
    amplitude = amplitudeLeft = amplitudeRight = 0;
  }
  // Checked once per update, so the end can come late: with an end time of 1000 and updates at 990
  // and 1006, the sound completes at 1006.
  if (endTime && _time >= *endTime) stopped();
}

void FlxSound::updateTransform() {
  if (!_transform) return;
  double master = 1;
  if (const SoundFrontEnd* front = FlxG::sound.get()) master = (front->muted ? 0 : 1) * front->get_volume();
  const FlxSoundGroup* g = group_.get();
  // With master 0.5, group 0.8, own volume 0.5 and a proximity factor of 0.5 this gives 0.1. No
  // group counts as 1.
  _transform->volume = master * (g ? g->get_volume() : 1) * _volume * _volumeAdjust;
  if (_channel) _channel->setSoundTransform(_transform);
}

double FlxSound::set_volume(double volume) {
  // The order of the calls also turns NaN into 0, because std::max returns its first argument when
  // the comparison is false.
  _volume = std::min(1.0, std::max(0.0, volume));
  updateTransform();
  return volume;
}

double FlxSound::get_pan() const { return _transform ? _transform->pan : 0; }

double FlxSound::set_pan(double pan) {
  if (_transform) _transform->pan = pan;
  return pan;
}

double FlxSound::set_pitch(double pitch) {
  if (_channel) _channel->setPitch(pitch);
  return _pitch = pitch;
}

double FlxSound::set_time(double time) {
  if (_channel) {
    // The old channel has to go before a new one starts. This also sets `_time` to 0, so the
    // target is passed on and stored again at the end.
    cleanup(false, true);
    startSound(time);
  }
  return _time = time;
}

FlxSoundGroup* FlxSound::get_group() const { return group_.get(); }

FlxSoundGroup* FlxSound::set_group(FlxSoundGroup* g) {
  // The group is held only weakly; one that has been dropped reads as null, the same as having no
  // group.
  Ref<FlxSoundGroup> old = group_.lock();
  if (old.get() == g) return g;
  // Held: leaving the old group drops its handle to this sound.
  Ref<FlxSound> self(this);
  Ref<FlxSoundGroup> next(g);
  // Set before the lists change, so a call back into set_group with the same group returns at the
  // check above instead of recursing.
  group_ = g;
  if (old) old->remove(this);
  if (next) next->add(this);
  updateTransform();
  return g;
}

std::string FlxSound::toString() const {
  return FlxStringUtil::getDebugString({LabelValuePair::weak("playing", get_playing()),
                                        LabelValuePair::weak("time", _time), LabelValuePair::weak("length", _length),
                                        LabelValuePair::weak("volume", _volume)});
}
