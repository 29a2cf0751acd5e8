#pragma once
// One playable sound: a platform sound and, while it plays, one platform
// channel, with an own volume that is multiplied with its group's volume,
// the engine's master volume and mute switch and a proximity factor; pan and
// pitch; a play position in milliseconds that can be read and set; pausing
// and resuming (also across a loss of window focus); looping back to
// `loopTime`; an optional end time; a completion callback; automatic reset
// after completion (so the sound front end can recycle it); volume fades on
// the global tween manager.
//
// States: unloaded (not existing) -> loaded and stopped -> playing <->
// paused; completion or `stop` goes back to stopped, or with `autoDestroy`
// to unloaded. A start the platform refuses leaves the sound dead (not
// existing) with a diagnostic; loading it again or reviving it makes it
// playable again. `active` is true exactly while a channel exists.
//
// Streams and assets are taken only from the game's own content: an asset
// id of a sound or music asset, or a content path under "assets/" or "mods/"
// (links leading out of those folders are refused).
//
// The applied volume handed to the channel, recomputed on every update:
//   (0 when muted, else 1) x master volume x group volume x own volume x
//   proximity factor
//
//   auto s = make<FlxSound>();
//   s->loadEmbedded("sounds/beep")->play();

#include <functional>
#include <optional>
#include <string>

#include "engine/FlxBasic.h"
#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

namespace platform {
class Event;
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace platform

class FlxObject;
class FlxSoundGroup;
class FlxTween;

// What a sound is loaded from: an asset key, or a platform sound. Empty
// (null) when it holds neither.
struct FlxSoundAsset {
  FlxSoundAsset();
  FlxSoundAsset(std::nullptr_t);
  FlxSoundAsset(Ref<platform::Sound> sound);
  FlxSoundAsset(std::string key);
  FlxSoundAsset(const char* key);
  ~FlxSoundAsset();
  FlxSoundAsset(const FlxSoundAsset&);
  FlxSoundAsset& operator=(const FlxSoundAsset&);

  std::optional<std::string> key;
  Ref<platform::Sound> sound;

  bool empty() const { return !key && !sound; }
  // From a value given by name: null, a text key or a platform sound; any
  // other value gives false.
  static bool fromDynamic(const Dynamic& value, FlxSoundAsset& out);
  // Argument `i` of a by-name call of `op` (absent: null); any other value
  // raises an Error.
  static FlxSoundAsset fromArg(Args args, size_t i, const char* op);
};

class FlxSound : public FlxBasic {
  BT_CLASS(FlxSound, FlxBasic)

 public:
  using Callback = std::function<void()>;
  using FadeCallback = std::function<void(FlxTween*)>;

  FlxSound();
  ~FlxSound() override;

  // Position in world units, for the proximity only.
  double x = 0;
  double y = 0;
  // Survives the sound front end's clean-up at state switches.
  bool persist = false;
  // Song name and artist from the sound's tags, once the platform reports them.
  std::optional<std::string> name;
  std::optional<std::string> artist;
  double amplitude = 0;
  double amplitudeLeft = 0;
  double amplitudeRight = 0;
  // Reset the sound when it ends without looping, and on `stop`.
  bool autoDestroy = false;
  // Called each time the sound reaches its end or its end time.
  Callback onComplete;
  // Weak: a group that is dropped leaves the sound without one.
  bool looped = false;
  double loopTime = 0;
  // Milliseconds at which the sound counts as completed; none: its end.
  std::optional<double> endTime = 0.0;
  // The running fade, if any.
  Ref<FlxTween> fadeTween;

  Ref<platform::Sound> _sound;
  Ref<platform::SoundChannel> _channel;
  Ref<platform::SoundTransform> _transform;
  bool _paused = false;
  double _volume = 1;
  double _time = 0;
  double _length = 0;
  double _pitch = 1;
  double _volumeAdjust = 1;
  Weak<FlxObject> _target;
  double _radius = 0;
  bool _proximityPan = false;
  bool _alreadyPaused = false;

  // Loads from an asset key ("SOUND" or "MUSIC" assets; any other key leaves
  // the sound loaded but silent) or a platform sound. A null source leaves
  // the sound untouched.
  FlxSound* loadEmbedded(const FlxSoundAsset& source, bool looped = false, bool autoDestroy = false,
                         Callback onComplete = nullptr);
  // Streams a sound or music asset id, or a content path under "assets/" or
  // "mods/". `onLoad` runs once the data is ready (never when it cannot be
  // read, or when the sound was loaded with something else meanwhile).
  FlxSound* loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                       Callback onComplete = nullptr, Callback onLoad = nullptr);
  FlxSound* init(bool looped = false, bool autoDestroy = false, Callback onComplete = nullptr);

  // Starts the sound (a paused one resumes where it was); a playing sound
  // goes on unless `forceRestart`.
  FlxSound* play(bool forceRestart = false, double startTime = 0, std::optional<double> endTime = std::nullopt);
  FlxSound* pause();
  FlxSound* resume();
  FlxSound* stop();
  // Starts the sound when it is not playing, then fades its own volume.
  FlxSound* fadeIn(double duration = 1, double from = 0, double to = 1, FadeCallback onComplete = nullptr);
  // Fades the own volume from where it is; the sound keeps playing.
  FlxSound* fadeOut(double duration = 1, std::optional<double> to = std::nullopt, FadeCallback onComplete = nullptr);
  // Volume (and pan, with `pan`) by the target's distance from (x, y):
  // full at the sound, silent at `radius` and beyond.
  FlxSound* proximity(double x, double y, FlxObject* target, double radius, bool pan = true);
  void setPosition(double x = 0, double y = 0);
  // Own volume times the proximity factor.
  double getActualVolume() const { return _volume * _volumeAdjust; }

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
  // Reaches the channel with the next transform update.
  double set_pan(double pan);
  double get_pitch() const { return _pitch; }
  double set_pitch(double pitch);
  double get_time() const { return _time; }
  // While playing, restarts the channel there; while paused, `resume`
  // starts there; otherwise only stored.
  double set_time(double time);
  double get_length() const { return _length; }
  bool get_playing() const { return _channel != nullptr; }
  FlxSoundGroup* get_group() const;
  // Leaves the old group and joins the new one; applies its volume.
  FlxSoundGroup* set_group(FlxSoundGroup* group);

  // Computes the applied volume and hands volume and pan to the channel.
  void updateTransform();
  // The fades' step: sets `volume`.
  void volumeTween(double value);

  std::string toString() const override;

 private:
  void cleanup(bool destroySound, bool resetPosition = true);
  void startSound(double startTime);
  void stopped();
  void gotID3();
  // Stops and drops the channel, without its completion.
  void dropChannel();
  // Takes this sound's listeners off the platform sound.
  void releaseSound();
  // Cancels a fade that has not reached its end.
  void cancelFade();
  // The proximity factor (and pan) for the target's current position.
  double proximityFactor(FlxObject& target);

 private:
  // Written by the class's own code; every other write goes through set_group,
  // which also moves the sound between the groups' lists.
  Weak<FlxSoundGroup> group_;
};
