/*
 * Turns JSON chart, events and credit texts into records, and a chart back into a JSON value. The
 * loaders find a file, trim its text and parse it; the readers in the unnamed namespace then walk
 * the value from song to section to row, and the first wrong value ends the walk through
 * content::refuse, so no partly read record comes out. loadFromJson adds two steps that the plain
 * parsers leave out: choosing the stage's asset directory and converting older charts with
 * onLoadJson. Between reading and conversion an older chart's event rows stay among the notes.
 * timedEvents and sectionTempos then flatten a finished chart for playing.
 */
#include "source/data/Song.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Assets.h"
#include "runtime/Trace.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/StageData.h"


namespace {

using content::element;
using content::member;
using content::refuse;

// Paths of values for messages; built only when a value is refused.
std::string sectionPath(int32_t s) { return element("song.notes", s); }
std::string rowPath(int32_t s, int32_t r) { return element(sectionPath(s) + ".sectionNotes", r); }

// Goes by the row's length: [1200, 2] gives a tap note without a type, a third member adds the
// sustain and a fourth the type. A negative note data returns early with the raw row in eventRow.
// onLoadJson and toValue rely on this: in a note read here, data below 0 means eventRow is filled.
ChartNote readNote(const Dynamic& row, int32_t s, int32_t r) {
  if (!row.isArray()) refuse(rowPath(s, r), "expected a note row [time, data, sustain, type]");
  const int32_t n = row.length();
  if (n < 2) refuse(rowPath(s, r), "a note row needs at least a time and a note data");
  // The inner closure captures s, r and i by value, so it stays usable after this call of at has
  // returned.
  auto at = [s, r](int32_t i) { return [s, r, i] { return element(rowPath(s, r), i); }; };
  ChartNote note;
  note.time = content::numberAt(row.at(0), -Song::kMaxTimeMs, Song::kMaxTimeMs, at(0));
  // The lower bound is the smallest int32_t because a negative number of any size marks an event
  // row, not just -1.
  note.data = content::wholeAt(row.at(1), std::numeric_limits<int32_t>::min(), Song::kMaxNoteData, at(1));
  if (note.data < 0) {
    // An older chart's event row: [time, -1, name, value 1, value 2]; its
    // members must be readable as event texts whether or not it becomes one.
    for (int32_t i = 2; i <= 4; ++i) content::asEventText(row.at(i), element(rowPath(s, r), i));
    note.eventRow = row;
    return note;
  }
  // Event rows have already returned, so the event name in their third slot is not mistaken for a
  // sustain.
  if (n > 2) note.sustain = content::optNumberAt(row.at(2), 0, Song::kMaxTimeMs, at(2)).value_or(0.0);
  if (n > 3) {
    const Dynamic type = row.at(3);
    if (type.isString()) {
      note.type = type.asString();
    } else if (type.isNumber()) {
      // The range starts at 0, which keeps -1 free to mean that the slot held no index; toValue
      // tells the two cases apart by the sign.
      note.typeIndex = content::wholeAt(type, 0, 1 << 20, at(3));
    } else if (!type.isNull()) {
      refuse(element(rowPath(s, r), 3), "expected a note type name or index");
    }
  }
  return note;
}

// Reads one section and adds its length to totalSteps, a running sum that readSong owns and checks
// after each call.
ChartSection readSection(const Dynamic& v, int32_t s, int64_t& totalSteps) {
  if (!v.isRecord()) refuse(sectionPath(s), "expected a section object");
  auto key = [s](std::string_view k) { return [s, k] { return member(sectionPath(s), k); }; };
  ChartSection section;
  const Dynamic rows = v.get("sectionNotes");
  if (rows.isArray()) {
    const int32_t n = rows.length();
    section.sectionNotes.reserve(static_cast<size_t>(n));
    for (int32_t r = 0; r < n; ++r) section.sectionNotes.push_back(readNote(rows.at(r), s, r));
  } else if (!rows.isNull()) {
    refuse(member(sectionPath(s), "sectionNotes"), "expected a list of note rows");
  }
  // An absent key and a null differ here. Without the has test, an absent key would replace the
  // initial 16 with an empty value and the section would count as 0 steps.
  if (v.has("lengthInSteps")) {
    section.lengthInSteps = content::optWholeAt(v.get("lengthInSteps"), 0, Song::kMaxSectionSteps, key("lengthInSteps"));
  }
  totalSteps += section.lengthInSteps.value_or(0);
  section.typeOfSection = content::optWholeAt(v.get("typeOfSection"), std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max(), key("typeOfSection"))
                              .value_or(0);
  // A flag that is absent reads false, mustHitSection included, although a ChartSection built in
  // code starts with that one true.
  section.mustHitSection = content::optFlagAt(v.get("mustHitSection"), key("mustHitSection")).value_or(false);
  section.gfSection = content::optFlagAt(v.get("gfSection"), key("gfSection")).value_or(false);
  section.changeBPM = content::optFlagAt(v.get("changeBPM"), key("changeBPM")).value_or(false);
  section.altAnim = content::optFlagAt(v.get("altAnim"), key("altAnim")).value_or(false);
  // The tempo matters only where the section changes to it; elsewhere any
  // finite number (the editor writes the tempo in force) is kept as it is.
  const Dynamic bpm = v.get("bpm");
  // changeBPM has to be read before this point because it picks the range: a bpm outside kMinBpm
  // to kMaxBpm is refused in a section that switches to it and kept in one that does not.
  if (section.changeBPM) {
    section.bpm = content::numberAt(bpm, Song::kMinBpm, Song::kMaxBpm, key("bpm"));
  } else {
    section.bpm = content::optNumberAt(bpm, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                                       key("bpm"));
  }
  return section;
}

ChartEventCall readCall(const Dynamic& v, std::string_view path) {
  if (!v.isArray()) refuse(path, "expected an event [name, value 1, value 2]");
  return {content::asEventText(v.at(0), element(path, 0)), content::asEventText(v.at(1), element(path, 1)),
          content::asEventText(v.at(2), element(path, 2))};
}

// Keeps the entries in file order; sorting is left to timedEvents. An entry such as [500, []] is
// accepted and keeps its time with no calls, so it yields no TimedEvent later.
std::vector<ChartEvent> readEvents(const Dynamic& v) {
  if (!v.isArray()) refuse("song.events", "expected a list of events");
  std::vector<ChartEvent> events;
  const int32_t n = v.length();
  events.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const std::string path = element("song.events", i);
    const Dynamic entry = v.at(i);
    if (!entry.isArray() || entry.length() < 2) refuse(path, "expected an entry [time, [events]]");
    ChartEvent event;
    event.time = content::number(entry.at(0), element(path, 0), -Song::kMaxTimeMs, Song::kMaxTimeMs);
    const Dynamic calls = entry.at(1);
    if (!calls.isArray()) refuse(element(path, 1), "expected a list of events [name, value 1, value 2]");
    for (int32_t c = 0; c < calls.length(); ++c) event.calls.push_back(readCall(calls.at(c), element(element(path, 1), c)));
    events.push_back(std::move(event));
  }
  return events;
}

// What a file read as a chart is for: a song's chart, whose tempo the song
// clock runs on, or a song's events file, of which only the events are used
// (its tempo, often left out, is never read).
enum class ChartUse { Song, Events };

// Declared ahead because readChart hands over to it; fromValue also calls it directly for an inner
// chart object.
ChartData readSong(const Dynamic& song, ChartUse use);

// Checks both outer levels before going in, so a file of the wrong shape is refused for its shape
// and not for a missing tempo.
ChartData readChart(const Dynamic& root, ChartUse use) {
  if (!root.isRecord()) refuse("(top)", "expected an object holding \"song\"");
  const Dynamic song = root.get("song");
  if (!song.isRecord()) refuse("song", "not a chart: expected an object under \"song\"");
  return readSong(song, use);
}

// Reads the inner object as it stands, without conversion: negative rows stay in their sections
// and player3 keeps its value until onLoadJson runs.
ChartData readSong(const Dynamic& song, ChartUse use) {
  ChartData chart;
  chart.song = content::optText(song.get("song"), "song.song");
  const Dynamic bpm = song.get("bpm");
  // A song's tempo must be a number in range. In an events file a tempo that is null, text or out
  // of range fails the second test, and chart.bpm keeps its initial 100 without a refusal.
  if (use == ChartUse::Song) {
    chart.bpm = content::number(bpm, "song.bpm", Song::kMinBpm, Song::kMaxBpm);
  } else if (bpm.isNumber() && bpm.asNumber() >= Song::kMinBpm && bpm.asNumber() <= Song::kMaxBpm) {
    chart.bpm = bpm.asNumber();
  }
  const Dynamic sections = song.get("notes");
  if (sections.isArray()) {
    const int32_t n = sections.length();
    chart.notes.reserve(static_cast<size_t>(n));
    // Held in 64 bits so that adding int32_t lengths cannot overflow before the check that follows
    // each section. The limit there is 2147483647 / 2 = 1073741823 steps.
    int64_t totalSteps = 0;
    for (int32_t s = 0; s < n; ++s) {
      chart.notes.push_back(readSection(sections.at(s), s, totalSteps));
      // Steps are counted in 32 bits by the song clock.
      if (totalSteps > std::numeric_limits<int32_t>::max() / 2) refuse(sectionPath(s), "the chart is too long");
    }
  } else if (!sections.isNull()) {
    refuse("song.notes", "expected a list of sections");
  }
  const Dynamic events = song.get("events");
  // A null list leaves chart.events empty, which is what tells onLoadJson to convert event rows.
  // An empty list [] counts as present, so such a chart keeps its negative rows among the notes.
  if (!events.isNull()) chart.events = readEvents(events);
  chart.needsVoices = content::optFlag(song.get("needsVoices"), "song.needsVoices").value_or(false);
  chart.speed = content::optNumber(song.get("speed"), "song.speed", 0, Song::kMaxSpeed);
  chart.arrowSkin = content::optText(song.get("arrowSkin"), "song.arrowSkin");
  chart.splashSkin = content::optText(song.get("splashSkin"), "song.splashSkin");
  chart.stage = content::optText(song.get("stage"), "song.stage");
  chart.player1 = content::optText(song.get("player1"), "song.player1");
  chart.player2 = content::optText(song.get("player2"), "song.player2");
  chart.gfVersion = content::optText(song.get("gfVersion"), "song.gfVersion");
  chart.player3 = content::optText(song.get("player3"), "song.player3");
  // Set here and not read from the value, so the validScore that toValue writes has no effect when
  // it is read back.
  chart.validScore = true;
  return chart;
}

// data/<folder>/<name>.json as a key under a root, and its mods path.
std::string songKey(std::string_view name, std::string_view folder) {
  // The folder comes first in the key although it is the second parameter. The extension is left
  // to the caller.
  return Paths::formatToSongPath(folder) + "/" + Paths::formatToSongPath(name);
}

// modsJson takes the bare key, while the base path needs the prefix and the extension added.
// loadEvents builds its paths from the same key, so the two must stay in step.
Loaded<ContentText> readSongFile(std::string_view name, std::string_view folder) {
  const std::string key = songKey(name, folder);
  return content::readModOrAsset(Paths::modsJson(key), "data/" + key + ".json");
}

// The key also serves as the path in a refusal message, since credit keys sit at the top level of
// the file.
std::string creditText(const Dynamic& root, std::string_view key) {
  return content::optText(root.get(key), key).value_or("???");
}

}  // namespace

// The result is a view and not a copy, so the text must outlive it. For example, {"a":1}x has its
// last brace at index 6 and gives the first 7 characters. Trailing matter that itself holds a
// brace is kept up to that brace and left to the parser.
std::string_view Song::trimChartText(std::string_view text) {
  text = CoolUtil::trim(text);
  const size_t brace = text.rfind('}');
  if (brace == std::string_view::npos) return {};
  return text.substr(0, brace + 1);
}

// A failure to read or parse returns before StageData is reached, so forceNextDirectory keeps its
// earlier value when a chart cannot be used.
Loaded<ChartData> Song::loadFromJson(std::string_view name, std::string_view folder) {
  Loaded<ContentText> text = readSongFile(name, folder);
  if (!text) {
    BT_TRACE("Chart not loaded: " + text.failure().message);
    return text.failure();
  }
  // body points into text->text, so text has to stay alive until the parse below is done.
  const std::string_view body = trimChartText(text->text);
  // The name is compared as given, before songKey puts it in path form, so the exact text "events"
  // is needed to select the looser reading of the tempo.
  Loaded<ChartData> chart = name == "events" ? parseEventsFile(body, text->file) : parseJSONshit(body, text->file);
  if (!chart) {
    BT_TRACE("Chart not loaded: " + chart.failure().message);
    return chart;
  }
  // Loading an events file here would overwrite the directory chosen for the song's own chart,
  // since stageOfChart gives a stage even when the file names none.
  if (name != "events") StageData::loadDirectory(*chart);
  onLoadJson(*chart);
  return chart;
}

Loaded<SongCredits> Song::loadSongCreditJSON(std::string_view name, std::string_view folder) {
  Loaded<ContentText> text = readSongFile(name, folder);
  if (!text) {
    if (text.failure().fault != ContentFault::Missing) BT_TRACE("Song credits not loaded: " + text.failure().message);
    return text.failure();
  }
  Loaded<SongCredits> credits = parseCredits(trimChartText(text->text), text->file);
  if (!credits) BT_TRACE("Song credits not loaded: " + credits.failure().message);
  return credits;
}

std::optional<ChartData> Song::loadEvents(std::string_view song) {
  const std::string key = songKey("events", song);
  // The file is looked for first because loadFromJson writes a diagnostic for a missing one.
  // Nothing is returned here when all three places lack it.
  if (!Paths::existsOnDisk(Paths::modsJson(key)) && !Paths::existsOnDisk("assets/data/" + key + ".json") &&
      !platform::Assets::exists(Paths::getPath("data/" + key + ".json", "TEXT"))) {
    return std::nullopt;
  }
  // The name "events" also keeps the stage directory untouched, and the result has already been
  // through onLoadJson.
  Loaded<ChartData> events = loadFromJson("events", song);
  if (!events) return std::nullopt;
  return std::move(*events);
}

// Charts should have been through onLoadJson before this: one whose events are still null adds
// nothing, and negative rows among its notes are not looked for.
std::vector<TimedEvent> Song::timedEvents(const ChartData& chart, const ChartData* eventsFile) {
  std::vector<TimedEvent> out;
  auto add = [&out](const ChartData& from) {
    if (!from.events) return;
    for (const ChartEvent& entry : *from.events) {
      for (const ChartEventCall& call : entry.calls) out.push_back({entry.time, call.name, call.value1, call.value2});
    }
  };
  if (eventsFile) add(*eventsFile);
  add(chart);
  // The sort must be stable, because the order in which the lists were added settles ties. A file
  // event at 1000 and chart events at 500 and 1000 come out as chart 500, file 1000, chart 1000.
  std::stable_sort(out.begin(), out.end(), [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
  return out;
}

Loaded<ChartData> Song::parseJSONshit(std::string_view text, const std::string& file) {
  return content::parseWith<ChartData>(text, file, [](const Dynamic& root) { return readChart(root, ChartUse::Song); });
}

Loaded<ChartData> Song::parseEventsFile(std::string_view text, const std::string& file) {
  return content::parseWith<ChartData>(text, file, [](const Dynamic& root) { return readChart(root, ChartUse::Events); });
}

Loaded<ChartData> Song::fromValue(const Dynamic& value, const std::string& file) {
  // parseWith does not stand around the readers here, so a refusal is caught and turned into a
  // BadValue failure.
  try {
    // The two shapes differ in what "song" holds: an object in the outer one, the song's name or
    // null in the inner one.
    if (value.isRecord() && value.get("song").isRecord()) return readChart(value, ChartUse::Song);
    if (!value.isRecord()) refuse("(top)", "expected a chart object");
    return readSong(value, ChartUse::Song);
  } catch (const BadContent& bad) {
    return content::failure(ContentFault::BadValue, file, bad.message);
  }
}

Dynamic Song::toValue(const ChartData& chart) {
  // An empty optional is written as null under its key; the key is not left out.
  auto optional = [](const auto& value) { return value ? toDynamic(*value) : Dynamic(); };
  std::vector<Dynamic> sections;
  sections.reserve(chart.notes.size());
  for (const ChartSection& section : chart.notes) {
    std::vector<Dynamic> rows;
    rows.reserve(section.sectionNotes.size());
    for (const ChartNote& note : section.sectionNotes) {
      // The stored row goes back whole, since the name and values of the event are held nowhere
      // else in the note.
      if (!note.eventRow.isNull()) {
        rows.push_back(note.eventRow);
        continue;
      }
      // The sign of typeIndex picks what the slot holds. A plain note writes an empty text, so
      // [1200, 2] comes back as [1200, 2, 0, ""], which reads as the same note.
      const Dynamic type = note.typeIndex >= 0 ? Dynamic(note.typeIndex) : Dynamic(note.type);
      rows.push_back(Dynamic::array({Dynamic(note.time), Dynamic(note.data), Dynamic(note.sustain), type}));
    }
    // lengthInSteps is written even when null. Without the key, readSection would give 16 steps to
    // a section that counted as 0.
    sections.push_back(Dynamic::record({{"sectionNotes", Dynamic::array(std::move(rows))},
                                        {"lengthInSteps", optional(section.lengthInSteps)},
                                        {"typeOfSection", Dynamic(section.typeOfSection)},
                                        {"mustHitSection", Dynamic(section.mustHitSection)},
                                        {"gfSection", Dynamic(section.gfSection)},
                                        {"bpm", optional(section.bpm)},
                                        {"changeBPM", Dynamic(section.changeBPM)},
                                        {"altAnim", Dynamic(section.altAnim)}}));
  }
  // Stays null when the chart has no events list, so a chart that was not converted can still be
  // converted after it is read back.
  Dynamic events;
  if (chart.events) {
    std::vector<Dynamic> entries;
    entries.reserve(chart.events->size());
    for (const ChartEvent& entry : *chart.events) {
      std::vector<Dynamic> calls;
      calls.reserve(entry.calls.size());
      for (const ChartEventCall& call : entry.calls)
        calls.push_back(Dynamic::array({Dynamic(call.name), Dynamic(call.value1), Dynamic(call.value2)}));
      entries.push_back(Dynamic::array({Dynamic(entry.time), Dynamic::array(std::move(calls))}));
    }
    events = Dynamic::array(std::move(entries));
  }
  return Dynamic::record({{"song", optional(chart.song)},
                          {"notes", Dynamic::array(std::move(sections))},
                          {"events", events},
                          {"bpm", Dynamic(chart.bpm)},
                          {"needsVoices", Dynamic(chart.needsVoices)},
                          {"speed", optional(chart.speed)},
                          {"arrowSkin", optional(chart.arrowSkin)},
                          {"splashSkin", optional(chart.splashSkin)},
                          {"stage", optional(chart.stage)},
                          {"player1", optional(chart.player1)},
                          {"player2", optional(chart.player2)},
                          {"gfVersion", optional(chart.gfVersion)},
                          {"player3", optional(chart.player3)},
                          {"validScore", Dynamic(chart.validScore)}});
}

Loaded<SongCredits> Song::parseCredits(std::string_view text, const std::string& file) {
  return content::parseWith<SongCredits>(text, file, [](const Dynamic& root) {
    if (!root.isRecord()) refuse("(top)", "expected an object of song credits");
    SongCredits credits;
    credits.songName = creditText(root, "songName");
    credits.composer = creditText(root, "composer");
    credits.artist = creditText(root, "artist");
    credits.charter = creditText(root, "charter");
    return credits;
  });
}

// A second call changes nothing more: player3 has been emptied if it was moved, and the events
// list exists after the first.
void Song::onLoadJson(ChartData& chart) {
  // player3 is taken over when gfVersion is absent; a chart that has both keeps both.
  if (!chart.gfVersion) {
    chart.gfVersion = std::move(chart.player3);
    // A moved-from optional still holds a value, so without the reset player3 would count as
    // present.
    chart.player3.reset();
  }
  // Sections without "lengthInSteps" were given 16 when they were read.
  if (chart.events) return;
  // Created before the scan, so a chart without event rows ends up with an empty list and not a
  // null one.
  chart.events.emplace();
  for (size_t s = 0; s < chart.notes.size(); ++s) {
    std::vector<ChartNote>& rows = chart.notes[s].sectionNotes;
    // Write position for closing gaps in place; it does not pass r. Note data of 0, -1, 2 leaves
    // row 0 alone, turns row 1 into an event and moves row 2 to position 1, with kept ending at 2.
    size_t kept = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      ChartNote& row = rows[r];
      if (row.data >= 0) {
        // While no row has been taken out the positions are equal, and the test avoids moving a
        // row onto itself.
        if (kept != r) rows[kept] = std::move(row);
        ++kept;
        continue;
      }
      // Checked as event texts when the row was read.
      const Dynamic& e = row.eventRow;
      ChartEvent event;
      event.time = row.time;
      // Members 2 to 4 are the name and the two values: [1000, -1, "Hey", "a", "b"] becomes an
      // entry at 1000 with one call. Rows that share a time still get an entry each.
      event.calls.push_back({content::asEventText(e.at(2), {}), content::asEventText(e.at(3), {}),
                             content::asEventText(e.at(4), {})});
      chart.events->push_back(std::move(event));
    }
    // Cuts the tail, which by now holds moved-from notes and converted event rows.
    rows.resize(kept);
  }
}

// Gives one entry per section in the same order. The bpm is passed on just where changeBPM is set,
// because readSection keeps the other sections' bpm without holding it to the song clock's limits.
std::vector<SectionTempo> ChartData::sectionTempos() const {
  std::vector<SectionTempo> tempos;
  tempos.reserve(notes.size());
  for (const ChartSection& section : notes)
    tempos.push_back({section.lengthInSteps.value_or(0),
                      section.changeBPM && section.bpm ? section.bpm : std::optional<double>()});
  return tempos;
}
