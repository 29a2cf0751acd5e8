#pragma once
// `FlxG.sound`: the music track, a recycled list of sound effects, the
// master volume and mute switch. The game object updates it once per update
// step, releases the sounds that are not persistent at every state switch
// (all of them at a game reset) and passes window focus changes on to every
// sound while auto-pause is on.

#include <functional>
#include <string>

#include "engine/group/FlxTypedGroup.h"
#include "engine/system/FlxSound.h"
#include "runtime/ReflectDecl.h"

namespace platform {
class Sound;
}

class SoundFrontEnd : public Object {
  BT_CLASS(SoundFrontEnd, Object)
 public:
  // Volume 1, not muted, an empty list; then the saved volume and mute
  // state of `FlxG.save` when it is bound.
  SoundFrontEnd();

  // The music track; null until the first `playMusic`.
  Ref<FlxSound> music;
  bool muted = false;
  // Called with the effective volume (0 while muted) when the volume or the
  // mute switch changes.
  std::function<void(double)> volumeHandler;
  bool soundTrayEnabled = true;
  // Every effect made here; members that no longer exist are recycled.
  Ref<FlxTypedGroup<FlxSound>> list;
  double volume = 1;

  // Plays music on the one music sound (stopping what it played), marked
  // persistent.
  void playMusic(const Ref<platform::Sound>& music, double volume = 1, bool looped = true);
  void playMusic(const std::string& assetKey, double volume = 1, bool looped = true);
  // Plays an effect from the list; returns it.
  Ref<FlxSound> play(const Ref<platform::Sound>& sound, double volume = 1, bool looped = false,
                     bool autoDestroy = true, std::function<void()> onComplete = nullptr);
  Ref<FlxSound> play(const std::string& assetKey, double volume = 1, bool looped = false, bool autoDestroy = true,
                     std::function<void()> onComplete = nullptr);
  // An effect from the list holding the sound, not yet playing unless
  // `autoPlay`; null without a sound.
  Ref<FlxSound> load(const Ref<platform::Sound>& sound, double volume = 1, bool looped = false,
                     bool autoDestroy = false, bool autoPlay = false, std::function<void()> onComplete = nullptr);
  // The platform sound of a "SOUND" or "MUSIC" asset (cached); null else.
  static Ref<platform::Sound> cache(const std::string& assetKey);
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
  void changeVolume(double amount);
  void toggleMuted();
  void loadSavedPrefs();

 private:
  Ref<FlxSound> recycleSound();
  // Runs `f` on the music and on every listed sound (a copy of the list,
  // so `f` may change it).
  template <class F>
  void forEachSound(F&& f);
};
