// The record of one settings row: the default each kind gets when none is
// given, the choice a text setting starts on, the preset of a percentage,
// how the kind text reads back, the value text it writes into, and writes
// into the settings that go through their typed, range-checked fields.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "source/core/ClientPrefs.h"
#include "source/objects/Alphabet.h"
#include "source/options/Option.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace option_record_test {

class OptionRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { initGameClasses(); }
};

TEST_F(OptionRecordTest, EachKindWithoutADefaultGetsItsOwn) {
  struct Case {
    const char* type;
    std::optional<std::vector<std::string>> choices;
    Dynamic expected;
  } cases[] = {
      {"bool", std::nullopt, Dynamic(false)},
      {"int", std::nullopt, Dynamic(0)},
      {"float", std::nullopt, Dynamic(0)},
      {"percent", std::nullopt, Dynamic(1)},
      {"string", std::vector<std::string>{"Song Name", "Disabled"}, Dynamic(std::string("Song Name"))},
      {"string", std::vector<std::string>{}, Dynamic(std::string())},
      // The default goes by the kind as it was written: this one reads as
      // "int" later, but gets no default.
      {"Integer", std::nullopt, Dynamic()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Ref<Option> option = make<Option>("Row", "", "timeBarType", c.type, Dynamic(), c.choices);
    EXPECT_EQ(option->defaultValue.kind(), c.expected.kind());
    EXPECT_EQ(option->defaultValue.toString(), c.expected.toString());
  }
  // A given default is kept as given.
  EXPECT_EQ(make<Option>("Row", "", "framerate", "int", Dynamic(60))->defaultValue.asInt(), 60);
}

TEST_F(OptionRecordTest, ATextSettingStartsOnItsChoiceOrTheFirstWhenItIsNoneOfThem) {
  const std::vector<std::string> choices{"Time Left", "Time Elapsed", "Song Name", "Disabled"};
  ClientPrefs::timeBarType = "Song Name";
  EXPECT_EQ(make<Option>("Time Bar:", "", "timeBarType", "string", Dynamic(), choices)->curOption, 2);
  ClientPrefs::timeBarType = "Upside Down";
  EXPECT_EQ(make<Option>("Time Bar:", "", "timeBarType", "string", Dynamic(), choices)->curOption, 0);
  // Creating the row does not change the setting.
  EXPECT_EQ(ClientPrefs::timeBarType, "Upside Down");
}

TEST_F(OptionRecordTest, APercentageStartsWithItsPreset) {
  Ref<Option> percent = make<Option>("Volume", "", "hitsoundVolume", "percent");
  EXPECT_EQ(percent->displayFormat, "%v%");
  EXPECT_TRUE(percent->changeValue.isFloat());
  EXPECT_DOUBLE_EQ(percent->changeValue.asNumber(), 0.01);
  EXPECT_EQ(percent->minValue.toString(), "0");
  EXPECT_EQ(percent->maxValue.toString(), "1");
  EXPECT_DOUBLE_EQ(percent->scrollSpeed, 0.5);
  EXPECT_EQ(percent->decimals, 2);
  // The other kinds keep the plain values.
  Ref<Option> number = make<Option>("Rate", "", "framerate", "int");
  EXPECT_EQ(number->displayFormat, "%v");
  EXPECT_EQ(number->changeValue.toString(), "1");
  EXPECT_TRUE(number->minValue.isNull());
  EXPECT_TRUE(number->maxValue.isNull());
  EXPECT_DOUBLE_EQ(number->scrollSpeed, 50);
  EXPECT_EQ(number->decimals, 1);
}

TEST_F(OptionRecordTest, TheKindReadsBackNormalised) {
  struct Case {
    const char* written;
    const char* read;
  } cases[] = {
      {" Integer", "int"}, {"FL", "float"},        {"str ", "string"}, {"percent", "percent"},
      {"float", "float"},  {"string", "string"},   {"int", "int"},     {"Percentage", "bool"},
      {"", "bool"},        {"checkbox", "bool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    Ref<Option> option = make<Option>("Row", "", "lowQuality", c.written, Dynamic(false));
    EXPECT_EQ(option->get_type(), c.read);
    EXPECT_EQ(option->get_type(), c.read) << "a second read";
  }
}

TEST_F(OptionRecordTest, TheTextIsTheValueTextsAndNothingWithoutOne) {
  Ref<Option> box = make<Option>("Low Quality", "", "lowQuality");
  EXPECT_TRUE(box->get_text().isNull());
  box->set_text(Dynamic(std::string("ignored")));
  EXPECT_TRUE(box->get_text().isNull());
  // A row without a change callback changes nothing when told of a change.
  box->change();

  Ref<Option> rate = make<Option>("Framerate", "", "framerate", "int", Dynamic(60));
  Ref<Alphabet> text = make<Alphabet>(0, 0, "60");
  rate->setChild(text);
  rate->set_text(Dynamic(std::string("61 FPS")));
  EXPECT_EQ(text->text, "61 FPS");
  EXPECT_EQ(rate->get_text().asString(), "61 FPS");
  rate->set_text(Dynamic());
  EXPECT_EQ(text->text, "");
  int changes = 0;
  rate->onChange = [&changes] { ++changes; };
  rate->change();
  EXPECT_EQ(changes, 1);
}

TEST_F(OptionRecordTest, WritesGoThroughTheSettingsTypedAndRangeCheckedFields) {
  Ref<Option> rate = make<Option>("Framerate", "", "framerate", "int", Dynamic(60));
  EXPECT_TRUE(rate->setValue(Dynamic(144)));
  EXPECT_EQ(ClientPrefs::framerate, 144);
  EXPECT_EQ(rate->getValue().asInt(), 144);

  TraceCapture traces;
  EXPECT_FALSE(rate->setValue(Dynamic(std::string("fast"))));
  EXPECT_FALSE(rate->setValue(Dynamic(5000))) << "beyond the frame rates the settings take";
  EXPECT_EQ(ClientPrefs::framerate, 144);
  EXPECT_EQ(traces.count("Framerate"), 2);

  Ref<Option> alpha = make<Option>("Health Bar", "", "healthBarAlpha", "percent", Dynamic(1));
  EXPECT_FALSE(alpha->setValue(Dynamic(1.5)));
  EXPECT_TRUE(alpha->setValue(Dynamic(0.25)));
  EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 0.25);

  // A row naming no setting reads nothing and writes nothing.
  traces.clear();
  Ref<Option> stray = make<Option>("Stray", "", "noSuchSetting", "bool", Dynamic(true));
  EXPECT_TRUE(stray->getValue().isNull());
  EXPECT_FALSE(stray->setValue(Dynamic(true)));
  EXPECT_TRUE(traces.mentions("noSuchSetting"));
}

}  // namespace option_record_test
