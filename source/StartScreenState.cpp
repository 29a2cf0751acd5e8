#include "source/StartScreenState.h"

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxSave.h"
#include "source/Achievements.h"
#include "source/ClientPrefs.h"
#include "source/Paths.h"
#include "source/PlayerSettings.h"

namespace {
// The logo bumps on every beat at the song clock's starting tempo, 100 beats a minute.
constexpr double kSecondsPerBeat = 0.6;
}  // namespace

void StartScreenState::loadSettings() {
  if (FlxG::game) FlxG::game->focusLostFramerate = 60;
  if (!FlxG::save) FlxG::save = make<FlxSave>();
  FlxG::save->bind(std::string("tavrel"));
  // The players exist before the settings apply the key bindings to them.
  PlayerSettings::init();
  ClientPrefs::loadPrefs();
  Achievements::loadAchievements();
}

void StartScreenState::create() {
  loadSettings();
  Paths::clearStoredMemory();
  Paths::clearUnusedMemory();

  Ref<FlxSprite> backdrop = make<FlxSprite>();
  if (Ref<FlxGraphic> graphic = Paths::image("menuDesat")) backdrop->loadGraphic(graphic);
  backdrop->set_color(0xFF7A5BC4);
  backdrop->set_antialiasing(ClientPrefs::globalAntialiasing);
  backdrop->screenCenter();
  add(backdrop);

  logo = make<FlxSprite>();
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("logoBumpin")) {
    logo->set_frames(frames);
    // The logo rests on its first frame until the first beat, so the
    // screen's first frames look the same however long loading took.
    logo->animation->addByPrefix("bump", "logo bumpin", 24, false);
  }
  logo->set_antialiasing(ClientPrefs::globalAntialiasing);
  logo->updateHitbox();
  logo->screenCenter();
  logo->set_y(logo->get_y() - 60);
  add(logo);

  Ref<FlxText> line = make<FlxText>(0, FlxG::height - 120.0, FlxG::width,
                                    std::string("The main menu is on its way."), 32);
  line->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("center"), FlxTextBorderStyle::OUTLINE,
                  0xFF000000);
  line->set_borderSize(2);
  add(line);
}

void StartScreenState::update(double elapsed) {
  FlxState::update(elapsed);
  beat_ += elapsed;
  if (beat_ >= kSecondsPerBeat && logo && logo->animation) {
    beat_ -= kSecondsPerBeat;
    logo->animation->play(std::string("bump"), true);
  }
}
