// Fields kept private behind their setters still read and write by name as
// public fields did: a write by name runs the setter, and a plain write (the
// store that saved values and scripts' raw writes use) keeps the value as
// given, without what the setter does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/addons/effects/chainable/FlxWaveEffect.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "runtime/Reflect.h"

namespace {

struct PrivateFieldCase {
  const char* label;
  std::function<Dynamic()> make;
  const char* field;
  double written;
  // What the field then reads, written through the setter and plainly.
  double throughSetter;
  double stored;
  // A value the setter keeps in step (none when empty), after each write.
  const char* side = nullptr;
  double sideThroughSetter = 0;
  double sideStored = 0;
};

template <class T>
Dynamic asObject(const Ref<T>& o) {
  return Dynamic(o);
}

TEST(PrivateFieldsByName, SetterRunsOnANamedWriteAndAPlainWriteStoresAsGiven) {
  const std::vector<PrivateFieldCase> cases = {
      // Type 0 is a one-shot (8); delays are kept positive.
      {"tween type", [] { return asObject(make<FlxTween>(TweenOptions{}, nullptr)); }, "type", 0, 8, 0},
      {"tween start delay", [] { return asObject(make<FlxTween>(TweenOptions{}, nullptr)); }, "startDelay", -2, 2, -2},
      {"tween loop delay", [] { return asObject(make<FlxTween>(TweenOptions{}, nullptr)); }, "loopDelay", -0.5, 0.5,
       -0.5},
      // Four frames a second last a quarter of a second each.
      {"animation rate",
       [] { return asObject(make<FlxAnimation>(nullptr, "a", std::make_shared<std::vector<int32_t>>(), 0.0)); },
       "frameRate", 4, 4, 4, "delay", 0.25, 0},
      // A wave's interlace offset is a fraction of a turn.
      {"wave interlace offset", [] { return asObject(make<FlxWaveEffect>()); }, "interlaceOffset", 5, 1, 5},
      // The master volume runs from silence to full; by name it has always
      // been written through its setter only, a plain write included.
      {"master volume", [] { return asObject(make<SoundFrontEnd>()); }, "volume", 2, 1, 1},
  };
  for (const PrivateFieldCase& c : cases) {
    const Dynamic viaSetter = c.make();
    Reflect::setField(viaSetter, c.field, Dynamic(c.written));
    EXPECT_DOUBLE_EQ(Reflect::field(viaSetter, c.field).asNumber(), c.throughSetter) << c.label;

    const Dynamic plain = c.make();
    Reflect::setField(plain, c.field, Dynamic(c.written), Access::Code, Write::Plain);
    EXPECT_DOUBLE_EQ(Reflect::field(plain, c.field).asNumber(), c.stored) << c.label;

    if (c.side) {
      EXPECT_DOUBLE_EQ(Reflect::field(viaSetter, c.side).asNumber(), c.sideThroughSetter) << c.label;
      EXPECT_DOUBLE_EQ(Reflect::field(plain, c.side).asNumber(), c.sideStored) << c.label;
    }
  }
}

}  // namespace
