// Process entry of the game: opens the window and runs the engine's frame
// loop on it. The game's own start-up (asset libraries, the main sprite and
// the main menu) sits on top of this as it is built; until then the loop
// runs an empty first state.
#include <cstdio>
#include <string>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxObject.h"
#include "engine/FlxState.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxRect.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Event.h"
#include "runtime/TopLevel.h"

namespace {

// The asset libraries, from the manifests the build writes into its own
// folder; their paths are relative to the content in the source tree.
void registerAssetLibraries() {
  for (const char* library : {"default", "shared", "songs", "videos"})
    platform::Assets::setLibraryPath(library, std::string(BT_MANIFEST_DIR) + "/" + library + ".json", BT_CONTENT_DIR);
}

// Class-level defaults, in the order the engine expects them.
void initClasses() {
  FlxBasePoint::initClass();
  FlxRect::initClass();
  FlxObject::initClass();
  FlxG::initClass();
}

int runGame(int argc, char** argv) {
  platform::StartOptions options = platform::StartOptions::parse(argc, argv);
  for (const std::string& arg : options.rest) {
    if (arg == "--version") {
      std::printf("BrindlecastTavrel 0.1.0\n");
      return 0;
    }
  }
  initClasses();
  registerAssetLibraries();

  platform::WindowAttributes attrs;  // 1280 x 720, titled with the product's name
  options.applyTo(attrs);
  Ref<platform::Application> app = platform::Application::create(attrs, options);
  if (!app) return 1;
  app->meta = {{"name", "BrindlecastTavrel"}, {"file", "BrindlecastTavrel"}, {"company", "Brindlecast"}};

  Ref<FlxGame> game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); }, 60, 60, true);
  // The game object follows the stage's frames, focus and size.
  platform::Stage& stage = app->stage();
  FlxGame* g = game.get();
  static const char kFrame = 0, kFocus = 0, kFocusLost = 0, kResize = 0;
  auto listen = [&](const char* type, const char* tag, auto fn) {
    stage.addEventListener(type, platform::Listener::fromCallable(g, tag, [fn](platform::Event&) { fn(); }));
  };
  listen(platform::Event::ENTER_FRAME, &kFrame, [g] { g->onEnterFrame(); });
  listen(platform::Event::ACTIVATE, &kFocus, [g] { g->onFocus(); });
  listen(platform::Event::DEACTIVATE, &kFocusLost, [g] { g->onFocusLost(); });
  listen(platform::Event::RESIZE, &kResize, [g, &stage] { g->resizeGame(stage.stageWidth(), stage.stageHeight()); });
  game->create();
  int code = app->exec();
  FlxG::shutdown();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  return runTopLevel([&] { return runGame(argc, argv); });
}
