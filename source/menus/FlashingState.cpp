/*
 * Shows a warning and waits for one answer, then moves on to the title screen. update sets
 * leftState at that answer and starts either a fade or a flicker followed by a timer; both paths
 * end in toTitle. Their callbacks refer to the screen weakly, and destroy stops whatever is still
 * running.
 */
#include "source/menus/FlashingState.h"

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/effects/FlxFlicker.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/menus/TitleState.h"

bool FlashingState::leftState = false;

const char* const FlashingState::kNotice =
    "Hey, watch out!\n\n\t\t\tThis Mod contains some flashing lights!\n\n\t\t\tPress ENTER to disable them now or go "
    "to Options Menu.\n\n\t\t\tPress ESCAPE to ignore this message.\n\n\t\t\tYou've been warned!";

Ref<FlxText> addNoticeText(FlxState& screen, const std::string& text) {
  Ref<FlxSprite> bg = make<FlxSprite>();
  bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
  screen.add(bg);
  Ref<FlxText> warn = make<FlxText>(0, 0, FlxG::width, text, 32);
  warn->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("center"));
  // The height is measured after the format is set, because the font decides it: a 300 pixel block
  // on a 720 pixel screen starts at 210.
  warn->set_y((FlxG::height - warn->get_height()) / 2);
  screen.add(warn);
  return warn;
}

FlashingState::FlashingState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

void FlashingState::create() {
  MusicBeatState::create();
  warnText = addNoticeText(*this, kNotice);
}

void FlashingState::toTitle() {
  // A weak reference can still resolve after destroy while something else holds the screen, so the
  // flag is checked too.
  if (!destroyed_) MusicBeatState::switchState(make<TitleState>());
}

void FlashingState::update(double elapsed) {
  if (!leftState) {
    Controls& controls = get_controls();
    const bool back = controls.get_BACK();
    const bool accept = controls.get_ACCEPT();
    if (back || accept) {
      // Set before any effect starts, so the next frame cannot start a second one. Being static,
      // it outlives this screen and stays set until initClass.
      leftState = true;
      FlxTransitionableState::skipNextTransIn = true;
      FlxTransitionableState::skipNextTransOut = true;
      // A strong reference would form a cycle: the screen holds the tween, whose callback would
      // hold the screen.
      Weak<FlashingState> self(this);
      if (back) {
        if (FlxG::sound) FlxG::sound->play(FlxSoundAsset(Paths::sound("cancelMenu")));
        fade_ = FlxTween::tween(Dynamic(warnText), Dynamic::record({{"alpha", 0}}), 1,
                                {.onComplete = [self](FlxTween*) {
                                  if (FlashingState* s = self.get()) s->toTitle();
                                }});
      } else {
        ClientPrefs::flashing = false;
        // Saved at once, so the choice is kept even if the game closes during the flicker.
        ClientPrefs::saveSettings();
        if (FlxG::sound) FlxG::sound->play(FlxSoundAsset(Paths::sound("confirmMenu")));
        // One second of flicker at 0.1 second intervals leaves the text hidden; with the half
        // second timer the title opens after about 1.5 seconds.
        FlxFlicker::flicker(warnText.get(), 1, 0.1, false, true, [self](FlxFlicker*) {
          FlashingState* s = self.get();
          if (!s || s->destroyed_) return;
          s->wait_ = make<FlxTimer>();
          s->wait_->start(0.5, [self](FlxTimer*) {
            if (FlashingState* later = self.get()) later->toTitle();
          });
        });
      }
    }
  }
  MusicBeatState::update(elapsed);
}

void FlashingState::destroy() {
  // Raised first, so a callback that still runs during the teardown does not switch screens.
  destroyed_ = true;
  if (fade_) fade_->cancel();
  fade_ = nullptr;
  if (wait_) wait_->cancel();
  wait_ = nullptr;
  // Needs warnText, so it comes before the base class teardown and before the reference is
  // dropped.
  if (warnText) FlxFlicker::stopFlickering(warnText.get());
  MusicBeatState::destroy();
  warnText = nullptr;
}

BT_REFLECT(FlashingState, "FlashingState") {
  c.ctor<>();
  c.staticField("leftState", &FlashingState::leftState);
  c.field("warnText", &FlashingState::warnText);
}
