/*
 * Builds the screen shown after a death in one of two looks, picked once in the constructor, and
 * drives it until the player retries or leaves. The constructor resets the shared sound names,
 * builds the look and starts its tweens or timer; `create` then claims `instance`, which the
 * delayed callbacks check through `stillOpen` before they act. After that `update` moves the
 * camera, watches the death animation and sends a confirm or back to `endBullshit` or
 * `exitBullshit`. Both set `isEnding`, so the first choice wins and later ones do nothing.
 * `destroy` cancels what is still scheduled and only then lets the objects go.
 */
#include "source/play/overlays/GameOverSubstate.h"

#include <algorithm>
#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/NumTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "platform/BlurFilter.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/objects/Boyfriend.h"
#include "source/play/PlayState.h"
#include "source/screens/MusicBeatState.h"
#include "source/screens/ScreenDirectory.h"

std::string GameOverSubstate::characterName = "bf";
std::string GameOverSubstate::deathSoundName = "qxn_loss_sfx";
std::string GameOverSubstate::loopSoundName = "gameOver";
std::string GameOverSubstate::endSoundName = "gameOverEnd";
Ref<GameOverSubstate> GameOverSubstate::instance;

namespace {

// The running song: the screen under this one, when there is one.
PlayState* over_runningSong() { return PlayState::current(); }

// With no song running the event is dropped, so callers need no check of their own.
void over_tellScripts(std::string_view event, std::initializer_list<Dynamic> args = {}) {
  if (PlayState* song = over_runningSong()) song->callOnLuas(event, Args(args.begin(), args.size()));
}

// A missing image still gives a usable sprite, so callers can place it and fade it without a null
// check. The zero scroll factor pins it to its camera however that camera is scrolled.
Ref<FlxSprite> over_panelSprite(const char* key) {
  Ref<FlxSprite> sprite = make<FlxSprite>();
  if (Ref<FlxGraphic> graphic = Paths::image(key)) sprite->loadGraphic(graphic);
  sprite->set_antialiasing(false);
  sprite->scrollFactor->set(0, 0);
  return sprite;
}

}  // namespace

void GameOverSubstate::resetVariables() {
  characterName = "bf";
  deathSoundName = "qxn_loss_sfx";
  loopSoundName = "gameOver";
  endSoundName = "gameOverEnd";
}

void GameOverSubstate::initClass() {
  resetVariables();
  instance = nullptr;
}

void GameOverSubstate::shutdownClass() {
  resetVariables();
  instance = nullptr;
}

// The names are reset before a look is built, because the platform look replaces two of them
// afterwards. They are static, so a value set before this constructor runs is lost; the loop and
// end names are read only when their music starts, so a change made after construction still
// counts.
GameOverSubstate::GameOverSubstate(double x, double y, double /*camX*/, double /*camY*/) {
  resetVariables();
  PlayState* song = over_runningSong();
  customGameOver = song && song->isPlazmoHUD;
  if (song) song->setOnLuas("inGameOver", Dynamic(true));
  Conductor::songPosition = 0;
  if (customGameOver)
    buildPlatformLook();
  else
    buildOrdinary(x, y);
}

GameOverSubstate::~GameOverSubstate() = default;

void GameOverSubstate::buildOrdinary(double x, double y) {
  boyfriend = make<Boyfriend>(x, y, characterName);
  boyfriend->set_x(boyfriend->get_x() + boyfriend->positionArray[0]);
  boyfriend->set_y(boyfriend->get_y() + boyfriend->positionArray[1]);
  add(boyfriend);

  // The goal is taken once, before "firstDeath" starts, so the frames of the animation do not move
  // it.
  camFollow = boyfriend->getGraphicMidpoint();
  if (Ref<platform::Sound> death = Paths::sound(deathSoundName)) FlxG::sound->play(death);
  Conductor::changeBPM(100);
  if (FlxG::camera) {
    // The camera lets go of the song's target here and stands still until `update` hands it
    // `camFollowPos`.
    FlxG::camera->scroll->set(0, 0);
    FlxG::camera->follow(nullptr);
  }
  boyfriend->playAnim("firstDeath");

  // The follow object starts at the middle of the camera's view, for example (640, 360) in a 1280
  // by 720 view at scroll 0, so the camera does not jump when it begins to follow.
  camFollowPos = make<FlxObject>(0, 0, 1, 1);
  if (FlxG::camera)
    camFollowPos->setPosition(FlxG::camera->scroll->get_x() + FlxG::camera->get_width() / 2.0,
                              FlxG::camera->scroll->get_y() + FlxG::camera->get_height() / 2.0);
  add(camFollowPos);
}

void GameOverSubstate::buildPlatformLook() {
  PlayState* song = over_runningSong();
  FlxG::get_mouse()->set_visible(true);

  plazmBG = over_panelSprite(kPanelImage);
  plazmBG->set_x((FlxG::width - plazmBG->get_width()) / 2);
  plazmBG->set_y((FlxG::height - plazmBG->get_height()) / 2);
  plazmBG->updateHitbox();
  add(plazmBG);

  const double bottom = plazmBG->get_y() + plazmBG->get_height();
  leaveButton = over_panelSprite(kLeaveImage);
  // The buttons sit 20 pixels inside the panel's sides and 23 above its lower edge. With a panel
  // 600 wide at x 340 and a reconnect button 150 wide, the button goes to 340 + 600 - 170 = 770
  // and ends at 920, 20 short of the panel's edge at 940.
  leaveButton->set_x(plazmBG->get_x() + 20);
  leaveButton->set_y(bottom - leaveButton->get_height() - 23);
  add(leaveButton);

  reconnectButton = over_panelSprite(kReconnectImage);
  reconnectButton->set_x(plazmBG->get_x() + plazmBG->get_width() - (reconnectButton->get_width() + 20));
  reconnectButton->set_y(bottom - reconnectButton->get_height() - 23);
  add(reconnectButton);

  // `update` tests the mouse against this same camera; if one of the two changes, the clickable
  // areas no longer match what is drawn.
  if (song && song->camOther) {
    auto only = std::make_shared<FlxCameraList>(FlxCameraList{song->camOther});
    for (const Ref<FlxSprite>& sprite : {plazmBG, leaveButton, reconnectButton}) sprite->set_cameras(only);
  }

  if (song && song->blurFilter) {
    // The filter is not reachable by name: one number tween drives both axes.
    Ref<platform::BlurFilter> blur = song->blurFilter;
    // The tween starts from the present horizontal blur and reaches 15 after two seconds, writing
    // the same strength to both axes. The callback holds its own reference, so the filter outlives
    // any change to the song's field while the tween runs.
    blurTween_ = FlxTween::num(blur->blurX(), 15, 2.0, {.ease = &FlxEase::quadOut}, [blur](double v) {
      blur->setBlurX(v);
      blur->setBlurY(v);
    });
  }

  // Everything starts invisible, since the tweens below raise alpha from its current value to 1.
  for (const Ref<FlxSprite>& sprite : {leaveButton, reconnectButton, plazmBG}) sprite->set_alpha(0);
  Conductor::changeBPM(126);

  auto fadeIn = [](const Ref<FlxSprite>& sprite, std::optional<double> delay) {
    return Ref<FlxTween>(FlxTween::tween(Dynamic(sprite), Dynamic::record({{"alpha", 1}}), 3.0,
                                         {.ease = &FlxEase::quintOut, .startDelay = delay}));
  };
  tweens.push_back(fadeIn(reconnectButton, 0.1));
  tweens.push_back(fadeIn(leaveButton, 0.1));
  tweens.push_back(fadeIn(plazmBG, std::nullopt));

  // This has to come after `resetVariables` in the constructor; `coolStartDeath` and `endBullshit`
  // read the names later.
  loopSoundName = "sketchgameOver";
  endSoundName = "sketchgameOverEnd";

  Weak<GameOverSubstate> self(this);
  timer = make<FlxTimer>();
  // The weak reference keeps the timer from holding the screen alive. `stillOpen` also needs
  // `instance`, so the music starts only if `create` has run within the half second.
  timer->start(0.5, [self](FlxTimer*) {
    if (Ref<GameOverSubstate> screen = self.lock(); screen && screen->stillOpen()) screen->coolStartDeath(1);
  });
}

void GameOverSubstate::create() {
  instance = this;
  over_tellScripts("onGameOverStart");
  MusicBeatSubstate::create();
}

// Comparing with `instance` also turns away a screen that a newer one has replaced.
bool GameOverSubstate::stillOpen() const { return instance.get() == this && !destroyed_; }

void GameOverSubstate::update(double elapsed) {
  // Scripts and buttons called below can get the screen destroyed, which drops the reference in
  // `instance`; this one keeps the object valid until the method returns.
  Ref<GameOverSubstate> hold(this);
  MusicBeatSubstate::update(elapsed);
  over_tellScripts("onUpdate", {Dynamic(elapsed)});

  // Without this, a choice made in the first half second would be followed by the loop music.
  if (timer && isEnding) timer->cancel();

  if (updateCamera && camFollowPos && camFollow) {
    // The object covers a share of the remaining distance per frame: at 60 frames a second t is
    // 0.01, so from 300 pixels away it moves 3. The clamp stops a very long frame from
    // overshooting the goal.
    const double t = std::clamp(elapsed * 0.6, 0.0, 1.0);
    camFollowPos->setPosition(camFollowPos->get_x() + (camFollow->get_x() - camFollowPos->get_x()) * t,
                              camFollowPos->get_y() + (camFollow->get_y() - camFollowPos->get_y()) * t);
  }

  const bool clicked = FlxG::get_mouse() && FlxG::get_mouse()->get_justPressed();
  FlxCamera* buttonCamera = over_runningSong() ? over_runningSong()->camOther.get() : nullptr;
  const bool reconnectClicked =
      clicked && reconnectButton && FlxG::get_mouse()->overlaps(reconnectButton.get(), buttonCamera);
  const bool leaveClicked = clicked && leaveButton && FlxG::get_mouse()->overlaps(leaveButton.get(), buttonCamera);

  // Accept is tested first, so when both arrive in one frame the retry wins and `exitBullshit`
  // returns at once.
  if (get_controls().get_ACCEPT() || reconnectClicked) endBullshit();
  if (get_controls().get_BACK() || leaveClicked) exitBullshit();
  if (destroyed_) return;

  if (!customGameOver && boyfriend && boyfriend->animation) {
    FlxAnimation* current = boyfriend->animation->get_curAnim();
    if (current && current->name == "firstDeath") {
      // The camera stays still for the opening of the animation and takes up the follow object
      // once, at frame index 12. The moving step stands earlier in this method, so the drift
      // begins on the next frame.
      if (current->get_curFrame() >= 12 && !isFollowingAlready && FlxG::camera) {
        FlxG::camera->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
        updateCamera = true;
        isFollowingAlready = true;
      }
      if (current->finished) {
        coolStartDeath();
        boyfriend->startedDeath = true;
      }
    }
  }

  // While no music plays the position keeps its last value, which is the constructor's 0 until
  // then.
  if (FlxG::sound->music && FlxG::sound->music->get_playing())
    Conductor::songPosition = FlxG::sound->music->get_time();
  over_tellScripts("onUpdatePost", {Dynamic(elapsed)});
}

void GameOverSubstate::coolStartDeath(double volume) {
  if (Ref<platform::Sound> music = Paths::music(loopSoundName)) FlxG::sound->playMusic(music, volume, true);
}

void GameOverSubstate::endBullshit() {
  if (isEnding) return;
  isEnding = true;
  FlxG::get_mouse()->set_visible(false);
  if (!customGameOver && boyfriend) boyfriend->playAnim("deathConfirm", true);
  fadeOut();
  // The loop music is stopped before the jingle starts, so the two do not overlap.
  if (FlxG::sound->music) FlxG::sound->music->stop();
  if (Ref<platform::Sound> end = Paths::music(endSoundName)) FlxG::sound->play(end);

  // The wait, the fade and the restart belong to this screen: a screen left
  // meanwhile (a script's song exit) neither fades the camera nor restarts.
  Weak<GameOverSubstate> self(this);
  retryTimer_ = make<FlxTimer>();
  // A retry takes 2.7 seconds in all: 0.7 of waiting and 2 of fading. The screen is checked again
  // at both points, because it can be left during either.
  retryTimer_->start(0.7, [self](FlxTimer*) {
    Ref<GameOverSubstate> screen = self.lock();
    if (!screen || !screen->stillOpen() || !FlxG::camera) return;
    FlxG::camera->fade(0xFF000000, 2, false, [self] {
      Ref<GameOverSubstate> still = self.lock();
      if (still && still->stillOpen()) MusicBeatState::resetState();
    });
  });
  over_tellScripts("onGameOverConfirm", {Dynamic(true)});
}

void GameOverSubstate::exitBullshit() {
  if (isEnding) return;
  isEnding = true;
  FlxG::get_mouse()->set_visible(false);
  fadeOut();
  if (FlxG::sound->music) FlxG::sound->music->stop();
  PlayState::deathCounter = 0;
  PlayState::seenCutscene = false;
  // A chart test is left for the chart editor, with the chart as it was played.
  if (PlayState* song = over_runningSong(); song && PlayState::chartingMode) {
    song->openChartEditor();
  } else {
    ScreenDirectory::switchTo(ScreenId::MainMenu);
    if (Ref<platform::Sound> menu = Paths::music("ombrivo")) FlxG::sound->playMusic(menu);
  }
  over_tellScripts("onGameOverConfirm", {Dynamic(false)});
}

void GameOverSubstate::fadeOut() {
  if (!customGameOver) return;
  // The fade-ins must go first, or two tweens would write the same alpha. The new ones run 3
  // seconds, longer than the 2.7 a retry takes, so `destroy` cancels them as well.
  for (const Ref<FlxTween>& tween : tweens)
    if (tween) tween->cancel();
  tweens.clear();
  for (const Ref<FlxSprite>& sprite : {reconnectButton, leaveButton, plazmBG})
    if (sprite)
      fadeOutTweens_.push_back(FlxTween::tween(Dynamic(sprite), Dynamic::record({{"alpha", 0}}), 3.0,
                                               {.ease = &FlxEase::quintOut}));
}

void GameOverSubstate::destroy() {
  // Nothing scheduled by this screen may run once it is gone.
  for (Ref<FlxTimer>* t : {&timer, &retryTimer_})
    if (*t) (*t)->cancel();
  for (std::vector<Ref<FlxTween>>* list : {&tweens, &fadeOutTweens_}) {
    for (const Ref<FlxTween>& tween : *list)
      if (tween) tween->cancel();
    list->clear();
  }
  if (blurTween_) blurTween_->cancel();
  blurTween_ = nullptr;
  destroyed_ = true;
  // Only the screen's own entry is cleared; a newer screen may already have put itself there.
  if (instance.get() == this) instance = nullptr;
  MusicBeatSubstate::destroy();
  boyfriend = nullptr;
  camFollow = nullptr;
  camFollowPos = nullptr;
  leaveButton = reconnectButton = plazmBG = nullptr;
}

// Names scripts use to reach the screen. The default volume here repeats the one in the class
// declaration, so the two must change together, and scripts can read `instance` but not replace
// it.
BT_REFLECT(GameOverSubstate, "GameOverSubstate") {
  c.scriptable();
  c.ctor<double, double, double, double>();
  c.field("boyfriend", &GameOverSubstate::boyfriend);
  c.field("camFollow", &GameOverSubstate::camFollow);
  c.field("camFollowPos", &GameOverSubstate::camFollowPos);
  c.field("updateCamera", &GameOverSubstate::updateCamera);
  c.field("stageSuffix", &GameOverSubstate::stageSuffix);
  c.field("tweens", &GameOverSubstate::tweens);
  c.field("customGameOver", &GameOverSubstate::customGameOver);
  c.field("leaveButton", &GameOverSubstate::leaveButton);
  c.field("reconnectButton", &GameOverSubstate::reconnectButton);
  c.field("plazmBG", &GameOverSubstate::plazmBG);
  c.field("timer", &GameOverSubstate::timer);
  c.field("isFollowingAlready", &GameOverSubstate::isFollowingAlready);
  c.field("isEnding", &GameOverSubstate::isEnding);
  c.staticField("characterName", &GameOverSubstate::characterName);
  c.staticField("deathSoundName", &GameOverSubstate::deathSoundName);
  c.staticField("loopSoundName", &GameOverSubstate::loopSoundName);
  c.staticField("endSoundName", &GameOverSubstate::endSoundName);
  c.staticField("instance", &GameOverSubstate::instance).scriptReadOnly();
  c.method("coolStartDeath", &GameOverSubstate::coolStartDeath, defaults(1.0));
  c.method("endBullshit", &GameOverSubstate::endBullshit);
  c.method("exitBullshit", &GameOverSubstate::exitBullshit);
  c.method("fadeOut", &GameOverSubstate::fadeOut);
  c.staticMethod("resetVariables", &GameOverSubstate::resetVariables);
}
