#include "source/boot/Main.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "platform/Event.h"
#include "platform/Lib.h"
#include "platform/Stage.h"
#include "source/core/ClientPrefs.h"
#include "source/screens/CounterArea.h"

Ref<FPS> Main::fpsVar;
FlxGame::StateFactory Main::defaultInitialState;
std::function<int32_t()> Main::defaultGameTimer;

Ref<Main> Main::main() {
  Ref<Main> m = make<Main>();
  if (platform::Sprite* root = platform::Lib::current()) root->addChild(m);
  return m;
}

Main::Main() : initialState(defaultInitialState) {
  addEventListener(platform::Event::ADDED_TO_STAGE, platform::Listener(this, &Main::init));
}

Main::~Main() = default;

void Main::init(platform::Event&) {
  removeEventListener(platform::Event::ADDED_TO_STAGE, platform::Listener(this, &Main::init));
  if (!setUp_) setupGame();
}

void Main::setupGame() {
  setUp_ = true;
  platform::Stage* st = stage();
  const int stageWidth = st ? st->stageWidth() : gameWidth;
  const int stageHeight = st ? st->stageHeight() : gameHeight;
  if (zoom == -1) {
    const double ratioX = static_cast<double>(stageWidth) / gameWidth;
    const double ratioY = static_cast<double>(stageHeight) / gameHeight;
    zoom = std::isnan(ratioX) ? ratioX : std::min(ratioX, ratioY);
    // A stage with no area yet (a minimised window) keeps the configured
    // game area rather than dividing by a zoom of 0.
    if (std::isfinite(zoom) && zoom > 0) {
      gameWidth = static_cast<int32_t>(std::ceil(stageWidth / zoom));
      gameHeight = static_cast<int32_t>(std::ceil(stageHeight / zoom));
    } else {
      zoom = 1;
    }
  }

  ClientPrefs::loadDefaultKeys();
  FlxGraphic::defaultPersist = true;

  // The game's own set-up runs as it joins the stage, so the first screen's
  // `create` has loaded the stored settings before the counter is made.
  game = make<FlxGame>(gameWidth, gameHeight, initialState, framerate, framerate, skipSplash, startFullscreen);
  if (gameTimer) game->getTimer = gameTimer;
  addChild(game);

  fpsVar = make<FPS>(10, 3, 0xFFFFFF);
  addChild(fpsVar);
  if (st) {
    st->align = platform::StageAlign::TOP_LEFT;
    st->scaleMode = platform::StageScaleMode::NO_SCALE;
  }
  if (fpsVar) fpsVar->setVisible(ClientPrefs::showFPS);
  counter_area::query = &Main::counterArea;
}

std::optional<platform::Rectangle> Main::counterArea() {
  if (!fpsVar || !fpsVar->visible() || !fpsVar->parent()) return std::nullopt;
  const platform::Rectangle box = fpsVar->backingArea();
  // The counter stands on the stage unscaled; the game is fitted into it.
  const BaseScaleMode* fit = FlxG::get_scaleMode().get();
  if (!fit || !fit->scale || !fit->offset || fit->scale->get_x() <= 0 || fit->scale->get_y() <= 0) return box;
  const double sx = fit->scale->get_x(), sy = fit->scale->get_y();
  return platform::Rectangle((box.x - fit->offset->get_x()) / sx, (box.y - fit->offset->get_y()) / sy, box.width / sx,
                             box.height / sy);
}
