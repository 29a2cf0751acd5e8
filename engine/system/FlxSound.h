#pragma once
// One playable sound: a platform sound and, while it plays, one platform
// channel, with an own volume that is multiplied with the engine's master
// volume and mute switch, a play position in milliseconds that can be read
// and set, pausing and resuming (also across a loss of window focus),
// looping back to `loopTime`, an optional end time, a completion callback
// and automatic reset after completion (so the sound front end can recycle
// it).
//
// States: unloaded (not existing) -> loaded and stopped -> playing <->
// paused; completion or `stop` goes back to stopped, or with `autoDestroy`
// to unloaded.
//
//   auto s = make<FlxSound>();
//   s->loadEmbedded(platform::Assets::getSound("sounds/beep"))->play();

#include <functional>
#include <optional>
#include <string>

#include "engine/FlxBasic.h"
#include "runtime/ReflectDecl.h"

namespace platform {
class Event;
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace platform

class FlxSound : public FlxBasic {
  BT_CLASS(FlxSound, FlxBasic)

 public:
  FlxSound();
  ~FlxSound() override;

  double x = 0;
  double y = 0;
  // Survives the sound front end's clean-up at state switches.
  bool persist = false;
  double amplitude = 0;
  double amplitudeLeft = 0;
  double amplitudeRight = 0;
  // Reset the sound when it ends without looping, and on `stop`.
  bool autoDestroy = false;
  std::function<void()> onComplete;
  bool looped = false;
  double loopTime = 0;
  // Milliseconds at which the sound counts as completed; none: its end.
  std::optional<double> endTime = 0.0;

  Ref<platform::Sound> _sound;
  Ref<platform::SoundChannel> _channel;
  Ref<platform::SoundTransform> _transform;
  bool _paused = false;
  double _volume = 1;
  double _time = 0;
  double _length = 0;
  double _pitch = 1;
  double _volumeAdjust = 1;
  bool _alreadyPaused = false;

  // Loads a platform sound (null: the sound is left untouched).
  FlxSound* loadEmbedded(const Ref<platform::Sound>& sound, bool looped = false, bool autoDestroy = false,
                         std::function<void()> onComplete = nullptr);
  // Loads the asset of this key when it is a "SOUND" or "MUSIC" asset; any
  // other key leaves the sound loaded but silent.
  FlxSound* loadEmbedded(const std::string& assetKey, bool looped = false, bool autoDestroy = false,
                         std::function<void()> onComplete = nullptr);
  FlxSound* init(bool looped = false, bool autoDestroy = false, std::function<void()> onComplete = nullptr);

  // Starts the sound (a paused one resumes where it was); a playing sound
  // goes on unless `forceRestart`.
  FlxSound* play(bool forceRestart = false, double startTime = 0, std::optional<double> endTime = std::nullopt);
  FlxSound* pause();
  FlxSound* resume();
  FlxSound* stop();

  void update(double elapsed) override;
  void kill() override;
  void destroy() override;
  void reset();

  // Focus hooks of the sound front end: a playing sound pauses and resumes;
  // one that was paused before the loss stays paused.
  void onFocusLost();
  void onFocus();

  double get_volume() const { return _volume; }
  // Stores the value clamped to 0 ... 1; returns the argument.
  double set_volume(double volume);
  double get_pan() const;
  double set_pan(double pan);
  double get_pitch() const { return _pitch; }
  double set_pitch(double pitch);
  double get_time() const { return _time; }
  // While playing, restarts the channel there; while paused, `resume`
  // starts there.
  double set_time(double time);
  double get_length() const { return _length; }
  bool get_playing() const { return _channel != nullptr; }
  // Own volume times the proximity factor.
  double getActualVolume() const { return _volume * _volumeAdjust; }

  std::string toString() const override;

 private:
  void cleanup(bool destroySound, bool resetPosition = true);
  void startSound(double startTime);
  void stopped();
  void updateTransform();
  // Stops and drops the channel, without its completion.
  void dropChannel();
};
