#include "platform/fs/ContentPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/fs/FileSystem.h"
#include "runtime/Trace.h"

using platform::ContentPath;
using platform::FileSystem;

namespace {

std::vector<std::string>& traced() {
  static std::vector<std::string> l;
  return l;
}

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
  for (const Case& c : cases) {
    EXPECT_EQ(ContentPath::normalize(c.key).value_or("<refused>"), c.clean) << c.key;
    EXPECT_EQ(ContentPath::resolve("mods/", c.key).value_or("<refused>"),
              std::string("mods/") + c.clean);
  }
}

TEST(ContentPathTest, KeysThatTryToLeaveAreRefusedWithADiagnostic) {
  using namespace std::string_literals;
  const std::string keys[] = {
      "../secret.txt", "images/../../etc/passwd", "a/..", "..", "/etc/passwd",
      "//server/share", "C:/Windows/win.ini", "c:evil", "images\\..\\..\\x", "\\\\server\\x",
      "a\\b.png", "file.txt:stream", "ok.png\0.lua"s, "", ".", "./", "//",
  };
  for (const std::string& key : keys) {
    traced().clear();
    setTraceFunction([](std::string_view m, const TracePos*) { traced().emplace_back(m); });
    auto resolved = ContentPath::resolve("assets", key);
    setTraceFunction(nullptr);
    EXPECT_FALSE(resolved.has_value()) << key;
    ASSERT_EQ(traced().size(), 1u) << key;
    EXPECT_NE(traced()[0].find("refused"), std::string::npos);
    EXPECT_EQ(traced()[0].find('\0'), std::string::npos);  // the line stays printable
  }
  EXPECT_FALSE(ContentPath::normalize("../x", true).has_value());
}

TEST(ContentPathTest, ResolveExistingSearchesRootsInOrder) {
  auto base = std::filesystem::temp_directory_path() / ("contentpath-" + std::to_string(getpid()));
  std::filesystem::remove_all(base);
  std::string mods = (base / "mods").string(), assets = (base / "assets").string();
  ASSERT_TRUE(FileSystem::createDirectory(mods + "/images"));
  ASSERT_TRUE(FileSystem::createDirectory(assets + "/images"));
  ASSERT_TRUE(FileSystem::writeText(assets + "/images/a.png", "a"));
  ASSERT_TRUE(FileSystem::writeText(assets + "/images/b.png", "b"));
  ASSERT_TRUE(FileSystem::writeText(mods + "/images/b.png", "mod b"));
  ASSERT_TRUE(FileSystem::writeText((base / "outside.txt").string(), "no"));

  std::vector<std::string> roots = {mods, assets};
  EXPECT_EQ(ContentPath::resolveExisting(roots, "images/a.png").value_or(""), assets + "/images/a.png");
  EXPECT_EQ(ContentPath::resolveExisting(roots, "images/b.png").value_or(""), mods + "/images/b.png");
  EXPECT_FALSE(ContentPath::resolveExisting(roots, "images/c.png").has_value());
  setTraceFunction([](std::string_view, const TracePos*) {});
  EXPECT_FALSE(ContentPath::resolveExisting(roots, "../outside.txt").has_value());
  setTraceFunction(nullptr);
  std::filesystem::remove_all(base);
}

}  // namespace
