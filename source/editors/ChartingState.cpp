#include "source/editors/ChartingState.h"

#include "runtime/Reflect.h"
#include "source/play/notes/NoteTypes.h"

BT_REFLECT(ChartingState, "editors.ChartingState") {
  c.staticField("noteTypeList", &NoteTypes::noteTypeList);
  c.staticField("GRID_SIZE", &NoteTypes::GRID_SIZE);
}
