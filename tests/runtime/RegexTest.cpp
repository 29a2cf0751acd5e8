/*
 * Checks how Regex searches, replaces and splits text. The constructor takes a pattern and option
 * letters and throws Error if either is bad. match and matchSub leave their result in the object,
 * where matched, matchedPos and the other accessors read it until the next search. replace and
 * split stop after the first match unless option g is given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Regex.h"

TEST(Regex, ColourPatternCapturesHexDigitsCaseInsensitively) {
  Regex r("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
  ASSERT_TRUE(r.match("0xff00aa"));
  EXPECT_EQ(r.matched(1), "0x");
  EXPECT_EQ(r.matched(2), "ff00aa");
  ASSERT_TRUE(r.match("#80FF00AA"));
  EXPECT_EQ(r.matched(2), "80FF00AA");
  EXPECT_FALSE(r.match("#12345"));
  EXPECT_THROW(r.matched(0), Error);  // nothing matched last
}

TEST(Regex, ReplaceFirstOrGlobal) {
  struct Case {
    const char* pattern;
    const char* options;
    const char* text;
    const char* by;
    const char* expected;
  };
  // In the replacement, $1 and ${0} insert groups, $$ gives one dollar sign, and an unknown $x is
  // copied as it stands.
  const Case cases[] = {
      {"[^a-z0-9]+", "g", "Hello World!!x", "_", "_ello_orld_x"},
      {"[ ~%&\\\\;:\"',<>?#]+", "", "a b  c", "-", "a-b  c"},
      {"(\\w+)@(\\w+)", "g", "me@home you@work", "$2.$1", "home.me work.you"},
      {"o", "g", "foo", "${0}$$", "fo$o$"},
      {"o", "g", "foo", "$x", "f$x$x"},
      {"^[_]+", "", "__init", "", "init"},
      // Empty matches: the replacement lands between every character and the walk ends.
      {"x*", "g", "abc", "-", "-a-b-c-"},
      {"[^0-9]*", "g", "a1b22", "", "122"},
      {"", "g", "", "+", "+"},
  };
  for (const Case& c : cases) {
    Regex r(c.pattern, c.options);
    EXPECT_EQ(r.replace(c.text, c.by), c.expected) << c.pattern << " on " << c.text;
  }
}

TEST(Regex, EmptyMatchGlobalReplaceEndsOnMultibyteText) {
  Regex r("[^a-zA-Z]*", "g");
  // The literals are split because b and c are hex digits and would otherwise be read into the
  // preceding \x escape.
  EXPECT_EQ(r.replace("a\xC3\xA9" "b\xF0\x9F\x8E\xB5" "c", ""), "abc");
}

TEST(Regex, SplitAtMatches) {
  // \r\n is tried before \r, so the pair is one separator; the other order would leave an empty
  // piece between 2 and 3.
  EXPECT_EQ(Regex("[ \t]*((\r\n)|\r|\n)[ \t]*", "g").split("1, 2 \r\n 3\n4"),
            (std::vector<std::string>{"1, 2", "3", "4"}));
  EXPECT_EQ(Regex(",").split("a,b,c"), (std::vector<std::string>{"a", "b,c"}));
  EXPECT_EQ(Regex("x*", "g").split("abc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Regex(",", "g").split(""), (std::vector<std::string>{""}));
}

TEST(Regex, WholeTextTestsAndPositions) {
  Regex num("-?([0-9]+)?(\\.)?([0-9]*)?");
  for (const char* ok : {"-", ".", "-.", "12.5", "-3"}) EXPECT_TRUE(num.matchesWhole(ok)) << ok;
  for (const char* bad : {"1a", "a1", "1-"}) EXPECT_FALSE(num.matchesWhole(bad)) << bad;
  EXPECT_TRUE(num.matchesWhole(""));  // an empty match spans empty text; callers decide about ""
  Regex word("[\\w]+\\.[\\w]+");
  ASSERT_TRUE(word.match("size: a.b!"));
  EXPECT_EQ(word.matchedPos(), 6u);
  EXPECT_EQ(word.matchedLen(), 3u);
  EXPECT_EQ(word.matchedLeft(), "size: ");
  EXPECT_EQ(word.matchedRight(), "!");
  // The position counts from the start of the whole text, not from the offset 1.
  ASSERT_TRUE(word.matchSub("x.y a.b", 1));
  EXPECT_EQ(word.matchedPos(), 4u);
  EXPECT_FALSE(word.matchSub("x.y a.b", 1, 4));
}

TEST(Regex, WordClassIsAsciiOnly) {
  EXPECT_FALSE(Regex("^\\w+$").match("\xC3\xA9t\xC3\xA9"));
  EXPECT_TRUE(Regex("^.{3}$").match("\xC3\xA9t\xC3\xA9"));  // dot is one character, not one byte
}

TEST(Regex, InvalidPatternAndOptionRaise) {
  EXPECT_THROW(Regex("(unclosed"), Error);
  EXPECT_THROW(Regex("a", "z"), Error);
}

TEST(Regex, CatastrophicBacktrackingGivesUpInsteadOfHanging) {
  // The nested repeats can share out 40 letters in 2^39 ways, and the final b makes each fail.
  // Giving up counts as no match, so replace returns the text unchanged.
  Regex evil("^(a+)+$");
  std::string text(40, 'a');
  text += 'b';
  EXPECT_FALSE(evil.match(text));
  EXPECT_EQ(evil.replace(text, "x"), text);
}

TEST(Regex, InvalidUtf8SubjectDoesNotCrash) {
  Regex r("b", "g");
  // FF never occurs in valid UTF-8, yet the byte is kept and the b after it is still replaced.
  EXPECT_EQ(r.replace("a\xFF" "b", "c"), "a\xFF" "c");
}
