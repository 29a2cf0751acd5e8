// Gamepad input identifiers: names to numbers and back, and the four gamepad
// enumerations found by name with their text forms.

#include <gtest/gtest.h>

#include "engine/input/gamepad/FlxAnalogToDigitalMode.h"
#include "engine/input/gamepad/FlxGamepadAttachment.h"
#include "engine/input/gamepad/FlxGamepadDeadZoneMode.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadModel.h"
#include "runtime/Reflect.h"

using ID = FlxGamepadInputID;

// Checks identifiers through three doors: direct calls to fromString and toString, calls by name
// through Reflect, and the enumerations resolved by their path. The table rows pin single values,
// and a sweep over a range of numbers then confirms that names and numbers agree. The tests share
// no state, so their order does not matter.
TEST(FlxGamepadInputID, FromStringIgnoresCaseButNothingElse) {
  const struct {
    const char* text;
    int32_t id;
  } cases[] = {
      {"ANY", -2},
      {"any", -2},
      {"NONE", -1},
      {"", -1},
      {" A", -1},
      {"a", 0},
      {"Left_Shoulder", 4},
      {"dpad_up", 11},
      {"LEFT_STICK_DIGITAL_RIGHT", 35},
      {"RIGHT_STICK_DIGITAL_DOWN", 40},
      {"DPAD", 21},
      {"TILT_PITCH", 26},
      {"EXTRA_3", 33},
      {"LEFT_STICK", -1},
      {"A_", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ID::fromString(c.text), c.id) << '"' << c.text << '"';
}

TEST(FlxGamepadInputID, ToStringNamesOnlyTableRows) {
  EXPECT_EQ(ID::toString(-2), "ANY");
  EXPECT_EQ(ID::toString(21), "DPAD");
  EXPECT_EQ(ID::toString(26), "TILT_PITCH");
  EXPECT_EQ(ID::toString(34), "LEFT_STICK_DIGITAL_UP");
  EXPECT_EQ(ID::toString(41), "RIGHT_STICK_DIGITAL_LEFT");
  // -1 has no text although "NONE" parses to it, because fromString also returns -1 for text it
  // does not know.
  for (int32_t unnamed : {-3, -1, 22, 23, 24, 25, 42, 1000}) EXPECT_FALSE(ID::toString(unnamed)) << unnamed;
}

TEST(FlxGamepadInputID, EveryNameRoundTrips) {
  int named = 0;
  // The range starts below ANY (-2) and ends past the last name (41), so a stray named number next
  // to the table would raise the count.
  for (int32_t id = -5; id <= 50; ++id) {
    auto name = ID::toString(id);
    if (!name) continue;
    ++named;
    EXPECT_EQ(ID::fromString(*name), id) << *name;
  }
  // ANY is 1, 0 to 21 are 22, and 26 to 41 are 16, which makes 39.
  EXPECT_EQ(named, 39);  // every row of the identifier table but NONE
}

TEST(FlxGamepadInputID, ConversionsAreReachableByNameButConstantsAreNot) {
  Dynamic cls = Reflect::resolvePath("engine.input.gamepad.FlxGamepadInputID");
  ASSERT_FALSE(cls.isNull());
  EXPECT_EQ(Reflect::callMethod(cls, "fromString", std::vector<Dynamic>{"start"}).asInt(), 7);
  EXPECT_EQ(Reflect::callMethod(cls, "toString", std::vector<Dynamic>{3}).toString(), "Y");
  // A number without a name arrives as a null Dynamic, not as empty text.
  EXPECT_TRUE(Reflect::callMethod(cls, "toString", std::vector<Dynamic>{23}).isNull());
  // Reading a constant by name gives null and does not throw.
  EXPECT_TRUE(Reflect::field(cls, "START").isNull());
}

TEST(FlxGamepadEnums, FoundByExactNameWithTextForm) {
  const struct {
    const char* enumName;
    const char* value;
    int32_t index;
    const char* text;
  } cases[] = {
      {"engine.input.gamepad.FlxGamepadModel", "SWITCH_JOYCON_RIGHT", 10, "FlxGamepadModel.SWITCH_JOYCON_RIGHT"},
      {"engine.input.gamepad.FlxGamepadModel", "UNKNOWN", 11, "FlxGamepadModel.UNKNOWN"},
      {"engine.input.gamepad.FlxGamepadModel", "XINPUT", 4, "FlxGamepadModel.XINPUT"},
      {"engine.input.gamepad.FlxGamepadAttachment", "NONE", 2, "FlxGamepadAttachment.NONE"},
      {"engine.input.gamepad.FlxGamepadDeadZoneMode", "CIRCULAR", 1, "FlxGamepadDeadZoneMode.CIRCULAR"},
      {"engine.input.gamepad.FlxAnalogToDigitalMode", "ONLY_ANALOG", 2, "FlxAnalogToDigitalMode.ONLY_ANALOG"},
  };
  for (const auto& c : cases) {
    const Enum* e = Reflect::resolveEnum(c.enumName);
    // Has to be an ASSERT, since the next lines dereference the result.
    ASSERT_NE(e, nullptr) << c.enumName;
    EXPECT_EQ(e->indexOf(c.value), c.index) << c.value;
    EXPECT_EQ(e->create(c.value).toString(), c.text);
  }
  const Enum* model = Reflect::resolveEnum("engine.input.gamepad.FlxGamepadModel");
  EXPECT_EQ(model->size(), 12);
  EXPECT_EQ(model->indexOf("xinput"), -1);
  // For the same unknown name indexOf answers -1 while create throws.
  EXPECT_THROW(model->create("xinput"), Error);
  // These values take no parameters, so a correct name with an argument is refused too.
  EXPECT_THROW(model->create("XINPUT", std::vector<Dynamic>{1}), Error);
  // C++ values are the indices.
  EXPECT_EQ(static_cast<int>(FlxGamepadModel::UNKNOWN), 11);
  // Moving an enumerator shifts its index and breaks these checks.
  EXPECT_EQ(static_cast<int>(FlxGamepadAttachment::NONE), 2);
  EXPECT_EQ(static_cast<int>(FlxAnalogToDigitalMode::BOTH), 0);
  EXPECT_EQ(static_cast<int>(FlxGamepadDeadZoneMode::INDEPENDENT_AXES), 0);
}
