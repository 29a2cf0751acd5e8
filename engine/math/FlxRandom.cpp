/*
 * Each draw is derived from one state, `internalSeed`, which `generate` steps and `unit` scales to
 * a fraction strictly between 0 and 1. `int_` and `float_` stretch that fraction over a range and
 * redraw while the result is excluded; the weighted, percentage and colour draws build on them or
 * on `unit`. Results therefore depend on the order and number of earlier draws, so adding or
 * skipping a draw shifts every later one. The reflection block at the end exposes the same
 * operations to callers by name.
 */
#include "engine/math/FlxRandom.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "runtime/Reflect.h"
#include "runtime/Trace.h"

// One buffer shared by all generators: a `getObject` call with a non-empty list clears and refills
// it.
std::vector<double> FlxRandom::_arrayFloatHelper;

namespace {
// Uniform in [0, 1), seeded once per process from the clock and the process id.
double platformRandom() {
  // The process id goes into the upper 32 bits, so processes started at the same clock reading
  // still get different seeds.
  static std::mt19937_64 source(static_cast<uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count() ^
      (static_cast<uint64_t>(::getpid()) << 32)));
  return std::uniform_real_distribution<double>(0.0, 1.0)(source);
}
}  // namespace

// Presence of the seed is tested, not its value: an explicit 0 is clamped to 1, while no seed at
// all gives a random one.
FlxRandom::FlxRandom(std::optional<int32_t> seed) {
  internalSeed = 1;
  _floatNormalRho = 0;
  _floatNormalRand2 = 0;
  _floatNormalRand1 = 0;
  _hasFloatNormalSpare = false;
  initialSeed_ = 1;
  _twoPI = 2 * M_PI;
  if (seed)
    set_initialSeed(*seed);
  else
    resetInitialSeed();
}

// The state must stay within 1 .. MODULUS - 1, because 0 and MODULUS both step to 0 and the
// generator would then stay at 0. NaN is handled first since `std::clamp` would pass it through.
int32_t FlxRandom::rangeBound(double value) {
  if (std::isnan(value)) return 1;
  return toInt32(std::clamp(value, 1.0, static_cast<double>(MODULUS - 1)));
}

int32_t FlxRandom::resetInitialSeed() {
  // The truncated product can be 0, which `rangeBound` raises to 1.
  set_initialSeed(rangeBound(toInt32(platformRandom() * MODULUS)));
  return initialSeed_;
}

// Stores the clamped seed, so after passing -5 both the initial and the current seed are 1.
int32_t FlxRandom::set_initialSeed(int32_t seed) {
  initialSeed_ = set_currentSeed(seed);
  return initialSeed_;
}

int32_t FlxRandom::set_currentSeed(int32_t seed) {
  internalSeed = rangeBound(seed);
  return toInt32(internalSeed);
}

int32_t FlxRandom::int_(int32_t min, int32_t max, const std::vector<int32_t>* excludes) {
  if (min == 0 && max == MODULUS && !excludes) return toInt32(generate());
  // A single-value range returns without stepping the generator or consulting `excludes`.
  if (min == max) return min;
  const int32_t lo = std::min(min, max), hi = std::max(min, max);
  // Computed in double because the count can exceed int32: the full int32 range has 4294967296
  // values. For 3 to 5 the width is 3, and a fraction of 0.5 gives floor(0.5 * 3 + 3) = 4.
  const double width = static_cast<double>(hi) - lo + 1;
  auto draw = [&] { return toInt32(std::floor(unit() * width + lo)); };
  if (!excludes) return draw();
  // A list that leaves no value of the range would make the retry endless.
  if (width <= static_cast<double>(excludes->size())) {
    // A list with fewer entries than the range has values cannot cover it, so only longer ones are
    // scanned. Duplicates may still leave a value: 1 to 3 with {1, 1, 2} leaves 3.
    bool allExcluded = true;
    // The 64-bit counter can pass `hi` even when that is the largest int32.
    for (int64_t v = lo; v <= hi && allExcluded; ++v)
      allExcluded = std::find(excludes->begin(), excludes->end(), static_cast<int32_t>(v)) != excludes->end();
    if (allExcluded) {
      BT_TRACE("FlxRandom.int: every value from " + std::to_string(lo) + " to " + std::to_string(hi) +
               " is excluded; the exclusion list is ignored");
      return draw();
    }
  }
  int32_t result;
  do {
    result = draw();
  } while (std::find(excludes->begin(), excludes->end(), result) != excludes->end());
  return result;
}

namespace {
// Draws of `float` with an exclusion list tried before the list is checked
// for leaving any value at all; then the most draws before a value left is
// taken as it is (only a list of nearly every value of the range gets there).
constexpr int kDrawsBeforeCheck = 64;
constexpr int kMostDraws = 1 << 16;

// The smallest-state value of unit × (max − min) + min that the sorted list
// does not hold; none when it holds them all. The value never falls (or never
// rises) as the state grows, so the walk goes from one value to the next by
// bisecting for the last state that still gives the same one; it meets at
// most one value more than the list holds.
std::optional<double> firstValueLeft(double min, double max, const std::vector<double>& sortedExcludes) {
  const double modulus = FlxRandom::MODULUS;
  // Uses the same operations in the same order as the draw in `float_`, so both round alike and
  // the exact comparison with the list holds.
  auto at = [&](double state) { return state / modulus * (max - min) + min; };
  // NaN equals nothing, so no list excludes it.
  auto excluded = [&](double v) {
    return !std::isnan(v) && std::binary_search(sortedExcludes.begin(), sortedExcludes.end(), v);
  };
  const double last = modulus - 1;
  double state = 1;
  while (true) {
    const double v = at(state);
    if (!excluded(v)) return v;
    double lo = state, hi = last;
    while (lo < hi) {
      // Rounds up so the search always advances: with lo 4 and hi 5, mid is 5; rounding down would
      // give 4 and repeat forever.
      const double mid = std::floor((lo + hi + 1) / 2);
      if (at(mid) == v)
        lo = mid;
      else
        hi = mid - 1;
    }
    // The excluded value extends to the last state, so nothing is left after it.
    if (lo >= last) return std::nullopt;
    state = lo + 1;
  }
}
}  // namespace

double FlxRandom::float_(double min, double max, const std::vector<double>* excludes) {
  if (min == 0 && max == 1 && !excludes) return unit();
  if (min == max) return min;
  // Swaps the bounds through their sum: 5 and 2 give s = 7, then max = 5 and min = 2.
  if (min > max) {
    double s = min + max;
    max = s - max;
    min = s - max;
  }
  auto draw = [&] { return unit() * (max - min) + min; };
  if (!excludes) return draw();
  auto isExcluded = [&](double v) { return std::find(excludes->begin(), excludes->end(), v) != excludes->end(); };
  double result = draw();
  std::optional<double> left;
  for (int drawn = 1; isExcluded(result); ++drawn) {
    if (drawn == kDrawsBeforeCheck) {
      // A narrow range has few values; a list that holds all of them would
      // make the retry endless.
      std::vector<double> sorted;
      sorted.reserve(excludes->size());
      // NaN has no place in an ordering, so it would break both the sort and the binary search.
      for (double v : *excludes)
        if (!std::isnan(v)) sorted.push_back(v);
      std::sort(sorted.begin(), sorted.end());
      left = firstValueLeft(min, max, sorted);
      if (!left) {
        BT_TRACE("FlxRandom.float: every value from " + Dynamic(min).toString() + " to " + Dynamic(max).toString() +
                 " is excluded; the exclusion list is ignored");
        return draw();
      }
    }
    // `left` is set by now, since the check at 64 draws comes well before this limit.
    if (drawn >= kMostDraws) return *left;
    result = draw();
  }
  return result;
}

// Box-Muller transform: two uniform draws give two independent normal values, one from the cosine
// and one from the sine. The second is kept unscaled, so the next call applies its own `mean` and
// `stdDev` and takes no draw.
double FlxRandom::floatNormal(double mean, double stdDev) {
  if (_hasFloatNormalSpare) {
    _hasFloatNormalSpare = false;
    return stdDev * _floatNormalRho * _floatNormalRand2 + mean;
  }
  _hasFloatNormalSpare = true;
  const double theta = unit() * _twoPI;
  const double u = unit();
  // `u` is below 1, so the logarithm never receives 0.
  _floatNormalRho = std::sqrt(-2 * std::log(1 - u));
  _floatNormalRand1 = std::cos(theta);
  _floatNormalRand2 = std::sin(theta);
  return stdDev * _floatNormalRho * _floatNormalRand1 + mean;
}

// `chance` is a percentage: 0 is never true and 100 always is, yet both still step the generator.
bool FlxRandom::bool_(double chance) { return chance > unit() * 100 + 0; }

// Returns an index. Weights {1, 3} with r = 2.5 fail the first test, leave 1.5, and 1.5 < 3 picks
// index 1. An empty list or all-zero weights fall through to 0.
int32_t FlxRandom::weightedPick(const std::vector<double>& weightsArray) {
  double total = 0;
  for (double w : weightsArray) total += w;
  double r = float_(0, total);
  for (size_t i = 0; i < weightsArray.size(); ++i) {
    if (r < weightsArray[i]) return static_cast<int32_t>(i);
    r -= weightsArray[i];
  }
  return 0;
}

FlxColor FlxRandom::color(std::optional<FlxColor> min, std::optional<FlxColor> max, std::optional<int32_t> alpha,
                          bool greyScale) {
  auto channelOf = [&](int shift, std::optional<FlxColor> bound, int32_t fallback) {
    return bound ? static_cast<int32_t>((bound->value() >> shift) & 0xFF) : fallback;
  };
  auto draw = [&](int shift) { return int_(channelOf(shift, min, 0), channelOf(shift, max, 255)); };
  // Separate statements fix the draw order, which the evaluation order of call arguments would
  // not. Grey reuses the red draw, so it takes its range from the red channel of the bounds.
  int32_t red = draw(16);
  int32_t green = greyScale ? red : draw(8);
  int32_t blue = greyScale ? red : draw(0);
  int32_t a = alpha ? *alpha : draw(24);
  return FlxColor::fromRGB(red, green, blue, a);
}

namespace {
template <class T>
std::optional<std::vector<T>> listArg(Args a, size_t i) {
  // Missing or null yields no list, distinct from an empty one; any other value that does not
  // convert raises an Error.
  if (i >= a.size() || a[i].isNull()) return std::nullopt;
  std::vector<T> out;
  if (!DynTraits<std::vector<T>>::from(a[i], out)) throw Error("FlxRandom: a list of numbers is expected");
  return out;
}
}  // namespace

BT_REFLECT(FlxRandom, "engine.math.FlxRandom") {
  c.scriptable();
  c.factory([](Args a) {
    return make<FlxRandom>(a.empty() || a[0].isNull() ? std::nullopt : std::optional<int32_t>(a[0].asInt()));
  });
  c.staticField("MULTIPLIER", &FlxRandom::MULTIPLIER);
  c.staticField("MODULUS", &FlxRandom::MODULUS);
  c.staticField("_arrayFloatHelper", &FlxRandom::_arrayFloatHelper).scriptWritable();
  c.staticMethod("rangeBound", &FlxRandom::rangeBound);
  c.property("initialSeed", &FlxRandom::get_initialSeed, &FlxRandom::set_initialSeed, &FlxRandom::initialSeed_);
  c.property("currentSeed", &FlxRandom::get_currentSeed, &FlxRandom::set_currentSeed);
  c.field("_hasFloatNormalSpare", &FlxRandom::_hasFloatNormalSpare).scriptWritable();
  c.field("_floatNormalRand1", &FlxRandom::_floatNormalRand1).scriptWritable();
  c.field("_floatNormalRand2", &FlxRandom::_floatNormalRand2).scriptWritable();
  c.field("_twoPI", &FlxRandom::_twoPI).scriptWritable();
  c.field("_floatNormalRho", &FlxRandom::_floatNormalRho).scriptWritable();
  c.field("internalSeed", &FlxRandom::internalSeed);
  c.method("resetInitialSeed", &FlxRandom::resetInitialSeed);
  c.method("set_initialSeed", &FlxRandom::set_initialSeed);
  c.method("get_currentSeed", &FlxRandom::get_currentSeed);
  c.method("set_currentSeed", &FlxRandom::set_currentSeed);
  c.method("generate", &FlxRandom::generate);
  c.method("int", &FlxRandom::int_, defaults(0, FlxRandom::MODULUS, nullptr));
  c.method("float", &FlxRandom::float_, defaults(0.0, 1.0, nullptr));
  c.method("floatNormal", &FlxRandom::floatNormal, defaults(1.0));
  c.method("bool", &FlxRandom::bool_, defaults(50.0));
  c.method("sign", &FlxRandom::sign, defaults(50.0));
  c.method("weightedPick", [](FlxRandom& r, Args a) -> Dynamic {
    auto weights = listArg<double>(a, 0);
    // Without weights the pick runs on an empty list and returns 0.
    return r.weightedPick(weights ? *weights : std::vector<double>());
  });
  c.method("getObject", [](FlxRandom& r, Args a) -> Dynamic {
    if (a.empty() || !a[0].isArray()) return Dynamic();
    auto weights = listArg<double>(a, 1);
    std::optional<int32_t> end;
    // A missing or null end stays unset, which `getObject` reads as the last element.
    if (a.size() > 3 && !a[3].isNull()) end = a[3].asInt();
    std::optional<Dynamic> picked =
        r.getObject(a[0].arrayBox()->items, weights ? &*weights : nullptr, argOr(a, 2, 0), end);
    return picked ? *picked : Dynamic();
  });
  c.method("color", &FlxRandom::color);
}
