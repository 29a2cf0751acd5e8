/*
 * Pins the directory StorageFolder builds from a company and a game name under a per-user root.
 * The root comes from XDG_DATA_HOME, from HOME or from an override, and EnvVar swaps those
 * variables for one scope at a time. Only the override test touches the disk.
 */
#include "platform/fs/StorageFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/fs/FileSystem.h"
#include "tests/fixtures/TraceCapture.h"

using platform::FileSystem;
using platform::StorageFolder;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
 public:
  // A null value unsets the variable. The old value is copied because setenv may invalidate what
  // getenv returned; the name is kept as a bare pointer, so it must outlive the object.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable did not exist, so the destructor unsets it instead of leaving it set
  // but blank.
  std::optional<std::string> old_;
};

TEST(StorageFolderTest, FollowsTheUserDataFolder) {
  {
    EnvVar xdg("XDG_DATA_HOME", "/data/home/");
    EXPECT_EQ(StorageFolder::userDataRoot(), "/data/home");
    EXPECT_EQ(StorageFolder::applicationStorageDirectory("Company", "Game"),
              "/data/home/Company/Game/");
  }
  {
    // A relative path is passed over, and the root becomes HOME plus /.local/share.
    EnvVar xdg("XDG_DATA_HOME", "relative/ignored");
    EnvVar home("HOME", "/home/player");
    EXPECT_EQ(StorageFolder::userDataRoot(), "/home/player/.local/share");
  }
  {
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", "/home/player");
    EXPECT_EQ(StorageFolder::applicationStorageDirectory("c", "g"),
              "/home/player/.local/share/c/g/");
  }
}

TEST(StorageFolderTest, OverrideAndCreation) {
  // The process id keeps concurrent runs apart.
  auto base = std::filesystem::temp_directory_path() / ("storage-" + std::to_string(getpid()));
  std::filesystem::remove_all(base);
  StorageFolder::setUserDataRootOverride(base.string());
  std::string dir = StorageFolder::ensureApplicationStorageDirectory("Company", "Game");
  EXPECT_EQ(dir, base.string() + "/Company/Game/");
  EXPECT_TRUE(FileSystem::isDirectory(dir));
  StorageFolder::setUserDataRootOverride("");
  std::filesystem::remove_all(base);
}

TEST(StorageFolderTest, NamesCannotLeaveTheDataFolder) {
  EnvVar xdg("XDG_DATA_HOME", "/d");
  TraceCapture quiet;
  EXPECT_EQ(StorageFolder::applicationStorageDirectory("..", "g"), "/d/_/g/");
  // The whole name becomes one underscore; it is not cleaned segment by segment.
  EXPECT_EQ(StorageFolder::applicationStorageDirectory("a/../..", "g"), "/d/_/g/");
  EXPECT_EQ(StorageFolder::applicationStorageDirectory("c", "C:\\x"), "/d/c/_/");
  EXPECT_EQ(StorageFolder::applicationStorageDirectory("", "g"), "/d/_/g/");
}

}  // namespace
