// Layout-node attribute readers (absent against empty, number and colour
// rules) and layout documents: assets, live files inside the content
// folders, atomic writes, copies, pretty-printing, and hostile documents.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "UTestEnv.h"
#include "tests/fixtures/ErrorText.h"
#include "engine/addons/ui/U.h"
#include "engine/math/FlxPoint.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

// One element <n .../> with the given attributes text.
Xml node(const std::string& attributes) { return Xml::parse("<n " + attributes + "/>").firstElement(); }

// Binary mode keeps the bytes as written, so expected strings can be compared exactly, newlines
// included. A file that cannot be opened reads as "", which makes the comparison fail instead of
// throwing.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The default stands in for an absent attribute; an attribute that is there but empty counts as a
// value. So a="" gives "" even with default "d", while a node without `a` gives "d".
TEST(UNodeReaders, TextAndFlagAbsentAgainstEmpty) {
  EXPECT_EQ(U::xml_str(node("a=\"\""), "a", false, "d"), "");
  EXPECT_EQ(U::xml_str(node(""), "a", false, "d"), "d");
  EXPECT_EQ(U::xml_str(node(""), "a"), "");
  EXPECT_EQ(U::xml_str(node("a=\"MiXed\""), "a", true), "mixed");
  EXPECT_EQ(U::xml_str(node("a=\"MiXed\""), "a"), "MiXed");
  EXPECT_EQ(U::xml_str(node("A=\"x\""), "a", false, "d"), "d");  // names are case-sensitive
  EXPECT_EQ(U::xml_str(Xml(), "a", false, "d"), "d");               // no node: nothing present

  struct Case {
    const char* attrs;
    bool def, expected;
  };
  // Besides "1", only the word "true" in any letter case is true; the trailing space in "true "
  // already makes it false. In each row that has the attribute, `def` is the opposite of
  // `expected`, so a reader that wrongly fell back to the default would fail. The last two rows
  // show the default deciding when the attribute is absent.
  const Case bools[] = {
      {"a=\"TRUE\"", false, true}, {"a=\"True\"", false, true}, {"a=\"1\"", false, true},
      {"a=\"yes\"", true, false},  {"a=\"0\"", true, false},    {"a=\"\"", true, false},
      {"a=\"true \"", true, false}, {"", true, true},           {"", false, false},
  };
  for (const Case& c : bools) EXPECT_EQ(U::xml_bool(node(c.attrs), "a", c.def), c.expected) << c.attrs;
}

TEST(UNodeReaders, IntegersAndFloats) {
  struct IntCase {
    const char* attrs;
    int32_t def, expected;
  };
  // Unreadable text gives 0, not the default: "abc" with default 5 is 0, and 5 comes back just
  // when the attribute is absent. Reading stops at the first character that does not fit, so
  // "12px" is 12 and "1.9" is 1. "0xFFFFFFFF" fills all 32 bits and comes out as -1, and the
  // leading zero in "-012x" does not switch to octal.
  const IntCase ints[] = {
      {"a=\"0x1F\"", 0, 31},  {"a=\"0X1f\"", 0, 31},      {"a=\"12px\"", 0, 12},   {"a=\"abc\"", 5, 0},
      {"", 5, 5},             {"a=\"\"", 5, 0},           {"a=\"-7\"", 0, -7},     {"a=\" 42\"", 0, 42},
      {"a=\"0x\"", 5, 0},     {"a=\"0xFFFFFFFF\"", 0, -1}, {"a=\"1.9\"", 0, 1},    {"a=\"+3\"", 0, 3},
      // Hexadecimal only right at the start: after a sign or white space the
      // decimal reading stops at the "x".
      {"a=\"-0x10\"", 5, 0},  {"a=\"+0x10\"", 5, 0},      {"a=\" 0x1F\"", 5, 0}, {"a=\"-012x\"", 0, -12},
  };
  for (const IntCase& c : ints) EXPECT_EQ(U::xml_i(node(c.attrs), "a", c.def), c.expected) << c.attrs;

  // Floats take an exponent (1.5e2 is 150), skip leading white space and ignore trailing text.
  EXPECT_DOUBLE_EQ(U::xml_f(node("a=\"1.5e2\""), "a"), 150);
  EXPECT_DOUBLE_EQ(U::xml_f(node("a=\" -0.25x\""), "a"), -0.25);
  EXPECT_DOUBLE_EQ(U::xml_f(node(""), "a", 2.5), 2.5);
  // Here text that is no number gives NaN, where the integer reader gives 0; in both the default
  // is kept for absence. NaN equals nothing, itself included, hence isnan.
  EXPECT_TRUE(std::isnan(U::xml_f(node("a=\"abc\""), "a", 2.5)));
  EXPECT_TRUE(std::isnan(U::xml_f(node("a=\"\""), "a", 2.5)));
}

TEST(UNodeReaders, ColoursAndTheirError) {
  // Six digits get an opaque alpha, so 0xFF0000 becomes 0xFFFF0000, while eight digits carry their
  // own, here 0x80.
  EXPECT_EQ(U::xml_color(node("c=\"0xFF0000\""), "c"), FlxColor(0xFFFF0000u));
  EXPECT_EQ(U::xml_color(node("c=\"#80112233\""), "c"), FlxColor(0x80112233u));
  EXPECT_EQ(U::xml_color(node("c=\"Red\""), "c"), FlxColor(0xFFFF0000u));
  // Unlike the text reader, an empty colour counts as absent and gives the default; with no
  // default given, an absent colour leaves the optional empty.
  EXPECT_EQ(U::xml_color(node("c=\"\""), "c", true, FlxColor(7u)), FlxColor(7u));
  EXPECT_EQ(U::xml_color(node(""), "c", false, FlxColor(7u)), FlxColor(7u));
  EXPECT_FALSE(U::xml_color(node(""), "c"));
  // The message quotes the text after lower-casing, so "NoColour" appears as "nocolour". The whole
  // message is compared, so changing its wording breaks these checks.
  EXPECT_EQ(errorText([] { U::xml_color(node("c=\"NoColour\""), "c"); }),
            "U.parseHex() unable to parse hex String nocolour");
  EXPECT_EQ(errorText([] { U::xml_color(node("c=\"0xFF00\""), "c"); }),
            "U.parseHex() unable to parse hex String 0xff00");
}

TEST(UNodeReaders, ListsSplitAtEveryCommaUntrimmed) {
  using Strs = std::vector<std::string>;
  // Lower-casing is on unless the third argument turns it off, and the space after the comma stays
  // in the item. The parentheses around the expected list keep its commas from splitting the
  // macro's arguments.
  EXPECT_EQ(U::xml_strArray(node("l=\"A, B\""), "l"), (Strs{"a", " b"}));
  EXPECT_EQ(U::xml_strArray(node("l=\"A, B\""), "l", false), (Strs{"A", " B"}));
  EXPECT_EQ(U::xml_strArray(node("l=\"a,,b\""), "l"), (Strs{"a", "", "b"}));
  // A wholly empty attribute gives the default, not a list of one empty string, though an empty
  // item between two commas is kept.
  EXPECT_EQ(U::xml_strArray(node("l=\"\""), "l", true, Strs{"d"}), (Strs{"d"}));
  EXPECT_FALSE(U::xml_strArray(node(""), "l"));

  // Each item follows the single-integer rules: "0x10" is 16, "x" is 0 and " 4" is 4. A bad item
  // therefore holds its place, and later items keep their index.
  EXPECT_EQ(U::xml_iArray(node("l=\"1,0x10,x, 4,-2\""), "l"), (std::vector<int32_t>{1, 16, 0, 4, -2}));
  EXPECT_FALSE(U::xml_iArray(node("l=\"\""), "l"));
  EXPECT_FALSE(U::xml_iArray(node(""), "l"));
  auto floats = U::xml_fArray(node("l=\"1.5,x\""), "l");
  // The two asserts stop the test before the list is dereferenced and indexed below. The
  // unreadable second item must stay in the list as NaN, giving two elements.
  ASSERT_TRUE(floats);
  ASSERT_EQ(floats->size(), 2u);
  EXPECT_DOUBLE_EQ((*floats)[0], 1.5);
  EXPECT_TRUE(std::isnan((*floats)[1]));
  EXPECT_FALSE(U::xml_fArray(node(""), "l"));

  EXPECT_EQ(U::xml_colorArray(node("l=\"Red,0x00FF00\""), "l"),
            (std::vector<FlxColor>{FlxColor(0xFFFF0000u), FlxColor(0xFF00FF00u)}));
  // One bad colour fails the whole list, even after a good one; no partial list is returned.
  EXPECT_EQ(errorText([] { U::xml_colorArray(node("l=\"red,Bogus\""), "l"); }),
            "U.parseHex() unable to parse hex String bogus");
  EXPECT_FALSE(U::xml_colorArray(node(""), "l"));
}

TEST(UNodeReaders, PointsNamesBlendsAndImages) {
  // `text` is optional so that the table can tell an absent text from an empty one. Where `some`
  // is false no point is expected, and x and y are not looked at.
  struct Case {
    std::optional<std::string> text;
    bool some;
    double x, y;  // NaN where the reading fails
  };
  const double nan = std::nan("");
  // A point needs exactly two parts, parted by a comma or an "x", with parentheses and spaces
  // allowed. One part ("7") or three ("1,2,3") give no point. "x=3" does give one, with NaN for x
  // and 3 for y, so callers can meet half-read points.
  const Case points[] = {
      {"(10, 20)", true, 10, 20}, {"10x20", true, 10, 20}, {"(1.5, 2)", true, 1.5, 2}, {"x=3", true, nan, 3},
      {"7", false, 0, 0},         {"1,2,3", false, 0, 0},  {"", false, 0, 0},          {std::nullopt, false, 0, 0},
  };
  for (const Case& c : points) {
    // The view passed in refers to the string inside the table row, which outlives the call.
    Ref<FlxPoint> p = U::pointify(c.text ? std::optional<std::string_view>(*c.text) : std::nullopt);
    ASSERT_EQ(bool(p), c.some) << c.text.value_or("(none)");
    if (!p) continue;
    // NaN would fail an equality check against itself, so rows that expect it need their own test.
    if (std::isnan(c.x)) EXPECT_TRUE(std::isnan(p->get_x()));
    else EXPECT_DOUBLE_EQ(p->get_x(), c.x);
    EXPECT_DOUBLE_EQ(p->get_y(), c.y);
  }
  auto def = make<FlxPoint>(1, 1);
  // The default comes back for an absent attribute; readable text wins over it.
  EXPECT_EQ(U::xml_pt(node(""), "p", def), def);
  ASSERT_TRUE(U::xml_pt(node("p=\"3x4\""), "p", def));
  EXPECT_DOUBLE_EQ(U::xml_pt(node("p=\"3x4\""), "p", def)->get_y(), 4);

  // An empty `name` is passed over in favour of `id`, and whichever is used comes out in lower
  // case. With both empty or absent the name is "".
  EXPECT_EQ(U::xml_name(node("name=\"\" id=\"Foo\"")), "foo");
  EXPECT_EQ(U::xml_name(node("name=\"Bar\" id=\"Foo\"")), "bar");
  EXPECT_EQ(U::xml_name(node("id=\"\"")), "");

  using platform::BlendMode;
  // Letter case does not matter. A name that is not mapped, such as "shader" or "glow", quietly
  // becomes NORMAL and raises no error, so a misspelt mode shows up just as plain drawing.
  EXPECT_EQ(U::blendModeFromString("MULTIPLY"), BlendMode::MULTIPLY);
  EXPECT_EQ(U::blendModeFromString("hardlight"), BlendMode::HARDLIGHT);
  EXPECT_EQ(U::blendModeFromString("shader"), BlendMode::NORMAL);
  EXPECT_EQ(U::blendModeFromString("glow"), BlendMode::NORMAL);
  EXPECT_EQ(U::xml_blend(node(""), "b"), BlendMode::NORMAL);
  EXPECT_EQ(U::xml_blend(node("b=\"Add\""), "b"), BlendMode::ADD);

  // The value is turned into a path: lower-cased, hyphen changed to underscore, then put between
  // "assets/gfx/" and ".png". An empty or absent value must stay "" and not become a path with no
  // file name.
  EXPECT_EQ(U::xml_gfx(node("g=\"ui/Panel-A\""), "g"), "assets/gfx/ui/panel_a.png");
  EXPECT_EQ(U::xml_gfx(node("g=\"\""), "g"), "");
  EXPECT_EQ(U::xml_gfx(node(""), "g", false), "");
}

// Runs each test with the scratch folder as the working directory. That directory and the file
// system's fault hook belong to the whole process, so both have to be put back or later tests
// would inherit them.
class ULayoutDocuments : public UTestEnv {
 protected:
  void SetUp() override {
    UTestEnv::SetUp();
    savedDir = std::filesystem::current_path();
    std::filesystem::current_path(root);  // live files resolve under ./assets and ./mods
  }
  // Clearing the hook here covers tests that leave early on a failed assertion with a fault still
  // set. The old directory is restored before the base cleans up, so the process is no longer
  // standing in the scratch folder by then.
  void TearDown() override {
    platform::FileSystem::setFaultHook(nullptr);
    std::filesystem::current_path(savedDir);
    UTestEnv::TearDown();
  }
  std::filesystem::path savedDir;
};

TEST_F(ULayoutDocuments, AssetDocumentsByIdWithRawPrefixes) {
  // The XML declaration and the comment before <menu> must be skipped, as the lookups below read
  // attributes straight from the returned root element. The different `id` values tell which of
  // the three menu files was found.
  addFile("assets/xml/menu.xml", "<?xml version=\"1.0\"?><!-- c --><menu id=\"main\"/>", "TEXT");
  addFile("assets/ui/menu.xml", "<menu id=\"raw\"/>", "TEXT");
  addFile("assets/xml/blank.xml", "   ", "TEXT");
  addFile("assets/xml/sub/menu.xml", "<menu id=\"sub\"/>", "TEXT");
  addFile("assets/xml/none.xml", "<!-- only a comment -->", "TEXT");
  addFile("assets/xml/broken.xml", "<menu><unclosed></menu>", "TEXT");
  addFile("assets/json/cfg.json", "{\"w\": 3, \"names\": [\"a\"]}", "TEXT");
  addFile("assets/json/empty.json", "", "TEXT");
  addFile("assets/json/bad.json", "{\"w\": ", "TEXT");
  registerAssets();
  TraceCapture traces;

  EXPECT_EQ(U::xml("menu").attr("id"), "main");
  EXPECT_EQ(U::xml("RAW:assets/ui/menu").attr("id"), "raw");
  EXPECT_EQ(U::xml("raw:assets/ui/menu").attr("id"), "raw");
  EXPECT_FALSE(U::xml("Raw:assets/ui/menu").valid());  // only the two spellings
  // A document that is not there, is blank or holds just a comment gives an invalid node, which
  // callers can test for. Malformed markup throws instead, so a typing mistake is not taken for an
  // absent file.
  EXPECT_FALSE(U::xml("missing").valid());
  EXPECT_FALSE(U::xml("none").valid());
  EXPECT_FALSE(U::xml("blank").valid());
  EXPECT_THROW(U::xml("broken"), Error);
  EXPECT_EQ(U::getXML("menu").attr("id"), "main");
  EXPECT_EQ(U::getXML("menu", "sub").attr("id"), "sub");
  // Ids from documents stay inside the content folders, raw paths included.
  EXPECT_EQ(U::xml("raw:./assets//ui/menu").attr("id"), "raw");
  // Each id is tried with the default arguments and again with an empty fourth argument, so the
  // folder check cannot depend on how the path was put together. Parent steps in the middle,
  // backslashes and absolute paths are covered too.
  for (const char* id : {"raw:other/menu", "../../other/menu", "raw:assets/../other/menu", "raw:/other/menu",
                         "raw:assets\\..\\other\\menu", "sub/../../../other/menu"}) {
    EXPECT_FALSE(U::xml(id).valid()) << id;
    EXPECT_FALSE(U::xml(id, "xml", true, "").valid()) << id;
  }
  EXPECT_FALSE(U::xml("other/menu", "xml", true, "").valid());
  // The loop makes twelve refused lookups and the line above adds one. The check asks for at least
  // seven traces, not an exact count.
  EXPECT_GE(traces.count("leads outside the content folders"), 7);

  Dynamic cfg = U::json("cfg");
  ASSERT_TRUE(cfg.isRecord());
  EXPECT_EQ(cfg.get("w").asNumber(), 3);
  EXPECT_EQ(cfg.get("names").at(0).asString(), "a");
  // JSON divides its failures as XML does: empty or not found gives null, and text that breaks off
  // throws.
  EXPECT_TRUE(U::json("empty").isNull());
  EXPECT_TRUE(U::json("missing").isNull());
  EXPECT_THROW(U::json("bad"), Error);
  // The same function called by name must fill in omitted arguments with their defaults. Passing
  // "xml" as the second argument turns the lookup away from the JSON file, and the result is null,
  // not an error.
  Dynamic u(Class::byName("engine.addons.ui.U"));
  EXPECT_EQ(Reflect::callMethod(u, "json", std::vector<Dynamic>{"cfg"}).get("w").asNumber(), 3);
  EXPECT_TRUE(Reflect::callMethod(u, "json", std::vector<Dynamic>{"cfg", "xml"}).isNull());
}

TEST_F(ULayoutDocuments, EntitiesAndExternalDefinitionsAreNeverExpanded) {
  // A definition file beside the documents that would leak its text if read.
  addFile("assets/xml/secret.dtd", "<!ENTITY secret \"LEAKED\">", "TEXT");
  addFile("assets/xml/laughs.xml",
          "<!DOCTYPE a [<!ENTITY l \"lol\"><!ENTITY l2 \"&l;&l;&l;&l;&l;&l;&l;&l;\">]><a v=\"&l2;\"/>", "TEXT");
  addFile("assets/xml/external.xml", "<!DOCTYPE a SYSTEM \"secret.dtd\"><a v=\"&secret;\"><b/></a>", "TEXT");
  addFile("assets/xml/fetch.xml", "<!DOCTYPE a PUBLIC \"-//X//Y\" \"http://192.0.2.1/x.dtd\"><a/>", "TEXT");
  registerAssets();

  // Declaring entities is refused outright.
  EXPECT_NE(errorText([] { U::xml("laughs"); }).find("entity"), std::string::npos);
  // A document type naming an outside definition is parsed without reading it.
  Xml ext = U::xml("external");
  // The definition file sits right beside this document, so a parser that followed the reference
  // would find it and the attribute would show its text. What the unresolved entity reads as is
  // left open; the element after it must still be parsed.
  ASSERT_TRUE(ext.valid());
  EXPECT_EQ(ext.name(), "a");
  EXPECT_EQ(U::xml_str(ext, "v").find("LEAKED"), std::string::npos);
  EXPECT_TRUE(ext.element("b").valid());
  // The document must load without anything being fetched from the address in its document type.
  EXPECT_TRUE(U::xml("fetch").valid());
}

TEST_F(ULayoutDocuments, LiveFilesOnlyInsideTheContentFolders) {
  std::filesystem::create_directories(root + "/assets/data");
  std::filesystem::create_directories(root + "/mods/m");
  std::filesystem::create_directories(root + "/outside");
  // Three widths, 3, 4 and 5, show which file was really read; 5 must not turn up.
  std::ofstream(root + "/assets/data/l.xml") << "<layout w=\"3\"/>";
  std::ofstream(root + "/mods/m/l.xml") << "<layout w=\"4\"/>";
  std::ofstream(root + "/outside/l.xml") << "<layout w=\"5\"/>";
  // One link leads out of the content folder and the other stays inside. Links are thus judged by
  // where they end, not refused as such.
  std::filesystem::create_directory_symlink(root + "/outside", root + "/assets/out");
  std::filesystem::create_symlink(root + "/assets/data/l.xml", root + "/assets/inside.xml");

  EXPECT_EQ(U::readXml("assets/data/l.xml").attr("w"), "3");
  EXPECT_EQ(U::readAccess("mods/m/l.xml").attr("w"), "4");
  EXPECT_EQ(U::readXml("assets/inside.xml").attr("w"), "3");  // a link that stays inside

  TraceCapture traces;
  // "assets/out/l.xml" looks like an inside path and is refused because of where the link goes. A
  // file that does not exist, a directory and an empty path give the same invalid node, without an
  // exception.
  for (const char* refused : {"outside/l.xml", "assets/../outside/l.xml", "assets/out/l.xml", "/etc/hostname",
                              "assets/data/missing.xml", "assets/data", ""})
    EXPECT_FALSE(U::readXml(refused).valid()) << refused;
}

TEST_F(ULayoutDocuments, HugeOrUnreadableLiveFilesAreErrors) {
  std::filesystem::create_directories(root + "/assets/data");
  {
    // The inner scope closes the stream, so its text is on disk before the file is resized.
    std::ofstream huge(root + "/assets/data/huge.xml");
    huge << "<a>";
  }
  // One byte over the limit is enough to be refused. Such a file throws, whereas one that does not
  // exist just gives an invalid node.
  std::filesystem::resize_file(root + "/assets/data/huge.xml", Xml::kMaxBytes + 1);  // sparse, no disk used
  EXPECT_THROW(U::readXml("assets/data/huge.xml"), Error);

  std::ofstream(root + "/assets/data/locked.xml") << "<a/>";
  // The hook returns an error number to make an operation fail, or 0 to let it go ahead. Matching
  // both the operation and the file name leaves other reads working.
  platform::FileSystem::setFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Read && path.find("locked.xml") != std::string::npos ? EACCES : 0;
  });
  EXPECT_NE(errorText([] { U::readXml("assets/data/locked.xml"); }).find("permission denied"), std::string::npos);
}

TEST_F(ULayoutDocuments, WritesTheDeclarationWrapperAndNodeAtomically) {
  std::filesystem::create_directories(root + "/assets/out");
  Xml n = Xml::parse("<a b=\"1\">\n  <c/>\n</a>").firstElement();
  struct Case {
    bool wrapper, header;
    std::string expected;
  };
  const std::string compact = n.print();
  // The node prints on one line although it was parsed from indented text. Any line break in the
  // written file therefore comes from the writer, which the expected strings below rely on.
  ASSERT_EQ(compact.find('\n'), std::string::npos);
  const Case cases[] = {
      {true, true, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<data>\n" + compact + "</data>"},
      {false, true, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n" + compact},
      {true, false, "<data>\n" + compact + "</data>"},
      {false, false, compact},
  };
  // Each pass writes to the same path, so the tail of a longer earlier text would show up after a
  // shorter one.
  for (const Case& c : cases) {
    U::writeXml(n, "assets/out/l.xml", c.wrapper, c.header);
    EXPECT_EQ(readFile(root + "/assets/out/l.xml"), c.expected);
  }
  // What was written reads back as the same node.
  U::writeXml(n, "assets/out/l.xml");
  // The default arguments include the wrapper, so the root read back is <data> and its first
  // element is the node.
  EXPECT_EQ(U::readXml("assets/out/l.xml").firstElement().print(), compact);

  // A write that fails leaves the old file whole and is an error.
  platform::FileSystem::setFaultHook(
      [](platform::FileOp op, const std::string&) { return op == platform::FileOp::Rename ? ENOSPC : 0; });
  {
    TraceCapture traces;
    // Just the rename is made to fail. For the old content to survive, the new text must not have
    // touched the target before that step.
    EXPECT_THROW(U::writeXml(Xml::parse("<z/>").firstElement(), "assets/out/l.xml"), Error);
  }
  // Cleared here so that the refusals below come from their paths and not from the failing rename.
  platform::FileSystem::setFaultHook(nullptr);
  EXPECT_EQ(U::readXml("assets/out/l.xml").firstElement().print(), compact);

  // Outside the content folders, or through a link leading out: refused, nothing written.
  std::filesystem::create_directories(root + "/outside");
  std::filesystem::create_directory_symlink(root + "/outside", root + "/assets/link");
  TraceCapture traces;
  for (const char* path : {"outside/x.xml", "assets/link/x.xml", "/tmp/x.xml", "assets/../x.xml"})
    EXPECT_THROW(U::writeXml(n, path), Error) << path;
  // A write that was refused only after creating its file would be caught here, since the folder
  // must hold nothing at all.
  EXPECT_TRUE(std::filesystem::is_empty(root + "/outside"));
}

TEST(ULayoutTrees, CopiesAreIndependent) {
  Xml doc = Xml::parse("<r><a k=\"1\"><b/></a></r>");
  Xml a = doc.firstElement().element("a");
  // The copy has to be deep: a changed attribute and an added child must not reach the original.
  // An invalid node copies to an invalid node.
  Xml copy = U::copyXml(a);
  ASSERT_TRUE(copy.valid());
  copy.setAttr("k", "2");
  copy.appendElement("c");
  EXPECT_EQ(a.attr("k"), "1");
  EXPECT_FALSE(a.element("c").valid());
  EXPECT_EQ(U::copyAccess(a).print(), a.print());
  EXPECT_FALSE(U::copyXml(Xml()).valid());
}

TEST(ULayoutTrees, PrettyPrintingOneTagToALine) {
  struct Case {
    const char* xml;
    const char* expected;
  };
  // Each level of depth adds one tab, and the output ends with a newline. Plain text is lost:
  // "text" in the first row does not appear in the result, so this output is for looking at and
  // does not stand in for the document.
  const Case cases[] = {
      {"<a>text<b/></a>", "<a>\n\t<b/>\n</a>\n"},
      {"<a><b><c/></b><d/></a>", "<a>\n\t<b>\n\t\t<c/>\n\t</b>\n\t<d/>\n</a>\n"},
      {"<a><!--dropped by the reader--><b x=\"1\"/></a>", "<a>\n\t<b x=\"1\"/>\n</a>\n"},
      {"<a/>", "<a/>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(U::formatXml(Xml::parse(c.xml).firstElement()), c.expected) << c.xml;
  // Text with a backquote is kept with the tag before it.
  EXPECT_NE(U::formatXml(Xml::parse("<a><b>run `x`</b></a>").firstElement()).find("<b>run `x`</b>"),
            std::string::npos);
}

TEST(ULayoutTrees, UnparentingLeavesTheRestOfTheTree) {
  Xml doc = Xml::parse("<r><a k=\"1\"><i/></a><b/></r>");
  Xml r = doc.firstElement();
  // The returned node keeps its attributes and children, while the old parent is left with its
  // other child alone.
  Xml a = U::unparentXML(r.element("a"));
  ASSERT_TRUE(a.valid());
  EXPECT_EQ(a.name(), "a");
  EXPECT_EQ(a.attr("k"), "1");
  EXPECT_TRUE(a.element("i").valid());
  EXPECT_EQ(r.print(), "<r><b/></r>");
  // Detached now: a second call gives it back unchanged.
  EXPECT_EQ(U::unparentXML(a), a);
  EXPECT_FALSE(U::unparentXML(Xml()).valid());
  // Disposing does not invalidate a handle the caller still holds.
  U::disposeXML(a);
  EXPECT_TRUE(a.valid());
}

}  // namespace
