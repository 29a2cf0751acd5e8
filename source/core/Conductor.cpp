/*
 * Holds the tempo and position of the running song in statics and converts positions in
 * milliseconds into step numbers. mapBPMChanges walks the sections of a chart once and records
 * where the tempo changes; stepAt then looks up the change in force through lastChangeAt and
 * counts whole steps from it with wholeSteps. The count uses stepCrochet, which changeBPM sets, so
 * the clock has to be given the tempo of the change in force before its steps are right. The
 * reflection block at the end offers the same state by name, and its converters check a whole
 * value before the clock is touched.
 */
#include "source/core/Conductor.h"

#include <cmath>
#include <algorithm>
#include <limits>

#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/ContentLoad.h"

double Conductor::bpm = 100;
double Conductor::crochet = 600;
double Conductor::stepCrochet = 150;
double Conductor::songPosition = 0;
double Conductor::lastSongPos = 0;
double Conductor::offset = 0;
namespace {
// The safe zone of the default 10 safe frames.
constexpr double kStartSafeZoneOffset = 10.0 / 60 * 1000;
}  // namespace

double Conductor::safeZoneOffset = kStartSafeZoneOffset;
std::vector<BpmChangeEvent> Conductor::bpmChangeMap;

namespace {

Dynamic changeToDynamic(const BpmChangeEvent& e) {
  return Dynamic::record({{"stepTime", Dynamic(e.stepTime)}, {"songTime", Dynamic(e.songTime)}, {"bpm", Dynamic(e.bpm)}});
}

Dynamic mapToDynamic() {
  Dynamic list = Dynamic::array();
  for (const BpmChangeEvent& e : Conductor::bpmChangeMap) list.push(changeToDynamic(e));
  return list;
}

// A map written by name: a list of records {stepTime, songTime, bpm}. A
// value of another shape is refused as a whole and the map stays.
void mapFromDynamic(const Dynamic& v) {
  // The entries are gathered in a local list and moved over the live map after the last one
  // passes, so a refusal at entry 5 leaves no trace of entries 0 to 4.
  std::vector<BpmChangeEvent> map;
  try {
    if (!v.isArray()) content::refuse("bpmChangeMap", "expected a list of tempo changes");
    for (int32_t i = 0; i < v.length(); ++i) {
      const Dynamic e = v.at(i);
      const std::string path = content::element("bpmChangeMap", i);
      if (!e.isRecord()) content::refuse(path, "expected {stepTime, songTime, bpm}");
      BpmChangeEvent change;
      change.stepTime = content::whole(e.get("stepTime"), content::member(path, "stepTime"),
                                       std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
      change.songTime = content::number(e.get("songTime"), content::member(path, "songTime"),
                                        -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
      change.bpm = content::number(e.get("bpm"), content::member(path, "bpm"), Conductor::kMinBpm, Conductor::kMaxBpm);
      map.push_back(change);
    }
  } catch (const BadContent& bad) {
    throw ArgumentError("Conductor." + bad.message);
  }
  Conductor::bpmChangeMap = std::move(map);
}

// What the clock reads of a chart value ({"song": {...}} or the song record
// itself): its tempo and, per section, its length and tempo change, checked
// as the chart reader checks them. A wrong value is refused as a whole.
std::vector<SectionTempo> chartTempo(const Dynamic& value, double& startBpm) {
  std::vector<SectionTempo> sections;
  try {
    // A record whose "song" is itself a record is unwrapped; anything else is taken as the song,
    // so both forms share the checks below.
    const Dynamic song = value.isRecord() && value.get("song").isRecord() ? value.get("song") : value;
    if (!song.isRecord()) content::refuse("(top)", "expected a chart object");
    startBpm = content::number(song.get("bpm"), "song.bpm", Conductor::kMinBpm, Conductor::kMaxBpm);
    const Dynamic notes = song.get("notes");
    if (!notes.isArray() && !notes.isNull()) content::refuse("song.notes", "expected a list of sections");
    // Null or absent notes count as zero sections, which later gives an empty map rather than an
    // error.
    const int32_t n = notes.isArray() ? notes.length() : 0;
    sections.reserve(static_cast<size_t>(n));
    int64_t totalSteps = 0;
    for (int32_t i = 0; i < n; ++i) {
      const Dynamic v = notes.at(i);
      const std::string path = content::element("song.notes", i);
      if (!v.isRecord()) content::refuse(path, "expected a section object");
      auto key = [&path](std::string_view k) { return [&path, k] { return content::member(path, k); }; };
      SectionTempo section;
      // An absent key keeps the 16 steps of SectionTempo, while a key that is present but null
      // gives 0 steps.
      if (v.has("lengthInSteps"))
        section.lengthInSteps =
            content::optWholeAt(v.get("lengthInSteps"), 0, Conductor::kMaxSectionSteps, key("lengthInSteps"))
                .value_or(0);
      // The section's bpm is looked at only when its flag is true. In that case a missing bpm is
      // refused, because numberAt does not accept null.
      if (content::optFlagAt(v.get("changeBPM"), key("changeBPM")).value_or(false))
        section.changeTo = content::numberAt(v.get("bpm"), Conductor::kMinBpm, Conductor::kMaxBpm, key("bpm"));
      totalSteps += section.lengthInSteps;
      // Tested after each section, when the sum has grown by at most 1024, so the 64-bit total
      // cannot overflow and the step numbers of the map stay well inside 32 bits.
      if (totalSteps > std::numeric_limits<int32_t>::max() / 2) content::refuse(path, "the chart is too long");
      sections.push_back(section);
    }
  } catch (const BadContent& bad) {
    throw ArgumentError("Conductor.mapBPMChanges: " + bad.message);
  }
  return sections;
}

}  // namespace

bool Conductor::changeBPM(double newBpm) {
  // Written as a negated "is good" test so that NaN is refused along with infinities, zero and
  // negatives.
  if (!(std::isfinite(newBpm) && newBpm > 0)) {
    BT_TRACE("Conductor.changeBPM: refused the tempo " + floatToText(newBpm) +
             " (it must be a number above 0); the tempo stays " + floatToText(bpm));
    return false;
  }
  bpm = newBpm;
  // The three values are set together and must agree: 150 BPM gives a 400 ms beat and a 100 ms
  // step.
  crochet = 60 / newBpm * 1000;
  stepCrochet = crochet / 4;
  return true;
}

std::string Conductor::judgeNote(double diff) {
  // The windows are tried in this order and the first that fits wins. NaN fails each comparison
  // and falls through to the last rating.
  if (diff <= ClientPrefs::sickWindow) return "sick";
  if (diff <= ClientPrefs::goodWindow) return "good";
  if (diff <= ClientPrefs::badWindow) return "bad";
  return "shit";
}

void Conductor::mapBPMChanges(double startBpm, std::span<const SectionTempo> sections) {
  std::vector<BpmChangeEvent> map;
  double curBpm = startBpm;
  int64_t totalSteps = 0;
  double totalPos = 0;
  for (const SectionTempo& section : sections) {
    // Repeating the tempo in force adds no entry. With a start of 100 BPM, one 16-step section and
    // then a change to 200, the entry is step 16 at 2400 ms.
    if (section.changeTo && *section.changeTo != curBpm) {
      curBpm = *section.changeTo;
      map.push_back({static_cast<int32_t>(std::min<int64_t>(totalSteps, std::numeric_limits<int32_t>::max())),
                     totalPos, curBpm});
    }
    const int32_t steps = section.lengthInSteps;
    totalSteps += steps;
    // Runs after the change is applied, so a section's own steps are timed at its new tempo: 16
    // steps at 200 BPM add 16 * 75 = 1200 ms.
    totalPos += (60 / curBpm * 1000 / 4) * steps;
  }
  bpmChangeMap = std::move(map);
  BT_TRACE("new BPM map BUDDY " + describeMap(bpmChangeMap));
}

BpmChangeEvent Conductor::lastChangeAt(double position, bool inclusive) {
  BpmChangeEvent last;
  for (const BpmChangeEvent& e : bpmChangeMap) {
    // The scan does not stop early, so the last matching entry in list order wins, even when two
    // share a songTime. This gives the latest change as long as the list is in time order, as
    // mapBPMChanges builds it.
    if (inclusive ? position >= e.songTime : position > e.songTime) last = e;
  }
  return last;
}

int32_t Conductor::wholeSteps(double ms, double stepLength) {
  // Rounding is downward, not toward zero: 1 ms before the origin is step -1, not step 0.
  const double steps = std::floor(ms / stepLength);
  // NaN has to be caught here, since clamp would pass it through and converting it to an integer
  // is undefined.
  if (std::isnan(steps)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(steps, kLow, kHigh));
}

int32_t Conductor::stepAt(double position, bool inclusive) {
  const BpmChangeEvent last = lastChangeAt(position, inclusive);
  // The entry's own bpm is not read. With a change at step 16 and 2400 ms, position 2700 gives 16
  // + 4 = 20 when stepCrochet is 75, but 18 while it is still 150. The sum is made in 64 bits
  // because two 32-bit values can exceed the range before the clamp.
  const int64_t step = int64_t(last.stepTime) + wholeSteps(position - last.songTime, stepCrochet);
  return static_cast<int32_t>(
      std::clamp<int64_t>(step, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string Conductor::describeMap(const std::vector<BpmChangeEvent>& map) {
  std::string out = "[";
  for (size_t i = 0; i < map.size(); ++i) {
    if (i) out += ",";
    out += "{stepTime: " + std::to_string(map[i].stepTime) + ", songTime: " + floatToText(map[i].songTime) +
           ", bpm: " + floatToText(map[i].bpm) + "}";
  }
  out += "]";
  return out;
}

void Conductor::initClass() {
  bpm = 100;
  crochet = 600;
  stepCrochet = 150;
  songPosition = 0;
  lastSongPos = 0;
  offset = 0;
  // Depends on the preferences as they are at the time of the call; later changes to safeFrames do
  // not reach it from here.
  safeZoneOffset = ClientPrefs::safeFrames / 60 * 1000;
  bpmChangeMap.clear();
}

// The safe zone goes back to the one the class starts with, whatever the
// safe frames are now (the preferences are put back after this).
void Conductor::shutdownClass() {
  // Must come before the assignment below, because it writes safeZoneOffset itself.
  initClass();
  safeZoneOffset = kStartSafeZoneOffset;
}

BT_REFLECT(Conductor, "Conductor") {
  c.scriptable();
  // Numbers by name keep to what a chart's tempo and the settings can give;
  // the positions take any finite number.
  c.staticField("bpm", &Conductor::bpm).range(Conductor::kMinBpm, Conductor::kMaxBpm);
  // The bounds swap places because length is the inverse of tempo: 10000 BPM gives the shortest
  // beat, 6 ms, and 1 BPM the longest, 60000 ms.
  c.staticField("crochet", &Conductor::crochet).range(60 / Conductor::kMaxBpm * 1000, 60 / Conductor::kMinBpm * 1000);
  c.staticField("stepCrochet", &Conductor::stepCrochet)
      .range(60 / Conductor::kMaxBpm * 1000 / 4, 60 / Conductor::kMinBpm * 1000 / 4);
  c.staticField("songPosition", &Conductor::songPosition).finite();
  c.staticField("lastSongPos", &Conductor::lastSongPos).finite();
  c.staticField("offset", &Conductor::offset).finite();
  c.staticField("safeZoneOffset", &Conductor::safeZoneOffset)
      .range(ClientPrefs::kMinSafeFrames / 60 * 1000, ClientPrefs::kMaxSafeFrames / 60 * 1000);
  // Reading builds a new list each time, so editing that list leaves the map alone until it is
  // assigned back.
  c.staticProperty("bpmChangeMap", &mapToDynamic, &mapFromDynamic);
  c.staticMethod("changeBPM", [](Args a) -> Dynamic {
    const Dynamic v = a.empty() ? Dynamic() : a[0];
    if (!v.isNumber()) throw ArgumentError("Conductor.changeBPM: expected a number");
    // The answer is dropped: a script that passes 0 gets null back, as for an accepted tempo, and
    // only the trace line tells of the refusal.
    Conductor::changeBPM(v.asNumber());
    return Dynamic();
  });
  // judgeNote(note, diff): the note is accepted and not used.
  c.staticMethod("judgeNote", [](Args a) -> Dynamic {
    // A missing or null difference is judged as 0 ms; any other value that is not a number raises
    // an error.
    const Dynamic diff = a.size() > 1 ? a[1] : Dynamic();
    if (!diff.isNull() && !diff.isNumber()) throw ArgumentError("Conductor.judgeNote: expected a number");
    return Conductor::judgeNote(diff.isNull() ? 0.0 : diff.asNumber());
  });
  c.staticMethod("mapBPMChanges", [](Args a) -> Dynamic {
    double startBpm = 0;
    // Throws on a bad chart before mapBPMChanges runs, so the earlier map survives.
    const std::vector<SectionTempo> sections = chartTempo(a.empty() ? Dynamic() : a[0], startBpm);
    Conductor::mapBPMChanges(startBpm, sections);
    return Dynamic();
  });
}
