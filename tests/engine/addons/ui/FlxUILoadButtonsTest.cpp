// Layout documents with buttons: text and sprite buttons, plain and
// toggling, skinned from `graphic` children or the default skins, their
// params, label offsets and the `<text>` child's label format and colours
// per state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTestEnv.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/group/FlxSpriteGroup.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using LoadButtons = LayoutTestEnv;

// Null comes back both for an id that was not made and for a widget of another class, so one check
// of the pointer covers both.
template <class W>
W* buttonAs(IFlxUIWidget* w) {
  return dynamic_cast<W*>(w);
}

// The image list the skin was painted from, as texts ("" for none).
std::vector<std::string> skinImages(const FlxUITypedButton& b) {
  // A button without an image list gives an empty vector, while an entry without an asset id gives
  // "", so "no skin list" and "no image for this state" stay apart in the comparisons.
  std::vector<std::string> out;
  if (b._slice9_assets)
    for (const FlxGraphicSource& s : *b._slice9_assets) out.push_back(s.assetId.value_or(""));
  return out;
}

// The ids as the skin holds them: the documents write "RAW:engine/ui/img/chrome", which ends up
// without the prefix and with ".png" added.
const std::string kUp = "engine/ui/img/chrome.png";
const std::string kOver = "engine/ui/img/chrome_light.png";

TEST_F(LoadButtons, PlainToggleAndTabButtonsTakeTheirDefaultSkins) {
  load(R"(<data>
    <button id="bare"/>
    <button_toggle id="toggle"/>
    <button id="sized" width="120" height="30" label="Sized" color="0xff80ff80"/>
  </data>)");
  auto* bare = buttonAs<FlxUIButton>(widget("bare"));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->getLabel()->get_text(), "");
  EXPECT_DOUBLE_EQ(bare->get_width(), 80);
  EXPECT_DOUBLE_EQ(bare->get_height(), 20);
  EXPECT_FALSE(bare->get_params());
  EXPECT_FALSE(bare->has_toggle);
  EXPECT_EQ(bare->getLabel()->get_alignment(), "center");
  auto* toggle = buttonAs<FlxUIButton>(widget("toggle"));
  ASSERT_TRUE(toggle);
  EXPECT_TRUE(toggle->has_toggle);
  EXPECT_DOUBLE_EQ(toggle->get_width(), 80);
  EXPECT_DOUBLE_EQ(toggle->get_height(), 20);
  auto* sized = buttonAs<FlxUIButton>(widget("sized"));
  ASSERT_TRUE(sized);
  EXPECT_DOUBLE_EQ(sized->get_width(), 120);
  EXPECT_DOUBLE_EQ(sized->get_height(), 30);
  EXPECT_EQ(sized->get_color(), 0xFF80FF80u);

  // A tab without a text child: the tab skin and white labels in all six states.
  Ref<FlxSprite> tab = ui->_loadButton(Xml::parse(R"(<tab label="T" width="60" height="20"/>)").firstElement(),
                                       true, true, "tab_menu");
  auto* t = dynamic_cast<FlxUIButton*>(tab.get());
  ASSERT_TRUE(t);
  // The images run up, over, down for the plain half and then again for the toggled half:
  // IMG_TAB_BACK while untoggled, IMG_TAB once toggled.
  EXPECT_EQ(skinImages(*t), (std::vector<std::string>{FlxUIAssets::IMG_TAB_BACK, FlxUIAssets::IMG_TAB_BACK,
                                                      FlxUIAssets::IMG_TAB_BACK, FlxUIAssets::IMG_TAB,
                                                      FlxUIAssets::IMG_TAB, FlxUIAssets::IMG_TAB}));
  // Compared as optionals, so an unset colour fails too. The default white carries no alpha byte:
  // 0xFFFFFF, not 0xFFFFFFFF.
  for (const auto& c : {t->up_color, t->over_color, t->down_color, t->up_toggle_color, t->over_toggle_color,
                        t->down_toggle_color})
    EXPECT_EQ(c, std::optional<uint32_t>(0xFFFFFFu));
}

TEST_F(LoadButtons, GraphicChildrenFillTheStatesTheyLeaveOut) {
  // Two different images with the same slicing, spliced into the document below, let each skin
  // entry be traced to the child it came from.
  const std::string up = R"(image="RAW:engine/ui/img/chrome" slice9="6,6,12,12")";
  const std::string over = R"(image="RAW:engine/ui/img/chrome_light" slice9="6,6,12,12")";
  load(R"(<data>
    <button id="upover"><graphic name="up" )" + up + R"(/><graphic name="over" )" + over + R"(/></button>
    <button id="overonly"><graphic name="over" )" + over + R"(/></button>
    <button_toggle id="toggleup"><graphic name="up" )" + up + R"(/></button_toggle>
    <button id="plaintoggle"><graphic id="normal" )" + up + R"(/><graphic name="up" toggle="true" )" + over + R"(/></button>
    <button id="hilite"><graphic name="up" )" + up + R"( tile="h"/><graphic name="highlight" )" + over + R"( tile="v"/></button>
  </data>)");
  // A plain button lists three images, a toggle button six. In toggleup the one up image fills
  // over and down and then the whole toggled half. In plaintoggle the second child sets up, and
  // over and down are filled from it, so kUp is left nowhere.
  struct Case {
    const char* id;
    std::vector<std::string> images;
  } cases[] = {
      {"upover", {kUp, kOver, kOver}},  // down takes over's image, not up's
      {"overonly", {"", kOver, ""}},    // nothing is filled from over
      {"toggleup", {kUp, kUp, kUp, kUp, kUp, kUp}},
      {"plaintoggle", {kOver, kOver, kOver}},  // "toggle" on a plain button fills the plain state
      {"hilite", {kUp, kOver, kOver}},
  };
  for (const Case& c : cases) {
    auto* b = buttonAs<FlxUIButton>(widget(c.id));
    ASSERT_TRUE(b) << c.id;
    EXPECT_EQ(skinImages(*b), c.images) << c.id;
  }
  EXPECT_EQ(buttonAs<FlxUIButton>(widget("hilite"))->tile, 0x01);  // the later tile word wins
}

TEST_F(LoadButtons, SpriteButtonsLabelsOffsetsAndParams) {
  load(R"(<data>
    <button id="icon" label="Go"><sprite width="12" height="12" color="0xffe0a020"/></button>
    <button id="bareicon"><sprite width="12" height="12" color="0xffe0a020"/></button>
    <button id="moved" label="M" text_x="4" label_x="9" label_y="3"/>
    <button id="noparams"><param type="int" value="3"/></button>
  </data>)");
  auto* icon = buttonAs<FlxUISpriteButton>(widget("icon"));
  ASSERT_TRUE(icon);
  // A sprite child together with a label makes a group, the sprite first and the text second;
  // without a label, as in bareicon, the sprite itself is the button's label.
  auto* group = dynamic_cast<FlxSpriteGroup*>(icon->get_label().get());
  ASSERT_TRUE(group);
  ASSERT_EQ(group->get_length(), 2);
  EXPECT_TRUE(dynamic_cast<FlxUISprite*>(group->member(0)));
  auto* text = dynamic_cast<FlxUIText*>(group->member(1));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->get_text(), "Go");
  EXPECT_DOUBLE_EQ(text->get_fieldWidth(), 80);
  EXPECT_EQ(text->get_size(), 8);
  EXPECT_EQ(text->get_color() & 0xFFFFFFu, 0x333333u);
  EXPECT_EQ(text->get_alignment(), "center");
  EXPECT_TRUE(dynamic_cast<FlxUISprite*>(buttonAs<FlxUISpriteButton>(widget("bareicon"))->get_label().get()));

  auto* moved = buttonAs<FlxUIButton>(widget("moved"));
  Ref<FlxSprite> plainButton = ui->_loadButton(Xml::parse(R"(<button label="M"/>)").firstElement());
  auto* plain = dynamic_cast<FlxUIButton*>(plainButton.get());
  ASSERT_TRUE(moved && plain);
  // A sprite's offset is subtracted from its position, so moving the label 4 right and 3 down
  // lowers the offset by those amounts. Measuring against a button without the attributes cancels
  // whatever offset the default has.
  EXPECT_DOUBLE_EQ(moved->getLabel()->offset->get_x(), plain->getLabel()->offset->get_x() - 4);  // text_x, not label_x
  EXPECT_DOUBLE_EQ(moved->getLabel()->offset->get_y(), plain->getLabel()->offset->get_y() - 3);

  // Despite its id, the element called noparams does get its param through load(); it is the false
  // passed here that leaves a button with the same child without params.
  Ref<FlxSprite> unset = ui->_loadButton(Xml::parse(R"(<button><param type="int" value="3"/></button>)").firstElement(),
                                         false);
  EXPECT_FALSE(dynamic_cast<FlxUIButton*>(unset.get())->get_params());
  ASSERT_TRUE(buttonAs<FlxUIButton>(widget("noparams"))->get_params());
}

TEST_F(LoadButtons, TheTextChildFormatsTheLabelAndItsStateColours) {
  load(R"(<data>
    <definition id="big" size="14"/>
    <button id="b" label="Go">
      <text use_def="big" align="right" color="0xff112233" border="outline" border_color="0xff000000">
        <color name="highlight" value="0xff00ff00"/>
        <color name="over" value="0x00000000"/>
        <color name="down" value="0xff0000ff" visible="false"/>
        <color name="up" toggle="true" value="0xffabcdef"/>
      </text>
    </button>
    <checkbox id="c" label="Check"><text align="center" size="10"/></checkbox>
  </data>)");
  auto* b = buttonAs<FlxUIButton>(widget("b"));
  ASSERT_TRUE(b);
  FlxUIText* label = b->getLabel().get();
  // The size of 14 comes from the definition big that use_def names, while alignment, colour and
  // border are the text element's own.
  EXPECT_EQ(label->get_size(), 14);
  EXPECT_EQ(label->get_alignment(), "right");
  EXPECT_EQ(label->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  // The text element's own colour becomes the up colour. The green of the highlight entry does not
  // survive the later over entry.
  EXPECT_EQ(b->up_color, std::optional<uint32_t>(0xFF112233u));
  EXPECT_EQ(b->over_color, std::optional<uint32_t>(0xFF112233u));  // 0 is "not given": the up colour
  EXPECT_EQ(b->down_color, std::optional<uint32_t>(0xFF0000FFu));
  EXPECT_FALSE(b->down_visible);
  EXPECT_EQ(b->up_toggle_color, std::optional<uint32_t>(0xFFABCDEFu));
  EXPECT_FALSE(b->over_toggle_color);  // never given: stays unset
  EXPECT_EQ(label->get_color(), 0xFF112233u);

  auto* c = buttonAs<FlxUICheckBox>(widget("c"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->getLabel()->get_alignment(), "left");  // a check box's label always starts at its box
  // The text child is not ignored as a whole: its size of 10 is taken while its alignment is
  // overruled.
  EXPECT_EQ(c->getLabel()->get_size(), 10);
  // Without a text child there is nothing to format, and the call says so with an empty result.
  EXPECT_FALSE(ui->formatButtonText(Xml::parse("<button/>").firstElement(), b));
}

// A strip that cannot be measured (its image is missing) is one image
// without a frame size: the skin builder raises, and only that button is
// lost.
TEST_F(LoadButtons, AStripWithoutAFrameSizeLosesOnlyThatButton) {
  // Made before the load, since it has to be listening when the message is traced.
  TraceCapture trace;
  ASSERT_NO_THROW(load(R"(<data>
    <button id="before" label="A"/>
    <button id="strip"><graphic name="all" image="RAW:nowhere/missing"/></button>
    <button id="after" label="B"/>
  </data>)"));
  // The bad button sits between two good ones: before shows that earlier widgets are kept, after
  // that loading goes on past the failure.
  EXPECT_TRUE(widget("before"));
  EXPECT_FALSE(widget("strip"));
  EXPECT_TRUE(widget("after"));
  EXPECT_TRUE(trace.mentions("<button> strip is not made: Ambiguous situation!"));
  // A strip that loads is measured: 18 × 54 holds three 18 × 18 frames.
  load(R"(<data><button id="strip" width="60" height="20"><graphic name="all" image="RAW:engine/ui/img/button" slice9="6,6,11,11"/></button></data>)");
  auto* strip = buttonAs<FlxUIButton>(widget("strip"));
  ASSERT_TRUE(strip);
  EXPECT_DOUBLE_EQ(strip->get_width(), 60);
  // The width of 60 is the attribute's, but this is the height of one source frame, 54 / 3 = 18,
  // and not the button's 20.
  EXPECT_EQ(strip->_src_h, 18);
}

}  // namespace
