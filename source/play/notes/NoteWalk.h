#pragma once
// The walk over a group of active notes that the song screen and the chart
// play test run every frame. It goes by index and re-reads the group's
// length at every slot: a note the step takes out of the group (retired,
// hit, or removed with others of its stack), or moves within it, never makes
// the walk skip the note that followed it or visit one twice. Empty, dead
// and non-existing slots are passed over. Allocates nothing.

#include <cstdint>

#include "engine/group/FlxTypedGroup.h"
#include "source/play/notes/Note.h"

template <class Step>
void walkLiveNotes(FlxTypedGroup<Note>& group, Step&& step) {
  int32_t i = 0;
  while (i < group.length) {
    Note* note = group.member(i);
    if (!note || !note->get_exists() || !note->get_alive()) {
      ++i;
      continue;
    }
    Ref<Note> held(note);
    Ref<Note> following(group.member(i + 1));
    step(note);
    if (group.member(i) == note) {
      ++i;
      continue;
    }
    // The note left its slot: carry on after it if it moved, else at the
    // note that followed it.
    const int32_t moved = group.indexOf(note);
    if (moved >= 0) {
      i = moved + 1;
    } else if (following) {
      const int32_t next = group.indexOf(following.get());
      if (next >= 0) i = next;
    }
  }
}
