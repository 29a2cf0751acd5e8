// The five atlas description formats read into frame records: the numbers
// each format gives, in the order it gives them, and the faults it reports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/graphics/frames/AtlasDescription.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "tests/fixtures/ErrorText.h"

namespace {

using A = FlxFrameAngle;

// Filled by position: region, source size, offset, then angle. The flips come last and default to
// false so that most rows can leave them out.
struct Expected {
  double x, y, w, h, sw, sh, ox, oy;
  A angle;
  bool flipX = false, flipY = false;
};

void expectRecord(const AtlasFrameRecord& r, const Expected& e, const std::string& what) {
  // The label is attached to each failure below, which otherwise would point only into this helper
  // and not at the row concerned.
  SCOPED_TRACE(what);
  EXPECT_DOUBLE_EQ(r.x, e.x);
  EXPECT_DOUBLE_EQ(r.y, e.y);
  EXPECT_DOUBLE_EQ(r.width, e.w);
  EXPECT_DOUBLE_EQ(r.height, e.h);
  EXPECT_DOUBLE_EQ(r.sourceWidth, e.sw);
  EXPECT_DOUBLE_EQ(r.sourceHeight, e.sh);
  EXPECT_DOUBLE_EQ(r.offsetX, e.ox);
  EXPECT_DOUBLE_EQ(r.offsetY, e.oy);
  EXPECT_EQ(r.angle, e.angle);
  EXPECT_EQ(r.flipX, e.flipX);
  EXPECT_EQ(r.flipY, e.flipY);
}

TEST(AtlasDescriptionTest, SparrowTrimmedRotatedFlippedAndFractional) {
  const AtlasFrameRecords r = readSparrowAtlas(R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="hero.png">
  <!-- a comment between pictures -->
  <SubTexture name="trim" x="10" y="20" width="30" height="40" frameX="-2" frameY="-3" frameWidth="36" frameHeight="46"/>
  <SubTexture name="turn" x="10" y="20" width="30" height="40" rotated="true"/>
  <SubTexture name="turnTrim" x="1" y="2" width="30" height="40" rotated="true" frameX="-1" frameY="-4" frameWidth="50" frameHeight="35"/>
  <SubTexture name="caps" x="0" y="0" width="4" height="5" rotated="TRUE" flipX="true" flipY="1"/>
  <SubTexture name="frac" x="10.5" y="0.25" width="3.5" height="2" frameX="-2.7" frameY="0x10" frameWidth="7" frameHeight="junk"/>
  <Other name="ignored" x="0" y="0" width="1" height="1"/>
  <group><SubTexture name="nested" x="0" y="0" width="1" height="1"/></group>
</TextureAtlas>)");
  // Five records from seven picture-like elements: an element of another name and a SubTexture
  // nested in a group are both passed over, because only direct children count. The assertion also
  // keeps the indexing below in range.
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].name, "trim");
  // Sparrow gives the frame's origin relative to the picture, so the sign is turned round: frameX
  // -2 becomes an offset of 2.
  expectRecord(r[0], {10, 20, 30, 40, 36, 46, 2, 3, A::ANGLE_0}, "trimmed");
  // The stored region of 30 × 40 is the picture on its side. Without frame attributes, the upright
  // size has to be derived from it as 40 × 30.
  expectRecord(r[1], {10, 20, 30, 40, 40, 30, 0, 0, A::ANGLE_NEG_90}, "rotated, untrimmed: size swapped");
  expectRecord(r[2], {1, 2, 30, 40, 50, 35, 1, 4, A::ANGLE_NEG_90}, "rotated, trimmed: frame size kept");
  expectRecord(r[3], {0, 0, 4, 5, 4, 5, 0, 0, A::ANGLE_0, true, false}, "only \"true\" counts");
  // Positions stay fractional; frame numbers are integer reads (hex allowed, junk 0).
  expectRecord(r[4], {10.5, 0.25, 3.5, 2, 7, 0, 2, -16, A::ANGLE_0}, "fractional");
}

// Only the first missing attribute is reported, in the order name, x, y, width, height. The first
// case lacks four of them and still names just the first.
TEST(AtlasDescriptionTest, SparrowMissingAttributesAreNamedInReadingOrder) {
  struct Case {
    const char* element;
    const char* message;
  };
  const Case cases[] = {
      {R"(<SubTexture x="1"/>)", "SubTexture is missing attribute name"},
      {R"(<SubTexture name="a" y="1" width="1" height="1"/>)", "SubTexture is missing attribute x"},
      {R"(<SubTexture name="a" x="1" y="1" width="1"/>)", "SubTexture is missing attribute height"},
      // frameX makes the picture trimmed, so the other three become required.
      {R"(<SubTexture name="a" x="1" y="1" width="1" height="1" frameX="0" frameWidth="1" frameHeight="1"/>)",
       "SubTexture is missing attribute frameY"},
  };
  for (const Case& c : cases) {
    const std::string doc = std::string("<TextureAtlas>") + c.element + "</TextureAtlas>";
    // The whole message is compared, not merely the fact that something was thrown, because it is
    // what tells an author which attribute to add.
    EXPECT_EQ(errorText([&] { readSparrowAtlas(doc); }), c.message) << c.element;
  }
  // frameY without frameX: untrimmed, nothing missing.
  const AtlasFrameRecords r =
      readSparrowAtlas(R"(<a><SubTexture name="b" x="1" y="1" width="2" height="3" frameY="-5"/></a>)");
  ASSERT_EQ(r.size(), 1u);
  // frameX alone decides whether a picture is trimmed, so the frameY of -5 is ignored here and the
  // offset stays 0.
  expectRecord(r[0], {1, 1, 2, 3, 2, 3, 0, 0, A::ANGLE_0}, "frameY alone");
}

TEST(AtlasDescriptionTest, XmlFormatsRefuseDocumentsWithoutRootAndEntityPayloads) {
  const char* refused[] = {
      "",
      "   just text   ",
      "<!-- only a comment -->",
      "<TextureAtlas><SubTexture name=\"a\"",  // truncated
      // An entity bomb and an external entity: refused before anything expands or is fetched.
      R"(<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;">]>
<TextureAtlas><SubTexture name="&lol2;" x="0" y="0" width="1" height="1"/></TextureAtlas>)",
      R"(<!DOCTYPE a [<!ENTITY xxe SYSTEM "file:///etc/passwd">]><a><SubTexture name="&xxe;" x="0" y="0" width="1" height="1"/></a>)",
  };
  // Both XML readers get the same texts, so neither can accept a document that the other refuses.
  for (const char* text : refused) {
    EXPECT_THROW(readSparrowAtlas(text), Error) << text;
    EXPECT_THROW(readTexturePackerXmlAtlas(text), Error) << text;
  }
  // A DOCTYPE naming an outside DTD but declaring nothing is read without
  // fetching it; an undeclared entity reference stays literal text.
  const AtlasFrameRecords r = readSparrowAtlas(
      R"(<!DOCTYPE a SYSTEM "http://127.0.0.1:1/evil.dtd"><a><SubTexture name="&ext;" x="0" y="0" width="1" height="1"/></a>)");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].name, "&ext;");
}

// The two layouts differ in where the name comes from: the key of the object in the hash form,
// "filename" in the array form.
TEST(AtlasDescriptionTest, TexturePackerJsonArrayAndHashForms) {
  const Dynamic hash = Json::parse(R"({"frames": {
    "b": {"frame": {"x": 10, "y": 20, "w": 30, "h": 40}, "rotated": true, "trimmed": true,
          "spriteSourceSize": {"x": 2, "y": 3, "w": 99, "h": 99}, "sourceSize": {"w": 44, "h": 33}},
    "a": {"frame": {"x": 1.5, "y": 2}, "rotated": 0, "spriteSourceSize": {}, "sourceSize": {"w": 7}}
  }})");
  AtlasFrameRecords r = readTexturePackerJsonAtlas(hash);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].name, "b");  // the file's key order
  // The offset is read from spriteSourceSize and the size from sourceSize; the 99s in
  // spriteSourceSize must not show up anywhere.
  expectRecord(r[0], {10, 20, 40, 30, 44, 33, 2, 3, A::ANGLE_NEG_90}, "rotated: stored region h wide, w tall");
  EXPECT_EQ(r[1].name, "a");
  expectRecord(r[1], {1.5, 2, 0, 0, 7, 0, 0, 0, A::ANGLE_0}, "absent numbers read 0");

  const Dynamic array = Json::parse(R"({"frames": [
    {"filename": "run0", "frame": {"x": 0, "y": 0, "w": 8, "h": 9}, "rotated": 1,
     "spriteSourceSize": {"x": 0, "y": 0}, "sourceSize": {"w": 9, "h": 8}},
    {"filename": 12, "frame": {"x": 0, "y": 0, "w": 1, "h": 1}, "spriteSourceSize": {}, "sourceSize": {}},
    {"frame": {"x": 0, "y": 0, "w": 1, "h": 1}, "spriteSourceSize": {}, "sourceSize": {}}
  ]})");
  r = readTexturePackerJsonAtlas(array);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].name, "run0");
  // "w" and "h" describe the upright picture, so a rotated 8 × 9 entry occupies 9 × 8 in the
  // sheet. Any nonzero "rotated" number turns it, just as true does.
  expectRecord(r[0], {0, 0, 9, 8, 9, 8, 0, 0, A::ANGLE_NEG_90}, "numeric rotated flag");
  // A numeric file name is turned into text instead of being refused.
  EXPECT_EQ(r[1].name, "12");
  // A missing file name gives a record without a name, which is different from one with an empty
  // name.
  EXPECT_FALSE(r[2].name.has_value());

  // A file without "frames" simply has no pictures. It becomes a fault only when "frames" is
  // present with an unusable type.
  EXPECT_TRUE(readTexturePackerJsonAtlas(Json::parse(R"({"meta": {}})")).empty());
}

TEST(AtlasDescriptionTest, TexturePackerJsonFaults) {
  // Each text breaks one thing. Absent numbers read as 0, but the three inner objects are
  // required, and a number written as a string is refused, not converted.
  const char* faults[] = {
      R"({"frames": {"a": {"spriteSourceSize": {}, "sourceSize": {}}}})",        // no "frame"
      R"({"frames": {"a": {"frame": {}, "sourceSize": {}}}})",                    // no "spriteSourceSize"
      R"({"frames": {"a": {"frame": {}, "spriteSourceSize": {}}}})",              // no "sourceSize"
      R"({"frames": {"a": 5}})",                                                  // not an object
      R"({"frames": [null]})",
      R"({"frames": {"a": {"frame": {"w": "30"}, "spriteSourceSize": {}, "sourceSize": {}}}})",
      R"({"frames": 7})",
      R"([1, 2])",
  };
  for (const char* text : faults) EXPECT_THROW(readTexturePackerJsonAtlas(Json::parse(text)), Error) << text;
}

TEST(AtlasDescriptionTest, TexturePackerXml) {
  const AtlasFrameRecords r = readTexturePackerXmlAtlas(R"(<TextureAtlas imagePath="s.png">
    <sprite n="a" x="1" y="2" w="3" h="4" r="y"/>
    <sprite n="b" x="1" y="2" w="3" h="4" r="true"/>
    <anything n="c" x="5" y="6" w="7" h="8" oX="1" oY="2" oW="10" oH="12"/>
    <sprite x="junk" oY="3"/>
  </TextureAtlas>)");
  // The element names differ on purpose: in this format any child of the root is a picture.
  ASSERT_EQ(r.size(), 4u);
  // In contrast to Sparrow, the untrimmed source size is taken as written, 3 × 4, even for a
  // rotated picture.
  expectRecord(r[0], {1, 2, 3, 4, 3, 4, 0, 0, A::ANGLE_NEG_90}, "r=y rotates");
  expectRecord(r[1], {1, 2, 3, 4, 3, 4, 0, 0, A::ANGLE_0}, "r=true does not");
  // The offsets are used with the sign they have in the file, whereas Sparrow's are negated.
  expectRecord(r[2], {5, 6, 7, 8, 10, 12, 1, 2, A::ANGLE_0}, "trimmed");
  EXPECT_FALSE(r[3].name.has_value());
  expectRecord(r[3], {0, 0, 0, 0, 0, 0, 0, 3, A::ANGLE_0}, "oY alone trims; unreadable reads 0");
}

// Two headers: with a "repeat:" fourth line (4 lines dropped) and without (5).
TEST(AtlasDescriptionTest, LibGdxHeadersIndicesRotationAndBottomOffset) {
  // A picture takes seven lines, from its name to its index. "leftover" has only two, so it is
  // dropped without an error and three records remain.
  const std::string pictures =
      "run\n  rotate: false\n  xy: 2, 4\n  size: 10, 20\n  orig: 14, 30\n  offset: 1, 3\n  index: 3\n"
      "idle\n  rotate: true\n  xy: 0, 0\n  size: 5, 6\n  orig: 5, 6\n  offset: 0, 0\n  index: -1\n"
      "odd\n  rotate: false\n  xy: 0, 0\n  size: 1, 1\n  orig: 1, 1\n  offset: 0, 0\n  index: x\n"
      "leftover\n  rotate: false\n";
  // The blank lines in front do not count towards the header, which here runs from the sheet name
  // to "repeat:".
  const std::string withRepeat = "\n\nsheet.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n" + pictures;
  const std::string withoutRepeat = "sheet.png\nsize: 64, 64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n" + pictures;
  for (const std::string& text : {withRepeat, withoutRepeat}) {
    const AtlasFrameRecords r = readLibGdxAtlas(text);
    ASSERT_EQ(r.size(), 3u) << text;
    // An index of 0 or more would be joined to the name to keep the pictures of a sequence apart,
    // so index 3 gives "run_3", while -1 leaves "idle" as it is.
    EXPECT_EQ(r[0].name, "run_3");
    // Offset y counts from the bottom: 30 - 3 - 20.
    expectRecord(r[0], {2, 4, 10, 20, 14, 30, 1, 7, A::ANGLE_0}, "run");
    EXPECT_EQ(r[1].name, "idle");
    expectRecord(r[1], {0, 0, 5, 6, 5, 6, 0, 0, A::ANGLE_90}, "rotated LibGDX frames turn the other way");
    EXPECT_EQ(r[2].name, "odd");  // an unreadable index names no picture of a sequence
  }
  EXPECT_TRUE(readLibGdxAtlas("").empty());
  // Text too short to hold even a header gives no records and is not treated as a fault.
  EXPECT_TRUE(readLibGdxAtlas("a\nb\nc").empty());
}

TEST(AtlasDescriptionTest, DimensionsOfALine) {
  // The part before a colon is optional and so are the spaces. Anything that does not read as a
  // number gives 0 instead of an error.
  struct Case {
    const char* line;
    int32_t x, y;
  };
  const Case cases[] = {
      {"  xy: 12, 34", 12, 34}, {"size:5,6", 5, 6}, {"  xy: 12", 0, 0},  // no comma: both read from words
      {"7, 8", 7, 8},           {"", 0, 0},          {"xy: a, b", 0, 0},
  };
  for (const Case& c : cases) {
    const AtlasDimensions d = readAtlasDimensions(c.line);
    EXPECT_EQ(d.x, c.x) << c.line;
    EXPECT_EQ(d.y, c.y) << c.line;
  }
}

TEST(AtlasDescriptionTest, SpriteSheetPackerLines) {
  const AtlasFrameRecords r =
      readSpriteSheetPackerAtlas("\r\n up = 0 0 16 16\r\ndown = 16 0 16 16\r\n\r\nthree = 1 2 3\r\ntwo  =  4  5 6 7\r\nnoeq\r\n");
  // Six lines give six records: the blank one counts, but the line break at the very end does not
  // open a seventh.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].name, "up");
  expectRecord(r[0], {0, 0, 16, 16, 16, 16, 0, 0, A::ANGLE_0}, "carriage returns trimmed");
  EXPECT_EQ(r[1].name, "down");
  expectRecord(r[1], {16, 0, 16, 16, 16, 16, 0, 0, A::ANGLE_0}, "down");
  EXPECT_EQ(r[2].name, "");
  expectRecord(r[2], {0, 0, 0, 0, 0, 0, 0, 0, A::ANGLE_0}, "blank line: empty frame");
  // The format has no source size, so width and height are copied into it, including a missing
  // height read as 0.
  expectRecord(r[3], {1, 2, 3, 0, 3, 0, 0, 0, A::ANGLE_0}, "three numbers: height 0");
  // The numbers are split at single spaces, so "4  5 6 7" yields 4, an empty part, 5, 6 and 7. The
  // empty part reads as 0 and the 7 is left over.
  expectRecord(r[4], {4, 0, 5, 6, 5, 6, 0, 0, A::ANGLE_0}, "double space shifts the rest");
  EXPECT_EQ(r[5].name, "noeq");
  expectRecord(r[5], {0, 0, 0, 0, 0, 0, 0, 0, A::ANGLE_0}, "no '=': all 0");
}

TEST(AtlasDescriptionTest, FrameCountIsBounded) {
  std::string text;
  // The <= makes one line more than the limit, the smallest count that must be refused.
  for (size_t i = 0; i <= AtlasLimits::kMaxFrames; ++i) text += "f\n";
  EXPECT_NE(errorText([&] { readSpriteSheetPackerAtlas(text); }).find("frames in one atlas"), std::string::npos);
  // Blanks hold no pictures, so the length alone can be what is refused here.
  EXPECT_THROW(readLibGdxAtlas(std::string(AtlasLimits::kMaxBytes + 1, ' ')), Error);
}

TEST(AtlasDescriptionTest, RecordCheckRefusesWhatNoFrameCanShow) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    AtlasFrameRecord record;
    const char* fault;  // null: accepted
  };
  // The fields are set one by one under a fixed name, so each row below can list just its eight
  // numbers in the order region, source size, offset.
  auto rec = [](double x, double y, double w, double h, double sw, double sh, double ox, double oy) {
    AtlasFrameRecord r;
    r.name = "f";
    r.x = x, r.y = y, r.width = w, r.height = h, r.sourceWidth = sw, r.sourceHeight = sh, r.offsetX = ox,
    r.offsetY = oy;
    return r;
  };
  // Sizes may run from 0 to the limit and offsets from minus the limit to the limit, both ends
  // included, while positions only have to be finite. Each refused row breaks one rule, so the
  // order of the checks does not matter.
  const Case cases[] = {
      {rec(0, 0, 10, 10, 10, 10, 0, 0), nullptr},
      {rec(-50, 1e12, 10, 10, 10, 10, 0, 0), nullptr},  // positions are clipped later, not refused
      {rec(0, 0, 100, 100, 100, 100, -100, 100), nullptr},  // exactly at the limit
      {rec(nan, 0, 10, 10, 10, 10, 0, 0), "x is not a finite number"},
      {rec(0, inf, 10, 10, 10, 10, 0, 0), "y is not a finite number"},
      {rec(0, 0, 10, 10, 10, 10, 0, -inf), "offset y is not a finite number"},
      {rec(0, 0, -1, 10, 10, 10, 0, 0), "negative width"},
      {rec(0, 0, 10, 10, 10, -3, 0, 0), "negative source height"},
      {rec(0, 0, 101, 10, 10, 10, 0, 0), "width 101 exceeds the texture limit of 100"},
      {rec(0, 0, 10, 10, 10, 1e9, 0, 0), "source height 1000000000 exceeds the texture limit"},
      {rec(0, 0, 10, 10, 10, 10, -101, 0), "offset x -101 lies beyond the texture limit"},
  };
  for (const Case& c : cases) {
    // The limit of 100 is passed in by the caller, which keeps the boundary rows small: 100 passes
    // and 101 does not.
    const std::string error = errorText([&] { checkAtlasFrameRecord(c.record, 100); });
    // errorText returns this fixed text when nothing is thrown, so accepted rows are compared with
    // it exactly, while refused rows only need to contain their fault.
    if (!c.fault) EXPECT_EQ(error, "(no error)");
    else EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

}  // namespace
