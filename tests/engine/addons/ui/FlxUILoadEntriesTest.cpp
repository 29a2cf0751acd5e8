// Layout documents with value-entry widgets: input texts with their case
// and filter words, numeric steppers and drop-downs with their entries and
// parts from definitions.
#include <gtest/gtest.h>

#include <string>

#include "LayoutTestEnv.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using LoadEntries = LayoutTestEnv;

// The cast gives null for a null widget as well as for one of another class, so a test can check
// the result alone.
template <class W>
W* entryAs(IFlxUIWidget* w) {
  return dynamic_cast<W*>(w);
}

TEST_F(LoadEntries, InputTextsReadTheirLookCaseAndFilter) {
  TraceCapture trace;
  // The two fields with one-letter words stand before the one called after, so its presence shows
  // that a refused field does not end the load.
  load(R"(<data>
    <input_text id="plain"/>
    <input_text id="filtered" text="abc" width="150" size="12" filter="only_alpha_numeric" force_case="UPPER_CASE"
                background="0xff223344" password_mode="true"><param type="int" value="5"/></input_text>
    <input_text id="nums" filter="NUM" force_case="lowercase" height="0"/>
    <input_text id="tall" height="40"/>
    <input_text id="oldcase" force_case="U"/>
    <input_text id="oldfilter" filter="a_n"/>
    <input_text id="after"/>
  </data>)");
  auto* plain = entryAs<FlxUIInputText>(widget("plain"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->get_text(), "");
  EXPECT_DOUBLE_EQ(plain->get_width(), 100);
  EXPECT_EQ(plain->get_size(), 8);
  EXPECT_EQ(plain->get_color() & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(plain->get_backgroundColor(), 0u);
  EXPECT_EQ(plain->get_filterMode(), FlxInputText::NO_FILTER);
  EXPECT_EQ(plain->get_forceCase(), FlxInputText::ALL_CASES);
  EXPECT_FALSE(plain->get_params());
  // Kept as the measure for nums below: height="0" there has to count as no height given and end
  // at this same value, while the 40 on tall is taken as it stands.
  const double ownHeight = plain->get_height();

  auto* filtered = entryAs<FlxUIInputText>(widget("filtered"));
  ASSERT_TRUE(filtered);
  // The forced case applies to the text given in the document too, so "abc" reads back as "ABC";
  // the filter lets all three letters through.
  EXPECT_EQ(filtered->get_text(), "ABC");
  EXPECT_EQ(filtered->get_filterMode(), FlxInputText::ONLY_ALPHANUMERIC);
  EXPECT_EQ(filtered->get_forceCase(), FlxInputText::UPPER_CASE);
  EXPECT_EQ(filtered->get_backgroundColor(), 0xFF223344u);
  EXPECT_TRUE(filtered->get_passwordMode());
  ASSERT_TRUE(filtered->get_params());
  EXPECT_EQ(filtered->get_params()->items[0].asInt(), 5);
  auto* nums = entryAs<FlxUIInputText>(widget("nums"));
  ASSERT_TRUE(nums);
  // The short word NUM and lowercase without an underscore are accepted, just as
  // only_alpha_numeric and UPPER_CASE are above.
  EXPECT_EQ(nums->get_filterMode(), FlxInputText::ONLY_NUMERIC);
  EXPECT_EQ(nums->get_forceCase(), FlxInputText::LOWER_CASE);
  EXPECT_DOUBLE_EQ(nums->get_height(), ownHeight);
  EXPECT_DOUBLE_EQ(entryAs<FlxUIInputText>(widget("tall"))->get_height(), 40);

  // The one-letter words are refused: those fields are not made, the rest are.
  EXPECT_FALSE(widget("oldcase"));
  EXPECT_FALSE(widget("oldfilter"));
  EXPECT_TRUE(widget("after"));
  EXPECT_TRUE(trace.mentions("1 letter values have been deprecated (force_case attribute)."));
  EXPECT_TRUE(trace.mentions("1 letter values have been deprecated (filter attribute)."));
  EXPECT_EQ(finishLoads(), 1);
}

TEST_F(LoadEntries, NumericSteppersTakeTheirRangeStackingAndParts) {
  load(R"(<data>
    <numeric_stepper id="plain"/>
    <num_stepper id="vertical" stacking="vertical" step="0.5" value="2" min="-4" max="4" decimals="1"/>
    <numstepper id="diagonal" stack="diagonal" stacking="v"/>
    <numeric_stepper id="parts">
      <text text="x" width="40"/>
      <plus label="more" width="30" height="12"/>
      <minus><sprite width="4" height="4"/></minus>
      <param type="string" value="q"/>
    </numeric_stepper>
  </data>)");
  auto* plain = entryAs<FlxUINumericStepper>(widget("plain"));
  ASSERT_TRUE(plain);
  // Without attributes the stepper starts at 0 and runs from 0 to 10 in whole steps.
  EXPECT_DOUBLE_EQ(plain->stepSize, 1);
  EXPECT_DOUBLE_EQ(plain->get_value(), 0);
  EXPECT_DOUBLE_EQ(plain->get_min(), 0);
  EXPECT_DOUBLE_EQ(plain->get_max(), 10);
  EXPECT_EQ(plain->get_decimals(), 0);
  EXPECT_EQ(plain->get_stack(), FlxUINumericStepper::STACK_HORIZONTAL);
  EXPECT_FALSE(plain->get_params());
  auto* vertical = entryAs<FlxUINumericStepper>(widget("vertical"));
  ASSERT_TRUE(vertical);
  EXPECT_EQ(vertical->get_stack(), FlxUINumericStepper::STACK_VERTICAL);
  EXPECT_DOUBLE_EQ(vertical->get_value(), 2);
  EXPECT_DOUBLE_EQ(vertical->get_min(), -4);
  EXPECT_EQ(vertical->get_decimals(), 1);
  // Neither the word diagonal nor the stacking="v" beside it makes this stepper vertical: it ends
  // horizontal, like the one without any attribute.
  EXPECT_EQ(entryAs<FlxUINumericStepper>(widget("diagonal"))->get_stack(), FlxUINumericStepper::STACK_HORIZONTAL);
  auto* parts = entryAs<FlxUINumericStepper>(widget("parts"));
  ASSERT_TRUE(parts);
  EXPECT_DOUBLE_EQ(parts->text_field->get_fieldWidth(), 40);
  // The class of each button follows from its element: a label gives a text button, a sprite child
  // a sprite button. The stepper holds both kinds, so the test has to cast to tell them apart.
  auto* plus = dynamic_cast<FlxUIButton*>(parts->button_plus.get());
  ASSERT_TRUE(plus);
  EXPECT_EQ(plus->getLabel()->get_text(), "more");
  EXPECT_TRUE(dynamic_cast<FlxUISpriteButton*>(parts->button_minus.get()));
  ASSERT_TRUE(parts->get_params());
  EXPECT_EQ(parts->get_params()->items[0].asString(), "q");
}

TEST_F(LoadEntries, DropDownsListTheirEntriesAndTakeTheirPartsFromDefinitions) {
  // Set before load(), as labels are looked up while the document is read. Every flag but $PICK
  // comes back unchanged, so "Pick one" can appear only where a lookup was made.
  ui->getTextFallback = [](const std::string& flag, const std::string&, bool) {
    return flag == "$PICK" ? std::string("Pick one") : flag;
  };
  load(R"(<data>
    <definition id="textbtn" label="T"/>
    <definition id="iconbtn"><sprite width="6" height="6" color="0xff00ff00"/></definition>
    <definition id="caption" text="unused" width="90"/>
    <definition id="rowbtn" label="Row" width="120"/>
    <definition id="strip"><graphic name="all" image="RAW:nowhere/missing"/></definition>
    <dropdown id="d" label="$PICK" label_def="caption" button_def="textbtn">
      <data name="A1" label="$PICK"/><data name="b2" label="Second"/>
      <asset def="rowbtn" id="r1"/>
    </dropdown>
    <dropdown id="named" label="$PICK" label_def="caption"><asset def="rowbtn" id="r1"/></dropdown>
    <pulldown id="rows" button_def="iconbtn">
      <asset def="rowbtn" id="r1"/><asset def="strip" id="broken"/><asset def="nowhere" id="ghost"/><asset def="rowbtn" id="R2"/>
    </pulldown>
  </data>)");
  auto* d = entryAs<FlxUIDropDownMenu>(widget("d"));
  ASSERT_TRUE(d);
  // This menu has two data entries and one asset; counting the asset as well would give 3.
  ASSERT_EQ(d->list.size(), 2u);  // the data entries only
  EXPECT_EQ(d->list[0]->getLabel()->get_text(), "$PICK");  // entry labels are not looked up
  auto* named = entryAs<FlxUIDropDownMenu>(widget("named"));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->header->text->get_text(), "Pick one");  // the element's label is
  // The header takes the width of 90 from the caption definition, but that definition's text,
  // "unused", gives way to the element's label.
  EXPECT_DOUBLE_EQ(named->header->text->get_fieldWidth(), 90);
  // A text button is no header button: the header keeps its own, marked
  // with the 10 × 6 drop-down arrow.
  EXPECT_FALSE(dynamic_cast<FlxUISprite*>(d->header->button->get_label().get()));
  EXPECT_DOUBLE_EQ(d->header->button->get_label()->get_width(), 10);
  auto* rows = entryAs<FlxUIDropDownMenu>(widget("rows"));
  ASSERT_TRUE(rows);
  // Of the four assets the first and last are made. broken names a strip whose image is missing,
  // so it has no frame size, and ghost a definition that does not exist; each costs its own row
  // and not the menu.
  ASSERT_EQ(rows->list.size(), 2u);  // the broken and the unknown definitions are left out
  EXPECT_EQ(rows->list[0]->name, std::optional<std::string>("r1"));
  // Row names are lower-cased: the id R2 becomes "r2".
  EXPECT_EQ(rows->list[1]->name, std::optional<std::string>("r2"));
  // iconbtn has a sprite child and so makes a sprite button, which the header does take in place
  // of its own, unlike the text button given to d.
  EXPECT_TRUE(dynamic_cast<FlxUISprite*>(rows->header->button->get_label().get()));
}

}  // namespace
