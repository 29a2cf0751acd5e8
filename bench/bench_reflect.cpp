// Access by name, dynamic values and conversions on the paths scripts and
// tweens use every frame.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"
#include "runtime/Utf16.h"

namespace {

// The nested target of the benchmarks: each BenchSprite holds one in `scale`, so a dotted path has
// a second object to step into.
class BenchPoint : public Object {
  BT_CLASS(BenchPoint, Object)
 public:
  double x = 1, y = 2;
};

class BenchSprite : public Object {
  BT_CLASS(BenchSprite, Object)
 public:
  double x = 0, y = 0, alpha = 1;
  int32_t ID = 0;
  // Made with the sprite, so the "scale.x" path finds a point without any set-up by the benchmark.
  Ref<BenchPoint> scale = make<BenchPoint>();
  // Clamps to 0..1 and returns what was stored: 1.5 gives 1, -2 gives 0. A NaN fails both
  // comparisons and is stored as it is.
  double set_alpha(double v) { return alpha = v < 0 ? 0 : (v > 1 ? 1 : v); }
  double nudge(double dx) { return x += dx; }
};

}  // namespace

BT_REFLECT(BenchPoint, "bench.BenchPoint") {
  c.field("x", &BenchPoint::x);
  c.field("y", &BenchPoint::y);
}

// The strings here are the names the benchmarks below look up; renaming one means changing those
// calls too.
BT_REFLECT(BenchSprite, "bench.BenchSprite") {
  c.field("x", &BenchSprite::x);
  c.field("y", &BenchSprite::y);
  c.field("ID", &BenchSprite::ID);
  // Registered with its setter, unlike the plain fields, so that a write by name runs the clamp in
  // set_alpha.
  c.property("alpha", &BenchSprite::alpha, &BenchSprite::set_alpha);
  c.field("scale", &BenchSprite::scale);
  c.method("nudge", &BenchSprite::nudge);
}

static void BM_FieldRead(benchmark::State& state) {
  Dynamic s(make<BenchSprite>());
  for (auto _ : state) benchmark::DoNotOptimize(Reflect::field(s, "alpha"));
}
BENCHMARK(BM_FieldRead);

static void BM_FieldWriteThroughSetter(benchmark::State& state) {
  Dynamic s(make<BenchSprite>());
  Dynamic v(0.5);
  for (auto _ : state) Reflect::setField(s, "alpha", v);
}
BENCHMARK(BM_FieldWriteThroughSetter);

static void BM_PathWrite(benchmark::State& state) {
  Dynamic s(make<BenchSprite>());
  Dynamic v(2.0);
  // Resolves two names per write: "scale" on the sprite, then "x" on the point it holds.
  for (auto _ : state) Reflect::setPath(s, "scale.x", v);
}
BENCHMARK(BM_PathWrite);

// A method called by name, as scripts call engine methods: the member is
// called in place, so the call allocates nothing (allocs_per_call).
static void BM_CallMethodByName(benchmark::State& state) {
  Dynamic s(make<BenchSprite>());
  Dynamic args[] = {Dynamic(0.5)};
  // Read after the sprite and the arguments are made, so that their allocations stay out of the
  // per-call figure.
  const long long before = allocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(Reflect::callMethod(s, "nudge", args));
  state.counters["allocs_per_call"] = double(allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_CallMethodByName);

// Reading a method as a value makes a bound method (one allocation); kept
// beside the call above to show what the by-name call no longer pays.
static void BM_BindMethodValue(benchmark::State& state) {
  Dynamic s(make<BenchSprite>());
  const long long before = allocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(Reflect::field(s, "nudge"));
  state.counters["allocs_per_call"] = double(allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_BindMethodValue);

static void BM_DynamicCopyRecord(benchmark::State& state) {
  Dynamic r = Dynamic::record({{"a", 1}});
  for (auto _ : state) {
    // The copy dies at the end of each pass, so the time covers destroying it as well as making
    // it.
    Dynamic c = r;
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_DynamicCopyRecord);

static void BM_RecordGet(benchmark::State& state) {
  Dynamic r = Dynamic::record({{"alpha", 1}, {"x", 2}, {"y", 3}, {"angle", 4}});
  for (auto _ : state) benchmark::DoNotOptimize(r.get("angle"));
}
BENCHMARK(BM_RecordGet);

static void BM_FloatToText(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    // appendFloat adds to the end, so without this the text would grow with every pass.
    out.clear();
    appendFloat(out, 123.456789);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FloatToText);

static void BM_ParseInt(benchmark::State& state) {
  // The text has leading spaces, a sign and trailing letters, so the parser meets more than bare
  // digits.
  for (auto _ : state) benchmark::DoNotOptimize(parseInt("  -123456px"));
}
BENCHMARK(BM_ParseInt);

static void BM_Utf16Length(benchmark::State& state) {
  std::string ascii(static_cast<size_t>(state.range(0)), 'a');
  std::string mixed;
  while (mixed.size() < ascii.size()) mixed += "a\xC3\xA9\xF0\x9F\x98\x80";
  // The mixed text repeats 7 bytes (one-, two- and four-byte characters, 4 UTF-16 units) until it
  // reaches the ASCII size: for 256 that is 37 repeats, 259 bytes and 148 units.
  const std::string& s = state.range(1) ? mixed : ascii;
  for (auto _ : state) benchmark::DoNotOptimize(utf16::length(s));
  // Counts the bytes of the chosen text, 259 or 256, so the two rates compare per byte.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.size()));
}
BENCHMARK(BM_Utf16Length)->Args({256, 0})->Args({256, 1});

BENCHMARK_MAIN();
