#pragma once
// The song screen: the game screen that plays one chart. This header holds
// its whole shape (the class-level values the menus fill before it opens and
// that carry a story run from song to song, the instance fields with their
// defaults, the properties with setters) and the declarations of its
// operations. The operations live in several files by concern:
//   PlayState.cpp          construction, tear-down of the model, access by name
//   PlayStateScripts.cpp   script events, script globals, debug lines, deferred callbacks
//   PlayStateRating.cpp    rating, accuracy and full-combo class (Scoring.cpp: the rules)
//   PlayStateBeat.cpp      beat reactions and resuming after an overlay
//   PlayStateSetup.cpp     set-up and countdown
//   stages/                the stage the song plays on, one class per built-in stage
//   PlayStateNotes.cpp     chart to notes and note movement per frame
//   PlayStateEnd.cpp       song end, death check and tear-down
//
// Field names are the scripts' names, case included: scripts read and write
// every field below by name (see the table in PlayState.cpp), so a field is
// never renamed. The four properties keep their storage private so that a
// C++ write goes through the setter as a write by name does. The score,
// counts and rating live in `runScore`, and the layers a stage makes are the
// stage's own fields (stages/); the table reaches both under the screen's
// own names, in the places they always had in its list.
//
// Callbacks handed to the engine (tween, timer, sound, dialogue and video
// completions) hold the screen weakly and do nothing once it is destroyed;
// a completion stored under a tag removes the tag only while the tag still
// names its own tween or timer. `tearDownModel` (called first by `destroy`)
// cancels what the screen's tags hold, so nothing started by the screen
// completes after it is gone.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "runtime/Dynamic.h"
#include "source/data/Song.h"
#include "source/hud/HudSong.h"
#include "source/play/Scoring.h"
#include "source/screens/MusicBeatState.h"
#include "source/script/TavrelLua.h"

class AttachedSprite;
class BaseGameHud;
class BGSprite;
class Boyfriend;
class Character;
class ChromAbberationShader;
class DebugLuaText;
class DialogueBox;
class DialogueBoxMorva;
class FlxBackdrop;
class FlxBar;
class FlxBasePoint;
class FlxCamera;
class FlxGraphic;
class FlxObject;
class FlxSave;
class FlxSound;
class FlxSprite;
class FlxSpriteGroup;
class FlxSubState;
class FlxText;
class FlxTimer;
class FlxTween;
class HudBase;
class LoadingScreen;
class ModchartSprite;
class ModchartText;
class ModernPlazmoHud;
class NewTimer;
class Note;
class NoteSplash;
class OldPlazmoHud;
class ShakySprite;
class Stage;
class StrumNote;
struct StageLayout;
class TavrelLua;
class VarTween;
namespace platform {
class BitmapFilter;
class BlurFilter;
class KeyboardEvent;
class Stage;
}  // namespace platform

// A pending chart event of the running song. `strumTime` is already moved
// earlier by the note offset and the event's early trigger; scripts read the
// four fields by name.
struct EventNote {
  double strumTime = 0;
  std::string event;
  std::string value1;
  std::string value2;
};

class PlayState : public MusicBeatState {
  BT_CLASS(PlayState, MusicBeatState)

 public:
  // ---- class-level values (reset to these by `shutdownClass`)
  static std::optional<ChartData> SONG;  // chart of the song to play; set-up loads a default when absent
  static int32_t STRUM_X;                // 42: x of the receptor rows
  static int32_t STRUM_X_MIDDLESCROLL;   // -278: x of the receptor rows in middle-scroll
  static std::string curStage;           // id of the running stage
  static std::string songSkin;           // note skin of the running song
  // The running song: the song screen set up last, while it runs (null once
  // it is torn down or gone, so nothing reaches a destroyed screen). Set-up
  // makes its screen the running song; by name it is the read-only
  // "PlayState.instance". HUDs and scripts never ask for it: they are told
  // their song (HudSong, their host's owner).
  static PlayState* current();
  static void setCurrent(PlayState* screen);
  static int32_t storyWeek;        // index of the current week in the week list
  // Rows [name, threshold] of the rating bands, ascending; scripts may
  // replace the table or its rows, so it is kept as they wrote it.
  static Dynamic ratingStuff;
  static std::optional<SongCredits> songCredits;  // credits of the running song
  static bool isStoryMode;
  static double daPixelZoom;       // 6: scale of pixel-art sprites
  static double startOnTime;       // ms at which the song starts
  static bool isPixelStage;
  static bool chartingMode;        // opened from the chart editor
  static bool seenCutscene;
  static int32_t deathCounter;     // deaths in the current song
  static std::vector<std::string> storyPlaylist;  // songs left in the story week
  static Ref<FlxBasePoint> prevCamFollow;         // camera target handed to the next story song
  static int32_t campaignScore;
  static int32_t campaignMisses;
  static int32_t storyDifficulty;  // 1
  static Ref<FlxObject> prevCamFollowPos;         // camera follow object handed over like prevCamFollow
  static bool changedDifficulty;

  // The rating table the class starts with.
  static Dynamic defaultRatingStuff();
  static void initClass();
  static void shutdownClass();

  // Stops a running fade of the current music and forgets it.
  static void cancelMusicFadeTween();

  // Every field at its default; nothing else happens until `create`.
  PlayState();
  ~PlayState() override;
  // ---- instance fields, in the order scripts list them

  // ---- Script registries
  std::map<std::string, Ref<FlxTween>> modchartTweens;  // tweens started by scripts, by tag
  std::map<std::string, Ref<ModchartSprite>> modchartSprites;  // sprites created by scripts, by tag
  std::map<std::string, Ref<FlxTimer>> modchartTimers;  // timers started by scripts, by tag
  std::map<std::string, Ref<FlxSound>> modchartSounds;  // sounds started by scripts, by tag
  std::map<std::string, Ref<ModchartText>> modchartTexts;  // texts created by scripts, by tag
  std::map<std::string, Ref<FlxSave>> modchartSaves;  // save slots opened by scripts, by name
  bool isCameraOnForcedPos = false;  // the camera follow point is held where an event or script put it; section camera moves are skipped

  // ---- Characters and their places
  std::map<std::string, Ref<Boyfriend>> boyfriendMap;  // player characters preloaded for character changes, by character id
  std::map<std::string, Ref<Character>> dadMap;  // opponent characters preloaded, by id
  std::map<std::string, Ref<Character>> gfMap;  // spectator characters preloaded, by id
  double BF_X = 770;  // player group x (stage file)
  double BF_Y = 100;  // player group y
  double DAD_X = 100;  // opponent group x
  double DAD_Y = 100;  // opponent group y
  double GF_X = 400;  // spectator group x
  double GF_Y = 130;  // spectator group y

  // ---- Scroll speed
  Ref<FlxTween> songSpeedTween;  // running tween of the scroll speed
  // songSpeed: get_songSpeed / set_songSpeed (private storage below)
  std::string songSpeedType = "multiplicative";  // scroll speed rule, "multiplicative" or "constant"
  double noteKillOffset = 350;  // ms past a note's time after which the note is dropped; the setter keeps it at 350 / `songSpeed`

  // ---- Characters, notes, receptors and camera targets
  Ref<FlxSpriteGroup> boyfriendGroup;  // holds the player character at (`BF_X`, `BF_Y`)
  Ref<FlxSpriteGroup> dadGroup;  // holds the opponent at (`DAD_X`, `DAD_Y`)
  Ref<FlxSpriteGroup> gfGroup;  // holds the spectator at (`GF_X`, `GF_Y`)
  Ref<FlxSound> vocals;  // voice track of the song
  Ref<Character> dad;  // opponent character
  Ref<Character> gf;  // spectator character; null when the stage hides it
  Ref<Boyfriend> boyfriend;  // player character
  Ref<FlxTypedGroup<Note>> notes;  // notes on screen (spawned)
  std::vector<Ref<Note>> unspawnNotes;  // notes of the chart not spawned yet, in time order
  std::vector<EventNote> eventNotes;  // chart events not fired yet, in time order
  Ref<FlxSprite> strumLine;  // reference sprite of the receptor row (its y is the row's y)
  Ref<FlxBasePoint> camFollow;  // point the world camera moves towards
  Ref<FlxObject> camFollowPos;  // object eased towards `camFollow`; the world camera follows it
  Ref<FlxTypedGroup<StrumNote>> strumLineNotes;  // all eight receptors
  Ref<FlxTypedGroup<StrumNote>> opponentStrums;  // the opponent's four receptors
  Ref<FlxTypedGroup<StrumNote>> playerStrums;  // the player's four receptors
  Ref<FlxTypedGroup<NoteSplash>> grpNoteSplashes;  // pool of note splashes

  // ---- Zoom, song, health and bars
  bool camZooming = false;  // beat zoom bumps of the cameras are on (note hits switch them on)
  bool isCamZoom = true;  // beat zoom bumps allowed (an event switches it)
  std::string curSong;  // song name of the chart
  int32_t gfSpeed = 1;  // the spectator dances on every `gfSpeed`-th beat
  double health = 1;  // 0 to 2; game over at 0 or below; the frame update caps it at 2
  int32_t combo = 0;  // current combo
  Ref<AttachedSprite> healthBarBG;  // not assigned by the song screen (the HUDs own the bars)
  Ref<FlxBar> healthBar;  // not assigned by the song screen
  double songPercent = 0;  // song progress 0 to 1 (frame update)
  Ref<AttachedSprite> timeBarBG;  // not assigned by the song screen
  Ref<FlxBar> timeBar;  // not assigned by the song screen

  // ---- Judgement counts and chat messages
  // sicks, goods, bads, shits: the judgement counters, in `runScore`
  // Chat bubbles (box, then text) by character tag + "chatMessage" (the
  // newest) and + "prevChatMessage" (the one before it).
  std::map<std::string, std::vector<Ref<FlxSprite>>> messageSprites;

  // ---- Song flow and gameplay modifiers
  bool generatedMusic = false;  // the chart has been turned into notes
  bool endingSong = false;  // the song is ending
  bool startingSong = false;  // the instrumental has not started yet
  bool updateTime = true;  // the time display keeps updating
  double healthGain = 1;  // gameplay modifier "healthgain"
  double healthLoss = 1;  // gameplay modifier "healthloss"
  bool instakillOnMiss = false;  // gameplay modifier "instakill"
  bool cpuControlled = false;  // bot play
  bool practiceMode = false;  // gameplay modifier "practice"

  // ---- Cameras and dialogue
  Ref<FlxCamera> camHUD;  // HUD camera
  Ref<FlxCamera> camGame;  // world camera
  Ref<FlxCamera> camOther;  // top camera (overlays, transitions, script debug texts)
  double cameraSpeed = 1;  // multiplier of the camera follow speed (stage file)
  std::vector<std::string> dialogue = {"blah blah blah", "coolswag"};  // lines of a plain-text dialogue file
  Dynamic dialogueJson;  // dialogue read from the song's dialogue file

  // ---- Scores
  // songScore: the player's score, in `runScore`
  int32_t opponentScore = 0;  // opponent score
  int32_t gfScore = 0;  // spectator score
  // songHits, songMisses: the player's hits and misses, in `runScore`

  // ---- Zoom and HUDs
  double defaultCamZoom = 1.05;  // rest zoom the world camera eases back to (stage file)
  double sectionCamZoom = 1.05;  // zoom target of the world camera while `customSectionZoom` is set (`moveCamera` sets it)
  double defaultHudZoom = 1;  // rest zoom the HUD camera eases back to
  bool isSquareAspect = false;  // the stage asks for the square-screen layout
  std::vector<Ref<HudBase>> cur_huds;  // HUDs that receive beat, score and miss calls
  Ref<ModernPlazmoHud> plazmoHud;  // the modern platform-look HUD when chosen
  Ref<OldPlazmoHud> oldHud;  // the old platform-look HUD when chosen
  Ref<BaseGameHud> normalHud;  // the base HUD (always created)

  // ---- Singing, cut-scenes and presence texts
  std::vector<std::string> singAnimations = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};  // sing animation per lane (left, down, up, right)
  bool inCutscene = false;  // a cut-scene or dialogue is running
  bool skipCountdown = false;  // skip the countdown
  double songLength = 0;  // instrumental length in ms
  std::vector<double> boyfriendCameraOffset;  // [x, y] camera offset for the player (stage file)
  std::vector<double> opponentCameraOffset;  // [x, y] for the opponent
  std::vector<double> girlfriendCameraOffset;  // [x, y] for the spectator
  std::string storyDifficultyText;  // difficulty name
  std::string detailsText;  // rich-presence details text
  std::string detailsPausedText;  // rich-presence text while paused

  // ---- Input, scripts and camera lock
  std::vector<bool> keysPressed;  // per lane, whether its key is held
  double boyfriendIdleTime = 0;  // seconds the player has stayed in an idle animation (frame update)
  bool boyfriendIdled = false;  // set once that time reaches 0.15 s
  std::vector<Ref<TavrelLua>> luaArray;  // running Lua scripts, in start order
  Ref<FlxTypedGroup<DebugLuaText>> luaDebugGroup;  // on-screen script messages
  std::string introSoundsSuffix;  // suffix of the countdown sounds: empty, or "-pixel" on pixel stages
  std::vector<int32_t> debugKeysChart;  // keys bound to `debug_1` (chart editor)
  std::vector<int32_t> debugKeysCharacter;  // keys bound to `debug_2` (character editor)
  std::vector<std::vector<int32_t>> keysArray;  // per lane (left, down, up, right) its bound key codes
  bool isPlazmoHUD = false;  // a platform-look HUD is in use
  Ref<NewTimer> newTimer;  // the alternative time bar, created on the one stage that uses it
  bool camLocked = false;  // the camera follow point is locked by an event
  // sketchPicks: the plazmo stage's (stages/PlazmoStage.h)

  // ---- Screen effects
  // blurAmt: get_blurAmt / set_blurAmt (private storage below)
  Ref<platform::BlurFilter> blurFilter;  // blur filter of the cameras
  // curveAmt: get_curveAmt / set_curveAmt (private storage below)
  // chromAmt: get_chromAmt / set_chromAmt (private storage below)
  double targetCurve = 0;  // target of `curveAmt`
  Ref<ChromAbberationShader> invCurveShader;  // shader that applies `curveAmt` and `chromAmt`

  // ---- Stage sprites and stage settings
  // The layers of the built-in stages (sun, moon, screenBG, scrollText,
  // screenStatic, tvBG, tvBG2, tvGlow, tvGlow2, screenGloss, leftChoice,
  // rightChoice, thanksforplaying, memeSprite, rightEye, leftEye,
  // deadCharacter, tuskelRunning, blackScreen, modFreak, angryTuskel, panels,
  // panelBG, tuskelIntro, strangler, gfkiller, endScreen, gfkilledObjects,
  // puppets, towerSky, towerBG, towerScroll, monoBG, monoBG2, monoFG,
  // monoPunch, monoGlass) are fields of their stage (stages/), reached by
  // these names through the table and `stage().layer`.
  Ref<FlxSprite> whiteScreen;  // white overlay; used by events
  Ref<FlxText> whiteScreenText;  // text on the white overlay; used by events
  bool forcedMiddle = false;  // the stage forces middle-scroll receptors
  bool showNormalRatings = true;  // not used by the program's own code
  Ref<FlxSprite> hintBG;  // hint box; used by events
  Ref<FlxText> hintText;  // hint text; used by events
  Ref<LoadingScreen> loadingScreen;  // song loading overlay
  std::string targetHUD;  // HUD choice from the stage file ("modernPlazmo", "oldPlazmo", else the base HUD)
  Ref<FlxSprite> leftBar;  // left screen bar; used by `reApplyFilters`, `resetFilters`
  Ref<FlxSprite> rightBar;  // right screen bar; used by `reApplyFilters`, `resetFilters`
  std::vector<Ref<platform::BitmapFilter>> targetFilters;  // camera filters of the stage, kept for re-applying; used by `reApplyFilters`

  // ---- Dialogue box, countdown and timers
  int32_t dialogueCount = 0;  // not used by the program's own code
  Ref<DialogueBoxMorva> morvaDialogue;  // the open dialogue box
  Ref<FlxTimer> startTimer;  // countdown timer
  Ref<FlxTimer> finishTimer;  // timer started when the music has finished
  Ref<FlxSprite> countdownReady;  // first countdown sprite
  Ref<FlxSprite> countdownSet;  // second countdown sprite
  Ref<FlxSprite> countdownGo;  // third countdown sprite

  // ---- Song clock and chart bookkeeping
  int32_t previousFrameTime = 0;  // game tick in ms at the previous frame
  int32_t lastReportedPlayheadPosition = 0;  // set to 0 when the song starts; not read by the program's own code
  double songTime = 0;  // song time interpolated between music position reports (frame update)
  int32_t debugNum = 0;  // not used by the program's own code
  std::map<std::string, bool> noteTypeMap;  // note types met in the chart (value true); create loads their scripts
  std::map<std::string, bool> eventPushedMap;  // event names met in the chart (value true); create loads their scripts

  // ---- Play flow and camera
  bool skipArrowStartTween = false;  // receptors appear without their intro fade
  bool paused = false;  // the song is paused
  bool startedCountdown = false;  // the countdown has started
  bool canPause = true;  // pausing is allowed
  double camLerpX = 0;  // current sing-direction camera shift, x; eased towards `bfCamX` or `dadCamX` by the frame update
  double camLerpY = 0;  // same, y; eased towards `bfCamY` or `dadCamY`
  bool isCamTweened = true;  // selects how the frame update eases the camera towards `camFollow` (stage file)
  bool customSectionZoom = false;  // the world camera eases to `sectionCamZoom` instead of `defaultCamZoom`
  double bfZoom = 1;  // zoom while the camera is on the player
  double dadZoom = 1;  // zoom while the camera is on the opponent
  double dadYOffset = 0;  // vertical bob offset of the opponent (`beatHit`, frame update)
  double bfYOffset = 0;  // vertical bob offset of the player
  bool isDead = false;  // the game-over screen has been opened
  double camAmount = 25;  // camera shift per sing direction (stage file)
  double dadCamX = 0;  // camera shift of the opponent's sing direction, x
  double dadCamY = 0;  // same, y
  double bfCamX = 0;  // camera shift of the player's sing direction, x
  double bfCamY = 0;  // same, y
  Ref<FlxTween> cameraTwn;  // camera zoom tween
  bool transitioning = false;  // the song screen is being left

  // ---- Accuracy and bookkeeping
  // totalPlayed, totalNotesHit: the accuracy's counts, in `runScore`
  bool showCombo = true;  // show the combo sprite
  bool showRating = true;  // show the judgement sprite
  bool showComboNumbers = true;  // show the combo digits
  bool preventLuaRemove = false;  // set by `destroy`; while it is set, `removeLua` leaves `luaArray` unchanged
  int32_t lastStepHit = -1;  // last step handled
  int32_t lightningStrikeBeat = 0;  // not used by the program's own code
  int32_t lightningOffset = 8;  // not used by the program's own code
  int32_t lastBeatHit = -1;  // last beat handled
  std::vector<Ref<TavrelLua>> closeLuas;  // scripts waiting to be stopped after the current script event
  // ratingName, ratingPercent, ratingFC: the rating, in `runScore`

  // The player's score, counts and rating (Scoring.h). Scripts reach its
  // fields by their names on the screen, where they stood in the list above.
  RunScore runScore;

  // ---- properties
  double get_songSpeed() const { return songSpeed_; }
  // Rescales the hold pieces of the notes to the new speed (once the chart
  // is turned into notes) and keeps `noteKillOffset` at 350 / speed. A speed
  // of 0 (or below 0.005), a negative or a non-finite one is refused with a
  // diagnostic and the speed is left as it was: notes could not move.
  double set_songSpeed(double value);
  double get_blurAmt() const { return blurAmt_; }
  double set_blurAmt(double value);
  double get_curveAmt() const { return curveAmt_; }
  double set_curveAmt(double value);
  double get_chromAmt() const { return chromAmt_; }
  double set_chromAmt(double value);

  // ---- overrides of the screen's operations. `create`, `destroy`,
  // `update`, `openSubState`, `onFocus`, `onFocusLost` and `stepHit` are
  // declared by the file that defines them (an override declared here
  // without a body would leave the class without its table of operations).
  void beatHit() override;
  void closeSubState() override;
  void create() override;   // PlayStateSetup.cpp
  void destroy() override;  // PlayStateEnd.cpp
  void update(double elapsed) override;
  // Draws the screen; after its first frame, makes the batches its notes,
  // pop-ups and splashes can need beyond that frame's.
  void draw() override;
  void stepHit() override;
  void openSubState(Ref<FlxSubState> subState) override;
  // The pause control of the frame: unless a script stops "onPause", stops
  // the song and opens the pause menu of the song's HUD.
  void pauseFromControl();
  void onFocus() override;
  void onFocusLost() override;

  // ---- model
  // Cancels every tween and timer the screen keeps by tag, the scroll-speed
  // and camera tweens, the completions of the tagged sounds, and lets go of
  // the closing scripts and the debug lines; stops being the running song. Safe to call more than once; `destroy` calls it first.
  void tearDownModel();
  // Whether the screen is still running (not torn down).
  bool isRunning() const { return !destroyed && !tornDown_; }

  // ---- script hooks
  // Delivers a script event to every script loaded when the call starts, in
  // load order, and combines the answers: the last answer that differs from
  // Function_Continue (an empty answer counts as different). Then stops and
  // takes out the scripts that asked to be closed.
  Dynamic callOnLuas(std::string_view event, Args args = {});
  // Sets a global in every script, in list order.
  void setOnLuas(std::string_view variable, const Dynamic& value);
  // Takes a script out of `luaArray` (not while the screen is torn down).
  void removeLua(TavrelLua* lua);
  // Shows one debug line at the top; older lines move down, at most 35 stay.
  void addTextToDebug(const std::string& text);
  // Plays "confirm" on a receptor for `time` seconds: member `id` of
  // `strumLineNotes` when `isDad`, else of `playerStrums`.
  void StrumPlayAnim(bool isDad, int32_t id, double time);

  // ---- rating
  void RecalculateRating();

  // ---- deferred callbacks (each holds the screen weakly and does nothing
  // once it is torn down)
  // `endSong` when the song is ending, else `startCountdown`.
  void startAndEnd();
  // The instrumental's completion: `finishSong(false)`.
  void onSongComplete();
  // A tween completion that removes `tag` from `modchartTweens`, only while
  // the tag still names the tween that finished.
  std::function<void(FlxTween*)> tweenTagRemover(const std::string& tag);
  // The same for `modchartTimers`.
  std::function<void(FlxTimer*)> timerTagRemover(const std::string& tag);
  // A tagged sound's completion: removes `tag` from `modchartSounds` while it
  // names that sound, then sends "onSoundFinished" with the tag.
  std::function<void()> soundTagDone(const std::string& tag, FlxSound* sound);
  // Stores a tween or timer under a tag, cancelling the one the tag held.
  void setModchartTween(const std::string& tag, const Ref<FlxTween>& tween);
  void setModchartTimer(const std::string& tag, const Ref<FlxTimer>& timer);
  // Completion callbacks of the intro and event operations.
  std::function<void()> dialogueFinished();
  // The dialogue box's line starts and skips: `startNextDialogue`, `skipDialogue`.
  std::function<void()> dialogueLineStarted();
  std::function<void()> dialogueLineSkipped();
  std::function<void()> videoFinished(const Ref<FlxSprite>& backdrop);
  std::function<void(FlxTween*)> cameraZoomTweenDone();
  std::function<void(FlxTween*)> camInTweenDone();
  std::function<void(FlxTween*)> songSpeedTweenDone();
  std::function<void(FlxTimer*)> hintTimerDone(bool whiteScreenText);
  std::function<void(FlxTimer*)> sketchDelayDone(int32_t index, const Ref<FlxSprite>& sprite);
  std::function<void(FlxTween*)> chatMessageGone(const Ref<FlxSprite>& message, const std::string& tag);
  std::function<void(FlxTween*)> chatMessageShown(const Ref<FlxSprite>& message, const std::string& tag);
  std::function<void(const std::string&)> tuskelRunningFinished();
  // The screen's own group walks and sorts.
  static int sortByShit(Note* a, Note* b);
  int sortByTime(const EventNote& a, const EventNote& b);

  // The chart's section `index`; null past either end.
  const ChartSection* chartSection(int32_t index) const;

  // ---- the stage (stages/Stage.h)
  // The stage the song plays on: a plain stage until set-up chooses the
  // stage of `curStage` (`chooseStage`); the screen asks it, never the id.
  Stage& stage() const { return *stage_; }
  void chooseStage();
  // Runs the stage's sequence `name` (a chart event or a script calls it by
  // name); on a stage that does not have it, a diagnostic names the stage
  // it belongs to and nothing changes.
  void runStageSequence(std::string_view name, bool flag = false);

  // ---- chart events: free functions of the screen and the event's two
  // values, named by the event table (events/PlayStateEvents.cpp); the
  // screen only dispatches them (`triggerEventNote`).

  // ---- the rest of the screen (declared here, defined by the file of its concern)
  void addCharacterToList(const std::string& newCharacter, int32_t type);
  void angryTuskelCheck();
  void blur_shaderTween(double value, double duration, const std::string& ease);
  // A chat bubble above `character`, tagged by `who` ("gf", "dad" or "bf"):
  // the character's previous bubble is lifted and fades out, the one before
  // that goes at once (PlayStateChat.cpp).
  void chatSprite(const std::string& message, Character* character, const std::string& who);
  void checkEventNote();
  void chrom_shaderTween(double value, double duration, const std::string& ease);
  void clearNotesBefore(double time);
  void curve_shaderTween(double value, double duration, const std::string& ease);
  bool doDeathCheck(bool skipHealthCheck = false);
  void endSong();
  double eventNoteEarlyTrigger(const EventNote& event);
  void eventPushed(const EventNote& event);
  void eyeShakeTween(double amount, double duration);
  void finishSong(bool ignoreNoteOffset = false);
  void generateSong(const std::string& dataPath);
  // The note action of the frame update over every active note (placing,
  // trimming, the opponent's and the bot's hits, retiring), and its body for
  // one note with the chart's starting beat length in ms.
  void moveNotes();
  void moveNote(Note* note, double chartBeatLength);
  void generateStaticArrows(int32_t player);
  bool getControl(const std::string& key);
  static std::function<double(double)> getEasingStyle(const std::string& ease);
  // The ease of a lower-case name: of the fifteen names events know, or of
  // every curve the engine has when `everyCurve`; linear for any other name.
  using EaseFunctionPtr = double (*)(double);
  static EaseFunctionPtr easeNamed(std::string_view lowerName, bool everyCurve);
  std::string getIconP2Character();
  int32_t getKeyFromEvent(int32_t key);
  void goodNoteHit(Note* note);
  void keyShit();
  void KillNotes();
  void moveCamera(bool isDad);
  void moveCameraSection(int32_t id = 0);
  void noteMiss(Note* daNote);
  void noteMissPress(int32_t direction = 1);
  void onKeyPress(platform::KeyboardEvent* event);
  void onKeyRelease(platform::KeyboardEvent* event);
  void openChartEditor();
  // The character editor on the chart's opponent; Escape there comes back
  // to a new song screen on the same chart.
  void openCharacterEditor();
  void opponentNoteHit(Note* note);
  // Room in the point and rectangle pools for what `count` notes give back
  // when they are retired, so that a hit grows no pool.
  void makeRoomForRetiredNotes(size_t count);
  void popUpScore(Note* note);
  void reApplyFilters();
  void resetFilters();
  void resyncVocals();
  // Slides two random choice pictures (their evil variants with `evil`) in
  // beside the TV stage's screen, or with `hide` the shown ones out.
  void rpsEvent(bool hide = false, bool evil = false);
  void schoolIntro(const Ref<DialogueBox>& dialogueBox);
  void setDirection(int32_t direction);
  // The lean of one side (the opponent's when `isDad`) towards a note
  // direction; the one-argument form leans the player's side.
  void setDirection(bool isDad, int32_t direction);
  void setSongTime(double time);
  void setVocalVolume(double volume);
  void skipDialogue();
  void snapCamFollowToPos(double x, double y);
  void spawnNoteSplash(double x, double y, int32_t data, Note* note = nullptr);
  void spawnNoteSplashOnNote(Note* note);
  void startCharacterLua(const std::string& name);
  void startCharacterPos(Character* character, bool gfCheck = false);
  void startCountdown();
  void startDialogue(const Dynamic& dialogueFile, const std::string& song);
  void startNextDialogue();
  void startSong();
  void startVideo(const std::string& name);
  void triggerEventNote(const std::string& eventName, const std::string& value1, const std::string& value2);
  void tween_camerazoom(double zoom, double duration, const std::string& ease);
  void tweenAlpha(const std::string& tag, FlxSprite* sprite, double alpha, double duration, const std::string& ease);
  void tweenCamIn();
  void tweenColour(const std::string& tag, FlxSprite* sprite, uint32_t colour, double duration, const std::string& ease);
  void tweenPosition(const std::string& tag, FlxSprite* sprite, double x, double y, double duration,
                     const std::string& ease);
  void tweenScale(const std::string& tag, FlxSprite* sprite, double x, double y, double duration,
                  const std::string& ease);


  // What the HUDs show of this song (PlayStateHud.cpp): each HUD the screen
  // makes is handed it, and `detachHuds` lets every HUD go at tear-down.
  HudSong* hudSong();
  void detachHuds();
  // The song screen as the owner of the scripts it runs (PlayStateScripts.cpp).
  ScriptOwner* scriptOwner();

 private:
  // ---- pieces of the frame, input, hits and camera
  bool singPoseOver(Character* character) const;
  void spawnDueNotes();
  void advanceSongClock(double elapsed);
  // Keeps the song clock within kMaxStrayMs of the playing instrumental as
  // read. A step of the clock moves it by a whole update step while a frame
  // drawn by the software renderer lasts one and a half or more, so between
  // readings it lags the music by what the step accumulator holds back;
  // the reading, smoothed between the device's mixes, is nearer the truth.
  void followInstrumental();
  static constexpr double kMaxStrayMs = 1.5;
  static constexpr double kStrayGrainMs = 1;
  static constexpr double kStrayPull = 0.25;
  bool instrumentalPlaying() const;
  // Judges a press of `lane` whose key went down `ageMs` before now.
  void judgePress(int32_t lane, int32_t ageMs = 0);
  void sendLaneEvent(bool down, int32_t lane);
  void retireNote(Note* note);
  // What every miss does after its health loss: the HUDs' miss hook and,
  // with instant death on, the muted voices and the death check. False once
  // the screen is gone.
  bool missCostsAndSurvives();
  // Raises a hit's script event with the note's index, `lane`, type and
  // hold flag, then takes the note out unless it is a hold piece.
  void tellScriptsThenRetire(std::string_view event, Note* note, int32_t lane);
  // A text for the scripts, kept in `kept` while it stays the same, so that
  // handing it on again allocates nothing.
  static const Dynamic& keptText(Dynamic& kept, const std::string& text);
  // A note's type as the scripts are given it (null for none).
  Dynamic noteTypeValue(const Note* note);
  Dynamic lastNoteType_;
  Dynamic ratingNameValue_;
  Dynamic ratingFCValue_;
  // The names the scripts are told the camera moved to, made once.
  enum class CameraTarget { Girlfriend, Boyfriend, Dad };
  const Dynamic& cameraTargetName(CameraTarget target);
  Dynamic cameraTargetNames_[3];
  // A rating or digit picture and its fade: the sprite's alpha to 0 over
  // 0.2 s on the global tween manager (so it goes on under the pause menu),
  // which takes the sprite off the screen when it ends. The fade is kept
  // with the sprite and run again each time the sprite is shown.
  struct PopUp {
    Ref<FlxSprite> sprite;
    Ref<VarTween> fade;
  };
  // A rating or digit picture on the HUD camera, centred and sized by
  // `scale` (by `pixelScale` times the pixel zoom on pixel stages): one whose
  // fade has ended when there is one, else a new one. Its fade starts after
  // `fadeDelay` seconds.
  Ref<FlxSprite> makePopUpSprite(const std::string& key, Ref<FlxGraphic>& picture, double scale, double pixelScale,
                                 double fadeDelay);
  // The picture of a pop-up key, read once and kept in `picture` (read again
  // when it was destroyed meanwhile), held while the screen runs.
  FlxGraphic* popUpPicture(const std::string& key, Ref<FlxGraphic>& picture);
  // A pop-up's fade after `fadeDelay` seconds, persistent, retiring it at its end.
  Ref<VarTween> makePopUpFade(const Ref<FlxSprite>& sprite, double fadeDelay);
  // Puts a pop-up on the HUD camera.
  void showPopUpOnHud(FlxSprite& sprite);
  // At set-up: the pop-ups' pictures read, and as many pop-ups and splashes
  // made as the chart's hits can show at once (within the pools' bounds),
  // so that a hit during play makes none.
  void makeRoomForHitsShown();
  // The most heads of the player's notes the chart has within any
  // `windowMs` of its time.
  size_t mostPlayerHitsWithin(double windowMs) const;
  // The most notes (of either side, pieces of holds too) within any
  // `windowMs` of the chart's time.
  size_t mostNotesWithin(double windowMs) const;
  // How many quad batches the notes, pop-ups and splashes can draw at once
  // (each one of its own at most), reckoned at set-up; made after the first
  // frame (FlxCamera::makeQuadBatchesAhead).
  size_t quadBatchesAhead_ = 0;
  bool quadBatchesMade_ = false;
  // Whether the cameras' canvases were given room for busier frames than
  // the first drawn one (at the second drawn frame, once they hold a frame).
  bool canvasRoomMade_ = false;
  // A rating, a combo label and up to four digits.
  static constexpr size_t kPopUpsPerHit = 6;
  // A tempo below this one counts as this one, when the time pop-ups show is
  // reckoned.
  static constexpr double kSlowestTempoAhead = 30;
  // The frame or two past its end a pop-up or splash is still held.
  static constexpr double kShownMarginMs = 100;
  static constexpr size_t kMostSplashesAhead = 32;
  // A pop-up whose fade has ended: off the screen, kept for a later hit (up
  // to kMaxPooledPopUps, the rest destroyed).
  void retirePopUp(PopUp popUp);
  void insertBelowReceptors(const Ref<FlxSprite>& sprite);
  // The pop-ups' pictures are in use while the screen runs, shown or not: a
  // pooled sprite that changes its digit would otherwise leave the last
  // one's picture unused, destroyed, and read from disk again at the next
  // hit that shows it. Let go when the screen is destroyed.
  void holdPopUpGraphic(FlxGraphic* graphic);
  void releasePopUpGraphics();
  std::vector<Ref<FlxGraphic>> popUpGraphics_;
  static constexpr size_t kMaxPooledPopUps = 128;
  std::vector<PopUp> popUpPool_;
  FlxCameraListRef popUpCameras_;
  // The pop-ups' image keys (and their pictures), made again only when the
  // rating skin or the pixel look changes.
  struct PopUpKeys {
    std::string skin;
    bool pixel = false;
    bool made = false;
    std::string ratings[4];
    std::string combo;
    std::string digits[10];
    // Their pictures, once read.
    Ref<FlxGraphic> ratingPictures[4];
    Ref<FlxGraphic> comboPicture;
    Ref<FlxGraphic> digitPictures[10];
  };
  PopUpKeys popUpKeys_;
  PopUpKeys& popUpKeys();
  int32_t currentSectionIndex() const;
  void updateCameraFollow(double elapsed);
  void updateCameraZoom(double elapsed);
  // Kept between presses so that judging a press allocates nothing.
  std::vector<Ref<Note>> pressCandidates_;
  // A step of the running frame has set the song clock from the
  // instrumental's position, which already holds the frame's time.
  bool clockFromInstrumental_ = false;
  // The HUDs a beat is told about, copied from cur_huds (see beatHit).
  std::vector<Ref<HudBase>> beatHuds_;
  bool beatHudsInUse_ = false;

  double songSpeed_ = 1;
  double blurAmt_ = 0;
  double curveAmt_ = 0;
  double chromAmt_ = 0;
  bool tornDown_ = false;

  // ---- set-up's steps, in the order `create` runs them (PlayStateSetup.cpp).
  // What a step leaves for a later one is handed on: the song's name (and
  // its id), the stage's layout, the camera's start point.
  void beginSetUp();
  void setUpKeysAndModifiers();
  void setUpCameras();
  void setUpChart();
  void setUpPresenceTexts();
  std::string setUpSong();
  StageLayout setUpStage();
  void setUpStageBehind();
  void setUpScripts();
  std::array<double, 2> setUpCharacters(const StageLayout& layout);
  void setUpDialogue(const std::string& songId);
  void setUpReceptorsAndNoteGroups();
  void setUpNotes(const std::string& songName);
  void setUpCamera(const std::array<double, 2>& start);
  void setUpHud();
  void setUpOverlays();
  void setUpHudCamera();
  void setUpSongScripts(const std::string& songId);
  void setUpCountdown();
  void setUpPreloads();
  void setUpPresence(const std::string& songName);
  void setUpKeyListeners();
  void finishSetUp();

  // Set-up's own (PlayStateSetup.cpp), let go by `destroy`: the stage the
  // key listeners are on, the classic dialogue box, the countdown's fades.
  void keyDownListener(platform::KeyboardEvent& event);
  void keyUpListener(platform::KeyboardEvent& event);
  void countdownTick(FlxTimer& timer, int32_t& counter);
  Ref<FlxSprite> countdownSprite(const std::string& image, bool smooth);
  Weak<platform::Stage> keyListenersOn_;
  Ref<FlxBasic> dialogueBox_;  // a DialogueBox
  std::vector<Ref<FlxTween>> countdownTweens_;
  // The scripts' tagged sounds that the pause stopped, played on when it ends.
  std::vector<Ref<FlxSound>> scriptSoundsPaused_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<HudSong> hudSong_;
  std::unique_ptr<ScriptOwner> scriptOwner_;
  static Weak<PlayState> current_;
};
