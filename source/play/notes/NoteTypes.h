#pragma once
// The note types charts name and the chart editor offers: a chart that gives
// a note's type by number names an entry of this list ("" is the plain
// note). Beside it the side of one cell of the editor's grid, to which notes
// shown in the editor are sized. Both are the editor's by name
// ("ChartingState.noteTypeList", "ChartingState.GRID_SIZE") and live here,
// with the notes that read them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ChartNote;

struct NoteTypes {
  // "", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation".
  static std::vector<std::string> noteTypeList;
  static int32_t GRID_SIZE;  // 40

  static void initClass();

  // The note type a chart entry names: its text, or for a number the entry
  // of the list above (none outside the list).
  static std::optional<std::string> ofEntry(const ChartNote& entry);
};
