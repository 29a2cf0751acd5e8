/*
 * Parses short texts, then either asks element handles for names, attributes, order and text or
 * prints the tree back and compares strings. Each test parses its own documents, so no tree is
 * shared between them. Edits made through a handle show in the print of the document that owns it,
 * which is how moves, copies and removals are told apart. The rest covers input that must raise
 * Error and nesting too deep for recursion.
 */
#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "runtime/Xml.h"

namespace {
// The second SubTexture puts y before x, so document order can be told from a sorted order, and
// the empty frameX gives an attribute that is present without a value.
const char* kAtlas = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="notes.png">
  <!-- frames -->
  <SubTexture name="arrow0000" x="0" y="0" width="154" height="157" frameX=""/>
  <SubTexture name="arrow0001" y="157" x="0" width="154" height="157" rotated="true"/>
</TextureAtlas>)";
}

TEST(Xml, ReadsElementsAndAttributesInDocumentOrder) {
  Xml doc = Xml::parse(kAtlas);
  EXPECT_EQ(doc.kind(), Xml::Kind::Document);
  Xml root = doc.firstElement();
  ASSERT_TRUE(root);
  EXPECT_EQ(root.name(), "TextureAtlas");
  auto subs = root.elements("SubTexture");
  ASSERT_EQ(subs.size(), 2u);
  EXPECT_EQ(subs[1].attributeNames(), (std::vector<std::string>{"name", "y", "x", "width", "height", "rotated"}));
  // Present-but-empty differs from absent; names are case-sensitive.
  EXPECT_TRUE(subs[0].has("frameX"));
  EXPECT_EQ(subs[0].attr("frameX"), std::optional<std::string>(""));
  EXPECT_FALSE(subs[0].has("frameY"));
  EXPECT_EQ(subs[0].attr("Name"), std::nullopt);
  EXPECT_EQ(subs[0].parent(), root);
  EXPECT_EQ(subs[0].nextSiblingElement(), subs[1]);
  EXPECT_EQ(root.children().size(), 2u);  // comments are not kept
}

TEST(Xml, CompactPrintAddsNoWhiteSpaceAndReparses) {
  Xml doc = Xml::parse("<a x=\"1\">\n  <b y=\"&lt;2&gt;\"/>\n  <c>t &amp; u</c>\n</a>");
  std::string compact = doc.print();
  // Text of white space alone is dropped, while the text in c keeps its spaces. Inside the
  // attribute the less-than sign stays escaped and the greater-than sign does not, which is still
  // valid XML.
  EXPECT_EQ(compact, "<a x=\"1\"><b y=\"&lt;2>\"/><c>t &amp; u</c></a>");
  EXPECT_EQ(Xml::parse(compact).print(), compact);
  EXPECT_EQ(doc.firstElement().element("b").attr("y"), std::optional<std::string>("<2>"));
}

TEST(Xml, EditsMoveWithinADocumentAndCopyAcrossDocuments) {
  Xml doc = Xml::parse("<root><a/><b/></root>");
  Xml root = doc.firstElement();
  // b is already a child of root, so inserting it at 0 moves it and leaves no second b behind.
  root.insertChild(root.element("b"), 0);
  EXPECT_EQ(doc.print(), "<root><b/><a/></root>");
  Xml other = Xml::parse("<x k=\"v\"><y/></x>");
  Xml copied = root.appendChild(other.firstElement());
  copied.setAttr("k", "w");
  EXPECT_EQ(other.print(), "<x k=\"v\"><y/></x>");
  EXPECT_EQ(doc.print(), "<root><b/><a/><x k=\"w\"><y/></x></root>");
  EXPECT_TRUE(root.removeChild(root.element("a")));
  // False because this element belongs to the other document; what root holds is a copy of it.
  EXPECT_FALSE(root.removeChild(other.firstElement()));
  Xml deep = root.deepCopy();
  deep.setAttr("z", "1");
  EXPECT_FALSE(root.has("z"));
  EXPECT_EQ(deep.print(), "<root z=\"1\"><b/><x k=\"w\"><y/></x></root>");
}

// A document from outside may nest far deeper than a call stack holds;
// removing such a subtree (as detaching a layout definition or mode does)
// must finish.
TEST(Xml, RemovingADeeplyNestedChildFinishes) {
  constexpr int kDepth = 400000;
  std::string text = "<root><keep/><deep>";
  for (int i = 0; i < kDepth; ++i) text += "<a>";
  for (int i = 0; i < kDepth; ++i) text += "</a>";
  text += "</deep><after/></root>";
  Xml doc = Xml::parse(text);
  Xml root = doc.firstElement();
  // A removal that used one call per level would need 400000 stack frames here.
  EXPECT_TRUE(root.removeChild(root.element("deep")));
  EXPECT_EQ(doc.print(), "<root><keep/><after/></root>");
}

TEST(Xml, HandlesKeepTheirDocumentAlive) {
  Xml child;
  {
    Xml doc = Xml::parse("<a><b n=\"1\"/></a>");
    // The handle outlives doc, so it has to hold a share of the document itself.
    child = doc.firstElement().element("b");
  }
  EXPECT_EQ(child.attr("n"), std::optional<std::string>("1"));
  EXPECT_EQ(child.document().firstElement().name(), "a");
}

TEST(Xml, MalformedDocumentsRaiseWithPosition) {
  try {
    Xml::parse("<a>\n  <b></a>");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
  EXPECT_THROW(Xml::parse("<a"), Error);
}

TEST(Xml, EntityDeclarationsAreRefused) {
  const char* bomb = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [
 <!ENTITY lol "lol">
 <!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
 <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
]>
<lolz>&lol3;</lolz>)";
  // Expanded, lol3 would be ten times ten copies of lol, 300 characters, and each further level
  // would multiply that by ten.
  EXPECT_THROW(Xml::parse(bomb), Error);
  const char* external = R"(<!DOCTYPE r [<!ENTITY xxe SYSTEM "file:///etc/passwd">]><r>&xxe;</r>)";
  EXPECT_THROW(Xml::parse(external), Error);
  // A plain doctype without declarations is skipped, not expanded.
  Xml ok = Xml::parse("<!DOCTYPE r><r>&amp;</r>");
  EXPECT_EQ(ok.firstElement().innerText(), "&");
}
