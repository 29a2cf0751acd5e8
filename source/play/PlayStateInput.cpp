// The song screen's key input: the press and release handlers of the four
// lanes, the lane of a key, the per-frame held pass and the control query.
//
// A press is judged against the instrumental's real play position at the
// moment the key went down: its position as the key event arrives, less the
// time the event waited in the system's queue (up to a frame or a stall), so
// that the rating does not depend on the frame rate. Before the song starts (the countdown) the
// engine's music may still be the menu's or nothing at all, so the clock is
// only moved to the music's position when the music is this song's
// instrumental and playing; otherwise the press is judged on the song clock.

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/KeyboardEvent.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/input/Controls.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/StrumNote.h"

namespace {

// The most a press is moved back in time: a key that went down longer ago
// (a long stall, a stamp from another clock) is judged this long before now.
constexpr int32_t kMaxPressAgeMs = 250;

bool animIs(FlxSprite* sprite, std::string_view name) {
  if (!sprite || !sprite->animation) return false;
  FlxAnimation* anim = sprite->animation->get_curAnim();
  return anim && anim->name && *anim->name == name;
}

// Held, pressed and released states of the four note controls, lane order.
void readHeld(Controls& c, bool (&out)[4]) {
  out[0] = c.get_NOTE_LEFT();
  out[1] = c.get_NOTE_DOWN();
  out[2] = c.get_NOTE_UP();
  out[3] = c.get_NOTE_RIGHT();
}
void readPressed(Controls& c, bool (&out)[4]) {
  out[0] = c.get_NOTE_LEFT_P();
  out[1] = c.get_NOTE_DOWN_P();
  out[2] = c.get_NOTE_UP_P();
  out[3] = c.get_NOTE_RIGHT_P();
}
void readReleased(Controls& c, bool (&out)[4]) {
  out[0] = c.get_NOTE_LEFT_R();
  out[1] = c.get_NOTE_DOWN_R();
  out[2] = c.get_NOTE_UP_R();
  out[3] = c.get_NOTE_RIGHT_R();
}

}  // namespace

int32_t PlayState::getKeyFromEvent(int32_t key) {
  if (key == -1) return -1;
  const int32_t lanes = std::min<int32_t>(4, static_cast<int32_t>(keysArray.size()));
  for (int32_t lane = 0; lane < lanes; ++lane) {
    for (int32_t bound : keysArray[static_cast<size_t>(lane)]) {
      if (bound == key) return lane;
    }
  }
  return -1;
}

bool PlayState::instrumentalPlaying() const {
  if (startingSong || !FlxG::sound) return false;
  FlxSound* music = FlxG::sound->music.get();
  return music && music->get_playing() && std::isfinite(music->get_time());
}

void PlayState::judgePress(int32_t lane, int32_t ageMs) {
  // Judged on the instrumental's own position while it plays this song, as
  // it stood when the key went down.
  const double remembered = Conductor::songPosition;
  if (instrumentalPlaying()) {
    const int32_t age = std::clamp<int32_t>(ageMs, 0, kMaxPressAgeMs);
    Conductor::songPosition = FlxG::sound->music->get_time() - age;
  }

  bool mayMiss = !ClientPrefs::ghostTapping;
  pressCandidates_.clear();
  Ref<FlxTypedGroup<Note>> group = notes;
  for (int32_t i = 0; group && i < group->length; ++i) {
    Note* note = group->member(i);
    if (!note || !note->get_exists() || !note->get_alive()) continue;
    if (!note->canBeHit || !note->mustPress || note->tooLate || note->wasGoodHit || note->isSustainNote) continue;
    if (note->noteData == lane) pressCandidates_.push_back(Ref<Note>(note));
    mayMiss = true;
  }
  // In time order, equal times as they came: an insertion sort, stable like
  // std::stable_sort but without its buffer (a press allocates nothing); a
  // press has the few notes of one lane in reach.
  auto earlier = [](const Ref<Note>& a, const Ref<Note>& b) {
    return static_cast<int64_t>(a->strumTime - b->strumTime) < 0;
  };
  for (size_t i = 1; i < pressCandidates_.size(); ++i)
    for (size_t j = i; j > 0 && earlier(pressCandidates_[j], pressCandidates_[j - 1]); --j)
      std::swap(pressCandidates_[j], pressCandidates_[j - 1]);

  if (!pressCandidates_.empty()) {
    // One press takes the earliest note and every further one within 1 ms of
    // all taken so far; the first that is not stops the press.
    double minHit = 0;
    double maxHit = 0;
    bool any = false;
    for (const Ref<Note>& note : pressCandidates_) {
      const double t = note->strumTime;
      // The note farthest from t among those hit is the earliest or the latest.
      if (any && (std::fabs(t - minHit) >= 1 || std::fabs(t - maxHit) >= 1)) break;
      minHit = any ? std::min(minHit, t) : t;
      maxHit = any ? std::max(maxHit, t) : t;
      any = true;
      if (!note->get_alive()) continue;  // taken out by an earlier hit's handlers
      goodNoteHit(note.get());
      if (!isRunning()) break;
    }
  } else if (mayMiss) {
    noteMissPress(lane);
    if (isRunning()) {
      Dynamic args[1] = {Dynamic(lane)};
      callOnLuas("noteMissPress", args);
    }
  }
  pressCandidates_.clear();
  if (lane >= 0 && lane < static_cast<int32_t>(keysPressed.size())) keysPressed[static_cast<size_t>(lane)] = true;
  Conductor::songPosition = remembered;
}

void PlayState::onKeyPress(platform::KeyboardEvent* event) {
  if (!event) return;
  const int32_t key = event->keyCode;
  const int32_t lane = getKeyFromEvent(key);
  if (cpuControlled || paused || lane < 0) return;
  // The operating system's key repeat reaches here as further key-downs of
  // a held key: only the first one of a press counts.
  const bool fresh = ClientPrefs::controllerMode ||
                     (FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED));
  if (!fresh) return;
  Ref<PlayState> self(this);

  if (!(boyfriend && boyfriend->stunned) && generatedMusic && !endingSong) judgePress(lane, event->age);
  if (!isRunning()) return;

  if (playerStrums) {
    if (StrumNote* strum = playerStrums->member(lane); strum && !animIs(strum, "confirm")) {
      strum->playAnim("pressed");
      strum->resetAnim = 0;
    }
  }
  Dynamic args[1] = {Dynamic(lane)};
  callOnLuas("onKeyPress", args);
}

void PlayState::onKeyRelease(platform::KeyboardEvent* event) {
  if (!event) return;
  const int32_t lane = getKeyFromEvent(event->keyCode);
  if (cpuControlled || paused || lane < 0) return;
  if (playerStrums) {
    if (StrumNote* strum = playerStrums->member(lane)) {
      strum->playAnim("static");
      strum->resetAnim = 0;
    }
  }
  Dynamic args[1] = {Dynamic(lane)};
  callOnLuas("onKeyRelease", args);
}

void PlayState::sendLaneEvent(bool down, int32_t lane) {
  if (lane < 0 || lane >= static_cast<int32_t>(keysArray.size()) || keysArray[static_cast<size_t>(lane)].empty()) {
    return;
  }
  const int32_t key = keysArray[static_cast<size_t>(lane)].front();
  // The handlers read only the key code and keep no hold on the event.
  platform::KeyboardEvent event(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true,
                                true, -1, key);
  if (down) onKeyPress(&event);
  else onKeyRelease(&event);
}

void PlayState::keyShit() {
  Ref<PlayState> self(this);
  Controls& controls = get_controls();
  bool held[4];
  readHeld(controls, held);

  if (ClientPrefs::controllerMode) {
    bool pressed[4];
    readPressed(controls, pressed);
    for (int32_t lane = 0; lane < 4 && isRunning(); ++lane) {
      if (pressed[lane]) sendLaneEvent(true, lane);
    }
  }
  if (!isRunning()) return;

  if (!(boyfriend && boyfriend->stunned) && generatedMusic) {
    Ref<FlxTypedGroup<Note>> group = notes;
    for (int32_t i = 0; group && i < group->length && isRunning(); ++i) {
      Note* note = group->member(i);
      if (!note || !note->get_exists() || !note->get_alive() || !note->isSustainNote) continue;
      if (note->noteData < 0 || note->noteData > 3 || !held[note->noteData]) continue;
      if (note->canBeHit && note->mustPress && !note->tooLate && !note->wasGoodHit) goodNoteHit(note);
    }
    if (!isRunning()) return;
    const bool anyHeld = held[0] || held[1] || held[2] || held[3];
    if (!(anyHeld && !endingSong) && singPoseOver(boyfriend.get())) boyfriend->dance();
  }

  if (ClientPrefs::controllerMode) {
    bool released[4];
    readReleased(controls, released);
    for (int32_t lane = 0; lane < 4 && isRunning(); ++lane) {
      if (released[lane]) sendLaneEvent(false, lane);
    }
  }
}

bool PlayState::getControl(const std::string& key) {
  Controls& controls = get_controls();
  const Dynamic target(static_cast<Object*>(&controls));
  if (!Reflect::hasField(target, key)) return false;
  const Dynamic value = Reflect::field(target, key);
  return value.isBool() && value.asBool();
}
