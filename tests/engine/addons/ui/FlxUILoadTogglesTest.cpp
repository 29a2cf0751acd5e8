// Layout documents with check boxes and radio groups: labels, images from
// attributes or children, the order of the radios, their label format and
// the group's sizes.
#include <gtest/gtest.h>

#include <string>

#include "LayoutTestEnv.h"
#include "engine/addons/ui/CheckStyle.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIRadioGroup.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUIText.h"

namespace {

using LoadToggles = LayoutTestEnv;

template <class W>
W* toggleAs(IFlxUIWidget* w) {
  // The cast gives null both for a null widget and for one of another type, so the ASSERT_TRUE
  // after a lookup covers both cases and stops the test before the pointer is used.
  return dynamic_cast<W*>(w);
}

TEST_F(LoadToggles, CheckBoxesTakeTheirLabelStateImagesAndOffsets) {
  load(R"(<data>
    <checkbox id="plain"/>
    <checkbox id="on" label="On" checked="TRUE" text_x="5" text_y="2.7"><param type="string" value="p"/></checkbox>
    <checkbox id="both" box_src="RAW:engine/ui/img/chrome"><box src="RAW:engine/ui/img/radio"/></checkbox>
    <checkbox id="sliced"><box src="RAW:engine/ui/img/chrome" width="16" height="16" slice9="6,6,12,12"/></checkbox>
    <checkbox id="sprite"><check src="RAW:engine/ui/img/radio_dot"/></checkbox>
  </data>)");
  auto* plain = toggleAs<FlxUICheckBox>(widget("plain"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->get_text(), "");
  EXPECT_FALSE(plain->get_checked());
  auto* on = toggleAs<FlxUICheckBox>(widget("on"));
  ASSERT_TRUE(on);
  EXPECT_EQ(on->get_text(), "On");
  EXPECT_TRUE(on->get_checked());
  EXPECT_DOUBLE_EQ(on->get_textX(), 5);
  // The fraction is dropped, not rounded: text_y="2.7" must give 2, where rounding would give 3.
  EXPECT_DOUBLE_EQ(on->get_textY(), 2);
  ASSERT_TRUE(on->get_params());
  EXPECT_EQ(on->get_params()->items[0].asString(), "p");
  // The attribute wins over the child: the box shows the 18 × 18 chrome, not the 11 × 11 radio.
  auto* both = toggleAs<FlxUICheckBox>(widget("both"));
  ASSERT_TRUE(both);
  EXPECT_DOUBLE_EQ(both->box->get_width(), 18);
  // A slice9 attribute on the box child is what selects the nine-slice class; the check child of
  // "sprite" has none and must not get that class.
  EXPECT_TRUE(dynamic_cast<FlxUI9SliceSprite*>(toggleAs<FlxUICheckBox>(widget("sliced"))->box.get()));
  auto* sprite = toggleAs<FlxUICheckBox>(widget("sprite"));
  ASSERT_TRUE(sprite);
  EXPECT_FALSE(dynamic_cast<FlxUI9SliceSprite*>(sprite->mark.get()));
  // The negative cast above would also pass for a null mark, so this width is what shows that the
  // 11-pixel dot was loaded.
  EXPECT_DOUBLE_EQ(sprite->mark->get_width(), 11);
}

TEST_F(LoadToggles, RadioGroupsListTheirChoicesLastFirstAndFormatEveryLabel) {
  load(R"(<data>
    <radio_group id="g" radio_width="12.5" y_space="20.5" width="150" text_x="3">
      <radio id="A" label="Alpha"/><radio name="b" label="Beta"/><radio id="c" label="Gamma"/>
      <text size="12" color="0xff102030"/>
      <param type="int" value="9"/>
    </radio_group>
    <radio_group id="empty"/>
  </data>)");
  auto* g = toggleAs<FlxUIRadioGroup>(widget("g"));
  ASSERT_TRUE(g);
  // Stops here on a wrong count, since the lookups below use indexes 0 to 2.
  ASSERT_EQ(g->get_numRadios(), 3);
  EXPECT_EQ(g->getId(0), std::optional<std::string>("c"));
  // This radio is declared with name instead of id, and either attribute must supply the id.
  EXPECT_EQ(g->getId(1), std::optional<std::string>("b"));
  // The first radio in the document comes last, and its id "A" is read back in lower case.
  EXPECT_EQ(g->getId(2), std::optional<std::string>("a"));
  EXPECT_EQ(g->getLabel(0), std::optional<std::string>("Gamma"));
  EXPECT_EQ(g->_width, 12);  // radio width cut to a whole number
  // Unlike radio_width, where 12.5 becomes 12, the spacing keeps its half pixel.
  EXPECT_DOUBLE_EQ(g->_y_space, 20.5);
  // This group declares width="150"; the empty group below gives no sizes and must report false.
  EXPECT_TRUE(g->fixedSize);
  ASSERT_TRUE(g->get_params());
  EXPECT_EQ(g->get_params()->items[0].asInt(), 9);
  // One text child and the group's text_x apply to all the radios, so each is checked. The text
  // node names no alignment, which makes "left" the default.
  for (const Ref<FlxUICheckBox>& radio : g->getRadios()) {
    EXPECT_EQ(radio->getLabel()->get_size(), 12);
    EXPECT_EQ(radio->getLabel()->get_alignment(), "left");
    EXPECT_DOUBLE_EQ(radio->get_textX(), 3);
  }
  ASSERT_TRUE(g->get_activeStyle());
  // The check colour stays white although the text node sets 0xff102030, so the label colour must
  // not leak into it.
  EXPECT_EQ(g->get_activeStyle()->checkColor, std::optional<uint32_t>(0xFFFFFFu));
  auto* empty = toggleAs<FlxUIRadioGroup>(widget("empty"));
  ASSERT_TRUE(empty);
  // A group without children is still created, with zero radios rather than a null widget.
  EXPECT_EQ(empty->get_numRadios(), 0);
  EXPECT_FALSE(empty->fixedSize);
}

}  // namespace
