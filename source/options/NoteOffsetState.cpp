/*
 * Builds the calibration screen and runs its two modes over one set of objects that is created
 * once and then only shown or hidden. Each frame update() hands input to the handler of the
 * current mode, then checks for a mode switch or exit, then copies the music's time into the
 * Conductor before the base class updates. Combo edits go through setComboOffset() and
 * repositionCombo(), which redraws from the stored offsets. Delay edits change barPercent and must
 * be followed by updateNoteDelay(), which stores the rounded value. beatHit() drives the dancing,
 * the camera bump and the beat text, whose tweens are cancelled both on leaving and on
 * destruction.
 */
#include "source/options/NoteOffsetState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/ui/FlxBar.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/objects/Alphabet.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Character.h"
#include "source/options/OptionSounds.h"
#include "source/screens/CustomFadeTransition.h"
#include "source/screens/ScreenDirectory.h"

namespace {

// Seconds that left or right must be held before the delay starts to run continuously.
constexpr double kOffsetHoldDelay = 0.5;
constexpr double kOffsetHoldSpeed = 100;  // ms of delay per second held

// Builds a new list on each call, so no two objects share one camera list.
FlxCameraListRef offset_only(const Ref<FlxCamera>& camera) {
  return std::make_shared<FlxCameraList>(FlxCameraList{camera});
}

// A stage piece scaled to `factor` of its width (whole pixels).
Ref<BGSprite> offset_stagePiece(const char* image, double x, double y, double scroll, double factor) {
  auto piece = make<BGSprite>(std::string(image), x, y, scroll, scroll);
  if (factor != 1) {
    // Only the width is given, so the height follows in proportion. The hitbox has to be refreshed
    // afterwards, because scaling alone leaves the old width and height in place.
    piece->setGraphicSize(static_cast<int32_t>(piece->get_width() * factor));
    piece->updateHitbox();
  }
  return piece;
}

// Reads as not pressed while there is no keyboard.
bool offset_keyJustPressed(int32_t key) {
  return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED);
}

}  // namespace

// The points exist from construction on, because the mouse code writes into them rather than
// creating new ones.
NoteOffsetState::NoteOffsetState()
    : startMousePos(make<FlxPoint>(0, 0)), startComboOffset(make<FlxPoint>(0, 0)), mousePos_(make<FlxPoint>(0, 0)) {}

// The header only forward-declares the classes its Ref members point to; here they are complete.
NoteOffsetState::~NoteOffsetState() = default;

// An entry that is not an integer counts as 0, so callers can do arithmetic on the result without
// checking it.
int32_t NoteOffsetState::comboOffsetAt(int32_t index) {
  const Dynamic v = ClientPrefs::comboOffset.at(index);
  return v.isInt() ? v.intValue() : 0;
}

// A setting that is not a list is first replaced by four zeros. With a list of length 1 and index
// 3, zeros are pushed until the length is 3, and the value is then written as the fourth entry.
void NoteOffsetState::setComboOffset(int32_t index, int32_t value) {
  if (!ClientPrefs::comboOffset.isArray()) ClientPrefs::comboOffset = Dynamic::array({0, 0, 0, 0});
  // A shorter list reads its missing entries as 0 and grows when written.
  while (ClientPrefs::comboOffset.length() < index) ClientPrefs::comboOffset.push(Dynamic(0));
  ClientPrefs::comboOffset.setAt(index, Dynamic(value));
}

void NoteOffsetState::create() {
  camGame = make<FlxCamera>();
  camHUD = make<FlxCamera>();
  camOther = make<FlxCamera>();
  // Clearing the top byte makes the background fully transparent, so these two cameras, drawn
  // after the world's, do not paint over it.
  camHUD->bgColor &= 0x00FFFFFFu;
  camOther->bgColor &= 0x00FFFFFFu;
  // The reset makes camGame the main camera, so it comes before the other two are added and before
  // FlxG::camera is scrolled below.
  FlxG::cameras->reset(camGame);
  FlxG::cameras->add(camHUD);
  FlxG::cameras->add(camOther);
  // Objects without cameras of their own draw on the world's alone.
  FlxG::cameras->setDefaultDrawTarget(camHUD, false);
  FlxG::cameras->setDefaultDrawTarget(camOther, false);
  // The fade is drawn on the last camera added, above both the world and the HUD.
  CustomFadeTransition::nextCamera = camOther;
  FlxG::camera->scroll->set(120, 130);

  persistentUpdate = true;
  if (FlxG::sound) FlxG::sound->pause();

  add(offset_stagePiece("stageback", -600, -200, 0.9, 1));
  add(offset_stagePiece("stagefront", -650, 600, 0.9, 1.1));
  if (!ClientPrefs::lowQuality) {
    add(offset_stagePiece("stage_light", -125, -100, 0.9, 1.1));
    Ref<BGSprite> right = offset_stagePiece("stage_light", 1225, -100, 0.9, 1.1);
    right->set_flipX(true);
    add(right);
    add(offset_stagePiece("stagecurtains", -500, -300, 1.3, 0.9));
  }

  gf = make<Character>(400, 130, "gf", false);
  // The character's own position offset is added to the stage position, so characters of different
  // sizes stand where their data places them.
  gf->set_x(gf->get_x() + gf->positionArray[0]);
  gf->set_y(gf->get_y() + gf->positionArray[1]);
  gf->scrollFactor->set(0.95, 0.95);
  boyfriend = make<Character>(770, 100, "bf", true);
  boyfriend->set_x(boyfriend->get_x() + boyfriend->positionArray[0]);
  boyfriend->set_y(boyfriend->get_y() + boyfriend->positionArray[1]);
  add(gf);
  add(boyfriend);

  // Never added to the state, so it is not drawn. Only its x is used, as the anchor from which
  // repositionCombo() places the rating and the digits. On a 1280 pixel wide screen that is 448.
  coolText = make<FlxText>(0, 0, 0, std::string(), 32);
  coolText->screenCenter();
  coolText->set_x(FlxG::width * 0.35);

  rating = make<FlxSprite>();
  if (Ref<FlxGraphic> picture = Paths::image("sick")) rating->loadGraphic(picture);
  rating->set_cameras(offset_only(camHUD));
  // The size must be final before repositionCombo() runs: centring and the mouse hit test both use
  // the hitbox, which updateHitbox() brings in line with the scaled picture.
  rating->setGraphicSize(static_cast<int32_t>(rating->get_width() * 0.7));
  rating->updateHitbox();
  rating->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(rating);

  comboNums = make<FlxSpriteGroup>();
  comboNums->set_cameras(offset_only(camHUD));
  add(comboNums);
  // Three sample digits at x 0, 43 and 86 inside the group. They are random where a generator
  // exists and 0 otherwise, and moving the group moves them together.
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t digit = FlxG::random ? FlxG::random->int_(0, 9) : 0;
    auto number = make<FlxSprite>(43.0 * k, 0);
    if (Ref<FlxGraphic> picture = Paths::image("numbers/default/num" + std::to_string(digit), std::string("shared")))
      number->loadGraphic(picture);
    number->set_cameras(offset_only(camHUD));
    number->setGraphicSize(static_cast<int32_t>(number->get_width() * 0.5));
    number->updateHitbox();
    number->set_antialiasing(ClientPrefs::globalAntialiasing);
    comboNums->add(number);
  }

  dumbTexts = make<FlxTypedGroup<FlxText>>();
  dumbTexts->set_cameras(offset_only(camHUD));
  add(dumbTexts);
  // The lines must exist before repositionCombo(), which ends by filling them in through
  // reloadTexts().
  createTexts();
  repositionCombo();

  // Starts transparent as well as hidden: updateMode() controls its visibility, while beatHit()
  // controls its alpha. The downward acceleration stays on and bends each upward launch made in
  // beatHit().
  beatText = make<Alphabet>(0, 0, "Beat Hit!", true, false, 0.05, 0.6);
  beatText->set_x(beatText->get_x() + 260);
  beatText->set_alpha(0);
  beatText->acceleration->set_y(250);
  beatText->set_visible(false);
  add(beatText);

  timeTxt = make<FlxText>(0, 600, FlxG::width, std::string(), 32);
  timeTxt->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFFu, std::string("center"), FlxTextBorderStyle::OUTLINE,
                     0xFF000000u);
  timeTxt->scrollFactor->set(0, 0);
  timeTxt->set_borderSize(2);
  timeTxt->set_visible(false);
  timeTxt->set_cameras(offset_only(camHUD));

  // Loads the saved delay and passes it through updateNoteDelay() to bring it into range and fill
  // the read-out. This needs timeTxt to exist already, and it settles barPercent before the bar is
  // bound to it.
  barPercent = ClientPrefs::noteOffset;
  updateNoteDelay();

  timeBarBG = make<FlxSprite>(0, timeTxt->get_y() + 8);
  if (Ref<FlxGraphic> picture = Paths::image("timeBar")) timeBarBG->loadGraphic(picture);
  timeBarBG->setGraphicSize(static_cast<int32_t>(timeBarBG->get_width() * 1.2));
  timeBarBG->updateHitbox();
  timeBarBG->set_cameras(offset_only(camHUD));
  timeBarBG->screenCenter(0x01);
  timeBarBG->set_visible(false);

  // The bar reads this object's barPercent by name, so it follows the value without being updated
  // by hand. It is 8 pixels smaller than its background each way and starts 4 lower, which leaves
  // a 4 pixel border once both are centred.
  timeBar = make<FlxBar>(0, timeBarBG->get_y() + 4, FlxBarFillDirection::LEFT_TO_RIGHT,
                         static_cast<int32_t>(timeBarBG->get_width() - 8),
                         static_cast<int32_t>(timeBarBG->get_height() - 8), Dynamic(static_cast<Object*>(this)),
                         "barPercent", delayMin, delayMax);
  timeBar->scrollFactor->set(0, 0);
  timeBar->screenCenter(0x01);
  timeBar->createFilledBar(0xFF000000u, 0xFFFFFFFFu);
  timeBar->set_numDivisions(800);
  timeBar->set_visible(false);
  timeBar->set_cameras(offset_only(camHUD));

  // Added in drawing order: background, bar, then the text on top.
  add(timeBarBG);
  add(timeBar);
  add(timeTxt);

  auto blackBox = make<FlxSprite>();
  blackBox->makeGraphic(FlxG::width, 40, 0xFF000000u);
  blackBox->scrollFactor->set(0, 0);
  blackBox->set_alpha(0.6);
  blackBox->set_cameras(offset_only(camHUD));
  add(blackBox);

  changeModeText = make<FlxText>(0, 4, FlxG::width, std::string(), 32);
  changeModeText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFFu, std::string("center"));
  changeModeText->scrollFactor->set(0, 0);
  changeModeText->set_cameras(offset_only(camHUD));
  add(changeModeText);

  // Touches the objects of both modes without null checks, so it can only run once all of them
  // have been built.
  updateMode();
  // The tempo is set before the track starts, so its beats are counted at the right length from
  // the beginning.
  Conductor::changeBPM(kTempo);
  if (FlxG::sound) FlxG::sound->playMusic(Paths::music("offsetSong"), 1, true);
  MusicBeatState::create();
}

// Adds two pairs of a heading and a value, at y 48 and 78, then 132 and 162; the extra 24 pixels
// separate the pairs. The order of adding matters, since reloadTexts() picks each line's content
// by its index.
void NoteOffsetState::createTexts() {
  for (int32_t i = 0; i < 4; ++i) {
    auto text = make<FlxText>(10, 48 + i * 30 + (i >= 2 ? 24 : 0), 0, std::string(), 24);
    text->setFormat(Paths::font("vcr.ttf"), 24, 0xFFFFFFFFu, std::string("left"), FlxTextBorderStyle::OUTLINE,
                    0xFF000000u);
    text->scrollFactor->set(0, 0);
    text->set_borderSize(2);
    dumbTexts->add(text);
    text->set_cameras(offset_only(camHUD));
  }
}

void NoteOffsetState::reloadTexts() {
  for (int32_t i = 0; i < dumbTexts->length; ++i) {
    FlxText* text = dumbTexts->member(i);
    if (!text) continue;
    switch (i) {
      case 0: text->set_text("Rating Offset:"); break;
      case 1:
        text->set_text("[" + std::to_string(comboOffsetAt(0)) + ", " + std::to_string(comboOffsetAt(1)) + "]");
        break;
      case 2: text->set_text("Numbers Offset:"); break;
      case 3:
        text->set_text("[" + std::to_string(comboOffsetAt(2)) + ", " + std::to_string(comboOffsetAt(3)) + "]");
        break;
      default: break;
    }
  }
}

// Derives both positions from scratch: each object is centred again before its offset is applied,
// so repeated calls do not add up. Vertical offsets are subtracted, which makes a positive value
// move up. If the centred rating has y 300, a stored offset of 20 puts it at 300 - (20 + 60) =
// 220.
void NoteOffsetState::repositionCombo() {
  rating->screenCenter();
  const double ratingY = rating->get_y();
  rating->set_x(coolText->get_x() - 40 + comboOffsetAt(0));
  rating->set_y(ratingY - (comboOffsetAt(1) + 60));
  comboNums->screenCenter();
  const double digitsY = comboNums->get_y();
  comboNums->set_x(coolText->get_x() - 90 + comboOffsetAt(2));
  comboNums->set_y(digitsY + (80 - comboOffsetAt(3)));
  reloadTexts();
}

// Shows one mode's objects and hides the other's, according to onComboMenu. Call it after every
// change of that flag. The pointer is visible only in the combo mode, where dragging is possible.
void NoteOffsetState::updateMode() {
  rating->set_visible(onComboMenu);
  comboNums->set_visible(onComboMenu);
  dumbTexts->set_visible(onComboMenu);
  timeBarBG->set_visible(!onComboMenu);
  timeBar->set_visible(!onComboMenu);
  timeTxt->set_visible(!onComboMenu);
  beatText->set_visible(!onComboMenu);
  changeModeText->set_text(onComboMenu ? "< COMBO OFFSET (PRESS ACCEPT TO SWITCH) >"
                                       : "< NOTE/BEAT DELAY (PRESS ACCEPT TO SWITCH) >");
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(onComboMenu);
}

// Limits barPercent, stores it as whole milliseconds and refreshes the read-out. Halves round
// upward, so 12.5 is stored as 13. barPercent itself keeps its fraction, which lets the small
// steps of a held key add up over several frames.
void NoteOffsetState::updateNoteDelay() {
  // A delay written by name stays a number within the setting's range.
  if (!std::isfinite(barPercent)) barPercent = 0;
  // This range also allows negative delays; the narrower one from delayMin to delayMax is applied
  // by updateDelayMode() before it calls here.
  barPercent = std::max<double>(-ClientPrefs::kMaxNoteOffset, std::min<double>(barPercent, ClientPrefs::kMaxNoteOffset));
  ClientPrefs::noteOffset = static_cast<int32_t>(std::floor(barPercent + 0.5));
  // The stored value, so what is read is what a song will use.
  timeTxt->set_text("Current offset: " + std::to_string(ClientPrefs::noteOffset) + " ms");
}

// Applies key presses first, then mouse dragging, then reset, all by changing the stored offsets
// and letting repositionCombo() move the sprites.
void NoteOffsetState::updateComboMode() {
  const int32_t step = FlxG::keys && FlxG::keys->checkStatus(FlxKey::SHIFT, FlxInputState::PRESSED) ? 10 : 1;
  struct Move {
    int32_t key;
    int32_t index;
    int32_t sign;
  };
  // Indices 0 and 1 are the rating's x and y, 2 and 3 those of the digits. Up and W add, because
  // vertical offsets are subtracted from the screen position.
  static constexpr Move kMoves[] = {{FlxKey::LEFT, 0, -1}, {FlxKey::RIGHT, 0, 1}, {FlxKey::UP, 1, 1},
                                    {FlxKey::DOWN, 1, -1}, {FlxKey::A, 2, -1},    {FlxKey::D, 2, 1},
                                    {FlxKey::W, 3, 1},     {FlxKey::S, 3, -1}};
  bool moved = false;
  for (const Move& m : kMoves) {
    if (!offset_keyJustPressed(m.key)) continue;
    setComboOffset(m.index, comboOffsetAt(m.index) + m.sign * step);
    moved = true;
  }
  // Several keys can be pressed in the same frame; the layout is redone once for all of them.
  if (moved) repositionCombo();

  FlxMouse* mouse = FlxG::get_mouse().get();
  if (mouse && mouse->get_justPressed()) {
    // A press starts with nothing held. The optional has three states: empty for no drag, true for
    // the digits and false for the rating, so a press that hits neither leaves it empty.
    holdingObjectType.reset();
    // The position is taken on the HUD camera, the one the rating and digits are drawn on, so it
    // can be compared with their coordinates.
    mouse->getScreenPosition(camHUD.get(), startMousePos);
    auto inside = [&](FlxObject& object) {
      const double dx = startMousePos->get_x() - object.get_x();
      const double dy = startMousePos->get_y() - object.get_y();
      return dx >= 0 && dx <= object.get_width() && dy >= 0 && dy <= object.get_height();
    };
    // The digits are tested first and win where the two overlap. The offset at the start of the
    // drag is remembered, as the movement is measured from it.
    if (inside(*comboNums)) {
      holdingObjectType = true;
      startComboOffset->set(comboOffsetAt(2), comboOffsetAt(3));
    } else if (inside(*rating)) {
      holdingObjectType = false;
      startComboOffset->set(comboOffsetAt(0), comboOffsetAt(1));
    }
  }
  // Comes before the drag step, so the frame of the release no longer moves anything.
  if (mouse && mouse->get_justReleased()) holdingObjectType.reset();
  if (mouse && holdingObjectType && mouse->get_justMoved()) {
    FlxPoint* m = mouse->getScreenPosition(camHUD.get(), mousePos_).get();
    const int32_t k = *holdingObjectType ? 2 : 0;
    // Each move is computed from the start of the drag rather than from the last frame, so
    // rounding does not build up.
    setComboOffset(k, static_cast<int32_t>(
                          std::floor(m->get_x() - startMousePos->get_x() + startComboOffset->get_x() + 0.5)));
    // The sign is turned because screen y grows downward while the stored offset grows upward.
    // With a starting offset of 20 and the pointer moved from y 300 to 290, floor(290 - 300 - 20 +
    // 0.5) is -30, which is stored as 30.
    setComboOffset(k + 1, -static_cast<int32_t>(
                              std::floor(m->get_y() - startMousePos->get_y() - startComboOffset->get_y() + 0.5)));
    repositionCombo();
  }
  if (get_controls().get_RESET()) {
    for (int32_t i = 0; i < 4; ++i) setComboOffset(i, 0);
    repositionCombo();
  }
}

// A press steps by one, and holding then runs continuously. holdTime counts while either direction
// is down and returns to 0 on release.
void NoteOffsetState::updateDelayMode(double elapsed) {
  Controls& controls = get_controls();
  auto clamp = [this](double v) { return std::max<double>(delayMin, std::min<double>(v, delayMax)); };
  if (controls.get_UI_LEFT_P()) {
    // Steps from the stored whole number, not from barPercent, so a leftover fraction is dropped:
    // at 41.7 the stored delay is 42, and left gives 41.
    barPercent = clamp(ClientPrefs::noteOffset - 1);
    updateNoteDelay();
  } else if (controls.get_UI_RIGHT_P()) {
    barPercent = clamp(ClientPrefs::noteOffset + 1);
    updateNoteDelay();
  }
  // Left wins when both directions are held.
  const double direction = controls.get_UI_LEFT() ? -1 : 1;
  if (controls.get_UI_LEFT() || controls.get_UI_RIGHT()) holdTime += elapsed;
  if (controls.get_UI_LEFT_R() || controls.get_UI_RIGHT_R()) holdTime = 0;
  if (holdTime > kOffsetHoldDelay) {
    // Works on barPercent, fraction included. At 60 frames a second each frame adds about 1.67 ms.
    barPercent = clamp(barPercent + elapsed * kOffsetHoldSpeed * direction);
    updateNoteDelay();
  }
  if (controls.get_RESET()) {
    holdTime = 0;
    barPercent = 0;
    updateNoteDelay();
  }
}

// Stops the running tweens before switching away and restores the menu's music and hidden pointer.
// If neither screen can be made, no switch takes place, but the rest is still done.
void NoteOffsetState::leave() {
  if (zoomTween) zoomTween->cancel();
  if (beatTween) beatTween->cancel();
  zoomTween = nullptr;
  beatTween = nullptr;
  persistentUpdate = false;
  CustomFadeTransition::nextCamera = camOther;
  // The options menu, which saves the settings as it opens; the main menu
  // while the options menu is not part of the game.
  Ref<FlxState> next = ScreenDirectory::make(ScreenId::Options);
  if (!next) next = ScreenDirectory::make(ScreenId::MainMenu);
  if (next) MusicBeatState::switchState(next);
  if (FlxG::sound) FlxG::sound->playMusic(Paths::music("ombrivo"), 1, true);
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
}

void NoteOffsetState::update(double elapsed) {
  // The mode's handler runs before accept is looked at, so a newly chosen mode sees its first
  // input in the next frame.
  if (onComboMenu) updateComboMode();
  else updateDelayMode(elapsed);

  Controls& controls = get_controls();
  if (controls.get_ACCEPT()) {
    onComboMenu = !onComboMenu;
    updateMode();
  }
  if (controls.get_BACK()) leave();

  // Set before the base update, so whatever that derives from the song position uses this frame's
  // time.
  if (FlxG::sound && FlxG::sound->music) Conductor::songPosition = FlxG::sound->music->get_time();
  MusicBeatState::update(elapsed);
}

void NoteOffsetState::beatHit() {
  MusicBeatState::beatHit();
  // The same beat can be reported more than once; only the first report has an effect.
  if (curBeat == lastBeatHit) return;
  if (curBeat % 2 == 0) {
    boyfriend->dance();
    gf->dance();
  }
  // Picks beats 2, 6, 10 and so on. A C++ remainder takes the sign of the dividend, so 4 is added
  // to cover negative beats: -2 gives -2, then 2, and matches as well.
  if (((curBeat % 4) + 4) % 4 == 2) {
    FlxG::camera->set_zoom(1.15);
    // A tween still running would pull the same zoom against the new one. At 128 BPM four beats
    // last 1.875 seconds, so normally the one-second tween has already ended.
    if (zoomTween) zoomTween->cancel();
    // The callbacks hold the screen weakly, because the screen holds the tweens; a strong
    // reference would form a cycle. Clearing the member on completion keeps later code from
    // cancelling a finished tween.
    Weak<NoteOffsetState> self(this);
    zoomTween = FlxTween::tween(Dynamic(static_cast<Object*>(FlxG::camera.get())), Dynamic::record({{"zoom", 1.0}}), 1,
                                {.onComplete =
                                     [self](FlxTween*) {
                                       if (Ref<NoteOffsetState> screen = self.lock()) screen->zoomTween = nullptr;
                                     },
                                 .ease = &FlxEase::circOut});
    beatText->set_alpha(1);
    // Every launch restarts from the same height. At 150 pixels a second upward against an
    // acceleration of 250, the text rises 45 pixels in 0.6 seconds and then begins to sink while
    // it fades.
    beatText->set_y(320);
    beatText->velocity->set_y(-150);
    if (beatTween) beatTween->cancel();
    beatTween = FlxTween::tween(Dynamic(static_cast<Object*>(beatText.get())), Dynamic::record({{"alpha", 0.0}}), 1,
                                {.onComplete =
                                     [self](FlxTween*) {
                                       if (Ref<NoteOffsetState> screen = self.lock()) screen->beatTween = nullptr;
                                     },
                                 .ease = &FlxEase::sineIn});
  }
  lastBeatHit = curBeat;
}

// Cancels the tweens again, for exits that do not pass through leave() and for tweens started by a
// beat after it. They act on the camera and the beat text, which should not be animated once the
// screen is gone.
void NoteOffsetState::destroy() {
  if (zoomTween) zoomTween->cancel();
  if (beatTween) beatTween->cancel();
  zoomTween = nullptr;
  beatTween = nullptr;
  MusicBeatState::destroy();
}

// The name "barPercent" must stay the same as the string given to the bar in create(), which looks
// the field up by it.
BT_REFLECT(NoteOffsetState, "options.NoteOffsetState") {
  c.ctor<>();
  c.field("boyfriend", &NoteOffsetState::boyfriend);
  c.field("gf", &NoteOffsetState::gf);
  c.field("camHUD", &NoteOffsetState::camHUD);
  c.field("camGame", &NoteOffsetState::camGame);
  c.field("camOther", &NoteOffsetState::camOther);
  c.field("coolText", &NoteOffsetState::coolText);
  c.field("rating", &NoteOffsetState::rating);
  c.field("comboNums", &NoteOffsetState::comboNums);
  c.field("dumbTexts", &NoteOffsetState::dumbTexts);
  c.field("barPercent", &NoteOffsetState::barPercent);
  c.field("delayMin", &NoteOffsetState::delayMin);
  c.field("delayMax", &NoteOffsetState::delayMax);
  c.field("timeBarBG", &NoteOffsetState::timeBarBG);
  c.field("timeBar", &NoteOffsetState::timeBar);
  c.field("timeTxt", &NoteOffsetState::timeTxt);
  c.field("beatText", &NoteOffsetState::beatText);
  c.field("beatTween", &NoteOffsetState::beatTween);
  c.field("changeModeText", &NoteOffsetState::changeModeText);
  c.field("holdTime", &NoteOffsetState::holdTime);
  c.field("onComboMenu", &NoteOffsetState::onComboMenu);
  c.field("holdingObjectType", &NoteOffsetState::holdingObjectType);
  c.field("startMousePos", &NoteOffsetState::startMousePos);
  c.field("startComboOffset", &NoteOffsetState::startComboOffset);
  c.field("zoomTween", &NoteOffsetState::zoomTween);
  c.field("lastBeatHit", &NoteOffsetState::lastBeatHit);
  c.method("createTexts", &NoteOffsetState::createTexts);
  c.method("reloadTexts", &NoteOffsetState::reloadTexts);
  c.method("repositionCombo", &NoteOffsetState::repositionCombo);
  c.method("updateMode", &NoteOffsetState::updateMode);
  c.method("updateNoteDelay", &NoteOffsetState::updateNoteDelay);
}
