// The game's data files (charts, song credits, stages, weeks, characters, the
// story menu's characters) read from
// hostile text: the readers answer a record or a failure naming the file,
// never raise or crash; a chart they accept has its tempo, section lengths
// and note data in range, converts, and gives the song clock a tempo map of
// finite times whose steps never go back.
#include <cmath>
#include <string>

#include "source/core/Conductor.h"
#include "source/data/CharacterFile.h"
#include "source/data/Song.h"
#include "source/data/StageData.h"
#include "source/data/WeekData.h"
#include "source/objects/MenuCharacter.h"
#include "tests/fuzz/Fuzz.h"

namespace {

// Takes the chart by reference because the conversion halfway through rewrites it in place: the
// checks before Song::onLoadJson see the chart as parsed, those after it the converted one. A
// range check moved across that call would test a different promise.
void checkChart(ChartData& chart) {
  fuzz::check(chart.bpm >= Song::kMinBpm && chart.bpm <= Song::kMaxBpm, "a chart's tempo is in range");
  for (const ChartSection& s : chart.notes) {
    // A section without a length passes; only a length that is given must lie from 0 to the limit.
    fuzz::check(!s.lengthInSteps || (*s.lengthInSteps >= 0 && *s.lengthInSteps <= Song::kMaxSectionSteps),
                "a section's length is in range");
    // A section that announces a tempo change must also carry the tempo: with changeBPM set and
    // bpm absent, the check fails before the empty optional is read.
    fuzz::check(!s.changeBPM || (s.bpm && *s.bpm >= Song::kMinBpm && *s.bpm <= Song::kMaxBpm),
                "a tempo change is in range");
    for (const ChartNote& n : s.sectionNotes) {
      // Note data has no lower bound yet, since event rows still sit among the notes with negative
      // data. A row with data -1 passes here, but would fail the check after conversion if it were
      // still in sectionNotes.
      fuzz::check(std::isfinite(n.time) && n.data <= Song::kMaxNoteData && n.sustain >= 0, "a note is in range");
    }
  }
  Song::onLoadJson(chart);
  fuzz::check(chart.events.has_value(), "a converted chart has an events list");
  for (const ChartSection& s : chart.notes) {
    for (const ChartNote& n : s.sectionNotes) fuzz::check(n.data >= 0, "event rows left the notes");
  }
  // Fills the static Conductor::bpmChangeMap that the loop below walks, so it has to run first.
  Conductor::mapBPMChanges(chart.bpm, chart.sectionTempos());
  int32_t lastStep = 0;
  double lastTime = 0;
  for (const BpmChangeEvent& e : Conductor::bpmChangeMap) {
    // Equal times or steps pass, so two changes may share a moment. As both trackers start at 0, a
    // first change at -5 ms fails.
    fuzz::check(std::isfinite(e.songTime) && e.songTime >= lastTime && e.stepTime >= lastStep,
                "tempo changes go forward in finite time");
    lastStep = e.stepTime;
    lastTime = e.songTime;
    // The step lookup runs under each tempo of the map in turn; its answer is dropped, as it only
    // has to return without raising.
    Conductor::changeBPM(e.bpm);
    (void)Conductor::stepAt(e.songTime);
  }
  Song::timedEvents(chart, &chart);
}

void checkCharacter(const CharacterFileRecord& c) {
  fuzz::check(!c.scale || (*c.scale >= 0 && *c.scale <= CharacterFile::kMaxScale), "a scale is in range");
  // Each pair points to an optional: *pair asks whether the position was given, **pair reads its
  // two numbers.
  for (const auto* pair : {&c.position, &c.camera_position}) {
    if (*pair) fuzz::check(std::isfinite((**pair)[0]) && std::isfinite((**pair)[1]), "a position is finite");
  }
  fuzz::check(c.sing_duration >= 0 && c.sing_duration <= CharacterFile::kMaxSingDuration,
              "a sing duration is in range");
  if (c.healthbar_colors) {
    for (int32_t v : *c.healthbar_colors) fuzz::check(v >= 0 && v <= 255, "a bar colour is in range");
  }
  fuzz::check(c.animations.size() <= CharacterFile::kMaxAnimations, "the animations are bounded");
  for (const CharacterAnimationEntry& a : c.animations) {
    fuzz::check(a.fps >= 0 && a.fps <= CharacterFile::kMaxFps, "a frame rate is in range");
    fuzz::check(a.indices.size() <= CharacterFile::kMaxIndices, "the frame numbers are bounded");
    for (int32_t i : a.indices) fuzz::check(i >= 0 && i <= CharacterFile::kMaxFrameIndex, "a frame number is in range");
    if (a.offsets) fuzz::check(std::isfinite((*a.offsets)[0]) && std::isfinite((*a.offsets)[1]), "an offset is finite");
    // What scripts and the editor read back is read again as the same entry.
    Loaded<CharacterAnimationEntry> again = CharacterFile::entryFromDynamic(a.toDynamic());
    // Testing again first keeps a failed read from being dereferenced.
    fuzz::check(again && *again == a, "an entry reads back as itself");
  }
}

void checkMenuCharacter(const MenuCharacterInfo& m) {
  fuzz::check(m.scale >= 0 && m.scale <= MenuCharacter::kMaxScale, "a menu character's scale is in range");
  fuzz::check(std::isfinite(m.positionX) && std::isfinite(m.positionY), "a menu character's position is finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  const std::string_view text = fuzz::text(data, size);
  // Every reader gets the same text, whichever kind of file it resembles, so a refusal by one does
  // not end the run.
  Loaded<ChartData> chart = Song::parseJSONshit(Song::trimChartText(text), "fuzz.json");
  if (chart) checkChart(*chart);
  else fuzz::check(chart.failure().message.rfind("fuzz.json: ", 0) == 0, "a failure names the file");
  (void)Song::parseCredits(text, "fuzz.json");
  (void)StageData::parse(text, "fuzz.json");
  Loaded<WeekDefinition> week = WeekData::parse(text, "fuzz.json");
  if (week && week->songs) {
    for (const WeekSong& s : *week->songs) {
      for (int32_t c : s.color) fuzz::check(c >= 0 && c <= 255, "a week colour is in range");
    }
  }
  Loaded<CharacterFileRecord> character = CharacterFile::parse(text, "fuzz.json");
  if (character) checkCharacter(*character);
  else fuzz::check(character.failure().message.find("fuzz.json") != std::string::npos, "a failure names the file");
  Loaded<MenuCharacterInfo> menuCharacter = MenuCharacter::parse(text, "fuzz.json");
  if (menuCharacter) checkMenuCharacter(*menuCharacter);
  else fuzz::check(menuCharacter.failure().message.rfind("fuzz.json: ", 0) == 0, "a failure names the file");
  // checkChart leaves its tempo map and last tempo in Conductor's statics, which outlive this
  // call; setting the class up again keeps them from reaching the next input.
  Conductor::initClass();
  return 0;
}
