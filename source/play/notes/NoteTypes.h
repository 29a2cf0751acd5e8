#pragma once
// The note types charts name and the chart editor offers: a chart that gives
// a note's type by number names an entry of this list ("" is the plain
// note). Beside it the side of one cell of the editor's grid, to which notes
// shown in the editor are sized. Both are the editor's by name
// ("ChartingState.noteTypeList", "ChartingState.GRID_SIZE") and live here,
// with the notes that read them.

#include <cstdint>
#include <string>
#include <vector>

struct NoteTypes {
  // "", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation".
  static std::vector<std::string> noteTypeList;
  static int32_t GRID_SIZE;  // 40

  static void initClass();
};
