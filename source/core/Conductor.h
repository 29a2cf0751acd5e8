#pragma once
// The song clock: the current tempo, the length of a beat (`crochet`) and of
// a step (`stepCrochet`, a quarter beat) in ms, the song position, and the
// tempo change map of the loaded chart. It does not advance by itself: the
// song screen (and menus that follow their music) write `songPosition` every
// frame, and the beat-synchronised screens derive their step from it
// (`stepAt`). Every static is reachable by name on the class "Conductor".
//
// The tempo is always finite and positive: `changeBPM` refuses anything else
// with a diagnostic, so beat and step lengths never become infinite or NaN
// and a step number never comes from a division by them that is not a number.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ReflectDecl.h"

// One tempo change of the loaded chart.
struct BpmChangeEvent {
  int32_t stepTime = 0;  // the step at which the new tempo begins
  double songTime = 0;   // the song position (ms) at which it begins
  double bpm = 0;        // the new tempo
  bool operator==(const BpmChangeEvent&) const = default;
};

// One section of a chart as the clock sees it: how many steps it lasts and,
// where it changes the tempo, the tempo it changes to.
struct SectionTempo {
  int32_t lengthInSteps = 16;
  std::optional<double> changeTo;
};

class Conductor : public Object {
  BT_CLASS(Conductor, Object)

 public:
  static double bpm;
  static double crochet;      // 60 / bpm * 1000
  static double stepCrochet;  // crochet / 4
  static double songPosition;
  static double lastSongPos;
  static double offset;
  static double safeZoneOffset;  // safeFrames / 60 * 1000
  static std::vector<BpmChangeEvent> bpmChangeMap;

  // Sets the tempo and the beat and step lengths; nothing else changes. A
  // tempo that is not a finite number above 0 is refused (diagnostic line,
  // the clock keeps its tempo) and false is answered.
  static bool changeBPM(double newBpm);

  // The rating of a hit `diff` ms away from its note: "sick", "good" or
  // "bad" when within the settings' windows (a difference equal to a bound
  // earns that window), else "shit". A negative difference is "sick"; a NaN
  // one is "shit".
  static std::string judgeNote(double diff = 0);

  // The tempo range every chart, event file and script is held to.
  static constexpr double kMinBpm = 1;
  static constexpr double kMaxBpm = 10000;
  // The longest section, in steps.
  static constexpr int32_t kMaxSectionSteps = 1024;

  // Rebuilds `bpmChangeMap` from a chart's starting tempo and its sections:
  // a section that changes to a tempo other than the one in force starts a
  // change at its first step. Writes the map as a diagnostic line. (By name,
  // `mapBPMChanges(song)` reads the same from a chart value.)
  static void mapBPMChanges(double startBpm, std::span<const SectionTempo> sections);

  // The change in force at a position: the last entry whose songTime is at
  // or before it (`inclusive`, as screens count) or strictly before it (as
  // overlays count); {0, 0, 0} when there is none.
  static BpmChangeEvent lastChangeAt(double position, bool inclusive = true);
  // The step at a position: the change in force's step plus the whole steps
  // of the clock's current step length since it. A position before any step
  // gives a negative step; the result is held within 32 bits.
  static int32_t stepAt(double position, bool inclusive = true);

  // Whole steps in `ms` at `stepLength`, rounded down and held within 32
  // bits (a NaN gives 0).
  static int32_t wholeSteps(double ms, double stepLength);

  // The start-up values (100 BPM, 600 ms beats, 150 ms steps, safe zone of
  // the settings' safe frames).
  static void initClass();
  static void shutdownClass();

  // The text form of the map that `mapBPMChanges` writes.
  static std::string describeMap(const std::vector<BpmChangeEvent>& map);
};
