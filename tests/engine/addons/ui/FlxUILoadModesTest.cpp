// The layout reader's conditions, conditional sections, changes and modes
// on a running 640 × 360 game: aspect-ratio and variable tests (and their
// inversion), locale, build-flag and window sections, modes applied to a
// nested container.
#include <gtest/gtest.h>

#include <string>

#include "LayoutTestEnv.h"
#include "engine/addons/ui/interfaces/IFireTongue.h"

namespace {

using LayoutModes = LayoutTestEnv;

Xml layoutNode(const std::string& text) { return Xml::parse(text).firstElement(); }

class Locale : public IFireTongue {
 public:
  std::string get(const std::string& flag, const std::string&, bool) override { return flag; }
  std::string getFont(const std::string& name) override { return name; }
  int32_t getFontSize(const std::string&, int32_t size) override { return size; }
  std::string get_locale() const override { return "de-DE"; }
};

TEST_F(LayoutModes, ConditionsHoldAsWritten) {
  ui->setVariable("count", "3");
  ui->setVariable("four", "4");
  ui->setVariable("skin", "Dark");
  struct Case {
    const char* condition;
    bool passes;
  } cases[] = {
      {R"(<load_if aspect_ratio="1.5"/>)", true},  // no tolerance: every screen
      {R"(<load_if aspect_ratio="1.5" tolerance="0.1"/>)", false},
      {R"(<load_if aspect_ratio="1.5" tolerance="0.3"/>)", true},
      {R"(<load_if aspect_ratio="1.5" tolerance_minus="0.3"/>)", true},  // the screen is wider
      {R"(<load_if aspect_ratio="1.5" tolerance_plus="0.1"/>)", false},
      {R"(<load_if resolution="640,360"/>)", true},
      {R"(<load_if resolution="630,360" tolerance="10,0"/>)", true},
      {R"(<load_if resolution="630,360"/>)", false},
      {R"(<load_if variable="skin=Dark"/>)", true},
      {R"(<load_if variable="skin=dark"/>)", false},  // letter case counts
      {R"(<load_if variable="count&gt;=3" type="int"/>)", true},
      {R"(<load_if variable="four!=3" type="int"/>)", true},  // "!=" is not read as "="
      {R"(<load_if variable="nobody="/>)", true},             // unknown: the empty text
      {R"(<load_if variable="count=3" is="false"/>)", false},
      {R"(<load_if variable="no operator" is="false"/>)", false},
      {R"(<load_if aspect_ratio="1.5" tolerance="0.1" is="false"/>)", true},
      {R"(<load_if zephdef="mobile" value="false"/>)", true},
      {R"(<load_if zephdef="mobile"/>)", false},
      {R"(<load_if zephdef="DESKTOP"/>)", true},
  };
  for (const Case& c : cases) {
    Xml condition = layoutNode(c.condition);
    EXPECT_EQ(ui->_loadTest(condition), c.passes) << c.condition;
    // As a condition child of an element the same holds.
    Xml holder = layoutNode(std::string("<sprite>") + c.condition + "</sprite>");
    EXPECT_EQ(ui->_loadTest(holder), c.passes) << c.condition;
  }
  EXPECT_TRUE(ui->checkVariable("count", "2.5", "float", ">"));
  EXPECT_FALSE(ui->checkVariable("count", "3", "float", "~"));
}

TEST_F(LayoutModes, ConditionalSectionsRewriteTheElement) {
  Xml e = layoutNode(R"(<sprite width="1">
    <locale name="DE-de"><change width="2"/></locale>
    <zephdef><change height="7"/></zephdef>
    <window name="640,360"><change color="0xff00ff00"/></window>
    <window name="800,600"><change color="0xffff0000"/></window>
  </sprite>)");
  Xml plain = ui->applyNodeConditionals(e);
  EXPECT_FALSE(plain == e);                  // a copy; the document stays as written
  EXPECT_EQ(e.attrOr("width", ""), "1");
  EXPECT_EQ(plain.attrOr("width", ""), "1");  // no provider: no locale applies
  EXPECT_EQ(plain.attrOr("height", ""), "7");  // a nameless build flag is never set
  EXPECT_EQ(plain.attrOr("color", ""), "0xff00ff00");
  Locale german;
  ui->set_tongue(&german);
  EXPECT_EQ(ui->applyNodeConditionals(e).attrOr("width", ""), "2");
  ui->set_tongue(nullptr);
  Xml none = layoutNode(R"(<sprite width="1"/>)");
  EXPECT_TRUE(ui->applyNodeConditionals(none) == none);
}

TEST_F(LayoutModes, ModesChangeTheirTargetsAndNestedContainers) {
  load(R"(<data>
    <chrome id="panel" x="30" y="40" width="50" height="20"/>
    <layout id="inner"><chrome id="deep" width="10" height="10"/><mode id="hide"><hide id="deep"/></mode></layout>
    <mode id="wider"><change id="panel" width="80"/></mode>
    <mode id="hide"><hide id="panel"/></mode>
  </data>)");
  ui->setMode("wider");
  IFlxUIWidget* panel = widget("panel");
  EXPECT_DOUBLE_EQ(panel->get_width(), 80);
  EXPECT_DOUBLE_EQ(panel->get_height(), 20);  // a change of width only keeps the height
  EXPECT_DOUBLE_EQ(panel->get_x(), 30);
  // A mode given to a target runs in that container, and the caller records it.
  auto* inner = dynamic_cast<FlxUI*>(widget("inner"));
  ASSERT_TRUE(inner);
  ui->setMode("hide", "inner");
  EXPECT_EQ(ui->get_currMode(), std::optional<std::string>("hide"));
  EXPECT_FALSE(dynamic_cast<FlxBasic*>(inner->getAsset("deep"))->get_visible());
  EXPECT_TRUE(dynamic_cast<FlxBasic*>(panel)->get_visible());
  // The current mode again does nothing, even with another target.
  ui->setMode("hide");
  EXPECT_TRUE(dynamic_cast<FlxBasic*>(panel)->get_visible());
}

}  // namespace
