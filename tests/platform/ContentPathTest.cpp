/*
 * Tests how content keys become file paths and which keys are refused. A key is normalised as text
 * and joined to a root, and links met on the way are checked against that root. resolve accepts a
 * path that does not exist yet, while resolveExisting tries a list of roots in order and wants a
 * file that is there. A refusal gives an empty optional, and from resolve also one trace line,
 * which the tests count. The tests that need a disk build a temporary tree and delete it at the
 * end.
 */
#include "platform/fs/ContentPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/fs/FileSystem.h"
#include "tests/fixtures/TraceCapture.h"

using platform::ContentPath;
using platform::FileSystem;

namespace {

TEST(ContentPathTest, NormalKeysResolveInsideTheRoot) {
  struct Case {
    const char *key, *clean;
  } cases[] = {
      {"images/alphabet.png", "images/alphabet.png"},
      {"./data/song//song-hard.json", "data/song/song-hard.json"},
      {"a..b/..x/x..", "a..b/..x/x.."},  // dots inside names are fine
      {"songs/tutorial/Inst.ogg", "songs/tutorial/Inst.ogg"},
      {"weeks/", "weeks"},
  };
  // The root passed here already ends in a slash and must not get a second one: "mods/" with
  // "weeks/" gives "mods/weeks".
  for (const Case& c : cases) {
    EXPECT_EQ(ContentPath::normalize(c.key).value_or("<refused>"), c.clean) << c.key;
    EXPECT_EQ(ContentPath::resolve("mods/", c.key).value_or("<refused>"),
              std::string("mods/") + c.clean);
  }
}

TEST(ContentPathTest, KeysThatTryToLeaveAreRefusedWithADiagnostic) {
  using namespace std::string_literals;
  // The s suffix keeps the string whole with its embedded NUL; as a plain literal it would end at
  // "ok.png", an ordinary key. Keys such as "a/.." and "./" reduce to the root itself, which is
  // refused as well.
  const std::string keys[] = {
      "../secret.txt", "images/../../etc/passwd", "a/..", "..", "/etc/passwd",
      "//server/share", "C:/Windows/win.ini", "c:evil", "images\\..\\..\\x", "\\\\server\\x",
      "a\\b.png", "file.txt:stream", "ok.png\0.lua"s, "", ".", "./", "//",
  };
  for (const std::string& key : keys) {
    // A fresh capture for each key, so the count below belongs to this key alone.
    TraceCapture traced;
    auto resolved = ContentPath::resolve("assets", key);
    EXPECT_FALSE(resolved.has_value()) << key;
    // This has to be an ASSERT: the lines after it read lines()[0], which is not there when
    // nothing was traced.
    ASSERT_EQ(traced.size(), 1u) << key;
    EXPECT_NE(traced.lines()[0].find("refused"), std::string::npos);
    EXPECT_EQ(traced.lines()[0].find('\0'), std::string::npos);  // the line stays printable
  }
  EXPECT_FALSE(ContentPath::normalize("../x", true).has_value());
}

TEST(ContentPathTest, ResolveExistingSearchesRootsInOrder) {
  // The process id keeps test processes running side by side out of each other's tree; remove_all
  // clears what an earlier run with the same id may have left.
  auto base = std::filesystem::temp_directory_path() / ("contentpath-" + std::to_string(getpid()));
  std::filesystem::remove_all(base);
  std::string mods = (base / "mods").string(), assets = (base / "assets").string();
  ASSERT_TRUE(FileSystem::createDirectory(mods + "/images"));
  ASSERT_TRUE(FileSystem::createDirectory(assets + "/images"));
  ASSERT_TRUE(FileSystem::writeText(assets + "/images/a.png", "a"));
  ASSERT_TRUE(FileSystem::writeText(assets + "/images/b.png", "b"));
  ASSERT_TRUE(FileSystem::writeText(mods + "/images/b.png", "mod b"));
  // This file sits one level above both roots, so "../outside.txt" names something real and its
  // refusal below cannot come from a missing file.
  ASSERT_TRUE(FileSystem::writeText((base / "outside.txt").string(), "no"));

  std::vector<std::string> roots = {mods, assets};
  EXPECT_EQ(ContentPath::resolveExisting(roots, "images/a.png").value_or(""), assets + "/images/a.png");
  // b.png is in both roots; the earlier root wins, which is how a mod replaces a game file.
  EXPECT_EQ(ContentPath::resolveExisting(roots, "images/b.png").value_or(""), mods + "/images/b.png");
  EXPECT_FALSE(ContentPath::resolveExisting(roots, "images/c.png").has_value());
  {
    TraceCapture quiet;
    EXPECT_FALSE(ContentPath::resolveExisting(roots, "../outside.txt").has_value());
  }
  std::filesystem::remove_all(base);
}

// A content folder with links of every kind; keys that pass through a link
// resolve only when it leads somewhere inside the root.
TEST(ContentPathTest, LinksAreFollowedOnlyWhileTheyStayInsideTheRoot) {
  namespace fs = std::filesystem;
  auto base = fs::temp_directory_path() / ("contentpath-links-" + std::to_string(getpid()));
  fs::remove_all(base);
  const fs::path root = base / "mods", outside = base / "outside";
  ASSERT_TRUE(FileSystem::createDirectory((root / "images").string()));
  ASSERT_TRUE(FileSystem::createDirectory(outside.string()));
  ASSERT_TRUE(FileSystem::writeText((root / "images/a.png").string(), "a"));
  ASSERT_TRUE(FileSystem::writeText((outside / "secret.txt").string(), "secret"));
  // A relative link target is read from the folder that holds the link, so "../images" inside
  // images leads back to images, while "../../outside" climbs past the root.
  fs::create_symlink("a.png", root / "images/alias.png");                  // stays inside
  fs::create_directory_symlink("../images", root / "images/again");        // climbs, still inside
  fs::create_symlink("../../outside/secret.txt", root / "images/out.txt");  // leads out
  fs::create_symlink(outside / "secret.txt", root / "abs.txt");             // absolute, out
  fs::create_directory_symlink("../outside", root / "dir");                 // a folder out
  fs::create_symlink("../outside/new.txt", root / "dangling.txt");          // a write would land out
  fs::create_symlink("loop.txt", root / "loop.txt");                        // refers to itself

  // images/new.png and new/deeper/file.txt do not exist and still resolve, so a caller can resolve
  // a path before creating it.
  struct Case {
    const char* key;
    bool resolves;
  } cases[] = {
      {"images/a.png", true},        {"images/alias.png", true},  {"images/again/a.png", true},
      {"images/again/again/a.png", true}, {"images/new.png", true},     {"new/deeper/file.txt", true},
      {"images/out.txt", false},     {"abs.txt", false},          {"dir/secret.txt", false},
      {"dir", false},                {"dir/new.txt", false},      {"dangling.txt", false},
      {"loop.txt", false},
  };
  for (const Case& c : cases) {
    TraceCapture traced;
    auto resolved = ContentPath::resolve(root.string(), c.key);
    EXPECT_EQ(resolved.has_value(), c.resolves) << c.key;
    if (resolved) {
      // The result is the key joined to the root, not the target of the link: images/alias.png
      // does not turn into images/a.png.
      EXPECT_EQ(*resolved, (root / c.key).string());
    } else {
      EXPECT_EQ(traced.size(), 1u) << c.key;
    }
  }
  // Found first in a root but through a link leading out: not found at all,
  // and no other root's copy stands in for it.
  ASSERT_TRUE(FileSystem::createDirectory((base / "assets/images").string()));
  ASSERT_TRUE(FileSystem::writeText((base / "assets/images/out.txt").string(), "game copy"));
  {
    TraceCapture quiet;
    EXPECT_FALSE(ContentPath::resolveExisting({root.string(), (base / "assets").string()}, "images/out.txt"));
    EXPECT_EQ(ContentPath::resolveExisting({root.string()}, "images/alias.png").value_or(""),
              (root / "images/alias.png").string());
  }
  fs::remove_all(base);
}

}  // namespace
