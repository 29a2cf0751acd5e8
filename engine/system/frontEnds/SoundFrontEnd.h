#pragma once
// `FlxG.sound`: the music track, a recycled list of sound effects, a default
// group for music and one for effects, the master volume and mute switch.
// The game object updates it once per update step, releases the sounds that
// are not persistent at every state switch (all of them at a game reset)
// and passes window focus changes on to every sound while auto-pause is on.
// Its update also reads the volume keys: a key acts when it is released, and
// of a mute, a louder and a quieter key released together only the first
// counts. Volume changes show the game's volume tray, which saves the volume
// and mute state when it hides; they are read back (type-checked: a value of
// another type, or a NaN volume, is passed over) when the front end is made.
//
// A sound source is an asset key ("SOUND" or "MUSIC" assets, taken through
// the asset cache) or a platform sound; streams take a sound asset id or a
// path into the game's assets or mods folder (see FlxSound::loadStream).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "engine/system/FlxSound.h"
#include "engine/system/FlxSoundGroup.h"
#include "runtime/ReflectDecl.h"

class FlxSoundTray;
namespace platform {
class Sound;
}

class SoundFrontEnd : public Object {
  BT_CLASS(SoundFrontEnd, Object)
 public:
  // Volume 1, not muted, an empty list and the two default groups; then the
  // saved volume and mute state of `FlxG.save` when it is bound.
  SoundFrontEnd();

  // The music track; null until the first `playMusic`.
  Ref<FlxSound> music;
  bool muted = false;
  // Called with the effective volume (0 while muted) when the volume or the
  // mute switch changes.
  std::function<void(double)> volumeHandler;
  // Key codes that raise and lower the volume by a tenth and toggle the
  // mute, on release.
  std::vector<int32_t> volumeUpKeys{187, 107};    // PLUS, NUMPADPLUS
  std::vector<int32_t> volumeDownKeys{189, 109};  // MINUS, NUMPADMINUS
  std::vector<int32_t> muteKeys{48, 96};          // ZERO, NUMPADZERO
  // Whether volume changes show the tray.
  bool soundTrayEnabled = true;
  // Given to music and to effects when the caller names no group.
  Ref<FlxSoundGroup> defaultMusicGroup;
  Ref<FlxSoundGroup> defaultSoundGroup;
  // Every effect made here; members that no longer exist are recycled.
  Ref<FlxTypedGroup<FlxSound>> list;
  double get_volume() const { return volume_; }

  // Plays music on the one music sound (stopping what it played), marked
  // persistent, in `group` (else the default music group).
  void playMusic(const FlxSoundAsset& music, double volume = 1, bool looped = true, FlxSoundGroup* group = nullptr);
  // Plays an effect from the list in `group` (else the default sound
  // group); returns it. A key that names no sound gives a silent sound.
  Ref<FlxSound> play(const FlxSoundAsset& sound, double volume = 1, bool looped = false,
                     FlxSoundGroup* group = nullptr, bool autoDestroy = true,
                     FlxSound::Callback onComplete = nullptr);
  // An effect from the list holding the sound, or streaming `url` when no
  // sound is given; it plays at once with `autoPlay` (a stream once it has
  // loaded). Null when there is neither a sound nor a URL.
  Ref<FlxSound> load(const FlxSoundAsset& sound = nullptr, double volume = 1, bool looped = false,
                     FlxSoundGroup* group = nullptr, bool autoDestroy = false, bool autoPlay = false,
                     const std::optional<std::string>& url = std::nullopt, FlxSound::Callback onComplete = nullptr,
                     FlxSound::Callback onLoad = nullptr);
  // `load` of a URL that plays once loaded; null without a URL.
  Ref<FlxSound> stream(const std::optional<std::string>& url, double volume = 1, bool looped = false,
                       FlxSoundGroup* group = nullptr, bool autoDestroy = true,
                       FlxSound::Callback onComplete = nullptr, FlxSound::Callback onLoad = nullptr);
  // The platform sound of a "SOUND" or "MUSIC" asset (cached); null else.
  static Ref<platform::Sound> cache(const std::string& assetKey);
  // `cache` of every "SOUND" asset.
  static void cacheAll();
  // Sets the volume, plays when asked, and puts the sound in `group` (else
  // the default sound group).
  FlxSound* loadHelper(FlxSound* sound, double volume, FlxSoundGroup* group, bool autoPlay = false);
  // Takes the sound out of both default groups, then destroys it.
  void destroySound(FlxSound* sound);

  void pause();
  void resume();
  void onFocusLost();
  void onFocus();
  // Destroys the music and the effects that are not persistent (all of
  // them with `force`); destroyed effects stay listed for recycling.
  void destroy(bool force = false);
  void update(double elapsed);

  // Clamped to 0 ... 1; returns the stored value.
  double set_volume(double value);
  // Unmutes, moves the volume by `amount` and shows the tray.
  void changeVolume(double amount);
  void toggleMuted();
  // The game's tray, or null.
  FlxSoundTray* get_soundTray() const;
  // Shows the game's tray, when there is one and it is enabled.
  void showSoundTray(bool up = false);
  // The volume and mute state of `FlxG.save` when it is bound: a volume that
  // is a number (clamped to 0 ... 1 like any volume) and a mute that is a
  // boolean; anything else (another type, NaN) is passed over.
  void loadSavedPrefs();

 private:
  Ref<FlxSound> recycleSound();
  // Runs `f` on the music and on every listed sound (a copy of the list,
  // so `f` may change it).
  template <class F>
  void forEachSound(F&& f);

 private:
  // Written by set_volume, which keeps it within 0 to 1 and tells the volume
  // handler, and by the plain by-name store.
  double volume_ = 1;
};
