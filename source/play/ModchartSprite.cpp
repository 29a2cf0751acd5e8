#include "source/play/ModchartSprite.h"

#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/play/PlayState.h"

ModchartSprite::ModchartSprite(double x, double y) : FlxSprite(x, y) {
  set_antialiasing(ClientPrefs::globalAntialiasing);
}

ModchartSprite::~ModchartSprite() = default;

void ModchartSprite::draw() {
  PlayState* song = PlayState::current();
  if (song && !song->admitScriptFill(*this)) return;
  FlxSprite::draw();
}

BT_REFLECT(ModchartSprite, "ModchartSprite") {
  c.scriptable();
  c.ctor<double, double>();
  c.field("wasAdded", &ModchartSprite::wasAdded);
}
