/*
 * Checks both directions of a compact save format in which a letter names the kind of each value
 * and strings carry their length. The writer tests fix the exact text, the reader tests fix the
 * values and error messages, and the last test sends one record through both. Repeated strings go
 * through one numbered table (R) and shared containers through another (r), and many expected
 * texts depend on how these are numbered. Further tests hold both sides to limits on depth, size
 * and self-reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/util/SaveTextReader.h"
#include "engine/util/SaveTextWriter.h"
#include "runtime/Error.h"

namespace {

std::string write(const Dynamic& v) { return SaveTextWriter::run(v); }

// Gives the message of the error that reading raises, or a marker that matches no expected
// message, so a text that is wrongly accepted fails the comparison.
std::string readError(const std::string& text) {
  try {
    SaveTextReader::run(text);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// A hostile save text kept as a fixture file.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(BT_FIXTURES_DIR) + "/saves/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Copying through `rdbuf()` leaves the state of `in` alone, so this fails when the file could
  // not be opened, not because its end was reached.
  EXPECT_TRUE(in.good()) << name;
  return text.str();
}

// A text shorter than the prefix compares as unequal, so it needs no length check.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Whole floats from -1 to 255 are written as integers, while 256 and -2 keep the "d" form. The
// length of a string counts its escaped text: "a b" becomes "a%20b", so 5, and the two bytes of
// "\xC3\xA9" become six characters.
TEST(SaveTextWriter, ScalarsAreWrittenExactly) {
  struct Case {
    Dynamic value;
    const char* text;
  } cases[] = {
      {Dynamic(), "n"},
      {Dynamic(true), "t"},
      {Dynamic(false), "f"},
      {Dynamic(0), "z"},
      {Dynamic(-7), "i-7"},
      {Dynamic(2147483647), "i2147483647"},
      {Dynamic(0.5), "d0.5"},
      {Dynamic(1e21), "d1e+21"},
      {Dynamic(std::nan("")), "k"},
      {Dynamic(HUGE_VAL), "p"},
      {Dynamic(-HUGE_VAL), "m"},
      {Dynamic(1.0), "i1"},  // small whole floats are written as integers
      {Dynamic(0.0), "z"},
      {Dynamic(-1.0), "i-1"},
      {Dynamic(255.0), "i255"},
      {Dynamic(256.0), "d256"},
      {Dynamic(-2.0), "d-2"},
      {Dynamic(0.1 + 0.2), "d0.3"},  // 15 significant digits
      {Dynamic("a b"), "y5:a%20b"},
      {Dynamic("\xC3\xA9"), "y6:%C3%A9"},
      {Dynamic(""), "y0:"},
      {Dynamic("a+b~"), "y8:a%2Bb%7E"},
      {Dynamic("!'()*-._"), "y8:!'()*-._"},
  };
  for (const Case& c : cases) EXPECT_EQ(write(c.value), c.text) << c.text;
}

TEST(SaveTextWriter, ContainersAndStringTable) {
  EXPECT_EQ(write(Dynamic::record({{"x", 1}})), "oy1:xi1g");
  // A second object naming x refers to the string table.
  EXPECT_EQ(write(Dynamic::array({Dynamic::record({{"x", 1}}), Dynamic::record({{"x", 2}})})),
            "aoy1:xi1goR0i2gh");
  // The empty string takes a slot in the string table as well, so its second use is R0.
  EXPECT_EQ(write(Dynamic::array({"", ""})), "ay0:R0h");
  // Two or more nulls in a row become "u" and a count; a single one stays "n".
  EXPECT_EQ(write(Dynamic::array({Dynamic(), Dynamic(), 1})), "au2i1h");
  EXPECT_EQ(write(Dynamic::array({1, Dynamic()})), "ai1nh");
  EXPECT_EQ(write(Dynamic::array({Dynamic()})), "anh");
  EXPECT_EQ(write(Dynamic::array()), "ah");
  EXPECT_EQ(write(Dynamic::array({Dynamic(), Dynamic(), Dynamic()})), "au3h");

  Dynamic sm = Dynamic::stringMap();
  sm.stringMapBox()->entries.set("a", true);
  EXPECT_EQ(write(sm), "by1:ath");
  Dynamic im = Dynamic::intMap();
  im.intMapBox()->entries.set(3, Dynamic("x"));
  // Integer keys are written as a colon and bare digits, while the object map below writes its key
  // as a full value, "i5".
  EXPECT_EQ(write(im), "q:3y1:xh");
  Dynamic om = Dynamic::objectMap();
  om.objectMapBox()->entries.set(Dynamic(5), Dynamic(false));
  EXPECT_EQ(write(om), "Mi5fh");
}

TEST(SaveTextWriter, RefusesWhatItCannotHold) {
  auto err = [](const Dynamic& v) -> std::string {
    try {
      SaveTextWriter::run(v);
    } catch (const Error& e) {
      return e.what();
    }
    return "(no error)";
  };
  // A function is refused at the top level and also when it sits inside a record.
  Dynamic fn = Dynamic::function([](Args) { return Dynamic(); });
  EXPECT_EQ(err(fn), "Cannot serialize function");
  EXPECT_EQ(err(Dynamic::record({{"cb", fn}})), "Cannot serialize function");
  // A tree that contains itself would recurse without end.
  Dynamic loop = Dynamic::array();
  loop.push(loop);
  EXPECT_EQ(err(loop), "Cannot serialize a value that contains itself");
  loop.arrayBox()->items.clear();  // break the cycle
  // The same container twice (not nested) is fine: written twice.
  Dynamic shared = Dynamic::array({1});
  EXPECT_EQ(write(Dynamic::array({shared, shared})), "aai1hai1hh");
}

TEST(SaveTextWriter, CacheWritesBackReferences) {
  SaveTextWriter w;
  // With the cache on, a container met again is written as its number. The outer list is 0 and
  // `shared` is 1, hence "r1" where the default writes "ai1h" a second time.
  w.useCache = true;
  Dynamic shared = Dynamic::array({1});
  w.serialize(Dynamic::array({shared, shared}));
  EXPECT_EQ(w.toString(), "aai1hr1h");
  Dynamic back = SaveTextReader::run(w.toString());
  // Compares the boxes themselves, not their contents: both items must be one list after reading.
  EXPECT_EQ(back.at(0).arrayBox(), back.at(1).arrayBox());
}

TEST(SaveTextReader, ReadsScalarsWithTheirKinds) {
  Dynamic v = SaveTextReader::run("i12xyz");  // the rest is ignored
  EXPECT_TRUE(v.isInt());
  EXPECT_EQ(v.intValue(), 12);
  EXPECT_TRUE(SaveTextReader::run("z").isInt());
  Dynamic d = SaveTextReader::run("d256");
  EXPECT_TRUE(d.isFloat());
  EXPECT_EQ(d.floatValue(), 256.0);
  EXPECT_TRUE(std::isnan(SaveTextReader::run("k").floatValue()));
  EXPECT_EQ(SaveTextReader::run("m").floatValue(), -HUGE_VAL);
  // A plus sign reads as a space, although the writer produces "%20" for a space and "%2B" for a
  // plus.
  EXPECT_EQ(SaveTextReader::run("y3:a+b").asString(), "a b");
  EXPECT_EQ(SaveTextReader::run("y6:%c3%a9").asString(), "\xC3\xA9");
  EXPECT_EQ(SaveTextReader::run("y4:ab%4").asString(), "ab%4");  // "%" near the end stays
  EXPECT_TRUE(SaveTextReader::run("og").isRecord());
  EXPECT_EQ(SaveTextReader::run("og").keys().size(), 0u);
  // A sign without digits reads as 0 and raises no error.
  EXPECT_EQ(SaveTextReader::run("i-").intValue(), 0);
}

TEST(SaveTextReader, NullRunsAndListsAndMaps) {
  // Three nulls, the number 1 and one more null make five items, so the number sits at index 3.
  Dynamic a = SaveTextReader::run("au3i1u1h");
  ASSERT_EQ(a.length(), 5);
  EXPECT_TRUE(a.at(0).isNull() && a.at(2).isNull() && a.at(4).isNull());
  EXPECT_EQ(a.at(3).intValue(), 1);
  Dynamic l = SaveTextReader::run("li1i2h");
  EXPECT_EQ(l.length(), 2);
  // Each key follows a colon: 3 holds "x" and -4 holds null. The key with a null value must still
  // be present.
  Dynamic q = SaveTextReader::run("q:3y1:x:-4nh");
  ASSERT_TRUE(q.isMap());
  EXPECT_EQ(q.intMapBox()->entries.get(3).asString(), "x");
  EXPECT_TRUE(q.intMapBox()->entries.has(-4));
  Dynamic b = SaveTextReader::run("by1:aty1:bfh");
  EXPECT_EQ(b.stringMapBox()->entries.size(), 2u);
  // Four base64 characters give three bytes. The unpadded endings below are accepted too: two
  // characters give one byte and three give two.
  Dynamic bytes = SaveTextReader::run("s4:AQID");
  EXPECT_EQ(bytes.toString(), "[1,2,3]");
  EXPECT_EQ(SaveTextReader::run("s2:AQ").toString(), "[1]");
  EXPECT_EQ(SaveTextReader::run("s3:AQI").toString(), "[1,2]");
  // A date comes back as a plain float; this number would not fit a 32-bit integer.
  Dynamic date = SaveTextReader::run("v1500000000000");
  EXPECT_EQ(date.floatValue(), 1500000000000.0);
}

TEST(SaveTextReader, ReferencesShareContainers) {
  // The two kinds of reference count separately. The outer list is r0 and the record r1, while the
  // key "x" is the first string and so R0.
  Dynamic v = SaveTextReader::run("aoy1:xi1gr1R0h");
  ASSERT_EQ(v.length(), 3);
  EXPECT_EQ(v.at(0).recordBox(), v.at(1).recordBox());
  EXPECT_EQ(v.at(2).asString(), "x");
}

// At the end of the text there is no character to name, which leaves two spaces in the message:
// "ai1" ends at position 3. The class and enum cases fail because nothing is registered as Zzz,
// and "x" raises the value that follows it as the error.
TEST(SaveTextReader, MalformedTextFailsWithTheFormatsMessage) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"y3:ab", "Invalid string length"},
      {"y-1:", "Invalid string length"},
      {"y2ab", "Invalid string length"},
      {"", "Invalid char  at position 0"},
      {"ai1", "Invalid char  at position 3"},
      {"#", "Invalid char # at position 0"},
      {"R0", "Invalid string reference"},
      {"r0", "Invalid reference"},
      {"oy1:x", "Invalid char  at position 5"},
      {"oy1:xi1", "Invalid object"},
      {"oi1i2g", "Invalid object key"},
      {"q:1i2", "Invalid IntMap format"},
      {"q!", "Invalid IntMap format"},
      {"s5:AAAA", "Invalid bytes length"},
      {"cy3:Zzzg", "Class not found Zzz"},
      {"Cy3:Zzzg", "Class not found Zzz"},
      {"wy3:Zzzy1:A:0", "Enum not found Zzz"},
      {"jy3:Zzz:0:0", "Enum not found Zzz"},
      {"Ay3:Zzz", "Class not found Zzz"},
      {"By3:Zzz", "Enum not found Zzz"},
      {"xy4:boom", "boom"},
  };
  for (const Case& c : cases) EXPECT_EQ(readError(c.text), c.error) << c.text;
}

TEST(SaveTextReader, HostileTextIsBounded) {
  // Deep nesting and huge null runs end in an error, not a crash.
  EXPECT_EQ(readError(std::string(100000, 'a')), "Invalid nesting depth");
  // Thirteen characters ask for two billion nulls, so the count has to be refused before the list
  // is filled.
  EXPECT_EQ(readError("au2000000000h"), "Invalid array length");
  // Truncations of a valid text always fail, never give a partial value.
  const std::string full = "oy4:namey3:dady6:scoresby1:ad0.5hy4:listau2i3hg";
  ASSERT_NO_THROW(SaveTextReader::run(full));
  // Starts with the empty text and stops one short of the whole. Each cut loses at least the final
  // "g", so the outer record is never closed.
  for (size_t n = 0; n < full.size(); ++n)
    EXPECT_THROW(SaveTextReader::run(full.substr(0, n)), Error) << n;
}

TEST(SaveTextReader, NoValueReadContainsItself) {
  // A reference may name only a finished value, never one still being read.
  const std::string selfRef = "Invalid reference: a value cannot contain itself";
  for (const char* name : {"self-array.sol", "self-record.sol", "self-keyed-map.sol"})
    EXPECT_EQ(readError(fixture(name)), selfRef) << name;
  // Containers are numbered when they open, so r0 names the outermost one while it is still being
  // read. The map cases put the reference in a value or in a key, and the last case names an inner
  // record, r1, from inside itself.
  for (const char* text : {"oy1:ar0g", "aar0hh", "aoy1:xr0gh", "bzr0h", "q:1r0h", "Mr0zh", "aoy1:xr1gh"})
    EXPECT_EQ(readError(text), selfRef) << text;
  // Finished values are shared as before.
  Dynamic v = SaveTextReader::run("aaoy1:xi1ghr1r2h");
  ASSERT_EQ(v.length(), 3);
  // The outer list is 0, the list in it 1 and the record 2. Both references come after their
  // targets are closed, so they share the same boxes.
  EXPECT_EQ(v.at(1).arrayBox(), v.at(0).arrayBox());
  EXPECT_EQ(v.at(2).recordBox(), v.at(0).at(0).recordBox());
}

TEST(SaveTextReader, OneReadBuildsAtMostABudgetForItsLength) {
  // Forty or a hundred arrays of four million nulls each: each run is within
  // the per-array limit, the file as a whole builds gigabytes.
  for (const char* name : {"null-runs-402.sol", "null-runs-1002.sol"})
    EXPECT_TRUE(startsWith(readError(fixture(name)), "Invalid data: it would build more than")) << name;
  // Sixty lists each naming the one before twice: 2^60 items once expanded.
  EXPECT_TRUE(startsWith(readError(fixture("doubling-refs.sol")), "Invalid data")) << readError(fixture("doubling-refs.sol"));
  // A long string named again and again costs its length each time.
  std::string manyRefs = "ay100000:" + std::string(100000, 'x');
  // A thousand references to 100000 characters stand for 100 million characters, from a text of
  // about 102000 bytes.
  for (int i = 0; i < 1000; ++i) manyRefs += "R0";
  EXPECT_TRUE(startsWith(readError(manyRefs + "h"), "Invalid data")) << readError(manyRefs + "h");

  // Ordinary data of any size that fits is read: a thousand-item null run, a
  // few shared references, a megabyte of short strings.
  EXPECT_EQ(SaveTextReader::run("au1000h").length(), 1000);
  // The first 53 characters of the same fixture, closed with "h", hold only nine items, so the
  // references double too few times to exceed the budget.
  EXPECT_EQ(SaveTextReader::run(fixture("doubling-refs.sol").substr(0, 53) + "h").length(), 9);
  std::string strings = "a";
  // Each entry is 10 characters long, so the text comes to about a million. The budget must grow
  // with the length of the text for this to pass.
  for (int i = 0; i < 100000; ++i) strings += "y7:abcdefg";
  Dynamic many = SaveTextReader::run(strings + "h");
  EXPECT_EQ(many.length(), 100000);
}

TEST(SaveTextWriter, TextLongerThanTheLimitIsRefused) {
  // Each list holds the one before twice: shared in memory, expanded in text.
  Dynamic v = Dynamic::array({1});
  // Every round doubles the expanded text while adding one small list in memory. After 60 rounds
  // it would hold 2^60 copies of the first list, so the limit must act during writing, not on the
  // finished text.
  for (int i = 0; i < 60; ++i) v = Dynamic::array({v, v});
  try {
    SaveTextWriter::run(v, 1 << 20);
    // Without this line the test would pass when no error is raised.
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_TRUE(startsWith(e.what(), "Cannot serialize: the text would be longer than 1048576 bytes")) << e.what();
  }
  // The limit is inclusive: the text is exactly 6 characters long, so 6 accepts it and 5 does not.
  EXPECT_EQ(SaveTextWriter::run(Dynamic::array({1, 2}), 6), "ai1i2h");
  EXPECT_THROW(SaveTextWriter::run(Dynamic::array({1, 2}), 5), Error);
}

TEST(SaveText, GameDataRoundTrips) {
  Dynamic scores = Dynamic::stringMap();
  scores.stringMapBox()->entries.set("song-hard", 123456);
  scores.stringMapBox()->entries.set("song easy", 0.875);
  Dynamic data = Dynamic::record({
      {"downScroll", true},
      {"framerate", 60},
      {"offset", -12.25},
      {"ratio", 1.0},
      {"big", 300.0},
      {"name", "Tavrel \xE2\x98\x85 50% + \"quoted\""},
      {"keys", Dynamic::array({37, 40, Dynamic(), 39})},
      {"scores", scores},
      {"nested", Dynamic::record({{"name", "again"}, {"empty", Dynamic::array()}})},
      {"nothing", Dynamic()},
  });
  const std::string text = SaveTextWriter::run(data);
  // Everything outside printable ASCII, and the space itself, must have been escaped. Bytes of 128
  // and above fail this whether `char` is signed or not.
  for (char c : text) EXPECT_TRUE(c > ' ' && c < 127) << text;
  Dynamic back = SaveTextReader::run(text);
  // Compares the key lists as a whole, so the order of the fields must survive as well as their
  // names.
  EXPECT_EQ(back.keys(), data.keys());
  EXPECT_TRUE(back.get("downScroll").isBool());
  EXPECT_TRUE(back.get("framerate").isInt());
  EXPECT_EQ(back.get("framerate").intValue(), 60);
  EXPECT_TRUE(back.get("offset").isFloat());
  EXPECT_EQ(back.get("offset").floatValue(), -12.25);
  EXPECT_TRUE(back.get("ratio").isInt());  // a small whole float comes back as an integer
  EXPECT_TRUE(back.get("big").isFloat());
  EXPECT_EQ(back.get("name").asString(), data.get("name").asString());
  EXPECT_EQ(back.get("keys").toString(), "[37,40,null,39]");
  auto& s = back.get("scores").stringMapBox()->entries;
  EXPECT_EQ(s.get("song-hard").intValue(), 123456);
  EXPECT_EQ(s.get("song easy").floatValue(), 0.875);
  EXPECT_EQ(back.get("nested").get("name").asString(), "again");
  // A field holding null is written and read back as a field; it is not dropped. The text below
  // can match even though `ratio` returned as an integer, because 1.0 and 1 are both written "i1".
  EXPECT_TRUE(back.has("nothing"));
  // Writing what was read gives the same text.
  EXPECT_EQ(SaveTextWriter::run(back), text);
}

}  // namespace
