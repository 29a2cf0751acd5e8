// bench-layer: runtime
// Reading a chart-shaped JSON text of about 5 MB: the raw parser alone next
// to the full read into dynamic values that the game uses.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <string>

#include "runtime/Json.h"

namespace {
// A chart: sections of 16 steps, each with a list of [time, lane, sustain]
// notes (some with a note type), plus the usual header fields and events.
const std::string& chartText() {
  static const std::string text = [] {
    std::string s = "{\"song\":{\"song\":\"Bench Song\",\"bpm\":150,\"speed\":2.6,\"needsVoices\":true,"
                    "\"player1\":\"bf\",\"player2\":\"dad\",\"gfVersion\":\"gf\",\"stage\":\"stage\",\"notes\":[";
    double t = 0;
    unsigned seed = 12345;
    auto rnd = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int section = 0; s.size() < 5'000'000; ++section) {
      if (section) s += ',';
      s += "{\"lengthInSteps\":16,\"mustHitSection\":";
      s += (section % 2) ? "true" : "false";
      s += ",\"bpm\":150,\"changeBPM\":false,\"altAnim\":false,\"sectionNotes\":[";
      for (int n = 0; n < 24; ++n) {
        if (n) s += ',';
        t += 100.0 + (rnd() % 50) / 4.0;
        char buf[96];
        unsigned lane = rnd() % 8;
        double sustain = (rnd() % 4 == 0) ? (rnd() % 800) / 2.0 : 0;
        if (rnd() % 16 == 0)
          std::snprintf(buf, sizeof buf, "[%.3f,%u,%g,\"Hurt Note\"]", t, lane, sustain);
        else
          std::snprintf(buf, sizeof buf, "[%.3f,%u,%g]", t, lane, sustain);
        s += buf;
      }
      s += "]}";
    }
    s += "],\"events\":[[1200.5,[[\"Hey!\",\"BF\",\"0.6\"]]]]},\"generatedBy\":\"bench\"}";
    return s;
  }();
  return text;
}

void BM_RawParse(benchmark::State& state) {
  const std::string& text = chartText();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), true).get(root)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RawParse)->Unit(benchmark::kMillisecond);

void BM_ParseToDynamic(benchmark::State& state) {
  const std::string& text = chartText();
  for (auto _ : state) {
    Dynamic v = Json::parse(text);
    benchmark::DoNotOptimize(v);
    state.PauseTiming();  // freeing the previous tree is not part of reading
    v = Dynamic();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseToDynamic)->Unit(benchmark::kMillisecond);

void BM_StringifyIndented(benchmark::State& state) {
  Dynamic v = Json::parse(chartText());
  for (auto _ : state) {
    std::string out = Json::stringify(v, "\t");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_StringifyIndented)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
