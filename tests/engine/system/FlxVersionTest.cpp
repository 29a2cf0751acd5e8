/*
 * Checks a version's text with no revision, a long one and a short one, then the engine's own
 * version numbers.
 */
#include <gtest/gtest.h>

#include "engine/FlxG.h"
#include "engine/system/FlxVersion.h"

TEST(FlxVersionTest, TextIsTheNameAndNumbersThenSevenCharactersOfTheRevision) {
  FlxVersion v(5, 1, 0);
  const std::string plain = v.toString();
  EXPECT_TRUE(plain.ends_with(" 5.1.0")) << plain;
  EXPECT_GT(plain.size(), std::string(" 5.1.0").size());  // a name comes first
  FlxVersion::sha = "0123456789abcdef0123456789abcdef01234567";
  EXPECT_EQ(v.toString(), plain + "@0123456");
  FlxVersion::sha = "abc";  // shorter than 7: all of it
  // Cutting the 5 characters of "5.1.0" leaves the name and its trailing space.
  EXPECT_EQ(FlxVersion(10, 20, 30).toString(), plain.substr(0, plain.size() - 5) + "10.20.30@abc");
  // The revision is static and would otherwise carry over into later tests in the same process.
  FlxVersion::sha.clear();
  EXPECT_EQ(FlxG::VERSION.major, 5);
  EXPECT_EQ(FlxG::VERSION.minor, 1);
  EXPECT_EQ(FlxG::VERSION.patch, 0);
}
