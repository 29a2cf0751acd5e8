// Loading layout documents into a root container on a running 640 × 360
// game: value texts, placement, the elements the library's own documents
// use, modes, and documents that are broken, hostile or absurd.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "LayoutTestEnv.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUIText.h"
#include "platform/BitmapData.h"
#include "runtime/Error.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using Layout = LayoutTestEnv;

// Three rectangles to measure against: a at x 10, 20 wide; b at x 50;
// btn at (30, 40), 60 × 20.
const char* kRuler = R"(<data>
  <sprite id="a" x="10" y="0" width="20" height="5" color="0xff00ff00"/>
  <sprite id="b" x="50" y="0" width="5" height="5"/>
  <sprite id="btn" x="30" y="40" width="60" height="20"/>
</data>)";

TEST_F(Layout, ValueTextsEvaluate) {
  // The rectangles have to be loaded first, since many of the texts refer to them. From these
  // numbers btn has its right edge at 90, its bottom at 60 and its centre at (60, 50).
  load(kRuler);
  // The size of one point differs by axis here, so that a mix-up of the two would show: 12pt is 24
  // as a width and 36 as a height.
  ui->_pointX = 2;
  ui->_pointY = 3;
  // NaN marks the rows that expect the default. An ordinary number would not do, as 0, -1 and -5
  // are real results in this table.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The target picks the axis: "btn.center" is 60 for a width and 50 for a height. The reference
  // is worked out before the operation, so "btn.right+2pt" is 90 + 2 × 2 = 94. A missing widget
  // with a property gives -1, which is not the same as the default that a text without meaning
  // gives.
  struct Case {
    const char* target;
    const char* text;
    double expected;  // NaN: the default (-7) is expected
  } cases[] = {
      {"w", "42", 42},
      {"w", "-5", -5},
      {"w", "50%", 320},        // half the screen width
      {"x", "50%", nan},        // a percentage needs an axis target
      {"h", "25%", 90},         // a quarter of the screen height
      {"scale", "25%", 0.25},
      {"w", "12pt", 24},
      {"h", "12pt", 36},
      {"scale", "12pt", nan},
      {"w", "1.5pt", 3},         // points, not a reference to a widget "1"
      {"h", "0.5pt", 1.5},
      {"w", "-2.5pt", -5},
      {"scale", "1.5pt", nan},
      {"w", "stretch:a,b", 20},  // end of a (30) to start of b (50)
      {"w", "stretch:a,nothing", nan},
      {"w", "stretch:a", nan},
      {"w", "btn.right+10", 100},
      {"w", "btn.right+2pt", 94},
      {"w", "asset:btn+0", 30},
      {"w", "asset:btn+0.0", -1},  // invalid operation: looked up whole
      {"w", "btn+0", nan},
      {"w", "btn.centerx", 0},
      {"w", "btn.center", 60},
      {"h", "btn.center", 50},
      {"x", "btn.centerx", 60},
      {"w", "btn.width*0.25", 15},
      {"w", "btn.width/4", 15},
      {"w", "btn.width^2", 3600},
      {"h", "btn.bottom", 60},
      {"w", "nobody.width", -1},
      {"w", "nonsense", nan},
      {"w", "", nan},
      {"w", "nan", nan},
      {"w", "inf", nan},
      {"w", "0x20", nan},
  };
  // The default of -7 is a value that no row expects, so a result of -7 can only come from the
  // fallback.
  for (const Case& c : cases) {
    double got = ui->_getDataSize(c.target, c.text, -7);
    double want = std::isnan(c.expected) ? -7 : c.expected;
    EXPECT_DOUBLE_EQ(got, want) << c.target << " " << c.text;
  }
  // Dividing by zero is not caught at this level: infinity comes back, and callers have to refuse
  // it before they make a widget from it.
  EXPECT_TRUE(std::isinf(ui->_getDataSize("w", "btn.width/0", -7)));
}

TEST_F(Layout, PlacementAnchorsCentresAndOffsets) {
  // Several elements measure against "back", which is loaded first and lands at ((640 - 400) / 2,
  // (360 - 100) / 2) = (120, 130).
  load(R"(<data>
    <chrome id="back" center_x="true" center_y="true" width="400" height="100"/>
    <sprite id="right" width="20" height="10" x="5"><anchor x="right" x-flush="right"/></sprite>
    <sprite id="wrongcase" width="20" height="10"><anchor x="Right" x-flush="RIGHT"/></sprite>
    <sprite id="under" width="20" height="10" y="5"><anchor x="back.center" x-flush="center" y="back.bottom" y-flush="top"/></sprite>
    <sprite id="on" width="20" height="10" center_on="back"/>
    <sprite id="onx" width="20" height="10" y="7" center_on_x="back"/>
    <sprite id="rounded" width="10.2" height="10" x="1.5" round="up"/>
  </data>)");
  // "under" puts its middle on the panel's, 320 - 10 = 310, and its top on the panel's bottom,
  // 230, plus its own y of 5. "onx" is centred along x alone and keeps y = 7. In "wrongcase" the
  // flush word works in capitals, though the anchor word does not.
  struct Case {
    const char* id;
    double x, y, w, h;
  } cases[] = {
      {"back", 120, 130, 400, 100},  // centred on the 640 × 360 game
      {"right", 625, 0, 20, 10},     // right edge on the screen's, then 5 further
      {"wrongcase", -20, 0, 20, 10}, // "Right" is no word: 0, flushed right
      {"under", 310, 235, 20, 10},
      {"on", 310, 175, 20, 10},
      {"onx", 310, 7, 20, 10},
      {"rounded", 2, 0, 11, 10},
  };
  // Position and size are checked together, because flushing and centring depend on the final
  // size: a wrong width would move the widget as well.
  for (const Case& c : cases) {
    IFlxUIWidget* w = widget(c.id);
    ASSERT_TRUE(w) << c.id;
    EXPECT_DOUBLE_EQ(w->get_x(), c.x) << c.id;
    EXPECT_DOUBLE_EQ(w->get_y(), c.y) << c.id;
    EXPECT_DOUBLE_EQ(w->get_width(), c.w) << c.id;
    EXPECT_DOUBLE_EQ(w->get_height(), c.h) << c.id;
  }
}

TEST_F(Layout, ElementsBuildTheirWidgets) {
  // The parameters of "go" are written in reverse order of their sort values, and "bare" and
  // "plain" leave out what can be left out.
  load(R"(<data>
    <sprite id="fill" width="20" height="10" color="0xff00ff00"/>
    <sprite id="clear" width="4" height="4"/>
    <chrome id="panel" width="50" height="30" alpha="0.5" visible="false" num_id="7"/>
    <text id="caption" text="$HELLO" width="120" size="12" align="center"><param type="int" value="3"/></text>
    <text id="plain" text="abc"/>
    <button id="go" label="Go" width="70" height="24"><param type="string" value="x" sort="2"/><param type="bool" value="TRUE" sort="1"/></button>
    <button id="bare"/>
  </data>)");
  auto* fill = dynamic_cast<FlxUISprite*>(widget("fill"));
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->get_pixels()->getPixel32(5, 5), 0xff00ff00u);
  auto* clear = dynamic_cast<FlxUISprite*>(widget("clear"));
  ASSERT_TRUE(clear);
  // Without a colour the rectangle is transparent. Just the alpha byte is looked at, as the colour
  // below it cannot be seen.
  EXPECT_EQ(clear->get_pixels()->getPixel32(1, 1) >> 24, 0u);

  auto* panel = dynamic_cast<FlxUI9SliceSprite*>(widget("panel"));
  ASSERT_TRUE(panel);
  EXPECT_DOUBLE_EQ(panel->get_alpha(), 0.5);
  EXPECT_FALSE(panel->get_visible());
  // num_id goes into the numeric ID, while id becomes the widget's name, by which widget() finds
  // it.
  EXPECT_EQ(panel->ID, 7);
  EXPECT_EQ(panel->name, std::optional<std::string>("panel"));

  auto* caption = dynamic_cast<FlxUIText*>(widget("caption"));
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->get_text(), "$HELLO");  // no provider, no fallback
  EXPECT_DOUBLE_EQ(caption->get_fieldWidth(), 120);
  EXPECT_EQ(caption->get_size(), 12);
  // Parameters belong to a text as well as to a button. The pointer and the count are tested
  // first, since indexing an absent or empty list would crash the whole run.
  ASSERT_TRUE(caption->get_params());
  ASSERT_EQ(caption->get_params()->items.size(), 1u);
  EXPECT_EQ(caption->get_params()->items[0].asInt(), 3);
  auto* plain = dynamic_cast<FlxUIText*>(widget("plain"));
  ASSERT_TRUE(plain);
  EXPECT_DOUBLE_EQ(plain->get_fieldWidth(), 100);
  EXPECT_EQ(plain->get_size(), 8);

  auto* go = dynamic_cast<FlxUIButton*>(widget("go"));
  ASSERT_TRUE(go);
  // The label was given as plain text without a flag, and arrives unchanged.
  EXPECT_EQ(go->getLabel()->get_text(), "Go");
  EXPECT_DOUBLE_EQ(go->get_width(), 70);
  EXPECT_DOUBLE_EQ(go->get_height(), 24);
  ASSERT_TRUE(go->get_params());
  ASSERT_EQ(go->get_params()->items.size(), 2u);  // sorted: the flag (1), then the text (2)
  EXPECT_TRUE(go->get_params()->items[0].asBool());
  EXPECT_EQ(go->get_params()->items[1].asString(), "x");
  auto* bare = dynamic_cast<FlxUIButton*>(widget("bare"));
  ASSERT_TRUE(bare);
  // A button without sizes is 80 × 20, and without <param> children its parameter list is null,
  // not empty.
  EXPECT_DOUBLE_EQ(bare->get_width(), 80);
  EXPECT_DOUBLE_EQ(bare->get_height(), 20);
  EXPECT_FALSE(bare->get_params());

  // One document counts as one finished load, however many widgets it makes.
  EXPECT_EQ(finishLoads(), 1);
}

TEST_F(Layout, TextsGoThroughTheFallbackWithTheUiContext) {
  std::vector<std::string> asked;
  // The function refers to the local list, so it can be called just as long as this test runs. A
  // flag it does not know is handed back as it is, which is how a fallback says that it has no
  // text.
  ui->getTextFallback = [&](const std::string& flag, const std::string& context, bool) {
    asked.push_back(flag + "@" + context);
    return flag == "$GO" ? std::string("Los") : flag;
  };
  load(R"(<data><button id="b" label="$GO"/><text id="t" text="$GO" code="u"/></data>)");
  EXPECT_EQ(dynamic_cast<FlxUIButton*>(widget("b"))->getLabel()->get_text(), "Los");
  // The code works on the text that came back and not on the flag: "$GO" becomes "Los", and "u"
  // then turns that into "LOS".
  EXPECT_EQ(dynamic_cast<FlxUIText*>(widget("t"))->get_text(), "LOS");
  // Each text is looked up exactly once, in document order and with the context "ui". A second
  // lookup of the same flag would show here as an extra entry.
  EXPECT_EQ(asked, (std::vector<std::string>{"$GO@ui", "$GO@ui"}));
}

TEST_F(Layout, ModesShowHideChangeAlignAndPosition) {
  // The modes are applied one after the other below and build on each other: "three" shows what
  // "one" has hidden, and "plain" works with the widths that "three" has left.
  load(R"(<data>
    <chrome id="back" center_x="true" center_y="true" width="400" height="100"/>
    <button id="b0" label="A"/>
    <button id="b1" label="B"/>
    <button id="b2" label="C"/>
    <mode id="one">
      <show id="b0"/><hide id="b1,b2"/>
      <change id="b0" label="One" width="back.width*0.25"/>
      <position id="b0"><anchor x="back.center" x-flush="center"/></position>
    </mode>
    <mode id="three">
      <show id="b0,b1,b2"/>
      <align axis="horizontal" spacing="5" resize="true">
        <bounds left="back.left+5" right="back.right-5"/><objects value="b0,b1,b2"/>
      </align>
    </mode>
    <mode id="plain">
      <align axis="horizontal"><bounds left="0" right="100"/><objects value="b0,b1,b2"/></align>
    </mode>
  </data>)");
  // The pointers are taken once and used after each change of mode, because modes alter the
  // existing widgets and do not make new ones.
  auto* b0 = dynamic_cast<FlxUIButton*>(widget("b0"));
  auto* b1 = dynamic_cast<FlxUIButton*>(widget("b1"));
  auto* b2 = dynamic_cast<FlxUIButton*>(widget("b2"));
  ASSERT_TRUE(b0 && b1 && b2);

  // The mode changes the width before it places the button: 400 × 0.25 = 100, and the middle at
  // 320 then gives x = 320 - 50 = 270. With the old width of 80 it would be 280.
  ui->set_currMode("one");
  EXPECT_EQ(ui->get_currMode(), std::optional<std::string>("one"));
  EXPECT_TRUE(b0->get_visible());
  EXPECT_FALSE(b1->get_visible());
  EXPECT_FALSE(b2->get_visible());
  EXPECT_EQ(b0->getLabel()->get_text(), "One");
  EXPECT_DOUBLE_EQ(b0->get_width(), 100);
  EXPECT_DOUBLE_EQ(b0->get_x(), 270);  // centred on the panel's centre (320)

  ui->set_currMode("three");
  // (390 - 2 × 5) / 3 = 126.67, cut to 126, from 125 on.
  const double xs[] = {125, 256, 387};
  // The bounds are 120 + 5 = 125 and 520 - 5 = 515. Each step is 126 + 5 = 131, so the last button
  // ends at 513, and the 2 pixels lost by cutting stay free at the right.
  FlxUIButton* all[] = {b0, b1, b2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(all[i]->get_visible()) << i;
    EXPECT_DOUBLE_EQ(all[i]->get_width(), 126) << i;
    EXPECT_DOUBLE_EQ(all[i]->get_x(), xs[i]) << i;
  }

  // Without resizing, three 126-wide widgets over 0..100 overlap evenly.
  ui->set_currMode("plain");
  // The first widget still starts at the left bound. The negative spacing pulls the next one back
  // over it, to -13.
  EXPECT_DOUBLE_EQ(b0->get_x(), 0);
  EXPECT_DOUBLE_EQ(b1->get_x(), 126 - 139);  // space = (100 - 378) / 2 = -139
  // The current mode again does nothing; an unknown one still becomes current.
  b0->set_x(1);
  // The x of 1 is a mark: if the mode were applied again, the alignment would put the button back
  // to 0.
  ui->set_currMode("plain");
  EXPECT_DOUBLE_EQ(b0->get_x(), 1);
  ui->set_currMode("nowhere");
  // The name is recorded even though no <mode> has it, so the current mode is no proof that the
  // document defines it.
  EXPECT_EQ(ui->get_currMode(), std::optional<std::string>("nowhere"));
}

TEST_F(Layout, AlignmentSharesTheSpanAmongTheWidgetsItFinds) {
  // Panels (resizable) named a, b, c; "ghost" names no widget. Expected
  // positions and sizes are worked out by hand from the bounds.
  struct Case {
    // The description goes into SCOPED_TRACE, so that a failure names its case and not just a line
    // shared by all of them.
    const char* what;
    const char* panels;  // the widgets, before the <align>
    const char* align;
    // Two numbers for each widget, first where it starts and then how long it is, along y for
    // vertical cases and along x for horizontal ones.
    double a[2], b[2];   // position and size along the axis of a and b
  };
  // With resize the span is divided into equal shares and each widget starts at its share, even
  // when it may not take the new size: two shares of 100 start at 0 and 50, whether the widgets
  // are 10 or 60 long. Without resize the free space goes between them: 100 - 2 × 20 = 60, so b
  // starts at 20 + 60 = 80.
  const Case cases[] = {
      {"vertical, no growing: 10-tall panels stay 10 tall though they are 100 wide",
       R"(<chrome id="a" width="100" height="10"/><chrome id="b" width="100" height="10"/>)",
       R"(<align axis="vertical" resize="true" grow="false"><bounds top="0" bottom="100"/><objects value="a,b"/></align>)",
       {0, 10}, {50, 10}},
      {"vertical, growing: both become 50 tall",
       R"(<chrome id="a" width="100" height="10"/><chrome id="b" width="100" height="10"/>)",
       R"(<align axis="vertical" resize="true"><bounds top="0" bottom="100"/><objects value="a,b"/></align>)",
       {0, 50}, {50, 50}},
      {"horizontal, no shrinking: 60-wide panels stay 60 wide though they are 10 tall",
       R"(<chrome id="a" width="60" height="10"/><chrome id="b" width="60" height="10"/>)",
       R"(<align axis="horizontal" resize="true" shrink="false"><bounds left="0" right="100"/><objects value="a,b"/></align>)",
       {0, 60}, {50, 60}},
      {"resized without a spacing: neighbours touch",
       R"(<chrome id="a" width="10" height="10"/><chrome id="b" width="10" height="10"/><chrome id="c" width="10" height="10"/>)",
       R"(<align axis="horizontal" resize="true"><bounds left="0" right="90"/><objects value="a,b,c"/></align>)",
       {0, 30}, {30, 30}},
      {"an id that finds nothing takes no share: b's right edge on the bound",
       R"(<chrome id="a" width="20" height="10"/><chrome id="b" width="20" height="10"/>)",
       R"(<align axis="horizontal"><bounds left="0" right="100"/><objects value="a,ghost,b"/></align>)",
       {0, 20}, {80, 20}},
      {"resized, an id that finds nothing: two halves",
       R"(<chrome id="a" width="20" height="10"/><chrome id="b" width="20" height="10"/>)",
       R"(<align axis="horizontal" resize="true"><bounds left="0" right="100"/><objects value="a,ghost,b"/></align>)",
       {0, 50}, {50, 50}},
      {"one widget: at the min bound, b not listed",
       R"(<chrome id="a" width="20" height="10"/><chrome id="b" x="7" width="20" height="10"/>)",
       R"(<align axis="horizontal"><bounds left="10" right="100"/><objects value="a"/></align>)",
       {10, 20}, {7, 20}},
      {"one widget resized: the whole span",
       R"(<chrome id="a" width="20" height="10"/><chrome id="b" x="7" width="20" height="10"/>)",
       R"(<align axis="horizontal" resize="true"><bounds left="10" right="100"/><objects value="ghost,a"/></align>)",
       {10, 90}, {7, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The axis is read from the <align> text itself, so a case cannot state one axis and be
    // checked along the other. The word "vertical" must not appear elsewhere in that text.
    const bool vertical = std::string(c.align).find("vertical") != std::string::npos;
    loadFresh(std::string("<data>") + c.panels + c.align + "</data>", {"a", "b"});
    // The pairs hold pointers to the arrays in the table, since an array decays when a pair is
    // made from it. That makes both pairs the same type, as the list needs, and the table outlives
    // the loop.
    for (const auto& [id, expected] : {std::pair{"a", c.a}, std::pair{"b", c.b}}) {
      IFlxUIWidget* w = widget(id);
      ASSERT_TRUE(w) << id;
      EXPECT_DOUBLE_EQ(vertical ? w->get_y() : w->get_x(), expected[0]) << id;
      EXPECT_DOUBLE_EQ(vertical ? w->get_height() : w->get_width(), expected[1]) << id;
    }
  }
  // Nothing found: nothing moves, nothing divides by zero.
  loadFresh(R"(<data><chrome id="a" x="3" width="20" height="10"/>
    <align axis="horizontal" resize="true"><bounds left="10" right="100"/><objects value="ghost,nobody"/></align></data>)",
            {"a"});
  // With no widget found there is no share to work out. Dividing the span by the number found
  // would be a division by zero, so the alignment has to stop before that.
  EXPECT_DOUBLE_EQ(widget("a")->get_x(), 3);
}

TEST_F(Layout, DefinitionsDefaultsVariablesAndConditions) {
  // The variable has to be set before loading, because conditions are decided while the elements
  // are read.
  ui->setVariable("skin", "dark");
  load(R"(<data>
    <definition id="wide" width="300" height="7" x="99"/>
    <definition id="default:sneaky" width="1"/>
    <default id="sprite" color="0xffff0000"/>
    <variable id="level" value="3"/>
    <sprite id="d" use_def="WIDE"/>
    <Sprite id="capital" width="4" height="4"/>
    <sprite id="own" use_def="wide" width="30"/>
    <sprite id="darkonly" width="5" height="5"><load_if variable="skin=dark"/></sprite>
    <sprite id="lightonly" width="5" height="5"><load_if variable="skin=light"/></sprite>
    <sprite id="levelled" width="5" height="5"><load_if variable="level>=3" type="int"/></sprite>
    <load_if variable="level!=3" type="int"><sprite id="blocked" width="5" height="5"/></load_if>
    <load_if aspect_ratio="1.5" tolerance="0.1"><sprite id="narrow" width="5" height="5"/></load_if>
    <load_if aspect_ratio="1.5" tolerance_minus="0.3"><sprite id="wideok" width="5" height="5"/></load_if>
  </data>)");
  auto* d = dynamic_cast<FlxUISprite*>(widget("d"));
  ASSERT_TRUE(d);
  // "d" has no size of its own and finds the definition although it writes the name in capitals.
  EXPECT_DOUBLE_EQ(d->get_width(), 300);
  EXPECT_DOUBLE_EQ(d->get_x(), 0);  // a definition never places an element
  EXPECT_EQ(d->get_pixels()->getPixel32(1, 1), 0xffff0000u);  // the default of every sprite
  // What the element says itself wins over its definition, 30 over 300.
  EXPECT_DOUBLE_EQ(widget("own")->get_width(), 30);
  // A tag written with a capital letter gets the defaults of its element.
  auto* capital = dynamic_cast<FlxUISprite*>(widget("capital"));
  ASSERT_TRUE(capital);
  EXPECT_EQ(capital->get_pixels()->getPixel32(1, 1), 0xffff0000u);
  // Names beginning with "default:" cannot be taken by a <definition>. Otherwise a document could
  // set the defaults of an element by a way other than <default>.
  EXPECT_FALSE(ui->getDefinition("default:sneaky").valid());
  // A <variable> in the document can be read by the calling code and by conditions further down,
  // as "levelled" shows: 3 >= 3 holds when compared as numbers.
  EXPECT_EQ(ui->getVariable("level"), std::optional<std::string>("3"));
  EXPECT_TRUE(widget("darkonly"));
  EXPECT_FALSE(widget("lightonly"));
  EXPECT_TRUE(widget("levelled"));
  // A condition can stand inside an element or around it. As a wrapper that fails, it keeps its
  // whole content from being made.
  EXPECT_FALSE(widget("blocked"));
  EXPECT_FALSE(widget("narrow"));  // 16:9 is 0.28 off 1.5
  EXPECT_TRUE(widget("wideok"));   // wider than asked: only tolerance_plus would limit it
}

TEST_F(Layout, HostileDocumentsLoadWhatMakesSenseAndFinish) {
  // Keeps the messages of these documents in a capture; the texts themselves are tested elsewhere.
  TraceCapture trace;
  struct Case {
    const char* what;
    std::string doc;
    // The ids that must exist after loading and those that must not. Ids of widgets that a
    // document might make by mistake belong in the second list.
    std::vector<std::string> present, absent;
  };
  std::string deep;
  // Five thousand blocks inside each other, each of which would hold by itself. The reader has to
  // give up at some depth instead of using up the call stack, so the sprite at the bottom is never
  // made.
  for (int i = 0; i < 5000; ++i) deep += "<load_if>";
  deep += R"(<sprite id="deepest" width="5" height="5"/>)";
  for (int i = 0; i < 5000; ++i) deep += "</load_if>";
  // Two outcomes have to be kept apart. A width that is no number at all falls back to a default,
  // and the widget is made. A width that refers to itself, or comes out infinite, negative or far
  // too large, costs the widget but not the rest of the document.
  const Case cases[] = {
      {"empty", "<data/>", {}, {"x"}},
      {"another root name", R"(<layout><sprite id="s" width="5" height="5"/></layout>)", {"s"}, {}},
      {"unknown element without an answer", R"(<data><gizmo id="g"/></data>)", {}, {"g"}},
      {"width no number", R"(<data><chrome id="c" width="wide" height="5"/></data>)", {"c"}, {}},
      {"self-referring width", R"(<data><chrome id="c" width="c.width+10" height="5"/></data>)", {}, {"c"}},
      {"circular pair", R"(<data><chrome id="p" width="q.width" height="5"/><chrome id="q" width="p.width" height="5"/></data>)",
       {}, {"p", "q"}},
      {"huge", R"(<data><sprite id="s" width="1e12" height="5"/><chrome id="c" width="99999999" height="5"/></data>)",
       {}, {"s", "c"}},
      {"division by zero", R"(<data><sprite id="r" width="5" height="5"/><sprite id="s" width="r.width/0" height="5"/></data>)",
       {"r"}, {"s"}},
      {"negative", R"(<data><sprite id="s" width="-30" height="5"/><text id="t" width="-5"/></data>)", {}, {"s", "t"}},
      {"position and change of nobody", R"(<data><position id="ghost" x="5"/><change id="ghost" width="5"/></data>)",
       {}, {"ghost"}},
      {"mode naming nobody", R"(<data><mode id="m" is_default="true"><show id="ghost"/><change id="ghost" label="x"/></mode></data>)",
       {}, {"ghost"}},
      {"deep blocks", "<data>" + deep + "</data>", {}, {"deepest"}},
      {"group naming nobody", R"(<data><sprite id="s" group="nope" width="5" height="5"/></data>)", {"s"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading has to return normally for each document. The lists then tell whether the right
    // elements were dropped.
    loadFresh(c.doc, c.present, c.absent);
    step();  // the loaded tree updates and draws
  }
}

TEST_F(Layout, BadElementsAreReportedAndLoadingGoesOn) {
  struct Case {
    const char* doc;
    const char* message;
    // False also stands for the rows with <align>, which have no element called "bad" at all.
    bool madeBad;  // the element in question still builds its widget
  } cases[] = {
      {R"(<data><text id="bad" input="true" text="hi"/><sprite id="after" width="4" height="4"/></data>)",
       "FlxUI._loadText(): <text> with input has been deprecated. Use <input_text> instead.", true},
      {R"(<data><align axis="horizontal"/><sprite id="after" width="4" height="4"/></data>)",
       "FlxUI._alignThing(): <objects> node not found!", false},
      {R"(<data><align axis="diagonal"><objects value="after"/></align><sprite id="after" width="4" height="4"/></data>)",
       "FlxUI._alignThing(): axis must be \"horizontal\" or \"vertical\"!", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    TraceCapture traces;
    // Each round expects exactly one finished load, so what the round before has recorded must be
    // cleared first.
    owner->events.clear();
    ASSERT_NO_THROW(load(c.doc));
    EXPECT_TRUE(traces.mentions(c.message));
    // A reported element does not cut the load short: it still finishes, once.
    EXPECT_EQ(finishLoads(), 1);
    EXPECT_TRUE(widget("after"));
    // This relies on load() replacing the earlier widgets. Otherwise "bad" from the first round
    // would still be found in the second and third.
    EXPECT_EQ(widget("bad") != nullptr, c.madeBad);
    // Two of the rows have no such widget, so the text is looked at only when the cast succeeds.
    // The old attribute is reported but does no harm to the content.
    if (auto* text = dynamic_cast<FlxUIText*>(widget("bad"))) {
      EXPECT_EQ(text->get_text(), "hi");
    }
  }
  // A caller that hands the dispatch something other than an element gets
  // an error: that is a fault of the calling code, not of a document.
  Xml words = Xml::parse("<data>words</data>").firstElement().children()[0];
  // The error is caught by hand because its wording is checked as well as its type. The wording
  // names the kind of node that was expected and the kind that came.
  try {
    ui->loadThing("text", words);
    // Reached only when nothing was thrown; without it the test would pass in silence.
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Bad node type, expected Element but found PCData");
  }
}

TEST_F(Layout, InjectionsAndIncludesEndWhateverTheDocumentsSay) {
  // An <inject> names a document without folder and ending, so "three" is assets/xml/three.xml.
  // Most of these documents lead back to themselves: directly, in a pair, through a nested layout
  // or through an include.
  addDocuments({
      {"assets/xml/three.xml", R"(<data><sprite id="i1" width="2" height="2"/><sprite id="i2" width="2" height="2"/><sprite id="i3" width="2" height="2"/></data>)"},
      {"assets/xml/self.xml", R"(<data><sprite id="s" width="2" height="2"/><inject name="self"/></data>)"},
      {"assets/xml/ping.xml", R"(<data><sprite id="ping" width="2" height="2"/><inject name="pong"/></data>)"},
      {"assets/xml/pong.xml", R"(<data><sprite id="pong" width="2" height="2"/><inject name="ping"/></data>)"},
      {"assets/xml/nest.xml", R"(<data><layout id="l"><inject name="nest"/></layout></data>)"},
      {"assets/xml/fork.xml", R"(<data><layout id="f1"><inject name="fork"/></layout><layout id="f2"><inject name="fork"/></layout></data>)"},
      {"assets/xml/lib.xml", R"(<data><include id="lib"/><definition id="wide" width="30" height="3"/><default id="sprite" color="0xff0000ff"/></data>)"},
  });
  // A null diagnostic means that no message is looked for, as in the cases where the document is
  // simply valid or a repeated include ends by itself.
  struct Case {
    const char* what;
    const char* doc;
    std::vector<std::string> present, absent;
    const char* diagnostic;
  } cases[] = {
      {"a document that cannot be loaded", R"(<data><inject name="nothere"/><sprite id="after" width="2" height="2"/></data>)",
       {"after"}, {}, "document to inject \"nothere\" not found"},
      {"three elements", R"(<data><sprite id="before" width="2" height="2"/><inject name="three"/></data>)",
       {"before", "i1", "i2", "i3"}, {}, nullptr},
      {"a document that injects itself", R"(<data><inject name="self"/></data>)", {"s"}, {}, "injections go on past"},
      {"two documents that inject each other", R"(<data><inject name="ping"/></data>)", {"ping", "pong"}, {},
       "injections go on past"},
      {"a layout that injects its own document", R"(<data><inject name="nest"/></data>)", {"l"}, {},
       "nests layouts deeper than"},
      {"layouts that inject their document twice at every level", R"(<data><inject name="fork"/></data>)",
       {"f1"}, {}, "nests more than"},
      {"a path out of the content", R"(<data><inject name="raw:outside/evil"/><inject name="../../outside/evil"/></data>)",
       {}, {"evil"}, "leads outside the content folders"},
      {"a document that includes itself", R"(<data><include id="lib"/><sprite id="w" use_def="wide"/></data>)", {"w"}, {},
       nullptr},
  };
  // The endless cases need different limits. A chain of injections is stopped by its length and
  // nested layouts by their depth. Depth alone is not enough for "fork", which doubles at each
  // level: ten levels would already be 1024 layouts, so their number is limited too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TraceCapture traces;
    loadFresh(c.doc, c.present, c.absent);
    // The pointer is tested first, as a null text cannot be searched for.
    if (c.diagnostic) {
      EXPECT_TRUE(traces.mentions(c.diagnostic)) << c.diagnostic;
    }
  }
  // The injected elements stand where the <inject> stood, in their order.
  loadFresh(R"(<data><sprite id="a" width="2" height="2"/><inject name="three"/><sprite id="z" width="2" height="2"/></data>)");
  // Collects the names in the order of the container's slots, which shows where an injected
  // element was put and not just that it exists.
  std::vector<std::string> order;
  // A slot may hold something that is no widget, or a widget without a name. Both are skipped
  // before the name is read.
  for (int32_t i = 0; i < ui->group->slotCount(); ++i) {
    if (auto* w = dynamic_cast<IFlxUIWidget*>(ui->member(i)); w && w->name) order.push_back(*w->name);
  }
  // "screen" does not come from the document. The container has it as its first member, ahead of
  // the loaded elements.
  EXPECT_EQ(order, (std::vector<std::string>{"screen", "a", "i1", "i2", "i3", "z"}));
  // An included document lends its definitions under both names, and its
  // defaults apply.
  load(R"(<data><include id="lib"/><sprite id="w" use_def="wide"/></data>)");
  // The prefixed name leads to the included definition, while use_def="wide" above found it by its
  // plain name.
  EXPECT_TRUE(ui->getDefinition("include:wide").valid());
  auto* w = dynamic_cast<FlxUISprite*>(widget("w"));
  ASSERT_TRUE(w);
  // The width comes from the included definition and the blue fill from the included default,
  // neither of which the loading document contains.
  EXPECT_DOUBLE_EQ(w->get_width(), 30);
  EXPECT_EQ(w->get_pixels()->getPixel32(1, 1), 0xff0000ffu);
}

TEST_F(Layout, EveryDocumentLoadHasAPixelBudget) {
  // Sizes are charged before the bitmaps are made, so a short text cannot make the program ask for
  // gigabytes: 16384 × 16384 pixels of 4 bytes are 1 GiB for a single sprite.
  TraceCapture traces;
  // 244 bytes asking for three 16384 × 16384 bitmaps (3 GiB) and more.
  const std::string hostile =
      R"(<data><sprite id="a" width="16384" height="16384"/><chrome id="b" width="16384" height="16384"/>)"
      R"(<sprite id="c" width="16384" height="16384"/><button id="d" width="16000" height="16000"/></data>)";
  ASSERT_NO_THROW(load(hostile));
  EXPECT_EQ(finishLoads(), 1);
  // Not even the first one fits, so a widget can be refused without any other having used up the
  // budget.
  for (const char* id : {"a", "b", "c", "d"}) EXPECT_FALSE(widget(id)) << id;
  EXPECT_TRUE(traces.mentions("would take the document's bitmaps past"));

  // The budget is summed over one load, nested layouts included, and starts
  // afresh with the next load.
  const double saved = FlxUI::pixelBudget;
  // The budget is a static member and holds for every container, so the old value is kept and put
  // back at the end. 10000 pixels keep the sums small enough to follow.
  FlxUI::pixelBudget = 10000;
  // Each 60 × 60 widget costs 3600. A refused widget is not charged, which is why the small "s3"
  // still fits after "s2" was turned away.
  load(R"(<data>
    <sprite id="s1" width="60" height="60"/>
    <layout id="inner"><chrome id="n1" width="60" height="60"/></layout>
    <sprite id="s2" width="60" height="60"/>
    <sprite id="s3" width="10" height="10"/>
  </data>)");
  auto* inner = dynamic_cast<FlxUI*>(widget("inner"));
  ASSERT_TRUE(inner);
  EXPECT_TRUE(widget("s1"));
  EXPECT_TRUE(inner->getAsset("n1"));   // 7200 of 10000
  EXPECT_FALSE(widget("s2"));           // 10800 would pass the budget
  EXPECT_TRUE(widget("s3"));            // 7300
  // 90 × 90 = 8100 would not fit beside the 7300 of the load before, so this passes only if the
  // count starts again at zero.
  load(R"(<data><sprite id="again" width="90" height="90"/></data>)");
  EXPECT_TRUE(widget("again"));

  // Growing a widget is charged for what it adds: by a <change>, by an
  // <align> that resizes, and by a mode applied later (a budget of its own).
  load(R"(<data>
    <chrome id="c" width="10" height="10"/>
    <change id="c" width="200" height="200"/>
    <chrome id="r1" width="10" height="10"/><chrome id="r2" width="10" height="10"/>
    <align axis="vertical" resize="true" spacing="0"><bounds top="0" bottom="4000"/><objects value="r1,r2"/></align>
    <chrome id="small" width="10" height="10"/>
    <mode id="grow"><change id="small" width="90" height="90"/><change id="c" width="90" height="90"/></mode>
  </data>)");
  // The change would add 40000 - 100 = 39900 pixels and is refused, so the panel keeps the size it
  // had.
  EXPECT_DOUBLE_EQ(widget("c")->get_width(), 10);
  // Two shares of 4000 would make each panel 10 × 2000, which is 19900 pixels more. The alignment
  // leaves the heights alone.
  EXPECT_DOUBLE_EQ(widget("r1")->get_height(), 10);
  // Each change costs 90 × 90 - 10 × 10 = 8000. The first fits into the fresh budget of the mode,
  // the second does not, so their order in the document decides which widget grows.
  ui->setMode("grow");
  EXPECT_DOUBLE_EQ(widget("small")->get_width(), 90);  // 8000 more
  EXPECT_DOUBLE_EQ(widget("c")->get_width(), 10);      // another 8000 would pass 10000
  // Later tests in the same program would otherwise load with the small budget.
  FlxUI::pixelBudget = saved;
}

TEST_F(Layout, ColoursThatDoNotReadAreReportedAndTheirDefaultsUsed) {
  // The messages are counted at the end. "mud" stands in four attributes: the fill, the colour of
  // the text, its parameter and the panel. One message for each makes 4.
  TraceCapture traces;
  ASSERT_NO_THROW(load(R"(<data>
    <sprite id="fill" width="6" height="6" color="mud"/>
    <text id="t" text="x" color="mud" border="outline" border_color="#nope"><param type="color" value="mud"/><param type="int" value="4"/></text>
    <button id="b" label="Go" color="0xGG0000"/>
    <chrome id="panel" width="20" height="20" color="mud"/>
    <sprite id="after" width="4" height="4" color="0xff0000ff"/>
  </data>)"));
  EXPECT_EQ(finishLoads(), 1);
  // Every widget after a bad colour is still made, the last one included.
  for (const char* id : {"fill", "t", "b", "panel", "after"}) EXPECT_TRUE(widget(id)) << id;

  auto* fill = dynamic_cast<FlxUISprite*>(widget("fill"));
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->get_pixels()->getPixel32(3, 3) >> 24, 0u);  // a rectangle's default fill is transparent
  auto* after = dynamic_cast<FlxUISprite*>(widget("after"));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->get_pixels()->getPixel32(1, 1), 0xff0000ffu);

  auto* t = dynamic_cast<FlxUIText*>(widget("t"));
  ASSERT_TRUE(t);
  // The mask leaves out the alpha byte, so just red, green and blue are compared.
  EXPECT_EQ(t->get_color() & 0xFFFFFFu, 0xFFFFFFu);  // white, the text default
  EXPECT_EQ(t->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  // The style of the border is kept when its colour does not read; the colour alone becomes 0.
  EXPECT_EQ(t->get_borderColor(), 0u);
  ASSERT_TRUE(t->get_params());
  ASSERT_EQ(t->get_params()->items.size(), 2u);
  // The colour parameter turns into null and stays in its place, so the number 4 is still found at
  // index 1.
  EXPECT_TRUE(t->get_params()->items[0].isNull());
  EXPECT_EQ(t->get_params()->items[1].asInt(), 4);

  // One line per bad attribute, naming the text that did not read.
  EXPECT_EQ(traces.count("\"mud\" is no colour"), 4);
  EXPECT_EQ(traces.count("\"#nope\" is no colour"), 1);
  EXPECT_EQ(traces.count("\"0xGG0000\" is no colour"), 1);
}

TEST_F(Layout, PostLoadPassPlacesAgainstWidgetsLoadedLater) {
  load(R"(<data>
    <sprite id="early" width="10" height="10"><anchor x="late.right" y="late.bottom"/></sprite>
    <sprite id="late" x="100" y="50" width="20" height="30"/>
    <sprite id="front" width="5" height="5" send_to="back"/>
    <chrome id="panel" x="30" y="40" width="10" height="10"/>
    <change id="panel" width="20"/>
    <chrome id="moved" x="30" y="40" width="10" height="10"/>
    <change id="moved" x="5"/>
  </data>)");
  // "late" does not exist yet when "early" is read, so the anchor can be worked out only after all
  // elements are loaded: 100 + 20 = 120 and 50 + 30 = 80.
  EXPECT_DOUBLE_EQ(widget("early")->get_x(), 120);
  EXPECT_DOUBLE_EQ(widget("early")->get_y(), 80);
  // "send_to" back puts the widget first among the container's members.
  EXPECT_EQ(ui->member(0), dynamic_cast<FlxSprite*>(widget("front")));
  // A <change> changes what it names and leaves the widget where its own
  // element put it; one that says where places it again.
  IFlxUIWidget* panel = widget("panel");
  EXPECT_DOUBLE_EQ(panel->get_width(), 20);
  EXPECT_DOUBLE_EQ(panel->get_x(), 30);
  EXPECT_DOUBLE_EQ(panel->get_y(), 40);
  // Once a <change> gives a position, the place is worked out from the change alone. It says
  // nothing of y, which becomes 0 and does not stay at 40.
  EXPECT_DOUBLE_EQ(widget("moved")->get_x(), 5);
  EXPECT_DOUBLE_EQ(widget("moved")->get_y(), 0);
}

TEST_F(Layout, DefaultModesFailureChecksCursorListsAndNestedLayouts) {
  // The document has a mode that is applied by itself and one that is not, a <failure> check that
  // is met and one that is not, and a cursor list that names a widget which does not exist.
  load(R"(<data>
    <sprite id="wide" width="400" height="10"/>
    <sprite id="narrow" width="40" height="10"/>
    <mode id="compact" is_default="true"><hide id="wide"/></mode>
    <mode id="other"><hide id="narrow"/></mode>
    <failure target="wide" property="width" compare="&gt;" value="50%"/>
    <failure target="narrow" property="w" compare="&gt;" value="50%"/>
    <cursor><list ids="wide,narrow"/><list ids="narrow,ghost"/></cursor>
    <layout id="inner" x="10" y="5"><sprite id="in" x="2" width="5" height="5"/><sprite id="span" width="screen.width" height="1"/></layout>
  </data>)");
  // The mode marked as the default is applied once everything is loaded.
  EXPECT_EQ(ui->get_currMode(), std::optional<std::string>("compact"));
  // Hiding "wide" shows that the mode was really carried out and not just recorded. "narrow" stays
  // visible because "other" is not the default.
  EXPECT_FALSE(dynamic_cast<FlxBasic*>(widget("wide"))->get_visible());
  EXPECT_TRUE(dynamic_cast<FlxBasic*>(widget("narrow"))->get_visible());
  // 400 is wider than half the 640 screen by 80; 40 is not.
  EXPECT_TRUE(ui->failed);
  // The amount is that of the check that was met; the later one, which was not, does not reset it.
  EXPECT_DOUBLE_EQ(ui->failed_by, 80);
  ASSERT_TRUE(ui->cursorLists);
  // The number of lists is tested before they are indexed. In the second list "ghost" finds
  // nothing and is left out, so one entry remains and no null is stored.
  ASSERT_EQ(ui->cursorLists->size(), 2u);
  EXPECT_EQ((*ui->cursorLists)[0].size(), 2u);
  EXPECT_EQ((*ui->cursorLists)[1].size(), 1u);
  // A nested layout is a container of its own, placed as a whole; its
  // widgets are registered there and measure against the root's screen.
  auto* inner = dynamic_cast<FlxUI*>(widget("inner"));
  ASSERT_TRUE(inner);
  EXPECT_DOUBLE_EQ(inner->get_x(), 10);
  // Names are kept by each container for itself, so a widget inside the layout has to be looked up
  // through the layout.
  EXPECT_FALSE(ui->getAsset("in"));
  ASSERT_TRUE(inner->getAsset("in"));
  // Positions are absolute once loaded: the layout's 10 plus the sprite's own 2.
  EXPECT_DOUBLE_EQ(inner->getAsset("in")->get_x(), 12);
  // The inner layout has no "screen" of its own. That "span" is still 640 wide shows that the
  // reference was looked up in the container around it.
  EXPECT_FALSE(inner->getAsset("screen", false));
  EXPECT_DOUBLE_EQ(inner->getAsset("span")->get_width(), 640);
  // The nested layout is part of the same load and does not report an end of its own.
  EXPECT_EQ(finishLoads(), 1);
}

}  // namespace
