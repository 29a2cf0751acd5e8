/*
 * Shows the volume as ten bars on a small panel that drops in at the top of the game. show plays a
 * beep, puts the tray in place and restarts its timer; update counts the timer down, slides the
 * tray up and finally calls hide. Hiding is also the moment when the volume and mute state are
 * written to the save.
 */
#include "engine/system/ui/FlxSoundTray.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/system/FlxAssets.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Sound.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "runtime/Reflect.h"

namespace {
constexpr int kBars = 10;
constexpr int kPanelHeight = 30;
}  // namespace

BT_REFLECT(FlxSoundTray, "engine.system.ui.FlxSoundTray") {
  // Goes through create, so a tray made by name is built as well; a bare make would have no panel,
  // label or bars.
  c.factory([](Args) -> Ref<Object> { return FlxSoundTray::create(); });
  c.field("active", &FlxSoundTray::active);
  c.field("_timer", &FlxSoundTray::_timer);
  c.field("_width", &FlxSoundTray::_width);
  c.field("_defaultScale", &FlxSoundTray::_defaultScale);
  c.field("volumeUpSound", &FlxSoundTray::volumeUpSound);
  c.field("volumeDownSound", &FlxSoundTray::volumeDownSound);
  c.field("silent", &FlxSoundTray::silent);
  c.method("show", &FlxSoundTray::show);
  c.method("update", &FlxSoundTray::update);
  c.method("screenCenter", &FlxSoundTray::screenCenter);
}

FlxSoundTray::FlxSoundTray() = default;
FlxSoundTray::~FlxSoundTray() = default;

Ref<FlxSoundTray> FlxSoundTray::create() {
  Ref<FlxSoundTray> tray = make<FlxSoundTray>();
  tray->build();
  return tray;
}

void FlxSoundTray::build() {
  setVisible(false);
  setScaleX(_defaultScale);
  setScaleY(_defaultScale);

  auto panel = make<platform::Bitmap>(make<platform::BitmapData>(_width, kPanelHeight, true, 0x7F000000));
  screenCenter();
  addChild(panel);

  auto label = make<platform::TextField>();
  label->setWidth(panel->width());
  label->setHeight(panel->height());
  label->setMultiline(true);
  label->setWordWrap(true);
  label->setSelectable(false);
  label->setEmbedFonts(true);
  platform::TextFormat format(FlxAssets::FONT_DEFAULT, 10, 0xFFFFFF);
  format.align = platform::TextFormatAlign::CENTER;
  label->setDefaultTextFormat(format);
  addChild(label);
  label->setText("VOLUME");
  label->setY(16);

  _bars.reserve(kBars);
  for (int i = 0; i < kBars; ++i) {
    // Bar `i` is `i + 1` high and starts at `14 - i`, so all of them end at 15, just above the
    // label at 16.
    auto bar = make<platform::Bitmap>(make<platform::BitmapData>(4, i + 1, false, 0xFFFFFFFF));
    bar->setX(10 + 6 * i);
    bar->setY(14 - i);
    addChild(bar);
    _bars.push_back(bar);
  }

  // Measured after the children are added, so the whole tray starts above the top edge.
  setY(-height());
  setVisible(false);
}

void FlxSoundTray::show(bool up) {
  if (!silent && FlxG::sound) {
    // Destroyed when it has played, so its slot in the sound list is taken
    // by the next beep instead of each change leaving one more sound behind.
    if (Ref<platform::Sound> beep = FlxAssets::getSound(up ? volumeUpSound : volumeDownSound))
      if (Ref<FlxSound> sound = FlxG::sound->load(beep, 1, false, nullptr, true)) sound->play();
  }
  // A change while the tray is waiting or sliding starts the full second again, which also puts
  // off the save in hide.
  _timer = 1;
  setY(0);
  setVisible(true);
  active = true;

  int lit = 0;
  // Rounds to the nearest bar, so a volume of 0.7999 left by repeated steps still lights 8. Muted
  // lights none.
  if (FlxG::sound && !FlxG::sound->muted) lit = static_cast<int>(std::floor(FlxG::sound->get_volume() * 10 + 0.5));
  for (size_t i = 0; i < _bars.size(); ++i)
    if (_bars[i]) _bars[i]->setAlpha(static_cast<int>(i) < lit ? 1 : 0.5);
}

void FlxSoundTray::update(double ms) {
  if (_timer > 0) {
    // The timer is in seconds, the argument in milliseconds. Sliding begins on the update after
    // the one that uses the timer up.
    _timer -= ms / 1000;
    return;
  }
  const double top = -height();
  if (y() > top) {
    // A game of no height would never slide it away: it goes at once.
    const double speed = FlxG::height * 2.0;
    // Two game heights per second: at a height of 720, a 16 ms update moves the tray about 23
    // pixels.
    setY(speed > 0 ? y() - ms / 1000 * speed : top);
    if (y() > top) return;
  }
  hide();
}

void FlxSoundTray::hide() {
  setVisible(false);
  active = false;
  const Ref<FlxSave>& save = FlxG::save;
  if (!save || !save->get_isBound() || !FlxG::sound) return;
  // The key names must match those SoundFrontEnd::loadSavedPrefs reads.
  save->data.set("mute", Dynamic(FlxG::sound->muted));
  save->data.set("volume", Dynamic(FlxG::sound->get_volume()));
  save->flush();
}

void FlxSoundTray::screenCenter() {
  setScaleX(_defaultScale);
  setScaleY(_defaultScale);
  const platform::Stage* s = stage() ? stage() : FlxG::get_stage();
  const double stageWidth = s ? s->stageWidth() : FlxG::width;
  const double gameX = FlxG::game ? FlxG::game->x() : 0;
  // The tray's position is relative to the game, so the game's own x is taken off. With a stage of
  // 1280, a scaled width of 160 and the game at 100, x is 560 - 100 = 460.
  setX((stageWidth - _width * _defaultScale) / 2 - gameX);
}
