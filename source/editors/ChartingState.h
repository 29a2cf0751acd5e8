#pragma once
// The chart editor: one chart (`_song`) edited section by section on a grid
// of nine columns (the event column, then eight note lanes, four per
// singer), with the song's instrumental and voice track playing under it and
// a tab box of five tabs (song, section, note, events, charting).
//
// The chart is the typed record the song screen reads (`ChartData`), so
// whatever the editor stores is a chart the song screen can play: an action
// that would store an absent name or a value outside the record's range is
// refused with a diagnostic and changes nothing.
//
// The selected entry is a place in the chart (a note of a section, or an
// entry of the event list), never a copy: editing it edits the chart. The
// place is checked before each use, so a selection made stale by a deletion
// reads as "nothing selected".
//
// Class-level values (`curSection`, `lastSong`, `curQuant`, `vortex`) carry
// the editing position and modes from one opening to the next; the chart
// itself travels in `PlayState::SONG`.
//
// Files: ChartingState.cpp (fields, screen set-up, sections, selection and
// note editing), ChartingStateGrid.cpp (the grid, its note sprites and
// labels), ChartingStateUpdate.cpp (the frame loop, the keys and the mouse),
// ChartingStateTabs.cpp (the tab builders, widget events),
// ChartingStateSong.cpp (song tab actions, files), ChartingStateSection.cpp
// (section tab actions), ChartingStateNotes.cpp (note and event tabs, note
// clicks, note pass), ChartingStateWaveform.cpp (the waveform),
// ChartEventKinds.cpp (the built-in event list).

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "platform/FileReference.h"
#include "platform/audio/Decoder.h"
#include "source/data/Song.h"
#include "source/editors/EditorFileDialog.h"
#include "source/screens/MusicBeatState.h"

class AttachedFlxText;
class AttachedSprite;
class FlxObject;
class FlxSound;
class FlxSprite;
class FlxText;
class FlxUIButton;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;
class Note;
class StrumNote;
namespace platform {
class Sound;
}

// The built-in event kinds: [name, help text] in the order the events tab
// lists them (row 0 is the empty name, "no event").
struct ChartEventKind {
  std::string name;
  std::string description;
};
const std::vector<ChartEventKind>& builtInChartEventKinds();

class ChartingState : public MusicBeatState {
  BT_CLASS(ChartingState, MusicBeatState)

 public:
  // A place in the chart: note `index` of section `section`, or entry
  // `index` of the event list.
  struct EntryRef {
    enum class Kind : uint8_t { Note, Event };
    Kind kind = Kind::Note;
    int32_t section = 0;
    size_t index = 0;
    bool operator==(const EntryRef&) const = default;
  };
  // One entry of the section copy buffer: a note, or an event entry.
  struct CopiedEntry {
    bool isEvent = false;
    ChartNote note;
    ChartEvent event;
  };

  static constexpr const char* kProgressWarning = "This action will clear current progress.\n\nProceed?";

  explicit ChartingState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);
  ~ChartingState() override;

  // ---- class-level values
  static int32_t curSection;
  static std::string lastSong;
  static int32_t curQuant;
  static bool vortex;
  static void initClass();
  static void shutdownClass();

  // ---- instance fields (the chart, the selection, the editor's state)
  std::map<int32_t, std::string> noteTypeIntMap;
  std::map<std::string, int32_t> noteTypeMap;
  bool ignoreWarnings = false;
  std::vector<ChartEventKind> eventStuff;
  int32_t CAM_OFFSET = 360;
  // An event label stands right-aligned this far left of the event column,
  // as wide as the room from kEventLabelMargin in from the window's left
  // edge, so that the head of every line is on screen.
  static constexpr double kEventLabelGap = 10;
  static constexpr double kEventLabelMargin = 4;
  int32_t eventLabelWidth() const;
  int32_t gridMult = 2;
  int32_t curEventSelected = 0;
  ChartData _song;
  std::optional<EntryRef> curSelectedNote;
  double tempBpm = 0;
  std::string currentSongName;
  int32_t curZoom = 1;
  std::vector<double> zoomList{0.5, 1, 2, 4, 8, 12, 16, 24};
  std::vector<double> quants{4, 2, 4.0 / 3.0, 1, 0.5};
  std::string text;
  int32_t sectionToCopy = 0;
  std::optional<std::vector<CopiedEntry>> notesCopied;
  int32_t currentType = 0;
  double lastConductorPos = 0;
  double colorSine = 0;
  bool waveformPrinted = true;

  // ---- display objects and widgets (made by `create` and the tab builders)
  Ref<FlxUITabMenu> UI_box;
  Ref<FlxText> bpmTxt;
  Ref<FlxObject> camPos;
  Ref<FlxSprite> strumLine;
  Ref<AttachedSprite> quant;
  Ref<FlxTypedGroup<StrumNote>> strumLineNotes;
  Ref<FlxSprite> dummyArrow;
  Ref<FlxTypedGroup<FlxSprite>> curRenderedSustains;
  Ref<FlxTypedGroup<Note>> curRenderedNotes;
  Ref<FlxTypedGroup<AttachedFlxText>> curRenderedNoteType;
  Ref<FlxTypedGroup<FlxSprite>> nextRenderedSustains;
  Ref<FlxTypedGroup<Note>> nextRenderedNotes;
  Ref<FlxSprite> gridBG;
  Ref<FlxTypedGroup<FlxSprite>> gridLayer;
  Ref<FlxSound> vocals;
  Ref<HealthIcon> leftIcon;
  Ref<HealthIcon> rightIcon;
  Ref<FlxText> zoomTxt;
  // What the last save or load did, or why an action was refused, in words:
  // `fileStatus` holds the message whole, `fileStatusText` shows it right of
  // the tab box, broken into rows between words.
  std::string fileStatus;
  Ref<FlxText> fileStatusText;
  // The Song tab's first button right of the tab box: the status line's rows
  // end above it.
  Ref<FlxUIButton> clearEventsButton;

  Ref<FlxUIInputText> UI_songTitle;
  Ref<FlxUICheckBox> check_voices;
  Ref<FlxUIInputText> noteSkinInputText;
  Ref<FlxUIInputText> noteSplashesInputText;
  Ref<FlxUIDropDownMenuCustom> stageDropDown;
  Ref<FlxUINumericStepper> stepperBPM;
  Ref<FlxUINumericStepper> stepperSpeed;
  Ref<FlxUINumericStepper> stepperLength;
  Ref<FlxUICheckBox> check_mustHitSection;
  Ref<FlxUICheckBox> check_gfSection;
  Ref<FlxUICheckBox> check_changeBPM;
  Ref<FlxUINumericStepper> stepperSectionBPM;
  Ref<FlxUICheckBox> check_altAnim;
  Ref<FlxUINumericStepper> stepperCopy;
  Ref<FlxUINumericStepper> stepperSusLength;
  Ref<FlxUIInputText> strumTimeInputText;
  Ref<FlxUIDropDownMenuCustom> noteTypeDropDown;
  Ref<FlxUIDropDownMenuCustom> eventDropDown;
  Ref<FlxText> descText;
  Ref<FlxText> selectedEventText;
  Ref<FlxUIInputText> value1InputText;
  Ref<FlxUIInputText> value2InputText;
  Ref<FlxUICheckBox> check_mute_inst;
  Ref<FlxUICheckBox> check_mute_vocals;
  Ref<FlxUICheckBox> check_vortex;
  Ref<FlxUICheckBox> check_warnings;
  Ref<FlxUICheckBox> playSoundBf;
  Ref<FlxUICheckBox> playSoundDad;
  Ref<FlxUICheckBox> metronome;
  Ref<FlxUINumericStepper> metronomeStepper;
  Ref<FlxUINumericStepper> metronomeOffsetStepper;
  Ref<FlxUICheckBox> disableAutoScrolling;
  Ref<FlxUICheckBox> waveformEnabled;
  Ref<FlxUICheckBox> waveformUseInstrumental;
  Ref<FlxUINumericStepper> instVolume;
  Ref<FlxUINumericStepper> voicesVolume;
  std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;
  std::vector<Ref<FlxUINumericStepper>> blockPressWhileTypingOnStepper;
  std::vector<Ref<FlxUIDropDownMenuCustom>> blockPressWhileScrolling;

  // The names the song tab's character and stage lists offer, in order.
  std::vector<std::string> characterNames;
  std::vector<std::string> stageNames;

  // ---- the screen
  void create() override;
  void update(double elapsed) override;
  // A save dialog still open when the editor goes is given up: its answer
  // reaches no editor.
  void destroy() override;
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;

  // ---- tab builders (ChartingStateTabs.cpp)
  void addSongUI();
  void addSectionUI();
  void addNoteUI();
  void addEventsUI();
  void addChartingUI();
  // The events tab shows the kind `name` in its list and its help text (an
  // empty help text for a kind the list does not hold).
  void showEventKind(const std::string& name);
  // Tab and Shift+Tab: the next or the previous tab, wrapping round.
  void cycleTab(bool back);

  // ---- sections and the song clock (ChartingState.cpp)
  // Start time in ms of section curSection + offset: the lengths of the
  // sections before it at the tempo in force in each, as the song clock
  // counts them (a section with changeBPM brings its own tempo; sections
  // past the chart's end count 16 steps).
  double sectionStartTime(int32_t offset = 0) const;
  double sectionStartOf(int32_t section) const;
  // Start time of the section after `section`.
  double sectionEndOf(int32_t section) const { return sectionStartOf(section + 1); }
  ChartSection* currentSection();
  const ChartSection* currentSection() const;
  void addSection(int32_t lengthInSteps = 16);
  // The last section holds no notes, no events and no tempo change.
  bool endsInEmptySection() const;
  // Shows section `sec`; one outside the chart shows section 0 with the
  // music at its start, whatever `updateMusic` says.
  void changeSection(int32_t sec = 0, bool updateMusic = true);
  // Back to the shown section's start, or with `songBeginning` to the song's.
  void resetSection(bool songBeginning = false);
  // curStep (and curBeat) from the instrumental's time plus `add` ms, by
  // the chart's tempo map.
  int32_t recalculateSteps(double add = 0);
  // Rebuilds the clock's tempo map from the chart's sections (after a
  // section's tempo, its Change BPM box or its length changed).
  void remapTempo();
  void updateHeads();
  // The health icon a character's file names (the default character's when
  // the file cannot be read).
  static std::string loadHealthIconFromCharacter(const std::string& character);
  void updateSectionUI();
  void updateNoteUI();
  void updateWaveform();
  // Every section's notes, in section order.
  std::vector<std::vector<ChartNote>> getNotes() const;

  // ---- the grid (ChartingStateGrid.cpp)
  // Grid height of a time within a section and back. A section is 16 steps
  // of the grid's upper half; with `doZoomCalc` the zoom factor scales the
  // height once more (the strum line divides its time by it first).
  double getYfromStrum(double strumTime, bool doZoomCalc = true) const;
  double getStrumTime(double y, bool doZoomCalc = true) const;
  // The zoom text and the grid for `curZoom`.
  void updateZoom();
  void reloadGridLayer();
  // Rebuilds the sprites of the shown section and the next one from the
  // chart: notes, sustain trails, note-type numbers, event markers and
  // their descriptions (the next section faint, without labels).
  void updateGrid();
  // A display note for a note of section `section` (or, with `event`, an
  // event entry), placed on the grid; `isNextSection` for the lower half.
  // A numeric note type becomes its name in the chart (an unknown number,
  // no type).
  Ref<Note> setupNoteData(ChartNote& entry, int32_t section, bool isNextSection);
  Ref<Note> setupEventData(const ChartEvent& entry, bool isNextSection);
  // The sustain trail of a placed note.
  Ref<FlxSprite> setupSusNote(const Note& note);
  double zoomFactor() const;

  // ---- selection and entries (ChartingState.cpp)
  ChartNote* selectedNote();
  ChartEvent* selectedEvent();
  // The chart entry a rendered note stands for (none when it matches none);
  // with `skipSelected` the first match that is not the selection.
  std::optional<EntryRef> entryOf(const Note& note, bool skipSelected = false) const;
  void selectNote(const Note& note);
  void selectEntry(const EntryRef& entry);
  void deleteNote(const Note& note);
  // Adds a note (lane 0-7) to the current section or, for a negative lane,
  // an event entry of the events tab's kind and values; the new entry
  // becomes the selection. Without arguments: at the placement cursor, in
  // the pointer's column, of the note tab's type; with CONTROL held a note
  // gets a twin in the other singer's lane.
  void addNote(std::optional<double> strumTime = std::nullopt, std::optional<int32_t> lane = std::nullopt,
               std::optional<int32_t> type = std::nullopt);
  // Lengthens the selected note's sustain by `value` ms (not below 0).
  void changeNoteSustain(double value);
  void changeEventSelected(int32_t change = 0);
  void clearEvents();
  void clearSong();
  // The grid lane (0-7, -1 for an event marker) of a rendered note.
  int32_t gridLaneOf(const Note& note) const;

  // ---- undo (ChartingState.cpp)
  // CONTROL+Z takes back the last note edit made on the grid or by the keys
  // (placing, deleting, retyping, a hold's length): the section's notes and
  // the event list as they were before it, and the selection. The last
  // kUndoDepth edits are kept; a new editor starts with none.
  static constexpr size_t kUndoDepth = 32;
  void rememberForUndo(int32_t section);
  // False when there is nothing to take back.
  bool undo();
  size_t undoDepth() const { return undoSteps_.size(); }

  // ---- the frame loop and the keys (ChartingStateUpdate.cpp)
  // Escape: the chart is autosaved and the play test opens on the shown
  // section.
  void openPlayTest();
  // Enter: the chart is autosaved and played in the song screen.
  void playChart();
  // Backspace: to the editor menu, with the menu music.
  void leaveToEditorMenu();
  // The editor keys of one frame (not while typing or a list is open);
  // false when the frame ends here (the editor is left).
  bool handleKeys(double elapsed);
  // The pointer over the grid: the placement cursor and the clicks.
  void handleMouse();
  // The strum line, the receptors and the camera at the song position.
  void placeStrumLine();
  // Pauses at 0 before the start, and at 0 on section 0 past the end.
  void keepInTrack();
  // Pauses the instrumental at `time` and the voices with it.
  void seekMusic(double time);
  void alignVoices();
  double musicTime() const;
  // The vortex snap (Up/Down): from the snap points of two sections.
  void vortexSnap(bool up, double snapStep);

  // ---- song tab (ChartingStateSong.cpp)
  void setNeedsVoices(bool value);
  void reloadAudio();
  // Runs `action` after the progress warning is accepted (at once while
  // warnings are ignored).
  void askThenRun(std::function<void()> action);
  void reloadJson();
  void loadAutosave();
  void loadEvents();
  void clearNotes();
  void chooseCharacter(int32_t slot, const std::string& id);  // 0 player1, 1 gfVersion, 2 player2
  void chooseStage(const std::string& id);
  void changeNotes();
  // A typed note or splash texture: stored only when the content
  // confinement lets it become an image path (empty: the default).
  void setSplashSkin(const std::string& typed);
  static bool textureNameAllowed(const std::string& name);
  void setSongBpm(double value);
  void loadSong();
  void generateSong();
  // The chart's instrumental or voice track, looked up as the game looks
  // it up (the mod folder, mods/, the game's own songs), with the mod
  // folder holding the chart's folder (data/<song>/) as the mod folder when
  // the chosen one, mods/ and the game's own data do not hold it; none when
  // no file holds the track.
  enum class Track { Inst, Voices };
  Ref<platform::Sound> songTrack(Track track) const;
  void loadJson(const std::string& song);
  // Writes the chart (compact) to the autosave file, a file of its own
  // beside the game's saves, so that no chart can stand in the way of the
  // game's own save. False, said on screen, when it cannot be stored.
  bool autosaveSong();
  // The autosave before leaving for the play test or the song screen: true
  // when the editor may go; after a failed autosave the first press stays
  // (the failure on screen) and the next one goes without it.
  bool autosaveBeforeLeaving();
  // Where the autosave is kept.
  static std::string autosavePath();
  // The chart's file text ({"song": chart}, tab-indented) and the events
  // file's. A text that would pass the bound the game reads a chart within
  // (content::kMaxJsonBytes) is written compact; empty when even that passes.
  std::string chartFileText() const;
  std::string eventsFileText() const;
  void saveLevel();
  void saveEvents();
  // Where the editor saves the chart and events files.
  static std::string saveFolder();
  // The chart's file name: the song's, with the difficulty as the game's
  // own chart files have it ("song.json", "song-hard.json").
  std::string chartFileName() const;
  // The save dialog of a save in progress (none between saves). Each
  // ending is said on screen; when no file chooser answered at all, the
  // file goes to the editor's own folder (saveFolder) instead.
  EditorFileDialog _file{[this](const std::string& message) { setFileStatus(message); }};
  static int32_t sortByTime(const ChartEvent& a, const ChartEvent& b);
  // True when the chart differs from the one last loaded or saved.
  bool hasUnsavedEdits() const;

  // ---- waveform (ChartingStateWaveform.cpp)
  // The decoded tracks: slot 0 the instrumental, slot 1 the voices; empty
  // when the track has no file. Decoded by loadAudioBuffer only, which the
  // audio reload calls and the first waveform drawn with the box ticked.
  std::array<platform::audio::SharedPcm, 2> audioBuffers;
  // Over the eight lanes, behind the notes; its bitmap holds the drawing.
  Ref<FlxSprite> waveformSprite;
  // Pixel rows the last redraw drew (0 when it drew nothing).
  int32_t waveformRows = 0;
  void loadAudioBuffer();
  // Makes the waveform sprite once, placed over the grid layer.
  void makeWaveformSprite();

 private:
  std::string audioBuffersSong_;  // the song whose tracks audioBuffers hold
  size_t fileStatusRows_ = 1;     // rows the status line shows at most
  bool audioBuffersLoaded_ = false;

 public:

  // ---- section tab (ChartingStateSection.cpp)
  void copySection();
  void pasteSection();
  void clearSection();
  void swapSection();
  void copyLastSection(int32_t v);
  void duetNotes();
  void mirrorNotes();
  void setSectionLength(double value);
  void setSectionBpm(double value);

  // ---- note and events tabs (ChartingStateNotes.cpp)
  void chooseNoteType(const std::string& id);
  void setSelectedSustain(double value);
  void setSelectedStrumTime(const std::string& textValue);
  void chooseEventKind(const std::string& id);
  void setEventValue(int32_t which, const std::string& value);
  void removeEvent();
  void addEventToEntry();

  // ---- note clicks, vortex and playback feedback (ChartingStateNotes.cpp)
  // The click pass over the rendered notes under the mouse; false when the
  // pointer is over none.
  bool clickNotes(bool control, bool alt);
  void doANoteThing(double time, int32_t lane, int32_t type);
  // The per-frame pass: dims passed notes, pulses the selection, flashes
  // receptors and plays hit sounds (one per direction a frame).
  void notePass(double elapsed);
  // The instrumental's end: everything back to the first section, both
  // tracks paused at 0.
  void onSongEnd();

  // Whether the metronome ticks between two song positions (ms) at a tempo
  // and offset: a beat index floor(((position + offset) / (60 / tempo)) /
  // 1000) crossed.
  static bool metronomeCrossed(double from, double to, double tempo, double offset);
  // A text field or a stepper's field has the keyboard: the editor's keys
  // wait.
  bool typingInField() const;
  // One of the tabs' drop-down lists is open: the editor's keys wait.
  bool listOpen() const;

  // The hit sound the last note pass played, by direction (tests read the
  // key and pan); cleared at the start of every pass.
  struct HitSound {
    std::string key;
    double pan = 0;
  };
  std::vector<HitSound> lastHitSounds;

  // The save-data keys of the charting tab's remembered boxes.
  static constexpr std::array<const char*, 7> kSettingKeys{"chart_waveform",    "chart_vortex",
                                                           "ignoreWarnings",    "chart_playSoundBf",
                                                           "chart_playSoundDad", "chart_metronome",
                                                           "chart_noAutoScroll"};
  static bool savedFlag(const char* key);
  static void storeFlag(const char* key, bool value);

 private:
  // The grid's sprites of the sections shown before, taken back at each
  // rebuild and handed out again (a note sprite to a note of the same lane
  // colour and type, or to an event), so that a section change makes few
  // new sprites.
  struct NoteShelf {
    int32_t lane = 0;  // -1: event markers
    std::optional<std::string> type;
    std::vector<Ref<Note>> notes;
  };
  std::vector<NoteShelf> noteShelves_;
  std::vector<Ref<FlxSprite>> trailShelf_;
  std::vector<Ref<AttachedFlxText>> typeLabelShelf_;
  std::vector<Ref<AttachedFlxText>> eventLabelShelf_;
  // Takes every sprite off the grid's groups onto the shelves.
  void shelveGridSprites();
  // A shelved note sprite for `lane` and `type`, or null.
  Ref<Note> shelvedNote(int32_t lane, const std::optional<std::string>& type);

  struct UndoStep {
    int32_t section = 0;
    std::vector<ChartNote> notes;
    std::optional<std::vector<ChartEvent>> events;
    std::optional<EntryRef> selection;
    int32_t eventSelected = 0;
  };
  std::deque<UndoStep> undoSteps_;
  std::string savedText_;  // the chart as last loaded or saved, for hasUnsavedEdits
  bool leaveWithoutAutosave_ = false;  // the last autosave failed and was said
  // Saves `text` as `name`; a chart's text, once written, counts as saved.
  void openSaveDialog(std::string name, std::string text, bool chart);
  // The numbers the information text shows (position, length, section,
  // beat, step), NaN before the first frame.
  std::array<double, 5> shownInfo_{NAN, NAN, NAN, NAN, NAN};
  void setFileStatus(const std::string& message);
};
