// How content programs write: inside the content root only, unchanged files
// left alone, and files an earlier run wrote but this one did not removed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fs/FileSystem.h"
#include "tools/content/kit/Content.h"

namespace {

namespace fs = std::filesystem;
using platform::FileSystem;

// Each test works in a temporary folder of its own, where root/ is the content root and its
// siblings stand for files outside it. A test makes a kit::Content with run(), writes through it
// and calls finish(), whose result it checks before looking at the disk. Every run() uses the same
// program name and root, so a second one plays the next run of the same program.
class ContentWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, so different tests running side by side in separate
    // processes don't clear each other's files.
    base = fs::temp_directory_path() /
           ("bt_content_write_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that died before TearDown left behind; a folder that doesn't exist is no
    // error here.
    fs::remove_all(base);
    fs::create_directories(base / "root");
  }
  void TearDown() override { fs::remove_all(base); }

  std::string root() const { return (base / "root").string(); }
  bool has(const std::string& relative) const { return fs::exists(base / "root" / relative); }
  // The program name is also the name of the list in .written that
  // ADamagedListRemovesNothingOutsideTheRoot forges, so the two must change together.
  kit::Content run() const { return kit::Content("bt_content_test", root(), (base / "previews").string()); }

  fs::path base;
};

TEST_F(ContentWriteTest, AFileTheLastRunWroteAndThisOneDidNotIsRemoved) {
  {
    kit::Content first = run();
    first.writeText("assets/images/kept.txt", "a");
    first.writeText("assets/images/renamed.txt", "b");
    EXPECT_EQ(first.finish(), 0);
  }
  ASSERT_TRUE(has("assets/images/renamed.txt"));
  // A file no program wrote is not the program's to remove.
  ASSERT_TRUE(FileSystem::writeText(root() + "/assets/images/other.txt", "c"));
  kit::Content second = run();
  second.writeText("assets/images/kept.txt", "a");
  second.writeText("assets/images/new-name.txt", "b");
  EXPECT_EQ(second.finish(), 0);
  EXPECT_TRUE(has("assets/images/kept.txt"));
  EXPECT_TRUE(has("assets/images/new-name.txt"));
  EXPECT_FALSE(has("assets/images/renamed.txt"));
  EXPECT_TRUE(has("assets/images/other.txt"));
}

TEST_F(ContentWriteTest, ARunThatFailedRemovesNothing) {
  {
    kit::Content first = run();
    first.writeText("assets/a.txt", "a");
    first.writeText("assets/b.txt", "b");
    EXPECT_EQ(first.finish(), 0);
  }
  kit::Content second = run();
  second.writeText("assets/a.txt", "a");
  // From root/ this path would land at base/outside.txt, which is where the last check looks.
  second.writeText("../outside.txt", "x");  // refused: a failure
  EXPECT_EQ(second.finish(), 1);
  EXPECT_TRUE(has("assets/b.txt"));
  EXPECT_FALSE(fs::exists(base / "outside.txt"));
}

TEST_F(ContentWriteTest, ADamagedListRemovesNothingOutsideTheRoot) {
  ASSERT_TRUE(FileSystem::writeText((base / "victim.txt").string(), "keep me"));
  fs::create_directories(base / "root" / "assets");
  fs::create_symlink(base / "victim.txt", base / "root" / "assets" / "link.txt");
  // A folder inside the root that is a link to one outside it.
  fs::create_directories(base / "outside");
  ASSERT_TRUE(FileSystem::writeText((base / "outside" / "victim.txt").string(), "keep me too"));
  fs::create_directory_symlink(base / "outside", base / "root" / "assets" / "linked");
  ASSERT_TRUE(FileSystem::createDirectory(root() + "/.written"));
  // Four entries, each leading outside in its own way: up through "..", from a leading slash, by a
  // linked file and through a linked folder. An empty line ends the list.
  ASSERT_TRUE(FileSystem::writeText(root() + "/.written/bt_content_test.txt",
                                    "../victim.txt\n/" + (base / "victim.txt").string() +
                                        "\nassets/link.txt\nassets/linked/victim.txt\n\n"));
  kit::Content again = run();
  again.writeText("assets/a.txt", "a");
  EXPECT_EQ(again.finish(), 0);
  EXPECT_TRUE(fs::exists(base / "victim.txt"));
  // is_symlink looks at the link itself, where exists would follow it to victim.txt.
  EXPECT_TRUE(fs::is_symlink(base / "root" / "assets" / "link.txt"));
  EXPECT_TRUE(fs::exists(base / "outside" / "victim.txt"));
}

TEST_F(ContentWriteTest, AnUnchangedFileIsLeftAsItIs) {
  {
    kit::Content first = run();
    first.writeText("assets/same.txt", "same");
    EXPECT_EQ(first.finish(), 0);
  }
  const auto path = base / "root" / "assets" / "same.txt";
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // An hour back, so that a rewrite shows even where file times are coarse.
  fs::last_write_time(path, old);
  kit::Content second = run();
  second.writeText("assets/same.txt", "same");
  EXPECT_EQ(second.finish(), 0);
  EXPECT_EQ(fs::last_write_time(path), old);
}

}  // namespace
