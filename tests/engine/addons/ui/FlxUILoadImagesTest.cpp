// The layout reader's image elements, colours, borders, parameters, texts
// and fonts, on a running 640 × 360 game with a content folder of the
// test's own: sizes against the images' own, resolution variants chosen by
// aspect ratio, cut lines moved onto scaled copies, parameter order and
// types, font paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LayoutTestEnv.h"
#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FontDef.h"
#include "engine/addons/ui/U.h"
#include "engine/math/FlxPoint.h"
#include "platform/BitmapData.h"
#include "platform/TextFormat.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using LayoutImages = LayoutTestEnv;

// The tests here depend on the size of these bitmaps and not on their pixels, so an opaque grey is
// enough as the default colour.
Ref<platform::BitmapData> image(int w, int h, uint32_t color = 0xff808080) {
  return platform::BitmapData::create(w, h, true, color);
}

// Gives the root element of a text, so that the static readers can be called on a single element
// without loading a document. The text has to hold one element.
Xml element(const std::string& text) { return Xml::parse(text).firstElement(); }

TEST_F(LayoutImages, SpritesTakeTheirSizeFromTheImageTheRatioAndTheLimits) {
  // The image has to be known before load(), since the sizes depend on it. A layout names it
  // "pic", without the folder and the ending.
  addDocuments({}, {{"assets/gfx/pic.png", image(40, 20)}});
  // The image is itself twice as wide as high, so "byratio" would come out as 100 × 50 from the
  // image's shape too. "byratiox" is the telling case: its width is 50 / 2 = 25, where the image's
  // shape would give 100.
  load(R"(<data>
    <sprite id="own" src="pic"/>
    <sprite id="byratio" src="pic" width="100" resize_ratio="2"/>
    <sprite id="byratiox" src="pic" height="50" resize_ratio_x="2"/>
    <sprite id="limited" src="pic" width="30" height="10"><min_size height="25"/></sprite>
    <sprite id="green" width="20" height="10" color="0xff00ff00"/>
  </data>)");
  struct Case {
    const char* id;
    double w, h;
  } cases[] = {
      {"own", 40, 20},
      {"byratio", 100, 50},   // axis 1: height = width / ratio
      {"byratiox", 25, 50},   // axis 0: width = height / ratio
      {"limited", 30, 25},    // raised to the minimum height
      {"green", 20, 10},
  };
  for (const Case& c : cases) {
    IFlxUIWidget* w = widget(c.id);
    ASSERT_TRUE(w) << c.id;
    EXPECT_DOUBLE_EQ(w->get_width(), c.w) << c.id;
    EXPECT_DOUBLE_EQ(w->get_height(), c.h) << c.id;
  }
  // Pixel (19, 9) is the last one of the 20 × 10 rectangle, so the fill has to reach the far
  // corner.
  EXPECT_EQ(dynamic_cast<FlxUISprite*>(widget("green"))->get_pixels()->getPixel32(19, 9), 0xff00ff00u);
}

TEST_F(LayoutImages, ScaledVariantsFollowTheAspectRatioAndMoveTheCutLines) {
  addDocuments({}, {{"assets/gfx/box.png", image(30, 30)}});
  // 640 × 360 is 1.777…: a variant for 1.78 matches with the default
  // tolerance, one for 1.33 does not.
  Xml wide = element(R"(<chrome src="box"><scale_src screen_ratio="1.78" scale="2"/></chrome>)");
  // 1.33 is about 0.44 away from the screen's 1.777, while 1.78 is only about 0.002 away.
  Xml square = element(R"(<chrome src="box"><scale_src screen_ratio="1.33" scale="2"/></chrome>)");
  // A ratio of 0 matches no screen and must not count as "no condition": the element keeps the
  // unscaled image.
  Xml zero = element(R"(<chrome src="box"><scale_src screen_ratio="0" scale="2"/></chrome>)");
  // The scaled copy is stored under a key of its own, so the original stays available under its
  // path and both can be in use at once.
  const std::string key = ui->loadScaledSrc(wide, "src", "scale_src");
  EXPECT_NE(key, "assets/gfx/box.png");
  Ref<platform::BitmapData> scaled = U::getBmp(key);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->width(), 60);
  // Without a matching variant the result is the path of the plain source, which callers can use
  // just like the key of a copy.
  EXPECT_EQ(ui->loadScaledSrc(square, "src", "scale_src"), "assets/gfx/box.png");
  EXPECT_EQ(ui->loadScaledSrc(zero, "src", "scale_src"), "assets/gfx/box.png");
  // Cut lines 10, 10, 20, 20 of the 30 × 30 image on its 60 × 60 copy.
  std::optional<std::vector<int32_t>> lines =
      ui->load9SliceSprite_scaleSub(std::vector<int32_t>{10, 10, 20, 20}, wide, key);
  // The lines grow with the image: 10 × 60 / 30 = 20 and 20 × 60 / 30 = 40.
  EXPECT_EQ(lines, (std::vector<int32_t>{20, 20, 40, 40}));
  // Whether the lines move depends on the image that was chosen. With the unscaled key they stay
  // as they are, though the element names a scale of 2.
  EXPECT_EQ(ui->load9SliceSprite_scaleSub(std::vector<int32_t>{10, 10, 20, 20}, wide, "assets/gfx/box.png"),
            (std::vector<int32_t>{10, 10, 20, 20}));
  // The nine-slice element takes the copy and the moved lines.
  load(R"(<data><chrome id="panel" src="box" width="120" height="60" slice9="10,10,20,20"><scale_src scale="2"/></chrome></data>)");
  // This <scale_src> has no screen_ratio and is used whatever the screen. The lines written for
  // the 30-pixel image must arrive doubled, or the corners would be cut at the wrong place in the
  // copy.
  auto* panel = dynamic_cast<FlxUI9SliceSprite*>(widget("panel"));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->_slice9, (std::vector<int32_t>{20, 20, 40, 40}));
}

TEST_F(LayoutImages, TileWordsSmoothingColoursAndBorders) {
  struct Tile {
    const char* word;
    int32_t mode;
  } tiles[] = {{"HV", 0x11}, {"both", 0x11}, {"h", 0x10}, {"Vertical", 0x01}, {"yes", 0x00}, {"", 0x00}};
  // The two axes are separate digits: 0x10 tiles horizontally, 0x01 vertically, and 0x11 is both.
  // Letter case does not matter, and an unknown or empty word tiles neither way.
  for (const Tile& t : tiles)
    EXPECT_EQ(FlxUI::_loadTileRule(element(std::string("<chrome tile=\"") + t.word + "\"/>")), t.mode) << t.word;
  // The second argument is the answer for an element that says nothing. An empty smooth attribute
  // counts as nothing said, so the third case goes on to antialias and finds "false" there.
  EXPECT_TRUE(FlxUI::loadSmooth(element("<sprite/>"), true));
  EXPECT_FALSE(FlxUI::loadSmooth(element("<sprite smooth=\"no\"/>"), true));
  EXPECT_FALSE(FlxUI::loadSmooth(element("<sprite smooth=\"\" antialias=\"false\"/>"), true));
  EXPECT_TRUE(FlxUI::loadSmooth(element("<sprite smooth=\"TRUE\"/>"), false));

  // Without an attribute name the colour may stand in value or in color. A colour name such as
  // "blue" comes out opaque, and an element without a colour gives opaque white.
  EXPECT_EQ(FlxUI::_loadColor(element(R"(<color value="0xffff0000"/>)")), 0xffff0000u);
  EXPECT_EQ(FlxUI::_loadColor(element(R"(<text color="blue"/>)")), 0xff0000ffu);
  EXPECT_EQ(FlxUI::_loadColor(element(R"(<text/>)")), 0xffffffffu);
  // The capture has to exist before the call whose message it is to catch. A text that does not
  // read gives the caller's default, here 0xff123456, and a message with the text in it.
  TraceCapture traces;
  EXPECT_EQ(FlxUI::_loadColor(element(R"(<text color="nonsense"/>)"), "color", 0xff123456), 0xff123456u);
  EXPECT_TRUE(traces.mentions("\"nonsense\" is no colour"));

  // A missing size is 1. Fractions are cut off, 2.7 to 2, unless the element asks for round="up",
  // which takes 2.2 to 3.
  EXPECT_DOUBLE_EQ(ui->_loadBorder(element("<text/>"))->size, 1);
  EXPECT_DOUBLE_EQ(ui->_loadBorder(element(R"(<text border_size="2.7"/>)"))->size, 2);
  EXPECT_DOUBLE_EQ(ui->_loadBorder(element(R"(<text border_size="2.2" round="up"/>)"))->size, 3);
}

TEST_F(LayoutImages, ParametersComeSortedAndTyped) {
  TraceCapture traces;
  // The parameters are written out of order on purpose. The one without a sort value comes first,
  // before sort="1", and the type word "String" is read in spite of its capital letter.
  Ref<DynArray> params = FlxUI::getParams(element(R"(<button>
    <param type="int" value="2" sort="2"/>
    <param type="String" value="first"/>
    <param type="float" value="1.5" sort="1"/>
    <param type="bool" value="TRUE" sort="3"/>
    <param type="bool" value="yes" sort="4"/>
    <param type="color" value="0xff00ff00" sort="5"/>
    <param type="string" sort="0"/>
    <param type="float" value="abc" sort="6"/>
    <param type="int" value="many" sort="7"/>
  </button>)"));
  ASSERT_TRUE(params);
  ASSERT_EQ(params->items.size(), 8u);  // the one without a value is skipped
  EXPECT_EQ(params->items[0].asString(), "first");
  EXPECT_DOUBLE_EQ(params->items[1].asNumber(), 1.5);
  EXPECT_EQ(params->items[2].asInt(), 2);
  // "TRUE" counts in capitals, but "yes" is not a word for true and reads as false.
  EXPECT_TRUE(params->items[3].asBool());
  EXPECT_FALSE(params->items[4].asBool());
  // The colour has its top bit set, so it is compared as an unsigned number.
  EXPECT_EQ(uint32_t(params->items[5].asInt()), 0xff00ff00u);
  // A number that does not read keeps its place in the list, so the parameters after it do not
  // move up: a float becomes NaN, an int becomes null with a message.
  EXPECT_TRUE(std::isnan(params->items[6].asNumber()));
  EXPECT_TRUE(params->items[7].isNull());
  EXPECT_TRUE(traces.mentions("\"many\" is no whole number"));
  // No parameters at all gives a null reference and not an empty list, so callers have to test it
  // before use.
  EXPECT_FALSE(FlxUI::getParams(element("<button/>")));
}

TEST_F(LayoutImages, TextsAndFonts) {
  load(R"(<data><text id="t" text="abc"/><text id="big" text="abc" width="150" size="12.9"/><text id="tall" text="abc" height="40"/></data>)");
  auto* t = dynamic_cast<FlxUIText*>(widget("t"));
  ASSERT_TRUE(t);
  // The defaults of a text without width and size: a field 100 wide and letters of size 8.
  EXPECT_DOUBLE_EQ(t->get_fieldWidth(), 100);
  EXPECT_EQ(t->get_size(), 8);
  auto* big = dynamic_cast<FlxUIText*>(widget("big"));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->get_size(), 12);  // sizes round down
  ASSERT_TRUE(widget("tall"));
  EXPECT_DOUBLE_EQ(widget("tall")->get_height(), 40);

  EXPECT_EQ(FlxUI::formatFromCode("", "fu"), "");
  // "fu_" sets a capital on the first letter of each word. The codes themselves are
  // case-sensitive: "U" is not "u" and leaves the text alone.
  EXPECT_EQ(FlxUI::formatFromCode("big red dog", "fu_"), "Big Red Dog");
  EXPECT_EQ(FlxUI::formatFromCode("big red", "l"), "big red");
  EXPECT_EQ(FlxUI::formatFromCode("big red", "U"), "big red");
  EXPECT_EQ(ui->getText("$FLAG", "ui", true, "u"), "$FLAG");  // no provider: the flag as it is
  // A bare name gets the font folder in front, a name that already has it does not get it twice.
  // The style adds its letter, b or i, in any letter case; "regular" adds none.
  EXPECT_EQ(FlxUI::fontStr("vera", "BOLD"), "assets/fonts/verab");
  EXPECT_EQ(FlxUI::fontStr("assets/fonts/vera", "italic"), "assets/fonts/verai");
  EXPECT_EQ(FlxUI::fontStr("vera", "regular"), "assets/fonts/vera");
  EXPECT_FALSE(ui->_loadFontFace(element("<text/>")));
  Ref<FontDef> def = ui->_loadFontDef(element(R"(<text font="vera" size="20%"/>)"));
  EXPECT_EQ(def->get_size(), 72);  // a fifth of the 360 screen height
  // Both the format and its size can be unset, so they are tested before the value is read. The
  // format has to carry the same 72 as the definition itself.
  ASSERT_TRUE(def->format && def->format->size);
  EXPECT_DOUBLE_EQ(*def->format->size, 72);
}

}  // namespace
