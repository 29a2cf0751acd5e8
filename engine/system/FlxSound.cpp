#include "engine/system/FlxSound.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"
#include "platform/SoundTransform.h"
#include "runtime/Reflect.h"

BT_REFLECT(FlxSound, "engine.system.FlxSound") {
  c.ctor<>();
  c.field("x", &FlxSound::x);
  c.field("y", &FlxSound::y);
  c.field("persist", &FlxSound::persist);
  c.field("amplitude", &FlxSound::amplitude);
  c.field("amplitudeLeft", &FlxSound::amplitudeLeft);
  c.field("amplitudeRight", &FlxSound::amplitudeRight);
  c.field("autoDestroy", &FlxSound::autoDestroy);
  c.field("looped", &FlxSound::looped);
  c.field("loopTime", &FlxSound::loopTime);
  c.property("volume", &FlxSound::get_volume, &FlxSound::set_volume);
  c.property("pan", &FlxSound::get_pan, &FlxSound::set_pan);
  c.property("pitch", &FlxSound::get_pitch, &FlxSound::set_pitch);
  c.property("time", &FlxSound::get_time, &FlxSound::set_time);
  c.property("length", &FlxSound::get_length);
  c.property("playing", &FlxSound::get_playing);
  c.method("pause", [](FlxSound& s, Args) -> Dynamic { return Dynamic(s.pause()); });
  c.method("resume", [](FlxSound& s, Args) -> Dynamic { return Dynamic(s.resume()); });
  c.method("stop", [](FlxSound& s, Args) -> Dynamic { return Dynamic(s.stop()); });
  c.method("play", [](FlxSound& s, Args a) -> Dynamic {
    std::optional<double> end;
    if (a.size() > 2 && a[2].isNumber()) end = a[2].asNumber();
    return Dynamic(s.play(argOr(a, 0, false), argOr(a, 1, 0.0), end));
  });
  c.method("getActualVolume", &FlxSound::getActualVolume);
}

FlxSound::FlxSound() { reset(); }

FlxSound::~FlxSound() { dropChannel(); }

void FlxSound::dropChannel() {
  if (!_channel) return;
  Ref<platform::SoundChannel> channel = std::move(_channel);
  channel->removeEventListener(platform::Event::SOUND_COMPLETE,
                               platform::Listener::fromCallable(this, [](platform::Event&) {}));
  channel->stop();
}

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
  set_visible(false);
  amplitude = amplitudeLeft = amplitudeRight = 0;
  autoDestroy = false;
  if (!_transform)
    _transform = make<platform::SoundTransform>();
  else
    _transform->pan = 0;
}

void FlxSound::destroy() {
  _transform = nullptr;
  set_exists(false);
  set_active(false);
  dropChannel();
  _sound = nullptr;
  onComplete = nullptr;
  FlxBasic::destroy();
}

void FlxSound::kill() {
  FlxBasic::kill();
  cleanup(false, true);
}

FlxSound* FlxSound::loadEmbedded(const Ref<platform::Sound>& sound, bool loop, bool autoDestroySound,
                                 std::function<void()> complete) {
  if (!sound) return this;
  cleanup(true);
  _sound = sound;
  return init(loop, autoDestroySound, std::move(complete));
}

FlxSound* FlxSound::loadEmbedded(const std::string& assetKey, bool loop, bool autoDestroySound,
                                 std::function<void()> complete) {
  cleanup(true);
  if (platform::Assets::exists(assetKey, platform::AssetType::SOUND) ||
      platform::Assets::exists(assetKey, platform::AssetType::MUSIC))
    _sound = platform::Assets::getSound(assetKey, true);
  return init(loop, autoDestroySound, std::move(complete));
}

FlxSound* FlxSound::init(bool loop, bool autoDestroySound, std::function<void()> complete) {
  looped = loop;
  autoDestroy = autoDestroySound;
  updateTransform();
  set_exists(true);
  onComplete = std::move(complete);
  set_pitch(1);
  _length = _sound ? std::floor(static_cast<double>(_sound->length())) : 0;
  endTime = _length;
  return this;
}

FlxSound* FlxSound::play(bool forceRestart, double startTime, std::optional<double> end) {
  if (!exists) return this;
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
  cleanup(autoDestroy, true);
  return this;
}

void FlxSound::onFocusLost() {
  _alreadyPaused = _paused;
  pause();
}

void FlxSound::onFocus() {
  if (!_alreadyPaused) resume();
}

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

void FlxSound::startSound(double startTime) {
  if (!_sound) return;
  _time = startTime;
  _paused = false;
  _channel = _sound->play(_time, 0, _transform);
  if (_channel) {
    set_pitch(_pitch);
    _channel->addEventListener(platform::Event::SOUND_COMPLETE,
                               platform::Listener::fromCallable(this, [this](platform::Event&) { stopped(); }));
    set_active(true);
  } else {
    set_exists(false);
    set_active(false);
  }
}

void FlxSound::stopped() {
  // Held: the callback may drop the last other handle to this sound.
  Ref<FlxSound> self(this);
  if (onComplete) onComplete();
  if (looped) {
    cleanup(false, true);
    if (exists && !_channel) startSound(loopTime);
  } else {
    cleanup(autoDestroy, true);
  }
}

void FlxSound::update(double) {
  if (!_channel) return;
  _time = _channel->position();
  _volumeAdjust = 1;
  updateTransform();
  const double applied = _transform ? _transform->volume : 0;
  if (applied > 0) {
    amplitudeLeft = _channel->leftPeak() / applied;
    amplitudeRight = _channel->rightPeak() / applied;
    amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
  } else {
    amplitude = amplitudeLeft = amplitudeRight = 0;
  }
  if (endTime && _time >= *endTime) stopped();
}

void FlxSound::updateTransform() {
  if (!_transform) return;
  double master = 1;
  if (const SoundFrontEnd* front = FlxG::sound.get()) master = front->muted ? 0 : front->volume;
  _transform->volume = master * _volume * _volumeAdjust;
  if (_channel) _channel->setSoundTransform(_transform);
}

double FlxSound::set_volume(double volume) {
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
    cleanup(false, true);
    startSound(time);
  }
  return _time = time;
}

std::string FlxSound::toString() const {
  return FlxStringUtil::getDebugString({LabelValuePair::weak("playing", get_playing()),
                                        LabelValuePair::weak("time", _time), LabelValuePair::weak("length", _length),
                                        LabelValuePair::weak("volume", _volume)});
}
