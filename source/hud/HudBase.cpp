/*
 * Gives every hook an empty default and runs the damage flash for derived HUDs. The running flash
 * is held twice, here in flash_ and under the song's "vigTween" tag, so starting or ending it has
 * to deal with both. Without a song the flash still plays, only untagged.
 */
#include "source/hud/HudBase.h"

#include "engine/FlxSprite.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "runtime/Reflect.h"
#include "source/core/Conductor.h"

HudBase::HudBase(HudSong* song) : FlxTypedGroup<FlxBasic>(0), song_(song) {}
HudBase::~HudBase() = default;

void HudBase::beatHit() {}
void HudBase::reloadHealthBarColors() {}
void HudBase::scoreTween() {}
void HudBase::toggleBotplay() {}
void HudBase::noteMiss(std::optional<int32_t>) {}
void HudBase::noteHitRating(const std::string&, int32_t) {}
void HudBase::onPause() {}
void HudBase::onUnPause() {}

void HudBase::flashVignette(FlxSprite* vignette) {
  if (!vignette) return;
  vignette->set_alpha(0.8);
  // stepCrochet is in milliseconds and the tween takes seconds: at 150 a step, the fade lasts 2 *
  // 150 / 1000 = 0.3 s.
  Ref<FlxTween> flash = FlxTween::tween(Dynamic(static_cast<Object*>(vignette)), Dynamic::record({{"alpha", 0.000001}}),
                                        2 * Conductor::stepCrochet / 1000,
                                        {.onComplete = song_ ? song_->untagWhenDone("vigTween") : nullptr,
                                         .ease = &FlxEase::quadOut});
  if (song_) song_->tagTween("vigTween", flash);
  flash_ = flash;
}

// The flash is cancelled before the group's own teardown, since it writes to a sprite of this HUD.
// Untagging needs song_, so song_ is cleared only afterwards.
void HudBase::destroy() {
  if (flash_) {
    flash_->cancel();
    if (song_) song_->untag("vigTween", flash_.get());
    flash_ = nullptr;
  }
  song_ = nullptr;
  FlxTypedGroup<FlxBasic>::destroy();
}

BT_REFLECT(HudBase, "huds.HudBase") {
  c.scriptable();
  c.ctor<>();
  c.method("beatHit", &HudBase::beatHit);
  c.method("reloadHealthBarColors", &HudBase::reloadHealthBarColors);
  c.method("scoreTween", &HudBase::scoreTween);
  c.method("toggleBotplay", &HudBase::toggleBotplay);
  c.method("noteMiss", &HudBase::noteMiss, defaults(std::optional<int32_t>()));
  c.method("noteHitRating", &HudBase::noteHitRating);
  c.method("onPause", &HudBase::onPause);
  c.method("onUnPause", &HudBase::onUnPause);
}
