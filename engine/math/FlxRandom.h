#pragma once
// Seedable pseudo-random numbers: a multiplicative congruential generator
// (state x -> x * 48271 mod 2147483647), with integers and fractions in
// ranges and with exclusion lists, normal values, yes/no draws, signs,
// weighted picks, random list elements and random colours. Two generators
// with the same seed produce the same sequence.

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/FlxMath.h"
#include "engine/util/FlxColor.h"
#include "runtime/Convert.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxRandom : public Object {
  BT_CLASS(FlxRandom, Object)
  bool _hasFloatNormalSpare = false;
  double _floatNormalRand1 = 0;
  double _floatNormalRand2 = 0;
  double _twoPI = 0;
  double _floatNormalRho = 0;

 public:
  static constexpr int32_t MULTIPLIER = 48271;
  static constexpr int32_t MODULUS = 2147483647;

  // The weights the last `getObject` passed to `weightedPick`.
  static std::vector<double> _arrayFloatHelper;

  int32_t get_initialSeed() const { return initialSeed_; }
  double internalSeed = 1;

  // Without a seed the generator seeds itself from the platform's source.
  explicit FlxRandom(std::optional<int32_t> initialSeed = std::nullopt);

  // Clamps to 1 .. MODULUS - 1 and truncates (NaN gives 1).
  static int32_t rangeBound(double value);

  int32_t resetInitialSeed();
  int32_t set_initialSeed(int32_t seed);
  int32_t get_currentSeed() const { return toInt32(internalSeed); }
  int32_t set_currentSeed(int32_t seed);
  // One step; returns the new state.
  double generate() {
    internalSeed = std::fmod(internalSeed * MULTIPLIER, static_cast<double>(MODULUS));
    return internalSeed;
  }

  // An integer from min to max, both included, not in `excludes`.
  int32_t int_(int32_t min = 0, int32_t max = MODULUS, const std::vector<int32_t>* excludes = nullptr);
  // A fraction between min and max, not in `excludes`.
  double float_(double min = 0, double max = 1, const std::vector<double>* excludes = nullptr);
  double floatNormal(double mean = 0, double stdDev = 1);
  bool bool_(double chance = 50);
  int32_t sign(double chance = 50) { return bool_(chance) ? 1 : -1; }
  int32_t weightedPick(const std::vector<double>& weightsArray);

  // One element of `objects` (weighted, from start to end), or none.
  template <class T>
  std::optional<T> getObject(const std::vector<T>& objects, const std::vector<double>* weightsArray = nullptr,
                             int32_t startIndex = 0, std::optional<int32_t> endIndex = std::nullopt);

  FlxColor color(std::optional<FlxColor> min = std::nullopt, std::optional<FlxColor> max = std::nullopt,
                 std::optional<int32_t> alpha = std::nullopt, bool greyScale = false);

 private:
  double unit() { return generate() / MODULUS; }

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter.
  int32_t initialSeed_ = 1;
};

template <class T>
std::optional<T> FlxRandom::getObject(const std::vector<T>& objects, const std::vector<double>* weightsArray,
                                      int32_t startIndex, std::optional<int32_t> endIndex) {
  if (objects.empty()) return std::nullopt;
  std::vector<double> ones;
  if (!weightsArray) {
    ones.assign(objects.size(), 1.0);
    weightsArray = &ones;
  }
  const double last = static_cast<double>(objects.size()) - 1;
  int32_t start = toInt32(FlxMath::bound(startIndex, 0.0, last));
  int32_t end = toInt32(FlxMath::bound(endIndex ? *endIndex : last, 0.0, last));
  if (end < start) std::swap(start, end);
  const int32_t lastWeight = static_cast<int32_t>(weightsArray->size()) - 1;
  if (end > lastWeight) end = lastWeight;
  _arrayFloatHelper.clear();
  for (int32_t i = start; i <= end; ++i) _arrayFloatHelper.push_back((*weightsArray)[i]);
  return objects[start + weightedPick(_arrayFloatHelper)];
}
