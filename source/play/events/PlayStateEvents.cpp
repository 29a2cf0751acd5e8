// The chart events of a running song: their lead time and preloading while
// the chart is read, their firing in time order while the song plays, and
// the dispatch of one event by name through the event table below.
//
// The table is the one place that knows the game's events: each line names
// an event, the free function that carries it out and the help text the
// chart editor shows for it, in the order the editor lists them. The
// functions live in the file of their area (named by their namespace) and
// are declared here only. Names are matched
// exactly, case included: "hey!" or "Hey! " is not "Hey!", and such an
// event only reaches the scripts. Every event, known or not, is handed to
// the scripts as "onEvent" after its effect.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Dynamic.h"
#include "source/core/Conductor.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/hud/OldPlazmoPlayerList.h"
#include "source/hud/PlazmoPlayerList.h"
#include "source/play/PlayState.h"
#include "source/play/events/EventTable.h"
#include "source/play/events/EventValues.h"

// The effects of the areas, defined in the file of each.
using EventsEffectFunction = void(PlayState& song, const std::string& value1, const std::string& value2);
namespace CharacterEvents {  // PlayStateCharacterEvents.cpp
EventsEffectFunction hey, playAnimation, altIdleAnimation, changeCharacter, setGfSpeed, setCharacterAlpha,
    setCharacterScrollFactor, tweenCharacterAlpha, tweenCharacterScale;
}
namespace CameraEvents {  // PlayStateCameraEvents.cpp
EventsEffectFunction addCameraZoom, chromAddCameraZoom, curveAddCameraZoom, chromCurveAddCameraZoom,
    cameraFollowPos, screenShake, changeScrollSpeed, cameraZoomTween, blurTween, chromaticShaderTween,
    curveShaderTween, setCamDirectionOffset, setCharacterZoom, setIsCamZoom, setIsCamTweened, setSectionZoomValue,
    toggleCamLock;
}
namespace OverlayEvents {  // PlayStateOverlayEvents.cpp
EventsEffectFunction setHintText, setWhiteScreenText, tweenBGColour, tweenBGTextColour, tweenBlackScreenColour,
    tweenBlackScreenAlpha, tweenBGTextAlpha, tweenEyeAlpha, tweenEyeShake, tweenPanelBG, panel, finishPanel,
    moonlightMoon, moonlightSun1, moonlightSun2, angryTuskel;
}
namespace ChatEvents {  // PlayStateChat.cpp
EventsEffectFunction chatCharacterMessage;
}

namespace {

// A member of the screen as a table entry (the operations scripts also call
// by name): a member that takes the two values gets them as texts, one that
// takes none is called without them.
template <auto Method>
void eventsMember(PlayState& s, const std::string& value1, const std::string& value2) {
  if constexpr (std::is_invocable_v<decltype(Method), PlayState&, const std::string&, const std::string&>)
    (s.*Method)(value1, value2);
  else
    (s.*Method)();
}
// A member that takes both values as flags, value 1 first.
template <auto Method>
void eventsFlags(PlayState& s, const std::string& value1, const std::string& value2) {
  (s.*Method)(EventValue::flag(value1), EventValue::flag(value2));
}

// A stage's sequence by its name (given as the template argument): it runs
// on its own stage only; one taking a flag gets value 1 as a flag.
template <size_t N>
struct EventsSequenceName {
  constexpr EventsSequenceName(const char (&text)[N]) { std::copy_n(text, N, chars); }
  char chars[N];
};
template <EventsSequenceName Name>
void eventsSequence(PlayState& s, const std::string&, const std::string&) {
  s.runStageSequence(Name.chars);
}
template <EventsSequenceName Name>
void eventsSequenceFlag(PlayState& s, const std::string& value1, const std::string&) {
  s.runStageSequence(Name.chars, EventValue::flag(value1));
}

// ---- hand-over effects to the player lists of the platform-look HUDs

// The name the spectator joins the old player list under.
constexpr const char* kEventsSpectatorPlayerName = "GFSTAR";
// Her slot: below every other row.
constexpr int32_t kEventsSpectatorSlot = -5;

PlazmoPlayerList* eventsModernList(PlayState& s) { return s.plazmoHud ? s.plazmoHud->playerList.get() : nullptr; }
OldPlazmoPlayerList* eventsOldList(PlayState& s) { return s.oldHud ? s.oldHud->playerList.get() : nullptr; }

void eventsModernJoinPlayer(PlayState& s, const std::string& value1, const std::string&) {
  if (PlazmoPlayerList* list = eventsModernList(s)) list->AddPlayer(value1);
}
void eventsModernLeavePlayer(PlayState& s, const std::string& value1, const std::string&) {
  if (PlazmoPlayerList* list = eventsModernList(s)) list->LeavePlayer(value1);
}
void eventsModernSetMainPlayer(PlayState& s, const std::string& value1, const std::string&) {
  if (PlazmoPlayerList* list = eventsModernList(s)) list->SetMainPlayer(value1);
}
void eventsGirlJoin(PlayState& s, const std::string&, const std::string&) {
  if (OldPlazmoPlayerList* list = eventsOldList(s)) list->AddPlayer(kEventsSpectatorPlayerName, kEventsSpectatorSlot);
}
void eventsGirlLeave(PlayState& s, const std::string&, const std::string&) {
  if (OldPlazmoPlayerList* list = eventsOldList(s)) list->LeavePlayer(kEventsSpectatorPlayerName);
}

// The help texts several events share.
constexpr const char* kHelpPlaysEvent = "Calling it plays the event";
constexpr const char* kHelpTargetBoolean = "Value 1: The Target Boolean";
constexpr const char* kHelpSetText = "Value 1: The text you wanna set.\nValue 2: The duration for steps. (OPTIONAL)";
constexpr const char* kHelpSequence = "Call it to trigger event sequence.";
constexpr const char* kHelpEndSequence = "Call it to trigger the end event sequence.";
constexpr const char* kHelpSunSequence = "Call it to trigger the sun event sequence.";
constexpr const char* kHelpAlphaInSteps = "Value 1: Target Alpha\nValue 2: Duration (In Steps)";
constexpr const char* kHelpCameraZoomAdd =
    "Adds a beat of zoom to the camera and the HUD.\n"
    "Value 1: Camera zoom add (Default: 0.015)\nValue 2: UI zoom add (Default: 0.03)\n"
    "Leave the values blank if you want to use Default.";

// One line per event, in the order the chart editor lists them: the name,
// the effect and the help text the editor shows for it. The effect is an
// area's function as itself (the area's file is named by its namespace); a
// member of the screen taking the two values, or none, as
// `eventsMember<&PlayState::name>`, one taking both values as flags (value 1
// first) as `eventsFlags<...>`; a stage's sequence as
// `eventsSequence<"name">` (`eventsSequenceFlag` with value 1 as its flag);
// the player-list hand-overs are the functions above.
const EventTableEntry kEventsTable[] = {
    {"Puppets Intro", eventsSequence<"puppetsIntro">, kHelpPlaysEvent},
    {"Puppets Dance", eventsSequence<"puppetsDance">, kHelpPlaysEvent},
    {"Tuskel Intro Event", eventsSequence<"tuskelIntroEvent">, kHelpPlaysEvent},
    {"Tuskel Intro Finish Event", eventsSequence<"tuskelIntroFinishEvent">, "Calling it finishes the event"},
    {"Chat Character Message", ChatEvents::chatCharacterMessage,
     "Value 1: Target Character (dad, gf, bf)\nValue 2: Target Message"},
    {"Tween BlackScreen Alpha", OverlayEvents::tweenBlackScreenAlpha,
     "Value 1: Target Alpha\nValue 2: Target Duration (in steps)"},
    {"Tween BlackScreen Colour", OverlayEvents::tweenBlackScreenColour,
     "Tweens the BlackScreen Colour.\nValue 1: RGB Code separated by commas.\nValue 2: Duration in the form of how "
     "many steps."},
    {"Modern Join Player", eventsModernJoinPlayer,
     "Makes a player join the player list in the Modern HUD.\nValue 1: Target Player"},
    {"Modern Leave Player", eventsModernLeavePlayer,
     "Makes a player leave the player list in the Modern HUD.\nValue 1: Target Player"},
    {"Modern Set Main Player", eventsModernSetMainPlayer,
     "Sets the Main Player of the Modern HUD.\nValue 1: Target Player"},
    {"Set CamDirectionOffset", CameraEvents::setCamDirectionOffset, "Value 1: Sets the Camera Direction Offset Value"},
    {"Set Character Zoom", CameraEvents::setCharacterZoom,
     "The zoom for a character if their section is playing.\nValue 1: Target Zoom (Blank is defaultCamZoom)\nValue "
     "2: Target Character (bf, dad)"},
    {"Set IsCamTweened", CameraEvents::setIsCamTweened, kHelpTargetBoolean},
    {"Set Is Cam Zoom", CameraEvents::setIsCamZoom, kHelpTargetBoolean},
    {"Set Section Zoom Value", CameraEvents::setSectionZoomValue, kHelpTargetBoolean},
    {"Set Character ScrollFactor", CharacterEvents::setCharacterScrollFactor,
     "Value 1: Target Character (dad, gf, bf)\nValue 2: Scroll X, Scroll Y"},
    {"Panel Event", OverlayEvents::panel, "Value 1: Target Panel (Int)\nValue 2: Target Duration (In Steps)"},
    {"Finish Panel Event", OverlayEvents::finishPanel, "Finishes the panel events\nValue 1: BG Fade out duration"},
    {"Tween Panel BG Event", OverlayEvents::tweenPanelBG,
     "Tweens the panel's bg alpha\nValue 1: Target Alpha\nValue 2: Target Duration (in steps)"},
    {"Set Hint Text", OverlayEvents::setHintText, kHelpSetText},
    {"Set WhiteScreen Text", OverlayEvents::setWhiteScreenText, kHelpSetText},
    {"Set Character Alpha", CharacterEvents::setCharacterAlpha,
     "Value 1: Character to set alpha (dad, bf, gf)\nValue 2: Target Alpha"},
    {"Tween Character Alpha", CharacterEvents::tweenCharacterAlpha,
     "Value 1: Character to set alpha (dad, bf, gf)\nValue 2: Target Alpha, Duration in steps"},
    {"Tween Character Scale", CharacterEvents::tweenCharacterScale,
     "Value 1: Character to set scale (dad, bf, gf)\nValue 2: Scale X, Scale Y, Duration in Steps"},
    {"Reset Camera Filters", eventsMember<&PlayState::resetFilters>, "Calling this resets camera filters / side bars"},
    {"Re-apply Camera Filters", eventsMember<&PlayState::reApplyFilters>,
     "Calling this re-applies the camera filters set at the start of the song."},
    {"WR Event 1", eventsSequence<"wrEvent1">, "Calls the Within Reach Event"},
    {"Mono Punch Event", eventsSequence<"monoPunchEvent">, "Calls the Mono Punch Event"},
    {"Mono Punch Event 2", eventsSequence<"monoPunchEvent2">, "Calls the Mono Punch Event 2"},
    {"Mono Second Phase Event", eventsSequence<"monoSecondPhase">, "Calls the Mono Second Phase Event"},
    {"Girl Join Event", eventsGirlJoin, "Makes Player Join the game on the old plazmo hud"},
    {"Girl Leave Event", eventsGirlLeave, "Makes Player leave the game on old plazmo hud."},
    {"Girl Killed Event 1", eventsSequence<"killerGFEvent1">, kHelpSequence},
    {"Girl Killed Event 2", eventsSequence<"killerGFEvent2">, kHelpSequence},
    {"Girl Killed Event 3", eventsSequence<"killerGFEvent3">, kHelpSequence},
    {"Killer End Event 1", eventsSequence<"killerEndEvent1">, kHelpSequence},
    {"Moonlight End Event 1", eventsSequence<"moonlightEndEvent1">, kHelpEndSequence},
    {"Moonlight End Event 2", eventsSequence<"moonlightEndEvent2">, kHelpEndSequence},
    {"Moonlight End Event 3", eventsSequence<"moonlightEndEvent3">, kHelpEndSequence},
    {"Moonlight Sun Event 1", OverlayEvents::moonlightSun1, kHelpSunSequence},
    {"Moonlight Sun Event 2", OverlayEvents::moonlightSun2, kHelpSunSequence},
    {"Moonlight Moon Event", OverlayEvents::moonlightMoon, "Call it to trigger the moon event sequence."},
    {"Tween BG Text Colour", OverlayEvents::tweenBGTextColour,
     "Tweens the MOONLIGHT BG Text Colour.\nValue 1: RGB Code separated by commas.\nValue 2: Duration in the form of "
     "how many steps."},
    {"Tween BG Text Alpha", OverlayEvents::tweenBGTextAlpha, kHelpAlphaInSteps},
    {"Tween BG Colour", OverlayEvents::tweenBGColour,
     "Tweens the MOONLIGHT BG Colour.\nValue 1: RGB Code separated by commas.\nValue 2: Duration in the form of how "
     "many steps."},
    {"Tween Eye Alpha", OverlayEvents::tweenEyeAlpha, kHelpAlphaInSteps},
    {"Tween Eye Shake", OverlayEvents::tweenEyeShake, "Value 1: Target Shake Value\nValue 2: Duration (In Steps)"},
    {"RPS Choice", eventsFlags<&PlayState::rpsEvent>,
     "Value 1: Write 'true' if the choices are returning\nValue 2: Write 'true' if the choices are evil."},
    {"Tuskel Running Event", eventsSequence<"tuskelRunningEvent">,
     "If the tuskel sprite exists in the bg, it will play the animation"},
    {"IWRF Event", eventsSequenceFlag<"freakyEvent">, "Value 1: Write true if you want the stage sprite to appear"},
    {"Mod Freak Event", eventsSequenceFlag<"modFreakEvent">, "Value 1: Write true if you want the sprites to appear"},
    {"Angry Tuskel Event", OverlayEvents::angryTuskel, "Value 1: Write true if you want the sprite to appear"},
    {"Toggle Cam Lock", CameraEvents::toggleCamLock, "Toggles the camera lock from being static to lerping."},
    {"Player Votes", eventsSequence<"sketchEvent">, "Does the events for sketch."},
    {"Curve Shader Tween", CameraEvents::curveShaderTween,
     "Value 1: Target Curve Value, Duration (in the amount of steps you want)\nValue 2: Easing Style (e.g. "
     "quadout)"},
    {"Chromatic Shader Tween", CameraEvents::chromaticShaderTween,
     "Value 1: Target Chrom Abb. Value, Duration (in the amount of steps you want)\nValue 2: Easing Style (e.g. "
     "quadout)"},
    {"Blur Tween", CameraEvents::blurTween,
     "Value 1: Target Value, Duration (in the amount of steps you want)\nValue 2: Easing Style (e.g. quadout)"},
    {"Camera Zoom Tween", CameraEvents::cameraZoomTween,
     "Tweens the zoom of the game camera.\nValue 1: Target Value, Duration (in the amount of steps you want)\nValue "
     "2: Easing Style (e.g. quadout)"},
    {"Hey!", CharacterEvents::hey,
     "Plays the \"Hey!\" animation on the chosen characters.\nValue 1: BF = Only Boyfriend, GF = Only "
     "Girlfriend,\nSomething else = Both.\nValue 2: Custom animation duration,\nleave it blank for 0.6s"},
    {"Set GF Speed", CharacterEvents::setGfSpeed,
     "Sets GF head bopping speed,\nValue 1: 1 = Normal speed,\n2 = 1/2 speed, 4 = 1/4 speed etc.\nSlower "
     "bopping suits calm passages.\n\nWarning: Value must be integer!"},
    {"Add Camera Zoom", CameraEvents::addCameraZoom, kHelpCameraZoomAdd},
    {"Chrom Add Camera Zoom", CameraEvents::chromAddCameraZoom, kHelpCameraZoomAdd},
    {"Curve Add Camera Zoom", CameraEvents::curveAddCameraZoom, kHelpCameraZoomAdd},
    {"Chrom Curve Add Camera Zoom", CameraEvents::chromCurveAddCameraZoom, kHelpCameraZoomAdd},
    {"Play Animation", CharacterEvents::playAnimation,
     "Plays an animation on a Character,\nonce the animation is completed,\nthe animation changes to Idle\n\nValue "
     "1: Animation to play.\nValue 2: Character (Dad, BF, GF)"},
    {"Camera Follow Pos", CameraEvents::cameraFollowPos,
     "Value 1: X\nValue 2: Y\n\nThe camera won't change the follow point\nafter using this, for getting it "
     "back\nto normal, leave both values blank."},
    {"Alt Idle Animation", CharacterEvents::altIdleAnimation,
     "Sets a specified suffix after the idle animation name.\nYou can use this to trigger 'idle-alt' if you "
     "set\nValue 2 to -alt\n\nValue 1: Character to set (Dad, BF or GF)\nValue 2: New suffix (Leave it blank to "
     "disable)"},
    {"Screen Shake", CameraEvents::screenShake,
     "Value 1: Camera shake\nValue 2: HUD shake\n\nEvery value works as the following example: \"1, "
     "0.05\".\nThe first number (1) is the duration.\nThe second number (0.05) is the intensity."},
    {"Change Character", CharacterEvents::changeCharacter,
     "Value 1: Character to change (Dad, BF, GF)\nValue 2: New character's name"},
    {"Change Scroll Speed", CameraEvents::changeScrollSpeed,
     "Value 1: Scroll Speed Multiplier (1 is default)\nValue 2: Time it takes to change fully in seconds."},
};

}  // namespace

namespace EventTable {

std::span<const EventTableEntry> all() { return kEventsTable; }

const EventTableEntry* find(std::string_view name) {
  for (const EventTableEntry& entry : kEventsTable)
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace EventTable

void PlayState::triggerEventNote(const std::string& eventName, const std::string& value1,
                                 const std::string& value2) {
  // A constant scroll speed is the chart's promise: the event does not
  // happen at all, not even for the scripts.
  if (eventName == "Change Scroll Speed" && songSpeedType == "constant") return;
  Ref<PlayState> hold(this);
  if (const EventTableEntry* entry = EventTable::find(eventName)) entry->run(*this, value1, value2);
  if (!isRunning()) return;
  const std::vector<Dynamic> args{Dynamic(eventName), Dynamic(value1), Dynamic(value2)};
  callOnLuas("onEvent", args);
}

// ---- event notes

double PlayState::eventNoteEarlyTrigger(const EventNote& event) {
  const std::vector<Dynamic> args{Dynamic(event.event)};
  const Dynamic answer = callOnLuas("eventEarlyTrigger", args);
  double lead = 0;
  if (answer.isNumber()) lead = answer.asNumber();
  else if (answer.isString()) lead = EventValue::number(answer.asString());
  // A lead that is not a finite number would fire the event at once or never.
  if (lead != 0 && std::isfinite(lead)) return lead;
  return event.event == "Ruzo Rorazudo" ? 280 : 0;
}

// A character that "Change Character" will switch to is made now, while the
// song loads, in the role the event switches when it fires: the preload
// reads value 1 with the same selector as the firing, so the character it
// makes is the one the swap uses.
void PlayState::eventPushed(const EventNote& event) {
  if (event.event == "Change Character") {
    switch (EventValue::roleOrNumber(event.value1)) {
      case EventRole::player: addCharacterToList(event.value2, 0); break;
      case EventRole::opponent: addCharacterToList(event.value2, 1); break;
      case EventRole::spectator: addCharacterToList(event.value2, 2); break;
      case EventRole::none: break;
    }
  }
  eventPushedMap.emplace(event.event, true);
}

// Each note leaves the list before it runs, so an effect or script that
// changes the list (clearing it, for one) never makes the loop drop a note
// that has not fired.
void PlayState::checkEventNote() {
  Ref<PlayState> hold(this);
  while (!eventNotes.empty() && isRunning()) {
    if (eventNotes.front().strumTime > Conductor::songPosition) break;
    const EventNote event = std::move(eventNotes.front());
    eventNotes.erase(eventNotes.begin());
    triggerEventNote(event.event, event.value1, event.value2);
  }
}
