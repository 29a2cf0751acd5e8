#pragma once
// The gate between a screen and one that needs a song's assets. Its static
// operation `getNextState` points the asset lookup at the level the coming
// song's stage asks for (StageData::forceNextDirectory, read once), stops
// the music when asked and hands the target back; the switch goes straight
// to the target, which loads its own assets; `loadAndSwitchState` does the
// same and switches through the screen fade.
//
// The class is also a screen of its own (LoadingStateScreen.cpp), which no
// screen of the game opens: a loading picture and a progress bar while the
// `songs`, `shared` and level libraries and the song's tracks are made
// sure of, at least `MIN_TIME` after its half-second fade-in, then the
// target. A load that fails is reported and counted as done, so the screen
// always goes on to its target.

#include <functional>
#include <optional>
#include <string>

#include "source/screens/MusicBeatState.h"

class FlxSprite;
class FlxState;
class FlxTimer;
class MultiCallback;
namespace platform {
class AssetLibrary;
class Sound;
}  // namespace platform

class LoadingState : public MusicBeatState {
  BT_CLASS(LoadingState, MusicBeatState)

 public:
  static Ref<FlxState> getNextState(const Ref<FlxState>& target, bool stopMusic = false);
  static void loadAndSwitchState(const Ref<FlxState>& target, bool stopMusic = false);

  // ---- the loading-state screen
  static constexpr double MIN_TIME = 1;

  LoadingState(Ref<FlxState> target, bool stopMusic, std::optional<std::string> directory);
  ~LoadingState() override;

  Ref<FlxState> target;
  bool stopMusic = false;
  std::optional<std::string> directory;
  Ref<MultiCallback> callbacks;
  double targetShit = 0;
  Ref<FlxSprite> brossel;
  Ref<FlxSprite> loadBar;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  // Registers a load of the library unless it is loaded; a library the
  // platform has no manifest for is reported ("Missing library: ").
  void checkLibrary(const std::string& name);
  // Registers a load of the sound asset `id` unless the cache holds it.
  void checkLoadSong(const std::string& id);
  // Everything is loaded: stops the music when asked, then the target.
  void onLoad();

  // The song's instrumental and voice track, loaded through the sound cache.
  static Ref<platform::Sound> getSongPath();
  static Ref<platform::Sound> getVocalPath();
  // The `songs` library, loaded from its manifest when not yet registered;
  // null (with a diagnostic) when it cannot be made.
  static Ref<platform::AssetLibrary> initSongsManifest();

 private:
  void onSongsLibrary();
  Ref<FlxTimer> introTimer_;
  bool left_ = false;
};
