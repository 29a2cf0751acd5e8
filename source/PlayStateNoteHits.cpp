// What the song screen's note half calls of its hit, miss and event half,
// as far as the notes need it: a hit marks the note, lights its receptor and
// takes a head note out of play; a miss costs health and counts for the
// rating; events get their lead time, are recorded by name and, when due,
// go to the scripts as "onEvent". The rest of those operations (singing and
// miss animations, score pop-ups, hit sounds, the built-in event effects,
// preloading characters for character changes) comes with the song
// screen's input, scoring and event dispatch, which are not built yet.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxTypedGroup.h"
#include "runtime/Dynamic.h"
#include "source/Conductor.h"
#include "source/Note.h"
#include "source/PlayState.h"
#include "source/StrumNote.h"

namespace {

// A hold piece that is not the last of its hold keeps its receptor lit for
// longer, so a hold reads as one light.
double litTime(const Note& note) {
  if (!note.isSustainNote) return 0.15;
  const FlxAnimation* cur = note.animation->get_curAnim();
  const bool end = cur && cur->name && cur->name->size() >= 3 &&
                   cur->name->compare(cur->name->size() - 3, 3, "end") == 0;
  return end ? 0.15 : 0.3;
}

// Kills a head note, splices it out of the active notes and destroys it.
void retireHit(PlayState& play, Note* note) {
  if (note->isSustainNote) return;
  note->kill();
  if (play.notes) play.notes->remove(note, true);
  note->destroy();
}

Dynamic noteArgs(PlayState& play, Note* note, int32_t lane) {
  const int32_t index = play.notes ? play.notes->indexOf(note) : -1;
  const std::optional<std::string>& type = note->get_noteType();
  return Dynamic::array({Dynamic(index), Dynamic(lane), type ? Dynamic(*type) : Dynamic(),
                         Dynamic(note->isSustainNote)});
}

void sendNoteEvent(PlayState& play, std::string_view event, const Dynamic& args) {
  std::vector<Dynamic> list;
  for (int32_t i = 0; i < args.length(); ++i) list.push_back(args.at(i));
  play.callOnLuas(event, list);
}

}  // namespace

void PlayState::goodNoteHit(Note* note) {
  if (!note || note->wasGoodHit) return;
  if (cpuControlled && (note->ignoreNote || note->hitCausesMiss)) return;
  Ref<Note> held(note);
  const int32_t lane = std::abs(note->noteData);
  if (note->hitCausesMiss) {
    noteMiss(note);
    note->wasGoodHit = true;
    retireHit(*this, note);
    return;
  }
  health += note->hitHealth * healthGain;
  if (cpuControlled) {
    StrumPlayAnim(false, lane % 4, litTime(*note));
  } else if (playerStrums) {
    for (int32_t i = 0; i < playerStrums->length; ++i) {
      StrumNote* strum = playerStrums->member(i);
      if (strum && strum->ID == lane) strum->playAnim("confirm", true);
    }
  }
  note->wasGoodHit = true;
  sendNoteEvent(*this, "goodNoteHit", noteArgs(*this, note, lane));
  retireHit(*this, note);
}

void PlayState::opponentNoteHit(Note* note) {
  if (!note) return;
  Ref<Note> held(note);
  const int32_t lane = std::abs(note->noteData);
  StrumPlayAnim(true, lane % 4, litTime(*note));
  note->hitByOpponent = true;
  sendNoteEvent(*this, "opponentNoteHit", noteArgs(*this, note, lane));
  retireHit(*this, note);
}

void PlayState::noteMiss(Note* note) {
  if (!note) return;
  Ref<Note> held(note);
  combo = 0;
  health -= note->missHealth * healthLoss;
  ++songMisses;
  if (!practiceMode) songScore -= 10;
  ++totalPlayed;
  RecalculateRating();
  sendNoteEvent(*this, "noteMiss", noteArgs(*this, note, note->noteData));
}

double PlayState::eventNoteEarlyTrigger(const EventNote& event) {
  const std::vector<Dynamic> args{Dynamic(event.event)};
  const Dynamic answer = callOnLuas("eventEarlyTrigger", args);
  double lead = 0;
  if (answer.isNumber()) lead = answer.asNumber();
  else if (answer.isString()) lead = std::strtod(answer.asString().c_str(), nullptr);
  if (lead != 0 && std::isfinite(lead)) return lead;
  return event.event == "Ruzo Rorazudo" ? 280 : 0;
}

void PlayState::eventPushed(const EventNote& event) { eventPushedMap.emplace(event.event, true); }

void PlayState::checkEventNote() {
  while (!eventNotes.empty()) {
    if (eventNotes.front().strumTime > Conductor::songPosition) break;
    const EventNote event = eventNotes.front();
    eventNotes.erase(eventNotes.begin());
    const std::vector<Dynamic> args{Dynamic(event.event), Dynamic(event.value1), Dynamic(event.value2)};
    callOnLuas("onEvent", args);
  }
}
