#include "platform/fs/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

using platform::FileSystem;

namespace {

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() /
           ("fstest-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    FileSystem::setBeforeRenameHook(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

TEST_F(FileSystemTest, WriteReadAndReplace) {
  std::string path = FileSystem::join(dir, "save.sol");
  EXPECT_FALSE(FileSystem::exists(path));
  EXPECT_FALSE(FileSystem::readText(path).has_value());
  ASSERT_TRUE(FileSystem::writeText(path, "first"));
  EXPECT_TRUE(FileSystem::isFile(path));
  EXPECT_EQ(FileSystem::readText(path).value(), "first");
  ASSERT_TRUE(FileSystem::writeText(path, "second, longer"));
  EXPECT_EQ(FileSystem::readText(path).value(), "second, longer");
  ASSERT_TRUE(FileSystem::writeText(path, ""));
  EXPECT_EQ(FileSystem::readBytes(path).value().size(), 0u);
  // No temporary file stays behind.
  EXPECT_EQ(FileSystem::readDirectory(dir), std::vector<std::string>{"save.sol"});

  const std::vector<uint8_t> binary = {0, 1, 0xFF, '\r', '\n', 0};
  ASSERT_TRUE(FileSystem::writeBytes(path, binary));
  EXPECT_EQ(FileSystem::readBytes(path).value(), binary);
}

TEST_F(FileSystemTest, WriteFailsCleanlyWhenTheFolderIsMissing) {
  std::string path = FileSystem::join(dir, "no/such/folder/file.txt");
  EXPECT_FALSE(FileSystem::writeText(path, "x"));
  EXPECT_FALSE(FileSystem::exists(path));
  EXPECT_FALSE(FileSystem::writeText(dir + "/", "x"));  // no file name
}

TEST_F(FileSystemTest, CrashBeforeRenameLeavesTheOldFileWhole) {
  std::string path = FileSystem::join(dir, "settings.sol");
  ASSERT_TRUE(FileSystem::writeText(path, "old contents"));

  // A child process writes and dies between the write and the rename.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileSystem::setBeforeRenameHook([](const std::string&) { _exit(3); });
    FileSystem::writeText(path, "new contents that never land");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 3);  // it did die inside the write

  EXPECT_EQ(FileSystem::readText(path).value(), "old contents");
  std::string tmp = FileSystem::tempPathFor(path);
  EXPECT_TRUE(FileSystem::exists(tmp));  // the crash's leftover
  EXPECT_EQ(FileSystem::directoryOf(tmp), dir);

  // The next write is not confused by the leftover, and cleans it up.
  ASSERT_TRUE(FileSystem::writeText(path, "next"));
  EXPECT_EQ(FileSystem::readText(path).value(), "next");
  EXPECT_FALSE(FileSystem::exists(tmp));
}

TEST_F(FileSystemTest, LeftoverTemporaryLinkIsNotWrittenThrough) {
  std::string path = FileSystem::join(dir, "a.txt");
  std::string victim = FileSystem::join(dir, "victim.txt");
  ASSERT_TRUE(FileSystem::writeText(victim, "keep me"));
  std::filesystem::create_symlink(victim, FileSystem::tempPathFor(path));
  EXPECT_TRUE(FileSystem::writeText(path, "data"));
  EXPECT_EQ(FileSystem::readText(victim).value(), "keep me");
  EXPECT_EQ(FileSystem::readText(path).value(), "data");
  EXPECT_FALSE(FileSystem::exists(FileSystem::tempPathFor(path)));
}

TEST_F(FileSystemTest, ListingIsSortedAndSkipsDots) {
  for (const char* n : {"b.txt", "A.txt", "a.txt", "10", "2", "_x"})
    ASSERT_TRUE(FileSystem::writeText(FileSystem::join(dir, n), n));
  ASSERT_TRUE(FileSystem::createDirectory(FileSystem::join(dir, "mods")));
  EXPECT_EQ(FileSystem::readDirectory(dir),
            (std::vector<std::string>{"10", "2", "A.txt", "_x", "a.txt", "b.txt", "mods"}));
  EXPECT_TRUE(FileSystem::readDirectory(FileSystem::join(dir, "missing")).empty());
  EXPECT_TRUE(FileSystem::readDirectory(FileSystem::join(dir, "b.txt")).empty());
}

TEST_F(FileSystemTest, FoldersAndDeletion) {
  std::string deep = FileSystem::join(dir, "x/y/z");
  ASSERT_TRUE(FileSystem::createDirectory(deep));
  EXPECT_TRUE(FileSystem::isDirectory(deep));
  EXPECT_TRUE(FileSystem::createDirectory(deep));  // already there
  EXPECT_FALSE(FileSystem::isFile(deep));
  EXPECT_FALSE(FileSystem::readBytes(deep).has_value());

  std::string file = FileSystem::join(deep, "f");
  ASSERT_TRUE(FileSystem::writeText(file, "1"));
  EXPECT_FALSE(FileSystem::createDirectory(file));  // a file is in the way
  EXPECT_TRUE(FileSystem::deleteFile(file));
  EXPECT_FALSE(FileSystem::exists(file));
  EXPECT_TRUE(FileSystem::deleteFile(file));  // already gone
  EXPECT_FALSE(FileSystem::deleteFile(deep));  // folders are not deleted
  EXPECT_TRUE(FileSystem::isDirectory(deep));
}

TEST(FileSystemPathTest, JoinAndSplit) {
  struct Case {
    const char *a, *b, *joined;
  } cases[] = {
      {"assets", "images/x.png", "assets/images/x.png"},
      {"assets/", "/images", "assets/images"},
      {"mods//", "//a", "mods/a"},
      {"", "a", "a"},
      {"a", "", "a"},
      {"/", "etc", "/etc"},
      {"./", "mods", "./mods"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileSystem::join(c.a, c.b), c.joined) << c.a << " + " << c.b;
  EXPECT_EQ(FileSystem::directoryOf("a/b/c.txt"), "a/b");
  EXPECT_EQ(FileSystem::directoryOf("c.txt"), "");
  EXPECT_EQ(FileSystem::directoryOf("/c.txt"), "/");
  EXPECT_EQ(FileSystem::fileNameOf("a/b/c.txt"), "c.txt");
  EXPECT_EQ(FileSystem::fileNameOf("a\\b.txt"), "b.txt");
  EXPECT_EQ(FileSystem::tempPathFor("a/b.sol"), "a/.b.sol.tmp");
  EXPECT_EQ(FileSystem::tempPathFor("b.sol"), ".b.sol.tmp");
}

}  // namespace
