#include "source/menus/MenuItem.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"

namespace {

// A tenth of the update rate that `elapsed` gives, at least 1; a step of no
// length (no update has run yet) counts as one at the engine's update rate.
int32_t menuitem_flashPeriod(double elapsed) {
  double rate = elapsed > 0 ? 1 / elapsed : FlxG::get_updateFramerate();
  if (!(rate > 0)) rate = 60;
  return static_cast<int32_t>(std::clamp(std::round(rate / 10), 1.0, 1000.0));
}

}  // namespace

MenuItem::MenuItem(double x, double y, const std::string& weekName) : FlxSprite(x, y) {
  fakeFramerate = menuitem_flashPeriod(FlxG::elapsed);
  // A week without its picture keeps the engine's default image (Paths
  // writes the diagnostic).
  if (Ref<FlxGraphic> title = Paths::image("storymenu/" + weekName)) loadGraphic(title);
  set_antialiasing(ClientPrefs::globalAntialiasing);
}

void MenuItem::startFlashing() { isFlashing = true; }

void MenuItem::update(double elapsed) {
  FlxSprite::update(elapsed);
  const double f = std::clamp(elapsed * 10.2, 0.0, 1.0);
  set_y(get_y() + (targetY * kSlotHeight + kSelectedY - get_y()) * f);
  if (isFlashing) ++flashingInt;
  // Scripts may write the period: one below 1 counts as 1.
  const int32_t period = std::max<int32_t>(1, fakeFramerate);
  const bool cyan = isFlashing && flashingInt % period >= period / 2;
  set_color(cyan ? kFlashColor : 0xFFFFFFFF);
}

BT_REFLECT(MenuItem, "MenuItem") {
  c.ctor<double, double, std::string>(defaults(std::string()));
  c.field("targetY", &MenuItem::targetY);
  c.field("flashingInt", &MenuItem::flashingInt);
  c.field("isFlashing", &MenuItem::isFlashing);
  c.field("fakeFramerate", &MenuItem::fakeFramerate);
  c.method("startFlashing", &MenuItem::startFlashing);
}
