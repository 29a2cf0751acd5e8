// Game-state, input and camera callbacks: the player's controls, the space
// bar and the mouse; the song's score, misses, hits, health and rating; the
// song clock; and the song screen's cameras. Each reads or writes the running
// song screen at once and does nothing (or answers false or 0) while there is
// none. Key and button names are compared exactly; an unknown key name
// answers false, an unknown button name means the left button.

#include <cstdint>
#include <string>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "source/core/Conductor.h"
#include "source/play/PlayState.h"
#include "source/play/Scoring.h"
#include "source/script/TavrelLuaCallbacks.h"
#include "source/script/callbacks/ScriptSong.h"
#include "source/script/callbacks/TavrelLuaObjects.h"
#include "source/script/callbacks/TavrelLuaSprites.h"

namespace {

// ---- keys

enum class GameKeyAsk { JustPressed, Pressed, Released };

// The control each script key name reads, by question; none: always false.
struct GameKeyName {
  const char* name;
  const char* justPressed;
  const char* pressed;
  const char* released;
};

constexpr GameKeyName kGameKeyNames[] = {
    {"left", "NOTE_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_R"},
    {"down", "NOTE_DOWN_P", "NOTE_DOWN", "NOTE_DOWN_R"},
    {"up", "NOTE_UP_P", "NOTE_UP", "NOTE_UP_R"},
    {"right", "NOTE_RIGHT_P", "NOTE_RIGHT", "NOTE_RIGHT_R"},
    {"accept", "ACCEPT", nullptr, nullptr},
    {"back", "BACK", nullptr, nullptr},
    {"pause", "PAUSE", nullptr, nullptr},
    {"reset", "RESET", nullptr, nullptr},
};

// The space bar is read from the keyboard itself, whatever the bindings.
bool gameKey(const TavrelLua& host, const std::string& name, GameKeyAsk ask) {
  if (name == "space") {
    const int32_t state = ask == GameKeyAsk::JustPressed ? FlxInputState::JUST_PRESSED
                          : ask == GameKeyAsk::Pressed   ? FlxInputState::PRESSED
                                                         : FlxInputState::JUST_RELEASED;
    return FlxG::keys && FlxG::keys->checkStatus(FlxKey::SPACE, state);
  }
  PlayState* song = songOf(host);
  if (!song) return false;
  for (const GameKeyName& key : kGameKeyNames) {
    if (name != key.name) continue;
    const char* control = ask == GameKeyAsk::JustPressed ? key.justPressed
                          : ask == GameKeyAsk::Pressed   ? key.pressed
                                                         : key.released;
    return control && song->getControl(control);
  }
  return false;
}

bool keyJustPressed(TavrelLua& host, std::string name) { return gameKey(host, name, GameKeyAsk::JustPressed); }
bool keyPressed(TavrelLua& host, std::string name) { return gameKey(host, name, GameKeyAsk::Pressed); }
bool keyReleased(TavrelLua& host, std::string name) { return gameKey(host, name, GameKeyAsk::Released); }

// ---- the mouse

bool mouseClicked(TavrelLua& /*host*/, std::string button) {
  FlxMouse* mouse = FlxG::get_mouse().get();
  if (!mouse) return false;
  if (button == "middle") return mouse->get_justPressedMiddle();
  if (button == "right") return mouse->get_justPressedRight();
  return mouse->get_justPressed();
}

bool mousePressed(TavrelLua& /*host*/, std::string button) {
  FlxMouse* mouse = FlxG::get_mouse().get();
  if (!mouse) return false;
  if (button == "middle") return mouse->get_pressedMiddle();
  if (button == "right") return mouse->get_pressedRight();
  return mouse->get_pressed();
}

bool mouseReleased(TavrelLua& /*host*/, std::string button) {
  FlxMouse* mouse = FlxG::get_mouse().get();
  if (!mouse) return false;
  if (button == "middle") return mouse->get_justReleasedMiddle();
  if (button == "right") return mouse->get_justReleasedRight();
  return mouse->get_justReleased();
}

double getMouseX(TavrelLua& host, std::string camera) {
  Ref<FlxCamera> cam = TavrelLuaSprites::cameraFromString(host, camera);
  return FlxG::get_mouse() && cam ? FlxG::get_mouse()->getScreenPosition(cam.get())->get_x() : 0.0;
}

double getMouseY(TavrelLua& host, std::string camera) {
  Ref<FlxCamera> cam = TavrelLuaSprites::cameraFromString(host, camera);
  return FlxG::get_mouse() && cam ? FlxG::get_mouse()->getScreenPosition(cam.get())->get_y() : 0.0;
}

// ---- score, misses and hits

// A script's count saturates instead of wrapping past the integer range.
template <int32_t RunScore::*Field, bool Add>
void gameCount(TavrelLua& host, int32_t value) {
  PlayState* song = songOf(host);
  if (!song) return;
  int32_t& count = song->runScore.*Field;
  count = Add ? Scoring::saturatingAdd(count, value) : value;
  song->RecalculateRating();
}

// ---- health and rating (written as they come: the screen's own update
// caps the health and its death check reads it)

void setHealth(TavrelLua& host, double value) {
  if (PlayState* song = songOf(host)) song->health = value;
}
void addHealth(TavrelLua& host, double value) {
  if (PlayState* song = songOf(host)) song->health += value;
}
double getHealth(TavrelLua& host) { return songOf(host) ? songOf(host)->health : 0.0; }

void setRatingPercent(TavrelLua& host, double value) {
  if (PlayState* song = songOf(host)) song->runScore.ratingPercent = value;
}
void setRatingName(TavrelLua& host, std::string value) {
  if (PlayState* song = songOf(host)) song->runScore.ratingName = value;
}
void setRatingFC(TavrelLua& host, std::string value) {
  if (PlayState* song = songOf(host)) song->runScore.ratingFC = value;
}

double getSongPosition(TavrelLua& /*host*/) { return Conductor::songPosition; }

// ---- cameras

void cameraSetTarget(TavrelLua& host, std::string target) {
  if (PlayState* song = songOf(host)) song->moveCamera(target == "dad");
}

void cameraShake(TavrelLua& host, std::string camera, double intensity, double duration) {
  if (Ref<FlxCamera> cam = TavrelLuaSprites::cameraFromString(host, camera)) cam->shake(intensity, duration, nullptr, true);
}

void cameraFlash(TavrelLua& host, std::string camera, std::string colour, double duration, bool forced) {
  if (Ref<FlxCamera> cam = TavrelLuaSprites::cameraFromString(host, camera))
    cam->flash(TavrelLuaObjects::colorFromText(colour).value_or(0u), duration, nullptr, forced);
}

void cameraFade(TavrelLua& host, std::string camera, std::string colour, double duration, bool forced) {
  if (Ref<FlxCamera> cam = TavrelLuaSprites::cameraFromString(host, camera))
    cam->fade(TavrelLuaObjects::colorFromText(colour).value_or(0u), duration, false, nullptr, forced);
}

}  // namespace

void registerGameCallbacks(TavrelLuaCallbacks& cb) {
  cb.add("mouseClicked", &mouseClicked);
  cb.add("mousePressed", &mousePressed);
  cb.add("mouseReleased", &mouseReleased);
  cb.add("addScore", &gameCount<&RunScore::songScore, true>, defaults(0));
  cb.add("addMisses", &gameCount<&RunScore::songMisses, true>, defaults(0));
  cb.add("addHits", &gameCount<&RunScore::songHits, true>, defaults(0));
  cb.add("setScore", &gameCount<&RunScore::songScore, false>, defaults(0));
  cb.add("setMisses", &gameCount<&RunScore::songMisses, false>, defaults(0));
  cb.add("setHits", &gameCount<&RunScore::songHits, false>, defaults(0));
  cb.add("setHealth", &setHealth, defaults(0.0));
  cb.add("addHealth", &addHealth, defaults(0.0));
  cb.add("getHealth", &getHealth);
  cb.add("keyJustPressed", &keyJustPressed);
  cb.add("keyPressed", &keyPressed);
  cb.add("keyReleased", &keyReleased);
  cb.add("getSongPosition", &getSongPosition);
  cb.add("cameraSetTarget", &cameraSetTarget);
  cb.add("cameraShake", &cameraShake);
  cb.add("cameraFlash", &cameraFlash);
  cb.add("cameraFade", &cameraFade);
  cb.add("setRatingPercent", &setRatingPercent);
  cb.add("setRatingName", &setRatingName);
  cb.add("setRatingFC", &setRatingFC);
  cb.add("getMouseX", &getMouseX);
  cb.add("getMouseY", &getMouseY);
}
