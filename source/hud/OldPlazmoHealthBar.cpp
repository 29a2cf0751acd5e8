/*
 * Stacks three images and shows health by clipping the middle one. The owner writes percent, and
 * the next update turns it into a clip through HealthBarClip. The background's position stands for
 * the whole group's, with the other two at fixed offsets from it.
 */
#include "source/hud/OldPlazmoHealthBar.h"

#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"

namespace {

Ref<FlxSprite> oldBarImage(const char* key) {
  auto sprite = make<FlxSprite>(0, 0);
  if (Ref<FlxGraphic> image = Paths::returnGraphic(key, std::string("shared"))) sprite->loadGraphic(image);
  return sprite;
}

}  // namespace

OldPlazmoHealthBar::OldPlazmoHealthBar(double x, double y) : FlxTypedGroup<FlxSprite>(0) {
  percent = 1;
  bg = oldBarImage("huds/oldplazmo/hp_bg");
  bar = oldBarImage("huds/oldplazmo/hp_bar");
  healthText = oldBarImage("huds/oldplazmo/hp_text");
  add(bg);
  add(bar);
  add(healthText);
  // Comes after the images are made, since setPosition skips null ones.
  setPosition(x, y);
}

OldPlazmoHealthBar::~OldPlazmoHealthBar() = default;

// At 100, 600 the fill goes to 103, 602 and the caption to 216, 605.
void OldPlazmoHealthBar::setPosition(double x, double y) {
  if (bg) bg->setPosition(x, y);
  if (bar) bar->setPosition(x + 3, y + 2);
  if (healthText) healthText->setPosition(x + 116, y + 5);
}

Ref<FlxPoint> OldPlazmoHealthBar::getPosition() const {
  return FlxPoint::get(bg ? bg->get_x() : 0, bg ? bg->get_y() : 0);
}

int32_t OldPlazmoHealthBar::getWidth() const { return bg ? bg->frameWidth : 0; }

void OldPlazmoHealthBar::update(double) {
  // The members are still images: only the fill's clip follows the share,
  // emptying from the left so what remains stays flush right.
  if (bar) clip_.show(*bar, percent, HealthBarClip::Keep::Right);
}

// Releasing the clip also resets its remembered share to -1, outside 0..1, so a later show would
// set the rectangle afresh.
void OldPlazmoHealthBar::destroy() {
  bg = nullptr;
  bar = nullptr;
  healthText = nullptr;
  clip_.release();
  FlxTypedGroup<FlxSprite>::destroy();
}

BT_REFLECT(OldPlazmoHealthBar, "OldPlazmoHealthBar") {
  c.scriptable();
  c.ctor<double, double>(defaults(0.0, 0.0));
  c.field("bg", &OldPlazmoHealthBar::bg);
  c.field("bar", &OldPlazmoHealthBar::bar);
  c.field("healthText", &OldPlazmoHealthBar::healthText);
  c.field("percent", &OldPlazmoHealthBar::percent);
  c.method("setPosition", &OldPlazmoHealthBar::setPosition, defaults(0.0, 0.0));
  c.method("getPosition", &OldPlazmoHealthBar::getPosition);
  c.method("getWidth", &OldPlazmoHealthBar::getWidth);
}
