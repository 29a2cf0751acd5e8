#pragma once
// Charts, events files and song credits: their records and the static loader
// `Song`.
//
// A chart file is {"song": {...}}; the inner object becomes a `ChartData`.
// The loader checks every value for its type and range and refuses the whole
// file with one diagnostic line (naming the file and the value) when one is
// wrong, so a caller either gets a chart it can play or keeps what it had.
// Older charts are brought to the current form on load (`onLoadJson`): the
// spectator's id moves from "player3" to "gfVersion", sections without a
// length get 16 steps, and event rows kept among the notes (a negative note
// data) move to the events list.
//
// Text keys that may be absent keep "absent" (an empty optional): the stage
// is chosen from the song name when the chart names none, the note skin
// falls back when it is missing, and so on, each by the reader that uses it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"
#include "source/core/Conductor.h"
#include "source/core/ContentLoad.h"

// One note row: [time, data, sustain, type].
struct ChartNote {
  double time = 0;     // ms from the start of the song
  int32_t data = 0;    // direction = data % 4; 4-7: the side the section's mustHitSection does not name
  double sustain = 0;  // ms; 0 for a tap note
  std::string type;    // note type name; "" for a plain note
  // An integer in the type slot: an index into the chart editor's list of
  // note types (-1: the slot held text or nothing).
  int32_t typeIndex = -1;
  // A row with a negative data (an older chart's event row) that stays among
  // the notes because the chart already has an events list: the row as it
  // was, untouched. Null for every other row.
  Dynamic eventRow;
};

// One event of an entry: [name, value 1, value 2], each read as text.
struct ChartEventCall {
  std::string name;
  std::string value1;
  std::string value2;
};

// One entry of "events": [time, [[name, value 1, value 2], ...]].
struct ChartEvent {
  double time = 0;
  std::vector<ChartEventCall> calls;
};

struct ChartSection {
  std::vector<ChartNote> sectionNotes;
  // Steps in the section (a step is a quarter beat). A file without the key
  // gives 16; a file holding null keeps null, which counts as 0 steps.
  std::optional<int32_t> lengthInSteps = 16;
  int32_t typeOfSection = 0;
  bool mustHitSection = true;
  bool gfSection = false;
  std::optional<double> bpm;  // the tempo the section switches to when changeBPM is set
  bool changeBPM = false;
  bool altAnim = false;
};

struct ChartData {
  std::optional<std::string> song;
  std::vector<ChartSection> notes;
  // Null only in charts older than the events list, until `onLoadJson`.
  std::optional<std::vector<ChartEvent>> events;
  double bpm = 100;
  bool needsVoices = true;
  std::optional<double> speed;
  std::optional<std::string> arrowSkin;
  std::optional<std::string> splashSkin;
  std::optional<std::string> stage;
  std::optional<std::string> player1;
  std::optional<std::string> player2;
  std::optional<std::string> gfVersion;
  std::optional<std::string> player3;
  bool validScore = true;

  // The sections as the song clock reads them (`Conductor::mapBPMChanges`).
  std::vector<SectionTempo> sectionTempos() const;
};

// The song-credit file's record; a key that is absent or null reads "???".
struct SongCredits {
  std::string songName = "???";
  std::string composer = "???";
  std::string artist = "???";
  std::string charter = "???";
};

// One event as the song screen fires it: a triple of an events entry with
// the entry's time.
struct TimedEvent {
  double time = 0;
  std::string name;
  std::string value1;
  std::string value2;
  bool operator==(const TimedEvent&) const = default;
};

class Song {
 public:
  // Limits of a chart's values; a chart outside them is refused.
  static constexpr double kMinBpm = Conductor::kMinBpm;
  static constexpr double kMaxBpm = Conductor::kMaxBpm;
  static constexpr double kMaxSpeed = 100;
  static constexpr int32_t kMaxSectionSteps = Conductor::kMaxSectionSteps;
  static constexpr double kMaxTimeMs = 1e8;  // about 28 hours
  static constexpr int32_t kMaxNoteData = 7;

  // Reads data/<folder>/<name>.json (both in their song-path form), the
  // mods copy first, then the base tree's; converts an older chart and,
  // unless name is "events", lets the stage of the chart choose the asset
  // directory (StageData::loadDirectory); the name "events" reads the file
  // as an events file (parseEventsFile). A missing or invalid file gives a
  // failure and one diagnostic line naming it.
  static Loaded<ChartData> loadFromJson(std::string_view name, std::string_view folder);

  // The name a song's credit file has in its folder: the menus read a
  // song's credits as loadSongCreditJSON(kCreditFile, song).
  static constexpr std::string_view kCreditFile = "songCredits";
  // Reads data/<folder>/<name>.json as a credit file. A file found nowhere
  // is a Missing failure without a diagnostic; any other failure writes one.
  static Loaded<SongCredits> loadSongCreditJSON(std::string_view name, std::string_view folder);

  // Parses a chart text: the object under "song", with validScore true.
  // `file` names the text in a failure. No conversion is applied.
  static Loaded<ChartData> parseJSONshit(std::string_view text, const std::string& file = "chart");

  // Parses a song's events file: a chart text whose tempo is not needed (a
  // missing, null or unusable "bpm" leaves the default); everything else is
  // checked as in a chart.
  static Loaded<ChartData> parseEventsFile(std::string_view text, const std::string& file = "events");

  // The same from a value already parsed: an object holding "song" (a
  // chart's outer object) or the inner chart object itself.
  static Loaded<ChartData> fromValue(const Dynamic& value, const std::string& file = "chart");

  // The inner chart object a chart reads back from (`fromValue` of it gives
  // the same chart): what scripts see of `PlayState.SONG` by name.
  static Dynamic toValue(const ChartData& chart);

  // Parses a song-credit text.
  static Loaded<SongCredits> parseCredits(std::string_view text, const std::string& file = "song credits");

  // Brings an older chart to the current form, in place.
  static void onLoadJson(ChartData& chart);

  // The song's events file (data/<song>/events.json, mods first) when it
  // exists; nothing, quietly, when it does not; nothing with a diagnostic
  // when it cannot be used.
  static std::optional<ChartData> loadEvents(std::string_view song);

  // Every triple of every entry of the events file (when there is one) and
  // of the chart, as one list in time order; at equal times the events
  // file's come first, then each list's own order.
  static std::vector<TimedEvent> timedEvents(const ChartData& chart, const ChartData* eventsFile);

  // A chart or credit text as the loaders read it: white space trimmed at
  // both ends, then everything after the last "}" dropped (a stray letter or
  // NUL byte after the object). Empty when the text holds no "}".
  static std::string_view trimChartText(std::string_view text);
};
