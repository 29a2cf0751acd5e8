// Process entry of the game: opens the window and runs the engine's frame
// loop on it. The game's own start-up (asset libraries, the main sprite and
// the main menu) sits on top of this as it is built; until then the loop
// runs an empty first state.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "source/GameClasses.h"
#include "engine/FlxGame.h"
#include "engine/FlxState.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "runtime/TopLevel.h"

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

// What the command line asks for before anything starts: the exit status
// when the program stops here (help, version, or 2 for a command line it
// refuses, with the reasons on standard error), nothing when the game runs.
std::optional<int> answerCommandLine(const platform::StartOptions& options) {
  std::vector<std::string> errors = options.errors;
  bool help = false, version = false;
  for (const std::string& arg : options.rest) {
    if (arg == "--help" || arg == "-h")
      help = true;
    else if (arg == "--version")
      version = true;
    else if (!arg.empty() && arg[0] == '-')
      errors.push_back("unknown option " + arg);
    else
      errors.push_back("unexpected argument \"" + arg + "\"");
  }
  if (!errors.empty()) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", kProgram, e.c_str());
    std::fprintf(stderr, "Run '%s --help' for the options.\n", kProgram);
    return 2;
  }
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

// The asset libraries, from the manifests the build writes into its own
// folder; their paths are relative to the content in the source tree.
void registerAssetLibraries() {
  for (const char* library : {"default", "shared", "songs", "videos"})
    platform::Assets::setLibraryPath(library, std::string(BT_MANIFEST_DIR) + "/" + library + ".json", BT_CONTENT_DIR);
}

// Class-level state, each layer's list after the lists of the layers below.
void initAllClasses() {
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
}

int runGame(int argc, char** argv) {
  platform::StartOptions options = platform::StartOptions::parse(argc, argv);
  if (std::optional<int> status = answerCommandLine(options)) return *status;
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
  registerAssetLibraries();

  platform::WindowAttributes attrs;  // 1280 x 720, titled with the product's name
  options.applyTo(attrs);
  Ref<platform::Application> app = platform::Application::create(attrs, options);
  if (!app) {
    std::fprintf(stderr, "%s: the window could not be opened (see the line above)\n", kProgram);
    return 1;
  }
  app->meta = {{"name", "BrindlecastTavrel"}, {"file", "BrindlecastTavrel"}, {"company", "Brindlecast"}};

  // On the stage, the game makes its first state and follows the stage's
  // frames, focus and size.
  Ref<FlxGame> game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); }, 60, 60, true);
  app->stage().addChild(game);
  int code = app->exec();
  FlxG::shutdown();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  return runTopLevel([&] { return runGame(argc, argv); });
}
