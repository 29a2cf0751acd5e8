/*
 * Lays two images at one position and, on each update, has clip_ cut the upper one to the share in
 * percent, which the owner writes from outside.
 */
#include "source/hud/PlazmoHealthBar.h"

#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"

namespace {

Ref<FlxSprite> plainImage(const char* key) {
  auto sprite = make<FlxSprite>(0, 0);
  if (Ref<FlxGraphic> image = Paths::image(key, std::string("shared"))) sprite->loadGraphic(image);
  // Keeps the edges hard when the image is scaled.
  sprite->set_antialiasing(false);
  return sprite;
}

}  // namespace

PlazmoHealthBar::PlazmoHealthBar(double x, double y) : FlxTypedGroup<FlxSprite>(0) {
  percent = 1;
  bg = plainImage("huds/modernplazmo/healthBarBG");
  add(bg);
  bar = plainImage("huds/modernplazmo/healthBar");
  // Added after the background so that it is drawn over it.
  add(bar);
  setPosition(x, y);
}

PlazmoHealthBar::~PlazmoHealthBar() = default;

// Moves both images together, so the bar stays aligned with its background.
void PlazmoHealthBar::setPosition(double x, double y) {
  if (bg) bg->setPosition(x, y);
  if (bar) bar->setPosition(x, y);
}

void PlazmoHealthBar::update(double) {
  // The members are still images: only the bar's clip follows the share.
  if (bar) clip_.show(*bar, percent, HealthBarClip::Keep::Left);
}

// Drops the references and the clip before the group destroys its members.
void PlazmoHealthBar::destroy() {
  bg = nullptr;
  bar = nullptr;
  clip_.release();
  FlxTypedGroup<FlxSprite>::destroy();
}

BT_REFLECT(PlazmoHealthBar, "PlazmoHealthBar") {
  c.scriptable();
  c.ctor<double, double>(defaults(0.0, 0.0));
  c.field("bg", &PlazmoHealthBar::bg);
  c.field("bar", &PlazmoHealthBar::bar);
  c.field("percent", &PlazmoHealthBar::percent);
  c.method("setPosition", &PlazmoHealthBar::setPosition, defaults(0.0, 0.0));
}
