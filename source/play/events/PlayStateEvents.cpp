// The chart events of a running song: their lead time and preloading while
// the chart is read, their firing in time order while the song plays, and
// the dispatch of one event by name through the event table below.
//
// The table is the one place that knows which effect an event name runs.
// Each line names an event and the free function that carries it out; the
// functions live in the file of their area (named in each group's comment)
// and are declared here only, beside their lines. Names are matched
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

// One line per event, grouped by area: an area's function as itself; a
// member of the screen taking the two values, or none, as
// `eventsMember<&PlayState::name>`, one taking both values as flags (value 1
// first) as `eventsFlags<...>`; a stage's sequence as
// `eventsSequence<"name">` (`eventsSequenceFlag` with value 1 as its flag).
const EventTableEntry kEventsTable[] = {
    // ---- characters (PlayStateCharacterEvents.cpp)
    {"Hey!", CharacterEvents::hey},
    {"Play Animation", CharacterEvents::playAnimation},
    {"Alt Idle Animation", CharacterEvents::altIdleAnimation},
    {"Change Character", CharacterEvents::changeCharacter},
    {"Set GF Speed", CharacterEvents::setGfSpeed},
    {"Set Character Alpha", CharacterEvents::setCharacterAlpha},
    {"Set Character ScrollFactor", CharacterEvents::setCharacterScrollFactor},
    {"Tween Character Alpha", CharacterEvents::tweenCharacterAlpha},
    {"Tween Character Scale", CharacterEvents::tweenCharacterScale},

    // ---- camera, scroll speed and shaders (PlayStateCameraEvents.cpp)
    {"Add Camera Zoom", CameraEvents::addCameraZoom},
    {"Chrom Add Camera Zoom", CameraEvents::chromAddCameraZoom},
    {"Curve Add Camera Zoom", CameraEvents::curveAddCameraZoom},
    {"Chrom Curve Add Camera Zoom", CameraEvents::chromCurveAddCameraZoom},
    {"Camera Follow Pos", CameraEvents::cameraFollowPos},
    {"Screen Shake", CameraEvents::screenShake},
    {"Change Scroll Speed", CameraEvents::changeScrollSpeed},
    {"Camera Zoom Tween", CameraEvents::cameraZoomTween},
    {"Blur Tween", CameraEvents::blurTween},
    {"Chromatic Shader Tween", CameraEvents::chromaticShaderTween},
    {"Curve Shader Tween", CameraEvents::curveShaderTween},
    {"Set CamDirectionOffset", CameraEvents::setCamDirectionOffset},
    {"Set Character Zoom", CameraEvents::setCharacterZoom},
    {"Set Is Cam Zoom", CameraEvents::setIsCamZoom},
    {"Set IsCamTweened", CameraEvents::setIsCamTweened},
    {"Set Section Zoom Value", CameraEvents::setSectionZoomValue},
    {"Toggle Cam Lock", CameraEvents::toggleCamLock},
    {"Re-apply Camera Filters", eventsMember<&PlayState::reApplyFilters>},
    {"Reset Camera Filters", eventsMember<&PlayState::resetFilters>},

    // ---- screen overlays (PlayStateOverlayEvents.cpp)
    {"Set Hint Text", OverlayEvents::setHintText},
    {"Set WhiteScreen Text", OverlayEvents::setWhiteScreenText},
    {"Tween BG Colour", OverlayEvents::tweenBGColour},
    {"Tween BG Text Colour", OverlayEvents::tweenBGTextColour},
    {"Tween BG Text Alpha", OverlayEvents::tweenBGTextAlpha},
    {"Tween BlackScreen Alpha", OverlayEvents::tweenBlackScreenAlpha},
    {"Tween BlackScreen Colour", OverlayEvents::tweenBlackScreenColour},
    {"Tween Eye Alpha", OverlayEvents::tweenEyeAlpha},
    {"Tween Eye Shake", OverlayEvents::tweenEyeShake},
    {"Panel Event", OverlayEvents::panel},
    {"Finish Panel Event", OverlayEvents::finishPanel},
    {"Tween Panel BG Event", OverlayEvents::tweenPanelBG},
    {"Moonlight Moon Event", OverlayEvents::moonlightMoon},
    {"Moonlight Sun Event 1", OverlayEvents::moonlightSun1},
    {"Moonlight Sun Event 2", OverlayEvents::moonlightSun2},
    {"Angry Tuskel Event", OverlayEvents::angryTuskel},

    // ---- hand-over: the stages' sequences (stages/), each on its own stage
    {"Tuskel Intro Event", eventsSequence<"tuskelIntroEvent">},
    {"Tuskel Intro Finish Event", eventsSequence<"tuskelIntroFinishEvent">},
    {"Tuskel Running Event", eventsSequence<"tuskelRunningEvent">},
    {"IWRF Event", eventsSequenceFlag<"freakyEvent">},
    {"Mod Freak Event", eventsSequenceFlag<"modFreakEvent">},
    {"Girl Killed Event 1", eventsSequence<"killerGFEvent1">},
    {"Girl Killed Event 2", eventsSequence<"killerGFEvent2">},
    {"Girl Killed Event 3", eventsSequence<"killerGFEvent3">},
    {"Killer End Event 1", eventsSequence<"killerEndEvent1">},
    {"Mono Punch Event", eventsSequence<"monoPunchEvent">},
    {"Mono Punch Event 2", eventsSequence<"monoPunchEvent2">},
    {"Mono Second Phase Event", eventsSequence<"monoSecondPhase">},
    {"Moonlight End Event 1", eventsSequence<"moonlightEndEvent1">},
    {"Moonlight End Event 2", eventsSequence<"moonlightEndEvent2">},
    {"Moonlight End Event 3", eventsSequence<"moonlightEndEvent3">},
    {"WR Event 1", eventsSequence<"wrEvent1">},
    {"Puppets Intro", eventsSequence<"puppetsIntro">},
    {"Puppets Dance", eventsSequence<"puppetsDance">},
    {"Player Votes", eventsSequence<"sketchEvent">},

    // ---- hand-over: chat messages and choices (PlayStateChat.cpp)
    {"Chat Character Message", ChatEvents::chatCharacterMessage},
    {"RPS Choice", eventsFlags<&PlayState::rpsEvent>},

    // ---- hand-over: player lists of the platform-look HUDs (this file)
    {"Modern Join Player", eventsModernJoinPlayer},
    {"Modern Leave Player", eventsModernLeavePlayer},
    {"Modern Set Main Player", eventsModernSetMainPlayer},
    {"Girl Join Event", eventsGirlJoin},
    {"Girl Leave Event", eventsGirlLeave},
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
