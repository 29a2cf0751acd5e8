// The chart editor's grid: a checkerboard of nine columns (the event column,
// then the eight lanes) two sections tall, the shown section in the upper
// half and the next one, darkened, in the lower. Every display object on it
// is rebuilt from the chart after each change (`updateGrid`), never per
// frame: the chart is the only store, and nothing here outlives a rebuild.
//
// Times map to heights linearly, 16 steps to a half: one step is GRID_SIZE
// × zoom pixels for the note sprites, and the strum line divides its time
// by the zoom before it maps with the zoom once more.

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxGridOverlay.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/math/FlxMath.h"
#include "engine/text/FlxText.h"
#include "engine/text/FlxTextBorderStyle.h"
#include "platform/TextField.h"
#include "runtime/Convert.h"
#include "runtime/Utf16.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/editors/AttachedFlxText.h"
#include "source/editors/ChartingState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteTypes.h"

namespace {

constexpr int32_t kSectionSteps = 16;
// A display note dragged far above the grid stops here.
constexpr double kHighestNoteY = -150;

}  // namespace

double ChartingState::zoomFactor() const {
  return curZoom >= 0 && static_cast<size_t>(curZoom) < zoomList.size() ? zoomList[static_cast<size_t>(curZoom)] : 1;
}

double ChartingState::getYfromStrum(double strumTime, bool doZoomCalc) const {
  const double z = doZoomCalc ? zoomFactor() : 1;
  const double top = gridBG ? gridBG->get_y() : 0;
  const double gridHeight = gridBG ? gridBG->get_height() : std::floor(NoteTypes::GRID_SIZE * 32 * zoomFactor());
  return FlxMath::remapToRange(strumTime, 0, kSectionSteps * Conductor::stepCrochet, top,
                               top + gridHeight / gridMult * z);
}

double ChartingState::getStrumTime(double y, bool doZoomCalc) const {
  const double z = doZoomCalc ? zoomFactor() : 1;
  const double top = gridBG ? gridBG->get_y() : 0;
  const double gridHeight = gridBG ? gridBG->get_height() : std::floor(NoteTypes::GRID_SIZE * 32 * zoomFactor());
  return FlxMath::remapToRange(y, top, top + gridHeight / gridMult * z, 0, kSectionSteps * Conductor::stepCrochet);
}

void ChartingState::updateZoom() {
  if (zoomTxt) zoomTxt->set_text("Zoom: " + floatToText(zoomFactor()) + "x");
  reloadGridLayer();
}

namespace {

// The checkerboard is drawn in bands of at most this height, all showing
// one bitmap: a grid 32 steps tall at zoom 24 is 30720 px, past what a
// texture may be, and would hold tens of megabytes for one pattern.
constexpr int32_t kBandHeight = 1280;  // 32 cells, so the pattern runs on across bands

// A sprite of one pixel of `colour` stretched over w × h.
Ref<FlxSprite> block(double x, double y, int32_t w, int32_t h, uint32_t colour) {
  Ref<FlxSprite> sprite = make<FlxSprite>(x, y);
  sprite->makeGraphic(1, 1, colour);
  sprite->setGraphicSize(std::max(1, w), std::max(1, h));
  sprite->updateHitbox();
  return sprite;
}

}  // namespace

void ChartingState::reloadGridLayer() {
  if (!gridLayer) return;
  gridLayer->clear();
  const int32_t cell = NoteTypes::GRID_SIZE;
  const int32_t width = cell * 9;
  const int32_t height = std::max(1, static_cast<int32_t>(std::floor(cell * 32 * zoomFactor())));
  // `gridBG` is the grid's area (every conversion between times and heights
  // reads it); the bands show its cells.
  gridBG = block(0, 0, width, height, 0x00000000);
  gridLayer->add(gridBG);
  const int32_t band = std::min(height, kBandHeight);
  Ref<FlxSprite> first = FlxGridOverlay::create(cell, cell, width, band);
  for (int32_t y = 0; first && y < height; y += band) {
    Ref<FlxSprite> tile = y == 0 ? first : make<FlxSprite>(0, y);
    if (y > 0) tile->loadGraphic(first->get_graphic());
    tile->set_y(y);
    gridLayer->add(tile);
  }
  if (waveformEnabled) updateWaveform();

  const double gx = gridBG->get_x();
  Ref<FlxSprite> shade = block(0, height / 2.0, width, height / 2, 0xFF000000);
  shade->set_alpha(0.4);
  gridLayer->add(shade);
  gridLayer->add(block(gx + width - cell * 4, 0, 2, height, 0xFF000000));
  if (vortex)
    for (int32_t i = 1; i <= 3; ++i) gridLayer->add(block(gx, i * 4 * cell * zoomFactor(), width, 1, 0x44FF0000));
  gridLayer->add(block(gx + cell, 0, 2, height, 0xFF000000));
  updateGrid();
}

Ref<FlxSprite> ChartingState::setupSusNote(const Note& note) {
  const double cell = NoteTypes::GRID_SIZE;
  const double half = gridBG ? gridBG->get_height() / gridMult : cell * kSectionSteps * zoomFactor();
  double height = std::floor(FlxMath::remapToRange(note.sustainLength, 0, Conductor::stepCrochet * kSectionSteps, 0, half) +
                             cell * zoomFactor() - cell * 0.5);
  const double least = std::floor(cell * 0.5 + cell * zoomFactor() * 0.5);
  // A sustain the clock cannot place (no tempo) still shows its least trail.
  if (!std::isfinite(height)) height = least;
  height = std::max({height, least, 1.0});
  const int32_t length = static_cast<int32_t>(std::min(height, 1e6));
  Ref<FlxSprite> trail;
  if (!trailShelf_.empty()) {
    trail = std::move(trailShelf_.back());
    trailShelf_.pop_back();
    trail->setPosition(note.get_x() + cell * 0.5 - 4, note.get_y() + cell * 0.5);
    if (trail->frameHeight != length) trail->makeGraphic(8, length, 0xFFFFFFFF);
  } else {
    trail = make<FlxSprite>(note.get_x() + cell * 0.5 - 4, note.get_y() + cell * 0.5);
    trail->makeGraphic(8, length, 0xFFFFFFFF);
  }
  return trail;
}

namespace {

// Height of an entry's time on the grid: its distance from its section's
// start, folded into the section (an entry before the start lands above the
// grid), the next section's 16 steps lower.
double entryY(const ChartingState& editor, double time, double sectionStart, bool isNextSection, double sectionMs) {
  double r = time - sectionStart;
  if (sectionMs > 0 && std::isfinite(sectionMs)) r = std::fmod(r, sectionMs);
  const double offset = isNextSection ? NoteTypes::GRID_SIZE * kSectionSteps * editor.zoomFactor() : 0;
  return std::floor(editor.getYfromStrum(r, false)) + offset;
}

double sectionLengthMs(const ChartSection* section) {
  return section ? Conductor::stepCrochet * section->lengthInSteps.value_or(0) : 0;
}

// Spare sprites kept on one shelf between rebuilds.
constexpr size_t kSpareSprites = 256;

template <class T>
void releaseSpares(std::vector<Ref<T>>& shelf) {
  while (shelf.size() > kSpareSprites) {
    shelf.back()->destroy();
    shelf.pop_back();
  }
}

// What an event label shows of a name or value from the chart: its first
// line, at most kLabelCharacters characters of it, with "..." where it is
// cut, so that a label is a few lines whatever the file holds (the whole
// value stays in the Events tab's text fields).
constexpr int32_t kLabelCharacters = 40;

std::string labelPart(const std::string& value, int32_t characters = kLabelCharacters) {
  const size_t lineEnd = value.find_first_of("\r\n");
  const std::string_view line = std::string_view(value).substr(0, lineEnd);
  if (lineEnd == std::string::npos && utf16::codePointLength(line) <= characters) return value;
  return utf16::codePointSubstr(line, 0, characters) + "...";
}

// The widest line of a label's text, in pixels.
double widestLine(FlxText& label) {
  double widest = 0;
  if (label.textField)
    for (int i = 0; i < label.textField->numLines(); ++i)
      widest = std::max(widest, label.textField->getLineMetrics(i).width);
  return widest;
}

// A white label with a black border showing `words`: the last of the
// shelf with its text replaced (a shelf holds labels of one look only), or a
// new one of that look.
Ref<AttachedFlxText> gridLabel(std::vector<Ref<AttachedFlxText>>& shelf, const std::string& words, int32_t width,
                               int32_t size, const char* align, FlxTextBorderStyle border, double xAdd) {
  if (!shelf.empty()) {
    Ref<AttachedFlxText> label = std::move(shelf.back());
    shelf.pop_back();
    label->set_text(words);
    return label;
  }
  Ref<AttachedFlxText> label = make<AttachedFlxText>(0, 0, width, words, size);
  label->setFormat(Paths::font("vcr.ttf"), size, 0xFFFFFFFF, std::string(align), border, 0xFF000000);
  label->set_borderSize(1);
  label->xAdd = xAdd;
  return label;
}

}  // namespace

int32_t ChartingState::eventLabelWidth() const {
  // The event column stands at the grid's left edge (x 0), which the camera
  // shows CAM_OFFSET left of the window's middle.
  const double room = FlxG::width / 2.0 - CAM_OFFSET - kEventLabelGap - kEventLabelMargin;
  return static_cast<int32_t>(std::clamp(room, 40.0, 400.0));
}

Ref<Note> ChartingState::setupNoteData(ChartNote& entry, int32_t section, bool isNextSection) {
  const int32_t cell = NoteTypes::GRID_SIZE;
  // A type given by number becomes its name once the note types are known
  // (the grid is first drawn before the note tab lists them); a number
  // without a name, no type.
  if (entry.typeIndex >= 0 && !noteTypeIntMap.empty()) {
    auto name = noteTypeIntMap.find(entry.typeIndex);
    entry.type = name != noteTypeIntMap.end() ? name->second : std::string();
    entry.typeIndex = -1;
  }
  const std::optional<std::string> type = entry.type.empty() ? std::nullopt : std::optional<std::string>(entry.type);
  Ref<Note> note = shelvedNote(entry.data % 4, type);
  if (note) {
    note->strumTime = entry.time;
  } else {
    note = make<Note>(entry.time, entry.data % 4, nullptr, false, true);
    if (type) note->set_noteType(type);
    note->setGraphicSize(cell, cell);
    note->updateHitbox();
  }
  note->sustainLength = entry.sustain;
  double x = std::floor(static_cast<double>(entry.data) * cell) + cell;
  const ChartSection* current = currentSection();
  if (isNextSection && current && section >= 0 && section < static_cast<int32_t>(_song.notes.size()) &&
      _song.notes[static_cast<size_t>(section)].mustHitSection != current->mustHitSection)
    x += entry.data > 3 ? -4 * cell : 4 * cell;
  note->set_x(x);
  note->set_y(entryY(*this, entry.time, sectionStartTime(isNextSection ? 1 : 0), isNextSection,
                     sectionLengthMs(current)));
  return note;
}

Ref<Note> ChartingState::setupEventData(const ChartEvent& entry, bool isNextSection) {
  const int32_t cell = NoteTypes::GRID_SIZE;
  Ref<Note> marker = shelvedNote(-1, std::nullopt);
  const bool fresh = !marker;
  if (fresh) {
    marker = make<Note>(entry.time, 0, nullptr, false, true);
    marker->loadGraphic(Paths::image("eventArrow"));
  }
  marker->strumTime = entry.time;
  marker->eventVal1.clear();
  marker->eventVal2.clear();
  std::string names;
  for (size_t i = 0; i < entry.calls.size(); ++i) names += (i ? ", " : "") + entry.calls[i].name;
  marker->eventName = names;
  marker->eventLength = static_cast<int32_t>(entry.calls.size());
  if (entry.calls.size() < 2 && !entry.calls.empty()) {
    marker->eventVal1 = entry.calls.front().value1;
    marker->eventVal2 = entry.calls.front().value2;
  }
  marker->noteData = -1;
  if (fresh) {
    marker->setGraphicSize(cell, cell);
    marker->updateHitbox();
  }
  marker->set_x(0);
  marker->set_y(entryY(*this, entry.time, sectionStartTime(isNextSection ? 1 : 0), isNextSection,
                       sectionLengthMs(currentSection())));
  return marker;
}

void ChartingState::shelveGridSprites() {
  auto shelveNotes = [this](FlxTypedGroup<Note>* group) {
    if (!group) return;
    for (const Ref<FlxBasic>& member : group->members) {
      Ref<Note> note = Ref<Note>(dynamic_cast<Note*>(member.get()));
      if (!note) continue;
      note->revive();
      // What the grid and the note pass change on a shown sprite.
      note->set_alpha(1);
      note->set_color(0xFFFFFFFF);
      note->mustPress = false;
      const int32_t lane = note->noteData < 0 ? -1 : note->noteData;
      const std::optional<std::string> type = lane < 0 ? std::nullopt : note->get_noteType();
      auto shelf = std::find_if(noteShelves_.begin(), noteShelves_.end(),
                                [&](const NoteShelf& s) { return s.lane == lane && s.type == type; });
      if (shelf == noteShelves_.end()) shelf = noteShelves_.insert(noteShelves_.end(), NoteShelf{lane, type, {}});
      shelf->notes.push_back(std::move(note));
    }
    group->clear();
  };
  auto shelveTrails = [this](FlxTypedGroup<FlxSprite>* group) {
    if (!group) return;
    for (const Ref<FlxBasic>& member : group->members)
      if (auto* trail = dynamic_cast<FlxSprite*>(member.get())) {
        trail->revive();
        trailShelf_.emplace_back(trail);
      }
    group->clear();
  };
  shelveNotes(curRenderedNotes.get());
  shelveNotes(nextRenderedNotes.get());
  shelveTrails(curRenderedSustains.get());
  shelveTrails(nextRenderedSustains.get());
  if (curRenderedNoteType) {
    for (const Ref<FlxBasic>& member : curRenderedNoteType->members) {
      auto* label = dynamic_cast<AttachedFlxText*>(member.get());
      if (!label) continue;
      label->revive();
      auto* tracked = dynamic_cast<Note*>(label->sprTracker.get());
      (tracked && tracked->noteData < 0 ? eventLabelShelf_ : typeLabelShelf_).emplace_back(label);
      label->sprTracker = nullptr;
    }
    curRenderedNoteType->clear();
  }
}

Ref<Note> ChartingState::shelvedNote(int32_t lane, const std::optional<std::string>& type) {
  for (NoteShelf& shelf : noteShelves_) {
    if (shelf.lane != lane || shelf.type != type || shelf.notes.empty()) continue;
    Ref<Note> note = std::move(shelf.notes.back());
    shelf.notes.pop_back();
    return note;
  }
  return nullptr;
}

void ChartingState::updateGrid() {
  if (!curRenderedNotes) return;
  shelveGridSprites();
  ChartSection* section = currentSection();
  if (!section) return;

  // The clock runs at the shown section's tempo.
  if (section->changeBPM && section->bpm && *section->bpm > 0) {
    Conductor::changeBPM(*section->bpm);
  } else {
    double bpm = _song.bpm;
    for (int32_t i = 0; i < curSection; ++i) {
      const ChartSection& before = _song.notes[static_cast<size_t>(i)];
      if (before.changeBPM && before.bpm && *before.bpm > 0) bpm = *before.bpm;
    }
    Conductor::changeBPM(bpm);
  }

  for (ChartNote& entry : section->sectionNotes) {
    if (entry.data < 0) continue;  // an older chart's event row kept as it was
    Ref<Note> note = setupNoteData(entry, curSection, false);
    curRenderedNotes->add(note);
    if (note->sustainLength > 0 && curRenderedSustains) curRenderedSustains->add(setupSusNote(*note));
    if (note->get_y() < kHighestNoteY) note->set_y(kHighestNoteY);
    if (!entry.type.empty() && curRenderedNoteType) {
      auto number = noteTypeMap.find(entry.type);
      const std::string words = number != noteTypeMap.end() ? std::to_string(number->second) : std::string("?");
      Ref<AttachedFlxText> label =
          gridLabel(typeLabelShelf_, words, 100, 24, "center", FlxTextBorderStyle::OUTLINE, -32);
      label->yAdd = 6;
      label->sprTracker = note;
      curRenderedNoteType->add(label);
    }
    note->mustPress = entry.data > 3 ? !section->mustHitSection : section->mustHitSection;
  }

  if (_song.events) {
    const double start = sectionStartTime();
    const double end = sectionStartTime(1);
    for (const ChartEvent& entry : *_song.events) {
      if (!(entry.time >= start && entry.time < end)) continue;
      Ref<Note> marker = setupEventData(entry, false);
      curRenderedNotes->add(marker);
      if (marker->get_y() < kHighestNoteY) marker->set_y(kHighestNoteY);
      if (!curRenderedNoteType) continue;
      const bool several = entry.calls.size() > 1;
      auto words = [&](int32_t characters) {
        const std::string name = labelPart(marker->eventName, characters);
        return several ? std::to_string(entry.calls.size()) + " Events:\n" + name
                       : "Event: " + name + " (" + floatToText(std::floor(marker->strumTime)) + " ms)" +
                             "\nValue 1: " + labelPart(marker->eventVal1, characters) +
                             "\nValue 2: " + labelPart(marker->eventVal2, characters);
      };
      Ref<AttachedFlxText> label = gridLabel(eventLabelShelf_, words(kLabelCharacters), eventLabelWidth(), 12, "right",
                                             FlxTextBorderStyle::OUTLINE_FAST, -eventLabelWidth() - kEventLabelGap);
      // The label is right-aligned to the grid: a line wider than its room
      // would lose its head off the window's left edge, so the cut values
      // are cut shorter until every line fits.
      const int32_t lines = several ? 2 : 3;
      auto fits = [&] {
        return widestLine(*label) <= label->get_fieldWidth() - 4 && (!label->textField || label->textField->numLines() <= lines);
      };
      for (int32_t characters = kLabelCharacters; characters > 1 && !fits();) {
        characters = std::max<int32_t>(1, characters * 3 / 4);
        label->set_text(words(characters));
      }
      // Its words come from the file: what it renders and fills is content's.
      label->set_madeByContent(true);
      label->yAdd = several ? 8 : 0;
      label->sprTracker = marker;
      curRenderedNoteType->add(label);
    }
  }

  // The next section, faint and without labels.
  const int32_t next = curSection + 1;
  if (next < static_cast<int32_t>(_song.notes.size()) && nextRenderedNotes) {
    for (ChartNote& entry : _song.notes[static_cast<size_t>(next)].sectionNotes) {
      if (entry.data < 0) continue;
      Ref<Note> note = setupNoteData(entry, next, true);
      note->set_alpha(0.6);
      nextRenderedNotes->add(note);
      if (note->sustainLength > 0 && nextRenderedSustains) nextRenderedSustains->add(setupSusNote(*note));
    }
  }
  if (_song.events && nextRenderedNotes) {
    const double start = sectionStartTime(1);
    const double end = sectionStartTime(2);
    for (const ChartEvent& entry : *_song.events) {
      if (!(entry.time >= start && entry.time < end)) continue;
      Ref<Note> marker = setupEventData(entry, true);
      marker->set_alpha(0.6);
      nextRenderedNotes->add(marker);
    }
  }
  // Spares beyond a few sections' worth go: a section of a thousand notes
  // of one kind is not kept after it is left.
  for (NoteShelf& shelf : noteShelves_) releaseSpares(shelf.notes);
  releaseSpares(trailShelf_);
  releaseSpares(typeLabelShelf_);
  releaseSpares(eventLabelShelf_);
}
