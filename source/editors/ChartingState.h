#pragma once
// The chart editor, as far as the song screen and the notes use it: its
// note-type list and grid size by name (their storage is the notes',
// NoteTypes). The editor's screen itself is not built yet.

#include "runtime/ReflectDecl.h"

class ChartingState : public Object {
  BT_CLASS(ChartingState, Object)
};
