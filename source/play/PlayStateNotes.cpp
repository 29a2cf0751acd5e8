// The song screen's notes: turning the chart into notes, hold pieces and
// events (`generateSong`), and moving every active note each frame
// (`moveNotes`).
//
// Charts come from mods. The chart loader has checked every value's type and
// range already (times, lanes 0 to 7, sustains, tempo 1 to 10 000, speed);
// what is left here is what those values could still make: at most
// kMaxNotes notes are made, a hold never runs past what the song can show
// (it ends with its instrumental; a song without one, with its chart's
// sections or its last note, whichever is later), the whole chart makes at
// most kMaxHoldPieces hold pieces, and a speed that rounds to 0 never
// divides the first piece's time.
//
// The walk over the active notes is NoteWalk's: a note that the walk's own
// calls take out of the group (retired, hit, or removed with others) never
// makes the walk skip the note that followed it.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxMath.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxPool.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Sound.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteTypes.h"
#include "source/play/notes/NoteWalk.h"
#include "source/play/notes/StrumNote.h"

namespace {

// What one chart may make (see Note::kMaxChartNotes).
constexpr int64_t kMaxHoldPieces = Note::kMaxChartHoldPieces;
constexpr size_t kMaxNotes = Note::kMaxChartNotes;

}  // namespace

int PlayState::sortByShit(Note* a, Note* b) {
  const double ta = a ? a->strumTime : 0, tb = b ? b->strumTime : 0;
  return ta < tb ? -1 : (tb < ta ? 1 : 0);
}

int PlayState::sortByTime(const EventNote& a, const EventNote& b) {
  return a.strumTime < b.strumTime ? -1 : (b.strumTime < a.strumTime ? 1 : 0);
}

void PlayState::generateSong(const std::string&) {
  if (!SONG) {
    BT_TRACE("generateSong: no chart is loaded; the song has no notes");
    SONG = ChartData();
  }
  const ChartData& chart = *SONG;

  // 1. Scroll speed (the setter refuses a speed that could not move notes).
  const Dynamic type = ClientPrefs::getGameplaySetting("scrolltype", Dynamic("multiplicative"));
  songSpeedType = type.isString() ? type.asString() : type.toString();
  const Dynamic setting = ClientPrefs::getGameplaySetting("scrollspeed", Dynamic(1.0));
  const double scrollSetting = setting.isNumber() ? setting.asNumber() : 1.0;
  if (songSpeedType == "constant") set_songSpeed(scrollSetting);
  else if (songSpeedType == "multiplicative") set_songSpeed(chart.speed.value_or(0) * scrollSetting);

  // 2. Tempo and name.
  Conductor::changeBPM(chart.bpm);
  curSong = chart.song.value_or(std::string());
  const double step = Conductor::stepCrochet;

  // 3. Audio: the voices (or a silent sound) and the instrumental, both in
  // the sound list; the screen keeps only the voices.
  const std::string songName = Paths::formatToSongPath(curSong);
  vocals = make<FlxSound>();
  if (chart.needsVoices) vocals->loadEmbedded(FlxSoundAsset(Paths::voices(curSong)));
  Ref<FlxSound> inst = make<FlxSound>();
  inst->loadEmbedded(FlxSoundAsset(Paths::inst(curSong)));
  if (FlxG::sound && FlxG::sound->list) {
    FlxG::sound->list->add(vocals);
    FlxG::sound->list->add(inst);
  }

  // 4. The group of active notes.
  notes = make<FlxTypedGroup<Note>>();
  add(notes);

  // What the song can show bounds every hold: the song ends with its
  // instrumental, so no piece outlasts that; a song without one runs as long
  // as the chart's sections cover or to its last note's time, whichever is
  // later.
  double songEnd = inst->get_length();
  if (!(songEnd > 0)) {
    songEnd = 0;
    double sectionsEnd = 0;
    for (const ChartSection& section : chart.notes) {
      sectionsEnd += section.lengthInSteps.value_or(0) * step;
      for (const ChartNote& entry : section.sectionNotes)
        if (entry.data >= 0) songEnd = std::max(songEnd, entry.time);
    }
    songEnd = std::max(songEnd, sectionsEnd);
  }

  auto pushEvents = [this](const ChartData& from) {
    if (!from.events) return;
    for (const ChartEvent& entry : *from.events) {
      for (const ChartEventCall& call : entry.calls) {
        EventNote event{entry.time + ClientPrefs::noteOffset, call.name, call.value1, call.value2};
        const double lead = eventNoteEarlyTrigger(event);
        if (std::isfinite(lead)) event.strumTime -= lead;
        eventNotes.push_back(event);
        eventPushed(eventNotes.back());
      }
    }
  };

  // 5. The song's events file comes before the chart's own events.
  if (std::optional<ChartData> eventsFile = Song::loadEvents(songName)) pushEvents(*eventsFile);

  // 6. Notes and their hold pieces.
  const double roundedSpeed = FlxMath::roundDecimal(get_songSpeed(), 2);
  const double pieceLead = step / (roundedSpeed > 0 ? roundedSpeed : std::max(get_songSpeed(), 0.005));
  int64_t piecesLeft = kMaxHoldPieces;
  bool piecesCut = false;
  const bool middle = ClientPrefs::middleScroll || forcedMiddle;
  auto place = [middle](Note& note) {
    if (note.mustPress) {
      note.set_x(note.get_x() + FlxG::width / 2.0);
    } else if (middle) {
      note.set_x(note.get_x() + 310);
      if (note.noteData > 1) note.set_x(note.get_x() + FlxG::width / 2.0 + 25);
    }
  };
  size_t notesLeft = kMaxNotes;
  bool notesCut = false;
  for (const ChartSection& section : chart.notes) {
    if (notesCut) break;
    for (const ChartNote& entry : section.sectionNotes) {
      // An older chart's event row left among the notes belongs to no lane.
      if (entry.data < 0) continue;
      if (notesLeft == 0) {
        notesCut = true;
        break;
      }
      --notesLeft;
      const double time = entry.time;
      const int32_t lane = entry.data % 4;
      bool mustPress = section.mustHitSection;
      // One song switches back to the default skin at its second half.
      if (Paths::formatToSongPath(curSong) == "mono" && !songSkin.empty() && time >= 764 * step)
        songSkin = "NOTE_assets";
      if (entry.data > 3) mustPress = !section.mustHitSection;

      Ref<Note> previous = unspawnNotes.empty() ? nullptr : unspawnNotes.back();
      Ref<Note> head = make<Note>(time, lane, previous);
      head->mustPress = mustPress;
      head->sustainLength = entry.sustain;
      head->gfNote = section.gfSection && entry.data < 4;
      head->set_noteType(NoteTypes::ofEntry(entry));
      head->scrollFactor->set(0, 0);
      unspawnNotes.push_back(head);

      int64_t pieces = static_cast<int64_t>(std::floor(head->sustainLength / step));
      // No piece past the song's end; none at all past the chart's budget.
      const int64_t toEnd = songEnd > time ? static_cast<int64_t>(std::floor((songEnd - time) / step)) : 0;
      pieces = std::min(pieces, toEnd);
      if (pieces > 0 && pieces + 1 > piecesLeft) {
        pieces = piecesLeft - 1;
        piecesCut = true;
      }
      if (pieces > 0) {
        for (int64_t k = 0; k <= pieces; ++k) {
          const double pieceTime = time + step * static_cast<double>(k) + pieceLead;
          Ref<Note> piece = make<Note>(pieceTime, lane, unspawnNotes.back(), true);
          piece->mustPress = head->mustPress;
          piece->gfNote = section.gfSection && entry.data < 4;
          piece->set_noteType(head->get_noteType());
          piece->holdLead = pieceLead;
          piece->scrollFactor->set(0, 0);
          unspawnNotes.push_back(piece);
          place(*piece);
        }
        piecesLeft -= pieces + 1;
      }
      place(*head);
      if (const std::optional<std::string>& noteType = head->get_noteType())
        noteTypeMap.emplace(*noteType, true);
    }
  }
  if (notesCut) {
    BT_TRACE("generateSong: the chart has more than " + std::to_string(kMaxNotes) +
             " notes; the notes past that are left out");
  }
  if (piecesCut) {
    BT_TRACE("generateSong: the chart's holds would make more than " + std::to_string(kMaxHoldPieces) +
             " hold pieces; the holds past that are cut short");
  }

  // 7. The chart's own events.
  pushEvents(chart);

  // 8. Both lists in time order, equal times in the order they were made.
  std::stable_sort(unspawnNotes.begin(), unspawnNotes.end(),
                   [](const Ref<Note>& a, const Ref<Note>& b) { return sortByShit(a.get(), b.get()) < 0; });
  if (eventNotes.size() > 1) {
    std::stable_sort(eventNotes.begin(), eventNotes.end(),
                     [this](const EventNote& a, const EventNote& b) { return sortByTime(a, b) < 0; });
  }
  checkEventNote();
  makeRoomForRetiredNotes(unspawnNotes.size());
  generatedMusic = true;
}

void PlayState::makeRoomForRetiredNotes(size_t count) {
  // A sprite gives back eleven points and up to two rectangles.
  const int32_t n = static_cast<int32_t>(std::min<size_t>(count, kMaxNotes + size_t(kMaxHoldPieces)));
  if (FlxBasePoint::pool) FlxBasePoint::pool->reserve(n * 11);
  if (FlxPool<FlxRect>* rects = FlxRect::get_pool()) rects->reserve(n * 2);
}

void PlayState::moveNote(Note* note, double chartBeatLength) {
  const double position = Conductor::songPosition;
  const double speed = get_songSpeed();
  FlxTypedGroup<StrumNote>* strums = note->mustPress ? playerStrums.get() : opponentStrums.get();
  // A note whose lane has no receptor is not placed, played or trimmed; it
  // is only retired once it is past.
  StrumNote* strum = strums && note->noteData >= 0 ? strums->member(note->noteData) : nullptr;
  if (strum) {
    const double baseX = strum->get_x() + note->offsetX;
    const double baseY = strum->get_y() + note->offsetY;
    const double baseAngle = strum->get_angle() + note->offsetAngle;
    const double baseAlpha = strum->get_alpha() * note->multAlpha;
    const double direction = strum->direction;
    const bool down = strum->downScroll;

    note->distance = (position - note->strumTime) * (down ? 0.45 : -0.45) * speed;
    const double angleDir = direction * std::numbers::pi / 180;
    if (note->copyAngle) note->set_angle(direction - 90 + baseAngle);
    if (note->copyAlpha) note->set_alpha(baseAlpha);
    if (note->copyX) note->set_x(baseX + std::cos(angleDir) * note->distance);
    if (note->copyY) {
      note->set_y(baseY + std::sin(angleDir) * note->distance);
      if (down && note->isSustainNote) {
        const double endShift = isPixelStage ? (6 - note->originalHeightForCalcs) * daPixelZoom + 8 : -19;
        note->set_y(note->downscrollHoldY(note->get_y(), speed, chartBeatLength, SONG ? SONG->bpm : 0, endShift));
      }
    }

    if (!note->mustPress && note->wasGoodHit && !note->hitByOpponent && !note->ignoreNote) opponentNoteHit(note);
    if (note->mustPress && cpuControlled) {
      if (note->isSustainNote) {
        // The bot takes a piece as it is drawn at the receptor, not as early
        // as a held key may.
        if (note->canBeHit && note->strumTime < position + Conductor::safeZoneOffset * note->earlyHitMult)
          goodNoteHit(note);
      } else if (note->strumTime <= position) {
        goodNoteHit(note);
      }
    }

    // A hit handler may have taken the note out and destroyed it already.
    if (!note->scale) return;

    const double center = baseY + Note::swagWidth * 0.5;
    const Note* before = note->get_prevNote();
    if (strum->sustainReduce && note->isSustainNote && (note->mustPress || !note->ignoreNote) &&
        (!note->mustPress || note->wasGoodHit || (before && before->wasGoodHit && !note->canBeHit))) {
      const double sy = note->scale->get_y();
      if (down) {
        if (note->get_y() - note->offset->get_y() * sy + note->get_height() >= center && sy != 0) {
          const double height = (center - note->get_y()) / sy;
          note->trimTo(0, note->frameHeight - height, note->frameWidth, height);
        }
      } else if (note->get_y() + note->offset->get_y() * sy <= center && sy != 0 && note->scale->get_x() != 0) {
        const double y = (center - note->get_y()) / sy;
        note->trimTo(0, y, note->get_width() / note->scale->get_x(), note->get_height() / sy - y);
      }
    }
  }

  if (position > note->strumTime + noteKillOffset) {
    if (note->mustPress && !cpuControlled && !note->ignoreNote && !endingSong &&
        (note->tooLate || !note->wasGoodHit)) {
      noteMiss(note);
      if (!note->scale) return;
    }
    note->set_active(false);
    note->set_visible(false);
    note->kill();
    if (notes) notes->remove(note, true);
    note->destroy();
  }
}

void PlayState::moveNotes() {
  if (!generatedMusic || !notes) return;
  const double bpm = SONG ? SONG->bpm : 0;
  const double chartBeatLength = bpm > 0 && std::isfinite(bpm) ? 60 / bpm * 1000 : 0;
  // Hold the group: a call below may replace the screen's notes.
  Ref<FlxTypedGroup<Note>> group = notes;
  walkLiveNotes(*group, [&](Note* note) { moveNote(note, chartBeatLength); });
}
