// The chart play test's screen: set-up, the notes from the start time on,
// the frame (clock, spawning, the note step), the lead-in, the note-type
// scripts and leaving for the chart editor.
//
// The note walk is the song screen's (NoteWalk): a note it retires, or a
// stack it clears, never makes it skip the next.

#include "source/editors/EditorPlayState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxMath.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxColor.h"
#include "engine/util/FlxSort.h"
#include "engine/util/FlxTimer.h"
#include "platform/KeyboardEvent.h"
#include "platform/Sound.h"
#include "platform/Stage.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/editors/ChartingState.h"
#include "source/editors/EditorLua.h"
#include "source/play/LoadingState.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteSplash.h"
#include "source/play/notes/NoteTypes.h"
#include "source/play/notes/NoteWalk.h"
#include "source/play/notes/StrumNote.h"

namespace {

// Weak, so the class-wide pointer does not keep a finished screen alive; `get_instance`
// additionally hides a screen that has already been destroyed.
Weak<EditorPlayState> gInstance;

// How far ahead of the clock notes come on screen (ms, before the speed).
constexpr double kSpawnAheadMs = 1500;
// How long a note-type script lives after it is created (s).
constexpr double kScriptLifetime = 0.1;

// A note type may name one file of custom_notetypes/: one path step.
bool plainName(const std::string& name) {
  // The name goes straight into a path, so "Hurt Note" passes while "../x" and "a\b" fail on their
  // separators. An embedded zero character is refused because C file calls would end the path
  // there. The empty name, which stands for notes without a type, is refused too.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// The scroll speed to two decimals, so 2.714 plays as 2.71; 1 without a chart or a speed. A value
// such as 0.004 rounds to 0, which is why the callers check for a positive speed before dividing
// by it.
double chartSpeed() {
  const std::optional<ChartData>& chart = PlayState::SONG;
  return FlxMath::roundDecimal(chart && chart->speed ? *chart->speed : 1.0, 2);
}

std::string chartSongName() {
  const std::optional<ChartData>& chart = PlayState::SONG;
  return chart && chart->song ? *chart->song : std::string();
}

// Builds one fixed line of the HUD: a scroll factor of 0 pins it to the screen whatever the camera
// does. The caller adds it to the screen. A width of 0 lets the field grow to fit its text.
Ref<FlxText> readOut(double x, double y, double width, const std::string& text, int32_t size, const char* align,
                     double border) {
  Ref<FlxText> t = make<FlxText>(x, y, width, text, size);
  t->setFormat(Paths::font("vcr.ttf"), size, FlxColor::WHITE, std::string(align), FlxTextBorderStyle::OUTLINE,
               FlxColor::BLACK);
  t->scrollFactor->set(0, 0);
  t->set_borderSize(border);
  return t;
}

}  // namespace

// The lead-in length is taken from the tempo in force at construction, before `generateSong` sets
// the chart's own. At 120 BPM a beat is 500 ms, so `timerToStart` begins at 500 and `update`
// counts it down.
EditorPlayState::EditorPlayState(double startPos) : MusicBeatState() {
  this->startPos = startPos;
  Conductor::songPosition = startPos - startOffset;
  startOffset = Conductor::crochet;
  timerToStart = startOffset;
}

EditorPlayState::~EditorPlayState() = default;

EditorPlayState* EditorPlayState::get_instance() {
  EditorPlayState* screen = gInstance.get();
  return screen && screen->isRunning() ? screen : nullptr;
}

void EditorPlayState::shutdownClass() { gInstance = nullptr; }

void EditorPlayState::openFrom(ChartingState& editor) {
  // A refused autosave ends the attempt here, before the chart is handed over or a track is
  // paused, so the editor stays as it was.
  if (!editor.autosaveBeforeLeaving()) return;
  // Has to come before the switch: the new screen reads its notes, tempo, speed and voices from
  // `PlayState::SONG`.
  PlayState::SONG = editor._song;
  if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->pause();
  if (editor.vocals) editor.vocals->pause();
  MusicBeatState::switchState(LoadingState::getNextState(make<EditorPlayState>(editor.sectionStartTime()), false));
}

void EditorPlayState::create() {
  // Set before anything else is built, so code that runs during the set-up, such as a script's
  // "onCreate", can already find this screen.
  gInstance = Weak<EditorPlayState>(this);
  FlxRandom* random = FlxG::random.get();

  Ref<FlxSprite> backdrop = make<FlxSprite>();
  backdrop->loadGraphic(FlxGraphicSource(Paths::image("menuDesat")));
  backdrop->scrollFactor->set(0, 0);
  // A random tint. Brightness starts at 0.3, so the backdrop does not come out black; without a
  // random source the picture keeps its own colours.
  if (random) {
    const int32_t hue = random->int_(0, 359);
    const double saturation = random->float_(0, 0.8);
    const double brightness = random->float_(0.3, 1.0);
    backdrop->set_color(FlxColor::fromHSB(hue, saturation, brightness, 1));
  }
  add(backdrop);

  keysArray.clear();
  // The order of the names fixes the lanes: index 0 is left, 1 down, 2 up and 3 right, matching a
  // note's `noteData`.
  for (const char* bind : {"note_left", "note_down", "note_up", "note_right"})
    keysArray.push_back(ClientPrefs::copyKey(ClientPrefs::keyBinds.get(bind)));

  // Not added to the screen: it only lends its y to the receptors, 50 at the top or, with
  // downscroll on a 720-pixel-high game, 570.
  strumLine = make<FlxSprite>(ClientPrefs::middleScroll ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X, 50);
  strumLine->makeGraphic(FlxG::width, 10);
  if (ClientPrefs::downScroll) strumLine->set_y(FlxG::height - 150);
  strumLine->scrollFactor->set(0, 0);

  // Groups draw in the order they are added, so the rating pop-ups lie under the receptors, and
  // the splashes over them.
  comboGroup = make<FlxTypedGroup<FlxSprite>>();
  add(comboGroup);
  strumLineNotes = make<FlxTypedGroup<StrumNote>>();
  opponentStrums = make<FlxTypedGroup<StrumNote>>();
  playerStrums = make<FlxTypedGroup<StrumNote>>();
  add(strumLineNotes);
  // The opponent's side must come first: `strumLineNotes` then holds the opponent's receptors at
  // 0-3 and the player's at 4-7, and `moveNote` looks up the opponent's receptor there by bare
  // lane number.
  generateStaticArrows(0);
  generateStaticArrows(1);

  grpNoteSplashes = make<FlxTypedGroup<NoteSplash>>();
  add(grpNoteSplashes);
  // The splash group starts out with one member, made invisible by an alpha of 0.
  Ref<NoteSplash> warm = make<NoteSplash>(100, 100, 0);
  grpNoteSplashes->add(warm);
  warm->set_alpha(0);

  // Created even for a chart without voices. It then has nothing loaded, and the pause, volume and
  // play calls elsewhere need no case of their own for it.
  vocals = make<FlxSound>();
  if (PlayState::SONG && PlayState::SONG->needsVoices) vocals->loadEmbedded(FlxSoundAsset(Paths::voices(chartSongName())));
  if (FlxG::sound && FlxG::sound->list) FlxG::sound->list->add(vocals);

  // Must run before the scripts start: it collects the note types that name the script files, and
  // it creates the notes the scripts can reach through this screen.
  generateSong(chartSongName());
  startNoteTypeScripts();

  scoreTxt = readOut(0, FlxG::height - 50, FlxG::width, "Hits: 0 | Misses: 0", 20, "center", 1.25);
  scoreTxt->set_visible(!ClientPrefs::hideHud);
  add(scoreTxt);
  beatTxt = readOut(10, 610, FlxG::width, "Beat: 0", 20, "center", 1.25);
  add(beatTxt);
  stepTxt = readOut(10, 640, FlxG::width, "Step: 0", 20, "center", 1.25);
  add(stepTxt);
  add(readOut(10, FlxG::height - 24, 0, "Press ESC to Go Back to Chart Editor", 16, "left", 2));
  scriptLineTxt = readOut(10, 580, FlxG::width - 20, "", 16, "center", 1.25);
  scriptLineTxt->set_visible(false);
  add(scriptLineTxt);

  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);

  // In controller mode no listener is registered and `keyListenersOn_` stays null, which tells
  // `destroy` that there is nothing to remove.
  if (!ClientPrefs::controllerMode) {
    if (platform::Stage* stage = FlxG::get_stage()) {
      // Held weakly: the stage never keeps a left play test alive.
      stage->addEventListener("keyDown", platform::Listener(this, &EditorPlayState::keyDownListener), false, 0, true);
      stage->addEventListener("keyUp", platform::Listener(this, &EditorPlayState::keyUpListener), false, 0, true);
      keyListenersOn_ = stage;
    }
  }
  // Turns the hit window from frames at 60 per second into milliseconds: 10 frames give about
  // 166.7 ms.
  Conductor::safeZoneOffset = ClientPrefs::safeFrames / 60.0 * 1000;
  MusicBeatState::create();
}

// Each receptor joins both its side's group and the common one. With middle scroll the opponent's
// four are dimmed to 0.35 and split around the player's: all move right by 310, and lanes 2 and 3
// by a further half screen plus 25, which is 665 on a 1280-pixel-wide game.
void EditorPlayState::generateStaticArrows(int32_t player) {
  const bool middle = ClientPrefs::middleScroll;
  for (int32_t lane = 0; lane < 4; ++lane) {
    const double alpha = player == 0 && middle ? 0.35 : 1;
    Ref<StrumNote> arrow = make<StrumNote>(middle ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X,
                                           strumLine ? strumLine->get_y() : 50, lane, player);
    arrow->downScroll = ClientPrefs::downScroll;
    arrow->set_alpha(alpha);
    if (player == 1) {
      playerStrums->add(arrow);
    } else {
      if (middle) {
        arrow->set_x(arrow->get_x() + 310);
        if (lane > 1) arrow->set_x(arrow->get_x() + FlxG::width / 2.0 + 25);
      }
      opponentStrums->add(arrow);
    }
    strumLineNotes->add(arrow);
    arrow->postAddedToGroup();
  }
}

void EditorPlayState::generateSong(const std::string&) {
  if (FlxG::sound) {
    // Started silent and without looping, then paused at once: this loads the track and makes its
    // length available below, while `startSong` later sets the position and volume.
    FlxG::sound->playMusic(FlxSoundAsset(Paths::inst(chartSongName())), 0, false);
    if (FlxSound* music = FlxG::sound->music.get()) {
      music->pause();
      // The instrumental can outlive the screen: its end reaches the play
      // test only while it runs.
      Weak<EditorPlayState> self(this);
      music->onComplete = [self] {
        Ref<EditorPlayState> screen = self.lock();
        if (screen && screen->isRunning()) screen->endSong();
      };
    }
  }
  if (vocals) {
    vocals->pause();
    vocals->set_volume(0);
  }

  const std::optional<ChartData>& chart = PlayState::SONG;
  // Comes before `stepCrochet` is read below, because changing the tempo recomputes it and the
  // hold pieces are spaced by it.
  if (chart) Conductor::changeBPM(chart->bpm);
  notes = make<FlxTypedGroup<Note>>();
  add(notes);
  // Without a chart the note group exists but stays empty, and the flag is still raised so that
  // `update` and `beatHit` run as usual.
  if (!chart) {
    generatedMusic = true;
    return;
  }

  const double step = Conductor::stepCrochet;
  const double speed = chartSpeed();
  const bool middle = ClientPrefs::middleScroll;
  // Moves a note to its side with the same offsets `generateStaticArrows` gives the opponent's
  // receptors. It reads `mustPress`, so that must be set first.
  auto place = [middle](Note& note) {
    if (note.mustPress) {
      note.set_x(note.get_x() + FlxG::width / 2.0);
    } else if (middle) {
      note.set_x(note.get_x() + 310);
      if (note.noteData > 1) note.set_x(note.get_x() + FlxG::width / 2.0 + 25);
    }
  };
  // The song's bounds on what a chart makes: at most Note::kMaxChartNotes
  // notes and Note::kMaxChartHoldPieces hold pieces, and no hold past the
  // instrumental's end (a chart without one: past its last note).
  FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
  // Written as a negated comparison so that a length that is not a number also falls back to the
  // last note's time.
  double songEnd = music ? music->get_length() : 0;
  if (!(songEnd > 0))
    for (const ChartSection& section : chart->notes)
      for (const ChartNote& entry : section.sectionNotes) songEnd = std::max(songEnd, entry.time);
  size_t notesLeft = Note::kMaxChartNotes;
  int64_t piecesLeft = Note::kMaxChartHoldPieces;
  bool cut = false;
  for (const ChartSection& section : chart->notes) {
    for (const ChartNote& entry : section.sectionNotes) {
      // Entries with a negative lane are not playable notes, and those before the start time
      // belong to the part being skipped. Neither counts against the note limit.
      if (entry.data < 0 || entry.time < startPos) continue;
      if (notesLeft == 0) {
        cut = true;
        break;
      }
      --notesLeft;
      const int32_t lane = entry.data % 4;
      // Lanes 0-3 belong to the side the section is set to and 4 and up to the other. Entry data 5
      // in a must-hit section is therefore lane 1 of the opponent; in any other section it is the
      // player's.
      const bool mustPress = entry.data > 3 ? !section.mustHitSection : section.mustHitSection;
      Ref<Note> previous = unspawnNotes.empty() ? nullptr : unspawnNotes.back();
      Ref<Note> head = make<Note>(entry.time, lane, previous);
      head->mustPress = mustPress;
      head->sustainLength = entry.sustain;
      head->set_noteType(NoteTypes::ofEntry(entry));
      head->scrollFactor->set(0, 0);
      unspawnNotes.push_back(head);

      // Whole steps covered by the hold. At 120 BPM a step is 125 ms, so a sustain of 450 gives 3.
      // A step of 0 gives no pieces instead of a division by zero.
      int64_t pieces = step > 0 ? static_cast<int64_t>(std::floor(entry.sustain / step)) : 0;
      // Whole steps left before the end. With the end at 10000 and a note at 9800, a 125 ms step
      // leaves 1, however long the sustain is. A note at or past the end gets no hold.
      const int64_t toEnd = step > 0 && songEnd > entry.time ? static_cast<int64_t>(std::floor((songEnd - entry.time) / step)) : 0;
      pieces = std::min(pieces, toEnd);
      // The loop below runs from 0 to `pieces` inclusive, so a hold costs one more than `pieces`.
      // With 5 left and 6 wanted, `pieces` becomes 4 and exactly 5 are made; with 0 or 1 left it
      // drops to -1 or 0 and the hold is left out, though its head stays.
      if (pieces > 0 && pieces + 1 > piecesLeft) {
        pieces = piecesLeft - 1;
        cut = true;
      }
      // A speed that rounds to 0 never divides the first piece's time.
      const double lead = step / (speed > 0 ? speed : 0.01);
      for (int64_t k = 0; pieces > 0 && k <= pieces; ++k) {
        // Each piece is linked to the note pushed just before it, so a hold forms a chain from its
        // head. `moveNote` uses that link to trim a piece whose predecessor was hit.
        Ref<Note> piece = make<Note>(entry.time + step * static_cast<double>(k) + lead, lane, unspawnNotes.back(), true);
        piece->mustPress = mustPress;
        piece->set_noteType(head->get_noteType());
        piece->scrollFactor->set(0, 0);
        unspawnNotes.push_back(piece);
        place(*piece);
      }
      if (pieces > 0) piecesLeft -= pieces + 1;
      place(*head);
      // A map, so that a type used by many notes is recorded, and its script started, only once.
      noteTypeMap.emplace(head->get_noteType().value_or(std::string()), true);
    }
  }
  if (cut) BT_TRACE("EditorPlayState: the chart makes more notes or hold pieces than a song plays; the rest are left out");
  // `update` takes notes from the front and stops at the first one too far ahead, so the list has
  // to be in order across sections. The stable sort keeps notes that compare equal in the order
  // they were made.
  std::stable_sort(unspawnNotes.begin(), unspawnNotes.end(),
                   [](const Ref<Note>& a, const Ref<Note>& b) { return sortByShit(a.get(), b.get()) < 0; });
  generatedMusic = true;
}

void EditorPlayState::startNoteTypeScripts() {
  for (const auto& [name, present] : noteTypeMap) {
    if (!plainName(name)) continue;
    const std::string path = Paths::modFolders("custom_notetypes/" + name + ".lua");
    // The path must pass the confinement check before the disk is asked about it. A type without a
    // script file is normal and is passed over silently.
    if (!Paths::confine(path) || !Paths::existsOnDisk(path)) continue;
    Ref<EditorLua> script = make<EditorLua>(path, this);
    scripts_.push_back(script);
    Weak<EditorPlayState> self(this);
    // The timer owns the script but holds the screen only weakly. If the screen goes first,
    // `destroy` has already stopped the script, and the second `stop` here does nothing.
    make<FlxTimer>()->start(kScriptLifetime, [self, script](FlxTimer*) {
      script->stop();
      if (Ref<EditorPlayState> screen = self.lock()) {
        auto& list = screen->scripts_;
        list.erase(std::remove(list.begin(), list.end(), script), list.end());
      }
    });
  }
  noteTypeMap.clear();
}

int EditorPlayState::sortByShit(Note* a, Note* b) { return PlayState::sortByShit(a, b); }

void EditorPlayState::update(double elapsed) {
  // Holds a reference for the whole frame, so that nothing called below can free the screen while
  // this method still uses it.
  Ref<EditorPlayState> keep(this);
  if (FlxG::keys && FlxG::keys->checkStatus(FlxKey::ESCAPE, FlxInputState::JUST_PRESSED)) {
    if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->pause();
    if (vocals) vocals->pause();
    // The method does not return here, so the rest of this frame still runs after leaving has been
    // requested.
    leave();
  }

  if (startingSong) {
    // The clock runs up to the start time during the lead-in. With `startPos` 8000 and 500 ms
    // left, a 16 ms frame leaves 484 and puts the clock at 7516. Once the timer falls below zero
    // the tracks start.
    timerToStart -= elapsed * 1000;
    Conductor::songPosition = startPos - timerToStart;
    if (timerToStart < 0) startSong();
  } else {
    Conductor::songPosition += elapsed * 1000;
  }

  const double speed = chartSpeed();
  // Slow notes cover less distance per millisecond, so they must appear earlier: a speed of 0.5
  // doubles the window to 3000 ms. Speeds of 1 and above, and a speed of 0, keep 1500.
  const double window = speed < 1 && speed > 0 ? kSpawnAheadMs / speed : kSpawnAheadMs;
  size_t spawned = 0;
  while (spawned < unspawnNotes.size() && unspawnNotes[spawned] &&
         unspawnNotes[spawned]->strumTime - Conductor::songPosition < window) {
    // Inserted at the front, so a later note is drawn beneath the ones already on screen.
    notes->insert(0, unspawnNotes[spawned]);
    ++spawned;
  }
  // The spawned notes are dropped in one go after the loop, so the remaining list is shifted once
  // per frame at most, not once per note.
  if (spawned > 0) unspawnNotes.erase(unspawnNotes.begin(), unspawnNotes.begin() + static_cast<std::ptrdiff_t>(spawned));

  if (generatedMusic && notes) {
    const double bpm = PlayState::SONG ? PlayState::SONG->bpm : 0;
    // The length of a beat at the chart's base tempo, 500 ms at 120 BPM, or 0 when the tempo is
    // not positive.
    const double fakeCrochet = bpm > 0 ? 60 / bpm * 1000 : 0;
    // A reference of its own keeps the group alive through the walk, even if the `notes` field is
    // replaced meanwhile.
    Ref<FlxTypedGroup<Note>> group = notes;
    walkLiveNotes(*group, [&](Note* note) { moveNote(note, speed, fakeCrochet); });
  }

  // Runs after the notes have moved, so held keys are handled against this frame's positions and
  // without the notes just retired.
  keyShit();

  // The read-outs change only when their numbers do (a frame builds no text).
  if (scoreTxt && (songHits != shown_[0] || songMisses != shown_[1])) {
    scoreTxt->set_text("Hits: " + std::to_string(songHits) + " | Misses: " + std::to_string(songMisses));
    shown_[0] = songHits;
    shown_[1] = songMisses;
  }
  if (beatTxt && curBeat != shown_[2]) {
    beatTxt->set_text("Beat: " + std::to_string(curBeat));
    shown_[2] = curBeat;
  }
  if (stepTxt && curStep != shown_[3]) {
    stepTxt->set_text("Step: " + std::to_string(curStep));
    shown_[3] = curStep;
  }
  MusicBeatState::update(elapsed);
}

void EditorPlayState::moveNote(Note* note, double speed, double fakeCrochet) {
  FlxTypedGroup<StrumNote>* strums = note->mustPress ? playerStrums.get() : opponentStrums.get();
  StrumNote* strum = strums && note->noteData >= 0 ? strums->member(note->noteData) : nullptr;
  if (strum) {
    // The middle of the receptor, the line at which a hold is cut off as it passes.
    const double center = strum->get_y() + note->offsetY + Note::swagWidth / 2;
    if (note->copyX) note->set_x(strum->get_x() + note->offsetX);
    if (note->copyY) {
      // Pixels travelled past the receptor, negative while the note is still to come. A note 1000
      // ms ahead at speed 2 gives -900: 900 below the receptor with upscroll, 900 above it with
      // downscroll.
      const double travel = 0.45 * (Conductor::songPosition - note->strumTime) * speed;
      const Note* before = note->get_prevNote();
      // A hold is cut at the receptor only when it is being played: any opponent piece, a player
      // piece already hit, or one that can no longer be hit itself but follows a hit piece. A
      // missed hold scrolls past whole.
      const bool trimmed = !note->mustPress || note->wasGoodHit || (before && before->wasGoodHit && !note->canBeHit);
      const double sy = note->scale ? note->scale->get_y() : 1;
      if (ClientPrefs::downScroll) {
        double y = strum->get_y() + note->offsetY + travel;
        if (note->isSustainNote)
          y = note->downscrollHoldY(y, speed, fakeCrochet, PlayState::SONG ? PlayState::SONG->bpm : 0,
                                    PlayState::isPixelStage ? 8 : -19);
        note->set_y(y);
        if (note->isSustainNote && (note->mustPress || !note->ignoreNote) && trimmed && sy != 0 &&
            y - note->offset->get_y() * sy + note->get_height() >= center) {
          // Screen distances are divided by the scale to get pixels of the unscaled frame. Here
          // the last `c` rows of the frame are kept: with a frame 100 high and `c` at 60, the kept
          // part starts at row 40.
          const double c = (center - y) / sy;
          note->trimTo(0, note->frameHeight - c, note->frameWidth, c);
        }
      } else {
        const double y = strum->get_y() + note->offsetY - travel;
        note->set_y(y);
        if (note->isSustainNote && (note->mustPress || !note->ignoreNote) && trimmed && sy != 0 &&
            note->scale->get_x() != 0 && y + note->offset->get_y() * sy <= center) {
          // The rows already past the line are cut from the top. With the line at 106, the piece
          // at 50 and a scale of 0.7, `t` is 80 frame rows, and the remaining height shrinks by
          // the same 80.
          const double t = (center - y) / sy;
          note->trimTo(0, t, note->get_width() / note->scale->get_x(), note->get_height() / sy - t);
        }
      }
    }
  }

  // `hitByOpponent` makes this happen once per note, since a hold piece stays in the group for
  // later frames. Notes marked to be ignored are not played by the opponent.
  if (!note->mustPress && note->wasGoodHit && !note->hitByOpponent && !note->ignoreNote) {
    if (vocals && PlayState::SONG && PlayState::SONG->needsVoices) vocals->set_volume(1);
    if (StrumNote* receptor = strumLineNotes ? strumLineNotes->member(std::abs(note->noteData) % 4) : nullptr) {
      receptor->playAnim("confirm", true);
      // A piece with more of the hold to come keeps the receptor lit for longer, 0.3 against 0.15,
      // to bridge the gap to the next piece.
      receptor->resetAnim = note->isSustainNote && !note->showsHoldEnd() ? 0.3 : 0.15;
    }
    note->hitByOpponent = true;
    if (!note->isSustainNote) {
      retire(note);
      // The note is destroyed by now, so nothing below may touch it. A hold piece goes on instead,
      // and is retired once off screen.
      return;
    }
  }

  // Notes leave past the receptor side: below the bottom edge with downscroll, and with upscroll
  // when their full height is above the top.
  const bool gone = ClientPrefs::downScroll ? note->get_y() > FlxG::height : note->get_y() < -note->get_height();
  if (!gone) return;
  if (note->mustPress && (note->tooLate || !note->wasGoodHit)) {
    // The other pieces of a missed stack go with it.
    Ref<FlxTypedGroup<Note>> group = notes;
    // Clears live notes of the same lane and kind less than 10 ms apart, so a stack costs one
    // miss, not one per note. Heads and hold pieces do not clear each other. Stepping the index
    // back makes up for the slot that `retire` closes.
    for (int32_t i = 0; group && i < group->length; ++i) {
      Note* other = group->member(i);
      if (!other || other == note || !other->get_alive() || other->noteData != note->noteData ||
          other->isSustainNote != note->isSustainNote || std::fabs(other->strumTime - note->strumTime) >= 10)
        continue;
      retire(other);
      --i;
    }
    // A note meant to be ignored leaves without a miss and without muting the voices.
    if (!note->ignoreNote) {
      ++songMisses;
      if (vocals) vocals->set_volume(0);
    }
  }
  note->set_active(false);
  note->set_visible(false);
  retire(note);
}

void EditorPlayState::retire(Note* note) {
  // Removing the note may drop the last other reference to it, and `destroy` still has to run on
  // it afterwards.
  Ref<Note> held(note);
  note->kill();
  if (notes) notes->remove(note, true);
  note->destroy();
}

void EditorPlayState::startSong() {
  // From here on `update` advances the clock by elapsed time, `stepHit` may resync, and regaining
  // focus may resume the voices.
  startingSong = false;
  if (FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr) {
    music->set_time(startPos);
    music->play();
    music->set_volume(1);
  }
  if (vocals) {
    vocals->set_volume(1);
    vocals->set_time(startPos);
    vocals->play();
  }
}

void EditorPlayState::stepHit() {
  MusicBeatState::stepHit();
  // Before the lead-in ends the tracks stand paused at their load position:
  // nothing to follow yet.
  if (startingSong) return;
  FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
  // Small differences are tolerated, as each correction makes the clock jump. With the track at
  // 10030 and the clock at 10000 the gap is 30 ms, so the clock is moved to 10030.
  if (music && std::fabs(music->get_time() - Conductor::songPosition) > 20) resyncVocals();
}

// The instrumental leads: the clock takes its position, then the voices take the clock's. The
// voices are paused while this happens, so that they resume from the corrected place.
void EditorPlayState::resyncVocals() {
  FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
  if (!music) return;
  if (vocals) vocals->pause();
  music->play();
  Conductor::songPosition = music->get_time();
  if (vocals) {
    vocals->set_time(Conductor::songPosition);
    vocals->play();
  }
}

void EditorPlayState::beatHit() {
  if (!generatedMusic || !notes) return;
  // Puts the notes farthest from the receptors first, so nearer ones are drawn on top. With
  // upscroll those have the largest y, with downscroll the smallest.
  const int32_t order = ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING;
  // Empty slots go last, whatever the order.
  notes->sort(
      [](int32_t o, Note* a, Note* b) { return a && b ? FlxSort::byValues(o, a->get_y(), b->get_y()) : a ? -1 : b ? 1 : 0; },
      order);
}

void EditorPlayState::endSong() { leave(); }

void EditorPlayState::leave() {
  // Both Escape and the end of the instrumental arrive here, and only the first call builds a new
  // editor.
  if (leaving_) return;
  leaving_ = true;
  MusicBeatState::switchState(LoadingState::getNextState(make<ChartingState>(), false));
}

void EditorPlayState::sayGo() {
  Ref<FlxSprite> go = make<FlxSprite>();
  go->loadGraphic(FlxGraphicSource(Paths::image("go")));
  go->scrollFactor->set(0, 0);
  go->updateHitbox();
  go->screenCenter();
  go->set_antialiasing(ClientPrefs::globalAntialiasing);
  go->set_y(go->get_y() + 100);
  add(go);
  Weak<EditorPlayState> self(this);
  // Fades the picture out over one beat; the tween counts in seconds, so a 500 ms beat becomes
  // 0.5.
  FlxTween::tween(Dynamic(go), Dynamic::record({{"alpha", Dynamic(0.0)}}), Conductor::crochet / 1000,
                  {.onComplete =
                       [self, go](FlxTween*) {
                         // Taken out of the screen before it is destroyed, so the screen does not
                         // keep a dead sprite. If the screen has gone, the picture is still
                         // destroyed.
                         if (Ref<EditorPlayState> screen = self.lock()) screen->remove(go.get(), true);
                         go->destroy();
                       },
                   .ease = &FlxEase::cubeInOut});
  if (FlxG::sound) FlxG::sound->play(FlxSoundAsset(Paths::sound("introGo")), 0.6);
}

void EditorPlayState::onFocus() {
  // During the lead-in the voices have not started yet, and playing them here would put them ahead
  // of the clock.
  if (vocals && !startingSong) vocals->play();
  MusicBeatState::onFocus();
}

void EditorPlayState::onFocusLost() {
  if (vocals) vocals->pause();
  MusicBeatState::onFocusLost();
}

void EditorPlayState::showScriptLine(const std::string& line) {
  if (!scriptLineTxt) return;
  scriptLineTxt->set_text(line);
  scriptLineTxt->set_visible(true);
}

void EditorPlayState::destroy() {
  if (FlxG::sound && FlxG::sound->music) {
    // Cleared before `stop`, so that stopping the track cannot be taken for the song's end.
    FlxG::sound->music->onComplete = nullptr;
    FlxG::sound->music->stop();
  }
  if (vocals) {
    vocals->stop();
    vocals->destroy();
  }
  // Null when no listeners were registered or the stage itself has gone. The same object and
  // methods must be named as in `create` for the listeners to match.
  if (platform::Stage* stage = keyListenersOn_.get()) {
    stage->removeEventListener("keyDown", platform::Listener(this, &EditorPlayState::keyDownListener));
    stage->removeEventListener("keyUp", platform::Listener(this, &EditorPlayState::keyUpListener));
  }
  keyListenersOn_ = nullptr;
  // Covers a screen left before the scripts' timers have fired.
  for (const Ref<EditorLua>& script : scripts_) script->stop();
  scripts_.clear();
  // Cleared only if it still points here, because a newer play test may have taken the place
  // already.
  if (gInstance.get() == this) gInstance = nullptr;
  MusicBeatState::destroy();
}

void EditorPlayState::keyDownListener(platform::KeyboardEvent& event) {
  // An event can still arrive around the time the screen is destroyed; it is dropped, since the
  // notes and groups may be gone.
  if (isRunning()) onKeyPress(&event);
}

void EditorPlayState::keyUpListener(platform::KeyboardEvent& event) {
  if (isRunning()) onKeyRelease(&event);
}

BT_REFLECT(EditorPlayState, "editors.EditorPlayState") {
  // Note-type scripts of the play test reach the screen's fields by name.
  c.scriptable();
  // These strings are the names scripts write in their paths, so renaming a C++ member must leave
  // its string unchanged. `noteTypeMap` and `scriptLineTxt` are not listed here.
  c.field("strumLine", &EditorPlayState::strumLine);
  c.field("comboGroup", &EditorPlayState::comboGroup);
  c.field("strumLineNotes", &EditorPlayState::strumLineNotes);
  c.field("opponentStrums", &EditorPlayState::opponentStrums);
  c.field("playerStrums", &EditorPlayState::playerStrums);
  c.field("grpNoteSplashes", &EditorPlayState::grpNoteSplashes);
  c.field("notes", &EditorPlayState::notes);
  c.field("unspawnNotes", &EditorPlayState::unspawnNotes);
  c.field("generatedMusic", &EditorPlayState::generatedMusic);
  c.field("vocals", &EditorPlayState::vocals);
  c.field("startOffset", &EditorPlayState::startOffset);
  c.field("startPos", &EditorPlayState::startPos);
  c.field("scoreTxt", &EditorPlayState::scoreTxt);
  c.field("stepTxt", &EditorPlayState::stepTxt);
  c.field("beatTxt", &EditorPlayState::beatTxt);
  c.field("timerToStart", &EditorPlayState::timerToStart);
  c.field("keysArray", &EditorPlayState::keysArray);
  c.field("songHits", &EditorPlayState::songHits);
  c.field("songMisses", &EditorPlayState::songMisses);
  c.field("startingSong", &EditorPlayState::startingSong);
  c.field("combo", &EditorPlayState::combo);
  c.field("COMBO_X", &EditorPlayState::COMBO_X);
  c.field("COMBO_Y", &EditorPlayState::COMBO_Y);
  c.method("startSong", &EditorPlayState::startSong);
  c.method("resyncVocals", &EditorPlayState::resyncVocals);
  c.method("endSong", &EditorPlayState::endSong);
  c.method("sayGo", &EditorPlayState::sayGo);
  // A C++ default argument is not carried by a method pointer, so lane 0 is given again for calls
  // by name that leave it out. It has to stay equal to the default in the class declaration.
  c.method("noteMiss", &EditorPlayState::noteMiss, defaults(0));
  c.method("StrumPlayAnim", &EditorPlayState::StrumPlayAnim);
}
