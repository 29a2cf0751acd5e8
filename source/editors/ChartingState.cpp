#include "source/editors/ChartingState.h"

#include "runtime/Reflect.h"

std::vector<std::string> ChartingState::noteTypeList{"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"};
int32_t ChartingState::GRID_SIZE = 40;

void ChartingState::initClass() {
  noteTypeList = {"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"};
  GRID_SIZE = 40;
}

BT_REFLECT(ChartingState, "editors.ChartingState") {
  c.staticField("noteTypeList", &ChartingState::noteTypeList);
  c.staticField("GRID_SIZE", &ChartingState::GRID_SIZE);
}
