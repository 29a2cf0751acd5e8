/*
 * Gives every HUD event an empty default, so a HUD overrides just the events it reacts to and
 * callers need not ask which it handles. The events are also bound by name for scripts.
 */
#include "source/huds/HudBase.h"

#include "runtime/Reflect.h"

HudBase::HudBase() : FlxTypedGroup<FlxBasic>(0) {}
HudBase::~HudBase() = default;

void HudBase::beatHit() {}
void HudBase::reloadHealthBarColors() {}
void HudBase::scoreTween() {}
void HudBase::toggleBotplay() {}
void HudBase::noteMiss(std::optional<int32_t>) {}
void HudBase::noteHitRating(const std::string&, int32_t) {}
void HudBase::onPause() {}
void HudBase::onUnPause() {}

BT_REFLECT(HudBase, "huds.HudBase") {
  c.ctor<>();
  c.method("beatHit", &HudBase::beatHit);
  c.method("reloadHealthBarColors", &HudBase::reloadHealthBarColors);
  c.method("scoreTween", &HudBase::scoreTween);
  c.method("toggleBotplay", &HudBase::toggleBotplay);
  // A script may leave the argument out; the method then gets an empty optional.
  c.method("noteMiss", &HudBase::noteMiss, defaults(std::optional<int32_t>()));
  c.method("noteHitRating", &HudBase::noteHitRating);
  c.method("onPause", &HudBase::onPause);
  c.method("onUnPause", &HudBase::onUnPause);
}
