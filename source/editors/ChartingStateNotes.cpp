// The note and events tabs' actions on the selected entry, the mouse clicks
// on the grid's notes, the vortex toggle on the strum line and the per-frame
// feedback while the song plays (dimming, the pulsing selection, receptor
// flashes and hit sounds).
//
// The note tab's fields act on notes, the events tab's on event entries:
// a value typed while a note is selected leaves the note as it is, and an
// ALT-click retypes notes only (an event marker is selected, never given a
// note type).

#include <cmath>
#include <numbers>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/text/FlxText.h"
#include "platform/Sound.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/editors/ChartingState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/StrumNote.h"

namespace {

// A list item's id as an index; an id that is no number selects entry 0.
int32_t idIndex(const std::string& id) { return parseInt(id).value_or(0); }

}  // namespace

// ---- note tab

void ChartingState::chooseNoteType(const std::string& id) {
  const int32_t index = idIndex(id);
  auto name = noteTypeIntMap.find(index);
  if (name == noteTypeIntMap.end()) {
    BT_TRACE("ChartingState: no note type at list entry " + id + "; the type stays");
    return;
  }
  currentType = index;
  if (ChartNote* note = selectedNote()) {
    note->type = name->second;
    note->typeIndex = -1;
    updateGrid();
  }
}

void ChartingState::setSelectedSustain(double value) {
  ChartNote* note = selectedNote();
  if (!note) {
    if (stepperSusLength) stepperSusLength->set_value(0);
    return;
  }
  if (!std::isfinite(value) || value < 0 || value > Song::kMaxTimeMs) return;
  note->sustain = value;
  updateGrid();
}

void ChartingState::setSelectedStrumTime(const std::string& textValue) {
  const double time = parseFloat(textValue);
  // A half-typed or mistyped time leaves the entry where it is.
  if (!std::isfinite(time) || std::abs(time) > Song::kMaxTimeMs) return;
  if (ChartNote* note = selectedNote()) note->time = time;
  else if (ChartEvent* event = selectedEvent()) event->time = time;
  else return;
  updateGrid();
}

// ---- events tab

void ChartingState::chooseEventKind(const std::string& id) {
  const int32_t index = idIndex(id);
  if (index < 0 || index >= static_cast<int32_t>(eventStuff.size())) {
    BT_TRACE("ChartingState: no event kind at list entry " + id + "; the event stays");
    return;
  }
  const ChartEventKind& kind = eventStuff[static_cast<size_t>(index)];
  if (descText) descText->set_text(kind.description);
  if (ChartEvent* event = selectedEvent())
    if (curEventSelected >= 0 && curEventSelected < static_cast<int32_t>(event->calls.size()))
      event->calls[static_cast<size_t>(curEventSelected)].name = kind.name;
  updateGrid();
}

void ChartingState::setEventValue(int32_t which, const std::string& value) {
  ChartEvent* event = selectedEvent();
  if (!event || curEventSelected < 0 || curEventSelected >= static_cast<int32_t>(event->calls.size())) return;
  ChartEventCall& call = event->calls[static_cast<size_t>(curEventSelected)];
  (which == 1 ? call.value1 : call.value2) = value;
  updateGrid();
}

void ChartingState::removeEvent() {
  ChartEvent* event = selectedEvent();
  if (!event) return;
  if (event->calls.size() < 2) {
    _song.events->erase(_song.events->begin() + static_cast<std::ptrdiff_t>(curSelectedNote->index));
    curSelectedNote.reset();
  } else if (curEventSelected >= 0 && curEventSelected < static_cast<int32_t>(event->calls.size())) {
    event->calls.erase(event->calls.begin() + curEventSelected);
  }
  --curEventSelected;
  if (curEventSelected < 0) curEventSelected = 0;
  else if (ChartEvent* still = selectedEvent())
    if (curEventSelected >= static_cast<int32_t>(still->calls.size()))
      curEventSelected = static_cast<int32_t>(still->calls.size()) - 1;
  changeEventSelected(0);
  updateGrid();
}

void ChartingState::addEventToEntry() {
  ChartEvent* event = selectedEvent();
  if (!event) return;
  event->calls.push_back({"", "", ""});
  changeEventSelected(1);
  updateGrid();
}

// ---- clicks and the vortex toggle

bool ChartingState::clickNotes(bool control, bool alt) {
  if (!curRenderedNotes || !FlxG::get_mouse()) return false;
  // Each click acts on the chart; the walk holds the notes it visits, as an
  // action redraws the group.
  std::vector<Ref<Note>> under;
  curRenderedNotes->forEachAlive([&under](Note* note) {
    if (FlxG::get_mouse()->overlaps(note)) under.push_back(Ref<Note>(note));
  });
  for (const Ref<Note>& note : under) {
    if (control) {
      selectNote(*note);
    } else if (alt) {
      // The type chosen before the click: selecting shows the note's own
      // type in the note tab, which would otherwise retype it with itself.
      const int32_t chosen = currentType;
      selectNote(*note);
      if (ChartNote* chartNote = selectedNote()) {
        rememberForUndo(curSelectedNote->section);
        currentType = chosen;
        auto name = noteTypeIntMap.find(chosen);
        chartNote->type = name != noteTypeIntMap.end() ? name->second : std::string();
        chartNote->typeIndex = -1;
      }
      updateGrid();
    } else {
      deleteNote(*note);
    }
  }
  return !under.empty();
}

void ChartingState::doANoteThing(double time, int32_t lane, int32_t type) {
  bool deleted = false;
  if (strumLineNotes && curRenderedNotes && strumLine && lane >= 0 && lane < strumLineNotes->slotCount()) {
    StrumNote* receptor = strumLineNotes->member(lane);
    if (receptor) {
      const double px = receptor->get_x() + 1;
      const double py = strumLine->get_y() + 1;
      std::vector<Ref<Note>> hits;
      curRenderedNotes->forEachAlive([&](Note* note) {
        if (hits.empty() && gridLaneOf(*note) == lane && px >= note->get_x() && px < note->get_x() + note->get_width() &&
            py >= note->get_y() && py < note->get_y() + note->get_height())
          hits.push_back(Ref<Note>(note));
      });
      if (!hits.empty()) {
        deleteNote(*hits.front());
        deleted = true;
      }
    }
  }
  if (!deleted) addNote(time, lane, type);
}

// ---- the per-frame pass

void ChartingState::notePass(double elapsed) {
  lastHitSounds.clear();
  if (!curRenderedNotes) return;
  std::array<bool, 4> played{};
  const ChartNote* selected = selectedNote();
  const ChartEvent* selectedEntry = selectedEvent();
  const bool musicPlaying = FlxG::sound && FlxG::sound->music && FlxG::sound->music->get_playing();
  // A walk by index: the pass runs every frame and makes nothing.
  for (int32_t i = 0; i < curRenderedNotes->slotCount(); ++i) {
    Note* notePtr = curRenderedNotes->member(i);
    if (!notePtr || !notePtr->get_exists() || !notePtr->get_alive()) continue;
    Note& note = *notePtr;
    note.set_alpha(1);
    const int32_t lane = gridLaneOf(note);
    const bool isSelected = (selected && lane >= 0 && selected->time == note.strumTime && selected->data == lane) ||
                            (selectedEntry && lane < 0 && selectedEntry->time == note.strumTime);
    if (isSelected) {
      colorSine += elapsed;
      const double level = 0.7 + std::sin(std::numbers::pi * colorSine) * 0.3;
      const uint32_t v = static_cast<uint32_t>(std::clamp(std::lround(level * 255), 0L, 255L));
      note.set_color(0xFF000000u | (v << 16) | (v << 8) | v);
    }
    if (note.strumTime > Conductor::songPosition) continue;
    note.set_alpha(0.4);
    if (!(note.strumTime > lastConductorPos) || !musicPlaying || note.noteData < 0) continue;
    const int32_t direction = note.noteData % 4;
    if (strumLineNotes && lane >= 0 && lane < strumLineNotes->slotCount())
      if (auto* receptor = strumLineNotes->member(lane)) {
        receptor->playAnim("confirm", true);
        receptor->resetAnim = note.sustainLength / 1000 + 0.15;
      }
    if (played[static_cast<size_t>(direction)]) continue;
    const bool wanted = (playSoundBf && playSoundBf->get_checked() && note.mustPress) ||
                        (playSoundDad && playSoundDad->get_checked() && !note.mustPress);
    if (!wanted) continue;
    const std::string key = _song.player1 == std::optional<std::string>("gf")
                                ? "GF_" + std::to_string(direction + 1)
                                : std::string("hitsound");
    // Panned to the side of the grid the note is drawn on.
    const double pan = lane < 4 ? -0.3 : 0.3;
    if (FlxG::sound)
      if (Ref<FlxSound> sound = FlxG::sound->play(FlxSoundAsset(Paths::sound(key)))) sound->set_pan(pan);
    lastHitSounds.push_back({key, pan});
    played[static_cast<size_t>(direction)] = true;
  }
}

void ChartingState::onSongEnd() {
  if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->pause();
  Conductor::songPosition = 0;
  if (vocals) {
    vocals->pause();
    vocals->set_time(0);
  }
  changeSection();
  curSection = 0;
  updateGrid();
  updateSectionUI();
  // Both tracks wait at the start together: the voice track is not left
  // playing on its own.
}
