/*
 * Builds the page's rows in the constructor, each bound to a setting by name, and calls
 * `buildPage` once all are added. Two rows carry callbacks that make a change take effect at once.
 * The pause song's callback also sets `changedMusic`, which `destroy` reads to decide whether the
 * menu track must be started again.
 */
#include "source/options/VisualsUISubState.h"

#include "engine/FlxG.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/options/Option.h"

namespace {

constexpr const char* kMenuMusic = "ombrivo";

// A track that cannot be found leaves the current music playing. Starting at volume 1 also undoes
// the silence left by choosing "None".
void visuals_playMusic(const std::string& key) {
  if (!FlxG::sound) return;
  if (Ref<platform::Sound> music = Paths::music(key)) FlxG::sound->playMusic(music, 1, true);
}

}  // namespace

VisualsUISubState::VisualsUISubState() {
  title = "Visuals and UI";
  rpcTitle = "Visuals & UI Settings Menu";
  changedMusic = false;

  addOption(Option::ofSetting("Note Splashes", "If unchecked, hitting \"Sick!\" notes won't show particles.",
                              "noteSplashes"));
  addOption(Option::ofSetting("Hide HUD", "If checked, hides most HUD elements.", "hideHud"));
  // These texts are the stored values as well as the shown ones. The row finds its starting choice
  // by exact match, so changing a text makes a saved value fall back to the first entry on
  // display.
  addOption(Option::ofSetting("Time Bar:", "What should the Time Bar display?", "timeBarType",
                              std::vector<std::string>{"Time Left", "Time Elapsed", "Song Name", "Disabled"}));
  addOption(Option::ofSetting("Flashing Lights", "Uncheck this if you're sensitive to flashing lights!", "flashing"));
  addOption(Option::ofSetting("Camera Zooms", "If unchecked, the camera won't zoom in on a beat hit.", "camZooms"));
  addOption(Option::ofSetting("Score Text Zoom on Hit",
                              "If unchecked, disables the Score text zooming\neverytime you hit a note.", "scoreZoom"));

  addOption(tenthsPercentage("Health Bar Transparency", "How much transparent should the health bar and icons be.",
                             "healthBarAlpha"));

  Ref<Option> counter = Option::ofSetting("FPS Counter", "If unchecked, hides FPS Counter.", "showFPS");
  // The callback holds the page as a bare pointer, so it must not run after the page is gone.
  counter->onChange = [this] { onChangeFPSCounter(); };
  addOption(counter);

  Ref<Option> pauseSong = Option::ofSetting("Pause Screen Song:", "What song do you prefer for the Pause Screen?",
                                            "pauseMusic", std::vector<std::string>{"None", "Velloran", "Quenlow"});
  pauseSong->onChange = [this] { onChangePauseMusic(); };
  addOption(pauseSong);

  buildPage();
}

VisualsUISubState::~VisualsUISubState() = default;

// Passes on the value already in the settings, so it must run after the write. The hook may be
// unset.
void VisualsUISubState::onChangeFPSCounter() {
  // The counter sits above this page in the game's order; it answers
  // through the settings' hook.
  if (ClientPrefs::showFPSHook) ClientPrefs::showFPSHook(ClientPrefs::showFPS);
}

// Reads the choice from the settings, not from the row, so the new value must be written before
// this runs.
void VisualsUISubState::onChangePauseMusic() {
  if (ClientPrefs::pauseMusic == "None") {
    // The track is muted, not stopped, and keeps running unheard.
    if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->set_volume(0);
  } else {
    visuals_playMusic(Paths::formatToSongPath(ClientPrefs::pauseMusic));
  }
  // Set for "None" too, since the muted music has to be replaced when the page goes.
  changedMusic = true;
}

void VisualsUISubState::destroy() {
  if (changedMusic) visuals_playMusic(kMenuMusic);
  // Cleared so that a second `destroy` does not restart the music again.
  changedMusic = false;
  BaseOptionsMenu::destroy();
}

BT_REFLECT(VisualsUISubState, "options.VisualsUISubState") {
  c.field("changedMusic", &VisualsUISubState::changedMusic);
  c.method("onChangeFPSCounter", &VisualsUISubState::onChangeFPSCounter);
  c.method("onChangePauseMusic", &VisualsUISubState::onChangePauseMusic);
}
