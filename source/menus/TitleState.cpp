/*
 * Builds the title screen in two stages and then lets music beats and key presses drive it. The
 * start-up work in `create` ends by starting a one-second timer, whose callback `startIntro` makes
 * the sprites and groups, so the methods that can run before that test their pointers first. From
 * then on `beatHit` counts beats to place and clear the intro lines, while `update` turns a press
 * into either `skipIntro` or the timed change of screen. The static flags outlive each screen:
 * `initialized` makes a later visit go straight to the title, and `closedState` stops the beat
 * count there. Timer and jingle callbacks hold a weak reference and ask `alive`, because the
 * object may still exist after `destroy`.
 */
#include "source/menus/TitleState.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxTimer.h"
#include "platform/Application.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/WeekData.h"
#include "source/input/Controls.h"
#include "source/input/PlayerSettings.h"
#include "source/menus/FlashingState.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/OutdatedState.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/Alphabet.h"
#include "source/presence/DiscordClient.h"
#include "source/shaders/ColorSwap.h"

// Stays false until the first `startIntro` has built everything. A first run diverted to the
// flashing-lights warning leaves it false, so the next title screen still plays the whole intro.
bool TitleState::initialized = false;
// Set when the leave timer fires. On later visits `beatHit` still animates the logo and the dancer
// but no longer counts beats.
bool TitleState::closedState = false;
// Asks the next `skipIntro` to look for a jingle. That call clears it again, so one request gives
// at most one jingle.
bool TitleState::playJingle = false;
std::string TitleState::updateVersion;

namespace {

// The easter-egg codes of the jingle branch and their sounds; the last one's
// jingle is not kept: the title comes after a fixed wait instead.
struct TitleJingle {
  // Must be written in upper case: `skipIntro` raises the saved text to upper case before it
  // compares.
  const char* code;
  const char* sound;
};
// The order matters. `skipIntro` recognises the jingle with the fixed wait by its place at the
// end, so a row appended here would take over that treatment.
constexpr TitleJingle kTitleJingles[] = {
    {"QUINDI", "JingleQuindi"}, {"ZUVEZ", "JingleZuvez"}, {"TAVREL", "JingleTavrel"}, {"INKGROVE", "JingleInkgrove"}};

}  // namespace

TitleState::TitleState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

TitleState::~TitleState() = default;

void TitleState::initClass() {
  initialized = false;
  closedState = false;
  playJingle = false;
  updateVersion.clear();
}

Dynamic TitleState::readTitleLayout() {
  return parseTitleLayout(Paths::getTextFromFile(kLayoutFile), kLayoutFile);
}

void TitleState::create() {
  Paths::clearStoredMemory();
  Paths::clearUnusedMemory();
  WeekData::loadTheFirstEnabledMod();
  if (FlxG::game) FlxG::game->focusLostFramerate = 60;
  if (FlxG::sound) {
    FlxG::sound->muteKeys = ClientPrefs::muteKeys;
    FlxG::sound->volumeDownKeys = ClientPrefs::volumeDownKeys;
    FlxG::sound->volumeUpKeys = ClientPrefs::volumeUpKeys;
  }
  if (FlxG::keys) FlxG::keys->preventDefaultKeys = {FlxKey::TAB};
  PlayerSettings::init();

  const std::vector<std::vector<std::string>> pairs = getIntroTextShit();
  // The pair is drawn once per screen and kept for beats 9 and 11. An empty list has nothing to
  // draw from, hence the test and the single empty text as a fallback.
  if (!pairs.empty() && FlxG::random) curWacky = *FlxG::random->getObject(pairs);
  if (curWacky.empty()) curWacky = {""};
  swagShader = make<ColorSwap>();

  MusicBeatState::create();

  MainMenuState::loadSettings();
  Highscore::load();
  titleJSON = readTitleLayout();

  // Applied only before the first intro, so coming back to the title does not override a window
  // mode chosen since. A saved value that is not a boolean is ignored.
  if (!initialized && FlxG::save && FlxG::save->data.get("fullscreen").isBool() &&
      FlxG::save->data.get("fullscreen").boolValue())
    FlxG::set_fullscreen(true);
  if (FlxG::save) WeekData::loadWeekCompleted(FlxG::save->data);
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);

  // No stored "flashing" value means the choice has not been saved yet. The `leftState` test keeps
  // a save that still lacks the value from sending the player back to the warning again and again.
  // Returning here also means that no intro timer is started on a screen about to be replaced.
  if (FlxG::save && FlxG::save->data.get("flashing").isNull() && !FlashingState::leftState) {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    MusicBeatState::switchState(make<FlashingState>());
    return;
  }

  // The flag outlives the screen, so a second visit neither starts the client again nor adds
  // another exit listener.
  if (!DiscordClient::isInitialized) {
    DiscordClient::initialize();
    if (platform::Application* app = platform::Application::current())
      app->addExitListener([](int) { DiscordClient::shutdown(); });
  }
  Weak<TitleState> self(this);
  introTimer_ = make<FlxTimer>();
  introTimer_->start(1, [self](FlxTimer*) {
    if (TitleState* screen = self.get(); screen && screen->alive()) screen->startIntro();
  });
}

std::vector<std::vector<std::string>> TitleState::getIntroTextShit() {
  const std::optional<std::string> text = Paths::getTextFromFile(kIntroFile, true);
  if (!text) {
    BT_TRACE(std::string(kIntroFile) + ": missing; the intro shows no pair");
    return {};
  }
  return parseIntroText(*text);
}

// Starts the track silent and raises it to 0.7 over four seconds, so it is at about 0.35 after
// two. If the track cannot be loaded, whatever is playing goes on.
void TitleState::fadeInMenuMusic() {
  if (!FlxG::sound) return;
  Ref<platform::Sound> music = Paths::music("ombrivo");
  if (!music) return;
  FlxG::sound->playMusic(music, 0);
  if (FlxG::sound->music) FlxG::sound->music->fadeIn(4, 0, 0.7);
}

void TitleState::flash(double seconds) {
  // A player who turned flashing lights off gets no white flash.
  if (ClientPrefs::flashing && FlxG::camera) FlxG::camera->flash(0xFFFFFFFF, seconds);
}

void TitleState::startIntro() {
  // Music that is already playing is not restarted, and on a later visit none is started here at
  // all.
  if (!initialized && !(FlxG::sound && FlxG::sound->music && FlxG::sound->music->get_playing())) fadeInMenuMusic();

  // `parseTitleLayout` has already forced the tempo into its range, so no check is needed. At the
  // default 100 a beat lasts 0.6 s and the 16 beats of the intro take 9.6 s.
  Conductor::changeBPM(titleJSON.get("bpm").asNumber());
  persistentUpdate = true;

  bg = make<FlxSprite>();
  const std::string background = titleJSON.get("backgroundSprite").asString();
  Ref<FlxGraphic> picture;
  // An empty name, the word "none" and a picture that fails to load all end in the plain black
  // background below.
  if (!background.empty() && background != "none") picture = Paths::image(background);
  if (picture) bg->loadGraphic(picture);
  else bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
  add(bg);

  logoBl = make<FlxSprite>(titleJSON.get("titlex").asNumber(), titleJSON.get("titley").asNumber());
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("logoBumpin")) logoBl->set_frames(frames);
  logoBl->set_antialiasing(ClientPrefs::globalAntialiasing);
  logoBl->animation->addByPrefix("bump", "logo bumpin", 24, false);
  logoBl->animation->play("bump");
  logoBl->updateHitbox();

  swagShader = make<ColorSwap>();

  gfDance = make<FlxSprite>(titleJSON.get("gfx").asNumber(), titleJSON.get("gfy").asNumber());
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("gfDanceTitle")) gfDance->set_frames(frames);
  // The left half opens with frame 30 and goes on with 0 to 14, which makes 16 frames; the right
  // half is 15 to 29. At 24 frames a second they last about 0.67 s and 0.63 s, and neither loops:
  // each waits on its last frame for the next beat.
  std::vector<int32_t> left{30}, right;
  for (int32_t i = 0; i <= 14; ++i) left.push_back(i);
  for (int32_t i = 15; i <= 29; ++i) right.push_back(i);
  gfDance->animation->addByIndices("danceLeft", "gfDance", left, "", 24, false);
  gfDance->animation->addByIndices("danceRight", "gfDance", right, "", 24, false);
  gfDance->set_antialiasing(ClientPrefs::globalAntialiasing);

  add(gfDance);
  // The dancer and the logo share one shader, so the hue that `update` changes moves both
  // together. The prompt does not get it.
  gfDance->shader = swagShader->shader;
  add(logoBl);
  logoBl->shader = swagShader->shader;

  titleText = make<FlxSprite>(titleJSON.get("startx").asNumber(), titleJSON.get("starty").asNumber());
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("titleEnter")) titleText->set_frames(frames);
  titleText->animation->addByPrefix("idle", "Press Enter to Begin", 24);
  titleText->animation->addByPrefix("press", "ENTER PRESSED", 24);
  titleText->set_antialiasing(ClientPrefs::globalAntialiasing);
  titleText->animation->play("idle");
  titleText->updateHitbox();
  add(titleText);

  // Added after the title sprites, so its black sheet hides them until `endIntroLayer` takes the
  // group away. `textGroup` is never added to the screen: it only records which members of
  // `credGroup` are text lines, so that clearing the lines leaves the sheet in place.
  credGroup = make<FlxGroup>();
  add(credGroup);
  textGroup = make<FlxGroup>();

  blackScreen = make<FlxSprite>();
  blackScreen->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
  credGroup->add(blackScreen);

  igSpr = make<FlxSprite>(0, FlxG::height * 0.52);
  if (Ref<FlxGraphic> logo = Paths::image("inkgrove_logo")) igSpr->loadGraphic(logo);
  add(igSpr);
  igSpr->set_visible(false);
  // The order counts: scale to 80 percent, refresh the hitbox, then centre, because centring uses
  // the hitbox width. A picture 333 wide becomes 266.
  igSpr->setGraphicSize(std::trunc(igSpr->get_width() * 0.8));
  igSpr->updateHitbox();
  igSpr->screenCenter(FlxAxes::X);
  igSpr->set_antialiasing(ClientPrefs::globalAntialiasing);

  // `initialized` is tested before it is set, so the first visit plays the intro and every later
  // one drops the black layer at once.
  if (initialized) skipIntro();
  else initialized = true;
}

// Rows are 60 pixels apart and begin at 200 plus the offset, added to the line's own y. With
// offset 15, row 0 adds 215 and row 1 adds 275. The line joins both groups: one draws it, the
// other counts it.
void TitleState::addIntroLine(const std::string& text, int32_t index, double offset) {
  Ref<Alphabet> line = make<Alphabet>(0, 0, text, true, false);
  line->screenCenter(FlxAxes::X);
  line->set_y(line->get_y() + index * 60 + 200 + offset);
  credGroup->add(line);
  textGroup->add(line);
}

void TitleState::createCoolText(const std::vector<std::string>& textArray, double offset) {
  if (!credGroup || !textGroup) return;
  for (size_t i = 0; i < textArray.size(); ++i) addIntroLine(textArray[i], int32_t(i), offset);
}

void TitleState::addMoreText(const std::string& text, double offset) {
  if (!credGroup || !textGroup) return;
  // The number of lines already shown is the new line's row, so it lands below them. On beat 3 one
  // line is up, and the three new ones take rows 1, 2 and 3.
  addIntroLine(text, textGroup->length, offset);
}

void TitleState::deleteCoolText() {
  if (!credGroup || !textGroup) return;
  // Removes from the front with splicing, so the length shrinks on each pass and the loop ends. An
  // empty slot at the front stops it too, since it could not be removed by pointer.
  while (textGroup->length > 0) {
    Ref<FlxBasic> first = textGroup->members.empty() ? nullptr : textGroup->members.front();
    if (!first) break;
    credGroup->remove(first.get(), true);
    textGroup->remove(first.get(), true);
  }
}

void TitleState::beatHit() {
  MusicBeatState::beatHit();
  // Forced, so the bump restarts even if the previous one is still running.
  if (logoBl) logoBl->animation->play("bump", true);
  if (gfDance) {
    // The flag is flipped before it is read: the first beat turns false into true and plays
    // "danceRight", the second plays "danceLeft".
    danceLeft = !danceLeft;
    gfDance->animation->play(danceLeft ? "danceRight" : "danceLeft");
  }
  if (closedState) return;
  // Counting goes on after the player skips the intro. Later lines then go into a `credGroup` that
  // is no longer on the screen, and `skipIntro` on beat 16 returns at once.
  ++sickBeats;
  switch (sickBeats) {
    case 1: createCoolText({"Morva Engine by"}, 15); break;
    case 3:
      addMoreText("Quindi Arrow", 15);
      addMoreText("Zuvez Linden", 15);
      addMoreText("Tavrel Moss", 15);
      break;
    case 4: deleteCoolText(); break;
    case 5: createCoolText({"Not associated", "with"}, -40); break;
    case 7:
      addMoreText("inkgrove", -40);
      if (igSpr) igSpr->set_visible(true);
      break;
    case 8:
      deleteCoolText();
      if (igSpr) igSpr->set_visible(false);
      break;
    case 9: createCoolText({curWacky.empty() ? std::string() : curWacky[0]}); break;
    case 11: addMoreText(curWacky.size() > 1 ? curWacky[1] : std::string()); break;
    case 12: deleteCoolText(); break;
    case 13: addMoreText("Quindi"); break;
    case 14: addMoreText("Zuvez"); break;
    case 15: addMoreText("Tavrel"); break;
    case 16: skipIntro(); break;
    default: break;
  }
}

// Takes the layer off the screen but keeps the pointers, so later beats can still use the groups
// and the picture without a null.
void TitleState::endIntroLayer(double flashSeconds) {
  if (igSpr) remove(igSpr.get());
  if (credGroup) remove(credGroup.get());
  flash(flashSeconds);
}

void TitleState::skipIntro() {
  if (skippedIntro) return;
  if (!playJingle) {
    endIntroLayer(4);
    skippedIntro = true;
    return;
  }
  std::string code = FlxG::save ? FlxG::save->data.get("morvaDevsEasterEgg").asString() : std::string();
  // The cast is needed because `std::toupper` is undefined for negative values, which a plain
  // `char` can hold for non-ASCII bytes.
  for (char& c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
  const TitleJingle* jingle = nullptr;
  for (const TitleJingle& j : kTitleJingles)
    if (code == j.code) jingle = &j;
  Ref<platform::Sound> sound = jingle ? Paths::sound(jingle->sound) : nullptr;
  if (!sound || !FlxG::sound) {
    // No code, or a jingle that cannot play: the title comes as usual.
    endIntroLayer(2);
    skippedIntro = true;
    playJingle = false;
    fadeInMenuMusic();
    return;
  }
  const bool kept = jingle != &kTitleJingles[std::size(kTitleJingles) - 1];
  jingle_ = FlxG::sound->play(FlxSoundAsset(sound), 1, false, nullptr, !kept);
  // Blocks the confirm press in `update` while the jingle plays. Each branch below releases it:
  // after 3.2 s, at the end of the sound, or at once if no sound object came back.
  transitioning = true;
  Weak<TitleState> self(this);
  if (!kept) {
    jingleTimer_ = make<FlxTimer>();
    jingleTimer_->start(3.2, [self](FlxTimer*) {
      TitleState* screen = self.get();
      if (!screen || !screen->alive()) return;
      screen->endIntroLayer(0.6);
      screen->transitioning = false;
    });
  } else {
    // Here the title shows straight away under the flash, and the menu music returns only when the
    // jingle has finished.
    endIntroLayer(3);
    if (jingle_) {
      jingle_->onComplete = [self] {
        TitleState* screen = self.get();
        if (!screen || !screen->alive()) return;
        screen->fadeInMenuMusic();
        screen->transitioning = false;
      };
    } else {
      transitioning = false;
    }
  }
  playJingle = false;
  // Set without waiting for the jingle, so another press or beat 16 cannot start a second one.
  skippedIntro = true;
}

void TitleState::update(double elapsed) {
  // Copied before the base update at the end of this method, so that update works with this
  // frame's music time. While nothing plays, the last position stays.
  if (FlxG::sound && FlxG::sound->music && FlxG::sound->music->get_playing())
    Conductor::songPosition = FlxG::sound->music->get_time();

  bool pressedEnter = FlxG::keys && FlxG::keys->anyJustPressed({FlxKey::ENTER});
  pressedEnter = pressedEnter || get_controls().get_ACCEPT();
  if (FlxG::gamepads && FlxG::gamepads->lastActive &&
      FlxG::gamepads->lastActive->checkStatus(FlxGamepadInputID::START, FlxInputState::JUST_PRESSED))
    pressedEnter = true;

  // This test must come before the skip below. A press that skips sets `skippedIntro` only
  // afterwards, so the same frame cannot also leave the title. `transitioning` then keeps further
  // presses from starting a second leave timer.
  if (initialized && !transitioning && skippedIntro && pressedEnter) {
    if (titleText) titleText->animation->play("press");
    flash(1);
    if (FlxG::sound) FlxG::sound->play(FlxSoundAsset(Paths::sound("confirmMenu")), 0.7);
    transitioning = true;
    Weak<TitleState> self(this);
    leaveTimer_ = make<FlxTimer>();
    leaveTimer_->start(1, [self](FlxTimer*) {
      TitleState* screen = self.get();
      if (!screen || !screen->alive()) return;
      // Read when the timer fires, so a `mustUpdate` set during the one-second wait still decides
      // the next screen.
      if (screen->mustUpdate) MusicBeatState::switchState(make<OutdatedState>());
      else MusicBeatState::switchState(make<MainMenuState>());
      closedState = true;
    });
  }
  if (initialized && pressedEnter && !skippedIntro) skipIntro();

  if (swagShader) {
    // Scaled by elapsed time, so the speed does not depend on the frame rate: holding a direction
    // for half a second shifts the hue by 0.05.
    if (get_controls().get_UI_LEFT()) swagShader->set_hue(swagShader->get_hue() - elapsed * 0.1);
    if (get_controls().get_UI_RIGHT()) swagShader->set_hue(swagShader->get_hue() + elapsed * 0.1);
  }
  MusicBeatState::update(elapsed);
}

void TitleState::destroy() {
  // Set first, so any callback that still runs finds the screen not alive and does nothing.
  destroyed_ = true;
  for (Ref<FlxTimer>* t : {&introTimer_, &leaveTimer_, &jingleTimer_})
    if (*t) {
      (*t)->cancel();
      *t = nullptr;
    }
  // The sound may play on after the screen is gone, so its callback is detached before the
  // reference is dropped.
  if (jingle_) jingle_->onComplete = nullptr;
  jingle_ = nullptr;
  MusicBeatState::destroy();
  blackScreen = igSpr = logoBl = gfDance = titleText = bg = nullptr;
  credGroup = textGroup = nullptr;
  swagShader = nullptr;
}

BT_REFLECT(TitleState, "TitleState") {
  c.ctor<>();
  c.staticField("initialized", &TitleState::initialized);
  c.staticField("closedState", &TitleState::closedState);
  c.staticField("playJingle", &TitleState::playJingle);
  c.staticField("updateVersion", &TitleState::updateVersion);
  // These three names point at the lists in `ClientPrefs` itself, not at copies, so a change
  // through either class is seen by both.
  c.staticField("muteKeys", &ClientPrefs::muteKeys);  // the lists the bindings fill
  c.staticField("volumeDownKeys", &ClientPrefs::volumeDownKeys);
  c.staticField("volumeUpKeys", &ClientPrefs::volumeUpKeys);
  c.field("mustUpdate", &TitleState::mustUpdate);
  c.field("logoBl", &TitleState::logoBl);
  c.field("gfDance", &TitleState::gfDance);
  c.field("titleText", &TitleState::titleText);
  c.field("danceLeft", &TitleState::danceLeft);
  c.field("transitioning", &TitleState::transitioning);
  c.field("sickBeats", &TitleState::sickBeats);
  c.field("skippedIntro", &TitleState::skippedIntro);
}
