/*
 * Checks the random generator against a separate integer version of the same recurrence, then
 * checks the draws built on it: integers, floats, booleans, normal values, weighted picks, array
 * elements and colours. Nearly every case starts from a fixed seed, so its draws repeat from run
 * to run and exact values can be expected. Where the number of steps matters, internalSeed is read
 * before and after a call to see whether the generator moved.
 */
#include "engine/math/FlxRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/fixtures/TraceCapture.h"

namespace {
// The same generator in 64-bit integer arithmetic, written independently.
struct Lehmer {
  // 64 bits are needed: a state just under 2^31 times 48271 comes close to 2^47, which would
  // overflow 32 bits.
  uint64_t state;
  // A state from 1 to 2147483646 stays in that range, because the modulus is prime and cannot
  // divide the product. A state of 0 would stay 0.
  uint64_t next() { return state = state * 48271u % 2147483647u; }
};
}  // namespace

TEST(FlxRandom, SequenceMatchesIntegerGenerator) {
  FlxRandom random(1);
  EXPECT_EQ(random.generate(), 48271);
  // 48271 squared is 2330089441, which holds the modulus once, so the expected second value is
  // 182605794.
  EXPECT_EQ(random.generate(), 48271.0 * 48271 - std::floor(48271.0 * 48271 / 2147483647) * 2147483647);
  for (int32_t seed : {1, 12345, 2147483646, 987654321}) {
    FlxRandom r(seed);
    Lehmer ref{static_cast<uint64_t>(seed)};
    // Each state depends on the one before, so the loop stops at the first mismatch and reports
    // the seed and step.
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(static_cast<uint64_t>(r.generate()), ref.next()) << seed << " @" << i;
  }
}

TEST(FlxRandom, SeedsAreClampedAndReplay) {
  EXPECT_EQ(FlxRandom(0).get_initialSeed(), 1);
  EXPECT_EQ(FlxRandom(-5).get_initialSeed(), 1);
  EXPECT_EQ(FlxRandom(2147483647).get_initialSeed(), 2147483646);
  FlxRandom r(42);
  double a = r.float_(), b = r.float_();
  // Writing back the seed it already has must still restart the sequence, so the next two draws
  // repeat a and b.
  r.set_initialSeed(r.get_initialSeed());
  EXPECT_EQ(r.float_(), a);
  EXPECT_EQ(r.float_(), b);
  FlxRandom unseeded;
  EXPECT_GE(unseeded.get_initialSeed(), 1);
  EXPECT_LE(unseeded.get_initialSeed(), 2147483646);
}

TEST(FlxRandom, IntegerDraws) {
  FlxRandom r(7);
  Lehmer ref{7};
  // Without bounds the draw is the raw generator state, one step per call.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(r.int_(), static_cast<int32_t>(ref.next()));
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int32_t v = r.int_(0, 10);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 10);
    sawLow |= v == 0;
    sawHigh |= v == 10;
  }
  // Both bounds are inclusive, so each end of 0 to 10 has to turn up.
  EXPECT_TRUE(sawLow && sawHigh);
  // Equal seeds keep the two generators in step, so swapped bounds must give the same value at
  // every draw.
  FlxRandom x(99), y(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(x.int_(10, 0), y.int_(0, 10));
  // Equal bounds: no step, excludes ignored.
  std::vector<int32_t> five{5};
  double state = r.internalSeed;
  EXPECT_EQ(r.int_(5, 5, &five), 5);
  EXPECT_EQ(r.internalSeed, state);
  std::vector<int32_t> excludes{1, 2, 3};
  for (int i = 0; i < 200; ++i) {
    int32_t v = r.int_(1, 4, &excludes);
    ASSERT_EQ(v, 4);
  }
  // A list that excludes every value does not hang.
  std::vector<int32_t> all{1, 2};
  // With nothing left to choose, an excluded value is returned.
  int32_t v = r.int_(1, 2, &all);
  EXPECT_TRUE(v == 1 || v == 2);
}

TEST(FlxRandom, FloatBoolAndNormalSteps) {
  FlxRandom r(3);
  for (int i = 0; i < 1000; ++i) {
    double f = r.float_();
    // The limits are strict because the state runs from 1 to one below the divisor, so the
    // quotient reaches neither 0 nor 1.
    ASSERT_GT(f, 0);
    ASSERT_LT(f, 1);
  }
  double before = r.internalSeed;
  EXPECT_TRUE(r.bool_(100));
  // The answer at 100 or 0 percent is certain, yet a step is still taken, so later draws do not
  // shift with the chance that was passed.
  EXPECT_NE(r.internalSeed, before);
  before = r.internalSeed;
  EXPECT_FALSE(r.bool_(0));
  EXPECT_NE(r.internalSeed, before);
  // Two steps for the first normal value, none for the second.
  Lehmer ref{static_cast<uint64_t>(r.internalSeed)};
  double first = r.floatNormal(0, 1);
  // The first step gives the angle and the second the radius; taking them in the other order would
  // give a different value.
  double theta = ref.next() / 2147483647.0 * 2 * M_PI;
  double u = ref.next() / 2147483647.0;
  double rho = std::sqrt(-2 * std::log(1 - u));
  EXPECT_DOUBLE_EQ(first, rho * std::cos(theta));
  double state = r.internalSeed;
  // The sine partner of the first pair is used here, scaled and shifted by this call's own
  // deviation 2 and mean 10.
  EXPECT_DOUBLE_EQ(r.floatNormal(10, 2), 2 * rho * std::sin(theta) + 10);
  EXPECT_EQ(r.internalSeed, state);
}

// An exclusion list is retried step by step, as the plain draw would go on;
// a list that holds every value a narrow range can give does not hang, and
// one that leaves a single value gives that value.
TEST(FlxRandom, FloatDrawsWithExclusions) {
  // The retry: the first draw excluded, the second returned.
  {
    FlxRandom r(5);
    Lehmer ref{5};
    const double first = ref.next() / 2147483647.0 * 10;
    const double second = ref.next() / 2147483647.0 * 10;
    std::vector<double> excludes{first};
    EXPECT_EQ(r.float_(0, 10, &excludes), second);
  }
  // Adjacent doubles make ranges of exactly two or three values, small enough for a list to
  // exclude completely.
  const double one = 1, next = std::nextafter(1.0, 2.0), nextNext = std::nextafter(next, 2.0);
  struct Case {
    const char* name;
    double min, max;
    std::vector<double> excludes;
    std::vector<double> allowed;  // what may come back
    bool traced;                  // the list was found to leave nothing
  };
  // NaN equals nothing, so that list has four entries for a range of three values; the entries
  // have to be matched against the range, not just counted.
  const std::vector<Case> cases = {
      {"two neighbouring values, both excluded", one, next, {one, next}, {one, next}, true},
      {"the same with the bounds given the other way", next, one, {next, one}, {one, next}, true},
      {"every value excluded, and a NaN in the list", one, nextNext, {std::nan(""), one, next, nextNext},
       {one, next, nextNext}, true},
      {"three values, all but the last excluded", one, nextNext, {one, next}, {nextNext}, false},
      {"three values, all but the middle excluded", one, nextNext, {nextNext, one}, {next}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceCapture traces;
    FlxRandom r(77);
    for (int i = 0; i < 20; ++i) {
      const double v = r.float_(c.min, c.max, &c.excludes);
      ASSERT_NE(std::find(c.allowed.begin(), c.allowed.end(), v), c.allowed.end()) << v;
    }
    // Checked both ways: an exhausted range must leave a trace, and a range with one value left
    // must not.
    EXPECT_EQ(traces.mentions("is excluded"), c.traced);
  }
}

TEST(FlxRandom, WeightedPicksAndObjects) {
  FlxRandom r(11);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(r.weightedPick({0, 0, 1}), 2);
    ASSERT_EQ(r.weightedPick({1, 0}), 0);
  }
  // Index 0 also comes back for all-zero weights and for an empty list, so it does not prove that
  // an element exists.
  EXPECT_EQ(r.weightedPick({0, 0}), 0);
  EXPECT_EQ(r.weightedPick({}), 0);
  std::vector<std::string> none;
  EXPECT_FALSE(r.getObject(none).has_value());
  std::vector<int> four{10, 20, 30, 40};
  for (int i = 0; i < 50; ++i) {
    // The end index 5 lies past the last element and is cut back to 3, so the candidates are 20,
    // 30 and 40.
    int v = *r.getObject(four, nullptr, 5, 1);
    ASSERT_TRUE(v >= 20 && v <= 40);
  }
  // The shared helper holds one weight per candidate, here indices 1 to 3, not one per array
  // element.
  EXPECT_EQ(FlxRandom::_arrayFloatHelper.size(), 3u);
  std::vector<double> weights{0, 0, 0, 1};
  EXPECT_EQ(*r.getObject(four, &weights), 40);
}

TEST(FlxRandom, Colours) {
  FlxRandom r(5);
  for (int i = 0; i < 100; ++i) {
    FlxColor grey = r.color(std::nullopt, std::nullopt, 255, true);
    ASSERT_EQ(grey.get_red(), grey.get_green());
    ASSERT_EQ(grey.get_red(), grey.get_blue());
    ASSERT_EQ(grey.get_alpha(), 255);
    FlxColor bounded = r.color(FlxColor::fromRGB(10, 20, 30, 40), FlxColor::fromRGB(12, 22, 32, 42));
    ASSERT_GE(bounded.get_red(), 10);
    ASSERT_LE(bounded.get_blue(), 32);
    ASSERT_GE(bounded.get_alpha(), 40);
  }
  // Red is drawn first: the same state gives the same red with and without grey scale.
  FlxRandom a(77), b(77);
  EXPECT_EQ(a.color(std::nullopt, std::nullopt, 255, true).get_red(), b.color().get_red());
}
