#pragma once
// The program's entry on the platform side: the application with its
// metadata and its one window, the fourteen embedded fonts, the four asset
// libraries loaded from the manifests the build writes, and then the main
// sprite on the stage.
//
// Start-up order: fonts registered; library paths set ("videos", "songs",
// "shared", "default" under `rootPath` + "manifest/"); metadata; window;
// the four libraries loaded in that order; `Main` added (its set-up creates
// the first screen, which loads the stored settings, then the frame-rate
// counter); "resize" dispatched on the stage (and "fullScreen" when the
// window is full screen). A library that cannot be loaded stops start-up
// with a message naming it, before any game screen is made.

#include <optional>
#include <string>
#include <vector>

#include "engine/FlxState.h"
#include "platform/Application.h"
#include "platform/AssetLibrary.h"
#include "runtime/Dynamic.h"

class ManifestResources {
 public:
  // Libraries already registered when `init` ran, and the names still to load.
  static std::vector<Ref<platform::AssetLibrary>> preloadLibraries;
  static std::vector<std::string> preloadLibraryNames;
  // The folder holding "manifest/"; "./" unless the configuration gives one.
  static std::optional<std::string> rootPath;
  // The folder holding "assets/" that the manifests' paths are relative to
  // ("contentRoot" of the configuration; the working folder without one).
  static std::string contentRoot;

  // The library names, in the order they load.
  static const std::vector<std::string>& libraryNames();
  // The twelve game fonts (files under assets/fonts/) and the engine's two,
  // in the order they are registered.
  static const std::vector<std::string>& gameFontFiles();

  // Fills the statics, points the game's "assets" folder at the content,
  // registers the fonts and the library paths. `config` is a record or null.
  static void init(const Dynamic& config);
  // Points the game's "assets" folder at the configuration's content, as
  // `init` does first (so content can be looked for before the window).
  static void pointAtContent(const Dynamic& config);
  static void registerFonts();
};

class ApplicationMain {
 public:
  // The product's name, the window's title.
  static constexpr const char* kProductName = "QXN: Brindlecast Tavrel'";

  // Runs the game: `create`, the event loop, the exit code.
  static int main(const platform::StartOptions& options, const Dynamic& config = Dynamic());
  // Builds the application and its window, loads the libraries and then
  // starts the game on the window's stage (`start`), so what it returns is
  // running; null (with a message on standard error, and no game made) when
  // start-up cannot go on.
  static Ref<platform::Application> create(const Dynamic& config, const platform::StartOptions& options);
  // Loads every queued library in order; false with a message naming the
  // first one that fails.
  static bool loadLibraries();
  // Adds the main sprite to the root display object, then announces the
  // stage's size. `create` calls it; a later call finds the main sprite
  // already there and does nothing (a second one would make a second game
  // stepping beside the first).
  static void start(platform::Stage& stage);

  // The window attributes of the configuration: the project's window, with
  // the configuration's fields of the same names and then the command
  // line's "--window-" switches applied.
  static platform::WindowAttributes windowAttributes(const Dynamic& config, const platform::StartOptions& options);

  // The first screen of "--song ID": the song screen of that song's chart,
  // after what the main menu does first (the main save bound, the
  // settings loaded), shown at once without the screen fade. A chart that
  // cannot be read leaves the song screen's own fallback (the default song)
  // with the loader's diagnostic.
  static Ref<FlxState> songScreen(const std::string& song);
  // What is wrong with "--song ID" when ID names no song to start: a folder
  // separator in it ("../x" would be read as "..x"), a name the confinement
  // refuses, or no chart data/<id>/<id>.json in an enabled mod, the global
  // mod or the base tree (<id> is ID in folder form). None when the song is
  // there, whatever its chart holds. The content folders must be set.
  static std::optional<std::string> songProblem(const std::string& song);
  // The game's clock under "--step-clock": frame n of the running
  // application is at n / 60 s, so runs without a display are the same from
  // run to run.
  static int32_t steppedClock();
};
