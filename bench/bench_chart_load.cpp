// Reading a chart: a text of 10 000 notes in 625 sections with 50 tempo
// changes parsed and checked into the chart record, converted (its older
// event rows moved to the events list) and turned into the song clock's
// tempo map. Time and heap allocations per chart.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/AllocationCount.h"
#include "runtime/Trace.h"
#include "source/core/Conductor.h"
#include "source/data/Song.h"

namespace {

constexpr int kSections = 625;  // 16 notes each
constexpr int kNotesPerSection = 16;
constexpr int kTempoChanges = 50;

// An older chart (no events list): every 25th section carries an event row
// among its notes, and every 12th section from the 6th on changes tempo.
const std::string& chartText() {
  static const std::string text = [] {
    std::string s = "{\"song\":{\"song\":\"Bench Song\",\"bpm\":150,\"speed\":2.6,\"needsVoices\":true,"
                    "\"player1\":\"bf\",\"player2\":\"dad\",\"player3\":\"gf\",\"stage\":\"stage\",\"notes\":[";
    unsigned seed = 12345;
    auto rnd = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    double t = 0;
    int changes = 0;
    for (int section = 0; section < kSections; ++section) {
      if (section) s += ',';
      const bool change = section % 12 == 6 && changes < kTempoChanges;
      changes += change;
      char head[160];
      std::snprintf(head, sizeof head,
                    "{\"lengthInSteps\":16,\"typeOfSection\":0,\"mustHitSection\":%s,\"gfSection\":false,"
                    "\"bpm\":%d,\"changeBPM\":%s,\"altAnim\":false,\"sectionNotes\":[",
                    section % 2 ? "true" : "false", change ? 120 + changes % 2 * 60 : 150, change ? "true" : "false");
      s += head;
      for (int n = 0; n < kNotesPerSection; ++n) {
        if (n) s += ',';
        t += 100.0 + (rnd() % 50) / 4.0;
        char buf[96];
        const unsigned lane = rnd() % 8;
        const double sustain = (rnd() % 4 == 0) ? (rnd() % 800) / 2.0 : 0;
        if (section % 25 == 0 && n == 0)
          std::snprintf(buf, sizeof buf, "[%.3f,-1,\"Hey!\",\"BF\",\"0.6\"],", t);
        else
          buf[0] = 0;
        s += buf;
        std::snprintf(buf, sizeof buf, rnd() % 16 == 0 ? "[%.3f,%u,%g,\"Hurt Note\"]" : "[%.3f,%u,%g,\"\"]", t,
                      lane, sustain);
        s += buf;
      }
      s += "]}";
    }
    s += "]}}";
    return s;
  }();
  return text;
}

void quiet(std::string_view, const TracePos*) {}

void BM_ChartParseAndConvert(benchmark::State& state) {
  const std::string& text = chartText();
  setTraceFunction(&quiet);  // the tempo map's diagnostic line
  size_t notes = 0, changes = 0;
  const long long before = allocationCount();
  for (auto _ : state) {
    Loaded<ChartData> chart = Song::parseJSONshit(Song::trimChartText(text), "bench.json");
    if (!chart) {
      state.SkipWithError(chart.failure().message.c_str());
      break;
    }
    Song::onLoadJson(*chart);
    Conductor::mapBPMChanges(chart->bpm, chart->sectionTempos());
    notes = 0;
    for (const ChartSection& s : chart->notes) notes += s.sectionNotes.size();
    changes = Conductor::bpmChangeMap.size();
    benchmark::DoNotOptimize(chart);
  }
  setTraceFunction(nullptr);
  state.counters["allocs_per_chart"] = double(allocationCount() - before) / double(state.iterations());
  state.counters["notes"] = double(notes);
  state.counters["tempo_changes"] = double(changes);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ChartParseAndConvert)->Unit(benchmark::kMillisecond);

// The JSON reading alone (text to dynamic values), the floor of the above.
void BM_ChartJsonOnly(benchmark::State& state) {
  const std::string& text = chartText();
  const long long before = allocationCount();
  for (auto _ : state) {
    Loaded<Dynamic> root = content::parseJson(text, "bench.json");
    benchmark::DoNotOptimize(root);
  }
  state.counters["allocs_per_chart"] = double(allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_ChartJsonOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
