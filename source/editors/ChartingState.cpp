#include "source/editors/ChartingState.h"

#include <iterator>

#include "runtime/Reflect.h"

namespace {
// The note types the editor offers at start.
const char* const kNoteTypes[] = {"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"};
}  // namespace

std::vector<std::string> ChartingState::noteTypeList(std::begin(kNoteTypes), std::end(kNoteTypes));
int32_t ChartingState::GRID_SIZE = 40;

void ChartingState::initClass() {
  noteTypeList.assign(std::begin(kNoteTypes), std::end(kNoteTypes));
  GRID_SIZE = 40;
}

BT_REFLECT(ChartingState, "editors.ChartingState") {
  c.staticField("noteTypeList", &ChartingState::noteTypeList);
  c.staticField("GRID_SIZE", &ChartingState::GRID_SIZE);
}
