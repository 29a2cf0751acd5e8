/*
 * Runs the chart editor's screen: it holds a working copy of the song's chart, turns clicks and
 * key input into changes to it, and shows one section at a time. The selection is kept as a kind,
 * section and index rather than a pointer, so it is looked up again on use. Edits such as adding,
 * deleting or stretching a note first store an undo step, then change the chart, then refresh the
 * grid and the tab fields. Section start times are summed from the sections' own tempos, while the
 * current step comes from Conductor's tempo map, which must be rebuilt after a tempo edit. The
 * current section, last song, quant and vortex flag are static and outlive one opening of the
 * screen.
 */
#include "source/editors/ChartingState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "platform/BitmapData.h"
#include "platform/Sound.h"
#include "platform/geom/Rectangle.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxSave.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/data/CharacterFile.h"
#include "engine/animation/FlxAnimationController.h"
#include "source/editors/AttachedFlxText.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/editors/StatusWrap.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteTypes.h"
#include "source/play/notes/StrumNote.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/CounterArea.h"
#include "source/screens/ScreenDirectory.h"

int32_t ChartingState::curSection = 0;
std::string ChartingState::lastSong;
int32_t ChartingState::curQuant = 0;
bool ChartingState::vortex = false;

BT_REFLECT(ChartingState, "editors.ChartingState") {
  // A restart of the screen makes a new editor of this class.
  c.factory([](Args) { return make<ChartingState>(); });
  // These two values live in NoteTypes but are reached by reflection under the editor's class
  // name.
  c.staticField("noteTypeList", &NoteTypes::noteTypeList);
  c.staticField("GRID_SIZE", &NoteTypes::GRID_SIZE);
  c.staticField("curSection", &ChartingState::curSection);
  c.staticField("lastSong", &ChartingState::lastSong);
  c.staticField("curQuant", &ChartingState::curQuant);
  c.staticField("vortex", &ChartingState::vortex);
}

namespace {

// Length assumed for sections past the chart's end, so that a start time can still be worked out
// there.
constexpr int32_t kDefaultSectionSteps = 16;
// The status line: its top (below the song position's rows) and its gap to
// the tab box, the window's edge and the buttons below it.
constexpr double kStatusTop = 180;
constexpr double kStatusGap = 10;
// Upper bound for the loop in create that measures how many rows fit, so it ends whatever the
// font's height is.
constexpr size_t kMostStatusRows = 64;

// Lower-cases the name and turns spaces into dashes: "My Song" becomes "my-song", and a missing
// name becomes an empty string. The cast to unsigned char matters because std::tolower is
// undefined for negative char values.
std::string songPathName(const std::optional<std::string>& song) {
  std::string out;
  for (char ch : song.value_or("")) out += ch == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// The chart used when PlayState::SONG is empty. It has no sections yet, so create adds the first
// one.
ChartData defaultChart() {
  ChartData chart;
  chart.song = "Test";
  chart.events = std::vector<ChartEvent>();
  chart.bpm = 150;
  chart.needsVoices = true;
  chart.arrowSkin = "";
  chart.splashSkin = "noteSplashes";
  chart.player1 = "bf";
  chart.player2 = "dad";
  chart.gfVersion = "gf";
  chart.speed = 1;
  chart.stage = "stage";
  chart.validScore = false;
  return chart;
}

}  // namespace

ChartingState::ChartingState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)), eventStuff(builtInChartEventKinds()) {}

ChartingState::~ChartingState() {
  // The shelved grid sprites belong to no group the screen destroys.
  for (NoteShelf& shelf : noteShelves_)
    for (const Ref<Note>& note : shelf.notes) note->destroy();
  for (const Ref<FlxSprite>& trail : trailShelf_) trail->destroy();
  for (const Ref<AttachedFlxText>& label : typeLabelShelf_) label->destroy();
  for (const Ref<AttachedFlxText>& label : eventLabelShelf_) label->destroy();
}

// Puts the statics back to their starting values and registers the maker through which other code
// can open this screen.
void ChartingState::initClass() {
  curSection = 0;
  lastSong.clear();
  curQuant = 0;
  vortex = false;
  ScreenDirectory::set(ScreenId::ChartEditor, [] { return Ref<FlxState>(make<ChartingState>()); });
}

void ChartingState::shutdownClass() {
  // Reused for its reset of the statics. It also registers the screen again, so the entry has to
  // be cleared after it, not before.
  initClass();
  ScreenDirectory::set(ScreenId::ChartEditor, nullptr);
}

// ---- save data flags

bool ChartingState::savedFlag(const char* key) {
  // With no save, a missing key or a value that is not a boolean, the flag reads as false.
  if (!FlxG::save) return false;
  const Dynamic value = FlxG::save->data.get(key);
  return value.isBool() && value.boolValue();
}

void ChartingState::storeFlag(const char* key, bool value) {
  if (FlxG::save) FlxG::save->data.set(key, Dynamic(value));
}

// ---- sections

double ChartingState::sectionStartOf(int32_t section) const {
  // Adds up the lengths of the sections before the asked one, in milliseconds. At 150 BPM a step
  // lasts 60000 / 150 / 4 = 100 ms, so a 16-step section lasts 1600 ms and section 2 starts at
  // 3200. A section of 0 or below gives 0.
  double bpm = _song.bpm;
  double position = 0;
  const int32_t count = static_cast<int32_t>(_song.notes.size());
  for (int32_t i = 0; i < section; ++i) {
    int32_t steps = kDefaultSectionSteps;
    if (i < count) {
      const ChartSection& s = _song.notes[static_cast<size_t>(i)];
      // The tempo is switched before this section's length is added, so a change already counts
      // for its own section. It then stays in force for later ones. A change without a positive
      // tempo is passed over.
      if (s.changeBPM && s.bpm && *s.bpm > 0) bpm = *s.bpm;
      // A section inside the chart with no stored length adds no time, unlike one past the end,
      // which counts 16 steps.
      steps = s.lengthInSteps.value_or(0);
    }
    position += 60000.0 / bpm / 4.0 * steps;
  }
  return position;
}

// The offset counts from the shown section: 0 is its own start, 1 the start of the next.
double ChartingState::sectionStartTime(int32_t offset) const { return sectionStartOf(curSection + offset); }

// Null when curSection lies outside the chart. The pointer goes into _song.notes, so it must not
// be held across addSection, which may move the sections.
ChartSection* ChartingState::currentSection() {
  if (curSection < 0 || curSection >= static_cast<int32_t>(_song.notes.size())) return nullptr;
  return &_song.notes[static_cast<size_t>(curSection)];
}

const ChartSection* ChartingState::currentSection() const {
  return const_cast<ChartingState*>(this)->currentSection();
}

void ChartingState::addSection(int32_t lengthInSteps) {
  ChartSection section;
  section.lengthInSteps = lengthInSteps;
  // The tempo is filled in, but sectionStartOf reads it only when changeBPM is set.
  section.bpm = _song.bpm;
  section.mustHitSection = true;
  _song.notes.push_back(std::move(section));
}

// The music is the clock when there is one; otherwise the Conductor's last position stands in.
double ChartingState::musicTime() const {
  return FlxG::sound && FlxG::sound->music ? FlxG::sound->music->get_time() : Conductor::songPosition;
}

// Stops the vocals and moves them to the music's time, so call it after the music has been moved.
void ChartingState::alignVoices() {
  if (!vocals) return;
  vocals->pause();
  vocals->set_time(musicTime());
}

// True when the last section holds no notes, no tempo change and no event at or after its start.
// Events are stored for the whole song, not by section, so they have to be compared by time.
bool ChartingState::endsInEmptySection() const {
  if (_song.notes.empty()) return false;
  const int32_t last = static_cast<int32_t>(_song.notes.size()) - 1;
  const ChartSection& section = _song.notes.back();
  if (!section.sectionNotes.empty() || section.changeBPM) return false;
  if (_song.events)
    for (const ChartEvent& event : *_song.events)
      if (event.time >= sectionStartOf(last)) return false;
  return true;
}

void ChartingState::changeSection(int32_t sec, bool updateMusic) {
  if (sec < 0 || sec >= static_cast<int32_t>(_song.notes.size())) {
    // A section outside the chart shows the first one, with the music at
    // its start.
    if (!_song.notes.empty()) changeSection(0, true);
    return;
  }
  // Set before anything else, since sectionStartTime, currentSection and the grid lookups all read
  // curSection.
  curSection = sec;
  updateGrid();
  if (updateMusic) {
    if (FlxG::sound && FlxG::sound->music) {
      FlxG::sound->music->pause();
      FlxG::sound->music->set_time(sectionStartTime());
    }
    alignVoices();
    updateCurStep();
  }
  updateGrid();
  updateSectionUI();
  // Read after the seek above, so the Conductor follows the music to its new place.
  Conductor::songPosition = musicTime();
  updateWaveform();
}

// Stops the music and takes it back to the shown section's start, or to the song's start and
// section 0 when songBeginning is set.
void ChartingState::resetSection(bool songBeginning) {
  updateGrid();
  if (FlxG::sound && FlxG::sound->music) {
    FlxG::sound->music->pause();
    FlxG::sound->music->set_time(sectionStartTime());
    if (songBeginning) FlxG::sound->music->set_time(0);
  }
  if (songBeginning) curSection = 0;
  // Runs after the music's final seek; earlier, the vocals would be left at the wrong time.
  alignVoices();
  updateCurStep();
  updateGrid();
  updateSectionUI();
  updateWaveform();
}

int32_t ChartingState::recalculateSteps(double add) {
  // The step by the chart's own tempo map: the change in force counts its
  // steps at its own tempo (the song's before the first change), whatever
  // section the grid shows. At a change's own time the change is in force,
  // so that the step there is the change's step however its time rounds.
  const double time = musicTime();
  const BpmChangeEvent last = Conductor::lastChangeAt(time);
  const double bpm = last.bpm > 0 ? last.bpm : _song.bpm;
  // Milliseconds in a step, a quarter of a beat: at 120 BPM, 60 / 120 * 1000 / 4 = 125. If a
  // change at 1600 ms begins at step 16, then 1850 ms is 250 ms later, two steps on, giving step
  // 18. A tempo that is zero, negative or not finite falls back to the Conductor's step length.
  const double stepLength = bpm > 0 && std::isfinite(bpm) ? 60 / bpm * 1000 / 4 : Conductor::stepCrochet;
  const int64_t step = int64_t(last.stepTime) + Conductor::wholeSteps(time - last.songTime + add, stepLength);
  // The sum is made in 64 bits and held to the int32_t range first, so a far-off time cannot
  // overflow when it is narrowed.
  curStep = static_cast<int32_t>(
      std::clamp<int64_t>(step, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  updateBeat();
  return curStep;
}

// Rebuilds the table of tempo changes that recalculateSteps reads. Call it after changing the
// song's tempo, a section's tempo or a section's length, or steps are counted by the old map.
void ChartingState::remapTempo() { Conductor::mapBPMChanges(_song.bpm, _song.sectionTempos()); }

// Returns copies, one list for each section in chart order, so changing the result leaves the
// chart alone.
std::vector<std::vector<ChartNote>> ChartingState::getNotes() const {
  std::vector<std::vector<ChartNote>> notes;
  notes.reserve(_song.notes.size());
  for (const ChartSection& section : _song.notes) notes.push_back(section.sectionNotes);
  return notes;
}

// ---- selection

ChartNote* ChartingState::selectedNote() {
  // Looks the selection up afresh and gives null when it is an event or its section or index no
  // longer exists. The pointer holds only until that section's note list grows or shrinks.
  if (!curSelectedNote || curSelectedNote->kind != EntryRef::Kind::Note) return nullptr;
  const int32_t s = curSelectedNote->section;
  if (s < 0 || s >= static_cast<int32_t>(_song.notes.size())) return nullptr;
  auto& notes = _song.notes[static_cast<size_t>(s)].sectionNotes;
  return curSelectedNote->index < notes.size() ? &notes[curSelectedNote->index] : nullptr;
}

// The event counterpart of selectedNote; its index runs over the whole song's event list, so the
// section plays no part.
ChartEvent* ChartingState::selectedEvent() {
  if (!curSelectedNote || curSelectedNote->kind != EntryRef::Kind::Event || !_song.events) return nullptr;
  return curSelectedNote->index < _song.events->size() ? &(*_song.events)[curSelectedNote->index] : nullptr;
}

// Turns a drawn note back into the lane the chart stores. Lanes 0 to 3 belong to the side the
// section looks at and 4 to 7 to the other; events give -1. For example, direction 2 with
// mustPress true in a section with mustHitSection false is lane 6.
int32_t ChartingState::gridLaneOf(const Note& note) const {
  if (note.noteData < 0) return -1;
  const ChartSection* section = curSection >= 0 && curSection < static_cast<int32_t>(_song.notes.size())
                                    ? &_song.notes[static_cast<size_t>(curSection)]
                                    : nullptr;
  const bool mustHit = section ? section->mustHitSection : true;
  return note.noteData + (note.mustPress != mustHit ? 4 : 0);
}

// Finds the chart entry behind a drawn note, or nothing. Events are searched across the song,
// notes only in the current section, and the first match wins. With skipSelected the selected
// entry is passed over.
std::optional<ChartingState::EntryRef> ChartingState::entryOf(const Note& note, bool skipSelected) const {
  auto skip = [&](const EntryRef& ref) { return skipSelected && curSelectedNote == ref; };
  if (note.noteData < 0) {
    if (!_song.events) return std::nullopt;
    for (size_t i = 0; i < _song.events->size(); ++i) {
      const EntryRef ref{EntryRef::Kind::Event, 0, i};
      if ((*_song.events)[i].time == note.strumTime && !skip(ref)) return ref;
    }
    return std::nullopt;
  }
  if (curSection < 0 || curSection >= static_cast<int32_t>(_song.notes.size())) return std::nullopt;
  const int32_t lane = gridLaneOf(note);
  const auto& notes = _song.notes[static_cast<size_t>(curSection)].sectionNotes;
  for (size_t i = 0; i < notes.size(); ++i) {
    const EntryRef ref{EntryRef::Kind::Note, curSection, i};
    // Times are compared exactly, so a drawn note must carry the chart's time unrounded to be
    // found.
    if (notes[i].time == note.strumTime && notes[i].data == lane && !skip(ref)) return ref;
  }
  return std::nullopt;
}

void ChartingState::selectEntry(const EntryRef& entry) {
  curSelectedNote = entry;
  // Selecting an event opens its last call. An event without calls would give -1, so the index is
  // held at 0.
  if (ChartEvent* event = selectedEvent()) curEventSelected = std::max<int32_t>(0, static_cast<int32_t>(event->calls.size()) - 1);
  changeEventSelected(0);
  updateGrid();
}

// Another entry at the same time and lane than the selected one is taken
// before the selection itself, so a second click reaches a stacked twin.
void ChartingState::selectNote(const Note& note) {
  // With two stacked entries, repeated clicks switch between them. When the clicked note is the
  // only entry there and already selected, nothing is found and the selection stays.
  if (std::optional<EntryRef> entry = entryOf(note, true)) selectEntry(*entry);
  else updateGrid();
  updateNoteUI();
}

// Stores the state an edit is about to change, so it must be called before the edit. Only the
// given section's notes are copied, but the whole event list is, because events belong to no
// section. A section outside the chart is stored as -1, and undo then leaves the notes alone.
void ChartingState::rememberForUndo(int32_t section) {
  UndoStep step;
  step.section = section;
  if (section >= 0 && section < static_cast<int32_t>(_song.notes.size()))
    step.notes = _song.notes[static_cast<size_t>(section)].sectionNotes;
  else
    step.section = -1;
  step.events = _song.events;
  step.selection = curSelectedNote;
  step.eventSelected = curEventSelected;
  // The oldest step is dropped at the limit, so the history stays bounded while the newest edits
  // remain undoable.
  if (undoSteps_.size() >= kUndoDepth) undoSteps_.pop_front();
  undoSteps_.push_back(std::move(step));
}

// Takes back the newest step, or returns false when there is none. The selection comes back
// together with the lists it indexes, so its index fits them again.
bool ChartingState::undo() {
  if (undoSteps_.empty()) return false;
  UndoStep step = std::move(undoSteps_.back());
  undoSteps_.pop_back();
  if (step.section >= 0 && step.section < static_cast<int32_t>(_song.notes.size()))
    _song.notes[static_cast<size_t>(step.section)].sectionNotes = std::move(step.notes);
  _song.events = std::move(step.events);
  curSelectedNote = step.selection;
  curEventSelected = step.eventSelected;
  // A change of 0 moves nothing; it brings the call index back into range and refreshes the event
  // label and fields.
  changeEventSelected(0);
  updateGrid();
  return true;
}

// Removes the first chart entry that matches the drawn note. If none does, only the grid is
// redrawn and no undo step is stored.
void ChartingState::deleteNote(const Note& note) {
  std::optional<EntryRef> entry = entryOf(note);
  if (!entry) {
    updateGrid();
    return;
  }
  rememberForUndo(entry->kind == EntryRef::Kind::Note ? entry->section : curSection);
  if (curSelectedNote == entry) curSelectedNote.reset();
  else if (curSelectedNote && curSelectedNote->kind == entry->kind && curSelectedNote->section == entry->section &&
           curSelectedNote->index > entry->index)
    --curSelectedNote->index;  // the selection moves down with the entries after the removed one
  if (entry->kind == EntryRef::Kind::Event) {
    // The event list is known to exist here, since entryOf returns an event entry only after
    // finding it in that list.
    _song.events->erase(_song.events->begin() + static_cast<std::ptrdiff_t>(entry->index));
  } else {
    auto& notes = _song.notes[static_cast<size_t>(entry->section)].sectionNotes;
    notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(entry->index));
  }
  changeEventSelected(0);
  updateGrid();
}

// Adds a note, or an event when the lane is negative. Whatever is not passed in comes from the
// screen: the time from dummyArrow's height within the section, the lane from the mouse, the type
// from currentType.
void ChartingState::addNote(std::optional<double> strumTimeArg, std::optional<int32_t> laneArg,
                            std::optional<int32_t> typeArg) {
  const int32_t cell = NoteTypes::GRID_SIZE;
  const Ref<FlxMouse>& mouse = FlxG::get_mouse();
  const double strumTime =
      strumTimeArg ? *strumTimeArg : getStrumTime(dummyArrow ? dummyArrow->get_y() : 0, false) + sectionStartTime();
  // The first column left of the lanes is for events, hence one cell is taken off. With cells of
  // 40 pixels, x = 100 gives floor(1.5) = lane 1, and x = 20 gives floor(-0.5) = -1, an event.
  // Plain truncation would make that 0, a note lane.
  const int32_t lane = laneArg ? *laneArg
                               : static_cast<int32_t>(std::floor(((mouse ? mouse->x : 0) - cell) / static_cast<double>(cell)));
  const int32_t type = typeArg ? *typeArg : currentType;
  if (!std::isfinite(strumTime) || strumTime < 0 || strumTime > Song::kMaxTimeMs) {
    BT_TRACE("ChartingState: no note added at " + floatToText(strumTime) + " ms (outside the chart's times)");
    return;
  }
  if (lane > Song::kMaxNoteData) {
    BT_TRACE("ChartingState: no note added on lane " + std::to_string(lane) + " (lanes are 0 to 7)");
    return;
  }
  // Stored after the time and lane checks, so an entry refused by them leaves no step behind.
  rememberForUndo(curSection);
  if (lane >= 0) {
    ChartSection* section = currentSection();
    if (!section) return;
    ChartNote note;
    note.time = strumTime;
    note.data = lane;
    auto name = noteTypeIntMap.find(type);
    note.type = name != noteTypeIntMap.end() ? name->second : std::string();
    section->sectionNotes.push_back(note);
    // Taken before the CONTROL copy is appended, while the last index is still the first note's.
    curSelectedNote = EntryRef{EntryRef::Kind::Note, curSection, section->sectionNotes.size() - 1};
    // With CONTROL the same direction goes to the other singer too; the
    // selection stays on the first.
    if (FlxG::keys && FlxG::keys->checkStatus(FlxKey::CONTROL, FlxInputState::PRESSED)) {
      // Moves the note to the same direction on the other half: lane 1 becomes 5, and lane 6
      // becomes (6 + 4) % 8 = 2.
      note.data = (lane + 4) % 8;
      section->sectionNotes.push_back(note);
    }
  } else {
    if (!_song.events) _song.events = std::vector<ChartEvent>();
    // The drop-down's id is a row number in eventStuff. A missing, unreadable or out-of-range id
    // falls back to row 0, the empty name.
    int32_t kind = eventDropDown && eventDropDown->get_selectedId() ? parseInt(*eventDropDown->get_selectedId()).value_or(0) : 0;
    if (kind < 0 || kind >= static_cast<int32_t>(eventStuff.size())) kind = 0;
    ChartEvent entry;
    entry.time = strumTime;
    entry.calls.push_back({eventStuff.empty() ? std::string() : eventStuff[static_cast<size_t>(kind)].name,
                           value1InputText ? value1InputText->get_text() : std::string(),
                           value2InputText ? value2InputText->get_text() : std::string()});
    _song.events->push_back(std::move(entry));
    curSelectedNote = EntryRef{EntryRef::Kind::Event, 0, _song.events->size() - 1};
    curEventSelected = 0;
  }
  changeEventSelected(0);
  if (strumTimeInputText) strumTimeInputText->set_text(floatToText(strumTime));
  updateGrid();
  updateNoteUI();
}

// The value is added to the selected note's length, not set as the length. A length of 100 changed
// by -150 stops at 0.
void ChartingState::changeNoteSustain(double value) {
  if (ChartNote* note = selectedNote()) {
    const double sustain = std::max(note->sustain + value, 0.0);
    // Storing the undo step only for a real, allowed change keeps presses that do nothing, such as
    // shortening a note already at 0, out of the history.
    if (std::isfinite(sustain) && sustain <= Song::kMaxTimeMs && sustain != note->sustain) {
      rememberForUndo(curSelectedNote->section);
      note->sustain = sustain;
    }
  }
  updateNoteUI();
  updateGrid();
}

// Steps through the calls of the selected event and wraps at both ends: with three calls, +1 from
// index 2 goes to 0 and -1 from 0 goes to 2. Callers pass 0 to refresh after the selection or its
// lists have changed.
void ChartingState::changeEventSelected(int32_t change) {
  if (ChartEvent* event = selectedEvent()) {
    const int32_t count = static_cast<int32_t>(event->calls.size());
    curEventSelected += change;
    if (curEventSelected < 0) curEventSelected = count - 1;
    else if (curEventSelected >= count) curEventSelected = 0;
    // With no calls the wrap above can yield -1, so the index is brought back to 0.
    if (curEventSelected < 0) curEventSelected = 0;
    if (selectedEventText)
      selectedEventText->set_text("Selected Event: " + std::to_string(curEventSelected + 1) + " / " +
                                  std::to_string(count));
  } else {
    curEventSelected = 0;
    if (selectedEventText) selectedEventText->set_text("Selected Event: None");
  }
  updateNoteUI();
}

void ChartingState::clearEvents() {
  _song.events = std::vector<ChartEvent>();
  // A selected note survives, since its index does not refer to the event list.
  if (curSelectedNote && curSelectedNote->kind == EntryRef::Kind::Event) curSelectedNote.reset();
  updateGrid();
}

// Empties the notes only. The sections stay with their lengths and tempos, so start times do not
// move, and the events are kept.
void ChartingState::clearSong() {
  for (ChartSection& section : _song.notes) section.sectionNotes.clear();
  if (curSelectedNote && curSelectedNote->kind == EntryRef::Kind::Note) curSelectedNote.reset();
  updateGrid();
}

// A character whose file cannot be loaded borrows the one of "bf"; if that fails too, or the file
// names no icon, the result is "face".
std::string ChartingState::loadHealthIconFromCharacter(const std::string& character) {
  Loaded<CharacterFileRecord> file = CharacterFile::load(character);
  if (!file) file = CharacterFile::load("bf");
  return file && file->healthicon ? *file->healthicon : std::string("face");
}

void ChartingState::updateHeads() {
  if (!leftIcon || !rightIcon) return;
  const ChartSection* section = currentSection();
  const bool mustHit = section ? section->mustHitSection : true;
  const std::string player = loadHealthIconFromCharacter(_song.player1.value_or("bf"));
  const std::string opponent = loadHealthIconFromCharacter(_song.player2.value_or("dad"));
  // The left half is always the side the section looks at.
  leftIcon->changeIcon(mustHit ? player : opponent);
  rightIcon->changeIcon(mustHit ? opponent : player);
  // Comes last so that it replaces whichever singer was just put on the left; the right icon keeps
  // its singer.
  if (section && section->gfSection) leftIcon->changeIcon("gf");
}

void ChartingState::updateSectionUI() {
  const ChartSection* section = currentSection();
  if (!section) return;
  if (stepperLength) stepperLength->set_value(section->lengthInSteps.value_or(0));
  if (check_mustHitSection) check_mustHitSection->set_checked(section->mustHitSection);
  if (check_gfSection) check_gfSection->set_checked(section->gfSection);
  if (check_altAnim) check_altAnim->set_checked(section->altAnim);
  if (check_changeBPM) check_changeBPM->set_checked(section->changeBPM);
  // Without a tempo change of its own, the section shows the Conductor's current tempo in the
  // field.
  if (stepperSectionBPM) stepperSectionBPM->set_value(section->changeBPM && section->bpm ? *section->bpm : Conductor::bpm);
  updateHeads();
}

void ChartingState::updateNoteUI() {
  if (const ChartNote* note = selectedNote()) {
    if (stepperSusLength) stepperSusLength->set_value(note->sustain);
    if (!note->type.empty()) {
      auto number = noteTypeMap.find(note->type);
      // addNote also uses currentType, so selecting a note with a type makes that type the one
      // placed next. A name not in the map counts as 0, which shows an empty label.
      currentType = number != noteTypeMap.end() ? number->second : 0;
      if (noteTypeDropDown)
        noteTypeDropDown->set_selectedLabel(currentType <= 0 ? std::string()
                                                              : std::to_string(currentType) + ". " + note->type);
    }
    if (strumTimeInputText) strumTimeInputText->set_text(floatToText(note->time));
  } else if (const ChartEvent* event = selectedEvent()) {
    // An event may have no calls, in which case the value fields keep their text and only the time
    // is shown.
    if (curEventSelected >= 0 && curEventSelected < static_cast<int32_t>(event->calls.size())) {
      const ChartEventCall& call = event->calls[static_cast<size_t>(curEventSelected)];
      if (value1InputText) value1InputText->set_text(call.value1);
      if (value2InputText) value2InputText->set_text(call.value2);
      showEventKind(call.name);
    }
    if (strumTimeInputText) strumTimeInputText->set_text(floatToText(event->time));
  }
}


// ---- the screen

void ChartingState::setFileStatus(const std::string& message) {
  BT_TRACE("ChartingState: " + message);
  // Kept even while the text object does not exist yet; create shows the stored message once it
  // has built the line.
  fileStatus = message;
  if (fileStatusText) fileStatusText->set_text(editor_status::wrapAtWords(message, *fileStatusText, fileStatusRows_));
}

void ChartingState::create() {
  if (PlayState::SONG) {
    // A copy: edits change _song and do not reach PlayState::SONG by themselves.
    _song = *PlayState::SONG;
  } else {
    _song = defaultChart();
    addSection();
    PlayState::SONG = _song;
  }
  if (!_song.events) _song.events = std::vector<ChartEvent>();
  DiscordClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
  vortex = savedFlag("chart_vortex");
  ignoreWarnings = savedFlag("ignoreWarnings");

  Ref<FlxSprite> bg = make<FlxSprite>(0, 0);
  bg->loadGraphic(Paths::image("menuDesat"));
  // A scroll factor of 0 pins an object to the window while the camera moves; the texts and the
  // tab box below use it too.
  bg->scrollFactor->set(0, 0);
  bg->set_color(0xFF222222);
  add(bg);

  gridLayer = make<FlxTypedGroup<FlxSprite>>();
  add(gridLayer);
  // The event column's sign above the grid.
  Ref<FlxSprite> eventIcon = make<FlxSprite>(-NoteTypes::GRID_SIZE - 5, -90);
  eventIcon->loadGraphic(Paths::image("eventArrow"));
  eventIcon->setGraphicSize(30, 30);
  eventIcon->updateHitbox();
  add(eventIcon);
  leftIcon = make<HealthIcon>("bf");
  rightIcon = make<HealthIcon>("dad");
  for (HealthIcon* icon : {leftIcon.get(), rightIcon.get()}) {
    icon->scrollFactor->set(1, 1);
    icon->setGraphicSize(0, 45);
    icon->updateHitbox();
    add(Ref<FlxBasic>(icon));
  }
  leftIcon->setPosition(NoteTypes::GRID_SIZE + 10, -100);
  rightIcon->setPosition(NoteTypes::GRID_SIZE * 5.2, -100);

  // Made early but added to the screen only near the end of create. Objects are drawn in the order
  // they are added, so the notes come out on top of the grid and the strum line.
  curRenderedSustains = make<FlxTypedGroup<FlxSprite>>();
  curRenderedNotes = make<FlxTypedGroup<Note>>();
  curRenderedNoteType = make<FlxTypedGroup<AttachedFlxText>>();
  nextRenderedSustains = make<FlxTypedGroup<FlxSprite>>();
  nextRenderedNotes = make<FlxTypedGroup<Note>>();

  // curSection may be left from a longer chart. With 10 sections now and 14 remembered, it becomes
  // 9; with none it becomes 0.
  if (curSection >= static_cast<int32_t>(_song.notes.size()))
    curSection = std::max<int32_t>(0, static_cast<int32_t>(_song.notes.size()) - 1);
  tempBpm = _song.bpm;
  // Room to write past the chart's end: one empty section, unless the
  // chart ends in one already (so reopening a chart does not grow it).
  if (!endsInEmptySection()) addSection();
  currentSongName = songPathName(_song.song);
  // Taken after the empty section has been added, so the stored text already includes it.
  savedText_ = chartFileText();

  reloadGridLayer();
  loadSong();
  Conductor::changeBPM(_song.bpm);
  // Gives the Conductor this chart's tempo changes, which recalculateSteps needs to count steps.
  Conductor::mapBPMChanges(_song.bpm, _song.sectionTempos());

  bpmTxt = make<FlxText>(1000, 50, 0, "", 16);
  bpmTxt->scrollFactor->set(0, 0);
  add(bpmTxt);
  strumLine = make<FlxSprite>(0, 50);
  strumLine->makeGraphic(NoteTypes::GRID_SIZE * 9, 4, 0xFFFFFFFF);
  add(strumLine);
  quant = make<AttachedSprite>(std::string("chart_quant"), std::string("chart_quant"));
  quant->animation->addByPrefix("q", "chart_quant", 0, false);
  quant->animation->play(std::string("q"), true, false, curQuant);
  quant->sprTracker = strumLine;
  quant->xAdd = -32;
  quant->yAdd = 8;
  add(quant);
  strumLineNotes = make<FlxTypedGroup<StrumNote>>();
  // One receptor for each of the eight lanes, moved one cell right because the first column is for
  // events. Lane 5 stands in column 6 and shows direction 5 % 4 = 1.
  for (int32_t i = 0; i < 8; ++i) {
    Ref<StrumNote> receptor = make<StrumNote>(NoteTypes::GRID_SIZE * (i + 1), strumLine->get_y(), i % 4, 0);
    receptor->setGraphicSize(NoteTypes::GRID_SIZE, NoteTypes::GRID_SIZE);
    receptor->updateHitbox();
    receptor->playAnim("static", true);
    receptor->set_visible(vortex);
    strumLineNotes->add(receptor);
  }
  add(strumLineNotes);
  camPos = make<FlxObject>(0, 0, 1, 1);
  camPos->setPosition(strumLine->get_x() + CAM_OFFSET, strumLine->get_y());
  // The marker whose height addNote turns into a time when it is given none.
  dummyArrow = make<FlxSprite>(0, 0);
  dummyArrow->makeGraphic(NoteTypes::GRID_SIZE, NoteTypes::GRID_SIZE, 0xFFFFFFFF);
  dummyArrow->set_visible(false);
  add(dummyArrow);

  UI_box = make<FlxUITabMenu>(nullptr, std::nullopt,
                              std::vector<Dynamic>{Dynamic::record({{"name", Dynamic("Song")}, {"label", Dynamic("Song")}}),
                                                   Dynamic::record({{"name", Dynamic("Section")}, {"label", Dynamic("Section")}}),
                                                   Dynamic::record({{"name", Dynamic("Note")}, {"label", Dynamic("Note")}}),
                                                   Dynamic::record({{"name", Dynamic("Events")}, {"label", Dynamic("Events")}}),
                                                   Dynamic::record({{"name", Dynamic("Charting")}, {"label", Dynamic("Charting")}})},
                              nullptr, true);
  UI_box->resize(300, 400);
  UI_box->set_x(NoteTypes::GRID_SIZE * 0.5 + 640);
  UI_box->set_y(25);
  UI_box->scrollFactor->set(0, 0);
  text =
      "W/S or Mouse Wheel - Change Conductor's strum time\n\t\t\nA or Left/D or Right - Go to the previous/next "
      "section\n\t\t\nHold Shift to move 4x faster\n\t\t\nHold Control and click on an arrow to select it\n\t\t\n"
      "Z/X - Zoom in/out\n\t\t\n\n\t\t\nEsc - Test your chart inside Chart Editor\n\t\t\nEnter - Play your chart\n"
      "\t\t\nQ/E - Decrease/Increase Note Sustain Length\n\t\t\nSpace - Stop/Resume song";
  // The help, a line a text under the tab box.
  std::vector<std::string> lines;
  // Cuts the text at each line break and keeps empty pieces, so blank lines still take up a row.
  // The last piece has no break after it and ends the loop.
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    Ref<FlxText> line = make<FlxText>(UI_box->get_x(), UI_box->get_y() + UI_box->get_height() + 8 + 14.0 * i, 0,
                                      lines[i], 16);
    line->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, std::string("left"));
    line->scrollFactor->set(0, 0);
    add(line);
  }
  add(UI_box);

  // The status line stands right of the tab box, below the song position,
  // clear of the key help under the box.
  const double statusX = UI_box->get_x() + UI_box->get_width() + kStatusGap;
  // The width is what remains to the window's right edge less the gap, so wrapped messages stay
  // inside the window.
  fileStatusText = make<FlxText>(statusX, kStatusTop, FlxG::width - statusX - kStatusGap, "", 16);
  fileStatusText->scrollFactor->set(0, 0);
  add(fileStatusText);

  // The tabs are filled before the status rows are measured, because clearEventsButton sets the
  // lower limit when it exists.
  addSongUI();
  addSectionUI();
  addNoteUI();
  addEventsUI();
  addChartingUI();
  UI_box->showTabId(std::string("Song"));
  // As many status rows as end above the buttons below the line (or the
  // window's foot), measured in the line's own font.
  const double statusBottom = (clearEventsButton ? clearEventsButton->get_y() : FlxG::height) - kStatusGap;
  // Grows a trial text one row at a time until its foot passes the limit; the last count that
  // fitted is kept. One row is granted without measuring. The trial text stays in the line until
  // the real message replaces it below.
  std::string rows = "X";
  fileStatusRows_ = 1;
  for (size_t n = 2; n <= kMostStatusRows; ++n) {
    rows += "\nX";
    fileStatusText->set_text(rows);
    if (fileStatusText->get_y() + fileStatusText->get_height() > statusBottom) break;
    fileStatusRows_ = n;
  }
  // What was said before the line stood (a track not found) is shown now.
  fileStatusText->set_text(fileStatus.empty() ? std::string()
                                              : editor_status::wrapAtWords(fileStatus, *fileStatusText, fileStatusRows_));
  if (FlxG::camera) FlxG::camera->follow(camPos);
  updateHeads();
  updateWaveform();

  add(curRenderedSustains);
  add(curRenderedNotes);
  add(curRenderedNoteType);
  add(nextRenderedSustains);
  add(nextRenderedNotes);

  // Reopening the same song skips this and keeps the section it was left on. lastSong must be
  // updated only after the comparison.
  if (lastSong != currentSongName) changeSection();
  lastSong = currentSongName;

  zoomTxt = make<FlxText>(10, 10, 0, "Zoom: 1x", 16);
  // Below the frame-rate counter while it is shown.
  zoomTxt->set_y(counter_area::clearY(zoomTxt->get_x(), zoomTxt->get_x() + 1, zoomTxt->get_y()));
  zoomTxt->scrollFactor->set(0, 0);
  add(zoomTxt);
  updateGrid();
  updateSectionUI();
  MusicBeatState::create();
}

