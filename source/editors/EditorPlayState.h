#pragma once
// The chart editor's play test: a small song screen that plays the chart
// being edited (`PlayState::SONG`) from a start time, so that the author
// tries a passage and comes straight back to the editor. A plain backdrop,
// the two rows of receptors, the notes, hit and miss counters, the rating
// pop-ups and splashes; no characters, health, HUD, events or pause. The
// chart's note-type scripts run their set-up in the editor's small Lua
// environment (EditorLua) and are closed again a tenth of a second later.
//
// It only reads the chart: leaving (Escape, or the instrumental's end) opens
// a new chart editor on the same record, and what the play test counted is
// dropped with it.
//
// Invariants:
// - Before the instrumental is moved to the start time (the lead-in of one
//   beat), presses are judged on the lead-in clock and no resync touches the
//   tracks: the instrumental's position means nothing yet.
// - The screen leaves once: a second Escape or the instrumental ending
//   during the fade-out switches nothing again.
// - The stage's key listeners and the instrumental's completion callback
//   hold the screen weakly and reach it only while it runs.
//
// Files: EditorPlayState.cpp (set-up, the notes, the frame, leaving),
// EditorPlayStateInput.cpp (keys, judging, pop-ups and splashes).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatState.h"
#include "source/script/TavrelLua.h"

namespace platform {
class KeyboardEvent;
class Stage;
}  // namespace platform
class ChartingState;
class EditorLua;
class FlxSound;
class FlxSprite;
class FlxText;
class Note;
class NoteSplash;
class StrumNote;

class EditorPlayState : public MusicBeatState, public ScriptOwner {
  BT_CLASS(EditorPlayState, MusicBeatState)

 public:
  // A play test from `startPos` ms of the chart, at the tempo the song clock
  // has now (the editor's).
  explicit EditorPlayState(double startPos);
  ~EditorPlayState() override;

  // The play test that ran `create` last while it runs; null otherwise.
  static EditorPlayState* get_instance();
  // Until `destroy`.
  bool isRunning() const { return !destroyed; }
  static void shutdownClass();

  // Escape in the chart editor: the editor's chart becomes the song
  // screen's, the autosave is written and the play test opens at the start
  // of the section shown.
  static void openFrom(ChartingState& editor);

  // ---- fields, in the order scripts know them
  Ref<FlxSprite> strumLine;
  Ref<FlxTypedGroup<FlxSprite>> comboGroup;
  Ref<FlxTypedGroup<StrumNote>> strumLineNotes;
  Ref<FlxTypedGroup<StrumNote>> opponentStrums;
  Ref<FlxTypedGroup<StrumNote>> playerStrums;
  Ref<FlxTypedGroup<NoteSplash>> grpNoteSplashes;
  Ref<FlxTypedGroup<Note>> notes;
  std::vector<Ref<Note>> unspawnNotes;
  bool generatedMusic = false;
  Ref<FlxSound> vocals;
  double startOffset = 0;
  double startPos = 0;
  Ref<FlxText> scoreTxt;
  Ref<FlxText> stepTxt;
  Ref<FlxText> beatTxt;
  double timerToStart = 0;
  std::map<std::string, bool> noteTypeMap;
  std::vector<std::vector<int32_t>> keysArray;
  int32_t songHits = 0;
  int32_t songMisses = 0;
  bool startingSong = true;
  int32_t combo = 0;
  double COMBO_X = 400;
  double COMBO_Y = 340;

  // ---- the screen
  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void stepHit() override;
  void beatHit() override;
  void onFocus() override;
  void onFocusLost() override;

  // The instrumental, the note group and the notes not yet on screen; the
  // argument (the song's name) is not used.
  void generateSong(const std::string& song);
  // The four receptors of a side (0 opponent, 1 player).
  void generateStaticArrows(int32_t player);
  void startSong();
  void resyncVocals();
  // The instrumental's end: back to the chart editor.
  void endSong();
  // The "go" picture and sound (reachable by name only).
  void sayGo();
  static int sortByShit(Note* a, Note* b);

  // ---- input, judging and scoring (EditorPlayStateInput.cpp)
  void onKeyPress(platform::KeyboardEvent* event);
  void onKeyRelease(platform::KeyboardEvent* event);
  // The lane (0-3) a key code is bound to, or -1.
  int32_t getKeyFromEvent(int32_t key) const;
  void keyShit();
  void goodNoteHit(Note* note);
  void noteMiss(int32_t lane = 0);
  void popUpScore(Note* note);
  void spawnNoteSplash(double x, double y, int32_t lane, Note* note = nullptr);
  void spawnNoteSplashOnNote(Note* note);
  void StrumPlayAnim(bool isDad, int32_t lane, double time);

  // The note-type scripts `create` started, until each is closed.
  const std::vector<Ref<EditorLua>>& noteTypeScripts() const { return scripts_; }
  // The last line a script's host showed (a script stopped for running too
  // long), on screen under the counters.
  Ref<FlxText> scriptLineTxt;

  // ---- ScriptOwner: the note-type scripts' paths start from this screen
  Object& scriptOwnerObject() override { return *this; }
  SongGlobals songGlobals() override { return {}; }
  void showScriptLine(const std::string& line) override;
  Ref<Object> scriptRootObject() override { return Ref<Object>(this); }

 private:
  // One note's frame: placed by its receptor, the opponent's hit, trimmed
  // at the receptor line, retired once off screen.
  void moveNote(Note* note, double speed, double fakeCrochet);
  void startNoteTypeScripts();
  // Pauses nothing by itself; switches to a new chart editor once.
  void leave();
  void keyDownListener(platform::KeyboardEvent& event);
  void keyUpListener(platform::KeyboardEvent& event);
  // The press's judging over the lane's notes that can be hit.
  void judgePress(int32_t lane);
  // A note out of the group and destroyed.
  void retire(Note* note);

  Weak<platform::Stage> keyListenersOn_;
  std::vector<Ref<EditorLua>> scripts_;
  std::vector<Ref<Note>> pressCandidates_;
  bool leaving_ = false;
  // The hits, misses, beat and step the read-outs show.
  int32_t shown_[4] = {0, 0, 0, 0};
};
