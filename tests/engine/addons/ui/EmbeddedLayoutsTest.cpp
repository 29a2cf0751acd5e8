// The widget library's three layout documents are part of the program: each
// answers by its id through the layout reader with no asset folder, starts
// with the XML declaration, has the root <data> and holds its elements in
// the order the widgets stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/U.h"
#include "engine/system/FlxAssets.h"
#include "platform/Assets.h"

namespace {

// The tests compare each embedded layout with a table of the tags and ids expected of its
// top-level children. One test walks every document in the table, first as raw text and then as a
// parsed tree. The other looks deeper into the popup layout, at its button parameters and the
// steps of its modes. Both make the engine's resources available before the first lookup.
struct Element {
  std::string tag, id;
};
struct Document {
  // A pointer to the library's own constant can be stored here whatever order static objects are
  // initialised in; it is read only once the tests run.
  const std::string* id;
  std::vector<Element> elements;
};

const Document kDocuments[] = {
    {&FlxUIAssets::XML_DEFAULT_POPUP_ID,
     {{"sprite", "black"}, {"chrome", "back"}, {"text", "title"}, {"text", "body"}, {"button", "btn0"},
      {"button", "btn1"}, {"button", "btn2"}, {"mode", "1btn"}, {"mode", "2btn"}, {"mode", "3btn"}}},
    {&FlxUIAssets::XML_DEFAULT_LOADING_SCREEN_ID,
     {{"sprite", "black"}, {"chrome", "back"}, {"text", "title"}, {"text", "body"}, {"button", "btn_cancel"},
      {"button", "btn_ok"}, {"chrome", "bar_back"}, {"chrome", "bar"}, {"mode", "can_cancel"},
      {"mode", "no_cancel"}, {"mode", "finished"}}},
    {&FlxUIAssets::XML_DEFAULTS_ID,
     {{"definition", "sans10"}, {"definition", "sans12"}, {"definition", "sans16"}, {"tab_menu", "tab_menu"}}},
};

TEST(EmbeddedLayoutsTest, EachDocumentAnswersByItsIdWithItsElementsInOrder) {
  ensureEngineResources();
  for (const Document& doc : kDocuments) {
    SCOPED_TRACE(*doc.id);
    std::optional<std::string> text = platform::Assets::getText(*doc.id + ".xml");
    ASSERT_TRUE(text);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that does not scan the document.
    EXPECT_EQ(text->rfind("<?xml version=\"1.0\" encoding=\"utf-8\"", 0), 0u);
    // The state's two tries: under the layout folder (absent), then the id alone.
    EXPECT_FALSE(U::xml(*doc.id).valid());
    Xml root = U::xml(*doc.id, "xml", true, "");
    ASSERT_TRUE(root.valid());
    EXPECT_EQ(root.name(), "data");
    std::vector<Xml> children = root.elements();
    // This must stop the test on a mismatch, because the loop uses one index for both lists and
    // would run past the end of the shorter expected one.
    ASSERT_EQ(children.size(), doc.elements.size());
    for (size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(children[i].name(), doc.elements[i].tag) << i;
      EXPECT_EQ(U::xml_name(children[i]), doc.elements[i].id) << i;
    }
  }
}

TEST(EmbeddedLayoutsTest, PopupButtonsCarryTheirNumbersAndModesTheirSteps) {
  ensureEngineResources();
  Xml root = U::xml(FlxUIAssets::XML_DEFAULT_POPUP_ID, "xml", true, "");
  ASSERT_TRUE(root.valid());
  const char* buttons[] = {"btn0", "btn1", "btn2"};
  std::vector<Xml> all = root.elements("button");
  // The loop indexes three buttons, so a different count has to end the test here.
  ASSERT_EQ(all.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(U::xml_name(all[size_t(i)]), buttons[i]);
    Xml param = all[size_t(i)].element("param");
    EXPECT_EQ(param.attrOr("type", ""), "int");
    // Each button's value is its own position, written as text: btn2 carries "2".
    EXPECT_EQ(param.attrOr("value", ""), std::to_string(i));
  }
  // Tags are listed in document order with repeats kept, so "2btn" needs exactly two "change"
  // steps after its "align".
  struct Steps {
    const char* mode;
    std::vector<std::string> tags;
  } modes[] = {{"1btn", {"show", "hide", "change", "position"}},
               {"2btn", {"show", "hide", "align", "change", "change"}},
               {"3btn", {"show", "align", "change", "change", "change"}}};
  std::vector<Xml> found = root.elements("mode");
  ASSERT_EQ(found.size(), 3u);
  for (size_t m = 0; m < 3; ++m) {
    EXPECT_EQ(U::xml_name(found[m]), modes[m].mode);
    std::vector<std::string> tags;
    for (const Xml& step : found[m].elements()) tags.push_back(step.name());
    EXPECT_EQ(tags, modes[m].tags) << modes[m].mode;
  }
  // The first mode, "1btn", is the one marked as the default.
  EXPECT_TRUE(U::xml_bool(found[0], "is_default"));
}

}  // namespace
