/*
 * Shows a single text and waits for one answer. The answer sets `leftState`, plays a sound and
 * starts a one-second fade of the text, and the end of that fade switches to the main menu.
 * `destroy` cancels a fade still running, so a notice closed by other means does not switch
 * screens later.
 */
#include "source/menus/OutdatedState.h"

#include "engine/FlxG.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "source/core/CoolUtil.h"
#include "source/core/GameVersion.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/menus/FlashingState.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/TitleState.h"

// Static, so the answer outlasts the object that took it, until `initClass` or `shutdownClass`
// clears it.
bool OutdatedState::leftState = false;

OutdatedState::OutdatedState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

std::string OutdatedState::notice() {
  return std::string("Sup bro, looks like you're running an   \n\n\t\t\toutdated version of Morva Engine (") +
         GameVersion::engineText + "),\n\n\t\t\tplease update to " + TitleState::updateVersion +
         "!\n\n\t\t\tPress ESCAPE to proceed anyway.\n\n\t\t\t\n\n\t\t\tThank you for using the Engine!";
}

void OutdatedState::create() {
  MusicBeatState::create();
  warnText = addNoticeText(*this, notice());
}

void OutdatedState::update(double elapsed) {
  if (!leftState) {
    Controls& controls = get_controls();
    // Accept is tested first, so pressing both controls in one update still opens the page.
    if (controls.get_ACCEPT()) {
      leftState = true;
      CoolUtil::browserLoad(kReleasePage);
    } else if (controls.get_BACK()) {
      leftState = true;
    }
    // Reached with `leftState` set only in the update that took the answer, so there is one sound
    // and one fade.
    if (leftState) {
      if (FlxG::sound) FlxG::sound->play(FlxSoundAsset(Paths::sound("cancelMenu")));
      // The tween's callback holds the state weakly and so does not keep it alive. The
      // `destroyed_` test covers a state that was destroyed while something else still refers to
      // it.
      Weak<OutdatedState> self(this);
      fade_ = FlxTween::tween(Dynamic(warnText), Dynamic::record({{"alpha", 0}}), 1,
                              {.onComplete = [self](FlxTween*) {
                                OutdatedState* s = self.get();
                                if (s && !s->destroyed_) MusicBeatState::switchState(make<MainMenuState>());
                              }});
    }
  }
  MusicBeatState::update(elapsed);
}

void OutdatedState::destroy() {
  // Set before the cancel, so the callback would refuse to switch screens even if it ran from here
  // on.
  destroyed_ = true;
  if (fade_) fade_->cancel();
  fade_ = nullptr;
  MusicBeatState::destroy();
  warnText = nullptr;
}

BT_REFLECT(OutdatedState, "OutdatedState") {
  c.ctor<>();
  c.staticField("leftState", &OutdatedState::leftState);
  c.field("warnText", &OutdatedState::warnText);
}
