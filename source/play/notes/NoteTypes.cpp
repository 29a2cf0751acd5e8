/*
 * Holds the note type list and the editor's cell size, resets both to their starting values, and
 * resolves a chart entry to its type name.
 */
#include "source/play/notes/NoteTypes.h"

#include <iterator>

#include "source/data/Song.h"

namespace {
// The note types the editor offers at start.
const char* const kNoteTypes[] = {"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"};
}  // namespace

std::vector<std::string> NoteTypes::noteTypeList(std::begin(kNoteTypes), std::end(kNoteTypes));
int32_t NoteTypes::GRID_SIZE = 40;

void NoteTypes::initClass() {
  noteTypeList.assign(std::begin(kNoteTypes), std::end(kNoteTypes));
  GRID_SIZE = 40;
}

// A negative index means the entry carries its type as text. In the starting list index 3 gives
// "Hurt Note".
std::optional<std::string> NoteTypes::ofEntry(const ChartNote& entry) {
  if (entry.typeIndex < 0) return entry.type;
  if (static_cast<size_t>(entry.typeIndex) < noteTypeList.size()) return noteTypeList[static_cast<size_t>(entry.typeIndex)];
  return std::nullopt;
}
