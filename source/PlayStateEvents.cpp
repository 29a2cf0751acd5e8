// The chart events of a running song, as far as the chart conversion and the
// frame need them: an event gets its lead time, is recorded by name and,
// when due, goes to the scripts as "onEvent". The built-in event effects and
// the preloading of characters for character changes come with the event
// dispatch, which is not built yet.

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
