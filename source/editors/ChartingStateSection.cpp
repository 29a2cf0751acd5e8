// The section tab's actions. Moving notes between sections shifts them by
// the difference of the two sections' start times, so a copy lands on the
// same beat of its new section whatever the tempo changes and section
// lengths between them.

#include <cmath>

#include "runtime/Trace.h"
#include "source/editors/ChartingState.h"

namespace {

// Edits whole sections of the chart: copying, pasting, clearing and remapping notes, along with
// the events that fall in the section's time span. Notes live in their section's own list, while
// events live in one list for the whole song, so they are picked out by time with a half-open test
// that gives an event on a boundary to the later section only. The edits finish with `updateGrid`,
// and a length or active tempo change calls `remapTempo` before it, because section start times
// depend on it. Copy and paste share `notesCopied` and `sectionToCopy`.
bool inSection(double time, double start, double end) { return time >= start && time < end; }

}  // namespace

void ChartingState::setSectionLength(double value) {
  ChartSection* section = currentSection();
  if (!section) return;
  // The finite test has to be there: NaN would pass both comparisons and then reach the integer
  // cast, which is undefined for it.
  if (!std::isfinite(value) || value < 0 || value > Song::kMaxSectionSteps) {
    BT_TRACE("ChartingState: the section length " + std::to_string(value) + " is outside 0 to " +
             std::to_string(Song::kMaxSectionSteps) + "; it stays");
    return;
  }
  // A fraction is cut off, so 16.9 becomes 16 steps.
  section->lengthInSteps = static_cast<int32_t>(value);
  // Later tempo changes start at other steps and times.
  remapTempo();
  updateGrid();
}

void ChartingState::setSectionBpm(double value) {
  ChartSection* section = currentSection();
  if (!section) return;
  if (!std::isfinite(value) || value < Song::kMinBpm || value > Song::kMaxBpm) {
    BT_TRACE("ChartingState: the section tempo " + std::to_string(value) + " is outside the chart's range; it stays");
    return;
  }
  section->bpm = value;
  // The tempo is stored even while the section's change is switched off; ticking "Change BPM"
  // later remaps with it.
  if (section->changeBPM) remapTempo();
  updateGrid();
}

void ChartingState::copySection() {
  // Copying an empty section leaves an empty list, not the previous copy, and `pasteSection` then
  // does nothing.
  notesCopied = std::vector<CopiedEntry>();
  sectionToCopy = curSection;
  if (ChartSection* section = currentSection())
    for (const ChartNote& note : section->sectionNotes) notesCopied->push_back({false, note, {}});
  const double start = sectionStartTime(0);
  const double end = sectionStartTime(1);
  if (_song.events)
    for (const ChartEvent& event : *_song.events)
      if (inSection(event.time, start, end)) notesCopied->push_back({true, {}, event});
}

void ChartingState::pasteSection() {
  if (!notesCopied || notesCopied->empty()) return;
  ChartSection* section = currentSection();
  if (!section) return;
  // If the copied section starts at 8000 ms and the current one at 12000, the shift is 4000 and a
  // note at 8500 lands at 12500.
  const double shift = sectionStartOf(curSection) - sectionStartOf(sectionToCopy);
  for (const CopiedEntry& entry : *notesCopied) {
    if (entry.isEvent) {
      ChartEvent event = entry.event;
      event.time += shift;
      if (std::abs(event.time) > Song::kMaxTimeMs) continue;  // past what a chart can hold
      if (!_song.events) _song.events = std::vector<ChartEvent>();
      _song.events->push_back(std::move(event));
    } else {
      ChartNote note = entry.note;
      note.time += shift;
      if (std::abs(note.time) > Song::kMaxTimeMs) continue;
      section->sectionNotes.push_back(std::move(note));
    }
  }
  updateGrid();
}

void ChartingState::clearSection() {
  if (ChartSection* section = currentSection()) section->sectionNotes.clear();
  const double start = sectionStartTime(0);
  const double end = sectionStartTime(1);
  // Walking from the back means an erase only moves entries that were already tested.
  if (_song.events)
    for (size_t i = _song.events->size(); i-- > 0;)
      if (inSection((*_song.events)[i].time, start, end)) _song.events->erase(_song.events->begin() + static_cast<std::ptrdiff_t>(i));
  curSelectedNote.reset();
  changeEventSelected(0);
  updateGrid();
  updateNoteUI();
}

void ChartingState::swapSection() {
  // The two halves of the eight columns trade places: 1 becomes 5 and 6 becomes 2.
  if (ChartSection* section = currentSection())
    for (ChartNote& note : section->sectionNotes) note.data = (note.data + 4) % 8;
  updateGrid();
}

void ChartingState::copyLastSection(int32_t v) {
  if (v == 0) return;
  const int32_t count = static_cast<int32_t>(_song.notes.size());
  // In section 1 with `v` 4, the target is raised to 4 and the source is 0. A negative `v` copies
  // from a later section: in section 5 with -2, the source is 7.
  const int32_t target = std::max(curSection, v);
  const int32_t source = target - v;
  if (target < 0 || target >= count || source < 0 || source >= count) {
    setFileStatus("No section " + std::to_string(source < 0 || source >= count ? source : target) + " to copy " +
                  (source < 0 || source >= count ? "from" : "into") + "; nothing copied.");
    return;
  }
  const double shift = sectionStartOf(target) - sectionStartOf(source);
  // Copies that land where they were would only double the notes.
  if (shift == 0) {
    setFileStatus("Section " + std::to_string(source) + " is 0 steps long; nothing copied.");
    return;
  }
  ChartSection& into = _song.notes[static_cast<size_t>(target)];
  std::vector<ChartNote> copied;
  for (const ChartNote& note : _song.notes[static_cast<size_t>(source)].sectionNotes) {
    ChartNote moved = note;
    moved.time += shift;
    copied.push_back(std::move(moved));
  }
  for (ChartNote& note : copied) into.sectionNotes.push_back(std::move(note));
  if (_song.events) {
    const double start = sectionStartOf(source);
    const double end = sectionEndOf(source);
    // Gathered apart first, since appending to the list being walked could move its storage under
    // the loop.
    std::vector<ChartEvent> events;
    for (const ChartEvent& event : *_song.events)
      if (inSection(event.time, start, end)) {
        ChartEvent moved = event;
        moved.time += shift;
        events.push_back(std::move(moved));
      }
    for (ChartEvent& event : events) _song.events->push_back(std::move(event));
  }
  updateGrid();
}

void ChartingState::duetNotes() {
  ChartSection* section = currentSection();
  if (!section) return;
  std::vector<ChartNote> added;
  for (const ChartNote& note : section->sectionNotes) {
    ChartNote copy = note;
    copy.data = note.data < 4 ? note.data + 4 : note.data - 4;
    copy.eventRow = Dynamic();
    added.push_back(std::move(copy));
  }
  for (ChartNote& note : added) section->sectionNotes.push_back(std::move(note));
  updateGrid();
}

void ChartingState::mirrorNotes() {
  // Each half is reversed within itself: 0 becomes 3, and 5 becomes 3 - 1 + 4 = 6.
  if (ChartSection* section = currentSection())
    for (ChartNote& note : section->sectionNotes) note.data = 3 - note.data % 4 + (note.data > 3 ? 4 : 0);
  updateGrid();
}
