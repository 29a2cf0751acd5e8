// Process entry of the game: answers the command line, sets up every layer's
// class-level state, then hands over to the application entry, which opens
// the window, loads the asset libraries and puts the game on the stage.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "platform/Application.h"
#include "runtime/TopLevel.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/GameClasses.h"
#include "source/boot/Main.h"
#include "source/menus/MainMenuState.h"

namespace {

constexpr const char* kProgram = "BrindlecastTavrel";

void printUsage() {
  std::printf(
      "Usage: %s [options]\n"
      "Runs the game in a window of 1280 x 720.\n"
      "\n"
      "Options:\n"
      "  --help                   show this text and exit\n"
      "  --version                show the version and exit\n"
      "  --song ID                start in the song screen with the song ID's chart\n"
      "                           (data/ID/ID.json) instead of the main menu\n"
      "  --step-clock             the game's clock moves one update step (1/60 s)\n"
      "                           each frame, however long the frame took\n"
      "%s"
      "\n"
      "Environment:\n"
      "  BT_HEADLESS=1            run without a display (offscreen drawing), e.g. with\n"
      "                           --screenshot frame.png --frames 60\n"
      "\n"
      "Saves are kept in $XDG_DATA_HOME/Brindlecast/ (~/.local/share/Brindlecast/\n"
      "when XDG_DATA_HOME is not set to an absolute path).\n",
      kProgram, platform::StartOptions::usage());
}

// The game's own switches.
struct GameOptions {
  std::optional<std::string> song;
  bool stepClock = false;
};

// Says why the command line is refused, on standard error: the exit status 2.
int refuse(const std::vector<std::string>& errors) {
  for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", kProgram, e.c_str());
  std::fprintf(stderr, "Run '%s --help' for the options.\n", kProgram);
  return 2;
}

// What the command line asks for before anything starts: the exit status
// when the program stops here (help, version, or 2 for a command line it
// refuses, with the reasons on standard error), nothing when the game runs.
std::optional<int> answerCommandLine(const platform::StartOptions& options, GameOptions& game) {
  std::vector<std::string> errors = options.errors;
  bool help = false, version = false;
  for (size_t i = 0; i < options.rest.size(); ++i) {
    const std::string& arg = options.rest[i];
    if (arg == "--help" || arg == "-h")
      help = true;
    else if (arg == "--version")
      version = true;
    else if (arg == "--step-clock")
      game.stepClock = true;
    else if (arg == "--song") {
      // A switch after it is not its id; an empty id is its own, and wrong.
      const bool hasValue = i + 1 < options.rest.size() && options.rest[i + 1].rfind("--", 0) != 0;
      if (hasValue && !options.rest[i + 1].empty())
        game.song = options.rest[++i];
      else {
        errors.push_back("--song needs the id of a song");
        if (hasValue) ++i;
      }
    }
    else if (!arg.empty() && arg[0] == '-')
      errors.push_back("unknown option " + arg);
    else
      errors.push_back("unexpected argument \"" + arg + "\"");
  }
  if (!errors.empty()) return refuse(errors);
  if (help) {
    printUsage();
    return 0;
  }
  if (version) {
    std::printf("%s 0.1.0\n", kProgram);
    return 0;
  }
  return std::nullopt;
}

bool isSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Without a display the window would open on the offscreen driver, where no
// one sees it and nothing ends the run: running without one is asked for
// (BT_HEADLESS, or a video driver chosen through SDL_VIDEODRIVER).
bool canShowOrAskedHeadless() {
  return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("BT_HEADLESS") || isSet("SDL_VIDEODRIVER");
}

// Where the build wrote the manifests ("<root>manifest/") and the content
// their paths are relative to.
Dynamic buildConfig() {
  std::string manifests = BT_MANIFEST_DIR;
  const std::string folder = "manifest";
  if (manifests.size() >= folder.size() && manifests.compare(manifests.size() - folder.size(), folder.size(), folder) == 0)
    manifests.resize(manifests.size() - folder.size());
  Dynamic config = Dynamic::record();
  config.set("rootPath", Dynamic(manifests));
  config.set("contentRoot", Dynamic(std::string(BT_CONTENT_DIR)));
  return config;
}

// Class-level state, each layer's list after the lists of the layers below.
void initAllClasses() {
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
}

int runGame(int argc, char** argv) {
  platform::StartOptions options = platform::StartOptions::parse(argc, argv);
  GameOptions game;
  if (std::optional<int> status = answerCommandLine(options, game)) return *status;
  if (!canShowOrAskedHeadless()) {
    std::fprintf(stderr,
                 "%s: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "To run without one, set BT_HEADLESS=1; to save a frame and exit, add\n"
                 "--screenshot FILE.png --frames N, e.g.\n"
                 "  BT_HEADLESS=1 %s --screenshot frame.png --frames 60\n",
                 kProgram, kProgram);
    return 1;
  }
  initAllClasses();
  const Dynamic config = buildConfig();
  // A song that is not there is refused as any wrong option is, before the window opens.
  if (game.song) {
    ManifestResources::pointAtContent(config);
    if (std::optional<std::string> problem = ApplicationMain::songProblem(*game.song)) return refuse({*problem});
  }
  // The game opens at the main menu.
  Main::defaultInitialState = [] { return make<MainMenuState>(); };
  if (game.song) Main::defaultInitialState = [song = *game.song] { return ApplicationMain::songScreen(song); };
  if (game.stepClock) Main::defaultGameTimer = ApplicationMain::steppedClock;
  return ApplicationMain::main(options, config);
}

}  // namespace

int main(int argc, char** argv) {
  return runTopLevel([&] { return runGame(argc, argv); });
}
