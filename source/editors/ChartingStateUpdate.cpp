// The chart editor's frame: the strum line follows the instrumental, the
// shown section follows the strum line while the song plays, the pointer
// places, selects and deletes on the grid, and the keys play, pause, scrub,
// zoom, change sections and tabs, and leave the editor. Keys wait while a
// text field or a stepper's field has the keyboard or a list is open; the
// pointer works always.
//
// Every seek of the instrumental pauses it and puts the voice track at its
// time; only Space starts both.

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxMath.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "platform/Sound.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/data/StageData.h"
#include "source/editors/EditorTyping.h"
#include "source/editors/ChartingState.h"
#include "source/editors/EditorPlayState.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/objects/AttachedSprite.h"
#include "source/play/LoadingState.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteTypes.h"
#include "source/play/notes/StrumNote.h"

namespace {

using S = FlxInputState;

// Both helpers answer false when there is no keyboard object, so callers need no check of their
// own. keyHeld stays true for as long as the key is down, while keyPressed is true just for the
// frame it goes down.
bool keyHeld(int32_t key) { return FlxG::keys && FlxG::keys->checkStatus(key, S::PRESSED); }
bool keyPressed(int32_t key) { return FlxG::keys && FlxG::keys->checkStatus(key, S::JUST_PRESSED); }

// May be null, so every caller tests the result before touching the track.
FlxSound* music() { return FlxG::sound ? FlxG::sound->music.get() : nullptr; }

}  // namespace

// Turns both times, in milliseconds, into whole beat numbers and reports whether they differ. At
// tempo 120 a beat lasts 0.5 s, so going from 490 to 510 with no offset gives beats 0 and 1: a
// tick. Moving backwards over a beat counts as well, and a jump over several beats is still one
// true result.
bool ChartingState::metronomeCrossed(double from, double to, double tempo, double offset) {
  const double now = std::floor(((to + offset) / (60 / tempo)) / 1000);
  const double before = std::floor(((from + offset) / (60 / tempo)) / 1000);
  return now != before;
}

bool ChartingState::typingInField() const {
  for (const Ref<FlxUIInputText>& field : blockPressWhileTypingOn)
    if (field && field->get_hasFocus()) return true;
  // A stepper's text_field has to be cast to FlxInputText before its focus can be asked for; a
  // null stepper or a field of another type is passed over.
  for (const Ref<FlxUINumericStepper>& stepper : blockPressWhileTypingOnStepper)
    if (auto* field = stepper ? dynamic_cast<FlxInputText*>(stepper->text_field.get()) : nullptr)
      if (field->get_hasFocus()) return true;
  return false;
}

// A list counts as open while its dropPanel is visible. update() then skips handleKeys(), so keys
// meant for the list don't also move the song or the section.
bool ChartingState::listOpen() const {
  for (const Ref<FlxUIDropDownMenuCustom>& list : blockPressWhileScrolling)
    if (list && list->dropPanel && list->dropPanel->get_visible()) return true;
  return false;
}

// ---- the track and the strum line

void ChartingState::seekMusic(double time) {
  FlxSound* track = music();
  if (!track) return;
  // The time passed in is not clamped here. update() runs keepInTrack() after the keys, which
  // brings a position before the start or past the end back to 0.
  track->pause();
  track->set_time(time);
  alignVoices();
}

// update() calls this twice a frame: before the song position is first read, and again after the
// keys may have moved the track. Running off either end pauses the track at 0; running past the
// end also calls changeSection(), because the section shown belongs to the old position.
void ChartingState::keepInTrack() {
  FlxSound* track = music();
  if (!track) return;
  if (track->get_time() < 0) {
    track->pause();
    track->set_time(0);
  } else if (track->get_length() > 0 && track->get_time() > track->get_length()) {
    // (A song without audio has no end to run past: its sections stay
    // reachable.)
    track->pause();
    track->set_time(0);
    changeSection();
  }
}

// Takes the song position relative to the start of the shown section, so it must run again
// whenever the position changes. The camera's target and the receptors copy the line's height and
// have no position logic of their own.
void ChartingState::placeStrumLine() {
  if (!strumLine) return;
  strumLine->set_y(getYfromStrum((Conductor::songPosition - sectionStartTime()) / zoomFactor()));
  if (camPos) camPos->set_y(strumLine->get_y());
  if (strumLineNotes)
    for (int32_t i = 0; i < strumLineNotes->slotCount(); ++i)
      if (StrumNote* receptor = strumLineNotes->member(i)) receptor->set_y(strumLine->get_y());
}

// ---- the pointer

void ChartingState::handleMouse() {
  const Ref<FlxMouse>& mouse = FlxG::get_mouse();
  if (!mouse || !gridBG) return;
  const ChartSection* section = currentSection();
  const double mx = mouse->x, my = mouse->y;
  // Without a section the grid is taken as 16 steps high. A section that has no length gives 0
  // steps, which makes overGrid false everywhere, so no note can be added there.
  const double steps = section ? section->lengthInSteps.value_or(0) : 16;
  const bool overGrid = mx > gridBG->get_x() && mx < gridBG->get_x() + gridBG->get_width() && my > gridBG->get_y() &&
                        my < gridBG->get_y() + NoteTypes::GRID_SIZE * steps * zoomFactor();
  // The cursor first, so a click places where the pointer is now.
  if (dummyArrow) {
    dummyArrow->set_visible(overGrid);
    if (overGrid) {
      // Rounds down to a whole cell counted from the world's origin, not from the grid's edge:
      // with cells of 40, a pointer at 130 lands on 120. Holding SHIFT leaves the height
      // unrounded, for places between rows.
      dummyArrow->set_x(std::floor(mx / NoteTypes::GRID_SIZE) * NoteTypes::GRID_SIZE);
      dummyArrow->set_y(keyHeld(FlxKey::SHIFT) ? my : std::floor(my / NoteTypes::GRID_SIZE) * NoteTypes::GRID_SIZE);
    }
  }
  if (!mouse->get_justPressed()) return;
  // A click that clickNotes() reports as handled ends here, so it never also adds a note.
  if (clickNotes(keyHeld(FlxKey::CONTROL), keyHeld(FlxKey::ALT))) return;
  if (overGrid) addNote();
}

// ---- leaving

void ChartingState::openPlayTest() { EditorPlayState::openFrom(*this); }

void ChartingState::playChart() {
  // The autosave comes before any other change: if it returns false, the pointer, the play state's
  // settings and both tracks are left as they were.
  if (!autosaveBeforeLeaving()) return;
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  PlayState::SONG = _song;
  // A chart test, however the editor was opened: no week goes on, nothing
  // is saved, and the song's end and its exit come back here.
  PlayState::chartingMode = true;
  PlayState::isStoryMode = false;
  if (FlxSound* track = music()) track->stop();
  if (vocals) vocals->stop();
  StageData::loadDirectory(_song);
  MusicBeatState::switchState(LoadingState::getNextState(make<PlayState>(), false));
}

void ChartingState::leaveToEditorMenu() {
  MasterEditorMenu::backFromEditor();
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
}

// ---- the keys

void ChartingState::vortexSnap(bool up, double snapStep) {
  FlxSound* track = music();
  // A step that is zero, negative or not a number is refused, since the lines below are spaced by
  // it.
  if (!track || !(snapStep > 0)) return;
  track->pause();
  updateCurStep();
  // snapStep is the quant times the step length, so this many lines cover 32 steps from the
  // section's start: a quant of 4 gives 8 lines.
  const int32_t count = static_cast<int32_t>(std::floor(32 / quants[static_cast<size_t>(curQuant)]));
  const double start = sectionStartTime();
  double time = track->get_time();
  // Going up, finds the last line at or before the current time; going down, the first at or after
  // it. Rounding both sides the same way lets a time a fraction of a millisecond off a line still
  // count as on it. If no line fits, the time stays as it is.
  if (up) {
    for (int32_t i = count - 1; i >= 0; --i)
      if (std::ceil(time) >= std::ceil(start + i * snapStep)) {
        time = start + i * snapStep;
        break;
      }
  } else {
    for (int32_t i = 0; i < count; ++i)
      if (std::floor(start + i * snapStep) >= std::floor(time)) {
        time = start + i * snapStep;
        break;
      }
  }
  track->set_time(time);
  // The glide goes one more step beyond the line just found. With lines every 100 ms from 0 and
  // the time at 250, up sets 200 and glides to 100, while down sets 300 and glides to 400.
  const double target = up ? time - snapStep : time + snapStep;
  TweenOptions options;
  options.ease = &FlxEase::circOut;
  FlxTween::tween(Dynamic(static_cast<Object*>(track)), Dynamic::record({{"time", target}}), 0.1, options);
  alignVoices();
  // Holding a lane's key while snapping draws the selected note's hold to
  // the target.
  if (ChartNote* note = selectedNote()) {
    bool changed = false;
    for (int32_t k = 0; k < 8; ++k)
      if (keyHeld(FlxKey::ONE + k) && k == note->data) {
        // The undo copy must be taken before the sustain is written, or it would hold the new
        // length.
        if (!changed) rememberForUndo(curSelectedNote->section);
        // Measured to target, because the track is still at the start of its glide. With a step of
        // 125, a note at 1000.6 and a target of 1500, the hold is 1500 - 1000 - 125 = 375. A
        // target before the note gives 0.
        note->sustain = std::max(0.0, target - std::trunc(note->time) - Conductor::stepCrochet);
        changed = true;
      }
    if (changed) {
      updateGrid();
      updateNoteUI();
    }
  }
}

// Returns false just when BACKSPACE leaves the editor; update() then drops the rest of its frame.
bool ChartingState::handleKeys(double elapsed) {
  const bool shift = keyHeld(FlxKey::SHIFT);
  const bool control = keyHeld(FlxKey::CONTROL);
  if (keyPressed(FlxKey::ESCAPE)) openPlayTest();
  if (keyPressed(FlxKey::ENTER)) playChart();
  if (curSelectedNote) {
    if (keyPressed(FlxKey::E)) changeNoteSustain(Conductor::stepCrochet);
    if (keyPressed(FlxKey::Q)) changeNoteSustain(-Conductor::stepCrochet);
  }
  if (keyPressed(FlxKey::BACKSPACE)) {
    leaveToEditorMenu();
    return false;
  }
  // CONTROL+Z takes back the last note edit; it does not zoom.
  if (keyPressed(FlxKey::Z) && control) undo();
  // curZoom is an index into zoomList, so this and the X key below stop at its first and last
  // entries.
  if (keyPressed(FlxKey::Z) && !control && curZoom > 0) {
    --curZoom;
    updateZoom();
  }
  if (keyPressed(FlxKey::X) && curZoom < static_cast<int32_t>(zoomList.size()) - 1) {
    ++curZoom;
    updateZoom();
  }
  if (keyPressed(FlxKey::TAB)) cycleTab(shift);
  FlxSound* track = music();
  if (keyPressed(FlxKey::SPACE) && track) {
    if (track->get_playing()) {
      track->pause();
      if (vocals) vocals->pause();
    } else {
      // The voices are moved to the instrumental's time and started before it, so both begin from
      // the same place even if they had drifted apart.
      if (vocals) {
        vocals->play();
        vocals->pause();
        vocals->set_time(track->get_time());
        vocals->play();
      }
      track->play();
    }
  }
  if (keyPressed(FlxKey::R)) resetSection(shift);
  const Ref<FlxMouse>& mouse = FlxG::get_mouse();
  // Scrolling up moves back in time, 0.8 of a step per wheel unit: with a step of 125 ms, one unit
  // is 100 ms.
  if (mouse && mouse->wheel != 0 && track) seekMusic(track->get_time() - mouse->wheel * Conductor::stepCrochet * 0.8);
  if ((keyHeld(FlxKey::W) || keyHeld(FlxKey::S)) && track) {
    // CONTROL wins over SHIFT when both are held. The move scales with elapsed, so the speed
    // doesn't depend on the frame rate: at 0.02 s a frame it is 14 ms, or 56 with SHIFT. W wins
    // over S.
    const double rate = control ? 0.25 : shift ? 4 : 1;
    const double move = 700 * elapsed * rate;
    seekMusic(track->get_time() + (keyHeld(FlxKey::W) ? -move : move));
  }

  if (vortex) {
    const int32_t type = shift ? 3 : currentType;
    for (int32_t k = 0; k < 8; ++k)
      if (keyPressed(FlxKey::ONE + k))
        doANoteThing(Conductor::songPosition, k, type);
    const double snapStep = quants[static_cast<size_t>(curQuant)] * Conductor::stepCrochet;
    if (keyPressed(FlxKey::LEFT)) curQuant = std::max(0, curQuant - 1);
    if (keyPressed(FlxKey::RIGHT)) curQuant = std::min(static_cast<int32_t>(quants.size()) - 1, curQuant + 1);
    // The quant sprite's frame number is the quant's index, so its frames must keep the order of
    // quants.
    if (quant && quant->animation && quant->animation->get_curAnim()) quant->animation->get_curAnim()->set_curFrame(curQuant);
    if (keyPressed(FlxKey::UP) || keyPressed(FlxKey::DOWN)) vortexSnap(keyHeld(FlxKey::UP), snapStep);
  }
  const int32_t n = shift ? 4 : 1;
  // In vortex mode the arrows belong to the snapping above, which leaves D and A to change
  // sections.
  if ((!vortex && keyPressed(FlxKey::RIGHT)) || keyPressed(FlxKey::D)) changeSection(curSection + n);
  if ((!vortex && keyPressed(FlxKey::LEFT)) || keyPressed(FlxKey::A)) {
    // From the first section this wraps to the last, with or without SHIFT: with 5 sections, 0
    // goes to 4.
    if (curSection <= 0) changeSection(static_cast<int32_t>(_song.notes.size()) - 1);
    else changeSection(curSection - n);
  }
  return true;
}

// ---- the frame

void ChartingState::update(double elapsed) {

  curStep = recalculateSteps();
  keepInTrack();
  Conductor::songPosition = musicTime();
  // The title field is copied into the song every frame, so a name set in _song.song alone is
  // overwritten by the field's text.
  if (UI_songTitle) _song.song = UI_songTitle->get_text();
  placeStrumLine();
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(true);

  // The shown section follows the playing song (the music stays): past
  // the grid's upper half, or past the section's end when it is longer
  // than that (else the next section, which starts later, would hand the
  // line straight back).
  if (strumLine && gridBG && !(disableAutoScrolling && disableAutoScrolling->get_checked())) {
    // The section's end goes through the same time-to-height conversion as the strum line, so the
    // two can be compared directly.
    const double end = std::max(gridBG->get_height() / 2,
                                getYfromStrum((sectionStartTime(1) - sectionStartTime()) / zoomFactor()));
    if (std::ceil(strumLine->get_y()) >= end) {
      // On the last section a new one is added first, so that index curSection + 1 exists when it
      // is shown.
      if (static_cast<int32_t>(_song.notes.size()) <= curSection + 1) addSection();
      changeSection(curSection + 1, false);
    } else if (strumLine->get_y() < -10 && curSection > 0) {
      changeSection(curSection - 1, false);
    }
  }

  handleMouse();

  const bool typing = typingInField();
  // Decided anew each frame from the focus, so the volume keys come back as soon as typing ends.
  // An open list alone does not silence them.
  if (FlxG::sound) {
    if (typing) {
      editor_typing::silenceVolumeKeys();
    } else {
      editor_typing::restoreVolumeKeys();
    }
  }
  if (typing || listOpen()) {
    // Enter ends the typing (the steppers' fields keep theirs).
    if (keyPressed(FlxKey::ENTER))
      for (const Ref<FlxUIInputText>& field : blockPressWhileTypingOn)
        if (field && field->get_hasFocus()) field->set_hasFocus(false);
  } else if (!handleKeys(elapsed)) {
    return;
  }

  // tempBpm is the value that counts: a tempo written only to _song.bpm is lost here on the next
  // full frame.
  _song.bpm = tempBpm;
  if (quant) quant->set_visible(vortex);
  if (strumLineNotes) strumLineNotes->set_visible(vortex);
  // The keys may have moved the track since the top of the frame, so the clamp, the position and
  // the strum line are worked out again; otherwise everything below would use the old time.
  keepInTrack();
  Conductor::songPosition = musicTime();
  placeStrumLine();
  const bool playing = music() && music()->get_playing();
  if (strumLineNotes)
    for (int32_t i = 0; i < strumLineNotes->slotCount(); ++i)
      if (StrumNote* receptor = strumLineNotes->member(i)) receptor->set_alpha(playing ? 1 : 0.35);

  if (bpmTxt) {
    // Written again only when a number in it changes: a paused editor's
    // frames make no text.
    const double length = music() ? music()->get_length() : 0;
    // Times are compared after rounding to hundredths of a second, as they are displayed, so a
    // change too small to show doesn't rebuild the text.
    const std::array<double, 5> shown{FlxMath::roundDecimal(Conductor::songPosition / 1000, 2),
                                      FlxMath::roundDecimal(length / 1000, 2), static_cast<double>(curSection),
                                      static_cast<double>(curBeat), static_cast<double>(curStep)};
    if (shown != shownInfo_) {
      shownInfo_ = shown;
      bpmTxt->set_text(floatToText(shown[0]) + " / " + floatToText(shown[1]) + "\nSection: " +
                       std::to_string(curSection) + "\n\nBeat: " + std::to_string(curBeat) + "\n\nStep: " +
                       std::to_string(curStep));
    }
  }

  notePass(elapsed);

  if (metronome && metronome->get_checked() && lastConductorPos != Conductor::songPosition && metronomeStepper &&
      metronomeOffsetStepper && FlxG::sound &&
      metronomeCrossed(lastConductorPos, Conductor::songPosition, metronomeStepper->get_value(),
                       metronomeOffsetStepper->get_value()))
    FlxG::sound->play(FlxSoundAsset(Paths::sound("Metronome_Tick")));
  // Stored even while the metronome is off, so that switching it on compares with the previous
  // frame and not with an old position.
  lastConductorPos = Conductor::songPosition;
  MusicBeatState::update(elapsed);
}
